#include "library/round_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Limits {
    float start = 0.0f;
    float step = 0.0f;
    int n = 0;
    int nminor = 0;
};

Limits linnx(float lo, float hi) {
    Limits l;
    LINNX(lo, hi, l.start, l.step, l.n, l.nminor);
    return l;
}

// Round limits found the long way: every search, count and trim stepped one
// interval at a time in REAL. Returns false when a loop runs past `budget`
// steps (a range too narrow for its distance from zero).
bool stepped_linnx(float lo, float hi, Limits& out, long budget) {
    float scale = 1.0f;
    float r = 0.0f;
    for (int enlargements = 0;; ++enlargements) {
        r = hi - lo;
        if (r == 0.0f) {
            r = 20.0f;
            lo = lo - 10.0f;
            hi = hi + 10.0f;
        } else if (r < 0.0f || std::isnan(r)) {
            lo = 0.0f;
            hi = 1.0f;
            r = 1.0f;
        }
        if (r < 100.0f && enlargements < 50) {
            lo = 10.0f * lo;
            hi = 10.0f * hi;
            scale = scale * 0.1f;
            continue;
        }
        break;
    }
    const int e = static_cast<int>(std::log10(r));
    const float p = static_cast<float>(std::pow(10.0, e));
    const int k = static_cast<int>(r / p + 1.1f);
    float d = k >= 4 ? p : p / 2.0f;
    const float s0 = lo < 0.0f ? -2.0f * p * static_cast<float>(k) : 0.0f;
    float s = s0;
    auto moved = [&](float by) {
        float t = s + by;
        if (t == s) t = s + 11.0f * by;
        if (t == s) t = s + 111.0f * by;
        s = t;
        return --budget > 0;
    };
    if (lo >= s0 + 1000.0f * d) {
        s = s0 - d;
    } else {
        while (lo >= s + d)
            if (!moved(d)) return false;
        while (s > lo)
            if (!moved(-d)) return false;
    }
    int n = 1;
    float top = s + d;
    while (top < hi) {
        ++n;
        top = top + d;
        if (--budget <= 0) return false;
    }
    const float o = top - hi;
    const float u = lo - s;
    if (n <= 4 && o >= d / 2.0f) {
        const float old = d;
        d = d / 2.0f;
        if (u >= old / 2.0f) {
            s = s + old / 2.0f;
            n = 2 * n - 2;
        } else {
            n = 2 * n - 1;
        }
    } else if (n <= 4 && u >= d / 2.0f) {
        s = s + d / 2.0f;
        d = d / 2.0f;
        n = 2 * n - 1;
    }
    while (lo - s > d) {
        --n;
        s = s + d;
        if (--budget <= 0) return false;
    }
    while (static_cast<float>(n) * d - hi + s > d) {
        --n;
        if (--budget <= 0) return false;
    }
    while (n >= 6) {
        d = 2.0f * d;
        n = (n + 1) / 2;
    }
    out = {s * scale, d * scale, n, 5};
    return true;
}

AXISREC graph_axes() {
    // x 0..64 in 4 intervals of 2 from page x 1; y a time axis running down
    // from page y 7, 0..32 in 4 intervals of -1.5.
    AXISREC a;
    a.XORIG = 1.0f;
    a.YORIG = 7.0f;
    a.XLEN = 2.0f;
    a.NX = 4;
    a.XSTART = 0.0f;
    a.XSTEP = 16.0f;
    a.YLEN = -1.5f;
    a.NY = 4;
    a.YSTART = 0.0f;
    a.YSTEP = 8.0f;
    a.KXDEC = a.KYDEC = 5;
    FINDAS(a);
    return a;
}

// Window units of a page position.
int window_x(float x) {
    return static_cast<int>(std::lround(x * 1000.0f));
}
int window_y(float y) {
    return static_cast<int>(std::lround(10000.0f - y * 1250.0f));
}

}  // namespace

TEST(Linnx, RoundLimitsOfTypicalRanges) {
    struct Case {
        float lo, hi;
        float start, step;
        int n;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.5f, 2},                 // enlarged twice, scale 0.01
        {5.0f, 5.0f, -5.0f, 5.0f, 4},                // a zero range: +-10 around the value
        {3.0f, 1.0f, 0.0f, 0.5f, 2},                 // reversed: the limits of 0..1
        {kNaN, 1.0f, 0.0f, 0.5f, 2},                 // NaN: the same
        {0.0f, 900.0f, 0.0f, 200.0f, 5},             // nine intervals doubled to five
        {100000.0f, 100150.0f, 99950.0f, 50.0f, 4},  // far from zero: no search
        {50000.0f, 50150.0f, 49950.0f, 50.0f, 4},    // just far enough: no halving either
        {49999.0f, 50149.0f, 49975.0f, 50.0f, 4},    // searched, halved, doubled back
        {0.0f, 100.0f, 0.0f, 50.0f, 2},
        {0.0f, 120.0f, 0.0f, 25.0f, 5},              // the step halved
        {-37.0f, 12.0f, -40.0f, 20.0f, 3},           // searched from below zero
        {-1000.0f, -999.0f, -1000.0f, 0.5f, 2},
        {2.3f, 7.9f, 2.0f, 2.0f, 3},
        {16.0f, 32.0f, 15.0f, 5.0f, 4},              // halved, then doubled back
    };
    for (const Case& c : cases) {
        const Limits l = linnx(c.lo, c.hi);
        EXPECT_FLOAT_EQ(l.start, c.start) << c.lo << ".." << c.hi;
        EXPECT_FLOAT_EQ(l.step, c.step) << c.lo << ".." << c.hi;
        EXPECT_EQ(l.n, c.n) << c.lo << ".." << c.hi;
        EXPECT_EQ(l.nminor, 5);
    }
}

TEST(Linnx, NarrowRangesFarFromZeroEnd) {
    // A range of 200 at 1.5e9: REAL can no longer add the step of 50 there,
    // so counting one interval at a time never ends.
    const float lo = 1.5e9f;
    const float hi = lo + 200.0f;  // 1500000256 in REAL
    Limits stepped;
    EXPECT_FALSE(stepped_linnx(lo, hi, stepped, 40000000)) << "the stepped count must stall";

    struct Case {
        float lo, hi;
        float start, step;
        int n;
    };
    const Case cases[] = {
        {lo, hi, 1.5e9f, 100.0f, 4},
        {-1.5e9f - 200.0f, -1.5e9f, -1500000256.0f, 100.0f, 3},  // searched down from zero
        {1.0e9f, 1.0e9f, 999998528.0f, 1000.0f, 3},  // a zero range where 10 is below REAL's grain
    };
    for (const Case& c : cases) {
        const Limits l = linnx(c.lo, c.hi);
        EXPECT_EQ(l.start, c.start) << c.lo << ".." << c.hi;
        EXPECT_EQ(l.step, c.step) << c.lo << ".." << c.hi;
        EXPECT_EQ(l.n, c.n) << c.lo << ".." << c.hi;
        EXPECT_LE(l.start, c.lo);
        EXPECT_GE(static_cast<double>(l.start) + l.n * static_cast<double>(l.step), c.hi);
    }

    // Far from zero at every magnitude REAL holds, on both sides: the axis
    // covers the range in one to five round intervals.
    for (int e = 3; e <= 37; ++e) {
        for (float sign : {1.0f, -1.0f}) {
            for (int w = 1; w <= 7; ++w) {
                const float a = sign * static_cast<float>(std::pow(10.0, e));
                const float b = a + std::fabs(a) * static_cast<float>(std::pow(10.0, -w));
                if (!(b > a)) continue;
                const Limits l = linnx(a, b);
                // Below 100 units the range is scaled up and back in REAL, so
                // the ends hold to a few units of REAL's last place.
                const double grain = std::fabs(a) * 1.0e-6;
                EXPECT_LE(l.start, static_cast<double>(a) + grain) << a << ".." << b;
                EXPECT_GE(static_cast<double>(l.start) + l.n * static_cast<double>(l.step),
                          static_cast<double>(b) - grain)
                    << a << ".." << b;
                EXPECT_GE(l.n, 1);
                EXPECT_LE(l.n, 5);
                EXPECT_GT(l.step, 0.0f);
            }
        }
    }

    // Infinite or overflowing ranges fall back to 0..1 like a NaN range.
    for (const auto& [a, b] : {std::pair{-kInf, kInf}, {0.0f, kInf}, {kInf, kInf},
                               {-3.0e38f, 3.0e38f}}) {
        const Limits l = linnx(a, b);
        EXPECT_FLOAT_EQ(l.start, 0.0f) << a << ".." << b;
        EXPECT_FLOAT_EQ(l.step, 0.5f) << a << ".." << b;
        EXPECT_EQ(l.n, 2);
    }
}

TEST(Linnx, SameLimitsAsSteppingOneIntervalAtATime) {
    // Wherever REAL steps exactly, the counted limits are those of the
    // stepped search, count and trim, to the bit.
    std::mt19937 engine(20240518u);
    auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(engine()) / 4294967296.0;
    };
    auto compare = [](float lo, float hi) {
        Limits want;
        ASSERT_TRUE(stepped_linnx(lo, hi, want, 10000000)) << lo << ".." << hi;
        const Limits got = linnx(lo, hi);
        EXPECT_EQ(got.start, want.start) << lo << ".." << hi;
        EXPECT_EQ(got.step, want.step) << lo << ".." << hi;
        EXPECT_EQ(got.n, want.n) << lo << ".." << hi;
    };
    for (int i = 0; i < 4000; ++i) {
        float lo = 0.0f;
        if (i % 13 != 0) {
            lo = static_cast<float>(std::pow(10.0, uniform(-3.0, 6.0)));
            if (engine() % 2 == 0) lo = -lo;
        }
        // Widths from a ten-thousandth of the value (or of 1) upwards; every
        // 17th range empty and every 19th reversed.
        const double base = std::max(1.0, static_cast<double>(std::fabs(lo)));
        float width = static_cast<float>(base * std::pow(10.0, uniform(-4.0, 1.5)));
        if (i % 17 == 0) width = 0.0f;
        if (i % 19 == 0) width = -width;
        compare(lo, lo + width);
    }

    // Round data hit the ties of the halving and trimming rules exactly.
    for (float unit : {0.1f, 0.25f, 1.0f, 2.5f, 5.0f, 10.0f, 25.0f, 100.0f, 1000.0f}) {
        for (int k = -40; k <= 40; k += 3) {
            for (int j = 0; j <= 45; ++j) {
                const float lo = static_cast<float>(k) * unit;
                compare(lo, lo + static_cast<float>(j) * unit);
            }
        }
    }
}

TEST(Lognx, DecadesCoveringTheMagnitudes) {
    struct Case {
        float a, b;
        int i1, i2;
    };
    const Case cases[] = {
        {0.05f, 2000.0f, -2, 4}, {10.0f, 10.0f, 1, 2},    {1000.0f, 1.0f, 3, 4},
        {0.0f, 1.0f, -21, 1},    {-0.05f, -2000.0f, -2, 4}, {1.0f, 999.0f, 0, 3},
        {1.0f, 1000.0f, 0, 4},   {0.5f, 0.9f, -1, 0},
    };
    for (const Case& c : cases) {
        int i1 = 99;
        int i2 = 99;
        LOGNX(c.a, c.b, i1, i2);
        EXPECT_EQ(i1, c.i1) << c.a << ", " << c.b;
        EXPECT_EQ(i2, c.i2) << c.a << ", " << c.b;
    }
    // Powers of two, without the absolute values and without raising i2.
    const Case twos[] = {{0.3f, 5.0f, -2, 3}, {3.0f, 3.0f, 1, 2}, {6.0f, 3.0f, 2, 2}};
    for (const Case& c : twos) {
        int i1 = 99;
        int i2 = 99;
        LOG2NX(c.a, c.b, i1, i2);
        EXPECT_EQ(i1, c.i1) << c.a << ", " << c.b;
        EXPECT_EQ(i2, c.i2) << c.a << ", " << c.b;
    }
}

TEST(AxisSetUp, ChoosesLinearOrLogarithmicByTheFlag) {
    AXISREC a;
    a.XSCALE = 3.0f;
    X_AXIS(0.0f, 900.0f, a);
    EXPECT_EQ(a.XSTART, 0.0f);
    EXPECT_FLOAT_EQ(a.XSTEP, 200.0f);
    EXPECT_EQ(a.NX, 5);
    EXPECT_EQ(a.KXDEC, 5);
    EXPECT_EQ(a.XSCALE, 3.0f) << "the factors are the caller's to derive";
    a.LYLOG = true;
    a.YSTEP = 7.0f;
    Y_AYIS(0.05f, 2000.0f, a);
    EXPECT_EQ(a.YSTEP, 0.0f);
    EXPECT_EQ(a.KYDEC, -2);
    EXPECT_EQ(a.NY, 6);
    a.LXLOG = true;
    X_AXIS(1.0f, 1.0f, a);
    EXPECT_EQ(a.XSTEP, 0.0f);
    EXPECT_EQ(a.KXDEC, 0);
    EXPECT_EQ(a.NX, 1);
    a.LYLOG = false;
    Y_AYIS(-37.0f, 12.0f, a);
    EXPECT_FLOAT_EQ(a.YSTART, -40.0f);
    EXPECT_FLOAT_EQ(a.YSTEP, 20.0f);
    EXPECT_EQ(a.NY, 3);
}

TEST(Zoom, BoxKeepsThePageSizeAndABackwardsAxis) {
    // The rectangle from page (3, 4) to (5, 5.5): x 16..32, y 16 down to 8.
    const int mx1 = window_x(3.0f), my1 = window_y(4.0f);
    const int mx2 = window_x(5.0f), my2 = window_y(5.5f);
    for (bool swapped : {false, true}) {
        AXISREC a = graph_axes();
        if (swapped) ZOOMBOX(mx2, my1, mx1, my2, a);
        else ZOOMBOX(mx1, my1, mx2, my2, a);
        EXPECT_FLOAT_EQ(a.XSTART, 15.0f);
        EXPECT_FLOAT_EQ(a.XSTEP, 5.0f);
        EXPECT_EQ(a.NX, 4);
        EXPECT_FLOAT_EQ(a.XLEN, 2.0f);
        EXPECT_FLOAT_EQ(a.YSTART, 8.0f);
        EXPECT_FLOAT_EQ(a.YSTEP, 2.0f);
        EXPECT_EQ(a.NY, 4);
        EXPECT_FLOAT_EQ(a.YLEN, -1.5f);
        // The factors follow: the dragged corners map to their values.
        EXPECT_FLOAT_EQ(a.XSCALE, 0.4f);
        EXPECT_FLOAT_EQ(XOFPL(a.XORIG, a), 15.0f);
        EXPECT_FLOAT_EQ(XOFPL(a.XORIG + 8.0f, a), 35.0f);
        EXPECT_FLOAT_EQ(YOFPL(a.YORIG, a), 8.0f);
        EXPECT_FLOAT_EQ(YOFPL(a.YORIG - 6.0f, a), 16.0f);
        EXPECT_FLOAT_EQ(a.YCLIP1, -5.999f);
    }

    // An x axis running backwards (64 at the origin down to 0) stays so
    // under ZOOMBOX and runs forwards after ZOOMBOXX.
    AXISREC back = graph_axes();
    back.XSTART = 64.0f;
    back.XSTEP = -16.0f;
    FINDASX(back);
    AXISREC zoomed = back;
    ZOOMBOX(mx1, my1, mx2, my2, zoomed);  // x 48 down to 32
    EXPECT_FLOAT_EQ(zoomed.XSTART, 50.0f);
    EXPECT_FLOAT_EQ(zoomed.XSTEP, -5.0f);
    EXPECT_EQ(zoomed.NX, 4);
    EXPECT_FLOAT_EQ(PLOFX(50.0f, zoomed), 0.0f);
    EXPECT_FLOAT_EQ(PLOFX(30.0f, zoomed), 8.0f);
    AXISREC forwards = back;
    ZOOMBOXX(mx1, mx2, forwards);
    EXPECT_FLOAT_EQ(forwards.XSTART, 30.0f);
    EXPECT_FLOAT_EQ(forwards.XSTEP, 5.0f);
    EXPECT_EQ(forwards.NX, 4);
    EXPECT_EQ(forwards.YSTEP, back.YSTEP) << "ZOOMBOXX leaves y";
    EXPECT_EQ(forwards.YCLIP1, back.YCLIP1);

    AXISREC yonly = graph_axes();
    ZOOMBOXZ(my2, my1, yonly);
    EXPECT_FLOAT_EQ(yonly.YSTART, 8.0f);
    EXPECT_FLOAT_EQ(yonly.YSTEP, 2.0f);
    EXPECT_FLOAT_EQ(yonly.YLEN, -1.5f);
    EXPECT_EQ(yonly.XSTEP, 16.0f) << "ZOOMBOXZ leaves x";
}

TEST(Zoom, LogAxisZoomsToWholeDecades) {
    AXISREC a = graph_axes();
    a.LXLOG = true;
    a.XSTEP = 0.0f;
    a.KXDEC = 0;  // 1 to 10^4 over 8 units
    FINDASX(a);
    // Page x 3 is 10, page x 6 is 10^2.5: the decades 10 to 1000.
    ZOOMBOX(window_x(6.0f), window_y(4.0f), window_x(3.0f), window_y(5.5f), a);
    EXPECT_EQ(a.KXDEC, 1);
    EXPECT_EQ(a.NX, 2);
    EXPECT_FLOAT_EQ(a.XLEN, 4.0f);
    EXPECT_EQ(a.XSTEP, 0.0f);
    EXPECT_FLOAT_EQ(a.XOFF, -4.0f);
    EXPECT_FLOAT_EQ(PLOFX(1000.0f, a), 8.0f);
    // A drag inside one decade still gives a whole decade.
    ZOOMBOXX(window_x(2.0f), window_x(2.5f), a);
    EXPECT_EQ(a.NX, 1);
    EXPECT_FLOAT_EQ(a.XLEN, 8.0f);
}

TEST(Figlim, TableRoundedLimits) {
    struct Case {
        float a, b;
        int n;
        float start, step;
        int nminor, n_after;
    };
    const Case cases[] = {
        {-100.0f, -90.0f, 5, -100.0f, 2.0f, 4, 5},  // mirrored
        {0.0f, 10.0f, 5, 0.0f, 2.0f, 4, 5},
        {3.0f, 97.0f, 4, 0.0f, 25.0f, 5, 4},        // zero taken in
        {-97.0f, -3.0f, 4, -100.0f, 25.0f, 5, 4},   // zero taken in, mirrored
        {-7.0f, 13.0f, 4, -8.0f, 8.0f, 4, 4},       // a second pass with a wider step
        {-90.0f, 100.0f, 5, -100.0f, 50.0f, 5, 5},
        {5.0f, 5.0f, 5, 4.0f, 2.0f, 4, 5},          // an empty range spans 2*B
        {0.0f, 0.0f, 3, -1.2f, 0.4f, 4, 3},
        {0.0f, 10.0f, 0, 0.0f, 5.0f, 5, 2},         // no count: two intervals
        {0.0f, 10.0f, -4, 0.0f, 5.0f, 5, 2},
        {-1.0f, 1.0f, 1, -1.5f, 1.5f, 3, 2},        // one interval cannot cross zero
        {2.0f, 3.0f, 1, 2.0f, 1.0f, 5, 1},
    };
    for (const Case& c : cases) {
        float start = 99.0f;
        float step = 99.0f;
        int nminor = 99;
        int n = c.n;
        FIGLIM(c.a, c.b, start, step, nminor, n);
        EXPECT_FLOAT_EQ(start, c.start) << c.a << ".." << c.b << " in " << c.n;
        EXPECT_FLOAT_EQ(step, c.step) << c.a << ".." << c.b << " in " << c.n;
        EXPECT_EQ(nminor, c.nminor) << c.a << ".." << c.b << " in " << c.n;
        EXPECT_EQ(n, c.n_after) << c.a << ".." << c.b;
        if (c.a <= c.b) {
            EXPECT_LE(start, std::min(c.a, c.b));
            EXPECT_GE(start + static_cast<float>(n) * step, c.b);
        }
    }
    // Non-finite ends give no usable axis but the search ends.
    for (const auto& [a, b] : {std::pair{-kInf, 1.0f}, {kNaN, 1.0f}, {0.0f, kInf}}) {
        float start, step;
        int nminor = 0;
        int n = 5;
        FIGLIM(a, b, start, step, nminor, n);
        EXPECT_EQ(n, 5);
    }
}

TEST(RangeSearch, WidensByUsableMagnitudesOrByValues) {
    const float v[] = {0.0f, kNaN, 1.0e-16f, 2.0e15f, 1.0e15f, 1.0e-15f, -3.0f, 0.5f, 7.0f,
                       -1.0e14f};
    float vmin = 1.0e30f;
    float vmax = -1.0e30f;
    GETNX(v, static_cast<int>(std::size(v)), vmin, vmax);
    EXPECT_EQ(vmin, 0.5f);
    EXPECT_EQ(vmax, 1.0e14f);
    // The range is widened, not reset; an empty array leaves it.
    vmin = 0.1f;
    vmax = 2.0f;
    GETNX(v, static_cast<int>(std::size(v)), vmin, vmax);
    EXPECT_EQ(vmin, 0.1f);
    GETNX(v, 0, vmin, vmax);
    EXPECT_EQ(vmax, 1.0e14f);

    const int iv[] = {3, -7, 12};
    int imin = 5;
    int imax = 5;
    IFNDNX(iv, 3, imin, imax);
    EXPECT_EQ(imin, -7);
    EXPECT_EQ(imax, 12);
    IFNDNX(iv, -1, imin, imax);
    EXPECT_EQ(imin, -7);
}
