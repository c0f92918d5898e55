// The report font's dialog operation with a scripted dialog: what the two
// button groups show for the run's font, what OK reads back, and that
// Cancel and a missing dialog leave the font alone.
#include <gtest/gtest.h>

#include "reports/report.h"

namespace {

class ReportFont : public ::testing::Test {
protected:
    void SetUp() override { report_font = REPORTFONT(); }
    void TearDown() override {
        tv::set_report_font_dialog(nullptr);
        report_font = REPORTFONT();
    }
};

void expect_font(const REPORTFONT& f, int family, int style, float width, float height) {
    EXPECT_EQ(f.IFAMILY, family);
    EXPECT_EQ(f.ISTYLE, style);
    EXPECT_FLOAT_EQ(f.WIDTH, width);
    EXPECT_FLOAT_EQ(f.HEIGHT, height);
}

TEST_F(ReportFont, TheGroupsShowTheFontAndOkReadsTheButtonsBack) {
    struct Case {
        int family, style;            // the run's font
        int shown_family, shown_style;  // the buttons checked
        int chosen_family, chosen_style;  // the buttons the user leaves checked
        int family_after, style_after;
    };
    const Case cases[] = {
        {103, 1, 3, 3, 3, 3, 103, 1},  // the start font, kept
        {101, 0, 1, 1, 2, 2, 102, 2},
        {102, 2, 2, 2, 1, 4, 101, 3},
        {103, 3, 3, 4, 3, 1, 103, 0},
        {7, 9, 1, 1, 1, 1, 101, 0},  // no button stands for them: the first ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.style));
        report_font = REPORTFONT{c.family, c.style, 0.022f, 0.04f};
        tv::ReportFontFields shown;
        tv::set_report_font_dialog([&](tv::ReportFontFields& f) {
            shown = f;
            f.family_button = c.chosen_family;
            f.style_button = c.chosen_style;
            f.width = 0.03f;
            f.height = 0.05f;
            return 1;
        });
        int status = 5;
        GETFONTTYPE(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(shown.family_button, c.shown_family);
        EXPECT_EQ(shown.style_button, c.shown_style);
        EXPECT_FLOAT_EQ(shown.width, 0.022f);
        EXPECT_FLOAT_EQ(shown.height, 0.04f);
        expect_font(report_font, c.family_after, c.style_after, 0.03f, 0.05f);
    }
}

TEST_F(ReportFont, CancelAndAMissingDialogChangeNothing) {
    const REPORTFONT before{102, 2, 0.025f, 0.045f};
    report_font = before;
    int status = 5;
    GETFONTTYPE(status);  // no dialog installed
    EXPECT_EQ(status, -1);
    expect_font(report_font, 102, 2, 0.025f, 0.045f);

    bool asked = false;
    tv::set_report_font_dialog([&](tv::ReportFontFields& f) {
        asked = true;
        f.family_button = 1;
        f.style_button = 4;
        f.width = 0.5f;
        return 2;
    });
    status = 5;
    GETFONTTYPE(status);
    EXPECT_TRUE(asked);
    EXPECT_EQ(status, -1);
    expect_font(report_font, 102, 2, 0.025f, 0.045f);
}

}  // namespace
