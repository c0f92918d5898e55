// The cell raster: values on the nodes of a lattice over a box, the cells
// between neighbouring nodes painted in the colour of their node with the
// lower column and row numbers, with row 1 at the top (section fills) or at
// the bottom (the colour bar); -1 leaves a cell unpainted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/testdata.h"

namespace {
namespace t = tv::testing;

constexpr int kW = 120, kH = 80;  // the drawing area's page frame
constexpr int kAreaW = 126;       // the drawing area: the frame and its margin
constexpr int kNx = 6, kNy = 5;
// The lattice spans pixels 10..110 across and 10..70 down: 20 x 15 pixel cells.
constexpr int kLeft = 10, kTop = 10, kCellW = 20, kCellH = 15;

// Node values: runs of equal colours along rows, unpainted cells, and a last
// column and row that only bound cells (their values must never show).
const int kValues[kNy][kNx] = {
    {16, 16, 76, -1, 136, 200},
    {196, 196, 196, 255, -1, 200},
    {-1, 30, 30, 30, 110, 200},
    {120, -1, 136, 136, 136, 200},
    {200, 200, 200, 200, 200, 200},
};

struct Orientation {
    const char* fixture;
    bool row1_top;
};

class CellRaster : public ::testing::TestWithParam<Orientation> {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, kAreaW, kH, 0, "Cells");
        ASSERT_EQ(t::surface_width(0), kAreaW);
        ASSERT_EQ(t::surface_frame_width(0), kW);
        ASSERT_EQ(t::surface_height(0), kH);
    }
    void TearDown() override { WindowClose(); }
};

// What the raster must look like, worked out cell by cell.
std::vector<int> expected_image(bool row1_top, const std::vector<int>& background) {
    std::vector<int> img = background;
    for (int j = 0; j + 1 < kNy; ++j)
        for (int i = 0; i + 1 < kNx; ++i) {
            const int v = kValues[j][i];
            if (v < 0) continue;
            const int colour = IGrHLSRGB(v + 104, 50, 100);  // the start palette's scale
            const int y0 = row1_top ? kTop + j * kCellH : kTop + (kNy - 2 - j) * kCellH;
            for (int y = y0; y < y0 + kCellH; ++y)
                for (int x = kLeft + i * kCellW; x < kLeft + (i + 1) * kCellW; ++x) img[y * kAreaW + x] = colour;
        }
    return img;
}

TEST_P(CellRaster, PaintsTheLatticeCells) {
    const Orientation o = GetParam();
    WindowClear();
    // A frame through the box, drawn first: unpainted cells let it show.
    IGrUnits(0, kH, kW, 0);
    IGrColourN(0);
    IGrMoveTo(0.5f, 40.5f);
    IGrLineTo(119.5f, 40.5f);
    const std::vector<int> background = t::surface_pixels(0);

    std::vector<int> colours(kNx * kNy);
    for (int j = 0; j < kNy; ++j)
        for (int i = 0; i < kNx; ++i) colours[i + j * kNx] = kValues[j][i];
    const float left = float(kLeft) / kW, right = float(kLeft + (kNx - 1) * kCellW) / kW;
    const float top = 1 - float(kTop) / kH, bottom = 1 - float(kTop + (kNy - 1) * kCellH) / kH;
    IPgNewPlot(8, 1, kNx, kNy, 264);
    IGrArea(0, 0, 1, 1);
    IPgArea(0, 0, 1, 1);
    if (o.row1_top) IPgPlotBox(left, top, right, bottom);
    else IPgPlotBox(left, bottom, right, top);
    IPgCellRaster(colours.data(), kNx, kNy);

    const std::vector<int> got = t::surface_pixels(0);
    EXPECT_EQ(got, expected_image(o.row1_top, background));
    // The kept reference image shows the same in the frame.
    std::vector<int> frame;
    for (int y = 0; y < kH; ++y)
        frame.insert(frame.end(), got.begin() + y * kAreaW, got.begin() + y * kAreaW + kW);
    int w = 0, h = 0;
    std::vector<int> reference;
    ASSERT_TRUE(t::read_png(tv::test::fixture_path(std::string("kit/") + o.fixture), w, h, reference));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    EXPECT_EQ(frame, reference);
}

INSTANTIATE_TEST_SUITE_P(BothRowOrders, CellRaster,
                         ::testing::Values(Orientation{"cell_raster_row1_top.png", true},
                                           Orientation{"cell_raster_row1_bottom.png", false}));

class CellRasterCalls : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, kAreaW, kH, 0, "Cells");
        WindowClear();
        t::start_journal(0);
    }
    void TearDown() override { WindowClose(); }
};

TEST_F(CellRasterCalls, RefusedWithoutAMatchingGraph) {
    const std::vector<int> white = t::surface_pixels(0);
    std::vector<int> colours(4 * 3, 16);
    struct Case {
        int type, sets, nx, ny, style;
    };
    const Case cases[] = {{7, 1, 4, 3, 264}, {8, 2, 4, 3, 264}, {8, 1, 4, 3, 263}, {8, 1, 5, 3, 264}};
    for (const Case& c : cases) {
        InfoError(1);
        IPgNewPlot(c.type, c.sets, c.nx, c.ny, c.style);
        IPgPlotBox(0, 0, 1, 1);
        IPgCellRaster(colours.data(), 4, 3);
        EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT) << c.type << " " << c.sets << " " << c.nx << " " << c.style;
        EXPECT_EQ(t::surface_pixels(0), white);
    }
    // Values outside -1..255 stay unpainted and are reported.
    IPgNewPlot(8, 1, 4, 3, 264);
    colours[0] = 300;
    IPgCellRaster(colours.data(), 4, 3);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(t::surface_pixel(0, 0, kH - 1), 0xFFFFFF);
    EXPECT_EQ(t::surface_pixel(0, kW - 1, kH - 1), IGrHLSRGB(120, 50, 100));
    // The journal holds the raster with its box and values.
    const auto& j = t::journal(0);
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.back().kind, "raster");
    ASSERT_EQ(j.back().values.size(), 6u + 12u);
    EXPECT_EQ(j.back().values[4], 4.0f);
    EXPECT_EQ(j.back().values[5], 3.0f);
    EXPECT_EQ(j.back().values[6], 300.0f);
}

}  // namespace
