#pragma once
// Values shown in dialog fields and grid columns together with the text they
// were shown as: a field or cell whose text is still that text gives the
// value back unchanged, so values the user did not edit keep every bit (a
// display pattern rounds). With the two small name helpers the editors share.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/missing.h"

namespace tv {

// The form of a real too wide for its field's pattern: every finite float
// fits it in the nine characters a field shows whole.
inline constexpr std::string_view kWideRealPattern = "(1PE9.2)";

struct ShownReal {
    int field = 0;
    std::string text;
};

// Shows value in `pattern`, or with KSPUTREAL's pattern by magnitude when
// the pattern is empty; a missing value (above 1.0e10) as "Unknown", which
// OK passes while it stands. A value too wide for the pattern shows in an
// exponent form, not as asterisks that OK would refuse as no number.
inline ShownReal put_shown_real(int field, float value, std::string_view pattern = {}) {
    if (pattern.empty() || isMissingLib(value))
        KSPUTREAL(field, value);
    else
        WDialogPutReal(field, value, pattern);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    if (s.text.find('*') != std::string::npos) {
        WDialogPutReal(field, value, kWideRealPattern);
        WDialogGetString(field, s.text);
    }
    return s;
}
// The same for a field whose range is [low, high]: a value inside the range
// whose shown text reads outside it (0.03 as " 0.0" against a floor of 0.01)
// shows in the exponent form, which reads back inside, so that OK does not
// refuse a field the user never touched.
inline ShownReal put_shown_real_within(int field, float value, std::string_view pattern, float low, float high) {
    ShownReal s = put_shown_real(field, value, pattern);
    if (!(value >= low && value <= high)) return s;
    float shown = value;
    WDialogGetReal(field, shown);
    if (!(shown >= low && shown <= high)) {
        WDialogPutReal(field, value, kWideRealPattern);
        WDialogGetString(field, s.text);
    }
    return s;
}
// Whether the user changed the field's text since it was shown.
inline bool edited(const ShownReal& s) {
    std::string now;
    WDialogGetString(s.field, now);
    return now != s.text;
}
inline void get_real_if_edited(const ShownReal& s, float& value) {
    if (edited(s)) WDialogGetReal(s.field, value);
}
inline ShownReal put_shown_integer(int field, int value) {
    WDialogPutInteger(field, value);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    return s;
}
inline void get_integer_if_edited(const ShownReal& s, int& value) {
    if (edited(s)) WDialogGetInteger(s.field, value);
}

// A real column of a grid with the values last put into it and the texts
// they showed as. `values` holds rows 1..n; a cell whose text is still the
// one put gives its value back with every bit, a cell the user changed gives
// what was typed. With `missing_empty` a missing value (above 1.0e10) shows
// as an empty cell and an emptied cell reads as 1.0e20 (KSGRIDPUTREAL).
struct ShownColumn {
    int grid = 0;
    int column = 0;
    bool missing_empty = false;
    std::vector<float> values;
    std::vector<std::string> texts;

    // Shows rows 1..n of `values` (in `pattern`, else the column's own).
    void put(int n, std::string_view pattern = {}) {
        texts.assign(static_cast<std::size_t>(std::max(n, 0)), std::string());
        if (n < 1) return;
        if (missing_empty)
            KSGRIDPUTREAL(grid, column, values.data(), n);
        else
            WGridPutReal(grid, column, values.data(), n, pattern);
        WGridGetString(grid, column, texts.data(), n);
    }
    // Takes into `values` the cells of rows 1..n whose text changed.
    void read(int n) {
        if (n < 1) return;
        std::vector<std::string> now(static_cast<std::size_t>(n));
        WGridGetString(grid, column, now.data(), n);
        for (int r = 0; r < n; ++r) {
            const std::size_t i = static_cast<std::size_t>(r);
            if (i < texts.size() && now[i] == texts[i]) continue;
            if (missing_empty)
                KSGRIDGETCELLREAL(grid, column, r + 1, values[i]);
            else
                WGridGetCellReal(grid, column, r + 1, values[i]);
        }
        texts = std::move(now);
    }
};

// A file name without its trailing blanks; a name of blanks only.
inline std::string trimmed_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}
inline bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace tv
