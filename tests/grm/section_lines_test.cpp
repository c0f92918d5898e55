// The segment highlight, the colour test panel, the two-point velocity line
// and the section readout.

#include <gtest/gtest.h>

#include "grm/fault_lines.h"
#include "grm/section_readout.h"
#include "grm/two_point_line.h"
#include "tests/grm/section_fixture.h"

namespace tv::test {
namespace {

using SectionLines = SectionPlot;

TEST_F(SectionLines, HighlightInExclusiveOrRestoresThePicture) {
    TDRESULTS r = results_with(1, 1);
    // Segment k goes from time-depth 5k at x 0 to 5k + 10 at x 80, so segment 3 runs from 15 to
    // 25, the line expected below. The sixth segment has no points.
    for (int k = 1; k <= 5; ++k) add_segment(r, segment(1, {0, 80}, {5.0f * k, 5.0f * k + 10}, 2000.0f));
    add_segment(r, segment(1, {}, {}, 2000.0f));
    AXISREC a = panel();
    FINDAS(a);
    const std::vector<int> before = t::surface_pixels(0);
    LIGHTSEGMENT(r, 3, a);
    LIGHTSEGMENT(r, 5, a);
    std::vector<Segment> lit = segments();
    ASSERT_EQ(lit.size(), 2u);
    for (const Segment& s : lit) {
        EXPECT_EQ(s.colour, 1);
        EXPECT_EQ(s.mode, 1);
    }
    EXPECT_TRUE(joins(lit[0], px(0), py(15), px(80), py(25), 1e-3f));
    EXPECT_NE(t::surface_pixels(0), before);
    // Drawing the same lines again in exclusive-or flips the same pixels back, so the repeat must
    // use the same segments and axes as the first pass.
    LIGHTSEGMENT(r, 3, a);
    LIGHTSEGMENT(r, 5, a);
    EXPECT_EQ(t::surface_pixels(0), before);
    // No points: nothing drawn, and the drawing mode back to normal.
    restart_journal();
    LIGHTSEGMENT(r, 6, a);
    EXPECT_TRUE(segments().empty());
    EXPECT_FALSE(L_XOR());
    // An exclusive-or caller keeps its mode.
    XOR_ON();
    LIGHTSEGMENT(r, 6, a);
    EXPECT_TRUE(L_XOR());
    XOR_OFF();
}

TEST_F(SectionLines, ColourTestPanel) {
    t::answer_message_box(1);
    PLOTCOLORS();
    const std::vector<t::DrawPrimitive> words = drawn("text");
    ASSERT_EQ(words.size(), 17u);
    for (int c = 0; c <= 16; ++c) {
        EXPECT_EQ(words[static_cast<std::size_t>(c)].text, "TEST");
        // The seventeenth word is journalled in 15 like the sixteenth, so the last two words of
        // the panel share a colour.
        EXPECT_EQ(words[static_cast<std::size_t>(c)].colour, c == 16 ? 15 : c);
    }
    ASSERT_FALSE(t::modal_log().empty());
    EXPECT_EQ(t::modal_log().back().text, "X");
}

TEST_F(SectionLines, TwoPointLineAndItsStatus) {
    struct Case {
        float x1, y1, x2, y2;
        const char* text;
        float velocity;
    };
    // Velocity is distance over time, with milliseconds turned into seconds: 200 / 40 * 1000 =
    // 5000. The order of the points does not matter, since both differences change sign together.
    // Equal times leave nothing to divide by, so the text is a dash and the value 0.
    const Case cases[] = {{100, 20, 300, 60, "Vel:  5000.0", 5000.0f},
                          {300, 60, 100, 20, "Vel:  5000.0", 5000.0f},
                          {100, 20, 300, 20, "Vel: \xE2\x80\x93", 0.0f}};
    int pair = -1;
    WindowOpenChild(pair, WIN_FLAGS_CHILD, -1, -1, 400, 300, "Pair");
    ASSERT_GT(pair, 0);
    const int widths[6] = {1500, 1500, 1500, 1500, 1500, 2500};
    WindowStatusBarParts(6, widths);
    PLOTXY(1.0f, 0.0f, 1);
    t::start_journal(pair);
    for (const Case& c : cases) {
        reset_two_point_line();
        TwoPointLine& l = two_point_line;
        l.X1 = c.x1;
        l.Y1 = c.y1;
        l.X2 = c.x2;
        l.Y2 = c.y2;
        l.DRAWAXES = panel(0.0f, 20.0f);
        // Steps of 50 widen x to 0..400 and y runs 0..80, so both points lie inside the graph. The
        // velocity axis reaches 6000, above the 5000 to be drawn.
        l.DRAWAXES.XSTEP = 50.0f;
        FINDAS(l.DRAWAXES);
        l.VELAXES = panel(0.0f, 1500.0f);
        FINDAS(l.VELAXES);
        restart_journal();
        t::start_journal(pair);
        WindowSelect(pair);
        SET_COL(13);
        const std::vector<int> main_before = t::surface_pixels(0);
        const std::vector<int> pair_before = t::surface_pixels(pair);
        PLTCTS(pair);
        EXPECT_EQ(l.STATUS, c.text);
        EXPECT_FLOAT_EQ(l.VELOCITY, c.velocity);
        EXPECT_EQ(t::status_texts(pair).at(4), c.text);
        EXPECT_EQ(WInfoWindow(10), pair);
        // Equal times give no velocity, so the level line shows in the pair window but adds
        // nothing to the velocity panel in window 0.
        const bool level = c.y1 == c.y2;
        EXPECT_EQ(segments_of(t::journal(0)).size(), level ? 0u : 1u) << "velocity-panel line";
        EXPECT_EQ(segments_of(t::journal(pair)).size(), 1u);
        for (const Segment& s : segments_of(t::journal(pair))) EXPECT_EQ(s.mode, 1);
        // A second call with unchanged points removes what the first drew in both windows. A line
        // that moves must therefore be erased with its old points before new ones are set.
        PLTCTS(pair);
        EXPECT_EQ(t::surface_pixels(0), main_before);
        EXPECT_EQ(t::surface_pixels(pair), pair_before);
    }
    // The main window's line: window 0 only, its own status text.
    WindowSelect(0);
    WindowStatusBarParts(6, widths);
    restart_journal();
    // The points are still those of the last case, (100, 20) and (300, 20). Raising Y2 to 60 gives
    // 200 over 40 ms, so 5000 again.
    two_point_line.Y2 = 60.0f;
    PLTCTSMAIN();
    EXPECT_EQ(two_point_line.STATUSMAIN, "Vel:  5000.0");
    EXPECT_EQ(t::status_texts(0).at(4), "Vel:  5000.0");
    EXPECT_EQ(segments().size(), 1u);
    EXPECT_FALSE(L_XOR());
    WindowCloseChild(pair);
}

class SectionReadout : public ::testing::Test {
protected:
    // Positions 0, 10, 20; interface 1 at depth 5 (time-depth 3), interface 2
    // at 15 (time-depth 9); layer velocities 500, 2000, 4000.
    static DDSECTION section() {
        DDSECTION s = section_of(2, 3, 0.0f, 10.0f);
        set_column(s.DDDPTH, 1, {5, 5, 5});
        set_column(s.DDDPTH, 2, {15, 15, 15});
        set_column(s.DDTD, 1, {3, 3, 3});
        set_column(s.DDTD, 2, {9, 9, 9});
        // Velocity column k + 1 belongs to layer k: column 1 lies above interface 1 and column 3
        // below interface 2. Rows differ by 10, so a result also tells which position was taken.
        set_column(s.DDVEL, 1, {500, 510, 520});
        set_column(s.DDVEL, 2, {2000, 2010, 2020});
        set_column(s.DDVEL, 3, {4000, 4010, 4020});
        return s;
    }
};

TEST_F(SectionReadout, LookupAndLabels) {
    const LAYERMODEL flat;
    const LAYERMODEL topo = model_with_topography({0, 20}, {100, 100});
    struct Case {
        const char* what;
        float x, y;
        int view;
        bool topography;
        bool found;
        int layer;
        float velocity;
    };
    // The layer is the number of interfaces at or above the point, so depth 5 on interface 1
    // already gives layer 1. The view picks what y is compared with: 4 is layer 1 against
    // time-depths 3 and 9, but would be layer 0 against depths 5 and 15. Under topography at 100,
    // elevation 90 is depth 10.
    const Case cases[] = {
        {"left of the section", -1.0f, 8.0f, 2, false, false, 0, 0},
        {"above the first interface", 10.0f, 2.0f, 2, false, true, 0, 510},
        {"below both", 10.0f, 20.0f, 2, false, true, 2, 4010},
        {"on an interface", 0.0f, 5.0f, 2, false, true, 1, 2000},
        {"time-depth view", 20.0f, 4.0f, 1, false, true, 1, 2020},
        {"10 below the topography", 20.0f, 90.0f, 3, true, true, 1, 2020},
        {"above the topography", 20.0f, 101.0f, 3, true, false, 0, 0},
        {"elevation without topography", 20.0f, 6.0f, 3, false, true, 1, 2020},
        {"two equally near positions: the first", 5.0f, 20.0f, 2, false, true, 2, 4000},
    };
    const DDSECTION s = section();
    for (const Case& c : cases) {
        // -7 is neither a layer nor a velocity used here, so a found case that leaves an argument
        // unset fails.
        int layer = -7;
        float v = -7.0f;
        EXPECT_EQ(section_lookup(c.x, c.y, c.topography ? topo : flat, s, c.view, layer, v), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_EQ(layer, c.layer) << c.what;
        EXPECT_EQ(v, c.velocity) << c.what;
    }
    struct Label {
        float v;
        const char* units;
        const char* text;
    };
    // The velocity is rounded to a whole number and the units lose their brackets. Zero or less
    // gives an empty text.
    for (const Label& l : {Label{2000.4f, "(ft)", "2000 ft/S"}, Label{1500.0f, "(m)", "1500 m/S"},
                           Label{0.0f, "(m)", ""}, Label{-3.0f, "(m)", ""}}) {
        EXPECT_EQ(section_velocity_label(l.v, l.units), l.text);
    }
    std::string label = "old";
    int layer = 0;
    float v = 0.0f;
    TDEVELOCITY(30.0f, 5.0f, label, flat, s, layer, v, "(m)", 2);  // outside the section
    EXPECT_EQ(label, "");
    EXPECT_EQ(v, 0.0f);
    TDEVELOCITY(10.0f, 6.0f, label, flat, s, layer, v, "(m)", 2);
    EXPECT_EQ(label, "2010 m/S");
    EXPECT_EQ(layer, 1);
}

TEST_F(SectionReadout, MouseReadoutInTheStatusBar) {
    // The fixture opens no window, so this test starts its own with a six-part status bar and has
    // to close it at the end.
    t::start();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    const int widths[6] = {1500, 1500, 1500, 1500, 1500, 2500};
    WindowStatusBarParts(6, widths);
    DDSECTION s = section();
    const LAYERMODEL flat;
    // Axes: page x 1..9 for 0..40, y 1..4 for depth 20..0.
    AXISREC a;
    a.XORIG = a.YORIG = 1.0f;
    a.XLEN = 2.0f;
    a.XSTEP = 10.0f;
    a.NX = 4;
    a.YLEN = 1.5f;
    a.YSTART = 20.0f;
    a.YSTEP = -10.0f;
    a.NY = 2;
    FINDAS(a);
    // Mouse positions run to 10000 each way over a page of 10 by 8 units, with y counted from the
    // top. Distance 10 at depth 8 is page point (3, 2.8), so about 3000 and 10000 - 2.8 * 1250 =
    // 6500.
    const auto mx = [](float x) { return static_cast<int>((1.0f + x / 5.0f) * 1000.0f); };
    const auto my = [](float d) { return static_cast<int>(10000.0f - (1.0f + (20.0f - d) * 0.15f) * 1250.0f); };
    int layer = 0;
    float v = 0.0f;
    TDEODOM(mx(10.0f), my(8.0f), flat, s, a, layer, v, 2);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(v, 2010.0f);
    std::vector<std::string> parts = t::status_texts(0);
    EXPECT_EQ(parts[0], "    1: Layer");
    EXPECT_EQ(parts[1], "  2010.: Velocity");
    EXPECT_EQ(parts[2].rfind("Dist: ", 0), 0u);
    EXPECT_EQ(parts[3].rfind("Depth: ", 0), 0u);
    // Inside the graph, right of the section: no layer, the old texts stay.
    TDEODOM(mx(30.0f), my(8.0f), flat, s, a, layer, v, 2);
    // No layer is -1, because 0 already means the layer above the first interface.
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(v, 0.0f);
    parts = t::status_texts(0);
    EXPECT_EQ(parts[0], "    1: Layer");
    EXPECT_EQ(parts[2], "Dist:    30.00");
    // Outside the graph: nothing touched.
    TDEODOM(mx(60.0f), my(8.0f), flat, s, a, layer, v, 2);
    EXPECT_EQ(t::status_texts(0)[2], "Dist:    30.00");
    // Without a section parts 1 and 2 are cleared.
    s.LPRESENT = false;
    TDEODOM(mx(10.0f), my(8.0f), flat, s, a, layer, v, 2);
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(t::status_texts(0)[0], "");
    EXPECT_EQ(t::status_texts(0)[1], "");
    WindowClose();
}

}  // namespace
}  // namespace tv::test
