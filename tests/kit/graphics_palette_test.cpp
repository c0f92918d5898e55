// The HLS model and the palette: the plotter's sixteen colours, the velocity
// scale of the colour fills, the kit's own entry 14, and what a change of an
// entry does to drawing already done.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The plotter defines entries 0..13 and 15 with these values (14 is not
// defined by it); each must come out as the RGB beside it.
TEST(Palette, HlsReproducesThePlotterColourTable) {
    struct Row {
        int n, hue, lightness, saturation, r, g, b;
    };
    const Row rows[] = {
        {0, 0, 0, 100, 0, 0, 0},         {1, 300, 50, 100, 0, 255, 255}, {2, 60, 25, 100, 127, 0, 127},
        {3, 60, 50, 100, 255, 0, 255},   {4, 0, 50, 100, 0, 0, 255},     {5, 300, 25, 100, 0, 127, 127},
        {6, 0, 25, 100, 0, 0, 127},      {7, 240, 25, 100, 0, 127, 0},   {8, 240, 50, 100, 0, 255, 0},
        {9, 180, 50, 100, 255, 255, 0},  {10, 180, 25, 100, 127, 127, 0}, {11, 120, 50, 100, 255, 0, 0},
        {12, 120, 25, 100, 127, 0, 0},   {13, 0, 33, 0, 84, 84, 84},     {15, 0, 100, 0, 255, 255, 255},
    };
    for (const Row& r : rows) EXPECT_EQ(IGrHLSRGB(r.hue, r.lightness, r.saturation), rgb(r.r, r.g, r.b)) << r.n;
}

TEST(Palette, VelocityScaleEntries) {
    // The fills define entry e as hue e + 104 at lightness 50, saturation 100.
    struct Row {
        int entry, r, g, b;
    };
    const Row rows[] = {{16, 255, 0, 0}, {76, 255, 255, 0}, {136, 0, 255, 0}, {196, 0, 255, 255}, {255, 0, 4, 255}};
    for (const Row& r : rows) EXPECT_EQ(IGrHLSRGB(r.entry + 104, 50, 100), rgb(r.r, r.g, r.b)) << r.entry;
    // Between the named entries components are truncated: hue 150 (entry 46)
    // has green 0.5 * 255 = 127.5, which gives 127.
    EXPECT_EQ(IGrHLSRGB(150, 50, 100), rgb(255, 127, 0));
}

TEST(Palette, LimitsAndGreys) {
    struct Row {
        int hue, lightness, saturation, expected;
    };
    const Row rows[] = {
        {0, 50, 0, rgb(127, 127, 127)},      // grey: 255 * 50 / 100 in integer division
        {77, 33, -5, rgb(84, 84, 84)},       // saturation below 0 counts as 0
        {0, 150, 0, rgb(255, 255, 255)},     // lightness limited to 100
        {0, -10, 100, rgb(0, 0, 0)},         // and to 0
        {400, 50, 100, IGrHLSRGB(359, 50, 100)},  // hue limited to 359
        {-20, 50, 100, IGrHLSRGB(0, 50, 100)},    // and to 0
        {120, 50, 250, rgb(255, 0, 0)},      // saturation limited to 100
        {120, 75, 100, rgb(255, 127, 127)},  // lightness above 50: m2 = l + s - l s = 1, m1 = 0.5
    };
    for (const Row& r : rows) EXPECT_EQ(IGrHLSRGB(r.hue, r.lightness, r.saturation), r.expected)
        << r.hue << " " << r.lightness << " " << r.saturation;
}

class PaletteDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 300, 200, 0, "Palette");
        WindowClear();
        IGrUnits(0, 0, 10, 10);
    }
    void TearDown() override { WindowClose(); }
    // The colour a filled square drawn in entry n shows.
    int drawn(int n, float x) {
        IGrColourN(n);
        IGrTrapezium(x, 1, x + 0.5f, 2, 0.5f, 2);
        int px = 0, py = 0;
        IGrUnitsToPixels(x + 0.25f, 1.5f, px, py);
        return t::surface_pixel(0, px, py);
    }
};

TEST_F(PaletteDrawing, StartEntriesAndTheKitsLightWhite) {
    EXPECT_EQ(drawn(1, 0), rgb(0, 255, 255));
    EXPECT_EQ(drawn(13, 1), rgb(84, 84, 84));
    EXPECT_EQ(drawn(14, 2), rgb(224, 224, 224));
    EXPECT_EQ(drawn(15, 3), rgb(255, 255, 255));
    EXPECT_EQ(drawn(16, 4), rgb(255, 0, 0));
    EXPECT_EQ(drawn(255, 5), rgb(0, 4, 255));
}

TEST_F(PaletteDrawing, DefinitionsAffectLaterDrawingOnly) {
    IGrPaletteHLS(5, 240, 50, 100);
    EXPECT_EQ(drawn(5, 0), rgb(0, 255, 0));
    IGrPaletteRGB(5, rgb(10, 20, 30));
    EXPECT_EQ(drawn(5, 1), rgb(10, 20, 30));
    // The first square keeps its colour.
    int px = 0, py = 0;
    IGrUnitsToPixels(0.25f, 1.5f, px, py);
    EXPECT_EQ(t::surface_pixel(0, px, py), rgb(0, 255, 0));
    // Entries outside 0..255 are refused; colour numbers outside are ignored.
    InfoError(1);
    IGrPaletteRGB(256, 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    IGrPaletteHLS(-1, 0, 0, 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    IGrColourN(5);
    IGrColourN(256);
    IGrColourN(-1);
    EXPECT_EQ(drawn(-7, 2), rgb(10, 20, 30));
}

TEST_F(PaletteDrawing, ExclusiveOrCombinesThePenWithThePixel) {
    IGrPlotMode("E");
    EXPECT_EQ(drawn(13, 0), rgb(171, 171, 171));  // (84, 84, 84) over white
    IGrPaletteRGB(20, rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(drawn(20, 1), rgb(0xFF ^ 0x12, 0xFF ^ 0x34, 0xFF ^ 0x56));
    EXPECT_EQ(drawn(20, 1), rgb(255, 255, 255));  // twice: white again
    IGrPlotMode("N");
}

}  // namespace
