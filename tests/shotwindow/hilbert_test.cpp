// The quadrature trace and the instantaneous frequency.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shotwindow/hilbert.h"

namespace {

// A spike of 1 at sample 10 reads the kernel back directly. Two lags reach offsets 1 and 3 with
// weights 1 and 1/3; the sample after a point counts plus and the one before it minus, so h(9) is
// +1 and h(11) is -1, and even offsets stay 0. The 5s in h show that old output is overwritten,
// not added to.
TEST(Hilbert, SpikeGivesTheOddKernel) {
    std::vector<float> x(20, 0.0f);
    x[9] = 1.0f;  // sample 10
    std::vector<float> h(20, 5.0f);
    HILBERT(h.data(), x.data(), 20, 2);
    std::vector<float> want(20, 0.0f);
    want[8] = 1.0f;          // h(9)
    want[6] = 1.0f / 3.0f;   // h(7)
    want[10] = -1.0f;        // h(11)
    want[12] = -1.0f / 3.0f; // h(13)
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(h[i], want[i]) << "sample " << i + 1;
}

// Samples beyond either end count as 0: h(1) = 2 - 0, h(2) = 3 - 1 and h(5) = 0 - 4.
TEST(Hilbert, RampWithOneLag) {
    const std::vector<float> x = {1, 2, 3, 4, 5};
    std::vector<float> h(5);
    HILBERT(h.data(), x.data(), 5, 1);
    EXPECT_EQ(h, (std::vector<float>{2, 2, 2, 2, -4}));
}

TEST(Hilbert, NoLagsAndNoSamples) {
    const std::vector<float> x = {1, -2, 3};
    for (int m : {0, -4}) {
        std::vector<float> h(3, 7.0f);
        HILBERT(h.data(), x.data(), 3, m);
        EXPECT_EQ(h, (std::vector<float>{0, 0, 0})) << m;
    }
    std::vector<float> h(3, 7.0f);
    HILBERT(h.data(), x.data(), 0, 3);
    EXPECT_EQ(h, (std::vector<float>{7, 7, 7}));
    // Lags of the trace length or more add nothing (and cost nothing).
    const std::vector<float> ramp = {1, 2, 3, 4, 5};
    std::vector<float> few(5), many(5);
    HILBERT(few.data(), ramp.data(), 5, 2);
    HILBERT(many.data(), ramp.data(), 5, 1000000000);
    EXPECT_EQ(many, few);
    EXPECT_FLOAT_EQ(few[0], 2.0f + 4.0f / 3.0f);
}

TEST(InstFreq, SineAndCosineGiveTheirFrequency) {
    const int n = 50;
    std::vector<float> a(n), b(n), f(n);
    for (int i = 0; i < n; ++i) {
        a[i] = std::cos(0.1f * (i + 1));
        b[i] = std::sin(0.1f * (i + 1));
    }
    INSTFREQ(f.data(), a.data(), b.data(), n);
    // A central difference, (a db - b da) / (a^2 + b^2), gives sin(0.1) here, not 0.1 itself.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(f[i], std::sin(0.1f), 2.0e-6) << i;
}

TEST(InstFreq, ZeroAmplitudeAndShortTraces) {
    // a = b = 0 at sample 3: no phase, frequency 0 there; the rest finite.
    const std::vector<float> a = {1, 0.5f, 0, -0.5f, -1};
    const std::vector<float> b = {0, 0.5f, 0, 0.5f, 0};
    std::vector<float> f(5);
    INSTFREQ(f.data(), a.data(), b.data(), 5);
    EXPECT_EQ(f[2], 0.0f);
    for (float v : f) EXPECT_TRUE(std::isfinite(v));
    // The end samples have only one neighbour, so they take the value of the sample beside them.
    EXPECT_EQ(f[0], f[1]);
    EXPECT_EQ(f[4], f[3]);
    for (int n : {1, 2}) {
        std::vector<float> g(2, 9.0f);
        // One or two samples leave no interior point, so the frequency is 0.
        INSTFREQ(g.data(), a.data(), b.data(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(g[i], 0.0f) << n;
    }
}

}  // namespace
