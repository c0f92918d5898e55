#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shotwindow/pick_wavelet.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

TEST(PickingWavelet, TaperWeightsAndNormalisation) {
    // Five samples of 1: weights cos(j x 1.570796 / 4), then the division by 5.
    std::vector<float> w(5, 1.0f);
    ASSERT_TRUE(tv::taper_wavelet(w.data(), 5));
    const float weights[] = {1.0f, 0.9239f, 0.7071f, 0.3827f, 0.0f};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(w[j] * 5.0f, weights[j], 5e-5f) << j;
    EXPECT_LT(std::fabs(w[4]), 1e-6f);
    // 1, 2, 3 (sum 6) become 0.1667, 0.2357 and practically 0.
    std::vector<float> three = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(tv::taper_wavelet(three.data(), 3));
    EXPECT_NEAR(three[0], 0.1667f, 5e-5f);
    EXPECT_NEAR(three[1], 0.2357f, 5e-5f);
    EXPECT_LT(std::fabs(three[2]), 1e-6f);
    // A negative sum reverses the sign.
    std::vector<float> neg = {-1.0f, -1.0f};
    ASSERT_TRUE(tv::taper_wavelet(neg.data(), 2));
    EXPECT_FLOAT_EQ(neg[0], 0.5f);
    // One sample, or a sum of 0, would not be finite: refused, unchanged.
    std::vector<float> single = {2.0f}, zero_sum = {1.0f, -1.0f, 0.0f};
    EXPECT_FALSE(tv::taper_wavelet(single.data(), 1));
    EXPECT_FALSE(tv::taper_wavelet(zero_sum.data(), 3));
    EXPECT_EQ(single[0], 2.0f);
    EXPECT_EQ(zero_sum, std::vector<float>({1.0f, -1.0f, 0.0f}));
}

SHOTREC ramp_record() {
    // Two traces of 100 samples at 0.5 ms, delay 2 ms; trace 2 holds 1, 2, ..., 100.
    std::vector<float> ramp(100);
    for (int k = 0; k < 100; ++k) ramp[k] = static_cast<float>(k + 1);
    SHOTREC sr = tv::test::make_record({std::vector<float>(100, 0.0f), ramp}, 0.5f);
    sr.DELAY = 2.0f;
    return sr;
}

TEST(PickingWavelet, CutFromATrace) {
    const SHOTREC sr = ramp_record();
    struct Case {
        float t1, t2;
        tv::WaveletCut result;
        int first, nw;  // first sample cut, count
    };
    const Case cases[] = {
        {12.0f, 22.0f, tv::WaveletCut::Done, 20, 21},   // (t - 2) / 0.5
        {22.0f, 12.0f, tv::WaveletCut::Done, 20, 21},   // dragged the other way
        {-30.0f, 4.0f, tv::WaveletCut::Done, 1, 4},     // starts at sample 1
        {40.0f, 900.0f, tv::WaveletCut::Done, 76, 25},  // ends at the last sample
        {60.0f, 80.0f, tv::WaveletCut::NoSamples, 0, 0},  // wholly after the trace
        {2.0f, 2.1f, tv::WaveletCut::NoSamples, 0, 0},    // sample 0 raised to 1 > 0
        {3.0f, 3.1f, tv::WaveletCut::Unusable, 0, 0},     // one sample
    };
    for (const Case& c : cases) {
        PICKWAVELET w;
        w.samples = {7.0f};
        w.NW = 1;
        EXPECT_EQ(tv::cut_picking_wavelet(sr, 2, c.t1, c.t2, w), c.result) << c.t1 << " " << c.t2;
        if (c.result != tv::WaveletCut::Done) {
            EXPECT_EQ(w.NW, 1);  // the kept wavelet stays
            EXPECT_FALSE(w.selected);
            continue;
        }
        ASSERT_EQ(w.NW, c.nw) << c.t1;
        ASSERT_EQ(static_cast<int>(w.samples.size()), c.nw);
        EXPECT_TRUE(w.selected);
        EXPECT_EQ(w.DT, 0.5f);
        // The first sample keeps its weight before the division by the sum.
        float sum = 0.0f;
        for (int k = c.first; k < c.first + c.nw; ++k) sum += static_cast<float>(k);
        EXPECT_FLOAT_EQ(w.samples[0], static_cast<float>(c.first) / sum) << c.t1;
    }
    PICKWAVELET w;
    EXPECT_EQ(tv::cut_picking_wavelet(sr, 1, 12.0f, 22.0f, w), tv::WaveletCut::Unusable);  // sum 0
    EXPECT_EQ(tv::cut_picking_wavelet(sr, 3, 12.0f, 22.0f, w), tv::WaveletCut::NoSamples);
}

TEST(PickingWavelet, TraceUnderThePosition) {
    SHOTREC sr = ramp_record();
    sr.GEOLOC = {10.0f, 20.0f};
    struct Case {
        float position;
        bool at_geophone;
        int trace;
    };
    const Case cases[] = {{1.4f, false, 1}, {1.5f, false, 2}, {2.49f, false, 2}, {2.5f, false, 0},
                          {0.4f, false, 0}, {14.0f, true, 1}, {15.0f, true, 1}, {-100.0f, true, 1},
                          {16.0f, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(tv::wavelet_trace_at(sr, c.position, c.at_geophone), c.trace) << c.position;
}

}  // namespace
