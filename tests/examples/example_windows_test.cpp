// The example project's windows as a user meets them: the main, shot-record
// and GRM windows show their whole plots, the right-hand axis numbers and
// caption inside the window, at the widths of common screens, and inside the
// printable area of the paper they print on (read from the PDF with
// poppler's pdftotext, when installed).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "resources/command_ids.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/testdata.h"
#include "tools/harness_session.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";

// Ink (anything not white) in the columns [from, to) of a window's drawing area.
int ink_in_columns(int window, int from, int to) {
    const int w = t::surface_width(window), h = t::surface_height(window);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = std::max(0, from); x < std::min(w, to); ++x) n += t::surface_pixel(window, x, y) != 0xFFFFFF;
    return n;
}

// The plot's right-hand side lies inside the window: nothing is drawn in its
// last columns, and what lies beyond the page's right edge (numbers, caption)
// shows in the margin beside it.
void expect_right_side_inside(int window) {
    const int w = t::surface_width(window);
    EXPECT_EQ(ink_in_columns(window, w - 4, w), 0) << "drawn up to the window's edge";
    EXPECT_GT(ink_in_columns(window, t::surface_frame_width(window), w - 4), 0) << "nothing beyond the page";
}

// The same at the widths of common screens.
void expect_whole_plot(int window, const char* name) {
    for (int width : {960, 1280, 1600}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(width) + " pixels");
        t::user_resize(window, width, width * 3 / 4);
        ASSERT_TRUE(Session::settle());
        expect_right_side_inside(window);
    }
}

class ExampleWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
        session = std::make_unique<Session>("tarnoval_windows_test");
        ASSERT_TRUE(session->start(kProject.string()));
        ASSERT_TRUE(loop_state.LLOADED);
    }
    void TearDown() override {
        if (!session) return;
        session->quit_without_saving();
        session.reset();
    }
    std::unique_ptr<Session> session;
};

TEST_F(ExampleWindows, MainShotAndGrmWindowsShowTheirRightHandAxesWhole) {
    expect_whole_plot(0, "main window");
    ASSERT_TRUE(session->menu(kCmdPickBreaks));
    const int shot = child_windows.IWINSHOT;
    ASSERT_TRUE(t::window_open(shot));
    expect_whole_plot(shot, "shot-record window");
    ASSERT_TRUE(session->menu(kCmdCancel, shot));
    // The GRM window at its fit statistics, in the main window's place.
    bool checked = false;
    ASSERT_TRUE(session->grm_interpretation(kCmdGrmInterpretation, [&] {
        SCOPED_TRACE("GRM window");
        expect_right_side_inside(0);
        checked = true;
    }));
    EXPECT_TRUE(checked);
}

// Every word of a printed page lies inside the printable area (the paper
// less its quarter-inch margins), and the words a window draws on the right
// of its plot (its right-hand axis numbers and caption) are there.
void expect_printed_whole(const std::string& pdf, double width, double height,
                          const std::vector<std::string>& right_hand) {
    const std::vector<PdfWordPage> pages = pdf_words(pdf);
    ASSERT_FALSE(pages.empty()) << "pdftotext read nothing from " << pdf;
    const PdfWordPage& page = pages.front();
    EXPECT_NEAR(page.width, width, 1.0);
    EXPECT_NEAR(page.height, height, 1.0);
    constexpr double kMargin = 18.0, kTolerance = 0.5;  // points
    const double right = page.width - kMargin, bottom = page.height - kMargin;
    for (const PdfWord& w : page.words) {
        EXPECT_GE(w.x_min, kMargin - kTolerance) << "\"" << w.text << "\" left of the printable area";
        EXPECT_LE(w.x_max, right + kTolerance) << "\"" << w.text << "\" runs to " << w.x_max << " of " << right;
        EXPECT_GE(w.y_min, kMargin - kTolerance) << "\"" << w.text << "\" above the printable area";
        EXPECT_LE(w.y_max, bottom + kTolerance) << "\"" << w.text << "\" below the printable area";
    }
    for (const std::string& text : right_hand) {
        bool found = false;
        for (const PdfWord& w : page.words) found = found || (w.text == text && w.x_min > page.width * 0.85);
        EXPECT_TRUE(found) << "no \"" << text << "\" on the right of the page";
    }
}

TEST(ExamplePrint, MainShotAndGrmWindowsPrintTheirRightHandAxesInsideThePaper) {
    if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
    if (!pdftotext_installed()) GTEST_SKIP() << "pdftotext not installed: the printed pages were not read";
    struct Paper {
        const char* name;
        int orientation;       // 1 landscape, 2 portrait
        double width, height;  // the page in points
    } papers[] = {{"A4", 1, 842, 595}, {"A4", 2, 595, 842}, {"Letter", 1, 792, 612}, {"Letter", 2, 612, 792}};
    for (const Paper& paper : papers) {
        SCOPED_TRACE(std::string(paper.name) + (paper.orientation == 1 ? " landscape" : " portrait"));
        const std::string folder = temp_dir();
        const std::string main_pdf = folder + "/main.pdf", shot_pdf = folder + "/shot.pdf",
                          grm_pdf = folder + "/grm.pdf";
        Session session("tarnoval_print_windows_test");
        ASSERT_TRUE(session.start(kProject.string()));
        ASSERT_TRUE(loop_state.LLOADED);
        // The main window's plot is the report's first page.
        ASSERT_TRUE(session.print_report(main_pdf, paper.name, paper.orientation));
        ASSERT_TRUE(session.menu(kCmdPickBreaks));
        const int shot = child_windows.IWINSHOT;
        ASSERT_TRUE(t::window_open(shot));
        session.print_into(shot_pdf, paper.name, paper.orientation);
        ASSERT_TRUE(session.menu(kCmdPrint, shot));
        ASSERT_TRUE(session.menu(kCmdCancel, shot));
        session.print_into(grm_pdf, paper.name, paper.orientation);
        ASSERT_TRUE(session.grm_interpretation(kCmdGrmInterpretation, {}, {kCmdPrint}));
        session.print_into("");
        session.quit_without_saving();
        {
            SCOPED_TRACE("main window");
            expect_printed_whole(main_pdf, paper.width, paper.height, {"300", "(ms)", "20000", "(m/sec)"});
        }
        {
            SCOPED_TRACE("shot-record window");
            expect_printed_whole(shot_pdf, paper.width, paper.height, {"1000", "500"});
        }
        {
            SCOPED_TRACE("GRM window");
            expect_printed_whole(grm_pdf, paper.width, paper.height, {"2500", "(m/sec)", "30", "(ms)"});
        }
    }
}

}  // namespace
}  // namespace tv::test
