// The travel-time axes of a pick file: which positions and times count, the
// time axis from zero, and the empty cases.
#include "grm/travel_time_axes.h"

#include <gtest/gtest.h>

#include "library/round_limits.h"
#include "tests/grm/grm_spreads.h"

namespace {

using tv::test::ShotPoints;

struct Limits {
    float start = 0, step = 0;
    int n = 0, minor = 0;
};
// Expected axes come from the same LINNX rounding, so the tests pin down which range is rounded
// and not the rounding itself.
Limits round_limits(float lo, float hi) {
    Limits l;
    LINNX(lo, hi, l.start, l.step, l.n, l.minor);
    return l;
}

TEST(TravelTimeAxes, RangesOverThePositionsAndTimesThatCount) {
    struct Case {
        const char* what;
        std::vector<ShotPoints> shots;
        bool calculated;      // CALCFLAG of shot 1
        float syn;            // SYNTIMES of shot 1's points
        float xlo, xhi, thi;  // the ranges that must come out
    };
    // Its geophone at 310 sets the upper x limit of the first case; leaving out masked shots would
    // give 100.
    ShotPoints masked(300.0f, {300, 310}, {1, 2}, {}, true);
    // The shot at -500 must not pull the lower x limit below 0. A synthetic 900 is ignored without
    // the flag and the picked 40 stands; with the flag 90 beats 40. The time axis starts at 0, so
    // -30 has no effect on it.
    const Case cases[] = {
        {"masked shots count; shot positions do not",
         {ShotPoints(-500.0f, {0, 50, 100}, {5, 30, 55}), masked}, false, 0, 0, 310, 55},
        {"synthetic times only with the calculation flag",
         {ShotPoints(0.0f, {0, 100}, {5, 40})}, false, 900, 0, 100, 40},
        {"synthetic times with the flag", {ShotPoints(0.0f, {0, 100}, {5, 40})}, true, 90, 0,
         100, 90},
        {"negative times, 1.0e20 skipped, 5.0e14 kept",
         {ShotPoints(0.0f, {0, 10, 20}, {-30, 1.0e20f, 5.0e14f})}, false, 0, 0, 20, 5.0e14f},
        {"all geophones at one position", {ShotPoints(0.0f, {50, 50}, {1, 2})}, false, 0, 50, 50,
         2},
    };
    for (const Case& c : cases) {
        PICKFILE pf = tv::test::hand_spread(c.shots, 10.0f);
        pf.CALCFLAG[0] = c.calculated;
        for (int k = 0; k < pf.SHOTS[0].NGEO; ++k) pf.SHOTS[0].SYNTIMES[k] = c.syn;
        AXISREC a;
        // Set to true first, so that the check below proves the scalers clear the log flags.
        a.LXLOG = a.LYLOG = true;
        SCALE_RX(a, pf);
        SCALE_RY(a, pf);
        const Limits x = round_limits(c.xlo, c.xhi);
        const Limits y = round_limits(0.0f, c.thi);
        EXPECT_EQ(a.XSTART, x.start) << c.what;
        EXPECT_EQ(a.XSTEP, x.step) << c.what;
        EXPECT_EQ(a.NX, x.n) << c.what;
        EXPECT_EQ(a.KXDEC, 5) << c.what;
        EXPECT_EQ(a.YSTART, 0.0f) << c.what;
        EXPECT_EQ(a.YSTEP, y.step) << c.what;
        EXPECT_EQ(a.NY, y.n) << c.what;
        EXPECT_EQ(a.KYDEC, 5) << c.what;
        EXPECT_FALSE(a.LXLOG || a.LYLOG) << c.what;
        // Rounding may only widen the range: the axis must reach both limits, even when all
        // positions are 50 and the range has no width.
        EXPECT_LE(a.XSTART, c.xlo) << c.what;
        EXPECT_GE(a.XSTART + a.NX * a.XSTEP, c.xhi) << c.what;
        EXPECT_GE(a.NY * a.YSTEP, c.thi) << c.what;
    }
}

TEST(TravelTimeAxes, NoPointsGiveZeroToOne) {
    // A shot without geophones and a pick file without shots must both give axes from 0 to 1.
    PICKFILE pf = tv::test::hand_spread({ShotPoints(10.0f, {}, {})}, 10.0f);
    PICKFILE none;
    for (const PICKFILE* p : {&pf, &none}) {
        AXISREC a;
        SCALE_RX(a, *p);
        SCALE_RY(a, *p);
        EXPECT_EQ(a.XSTART, 0.0f);
        EXPECT_FLOAT_EQ(a.XSTART + a.NX * a.XSTEP, 1.0f);
        EXPECT_EQ(a.YSTART, 0.0f);
        EXPECT_FLOAT_EQ(a.NY * a.YSTEP, 1.0f);
    }
}

}  // namespace
