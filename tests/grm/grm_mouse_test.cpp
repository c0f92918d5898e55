// The GRM window's mouse as press, move and release messages with their
// time stamps, at the window positions of the data.
#include "grm/grm_mouse.h"

#include <cmath>
#include <functional>
#include <vector>

#include "grm/grm_commands.h"
#include "grm/grm_hit_tests.h"
#include "grm/pairs.h"
#include "grm/two_point_line.h"
#include "resources/command_ids.h"
#include "tests/grm/grm_mouse_fixture.h"

namespace {

using namespace grm_mouse_test;

class GrmMouseGestures : public GrmMouse {
protected:
    // The window position of segment 1's point p in the time-depth panel.
    int px(int p) { return wx(results.SEGS[0].XPOS[p - 1], tdaxes[0]); }
    int py(int p) { return wy(results.SEGS[0].TDEP[p - 1], tdaxes[0]); }
};

TEST_F(GrmMouseGestures, ClickToleranceOpensThePairWindowOnce) {
    struct Case {
        int dx, dy;
        bool opens;
    } cases[] = {{5, 5, true}, {-5, 0, true}, {6, 0, false}, {0, -6, false}};
    for (const Case& c : cases) {
        CLOSEWINDOWPAIR();
        tv::GrmState& s = tv::grm_state();
        s.IPAIRSHOWN = 0;
        move(px(2), py(2));
        ASSERT_EQ(s.IPAIRHIT, 1);
        press(px(2), py(2), 1, 1000);
        release(px(2) + c.dx, py(2) + c.dy, 1, 1100);
        EXPECT_EQ(s.IPAIRSHOWN, c.opens ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(tv::window_open(s.IPAIRWINDOW), c.opens) << c.dx << "," << c.dy;
        EXPECT_EQ(s.IDOWNBUTTON, 0);
    }
    // The shown segment clears the hover value: a second click (no move in
    // between) finds nothing.
    tv::GrmState& s = tv::grm_state();
    move(px(2), py(2));
    press(px(2), py(2), 1, 1500);
    release(px(2), py(2), 1, 1600);
    ASSERT_EQ(s.IPAIRSHOWN, 1);
    EXPECT_EQ(s.IPAIRHIT, 0);
    s.IPAIRSHOWN = 5;
    press(px(2), py(2), 1, 2000);
    release(px(2), py(2), 1, 2050);
    EXPECT_EQ(s.IPAIRSHOWN, 5);
}

TEST_F(GrmMouseGestures, SingleShotSegmentShowsItsLineInThePairWindow) {
    tv::GrmState& s = tv::grm_state();
    // The segment's shot (at 0) with arrivals along its fitted line, so that
    // the pair window's graph spans the line.
    ASSERT_EQ(tv::make_pair_file(pf, s.TMPPF1), 0);
    SHOTTIMES& shot = pf.SHOTS[0];
    shot.OFFSETS = {120.0f, 140.0f, 160.0f, 180.0f};
    shot.TRTIMES = {0.0f, 20.0f, 40.0f, 60.0f};
    shot.ILAYER = {1, 1, 1, 1};
    results.POSFLAT(1, 1) = 0.0f;
    const int x = wx(150.0f, tvaxes), y = wy(1000.0f, tvaxes);
    move(x, y);
    ASSERT_EQ(s.IFLATHIT, 1);
    press(x, y, 1, 10);
    release(x, y, 1, 20);
    EXPECT_EQ(t::window_title(s.IPAIRWINDOW), tv::kPairFlatTitle);
    EXPECT_EQ(s.IFLATSHOWN, 1);
    EXPECT_EQ(s.ILAYERSHOWN, 1);
    EXPECT_EQ(s.IPAIRSHOWN, 0);
    EXPECT_FLOAT_EQ(tv::two_point_line.X1, 120.0f);
    EXPECT_FLOAT_EQ(tv::two_point_line.Y2, 60.0f);
    // IFLATHIT stays: the second click builds the window again.
    EXPECT_EQ(s.IFLATHIT, 1);
    auto lines = [&] {
        std::vector<std::vector<float>> v;
        for (const t::DrawPrimitive& p : t::journal(s.IPAIRWINDOW))
            if (p.kind == "line") v.push_back(p.values);
        return v;
    };
    t::start_journal(s.IPAIRWINDOW);
    press(x, y, 1, 30);
    release(x, y, 1, 40);
    const auto shown = lines();
    ASSERT_FALSE(shown.empty());
    // The window sized or uncovered shows the same, its fitted line included.
    for (int type : {MSG_EXPOSE, MSG_RESIZE}) {
        t::start_journal(s.IPAIRWINDOW);
        send(type, s.IPAIRWINDOW, 0, 0);
        EXPECT_EQ(lines(), shown) << (type == MSG_EXPOSE ? "expose" : "resize");
    }
}

// Axes narrowed in the pair window's View Properties to 140..170 m and 10..40
// ms, inside the fitted line's 120..180 m and 0..60 ms: the line keeps to
// the graph on the screen and on the printed page, as the travel times do.
TEST_F(GrmMouseGestures, FittedLineOfASingleShotSegmentKeepsToTheNarrowedGraph) {
    tv::GrmState& s = tv::grm_state();
    // The segment's shot with arrivals 5 ms above the fitted line.
    ASSERT_EQ(tv::make_pair_file(pf, s.TMPPF1), 0);
    SHOTTIMES& shot = pf.SHOTS[0];
    shot.OFFSETS = {120.0f, 140.0f, 160.0f, 180.0f};
    shot.TRTIMES = {5.0f, 25.0f, 45.0f, 65.0f};
    shot.ILAYER = {1, 1, 1, 1};
    results.POSFLAT(1, 1) = 0.0f;
    const int x = wx(150.0f, tvaxes), y = wy(1000.0f, tvaxes);
    move(x, y);
    press(x, y, 1, 10);
    release(x, y, 1, 20);
    ASSERT_EQ(s.IFLATSHOWN, 1);
    tv::grm_services().VIEWDLGPAIR = [](AXISREC&, AXISREC& tt, const std::function<void()>&, int& status) {
        tt.XSTART = 140.0f, tt.XSTEP = 10.0f;
        tt.YSTART = 10.0f, tt.YSTEP = 10.0f;
        status = 0;
    };
    t::start_journal(s.IPAIRWINDOW);
    command(tv::kCmdProperties, s.IPAIRWINDOW);
    const std::vector<t::DrawPrimitive> screen = t::journal(s.IPAIRWINDOW);
    t::stop_journal(s.IPAIRWINDOW);
    t::answer_hardcopy_options(1);
    command(tv::kCmdPrint, s.IPAIRWINDOW);
    ASSERT_FALSE(t::hardcopy_log().empty());
    ASSERT_FALSE(t::hardcopy_log().back().pages.empty());
    const std::vector<t::DrawPrimitive> paper = t::hardcopy_log().back().pages[0].primitives;

    // The graph and the fitted line in the page units the primitives use.
    AXISREC& a = s.PAIRAXES;
    const float left = a.XORIG + a.XCLIP1, right = a.XORIG + a.XCLIP2;
    const float bottom = a.YORIG + a.YCLIP1, top = a.YORIG + a.YCLIP2;
    const float ax = a.XORIG + PLOFX(120.0f, a), ay = a.YORIG + PLOFY(0.0f, a);
    const float bx = a.XORIG + PLOFX(180.0f, a), by = a.YORIG + PLOFY(60.0f, a);
    auto on_fitted_line = [&](const t::DrawPrimitive& p) {
        if (p.kind != "line" || p.values.size() < 4) return false;
        for (std::size_t i = 0; i + 1 < p.values.size(); i += 2) {
            const float cross = (p.values[i] - ax) * (by - ay) - (p.values[i + 1] - ay) * (bx - ax);
            if (std::fabs(cross) > 1.0e-3f * std::hypot(bx - ax, by - ay)) return false;
        }
        return true;
    };
    constexpr float slack = 1.0e-3f;
    struct Case {
        const char* where;
        const std::vector<t::DrawPrimitive>& drawn;
    } cases[] = {{"screen", screen}, {"paper", paper}};
    for (const Case& c : cases) {
        int pieces = 0;
        for (const t::DrawPrimitive& p : c.drawn) {
            if (!on_fitted_line(p)) continue;
            ++pieces;
            for (std::size_t i = 0; i + 1 < p.values.size(); i += 2) {
                EXPECT_GE(p.values[i], left - slack) << c.where;
                EXPECT_LE(p.values[i], right + slack) << c.where;
                EXPECT_GE(p.values[i + 1], bottom - slack) << c.where;
                EXPECT_LE(p.values[i + 1], top + slack) << c.where;
            }
        }
        EXPECT_GT(pieces, 0) << c.where << ": the fitted line is not drawn";
    }
}

// The pair window's View Properties edits the axes the pair window draws
// with: they hold through the redraw after OK and later redraws of the
// segment shown; the GRM window's travel-time and time-depth axes stay as
// they were. Unzoom and a segment shown afresh lay them out afresh.
TEST_F(GrmMouseGestures, PairWindowViewPropertiesEditsTheAxesItDrawsWith) {
    tv::GrmState& s = tv::grm_state();
    // The pair of segment 1 (shots at 0 and 200) with refractor arrivals at
    // four geophones, so that its analysis can be drawn.
    for (int k : {0, 2}) {
        SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(k)];
        for (int g = 0; g < 4; ++g) {
            const float x = 40.0f * (g + 1);
            shot.OFFSETS[static_cast<std::size_t>(g)] = x;
            shot.TRTIMES[static_cast<std::size_t>(g)] = 20.0f + 0.5f * std::fabs(x - shot.SHOTX);
            shot.ILAYER[static_cast<std::size_t>(g)] = 1;
        }
    }
    pf.NGEOMAX = 4;
    ASSERT_EQ(tv::make_pair_file(pf, s.TMPPF1), 0);
    ASSERT_EQ(tv::make_pair_file(pf, s.ANALFILE), 0);
    move(px(2), py(2));
    press(px(2), py(2), 1, 1000);
    release(px(2), py(2), 1, 1100);
    ASSERT_EQ(s.IPAIRSHOWN, 1);
    const AXISREC laid_out = s.ANALAXES[1];
    ASSERT_NE(laid_out.YSTEP, 0.0f) << "no analysis drawn";
    const AXISREC tt0 = ttaxes, td0 = tdaxes[0];
    tv::grm_services().VIEWDLGPAIR = [](AXISREC& td, AXISREC& tt, const std::function<void()>&, int& status) {
        tt.NY = 2;
        tt.YSTEP = 123.0f;
        td.YSTART = 77.0f;
        td.YSTEP = -9.0f;
        status = 0;
    };
    t::start_journal(s.IPAIRWINDOW);
    command(tv::kCmdProperties, s.IPAIRWINDOW);
    EXPECT_FALSE(t::journal(s.IPAIRWINDOW).empty()) << "the pair window was not drawn again";
    for (int type : {0, MSG_EXPOSE}) {
        if (type != 0) send(type, s.IPAIRWINDOW, 0, 0);
        EXPECT_EQ(s.PAIRAXES.NY, 2);
        EXPECT_FLOAT_EQ(s.PAIRAXES.YSTEP, 123.0f);
        EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTART, 77.0f);
        EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTEP, -9.0f);
        EXPECT_EQ(s.ANALAXES[1].XSTEP, s.PAIRAXES.XSTEP);
    }
    auto same_y = [](const AXISREC& now, const AXISREC& was, const char* what) {
        EXPECT_EQ(now.NY, was.NY) << "the GRM window's " << what << " axes changed";
        EXPECT_EQ(now.YSTART, was.YSTART) << "the GRM window's " << what << " axes changed";
        EXPECT_EQ(now.YSTEP, was.YSTEP) << "the GRM window's " << what << " axes changed";
        EXPECT_EQ(now.YLEN, was.YLEN) << "the GRM window's " << what << " axes changed";
    };
    same_y(ttaxes, tt0, "travel-time");
    same_y(tdaxes[0], td0, "time-depth");
    // Unzoom autoscales every graph of the pair window, the analysis too.
    command(tv::kCmdUnzoom, s.IPAIRWINDOW);
    EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTART, laid_out.YSTART);
    EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTEP, laid_out.YSTEP);
    EXPECT_NE(s.PAIRAXES.YSTEP, 123.0f);
    s.ANALAXES[1].YSTART = 77.0f;
    // The segment shown again: its own layout.
    move(px(2), py(2));
    press(px(2), py(2), 1, 2000);
    release(px(2), py(2), 1, 2100);
    ASSERT_EQ(s.IPAIRSHOWN, 1);
    EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTART, laid_out.YSTART);
    EXPECT_FLOAT_EQ(s.ANALAXES[1].YSTEP, laid_out.YSTEP);
}

TEST_F(GrmMouseGestures, RightClicksOpenTheirPopupsAndRemember) {
    tv::GrmState& s = tv::grm_state();
    add_faults({60.0f});
    struct Case {
        const char* what;
        int x, y;
        bool faults;
        int mode, menu;
    } cases[] = {
        {"segment point", px(2), py(2), false, 1, 30026},
        // The time-depth view looks for fault lines only off the segments.
        {"segment point by a fault line, time-depth view", px(2), py(2), true, 1, 30026},
        {"segment point under a fault line, depth view", wx(60.0f, daxes), wy(6.0f, daxes), true, 2, 30029},
        {"single-shot segment", wx(150.0f, tvaxes), wy(1000.0f, tvaxes), false, 1, 30005},
        {"empty space", wx(170.0f, tdaxes[0]), wy(35.0f, tdaxes[0]), false, 1, 30027},
    };
    for (const Case& c : cases) {
        model.NFAULTS = c.faults ? 1 : 0;
        s.GRMDISPLAY = c.mode;
        t::dismiss_floating_menu();
        move(c.x, c.y);
        press(c.x, c.y, 3, 10);
        release(c.x, c.y, 3, 20);
        const t::FloatingMenu m = t::floating_menu();
        EXPECT_TRUE(m.open) << c.what;
        EXPECT_EQ(m.menu, c.menu) << c.what;
        EXPECT_EQ(m.x, c.x) << c.what;
    }
    // What each remembered.
    model.NFAULTS = 0;
    s.GRMDISPLAY = 1;
    move(px(3), py(3));
    press(px(3), py(3), 3, 30);
    release(px(3), py(3), 3, 40);
    EXPECT_EQ(s.IPAIRPICK, 1);
    EXPECT_EQ(s.IPOINTPICK, 3);
    move(wx(150.0f, tvaxes), wy(1000.0f, tvaxes));
    press(wx(150.0f, tvaxes), wy(1000.0f, tvaxes), 3, 50);
    release(wx(150.0f, tvaxes), wy(1000.0f, tvaxes), 3, 60);
    EXPECT_EQ(s.IFLATPICK, 1);
    EXPECT_EQ(s.ILAYERPICK, 1);
    const int ex = wx(170.0f, tdaxes[0]);
    move(ex, wy(35.0f, tdaxes[0]));
    press(ex, wy(35.0f, tdaxes[0]), 3, 70);
    release(ex, wy(35.0f, tdaxes[0]), 3, 80);
    EXPECT_NEAR(s.XFAULTPICK, 170.0f, 0.1f);
    EXPECT_FLOAT_EQ(s.CURAXES.YORIG, tdaxes[0].YORIG);
    model.NFAULTS = 1;
    move(wx(60.0f, tdaxes[0]), wy(35.0f, tdaxes[0]));
    press(wx(60.0f, tdaxes[0]), wy(35.0f, tdaxes[0]), 3, 90);
    release(wx(60.0f, tdaxes[0]), wy(35.0f, tdaxes[0]), 3, 95);
    EXPECT_EQ(t::floating_menu().menu, 30029);
    EXPECT_EQ(s.IFAULTPICK, 1);
}

TEST_F(GrmMouseGestures, HoverOfAnotherModeIsNotActedOn) {
    tv::GrmState& s = tv::grm_state();
    move(px(2), py(2));
    ASSERT_EQ(s.IPAIRHIT, 1);
    // A composite view now shows no segment: the click must not open 30026.
    s.GRMDISPLAY = 4;
    press(px(2), py(2), 3, 10);
    release(px(2), py(2), 3, 20);
    EXPECT_EQ(t::floating_menu().menu, 30027);
    // A value hovered in the pair window is not taken by the GRM window.
    s.GRMDISPLAY = 1;
    move(px(2), py(2));
    WINDOWPAIR();
    move(100, 100, 0, s.IPAIRWINDOW);
    EXPECT_EQ(s.IPAIRHIT, 0);
}

TEST_F(GrmMouseGestures, SegmentShiftChangesTheReciprocalTime) {
    struct Case {
        float shift, recip;
    } cases[] = {{2.5f, 35.0f}, {-2.5f, 45.0f}};
    for (const Case& c : cases) {
        SetUp();
        tv::GrmState& s = tv::grm_state();
        const std::vector<float> before = results.SEGS[0].TDEP;
        move(px(2), py(2));
        press(px(2), py(2), 1, 1000);
        // Within 300 ms nothing moves.
        move(px(2), wy(12.0f + c.shift, tdaxes[0]), 1300);
        EXPECT_FALSE(s.LSEGDRAG);
        EXPECT_EQ(results.SEGS[0].TDEP, before);
        move(px(2), wy(12.0f + c.shift, tdaxes[0]), 1301);
        EXPECT_TRUE(s.LSEGDRAG);
        release(px(2), wy(12.0f + c.shift, tdaxes[0]), 1, 1400);
        const TDSEGMENT& seg = results.SEGS[0];
        const float moved = seg.TDEP[1] - 12.0f;
        EXPECT_NEAR(moved, c.shift, 0.02f);
        EXPECT_NEAR(pf.RECIP(1, 3, 1), c.recip, 0.05f);
        EXPECT_FLOAT_EQ(seg.RECIPT, pf.RECIP(1, 3, 1));
        EXPECT_EQ(seg.ICOLOR, 8);
        // Depths follow: V1 1000, V2 3000.
        const float k = 0.001f * 1000.0f * 3000.0f / std::sqrt(3000.0f * 3000.0f - 1000.0f * 1000.0f);
        EXPECT_NEAR(seg.DEP[1], seg.TDEP[1] * k, 1.0e-3f);
        EXPECT_FALSE(pf.LSAVED);
        EXPECT_FALSE(s.LNOCHANGE);
        EXPECT_EQ(s.ISEGLIT, 0);
        EXPECT_FALSE(s.LSEGDRAG);
        TearDown();
    }
}

TEST_F(GrmMouseGestures, NoSegmentShiftOutsideTheTimeDepthView) {
    tv::GrmState& s = tv::grm_state();
    s.GRMDISPLAY = 2;
    const int x = wx(60.0f, daxes), y = wy(6.0f, daxes);
    move(x, y);
    ASSERT_EQ(s.IPAIRHIT, 1);
    press(x, y, 1, 0);
    move(x, y - 400, 500);
    release(x, y - 400, 1, 600);
    EXPECT_FLOAT_EQ(pf.RECIP(1, 3, 1), 40.0f);
    EXPECT_TRUE(pf.LSAVED);
}

TEST_F(GrmMouseGestures, FaultDragKeepsTheListAscending) {
    tv::GrmState& s = tv::grm_state();
    add_faults({60.0f, 100.0f});
    const int y = wy(35.0f, tdaxes[0]);
    move(wx(60.0f, tdaxes[0]), y);
    ASSERT_EQ(s.IFAULTHIT, 1);
    EXPECT_EQ(t::window_cursor(0), tv::kCursorFault);
    press(wx(60.0f, tdaxes[0]), y, 1, 0);
    EXPECT_TRUE(s.LFAULTDRAG);
    move(wx(140.0f, tdaxes[0]), y, 50);
    release(wx(140.0f, tdaxes[0]), y, 1, 60);
    ASSERT_EQ(model.NFAULTS, 2);
    EXPECT_FLOAT_EQ(model.FAULTPOS[0], 100.0f);
    EXPECT_NEAR(model.FAULTPOS[1], 140.0f, 0.05f);
    EXPECT_FALSE(s.LFAULTDRAG);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
    // A click on a line without a move sets the fault to the pointer's place.
    const int near = wx(100.0f, tdaxes[0]) + 3;
    move(near, y, 100);
    ASSERT_EQ(s.IFAULTHIT, 1);
    press(near, y, 1, 200);
    release(near, y, 1, 210);
    EXPECT_NEAR(model.FAULTPOS[0], XOFPL(tv::page_x_of_window(near), tdaxes[0]), 1.0e-4f);
    EXPECT_NE(model.FAULTPOS[0], 100.0f);
}

TEST_F(GrmMouseGestures, TwoFaultsWithinTheToleranceNearerThenLater) {
    tv::GrmState& s = tv::grm_state();
    const float unit = 1.0f / tdaxes[0].XSCALE * 0.01f;  // 0.01 plot units in distance
    add_faults({100.0f - unit, 100.0f + 2.0f * unit});
    move(wx(100.0f, tdaxes[0]), wy(35.0f, tdaxes[0]));
    EXPECT_EQ(s.IFAULTHIT, 1);
    model.FAULTPOS = {100.0f - unit, 100.0f + unit};
    move(wx(100.0f, tdaxes[0]), wy(35.0f, tdaxes[0]));
    EXPECT_EQ(s.IFAULTHIT, 2);
}

TEST_F(GrmMouseGestures, CompositePointGrabAndDrop) {
    tv::GrmState& s = tv::grm_state();
    s.GRMDISPLAY = 5;
    section.LPRESENT = true;
    struct Case {
        int position;
        int prev, next;  // composite positions of the rubber ends
    } cases[] = {{1, 1, 2}, {2, 1, 3}, {3, 2, 3}};
    for (const Case& c : cases) {
        const float x = section.DDPOS[c.position - 1], d = section.DDDPTH(c.position, 1);
        move(wx(x, daxes), wy(d, daxes));
        ASSERT_EQ(s.IDDPOS, c.position);
        press(wx(x, daxes), wy(d, daxes), 1, 0);
        ASSERT_TRUE(s.LDEPTHGRAB);
        EXPECT_EQ(s.KXPREV, wx(section.DDPOS[c.prev - 1], daxes)) << c.position;
        EXPECT_EQ(s.KYPREV, wy(section.DDDPTH(c.prev, 1), daxes)) << c.position;
        EXPECT_EQ(s.KXNEXT, wx(section.DDPOS[c.next - 1], daxes)) << c.position;
        // A release without a move keeps the grab.
        release(wx(x, daxes), wy(d, daxes), 1, 10);
        EXPECT_TRUE(s.LDEPTHGRAB);
        EXPECT_FLOAT_EQ(section.DDDPTH(c.position, 1), d);
        // The next move drags it; the next release sets it down.
        move(wx(x, daxes), wy(d + 5.0f, daxes), 20);
        EXPECT_TRUE(s.LDEPTHDRAG);
        press(wx(x, daxes), wy(d + 5.0f, daxes), 1, 30);
        release(wx(x, daxes), wy(d + 5.0f, daxes), 1, 40);
        EXPECT_NEAR(section.DDDPTH(c.position, 1), d + 5.0f, 0.05f);
        EXPECT_FALSE(s.LDEPTHGRAB);
        EXPECT_FALSE(s.LDEPTHDRAG);
        EXPECT_FALSE(pf.LSAVED);
        pf.LSAVED = true;
    }
}

TEST_F(GrmMouseGestures, KeyCommandOrViewChangeEndsACompositeGrab) {
    tv::GrmState& s = tv::grm_state();
    s.GRMDISPLAY = 5;
    struct Case {
        const char* what;
        bool key;
        int command;
    } cases[] = {{"key", true, 0},
                 {"unknown command", false, tv::kCmdFaultCancel},
                 {"zoom command", false, tv::kCmdZoom}};
    for (const Case& c : cases) {
        move(wx(100.0f, daxes), wy(20.0f, daxes));
        press(wx(100.0f, daxes), wy(20.0f, daxes), 1, 0);
        release(wx(100.0f, daxes), wy(20.0f, daxes), 1, 5);
        move(wx(100.0f, daxes), wy(30.0f, daxes), 10);
        ASSERT_TRUE(s.LDEPTHDRAG) << c.what;
        if (c.key)
            send(MSG_KEY_DOWN, 0, 0, 0, 0, 'q');
        else
            command(c.command);
        EXPECT_FALSE(s.LDEPTHGRAB) << c.what;
        EXPECT_FALSE(s.LDEPTHDRAG) << c.what;
        release(wx(100.0f, daxes), wy(30.0f, daxes), 1, 20);
        EXPECT_FLOAT_EQ(section.DDDPTH(2, 1), 20.0f) << c.what;
        s.GRMDISPLAY = 5;
    }
}

TEST_F(GrmMouseGestures, ZoomBoxNeedsTimeAndSize) {
    tv::GrmState& s = tv::grm_state();
    display_flags.LZOOM = true;
    const AXISREC tv0 = tvaxes;
    // The fault of a cancelled fault pop-up does not hold the box back.
    s.IFAULTPICK = 1;
    const int x0 = wx(40.0f, tvaxes), y0 = wy(3500.0f, tvaxes);
    press(x0, y0, 1, 0);
    move(x0 + 1000, y0 + 1000, 300);
    EXPECT_FALSE(s.LZOOMBOX) << "not after 300 ms";
    move(x0 + 15, y0 + 1000, 301);
    EXPECT_TRUE(s.LZOOMBOX);
    release(x0 + 15, y0 + 1000, 1, 400);
    EXPECT_FALSE(s.LZOOMBOX);
    EXPECT_EQ(tvaxes.XSTART, tv0.XSTART);
    EXPECT_EQ(tvaxes.XSTEP, tv0.XSTEP);
}

TEST_F(GrmMouseGestures, ZoomBoxPanelsAndLastZoom) {
    tv::GrmState& s = tv::grm_state();
    display_flags.LZOOM = true;
    const AXISREC tv0 = tvaxes, td0 = tdaxes[0], d0 = daxes;
    auto box = [&](const AXISREC& a, float x1, float y1, float x2, float y2) {
        press(wx(x1, a), wy(y1, a), 1, 0);
        move(wx(x2, a), wy(y2, a), 400);
        release(wx(x2, a), wy(y2, a), 1, 500);
    };
    // In the velocity panel: the velocity panel zooms, both share its x.
    box(tvaxes, 40.0f, 3500.0f, 120.0f, 1500.0f);
    EXPECT_NE(tvaxes.XSTART, tv0.XSTART);
    EXPECT_NE(tvaxes.YSTART, tv0.YSTART);
    EXPECT_EQ(tdaxes[0].XSTART, tvaxes.XSTART);
    EXPECT_EQ(tdaxes[0].XSTEP, tvaxes.XSTEP);
    EXPECT_EQ(daxes.XSTEP, tvaxes.XSTEP);
    EXPECT_EQ(tdaxes[0].YSTEP, td0.YSTEP);
    // Last Zoom gives back the axes before the zoom, and again.
    for (int k = 0; k < 2; ++k) {
        command(tv::kCmdLastZoom);
        EXPECT_EQ(tvaxes.XSTART, tv0.XSTART);
        EXPECT_EQ(tvaxes.YSTART, tv0.YSTART);
        EXPECT_EQ(tdaxes[0].XSTART, td0.XSTART);
    }
    // In depth mode a box in the lower panel leaves the time-depth x axis.
    s.GRMDISPLAY = 2;
    const AXISREC td1 = tdaxes[0];
    box(daxes, 40.0f, 35.0f, 120.0f, 10.0f);
    EXPECT_NE(daxes.XSTART, d0.XSTART);
    EXPECT_EQ(tvaxes.XSTEP, daxes.XSTEP);
    EXPECT_EQ(tdaxes[0].XSTEP, td1.XSTEP);
    EXPECT_EQ(tdaxes[0].XSTART, td1.XSTART);
}

TEST_F(GrmMouseGestures, SplitWindowBoxZoomsTheVelocityPanel) {
    tv::GrmState& s = tv::grm_state();
    display_flags.LZOOM = true;
    int split = 0;
    WindowOpenChild(split, WIN_FLAGS_CHILD, 0, 0, 400, 300, "Split");
    child_windows.IWINSPLIT = split;
    const AXISREC tv0 = tvaxes;
    // The velocity panel in the split window sits where the lower panel
    // sits in the GRM window.
    const int x1 = wx(40.0f, tdaxes[0]), y1 = wy(35.0f, tdaxes[0]), x2 = wx(120.0f, tdaxes[0]),
              y2 = wy(10.0f, tdaxes[0]);
    press(x1, y1, 1, 0, split);
    move(x2, y2, 400, split);
    release(x2, y2, 1, 500, split);
    EXPECT_NE(tvaxes.XSTART, tv0.XSTART) << "the box is not discarded";
    EXPECT_EQ(tdaxes[0].XSTEP, tvaxes.XSTEP);
    (void)s;
    child_windows.IWINSPLIT = 0;
}

TEST_F(GrmMouseGestures, UnzoomThenLastZoomRestoresTheTravelTimeAxes) {
    const AXISREC tt0 = ttaxes;
    pf.LSAVED = true;
    ttaxes.XSTEP = 7.0f;
    command(tv::kCmdUnzoom);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FLOAT_EQ(ttaxes.XORIG, 1.25f);
    EXPECT_FLOAT_EQ(ttaxes.YORIG, 4.25f);
    command(tv::kCmdLastZoom);
    EXPECT_EQ(ttaxes.XSTEP, tt0.XSTEP);
}

TEST_F(GrmMouseGestures, ZoomToggleChecksItsItem) {
    for (bool on : {true, false}) {
        command(tv::kCmdZoom);
        EXPECT_EQ(display_flags.LZOOM, on);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdZoom).checked, on);
    }
}

TEST_F(GrmMouseGestures, HighlightFollowsTheHoveredSegment) {
    tv::GrmState& s = tv::grm_state();
    move(px(1), py(1));
    EXPECT_EQ(s.ISEGLIT, 1);
    move(wx(170.0f, tdaxes[0]), wy(35.0f, tdaxes[0]));
    EXPECT_EQ(s.ISEGLIT, 0);
    move(px(1), py(1));
    ASSERT_EQ(s.ISEGLIT, 1);
    // A redraw removes the highlight and forgets it.
    tv::grm_redraw_window(0, records);
    EXPECT_EQ(s.ISEGLIT, 0);
}

// In the split layout the highlight is drawn on the time-depth panel of the
// GRM window and removed there when the pointer moves on into the split
// window, which is not drawn into.
TEST_F(GrmMouseGestures, SplitLayoutRemovesTheHighlightFromTheGrmWindow) {
    tv::GrmState& s = tv::grm_state();
    int split = 0;
    WindowOpenChild(split, WIN_FLAGS_CHILD, 0, 0, 400, 300, "Split");
    child_windows.IWINSPLIT = split;
    tv::grm_redraw_window(0, records);
    const std::vector<int> grm_before = t::surface_pixels(0);
    const std::vector<int> split_before = t::surface_pixels(split);
    move(px(1), py(1));
    ASSERT_EQ(s.ISEGLIT, 1);
    EXPECT_NE(t::surface_pixels(0), grm_before) << "no highlight drawn";
    move(wx(170.0f, tdaxes[0]), wy(35.0f, tdaxes[0]), 0, split);
    EXPECT_EQ(s.ISEGLIT, 0);
    EXPECT_EQ(t::surface_pixels(0), grm_before) << "the highlight stayed in the GRM window";
    EXPECT_EQ(t::surface_pixels(split), split_before) << "the split window was drawn into";
    child_windows.IWINSPLIT = 0;
}

TEST_F(GrmMouseGestures, VelLineEndDragAndALevelLineRefused) {
    tv::GrmState& s = tv::grm_state();
    const int x = wx(150.0f, tvaxes), y = wy(1000.0f, tvaxes);
    move(x, y);
    press(x, y, 1, 0);
    release(x, y, 1, 10);
    ASSERT_EQ(s.IFLATSHOWN, 1);
    const int pw = s.IPAIRWINDOW;
    // The pair graph with times 0..80.
    AXISREC pa;
    make_axes(pa, 4.25f, 20.0f);
    s.PAIRAXES = pa;
    tv::two_point_line.DRAWAXES = pa;
    const int ex = wx(120.0f, pa);
    move(ex, wy(0.0f, pa), 20, pw);
    ASSERT_EQ(s.IVELEND, 1);
    press(ex, wy(0.0f, pa), 1, 30, pw);
    EXPECT_TRUE(s.LVELDRAG);
    move(ex, wy(30.0f, pa), 40, pw);
    release(ex, wy(30.0f, pa), 1, 50, pw);
    EXPECT_NEAR(results.FLATT1(1, 1), 30.0f, 0.05f);
    EXPECT_FLOAT_EQ(results.FLATT2(1, 1), 60.0f);
    EXPECT_NEAR(results.VELFLAT(1, 1), 60.0f / 30.0f * 1000.0f, 5.0f);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FALSE(s.LVELDRAG);
    // Dragged level with the other end: refused, the values stay.
    const float v = results.VELFLAT(1, 1), t1 = results.FLATT1(1, 1);
    move(ex, wy(t1, pa), 60, pw);
    ASSERT_EQ(s.IVELEND, 1);
    press(ex, wy(t1, pa), 1, 70, pw);
    move(ex, wy(60.0f, pa), 80, pw);
    tv::two_point_line.Y1 = 60.0f;  // exactly level (the window units round)
    release(ex, wy(60.0f, pa), 1, 90, pw);
    EXPECT_FLOAT_EQ(results.VELFLAT(1, 1), v);
    EXPECT_FLOAT_EQ(results.FLATT1(1, 1), t1);
    EXPECT_FLOAT_EQ(tv::two_point_line.Y1, t1);
}


TEST_F(GrmMouseGestures, PairWindowBoxSharesItsDistanceAxisWithTheSections) {
    tv::GrmState& s = tv::grm_state();
    display_flags.LZOOM = true;
    WINDOWPAIR();
    const int pw = s.IPAIRWINDOW;
    s.PAIRAXES = ttaxes;
    const AXISREC td0 = tdaxes[0];
    struct Case {
        const char* what;
        float y1, y2;  // times of the box corners in the pair graph
        bool zooms;
    } cases[] = {{"inside the travel-time graph", 35.0f, 10.0f, true},
                 {"middle below the graph", -10.0f, -30.0f, false}};
    for (const Case& c : cases) {
        s.PAIRAXES = ttaxes;
        tdaxes[0] = daxes = eaxes = td0;
        press(wx(40.0f, ttaxes), wy(c.y1, ttaxes), 1, 0, pw);
        move(wx(120.0f, ttaxes), wy(c.y2, ttaxes), 400, pw);
        release(wx(120.0f, ttaxes), wy(c.y2, ttaxes), 1, 500, pw);
        EXPECT_EQ(s.PAIRAXES.XSTART != ttaxes.XSTART, c.zooms) << c.what;
        EXPECT_EQ(tdaxes[0].XSTART, s.PAIRAXES.XSTART) << c.what;
        EXPECT_EQ(daxes.XSTART, c.zooms ? s.PAIRAXES.XSTART : td0.XSTART) << c.what;
        EXPECT_EQ(eaxes.XSTEP, s.PAIRAXES.XSTEP) << c.what;
        EXPECT_EQ(tdaxes[0].YSTEP, td0.YSTEP) << c.what;
    }
}

}  // namespace
