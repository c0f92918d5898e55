#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

int pickbx(const std::vector<float>& x, float dt, const tv::BoxPickSet& set, int ibeg = 5) {
    int pick = -7;
    EXPECT_EQ(PICKBX(x.data(), static_cast<int>(x.size()), ibeg, static_cast<int>(x.size()), dt,
                     pick, set),
              0);
    return pick;
}

TEST(BoxPicker, BoxLengthsFromTheSampleInterval) {
    struct Case {
        float dt;
        int n;
        float min_period, max_period, pct;
        tv::BoxLengths want;  // pmin, pmax, step, tolerance, half, level
    };
    const Case cases[] = {
        {0.5f, 1000, 7.0f, 15.0f, 5.0f, {14, 30, 2, 10, 5, 5}},
        {0.125f, 16000, 7.0f, 15.0f, 5.0f, {56, 120, 6, 40, 20, 5}},
        {2.0f, 1000, 7.0f, 15.0f, 5.0f, {4, 8, 1, 3, 1, 5}},  // step 0.4 raised to 1
        {0.5f, 20, 7.0f, 15.0f, 5.9f, {14, 20, 2, 10, 5, 5}}, // pmax lowered to n
        {4.0f, 1000, 7.0f, 15.0f, 5.0f, {2, 4, 1, 2, 1, 5}},  // tolerance raised to 2
    };
    for (const Case& c : cases) {
        tv::BoxPickSet set;
        set.min_period = c.min_period;
        set.max_period = c.max_period;
        set.pct_of_max = c.pct;
        const tv::BoxLengths L = tv::box_lengths(set, c.dt, c.n);
        EXPECT_EQ(L.pmin, c.want.pmin) << c.dt;
        EXPECT_EQ(L.pmax, c.want.pmax) << c.dt;
        EXPECT_EQ(L.step, c.want.step) << c.dt;
        EXPECT_EQ(L.tolerance, c.want.tolerance) << c.dt;
        EXPECT_EQ(L.half_tolerance, c.want.half_tolerance) << c.dt;
        EXPECT_EQ(L.level_percent, c.want.level_percent) << c.dt;
    }
}

TEST(BoxPicker, TriangularSmoothingWeights) {
    // An impulse spreads with weights 1, 1, 1/2, ..., 1/7 over their sum
    // 6.1857 inside the trace; at the first sample only one side counts.
    std::vector<float> y(41, 0.0f);
    y[20] = 1.0f;
    TRIFILT(y.data(), 41, 7);
    const float inner = 1.0f + 2.0f * (1.0f + 1.0f / 2 + 1.0f / 3 + 1.0f / 4 + 1.0f / 5 + 1.0f / 6 +
                                       1.0f / 7);
    EXPECT_NEAR(inner, 6.1857f, 1e-4f);
    EXPECT_FLOAT_EQ(y[20], 1.0f / inner);
    EXPECT_FLOAT_EQ(y[19], 1.0f / inner);
    EXPECT_FLOAT_EQ(y[23], (1.0f / 3.0f) / inner);
    EXPECT_FLOAT_EQ(y[27], (1.0f / 7.0f) / inner);
    EXPECT_EQ(y[28], 0.0f);
    std::vector<float> edge(20, 0.0f);
    edge[0] = 1.0f;
    TRIFILT(edge.data(), 20, 7);
    EXPECT_FLOAT_EQ(edge[0], 1.0f / (1.0f + 1.0f + 1.0f / 2 + 1.0f / 3 + 1.0f / 4 + 1.0f / 5 +
                                     1.0f / 6 + 1.0f / 7));
    std::vector<float> flat(30, 2.5f);
    TRIFILT(flat.data(), 30, 7);
    for (float v : flat) EXPECT_NEAR(v, 2.5f, 1e-6f);
}

TEST(BoxPicker, BoxFunctionAndItsAverageOverP) {
    // Constant samples of 1, length 4 from sample 5: every full box is 4, the
    // recurrence stops at n - 1, and the average adds P + 1 = 5 boxes but
    // divides by P = 4.
    const std::vector<float> y(30, 1.0f);
    std::vector<float> box(30, -9.0f);
    const tv::BoxFunction f = tv::box_function(y.data(), 30, 5, 30, 4, box.data());
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(box[j - 1], 0.0f) << j;
    for (int j = 8; j <= 29; ++j) EXPECT_EQ(box[j - 1], 4.0f) << j;
    EXPECT_EQ(box[29], 0.0f);
    EXPECT_EQ(f.top, 4.0f);
    EXPECT_EQ(f.average, 5.0f);
    // Two lengths made side by side give the boxes of each made alone.
    const std::vector<float> x = tv::test::onset_trace(300, 100, 1.0f, 20.0f, 0.05f, 2);
    std::vector<float> b1(300), b2(300), s1(300), s2(300);
    tv::BoxFunction f1, f2;
    tv::box_function_pair(x.data(), 300, 5, 290, 14, b1.data(), f1, 20, b2.data(), f2, true);
    const tv::BoxFunction g1 = tv::box_function(x.data(), 300, 5, 290, 14, s1.data());
    const tv::BoxFunction g2 = tv::box_function(x.data(), 300, 5, 290, 20, s2.data());
    EXPECT_EQ(b1, s1);
    EXPECT_EQ(b2, s2);
    EXPECT_EQ(f1.top, g1.top);
    EXPECT_EQ(f2.average, g2.average);
}

TEST(BoxPicker, MaximumAndTroughSearches) {
    // samples:                 1  2  3  4  5   6   7   8  9 10 11 12
    const std::vector<float> box = {0, 1, 3, 2, -1, -4, -5, -3, 2, 6, 1, 0};
    struct Case {
        bool maximum;
        int pos;
        float level;
        bool found;
        int after;  // position left: just past the sample found
    };
    const Case cases[] = {
        {true, 1, 0.5f, true, 4},    // maximum at 3
        {true, 4, 0.5f, true, 11},   // the next, at 10
        {true, 1, 4.0f, true, 11},   // 3 is not above the level
        {true, 11, 0.5f, false, 11}, // nothing from 11 to n - 2
        {false, 4, 0.5f, true, 9},   // first rise below -0.5: 7 -> 8 with 8 < 9
        {false, 4, 3.5f, false, 4},  // -3 at sample 8 is not below -3.5
    };
    for (const Case& c : cases) {
        int pos = c.pos;
        bool found = !c.found;
        if (c.maximum)
            FMAX(box.data(), 12, c.level, pos, found);
        else
            FMIN(box.data(), 12, c.level, pos, found);
        EXPECT_EQ(found, c.found) << c.maximum << " " << c.pos << " " << c.level;
        EXPECT_EQ(pos, c.after) << c.maximum << " " << c.pos << " " << c.level;
    }
    // FINDMAX keeps a maximum only when 2/3 of it is at least its trough end.
    tv::BoxMaxima maxima;
    maxima.value.assign(4, 0.0f);
    maxima.sample.assign(4, 0);
    EXPECT_EQ(FINDMAX(box.data(), 1, 12, 0, 0.5f, 4, maxima), 1);
    EXPECT_EQ(maxima.sample[0], 3);
    EXPECT_EQ(maxima.value[0], 3.0f);
}

TEST(BoxPicker, TestOfOneBoxLength) {
    tv::BoxPickSet set;  // use average, 30 % of it; one cycle back
    auto maxima_of = [](std::vector<float> v, std::vector<int> s) {
        tv::BoxMaxima m;
        m.count = static_cast<int>(v.size());
        m.value = std::move(v);
        m.sample = std::move(s);
        return m;
    };
    struct Case {
        const char* what;
        tv::BoxMaxima maxima;
        tv::BoxMemory before;
        bool picked;
        int pick;
        tv::BoxMemory after;
    };
    const std::vector<Case> cases = {
        {"first length: remembered", maxima_of({1.0f, 9.0f}, {40, 80}), {}, false, 0, {9.0f, 80}},
        {"found again, not grown", maxima_of({1.0f, 9.0f}, {40, 83}), {10.0f, 80}, true,
         83 - 2 * 14, {10.0f, 80}},
        {"found again but grown", maxima_of({1.0f, 9.0f}, {40, 83}), {8.0f, 80}, false, 0,
         {9.0f, 83}},
        {"outside the half tolerance", maxima_of({1.0f, 9.0f}, {40, 86}), {10.0f, 80}, false, 0,
         {9.0f, 86}},
        {"none above the threshold", maxima_of({-5.0f, -9.0f}, {40, 86}), {10.0f, 80}, false, 0,
         {-5.0f, 40}},
        {"none recorded: memory stays", maxima_of({}, {}), {10.0f, 80}, false, 0, {10.0f, 80}},
    };
    for (const Case& c : cases) {
        tv::BoxMemory memory = c.before;
        int pick = 0;
        EXPECT_EQ(TESTMAX(c.maxima, set, 0.0f, 5, 14, memory, pick), c.picked) << c.what;
        EXPECT_EQ(pick, c.pick) << c.what;
        EXPECT_EQ(memory.amplitude, c.after.amplitude) << c.what;
        EXPECT_EQ(memory.sample, c.after.sample) << c.what;
    }
}

TEST(BoxPicker, NoPickIsMinusOne) {
    const tv::BoxPickSet set;
    EXPECT_EQ(pickbx(std::vector<float>(1000, 0.0f), 0.5f, set), -1);  // every box 0
    tv::BoxPickSet inverted = set;
    inverted.min_period = 20.0f;  // pmin 40 above pmax 30
    EXPECT_EQ(pickbx(tv::test::onset_trace(1000, 400, 1.0f, 40.0f, 0.01f, 1, -1.0f), 0.5f, inverted),
              -1);
}

TEST(BoxPicker, LengthsThatDoNotFitAreNotTried) {
    // 115 samples at 0.0625 ms: pmin 112, pmax 115, but from sample 5 a box
    // of 112 would end at 116, past the trace. No length fits: no pick.
    const tv::BoxPickSet set;
    const std::vector<float> x = tv::test::onset_trace(115, 40, 1.0f, 60.0f, 0.01f, 3, -1.0f);
    EXPECT_EQ(pickbx(x, 0.0625f, set), -1);
    // 128 samples: the Part's rule tries 112 and 125, and the box of 125
    // would end at 129. Only 112 fits, and a single length never gives a pick.
    const std::vector<float> w = tv::test::onset_trace(128, 40, 1.0f, 60.0f, 0.01f, 3, -1.0f);
    ASSERT_EQ(tv::box_lengths(set, 0.0625f, 128).pmax, 128);
    ASSERT_EQ(tv::box_lengths(set, 0.0625f, 128).step, 13);
    EXPECT_EQ(pickbx(w, 0.0625f, set), -1);
}

TEST(BoxPicker, LengthZeroIsSkipped) {
    // A shortest period below half the sample interval gives length 0: the
    // lengths start at the step instead, and the pick is the one of a set
    // whose lengths begin there (3, 6, ..., 30 in both).
    const std::vector<float> x = tv::test::onset_trace(1000, 400, 1.0f, 40.0f, 0.01f, 5, -1.0f);
    tv::BoxPickSet zero;
    zero.min_period = 0.2f;
    zero.max_period = 15.2f;
    tv::BoxPickSet three = zero;
    three.min_period = 1.5f;
    ASSERT_EQ(tv::box_lengths(zero, 0.5f, 1000).pmin, 0);
    ASSERT_EQ(tv::box_lengths(zero, 0.5f, 1000).step, 3);
    ASSERT_EQ(tv::box_lengths(three, 0.5f, 1000).pmin, 3);
    ASSERT_EQ(tv::box_lengths(three, 0.5f, 1000).step, 3);
    EXPECT_EQ(pickbx(x, 0.5f, zero), pickbx(x, 0.5f, three));
}

TEST(BoxPicker, NoisyOnsetPickedWithinAFewSamples) {
    // Arrivals of a 20 ms period that start downwards, at 0.5 ms.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const int onset = 900 + 37 * static_cast<int>(seed);
        const std::vector<float> x = tv::test::onset_trace(3000, onset, 1.0f, 40.0f, 0.01f, seed, -1.0f);
        EXPECT_NEAR(pickbx(x, 0.5f, tv::BoxPickSet{}), onset, 6) << "seed " << seed;
    }
}

// More maxima asked for than the trace has samples: the same pick as with
// one per sample, without lists of that size (one per trace, 800 MB each for
// 99,999,999).
TEST(BoxPicker, AMaximaCountBeyondTheSamplesPicksAsOnePerSample) {
    const std::vector<float> x = tv::test::onset_trace(3000, 1200, 1.0f, 40.0f, 0.01f, 3, -1.0f);
    tv::BoxPickSet per_sample, huge;
    per_sample.max_maxima = 3000;
    huge.max_maxima = 99999999;
    EXPECT_EQ(pickbx(x, 0.5f, huge), pickbx(x, 0.5f, per_sample));
}

}  // namespace
