// Automatic gain control against a direct sum over each window.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "shotwindow/agc.h"

namespace {

// The gain of each sample from a fresh sum over its window: samples
// 1..L/2+1 take the first window, sample j from L/2+2 to n-L the window
// j-L/2 .. j+L-L/2-1, the rest the last gain; a zero window keeps the gain
// before it.
std::vector<double> direct_gains(const std::vector<float>& s, int L) {
    const int n = static_cast<int>(s.size());
    auto gain = [&](int first, double keep) {  // window from sample first (1-based)
        double e = 0.0;
        for (int i = first; i < first + L; ++i) e += double(s[i - 1]) * s[i - 1];
        if (e <= 0.0) return keep;
        return 2048.0 / std::sqrt(e / L);
    };
    const int h = L / 2;
    std::vector<double> g(n);
    double current = gain(1, 2048.0);
    for (int i = 1; i <= h + 1; ++i) g[i - 1] = current;
    if (n - L > h + 2) {
        for (int j = h + 2; j <= n - L; ++j) {
            current = gain(j - h, current);
            g[j - 1] = current;
        }
        for (int i = n - L + 1; i <= n; ++i) g[i - 1] = current;
    } else {
        for (int i = n - L; i <= n; ++i) g[i - 1] = current;
    }
    return g;
}

TEST(Agc, MatchesTheDirectWindowSums) {
    std::mt19937 gen(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    struct Case {
        int n;
        int L;
    };
    for (const Case c : {Case{200, 30}, Case{200, 31}, Case{50, 1}, Case{40, 39}, Case{12, 8}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " L " << c.L);
        std::vector<float> s(c.n);
        // Amplitude falling by three orders along the trace.
        for (int i = 0; i < c.n; ++i) s[i] = noise(gen) * std::pow(10.0f, -3.0f * i / c.n);
        const std::vector<double> g = direct_gains(s, c.L);
        std::vector<float> out = s;
        float smin = 0.0f, smax = 0.0f;
        AGCTRC(out.data(), c.n, smin, smax, c.L);
        float lo = 1.0e30f, hi = -1.0e30f;
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(out[i], g[i] * s[i], 1.0e-4 * std::fabs(g[i] * s[i]) + 1.0e-4) << i;
            lo = std::min(lo, out[i]);
            hi = std::max(hi, out[i]);
        }
        EXPECT_EQ(smin, lo);
        EXPECT_EQ(smax, hi);
    }
}

TEST(Agc, ZeroWindowsKeepTheGainBeforeThem) {
    // The first window is all zeros: gain 2048 until energy arrives. Later a
    // run of zeros keeps the last gain.
    std::vector<float> s(60, 0.0f);
    for (int i = 20; i < 30; ++i) s[i] = 0.5f;
    const std::vector<double> g = direct_gains(s, 10);
    std::vector<float> out = s;
    float smin, smax;
    AGCTRC(out.data(), 60, smin, smax, 10);
    EXPECT_DOUBLE_EQ(g[0], 2048.0);
    for (int i = 0; i < 60; ++i) EXPECT_NEAR(out[i], g[i] * s[i], 1.0e-3) << i;
    // The window holding all ten values has RMS 0.5: gain 4096.
    EXPECT_NEAR(out[25], 2048.0f, 1.0e-2);
    EXPECT_EQ(smin, 0.0f);
    EXPECT_NEAR(smax, out[20], 1.0e-3);
}

TEST(Agc, WindowLimitedToTheTrace) {
    // Windows of 0 or of the whole trace are limited to 1..n-1: finite results.
    const std::vector<float> s = {1.0f, -2.0f, 3.0f, -4.0f, 5.0f};
    for (int L : {0, -3, 5, 100}) {
        std::vector<float> out = s;
        float smin, smax;
        AGCTRC(out.data(), 5, smin, smax, L);
        for (float v : out) EXPECT_TRUE(std::isfinite(v)) << L;
    }
    std::vector<float> one = {-0.25f};
    float smin, smax;
    AGCTRC(one.data(), 1, smin, smax, 1);
    EXPECT_FLOAT_EQ(one[0], -2048.0f);
    EXPECT_FLOAT_EQ(smin, -2048.0f);
    EXPECT_FLOAT_EQ(smax, -2048.0f);
}

}  // namespace
