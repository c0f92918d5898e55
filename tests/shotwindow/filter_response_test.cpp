// The band-pass filter's impulse response.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shotwindow/filter_response.h"
#include "shotwindow/spectrum.h"

namespace {

class WaveletTest : public ::testing::Test {
protected:
    void SetUp() override { tv::reset_filter_settings(); }
    void TearDown() override { tv::reset_filter_settings(); }
};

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

}  // namespace
