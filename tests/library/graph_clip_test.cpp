// The clip window and dashed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "library/axis.h"
#include "plotter_fixture.h"

namespace {

using namespace tv::test;

class Clip : public PlotWindow {
protected:
    void SetUp() override {
        PlotWindow::SetUp();
        start_screen();
        restart_journal();
    }
};

TEST_F(Clip, PlotcpDrawsThePartsInsideTheWindow) {
    PCLIP(0, 10, 0, 8);
    PLOTCP(-5, 4, 3);
    PLOTCP(15, 4, 2);
    std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(joins(s[0], 0, 4, 10, 4));

    // Leaving and re-entering: two pieces, no line along the border.
    restart_journal();
    PCLIP(1, 9, 1, 7);
    PLOTCP(2, 2, 3);
    PLOTCP(5, 10, 2);
    PLOTCP(8, 2, 2);
    s = segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(joins(s[0], 2, 2, 3.875f, 7));
    EXPECT_TRUE(joins(s[1], 6.125f, 7, 8, 2));

    // A move outside moves nothing; the next draw starts at the border.
    restart_journal();
    PLOTCP(0, 4, 3);
    PLOTCP(5, 4, 2);
    s = segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(joins(s[0], 1, 4, 5, 4));
}

TEST_F(Clip, PenOneSwitchesTheWindowOffAndStartsAPlot) {
    PCLIP(1, 9, 1, 7);
    PLOTCP(1, 0, 1);
    EXPECT_FALSE(tv::clip.on);
    EXPECT_FALSE(tv::clip.switched_off);
    EXPECT_EQ(drawn("clear").size(), 1u);
    PLOTCP(0, 0, 3);
    PLOTCP(10, 8, 2);
    EXPECT_TRUE(joins(segments().back(), 0, 0, 10, 8));
    PCLIP(1, 9, 1, 7);
    PCLIP_OFF();
    EXPECT_FALSE(tv::clip.on);
    EXPECT_TRUE(tv::clip.switched_off);
}

TEST(Clip2, UpperBoundsAreOutsideLowerBoundsInside) {
    struct Case {
        float u1, v1, u2, v2, b;
        bool lower, visible;
        float ru1, rv1, ru2, rv2;
    };
    const Case cases[] = {
        {5, 0, 5, 1, 5, false, false, 5, 0, 5, 1},   // both on an upper bound
        {5, 0, 5, 1, 5, true, true, 5, 0, 5, 1},     // both on a lower bound
        {0, 0, 10, 10, 4, true, true, 4, 4, 10, 10},  // first end below the lower bound
        {0, 0, 10, 10, 4, false, true, 0, 0, 4, 4},   // second end above the upper bound
        {0, 0, 2, 2, 4, true, false, 0, 0, 2, 2},     // all below
        {1, 1, 2, 3, 0, true, true, 1, 1, 2, 3},      // all inside
    };
    for (const Case& c : cases) {
        float u1 = c.u1, v1 = c.v1, u2 = c.u2, v2 = c.v2;
        bool visible = !c.visible;
        CLIP2(u1, v1, u2, v2, c.b, c.lower, visible);
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(u1, c.ru1);
        EXPECT_EQ(v1, c.rv1);
        EXPECT_EQ(u2, c.ru2);
        EXPECT_EQ(v2, c.rv2);
    }
}

TEST(Clipln, WritesBackOnlyAVisiblePart) {
    float x1 = -2, y1 = 1, x2 = 4, y2 = 7;
    bool visible = false;
    CLIPLN(x1, y1, x2, y2, 0, 10, 0, 5, visible);
    EXPECT_TRUE(visible);
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(y1, 3.0f);
    EXPECT_EQ(x2, 2.0f);
    EXPECT_EQ(y2, 5.0f);
    x1 = -2, y1 = 6, x2 = 20, y2 = 9;
    CLIPLN(x1, y1, x2, y2, 0, 10, 0, 5, visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(x1, -2.0f);
    EXPECT_EQ(y2, 9.0f);
}

// A graph whose plot units are its values: x 0..10, y 0..8.
AXISREC unit_graph() {
    AXISREC a;
    a.XLEN = a.YLEN = 1;
    a.XSTEP = a.YSTEP = 1;
    a.NX = 10;
    a.NY = 8;
    FINDAS(a);
    return a;
}

// Along y = 4: the x intervals that segments cover, merged where they touch.
std::vector<std::pair<float, float>> drawn_intervals(const std::vector<Segment>& segs) {
    std::vector<std::pair<float, float>> out;
    for (const Segment& s : segs) {
        const float a = std::min(s.x0, s.x1), b = std::max(s.x0, s.x1);
        if (!out.empty() && near(out.back().second, a, 1e-3f)) out.back().second = b;
        else out.push_back({a, b});
    }
    return out;
}

TEST_F(Clip, DashesCarryAcrossShortSegments) {
    AXISREC a = unit_graph();
    std::vector<float> x, y;
    for (int k = 0; k <= 40; ++k) x.push_back(1 + 0.05f * k), y.push_back(4);  // 1 .. 3 in steps of 0.05
    DS_PLOT(x.data(), y.data(), static_cast<int>(x.size()), 0.2f, 0.1f, a);
    const auto pieces = drawn_intervals(segments());
    ASSERT_EQ(pieces.size(), 7u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(pieces[i].first, 1 + 0.3f * i, 1e-3);
        EXPECT_NEAR(pieces[i].second, 1.2f + 0.3f * i, 1e-3);
    }
}

TEST_F(Clip, DashesKeepToTheirWindow) {
    AXISREC a = unit_graph();
    const float x[] = {-5, 15}, y[] = {4, 4};
    // The record's clip box while no window is set.
    DS_PLOT(x, y, 2, 0.5f, 0.5f, a);
    for (const Segment& s : segments()) {
        EXPECT_GE(std::min(s.x0, s.x1), -0.001f);
        EXPECT_LE(std::max(s.x0, s.x1), 10.001f);
    }
    // After PCLIP_OFF the whole line is dashed.
    restart_journal();
    PCLIP_OFF();
    DS_PLOT(x, y, 2, 0.5f, 0.5f, a);
    const auto pieces = drawn_intervals(segments());
    ASSERT_EQ(pieces.size(), 20u);
    EXPECT_NEAR(pieces.front().first, -5, 1e-4);
    EXPECT_NEAR(pieces.back().second, 14.5f, 1e-3);
}

TEST_F(Clip, DsplotDashesEachMonotoneRunAfresh) {
    AXISREC a = unit_graph();
    const float x[] = {1, 2, 3, 2, 1}, y[] = {4, 4, 5, 5, 4};
    DSPLOT(x, y, 5, 10, 1, a);  // dashes longer than the runs: solid runs
    const std::vector<Segment> s = segments();
    EXPECT_TRUE(has_segment(s, 1, 4, 2, 4));
    EXPECT_TRUE(has_segment(s, 2, 4, 3, 5));
    EXPECT_TRUE(has_segment(s, 2, 5, 1, 4));
    EXPECT_FALSE(has_segment(s, 3, 5, 2, 5));
}

TEST_F(Clip, DegenerateDashesStillEnd) {
    AXISREC a = unit_graph();
    const float x[] = {1, 3, 5}, y[] = {4, 4, 6};
    DS_PLOT(x, y, 3, 0, 0, a);  // no pattern: solid
    DS_PLOT(x, y, 3, -1, -2, a);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(joins(s[0], 1, 4, 3, 4));
    EXPECT_TRUE(joins(s[1], 3, 4, 5, 6));
    // A NaN or an infinity stops the polyline there.
    restart_journal();
    const float xn[] = {1, 3, std::numeric_limits<float>::quiet_NaN(), 7}, xi[] = {1, 3, INFINITY, 7};
    const float yn[] = {4, 4, 4, 4};
    DS_PLOTPL(xn, yn, 4, 0.5f, 0.5f, a);
    DS_PLOTPL(xi, yn, 4, 0.5f, 0.5f, a);
    for (const Segment& seg : segments()) EXPECT_LE(std::max(seg.x0, seg.x1), 3.0f);
}

TEST_F(Clip, AFarPointCostsNoMoreThanANearOne) {
    // A dashed line to a point far off the graph (a no-data sentinel) shows
    // the same dashes on the graph as one to a point just off it, and the
    // line goes on dashed after it.
    AXISREC a = unit_graph();
    const float yv[] = {4, 4, 5};
    const float near_x[] = {1, 30}, far_x[] = {1, 1.0e20f, 2};
    PCLIP(0, 10, 0, 8);
    DS_PLOTPL(near_x, yv, 2, 0.3f, 0.2f, a);
    const std::vector<Segment> near_segments = segments();
    restart_journal();
    DS_PLOTPL(far_x, yv, 2, 0.3f, 0.2f, a);
    const std::vector<Segment> far_segments = segments();
    ASSERT_EQ(near_segments.size(), far_segments.size());
    ASSERT_GT(near_segments.size(), 15u);
    for (std::size_t i = 0; i < near_segments.size(); ++i) {
        const Segment& n = near_segments[i];
        EXPECT_TRUE(joins(far_segments[i], n.x0, n.y0, n.x1, n.y1, 1e-4f));
    }
    restart_journal();
    DS_PLOTPL(far_x, yv, 3, 0.3f, 0.2f, a);
    int back = 0;  // dashes of the way back from the far point
    for (const Segment& seg : segments())
        if (seg.y0 > 4.001f || seg.y1 > 4.001f) ++back;
    EXPECT_GT(back, 0);
}

TEST_F(Clip, BoxCpDrawsTheDownwardTriangleCentredOnThePoint) {
    AXISREC a = unit_graph();
    a.ISYMB = 10;
    PCLIP(0, 10, 0, 8);
    BOX_CP(5, 4, 0.5f, 0.5f, false, a);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(joins(s[0], 4.5f, 4.5f, 5.5f, 4.5f));
    EXPECT_TRUE(joins(s[1], 5.5f, 4.5f, 5, 3.5f));
    EXPECT_TRUE(joins(s[2], 5, 3.5f, 4.5f, 4.5f));
    // Clipped like any line: a square on the window's edge loses its outer part.
    restart_journal();
    a.ISYMB = 1;
    BOX_CP(10, 4, 0.5f, 0.5f, false, a);
    for (const Segment& seg : segments()) EXPECT_LE(std::max(seg.x0, seg.x1), 10.0f);
}

}  // namespace
