// The rays and shot symbols of the forward calculation in the model plot, as
// the drawing journal records them.
#include "model/ray_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "library/axis.h"
#include "library/graph_series.h"
#include "library/plotter.h"
#include "model/forward.h"
#include "model/travel_times.h"
#include "tests/library/plotter_fixture.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/spread_builders.h"

namespace {

using tv::test::flat_model;
using tv::test::Segment;
using tv::test::spread;

constexpr int kRayColour = 13;
constexpr int kCallerShape = 3;

// Records the legs TRACELAYER hands out.
struct LegRecorder : tv::RayLegSink {
    std::vector<std::vector<float>> legs;
    void leg(const float x[2], const float z[2]) override {
        legs.push_back({x[0], z[0], x[1], z[1]});
    }
};

// The model plot: x from 0 to 500 over 7.5 plot units, elevations from -60 to
// 20 over 4, the graph's origin at (1, 1) of the screen page.
class RayDrawing : public tv::test::PlotWindow {
protected:
    void SetUp() override {
        PlotWindow::SetUp();
        start_screen();
        axes.XORIG = 1.0f;
        axes.YORIG = 1.0f;
        axes.XLEN = 1.5f;
        axes.YLEN = 1.0f;
        axes.XSTART = 0.0f;
        axes.XSTEP = 100.0f;
        axes.NX = 5;
        axes.YSTART = -60.0f;
        axes.YSTEP = 20.0f;
        axes.NY = 4;
        axes.KXDEC = axes.KYDEC = 1;
        axes.ISYMB = kCallerShape;
        FINDAS(axes);
        // The plot's owner draws its frame from the graph's origin.
        PLOTXY(axes.XORIG, axes.YORIG, -3);
        SET_COL(kRayColour);
        model.draw_rays = true;
        restart_journal();
    }
    // The page position of a model point.
    float px(float x) const { return axes.XORIG + PLOFX(x, axes); }
    float py(float z) const { return axes.YORIG + PLOFY(z, axes); }

    std::vector<Segment> coloured(int colour) const {
        std::vector<Segment> v;
        for (const Segment& s : segments()) {
            if (s.colour == colour) v.push_back(s);
        }
        return v;
    }
    // Whether the segment lies within a symbol's reach of the model point.
    bool near_point(const Segment& s, float x, float z) const {
        for (float d : {s.x0 - px(x), s.x1 - px(x), s.y0 - py(z), s.y1 - py(z)}) {
            if (std::fabs(d) > 0.05f) return false;
        }
        return true;
    }
    // Whether every segment of the colour lies near the model point, and some do.
    bool symbol_at(int colour, float x, float z) const {
        const std::vector<Segment> v = coloured(colour);
        for (const Segment& s : v) {
            if (!near_point(s, x, z)) return false;
        }
        return !v.empty();
    }
    int run(PICKFILE& pf) {
        int status = 7;
        CALCMRG(pf, model, axes, false, false, status);
        return status;
    }

    AXISREC axes;
    LAYERMODEL model = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
};

}  // namespace

TEST_F(RayDrawing, HeadWavesAreTracedAndEveryShotGetsItsSymbol) {
    // Direct waves from a surface shot (no ray) and head waves along
    // boundaries 1 and 2; the second shot, at 400, draws towards smaller x.
    PICKFILE pf = spread({100.0f, 400.0f}, {120.0f, 160.0f, 400.0f, 100.0f, 340.0f, 380.0f});
    for (SHOTTIMES& s : pf.SHOTS) s.TRTIMES.assign(6, 50.0f);
    ASSERT_EQ(run(pf), 0);

    int expected_legs = 0;
    const std::vector<Segment> rays = coloured(kRayColour);
    for (const SHOTTIMES& shot : pf.SHOTS) {
        for (int g = 0; g < shot.NGEO; ++g) {
            const tv::Arrival a = tv::first_arrival(model, shot.SHOTX, 0.0f, shot.OFFSETS[g]);
            if (a.layer < 1) continue;
            LegRecorder recorder;
            TRACELAYER(model, shot.SHOTX, shot.OFFSETS[g], 0.0f, a.layer, &recorder);
            ASSERT_EQ(recorder.legs.size(), 2u * a.layer);
            for (const std::vector<float>& l : recorder.legs) {
                EXPECT_TRUE(tv::test::has_segment(rays, px(l[0]), py(l[1]), px(l[2]), py(l[3])))
                    << "shot " << shot.SHOTX << " geophone " << shot.OFFSETS[g] << " leg "
                    << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
                ++expected_legs;
            }
        }
    }
    EXPECT_GT(expected_legs, 6);
    EXPECT_EQ(static_cast<int>(rays.size()), expected_legs);
    // Symbol 8 in colour 7 at each shot, and the rays of the second shot in
    // the caller's colour again.
    const std::vector<Segment> symbols = coloured(tv::kShotSymbolColour);
    int first = 0, second = 0;
    for (const Segment& seg : symbols) {
        if (near_point(seg, 100.0f, 0.0f)) ++first;
        else if (near_point(seg, 400.0f, 0.0f)) ++second;
        else ADD_FAILURE() << "symbol stroke away from the shots";
    }
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, second);
    // The caller's colour and symbol shape at the end.
    int colour = -1;
    GET_COL(colour);
    EXPECT_EQ(colour, kRayColour);
    EXPECT_EQ(axes.ISYMB, kCallerShape);
}

TEST_F(RayDrawing, ShotSymbolIsAShapeEightAtTheSource) {
    PICKFILE pf = spread({250.0f}, {});
    pf.SHOTS[0].SHOTDEPTH = 4.0f;
    tv::test::set_topography(model, {0.0f, 500.0f}, {10.0f, 20.0f});
    ASSERT_EQ(run(pf), 0);
    EXPECT_TRUE(coloured(kRayColour).empty());
    EXPECT_TRUE(symbol_at(tv::kShotSymbolColour, 250.0f, 15.0f - 4.0f));

    // The same symbol as the graph layer draws for shape 8 at that point.
    const std::vector<Segment> drawn = coloured(tv::kShotSymbolColour);
    restart_journal();
    AXISREC probe = axes;
    probe.ISYMB = tv::kShotSymbolShape;
    SET_COL(tv::kShotSymbolColour);
    const float x = 250.0f, z = 11.0f;
    GNPLOT(&x, &z, 1, true, probe);
    const std::vector<Segment> reference = coloured(tv::kShotSymbolColour);
    ASSERT_EQ(drawn.size(), reference.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(tv::test::joins(drawn[i], reference[i].x0, reference[i].y0, reference[i].x1,
                                    reference[i].y1));
    }
}

TEST_F(RayDrawing, OnlyWhatTouchesThePlotsRangeIsDrawn) {
    // The plot shows x from 0 to 500, ends included.
    struct Case {
        float xs, xg;
        bool ray, symbol;
    };
    const Case cases[] = {
        {-200.0f, 100.0f, true, false},  // shot outside, geophone inside
        {-300.0f, 0.0f, true, false},    // geophone on the left end
        {500.0f, 800.0f, true, true},    // shot on the right end
        {600.0f, 900.0f, false, false},  // both outside
        {-400.0f, -100.0f, false, false},
    };
    for (const Case& c : cases) {
        restart_journal();
        PICKFILE pf = spread({c.xs}, {c.xg});
        pf.SHOTS[0].TRTIMES[0] = 50.0f;
        ASSERT_EQ(run(pf), 0);
        EXPECT_EQ(!coloured(kRayColour).empty(), c.ray) << c.xs << " -> " << c.xg;
        EXPECT_EQ(!coloured(tv::kShotSymbolColour).empty(), c.symbol) << c.xs << " -> " << c.xg;
    }
}

TEST_F(RayDrawing, DirectRaysOnlyFromBuriedSources) {
    // Direct waves only: the boundary lies deep. Geophone spacing 5.
    model = flat_model(1000.0f, {1500.0f}, {-500.0f});
    model.draw_rays = true;
    struct Case {
        float depth;
        bool topography;
        bool ray;
    };
    const Case cases[] = {
        {0.0f, false, false},
        {0.5f, false, false},  // 0.5 is not above 0.1 x 5
        {0.6f, false, true},
        {3.0f, true, true},
    };
    for (const Case& c : cases) {
        restart_journal();
        LAYERMODEL m = model;
        if (c.topography) tv::test::set_topography(m, {0.0f, 500.0f}, {10.0f, 15.0f});
        PICKFILE pf = spread({100.0f}, {150.0f, 155.0f}, c.depth);
        pf.GEOSPACE = 5.0f;
        pf.SHOTS[0].TRTIMES[0] = 50.0f;  // the second geophone has no time: no ray
        int status = 7;
        CALCMRG(pf, m, axes, false, false, status);
        const std::vector<Segment> rays = coloured(kRayColour);
        ASSERT_EQ(rays.size(), c.ray ? 1u : 0u) << c.depth;
        if (!c.ray) continue;
        const float zs = tv::ground_elevation(m, 100.0f);
        const float zg = tv::ground_elevation(m, 150.0f);
        EXPECT_TRUE(tv::test::joins(rays[0], px(100.0f), py(zs - c.depth), px(150.0f), py(zg)))
            << c.depth;
    }
}

TEST_F(RayDrawing, NothingIsDrawnWithoutTheDrawRaysSwitch) {
    model.draw_rays = false;
    PICKFILE pf = spread({100.0f}, {160.0f, 400.0f}, 2.0f);
    pf.SHOTS[0].TRTIMES.assign(2, 50.0f);
    ASSERT_EQ(run(pf), 0);
    EXPECT_TRUE(segments().empty());
    EXPECT_TRUE(drawn("fill").empty());
}
