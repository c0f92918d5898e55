// Reals, texts and check boxes in dialog fields and grid cells, over the
// kit's field and grid calls.
#include "library/dialog_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <span>

#include "kit/kit.h"
#include "library/missing.h"

namespace {

// The kit's cell-information kind "does the cell hold anything".
constexpr int kCellFilled = 1;

constexpr std::string_view kF90 = "(F9.0)", kF80 = "(F8.0)", kF81 = "(F8.1)", kF82 = "(F8.2)",
                           kF83 = "(F8.3)", kF84 = "(F8.4)", kF85 = "(F8.5)", kE81 = "(1PE8.1)";

// One row of a magnitude-to-pattern table.
struct PatternRow {
    float bound;
    std::string_view pattern;
};

// A table from the largest magnitudes down; magnitudes below the last row's
// bound take the exponent form.
struct PatternTable {
    std::string_view zero;  // the pattern of 0 exactly
    bool bound_included;    // a row applies from its bound (else above it)
    std::span<const PatternRow> rows;
};

constexpr PatternRow kDialogRows[] = {
    {1.0e5f, kF90}, {1.0e4f, kF80}, {1.0e3f, kF81}, {1.0e2f, kF82},
    {10.0f, kF83},  {1.0f, kF84},   {0.1f, kF85},
};
constexpr PatternTable kDialogTable{kF90, true, kDialogRows};

constexpr PatternRow kGridRows[] = {
    {1.0e4f, kF80}, {1.0e3f, kF81}, {1.0e2f, kF82}, {10.0f, kF83}, {1.0f, kF84}, {0.1f, kF85},
};
constexpr PatternTable kGridTable{kF80, false, kGridRows};

std::string_view pattern_of(const PatternTable& table, float x) {
    const float a = std::fabs(x);
    if (a == 0.0f) return table.zero;
    for (const PatternRow& row : table.rows)
        if (table.bound_included ? a >= row.bound : a > row.bound) return row.pattern;
    return kE81;
}

bool cell_filled(int grid, int column, int row) {
    return WInfoGridCell(grid, column, row, kCellFilled) > 0;
}

// Puts rows 1..n one cell at a time: a missing value empties its cell, any
// other goes through put.
void put_cells(int grid, int column, const float* values, int n,
               void (*put)(int grid, int column, int row, float value)) {
    for (int row = 1; row <= n; ++row) {
        const float v = values[row - 1];
        if (isMissingLib(v))
            WGridClearCell(grid, column, row);
        else
            put(grid, column, row, v);
    }
}

}  // namespace

namespace tv {

std::string_view dialog_real_pattern(float x) { return pattern_of(kDialogTable, x); }

std::string_view grid_real_pattern(float x) { return pattern_of(kGridTable, x); }

std::string value_precision_pattern(float x) {
    const float a = std::fabs(x);
    if (!std::isfinite(x) || a >= 1.0e7f || (a != 0.0f && a < 1.0e-4f)) return {};
    // The fewest significant digits whose text reads back as x or as one of
    // its two neighbouring reals; nine always read back as x itself.
    const float below = std::nextafter(x, -std::numeric_limits<float>::infinity()),
                above = std::nextafter(x, std::numeric_limits<float>::infinity());
    char text[64];
    std::string_view rounded;
    for (int digits = 1; digits <= 9; ++digits) {
        const auto written =
            std::to_chars(text, text + sizeof text, static_cast<double>(x), std::chars_format::general, digits);
        rounded = std::string_view(text, static_cast<std::size_t>(written.ptr - text));
        float back = 0.0f;
        const auto read = std::from_chars(rounded.data(), rounded.data() + rounded.size(), back);
        if (read.ec == std::errc() && (back == x || back == below || back == above)) break;
    }
    if (rounded.find('e') != std::string_view::npos) return {};
    const std::size_t point = rounded.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : rounded.size() - point - 1;
    return "(F24." + std::to_string(std::max<std::size_t>(decimals, 1)) + ")";
}

}  // namespace tv

void KSPUTREAL(int field, float x) {
    if (isMissingLib(x))
        WDialogPutString(field, tv::kUnknownText);
    else
        WDialogPutReal(field, x, tv::dialog_real_pattern(x));
}

void PUTDLGSTRING(int field, std::string_view text, int n) {
    if (n < 1)
        WDialogPutString(field, " ");
    else
        WDialogPutString(field, text.substr(0, static_cast<std::size_t>(n)));
}

void WDIALOGPUTCHECKBOXL(int field, bool value) { WDialogPutCheckBox(field, value ? 1 : 0); }

void WDIALOGGETCHECKBOXL(int field, bool& value) {
    int state = 0;
    WDialogGetCheckBox(field, state);
    value = state > 0;
}

void KSGRIDPUTREAL(int grid, int column, const float* values, int n) {
    if (n < 1) return;
    if (std::none_of(values, values + n, isMissingLib<float>)) {
        WGridPutReal(grid, column, values, n);
        return;
    }
    put_cells(grid, column, values, n,
              [](int g, int c, int row, float v) { WGridPutCellReal(g, c, row, v); });
}

void put_grid_reals_at_value_precision(int grid, int column, const float* values, int n, bool missing_empty) {
    for (int row = 1; row <= n; ++row) {
        const float v = values[row - 1];
        if (missing_empty && isMissingLib(v))
            WGridClearCell(grid, column, row);
        else
            WGridPutCellReal(grid, column, row, v, tv::value_precision_pattern(v));
    }
}

void KSGRIDPUTREALG(int grid, int column, const float* values, int n) {
    put_cells(grid, column, values, n, KSGRIDPUTCELLREAL);
}

void KSGRIDPUTCELLREAL(int grid, int column, int row, float x) {
    WGridPutCellReal(grid, column, row, x, tv::grid_real_pattern(x));
}

void KSGRIDGETCELLREAL(int grid, int column, int row, float& x) {
    if (cell_filled(grid, column, row))
        WGridGetCellReal(grid, column, row, x);
    else
        x = tv::kTableEnd;
}

void KSGRIDGETREAL(int grid, int column, float* values, int n) {
    for (int row = 1; row <= n; ++row) KSGRIDGETCELLREAL(grid, column, row, values[row - 1]);
}

int KSINFOGRIDCELLS(int grid, int column, int n, bool from_end) {
    if (!from_end) {
        int row = 0;
        while (row < n && cell_filled(grid, column, row + 1)) ++row;
        return row;
    }
    if (n < 1) return 1;
    if (cell_filled(grid, column, n)) return n;
    int row = n;
    while (row > 1 && !cell_filled(grid, column, row - 1)) --row;
    return row;
}
