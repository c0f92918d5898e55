// Rubber bands drawn and removed in exclusive-or mode, and the axis copies.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "library/graph_axis_copy.h"
#include "library/rubber_band.h"
#include "plotter_fixture.h"

namespace {

using namespace tv::test;

class RubberBand : public PlotWindow {};

TEST_F(RubberBand, FiguresInPageUnits) {
    start_screen();
    SET_COL(9);
    PLOTXY(3, 2, -1);  // the plotter's origin and factors play no part
    SET_FAC(2, 2);
    restart_journal();
    // Arguments are ten-thousandths of the page, with y counted down from the top: x 10000 becomes
    // 10, y 0 becomes 8 and y 10000 becomes 0.
    RUBBERBOX(0, 0, 10000, 10000);
    std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 4u);
    // The order of the sides is fixed here (left, bottom, right, top), but joins accepts either
    // direction along a side.
    EXPECT_TRUE(joins(s[0], 0, 8, 0, 0));
    EXPECT_TRUE(joins(s[1], 0, 0, 10, 0));
    EXPECT_TRUE(joins(s[2], 10, 0, 10, 8));
    EXPECT_TRUE(joins(s[3], 10, 8, 0, 8));
    for (const Segment& seg : s) {
        EXPECT_EQ(seg.mode, 1);
        EXPECT_EQ(seg.colour, 9);
    }
    restart_journal();
    RUBBERVLINE(2500, 1000, 9000);
    RUBBERPOLY(1000, 5000, 2000, 2500, 3000, 5000);
    s = segments();
    ASSERT_EQ(s.size(), 3u);
    // x is 2500 / 1000 = 2.5; the ends are 8 - 0.8 = 7.2 and 8 - 7.2 = 0.8.
    EXPECT_TRUE(joins(s[0], 2.5f, 7.2f, 2.5f, 0.8f));
    // The three corners give two segments, so the figure stays open: nothing joins (3, 4) back to
    // (1, 4).
    EXPECT_TRUE(joins(s[1], 1, 4, 2, 6));
    EXPECT_TRUE(joins(s[2], 2, 6, 3, 4));
    // A line of zero length: one stroke at (5, 4) from (5, 4).
    restart_journal();
    RUBBERLINE(5000, 5000, 5000, 5000);
    // Reads the raw journal because segments() drops strokes of zero length and would show nothing
    // here.
    const auto lines = drawn("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].values, (std::vector<float>{5, 4, 5, 4}));
}

TEST_F(RubberBand, DrawnTwiceRestoresThePixels) {
    start_screen();
    // A plot underneath in many colours.
    for (int c = 0; c < 16; ++c) {
        // Sixteen stripes of 0.6 cover x from 0 to 9.6, so a band crosses many different colours
        // underneath.
        FILL_TRAP(0.6f * c, 0, 0.6f * c + 0.6f, 8, 0.6f, c);
        SET_COL((c + 5) % 16);
        PLOTXY(0, 0.5f * c, 3);
        PLOTXY(10, 8 - 0.5f * c, 2);
    }
    const std::vector<std::function<void()>> bands = {
        [] { RUBBERBOX(1200, 900, 8700, 7600); },
        [] { RUBBERLINE(300, 9800, 9700, 150); },
        [] { RUBBERVLINE(4321, 100, 9900); },
        [] { RUBBERPOLY(500, 500, 5000, 9000, 9500, 500); },
    };
    const std::vector<int> before = t::surface_pixels(0);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "band " << i);
        // Gives colours 1, 4, 7 and 10, all inside the palette, where SET_COL would ignore a
        // number above 15.
        SET_COL(static_cast<int>(3 * i + 1));  // not 0: black leaves every pixel as it is
        bands[i]();
        // Without this check a band that drew nothing would pass the restore test below.
        EXPECT_NE(t::surface_pixels(0), before);
        bands[i]();
        EXPECT_EQ(t::surface_pixels(0), before);
    }
}

TEST_F(RubberBand, LeavesTheExclusiveOrStateAsItFoundIt) {
    for (bool xor_mode : {false, true}) {
        SCOPED_TRACE(xor_mode ? "in exclusive-or mode" : "in normal mode");
        start_screen();
        if (xor_mode) XOR_ON();
        else XOR_OFF();
        RUBBERBOX(1000, 1000, 2000, 2000);
        // The flag alone is not enough: the pen line drawn next shows whether the kit's own mode
        // was put back too.
        EXPECT_EQ(L_XOR(), xor_mode);
        restart_journal();
        PLOTXY(5, 5, 3);
        PLOTXY(6, 5, 2);
        const std::vector<Segment> s = segments();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back().mode, xor_mode ? 1 : 0);
    }
}

// ---------------------------------------------------------------- axis copies

AXISREC distinct_record(float base) {
    // Numbers the reals from base to base + 19 and the integers from base + 100 to base + 103, so
    // records with bases 0 and 1000 share none of these values and a field copied from the wrong
    // place shows.
    AXISREC a;
    float* reals[] = {&a.XORIG, &a.YORIG, &a.XLEN, &a.YLEN, &a.XSTART, &a.YSTART, &a.XSTEP, &a.YSTEP,
                      &a.XOFF, &a.YOFF, &a.XSCALE, &a.YSCALE, &a.TICKMAX, &a.EXTXMIN, &a.EXTXMAX,
                      &a.EXTYMIN, &a.XCLIP1, &a.XCLIP2, &a.YCLIP1, &a.YCLIP2};
    float v = base;
    for (float* r : reals) *r = v++;
    a.NX = static_cast<int>(base) + 100, a.NY = static_cast<int>(base) + 101;
    a.KXDEC = static_cast<int>(base) + 102, a.KYDEC = static_cast<int>(base) + 103;
    a.ISYMB = 7;
    a.YRES1 = 0xDEADBEEFu + static_cast<std::uint32_t>(base), a.YRES2 = 0x7FC01234u;
    // The two flags are opposite within a record and swap between bases 0 and 1000, so a same-axis
    // copy that forgot its flag would be noticed.
    a.LXLOG = base > 500, a.LYLOG = base < 500;
    a.LBOTTOM = a.LTOP = true;
    return a;
}

bool same(const AXISREC& a, const AXISREC& b) { return tv::pack_axisrec(a) == tv::pack_axisrec(b) && a.LTOP == b.LTOP; }

TEST(AxisCopy, CopiesOneAxisAndNothingElse) {
    const AXISREC src = distinct_record(1000);
    const AXISREC dst0 = distinct_record(0);

    AXISREC a = dst0;
    COPYXAXIS(a, src);
    // Starts from the untouched destination and replaces just the fields that should move, so
    // comparing whole records catches both a field left out and one copied too many.
    AXISREC expected = dst0;
    expected.XORIG = src.XORIG, expected.XLEN = src.XLEN, expected.XSTART = src.XSTART, expected.XSTEP = src.XSTEP;
    expected.XOFF = src.XOFF, expected.XSCALE = src.XSCALE, expected.NX = src.NX, expected.KXDEC = src.KXDEC;
    expected.LXLOG = src.LXLOG;
    EXPECT_TRUE(same(a, expected));

    a = dst0;
    COPYYAXIS(a, src);
    expected = dst0;
    expected.YORIG = src.YORIG, expected.YLEN = src.YLEN, expected.YSTART = src.YSTART, expected.YSTEP = src.YSTEP;
    expected.YOFF = src.YOFF, expected.YSCALE = src.YSCALE, expected.NY = src.NY, expected.KYDEC = src.KYDEC;
    // YRES1 and YRES2 travel with a Y to Y copy only; the other three copies leave them alone.
    expected.LYLOG = src.LYLOG, expected.YRES1 = src.YRES1, expected.YRES2 = src.YRES2;
    EXPECT_TRUE(same(a, expected));

    a = dst0;
    COPYXAXISY(a, src);
    expected = dst0;
    // The source's Y fields land in the destination's X fields, while its own Y axis stays.
    expected.XORIG = src.YORIG, expected.XLEN = src.YLEN, expected.XSTART = src.YSTART, expected.XSTEP = src.YSTEP;
    expected.XOFF = src.YOFF, expected.XSCALE = src.YSCALE, expected.NX = src.NY, expected.KXDEC = src.KYDEC;
    expected.LXLOG = src.LYLOG;
    EXPECT_TRUE(same(a, expected));

    a = dst0;
    COPYYAXISX(a, src);
    expected = dst0;
    expected.YORIG = src.XORIG, expected.YLEN = src.XLEN, expected.YSTART = src.XSTART, expected.YSTEP = src.XSTEP;
    expected.YOFF = src.XOFF, expected.YSCALE = src.XSCALE, expected.NY = src.NX, expected.KYDEC = src.KXDEC;
    expected.LYLOG = src.LXLOG;
    EXPECT_TRUE(same(a, expected));  // YRES1 and YRES2 untouched
}

TEST(AxisCopy, OntoItself) {
    AXISREC a = distinct_record(3);
    const AXISREC before = a;
    COPYXAXIS(a, a);
    COPYYAXIS(a, a);
    EXPECT_TRUE(same(a, before));
    // Source and destination are one record here, so the Y fields are read while the X fields are
    // written. With base 3, XLEN goes from 5 to 6 and NX from 103 to 104.
    COPYXAXISY(a, a);
    EXPECT_EQ(a.XLEN, before.YLEN);
    EXPECT_EQ(a.NX, before.NY);
    EXPECT_EQ(a.LXLOG, before.LYLOG);
    // The copy goes one way: Y keeps its values and does not receive the old X ones.
    EXPECT_EQ(a.YLEN, before.YLEN);
}

}  // namespace
