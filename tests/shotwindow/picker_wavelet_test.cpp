/*
 * Checks the wavelet picker in stages: the correlation by itself, the peak search on hand-built
 * correlations, then both chained on noisy synthetic arrivals. In the chained test a tapered
 * wavelet goes through CROSSCOR, and the correlation, its largest absolute value and the lobe
 * distance go to PICKWV. Picks are 1-based sample numbers, with 0 for no pick, while the vectors
 * are indexed from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "shotwindow/pick_wavelet.h"
#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

int pickwv(const std::vector<float>& c, float s, float f, float t, float e, int q) {
    // Neither a sample number nor the 0 of "no pick", so a call that leaves pick unwritten cannot
    // pass for a result.
    int pick = -7;
    PICKWV(c.data(), static_cast<int>(c.size()), s, pick, f, t, e, q);
    return pick;
}

// A correlation of zeros with peaks of height h at sample k, flanked at
// distance q by lobes l and r (1-based samples).
void add_peak(std::vector<float>& c, int k, int q, float h, float l, float r) {
    // Overwrites three samples and checks no bounds: k - q must be at least 1 and k + q at most
    // c.size().
    c[k - 1] = h;
    c[k - q - 1] = l;
    c[k + q - 1] = r;
}

TEST(WaveletPicker, CrossCorrelation) {
    const std::vector<float> x = {1, 2, 3, 4, 5};
    struct Case {
        std::vector<float> w;
        std::vector<float> out;
    };
    // Each output is the sum of products divided by the wavelet length: for {1, 1} the first is (1
    // + 2) / 2 = 1.5. The fourth would be 4.5 but belongs to the zeroed tail.
    const Case cases[] = {
        {{1, 1}, {1.5f, 2.5f, 3.5f, 0, 0}},  // the last nw outputs are 0
        {{2, -1}, {0.0f, 0.5f, 1.0f, 0, 0}},
        {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},  // nw >= n: all 0
        {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Prefilled with -9 so that the expected zeros must really be written.
        std::vector<float> out(5, -9.0f);
        CROSSCOR(out.data(), x.data(), 5, c.w.data(), static_cast<int>(c.w.size()));
        EXPECT_EQ(out, c.out) << c.w.size();
    }
    // Long traces: each output sums its products in the wavelet's order.
    const std::vector<float> t = tv::test::gaussian_noise(300, 1.0f, 9);
    const std::vector<float> w = tv::test::gaussian_noise(37, 1.0f, 10);
    std::vector<float> out(300);
    CROSSCOR(out.data(), t.data(), 300, w.data(), 37);
    // 262 = 300 - 37 - 1 is the last index computed; 263 already falls in the zeroed tail. The
    // comparison is exact, so summing in another order could fail through float rounding.
    for (int i : {0, 1, 100, 262}) {
        float sum = 0.0f;
        for (int k = 0; k < 37; ++k) sum += t[i + k] * w[k];
        EXPECT_EQ(out[i], sum / 37.0f) << i;
    }
    EXPECT_EQ(out[263], 0.0f);
}

TEST(WaveletPicker, PeakSearch) {
    struct Case {
        const char* what;
        std::vector<float> c;
        // s is the largest absolute value of c, f the factor by which a later peak must be
        // stronger, e the tolerance on the lobe mismatch: at 0.05, 0.03 passes and 0.14 does not.
        float s, f, t, e;
        int q;
        int pick;
    };
    std::vector<float> one(200, 0.0f);
    add_peak(one, 50, 3, 1.0f, -0.5f, -0.5f);
    std::vector<float> weaker_later = one, stronger_later = one;
    add_peak(weaker_later, 120, 3, 3.0f, -1.5f, -1.5f);    // u = 6, below 4 x 2
    add_peak(stronger_later, 120, 3, 5.0f, -2.5f, -2.5f);  // u = 10, above 4 x 2
    std::vector<float> close_lobes(200, 0.0f), uneven_lobes(200, 0.0f), same_sign(200, 0.0f);
    add_peak(close_lobes, 50, 3, 1.0f, -0.5f, -0.56f);   // |R - L| / a = 0.03
    add_peak(uneven_lobes, 50, 3, 1.0f, -0.5f, -0.8f);   // 0.14
    add_peak(same_sign, 50, 3, 1.0f, 0.5f, 0.5f);        // |u - v| / a = 1
    const std::vector<Case> cases = {
        {"dead trace", std::vector<float>(200, 0.0f), 0.0f, 4.0f, 0.1f, 0.05f, 3, 0},
        {"one peak", one, 1.0f, 4.0f, 0.1f, 0.05f, 3, 50},
        {"a later peak not 4 times stronger", weaker_later, 3.0f, 4.0f, 0.1f, 0.05f, 3, 50},
        {"a later peak 4 times stronger", stronger_later, 5.0f, 4.0f, 0.1f, 0.05f, 3, 120},
        {"lobes within the tolerance", close_lobes, 1.0f, 4.0f, 0.1f, 0.05f, 3, 50},
        {"lobes too different", uneven_lobes, 1.0f, 4.0f, 0.1f, 0.05f, 3, 0},
        {"lobes of the peak's sign", same_sign, 1.0f, 4.0f, 0.1f, 0.05f, 3, 0},
        {"below the amplitude threshold", one, 1.0f, 4.0f, 2.5f, 0.05f, 3, 0},
        // 7q >= n: no centre is scanned
        {"wavelet too long", std::vector<float>(one.begin() + 40, one.begin() + 61), 1.0f, 4.0f,
         0.1f, 0.05f, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pickwv(c.c, c.s, c.f, c.t, c.e, c.q), c.pick) << c.what;
}

TEST(WaveletPicker, RefinementMovesToTheBestShapedSample) {
    // A candidate at 50 whose neighbour 51 is the cleaner peak-and-lobes shape.
    std::vector<float> c(200, 0.0f);
    // Sample 51 is only 1.2 times as high as 50, far short of the factor 4 a later peak needs, so
    // the move must come from the refinement.
    c[49] = 1.0f;  // 50
    c[46] = -0.5f;
    c[52] = -0.52f;
    c[50] = 1.2f;  // 51, flanked by 48 and 54
    c[47] = -0.6f;
    c[53] = -0.6f;
    const int p = pickwv(c, 1.2f, 4.0f, 0.1f, 0.05f, 3);
    EXPECT_EQ(p, 51);
}

TEST(WaveletPicker, NoisyOnsetFoundAtItsStart) {
    // The wavelet: two periods of a clean arrival, tapered and normalised.
    std::vector<float> w(40);
    const std::vector<float> clean = tv::test::onset_trace(200, 50, 1.0f, 20.0f, 0.0f, 1);
    // Index 49 is sample 50, the onset. With the wavelet starting there, the correlation peaks
    // where the arrival begins, and the pick needs no shift.
    std::copy(clean.begin() + 49, clean.begin() + 89, w.begin());
    ASSERT_TRUE(tv::taper_wavelet(w.data(), 40));
    const int q = tv::wavelet_lobe_distance(40);
    ASSERT_EQ(q, 10);
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const int onset = 900 + 37 * static_cast<int>(seed);
        const std::vector<float> x =
            tv::test::onset_trace(3000, onset, 1.0f, 20.0f, 0.01f, seed, seed % 2 ? 1.0f : -1.0f);
        std::vector<float> c(3000);
        CROSSCOR(c.data(), x.data(), 3000, w.data(), 40);
        float lo = 1e30f, hi = -1e30f;
        for (float v : c) lo = std::fmin(lo, v), hi = std::fmax(hi, v);
        // Every second seed flips the polarity, which turns the main peak negative, so the scale
        // is taken from the larger magnitude of both extremes.
        EXPECT_NEAR(pickwv(c, std::fmax(std::fabs(lo), std::fabs(hi)), 4.0f, 0.1f, 0.05f, q), onset, 2)
            << "seed " << seed;
    }
}

}  // namespace
