// Hardcopy sequences as the printing commands run them: a page per finish,
// no page for an extra finish or an empty page, the report's pages in one
// job with their orientations, the source-window rule, a screen start-up
// clearing the page, re-opens inside a file export doing nothing, and the
// options with their set-up dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/testdata.h"

namespace {
namespace t = tv::testing;

// The plotter's start-up for a printed page and for a screen.
void page_start() {
    IGrInit("HP");
    IGrHardCopy(" ");
    IGrUnits(0, 0, 10, 8);
    WGrTextFont(102, 1, 0.012f, 0.032f, "", 2);
}
void screen_start() {
    WindowClear();
    IGrUnits(0, 0, 10, 8);
    WGrTextFont(102, 1, 0.012f, 0.032f, "", 2);
}
void draw_line(float x0, float y0, float x1, float y1) {
    IGrMoveTo(x0, y0);
    IGrLineTo(x1, y1);
}

class Hardcopy : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        screen_start();
        blank = t::surface_pixels(0);
    }
    void TearDown() override { WindowClose(); }
    std::vector<int> blank;
};

TEST_F(Hardcopy, APagePerFinishAndNoneForAnExtraFinish) {
    page_start();
    EXPECT_TRUE(t::hardcopy_open());
    IGrColourN(0);
    draw_line(1, 1, 9, 7);
    WGrTextString(5, 4, "Shot 12");
    EXPECT_EQ(t::surface_pixels(0), blank);  // the drawing went to the page, not the window
    EXPECT_EQ(IGrHardCopy("S"), 0);
    EXPECT_FALSE(t::hardcopy_open());
    EXPECT_EQ(IGrHardCopy("S"), 0);  // once more, as after the report: nothing
    EXPECT_EQ(IGrHardCopy("S"), 0);
    EXPECT_TRUE(t::hardcopy_log().empty());  // the job goes out when output returns to the screen
    EXPECT_EQ(IGrInit("P"), 0);
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    const t::HardcopyOutput& job = t::hardcopy_log()[0];
    EXPECT_EQ(job.driver, HARDCOPY_PRINTER);
    EXPECT_EQ(job.file, "");
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.pages[0].orientation, 1);
    EXPECT_GT(job.pages[0].width_in, job.pages[0].height_in);
    ASSERT_EQ(job.pages[0].primitives.size(), 2u);
    EXPECT_EQ(job.pages[0].primitives[0].kind, "line");
    EXPECT_EQ(job.pages[0].primitives[0].values, (std::vector<float>{1, 1, 9, 7}));
    EXPECT_EQ(job.pages[0].primitives[1].text, "Shot 12");
    // Drawing reaches the window again.
    draw_line(1, 1, 9, 7);
    EXPECT_NE(t::surface_pixels(0), blank);
    // A page on which nothing was drawn is no page; an IGrInit with nothing
    // to print sends nothing.
    page_start();
    IGrHardCopy("S");
    IGrInit("P");
    IGrInit("P");
    EXPECT_EQ(t::hardcopy_log().size(), 1u);
}

// The report: the graphic, then the tables in portrait with a page break,
// all in one document; the orientation is landscape again afterwards.
TEST_F(Hardcopy, ReportPagesFormOneJob) {
    page_start();
    IGrColourN(0);
    draw_line(0, 0, 10, 8);  // the graphic
    IGrHardCopy("S");

    IGrHardCopyOptions(5, 2);
    page_start();
    IGrUnits(0, 0, 7.5f, 12);
    WGrTextFont(103, 1, 0.022f, 0.04f);
    EXPECT_NEAR(InfoGraphics(4), 0.48f, 1e-6);
    WGrTextOrientation(1, 0);
    WGrTextString(3.5f, 11.52f, "Spread name");
    WGrTextFont(0.022f * 0.55f, 0.04f * 0.55f);
    EXPECT_NEAR(InfoGraphics(4), 0.264f, 1e-6);
    WGrTextString(3.5f, 11.04f, "   24 Shots,   48 Geophones (Max)");
    // Page break: end the page, finish it, begin the next.
    IGrEndPage(" ");
    IGrHardCopy("S");
    page_start();
    IGrUnits(0, 0, 7.5f, 12);
    WGrTextFont(103, 1, 0.022f * 0.55f, 0.04f * 0.55f);
    EXPECT_NEAR(InfoGraphics(4), 0.264f, 1e-6);
    WGrTextString(7.2f, 11.736f, "Page  2");
    IGrHardCopy("S");
    IGrHardCopy("S");  // the caller's extra finish
    IGrInit("P");

    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    const auto& pages = t::hardcopy_log()[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].orientation, 1);
    EXPECT_EQ(pages[1].orientation, 2);
    EXPECT_EQ(pages[2].orientation, 2);
    EXPECT_LT(pages[1].width_in, pages[1].height_in);
    EXPECT_EQ(pages[1].primitives.size(), 2u);
    EXPECT_EQ(pages[2].primitives.back().text, "Page  2");
    // Back to landscape for the next print.
    EXPECT_EQ(InfoHardCopy(105), 1);
    page_start();
    draw_line(1, 1, 2, 2);
    IGrHardCopy("S");
    IGrInit("P");
    ASSERT_EQ(t::hardcopy_log().size(), 2u);
    EXPECT_EQ(t::hardcopy_log()[1].pages[0].orientation, 1);
}

// Only drawing done while the hardcopy's source window is current reaches
// the page; the split window's pane, drawn with its own window current,
// stays on the screen.
TEST_F(Hardcopy, OnlyTheSourceWindowsDrawingReachesThePage) {
    int split = 0;
    WindowOpenChild(split, WIN_FLAGS_CHILD, -1, -1, 300, 200, "Split");
    ASSERT_GT(split, 0);
    screen_start();
    const std::vector<int> split_blank = t::surface_pixels(split);
    WindowSelect(0);
    page_start();
    IGrColourN(0);
    draw_line(1, 1, 2, 2);
    WindowSelect(split);
    screen_start();  // the split pane's own plot
    IGrColourN(0);
    draw_line(1, 7, 9, 1);
    WGrTextString(5, 4, "lower pane");
    WindowSelect(0);
    draw_line(3, 3, 4, 4);
    WindowOutText(5000, 5000, "V: 1500.0");
    IGrHardCopy("S");
    IGrInit("P");
    EXPECT_EQ(t::surface_pixels(0), blank);
    EXPECT_NE(t::surface_pixels(split), split_blank);
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    const auto& prims = t::hardcopy_log()[0].pages.at(0).primitives;
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].values, (std::vector<float>{1, 1, 2, 2}));
    EXPECT_EQ(prims[1].values, (std::vector<float>{3, 3, 4, 4}));
    EXPECT_EQ(prims[2].kind, "window_text");
}

// A screen start-up inside a hardcopy (the child windows' plots begin that
// way) clears the page drawn so far, not the window.
TEST_F(Hardcopy, ScreenStartUpClearsThePage) {
    IGrColourN(0);
    draw_line(1, 1, 9, 1);  // on the screen
    const std::vector<int> shown = t::surface_pixels(0);
    page_start();
    draw_line(1, 7, 9, 7);
    screen_start();
    IGrColourN(0);
    draw_line(2, 2, 3, 3);
    IGrHardCopy("S");
    IGrInit("P");
    EXPECT_EQ(t::surface_pixels(0), shown);
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    const auto& prims = t::hardcopy_log()[0].pages.at(0).primitives;
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, "clear");
    EXPECT_EQ(prims[1].values, (std::vector<float>{2, 2, 3, 3}));
}

// A graphics export: the shot window's plot opens a printed page while the
// file is open; that changes nothing, and everything goes into the file.
TEST_F(Hardcopy, ReopeningDuringAFileExportDoesNothing) {
    const std::string file = tv::test::temp_dir() + "/shot.dxf";
    IGrHardCopySelect(1, HARDCOPY_DXF);
    EXPECT_EQ(IGrHardCopy(file), 0);
    page_start();  // IGrInit("HP") and IGrHardCopy(" ") with the file open
    IGrColourN(0);
    draw_line(1, 1, 9, 7);
    IGrHardCopy(tv::test::temp_dir() + "/other.dxf");  // a second file: nothing either
    WindowSelect(0);
    EXPECT_EQ(IGrHardCopy("S"), 0);
    EXPECT_EQ(IGrInit(" "), 0);
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    const t::HardcopyOutput& out = t::hardcopy_log()[0];
    EXPECT_EQ(out.driver, HARDCOPY_DXF);
    EXPECT_EQ(out.file, file);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(out.pages[0].primitives.size(), 1u);
    EXPECT_TRUE(IOsFileExists(file));
    EXPECT_FALSE(IOsFileExists(tv::test::temp_dir() + "/other.dxf"));
    // IGrInit(" ") selected the printer again.
    page_start();
    draw_line(1, 1, 2, 2);
    IGrHardCopy("S");
    IGrInit("P");
    ASSERT_EQ(t::hardcopy_log().size(), 2u);
    EXPECT_EQ(t::hardcopy_log()[1].driver, HARDCOPY_PRINTER);
}

TEST_F(Hardcopy, PageFrameAndPixelsOfThePage) {
    page_start();
    int px = 0, py = 0;
    IGrUnitsToPixels(10, 8, px, py);
    IGrColourN(0);
    draw_line(0, 0, 10, 8);
    IGrHardCopy("S");
    IGrInit("P");
    const t::HardcopyPage& page = t::hardcopy_log().at(0).pages.at(0);
    // A virtual 150 dots per inch over the printable area.
    EXPECT_EQ(px, static_cast<int>(std::lround(page.width_in * 150)) - 1);
    EXPECT_EQ(py, 0);
    EXPECT_GT(page.width_in, 9.0);
    EXPECT_GT(page.height_in, 6.0);
}

TEST_F(Hardcopy, OptionsAndTheSetUpDialog) {
    EXPECT_EQ(InfoHardCopy(101), 749);
    EXPECT_EQ(InfoHardCopy(102), 569);
    EXPECT_EQ(InfoHardCopy(103), 22);
    EXPECT_EQ(InfoHardCopy(104), 22);
    const int remembered[4] = {700, 500, 30, 40};
    for (int k = 0; k < 4; ++k) IGrHardCopyOptions(k + 1, remembered[k]);
    t::answer_hardcopy_options(1);
    EXPECT_EQ(WHardcopyOptions(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(InfoHardCopy(101 + k), remembered[k]);
    t::answer_hardcopy_options(0);
    EXPECT_EQ(WHardcopyOptions(), 0);
    ASSERT_EQ(t::modal_log().size(), 2u);
    EXPECT_EQ(t::modal_log()[0].kind, t::ModalRequest::Kind::HardcopyOptions);
    // Refused values.
    struct Case {
        int option, value;
    };
    for (const Case& c : {Case{5, 3}, Case{0, 1}, Case{6, 1}}) {
        InfoError(1);
        IGrHardCopyOptions(c.option, c.value);
        EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT) << c.option;
    }
    EXPECT_EQ(InfoHardCopy(105), 1);
    InfoError(1);
    EXPECT_EQ(InfoHardCopy(100), 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    // A file driver needs a file name.
    IGrHardCopySelect(1, HARDCOPY_CGM);
    EXPECT_EQ(IGrHardCopy(" "), -1);
    EXPECT_FALSE(t::hardcopy_open());
    IGrHardCopySelect(2, HARDCOPY_CGM);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

TEST_F(Hardcopy, ClosingTheKitSendsWhatWasDrawn) {
    page_start();
    IGrColourN(0);
    draw_line(1, 1, 9, 7);
    WindowClose();
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    EXPECT_EQ(t::hardcopy_log()[0].pages.size(), 1u);
    EXPECT_FALSE(t::hardcopy_open());
}

}  // namespace
