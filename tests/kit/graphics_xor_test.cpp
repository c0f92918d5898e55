// Exclusive-or drawing and the rasterisation it relies on: lines that leave
// out their end pixel, polyline joints drawn once, clipping that keeps the
// pixels of the unclipped line, and every figure drawn twice in mode "E"
// restoring a random background bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

constexpr int kWhite = 0xFFFFFF;

class Xor : public ::testing::Test {
protected:
    int w = 0, h = 0;
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 360, 300, 0, "XOR");
        w = t::surface_width(0);
        h = t::surface_height(0);
        ASSERT_GT(w, 200);
        ASSERT_GT(h, 150);
        WindowClear();
        // One unit per pixel, y downwards: point (i + 0.5, j + 0.5) is the
        // centre of pixel (i, j), in the page frame and in the margin beside it.
        IGrUnits(0, static_cast<float>(h), static_cast<float>(t::surface_frame_width(0)), 0);
    }
    void TearDown() override { WindowClose(); }

    std::vector<int> pixels() const {
        std::vector<int> out(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y) * w + x] = t::surface_pixel(0, x, y);
        return out;
    }
    std::set<std::pair<int, int>> changed(const std::vector<int>& before) const {
        std::set<std::pair<int, int>> out;
        const std::vector<int> now = pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (now[static_cast<std::size_t>(y) * w + x] != before[static_cast<std::size_t>(y) * w + x])
                    out.insert({x, y});
        return out;
    }
};

void move_to_pixel(int x, int y) { IGrMoveTo(x + 0.5f, y + 0.5f); }
void line_to_pixel(int x, int y) { IGrLineTo(x + 0.5f, y + 0.5f); }

// The pixels of a line from A up to B by the midpoint rule, written out
// independently of the kit: along the longer axis one pixel per step, the
// other coordinate rounded with halves going away from A.
std::set<std::pair<int, int>> reference_line(long x0, long y0, long x1, long y1) {
    std::set<std::pair<int, int>> out;
    const long dx = x1 - x0, dy = y1 - y0;
    const long n = std::max(std::labs(dx), std::labs(dy));
    for (long k = 0; k < n; ++k) {
        long x, y;
        if (std::labs(dx) >= std::labs(dy)) {
            x = x0 + (dx > 0 ? k : -k);
            const long off = (2 * k * std::labs(dy) + std::labs(dx)) / (2 * std::labs(dx));
            y = y0 + (dy >= 0 ? off : -off);
        } else {
            y = y0 + (dy > 0 ? k : -k);
            const long off = (2 * k * std::labs(dx) + std::labs(dy)) / (2 * std::labs(dy));
            x = x0 + (dx >= 0 ? off : -off);
        }
        out.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return out;
}

TEST_F(Xor, LinesLeaveOutTheirEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {10, 10, 60, 10},  {60, 20, 10, 20},  {20, 30, 20, 90},  {30, 90, 30, 30}, {40, 40, 90, 90},
        {90, 40, 40, 90},  {100, 10, 190, 40}, {190, 50, 100, 20}, {120, 60, 131, 140}, {150, 140, 140, 60},
        {200, 100, 201, 100}, {210, 100, 210, 101}, {220, 100, 221, 101}, {230, 100, 230, 100},
    };
    IGrColourN(0);
    for (const Case& c : cases) {
        WindowClear();
        const std::vector<int> before = pixels();
        move_to_pixel(c.x0, c.y0);
        line_to_pixel(c.x1, c.y1);
        const auto got = changed(before);
        EXPECT_EQ(got, reference_line(c.x0, c.y0, c.x1, c.y1)) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(got.count({c.x1, c.y1}), 0u);
        if (c.x0 != c.x1 || c.y0 != c.y1) {
            EXPECT_EQ(got.count({c.x0, c.y0}), 1u);
        }
        EXPECT_EQ(static_cast<int>(got.size()), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
    }
}

// Dashed lines: 6 pixels drawn, 4 left out, the pattern running on across a
// polyline's joints and starting afresh at a move. Wide lines: that many
// pixels across.
TEST_F(Xor, LineTypes) {
    IGrColourN(0);
    IGrLineType(2, 1);
    move_to_pixel(10, 10);
    line_to_pixel(23, 10);  // 13 pixels, then on along the polyline
    line_to_pixel(50, 10);
    move_to_pixel(10, 20);
    line_to_pixel(30, 20);
    for (int x = 10; x < 50; ++x) EXPECT_EQ(t::surface_pixel(0, x, 10) == 0, (x - 10) % 10 < 6) << x;
    for (int x = 10; x < 30; ++x) EXPECT_EQ(t::surface_pixel(0, x, 20) == 0, (x - 10) % 10 < 6) << x;
    WindowClear();
    IGrLineType(1, 3);
    move_to_pixel(10, 30);
    line_to_pixel(40, 30);
    move_to_pixel(60, 10);
    line_to_pixel(60, 40);
    IGrLineType(1, 1);
    for (int y = 27; y <= 33; ++y) EXPECT_EQ(t::surface_pixel(0, 20, y) == 0, y >= 29 && y <= 31) << y;
    for (int x = 57; x <= 63; ++x) EXPECT_EQ(t::surface_pixel(0, x, 20) == 0, x >= 59 && x <= 61) << x;
}

// The plotter's exclusive-or stroke: back to the last pen point (usually
// where the kit's point already is), then on to the next point. Neither the
// zero-length stroke nor the joints may leave stray pixels or holes.
TEST_F(Xor, ZeroLengthStrokesAndJointsInExclusiveOr) {
    IGrColourN(13);  // (84, 84, 84): over white it gives (171, 171, 171)
    IGrPlotMode("E");
    const std::vector<std::pair<int, int>> pts = {{20, 20}, {80, 35}, {80, 90}, {30, 120}, {150, 121}, {150, 121}};
    const std::vector<int> before = pixels();
    move_to_pixel(pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        line_to_pixel(pts[i - 1].first, pts[i - 1].second);  // zero length
        line_to_pixel(pts[i].first, pts[i].second);
    }
    std::set<std::pair<int, int>> expected;
    for (std::size_t i = 1; i < pts.size(); ++i)
        for (auto p : reference_line(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second))
            expected.insert(p);
    EXPECT_EQ(changed(before), expected);
    for (auto [x, y] : expected) ASSERT_EQ(t::surface_pixel(0, x, y), 171 + 256 * 171 + 65536 * 171) << x << "," << y;
    // The joints themselves were toggled once.
    for (std::size_t i = 1; i + 2 < pts.size(); ++i)
        EXPECT_EQ(t::surface_pixel(0, pts[i].first, pts[i].second), 171 + 256 * 171 + 65536 * 171);
    // The polyline form draws the same pixels.
    WindowClear();
    std::vector<float> xs, ys;
    for (std::size_t i = 1; i < pts.size(); ++i) xs.push_back(pts[i].first + 0.5f), ys.push_back(pts[i].second + 0.5f);
    move_to_pixel(pts[0].first, pts[0].second);
    IGrPolyLineTo(xs.data(), ys.data(), static_cast<int>(xs.size()));
    EXPECT_EQ(changed(before), expected);
}

TEST_F(Xor, ClippedLinesKeepThePixelsOfTheWholeLine) {
    struct Case {
        long x0, y0, x1, y1;
    };
    const Case cases[] = {
        {-500, 37, 900, 151},    {-3000, -2000, 4000, 2500}, {180, -900, 60, 1200}, {w + 300L, 10, -40, 250},
        {-10, -10, 5, 5},        {350, 290, 2000, 1000},     {-7, 100, w + 7L, 100}, {100, -1, 100, h + 1L},
        {-100000, 5, 100000, 95}, {0, 0, w - 1L, h - 1L},
    };
    IGrColourN(0);
    for (const Case& c : cases) {
        WindowClear();
        const std::vector<int> before = pixels();
        IGrMoveTo(c.x0 + 0.5f, c.y0 + 0.5f);
        IGrLineTo(c.x1 + 0.5f, c.y1 + 0.5f);
        std::set<std::pair<int, int>> expected;
        for (auto p : reference_line(c.x0, c.y0, c.x1, c.y1))
            if (p.first >= 0 && p.first < w && p.second >= 0 && p.second < h) expected.insert(p);
        EXPECT_EQ(changed(before), expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

// Random figures of every kind, in random colours, over a random background:
// drawn once they change the image, drawn again they restore it exactly.
TEST_F(Xor, EveryFigureDrawnTwiceRestoresTheBackground) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const float W = static_cast<float>(w), H = static_cast<float>(h);

        // Background: random palette colours in a fine cell raster, crossed by lines.
        IGrPlotMode("N");
        for (int n = 16; n < 256; ++n) IGrPaletteRGB(n, pick(0, 0xFFFFFF));
        const int nx = 61, ny = 47;
        std::vector<int> cells(nx * ny);
        for (int& c : cells) c = pick(16, 255);
        IGrArea(0, 0, 1, 1);
        IPgArea(0, 0, 1, 1);
        IPgNewPlot(8, 1, nx, ny, 264);
        IPgPlotBox(0, 0, 1, 1);
        IPgCellRaster(cells.data(), nx, ny);
        for (int i = 0; i < 40; ++i) {
            IGrColourN(pick(0, 255));
            IGrMoveTo(uni(0, W), uni(0, H));
            IGrLineTo(uni(0, W), uni(0, H));
        }
        const std::vector<int> background = pixels();

        // The figures, recorded as closures so that they can be drawn twice.
        std::vector<std::function<void()>> figures;
        for (int i = 0; i < 60; ++i) {
            const int colour = pick(1, 255);
            const int kind = pick(0, 7);
            std::vector<float> xs(pick(3, 9)), ys(xs.size());
            for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = uni(-40, W + 40), ys[k] = uni(-40, H + 40);
            const float a = uni(0, W), b = uni(0, H), c = uni(0, W), d = uni(0, H), e = uni(1, 120);
            const int style = pick(1, 2), width = pick(1, 4), halign = pick(0, 2);
            const int family = pick(101, 103), font_style = pick(0, 3);
            const float angle = uni(-180, 180), size = uni(0.02f, 0.12f);
            std::string text;
            for (int k = pick(1, 12); k > 0; --k) text += static_cast<char>(pick(32, 126));
            std::vector<int> raster(12 * 9);
            for (int& v : raster) v = pick(-1, 255);
            const float bx0 = uni(0, 1), by0 = uni(0, 1), bx1 = uni(0, 1), by1 = uni(0, 1);
            figures.push_back([=] {
                IGrColourN(colour);
                switch (kind) {
                    case 0:  // a line and its zero-length partner
                        IGrMoveTo(a, b);
                        IGrLineTo(a, b);
                        IGrLineTo(c, d);
                        break;
                    case 1:  // a polyline
                        IGrMoveTo(a, b);
                        IGrPolyLineTo(xs.data(), ys.data(), static_cast<int>(xs.size()));
                        break;
                    case 2:  // dashed and wide
                        IGrLineType(style, width);
                        IGrMoveTo(a, b);
                        IGrPolyLineTo(xs.data(), ys.data(), static_cast<int>(xs.size()));
                        IGrLineType(1, 1);
                        break;
                    case 3:
                        IGrTrapezium(a, b, c, d, e, 2);
                        IGrTrapezium(a, b, a + e, d, e, 2);  // a rectangle
                        break;
                    case 4:
                        IGrTriangle(a, b, c, d, xs[0], ys[0]);
                        break;
                    case 5:  // a polygon that may cross itself
                        IGrPolygonComplex(xs.data(), ys.data(), static_cast<int>(xs.size()));
                        break;
                    case 6:
                        WGrTextFont(family, font_style, size * 0.4f, size);
                        WGrTextOrientation(halign, angle);
                        WGrTextString(a, b, text);
                        break;
                    default:
                        IPgNewPlot(8, 1, 12, 9, 264);
                        IPgPlotBox(bx0, by0, bx1, by1);
                        IPgCellRaster(raster.data(), 12, 9);
                        break;
                }
            });
        }
        // The text and line attributes the closures choose are drawn the
        // same way both times: they are reset before each pass.
        auto draw_all = [&] {
            WGrTextFont(102, 0, 0.02f, 0.05f);
            WGrTextOrientation(0, 0);
            for (auto& f : figures) f();
        };
        IGrPlotMode("E");
        draw_all();
        EXPECT_GT(changed(background).size(), 1000u) << "seed " << seed;
        draw_all();
        EXPECT_TRUE(changed(background).empty()) << "seed " << seed;
        IGrPlotMode("N");
    }
}

TEST_F(Xor, NoAntialiasingInAnyMode) {
    // Black on white, normal and exclusive-or: only the two colours appear.
    IGrColourN(0);
    WGrTextFont(102, 1, 0.03f, 0.09f);
    WGrTextOrientation(1, 30);
    WGrTextString(w / 2.0f, h / 2.0f, "Velocity (m/sec) 1234");
    IGrTriangle(5, 5, 100.3f, 17.7f, 40.1f, 90.9f);
    IGrMoveTo(3.2f, 200.7f);
    IGrLineTo(340.9f, 150.1f);
    IGrColourN(15);
    IGrPlotMode("E");
    IGrPolygonComplex(std::vector<float>{200, 300, 250, 190}.data(), std::vector<float>{20, 60, 140, 90}.data(), 4);
    std::set<int> colours;
    for (int v : pixels()) colours.insert(v);
    EXPECT_EQ(colours, (std::set<int>{0, kWhite}));
}

}  // namespace
