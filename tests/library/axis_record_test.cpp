#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "library/axis.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The 36 stored words of a record, one distinct value a field, as the files
// hold them (little-endian). Reals are written as their IEEE bits.
constexpr std::uint32_t kFixtureWords[36] = {
    0x3F800000u,  // XORIG      1.0
    0x40000000u,  // YORIG      2.0
    0x40400000u,  // XLEN       3.0
    0xC0800000u,  // YLEN      -4.0
    0x40A00000u,  // XSTART     5.0
    0x40C00000u,  // YSTART     6.0
    0x40E00000u,  // XSTEP      7.0
    0xC1000000u,  // YSTEP     -8.0
    0x41100000u,  // XOFF       9.0
    0x41200000u,  // YOFF      10.0
    0x41300000u,  // XSCALE    11.0
    0x41400000u,  // YSCALE    12.0
    0x3E000000u,  // TICKMAX    0.125
    0xC1500000u,  // EXTXMIN  -13.0
    0x41600000u,  // EXTXMAX   14.0
    0xC1700000u,  // EXTYMIN  -15.0
    0x41800000u,  // XCLIP1    16.0
    0x41880000u,  // XCLIP2    17.0
    0x41900000u,  // YCLIP1    18.0
    0x41980000u,  // YCLIP2    19.0
    0x00000014u,  // NX        20
    0xFFFFFFEBu,  // NY       -21
    0xFFFFFFFDu,  // KXDEC     -3
    0x00000017u,  // KYDEC     23
    0x00000009u,  // ISYMB      9
    0xDEADBEEFu,  // YRES1     kept bit for bit
    0x7FC01234u,  // YRES2     (a NaN pattern, kept as it is)
    0xFFFFFFFFu,  // LXLOG     true
    0x00000000u,  // LYLOG     false
    0xFFFFFFFFu,  // LTICKMAX  true
    0x00000000u,  // LDIAMOND  false
    0xFFFFFFFFu,  // LNOBREAK  true
    0x00000000u,  // LSINGLE   false
    0xFFFFFFFFu,  // LBOTTOM   true
    0x00000000u,  // LLEFT     false
    0xFFFFFFFFu,  // LRIGHT    true
};

tv::AxisImage image_of(const std::uint32_t (&words)[36]) {
    tv::AxisImage image{};
    for (std::size_t w = 0; w < 36; ++w)
        for (std::size_t b = 0; b < 4; ++b)
            image[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    return image;
}

// A linear graph: x 0..100 in 4 intervals of 2.5 from the origin (1, 0.5),
// y 0..40 in 4 intervals of 1.5.
AXISREC linear_axes() {
    AXISREC a;
    a.XORIG = 1.0f;
    a.YORIG = 0.5f;
    a.XLEN = 2.5f;
    a.NX = 4;
    a.XSTART = 0.0f;
    a.XSTEP = 25.0f;
    a.YLEN = 1.5f;
    a.NY = 4;
    a.YSTART = 0.0f;
    a.YSTEP = 10.0f;
    a.KXDEC = a.KYDEC = 5;
    FINDAS(a);
    return a;
}

// A log-log graph: x from 10^-1 over 3 decades of 2 units, y from 10^2 over
// 2 decades of 3 units.
AXISREC log_axes() {
    AXISREC a;
    a.LXLOG = a.LYLOG = true;
    a.XLEN = 2.0f;
    a.KXDEC = -1;
    a.NX = 3;
    a.YLEN = 3.0f;
    a.KYDEC = 2;
    a.NY = 2;
    FINDAS(a);
    return a;
}

}  // namespace

TEST(AxisImage, ReadsAndWritesTheStoredWordsInTheirPlaces) {
    const tv::AxisImage fixture = image_of(kFixtureWords);
    AXISREC r;
    r.LTOP = true;
    tv::unpack_axisrec(fixture, r);

    EXPECT_EQ(r.XORIG, 1.0f);
    EXPECT_EQ(r.YORIG, 2.0f);
    EXPECT_EQ(r.XLEN, 3.0f);
    EXPECT_EQ(r.YLEN, -4.0f);
    EXPECT_EQ(r.XSTART, 5.0f);
    EXPECT_EQ(r.YSTART, 6.0f);
    EXPECT_EQ(r.XSTEP, 7.0f);
    EXPECT_EQ(r.YSTEP, -8.0f);
    EXPECT_EQ(r.XOFF, 9.0f);
    EXPECT_EQ(r.YOFF, 10.0f);
    EXPECT_EQ(r.XSCALE, 11.0f);
    EXPECT_EQ(r.YSCALE, 12.0f);
    EXPECT_EQ(r.TICKMAX, 0.125f);
    EXPECT_EQ(r.EXTXMIN, -13.0f);
    EXPECT_EQ(r.EXTXMAX, 14.0f);
    EXPECT_EQ(r.EXTYMIN, -15.0f);
    EXPECT_EQ(r.XCLIP1, 16.0f);
    EXPECT_EQ(r.XCLIP2, 17.0f);
    EXPECT_EQ(r.YCLIP1, 18.0f);
    EXPECT_EQ(r.YCLIP2, 19.0f);
    EXPECT_EQ(r.NX, 20);
    EXPECT_EQ(r.NY, -21);
    EXPECT_EQ(r.KXDEC, -3);
    EXPECT_EQ(r.KYDEC, 23);
    EXPECT_EQ(r.ISYMB, 9);
    EXPECT_EQ(r.YRES1, 0xDEADBEEFu);
    EXPECT_EQ(r.YRES2, 0x7FC01234u);
    const bool logicals[] = {r.LXLOG,    r.LYLOG,   r.LTICKMAX, r.LDIAMOND, r.LNOBREAK,
                             r.LSINGLE,  r.LBOTTOM, r.LLEFT,    r.LRIGHT};
    for (std::size_t i = 0; i < std::size(logicals); ++i)
        EXPECT_EQ(logicals[i], i % 2 == 0) << "logical word " << 27 + i;
    EXPECT_TRUE(r.LTOP) << "the top-axis switch is not in the image";

    // Written back, the record gives the fixture byte for byte.
    EXPECT_EQ(tv::pack_axisrec(r), fixture);
    r.LTOP = false;
    EXPECT_EQ(tv::pack_axisrec(r), fixture);
    tv::unpack_axisrec(fixture, r);
    EXPECT_FALSE(r.LTOP);
}

TEST(AxisImage, TruthWordsAreReadByTheirLowestBitAndWrittenMinusOneOrZero) {
    std::uint32_t words[36];
    std::copy(std::begin(kFixtureWords), std::end(kFixtureWords), words);
    words[27] = 1u;            // LXLOG: odd, true
    words[28] = 0xFFFFFFFEu;   // LYLOG: even, false
    words[35] = 0x80000001u;   // LRIGHT: odd, true
    AXISREC r;
    tv::unpack_axisrec(image_of(words), r);
    EXPECT_TRUE(r.LXLOG);
    EXPECT_FALSE(r.LYLOG);
    EXPECT_TRUE(r.LRIGHT);
    // Written back as -1 and 0: the canonical fixture.
    EXPECT_EQ(tv::pack_axisrec(r), image_of(kFixtureWords));
}

TEST(AxisImage, AShortImageLeavesTheRestOfTheRecord) {
    AXISREC r = linear_axes();
    r.LRIGHT = true;
    const AXISREC before = r;
    const tv::AxisImage fixture = image_of(kFixtureWords);

    // 50 bytes: words 1-12 whole and the first two bytes of TICKMAX.
    tv::unpack_axisrec(std::span(fixture).first(50), r);
    EXPECT_EQ(r.XORIG, 1.0f);
    EXPECT_EQ(r.YSCALE, 12.0f);
    const std::uint32_t cut = std::bit_cast<std::uint32_t>(r.TICKMAX);
    const std::uint32_t old = std::bit_cast<std::uint32_t>(before.TICKMAX);
    EXPECT_EQ(cut, (old & 0xFFFF0000u) | (kFixtureWords[12] & 0x0000FFFFu));
    EXPECT_EQ(r.XCLIP2, before.XCLIP2);
    EXPECT_EQ(r.NX, before.NX);
    EXPECT_EQ(r.LRIGHT, true);

    // Bytes beyond the image are not read; no bytes change nothing.
    std::vector<std::uint8_t> longer(fixture.begin(), fixture.end());
    longer.resize(200, 0xAB);
    AXISREC s = before;
    tv::unpack_axisrec(longer, s);
    EXPECT_EQ(tv::pack_axisrec(s), fixture);
    AXISREC t = before;
    tv::unpack_axisrec({}, t);
    EXPECT_EQ(tv::pack_axisrec(t), tv::pack_axisrec(before));
}

TEST(AxisFactors, DeriveScaleOffsetAndClipBox) {
    struct Case {
        float len;
        int n;
        bool log;
        float clip1, clip2;
    };
    // Margins of 0.001, except a leftward x axis: 0.051 short of its origin
    // and 0.101 beyond its end.
    const Case x_cases[] = {
        {1.5f, 4, false, -0.001f, 6.001f},
        {-1.5f, 4, false, -6.101f, -0.051f},
        {2.0f, 3, true, -0.001f, 6.001f},
        {-2.0f, 3, true, -6.101f, -0.051f},
    };
    for (const Case& c : x_cases) {
        AXISREC a;
        a.XLEN = c.len;
        a.NX = c.n;
        a.LXLOG = c.log;
        a.XSTART = 10.0f;
        a.XSTEP = 4.0f;
        a.KXDEC = -2;
        FINDASX(a);
        EXPECT_FLOAT_EQ(a.XCLIP1, c.clip1) << c.len << (c.log ? " log" : " linear");
        EXPECT_FLOAT_EQ(a.XCLIP2, c.clip2) << c.len;
        EXPECT_EQ(a.XSCALE, c.log ? 1.0f : c.len / 4.0f);
        EXPECT_EQ(a.XOFF, c.log ? 2.0f * c.len : -10.0f * (c.len / 4.0f));
        EXPECT_EQ(a.YCLIP1, 0.0f) << "FINDASX leaves the y fields";
    }
    const Case y_cases[] = {
        {-1.0f, 5, false, -4.999f, -0.001f},
        {1.5f, 4, false, -0.001f, 6.001f},
        {-3.0f, 2, true, -5.999f, -0.001f},
    };
    for (const Case& c : y_cases) {
        AXISREC a;
        a.YLEN = c.len;
        a.NY = c.n;
        a.LYLOG = c.log;
        a.YSTART = -5.0f;
        a.YSTEP = 2.0f;
        a.KYDEC = 3;
        FINDASY(a);
        EXPECT_FLOAT_EQ(a.YCLIP1, c.clip1) << c.len;
        EXPECT_FLOAT_EQ(a.YCLIP2, c.clip2) << c.len;
        EXPECT_EQ(a.YSCALE, c.log ? 1.0f : c.len / 2.0f);
        EXPECT_EQ(a.YOFF, c.log ? -3.0f * c.len : 5.0f * (c.len / 2.0f));
        EXPECT_EQ(a.XCLIP2, 0.0f) << "FINDASY leaves the x fields";
    }

    float fx = 0.0f;
    float fy = 0.0f;
    AXISFACT(fx, fy, linear_axes());
    EXPECT_FLOAT_EQ(fx, 10.0f);
    EXPECT_FLOAT_EQ(fy, 10.0f / 1.5f);
    AXISFACT(fx, fy, log_axes());
    EXPECT_EQ(fx, 1.0f);
    EXPECT_EQ(fy, 1.0f);
}

TEST(AxisConversion, ValuesToPlotPositionsAndBack) {
    const AXISREC lin = linear_axes();
    struct Case {
        float v, plot;
    };
    const Case x_cases[] = {{0.0f, 0.0f}, {25.0f, 2.5f}, {100.0f, 10.0f}, {-10.0f, -1.0f},
                            {kNaN, 0.0f}};
    for (const Case& c : x_cases) {
        EXPECT_FLOAT_EQ(PLOFX(c.v, lin), c.plot) << c.v;
        if (!std::isnan(c.v)) {
            EXPECT_FLOAT_EQ(XOFPL(c.plot + lin.XORIG, lin), c.v) << c.v;
        }
    }
    EXPECT_FLOAT_EQ(PLOFY(40.0f, lin), 6.0f);
    EXPECT_FLOAT_EQ(YOFPL(6.0f + lin.YORIG, lin), 40.0f);
    EXPECT_EQ(PLOFY(kNaN, lin), 0.0f);
    float px = 0.0f;
    float py = 0.0f;
    PLOF_XY(50.0f, 20.0f, px, py, lin);
    EXPECT_FLOAT_EQ(px, 5.0f);
    EXPECT_FLOAT_EQ(py, 3.0f);

    // Log axes: decades from 10^KXDEC; zero lands 20 decades below 1, a
    // negative value at its magnitude, NaN at 0.
    const AXISREC lg = log_axes();
    EXPECT_FLOAT_EQ(PLOFX(0.1f, lg), 0.0f);
    EXPECT_FLOAT_EQ(PLOFX(100.0f, lg), 6.0f);
    EXPECT_FLOAT_EQ(PLOFX(-100.0f, lg), 6.0f);
    EXPECT_FLOAT_EQ(PLOFX(0.0f, lg), -20.0f * lg.XLEN + lg.XOFF);
    EXPECT_EQ(PLOFX(kNaN, lg), 0.0f);
    EXPECT_FLOAT_EQ(PLOFY(1.0e4f, lg), 6.0f);
    for (float v : {0.2f, 3.0f, 77.0f, -77.0f}) {
        EXPECT_NEAR(XOFPL(PLOFX(v, lg) + lg.XORIG, lg), std::fabs(v), 1.0e-5f * std::fabs(v));
        EXPECT_NEAR(YOFPL(PLOFY(v, lg) + lg.YORIG, lg), std::fabs(v), 1.0e-5f * std::fabs(v));
    }

    // A log axis multiplies by XSCALE only when it is positive.
    AXISREC scaled = lg;
    scaled.XSCALE = 2.0f;
    EXPECT_FLOAT_EQ(PLOFX(100.0f, scaled), 2.0f * 2.0f * 2.0f + scaled.XOFF);
    EXPECT_NEAR(XOFPL(PLOFX(100.0f, scaled), scaled), 100.0f, 1.0e-3f);
    for (float s : {0.0f, -3.0f}) {
        scaled.XSCALE = s;
        EXPECT_FLOAT_EQ(PLOFX(100.0f, scaled), PLOFX(100.0f, lg)) << s;
        EXPECT_NEAR(XOFPL(PLOFX(100.0f, scaled), scaled), 100.0f, 1.0e-3f) << s;
    }
}

TEST(AxisConversion, AxesRunningLeftAndDown) {
    // A depth axis that runs downwards from the top of the page and a
    // position axis that runs leftwards: negative lengths, reversed boxes.
    AXISREC a;
    a.XORIG = 9.0f;
    a.YORIG = 7.5f;
    a.XLEN = -2.0f;
    a.NX = 4;
    a.XSTART = 0.0f;
    a.XSTEP = 50.0f;
    a.YLEN = -1.5f;
    a.NY = 4;
    a.YSTART = 0.0f;
    a.YSTEP = 5.0f;
    FINDAS(a);
    EXPECT_FLOAT_EQ(PLOFX(200.0f, a), -8.0f);
    EXPECT_FLOAT_EQ(PLOFY(20.0f, a), -6.0f);
    EXPECT_FLOAT_EQ(XOFPL(1.0f, a), 200.0f);
    EXPECT_FLOAT_EQ(YOFPL(1.5f, a), 20.0f);
    EXPECT_FLOAT_EQ(a.XCLIP1, -8.101f);
    EXPECT_FLOAT_EQ(a.XCLIP2, -0.051f);
    EXPECT_FLOAT_EQ(a.YCLIP1, -5.999f);
    EXPECT_FLOAT_EQ(a.YCLIP2, -0.001f);
    // The boxes are not symmetric: the leftward x box stops short of the
    // origin, the downward y box stops 0.001 inside both ends.
    EXPECT_GT(PLOFX(0.0f, a), a.XCLIP2);
    EXPECT_LT(a.XCLIP1, PLOFX(200.0f, a) - 0.1f);
    EXPECT_GT(PLOFY(0.0f, a), a.YCLIP2);
    EXPECT_LT(PLOFY(20.0f, a), a.YCLIP1);
}

TEST(AxisInsideTest, BoundsAreInclusiveOnEveryKindOfAxis) {
    const AXISREC lin = linear_axes();  // x 0..100, y 0..40
    AXISREC reversed = lin;             // x 100 down to 0
    reversed.XSTART = 100.0f;
    reversed.XSTEP = -25.0f;
    const AXISREC lg = log_axes();      // x 0.1..100, y 100..10000
    struct Case {
        const AXISREC* axes;
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {&lin, 0.0f, 0.0f, true},
        {&lin, 100.0f, 40.0f, true},
        {&lin, std::nextafter(100.0f, 200.0f), 20.0f, false},
        {&lin, -0.001f, 20.0f, false},
        {&lin, 50.0f, 40.001f, false},
        {&lin, kNaN, 20.0f, false},
        {&reversed, 0.0f, 10.0f, true},
        {&reversed, 100.0f, 10.0f, true},
        {&reversed, 100.5f, 10.0f, false},
        {&reversed, -0.5f, 10.0f, false},
        {&lg, 0.1f, 100.0f, true},
        {&lg, 100.0f, 10000.0f, true},
        {&lg, 0.099f, 500.0f, false},
        {&lg, 5.0f, 10001.0f, false},
        {&lg, -5.0f, 500.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LINGRAPH(c.x, c.y, *c.axes), c.inside) << c.x << ", " << c.y;
}

TEST(AxisConversion, WindowPositionsToValues) {
    // The window's corners are the page's: (0, 10000) is page (0, 0) and
    // (10000, 0) page (10, 8).
    EXPECT_EQ(tv::page_x_of_window(0), 0.0f);
    EXPECT_EQ(tv::page_x_of_window(10000), 10.0f);
    EXPECT_EQ(tv::page_x_of_window(2500), 2.5f);
    EXPECT_EQ(tv::page_y_of_window(10000), 0.0f);
    EXPECT_EQ(tv::page_y_of_window(0), 8.0f);
    EXPECT_EQ(tv::page_y_of_window(5000), 4.0f);

    const AXISREC a = linear_axes();  // origin (1, 0.5), 10 values a unit in x
    float x1, y1, x2, y2;
    LINEBACK(0, 10000, 10000, 0, x1, y1, x2, y2, a);
    EXPECT_FLOAT_EQ(x1, XOFPL(0.0f, a));
    EXPECT_FLOAT_EQ(y1, YOFPL(0.0f, a));
    EXPECT_FLOAT_EQ(x2, XOFPL(10.0f, a));
    EXPECT_FLOAT_EQ(y2, YOFPL(8.0f, a));
    EXPECT_FLOAT_EQ(x1, -10.0f);
    EXPECT_FLOAT_EQ(x2, 90.0f);
    LINEBACK(3500, 6250, 6000, 4375, x1, y1, x2, y2, a);  // page (3.5, 3) and (6, 4.5)
    EXPECT_FLOAT_EQ(x1, 25.0f);
    EXPECT_FLOAT_EQ(y1, 2.5f / 0.15f);
    EXPECT_FLOAT_EQ(x2, 50.0f);
    EXPECT_FLOAT_EQ(y2, 4.0f / 0.15f);
}

TEST(AxisSavedScale, OneSetForTheWholeProgram) {
    tv::reset_saved_scale();
    AXISREC a = linear_axes();
    GTODPL(a);

    AXISREC b = log_axes();
    b.XORIG = 4.0f;
    b.ISYMB = 7;
    DPLTOG(b);
    // The fourteen scale fields come from a; the rest stay b's.
    EXPECT_EQ(b.XLEN, a.XLEN);
    EXPECT_EQ(b.YLEN, a.YLEN);
    EXPECT_EQ(b.XSTART, a.XSTART);
    EXPECT_EQ(b.YSTART, a.YSTART);
    EXPECT_EQ(b.XSTEP, a.XSTEP);
    EXPECT_EQ(b.YSTEP, a.YSTEP);
    EXPECT_EQ(b.XOFF, a.XOFF);
    EXPECT_EQ(b.YOFF, a.YOFF);
    EXPECT_EQ(b.XSCALE, a.XSCALE);
    EXPECT_EQ(b.YSCALE, a.YSCALE);
    EXPECT_EQ(b.NX, a.NX);
    EXPECT_EQ(b.NY, a.NY);
    EXPECT_EQ(b.KXDEC, a.KXDEC);
    EXPECT_EQ(b.KYDEC, a.KYDEC);
    EXPECT_EQ(b.XORIG, 4.0f);
    EXPECT_EQ(b.ISYMB, 7);
    EXPECT_TRUE(b.LXLOG);
    EXPECT_EQ(b.XCLIP2, log_axes().XCLIP2);

    // Zoomed in between, the record gets its scale back and keeps its moved
    // origin.
    a.XORIG = 2.0f;
    a.XSTART = 40.0f;
    a.NX = 9;
    DPLTOG(a);
    EXPECT_EQ(a.XSTART, 0.0f);
    EXPECT_EQ(a.NX, 4);
    EXPECT_EQ(a.XORIG, 2.0f);

    // A second save replaces the first.
    GTODPL(log_axes());
    DPLTOG(a);
    EXPECT_EQ(a.KXDEC, -1);
    EXPECT_EQ(a.XLEN, 2.0f);

    tv::reset_saved_scale();
    DPLTOG(a);
    EXPECT_EQ(a.XLEN, 0.0f);
    EXPECT_EQ(a.NY, 0);
}
