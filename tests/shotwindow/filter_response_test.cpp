// The band-pass filter's impulse response.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shotwindow/filter_response.h"
#include "shotwindow/spectrum.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

class WaveletTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
    void TearDown() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
};

using ScaleTest = WaveletTest;

using tv::test::Linear;
using tv::test::linnx;

TEST_F(WaveletTest, SpikeAtTheMiddleAndPeakOfOne) {
    // The default band-pass is zero-phase: the response peaks at the spike.
    for (int n : {1000, 999}) {
        SCOPED_TRACE(n);
        std::vector<float> spike(n, 3.0f), response(n);
        ASSERT_EQ(WAVELET(spike.data(), response.data(), n, 0), 0);
        EXPECT_EQ(std::count(spike.begin(), spike.end(), 1.0f), 1);
        EXPECT_EQ(spike[n / 2 - 1], 1.0f);
        const auto peak = std::max_element(response.begin(), response.end());
        EXPECT_FLOAT_EQ(*peak, 1.0f);
        EXPECT_EQ(peak - response.begin(), n / 2 - 1);
        EXPECT_GE(*std::min_element(response.begin(), response.end()), -0.5f);
    }
}

TEST_F(WaveletTest, DeepNegativeLobeIsLimitedToMinusAHalf) {
    // A narrow band rings: its lobes are nearly as large as its peak, and the
    // peak is scaled below 1 so that the deepest lobe is -0.5.
    tv::FilterSettings& s = tv::filter_settings;
    s.Freq1 = 0.30f, s.Freq2 = 0.31f, s.Freq3 = 0.31f, s.Freq4 = 0.32f;
    const int n = 512;
    std::vector<float> spike(n), response(n);
    ASSERT_EQ(WAVELET(spike.data(), response.data(), n, 0), 0);
    EXPECT_FLOAT_EQ(*std::min_element(response.begin(), response.end()), -0.5f);
    EXPECT_LT(*std::max_element(response.begin(), response.end()), 1.0f);
}

TEST_F(WaveletTest, SingleSampleGivesZeros) {
    std::vector<float> spike(1, 4.0f), response(1, 4.0f);
    ASSERT_EQ(WAVELET(spike.data(), response.data(), 1, 0), 0);
    EXPECT_EQ(spike[0], 0.0f);
    EXPECT_EQ(response[0], 0.0f);
}

TEST_F(ScaleTest, SpectrumAxisReachesTheSignificantFrequenciesAndTheLastCorner) {
    // 512 values at dt = 0.25 ms: fN = 2000 Hz, the default last corner
    // 0.11 fN = 220 Hz.
    const int n = 512;
    const float dt = 0.25f;
    struct Case {
        int last_significant;  // value counted from 1; 0: none
        float xmax;
    };
    const float step = 1000.0f / (2.0f * dt * (n - 1));
    const Case cases[] = {
        {300, 300 * step},   // above the corner
        {20, 220.0f},        // below it: the corner stretches the axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_significant);
        std::vector<float> spectrum(n, 0.001f);
        spectrum[4] = 1.0f;
        spectrum[c.last_significant - 1] = 0.02f;
        AXISREC axes;
        SCALE_SPEC(dt, spectrum.data(), n, axes);
        EXPECT_FLOAT_EQ(tv::nyquist, 2000.0f);
        const Linear x = linnx(0.0f, c.xmax);
        const Linear y = linnx(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(axes.XSTART, x.start);
        EXPECT_FLOAT_EQ(axes.XSTEP, x.step);
        EXPECT_EQ(axes.NX, x.n);
        EXPECT_EQ(axes.NY, y.n);
        EXPECT_FLOAT_EQ(axes.YSTEP, y.step);
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f / x.n);
        EXPECT_FLOAT_EQ(axes.YLEN, 6.0f / y.n);
        EXPECT_FLOAT_EQ(axes.XORIG, 1.25f);
        EXPECT_FLOAT_EQ(axes.YORIG, 1.25f);
        EXPECT_TRUE(axes.LBOTTOM && axes.LLEFT);
        EXPECT_FALSE(axes.LRIGHT || axes.LTOP || axes.LXLOG || axes.LYLOG);
    }
}

TEST_F(ScaleTest, SpectrumWithoutSignificantValuesKeepsTheLastUpperFrequency) {
    const int n = 256;
    std::vector<float> spectrum(n, 0.0f);
    spectrum[199] = 1.0f;  // value 200 at dt 1 ms: 200 * 500/255 Hz
    tv::filter_settings.Freq4 = 0.0f;
    AXISREC axes;
    SCALE_SPEC(1.0f, spectrum.data(), n, axes);
    const Linear first = linnx(0.0f, 200.0f * 500.0f / 255.0f);
    EXPECT_FLOAT_EQ(axes.XSTEP, first.step);
    // All values missing: the previous upper frequency. One value: no step.
    std::fill(spectrum.begin(), spectrum.end(), 1.0e20f);
    AXISREC again;
    SCALE_SPEC(1.0f, spectrum.data(), n, again);
    EXPECT_FLOAT_EQ(again.XSTEP, first.step);
    EXPECT_EQ(again.NX, first.n);
    SCALE_SPEC(1.0f, spectrum.data(), 1, again);
    EXPECT_EQ(again.NX, first.n);
    // dt 0: no frequencies, but the axes are still round and finite.
    SCALE_SPEC(0.0f, spectrum.data(), n, again);
    EXPECT_EQ(tv::nyquist, 0.0f);
    EXPECT_TRUE(std::isfinite(again.XSTEP) && again.XSTEP != 0.0f);
}

TEST_F(ScaleTest, ImpulseAxisShowsTheMiddleHalf) {
    struct Case {
        int n;
        float start, step;
    };
    for (const Case c : {Case{1001, 250.0f, 500.0f}, Case{512, 127.75f, 255.5f}, Case{1, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.n);
        AXISREC axes;
        SCALE_WAVE(nullptr, c.n, axes);
        EXPECT_FLOAT_EQ(axes.XSTART, c.start);
        EXPECT_FLOAT_EQ(axes.XSTEP, c.step);
        EXPECT_EQ(axes.NX, 1);
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f);
        const Linear y = linnx(-0.5f, 1.0f);
        EXPECT_FLOAT_EQ(axes.YSTART, y.start);
        EXPECT_EQ(axes.NY, y.n);
        EXPECT_FALSE(axes.LBOTTOM || axes.LLEFT || axes.LRIGHT);
    }
}

}  // namespace
