// The Fourier transform against a direct sum, its round trip, and the
// transform-length rule.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "shotwindow/fft.h"

namespace {

// Returns 2 * points floats, real and imaginary parts alternating, each drawn from -1 to 1. The
// generator is seeded by the caller, so a given seed repeats the same input within a run.
std::vector<float> random_complex(int points, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(2 * points);
    for (float& x : v) x = u(gen);
    return v;
}

// X(k) = sum_j x(j) exp(sign 2 pi i j k / N), in double.
std::vector<std::complex<double>> direct(const std::vector<float>& v, double sign) {
    // Two floats make one point. The double loop costs N * N terms, which is why the caller stops
    // at p = 10, about a million terms.
    const int n = static_cast<int>(v.size() / 2);
    std::vector<std::complex<double>> out(n);
    for (int k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (int j = 0; j < n; ++j) {
            // Evaluated left to right in double, so j * k is never formed as an int.
            const double a = sign * 2.0 * std::numbers::pi * j * k / n;
            sum += std::complex<double>(v[2 * j], v[2 * j + 1]) * std::polar(1.0, a);
        }
        out[k] = sum;
    }
    return out;
}

// The largest distance in the complex plane, not per component. The loop runs over want, so got
// must hold at least twice as many floats.
double max_error(const std::vector<float>& got, const std::vector<std::complex<double>>& want) {
    double e = 0.0;
    for (std::size_t k = 0; k < want.size(); ++k)
        e = std::max(e, std::abs(std::complex<double>(got[2 * k], got[2 * k + 1]) - want[k]));
    return e;
}

class FftTest : public ::testing::Test {
protected:
    // The table limit outlives a test. Setting -1 here also covers a test that a failed ASSERT
    // leaves while its own limit is still in force.
    void TearDown() override { tv::set_fft_table_limit(-1); }
};

TEST_F(FftTest, MatchesTheDirectSumForBothSigns) {
    for (int p : {1, 2, 3, 5, 8, 10}) {
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "p " << p << " sign " << sign);
            // The seed depends on p alone, so both signs transform the same input.
            const std::vector<float> in = random_complex(1 << p, 7u + p);
            std::vector<float> v = in;
            COOL(v.data(), p, sign);
            // Each value sums N terms of magnitude up to sqrt(2).
            EXPECT_LT(max_error(v, direct(in, sign)), 2.0e-6 * (1 << p) + 1.0e-5);
        }
    }
}

TEST_F(FftTest, ForwardThenInverseGivesNTimesTheInput) {
    for (int p : {1, 4, 11, 14}) {
        SCOPED_TRACE(p);
        const int n = 1 << p;
        const std::vector<float> in = random_complex(n, 99u + p);
        std::vector<float> v = in;
        // COOL works in place and neither direction scales, so the check below divides by n
        // itself.
        COOL(v.data(), p, 1.0f);
        COOL(v.data(), p, -1.0f);
        double worst = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
            worst = std::max(worst, double(std::fabs(v[i] / n - in[i])));
        EXPECT_LT(worst, 1.0e-5);
        // Not divided: the values are N times as large.
        EXPECT_NEAR(v[2], n * in[2], 1.0e-5 * n);
    }
}

TEST_F(FftTest, ConstantGivesOneValueAtZeroFrequency) {
    const int p = 6;
    // 2 << 6 is 128 floats, or 64 points, all zero at first; the loop fills only the real parts.
    // Bin 0 then sums to 3 * 64 = 192, and the terms of every other bin cancel.
    std::vector<float> v(2 << p);
    for (int i = 0; i < (1 << p); ++i) v[2 * i] = 3.0f;
    COOL(v.data(), p, 1.0f);
    EXPECT_FLOAT_EQ(v[0], 3.0f * 64);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    for (int k = 1; k < 64; ++k) {
        EXPECT_NEAR(v[2 * k], 0.0f, 1.0e-4) << k;
        EXPECT_NEAR(v[2 * k + 1], 0.0f, 1.0e-4) << k;
    }
}

TEST_F(FftTest, PositiveSignMovesACosineToItsTwoBins) {
    // exp(+2 pi i 5 j / 32) goes to bin N - 5 under the positive exponent.
    const int p = 5;
    const int n = 32;
    std::vector<float> v(2 * n);
    // Cosine and sine together form a single complex exponential, so only the bin where 5 + k is a
    // multiple of 32 is filled: k = 27, with the value 32. A cosine alone would put 16 in each of
    // bins 5 and 27.
    for (int j = 0; j < n; ++j) {
        const double a = 2.0 * std::numbers::pi * 5 * j / n;
        v[2 * j] = static_cast<float>(std::cos(a));
        v[2 * j + 1] = static_cast<float>(std::sin(a));
    }
    COOL(v.data(), p, 1.0f);
    EXPECT_NEAR(v[2 * (n - 5)], n, 1.0e-4);
    EXPECT_NEAR(v[2 * 5], 0.0f, 1.0e-4);
}

TEST_F(FftTest, RecurrenceStagesAgreeWithTheTable) {
    const int p = 12;
    const std::vector<float> in = random_complex(1 << p, 5u);
    std::vector<float> with_table = in;
    COOL(with_table.data(), p, -1.0f);
    // Set between two runs on the same input, so the limit is the only difference between them.
    tv::set_fft_table_limit(4);
    std::vector<float> with_recurrence = in;
    COOL(with_recurrence.data(), p, -1.0f);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(with_recurrence[i], with_table[i], 2.0e-4) << i;
    // The real transform's own factors come from the table too.
    std::vector<float> real(in.begin(), in.begin() + (1 << p) + 2);
    std::vector<float> limited = real;
    tv::real_fft(limited.data(), p);
    // The limited run has to come before this line and the reference run after it.
    tv::set_fft_table_limit(-1);
    tv::real_fft(real.data(), p);
    for (std::size_t i = 0; i < real.size(); ++i) ASSERT_NEAR(limited[i], real[i], 2.0e-4) << i;
}

TEST_F(FftTest, DegenerateExponentsChangeNothing) {
    // One point is its own transform, and 2 to the power 31 does not fit an int. The buffer holds
    // only four floats, so COOL must return before touching it for such a p.
    for (int p : {0, -1, 31}) {
        std::vector<float> v = {1.0f, 2.0f, 3.0f, 4.0f};
        COOL(v.data(), p, 1.0f);
        EXPECT_EQ(v, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f})) << p;
    }
}

TEST_F(FftTest, RealTransformMatchesTheComplexOne) {
    for (int p : {1, 2, 3, 6, 13}) {
        SCOPED_TRACE(p);
        const int n = 1 << p;
        const std::vector<float> noise = random_complex(n, 31u + p);
        std::vector<float> real(noise.begin(), noise.begin() + n);
        // Bins 0 to n/2 are n/2 + 1 complex values, which need n + 2 floats: 10 for n = 8.
        real.resize(n + 2);
        std::vector<float> complex(2 * n, 0.0f);
        for (int i = 0; i < n; ++i) complex[2 * i] = real[i];
        COOL(complex.data(), p, 1.0f);
        std::vector<float> x = real;
        tv::real_fft(x.data(), p);
        const float tolerance = 2.0e-6f * n + 1.0e-5f;
        // For real input the bins above n/2 are the conjugates of those below, so real_fft keeps
        // only this half.
        for (int k = 0; k <= n / 2; ++k) {
            ASSERT_NEAR(x[2 * k], complex[2 * k], tolerance) << k;
            ASSERT_NEAR(x[2 * k + 1], complex[2 * k + 1], tolerance) << k;
        }
        // And back.
        tv::real_fft_inverse(x.data(), p);
        // Compared without dividing by n: unlike COOL, the real inverse scales its result.
        for (int i = 0; i < n; ++i) ASSERT_NEAR(x[i], real[i], 1.0e-5) << i;
        // The inverse of a real sequence's transform, from COOL's values.
        std::vector<float> half(complex.begin(), complex.begin() + n + 2);
        // COOL's first n/2 + 1 bins serve directly as input, so both transforms must share one
        // layout and sign.
        tv::real_fft_inverse(half.data(), p);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(half[i], real[i], 1.0e-5) << i;
    }
    // Exponent 0 means one point, again with n + 2 floats of room; the value must survive both
    // calls.
    std::vector<float> one = {4.0f, 0.0f, 0.0f};
    tv::real_fft(one.data(), 0);
    tv::real_fft_inverse(one.data(), 0);
    EXPECT_EQ(one[0], 4.0f);
}

TEST(FftLength, SmallestPowerOfTwoNotBelowN) {
    struct Case {
        int n;
        int p;
    };
    // 1024 stays at 10 while 1025 needs 11, and 0 gets the shortest length, 1. The last n,
    // 16777217, has no exact float and would round down to 2 to the power 24, giving 24 instead of
    // 25.
    const Case cases[] = {{1000, 10}, {1024, 10}, {1025, 11}, {1, 0}, {0, 0},
                          {2, 1},     {3, 2},     {16000, 14}, {16385, 15},
                          {(1 << 24) + 1, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(tv::fft_exponent(c.n), c.p) << c.n;
        EXPECT_GE(tv::fft_length(tv::fft_exponent(c.n)), c.n) << c.n;
    }
}

}  // namespace
