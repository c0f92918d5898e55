// The end taper, the power spectrum and the band-pass filtering of a trace.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "shotwindow/fft.h"
#include "shotwindow/spectrum.h"

namespace {

std::vector<float> cosine(int n, double periods) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * periods * i / n));
    return x;
}

class SpectrumTest : public ::testing::Test {
protected:
    void SetUp() override { tv::reset_filter_settings(); }
    void TearDown() override { tv::reset_filter_settings(); }
};

TEST_F(SpectrumTest, TaperShape) {
    const int n = 20;
    const int m = 5;
    std::vector<float> x(n, 1.0f);
    TSMOO(x.data(), n, m);
    const float c = 3.141593f / (m - 1);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_NEAR(x[1], 0.0f, 1.0e-6);
    EXPECT_NEAR(x[n - 2], 0.0f, 1.0e-6);
    EXPECT_EQ(x[n - 1], 0.0f);
    // Sample m and sample n - m + 1 reach (1 + cos c) / 2; farther in: 1.
    EXPECT_NEAR(x[m - 1], (1.0f + std::cos(c)) / 2.0f, 1.0e-6);
    EXPECT_NEAR(x[n - m], (1.0f + std::cos(c)) / 2.0f, 1.0e-6);
    for (int i = m; i < n - m; ++i) EXPECT_EQ(x[i], 1.0f) << i;
    // Symmetric and rising.
    for (int i = 1; i < m; ++i) {
        EXPECT_FLOAT_EQ(x[i], x[n - 1 - i]) << i;
        EXPECT_LE(x[i - 1], x[i]) << i;
    }
}

TEST_F(SpectrumTest, TaperStaysInsideShortTraces) {
    // A taper longer than the trace touches only its own samples.
    std::vector<float> x = {9.0f, 1.0f, 1.0f, 1.0f, 9.0f};
    TSMOO(x.data() + 1, 3, 50);
    EXPECT_EQ(x.front(), 9.0f);
    EXPECT_EQ(x.back(), 9.0f);
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(x[3], 0.0f);
}

TEST_F(SpectrumTest, LengthOfTheSpectrum) {
    struct Case {
        int n;
        int values;
    };
    for (const Case c : {Case{1000, 512}, Case{1024, 512}, Case{1025, 1024}, Case{2, 1}}) {
        SCOPED_TRACE(c.n);
        const std::vector<float> x = cosine(c.n, 3.0);
        std::vector<float> out(2048, -7.0f);
        ASSERT_EQ(SPECTRUM(x.data(), out.data(), c.n, 0), 0);
        EXPECT_NE(out[c.values - 1], -7.0f);
        EXPECT_EQ(out[c.values], -7.0f);
    }
}

TEST_F(SpectrumTest, ConstantTraceHasOnlyZeroFrequency) {
    const std::vector<float> x(256, 2.5f);
    std::vector<float> out(128);
    ASSERT_EQ(SPECTRUM(x.data(), out.data(), 256, 0), 0);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    for (int k = 1; k < 128; ++k) EXPECT_NEAR(out[k], 0.0f, 1.0e-10) << k;
}

TEST_F(SpectrumTest, CosinePeaksAtItsBinAndIsNormalised) {
    const std::vector<float> x = cosine(512, 40.0);
    std::vector<float> out(256);
    ASSERT_EQ(SPECTRUM(x.data(), out.data(), 512, 0), 0);
    EXPECT_FLOAT_EQ(out[40], 1.0f);
    float largest_elsewhere = 0.0f;
    for (int k = 0; k < 256; ++k)
        if (k != 40) largest_elsewhere = std::max(largest_elsewhere, out[k]);
    EXPECT_LT(largest_elsewhere, 1.0e-8);
}

TEST_F(SpectrumTest, TaperLengthsThatLeaveTheTraceUntapered) {
    const int n = 300;
    std::vector<float> x = cosine(n, 7.3);
    x[0] = 5.0f;  // the taper would zero it
    std::vector<float> plain(256), with(256);
    ASSERT_EQ(SPECTRUM(x.data(), plain.data(), n, 0), 0);
    for (int m : {n / 2, n / 2 + 1, n, -3}) {
        ASSERT_EQ(SPECTRUM(x.data(), with.data(), n, m), 0);
        EXPECT_EQ(with, plain) << m;
    }
    ASSERT_EQ(SPECTRUM(x.data(), with.data(), n, n / 2 - 1), 0);
    EXPECT_NE(with, plain);
}

TEST_F(SpectrumTest, TraceOfZerosGivesZeros) {
    // Zero everywhere, or zero after the taper (only the end samples set).
    std::vector<float> zero(100, 0.0f);
    std::vector<float> ends(100, 0.0f);
    ends[0] = 3.0f;
    ends[99] = -3.0f;
    for (const auto* x : {&zero, &ends}) {
        std::vector<float> out(64, -1.0f);
        ASSERT_EQ(SPECTRUM(x->data(), out.data(), 100, 10), 0);
        for (float v : out) EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(SpectrumTest, DefaultCornerWeights) {
    // N = 1024, h = 512: bins 3, 5, 41 and 56.
    const int p = 10;
    std::vector<float> w(1024);
    tv::bandpass_weights(tv::filter_settings, p, w.data());
    struct Case {
        int k;
        float weight;
    };
    const Case cases[] = {{1, 0.0f},  {3, 0.0f},  {4, 0.5f},  {5, 1.0f},   {26, 1.0f},
                          {41, 1.0f}, {42, 1.0f - 1.0f / 15}, {55, 1.0f / 15}, {56, 0.0f},
                          {57, 0.0f}, {512, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(w[c.k - 1], c.weight, 1.0e-6) << c.k;
        // The partner of value k is N + 1 - k.
        EXPECT_EQ(w[1024 - c.k], w[c.k - 1]) << c.k;
    }
}

TEST_F(SpectrumTest, TwoBandWeights) {
    tv::FilterSettings& s = tv::filter_settings;
    s.two_bands = true;
    const int p = 10;  // h = 512
    std::vector<float> w(1024);
    tv::bandpass_weights(s, p, w.data());
    // Band 2: 0.2 -> 102, 0.23 -> 118 (117.76), 0.3 -> 154 (153.6), 0.42 -> 215.
    EXPECT_EQ(w[80 - 1], 0.0f);     // between the bands
    EXPECT_EQ(w[102 - 1], 0.0f);
    EXPECT_NEAR(w[110 - 1], 8.0f / 16.0f, 1.0e-6);
    EXPECT_EQ(w[130 - 1], 1.0f);
    EXPECT_NEAR(w[180 - 1], 1.0f - 26.0f / 61.0f, 1.0e-6);
    EXPECT_EQ(w[216 - 1], 0.0f);   // above the last corner
    EXPECT_EQ(w[20 - 1], 1.0f);    // band 1 unchanged
}

TEST_F(SpectrumTest, CornersOutsideTheSpectrumStayInside) {
    // Out of order, negative, above the Nyquist frequency, not numbers: the
    // weights stay within the N values of the transform and finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<float>> corner_sets = {
        {-0.5f, -0.2f, 3.0f, 7.0f, 9.0f, 12.0f, 40.0f, 1.0e30f},
        {0.4f, 0.1f, 0.05f, 0.01f, -1.0f, 2.0f, -3.0f, 5.0f},
        {nan, nan, nan, nan, nan, nan, nan, nan},
        {-inf, inf, -inf, inf, 1.0f, 1.5f, -inf, inf},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
    for (bool two : {false, true}) {
        for (const auto& c : corner_sets) {
            tv::FilterSettings s;
            s.two_bands = two;
            s.Freq1 = c[0], s.Freq2 = c[1], s.Freq3 = c[2], s.Freq4 = c[3];
            s.Freq5 = c[4], s.Freq6 = c[5], s.Freq7 = c[6], s.Freq8 = c[7];
            const int p = 6;
            std::vector<float> w(64 + 16, -9.0f);
            tv::bandpass_weights(s, p, w.data() + 8);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(w[i], -9.0f);
                EXPECT_EQ(w[72 + i], -9.0f);
            }
            for (int i = 8; i < 72; ++i) EXPECT_TRUE(std::isfinite(w[i]) && w[i] >= 0.0f) << i;

            tv::filter_settings = s;
            std::vector<float> x = cosine(64, 5.0), y(64);
            ASSERT_EQ(FILTRACE(x.data(), y.data(), 64, 0), 0);
            for (float v : y) EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST_F(SpectrumTest, FilterPassesTheBandAndRemovesWhatLiesOutside) {
    // 25 periods over 1024 samples lie at bin 26, inside 5..41: unchanged.
    // 100 periods lie above the last corner (bin 56): removed.
    const int n = 1024;
    struct Case {
        double periods;
        bool passes;
    };
    for (const Case c : {Case{25.0, true}, Case{100.0, false}, Case{1.0, false}}) {
        SCOPED_TRACE(c.periods);
        const std::vector<float> x = cosine(n, c.periods);
        std::vector<float> y(n);
        ASSERT_EQ(FILTRACE(x.data(), y.data(), n, 0), 0);
        double worst = 0.0;
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, double(std::fabs(y[i] - (c.passes ? x[i] : 0.0f))));
        EXPECT_LT(worst, 1.0e-4);
    }
}

TEST_F(SpectrumTest, FilterEqualsTheRealPartOfTheWeightedComplexTransform) {
    // The filter as first described: the whole complex transform, each value
    // and its partner N + 1 - k weighted, transformed back, the real part
    // kept.
    tv::FilterSettings& s = tv::filter_settings;
    s.two_bands = true;
    s.Freq1 = 0.02f, s.Freq2 = 0.05f, s.Freq3 = 0.1f, s.Freq4 = 0.15f;
    const int n = 900, m = 40, p = 10, points = 1024;
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(0.021f * i * i / n) + 0.5f * std::cos(0.8f * i);
    std::vector<float> tapered = x;
    TSMOO(tapered.data(), n, m);
    std::vector<float> c(2 * points, 0.0f);
    for (int i = 0; i < n; ++i) c[2 * i] = tapered[i];
    COOL(c.data(), p, 1.0f);
    std::vector<float> w(points);
    tv::bandpass_weights(s, p, w.data());
    for (int k = 0; k < points; ++k) {
        c[2 * k] *= w[k];
        c[2 * k + 1] *= w[k];
    }
    COOL(c.data(), p, -1.0f);
    std::vector<float> y(n);
    ASSERT_EQ(FILTRACE(x.data(), y.data(), n, m), 0);
    for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], c[2 * i] / points, 1.0e-5) << i;
}

TEST_F(SpectrumTest, FilterInPlaceAndRepeatable) {
    const int n = 700;  // padded to 1024
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(0.05f * i) + 0.3f * std::cos(1.7f * i);
    std::vector<float> y(n);
    ASSERT_EQ(FILTRACE(x.data(), y.data(), n, 70), 0);
    std::vector<float> again(n);
    ASSERT_EQ(FILTRACE(x.data(), again.data(), n, 70), 0);
    EXPECT_EQ(again, y);
    std::vector<float> inplace = x;
    ASSERT_EQ(FILTRACE(inplace.data(), inplace.data(), n, 70), 0);
    EXPECT_EQ(inplace, y);
}

}  // namespace
