// The pen-plotter layer: start-ups and the palette, pen codes and the
// origin, colours and the drawing modes, the exclusive-or rule, fills, the
// pixel conversions, and the batching of pen moves, which must draw exactly
// what the calls one at a time draw, whatever else calls the kit in between.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "library/axis.h"
#include "library/rubber_band.h"
#include "plotter_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

using namespace tv::test;

class Plotter : public PlotWindow {};

// The pixel that a kit point falls into.
void pixel_of(float x, float y, int& px, int& py) { IGrUnitsToPixels(x, y, px, py); }

// The colour of the current window at a kit point.
int colour_at(float x, float y, int window = 0) {
    int px = 0, py = 0;
    pixel_of(x, y, px, py);
    return t::surface_pixel(window, px, py);
}

// The colour table as the colour dialogs show it.
struct PaletteRow {
    int number, r, g, b;
};
constexpr PaletteRow kPaletteTable[] = {
    {0, 0, 0, 0},       {1, 0, 255, 255},   {2, 127, 0, 127},   {3, 255, 0, 255},  {4, 0, 0, 255},
    {5, 0, 127, 127},   {6, 0, 0, 127},     {7, 0, 127, 0},     {8, 0, 255, 0},    {9, 255, 255, 0},
    {10, 127, 127, 0},  {11, 255, 0, 0},    {12, 127, 0, 0},    {13, 84, 84, 84},  {15, 255, 255, 255}};

int rgb(const PaletteRow& row) { return row.r + 256 * row.g + 65536 * row.b; }

TEST_F(Plotter, PaletteGivesTheTableThroughTheHlsModel) {
    ASSERT_EQ(tv::kPlotterPalette.size(), std::size(kPaletteTable));
    for (std::size_t i = 0; i < std::size(kPaletteTable); ++i) {
        const tv::PaletteEntry& e = tv::kPlotterPalette[i];
        ASSERT_EQ(e.number, kPaletteTable[i].number);
        EXPECT_EQ(IGrHLSRGB(e.hue, e.lightness, e.saturation), rgb(kPaletteTable[i])) << "colour " << e.number;
    }
    EXPECT_EQ(tv::kPlotterColourNames[0], "Black");
    EXPECT_EQ(tv::kPlotterColourNames[13], "Gray");
    EXPECT_EQ(tv::kPlotterColourNames[14], "Light White");
}

TEST_F(Plotter, FirstScreenStartUpDefinesThePaletteOnceAndEveryOneClears) {
    // Entries spoilt before the first start-up are defined again by it; after
    // it the layer leaves the palette alone.
    for (const PaletteRow& row : kPaletteTable) IGrPaletteRGB(row.number, 0x123456);
    start_screen();
    for (const PaletteRow& row : kPaletteTable) {
        FILL_TRAP(1, 1, 2, 2, 1, row.number);
        EXPECT_EQ(colour_at(1.5f, 1.5f), rgb(row)) << "colour " << row.number;
    }
    EXPECT_FALSE(tv::plotter.palette_pending);
    IGrPaletteRGB(4, 0x123456);
    start_screen();
    EXPECT_EQ(colour_at(1.5f, 1.5f), 0xFFFFFF);  // cleared to white
    FILL_TRAP(1, 1, 2, 2, 1, 4);
    EXPECT_EQ(colour_at(1.5f, 1.5f), 0x123456);
    EXPECT_EQ(drawn("clear").size(), 2u);
}

TEST_F(Plotter, StartUpKinds) {
    struct Case {
        float x, y;
        bool clears, hardcopy, defines_palette;
    };
    const Case cases[] = {{0, 0, false, false, false}, {1, 0, true, false, true}, {0, 1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start-up at " << c.x << ", " << c.y);
        tv::reset_plotter_state();
        restart_journal();
        IGrUnits(0, 0, 1, 1);
        SET_FAC(3, 3);
        PLOTXY(5, 5, -1);
        tv::plotter.erase = tv::plotter.xor_on = true;
        PLOTXY(c.x, c.y, 16);
        EXPECT_EQ(drawn("clear").size(), c.clears ? 1u : 0u);
        EXPECT_EQ(t::hardcopy_open(), c.hardcopy);
        EXPECT_EQ(tv::plotter.palette_pending, !c.defines_palette);
        EXPECT_FALSE(L_XOR());
        EXPECT_FALSE(L_ERASE());
        EXPECT_EQ(tv::plotter.sx, 1.0f);
        EXPECT_EQ(tv::plotter.x0, 0.0f);
        // The units are the 10 by 8 page again: (10, 8) is the far corner.
        int px = 0, py = 0;
        IGrUnitsToPixels(10, 8, px, py);
        EXPECT_EQ(py, 0);
        IGrInit("P");
    }
}

TEST_F(Plotter, PenCodesAndTheOrigin) {
    start_screen();
    float ox = 0, oy = 0;
    PLOTXY(2, 3, -1, ox, oy);
    EXPECT_EQ(ox, 2.0f);
    EXPECT_EQ(oy, 3.0f);
    PLOTXY(1, 1, 3);
    PLOTXY(2, 2, 2);
    PLOTXY(1, 1, -3, ox, oy);  // the new origin replaces the old one
    EXPECT_EQ(ox, 1.0f);
    PLOTXY(1, 0, 2);
    // Codes that do nothing.
    for (int pen : {0, 4, 9, 15, 17})
        PLOTXY(7, 7, pen);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(joins(s[0], 3, 4, 4, 5));
    EXPECT_TRUE(joins(s[1], 1, 1, 2, 1));
    float x = 0, y = 0, f = 0;
    WHERE(x, y, f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(f, 1.0f);
    // The origin is added before the plot factors.
    SET_FAC(2, 2);
    PLOTXY(0, 0, 3);
    PLOTXY(1, 0, 2);
    EXPECT_TRUE(joins(segments().back(), 2, 2, 4, 2));
    // An axis record as origin argument takes XORIG and YORIG.
    AXISREC a;
    PLOTXY(1.5f, 2.5f, -3, a);
    EXPECT_EQ(a.XORIG, 1.5f);
    EXPECT_EQ(a.YORIG, 2.5f);
}

TEST_F(Plotter, SetColIgnoresNumbersOutsideThePalette) {
    int n = -1;
    GET_COL(n);
    EXPECT_EQ(n, 15);
    start_screen();
    SET_COL(4);
    for (int bad : {16, -1, 255}) {
        SET_COL(bad);
        GET_COL(n);
        EXPECT_EQ(n, 4);
    }
    PLOTXY(1, 1, 3);
    PLOTXY(2, 1, 2);
    EXPECT_EQ(segments().back().colour, 4);
}

TEST_F(Plotter, EveryDrawReselectsTheCurrentColour) {
    start_screen();
    SET_COL(3);
    PLOTXY(1, 1, 3);
    PLOTXY(2, 1, 2);
    FILL_TRAP(5, 5, 6, 6, 1, 9);  // leaves the kit at 9
    PLOTXY(3, 1, 2);
    IGrColourN(12);  // another caller's colour
    PLOTXY(4, 1, 2);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 3u);
    for (const Segment& seg : s) EXPECT_EQ(seg.colour, 3);
    const auto traps = drawn("trapezium");
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].colour, 9);
    int n = 0;
    GET_COL(n);
    EXPECT_EQ(n, 3);
}

// Out of memory while held lines go to the kit: the kit call that ran out
// throws std::bad_alloc to its caller, and what is drawn afterwards reaches
// the kit as before, in the colour the layer was given (the exception once
// left every later hand-over held back for good, and the layer sure of a
// colour another caller had changed).
TEST_F(Plotter, DrawingGoesOnAfterAHandOverRanOutOfMemory) {
    struct Case {
        const char* name;
        std::size_t min_bytes;  // the allocations counted
        bool named_error;       // a failed call's name the kit keeps, as long as a heap string
    } cases[] = {
        {"the kit keeping its error state around the hand-over", 16, true},
        {"the kit drawing the held lines", 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t::start_journal(0);
        start_screen();
        SET_COL(3);
        PLOTXY(0, 1, 3);
        for (int k = 1; k <= 300; ++k) PLOTXY(0.03f * static_cast<float>(k), 1, 2);  // held back
        if (c.named_error) WindowOutStatusBar(99, "no such part");
        bool thrown = false;
        {
            std::optional<FailAllocation> fail;
            fail.emplace(1, c.min_bytes, Allocations::outside_qt);
            try {
                IGrColourN(5);  // another caller: the hand-over runs first
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
            fail.reset();
        }
        EXPECT_TRUE(thrown);
        IGrColourN(5);  // another caller's colour again
        PLOTXY(1, 2, 3);
        PLOTXY(9, 2, 2);
        const std::vector<Segment> s = segments();
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(joins(s.back(), 1, 2, 9, 2)) << "the line after the failure was held back";
        EXPECT_EQ(s.back().colour, 3);
        // Lines still held when the kit failed before taking them reach it.
        if (c.named_error) {
            EXPECT_GE(s.size(), 301u);
        }
        WindowSelect(0);
    }
}

TEST_F(Plotter, ModesAndTheirColours) {
    // Each row: the calls, then the flags and what the next draw looks like.
    struct Case {
        const char* name;
        void (*calls)();
        bool xor_flag, erase_flag;
        int colour, mode;
    };
    const Case cases[] = {
        {"XOR_ON", [] { XOR_ON(); }, true, false, 6, 1},
        {"XOR_ON, XOR_OFF", [] { XOR_ON(), XOR_OFF(); }, false, false, 6, 0},
        {"ERASE_ON", [] { ERASE_ON(); }, false, true, 15, 0},
        {"XOR_ON, ERASE_ON", [] { XOR_ON(), ERASE_ON(); }, true, true, 15, 0},
        {"XOR_ON, ERASE_ON, ERASE_OFF", [] { XOR_ON(), ERASE_ON(), ERASE_OFF(); }, true, false, 6, 1},
        {"XOR_SAVE, XOR_ON, XOR_RESTORE", [] { XOR_SAVE(), XOR_ON(), XOR_RESTORE(); }, false, false, 6, 0},
        {"XOR_ON, XOR_SAVE, XOR_OFF, XOR_RESTORE", [] { XOR_ON(), XOR_SAVE(), XOR_OFF(), XOR_RESTORE(); }, true,
         false, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tv::reset_plotter_state();
        IGrPlotMode("N");
        start_screen();
        SET_COL(6);
        restart_journal();
        c.calls();
        EXPECT_EQ(L_XOR(), c.xor_flag);
        EXPECT_EQ(L_ERASE(), c.erase_flag);
        PLOTXY(1, 1, 3);
        PLOTXY(2, 2, 2);
        const std::vector<Segment> s = segments();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].colour, c.colour);
        EXPECT_EQ(s[0].mode, c.mode);
    }
}

TEST_F(Plotter, ExclusiveOrDrawStrokesBackToTheLastPenPointFirst) {
    start_screen();
    XOR_ON();
    PLOTXY(1, 1, 3);
    PLOTXY(2, 1, 2);
    // A rubber band moves the kit's current point; the next draw first
    // strokes back from there to the last pen point (2, 1).
    RUBBERLINE(5000, 5000, 6000, 5000);  // ends at kit point (6, 4)
    PLOTXY(2, 2, 2);
    const std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(joins(s[0], 1, 1, 2, 1));
    EXPECT_TRUE(joins(s[1], 5, 4, 6, 4));
    EXPECT_TRUE(joins(s[2], 6, 4, 2, 1));
    EXPECT_TRUE(joins(s[3], 2, 1, 2, 2));
    for (const Segment& seg : s) EXPECT_EQ(seg.mode, 1);
    // Without the XOR flag a draw starts at the kit's current point.
    XOR_OFF();
    RUBBERLINE(5000, 5000, 6000, 5000);
    PLOTXY(3, 3, 2);
    EXPECT_TRUE(joins(segments().back(), 6, 4, 3, 3));
}

TEST_F(Plotter, ExclusiveOrFigureDrawnTwiceRestoresThePixels) {
    start_screen();
    // A background of lines and fills in several colours.
    for (int c = 0; c < 12; ++c) {
        FILL_TRAP(0.5f * c, 0.3f * c, 0.5f * c + 2, 0.3f * c + 2, 2, c);
        SET_COL(c);
        PLOTXY(0.7f * c, 0, 3);
        PLOTXY(10 - 0.6f * c, 8, 2);
    }
    const std::vector<int> before = t::surface_pixels(0);
    auto figure = [] {
        SET_COL(11);
        PLOTXY(1, 1, 3);
        for (int k = 1; k <= 200; ++k) PLOTXY(1 + 0.04f * k, 1 + 3 * std::sin(0.15f * k) + 3, 2);
        PLOTXY(9, 1, 2);
        PLOTXY(1, 1, 2);
    };
    XOR_ON();
    figure();
    EXPECT_NE(t::surface_pixels(0), before);
    figure();
    EXPECT_EQ(t::surface_pixels(0), before);
}

TEST_F(Plotter, EraseModeDrawsWhiteWithoutTheStrokeBack) {
    start_screen();
    SET_COL(2);
    XOR_ON();
    PLOTXY(1, 1, 3);
    PLOTXY(2, 1, 2);
    ERASE_ON();
    IGrMoveTo(6, 4);
    PLOTXY(3, 1, 2);
    const std::vector<Segment> s = segments();
    EXPECT_TRUE(joins(s.back(), 6, 4, 3, 1));
    EXPECT_EQ(s.back().colour, 15);
    EXPECT_EQ(s.back().mode, 0);
}

// ---------------------------------------------------------------- fills

TEST_F(Plotter, FillTrapOrdersItsCornersAndScalesItsSide) {
    start_screen();
    const float corners[][5] = {{1, 1, 3, 2, 2}, {3, 2, 1, 1, 2}, {3, 1, 1, 2, -2}, {1, 2, 3, 1, 2}};
    for (const auto& c : corners) FILL_TRAP(c[0], c[1], c[2], c[3], c[4], 5);
    const auto traps = drawn("trapezium");
    ASSERT_EQ(traps.size(), 4u);
    for (const auto& p : traps) {
        EXPECT_EQ(p.values, (std::vector<float>{1, 1, 3, 2, 2, 2}));
        EXPECT_EQ(p.colour, 5);
    }
    // With plot factors 2 and an origin: the fill scales, the erase fill
    // only moves by the origin.
    restart_journal();
    SET_FAC(2, 2);
    PLOTXY(0.5f, 0.5f, -1);
    FILL_TRAP(1, 1, 2, 2, 1, 5);
    ERASE_TRAP(1, 1, 2, 2, 1);
    const auto scaled = drawn("trapezium");
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[0].values, (std::vector<float>{3, 3, 5, 5, 2, 2}));
    EXPECT_EQ(scaled[1].values, (std::vector<float>{1.5f, 1.5f, 2.5f, 2.5f, 1, 2}));
    EXPECT_EQ(scaled[1].colour, 15);
    int n = 0;
    GET_COL(n);
    EXPECT_EQ(n, 15);  // fills never change the current colour number
}

TEST_F(Plotter, FillTrapPaintsTheRectangleBetweenItsCorners) {
    start_screen();
    FILL_TRAP(2, 2, 4, 3, 2, 12);
    EXPECT_EQ(colour_at(3, 2.5f), 127);
    EXPECT_EQ(colour_at(2.02f, 2.02f), 127);
    EXPECT_EQ(colour_at(3.98f, 2.98f), 127);
    EXPECT_EQ(colour_at(1.95f, 2.5f), 0xFFFFFF);
    EXPECT_EQ(colour_at(3, 3.05f), 0xFFFFFF);
}

TEST_F(Plotter, FillPolyConvertsTheCallersArraysInPlace) {
    start_screen();
    SET_FAC(2, 1);
    PLOTXY(1, 0, -1);
    std::vector<float> x = {0, 1, 1}, y = {0, 0, 1};
    FILL_POLY(x.data(), y.data(), 3, 7);
    EXPECT_EQ(x, (std::vector<float>{2, 4, 4}));
    EXPECT_EQ(y, (std::vector<float>{0, 0, 1}));
    std::vector<float> untouched = {5};
    FILL_POLY(untouched.data(), untouched.data(), 0, 7);
    EXPECT_EQ(untouched[0], 5.0f);
    const auto polys = drawn("polygon");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].values, (std::vector<float>{2, 0, 4, 0, 4, 1}));
    EXPECT_TRUE(polys[1].values.empty());
    FILL_TRI(0, 0, 1, 0, 0, 1, 8);
    const auto tris = drawn("triangle");
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0].values, (std::vector<float>{2, 0, 4, 0, 2, 1}));
    EXPECT_EQ(tris[0].colour, 8);
}

TEST_F(Plotter, FilscrFillsTheSamePixelsWhicheverCornersComeFirstAndEndsNormal) {
    start_screen();
    std::vector<int> first;
    const int corners[][4] = {{40, 30, 90, 70}, {90, 70, 40, 30}, {40, 70, 90, 30}, {90, 30, 40, 70}};
    for (const auto& c : corners) {
        start_screen();
        FILSCR(c[0], c[1], c[2], c[3], 4, false);
        const std::vector<int> now = t::surface_pixels(0);
        if (first.empty()) first = now;
        else EXPECT_EQ(now, first);
    }
    // Both corner pixels are filled, their outer neighbours are not.
    EXPECT_EQ(t::surface_pixel(0, 40, 30), 0xFF0000);
    EXPECT_EQ(t::surface_pixel(0, 90, 70), 0xFF0000);
    EXPECT_EQ(t::surface_pixel(0, 39, 30), 0xFFFFFF);
    EXPECT_EQ(t::surface_pixel(0, 91, 70), 0xFFFFFF);
    // In exclusive-or the fill is undone by a second one; the mode is normal
    // afterwards while the XOR flag is untouched.
    restart_journal();
    XOR_ON();
    const std::vector<int> before = t::surface_pixels(0);
    FILSCR(10, 10, 30, 20, 9, true);
    FILSCR(10, 10, 30, 20, 9, true);
    EXPECT_EQ(t::surface_pixels(0), before);
    EXPECT_TRUE(L_XOR());
    PLOTXY(1, 1, 3);
    PLOTXY(2, 1, 2);
    const std::vector<Segment> s = segments();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().mode, 0);
}

// ---------------------------------------------------------------- conversions

TEST_F(Plotter, PixelConversions) {
    start_screen();
    SET_SCL(1.5f, 0);
    EXPECT_FALSE(tv::plotter.scale_on);
    SET_SCL(1.5f, 2);
    EXPECT_TRUE(tv::plotter.scale_on);
    SET_SCL(-1, 2);
    EXPECT_FALSE(tv::plotter.scale_on);
    EXPECT_EQ(tv::plotter.fx, 1.5f);  // the stored values stay
    // IPIXXY and IPIXXY2 agree only with no origin or unit factors, and no
    // scale factors in force.
    struct Case {
        float x0, y0, sx, sy;
        bool scale, agree;
    };
    const Case cases[] = {{0, 0, 1, 1, false, true},  {0, 0, 2, 1.5f, false, true}, {1, 0.5f, 1, 1, false, true},
                          {1, 0.5f, 2, 2, false, false}, {0, 0, 1, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.y0 << " " << c.sx << " " << c.scale);
        start_screen();
        PLOTXY(c.x0, c.y0, -1);
        SET_FAC(c.sx, c.sy);
        SET_SCL(c.scale ? 1.25f : 0.0f, c.scale ? 0.8f : 0.0f);
        int ax = 0, ay = 0, bx = 0, by = 0;
        IPIXXY(2.2f, 1.7f, ax, ay);
        IPIXXY2(2.2f, 1.7f, bx, by);
        EXPECT_EQ(ax == bx && ay == by, c.agree);
        // XYIPIX inverts IPIXXY: the point comes back within a pixel.
        float x = 0, y = 0;
        XYIPIX(x, y, ax, ay);
        int cx = 0, cy = 0;
        IPIXXY(x, y, cx, cy);
        EXPECT_EQ(cx, ax);
        EXPECT_EQ(cy, ay);
    }
    EXPECT_EQ(PENWTH(), 0.0f);
    EXPECT_FALSE(LRASTR());
    EXPECT_FALSE(LINTERACTER());
    SET_BOX(0.25f);
    EXPECT_EQ(GET_BOX(), 0.25f);
}

// ---------------------------------------------------------------- batching

// What the layer must draw, written as the kit calls one at a time.
struct Reference {
    float x0 = 0, y0 = 0, sx = 1, sy = 1, last_x = 0, last_y = 0;
    int colour = 15;
    bool xor_on = false, erase = false;
    void move(float x, float y) {
        last_x = (x + x0) * sx, last_y = (y + y0) * sy;
        IGrMoveTo(last_x, last_y);
    }
    void draw(float x, float y) {
        IGrColourN(erase ? 15 : colour);
        if (xor_on && !erase) IGrLineTo(last_x, last_y);
        last_x = (x + x0) * sx, last_y = (y + y0) * sy;
        IGrLineTo(last_x, last_y);
    }
};

TEST_F(Plotter, BatchedPenMovesDrawWhatTheCallsOneAtATimeDraw) {
    // Two windows of one size: the layer draws into one, the reference into
    // the other, with other callers' kit calls mixed in.
    WindowClose();
    t::start();
    int a = -1, b = -1;
    WindowOpenChild(a, WIN_FLAGS_FREE, 10, 10, 420, 340, "Layer");
    WindowOpenChild(b, WIN_FLAGS_FREE, 10, 10, 420, 340, "Reference");
    ASSERT_EQ(t::surface_width(a), t::surface_width(b));
    ASSERT_EQ(t::surface_height(a), t::surface_height(b));

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-1.0f, 11.0f);
    std::uniform_int_distribution<int> op(0, 99), colour(0, 15);
    struct Op {
        int kind;
        float x, y;
        int c;
    };
    std::vector<Op> ops;
    for (int i = 0; i < 6000; ++i) ops.push_back({op(rng), coord(rng), coord(rng) * 0.8f, colour(rng)});

    for (int pass = 0; pass < 2; ++pass) {
        const bool layer = pass == 0;
        WindowSelect(layer ? a : b);
        tv::reset_plotter_state();
        IGrPlotMode("N");
        IGrLineType(1, 1);
        IGrColourN(0);
        IGrMoveTo(0, 0);
        if (layer) {
            start_screen();
        } else {
            WindowClear(0xFFFFFF);
            IGrUnits(0, 0, 10, 8);
        }
        Reference ref;
        for (const Op& o : ops) {
            const int k = o.kind;
            if (k < 55) {
                layer ? PLOTXY(o.x, o.y, 2) : ref.draw(o.x, o.y);
            } else if (k < 70) {
                layer ? PLOTXY(o.x, o.y, 3) : ref.move(o.x, o.y);
            } else if (k < 76) {
                if (layer) SET_COL(o.c);
                else ref.colour = o.c, IGrColourN(o.c);
            } else if (k < 79) {
                if (layer) XOR_ON();
                else ref.xor_on = true, IGrColourN(ref.colour), IGrPlotMode("E");
            } else if (k < 82) {
                if (layer) XOR_OFF();
                else ref.xor_on = false, IGrColourN(ref.erase ? 15 : ref.colour), IGrPlotMode("N");
            } else if (k < 83) {
                if (layer) ERASE_ON();
                else ref.erase = true, IGrColourN(15), IGrPlotMode("N");
            } else if (k < 85) {
                if (layer) ERASE_OFF();
                else ref.erase = false, IGrColourN(ref.colour), IGrPlotMode(ref.xor_on ? "E" : "N");
            } else if (k < 88) {
                IGrColourN(o.c);  // another caller's colour
            } else if (k < 91) {
                IGrMoveTo(o.x, o.y);  // another caller moves the kit's point
            } else if (k < 93) {
                IGrLineTo(o.x, o.y);  // another caller draws
            } else if (k < 95) {
                IGrLineType(o.c % 2 ? 2 : 1, 1);  // dashed lines continue their pattern
            } else if (k < 97) {
                if (layer) {
                    FILL_TRAP(o.x, o.y, o.x + 0.5f, o.y + 0.4f, 0.5f, o.c);
                } else {
                    IGrColourN(o.c);
                    IGrFillPattern(4, 1, 1);
                    IGrTrapezium((o.x + ref.x0) * ref.sx, (o.y + ref.y0) * ref.sy, (o.x + 0.5f + ref.x0) * ref.sx,
                                 (o.y + 0.4f + ref.y0) * ref.sy, 0.5f * ref.sx, 2);
                }
            } else if (k < 98) {
                // A new origin, the pen moved to it.
                if (layer) PLOTXY(o.x * 0.1f, o.y * 0.1f, -3);
                else ref.x0 = o.x * 0.1f, ref.y0 = o.y * 0.1f, ref.move(0, 0);
            } else {
                const float f = 0.8f + 0.05f * static_cast<float>(o.c % 8);
                if (layer) SET_FAC(f, f);
                else ref.sx = ref.sy = f;
            }
        }
        IGrLineType(1, 1);
        IGrPlotMode("N");
    }
    EXPECT_EQ(t::surface_pixels(a), t::surface_pixels(b));
}

TEST_F(Plotter, HeldLinesReachTheirOwnWindowBeforeAnotherIsSelected) {
    int child = -1;
    WindowOpenChild(child, WIN_FLAGS_FREE, 20, 20, 300, 240, "Other");
    WindowSelect(0);
    start_screen();
    SET_COL(0);
    PLOTXY(0, 4, 3);
    PLOTXY(10, 4, 2);  // held back
    WindowSelect(child);
    IGrUnits(0, 0, 10, 8);
    WindowClear(0xFFFFFF);
    EXPECT_EQ(colour_at(5, 4, child), 0xFFFFFF);  // the child has nothing of it
    WindowSelect(0);
    EXPECT_EQ(colour_at(5, 4), 0);
}

TEST_F(Plotter, PrintedPagesGetTheirLinesBeforeTheyEnd) {
    PLOTXY(0, 1, 1);  // a printed page
    ASSERT_TRUE(t::hardcopy_open());
    SET_COL(0);
    PLOTXY(1, 1, 3);
    PLOTXY(9, 1, 2);
    PLOTXY(9, 7, 2);
    IGrEndPage();
    PLOTXY(1, 7, 3);
    PLOTXY(9, 7, 2);
    IGrHardCopy("S");
    IGrInit("P");
    ASSERT_FALSE(t::hardcopy_log().empty());
    const t::HardcopyOutput& out = t::hardcopy_log().back();
    ASSERT_EQ(out.pages.size(), 2u);
    const std::vector<Segment> first = segments_of(out.pages[0].primitives);
    const std::vector<Segment> second = segments_of(out.pages[1].primitives);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(joins(first[0], 1, 1, 9, 1));
    EXPECT_TRUE(joins(first[1], 9, 1, 9, 7));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(joins(second[0], 1, 7, 9, 7));
}

}  // namespace
