// More of the main window's mouse through the running loop: clicks in
// arrival-assignment mode, the right click beside the graphs, the zoom box
// in the split window and a velocity label dragged over a depth section.

#include <string>
#include <vector>

#include "library/display_flags.h"
#include "model/layer_assignment.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shell/redisplay.h"
#include "shell/zoom_commands.h"
#include "storage/records/grm_section.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/main_mouse_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class MouseClicks : public MouseTest {
protected:
    // The first geophone of shot k whose assignment as the last (raise) or
    // first point of its layer would change the shot's layers; 0 when none.
    static int changing_geophone(int k, bool raise) {
        const SHOTTIMES& s = pick_file.SHOTS[static_cast<std::size_t>(k - 1)];
        for (int g = 1; g <= s.NGEO; ++g) {
            PICKFILE copy = pick_file;
            ASSIGNLAYER(copy, k, g, raise);
            if (copy.SHOTS[static_cast<std::size_t>(k - 1)].ILAYER != s.ILAYER) return g;
        }
        return 0;
    }
};

TEST_F(MouseClicks, AssignModeClicksAssignTheLastOrFirstPointOfALayer) {
    open();
    pick_file.LASSIGNED = true;
    command(kCmdAssignArrivals);
    ASSERT_TRUE(loop_state.LASSIGN);
    ASSERT_TRUE(settle());
    {
        // The differences of the point under the pointer come and go in
        // exclusive-or: once the pointer has left (the differences go on the
        // first move, the highlighted shot on the next), the window is clean.
        const std::vector<int> clean = t::surface_pixels(0);
        int x = 0, y = 0;
        point_position(2, 10, x, y);
        move(x, y);
        ASSERT_EQ(mouse_state.diff_shot, 2);
        EXPECT_NE(t::surface_pixels(0), clean);
        move(300, 9900);
        move(310, 9900);
        EXPECT_EQ(mouse_state.diff_shot, 0);
        EXPECT_EQ(t::surface_pixels(0), clean);
    }
    struct Case {
        const char* what;
        int button, hold;
        bool raise;  // last point (left) or first point (right)
        bool acts;
    };
    const Case cases[] = {
        {"left click", 1, 60, true, true},
        {"left press held too long", 1, 250, true, false},
        {"right click", 3, 60, false, true},
        {"right press held long", 3, 250, false, true},
    };
    // Shot 2 starts with every arrival on layer 1, so either side can move.
    ASSERT_GE(pick_file.NLAYERS, 2);
    const int shot = 2;
    for (int& layer : pick_file.SHOTS[shot - 1].ILAYER) layer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int g = changing_geophone(shot, c.raise);
        ASSERT_GT(g, 0);
        PICKFILE expected = pick_file;
        if (c.acts) ASSIGNLAYER(expected, shot, g, c.raise);
        const std::vector<int> before = pick_file.SHOTS[shot - 1].ILAYER;
        pick_file.LSAVED = true;
        int x = 0, y = 0;
        point_position(shot, g, x, y);
        move(x, y);
        ASSERT_EQ(mouse_state.shot, shot);
        ASSERT_EQ(mouse_state.point, g);
        press(c.button, x, y);
        release(c.button, x, y, c.hold);
        EXPECT_EQ(pick_file.SHOTS[shot - 1].ILAYER, expected.SHOTS[shot - 1].ILAYER);
        EXPECT_EQ(pick_file.SHOTS[shot - 1].ILAYER != before, c.acts);
        EXPECT_EQ(pick_file.LSAVED, !c.acts);
        // Assignment opens no pop-up.
        EXPECT_FALSE(t::floating_menu().open);
    }
}

TEST_F(MouseClicks, ARightClickBesideTheGraphsOpensViewProperties) {
    open();
    struct Case {
        const char* what;
        int model_display;
        int x, y;
        bool split;   // clicked in the split window
        int dialog;   // 0 none
    };
    const Case cases[] = {
        {"below the model graph", 3, 300, 9900, false, 176},
        {"no model shown", 1, 300, 9900, false, 176},
        {"the split window ignores right clicks", 3, 300, 9900, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display_flags.IModelDisplay = c.model_display;
        display_flags.LSplitWindow = c.split;
        redisplay();
        ASSERT_TRUE(settle());
        const int win = c.split ? child_windows.IWINSPLIT : 0;
        if (c.split) {
            ASSERT_GT(win, 0);
        }
        int shown = 0;
        DialogScript script;
        if (c.dialog != 0)
            script.then(c.dialog, [&] {
                shown = c.dialog;
                EXPECT_TRUE(t::click_button(c.dialog, 2));
            });
        move(c.x, c.y, 10, 0, win);
        press(3, c.x, c.y, 10, win);
        t::start_journal(0);
        release(3, c.x, c.y, 60, win);
        ASSERT_TRUE(settle());
        const bool redrawn = !t::journal(0).empty();
        t::stop_journal(0);
        EXPECT_EQ(shown, c.dialog);
        if (c.dialog != 0) {
            EXPECT_TRUE(redrawn);  // after Cancel too
        }
        EXPECT_FALSE(t::floating_menu().open);
        if (c.split) {
            display_flags.LSplitWindow = false;
            CLOSEWINDOWSPLIT();
            redisplay();
        }
    }
}

TEST_F(MouseClicks, AZoomBoxInTheSplitWindowZoomsTheTravelTimesAndSharesTheirAxis) {
    open();
    display_flags.LZOOM = true;
    display_flags.LSplitWindow = true;
    redisplay();
    ASSERT_TRUE(settle());
    const int split = child_windows.IWINSPLIT;
    ASSERT_GT(split, 0);
    const int x0 = wx(TTAXES.XSTART + 1.3f * TTAXES.XSTEP, TTAXES);
    const int y0 = wy(TTAXES.YSTART + 0.5f * static_cast<float>(TTAXES.NY) * TTAXES.YSTEP, TTAXES);
    struct Case {
        const char* what;
        int dx, dy;
        bool zooms;
    };
    const Case cases[] = {
        {"a box 15 units wide", 15, 2000, false},
        {"a box inside the travel-time graph", 2500, -1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AXISREC before = TTAXES;
        move(x0, y0, 10, 0, split);
        const std::vector<int> split_pixels = t::surface_pixels(split);
        const std::vector<int> main_pixels = t::surface_pixels(0);
        press(1, x0, y0, 10, split);
        move(x0 + c.dx, y0 + c.dy, 250, 1, split);
        EXPECT_TRUE(loop_state.LZOOMBOX);
        // The box is drawn where the pointer is, not in the main window.
        EXPECT_EQ(t::surface_pixels(0), main_pixels);
        release(1, x0 + c.dx, y0 + c.dy, 50, split);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(loop_state.LZOOMBOX);
        if (!c.zooms) {
            EXPECT_TRUE(same_axes(TTAXES, before));
            EXPECT_EQ(t::surface_pixels(split), split_pixels);  // the box is gone
            continue;
        }
        EXPECT_LT(static_cast<float>(TTAXES.NX) * TTAXES.XSTEP, static_cast<float>(before.NX) * before.XSTEP);
        expect_one_distance_axis();
        command(kCmdLastZoom);
        EXPECT_TRUE(same_axes(TTAXES, before));
    }
    display_flags.LSplitWindow = false;
    CLOSEWINDOWSPLIT();
}

TEST_F(MouseClicks, AVelocityLabelDraggedOnADepthSectionShowsTheVelocityThere) {
    open();
    // A depth section of two refractors, 10 and 20 m deep, under layers of
    // 500, 1500 and 3000 m/s.
    DDSECTION& s = dd_section;
    s.NR = 2, s.NP = 3, s.DX = 50.0f, s.X1 = 50.0f, s.X2 = 150.0f;
    allocate_section_arrays(s);
    s.DDPOS = {50.0f, 100.0f, 150.0f};
    for (int j = 1; j <= 3; ++j) {
        s.DDDPTH(j, 1) = 10.0f, s.DDDPTH(j, 2) = 20.0f;
        s.DDTD(j, 1) = 5.0f, s.DDTD(j, 2) = 10.0f;
        s.DDVEL(j, 1) = 500.0f, s.DDVEL(j, 2) = 1500.0f, s.DDVEL(j, 3) = 3000.0f;
    }
    s.LPRESENT = true;
    display_flags.IModelDisplay = 5;
    display_flags.LVLabels = true;
    command(kCmdUnzoom);
    ASSERT_TRUE(settle());

    // A right click on the section remembers the velocity there; Label
    // Velocity puts it on a label of the section.
    LABELLIST& l = label_list;
    l.NLABELS = 0;
    const int x = wx(100.0f, DAXES);
    move(x, wy(15.0f, DAXES));
    press(3, x, wy(15.0f, DAXES));
    release(3, x, wy(15.0f, DAXES), 60);
    ASSERT_EQ(t::floating_menu().menu, kModelPopup);
    EXPECT_FLOAT_EQ(loop_state.popup_velocity, 1500.0f);
    EXPECT_TRUE(same_axes(loop_state.popup_axes, DAXES));
    ASSERT_TRUE(t::choose_floating_item(kCmdLabelVelocity));
    ASSERT_TRUE(settle());
    ASSERT_EQ(l.NLABELS, 1);
    EXPECT_EQ(l.IWINDOW[0], 5);
    EXPECT_EQ(l.IPARAM[0], 1);
    EXPECT_NE(l.CMODL[0].find("1500"), std::string::npos) << l.CMODL[0];

    struct Case {
        float depth;
        const char* text;
    };
    float from = 15.0f;
    for (const Case c : {Case{5.0f, "500 m/S"}, Case{15.0f, "1500 m/S"}}) {
        SCOPED_TRACE(c.text);
        pick_file.LSAVED = true;
        move(x, wy(from, DAXES));
        ASSERT_EQ(mouse_state.label, 1);
        press(1, x, wy(from, DAXES));
        move(x, wy(c.depth, DAXES), 250, 1);
        // The text follows while the label moves.
        EXPECT_EQ(l.CMODL[0], c.text);
        release(1, x, wy(c.depth, DAXES), 50);
        EXPECT_NEAR(l.YCLAB[0], c.depth, 0.05f * std::fabs(DAXES.YSTEP));
        EXPECT_EQ(l.YARRO[0], l.YCLAB[0]);
        EXPECT_EQ(l.CMODL[0], c.text);
        EXPECT_FALSE(pick_file.LSAVED);
        from = c.depth;
    }
}

}  // namespace
}  // namespace tv::test
