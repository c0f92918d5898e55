// Data series: pen lifts at turning points, no-data points, symbols, the
// entries of the series plotter, marker plotters, fills and the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "library/axis.h"
#include "library/logical.h"
#include "plotter_fixture.h"

namespace {

using namespace tv::test;

// A graph whose plot units are its values: x 0..10 over 10 units, y 0..8.
AXISREC unit_graph() {
    AXISREC a;
    a.XLEN = a.YLEN = 1;
    a.XSTEP = a.YSTEP = 1;
    a.NX = 10;
    a.NY = 8;
    FINDAS(a);
    return a;
}

class Series : public PlotWindow {
protected:
    AXISREC a = unit_graph();
    void SetUp() override {
        PlotWindow::SetUp();
        start_screen();
        restart_journal();
    }
    void plot_line(const std::vector<float>& x, const std::vector<float>& y) {
        GNPLOT(x.data(), y.data(), static_cast<int>(x.size()), false, a);
    }
};

TEST_F(Series, PenLiftsWhereTheSeriesTurnsBack) {
    struct Case {
        const char* name;
        std::vector<float> x;
        std::vector<std::pair<int, int>> drawn, lifted;  // segments by point numbers (from 0)
    };
    const Case cases[] = {
        {"rightwards, back from the maximum", {0, 1, 2, 3, 2, 1}, {{0, 1}, {1, 2}, {2, 3}, {4, 5}}, {{3, 4}}},
        {"leftwards, back from the minimum", {3, 2, 1, 2}, {{0, 1}, {1, 2}}, {{2, 3}}},
        {"equal x", {1, 2, 2, 3}, {{0, 1}, {2, 3}}, {{1, 2}}},
        {"equal x at the start", {1, 1, 2, 3}, {{0, 1}, {1, 2}, {2, 3}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart_journal();
        std::vector<float> y;
        for (std::size_t i = 0; i < c.x.size(); ++i) y.push_back(1 + 0.5f * static_cast<float>(i));
        plot_line(c.x, y);
        const std::vector<Segment> s = segments();
        EXPECT_EQ(s.size(), c.drawn.size());
        for (auto [i, j] : c.drawn) EXPECT_TRUE(has_segment(s, c.x[i], y[i], c.x[j], y[j])) << i << "-" << j;
        for (auto [i, j] : c.lifted) EXPECT_FALSE(has_segment(s, c.x[i], y[i], c.x[j], y[j])) << i << "-" << j;
    }
    // LNOBREAK and the no-breaks entry join everything.
    restart_journal();
    const std::vector<float> x = {0, 1, 2, 3, 2, 1}, y = {1, 2, 3, 4, 5, 6};
    a.LNOBREAK = true;
    plot_line(x, y);
    EXPECT_EQ(segments().size(), 5u);
    a.LNOBREAK = false;
    restart_journal();
    GNPLOT_NOBRK(x.data(), y.data(), 6, false, a);
    EXPECT_EQ(segments().size(), 5u);
}

TEST_F(Series, SlopeEntryLiftsWhereTheStepGrowsFiveFold) {
    const std::vector<float> x = {0, 0.5f, 1, 7, 7.5f}, y = {1, 1, 1, 2, 2};
    GNPLOT_SLOPE(x.data(), y.data(), 5, false, a);
    const std::vector<Segment> s = segments();
    EXPECT_FALSE(has_segment(s, 1, 1, 7, 2));
    EXPECT_TRUE(has_segment(s, 0.5f, 1, 1, 1));
    EXPECT_TRUE(has_segment(s, 7, 2, 7.5f, 2));
    restart_journal();
    GNPLOT(x.data(), y.data(), 5, false, a);
    EXPECT_TRUE(has_segment(segments(), 1, 1, 7, 2));
}

TEST_F(Series, NoDataPointsBreakTheLine) {
    const std::vector<float> x = {1, 2, 3, 4, 5}, y = {1, 2, 2.0e10f, 2, 1};
    plot_line(x, y);
    std::vector<Segment> s = segments();
    EXPECT_EQ(s.size(), 2u);
    EXPECT_TRUE(has_segment(s, 1, 1, 2, 2));
    EXPECT_TRUE(has_segment(s, 4, 2, 5, 1));
    // One point with data: nothing as a line, one symbol as symbols.
    restart_journal();
    const std::vector<float> x1 = {3, 1.0e20f, 1.0e20f}, y1 = {4, 1, 1};
    GNPLOT(x1.data(), y1.data(), 3, false, a);
    EXPECT_TRUE(segments().empty());
    GNPLOT(x1.data(), y1.data(), 3, true, a);
    EXPECT_EQ(segments().size(), 4u);  // a square
    // Large negative values are drawn (and clipped).
    restart_journal();
    const std::vector<float> xn = {1, 2}, yn = {4, -1.0e12f};
    plot_line(xn, yn);
    EXPECT_EQ(segments().size(), 1u);
}

TEST_F(Series, LinesAreClippedAndTheWindowStaysOn) {
    const std::vector<float> x = {-5, 5, 15}, y = {4, 4, 4};
    plot_line(x, y);
    std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(std::min(s[0].x0, s[0].x1), -0.001f, 1e-6);
    EXPECT_NEAR(std::max(s[1].x0, s[1].x1), 10.001f, 1e-5);
    EXPECT_TRUE(tv::clip.on);
    restart_journal();
    PLOTCP(5, 2, 3);
    PLOTCP(20, 2, 2);
    s = segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(std::max(s[0].x0, s[0].x1), 10.001f, 1e-5);
}

TEST_F(Series, SymbolShapes) {
    struct Case {
        int code;
        bool log_y;
        float y;
        int segments;
        std::vector<std::array<float, 4>> expected;  // relative to the point, size 1
    };
    const Case cases[] = {
        {0, false, 4, 4, {{-1, -1, 1, -1}, {1, 1, -1, 1}}},     // square
        {0, true, -4, 4, {{-1, 0, 0, -1}, {0, 1, -1, 0}}},      // diamond for a negative log value
        {3, false, 4, 2, {{-1, 0, 1, 0}, {0, -1, 0, 1}}},       // plus
        {4, false, 4, 2, {{-1, 1, 1, -1}, {-1, -1, 1, 1}}},     // diagonal cross
        {10, false, 4, 3, {{-1, 2, 1, 2}, {1, 2, 0, 0}}},       // triangle above, apex on the point
        {11, false, 4, 3, {{-2, 1, 0, 0}, {0, 0, -2, -1}}},     // triangle left, pointing right
        {5, false, 4, 6, {{-1, -1, 1, -1}, {-1, 1, 1, -1}}},    // square and cross
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        restart_journal();
        AXISREC g = unit_graph();
        g.LYLOG = c.log_y;
        g.ISYMB = c.code;
        BOX(5, 4, 0.5f, 0.5f, c.log_y && c.y < 0, g);
        const std::vector<Segment> s = segments();
        EXPECT_EQ(s.size(), static_cast<std::size_t>(c.segments));
        for (const auto& e : c.expected)
            EXPECT_TRUE(has_segment(s, 5 + 0.5f * e[0], 4 + 0.5f * e[1], 5 + 0.5f * e[2], 4 + 0.5f * e[3]));
    }
    // Through GNPLOT on a log y axis: negative values as diamonds, positive
    // as squares.
    restart_journal();
    AXISREC g = unit_graph();
    g.LYLOG = true;
    g.KYDEC = 0;
    g.YSTEP = 0;
    FINDAS(g);
    const float xs[] = {5}, ys[] = {-100};
    GNPLOT(xs, ys, 1, true, g);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(s[0].y0, 2.0f, 1e-5);  // a diamond starts at its left corner, at the point's height
}

TEST_F(Series, ColourAlternationInExclusiveOr) {
    SET_COL(4);
    XOR_ON();
    // Rightwards overall: the maxima of x at the third and fifth points turn it.
    const std::vector<float> x = {1, 2, 3, 2, 3, 2, 4}, y = {1, 1, 1, 2, 2, 3, 3};
    GNPLOT_ALT(x.data(), y.data(), 7, false, a);
    std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 4u);
    float px = 0, py1 = 0, py2 = 0;
    XYIPIX(px, py1, 1, 1);
    XYIPIX(px, py2, 2, 2);
    const float pixel = std::fabs(py2 - py1);
    EXPECT_EQ(s[0].colour, 4);
    EXPECT_EQ(s[1].colour, 4);
    // After the first turn the branch takes colour 5, one pixel higher;
    // after the second, colour 4 again, one pixel lower.
    EXPECT_EQ(s[2].colour, 5);
    EXPECT_NEAR(s[2].y0, 2 + pixel, 1e-4);
    EXPECT_EQ(s[3].colour, 4);
    EXPECT_NEAR(s[3].y0, 3 - pixel, 1e-4);
    int n = 0;
    GET_COL(n);
    EXPECT_EQ(n, 4);
    // The raw entry keeps the alternation of the call before it.
    restart_journal();
    GNPLOT_RAW(x.data(), y.data(), 7, false, a);
    s = segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[2].colour, 5);
    restart_journal();
    GNPLOT(x.data(), y.data(), 7, false, a);
    GNPLOT_RAW(x.data(), y.data(), 7, false, a);
    for (const Segment& seg : segments()) EXPECT_EQ(seg.colour, 4);
}

TEST_F(Series, RawEntryLeavesOutPointsOutsideTheGraph) {
    const std::vector<float> x = {1, 2, 30, 4}, y = {1, 1, 1, 1};
    GNPLOT_RAW(x.data(), y.data(), 4, false, a);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(joins(s[0], 1, 1, 2, 1));
}

TEST_F(Series, MarkerPlotters) {
    const std::vector<float> x = {2, 4, 6, 40}, y = {2, 3, 4, 5};
    const std::vector<Logical> lx = {false, true, false, false};
    const std::vector<int> ic = {0, -1, 6, 2};
    const std::vector<int> icol = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14};
    a.ISYMB = 7;
    GNPLTM(x.data(), y.data(), 4, lx.data(), a);
    EXPECT_EQ(a.ISYMB, 7);
    std::vector<Segment> s = segments();
    EXPECT_EQ(s.size(), 4u + 2u + 4u);  // square, cross, square; the point outside is left out
    restart_journal();
    GNPLTL(x.data(), y.data(), 4, ic.data(), icol.data(), false, a);
    s = segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].colour, 1);  // the second point keeps the colour
    EXPECT_EQ(s[1].colour, 2);  // icol(6 mod 5 + 1)
    restart_journal();
    GNPLTLM(x.data(), y.data(), 4, ic.data(), icol.data(), lx.data(), a);
    s = segments();
    EXPECT_EQ(s.back().colour, 7);  // icol(6 mod 15 + 1)
    // Bars of value-dependent height, at least 0.025.
    restart_journal();
    a.ISYMB = 1;
    const std::vector<float> v = {2, -1, 0.001f, 0};
    GNPLTS(x.data(), y.data(), v.data(), 4, lx.data(), a);
    s = segments();
    EXPECT_TRUE(has_segment(s, 1.975f, 0, 2.025f, 0));  // square of half-height 2 around y = 2
    EXPECT_TRUE(has_segment(s, 3.975f, 3.025f, 4.025f, 2.975f));  // a cross of half-height 0.025
    EXPECT_TRUE(has_segment(s, 5.975f, 3.975f, 6.025f, 3.975f));
}

TEST_F(Series, SingleMovesAndTheAngledLine) {
    GN_MOVE(2, 3, a);
    GN_DRAW(4, 5, a);
    EXPECT_TRUE(joins(segments().back(), 2, 3, 4, 5));
    AXISREC g = unit_graph();
    g.XSTART = 1;
    g.YSTART = 2;
    FINDAS(g);
    restart_journal();
    DRAWANGLINE(g, 2);  // steep: across the y range
    EXPECT_TRUE(joins(segments().back(), 0, -4 / 2.0f - 2, 10, 4 / 2.0f - 2));
    restart_journal();
    DRAWANGLINE(g, 0.5f);
    EXPECT_TRUE(joins(segments().back(), -2.5f - 1, 0, 2.5f - 1, 8));
}

TEST_F(Series, GnfillClampsToTheClipBox) {
    float x1 = -3, y1 = 2, x2 = 4, y2 = 20, w = 0;
    GNFILL(x1, y1, x2, y2, w, 9, a);
    EXPECT_EQ(x1, a.XCLIP1);
    EXPECT_EQ(y2, a.YCLIP2);
    EXPECT_EQ(w, 4 - a.XCLIP1);
    const auto traps = drawn("trapezium");
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].values, (std::vector<float>{x1, 2, 4, y2, w, 2}));
    EXPECT_EQ(traps[0].colour, 9);
    // A rectangle beside the box, or of no width, fills nothing.
    restart_journal();
    float bx1 = 12, by1 = 1, bx2 = 14, by2 = 2, bw = 0;
    GNFILL(bx1, by1, bx2, by2, bw, 9, a);
    float cx1 = 3, cy1 = 1, cx2 = 3, cy2 = 2, cw = 0;
    GNFILL(cx1, cy1, cx2, cy2, cw, 9, a);
    EXPECT_TRUE(drawn("trapezium").empty());
}

TEST_F(Series, GnpolyfillHoldsThePointsInsideTheBox) {
    a.XORIG = 1;
    a.YORIG = 0.5f;
    SET_FAC(2, 2);  // the polygon goes to the kit without the plot factors
    XOR_ON();
    const float x[] = {-5, 5, 20}, y[] = {4, 50, -3};
    GNPOLYFILL(x, y, 3, 11, a);
    const auto polys = drawn("polygon");
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<float> expected = {a.XCLIP1 + 0.01f + 1, 4.5f, 5 + 1, a.YCLIP2 - 0.01f + 0.5f,
                                         a.XCLIP2 - 0.01f + 1, a.YCLIP1 + 0.01f + 0.5f};
    ASSERT_EQ(polys[0].values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(polys[0].values[i], expected[i], 1e-5);
    EXPECT_EQ(polys[0].colour, 11);
    EXPECT_EQ(polys[0].mode, 0);
}

TEST_F(Series, CursorDrawnTwiceRestoresThePixels) {
    FILL_TRAP(2, 2, 6, 6, 4, 7);
    SET_COL(2);
    const std::vector<int> before = t::surface_pixels(0);
    GRFCURSET(0.5f, -1);  // a non-positive size becomes 0.3
    GRFCURCOL(12);
    GRFCUR(4, 4, a);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(joins(s[0], 4, 3.7f, 4, 4.3f));
    EXPECT_TRUE(joins(s[1], 3.5f, 4, 4.5f, 4));
    EXPECT_EQ(s[0].colour, 12);
    EXPECT_EQ(s[0].mode, 1);
    EXPECT_NE(t::surface_pixels(0), before);
    GRFCUR(4, 4, a);
    EXPECT_EQ(t::surface_pixels(0), before);
    int n = 0;
    GET_COL(n);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(L_XOR());
}

}  // namespace
