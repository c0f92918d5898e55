// The fault lines across a graph and the velocity colour bar beside a plot.

#include <gtest/gtest.h>

#include <cmath>

#include "grm/colour_bar.h"
#include "grm/fault_lines.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/velocity_colours.h"
#include "model/layer_model.h"
#include "tests/library/plotter_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// Fixture for tests that call a plotting routine and then check the segments, texts and rasters it
// left in the journal. The display records and velocity colours are shared state that the tests
// overwrite, so they are reset both before and after each test.
class ColourBar : public PlotWindow {
protected:
    void SetUp() override {
        PlotWindow::SetUp();
        tv::reset_display_records();
        tv::reset_velocity_colours();
        start_screen();
        // Restarting the journal last means a test sees only what it draws itself, not anything
        // recorded while the screen was started.
        restart_journal();
    }
    void TearDown() override {
        tv::reset_display_records();
        tv::reset_velocity_colours();
        PlotWindow::TearDown();
    }
    // A box 6 x 3 plot units at (1, 2): x 0..60, y 0..30 in three divisions.
    static AXISREC box() {
        AXISREC a;
        a.XORIG = 1.0f;
        a.YORIG = 2.0f;
        // Lengths and steps are per division: with 1 unit and a step of 10, x = 30 lies at 1 + 30
        // / 10 = 4 units.
        a.XLEN = 1.0f;
        a.YLEN = 1.0f;
        a.XSTEP = 10.0f;
        a.NX = 6;
        a.YSTEP = 10.0f;
        a.NY = 3;
        a.KXDEC = a.KYDEC = 1;
        // FINDAS works from the fields set above, so a test that changes YLEN afterwards calls it
        // again.
        FINDAS(a);
        return a;
    }
    static t::DrawPrimitive raster() {
        for (const auto& p : t::journal(0))
            if (p.kind == "raster") return p;
        // Without a raster the result has no values, and the size ASSERT in the calling test stops
        // it before any indexing.
        return {};
    }
};

TEST_F(ColourBar, FaultLinesWithinTheRangeOnly) {
    AXISREC a = box();
    PLOTXY(a.XORIG, a.YORIG, -3, a);
    LAYERMODEL m;
    SET_COL(5);
    // A model without faults draws nothing and leaves the current colour at 5.
    MARKLINES(m, a);
    EXPECT_TRUE(t::journal(0).empty());
    int colour = 0;
    GET_COL(colour);
    EXPECT_EQ(colour, 5);
    m.NFAULTS = 4;
    m.MAXFAULTS = 4;
    // Both ends of the axis count as inside: 0, 30 and 60 are drawn, 60.001 is not, which leaves
    // three lines.
    m.FAULTPOS = {0.0f, 30.0f, 60.0f, 60.001f};
    MARKLINES(m, a);
    const std::vector<Segment> segs = segments();
    ASSERT_EQ(segs.size(), 3u);
    for (const Segment& s : segs) {
        EXPECT_EQ(s.colour, display_flags.KFAULT);
        EXPECT_NEAR(std::fabs(s.y1 - s.y0), 3.0f, 1e-4f);
    }
    // The fault at 60 stands at 1 + 60 / 10 = 7 units and spans the box from 2 to 2 + 3 = 5.
    EXPECT_TRUE(has_segment(segs, 7.0f, 2.0f, 7.0f, 5.0f));
}

TEST_F(ColourBar, AsHighAsTheBoxWithBandsInOrder) {
    struct Case {
        float vmin, vmax;
        bool reverse;
    };
    for (const Case& c : {Case{0, 20000, false}, Case{0, 20000, true}, Case{1234, 5678, false}}) {
        restart_journal();
        VELCOLORMIN = c.vmin;
        VELCOLORMAX = c.vmax;
        display_flags.LBlueToRed = c.reverse;
        AXISREC a = box();
        int ncols = 0;
        PLOTCOLORBAR(VELCOLORMIN, VELCOLORMAX, ncols, 125, 0, false, 0, 0, 4, a);
        // The count goes in as 0 and comes back as the number of columns, which the raster below
        // repeats.
        EXPECT_EQ(ncols, 4);
        const AXISREC& bar = tv::colour_bar_axes();
        EXPECT_NEAR(bar.NY * std::fabs(bar.YLEN), 3.0f, 1e-4f);
        EXPECT_FLOAT_EQ(bar.XORIG, 1.0f + a.XCLIP2);
        const t::DrawPrimitive r = raster();
        // Six leading values (two corners, columns, rows) precede the cells: 6 + 4 x 125 = 506.
        ASSERT_EQ(r.values.size(), 6u + 4u * 125u);
        EXPECT_EQ(r.values[4], 4.0f);
        EXPECT_EQ(r.values[5], 125.0f);
        // Cells are stored row by row, so the last of the 125 rows begins at 6 + 4 x 124 = 502.
        const float first = r.values[6], last = r.values[6 + 4 * 124];
        EXPECT_EQ(first, c.reverse ? 255.0f : 16.0f);
        EXPECT_EQ(last, c.reverse ? 16.0f : 255.0f);
        // The painted stretch runs from the height of vmin to that of vmax.
        EXPECT_NEAR(r.values[1] * 8.0f, bar.YORIG + PLOFY(c.vmin, bar), 1e-3f);
        EXPECT_NEAR(r.values[3] * 8.0f, bar.YORIG + PLOFY(c.vmax, bar), 1e-3f);
    }
}

TEST_F(ColourBar, LabelShrinksOnAShortBarAndTakesTheUnits) {
    struct Case {
        float box_height;
        const char* caption;
        const char* units;
        const char* shown;
    };
    std::vector<float> heights;
    for (const Case& c : {Case{3.0f, "Velocity (m/sec)", "(m)", "Velocity (m/sec)"},
                          Case{1.5f, "Velocity (m/sec)", "(ft)", "Velocity (ft/sec)"},
                          Case{3.0f, "Speed (m)", "(ft)", "Speed (ft)"}}) {
        restart_journal();
        display_flags.CLVELO = c.caption;
        tv::plot_units = c.units;
        AXISREC a = box();
        // The box keeps its three divisions, so a height of 1.5 needs 0.5 units per division.
        a.YLEN = c.box_height / 3.0f;
        FINDAS(a);
        int ncols = 0;
        PLOTCOLORBAR(0.0f, 20000.0f, ncols, 125, 0, false, 0, 0, 4, a);
        const auto texts = primitives_of(t::journal(0), "text");
        bool found = false;
        float height = 0.0f;
        for (const auto& p : texts) {
            if (p.text == c.shown) {
                found = true;
                height = p.values[3];
            }
        }
        // A missing caption would leave a height of 0, so this check is what gives the comparison
        // of heights after the loop its meaning.
        EXPECT_TRUE(found) << c.caption;
        heights.push_back(height);
    }
    // The caption height 0.15 keeps on a bar of 3 units (40 x 0.5 x 0.15 = 3) and halves on one of 1.5.
    EXPECT_NEAR(heights[1], heights[0] / 2.0f, heights[0] * 0.01f);
}

// The label takes the main window's upper-plot caption height and offset
// (not the GRM window's); shrunk to fit a short bar it keeps the place the
// caption height gives it.
TEST_F(ColourBar, LabelTakesTheMainWindowsUpperCaptionSizes) {
    struct Label {
        float x = 0.0f, height = 0.0f;
    };
    auto label = [&](float bar, float height, float offset) {
        restart_journal();
        tv::caption_sizes.C1 = height;
        tv::caption_sizes.O1 = offset;
        tv::caption_sizes.upper_y_height = 0.5f;  // the GRM window's own: not read
        tv::caption_sizes.upper_y_offset = 1.0f;
        AXISREC a = box();
        a.YLEN = bar / 3.0f;
        FINDAS(a);
        int ncols = 0;
        PLOTCOLORBAR(0.0f, 20000.0f, ncols, 125, 0, false, 0, 0, 4, a);
        Label l;
        for (const auto& p : primitives_of(t::journal(0), "text"))
            if (p.text.rfind("Velocity (m/sec)", 0) == 0) l = {p.values[0], p.values[3]};
        EXPECT_GT(l.height, 0.0f) << "no label";
        return l;
    };
    // By the rule 40 x 0.5 x height, captions of 0.1 and 0.2 need 2 and 4 units. Both fit a bar of
    // 5, so neither is shrunk and the height doubles exactly.
    const Label a = label(5.0f, 0.1f, 0.0f);
    const Label twice = label(5.0f, 0.2f, 0.0f);
    const Label moved = label(5.0f, 0.1f, 0.3f);
    EXPECT_NEAR(twice.height, 2.0f * a.height, 0.01f * a.height);
    EXPECT_NEAR(moved.x - a.x, 0.3f, 1e-3f);
    EXPECT_NEAR(moved.height, a.height, 1e-6f);
    // On a bar of 1.5 units both labels shrink to the same height; the larger
    // caption height stands half its difference farther out.
    const Label small = label(1.5f, 0.15f, 0.0f);
    const Label large = label(1.5f, 0.3f, 0.0f);
    EXPECT_NEAR(large.height, small.height, 1e-6f);
    EXPECT_NEAR(large.x - small.x, 0.5f * (0.3f - 0.15f), 1e-3f);
}

TEST_F(ColourBar, NoWidthAndFewRows) {
    AXISREC a = box();
    int ncols = 0;
    VELCOLORMIN = VELCOLORMAX = 3000.0f;
    PLOTCOLORBAR(VELCOLORMIN, VELCOLORMAX, ncols, 125, 0, false, 0, 0, 4, a);
    t::DrawPrimitive r = raster();
    ASSERT_EQ(r.values.size(), 6u + 4u * 125u);
    // With equal limits there is no range to divide, so every cell takes the lowest colour, 16,
    // while the bar still has a height.
    for (std::size_t k = 6; k < r.values.size(); ++k) EXPECT_EQ(r.values[k], 16.0f);
    EXPECT_GT(r.values[3], r.values[1]);
    restart_journal();
    VELCOLORMIN = 0.0f;
    VELCOLORMAX = 100.0f;
    PLOTCOLORBAR(VELCOLORMIN, VELCOLORMAX, ncols, 1, 0, false, 0, 0, 4, a);
    r = raster();
    // One row was asked for but two are drawn: 6 + 4 x 2 = 14 values.
    ASSERT_EQ(r.values.size(), 6u + 4u * 2u);
    EXPECT_EQ(r.values[6], 16.0f);
}

}  // namespace
}  // namespace tv::test
