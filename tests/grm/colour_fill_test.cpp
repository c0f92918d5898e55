// The velocity colour fill of the composite sections: its colour grid, the
// raster the kit draws and the palette.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grm/colour_fill.h"
#include "tests/grm/section_fixture.h"

namespace tv::test {
namespace {

// x 0..499 and depth 0..249 downwards: node (i, j) stands for x = i - 1, y = j - 1.
AXISREC lattice_axes() {
    AXISREC a;
    a.XORIG = 1.0f;
    a.YORIG = 1.0f;
    a.XLEN = 8.0f / 499.0f;
    a.YLEN = 6.0f / 249.0f;
    a.XSTART = 0.0f;
    a.XSTEP = 1.0f;
    a.NX = 499;
    a.YSTART = 249.0f;
    a.YSTEP = -1.0f;
    a.NY = 249;
    a.KXDEC = a.KYDEC = 0;
    FINDAS(a);
    return a;
}

// Two boundaries (the surface at 0, a refractor at `refractor`) over the
// positions x, velocities 1000 (layer 1) and 3000 (below the refractor).
struct Section2 {
    std::vector<float> x, v, z;
    explicit Section2(std::vector<float> positions, float refractor = 100.0f) : x(std::move(positions)) {
        const std::size_t n = x.size();
        v.assign(3 * n, kNull);
        z.assign(2 * n, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            v[n + i] = 1000.0f;
            v[2 * n + i] = 3000.0f;
            z[n + i] = refractor;
        }
    }
    FillSection fill(bool upward = false) const {
        return FillSection{x.data(), v.data(), z.data(), static_cast<int>(x.size()), 2, upward};
    }
};

int node(const std::vector<int>& c, int i, int j) {
    return c[static_cast<std::size_t>(j - 1) * kFillNodesX + static_cast<std::size_t>(i - 1)];
}

class ColourFill : public SectionPlot {
protected:
    void SetUp() override {
        SectionPlot::SetUp();
        VELCOLORMIN = 1000.0f;
        VELCOLORMAX = 3000.0f;
    }
};

TEST_F(ColourFill, BandsBelowEachBoundaryWithinThePositions) {
    struct Case {
        float thick;
        int last_layer1_row;  // deepest painted row of layer 1 (y = row - 1)
        int last_layer2_row;
    };
    // Band 10 % of 249 = 24.9: rows y 0..24 and 100..124; 0 %: the boundary
    // rows only; 100 %: everything.
    for (const Case& c : {Case{10.0f, 25, 125}, Case{0.0f, 1, 101}, Case{100.0f, 100, 250}}) {
        display_flags.FillThick = c.thick;
        const Section2 s({100.0f, 300.0f});
        std::vector<int> g;
        colour_fill_grid(lattice_axes(), s.fill(), g);
        ASSERT_EQ(g.size(), 500u * 250u);
        for (int j = 1; j <= 250; ++j) {
            const int expected = j <= c.last_layer1_row ? 16 : (j >= 101 && j <= c.last_layer2_row) ? 255 : -1;
            EXPECT_EQ(node(g, 201, j), expected) << c.thick << " row " << j;
        }
        // Only between the first and the last position.
        EXPECT_EQ(node(g, 100, 1), -1);
        EXPECT_EQ(node(g, 101, 1), 16);
        EXPECT_EQ(node(g, 301, 1), 16);
        EXPECT_EQ(node(g, 302, 1), -1);
    }
}

TEST_F(ColourFill, UpwardBandEdge) {
    // Elevations 0..249 upwards: node (i, j) at z = 250 - j; surface 200,
    // refractor 100; the band of 24.9 reaches down to 175.1.
    AXISREC a = lattice_axes();
    a.YSTART = 0.0f;
    a.YSTEP = 1.0f;
    FINDAS(a);
    Section2 s({0.0f, 499.0f}, 100.0f);
    for (std::size_t i = 0; i < 2; ++i) s.z[i] = 200.0f;
    std::vector<int> g;
    colour_fill_grid(a, s.fill(true), g);
    EXPECT_EQ(node(g, 10, 250 - 200), 16);  // on the surface
    EXPECT_EQ(node(g, 10, 250 - 176), 16);
    EXPECT_EQ(node(g, 10, 250 - 175), -1);
    EXPECT_EQ(node(g, 10, 250 - 201), -1);  // above the surface
    EXPECT_EQ(node(g, 10, 250 - 100), 255);
}

TEST_F(ColourFill, ColourNumbers) {
    struct Case {
        float v;
        bool reversed;
        int colour;
    };
    // Range 0..239: one colour step per velocity unit.
    const Case cases[] = {{0.0f, false, 16},   {0.0f, true, 255},   {239.0f, false, 255}, {239.0f, true, 16},
                          {0.5f, false, 17},   {-50.0f, false, 16}, {900.0f, false, 255}, {0.49f, false, 16},
                          {std::numeric_limits<float>::quiet_NaN(), false, -1},
                          {std::numeric_limits<float>::infinity(), false, -1}, {1.1e10f, false, -1},
                          {1.0e10f, false, 255}};
    for (const Case& c : cases) {
        VELCOLORMIN = 0.0f;
        VELCOLORMAX = 239.0f;
        display_flags.LBlueToRed = c.reversed;
        Section2 s({0.0f, 499.0f});
        for (std::size_t i = 0; i < 2; ++i) s.v[2 + i] = c.v;
        std::vector<int> g;
        colour_fill_grid(lattice_axes(), s.fill(), g);
        EXPECT_EQ(node(g, 250, 1), c.colour) << c.v << (c.reversed ? " reversed" : "");
    }
    // A range of no width or reversed: every painted node 16.
    for (float high : {1000.0f, 500.0f}) {
        VELCOLORMIN = 1000.0f;
        VELCOLORMAX = high;
        display_flags.LBlueToRed = false;
        std::vector<int> g;
        colour_fill_grid(lattice_axes(), Section2({0.0f, 499.0f}).fill(), g);
        EXPECT_EQ(node(g, 250, 1), 16);
        EXPECT_EQ(node(g, 250, 101), 16);
    }
}

TEST_F(ColourFill, NullRefractorLeavesItsNeighbourhoodUnpainted) {
    Section2 s({0.0f, 100.0f, 200.0f, 300.0f, 499.0f});
    s.z[5 + 2] = kNull;  // the refractor at 200
    std::vector<int> g;
    colour_fill_grid(lattice_axes(), s.fill(), g);
    EXPECT_EQ(node(g, 51, 1), 16);    // x 50: both neighbours known
    EXPECT_EQ(node(g, 101, 1), 16);   // x 100: on a known position
    EXPECT_EQ(node(g, 151, 1), -1);   // x 150: next to the null, not even layer 1
    EXPECT_EQ(node(g, 251, 101), -1);
    EXPECT_EQ(node(g, 351, 1), 16);   // x 350
}

TEST_F(ColourFill, RasterBoxAndPalette) {
    AXISREC a = lattice_axes();
    PLOTXY(a.XORIG, a.YORIG, -3, a);
    display_flags.FillThick = 100.0f;
    Section2 s({0.0f, 499.0f});
    int status = 5;
    COLORFILL(a, s.x.data(), s.v.data(), s.z.data(), 2, 2, false, status);
    EXPECT_EQ(status, 0);
    std::vector<t::DrawPrimitive> rasters = drawn("raster");
    ASSERT_EQ(rasters.size(), 2u);  // the section, then the bar
    const t::DrawPrimitive& r = rasters[0];
    ASSERT_EQ(r.values.size(), 6u + 500u * 250u);
    EXPECT_NEAR(r.values[0], 0.1f, 1e-5f);  // xl/10
    EXPECT_NEAR(r.values[1], 7.0f / 8.0f, 1e-5f);  // yt/8: row 1 at the top
    EXPECT_NEAR(r.values[2], 0.9f, 1e-5f);
    EXPECT_NEAR(r.values[3], 1.0f / 8.0f, 1e-5f);
    EXPECT_EQ(r.values[4], 500.0f);
    EXPECT_EQ(r.values[5], 250.0f);
    EXPECT_EQ(r.values[6], 16.0f);
    // The plot origin is the section's again.
    EXPECT_EQ(plotter.x0, a.XORIG);
    EXPECT_EQ(plotter.y0, a.YORIG);

    // The palette at its start values, and one grey without saturation.
    struct Entry {
        int n, rgb;
    };
    const Entry start[] = {{16, 0x0000FF}, {76, 0x00FFFF}, {136, 0x00FF00}, {196, 0xFFFF00}, {255, 0xFF0400}};  // 255: blue at hue 239
    PLOTXY(0.0f, 0.0f, -3);
    for (const Entry& e : start) {
        // Draw a box in the entry and read a pixel of it.
        FILL_TRAP(0.2f, 0.2f, 0.8f, 0.8f, 0.6f, e.n);
        const int px = static_cast<int>(0.5f / 10.0f * t::surface_width(0));
        const int py = t::surface_height(0) - static_cast<int>(0.5f / 8.0f * t::surface_height(0));
        EXPECT_EQ(t::surface_pixel(0, px, py), e.rgb) << e.n;
    }
    display_flags.ISatur = 0;
    COLORFILL(a, s.x.data(), s.v.data(), s.z.data(), 2, 2, false, status);
    PLOTXY(0.0f, 0.0f, -3);
    const int grey = IGrHLSRGB(0, 50, 0);
    EXPECT_EQ(IGrHLSRGB(0 + 104, 50, 0), grey);
    for (int n : {16, 136, 255}) {
        FILL_TRAP(0.2f, 0.2f, 0.8f, 0.8f, 0.6f, n);
        const int px = static_cast<int>(0.5f / 10.0f * t::surface_width(0));
        const int py = t::surface_height(0) - static_cast<int>(0.5f / 8.0f * t::surface_height(0));
        EXPECT_EQ(t::surface_pixel(0, px, py), grey) << n;
    }
}

}  // namespace
}  // namespace tv::test
