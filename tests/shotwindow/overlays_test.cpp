// The trace display's overlays: exclusive-or curves, their hit tests, the
// rubber routines that move them and the trace-number tick layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/plotter.h"
#include "shot_fixtures.h"
#include "shotwindow/overlays.h"
#include "tests/common/numbers.h"

namespace {

namespace t = tv::testing;

// Window coordinates are whole numbers; halves round away from zero.
int nint(float v) { return static_cast<int>(std::lround(v)); }

// 24 traces every 5 m with the shot between traces 12 (55 m) and 13 (60 m),
// drawn by trace number in a vertical display: x 0..25 traces, y time 0..120
// ms upwards.
class Overlays : public ::testing::Test {
protected:
    SHOTREC sr = tv::test::shot_record(100, 24, 1.0f);
    AXISREC axes;
    TRPARMS tp;

    // The plotter, clip, series, frame and display state is shared by the whole program, so it is
    // reset before the window opens and each test starts alike. The shot at 57.5 m lies between
    // two geophones, which stand at 0, 5, ..., 115 m.
    void SetUp() override {
        t::start();
        tv::reset_plotter_state();
        tv::reset_clip_state();
        tv::reset_series_state();
        tv::reset_frame_state();
        tv::reset_display_records();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, 800, 640, 0, "Shot");
        PLOTXY(1.0f, 0.0f, 1);
        set_display(true);
        tp.LGEOPOS = false;
        sr.SHOTX = 57.5f;
        sr.NMOT0 = 40.0f;
        sr.NMOVEL = 1500.0f;
        sr.REFT0 = 20.0f;
        sr.REFVEL = 2000.0f;
        sr.HYPX0 = 30.0f;
    }
    // Vertical: x 0..25 traces, y time 0..120 ms upwards; horizontal: x time
    // 0..125 ms, y 0..24 traces.
    void set_display(bool vertical) {
        tp.LVERTICAL = vertical;
        axes = AXISREC{};
        axes.XORIG = 1.0f;
        axes.YORIG = 1.0f;
        axes.XLEN = 1.0f;
        axes.NX = 8;
        // The axis length is the number of steps times the step: 8 x 3.125 = 25 traces or 8 x
        // 15.625 = 125 ms across, and 6 x 20 = 120 ms or 6 x 4 = 24 traces up.
        axes.XSTEP = vertical ? 25.0f / 8.0f : 125.0f / 8.0f;
        axes.YLEN = 1.0f;
        axes.NY = 6;
        axes.YSTEP = vertical ? 20.0f : 4.0f;
        FINDAS(axes);
    }
    void TearDown() override {
        tv::close_nmo_dialog();
        WindowClose();
    }

    // Window units of a point given as (trace axis value, time).
    int wx(float position) const {
        return nint((PLOFX(position, axes) + axes.XORIG) * 1000.0f);
    }
    // Window y grows downwards from the top, so the plot height is subtracted: 2 plot units up is
    // 10000 - 2 x 1250 = 7500.
    int wy(float time) const {
        return nint(10000.0f - (PLOFY(time, axes) + axes.YORIG) * 1250.0f);
    }
    float field_value(int field) const {
        return tv::test::leading_float(t::dialog_field(tv::kNmoDialog, field).text);
    }
};

// Exclusive-or drawing is its own inverse, so a second call with the same values must restore
// every pixel. The comparison after the first call makes sure that something was drawn at all.
TEST_F(Overlays, EachCurveDrawnTwiceLeavesTheWindowAsItWas) {
    struct Case {
        const char* name;
        void (*plot)(SHOTREC&, AXISREC&, TRPARMS&);
        int colour;
    };
    const Case cases[] = {{"refraction line", PLOTREF, 5}, {"moveout", PLOTNMO, 6}, {"apex", PLOTAPEX, 6}};
    for (bool vertical : {true, false}) {
        set_display(vertical);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : " horizontal"));
            const std::vector<int> before = t::surface_pixels(0);
            t::start_journal(0);
            c.plot(sr, axes, tp);
            t::stop_journal(0);
            EXPECT_NE(t::surface_pixels(0), before);
            bool curve_seen = false;
            for (const auto& p : t::journal(0)) {
                // Only the line entries of the journal are checked: each must be in exclusive-or
                // mode, 1, and at least one must have the curve's own colour.
                if (p.kind != "line") continue;
                EXPECT_EQ(p.mode, 1);
                curve_seen = curve_seen || p.colour == c.colour;
            }
            EXPECT_TRUE(curve_seen);
            c.plot(sr, axes, tp);
            EXPECT_EQ(t::surface_pixels(0), before);
        }
    }
}

// With a velocity of 0 the curves have no usable slope. Whatever the first call of a pair draws,
// the second must take away again.
TEST_F(Overlays, ZeroVelocityDrawsNothingUndefined) {
    sr.NMOVEL = 0.0f;
    sr.REFVEL = 0.0f;
    const std::vector<int> before = t::surface_pixels(0);
    PLOTNMO(sr, axes, tp);
    PLOTNMO(sr, axes, tp);
    PLOTREF(sr, axes, tp);
    PLOTREF(sr, axes, tp);
    EXPECT_EQ(t::surface_pixels(0), before);
    // The rubber routines leave a curve without a velocity as it is.
    RUBBERNMO(wx(12), wy(50), sr, axes, tp, 12);
    RUBBERREF(wx(1), wy(50), sr, axes, tp, 1);
    EXPECT_EQ(sr.NMOVEL, 0.0f);
    EXPECT_EQ(sr.NMOT0, 40.0f);
    EXPECT_EQ(sr.REFVEL, 0.0f);
    EXPECT_EQ(sr.REFT0, 20.0f);
}

// Each trace number from 0 to 25 is tried with the pointer at the curve's own time. Geophones 12
// and 13, at 55 and 60 m, enclose the shot at 57.5 m, so with the end traces the answers are 1,
// 12, 13 and 24.
TEST_F(Overlays, HitTestsAnswerOnlyForEndTracesAndThoseBesideTheShot) {
    struct Case {
        const char* name;
        void (*near)(int, int, SHOTREC&, AXISREC&, TRPARMS&, int, int&);
        float (*time)(const SHOTREC&, float);
    };
    const Case cases[] = {{"moveout", NEARNMO, tv::moveout_time},
                          {"refraction line", NEARREF, tv::refraction_line_time}};
    for (bool vertical : {true, false}) {
        set_display(vertical);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : " horizontal"));
            std::vector<int> answered;
            for (int k = 0; k <= 25; ++k) {
                // Numbers 0 and 25 have no geophone, so GEOLOC must not be read for them and any
                // time will do.
                const float tk = k >= 1 && k <= 24 ? c.time(sr, sr.GEOLOC[k - 1]) : 50.0f;
                // On the curve along the time axis; the other coordinate is anywhere.
                const int x = vertical ? 5000 : nint((PLOFX(tk, axes) + axes.XORIG) * 1000.0f);
                const int y = vertical ? wy(tk) : 5000;
                // Starting from -1 shows that the hit test writes its answer on a miss too, as 0.
                int result = -1;
                c.near(x, y, sr, axes, tp, k, result);
                if (result != 0) {
                    EXPECT_EQ(result, k);
                    answered.push_back(k);
                }
            }
            EXPECT_EQ(answered, (std::vector<int>{1, 12, 13, 24}));
            // 0.15 plot units off the curve at trace 1 is a miss.
            const float t1 = c.time(sr, sr.GEOLOC[0]);
            int result = -1;
            if (vertical)
                c.near(5000, nint(10000.0f - (PLOFY(t1, axes) + axes.YORIG + 0.15f) * 1250.0f),
                       sr, axes, tp, 1, result);
            else
                c.near(nint((PLOFX(t1, axes) + axes.XORIG + 0.15f) * 1000.0f), 5000, sr, axes,
                       tp, 1, result);
            EXPECT_EQ(result, 0);
        }
    }
}

// T0 moves the whole curve, while V changes it more the farther a trace is from the shot; so a
// drag near the shot sets T0 and one at a far end sets V. Only one of them may change per drag.
// The last case pins the boundary: with the shot exactly at trace 24's 115 m, dragging trace 1
// changes T0, whereas at 200 m it changes V.
TEST_F(Overlays, DraggingTheMoveoutCurveChangesT0NearTheApexAndVElsewhere) {
    struct Case {
        const char* name;
        float shot;
        int trace;
        bool changes_t0;
    };
    const Case cases[] = {
        {"inside, first trace", 57.5f, 1, false},   {"inside, last trace", 57.5f, 24, false},
        {"inside, beside the shot", 57.5f, 12, true}, {"inside, other side", 57.5f, 13, true},
        {"before the spread, first", -10.0f, 1, true}, {"before the spread, last", -10.0f, 24, false},
        {"beyond the spread, first", 200.0f, 1, false}, {"beyond the spread, last", 200.0f, 24, true},
        {"at the last geophone, first", 115.0f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sr.SHOTX = c.shot;
        sr.NMOT0 = 40.0f;
        sr.NMOVEL = 1500.0f;
        const std::vector<int> before = t::surface_pixels(0);
        PLOTNMO(sr, axes, tp);
        // A pointer later than the curve at that trace.
        const float t_now = tv::moveout_time(sr, sr.GEOLOC[c.trace - 1]);
        RUBBERNMO(wx(static_cast<float>(c.trace)), wy(t_now + 10.0f), sr, axes, tp, c.trace);
        if (c.changes_t0) {
            EXPECT_GT(sr.NMOT0, 40.0f);
            EXPECT_EQ(sr.NMOVEL, 1500.0f);
        } else {
            EXPECT_EQ(sr.NMOT0, 40.0f);
            // A later time away from the shot needs a slower velocity.
            EXPECT_LT(sr.NMOVEL, 1500.0f);
        }
        // The curve at the dragged trace now passes the pointer's time.
        EXPECT_NEAR(tv::moveout_time(sr, sr.GEOLOC[c.trace - 1]), t_now + 10.0f, 0.5f);
        // This takes away the curve at its new values. The window matches the start only if
        // RUBBERNMO erased the old curve with the old values before changing them, and then drew
        // the new one.
        PLOTNMO(sr, axes, tp);
        EXPECT_EQ(t::surface_pixels(0), before);
    }
}

// Dragging an inner trace or the end nearest an outside shot shifts the line through REFT0;
// dragging a far end turns it through REFVEL. RUBBERREF is called directly, so trace 7 works here
// although NEARREF would not answer for it.
TEST_F(Overlays, DraggingTheRefractionLineShiftsOrTurnsIt) {
    struct Case {
        const char* name;
        float shot;
        int trace;
        bool shifts;
    };
    const Case cases[] = {
        {"inner trace", 57.5f, 7, true},
        {"first trace, shot inside", 57.5f, 1, false},
        {"beyond the far end, last trace", 200.0f, 24, true},
        {"beyond the far end, first trace", 200.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sr.SHOTX = c.shot;
        sr.REFT0 = 20.0f;
        sr.REFVEL = 2000.0f;
        const float target = tv::refraction_line_time(sr, sr.GEOLOC[c.trace - 1]) + 8.0f;
        PLOTREF(sr, axes, tp);
        RUBBERREF(wx(static_cast<float>(c.trace)), wy(target), sr, axes, tp, c.trace);
        PLOTREF(sr, axes, tp);
        if (c.shifts) {
            EXPECT_EQ(sr.REFVEL, 2000.0f);
            EXPECT_NE(sr.REFT0, 20.0f);
        } else {
            EXPECT_EQ(sr.REFT0, 20.0f);
            EXPECT_NE(sr.REFVEL, 2000.0f);
        }
        // The tolerance leaves room for the pointer's rounding to whole window units.
        EXPECT_NEAR(tv::refraction_line_time(sr, sr.GEOLOC[c.trace - 1]), target, 0.5f);
    }
}

// Here the trace axis is in metres, 8 x 15 = 120, so that the apex can lie anywhere and not just
// at a trace. At 1 m it is close enough to trace 1, at 0 m, for both to be within reach of one
// pointer.
TEST_F(Overlays, ApexHitPrefersANearerEndPointAndTheApexMovesWithThePointer) {
    tp.LGEOPOS = true;
    axes.XSTART = 0.0f;
    axes.XSTEP = 15.0f;  // 0..120 m across
    FINDAS(axes);
    sr.HYPX0 = 1.0f;
    sr.NMOT0 = 40.0f;
    const float t1 = tv::apex_time(sr, 0.0f);
    auto at = [&](float p, float tm) {
        return std::pair{nint((PLOFX(p, axes) + axes.XORIG) * 1000.0f), wy(tm)};
    };
    int result = -1;
    bool apex = false;
    // Within reach of both, nearer the end point of trace 1: the end point wins.
    auto [xe, ye] = at(0.2f, t1);
    NEARAPEX(xe, ye, sr, axes, tp, 1, result, apex);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(apex);
    // On the apex itself.
    auto [xa, ya] = at(1.0f, 40.0f);
    NEARAPEX(xa, ya, sr, axes, tp, 1, result, apex);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(apex);
    // An inner trace has no end point; far from the apex it misses.
    auto [xf, yf] = at(60.0f, 100.0f);
    NEARAPEX(xf, yf, sr, axes, tp, 7, result, apex);
    EXPECT_EQ(result, 0);
    // Even exactly on the apex, trace number 0 gives no hit.
    NEARAPEX(xa, ya, sr, axes, tp, 0, result, apex);
    EXPECT_EQ(result, 0);

    const std::vector<int> before = t::surface_pixels(0);
    PLOTAPEX(sr, axes, tp);
    auto [xm, ym] = at(30.0f, 60.0f);
    // The last argument is the flag that NEARAPEX returns: true carries the apex to the pointer,
    // false bends the curve to pass through the pointer at the given trace.
    RUBBERAPEX(xm, ym, sr, axes, tp, 1, true);
    EXPECT_NEAR(sr.HYPX0, 30.0f, 0.2f);
    EXPECT_NEAR(sr.NMOT0, 60.0f, 0.2f);
    // Bending through a point later than the curve at the last trace.
    const float tl = tv::apex_time(sr, sr.GEOLOC[23]) + 5.0f;
    auto [xb, yb] = at(sr.GEOLOC[23], tl);
    RUBBERAPEX(xb, yb, sr, axes, tp, 24, false);
    EXPECT_NEAR(tv::apex_time(sr, sr.GEOLOC[23]), tl, 0.5f);
    // One plot at the start and one here enclose two drags, so each drag must leave exactly one
    // curve in the window.
    PLOTAPEX(sr, axes, tp);
    EXPECT_EQ(t::surface_pixels(0), before);
}

TEST_F(Overlays, TheDialogShowsTheMovedValuesAndTheDepth) {
    tv::open_nmo_dialog(sr);
    ASSERT_TRUE(t::dialog_loaded(tv::kNmoDialog));
    EXPECT_EQ(t::dialog_title(tv::kNmoDialog), "NMO Correction");
    // The depth is half the two-way path: 40 ms x 1500 m/s / 2000 = 30 m, where 2000 covers both
    // the halving and the milliseconds.
    EXPECT_FLOAT_EQ(field_value(tv::kNmoDepthField), 30.0f);  // 40 ms at 1500 m/s
    PLOTNMO(sr, axes, tp);
    RUBBERNMO(wx(12), wy(60.0f), sr, axes, tp, 12);
    EXPECT_NEAR(field_value(tv::kNmoTimeField), sr.NMOT0, 0.01f);
    // Trace 12 is beside the shot, so this drag changes T0 alone and the velocity is still 1500.
    EXPECT_NEAR(field_value(tv::kNmoDepthField), sr.NMOT0 * 1500.0f / 2000.0f, 0.01f);
    // Trace 1 is a far end, so now the velocity changes and its field must follow.
    RUBBERNMO(wx(1), wy(200.0f), sr, axes, tp, 1);
    EXPECT_NEAR(field_value(tv::kNmoVelocityField), sr.NMOVEL, 0.5f);
    tv::close_nmo_dialog();
    EXPECT_FALSE(t::dialog_loaded(tv::kNmoDialog));
}

// The rubber routines draw in the shot-record window, whichever window is
// current.
TEST_F(Overlays, RubberMovesDrawInTheShotWindow) {
    int number = -1;
    WindowOpenChild(number, WIN_FLAGS_CHILD, -1, -1, 600, 480, "Shot");
    child_windows.IWINSHOT = number;
    PLOTXY(1.0f, 0.0f, 1);
    PLOTNMO(sr, axes, tp);
    const std::vector<int> shot_before = t::surface_pixels(number);
    // Making the main window current separates the two cases: a routine that drew in the current
    // window would change window 0 and leave the child as it was.
    WindowSelect(0);
    const std::vector<int> main_before = t::surface_pixels(0);
    RUBBERNMO(wx(12), wy(60.0f), sr, axes, tp, 12);
    EXPECT_EQ(t::surface_pixels(0), main_before);
    EXPECT_NE(t::surface_pixels(number), shot_before);
    PLOTNMO(sr, axes, tp);
    // The window number is shared state, so it is put back for the tests that follow.
    child_windows.IWINSHOT = -1;
}

// In these cases the step is b / 10 rounded, the start is the multiple of the step nearest a, and
// the count is b less the start. For 26 to 96 that is 9.6 to 10, 2.6 steps to 30, and 96 - 30 =
// 66.
TEST(TraceNumberTicks, StepStartAndCount) {
    struct Case {
        float a, b;
        float start, step;
        int count;
    };
    // With last 14 the step would be 1: start and step stay as they were (-7).
    const Case cases[] = {{1, 48, 0, 5, 48}, {1, 14, -7, -7, 1}, {3, 120, 0, 12, 120}, {26, 96, 30, 10, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        // The -7s mark outputs that LINNXT leaves alone; for 1 to 14 start and step keep them,
        // while count becomes 1 and minor 5.
        float start = -7, step = -7;
        int count = -7, minor = -7;
        LINNXT(c.a, c.b, start, step, count, minor);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(minor, 5);
    }
}

}  // namespace
