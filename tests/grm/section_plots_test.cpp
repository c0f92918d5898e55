// The plain section plots of the GRM window, through the drawing journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grm/section_plots.h"
#include "tests/grm/section_fixture.h"

namespace tv::test {
namespace {

using SectionPlots = SectionPlot;

// Index of the first journal segment joining the two page points, or -1.
int index_of(const std::vector<Segment>& segs, float ax, float ay, float bx, float by) {
    // Journal order is drawing order, so comparing two returned indices tells which line was drawn
    // first.
    for (std::size_t i = 0; i < segs.size(); ++i)
        if (joins(segs[i], ax, ay, bx, by, 1e-3f)) return static_cast<int>(i);
    return -1;
}

TEST_F(SectionPlots, TimeDepthColumnsSegmentsAndFaultsInOrder) {
    // Twelve layers: columns 1..13. Column 1 (direct arrivals, 0 at 0) is left
    // out; columns 2.. get 11, 10, 7, 6, 5, 4, 3, 2, 1, 0, and column 12 (-1)
    // keeps 0. One row each at x = 5 L, time-depth L.
    TDRESULTS r = results_with(12, 3, 1.0f);
    add_flat(r, 1, 0.0f, 0.0f, 500.0f, 0.0f, 0.0f);
    // With the spacing of 1 the bar of a row runs from x - 1 to x + 1, which the searches below
    // rely on.
    for (int col = 2; col <= 13; ++col) add_flat(r, col, 0, 0, 0, 5.0f * col, static_cast<float>(col));
    // Column 2: a masked row, then a row at exactly 1.0e10 (not drawn), then 9.99e9 (drawn).
    r.LMASKFLAT(1, 2) = true;
    // These become rows 2 and 3 of column 2 and fill the three rows per column asked for above.
    // The limit itself counts as no time-depth, while a value just under it is still drawn.
    add_flat(r, 2, 0, 0, 0, 30.0f, 1.0e10f);
    add_flat(r, 2, 0, 0, 0, 35.0f, 9.99e9f);
    TDSEGMENT masked = segment(1, {10, 20}, {5, 5}, 2000.0f, 8);
    masked.MASKED = true;
    add_segment(r, segment(1, {10, 30}, {15, 25}, 2000.0f, 8));
    add_segment(r, masked);
    const LAYERMODEL m = model_with_faults({40.0f});
    AXISREC a = panel();
    // The odd start value shows that PLOTTIMEDEPTH leaves the status alone here, unlike
    // PLOTELEVATION, which sets it to 0.
    int status = 7;
    PLOTTIMEDEPTH(a, r, m, status);
    EXPECT_EQ(status, 7);

    const std::vector<Segment> segs = segments();
    struct Bar {
        int col;
        int colour;
    };
    // From column 4 to 11 the colour is 11 less the column: 7 for column 4, 0 for column 11.
    // Columns 12 and 13 would go negative and show 0 instead.
    const Bar bars[] = {{3, 10}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {8, 3}, {9, 2}, {10, 1}, {11, 0}, {12, 0}, {13, 0}};
    for (const Bar& b : bars) {
        const float x = 5.0f * b.col, t = static_cast<float>(b.col);
        const int at = index_of(segs, px(x - 1), py(t), px(x + 1), py(t));
        ASSERT_GE(at, 0) << "column " << b.col;
        EXPECT_EQ(segs[static_cast<std::size_t>(at)].colour, b.colour) << "column " << b.col;
    }
    // Column 2: the masked row in 13; 1.0e10 left out; 9.99e9 drawn in 11.
    const int masked_row = index_of(segs, px(9), py(2), px(11), py(2));
    ASSERT_GE(masked_row, 0);
    EXPECT_EQ(segs[static_cast<std::size_t>(masked_row)].colour, 13);
    EXPECT_LT(index_of(segs, px(29), py(1.0e10f), px(31), py(1.0e10f)), 0);
    // (the bar lies far off the panel: the pen moves do not clip)
    const std::vector<Segment> far = coloured(11);
    // Among the layer columns only column 2 uses colour 11. Its first row went to 13 and its
    // second was left out, so the single line here is the 9.99e9 bar at x 34 to 36.
    ASSERT_EQ(far.size(), 1u);
    EXPECT_TRUE(near(far[0].x0, px(34), 1e-3f) && near(far[0].x1, px(36), 1e-3f));
    // The bar lies near -7.5e8 on the page, where a float cannot resolve 1e-3, so its height is
    // only bounded and not compared.
    EXPECT_LT(far[0].y0, -1.0e8f);
    // Nothing at time-depth 0 around 0: the direct-arrival column is not drawn.
    EXPECT_LT(index_of(segs, px(-1), py(0), px(1), py(0)), 0);
    // Segments in their colour and record order, the masked one in 13, then bars, then the fault.
    const int first = index_of(segs, px(10), py(15), px(30), py(25));
    const int second = index_of(segs, px(10), py(5), px(20), py(5));
    const int fault = index_of(segs, px(40), py(40), px(40), py(0));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(fault, 0);
    EXPECT_EQ(segs[static_cast<std::size_t>(first)].colour, 8);
    EXPECT_EQ(segs[static_cast<std::size_t>(second)].colour, 13);
    EXPECT_LT(first, second);
    EXPECT_LT(second, masked_row);
    EXPECT_LT(masked_row, fault);
    EXPECT_EQ(segs[static_cast<std::size_t>(fault)].colour, display_flags.KFAULT);
    // The white area comes before everything.
    const auto& j = t::journal(0);
    const auto fill = std::find_if(j.begin(), j.end(), [](const t::DrawPrimitive& p) { return p.kind == "trapezium"; });
    ASSERT_NE(fill, j.end());
    EXPECT_EQ(fill->colour, 15);
    const auto line = std::find_if(j.begin(), j.end(), [](const t::DrawPrimitive& p) { return p.kind == "line"; });
    EXPECT_LT(fill - j.begin(), line - j.begin());
}

TEST_F(SectionPlots, VelocityPiecesAndSingleShotLines) {
    TDRESULTS r = results_with(1, 2);
    add_flat(r, 1, 0.0f, 20.0f, 500.0f, 0.0f, 0.0f);       // surface velocity, colour 12
    add_flat(r, 2, 30.0f, 60.0f, 2500.0f, 30.0f, 10.0f);   // refractor, colour 11
    add_flat(r, 2, 30.0f, 60.0f, 1.0e10f, 30.0f, 10.0f);   // no velocity
    TDSEGMENT two = segment(1, {10, 20, 30, 40}, {1, 1, 1, 1}, 0.0f, 8);
    two.NVELS = 2;
    two.VEL = {1500.0f, 3000.0f};
    // Piece bounds count points from 1 and include both ends: points 1 to 2 carry 1500 over 10..20
    // and points 3 to 4 carry 3000 over 30..40. The stretch 20..30 belongs to neither piece.
    two.IVFIRST = {1, 3};
    two.IVLAST = {2, 4};
    TDSEGMENT none = segment(1, {50, 60}, {1, 1}, 3500.0f, 6);
    // VEL still holds 3500, so this checks that the count, not the size of the vector, decides how
    // many pieces are drawn.
    none.NVELS = 0;
    add_segment(r, two);
    add_segment(r, none);
    AXISREC a = panel(4000.0f, -1000.0f);
    int status = 0;
    PLOTVELOCITY(a, r, status);
    const auto y = [](float v) { return py(v, 4000.0f, -1000.0f); };
    const std::vector<Segment> segs = segments();
    struct Line {
        float x0, x1, v;
        int colour;
    };
    for (const Line& l : {Line{10, 20, 1500, 8}, Line{30, 40, 3000, 8}, Line{0, 20, 500, 12}, Line{30, 60, 2500, 11}}) {
        const int at = index_of(segs, px(l.x0), y(l.v), px(l.x1), y(l.v));
        ASSERT_GE(at, 0) << l.v;
        EXPECT_EQ(segs[static_cast<std::size_t>(at)].colour, l.colour) << l.v;
    }
    EXPECT_TRUE(coloured(6).empty());  // NVELS 0 draws nothing
}

TEST_F(SectionPlots, CaptionsTakeTheUnitsAsEachPlotDoes) {
    enum Plot { TimeDepth, Velocity, Depth, Elevation };
    struct Case {
        Plot plot;
        const char* units;
        const char* vertical_in;  // "" keeps the start caption
        const char* vertical;
        const char* horizontal;
    };
    // A (m) in a depth, elevation or velocity caption gives way to the current units, so Speed (m)
    // turns into Speed (ft), and a caption without units stays as it is. The time-depth caption is
    // not converted: Delay (m) survives a plot in feet.
    const Case cases[] = {
        {TimeDepth, "(ft)", "", "Time Depth (ms)", "Distance (ft)"},
        {TimeDepth, "(ft)", "Delay (m)", "Delay (m)", "Distance (ft)"},
        {Velocity, "(ft)", "", "Velocity (ft/sec)", "Distance (ft)"},
        {Velocity, "(m)", "", "Velocity (m/sec)", "Distance (m)"},
        {Velocity, "(ft)", "Speed (m)", "Speed (ft)", "Distance (ft)"},
        {Depth, "(ft)", "", "Depth (ft)", "Distance (ft)"},
        {Elevation, "(ft)", "", "Elevation (ft)", "Distance (ft)"},
        {Depth, "(m)", "Below ground", "Below ground", "Distance (m)"},
        // An unprintable character of the units becomes a blank in the
        // time-depth and velocity plots only.
        {Velocity, "(ft)\x01", "", "Velocity (ft/sec)", "Distance (ft)"},
        {Depth, "(ft)\x01", "", "Depth (ft)\x01", "Distance (ft)\x01"},
    };
    for (const Case& c : cases) {
        // The reset has to come before the units and the caption are set, because it puts
        // plot_units back to (m). It also keeps a caption set by one case from reaching the next.
        reset_records();
        restart_journal();
        plot_units = c.units;
        std::string* caption = c.plot == TimeDepth  ? &display_flags.CLTDEPTH
                               : c.plot == Velocity ? &display_flags.CLVELO
                               : c.plot == Depth    ? &display_flags.CLDEPTH
                                                    : &display_flags.CLELEV;
        if (*c.vertical_in) *caption = c.vertical_in;
        TDRESULTS r = results_with(1, 1);
        LAYERMODEL m;
        AXISREC a = panel();
        a.LRIGHT = true;
        int status = 0;
        switch (c.plot) {
        case TimeDepth: PLOTTIMEDEPTH(a, r, m, status); break;
        case Velocity: PLOTVELOCITY(a, r, status); break;
        case Depth: PLOTDEPTH(a, r, m, status); break;
        case Elevation: PLOTELEVATION(a, r, status, m); break;
        }
        const std::vector<std::string> all = texts();
        // The vertical caption appears twice because LRIGHT adds the right axis to the left one
        // that panel() sets. The last plot of this test, without LRIGHT, expects it once.
        EXPECT_EQ(std::count(all.begin(), all.end(), c.vertical), 2) << c.vertical;
        EXPECT_EQ(std::count(all.begin(), all.end(), c.horizontal), 1) << c.horizontal;
    }
    // Without the bottom axis there is no distance caption.
    reset_records();
    restart_journal();
    TDRESULTS r = results_with(1, 1);
    LAYERMODEL m;
    AXISREC a = panel();
    a.LBOTTOM = false;
    int status = 0;
    PLOTDEPTH(a, r, m, status);
    const std::vector<std::string> all = texts();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Distance (m)"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Depth (m)"), 1);
}

TEST_F(SectionPlots, DepthsBreakAtNulls) {
    TDRESULTS r = results_with(1, 1);
    TDSEGMENT s = segment(1, {10, 20, 30, 40}, {1, 1, 1, 1}, 2000.0f, 8);
    // segment() fills DEP with nulls, so the depths must be given here. The null at 30 ends the
    // line from 10 to 20 and leaves the point at 40 without a neighbour to join, so one line
    // remains.
    s.DEP = {10.0f, 12.0f, kNull, 14.0f};
    add_segment(r, s);
    LAYERMODEL m;
    AXISREC a = panel();
    int status = 0;
    PLOTDEPTH(a, r, m, status);
    const std::vector<Segment> segs = coloured(8);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_TRUE(joins(segs[0], px(10), py(10), px(20), py(12), 1e-3f));
}

TEST_F(SectionPlots, ElevationsUnderTheTopographyAndTheGrid) {
    struct Case {
        bool topography;
        int kgrid;
        std::vector<int> boundary_colours;
    };
    // Boundary b takes colour KGRID + b, held at 15: a KGRID of 2 gives 3, 4 and 5, while 14 gives
    // 15 and then 16 and 17 cut back to 15.
    for (const Case& c : {Case{false, 2, {3, 4, 5}}, Case{true, 14, {15, 15, 15}}}) {
        reset_records();
        restart_journal();
        display_flags.KGRID = c.kgrid;
        // PLOTELEVATION takes no grid argument and reads this shared record, which is why each
        // case clears it first and fills it before the call.
        GRMGRID& g = grm_grid;
        g.NXGRM = 2;
        g.NLGRM = 3;
        g.XGRM = {0.0f, 80.0f};
        g.ZGRM.resize(2, 3);
        for (int b = 1; b <= 3; ++b) g.ZGRM(1, b) = g.ZGRM(2, b) = -10.0f * b;
        g.VGRM.resize(2, 3);
        TDRESULTS r = results_with(1, 1);
        TDSEGMENT s = segment(1, {10, 20, 30, 40}, {1, 1, 1, 1}, 2000.0f, 8);
        s.DEP = {5.0f, 6.0f, kNull, 7.0f};
        add_segment(r, s);
        const LAYERMODEL m = c.topography ? model_with_topography({0.0f, 80.0f}, {20.0f, 20.0f}) : LAYERMODEL{};
        // Four steps of 20 from -40 reach 40, which leaves room for the topography at 20 and the
        // lowest boundary at -30.
        AXISREC a = panel(-40.0f, 20.0f);
        int status = 9;
        PLOTELEVATION(a, r, status, m);
        EXPECT_EQ(status, 0);
        const auto y = [](float z) { return py(z, -40.0f, 20.0f); };
        // Depths are taken down from the surface: depth 5 plots at 15 under the topography at 20,
        // and at -5 when there is none and the surface is 0.
        const float surface = c.topography ? 20.0f : 0.0f;
        const std::vector<Segment> segs = segments();
        const int first = index_of(segs, px(10), y(surface - 5.0f), px(20), y(surface - 6.0f));
        ASSERT_GE(first, 0);
        EXPECT_EQ(segs[static_cast<std::size_t>(first)].colour, 8);
        // The null depth is a gap: nothing from 20 or to 40 at that point.
        EXPECT_EQ(coloured(8).size(), 1u);
        const int topo = index_of(segs, px(0), y(20.0f), px(80), y(20.0f));
        if (c.topography) {
            ASSERT_GE(topo, 0);
            EXPECT_EQ(segs[static_cast<std::size_t>(topo)].colour, display_flags.KELEV);
            EXPECT_LT(topo, first);
        } else {
            EXPECT_LT(topo, 0);
        }
        // ZGRM holds elevations, not depths, so the boundaries are looked for at -10, -20 and -30
        // with and without the topography.
        for (int b = 1; b <= 3; ++b) {
            const int at = index_of(segs, px(0), y(-10.0f * b), px(80), y(-10.0f * b));
            ASSERT_GE(at, 0) << b;
            EXPECT_EQ(segs[static_cast<std::size_t>(at)].colour, c.boundary_colours[static_cast<std::size_t>(b - 1)])
                << b;
        }
    }
}

}  // namespace
}  // namespace tv::test
