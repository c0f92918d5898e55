// Plotted text and numbers: anchors, alignments and font sizes of the
// text routines, the number texts of MAKNUM, and the report's text drawers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/plot_text.h"
#include "library/report_text.h"
#include "plotter_fixture.h"

namespace {

using namespace tv::test;

// Fixture whose tests draw through the plot routines and then check the text primitives left in
// the journal.
class PlotText : public PlotWindow {
protected:
    // The one text drawn since the journal started.
    static t::DrawPrimitive only_text() {
        // A wrong count is reported without ending the test. With no text drawn, an empty
        // primitive is returned instead of indexing an empty vector.
        const auto all = drawn("text");
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? t::DrawPrimitive{} : all[0];
    }
};

// values of a text primitive: x, y, width fraction, height fraction, angle, halign.
TEST_F(PlotText, AnchorsSizesAndAlignments) {
    struct Case {
        const char* name;
        void (*draw)();
        float x, y, width, angle, halign;
    };
    // With the origin at (2, 3) and h = 0.2: S = 0.8, height 0.032.
    const Case cases[] = {
        {"SYMBOL", [] { SYMBOL(1, 1, 0.2f, "ABC", 0, 3); }, 3, 4.1f, 0.0108f * 0.8f, 0, 0},
        {"SYMBOL at 90", [] { SYMBOL(1, 1, 0.2f, "ABC", 90, 3); }, 3.1f, 4, 0.0108f * 0.8f, 90, 0},
        {"CENTSY", [] { CENTSY(1, 1, 0.2f, "ABC", 0, 3); }, 3, 4, 0.0114f * 0.8f, 0, 1},
        {"SYMBOR", [] { SYMBOR(1, 1, 0.2f, "ABC", 30, 3); }, 3, 4, 0.0108f * 0.8f, 30, 2},
        {"NUMBER", [] { NUMBER(1, 1, 0.2f, 2.5f, 0, 1); }, 3, 4.1f, 0.0108f * 0.8f, 0, 0},
        {"CENTNM", [] { CENTNM(1, 1, 0.2f, 2.5f, 0, 1); }, 3, 4, 0.0114f * 0.8f, 0, 1},
    };
    // The anchor is origin plus point, (2 + 1, 3 + 1) = (3, 4). SYMBOL and NUMBER are shifted by h
    // / 2 = 0.1, in y at angle 0 and in x at 90, while the centred and right-aligned routines stay
    // on the point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_screen();
        PLOTXY(2, 3, -1);
        SET_FAC(2, 2);  // text positions ignore the plot factors
        // Restarted after the set-up, so that only_text finds just this case's text.
        restart_journal();
        c.draw();
        const t::DrawPrimitive p = only_text();
        // Guards the indexing below against an empty primitive; a failure here ends the whole
        // test, not just this case.
        ASSERT_EQ(p.values.size(), 6u);
        EXPECT_NEAR(p.values[0], c.x, 1e-5);
        EXPECT_NEAR(p.values[1], c.y, 1e-5);
        EXPECT_NEAR(p.values[2], c.width, 1e-7);
        EXPECT_NEAR(p.values[3], 0.032f, 1e-7);
        EXPECT_EQ(p.values[4], c.angle);
        EXPECT_EQ(p.values[5], c.halign);
    }
}

// The origin is scaled along with the point. The factors 2 and 0.5 multiply to 1, so the text
// keeps its unscaled size (S = 4 * 0.25 = 1, height 0.04) while each axis still moves by its own
// factor.
TEST_F(PlotText, ScaleFactorsMoveAndScaleText) {
    start_screen();
    PLOTXY(1, 1, -1);
    SET_SCL(2, 0.5f);
    restart_journal();
    CENTSY(1, 1, 0.25f, "X", 0, 1);
    const t::DrawPrimitive p = only_text();
    EXPECT_NEAR(p.values[0], 4.0f, 1e-6);   // (1 + 1) * 2
    EXPECT_NEAR(p.values[1], 1.0f, 1e-6);   // (1 + 1) * 0.5
    EXPECT_NEAR(p.values[3], 0.04f, 1e-7);  // S = 4 h sqrt(2 * 0.5)
}

// A count below the string length cuts the text and a larger one pads it. Counts of 0 and -2 draw
// nothing, so four calls leave two texts.
TEST_F(PlotText, CountsSelectTheCharacters) {
    start_screen();
    SYMBOL(1, 1, 0.2f, "ABCDEF", 0, 3);
    CENTSY(1, 1, 0.2f, "AB", 0, 4);  // positions past the end are blanks
    SYMBOR(1, 1, 0.2f, "ABC", 0, 0);
    SYMBOL(1, 1, 0.2f, "ABC", 0, -2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ABC", "AB  "}));
}

// The first text is scaled by limit / estimate, 0.2 * 0.5 / 1.0 = 0.1. The second has room to
// spare under 2.0 and must keep its height, since the limit does not stretch text.
TEST_F(PlotText, CentsylimitShrinksWideTexts) {
    start_screen();
    CENTSYLIMIT(1, 1, 0.2f, "ABCDEFGHIJ", 0, 10, 0.5f);  // estimate 1.0 > 0.5: h = 0.1
    CENTSYLIMIT(1, 1, 0.2f, "ABCDEFGHIJ", 0, 10, 2.0f);
    const auto all = drawn("text");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].values[3], 0.04f * 4 * 0.1f, 1e-7);
    EXPECT_NEAR(all[1].values[3], 0.04f * 4 * 0.2f, 1e-7);
}

TEST_F(PlotText, StringwidthIsTheKitLengthTimesFortyThreeHundredthsOfTheHeight) {
    start_screen();
    EXPECT_NEAR(STRINGWIDTH(0.5f, "1234", 0, 4), 4 * 0.43f * 0.5f, 1e-6);
    EXPECT_NEAR(STRINGWIDTH(0.5f, "1234", 0, 2), 2 * 0.43f * 0.5f, 1e-6);
    // n = 0 gives 0 and leaves the font as it was.
    WGrTextFont(0.05f, 0.06f);
    EXPECT_EQ(STRINGWIDTH(0.5f, "1234", 0, 0), 0.0f);
    // Drawn with whatever font is current, which reveals whether the zero-length measurement
    // changed it.
    WGrTextString(1, 1, "Z");
    const auto all = drawn("text");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].values[2], 0.05f);
    EXPECT_EQ(all[0].values[3], 0.06f);
}

// The last argument goes in as the number of decimals and comes back as the count of characters to
// draw. With -1 the point stays in the text but is left out of the count, so 12.3 gives "12." and
// 2. Twelve decimals are cut to nine. 3.0e38 needs 39 digits, a point and 9 decimals, 49
// characters, and so becomes asterisks.
TEST(Maknum, NumberTexts) {
    struct Case {
        float v;
        int ns, d;
        const char* text;
        int count;
    };
    const Case cases[] = {
        {3.14159f, 20, 2, "3.14", 4},
        {3.14159f, 20, 0, "3.", 2},
        {3.14159f, 20, -1, "3.", 1},
        {3.14159f, 20, 12, "3.141590118", 11},
        {12.3f, 20, -1, "12.", 2},
        {12.3f, 20, 0, "12.", 3},
        {-0.5f, 20, 1, "-0.5", 4},
        {1234.5f, 3, 1, "123", 3},
        {2.5f, 20, 0, "3.", 2},       // ties round away from zero
        {-2.5f, 20, 0, "-3.", 3},
        {0.0f, 20, -1, "0.", 1},
        {3.0e38f, 20, 9, "********************", 20},  // too wide for 48 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " with " << c.d);
        // At 26 characters this is longer than the largest field of 20, so a tail remains to show
        // that MAKNUM leaves everything past ns alone.
        std::string s = "previous text that is long";
        // A copy, because MAKNUM overwrites its argument and the table is const.
        int d = c.d;
        MAKNUM(c.v, s, c.ns, d);
        std::string expected(c.text);
        expected.resize(static_cast<std::size_t>(c.ns), ' ');
        EXPECT_EQ(s.substr(0, static_cast<std::size_t>(c.ns)), expected);
        EXPECT_EQ(s.substr(static_cast<std::size_t>(c.ns)), std::string("previous text that is long").substr(c.ns));
        EXPECT_EQ(d, c.count);
    }
}

// The count that MAKNUM hands back must not reach the caller's variable. With -1 the point is
// dropped from the drawn text, giving "12".
TEST_F(PlotText, NumberKeepsTheCallersDecimals) {
    start_screen();
    int d = 3;
    NUMBER(1, 1, 0.2f, 3.14159f, 0, d);
    CENTNM(1, 1, 0.2f, 12.0f, 0, -1);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"3.142", "12"}));
}

// ---------------------------------------------------------------- report text

TEST_F(PlotText, ReportTextSetsTheAlignmentAndKeepsTheAngle) {
    IGrUnits(0, 0, 7.5f, 12);
    // Centre alignment and 30 degrees are set beforehand: each drawer must replace the first and
    // leave the second.
    WGrTextOrientation(1, 30);
    LEFTSTRING(11, 1, "LEFT  X", 6);
    CENTSTRING(10, 3.75f, "  CENTRE", 8);
    RIGHTSTRING(9, 6.5f, "RIGHT", 7);
    // A count of 0 draws nothing but still sets left alignment, which the text drawn at the end
    // relies on.
    LEFTSTRING(8, 1, "NONE", 0);
    const auto all = drawn("text");
    ASSERT_EQ(all.size(), 3u);
    // Each row is x, y, halign. The drawers take y before x, so LEFTSTRING(11, 1, ...) lands at x
    // = 1, y = 11.
    const float expected[3][3] = {{1, 11, 0}, {3.75f, 10, 1}, {6.5f, 9, 2}};
    const char* strings[3] = {"LEFT  ", "  CENTRE", "RIGHT  "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].text, strings[i]);
        EXPECT_EQ(all[i].values[0], expected[i][0]);
        EXPECT_EQ(all[i].values[1], expected[i][1]);
        EXPECT_EQ(all[i].values[4], 30.0f);
        EXPECT_EQ(all[i].values[5], expected[i][2]);
    }
    // The last drawer's alignment stays set, for the empty text too.
    WGrTextString(1, 1, "After");
    EXPECT_EQ(drawn("text").back().values[5], 0.0f);
}

}  // namespace
