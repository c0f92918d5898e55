// The example project's windows as a user meets them: the main, shot-record
// and GRM windows show their whole plots, the right-hand axis numbers and
// caption inside the window, at the widths of common screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/common/testdata.h"
#include "tools/harness_session.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";
constexpr int kPickBreaks = 40091, kShotCancel = 2, kGrmInterpretation = 40078;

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
    ASSERT_TRUE(session->menu(kPickBreaks));
    const int shot = child_windows.IWINSHOT;
    ASSERT_TRUE(t::window_open(shot));
    expect_whole_plot(shot, "shot-record window");
    ASSERT_TRUE(session->menu(kShotCancel, shot));
    // The GRM window at its fit statistics, in the main window's place.
    bool checked = false;
    ASSERT_TRUE(session->grm_interpretation(kGrmInterpretation, [&] {
        SCOPED_TRACE("GRM window");
        expect_right_side_inside(0);
        checked = true;
    }));
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tv::test
