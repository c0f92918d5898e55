// The display records' start values and the two geometry routines every
// window opener uses.

#include <gtest/gtest.h>

#include <cmath>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"

namespace {

namespace t = tv::testing;
using tv::Remembered;

// The records are globals that the tests overwrite, so they are reset both before and after each
// test. Otherwise a geometry stored by one test would become the start value of the next.
class DisplayRecords : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_display_records();
    }
    void TearDown() override {
        WindowClose();
        tv::reset_display_records();
    }
};

TEST_F(DisplayRecords, StartValuesAndScreenDefaults) {
    EXPECT_TRUE(display_flags.LSTATS);
    EXPECT_TRUE(display_flags.LCFill);
    EXPECT_EQ(display_flags.IDataDisplay, 4);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    // At both ends checked, an entry holds its index plus 2.
    EXPECT_EQ(display_flags.KTVLT[0], 2);
    EXPECT_EQ(display_flags.KTVLT[9], 11);
    EXPECT_EQ(display_flags.CLTDIFF, "Time Difference (ms)");
    EXPECT_EQ(tv::colour_name(0), "Black");
    EXPECT_EQ(tv::colour_name(15), "White");
    // An index past the last colour, 15, gives an empty name.
    EXPECT_EQ(tv::colour_name(16), "");
    // A handle of -1 marks a window that is not open.
    EXPECT_EQ(child_windows.IWINSHOT, -1);
    EXPECT_FALSE(tv::window_open(child_windows.IWINSPLIT));
    EXPECT_FLOAT_EQ(tv::caption_sizes.C1, 0.18f);
    // Trailing blanks do not stop the unit from being recognised as feet.
    EXPECT_TRUE(tv::units_are_feet("(ft)    "));
    EXPECT_FALSE(tv::units_are_feet(tv::plot_units));

    // Half a pixel rounds away from zero: 5 % of 1010 is 50.5.
    tv::set_screen_window_defaults(1010, 775);
    struct Row {
        Remembered which;
        WINDOWGEOM expected;
    };
    // Sizes are fractions of the 1010 by 775 screen: the main window takes 60 % (606 by 465), the
    // shot, reference and split windows 40 % (404 by 310). The last two rows have fixed sizes.
    for (const Row& r : {Row{Remembered::Window, {51, -1, 606, 465, 1}},
                         Row{Remembered::ShotWindow, {51, -1, 404, 310, 1}},
                         Row{Remembered::RefWindow, {51, -1, 404, 310, 1}},
                         Row{Remembered::SplitWindow, {51, -1, 404, 310, 1}},
                         Row{Remembered::WSpect, {342, 369, 326, 289, 1}},
                         Row{Remembered::DiffDialog, {343, 189, 300, 300, 1}}}) {
        const WINDOWGEOM& g = tv::remembered_geometry(r.which);
        EXPECT_EQ(g.X, r.expected.X);
        EXPECT_EQ(g.Y, r.expected.Y);
        EXPECT_EQ(g.W, r.expected.W);
        EXPECT_EQ(g.H, r.expected.H);
        EXPECT_EQ(g.State, r.expected.State);
    }
    EXPECT_TRUE(tv::position_only(Remembered::Grid));
    EXPECT_FALSE(tv::position_only(Remembered::XYWindow));
}

// Opening with a stored state: 1 and 2 as stored, anything else normal.
TEST_F(DisplayRecords, OpeningAppliesTheStoredGeometryAndMendsItsState) {
    struct Case {
        int stored, opened;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 1}, Case{7, 1}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        t::start();
        GEOM_SHOTWINDOW = WINDOWGEOM{120, 80, 420, 330, c.stored};
        const int n = tv::open_remembered_window(Remembered::ShotWindow, WIN_FLAGS_CHILD, "Shot");
        ASSERT_GT(n, 0);
        EXPECT_EQ(WInfoWindow(9), c.opened);
        // The corrected state is written back to the record, so a stored 7 reads 1 after opening.
        EXPECT_EQ(GEOM_SHOTWINDOW.State, c.opened);
        // Size and position are compared only for a normal window, since a maximised one does not
        // have the stored extent.
        if (c.opened == 1) {
            EXPECT_EQ(WInfoWindow(1), 420);
            EXPECT_EQ(WInfoWindow(2), 330);
            EXPECT_EQ(WInfoWindow(5), 120);
            EXPECT_EQ(WInfoWindow(6), 80);
        }
        WindowCloseChild(n);
    }
}

TEST_F(DisplayRecords, ClosingMaximisedKeepsTheNormalGeometryAndReopensMaximised) {
    GEOM_SPLITWINDOW = WINDOWGEOM{150, 90, 500, 350, 1};
    int n = tv::open_remembered_window(Remembered::SplitWindow, WIN_FLAGS_CHILD, "Split");
    ASSERT_GT(n, 0);
    t::set_window_state(n, WIN_STATE_MAXIMISED);
    // The store routine gets no window handle and reads the current window, so the right child
    // must be selected first.
    WindowSelect(n);
    tv::store_window_geometry(Remembered::SplitWindow);
    WindowCloseChild(n);
    // Only the state changes here. Storing the maximised extent as well would lose the size to
    // which the window is restored later.
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 2);
    EXPECT_EQ(GEOM_SPLITWINDOW.X, 150);
    EXPECT_EQ(GEOM_SPLITWINDOW.Y, 90);
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 500);
    EXPECT_EQ(GEOM_SPLITWINDOW.H, 350);

    n = tv::open_remembered_window(Remembered::SplitWindow, WIN_FLAGS_CHILD, "Split");
    ASSERT_GT(n, 0);
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_MAXIMISED);
    // Restored and moved by the user, then closed: the new normal geometry.
    t::set_window_state(n, WIN_STATE_NORMAL);
    WindowSelect(n);
    // The arguments run width, height, x, y, whereas WINDOWGEOM lists x and y first.
    WindowSetPlacement(450, 320, 60, 70, 1);
    tv::store_window_geometry(Remembered::SplitWindow);
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 1);
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 450);
    EXPECT_EQ(GEOM_SPLITWINDOW.H, 320);
    EXPECT_EQ(GEOM_SPLITWINDOW.X, 60);
    EXPECT_EQ(GEOM_SPLITWINDOW.Y, 70);
    // Minimised: only the state is stored.
    t::set_window_state(n, WIN_STATE_MINIMISED);
    WindowSelect(n);
    tv::store_window_geometry(Remembered::SplitWindow);
    // A stored 0 does not reopen minimised: the opening test above shows that it becomes 1.
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 0);
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 450);
}

TEST_F(DisplayRecords, TooSmallRememberedSizeTakesTheDefault) {
    // The expected sizes are worked out from the actual screen, with the same rounding of halves
    // away from zero as the defaults.
    const int sw = WInfoScreen(1), sh = WInfoScreen(2);
    const int w40 = static_cast<int>(std::lround(0.4 * sw));
    const int h40 = static_cast<int>(std::lround(0.4 * sh));
    struct Case {
        Remembered which;
        int w, h;
        int expect_w, expect_h;
    };
    // Width and height are judged separately, and the smallest size kept is 100: a height of 99 is
    // replaced while the width of 640 beside it stays. The replacement depends on the window: 40 %
    // of the screen for the first three, 300 by 300 for PairWindow and a width of 323 for WImpls.
    for (const Case& c : {Case{Remembered::ShotWindow, 0, 300, w40, 300},
                          Case{Remembered::RefWindow, 640, 99, 640, h40},
                          Case{Remembered::SplitWindow, -5, 0, w40, h40},
                          Case{Remembered::PairWindow, 0, 0, 300, 300},
                          Case{Remembered::WImpls, 50, 120, 323, 120},
                          Case{Remembered::XYWindow, 100, 100, 100, 100}}) {
        // This is a reference into the record itself, so the writes below set up the case and the
        // last check sees what opening_geometry changed.
        WINDOWGEOM& g = tv::remembered_geometry(c.which);
        g.W = c.w;
        g.H = c.h;
        const WINDOWGEOM o = tv::opening_geometry(c.which);
        EXPECT_EQ(o.W, c.expect_w);
        EXPECT_EQ(o.H, c.expect_h);
        EXPECT_EQ(g.W, c.expect_w);  // the record is mended too
    }
    // The main window, opened by the start-up and then placed.
    GEOM_WINDOW = WINDOWGEOM{30, 40, 0, 0, 3};
    WindowOpen(WIN_FLAGS_MAIN, 30, 40, 640, 480, 0, "Main");
    tv::apply_window_geometry(Remembered::Window);
    EXPECT_EQ(WInfoWindow(1), static_cast<int>(std::lround(0.6 * sw)));
    EXPECT_EQ(WInfoWindow(2), static_cast<int>(std::lround(0.6 * sh)));
    EXPECT_EQ(WInfoWindow(9), 1);
}

}  // namespace
