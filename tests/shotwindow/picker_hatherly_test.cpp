#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

int pickhly(const std::vector<float>& x, float s, float p, int i1, int i2) {
    int pick = -7;
    PICKHLY(x.data(), static_cast<int>(x.size()), s, p, pick, i1, i2);
    return pick;
}

TEST(HatherlyPicker, ThreePointSmoothing) {
    const std::vector<float> in = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f};
    std::vector<float> out(in.size(), -1.0f);
    MWA(out.data(), in.data(), 6);
    // ends copied; (in(i-1) + 3 in(i) + in(i+1)) / 5 between
    const std::vector<float> want = {1.0f, 2.0f, 4.4f, 8.8f, 16.0f, 32.0f};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
    std::vector<float> three(3, -1.0f);
    MWA(three.data(), in.data(), 3);  // every sample is an end
    EXPECT_EQ(three, std::vector<float>({1.0f, 2.0f, 4.0f}));
}

TEST(HatherlyPicker, RunningStatisticsCountSamplesFourToSixTwice) {
    std::vector<float> x = tv::test::gaussian_noise(60, 1.0f, 3);
    tv::HatherlyStatistics st;
    tv::hatherly_statistics(x.data(), 60, 2.0f, 60, st);
    ASSERT_EQ(st.last, 50);
    const std::vector<float>& A = st.a;
    // The scaled trace is muted over samples 1..12 before smoothing.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(st.c[k], 0.0f);
    EXPECT_FLOAT_EQ(st.c[51], 100000.0f * x[50] / 2.0f);
    for (int I : {4, 5, 6, 7, 20, 50}) {
        // Sums of the terms 2..6 and then 4..I-1, divided by N = I - 2.
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        auto add = [&](int k) {
            const double d = static_cast<double>(A[k]) - A[k - 1];
            s1 += std::fabs(d);
            s2 += std::fabs(A[k]);
            s3 += d * d;
            s4 += static_cast<double>(A[k]) * A[k];
        };
        for (int k = 2; k <= 6; ++k) add(k);
        for (int k = 4; k <= I - 1; ++k) add(k);
        const double N = I - 2;
        const double mean = s2 / N;
        const double b = std::sqrt(std::fabs((s4 - N * mean * mean) / (N - 1)) + 1e-20);
        const double e = std::sqrt(std::fabs((s3 - N * (s1 / N) * (s1 / N)) / (N - 1)) + 1e-20);
        EXPECT_NEAR(st.c[I], mean, 1e-5 * std::fabs(mean) + 1e-6) << "I " << I;
        EXPECT_NEAR(st.b(I), b, 1e-4 * b + 1e-6) << "I " << I;
        EXPECT_NEAR(st.e(I), e, 1e-4 * e + 1e-6) << "I " << I;
    }
    EXPECT_EQ(st.b(3), 0.0f);
    EXPECT_EQ(st.b(51), 0.0f);
    EXPECT_EQ(st.d[1], 0.0f);
    EXPECT_EQ(st.d[55], 0.0f);
}

TEST(HatherlyPicker, CasesWithoutAPick) {
    const std::vector<float> arrival = tv::test::onset_trace(400, 150, 1.0f, 20.0f, 0.0f, 1);
    struct Case {
        const char* what;
        std::vector<float> x;
        float s;
        int i2;
    };
    const std::vector<Case> cases = {
        {"reference of 0", arrival, 0.0f, 400},
        {"fewer than 14 samples", std::vector<float>(arrival.begin() + 140, arrival.begin() + 153),
         1.0f, 13},
        {"no statistics before the last sample 13", arrival, 1.0f, 13},
        {"noise below every pass", tv::test::gaussian_noise(2000, 0.01f, 4), 100.0f, 2000},
        {"dead trace", std::vector<float>(500, 0.0f), 1.0f, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(pickhly(c.x, c.s, 0.0191f, 1, c.i2), 0) << c.what;
}

TEST(HatherlyPicker, NoisyOnsetPickedWithinAFewSamples) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const int onset = 600 + 37 * static_cast<int>(seed);
        const std::vector<float> x =
            tv::test::onset_trace(2000, onset, 1.0f, 20.0f, 0.01f, seed, seed % 2 ? 1.0f : -1.0f);
        const int pick = pickhly(x, tv::test::trace_max(x), 0.0191f, 1, 2000);
        EXPECT_NEAR(pick, onset, 3) << "seed " << seed;
        EXPECT_EQ(pickhly(x, tv::test::trace_max(x), 0.0191f, 1, 2000), pick);  // nothing kept
    }
}

TEST(HatherlyPicker, NoiseFractionAndPickRange) {
    // A weak arrival at 500 (3 % of the trace maximum) before a strong one at
    // 900: the start threshold of 1.91 % passes only the strong one, half a
    // percent lets the weak one through.
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        std::vector<float> x = tv::test::gaussian_noise(2000, 0.002f, seed);
        tv::test::add_arrival(x, 500, 0.03f, 20.0f, 1.0f);
        tv::test::add_arrival(x, 900, 1.0f, 20.0f, 1.0f);
        const float s = tv::test::trace_max(x);
        EXPECT_NEAR(pickhly(x, s, 0.0191f, 1, 2000), 900, 3) << seed;
        EXPECT_NEAR(pickhly(x, s, 0.005f, 1, 2000), 500, 3) << seed;
        // Only samples i1..i2 become picks: from 600 on the weak arrival is
        // out of range, and the strong one is found in the later passes.
        EXPECT_NEAR(pickhly(x, s, 0.005f, 600, 2000), 900, 3) << seed;
        // Statistics end at i2 - 10: a range ending before the arrival finds none.
        EXPECT_EQ(pickhly(x, s, 0.005f, 1, 480), 0) << seed;
    }
}

}  // namespace
