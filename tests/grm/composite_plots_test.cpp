// The composite section plots, their arcs and error bars, through the
// drawing journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "grm/section_plots.h"
#include "shell/redisplay.h"
#include "storage/pick_file.h"
#include "tests/grm/section_fixture.h"

namespace tv::test {
namespace {

using CompositePlots = SectionPlot;

// The composite section of one refractor over positions 0..80 (step 20).
DDSECTION one_refractor() {
    // One refractor, five positions from 0 in steps of 20. Time-depths and depths hold the same
    // numbers, so one set of expected heights serves both plots. The null at the third position, x
    // = 40, is what the tests use to look for a gap.
    DDSECTION s = section_of(1, 5, 0.0f, 20.0f);
    set_column(s.DDTD, 1, {10, 12, kNull, 16, 18});
    set_column(s.DDDPTH, 1, {10, 12, kNull, 16, 18});
    set_column(s.DDVEL, 1, {500, 500, 500, 500, 500});
    set_column(s.DDVEL, 2, {2000, 2000, 2000, 2000, 2000});
    return s;
}

int count_text(const std::string& text) {
    // Only whole strings are counted, so a caption that is merely part of a longer text does not
    // add to the result.
    const std::vector<std::string> all = tv::test::texts_of(t::journal(0));
    return static_cast<int>(std::count(all.begin(), all.end(), text));
}

TEST_F(CompositePlots, AbsentSectionDrawsNothing) {
    DDSECTION s = one_refractor();
    // Everything but this flag is valid, so the flag alone must stop all four plots. The status of
    // 7 is a marker that shows whether a plot wrote to it.
    s.LPRESENT = false;
    LAYERMODEL m;
    AXISREC a = panel();
    int status = 7;
    PLOTTIMEDEPTHC(a, s, m, status);
    PLOTDEPTHC(a, s, m, status);
    PLOTELEVATIONC(a, s, status, m);
    PLOTVELOCITYC(a, s);
    EXPECT_TRUE(t::journal(0).empty());
    EXPECT_EQ(status, 7);
}

TEST_F(CompositePlots, TimeDepthLinesBreakAtNullsOverTheSurface) {
    display_flags.LCFill = false;
    for (int nr : {0, 1}) {
        restart_journal();
        DDSECTION s = nr == 0 ? section_of(0, 5, 0.0f, 20.0f) : one_refractor();
        LAYERMODEL m;
        AXISREC a = panel();
        int status = 7;
        PLOTTIMEDEPTHC(a, s, m, status);
        EXPECT_EQ(status, 7);
        const std::vector<Segment> lines = coloured(0);
        // The surface at 0 from the first to the last position.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(has_segment(lines, px(0), py(0), px(20), py(0), 1e-3f));
        EXPECT_TRUE(has_segment(lines, px(60), py(0), px(80), py(0), 1e-3f));
        if (nr == 0) {
            // Five positions are joined by four segments, and without refractors those are the
            // surface line alone.
            EXPECT_EQ(lines.size(), 4u) << "only the surface line";
        } else {
            EXPECT_TRUE(has_segment(lines, px(0), py(10), px(20), py(12), 1e-3f));
            EXPECT_TRUE(has_segment(lines, px(60), py(16), px(80), py(18), 1e-3f));
            EXPECT_FALSE(has_segment(lines, px(20), py(12), px(60), py(16), 1e-3f));
            // The refractor adds only 10 to 12 and 16 to 18. The null at x = 40 removes both
            // segments that touch it, and no line bridges 20 to 60.
            EXPECT_EQ(lines.size(), 4u + 2u);
        }
        EXPECT_EQ(count_text("Time Depth (ms)"), 1);
        EXPECT_EQ(count_text("Distance (m)"), 1);
    }
}

TEST_F(CompositePlots, ColourFillTakesTheRightLabelUntilTheAreasAreLaidOut) {
    DDSECTION s = one_refractor();
    LAYERMODEL m;
    AXISREC a = panel();
    a.LRIGHT = true;
    int status = 7;
    display_flags.LCFill = false;
    PLOTDEPTHC(a, s, m, status);
    // The caption appears twice because the axis is labelled on the left and on the right.
    EXPECT_EQ(count_text("Depth (m)"), 2);
    EXPECT_EQ(status, 7);
    restart_journal();
    display_flags.LCFill = true;
    PLOTDEPTHC(a, s, m, status);
    EXPECT_EQ(status, 0);
    // The plot clears the flag in the caller's own axis record. That is why the right-hand label
    // is still absent further down, after the fill is switched off.
    EXPECT_FALSE(a.LRIGHT);
    EXPECT_EQ(count_text("Depth (m)"), 1);
    // One raster is the filled section and the other is the colour bar beside it.
    EXPECT_EQ(drawn("raster").size(), 2u);
    // Fill off again: the right-hand axis stays off.
    restart_journal();
    display_flags.LCFill = false;
    PLOTDEPTHC(a, s, m, status);
    EXPECT_EQ(count_text("Depth (m)"), 1);
    // The velocity plot keeps its right-hand label with the fill on.
    restart_journal();
    display_flags.LCFill = true;
    AXISREC v = panel(4000.0f, -1000.0f);
    v.LRIGHT = true;
    PLOTVELOCITYC(v, s);
    EXPECT_TRUE(v.LRIGHT);
    EXPECT_EQ(count_text("Velocity (m/sec)"), 2);
    // The velocity plot makes no fill even with the flag on, so nothing needs the space at the
    // right and its label stays.
    EXPECT_TRUE(drawn("raster").empty());
}

TEST_F(CompositePlots, ArcsInPlaceOfTheRefractorLine) {
    display_flags.LCFill = false;
    display_flags.LARCS = true;
    struct Case {
        float angle;
        float half;  // degrees on each side
    };
    // 180 degrees: the half circle meets the surface one depth away on each side.
    for (const Case& c : {Case{90.0f, 45.0f}, Case{180.0f, 90.0f}}) {
        restart_journal();
        display_flags.ArcAng = c.angle;
        // A single position at x = 40 with depth 20 gives one arc of radius 20 centred on the
        // surface.
        DDSECTION s = section_of(1, 1, 40.0f, 20.0f);
        set_column(s.DDDPTH, 1, {20.0f});
        set_column(s.DDVEL, 2, {2000.0f});
        LAYERMODEL m;
        AXISREC a = panel();
        int status = 0;
        PLOTDEPTHC(a, s, m, status);
        const std::vector<Segment> arc = coloured(display_flags.KARCS);
        // Ten steps on each side of the vertical make 20 segments, whatever the angle.
        ASSERT_EQ(arc.size(), 20u) << c.angle;
        // The bracket comes to 1, so t is the half angle in radians. For 45 degrees t is about
        // 0.785, and dx and dz are both about 14.14, so the arc starts near x = 25.86.
        const double t = c.half / 57.293 * (10.0 * 0.05 * 2.0);  // 10 steps of angle 0.05 / 57.293
        const float dx = static_cast<float>(20.0 * std::sin(t)), dz = static_cast<float>(20.0 * std::cos(t));
        EXPECT_NEAR(arc.front().x0, px(40.0f - dx), 2e-3f);
        EXPECT_NEAR(arc.front().y0, py(dz), 2e-3f);
        EXPECT_NEAR(arc.back().x1, px(40.0f + dx), 2e-3f);
        // The lowest point is the refractor below the position.
        EXPECT_TRUE(has_segment(arc, arc[9].x0, arc[9].y0, px(40), py(20), 1e-3f));
        EXPECT_TRUE(coloured(0).empty()) << "no refractor line";
    }
}

TEST_F(CompositePlots, ElevationLinesInTheGridColourOrBlackOverTheFill) {
    for (bool fill : {false, true}) {
        restart_journal();
        display_flags.LCFill = fill;
        display_flags.KGRID = 6;
        DDSECTION s = one_refractor();
        // Level ground at 30 makes each refractor elevation 30 minus its depth, for example 30 -
        // 12 = 18 at x = 20.
        const LAYERMODEL m = model_with_topography({0.0f, 80.0f}, {30.0f, 30.0f});
        AXISREC a = panel(-10.0f, 10.0f);
        int status = 7;
        PLOTELEVATIONC(a, s, status, m);
        // Only the fill writes the status: 0 when it has run, otherwise the 7 set above.
        EXPECT_EQ(status, fill ? 0 : 7);
        const auto y = [](float z) { return py(z, -10.0f, 10.0f); };
        // Over the fill the lines are drawn in colour 0, and without it in the grid colour set
        // above.
        const std::vector<Segment> lines = coloured(fill ? 0 : 6);
        EXPECT_TRUE(has_segment(lines, px(0), y(30), px(20), y(30), 1e-3f)) << fill;       // surface
        EXPECT_TRUE(has_segment(lines, px(0), y(20), px(20), y(18), 1e-3f)) << fill;       // 30 - depth
        EXPECT_FALSE(has_segment(lines, px(20), y(18), px(60), y(14), 1e-3f)) << fill;     // gap at the null
    }
}

TEST_F(CompositePlots, ErrorBarsHeldWithinTheBox) {
    struct Case {
        float ystart, ystep, y, e;
        float upper, lower;  // expected ends, graph units
    };
    // Reversed 0..40 downwards (start 40, step -10) and upright -40..0.
    const Case cases[] = {{40.0f, -10.0f, 5.0f, 10.0f, 0.0f, 15.0f},    // up to the top edge (0)
                          {40.0f, -10.0f, 20.0f, 2.0f, 18.0f, 22.0f},
                          {-40.0f, 10.0f, -35.0f, 20.0f, -15.0f, -40.0f}};  // down to the bottom edge
    // The ends are y - e and y + e, cut at the axis limits: 5 and 10 give -5 to 15, held to 0 to
    // 15, and -35 and 20 give -55 to -15, held to -40 to -15.
    for (const Case& c : cases) {
        restart_journal();
        AXISREC a = panel(c.ystart, c.ystep);
        FINDAS(a);
        PLOTXY(a.XORIG, a.YORIG, -3, a);
        SET_COL(9);
        // The second point has an error of 0 and gets no bar, so one segment is expected from two
        // points.
        const float x[2] = {30.0f, 50.0f}, y[2] = {c.y, c.y}, e[2] = {c.e, 0.0f};
        EBARS(x, y, e, 2, a);
        const std::vector<Segment> bars = coloured(9);
        ASSERT_EQ(bars.size(), 1u) << c.y;
        EXPECT_TRUE(joins(bars[0], px(30), py(c.upper, c.ystart, c.ystep), px(30), py(c.lower, c.ystart, c.ystep),
                          1e-3f))
            << c.y;
    }
}

TEST_F(CompositePlots, LabelsThroughTheServicesAndFaults) {
    display_flags.LCFill = false;
    display_flags.LVLabels = true;
    display_flags.IModelDisplay = 5;
    int asked = 0;
    // The hook holds a reference to a local variable, so it may be called only while this test
    // runs. If the plot never calls it, asked stays 0.
    grm_services().DRAWLABELS = [&](int kind, AXISREC&) { asked = kind; };
    DDSECTION s = one_refractor();
    const LAYERMODEL m = model_with_faults({50.0f});
    AXISREC a = panel();
    int status = 0;
    PLOTDEPTHC(a, s, m, status);
    EXPECT_EQ(asked, 5);
    // The fault line runs the full height of the panel, from 40 at the bottom to 0 at the top.
    EXPECT_TRUE(has_segment(coloured(display_flags.KFAULT), px(50), py(40), px(50), py(0), 1e-3f));
}

TEST_F(CompositePlots, MainWindowPanesDrawTheCompositeViews) {
    // Velocity instead of data above, each composite section below.
    PICKFILE pf;
    pf.NSHOTS = 1;
    pf.SHOTS.resize(1);
    DDSECTION s = one_refractor();
    LAYERMODEL m;
    // The velocity axis starts at 4000 and falls by 1000 a division, while the elevation axis
    // rises from -40.
    AXISREC td = panel(), d = panel(), e = panel(-40.0f, 10.0f), tt = panel(), tv = panel(4000.0f, -1000.0f), bd = panel();
    struct Case {
        int model_display;
        const char* caption;
    };
    for (const Case& c : {Case{4, "Time Depth (ms)"}, Case{5, "Depth (m)"}, Case{6, "Elevation (m)"}}) {
        restart_journal();
        // The value 6 puts the velocity section in the upper pane, and the model display of 4, 5
        // or 6 picks the composite section below it.
        display_flags.IDataDisplay = 6;
        display_flags.IModelDisplay = c.model_display;
        display_flags.LCFill = true;
        REDISPLAY(pf, m, s, td, d, e, tt, tv, bd, false);
        // The velocity section's axis caption and the colour bar's beside the section below.
        EXPECT_EQ(count_text("Velocity (m/sec)"), 2) << c.caption;
        EXPECT_EQ(count_text(c.caption), 1) << c.caption;
        // Both rasters belong to the lower section, its fill and its colour bar, since the
        // velocity section draws none.
        EXPECT_EQ(drawn("raster").size(), 2u) << c.caption;
    }
}

}  // namespace
}  // namespace tv::test
