#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

int refined(const std::vector<float>& x, int pick) {
    REFINEP(x.data(), static_cast<int>(x.size()), pick);
    return pick;
}

// Zeros with ones on samples from..to (1-based).
std::vector<float> ones_on(int n, int from, int to) {
    std::vector<float> x(n, 0.0f);
    for (int k = from; k <= to; ++k) x[k - 1] = 1.0f;
    return x;
}

TEST(PickRefinement, Cases) {
    struct Case {
        const char* what;
        std::vector<float> x;
        int pick;
        int want;
    };
    const std::vector<Case> cases = {
        // Zero noise (r = 0): the first sample from p - h on that is not 0
        // and starts 16 samples of one sign; the second round keeps it.
        {"zero noise before the step", ones_on(1000, 300, 1000), 320, 300},
        {"step after the window", ones_on(1000, 380, 1000), 320, 320},
        // Pick 1: h = 0, only sample 1 is examined.
        {"pick 1 on a run", ones_on(100, 1, 100), 1, 1},
        {"pick 1 before a run", ones_on(100, 2, 100), 1, 1},
        // Within 5 samples of the end: h < 0, nothing is scanned.
        {"near the end", ones_on(100, 90, 100), 97, 97},
        // A run would reach past the last sample: it fails, the pick stays.
        {"run past the end", ones_on(200, 190, 200), 190, 190},
        // 16 samples up to the last one fit.
        {"run ending at the end", ones_on(200, 185, 200), 190, 185},
        {"pick beyond the trace", ones_on(100, 20, 100), 150, 150},
    };
    for (const Case& c : cases) EXPECT_EQ(refined(c.x, c.pick), c.want) << c.what;
}

TEST(PickRefinement, MovesAnEarlyPickToTheOnset) {
    // Noise of 1 % and an arrival whose first half period lasts 20 samples:
    // a pick 10 samples early moves to where the trace leaves the noise.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const int onset = 600 + 13 * static_cast<int>(seed);
        const std::vector<float> x = tv::test::onset_trace(1500, onset, 1.0f, 40.0f, 0.01f, seed);
        EXPECT_NEAR(refined(x, onset - 10), onset, 2) << "seed " << seed;
        EXPECT_NEAR(refined(x, onset + 8), onset, 2) << "seed " << seed;
    }
}

}  // namespace
