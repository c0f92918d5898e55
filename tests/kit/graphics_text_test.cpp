// Text: lengths in nominal character widths, the character cell centred on
// its anchor, horizontal alignment and angle, sizes as fractions of the
// surface, text at window positions and formatted reals, and the character
// height that InfoGraphics reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

TEST(TextLength, InNominalCharacterWidths) {
    t::start();
    for (int family : {101, 102, 103})
        for (int style : {0, 1, 2, 3}) {
            WGrTextFont(family, style, 0.012f, 0.032f);
            EXPECT_FLOAT_EQ(WGrTextLength("1234567890"), 10.0f) << family << " " << style;
            EXPECT_FLOAT_EQ(WGrTextLength("-0.5"), WGrTextLength("-") + WGrTextLength(".") + 2.0f);
            EXPECT_FLOAT_EQ(WGrTextLength(""), 0.0f);
            // Blanks count, at both ends too.
            const float blank = WGrTextLength(" ");
            EXPECT_GT(blank, 0.1f);
            EXPECT_FLOAT_EQ(WGrTextLength("  12  "), 2.0f + 4 * blank);
            // Proportional: wide and narrow letters.
            EXPECT_GT(WGrTextLength("W"), 1.0f);
            EXPECT_LT(WGrTextLength("i"), 0.6f);
            // The size of the font does not change a length in its own widths.
            const float label = WGrTextLength("Velocity (m/sec)");
            WGrTextFont(0.05f, 0.2f);
            EXPECT_FLOAT_EQ(WGrTextLength("Velocity (m/sec)"), label);
        }
    WindowClose();
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive ink bounds
    bool empty() const { return x1 < 0; }
    double cx() const { return (x0 + x1 + 1) / 2.0; }
    double cy() const { return (y0 + y1 + 1) / 2.0; }
};

class Text : public ::testing::Test {
protected:
    int w = 0, h = 0;  // the page frame, which the units and font sizes refer to
    int iw = 0;        // the drawing area's width, margin included
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_FREE, -1, -1, 630, 400, 0, "Text");
        iw = t::surface_width(0);
        w = t::surface_frame_width(0);
        h = t::surface_height(0);
        ASSERT_EQ(iw, 630);
        ASSERT_EQ(w, 600);
        ASSERT_EQ(h, 400);
        IGrUnits(0, 0, 600, 400);  // one unit per pixel of the frame, y upwards
        IGrColourN(0);
    }
    void TearDown() override { WindowClose(); }

    // Draws on a clean surface and returns the ink's bounds.
    Box ink(float x, float y, const std::string& text, int halign, float angle) {
        WindowClear();
        WGrTextOrientation(halign, angle);
        WGrTextString(x, y, text);
        Box b;
        const std::vector<int> px = t::surface_pixels(0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < iw; ++i)
                if (px[static_cast<std::size_t>(j) * iw + i] != 0xFFFFFF) {
                    b.x0 = std::min(b.x0, i), b.x1 = std::max(b.x1, i);
                    b.y0 = std::min(b.y0, j), b.y1 = std::max(b.y1, j);
                }
        return b;
    }
};

// The character cell is centred on the anchor, so digits (which fill most of
// the cell's upper part) come out nearly centred on it: with the bundled face
// their middle lies 1.5 % of the cell above the cell's centre. An anchor on
// the baseline or at the top would put them a third or a half of the cell off.
// Turned text turns about the anchor, counter-clockwise.
TEST_F(Text, CellCentredOnTheAnchor) {
    WGrTextFont(102, 1, 0.04f, 0.2f);  // nominal width 24 px, cell 80 px
    const float ax = 300, ay = 200;    // units, y upwards: pixel (300, 200) from the top
    const double px = 300, py = 200;
    const double cell = 0.2 * h;
    const Box upright = ink(ax, ay, "0000", 1, 0);
    ASSERT_FALSE(upright.empty());
    EXPECT_NEAR(upright.cx(), px, 1.0);
    EXPECT_NEAR(upright.cy(), py, 0.03 * cell);
    EXPECT_GT(upright.y1 - upright.y0, 0.55 * cell);
    for (int halign : {0, 1, 2}) {
        const Box a = ink(ax, ay, "0000", halign, 0);
        const Box q = ink(ax, ay, "0000", halign, 90);  // counter-clockwise: reads upwards
        // (dx, dy) on the screen turns into (dy, -dx).
        EXPECT_NEAR(q.x0 - px, a.y0 - py, 1.5) << halign;
        EXPECT_NEAR(q.x1 - px, a.y1 - py, 1.5) << halign;
        EXPECT_NEAR(q.y0 - py, -(a.x1 - px), 1.5) << halign;
        EXPECT_NEAR(q.y1 - py, -(a.x0 - px), 1.5) << halign;
    }
}

TEST_F(Text, AlignmentShiftsByTheTextLength) {
    WGrTextFont(101, 0, 0.03f, 0.15f);
    const std::string text = "Depth 12.5";
    const double advance = WGrTextLength(text) * 0.03 * w;  // in pixels
    const Box left = ink(300, 200, text, 0, 0);
    const Box centre = ink(300, 200, text, 1, 0);
    const Box right = ink(300, 200, text, 2, 0);
    EXPECT_NEAR(centre.x0, left.x0 - advance / 2, 1.0);
    EXPECT_NEAR(right.x0, left.x0 - advance, 1.0);
    EXPECT_NEAR(right.x1, left.x1 - advance, 1.0);
    EXPECT_EQ(left.y0, right.y0);
    EXPECT_EQ(left.y1, centre.y1);
    // Left-aligned text starts at its anchor (within the first glyph's bearing).
    EXPECT_GE(left.x0, 300);
    EXPECT_LT(left.x0, 300 + 0.03 * w * 0.2);
}

TEST_F(Text, SizesAreFractionsOfTheSurface) {
    WGrTextFont(102, 0, 0.02f, 0.1f);
    const Box base = ink(100, 200, "0000", 0, 0);
    WGrTextFont(0.04f, 0.1f);  // twice as wide: stretched, not taller
    const Box wide = ink(100, 200, "0000", 0, 0);
    WGrTextFont(0.02f, 0.2f);  // twice as tall: not wider
    const Box tall = ink(100, 200, "0000", 0, 0);
    const double bw = base.x1 - base.x0 + 1, bh = base.y1 - base.y0 + 1;
    EXPECT_NEAR(wide.x1 - wide.x0 + 1, 2 * bw, 2.0);
    EXPECT_NEAR(wide.y1 - wide.y0 + 1, bh, 1.0);
    EXPECT_NEAR(tall.y1 - tall.y0 + 1, 2 * bh, 2.0);
    EXPECT_NEAR(tall.x1 - tall.x0 + 1, bw, 1.0);
    // Four digits advance four nominal widths: the ink of "0000" spans a
    // little less (the side bearings of the first and last digit).
    EXPECT_LT(bw, 4 * 0.02 * w);
    EXPECT_GT(bw, 3.5 * 0.02 * w);
    // Sizes of 0 or less keep the size before; a family or style that does
    // not exist is refused and the previous one stays.
    WGrTextFont(0.0f, -1.0f);
    const Box same = ink(100, 200, "0000", 0, 0);
    EXPECT_EQ(same.y1 - same.y0, tall.y1 - tall.y0);
    InfoError(1);
    WGrTextFont(104, 7, 0.02f, 0.2f);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    const Box kept = ink(100, 200, "0000", 0, 0);
    EXPECT_EQ(kept.x1, tall.x1);
}

TEST_F(Text, BytesAsUtf8OrLatin1) {
    WGrTextFont(102, 0, 0.03f, 0.15f);
    const Box latin1 = ink(300, 200, "25\xB0", 0, 0);       // a degree sign, one byte
    const Box utf8 = ink(300, 200, "25\xC2\xB0", 0, 0);     // the same sign in UTF-8
    const Box digits = ink(300, 200, "25", 0, 0);
    EXPECT_EQ(latin1.x0, utf8.x0);
    EXPECT_EQ(latin1.x1, utf8.x1);
    EXPECT_EQ(latin1.y0, utf8.y0);
    EXPECT_GT(latin1.x1, digits.x1);
    EXPECT_TRUE(ink(300, 200, "", 0, 0).empty());
}

TEST_F(Text, WindowPositionsAndFormattedReals) {
    WGrTextFont(102, 1, 0.012f, 0.032f);
    WGrTextOrientation(1, 0);
    t::start_journal(0);
    WindowClear();
    WindowOutText(5000, 2500, "Initial Calclation   ");
    WindowOutReal(2300, 5000, 1234.56f, "(F8.1)");
    WindowOutReal(2300, 5300, 0.12345f, "(F8.3)");
    const auto& j = t::journal(0);
    ASSERT_EQ(j.size(), 4u);  // the clear and three texts
    EXPECT_EQ(j[1].kind, "window_text");
    EXPECT_EQ(j[1].text, "Initial Calclation");
    EXPECT_EQ(j[1].values, (std::vector<float>{5000, 2500}));
    EXPECT_EQ(j[2].text, "  1234.6");
    EXPECT_EQ(j[3].text, "   0.123");
    // Centred on the window position: half way across, a quarter down.
    WindowClear();
    WindowOutText(5000, 2500, "MMMM");
    Box b;
    const std::vector<int> px = t::surface_pixels(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < iw; ++x)
            if (px[static_cast<std::size_t>(y) * iw + x] != 0xFFFFFF)
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    EXPECT_NEAR(b.cx(), w / 2.0, 1.0);  // half way across the frame
    EXPECT_LT(b.y0, h / 4);
    EXPECT_GT(b.y1, h / 4 - 6);
}

TEST_F(Text, CharacterHeightInUnits) {
    struct Case {
        float x1, y1, x2, y2, height, expected;
    };
    const Case cases[] = {
        {0, 0, 10, 8, 0.032f, 0.256f},          // the plotter's pages
        {0, 0, 7.5f, 12, 0.04f, 0.48f},         // the report's title
        {0, 0, 7.5f, 12, 0.022f, 0.264f},       // its body text (0.55 of 0.04)
        {0, 12, 7.5f, 0, 0.04f, 0.48f},         // a downward axis
    };
    for (const Case& c : cases) {
        IGrUnits(c.x1, c.y1, c.x2, c.y2);
        WGrTextFont(103, 1, 0.022f, c.height);
        EXPECT_NEAR(InfoGraphics(4), c.expected, 1e-6) << c.height;
    }
    // With the units mapped onto half the surface's height, the surface is
    // twice as many units high.
    IGrArea(0, 0, 1, 0.5f);
    EXPECT_NEAR(InfoGraphics(4), 0.96f, 1e-6);
    InfoError(1);
    EXPECT_EQ(InfoGraphics(3), 0.0f);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

}  // namespace
