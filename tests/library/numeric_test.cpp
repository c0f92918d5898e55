#include "library/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

float from_bits(std::uint32_t b) {
    return std::bit_cast<float>(b);
}

}  // namespace

TEST(Lnlyeq, NearEqualityInItsTestOrder) {
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {1000.0f, 1000.0005f, true},                          // relative 4.9e-7
        {1000.0f, 1000.002f, false},                          // relative 2.0e-6
        {1000.0005f, 1000.0f, true}, {0.0f, 5.0e-7f, true},   // against zero: absolute test
        {5.0e-7f, 0.0f, true},       {0.0f, 1.0e-6f, false},  // the test against zero is strict
        {1.0e-6f, 0.0f, false},      {0.0f, std::nextafter(1.0e-6f, 0.0f), true},
        {0.0f, -0.0f, true},         {2.0f, -2.0f, false},  // opposite values
        {1.0e-7f, -1.0e-7f, false},  {kNaN, kNaN, false},
        {kNaN, 1.0f, false},         {0.0f, kNaN, false},
        {kInf, kInf, true},          {kInf, 1.0f, false},
        {-3.5f, -3.5f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LNLYEQ(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(Leqnan, TestsTheBitPattern) {
    const std::uint32_t nans[] = {0x7f800001u, 0x7fc00000u, 0x7fffffffu, 0xff800001u, 0xffffffffu};
    for (std::uint32_t b : nans) EXPECT_TRUE(LEQNAN(from_bits(b))) << std::hex << b;
    const std::uint32_t numbers[] = {0x7f800000u, 0xff800000u, 0x00000000u,
                                     0x80000000u, 0x7f7fffffu, 0x00000001u};
    for (std::uint32_t b : numbers) EXPECT_FALSE(LEQNAN(from_bits(b))) << std::hex << b;

    const float p1[2] = {kNaN, 1.0f};
    const float p2[2] = {1.0f, from_bits(0x7f800001u)};
    const float p3[2] = {kInf, -kInf};
    EXPECT_TRUE(LEQNANQ(p1));
    EXPECT_TRUE(LEQNANQ(p2));
    EXPECT_FALSE(LEQNANQ(p3));
}

TEST(Kountem, CountsUpToTheTableEnd) {
    struct Case {
        std::vector<float> a;
        int n;
        int count;
    };
    const Case cases[] = {
        {{1, 2, 1.0e20f, 4}, 4, 2},
        {{1.0e20f, 1, 2}, 3, 0},
        {{1, 2, 3}, 3, 3},
        {{1, kNaN, 3}, 3, 1},
        {{9.9e19f, 2.0e30f}, 2, 1},
        {{1, 2, 3}, 2, 2},  // stops at n
        {{1}, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KOUNTEM(c.a.data(), c.n), c.count);
}

TEST(SumsAndMeans, MissingValuesAreLeftOutOfMeanAndRms) {
    const std::vector<float> a = {2.0f, 4.0f, 1.0e20f};
    EXPECT_FLOAT_EQ(SUMOF(a.data(), 2), 6.0f);
    EXPECT_FLOAT_EQ(SUMOF(a.data(), 3), 1.0e20f);  // the sum leaves nothing out
    EXPECT_FLOAT_EQ(AVGOF(a.data(), 3), 3.0f);
    EXPECT_FLOAT_EQ(RMSOF(a.data(), 3), std::sqrt(10.0f));

    // 1.0e10 itself is a value, the next float above it is not.
    const std::vector<float> edge = {1.0e10f, 1.0000001e10f};
    EXPECT_FLOAT_EQ(AVGOF(edge.data(), 2), 1.0e10f);
    EXPECT_FLOAT_EQ(RMSOF(edge.data(), 2), 1.0e10f);

    const std::vector<float> none = {1.0e11f, 1.0e30f};
    EXPECT_EQ(AVGOF(none.data(), 2), 0.0f);
    EXPECT_EQ(RMSOF(none.data(), 2), 0.0f);

    const std::vector<float> with_nan = {1.0f, kNaN};
    EXPECT_TRUE(std::isnan(AVGOF(with_nan.data(), 2)));  // NaN counts

    for (int n : {0, -1}) {
        EXPECT_EQ(SUMOF(a.data(), n), 0.0f);
        EXPECT_EQ(AVGOF(a.data(), n), 0.0f);
        EXPECT_EQ(RMSOF(a.data(), n), 0.0f);
    }
}

TEST(Xty, DotProductWithSteps) {
    const float x[] = {1, 2, 3, 4, 5, 6};
    const float y[] = {1, 10, 100};
    EXPECT_FLOAT_EQ(XTY(x, 1, y, 1, 3), 1 + 20 + 300);
    EXPECT_FLOAT_EQ(XTY(x, 2, y, 1, 3), 1 + 30 + 500);
    EXPECT_FLOAT_EQ(XTY(x, 0, y, 1, 3), 111);
    EXPECT_FLOAT_EQ(XTY(x, 1, x, 3, 2), 1 * 1 + 2 * 4);
    EXPECT_EQ(XTY(x, 1, y, 1, 0), 0.0f);
}

TEST(Findnx, WidensWithUsableElementsOnly) {
    struct Case {
        std::vector<float> a;
        float lo, hi;  // range passed in
        float want_lo, want_hi;
    };
    const Case cases[] = {
        {{0.0f}, 1.0e30f, -1.0e30f, 0.0f, 0.0f},  // 0 is used
        {{1.0e-31f, 2.0e15f, kNaN, -3.0f, 5.0f}, 1.0e30f, -1.0e30f, -3.0f, 5.0f},
        {{-1.0e-31f, -2.0e15f, kInf, kNaN}, 1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f},
        {{1.0e15f, -1.0e15f, 1.0e-30f}, 1.0e30f, -1.0e30f, -1.0e15f, 1.0e15f},
        {{1.0f, 2.0f}, -10.0f, 10.0f, -10.0f, 10.0f},  // never narrows
        {{7.0f}, 1.0e30f, -1.0e30f, 7.0f, 7.0f},
        {{}, 1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f},
    };
    for (const Case& c : cases) {
        float lo = c.lo, hi = c.hi;
        FINDNX(c.a.data(), static_cast<int>(c.a.size()), lo, hi);
        EXPECT_EQ(lo, c.want_lo);
        EXPECT_EQ(hi, c.want_hi);
    }
    // Several arrays in turn give their joint range.
    const float a[] = {3.0f, 4.0f};
    const float b[] = {-1.0f, 2.0f};
    float lo = 1.0e30f, hi = -1.0e30f;
    FINDNX(a, 2, lo, hi);
    FINDNX(b, 2, lo, hi);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 4.0f);
}

TEST(ArrayRoutines, AddtoVmxuAndNomorethan) {
    float a[] = {1.0f, 2.0f, 3.0f, 9.0f};
    ADDTO(a, 3, -2.0f, 0.0f);
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_EQ(a[1], 0.0f);
    EXPECT_EQ(a[2], 1.0f);
    EXPECT_EQ(a[3], 9.0f);  // beyond n

    float y[] = {10.0f, 20.0f, 30.0f};
    const float x[] = {1.0f, 2.0f, 3.0f};
    VMXU(y, 2.0f, x, 2);
    EXPECT_EQ(y[0], 8.0f);
    EXPECT_EQ(y[1], 16.0f);
    EXPECT_EQ(y[2], 30.0f);

    struct Case {
        int iv, is, want;
    };
    const Case cases[] = {
        {13, 10, 3},
        {10, 10, 10},
        {20, 10, 10},
        {11, 10, 1},
        {-5, 10, -5},
        {1000001, 10, 1},
        {INT_MAX, 1, 1},
        {INT_MAX, 10, 7},
        // A step of 0 or less would subtract for ever: the value comes back.
        {5, 0, 5},
        {5, -3, 5},
        {-5, -3, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(NOMORETHAN(c.iv, c.is), c.want) << c.iv << "," << c.is;
}

TEST(Solve, SolvesInPlaceWithRightHandSidesByEquation) {
    // Two right-hand sides per equation lie together after the coefficients.
    std::vector<float> a = {2, 0, 0, 4, /* eq 1 */ 2, 4, /* eq 2 */ 8, 12};
    tv::reset_solve_status();
    SOLVE(a.data(), 2, 2);
    EXPECT_EQ(tv::solve_status(), 0);
    EXPECT_EQ(a, (std::vector<float>{1, 0, 0, 1, 1, 2, 2, 3}));

    // 3 x 3: 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3 -> (2, 3, -1).
    std::vector<float> b = {2, 1, -1, -3, -1, 2, -2, 1, 2, 8, -11, -3};
    SOLVE(b.data(), 3, 1);
    EXPECT_EQ(tv::solve_status(), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b[i * 3 + j], i == j ? 1.0f : 0.0f);
    EXPECT_NEAR(b[9], 2.0f, 1e-5f);
    EXPECT_NEAR(b[10], 3.0f, 1e-5f);
    EXPECT_NEAR(b[11], -1.0f, 1e-5f);
}

TEST(Solve, SmallPivotStopsWithStatusAndLeavesThePartialState) {
    // A zero first diagonal stops at once although the system is regular.
    std::vector<float> a = {0, 1, 1, 0, 1, 2};
    const std::vector<float> before = a;
    SOLVE(a.data(), 2, 1);
    EXPECT_EQ(tv::solve_status(), -1);
    EXPECT_EQ(a, before);

    // A singular system stops at the second pivot, the first equation reduced.
    std::vector<float> s = {2, 4, 1, 2, 6, 3};
    SOLVE(s.data(), 2, 1);
    EXPECT_EQ(tv::solve_status(), -1);
    EXPECT_EQ(s, (std::vector<float>{1, 2, 0, 0, 3, 0}));

    // The status stays until the next call, which sets it anew.
    EXPECT_EQ(tv::solve_status(), -1);
    std::vector<float> empty = {5};
    SOLVE(empty.data(), 0, 1);
    EXPECT_EQ(tv::solve_status(), 0);
    EXPECT_EQ(empty[0], 5.0f);
}

TEST(Inside, WindingCountOfSquares) {
    const std::vector<float> ccw_x = {0, 1, 1, 0}, ccw_y = {0, 0, 1, 1};
    const std::vector<float> cw_x = {0, 0, 1, 1}, cw_y = {0, 1, 1, 0};
    const std::vector<float> twice_x = {0, 1, 1, 0, 0, 1, 1, 0}, twice_y = {0, 0, 1, 1, 0, 0, 1, 1};
    const std::vector<float> rep_x = {0, 0, 1, 1, 1, 0}, rep_y = {0, 0, 0, 1, 1, 1};
    struct Case {
        const std::vector<float>* xp;
        const std::vector<float>* yp;
        float x, y;
        int want;
    };
    const Case cases[] = {
        {&ccw_x, &ccw_y, 0.5f, 0.5f, 1},
        {&cw_x, &cw_y, 0.5f, 0.5f, 1},
        {&twice_x, &twice_y, 0.5f, 0.5f, 2},
        {&rep_x, &rep_y, 0.5f, 0.5f, 1},
        {&ccw_x, &ccw_y, 0.25f, 0.9f, 1},
        {&ccw_x, &ccw_y, 2.0f, 0.5f, 0},
        {&ccw_x, &ccw_y, -1.0f, -1.0f, 0},
        {&ccw_x, &ccw_y, 2.0f, 0.0f, 0},  // edge's line, beyond
        {&rep_x, &rep_y, 2.0f, 0.5f, 0},
        {&ccw_x, &ccw_y, 0.0f, 0.0f, -1},
        {&ccw_x, &ccw_y, 1.0f, 1.0f, -1},  // vertices
        {&ccw_x, &ccw_y, 0.5f, 0.0f, -1},
        {&ccw_x, &ccw_y, 1.0f, 0.5f, -1},  // edges
        {&cw_x, &cw_y, 0.0f, 0.25f, -1},
        {&rep_x, &rep_y, 0.0f, 0.0f, -1},
        {&ccw_x, &ccw_y, kNaN, 0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(INSIDE(c.x, c.y, c.xp->data(), c.yp->data(), static_cast<int>(c.xp->size())),
                  c.want)
            << c.x << "," << c.y;
    }
}

TEST(Inside, FarCoordinatesAreClampedAndConcavePolygonsWork) {
    // A square of 1.0e20 would overflow the squared lengths without the clamp.
    const float big_x[] = {-1.0e20f, 1.0e20f, 1.0e20f, -1.0e20f};
    const float big_y[] = {-1.0e20f, -1.0e20f, 1.0e20f, 1.0e20f};
    EXPECT_EQ(INSIDE(0.0f, 0.0f, big_x, big_y, 4), 1);
    EXPECT_EQ(INSIDE(3.0e20f, 0.0f, big_x, big_y, 4), -1);  // clamped onto the edge

    // An L-shaped body: the notch is outside.
    const float lx[] = {0, 2, 2, 1, 1, 0};
    const float ly[] = {0, 0, 1, 1, 2, 2};
    EXPECT_EQ(INSIDE(0.5f, 1.5f, lx, ly, 6), 1);
    EXPECT_EQ(INSIDE(1.5f, 0.5f, lx, ly, 6), 1);
    EXPECT_EQ(INSIDE(1.5f, 1.5f, lx, ly, 6), 0);
    EXPECT_EQ(INSIDE(0.5f, 0.5f, lx, ly, 0), 0);  // no vertices

    // A ground outline closed far below and beside its surface: points on the
    // line of the far closing edge at the first elevation lie beyond that
    // edge, in the sky (the rounded cosine of its angle there is not exactly
    // 1), and a point on the edge itself is on it.
    const float gx[] = {0, 5, 10, 15, 20, 25, 1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f};
    const float gz[] = {100, 104, 97, 103.5f, 96, 101, 101, -1.0e11f, -1.0e11f, 100};
    for (const float x : {9.136546f, 12.148595f, 17.971888f, 18.373495f, 19.879519f, 22.590363f})
        EXPECT_EQ(INSIDE(x, 100.0f, gx, gz, 10), 0) << x;
    EXPECT_EQ(INSIDE(-50.0f, 100.0f, gx, gz, 10), -1);
    EXPECT_EQ(INSIDE(9.136546f, 97.0f, gx, gz, 10), 1);
}
