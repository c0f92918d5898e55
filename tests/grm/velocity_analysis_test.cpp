// The velocity analysis and time-depths of a shot pair and of one trial X-Y:
// synthetic spreads over a flat and a dipping refractor, the X-Y value as
// the offset on each side of a position, a worked position, the division
// into fit intervals at the faults, what the records receive, and the
// refusals that leave the results as they were.
#include "grm/velocity_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "library/regression.h"
#include "tests/grm/grm_spreads.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::pair_for;

constexpr float kNull = 1.0e20f;

// Results with one GRM segment of the layer, reciprocal time and X-Y value
// (the full distance, as the segment keeps it).
TDRESULTS segment(int layer, float tab, float xy) {
    TDRESULTS r;
    r.NSEGS = 1;
    r.SEGS.resize(1);
    r.SEGS[0].IREFR = layer;
    r.SEGS[0].RECIPT = tab;
    r.SEGS[0].XYSEG = {xy};
    return r;
}

// A curve record of n shots with geophone arrays of the capacity.
PICKFILE curves(int n, int capacity) {
    PICKFILE pf;
    int status = 0;
    ALLOCPF(pf, n, status);
    pf.NSHOTS = n;
    for (SHOTTIMES& s : pf.SHOTS) ALLOCSH(s, capacity, status);
    return pf;
}

// A pair whose halves hold points of layer 1 at the positions with the
// times tf (forward) and tr (reverse).
PICKFILE function_pair(const std::vector<float>& pos, const std::function<float(float)>& tf,
                       const std::function<float(float)>& tr, float dx) {
    PICKFILE pair = curves(2, static_cast<int>(pos.size()));
    pair.GEOSPACE = dx;
    for (int h = 0; h < 2; ++h) {
        SHOTTIMES& half = pair.SHOTS[h];
        half.NGEO = static_cast<int>(pos.size());
        for (std::size_t k = 0; k < pos.size(); ++k) {
            half.OFFSETS[k] = pos[k];
            half.TRTIMES[k] = h == 0 ? tf(pos[k]) : tr(pos[k]);
            half.ILAYER[k] = 1;
        }
    }
    return pair;
}

LAYERMODEL with_faults(const std::vector<float>& faults) {
    LAYERMODEL m;
    m.FAULTPOS = faults;
    m.NFAULTS = static_cast<int>(faults.size());
    m.MAXFAULTS = m.NFAULTS;
    return m;
}

std::vector<float> curve(const SHOTTIMES& s, const std::vector<float>& v) {
    return std::vector<float>(v.begin(), v.begin() + s.NGEO);
}

// The pair of the end shots of a synthetic spread over the model, its
// reciprocal time (ms) and the forward calculation for checks.
struct SyntheticPair {
    PICKFILE spread;
    PICKFILE pair;
    float tab = 0.0f;
};
SyntheticPair synthetic_pair(const LAYERMODEL& model, float xf, float xr, float dx) {
    SyntheticPair s;
    s.spread = tv::test::synthetic_spread(model, {xf, xr}, xf, xr, dx);
    s.pair = pair_for(s.spread);
    AXISREC axes;
    int highest = 0;
    BUILDPAIR(s.spread, s.pair, xf, xr, 0, 0, 0, 0, highest, axes, false);
    s.tab = tv::first_arrival(model, xf, 0.0f, xr).t * 1000.0f;
    return s;
}

// The depths of the time-depth curve of the analysis under a surface
// velocity of 500 everywhere.
std::vector<float> depths(const PICKFILE& anal, float velocity) {
    TDRESULTS r;
    r.SEGS.resize(1);
    TDSEGMENT& s = r.SEGS[0];
    s.NPTS = anal.SHOTS[1].NGEO;
    s.XPOS = curve(anal.SHOTS[1], anal.SHOTS[1].OFFSETS);
    s.TDEP = curve(anal.SHOTS[1], anal.SHOTS[1].TRTIMES);
    s.VEL = {velocity};
    const std::vector<float> x = {-1000, 1000};
    const std::vector<float> v = {500, 500};
    TDTOD(r, 1, x.data(), v.data(), 2);
    return r.SEGS[0].DEP;
}

// The computation of the shot-pair window for segment 1 of the results,
// into curves of the given capacity and a table sized for the model.
struct Analysis {
    PICKFILE anal;
    tv::FitTable fits;
    tv::FitLines lines;
    bool ok = false;
};
Analysis analyse(const PICKFILE& pair, const LAYERMODEL& model, const TDRESULTS& results,
                 int capacity = 20) {
    Analysis a;
    a.anal = curves(2, capacity);
    tv::allocate_fit_table(a.fits, model.NFAULTS);
    a.ok = BUILDANAL(pair, model, a.anal, results, 1, a.fits, a.lines);
    return a;
}

TEST(BuildAnal, FlatRefractorGivesItsVelocityAndDepthAtTheOptimumXY) {
    // 500 m/s over 2000 m/s, the refractor 10 m down; shots at 0 and 200,
    // geophones every 5 m. The optimum X-Y: the offset on each side of a
    // position is 10 * tan(asin(500 / 2000)) = 2.582, so the two readings of
    // a position lie 5.164 apart, the segment's X-Y distance.
    const LAYERMODEL model = tv::test::flat_two_layer();
    SyntheticPair s = synthetic_pair(model, 0.0f, 200.0f, 5.0f);
    const float half = 10.0f * 500.0f / std::sqrt(2000.0f * 2000.0f - 500.0f * 500.0f);
    EXPECT_NEAR(half, 2.582f, 5.0e-4f);
    EXPECT_NEAR(2.0f * half, 5.164f, 5.0e-4f);
    const TDRESULTS r = segment(1, s.tab, 2.0f * half);

    Analysis a = analyse(s.pair, model, r, 4);  // curves too short: grown for the grid
    ASSERT_TRUE(a.ok);
    const PICKFILE& anal = a.anal;
    const tv::FitTable& fits = a.fits;
    const tv::FitLines& lines = a.lines;

    // The refractor arrivals run from 30 (forward) and up to 170 (reverse):
    // the grid starts one offset in and ends at least one spacing before the
    // other end less the offset: trunc((170 - 2 * 2.582 - 30) / 5) = 26.
    const SHOTTIMES& tv_curve = anal.SHOTS[0];
    const SHOTTIMES& tg_curve = anal.SHOTS[1];
    ASSERT_EQ(tv_curve.NGEO, 26);
    ASSERT_EQ(tg_curve.NGEO, 26);
    EXPECT_FLOAT_EQ(tv_curve.OFFSETS[0], 30.0f + half);
    EXPECT_FLOAT_EQ(tv_curve.SHOTX, 30.0f + half);
    EXPECT_NEAR(tv_curve.OFFSETS[25], 30.0f + half + 125.0f, 1.0e-3f);
    // Each value takes the forward time at x + 2.582 and the reverse time at
    // x - 2.582 (linear between the stations, exact for straight branches).
    for (int i = 0; i < 26; ++i) {
        const float x = tv_curve.OFFSETS[i];
        const float tf = tv::first_arrival(model, 0.0f, 0.0f, x + half).t * 1000.0f;
        const float tr = tv::first_arrival(model, 200.0f, 0.0f, x - half).t * 1000.0f;
        EXPECT_NEAR(tv_curve.TRTIMES[i], (tf - tr + s.tab) * 0.5f, 2.0e-3f) << i;
    }

    ASSERT_EQ(lines.count, 1);
    EXPECT_NEAR(fits.VELFIT[0], 2000.0f, 0.01f);
    EXPECT_EQ(fits.IFITFIRST[0], 1);
    EXPECT_EQ(fits.IFITLAST[0], 26);
    EXPECT_LT(fits.ERRFIT[0], 1.0e-3f);
    EXPECT_NEAR(lines.slope[0], 0.5f, 1.0e-4f);
    // Time-depth 10 cos(asin(1/4)) / 500 s = 19.365 ms, depth 10 m. In
    // single precision the velocity comes within 0.01 m/s and the depths
    // within 0.1 mm.
    for (int i = 0; i < 26; ++i) EXPECT_NEAR(tg_curve.TRTIMES[i], 19.365f, 2.0e-3f) << i;
    for (float d : depths(anal, fits.VELFIT[0])) EXPECT_NEAR(d, 10.0f, 1.0e-4f);
}

TEST(BuildAnal, DippingRefractorRecoversTheTrueVelocity) {
    // The refractor 10 m below x = 0, dipping 5 degrees down towards the
    // reverse shot at 200.
    const float dip = 5.0f;
    const LAYERMODEL model = tv::test::dipping_two_layer(dip);
    SyntheticPair s = synthetic_pair(model, 0.0f, 200.0f, 5.0f);

    // The apparent velocities of the two refractor branches differ widely:
    // down-dip about 1500 m/s, up-dip about 3000 m/s.
    auto apparent = [](const SHOTTIMES& half) {
        std::vector<float> x, t;
        for (int k = 0; k < half.NGEO; ++k) {
            if (half.ILAYER[k] != 1) continue;
            x.push_back(half.OFFSETS[k]);
            t.push_back(half.TRTIMES[k]);
        }
        float a = 0, b = 0, e = 0;
        REGRES(x.data(), t.data(), static_cast<int>(x.size()), a, b, e);
        return 1000.0f / std::fabs(b);
    };
    const float down = apparent(s.pair.SHOTS[0]);
    const float up = apparent(s.pair.SHOTS[1]);
    EXPECT_LT(down, 1600.0f);
    EXPECT_GT(up, 2900.0f);

    // At the X-Y of the mid-line depth (about 18.7 m) the analysis gives
    // 2000 m/s, and the time-depths convert to the depth of the refractor
    // below each position.
    const float slope = std::tan(dip * 3.14159265f / 180.0f);
    const float tan_ic = 500.0f / std::sqrt(2000.0f * 2000.0f - 500.0f * 500.0f);
    const TDRESULTS r = segment(1, s.tab, 2.0f * (10.0f + 100.0f * slope) * tan_ic);
    const Analysis a = analyse(s.pair, model, r);
    ASSERT_TRUE(a.ok);
    const PICKFILE& anal = a.anal;
    EXPECT_GT(anal.SHOTS[1].NGEO, 10);
    EXPECT_NEAR(a.fits.VELFIT[0], 2000.0f, 0.01f);
    const std::vector<float> d = depths(anal, a.fits.VELFIT[0]);
    for (int i = 0; i < anal.SHOTS[1].NGEO; ++i) {
        const float x = anal.SHOTS[1].OFFSETS[i];
        EXPECT_NEAR(d[i], 10.0f + x * slope, 1.0e-4f) << x;
    }
}

TEST(BuildAnal, AWorkedPosition) {
    // tF = 30 and tR = 20 ms at the position 50 with tAB = 40 ms and X-Y
    // 10 m, on straight branches that give the velocity-analysis line a
    // slope of 0.5 ms/m: TV = 25 ms, 2000 m/s, TG = (30 + 20 - 40) / 2 -
    // 5 * 0.5 = 2.5 ms.
    const PICKFILE pair = function_pair(tv::test::stations(-5.0f, 105.0f, 10.0f),
                                        [](float y) { return 0.5f * y + 2.5f; },
                                        [](float y) { return -0.5f * y + 42.5f; }, 10.0f);
    const Analysis a = analyse(pair, LAYERMODEL(), segment(1, 40.0f, 10.0f));
    ASSERT_TRUE(a.ok);
    const PICKFILE& anal = a.anal;
    // Grid 0, 10, ..., 90: trunc((105 - 10 + 5) / 10) = 10 positions.
    ASSERT_EQ(anal.SHOTS[0].NGEO, 10);
    EXPECT_EQ(anal.SHOTS[0].OFFSETS[5], 50.0f);
    EXPECT_FLOAT_EQ(anal.SHOTS[0].TRTIMES[5], 25.0f);
    EXPECT_FLOAT_EQ(a.fits.VELFIT[0], 2000.0f);
    EXPECT_NEAR(anal.SHOTS[1].TRTIMES[5], 2.5f, 1.0e-5f);
    EXPECT_NEAR(a.lines.intercept[0], 0.0f, 1.0e-4f);
}

TEST(BuildAnal, ALevelLineGivesNoVelocityAndNoCorrection) {
    // Forward and reverse times equal and constant: the velocity-analysis
    // function is level. Its velocity is no value (1.0e20), not infinity, the
    // time-depths keep (tF + tR - tAB) / 2 and convert to a finite depth.
    const PICKFILE pair = function_pair(tv::test::stations(0.0f, 100.0f, 10.0f),
                                        [](float) { return 40.0f; }, [](float) { return 40.0f; },
                                        10.0f);
    const Analysis a = analyse(pair, LAYERMODEL(), segment(1, 60.0f, 20.0f));
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.fits.VELFIT[0], kNull);
    for (int i = 0; i < a.anal.SHOTS[1].NGEO; ++i) EXPECT_EQ(a.anal.SHOTS[1].TRTIMES[i], 10.0f);
    for (float d : depths(a.anal, a.fits.VELFIT[0])) {
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_FLOAT_EQ(d, 10.0f * 0.001f * 500.0f);
    }
}

TEST(BuildAnal, RefusalsLeaveTheCurvesAndTheTableAsTheyWere) {
    const PICKFILE pair = function_pair(tv::test::stations(0.0f, 100.0f, 10.0f),
                                        [](float y) { return 0.5f * y; },
                                        [](float y) { return 50.0f - 0.5f * y; }, 10.0f);
    PICKFILE wrong_layer = pair;
    wrong_layer.SHOTS[1].ILAYER.assign(wrong_layer.SHOTS[1].ILAYER.size(), 2);
    PICKFILE apart = pair;
    for (int k = 0; k < apart.SHOTS[1].NGEO; ++k) apart.SHOTS[1].OFFSETS[k] += 100.0f;
    // A spacing that makes a grid of 1e9 positions.
    PICKFILE tiny = pair;
    tiny.GEOSPACE = 1.0e-7f;
    struct Case {
        const char* what;
        const PICKFILE* pair;
        TDRESULTS results;
        int seg;
    };
    // An overlap of 100 m and dx 10: an X-Y of 95 leaves (100 - 95) / 10 < 1
    // position, an X-Y of 90 one position.
    const Case cases[] = {
        {"no grid position", &pair, segment(1, 50.0f, 95.0f), 1},
        {"layer missing from the reverse half", &wrong_layer, segment(1, 50.0f, 0.0f), 1},
        {"spans that do not overlap", &apart, segment(1, 50.0f, 0.0f), 1},
        {"a grid larger than memory", &tiny, segment(1, 50.0f, 0.0f), 1},
        {"no such segment", &pair, segment(1, 50.0f, 0.0f), 2},
        {"a segment without X-Y", &pair, [] {
             TDRESULTS r = segment(1, 50.0f, 0.0f);
             r.SEGS[0].XYSEG.clear();
             return r;
         }(), 1},
    };
    for (const Case& c : cases) {
        PICKFILE anal = curves(2, 5);
        anal.SHOTS[0].NGEO = 3;
        anal.SHOTS[0].SHOTX = 7.0f;
        anal.SHOTS[0].TRTIMES[0] = 9.0f;
        const PICKFILE anal_before = anal;
        tv::FitTable fits;
        tv::allocate_fit_table(fits, 1);
        fits.VELFIT = {1234.0f, 5678.0f};
        fits.ERRFIT = {0.5f, 0.25f};
        const tv::FitTable fits_before = fits;
        tv::FitLines lines;
        lines.count = 7;
        bool asked = false;
        {
            // Refused before anything of a gigabyte is asked for.
            tv::test::FailAllocation huge(1, std::size_t{1} << 30);
            EXPECT_FALSE(BUILDANAL(*c.pair, LAYERMODEL(), anal, c.results, c.seg, fits, lines))
                << c.what;
            asked = huge.fired();
        }
        EXPECT_FALSE(asked) << c.what;
        EXPECT_EQ(anal.SHOTS[0].NGEO, anal_before.SHOTS[0].NGEO) << c.what;
        EXPECT_EQ(anal.SHOTS[0].SHOTX, 7.0f) << c.what;
        EXPECT_EQ(anal.SHOTS[0].TRTIMES, anal_before.SHOTS[0].TRTIMES) << c.what;
        EXPECT_EQ(anal.SHOTS[1].NGEO, anal_before.SHOTS[1].NGEO) << c.what;
        EXPECT_EQ(fits.VELFIT, fits_before.VELFIT) << c.what;
        EXPECT_EQ(fits.ERRFIT, fits_before.ERRFIT) << c.what;
        EXPECT_EQ(lines.count, 7) << c.what;
    }
    {
        // Storage for the grid that cannot be had.
        PICKFILE anal = curves(2, 5);
        tv::FitTable fits;
        tv::allocate_fit_table(fits, 0);
        tv::FitLines lines;
        const TDRESULTS r = segment(1, 50.0f, 0.0f);
        const LAYERMODEL none;
        bool done = true;
        {
            tv::test::FailAllocation fail(1, 1);
            done = BUILDANAL(pair, none, anal, r, 1, fits, lines);
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(anal.SHOTS[0].NGEO, 0);
        EXPECT_EQ(lines.count, 0);
    }
    PICKFILE anal = curves(2, 5);
    tv::FitTable fits;
    tv::FitLines lines;  // a table too short for the model is grown
    ASSERT_TRUE(BUILDANAL(pair, with_faults({50.0f}), anal, segment(1, 50.0f, 90.0f), 1, fits,
                          lines));
    EXPECT_EQ(anal.SHOTS[0].NGEO, 1);
    EXPECT_EQ(fits.VELFIT.size(), 2u);
    EXPECT_EQ(fits.VELFIT[0], 1000.0f);  // one position: the fit's slope of 1
}

// The velocity-analysis function tV(x) = g(x + h) for the trial h: the
// forward half holds 2 g, the reverse half 0, with no reciprocal time. g has
// a slope of 0.5 ms/m up to 45 m and 0.25 beyond.
float g(float y) { return y <= 45.0f ? 0.5f * y : 22.5f + 0.25f * (y - 45.0f); }
PICKFILE kinked_pair() {
    return function_pair(tv::test::stations(-20.0f, 200.0f, 1.0f),
                         [](float y) { return 2.0f * g(y); }, [](float) { return 0.0f; }, 10.0f);
}

struct Trial {
    PICKFILE va = curves(3, 2);
    PICKFILE td = curves(3, 2);
    tv::FitTable fits;
    bool ok = false;
};
Trial trial(const PICKFILE& pair, const LAYERMODEL& model, int n, float h, float x0 = 0.0f,
            float tab = 0.0f) {
    Trial t;
    tv::allocate_fit_table(t.fits, model.NFAULTS);
    t.ok = VELANAL(pair, t.va, t.td, model, 2, n, 1, 1, pair.SHOTS[0].NGEO, pair.SHOTS[1].NGEO,
                   h, tab, x0, t.fits);
    return t;
}

TEST(Velanal, FitIntervalsFollowTheFaultsInTheirStoredOrder) {
    // Grid 0, 10, ..., 90 (n = 10) unless said otherwise.
    struct Case {
        const char* what;
        std::vector<float> faults;
        int n;
        std::vector<int> first, last;
    };
    const Case cases[] = {
        {"no faults", {}, 10, {1}, {10}},
        {"four points: never divided", {15}, 4, {1}, {4}},
        {"a fault at a grid position stays on its left", {40}, 10, {1, 6}, {5, 10}},
        {"between two positions", {45}, 10, {1, 6}, {5, 10}},
        {"before the fourth position", {25}, 10, {1}, {10}},
        {"at x(n - 1)", {80}, 10, {1}, {10}},
        {"before x(n - 1): a last interval of two", {75}, 10, {1, 9}, {8, 10}},
        {"ascending, the second too close", {35, 65}, 10, {1, 5}, {4, 10}},
        {"ascending, three intervals", {35, 75}, 10, {1, 5, 9}, {4, 8, 10}},
        {"descending: only the first divides", {65, 35}, 10, {1, 8}, {7, 10}},
    };
    const PICKFILE pair = kinked_pair();
    for (const Case& c : cases) {
        const Trial t = trial(pair, with_faults(c.faults), c.n, 0.0f);
        ASSERT_TRUE(t.ok) << c.what;
        const int m = t.va.SHOTS[1].NFITLINES;
        ASSERT_EQ(m, static_cast<int>(c.first.size())) << c.what;
        EXPECT_EQ(std::vector<int>(t.fits.IFITFIRST.begin(), t.fits.IFITFIRST.begin() + m),
                  c.first)
            << c.what;
        EXPECT_EQ(std::vector<int>(t.fits.IFITLAST.begin(), t.fits.IFITLAST.begin() + m), c.last)
            << c.what;
    }
}

TEST(Velanal, EachIntervalHasItsLineAndCorrectsItsOwnTimeDepths) {
    // A fault at 45 divides the grid 0..90 where g changes its slope; with
    // h = 1 the functions are read at x + 1 (forward) and x - 1 (reverse).
    const PICKFILE pair = kinked_pair();
    const Trial t = trial(pair, with_faults({45.0f}), 10, 1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(t.ok);
    const SHOTTIMES& va = t.va.SHOTS[1];
    const SHOTTIMES& td = t.td.SHOTS[1];
    ASSERT_EQ(va.NFITLINES, 2);
    EXPECT_FLOAT_EQ(t.fits.VELFIT[0], 2000.0f);
    EXPECT_FLOAT_EQ(t.fits.VELFIT[1], 4000.0f);
    EXPECT_NEAR(t.fits.ERRFIT[0], 0.0f, 1.0e-5f);
    // The lines' ends: positions 0..40 and 50..90 with their values.
    EXPECT_EQ(va.GEOLOCE[0], 0.0f);
    EXPECT_EQ(va.GEOLOCN[0], 40.0f);
    EXPECT_EQ(va.GEOLOCE[1], 50.0f);
    EXPECT_EQ(va.GEOLOCN[1], 90.0f);
    EXPECT_NEAR(va.OFFLINES[0], g(1.0f), 1.0e-4f);
    EXPECT_NEAR(va.SYNTIMES[0], g(41.0f), 1.0e-4f);
    EXPECT_NEAR(va.OFFLINES[1], g(51.0f), 1.0e-4f);
    EXPECT_NEAR(va.SYNTIMES[1], g(91.0f), 1.0e-4f);
    // The curves: tV = g(x + 1); tG = g(x + 1) - 1 * |slope of its interval|.
    EXPECT_EQ(va.NGEO, 0);  // the caller's
    ASSERT_EQ(td.NGEO, 10);
    EXPECT_EQ(td.SHOTX, 0.0f);
    for (int i = 0; i < 10; ++i) {
        const float x = 10.0f * i;
        EXPECT_EQ(va.OFFSETS[i], x);
        EXPECT_EQ(td.OFFSETS[i], x);
        EXPECT_NEAR(va.TRTIMES[i], g(x + 1.0f), 1.0e-4f) << x;
        EXPECT_NEAR(td.TRTIMES[i], g(x + 1.0f) - (i < 5 ? 0.5f : 0.25f), 1.0e-4f) << x;
    }
    // The other slots are not touched.
    EXPECT_EQ(t.td.SHOTS[0].NGEO, 0);
    EXPECT_EQ(t.td.SHOTS[2].NGEO, 0);
}

TEST(Velanal, HalfSeparationsAndSinglePoints) {
    // Forward times y, reverse times 2y over 0..100, no reciprocal time:
    // tV = (x + h - 2 (x - h)) / 2 = (3h - x) / 2, a slope of -0.5 ms/m
    // (2000 m/s), and tG = (x + h + 2 (x - h)) / 2 - 0.5 h = 1.5 x - h.
    const PICKFILE pair = function_pair(tv::test::stations(0.0f, 100.0f, 10.0f),
                                        [](float y) { return y; },
                                        [](float y) { return 2.0f * y; }, 10.0f);
    struct Case {
        const char* what;
        int n;
        float h, x0;
        std::vector<float> tv, tg;
        float velocity, misfit;
    };
    const Case cases[] = {
        {"no offset: no correction", 3, 0.0f, 10.0f, {-5, -10, -15}, {15, 30, 45}, 2000.0f, 0.0f},
        {"offset 5", 3, 5.0f, 10.0f, {2.5f, -2.5f, -7.5f}, {10, 25, 40}, 2000.0f, 0.0f},
        // h = -5 reads the forward time before the position and the reverse
        // time after it; at 0 the forward table's end value stands (tF(-5) =
        // tF(0) = 0): tV = -5 and -12.5, a two-point line of slope -0.75
        // (misfit 0), and tG = (tF + tR) / 2 + 5 * 0.75.
        {"negative offset", 2, -5.0f, 0.0f, {-5, -12.5f}, {8.75f, 21.25f}, 1000.0f / 0.75f, 0.0f},
        // One point: the fit's defaults, slope 1 (1000 m/s), tG lowered by h.
        {"one point", 1, 2.0f, 40.0f, {-17}, {57}, 1000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Trial t = trial(pair, LAYERMODEL(), c.n, c.h, c.x0);
        ASSERT_TRUE(t.ok) << c.what;
        ASSERT_EQ(t.td.SHOTS[1].NGEO, c.n) << c.what;
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(t.va.SHOTS[1].TRTIMES[i], c.tv[i], 1.0e-4f) << c.what << " " << i;
            EXPECT_NEAR(t.td.SHOTS[1].TRTIMES[i], c.tg[i], 1.0e-4f) << c.what << " " << i;
        }
        EXPECT_FLOAT_EQ(t.fits.VELFIT[0], c.velocity) << c.what;
        EXPECT_NEAR(t.fits.ERRFIT[0], c.misfit, 1.0e-5f) << c.what;
    }
    EXPECT_FALSE(trial(pair, LAYERMODEL(), 0, 0.0f).ok);
    // A span reaching beyond its half is refused.
    Trial bad;
    EXPECT_FALSE(VELANAL(pair, bad.va, bad.td, LAYERMODEL(), 1, 3, 5, 1, 20, 11, 0.0f, 0.0f,
                         0.0f, bad.fits));
}

}  // namespace
