// Dialog and grid value helpers: the two magnitude-to-pattern tables at their
// bounds and as the field or cell then shows the value, "Unknown" and empty
// cells for missing values, empty cells reading back as 1.0e20, texts cut to
// their length, the fill extent of a column, and check boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/dialog_values.h"

namespace {
namespace t = tv::testing;

// Test dialogs of resources/dialogs/kit_tests.res.
constexpr int kFields = 901;
constexpr int kVelocity = 3008;   // real with its own pattern "(F8.1)"
constexpr int kPlainReal = 3009;  // real without a pattern
constexpr int kPreview = 3005;    // multi-line
constexpr int kLong = 3023;       // 256-character edit
constexpr int kUsePower = 3011, kTicked = 3012;
constexpr int kGridDialog = 902, kGrid = 3101, kGridRows = 10;
constexpr int kValue = 2;  // real column without a pattern
constexpr int kDepth = 3;  // real column with "(F8.2)"

class DialogValues : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WDialogLoad(kFields);
        ASSERT_EQ(InfoError(1), KIT_ERR_NONE);
    }
    void TearDown() override { WindowClose(); }

    static std::string text_of(int field) {
        std::string s;
        WDialogGetString(field, s);
        return s;
    }
    static void load_grid() {
        WDialogLoad(kGridDialog);
        ASSERT_EQ(InfoError(1), KIT_ERR_NONE);
    }
    static std::string cell(int column, int row) {
        return t::grid_cell(kGridDialog, kGrid, column, row);
    }
};

TEST_F(DialogValues, DialogPatternsIncludeTheirLowerBounds) {
    struct Case {
        float x;
        const char* pattern;
        const char* shows;
    };
    const Case cases[] = {
        {0.0f, "(F9.0)", "0."},
        {1.0e5f, "(F9.0)", "100000."},
        {12345678.0f, "(F9.0)", "12345678."},  // nine places: one more than F8.0
        {1.0e10f, "(F9.0)", "*********"},      // not missing, too wide
        {-5.0e10f, "(F9.0)", "*********"},     // the missing test is signed
        {-1.0e5f, "(F9.0)", "-100000."},
        {99999.5f, "(F8.0)", "100000."},
        {1.0e4f, "(F8.0)", "10000."},
        {9999.5f, "(F8.1)", "9999.5"},
        {1.0e3f, "(F8.1)", "1000.0"},
        {999.99f, "(F8.2)", "999.99"},
        {1.0e2f, "(F8.2)", "100.00"},
        {-12.5f, "(F8.3)", "-12.500"},
        {10.0f, "(F8.3)", "10.000"},
        {1.0f, "(F8.4)", "1.0000"},
        {-1.0f, "(F8.4)", "-1.0000"},
        {0.1f, "(F8.5)", "0.10000"},
        {0.09f, "(1PE8.1)", "9.0E-02"},
        {-0.0005f, "(1PE8.1)", "-5.0E-04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tv::dialog_real_pattern(c.x), c.pattern) << c.x;
        // The chosen pattern replaces the field's own "(F8.1)".
        for (int field : {kVelocity, kPlainReal}) {
            KSPUTREAL(field, c.x);
            EXPECT_EQ(t::dialog_field(kFields, field).text, c.shows) << c.x << " in " << field;
        }
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, MissingRealsShowUnknown) {
    const float above = std::nextafter(1.0e10f, 1.0e20f);
    for (float x : {above, 1.0e20f, 1.0e30f, INFINITY}) {
        KSPUTREAL(kPlainReal, 1.0f);
        KSPUTREAL(kPlainReal, x);
        EXPECT_EQ(text_of(kPlainReal), "Unknown") << x;
        // The text reads back as the empty real, not as a number.
        float v = 1.0f;
        WDialogGetReal(kPlainReal, v);
        EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(DialogValues, TextsAreCutToTheirLengthAndNoneEmptiesTheField) {
    const std::string long_text(300, 'x');
    struct Case {
        int field;
        std::string text;
        int n;
        std::string shows;
    };
    const Case cases[] = {
        {kLong, "Survey A", 8, "Survey A"},
        {kLong, "Survey A", 6, "Survey"},
        {kLong, "abc", 10, "abc"},           // n past the text: the text
        {kLong, "abc", 0, ""},               // one blank
        {kLong, "abc", -3, ""},
        {kLong, long_text, 256, std::string(256, 'x')},
        {kLong, "a;b", 3, "a;b"},
        {kPreview, "Line one\r\nLine two", 18, "Line one\r\nLine two"},
        {kPreview, "Line one\r\nLine two", 8, "Line one"},
        {kPreview, "Line one", 0, ""},
    };
    for (const Case& c : cases) {
        WDialogPutString(c.field, "previous contents");
        PUTDLGSTRING(c.field, c.text, c.n);
        EXPECT_EQ(text_of(c.field), c.shows) << c.text << " n=" << c.n;
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, CheckBoxesFromAndIntoTruthValues) {
    for (int field : {kUsePower, kTicked}) {
        for (bool value : {true, false, true}) {
            WDIALOGPUTCHECKBOXL(field, value);
            EXPECT_EQ(t::dialog_field(kFields, field).value, value ? 1 : 0) << field;
            bool got = !value;
            WDIALOGGETCHECKBOXL(field, got);
            EXPECT_EQ(got, value) << field;
        }
    }
    // The resource's own states read as they are.
    WDialogLoad(kFields);
    bool use_power = true, ticked = false;
    WDIALOGGETCHECKBOXL(kUsePower, use_power);
    WDIALOGGETCHECKBOXL(kTicked, ticked);
    EXPECT_FALSE(use_power);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, GridPatternsExcludeTheirBounds) {
    load_grid();
    struct Case {
        float x;
        const char* pattern;
        const char* shows;
    };
    const Case cases[] = {
        {0.0f, "(F8.0)", "0."},
        {10000.5f, "(F8.0)", "10001."},
        {-2.0e4f, "(F8.0)", "-20000."},
        {12345678.0f, "(F8.0)", "********"},  // no nine-place pattern
        {1.0e4f, "(F8.1)", "10000.0"},
        {1000.5f, "(F8.1)", "1000.5"},
        {1.0e3f, "(F8.2)", "1000.00"},
        {1.0e2f, "(F8.3)", "100.000"},
        {-10.0f, "(F8.4)", "-10.0000"},
        {1.5f, "(F8.4)", "1.5000"},
        {1.0f, "(F8.5)", "1.00000"},
        {0.5f, "(F8.5)", "0.50000"},
        {0.1f, "(1PE8.1)", "1.0E-01"},
        {-0.02f, "(1PE8.1)", "-2.0E-02"},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(tv::grid_real_pattern(c.x), c.pattern) << c.x;
        row = row % kGridRows + 1;
        // The chosen pattern replaces the column's own "(F8.2)".
        KSGRIDPUTCELLREAL(kGrid, kDepth, row, c.x);
        EXPECT_EQ(cell(kDepth, row), c.shows) << c.x;
        KSGRIDPUTCELLREAL(kGrid, kValue, row, c.x);
        EXPECT_EQ(cell(kValue, row), c.shows) << c.x;
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, ColumnsPutWithMissingValuesEmptied) {
    load_grid();
    const std::vector<float> full = {1500.0f, 0.456f, 2.0e4f, 7.0f};
    const std::vector<float> gaps = {1500.0f, 1.0e20f, 2.0e4f, 7.0f};
    const std::vector<float> old(kGridRows, 3.0f);
    struct Case {
        const char* name;
        void (*put)(int, int, const float*, int);
        int column;
        const std::vector<float>* values;
        std::vector<std::string> shows;
    };
    const Case cases[] = {
        // The column's own pattern, or the kit's shortest form without one.
        {"whole column", KSGRIDPUTREAL, kValue, &full, {"1500.0", "0.456", "20000.0", "7.0"}},
        {"whole column, pattern", KSGRIDPUTREAL, kDepth, &full, {"1500.00", "0.46", "20000.00", "7.00"}},
        {"cells", KSGRIDPUTREAL, kValue, &gaps, {"1500.0", "", "20000.0", "7.0"}},
        {"cells, pattern", KSGRIDPUTREAL, kDepth, &gaps, {"1500.00", "", "20000.00", "7.00"}},
        // The grid patterns, whatever the column has.
        {"by magnitude", KSGRIDPUTREALG, kDepth, &full, {"1500.0", "0.45600", "20000.", "7.0000"}},
        {"by magnitude, gaps", KSGRIDPUTREALG, kValue, &gaps, {"1500.0", "", "20000.", "7.0000"}},
    };
    for (const Case& c : cases) {
        WGridPutReal(kGrid, c.column, old.data(), kGridRows, "(F4.1)");
        c.put(kGrid, c.column, c.values->data(), static_cast<int>(c.values->size()));
        for (std::size_t i = 0; i < c.shows.size(); ++i)
            EXPECT_EQ(cell(c.column, static_cast<int>(i) + 1), c.shows[i]) << c.name << " row " << i + 1;
        // Rows past n stay as they were.
        EXPECT_EQ(cell(c.column, 5), "3.0") << c.name;
        // Nothing to put: nothing changes.
        c.put(kGrid, c.column, c.values->data(), 0);
        EXPECT_EQ(cell(c.column, 1), c.shows[0]) << c.name;
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, EmptyCellsReadAsTableEnd) {
    load_grid();
    const float put[] = {1.5f, -2.25f, 1.0e20f, 400.0f, 1.0e11f, 0.0f};
    KSGRIDPUTREAL(kGrid, kValue, put, 6);
    float got[7];
    std::fill(std::begin(got), std::end(got), -1.0f);
    KSGRIDGETREAL(kGrid, kValue, got, 7);
    const float expected[] = {1.5f, -2.25f, 1.0e20f, 400.0f, 1.0e20f, 0.0f, 1.0e20f};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], expected[i]) << "row " << i + 1;
    // One cell, also a blank one typed by the user.
    float x = 0.0f;
    KSGRIDGETCELLREAL(kGrid, kValue, 3, x);
    EXPECT_EQ(x, 1.0e20f);
    KSGRIDGETCELLREAL(kGrid, kValue, 4, x);
    EXPECT_EQ(x, 400.0f);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    ASSERT_TRUE(t::type_grid_cell(kGridDialog, kGrid, kValue, 4, "   "));
    WDialogHide();
    KSGRIDGETCELLREAL(kGrid, kValue, 4, x);
    EXPECT_EQ(x, 1.0e20f);
    // A count below 1 reads nothing.
    got[0] = -1.0f;
    KSGRIDGETREAL(kGrid, kValue, got, 0);
    EXPECT_EQ(got[0], -1.0f);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogValues, HowFarAColumnIsFilled) {
    struct Case {
        std::vector<int> filled;  // rows holding a value
        int n;
        int from_start, from_end;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 10, 5, 6},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 10, 10},
        {{}, 10, 0, 1},
        {{1, 2, 4}, 10, 2, 5},        // a gap: the first run, the row after the last
        {{2, 3}, 10, 0, 4},
        {{10}, 10, 0, 10},
        {{1, 2, 3, 4, 5, 6}, 4, 4, 4},  // only rows 1..n count
        {{1, 2, 3}, 1, 1, 1},
        {{1, 2, 3}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        load_grid();
        for (int row : c.filled) KSGRIDPUTCELLREAL(kGrid, kValue, row, static_cast<float>(row));
        EXPECT_EQ(KSINFOGRIDCELLS(kGrid, kValue, c.n, false), c.from_start) << c.filled.size() << " n=" << c.n;
        EXPECT_EQ(KSINFOGRIDCELLS(kGrid, kValue, c.n, true), c.from_end) << c.filled.size() << " n=" << c.n;
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

}  // namespace
