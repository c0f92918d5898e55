// Releases in the GRM window's child windows: the portion window's two click
// modes, the shot-record window's pick, and the pair and X-Y windows'
// pop-ups, as press, move and release messages at the data's positions.
#include <gtest/gtest.h>

#include "grm/grm_commands.h"
#include "grm/grm_hit_tests.h"
#include "model/layer_assignment.h"
#include "shotwindow/shot_window.h"
#include "storage/shot_record.h"
#include "tests/grm/grm_mouse_fixture.h"

namespace {

using namespace grm_mouse_test;

// Adds the portion window to the mouse fixture. A test opens a window, moves the pointer onto a
// data point so that the hover sets the hit, then sends press and release; positions come from wx
// and wy with the axes the window uses.
class GrmChildMouse : public GrmMouse {
protected:
    // A portion window of one shot at 0 with four arrivals of layer 1 at
    // 20..80 ms; its axes those of the time-depth panel.
    void open_portion(const std::string& file) {
        tv::GrmState& s = tv::grm_state();
        int status = 0;
        s.PORTIONPF.NLAYERS = 2;
        ALLOCPF(s.PORTIONPF, 1, status);
        s.PORTIONPF.NSHOTS = 1;
        s.PORTIONPF.NGEOPOS = 4;
        SHOTTIMES& sh = s.PORTIONPF.SHOTS[0];
        ALLOCSH(sh, 4, status);
        sh.NGEO = 4;
        sh.SHOTX = 0.0f;
        sh.SRFILE = file;
        for (int g = 0; g < 4; ++g) {
            // Geophone g + 1 lies at 20(g + 1) with time 5(g + 1), which gives (20, 5), (40, 10),
            // (60, 15) and (80, 20). The tests aim at the second and third of these.
            sh.OFFSETS[g] = 20.0f * (g + 1);
            sh.TRTIMES[g] = 5.0f * (g + 1);
            sh.ILAYER[g] = 1;
        }
        WINDOWPORTION();
        // Set after the window is open, so that positions worked out from tdaxes[0] hold for it
        // whatever axes it opened with.
        s.PORTAXES = tdaxes[0];
    }
    int port() const { return tv::grm_state().IPORTWINDOW; }
    TRPARMS parms;
};

// The button released decides the side: 1 raises, 2 and 3 do not, whatever button went down. The
// expected layers come from running ASSIGNLAYER on a copy of the same shot.
TEST_F(GrmChildMouse, AssignArrivalsTakesTheSideFromTheReleasedButton) {
    struct Case {
        int down, up;
        bool raise;
    } cases[] = {{1, 1, true}, {1, 3, false}, {3, 2, false}, {2, 1, true}};
    for (const Case& c : cases) {
        open_portion("");
        tv::GrmState& s = tv::grm_state();
        s.LASSIGNMODE = true;
        PICKFILE expected;
        int status = 0;
        ALLOCPF(expected, 1, status);
        expected.NLAYERS = 2;
        expected.NSHOTS = 1;
        COPYSH(expected.SHOTS[0], s.PORTIONPF.SHOTS[0]);
        ASSIGNLAYER(expected, 1, 2, c.raise);
        const int x = wx(40.0f, s.PORTAXES), y = wy(10.0f, s.PORTAXES);
        // The hover with no button down sets ISHOTHIT and IGEOHIT. The point at 40, 10 is the
        // second arrival of shot 1, the same pair that ASSIGNLAYER got above.
        move(x, y, 0, port());
        ASSERT_EQ(s.ISHOTHIT, 1);
        ASSERT_EQ(s.IGEOHIT, 2);
        press(x, y, c.down, 10, port());
        // A drag that ends on the point acts as a click there.
        move(x + 300, y, 20, port());
        move(x, y, 30, port());
        release(x, y, c.up, 40, port());
        EXPECT_EQ(s.PORTIONPF.SHOTS[0].ILAYER, expected.SHOTS[0].ILAYER) << c.down << " " << c.up;
        // The press is forgotten even when another button was released, or the next case would
        // start with a button still down.
        EXPECT_EQ(s.IDOWNBUTTON, 0);
        CLOSEPORTIONWIND();
        int st = 0;
        DEALLOCPF(s.PORTIONPF, st);
        // An empty record for the next open_portion, which allocates the file again.
        s.PORTIONPF = PICKFILE{};
    }
}

TEST_F(GrmChildMouse, DisplayTracesReadsTheShotOrOpensTheEditor) {
    tv::GrmState& s = tv::grm_state();
    tv::GrmServices& sv = tv::grm_services();
    int read_shot = 0, edited_shot = 0, read_status = 0;
    sv.WINDOWSR = [&](PICKFILE&, SHOTREC&, LAYERMODEL&, int& shot, AXISREC&, TRPARMS&, bool, bool, int& status) {
        read_shot = shot;
        status = read_status;
    };
    sv.TTEDITDLG = [&](SHOTTIMES& shot, int& status) {
        // The shot number follows from the address, so this works only if the editor is handed the
        // element of PORTIONPF.SHOTS itself and not a copy.
        edited_shot = static_cast<int>(&shot - s.PORTIONPF.SHOTS.data()) + 1;
        status = 0;
    };
    const int x = wx(60.0f, tdaxes[0]), y = wy(15.0f, tdaxes[0]);
    // A failed read leaves no shot shown.
    open_portion("shot1.sg2");
    read_status = -1;
    // Without this start value the 0 expected after the failed read would prove nothing.
    s.ISHOTCUR = 1;  // a shot shown before
    move(x, y, 0, port());
    press(x, y, 1, 10, port());
    release(x, y, 1, 20, port());
    EXPECT_EQ(read_shot, 1);
    EXPECT_EQ(s.ISHOTCUR, 0);
    EXPECT_FALSE(t::window_open(child_windows.IWINSHOT));
    // A good read shows the shot; the clicked geophone's trace is current.
    read_status = 0;
    move(x, y, 30, port());
    press(x, y, 1, 40, port());
    release(x, y, 1, 50, port());
    EXPECT_EQ(s.ISHOTCUR, 1);
    EXPECT_EQ(tv::shot_window.cursor.trace, 3);
    EXPECT_EQ(edited_shot, 0);
    CLOSEPORTIONWIND();
    int st = 0;
    DEALLOCPF(s.PORTIONPF, st);
    s.PORTIONPF = PICKFILE{};
    // A shot without a trace file opens the travel-time editor.
    open_portion("   ");
    s.ISHOTCUR = 0;
    // The clicks above left 1 here; cleared so that the last check can tell that no read took
    // place.
    read_shot = 0;
    move(x, y, 60, port());
    press(x, y, 1, 70, port());
    release(x, y, 1, 80, port());
    EXPECT_EQ(edited_shot, 1);
    EXPECT_EQ(read_shot, 0);
}

TEST_F(GrmChildMouse, ShotRecordReleaseSetsThePickWithinOneInterval) {
    tv::GrmState& s = tv::grm_state();
    tv::GrmServices& sv = tv::grm_services();
    SHOTREC& sr = s.GRMSHOTREC;
    sr.NTRACE = 4;
    sr.NSAMP = 100;
    int status = 0;
    ALLOCSR(sr, status);
    ASSERT_EQ(status, 0);
    sr.GEOSPACE = 10.0f;
    sr.LPICKSAVED = true;
    WindowOpenChild(child_windows.IWINSHOT, WIN_FLAGS_CHILD, 0, 0, 400, 300, "Shot");
    const int shotwin = child_windows.IWINSHOT;
    float hover_distance = 0.0f;
    // This replacement reports trace 2, sample 37 wherever the pointer is, so the 500, 500 below
    // does not matter and only the distance varies between cases.
    sv.TRACEODOM = [&](int, int, SHOTREC&, AXISREC&, TRPARMS&, float& distance) {
        tv::shot_window.cursor.trace = 2;
        tv::shot_window.cursor.sample = 37;
        distance = hover_distance;
    };
    records.trparms = &parms;
    struct Case {
        float distance;
        int pick;
    } cases[] = {{0.0f, 37}, {10.0f, 37}, {10.5f, 0}};
    // With GEOSPACE at 10 a distance of 10 still sets the pick, while 10.5 leaves it at 0.
    for (const Case& c : cases) {
        sr.IBPICK.assign(4, 0);
        hover_distance = c.distance;
        move(500, 500, 0, shotwin);
        press(500, 500, 3, 10, shotwin);
        release(500, 500, 3, 20, shotwin);
        // Traces count from 1, so index 1 is the trace 2 of the hover.
        EXPECT_EQ(sr.IBPICK[1], c.pick) << c.distance;
        EXPECT_EQ(tv::shot_window.cursor.trace, 0) << c.distance;
        // Setting a pick makes the picks unsaved; a rejected one leaves the flag true.
        EXPECT_EQ(sr.LPICKSAVED, c.pick == 0) << c.distance;
        sr.LPICKSAVED = true;
    }
}

TEST_F(GrmChildMouse, PairWindowRightClickRemembersTheAnalysisPointsDistance) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    const int pw = s.IPAIRWINDOW;
    s.PAIRAXES = ttaxes;
    make_axes(s.ANALAXES[0], 1.25f, 10.0f);
    make_axes(s.ANALAXES[1], 0.25f, 10.0f);
    int status = 0;
    ALLOCPF(s.ANALFILE, 2, status);
    s.ANALFILE.NSHOTS = 2;
    for (int c = 0; c < 2; ++c) {
        ALLOCSH(s.ANALFILE.SHOTS[c], 2, status);
        s.ANALFILE.SHOTS[c].NGEO = 2;
        s.ANALFILE.SHOTS[c].OFFSETS = {50.0f, 70.0f};
        s.ANALFILE.SHOTS[c].TRTIMES = {20.0f, 22.0f};
    }
    // Slightly beside the point at 70: the point's distance is kept.
    const int x = wx(70.0f, s.ANALAXES[0]) + 20, y = wy(22.0f, s.ANALAXES[0]);
    move(x, y, 0, pw);
    ASSERT_TRUE(s.LANALPTHIT);
    press(x, y, 3, 10, pw);
    release(x, y, 3, 20, pw);
    EXPECT_EQ(t::floating_menu().menu, 30027);
    // The pointer stood 20 window units beside the point, so a distance taken from the pointer
    // would fail this comparison.
    EXPECT_FLOAT_EQ(s.XFAULTPICK, 70.0f);
    // Elsewhere the pointer's distance.
    const int ex = wx(150.0f, s.PAIRAXES), ey = wy(38.0f, s.PAIRAXES);
    move(ex, ey, 30, pw);
    press(ex, ey, 3, 40, pw);
    release(ex, ey, 3, 50, pw);
    // Window positions are whole numbers, so the distance comes back only near 150.
    EXPECT_NEAR(s.XFAULTPICK, 150.0f, 0.1f);
    // The X-Y window's pop-up is 30028 at the upper graph's distance.
    s.XYAXES = {tdaxes[0], tdaxes[0]};
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    const int xw = s.IXYWINDOW;
    move(ex, ey, 60, xw);
    press(ex, ey, 3, 70, xw);
    release(ex, ey, 3, 80, xw);
    EXPECT_EQ(t::floating_menu().menu, 30028);
    // The expected value starts from the same whole-number ex, so its rounding cancels and the
    // tolerance can be tight.
    EXPECT_NEAR(s.XFAULTPICK, XOFPL(tv::page_x_of_window(ex), tdaxes[0]), 1.0e-4f);
}

TEST_F(GrmChildMouse, XyWindowBoxZoomsBothGraphsDistance) {
    tv::GrmState& s = tv::grm_state();
    display_flags.LZOOM = true;
    s.XYAXES = {tdaxes[0], tvaxes};
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    const int xw = s.IXYWINDOW;
    const AXISREC a = tdaxes[0];
    press(wx(40.0f, a), wy(35.0f, a), 1, 0, xw);
    move(wx(120.0f, a), wy(10.0f, a), 400, xw);
    release(wx(120.0f, a), wy(10.0f, a), 1, 500, xw);
    EXPECT_NE(s.XYAXES[0].XSTART, a.XSTART);
    EXPECT_EQ(s.XYAXES[1].XSTART, s.XYAXES[0].XSTART);
    EXPECT_EQ(s.XYAXES[1].XSTEP, s.XYAXES[0].XSTEP);
    // The lower graph takes over the distance start and step of the upper one, but keeps its own
    // vertical step.
    EXPECT_EQ(s.XYAXES[1].YSTEP, tvaxes.YSTEP);
}

}  // namespace
