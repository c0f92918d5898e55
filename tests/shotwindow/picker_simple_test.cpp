#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

// The simple picker step by step as its rules read: for each start sample
// the negative-pulse scan, then the positive one, each over m + 1 steps.
int simple_pick_by_steps(const std::vector<float>& v, float s, float a, float b, int m) {
    const int n = static_cast<int>(v.size());
    const float A = a * s, B = b * s;
    auto x = [&](int k) { return v[k - 1]; };
    if (n - 2 * m < 1) return 0;
    for (int i = 1; i <= n - 2 * m; ++i) {
        bool failed = false;
        for (int j = i; j <= i + m && !failed; ++j) {
            if (j + 1 > n || j + m - 1 > n) return i;
            if (x(j + 1) - x(j) >= A) failed = true;
            else if (j + m - 1 >= 1 && x(j + m - 1) >= -B) failed = true;
        }
        if (!failed) return i;
        failed = false;
        for (int j = i; j <= i + m && !failed; ++j) {
            if (j + 1 > n || j + m - 1 > n) return i;
            if (x(j) - x(j + 1) >= A) failed = true;
            else if (j + m - 1 >= 1 && x(j + m - 1) <= B) failed = true;
        }
        if (!failed) return i;
    }
    return 0;
}

int picksv(const std::vector<float>& x, float s, float a, float b, int m) {
    int pick = -7;
    PICKSV(x.data(), static_cast<int>(x.size()), s, pick, a, b, m);
    return pick;
}

std::vector<float> step_trace(int n, int from, float level) {
    std::vector<float> x(n, 0.0f);
    for (int k = from; k <= n; ++k) x[k - 1] = level;
    return x;
}

TEST(SimplePicker, CasesWithKnownPicks) {
    struct Case {
        const char* what;
        std::vector<float> x;
        float s, a, b;
        int m;
        int pick;
    };
    const std::vector<Case> cases = {
        // x(j+2) > B for j = 99..102, no drop between neighbours: two samples
        // before the step.
        {"positive step", step_trace(300, 101, 10.0f), 10.0f, 0.033f, 0.033f, 3, 99},
        {"negative step", step_trace(300, 101, -10.0f), 10.0f, 0.033f, 0.033f, 3, 99},
        {"longer window", step_trace(300, 101, 10.0f), 10.0f, 0.033f, 0.033f, 6, 96},
        {"fewer than 2m + 1 samples", step_trace(6, 2, 10.0f), 10.0f, 0.033f, 0.033f, 3, 0},
        {"never leaves the band", std::vector<float>(200, 0.3f), 10.0f, 0.043f, 0.033f, 3, 0},
        {"dead trace", std::vector<float>(200, 0.0f), 0.0f, 0.043f, 0.033f, 3, 0},
        {"empty windows", std::vector<float>(5, 0.0f), 1.0f, 0.043f, 0.033f, -1, 1},
        // m = 0 with thresholds of 0: every start fails until the scan would
        // read past the last sample, which ends it with that start.
        {"window of 0 at the end", std::vector<float>(4, 0.0f), 1.0f, 0.0f, 0.0f, 0, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(picksv(c.x, c.s, c.a, c.b, c.m), c.pick) << c.what;
}

TEST(SimplePicker, StepBackAgainstThePulseBreaksIt) {
    // A positive pulse from 101 that dips by 2 (more than a s = 1.0) from
    // sample 101 to 102 cannot pass from a start whose steps cover the dip.
    std::vector<float> x = step_trace(300, 101, 10.0f);
    x[101] = 8.0f;
    EXPECT_EQ(picksv(x, 10.0f, 0.1f, 0.033f, 3), 102);
    EXPECT_EQ(picksv(x, 10.0f, 0.3f, 0.033f, 3), 99);  // a dip below a s is allowed
}

TEST(SimplePicker, AgreesWithTheStepByStepScan) {
    // Noisy traces with arrivals of either polarity, over the parameter range
    // the training searches and beyond.
    struct Params {
        float a, b;
        int m;
    };
    const Params params[] = {{0.043f, 0.033f, 3},  {0.001f, 0.003f, 24}, {0.06f, 0.1f, 5},
                             {0.2f, 0.05f, 12},    {0.01f, 0.3f, 8},     {0.043f, 0.033f, 0},
                             {0.043f, 0.033f, 1},  {1.0f, 0.01f, 40},    {0.043f, 0.02f, 2}};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const float pol = seed % 2 ? 1.0f : -1.0f;
        std::vector<float> x =
            tv::test::onset_trace(700, 200 + 17 * static_cast<int>(seed), 1.0f,
                                  8.0f + static_cast<float>(seed), 0.04f * static_cast<float>(seed % 4),
                                  seed, pol);
        const float s = tv::test::trace_max(x);
        for (const Params& p : params)
            EXPECT_EQ(picksv(x, s, p.a, p.b, p.m), simple_pick_by_steps(x, s, p.a, p.b, p.m))
                << "seed " << seed << " a " << p.a << " b " << p.b << " m " << p.m;
    }
}

TEST(SimplePicker, NoisyOnsetPickedJustBeforeIt) {
    // Picks lie m - 1 samples before the first sample beyond the threshold:
    // within a few samples of the onset for a clear arrival.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const int onset = 600 + 37 * static_cast<int>(seed);
        const std::vector<float> x =
            tv::test::onset_trace(2000, onset, 1.0f, 20.0f, 0.01f, seed, seed % 2 ? 1.0f : -1.0f);
        const int pick = picksv(x, tv::test::trace_max(x), 0.043f, 0.033f, 6);
        EXPECT_GE(pick, onset - 6) << "seed " << seed;
        EXPECT_LE(pick, onset) << "seed " << seed;
    }
}

}  // namespace
