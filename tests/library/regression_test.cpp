/*
 * Checks least-squares line fits against small hand-worked data. REGRES and RGRES0 write their
 * results into reference arguments, which the tests preset and compare after the call, while
 * FITCHK returns its error directly. Empty and NaN input is covered too, with 9999 expected when
 * the residual sum is NaN.
 */
#include "library/regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(Regres, FitsLinesAndReportsTheRmsError) {
    struct Case {
        // Both need the same length, since only x.size() is passed as the count.
        std::vector<float> x, y;
        float a, b, err;
    };
    // In the second row the residuals -0.2, 0.6, -0.6, 0.2 square to 0.8, and 0.8/4 = 0.2: the
    // mean divides by n, not n - 2.
    const Case cases[] = {
        {{0, 1, 2}, {1, 3, 5}, 1.0f, 2.0f, 0.0f},
        {{0, 1, 2, 3}, {0, 1, 0, 1}, 0.2f, 0.2f, std::sqrt(0.2f)},
        {{1, 3}, {2, 8}, -1.0f, 3.0f, 0.0f},    // through both points
        {{1, 3}, {2, kNaN}, kNaN, kNaN, 0.0f},  // n = 2: no fit check
        // Far from the origin the sums about x(1) keep the float fit exact.
        {{100000, 100001, 100002, 100003}, {1, 3, 5, 7}, -199999.0f, 2.0f, 0.0f},
        // Degenerate: one point, all abscissae equal.
        {{5}, {9}, 0.0f, 1.0f, 0.0f},
        {{5, 5, 5}, {1, 2, 3}, 0.0f, 1.0f, 0.0f},
        {{0, 1, 2}, {1, kNaN, 5}, kNaN, kNaN, 9999.0f},  // NaN residual sum
    };
    for (const Case& c : cases) {
        // No case expects -7, so an output left unwritten fails.
        float a = -7, b = -7, err = -7;
        REGRES(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), a, b, err);
        if (std::isnan(c.a)) {
            EXPECT_TRUE(std::isnan(a) && std::isnan(b));
        } else {
            // The tolerance grows with the intercept: about 2 for -199999.
            EXPECT_NEAR(a, c.a, 1e-5f * (1.0f + std::fabs(c.a)));
            EXPECT_NEAR(b, c.b, 1e-5f);
        }
        EXPECT_NEAR(err, c.err, 1e-5f);
    }
    float a = -7, b = -7, err = -7;
    REGRES(nullptr, nullptr, 0, a, b, err);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(err, 0.0f);
}

TEST(Fitchk, RmsOfResidualsAndUnusableSums) {
    const float x[] = {0, 1, 2, 3};
    const float y[] = {1, 3, 5, 8};
    EXPECT_FLOAT_EQ(FITCHK(x, y, 3, 1.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(FITCHK(x, y, 4, 1.0f, 2.0f), 0.5f);  // one residual of 1 in four
    EXPECT_EQ(FITCHK(x, y, 0, 1.0f, 2.0f), 0.0f);
    EXPECT_EQ(FITCHK(x, y, 4, kNaN, 2.0f), 9999.0f);
    const float ybad[] = {1, kNaN};
    EXPECT_EQ(FITCHK(x, ybad, 2, 1.0f, 2.0f), 9999.0f);
    // A residual of inf - inf makes the sum NaN.
    const float far[] = {1.0e30f};
    const float zero[] = {0};
    // In float 1e30 * 1e30 overflows to +inf and meets the intercept of -inf.
    EXPECT_EQ(FITCHK(far, zero, 1, -std::numeric_limits<float>::infinity(), 1.0e30f), 9999.0f);
}

TEST(Rgres0, LineThroughTheOriginWithPercentError) {
    const float x[] = {1, 2};
    const float y[] = {2, 4};
    float b = 0, err = -1;
    RGRES0(x, y, 2, b, err);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(err, 0.0f);

    // b = 7/5; half-differences relative to the sums: -0.4/4.8 and 0.2/11.6.
    const float y2[] = {1, 3};
    // The fitted values are 1.4 and 2.8, giving an error of about 6.02 percent.
    RGRES0(x, y2, 2, b, err);
    EXPECT_FLOAT_EQ(b, 1.4f);
    const double q1 = -0.4 / 4.8, q2 = 0.2 / 11.6;
    EXPECT_NEAR(err, 100.0 * std::sqrt((q1 * q1 + q2 * q2) / 2.0), 1e-4);

    // No points give NaN here, whereas REGRES falls back to a = 0, b = 1.
    RGRES0(x, y, 0, b, err);
    EXPECT_TRUE(std::isnan(b));
    EXPECT_TRUE(std::isnan(err));
}
