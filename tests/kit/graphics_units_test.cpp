// Graphics units and areas of each surface, the pixel conversions, the
// graphics position of pointer messages, filled figures sampled at pixel
// centres, and the drawing journal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

class Units : public ::testing::Test {
protected:
    int w = 0, h = 0;
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, 640, 480, 0, "Units");
        w = t::surface_frame_width(0);  // the units span the page frame
        h = t::surface_height(0);
        WindowClear();
    }
    void TearDown() override { WindowClose(); }
    int painted() const {
        int n = 0;
        for (int v : t::surface_pixels(0)) n += v != 0xFFFFFF;
        return n;
    }
};

TEST_F(Units, PixelCentresRoundTrip) {
    struct Case {
        float x1, y1, x2, y2;
    };
    const Case cases[] = {{0, 0, 10, 8}, {0, 0, 7.5f, 12}, {-3, 250, 1e4f, -40}, {1, 1, 2, 2}};
    for (const Case& c : cases) {
        IGrUnits(c.x1, c.y1, c.x2, c.y2);
        for (int px = 0; px < w; px += 7)
            for (int py = 0; py < h; py += 5) {
                float x = 0, y = 0;
                int qx = -1, qy = -1;
                IGrUnitsFromPixels(px, py, x, y);
                IGrUnitsToPixels(x, y, qx, qy);
                ASSERT_EQ(qx, px) << c.x1 << " " << py;
                ASSERT_EQ(qy, py) << c.x1 << " " << py;
            }
    }
    // The lower left corner of the units is the lower left pixel; the far
    // edges fall into the last pixels; y grows upwards.
    IGrUnits(0, 0, 10, 8);
    int px = 0, py = 0;
    IGrUnitsToPixels(0, 0, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, h - 1);
    IGrUnitsToPixels(10, 8, px, py);
    EXPECT_EQ(px, w - 1);
    EXPECT_EQ(py, 0);
    // One pixel's size in units, as the trace display takes it.
    float x0, y0, x1, y1;
    IGrUnitsFromPixels(500, 300, x0, y0);
    IGrUnitsFromPixels(501, 301, x1, y1);
    EXPECT_NEAR(x1 - x0, 10.0f / w, 1e-6);
    EXPECT_NEAR(y0 - y1, 8.0f / h, 1e-6);
    // Equal bounds are refused and leave the units as they were.
    InfoError(1);
    IGrUnits(1, 2, 1, 5);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    IGrUnitsToPixels(10, 8, px, py);
    EXPECT_EQ(px, w - 1);
}

TEST_F(Units, AreaAndSurfacesKeepTheirOwnUnits) {
    IGrUnits(0, 0, 1, 1);
    IGrArea(0.5f, 0.5f, 1, 1);  // the upper right quarter
    int px = 0, py = 0;
    IGrUnitsToPixels(0, 0, px, py);  // a point between two pixels belongs to the right and lower one
    EXPECT_EQ(px, w / 2);
    EXPECT_EQ(py, h / 2);
    IGrUnitsToPixels(1, 1, px, py);
    EXPECT_EQ(px, w - 1);
    EXPECT_EQ(py, 0);
    int child = 0;
    WindowOpenChild(child, WIN_FLAGS_FREE, -1, -1, 200, 100, "Child");
    ASSERT_GT(child, 0);
    IGrUnitsToPixels(1, 1, px, py);  // the child's own units: (0, 0, 1, 1) over its whole frame
    EXPECT_EQ(px, t::surface_frame_width(child) - 1);
    EXPECT_EQ(py, 0);
    IGrUnits(0, 0, 100, 100);
    WindowSelect(0);
    IGrUnitsToPixels(0, 0, px, py);
    EXPECT_EQ(px, w / 2);
    // A closed window's number opens later with fresh units.
    WindowCloseChild(child);
    int again = 0;
    WindowOpenChild(again, WIN_FLAGS_FREE, -1, -1, 200, 100, "Again");
    ASSERT_EQ(again, child);
    IGrUnitsToPixels(1, 1, px, py);
    EXPECT_EQ(px, t::surface_frame_width(again) - 1);
}

TEST_F(Units, PointerMessagesCarryGraphicsUnits) {
    IGrUnits(0, 0, 10, 8);
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    for (;;) {  // take what the opening queued
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        if (type == MSG_NONE) break;
    }
    const int points[][2] = {{0, 0}, {123, 45}, {w - 1, h - 1}, {w / 2, h / 3}};
    for (const auto& p : points) {
        t::send_mouse(0, t::MouseAction::Press, MOUSE_LEFT, p[0], p[1]);
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        ASSERT_EQ(type, MSG_MOUSE_DOWN);
        float x = 0, y = 0;
        IGrUnitsFromPixels(p[0], p[1], x, y);
        EXPECT_FLOAT_EQ(m.gx, x);
        EXPECT_FLOAT_EQ(m.gy, y);
        t::send_mouse(0, t::MouseAction::Release, MOUSE_LEFT, p[0], p[1]);
    }
}

// Rectangles (trapeziums whose sides lie along the axes) take the pixels
// whose centres lie inside or on an edge, so a rectangle between two pixel
// centres covers both; other figures the pixels whose centres lie inside.
TEST_F(Units, FilledFiguresCoverPixelCentres) {
    IGrUnits(0, static_cast<float>(h), static_cast<float>(w), 0);  // one unit per pixel, y down
    IGrColourN(0);
    struct Rect {
        float x1, y1, x2, y2;
        int pixels;
    };
    const Rect rects[] = {
        {10.5f, 20.5f, 19.5f, 24.5f, 10 * 5},  // centre to centre: both ends included
        {10, 20, 20, 25, 10 * 5},              // pixel edges: the pixels between
        {10.2f, 20.2f, 10.4f, 20.4f, 0},       // no centre inside
        {-50, -50, 3, 2, 3 * 2},               // clipped to the surface
        {0, 0, static_cast<float>(w), static_cast<float>(h), w * h},
    };
    for (const Rect& r : rects) {
        WindowClear();
        IGrTrapezium(r.x1, r.y1, r.x2, r.y2, std::fabs(r.x2 - r.x1), 2);
        EXPECT_EQ(painted(), r.pixels) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
    }
    // A triangle against a count of the centres inside it.
    WindowClear();
    const float ax = 30.3f, ay = 40.7f, bx = 210.9f, by = 70.2f, cx = 90.1f, cy = 230.6f;
    IGrTriangle(ax, ay, bx, by, cx, cy);
    auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    int inside = 0, matched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double s1 = side(ax, ay, bx, by, px, py), s2 = side(bx, by, cx, cy, px, py),
                         s3 = side(cx, cy, ax, ay, px, py);
            const bool in = (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
            inside += in;
            matched += in == (t::surface_pixel(0, x, y) != 0xFFFFFF);
        }
    EXPECT_EQ(matched, w * h);
    EXPECT_GT(inside, 1000);
    // A five-pointed star under the even-odd rule: its centre stays empty.
    WindowClear();
    std::vector<float> xs, ys;
    for (int k = 0; k < 5; ++k) {
        const double a = M_PI / 2 + k * 4 * M_PI / 5;
        xs.push_back(static_cast<float>(320 + 150 * std::cos(a)));
        ys.push_back(static_cast<float>(240 - 150 * std::sin(a)));
    }
    IGrPolygonComplex(xs.data(), ys.data(), 5);
    EXPECT_EQ(t::surface_pixel(0, 320, 240), 0xFFFFFF);
    EXPECT_EQ(t::surface_pixel(0, 320, 240 - 120), 0);  // inside the upper point
    // Fewer than three points draw nothing.
    WindowClear();
    IGrPolygonComplex(xs.data(), ys.data(), 2);
    IGrPolygonComplex(xs.data(), ys.data(), 0);
    IGrPolygonComplex(nullptr, nullptr, -3);
    EXPECT_EQ(painted(), 0);
    // Direction 2: horizontal sides from (x1, y1) to (x1 + w, y1) and from
    // (x2 - w, y2) to (x2, y2); the parallelogram has the area of its base
    // times its height.
    WindowClear();
    IGrTrapezium(100, 100, 300, 200, 80, 2);
    EXPECT_NEAR(painted(), 80 * 100, 100);
}

TEST_F(Units, JournalRecordsThePrimitivesInUnits) {
    IGrUnits(0, 0, 10, 8);
    t::start_journal(0);
    IGrColourN(4);
    IGrMoveTo(1, 1);
    IGrLineTo(2, 3);
    const float xs[] = {4, 5}, ys[] = {1, 2};
    IGrPlotMode("E");
    IGrPolyLineTo(xs, ys, 2);
    IGrPlotMode("N");
    IGrColourN(15);
    IGrTrapezium(0, 0, 10, 8, 10, 2);
    IGrTriangle(1, 1, 2, 1, 1, 2);
    IGrPolygonComplex(xs, ys, 2);
    WGrTextFont(102, 1, 0.012f, 0.032f);
    WGrTextOrientation(2, 90);
    WGrTextString(5, 4, " x ");
    WindowClear(0x00FF00);
    const auto& j = t::journal(0);
    ASSERT_EQ(j.size(), 7u);
    EXPECT_EQ(j[0].kind, "line");
    EXPECT_EQ(j[0].values, (std::vector<float>{1, 1, 2, 3}));
    EXPECT_EQ(j[0].colour, 4);
    EXPECT_EQ(j[0].mode, 0);
    EXPECT_EQ(j[1].values, (std::vector<float>{2, 3, 4, 1, 5, 2}));
    EXPECT_EQ(j[1].mode, 1);
    EXPECT_EQ(j[2].kind, "trapezium");
    EXPECT_EQ(j[2].values, (std::vector<float>{0, 0, 10, 8, 10, 2}));
    EXPECT_EQ(j[2].colour, 15);
    EXPECT_EQ(j[3].kind, "triangle");
    EXPECT_EQ(j[4].kind, "polygon");
    EXPECT_EQ(j[4].values.size(), 4u);
    EXPECT_EQ(j[5].kind, "text");
    EXPECT_EQ(j[5].text, " x ");
    EXPECT_EQ(j[5].values, (std::vector<float>{5, 4, 0.012f, 0.032f, 90, 2}));
    EXPECT_EQ(j[6].kind, "clear");
    EXPECT_EQ(j[6].colour, 0x00FF00);
    t::stop_journal(0);
    IGrLineTo(0, 0);
    EXPECT_EQ(t::journal(0).size(), 7u);
}

TEST(UnitsWithoutWindow, DrawingRecordsTheMissingWindow) {
    t::start();
    InfoError(1);
    IGrMoveTo(1, 1);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_WINDOW);
    IGrLineTo(2, 2);
    EXPECT_EQ(InfoErrorRoutine(), "IGrLineTo");
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_WINDOW);
}

}  // namespace
