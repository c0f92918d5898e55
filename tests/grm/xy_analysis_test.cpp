// The X-Y analysis: the trial family, its spreading, the graphs' axes and
// the plot, on a hand-made shot pair.
#include "grm/xy_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "grm/grm_state.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;

class XyAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
        display_flags = DISPLAYFLAGS{};
        display_flags.KGRID = 14;
        tv::plot_units = "(m)";
        // Both halves cover 0..100 every 10 for layer 2: forward times rise
        // at 0.5 ms per unit, reverse times fall.
        int status = 0;
        ALLOCPF(pair, 2, status);
        pair.NSHOTS = 2;
        pair.GEOSPACE = 10.0f;
        pair.NGEOMAX = 11;
        for (int h = 0; h < 2; ++h) {
            SHOTTIMES& half = pair.SHOTS[static_cast<std::size_t>(h)];
            ALLOCSH(half, 11, status);
            half.NGEO = 11;
            for (int i = 0; i < 11; ++i) {
                const float x = 10.0f * i;
                half.OFFSETS[i] = x;
                half.TRTIMES[i] = h == 0 ? 10.0f + 0.5f * x : 10.0f + 0.5f * (100.0f - x);
                half.ILAYER[i] = 2;
            }
        }
        results.NSEGS = 1;
        results.SEGS.resize(1);
        results.SEGS[0].IREFR = 2;
        results.SEGS[0].RECIPT = 60.0f;
    }
    void TearDown() override { WindowClose(); }

    void build(float hxy, float range, float sep) {
        WindowSelect(0);
        BUILDXY(pair, model, va, td, results, 1, axes, hxy, range, sep, fits);
    }
    static float largest(const PICKFILE& pf) {
        float m = -1.0e30f;
        for (const SHOTTIMES& c : pf.SHOTS)
            for (int i = 0; i < c.NGEO; ++i) m = std::max(m, c.TRTIMES[i]);
        return m;
    }
    std::set<int> colours() const {
        std::set<int> used;
        for (const t::DrawPrimitive& p : t::journal(0))
            if (p.kind != "clear") used.insert(p.colour);
        return used;
    }
    int primitives_in(int colour) const {
        const auto& j = t::journal(0);
        return static_cast<int>(std::count_if(j.begin(), j.end(), [&](const t::DrawPrimitive& p) {
            return p.kind == "line" && p.colour == colour;
        }));
    }

    PICKFILE pair, va, td;
    LAYERMODEL model;
    TDRESULTS results;
    std::array<AXISREC, 2> axes{};
    tv::FitTable fits;
};

TEST_F(XyAnalysis, TrialsAroundTheCentreWithTheirGrids) {
    struct Case {
        float hxy, range;
        std::vector<int> points;  // per slot
        float first_of_slot1;
    } cases[] = {
        {0.0f, 0.0f, {10}, 0.0f},
        {0.0f, 2.4f, {14, 12, 10, 8, 6}, -20.0f},
        {0.0f, 2.5f, {16, 14, 12, 10, 8, 6, 4}, -30.0f},
        // Slots before the centre at half-separations 0, -1 and -2 spacings:
        // longer grids than the pair's shots hold, starting before the overlap.
        {1.0f, 3.0f, {14, 12, 10, 8, 6, 4, 2}, -20.0f},
        // A large X-Y on a short overlap: the larger trials run out of points.
        {4.0f, 2.0f, {6, 4, 2, 0, 0}, 20.0f},
    };
    for (const Case& c : cases) {
        build(c.hxy, c.range, 0.0f);
        const std::string what = "hxy " + std::to_string(c.hxy) + " range " + std::to_string(c.range);
        ASSERT_EQ(va.NSHOTS, static_cast<int>(c.points.size())) << what;
        ASSERT_EQ(td.NSHOTS, va.NSHOTS) << what;
        for (std::size_t j = 0; j < c.points.size(); ++j) {
            EXPECT_EQ(std::max(va.SHOTS[j].NGEO, 0), c.points[j]) << what << " slot " << j + 1;
            if (c.points[j] > 0) {
                EXPECT_EQ(td.SHOTS[j].NGEO, c.points[j]) << what;
                EXPECT_GE(static_cast<int>(va.SHOTS[j].OFFSETS.size()), c.points[j]) << what;
                // Grid steps of one spacing.
                EXPECT_FLOAT_EQ(td.SHOTS[j].OFFSETS[1] - td.SHOTS[j].OFFSETS[0], 10.0f) << what;
            }
        }
        EXPECT_FLOAT_EQ(va.SHOTS[0].OFFSETS[0], c.first_of_slot1) << what;
        EXPECT_EQ(va.PFNAME, std::string(32, ' '));
    }
    // The centre of HXY 0 on the overlap 0..100: 0, 10, ..., 90.
    build(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(va.SHOTS[0].OFFSETS[i], 10.0f * i);
    EXPECT_FLOAT_EQ(va.SHOTS[0].OFFSETS[10], 1.0e20f);
}

TEST_F(XyAnalysis, FitTableHoldsTheLastTrialComputed) {
    build(1.0f, 3.0f, 0.0f);
    // Order: centre, 5, 3, 6, 2, 7, 1; slot 1 has 14 points.
    EXPECT_EQ(fits.IFITFIRST[0], 1);
    EXPECT_EQ(fits.IFITLAST[0], 14);
    // A single trial inside the overlap: the refractor's 0.5 ms per unit.
    build(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(fits.IFITLAST[0], 8);
    EXPECT_NEAR(fits.VELFIT[0], 2000.0f, 1.0f);
}

TEST_F(XyAnalysis, SeparationShiftsTheSideTrialsByTheirDistanceFromTheCentre) {
    build(1.0f, 2.0f, 0.0f);
    const PICKFILE va0 = va, td0 = td;
    const float vmax = largest(va0), tmax = largest(td0);
    build(1.0f, 2.0f, 10.0f);
    for (int j = 1; j <= 5; ++j) {
        const int k = j - 3;
        const SHOTTIMES& a = va.SHOTS[j - 1];
        for (int i = 0; i < a.NGEO; ++i) {
            EXPECT_NEAR(a.TRTIMES[i], va0.SHOTS[j - 1].TRTIMES[i] + k * 0.1f * vmax, 1e-3) << "slot " << j;
            EXPECT_NEAR(td.SHOTS[j - 1].TRTIMES[i], td0.SHOTS[j - 1].TRTIMES[i] + k * 0.1f * tmax, 1e-3);
        }
    }
    // The fitted lines stay where they were.
    EXPECT_EQ(va.SHOTS[2].OFFLINES[0], va0.SHOTS[2].OFFLINES[0]);
    EXPECT_EQ(va.SHOTS[3].SYNTIMES[0], va0.SHOTS[3].SYNTIMES[0]);
}

TEST_F(XyAnalysis, AxesFrameTheCurvesWithTimeDepthsDownFromZero) {
    build(0.0f, 1.0f, 0.0f);
    const AXISREC& up = axes[0];
    const AXISREC& low = axes[1];
    EXPECT_FLOAT_EQ(up.XORIG, 1.25f);
    EXPECT_FLOAT_EQ(up.YORIG, 4.25f);
    EXPECT_FLOAT_EQ(low.YORIG, 1.25f);
    EXPECT_FLOAT_EQ(up.XSTART, low.XSTART);
    EXPECT_FLOAT_EQ(up.XSTEP, low.XSTEP);
    EXPECT_FLOAT_EQ(low.XLEN * low.NX, 8.0f);
    EXPECT_FLOAT_EQ(up.YLEN * up.NY, 3.0f);
    EXPECT_LT(low.YSTEP, 0.0f);
    EXPECT_FLOAT_EQ(low.YSTART + low.NY * low.YSTEP, 0.0f);
    EXPECT_TRUE(low.LBOTTOM && low.LLEFT && !low.LRIGHT);
    EXPECT_TRUE(!up.LBOTTOM && up.LLEFT && !up.LRIGHT);
    EXPECT_LE(low.XSTART, -10.0f);  // the longest grid starts a spacing before the overlap
}

TEST_F(XyAnalysis, NothingChangesWithoutTheLayerOrDrawsWithoutACentreGrid) {
    build(0.0f, 1.0f, 0.0f);
    ASSERT_EQ(va.NSHOTS, 3);
    results.SEGS[0].IREFR = 3;
    t::start_journal(0);
    build(0.0f, 2.0f, 0.0f);
    EXPECT_EQ(va.NSHOTS, 3);
    EXPECT_TRUE(t::journal(0).empty());
    // A centre grid of no points: the records rebuilt empty, nothing drawn.
    results.SEGS[0].IREFR = 2;
    build(6.0f, 2.0f, 0.0f);
    EXPECT_EQ(va.NSHOTS, 5);
    for (const SHOTTIMES& c : va.SHOTS) EXPECT_LE(c.NGEO, 0);
    EXPECT_TRUE(t::journal(0).empty());
    // A spacing that gives every trial 5e7 positions: refused before any
    // curve is made, the records as they were.
    pair.GEOSPACE = 2.0e-6f;
    bool asked = false;
    {
        tv::test::FailAllocation big(1, std::size_t{64} << 20);
        build(0.0f, 10.0f, 0.0f);
        asked = big.fired();
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(va.NSHOTS, 5);
    EXPECT_TRUE(t::journal(0).empty());
}

TEST_F(XyAnalysis, PlotColoursCurvesByNumberAndFitsOnlyTheMiddle) {
    model.NFAULTS = 1;
    model.MAXFAULTS = 1;
    model.FAULTPOS = {50.0f};
    t::start_journal(0);
    build(0.0f, 3.0f, 0.0f);
    const std::set<int> used = colours();
    for (int c = 2; c <= 8; ++c) EXPECT_TRUE(used.count(c)) << "colour " << c;
    EXPECT_FALSE(used.count(9));
    EXPECT_FALSE(used.count(10));
    // The fitted lines of curve 4: one per fault block.
    EXPECT_EQ(primitives_in(11), va.SHOTS[3].NFITLINES);
    EXPECT_EQ(va.SHOTS[3].NFITLINES, 2);
    // A fault line in each graph.
    EXPECT_EQ(primitives_in(display_flags.KFAULT), 2);
    std::set<std::string> texts;
    for (const t::DrawPrimitive& p : t::journal(0))
        if (p.kind == "text") texts.insert(p.text);
    EXPECT_TRUE(texts.count("Travel Time (ms)"));
    EXPECT_TRUE(texts.count("Time Depth (ms)"));
    EXPECT_TRUE(texts.count("Distance (m)"));
}

TEST_F(XyAnalysis, PlotReusesColoursAndSkipsEmptyCurves) {
    build(0.0f, 6.0f, 0.0f);
    ASSERT_EQ(va.NSHOTS, 13);
    // Only curves 11 to 13 keep their points; the middle one has no fit.
    for (int k = 1; k <= 10; ++k) va.SHOTS[k - 1].NGEO = td.SHOTS[k - 1].NGEO = 0;
    va.SHOTS[6].NFITLINES = 0;
    for (int k = 11; k <= 13; ++k) {
        for (PICKFILE* pf : {&va, &td}) {
            SHOTTIMES& c = pf->SHOTS[k - 1];
            c.NGEO = 3;
            for (int i = 0; i < 3; ++i) {
                c.OFFSETS[i] = 20.0f * i;
                c.TRTIMES[i] = 20.0f + k;
            }
        }
    }
    tv::plot_units = "(ft)";
    t::start_journal(0);
    WindowSelect(0);
    int status = 0;
    PLOTVELXYVANAL(axes, va, td, model, status);
    const std::set<int> used = colours();
    for (int c = 2; c <= 4; ++c) EXPECT_TRUE(used.count(c)) << "colour " << c;
    for (int c = 5; c <= 11; ++c) EXPECT_FALSE(used.count(c)) << "colour " << c;
    bool feet = false, vertical_kept = false;
    for (const t::DrawPrimitive& p : t::journal(0)) {
        if (p.kind != "text") continue;
        feet = feet || p.text == "Distance (ft)";
        vertical_kept = vertical_kept || p.text == "Travel Time (ms)";
    }
    EXPECT_TRUE(feet);
    EXPECT_TRUE(vertical_kept);
    // An empty container draws nothing.
    t::stop_journal(0);
    t::start_journal(0);
    PICKFILE none;
    PLOTVELXYVANAL(axes, none, td, model, status);
    EXPECT_TRUE(t::journal(0).empty());
}

}  // namespace
