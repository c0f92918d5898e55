// A whole picture through the graph layer: a framed linear graph and a
// logarithmic graph, each with a data series, symbols, a fill and a dashed
// line, written as a PNG into the temporary folder for a person to look at
// (the test prints the file's path). The test itself checks what a person
// would notice first: frames where they belong, the data's colours present,
// nothing drawn outside the graphs but their numbers and titles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "library/axis.h"
#include "library/plot_text.h"
#include "library/round_limits.h"
#include "plotter_fixture.h"

namespace {

using namespace tv::test;

class Picture : public PlotWindow {
protected:
    void SetUp() override {
        t::start();
        reset_plot_state();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, 1100, 900, 0, "Graphs");
    }
};

// Travel times of a two-layer ground: direct wave, then the refraction.
float travel_time(float x) { return std::min(x / 0.5f, 22.0f + x / 2.4f); }

void linear_graph(AXISREC& a) {
    a.XLEN = 0.85f;
    a.YLEN = 0.8f;
    X_AXIS(0, 240, a);
    Y_AYIS(0, 118, a);
    a.XLEN = 4.0f / static_cast<float>(a.NX);
    a.YLEN = 5.2f / static_cast<float>(a.NY);
    a.LBOTTOM = a.LLEFT = true;
    FINDAS(a);
    PLOTXY(1.0f, 1.35f, -3, a);
    a.EXTXMIN = 1.0e30f;
    a.EXTXMAX = -1.0e30f;
    a.EXTYMIN = 1.0e30f;
    // A fill behind the frame and the data: the offsets of the picks in use.
    float x1 = PLOFX(60, a), y1 = PLOFY(-20, a), x2 = PLOFX(150, a), y2 = PLOFY(200, a), w = 0;
    GNFILL(x1, y1, x2, y2, w, 14, a);
    SET_COL(0);
    GNGRID(a);
    CENTSY(2.0f, a.EXTYMIN - 0.28f, 0.16f, "Distance (m)", 0, 12);
    CENTSY(a.EXTXMIN - 0.22f, 2.6f, 0.16f, "Time (ms)", 90, 9);
    CENTSY(2.0f, 5.55f, 0.2f, "Travel times", 0, 12);

    std::vector<float> xs, ys, picks;
    for (int g = 0; g <= 24; ++g) {
        const float x = 10.0f * static_cast<float>(g);
        xs.push_back(x);
        ys.push_back(travel_time(x));
        picks.push_back(travel_time(x) + 2.5f * std::sin(1.7f * static_cast<float>(g)));
    }
    SET_COL(4);
    GNPLOT(xs.data(), ys.data(), static_cast<int>(xs.size()), false, a);
    SET_COL(12);
    SET_BOX(0.015f);
    a.ISYMB = 1;
    GNPLOT(xs.data(), picks.data(), static_cast<int>(xs.size()), true, a);
    // The direct wave continued beyond the crossover, dashed.
    const float dx[] = {0, 230}, dy[] = {0, 230 / 0.5f};
    SET_COL(7);
    DS_PLOT(dx, dy, 2, 0.12f, 0.08f, a);
    PCLIP_OFF();
}

void log_graph(AXISREC& a) {
    a.LXLOG = a.LYLOG = true;
    a.XLEN = 1.25f;
    a.YLEN = 1.05f;
    X_AXIS(1, 999, a);  // three decades: 1000 itself would open a fourth
    Y_AYIS(0.001f, 9.0f, a);
    a.LBOTTOM = a.LLEFT = true;
    FINDAS(a);
    PLOTXY(6.0f, 1.35f, -3, a);
    a.EXTXMIN = 1.0e30f;
    a.EXTXMAX = -1.0e30f;
    a.EXTYMIN = 1.0e30f;
    SET_COL(0);
    GNGRID(a);
    CENTSY(1.875f, a.EXTYMIN - 0.28f, 0.16f, "Frequency (Hz)", 0, 14);
    CENTSY(a.EXTXMIN - 0.22f, 2.1f, 0.16f, "Amplitude", 90, 9);
    CENTSY(1.875f, 5.55f, 0.2f, "Spectrum", 0, 8);

    // A band-pass response: filled below, drawn above, with measured points.
    std::vector<float> f, amp, fill_x, fill_y;
    for (int k = 0; k <= 60; ++k) {
        const float fr = std::pow(10.0f, 3.0f * static_cast<float>(k) / 60.0f);
        const float r = 1.0f / (1.0f + std::pow(fr / 120.0f, 4.0f)) / (1.0f + std::pow(12.0f / fr, 4.0f));
        f.push_back(fr);
        amp.push_back(std::max(r, 2.0e-4f));
    }
    fill_x = f;
    fill_y = amp;
    fill_x.push_back(1000);
    fill_y.push_back(1.0e-4f);
    fill_x.push_back(1);
    fill_y.push_back(1.0e-4f);
    GNPOLYFILL(fill_x.data(), fill_y.data(), static_cast<int>(fill_x.size()), 1, a);
    IGrPlotMode("N");
    SET_COL(6);
    GNPLOT(f.data(), amp.data(), static_cast<int>(f.size()), false, a);
    std::vector<float> mf, ma;
    for (int k = 1; k < 60; k += 6) mf.push_back(f[k]), ma.push_back(amp[k] * (1.0f + 0.3f * std::cos(static_cast<float>(k))));
    SET_COL(11);
    a.ISYMB = 9;
    GNPLOT(mf.data(), ma.data(), static_cast<int>(mf.size()), true, a);
    // The corner frequencies, dashed.
    SET_COL(0);
    for (float corner : {12.0f, 120.0f}) {
        const float cx[] = {corner, corner}, cy[] = {0.001f, 10};
        DS_PLOT(cx, cy, 2, 0.1f, 0.06f, a);
    }
    PCLIP_OFF();
}

TEST_F(Picture, LinearAndLogarithmicGraphs) {
    PLOTXY(1, 0, 1);
    AXISREC lin, log;
    linear_graph(lin);
    log_graph(log);
    const std::string path = (std::filesystem::temp_directory_path() / "tarnoval-graphs.png").string();
    ASSERT_TRUE(t::grab_surface_png(0, path));
    std::cout << "picture: " << path << "\n";

    // Frame corners are black, the data colours are there, and the area left
    // of the first graph's numbers is white.
    auto pixel = [](float x, float y) {
        int px = 0, py = 0;
        IGrUnitsToPixels(x, y, px, py);
        return t::surface_pixel(0, px, py);
    };
    // A frame line lies within a pixel of its position.
    auto black_near = [](float x, float y) {
        int px = 0, py = 0;
        IGrUnitsToPixels(x, y, px, py);
        for (int dx = -1; dx <= 1; ++dx)
            if (t::surface_pixel(0, px + dx, py) == 0) return true;
        return false;
    };
    EXPECT_TRUE(black_near(1.0f, 1.35f + 2.6f));  // left edge of the linear graph
    EXPECT_TRUE(black_near(5.0f, 1.35f + 2.6f));  // its right edge
    EXPECT_TRUE(black_near(6.0f + 3.75f, 1.35f + 2.0f));
    EXPECT_EQ(pixel(0.05f, 7.9f), 0xFFFFFF);
    const std::vector<int> all = t::surface_pixels(0);
    auto count = [&](int rgb) { return std::count(all.begin(), all.end(), rgb); };
    EXPECT_GT(count(0xFF0000), 200);    // colour 4, the travel-time line
    EXPECT_GT(count(127), 100);         // colour 12, the picks
    EXPECT_GT(count(0xE0E0E0), 10000);  // colour 14, the fill
    EXPECT_GT(count(0xFFFF00), 10000);  // colour 1, the spectrum's fill
}

}  // namespace
