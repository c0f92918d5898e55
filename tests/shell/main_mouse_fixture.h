#pragma once
// The running main window on a project with two flat boundaries, and mouse
// messages posted with explicit times at the window positions of graph
// values.

#include <cmath>

#include "library/axis.h"
#include "resources/command_ids.h"
#include "shell/main_mouse.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {

// Two flat boundaries 10 and 20 m deep under level ground.
inline Earth two_boundaries() { return {"F", 500.0f, {1500.0f, 3000.0f}, {flat_depths(10.0f), flat_depths(20.0f)}}; }

inline int wx(float x, const AXISREC& a) { return static_cast<int>(std::lround(1000.0f * (PLOFX(x, a) + a.XORIG))); }
inline int wy(float y, const AXISREC& a) { return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(y, a) + a.YORIG))); }

// Axis records equal byte for byte.
inline bool same_axes(const AXISREC& a, const AXISREC& b) { return pack_axisrec(a) == pack_axisrec(b); }

// Every graph shares the travel-time graph's distance axis.
inline void expect_one_distance_axis(bool with_velocity_axes = true) {
    for (const AXISREC* a : {&TVAXES, &BDAXES, &TDAXES[0], &TDAXES[1], &DAXES, &EAXES}) {
        if (a == &TVAXES && !with_velocity_axes) continue;
        EXPECT_EQ(a->XSTART, TTAXES.XSTART);
        EXPECT_EQ(a->XSTEP, TTAXES.XSTEP);
        EXPECT_EQ(a->NX, TTAXES.NX);
    }
}

class MouseTest : public CalculateTest {
protected:
    int clock = 100000;

    void SetUp() override {
        CalculateTest::SetUp();
        reset_mouse_state();
    }
    void TearDown() override {
        tv::testing::dismiss_floating_menu();
        CalculateTest::TearDown();
    }

    void open(const Earth& earth = two_boundaries()) {
        open_project(write_spread(earth, "line", true));
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 3;
        display_flags.LSplitWindow = false;
        command(kCmdUnzoom);  // Unzoom: the graphs laid out for these displays
        ASSERT_TRUE(settle());
        pick_file.LSAVED = true;
    }

    // One mouse message at `after` ms past the last one.
    void mouse(int type, int button, int x, int y, int after = 10, int win = 0) {
        ASSERT_TRUE(settle());
        clock += after;
        tv::testing::post_message(type, win, button, x, y, clock);
        ASSERT_TRUE(serve_message());
    }
    void move(int x, int y, int after = 10, int button = 0, int win = 0) {
        mouse(MSG_MOUSE_MOVE, button, x, y, after, win);
    }
    void press(int button, int x, int y, int after = 10, int win = 0) {
        mouse(MSG_MOUSE_DOWN, button, x, y, after, win);
    }
    void release(int button, int x, int y, int after = 10, int win = 0) {
        mouse(MSG_MOUSE_UP, button, x, y, after, win);
    }
    // Hover, press, a held move after `hold` ms, release.
    void drag(int button, int x0, int y0, int x1, int y1, int hold = 250) {
        move(x0, y0);
        press(button, x0, y0);
        move(x1, y1, hold, button);
        release(button, x1, y1, 50);
    }
    // The window point of a travel-time point.
    static void point_position(int shot, int geophone, int& x, int& y) {
        const SHOTTIMES& s = pick_file.SHOTS[static_cast<std::size_t>(shot - 1)];
        x = wx(s.OFFSETS[static_cast<std::size_t>(geophone - 1)], TTAXES);
        y = wy(s.TRTIMES[static_cast<std::size_t>(geophone - 1)], TTAXES);
    }
    static int model_x(float x) { return wx(x, BDAXES); }
    static int model_y(float z) { return wy(z, BDAXES); }
};

}  // namespace tv::test
