#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "shotwindow/pick_params.h"
#include "shotwindow/picker_training.h"
#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

// Records every report of the search and cancels after a set number of polls.
struct Recorder : tv::TrainingMonitor {
    struct Trial {
        float a, b, w;
        int percent;
        float error;
    };
    float start_error = -1.0f;
    tv::SimplePickSet start_set;
    float test[3] = {0, 0, 0};
    int percent = -1;
    std::vector<Trial> trials;
    std::vector<float> bests;
    int polls = 0;
    int cancel_at_poll = -1;  // -1: never

    void started(float e, const tv::SimplePickSet& s) override {
        start_error = e;
        start_set = s;
    }
    void test_value(int row, float v) override { test[row] = v; }
    void progress(int p) override { percent = p; }
    void test_error(float e) override { trials.push_back({test[0], test[1], test[2], percent, e}); }
    void new_best(float e, const tv::SimplePickSet&) override { bests.push_back(e); }
    bool cancel_requested() override { return ++polls == cancel_at_poll; }
};

// Six noisy traces of 400 samples at 1 ms with arrivals of both polarities
// (trace 5 on a constant offset, so that it lies above the thresholds for
// long stretches), hand-picked near their onsets except trace 4, which has
// no pick.
SHOTREC training_record() {
    std::vector<std::vector<float>> traces;
    for (int j = 1; j <= 6; ++j) {
        traces.push_back(tv::test::onset_trace(400, 80 + 30 * j, 1.0f, 12.0f + j, 0.02f * (j % 3),
                                               static_cast<std::uint32_t>(j),
                                               j % 2 ? 1.0f : -1.0f));
        if (j == 5)
            for (float& v : traces.back()) v += 0.05f;
    }
    SHOTREC sr = tv::test::make_record(traces, 1.0f);
    for (int j = 1; j <= 6; ++j) sr.IBPICK[j - 1] = j == 4 ? 0 : 78 + 30 * j;
    return sr;
}

TEST(SimplePickTraining, ErrorCountsEveryTraceAndMissingPicksAsZero) {
    SHOTREC sr = training_record();
    int picks[6];
    float sum = 0.0f;
    for (int j = 1; j <= 6; ++j) {
        PICKSV(sr.TRACES.column(j), sr.NSAMP, sr.TRACEMAX[j - 1], picks[j - 1], 0.043f, 0.033f, 5);
        const float d = static_cast<float>(picks[j - 1] - sr.IBPICK[j - 1]);
        sum += d * d;
    }
    ASSERT_GT(picks[3], 0);  // trace 4 is picked, its missing hand pick counts as 0
    sr.DT = 0.5f;
    EXPECT_FLOAT_EQ(tv::simple_pick_error(sr, 0.043f, 0.033f, 5), std::sqrt(sum / 6.0f) * 0.5f);
}

TEST(SimplePickTraining, RowAndTrialCounts) {
    const tv::SimpleTrainingRanges start;
    EXPECT_EQ(tv::training_row_count(start.min_increase), 20);
    EXPECT_EQ(tv::training_row_count(start.spike_threshold), 17);
    EXPECT_EQ(tv::training_row_count(start.pulse_width), 14);
    EXPECT_EQ(tv::training_trial_count(start), 4760);
    struct Case {
        tv::TrainingRange row;
        int count;
    };
    const Case cases[] = {{{1.0f, 1.0f, 1.0f}, 1},   {{5.0f, 1.0f, 1.0f}, 0},
                          {{1.0f, 5.0f, 0.0f}, 0},   {{5.0f, 1.0f, -1.0f}, 5},
                          {{0.0f, 2.5f, 1.0f}, 3}};
    for (const Case& c : cases) EXPECT_EQ(tv::training_row_count(c.row), c.count);
    tv::SimpleTrainingRanges zero_step = start;
    zero_step.spike_threshold.increment = 0.0f;
    EXPECT_EQ(tv::training_trial_count(zero_step), 0);

    // Counts beyond 32 bits, as a range typed far too wide makes them: the
    // first row's end typed as 2147483648 % (a row's values kept within an
    // int), 2^24 pulse widths, and all three rows that wide.
    struct Wide {
        tv::TrainingRange tv::SimpleTrainingRanges::*row;
        tv::TrainingRange range;
        std::int64_t trials;
    };
    const Wide wide[] = {
        {&tv::SimpleTrainingRanges::min_increase, {0.001f, 21474836.48f, 0.003f}, 2147483647LL * 17 * 14},
        {&tv::SimpleTrainingRanges::pulse_width, {1.0f, 16777216.0f, 1.0f}, 20LL * 17 * 16777216},
    };
    for (const Wide& w : wide) {
        tv::SimpleTrainingRanges ranges = start;
        ranges.*w.row = w.range;
        EXPECT_EQ(tv::training_trial_count(ranges), w.trials);
    }
    tv::SimpleTrainingRanges all_wide;
    all_wide.min_increase = all_wide.spike_threshold = all_wide.pulse_width = {0.0f, 1.0e12f, 1.0f};
    EXPECT_EQ(tv::training_trial_count(all_wide), std::numeric_limits<std::int64_t>::max());
}

TEST(SimplePickTraining, EveryTrialErrorIsThatOfThePicker) {
    // The search finds its picks through an index of each trace's rises,
    // drops and runs beyond the thresholds; every trial must report what the
    // picker itself gives.
    const SHOTREC sr = training_record();
    tv::SimplePickSet set;
    Recorder rec;
    ASSERT_EQ(tv::train_simple_picker(sr, set, tv::SimpleTrainingRanges{}, &rec), 0);
    ASSERT_EQ(rec.trials.size(), 4760u);
    float best = rec.start_error;
    const Recorder::Trial* best_trial = nullptr;
    for (const Recorder::Trial& t : rec.trials) {
        ASSERT_EQ(t.error, tv::simple_pick_error(sr, t.a, t.b, tv::simple_pulse_window(t.w, sr.DT)))
            << "a " << t.a << " b " << t.b << " w " << t.w;
        if (best > t.error) {
            best = t.error;
            best_trial = &t;
        }
    }
    EXPECT_EQ(rec.trials.back().percent, 100);
    EXPECT_EQ(rec.trials[475].percent, 10);  // NINT(100 x 476 / 4760)
    ASSERT_NE(best_trial, nullptr);
    // The simple set holds the first of the best trials; the error fell at
    // every report of a new best.
    EXPECT_EQ(set.min_increase, best_trial->a);
    EXPECT_EQ(set.spike_threshold, best_trial->b);
    EXPECT_EQ(set.pulse_width, best_trial->w);
    for (std::size_t k = 1; k < rec.bests.size(); ++k) EXPECT_LT(rec.bests[k], rec.bests[k - 1]);
    EXPECT_EQ(rec.bests.back(), best);
}

TEST(SimplePickTraining, UnsetValuesAndEmptyRanges) {
    const SHOTREC sr = training_record();
    tv::SimplePickSet set{0.0f, -1.0f, 0.0f, false};
    tv::SimpleTrainingRanges ranges;
    ranges.min_increase = {0.06f, 0.001f, 0.003f};  // ending below starting: no trial
    Recorder rec;
    // No trial found a better set: the start values stay, and it says so.
    EXPECT_EQ(tv::train_simple_picker(sr, set, ranges, &rec), 2);
    EXPECT_TRUE(rec.trials.empty());
    EXPECT_EQ(set.min_increase, 0.006f);
    EXPECT_EQ(set.spike_threshold, 0.03f);
    EXPECT_EQ(set.pulse_width, 10.0f);
    EXPECT_EQ(rec.start_set.pulse_width, 10.0f);
    EXPECT_EQ(rec.start_error,
              tv::simple_pick_error(sr, 0.006f, 0.03f, tv::simple_pulse_window(10.0f, 1.0f)));
}

TEST(SimplePickTraining, CancelKeepsTheBestSoFar) {
    const SHOTREC sr = training_record();
    tv::SimplePickSet full_set;
    Recorder full;
    ASSERT_EQ(tv::train_simple_picker(sr, full_set, tv::SimpleTrainingRanges{}, &full), 0);
    // Polls: one per pass of each loop. Stop in the second pass of the outer
    // loop (poll 1 + 17 x 15 + 1 = 257 is its first).
    tv::SimplePickSet set;
    Recorder rec;
    rec.cancel_at_poll = 300;
    EXPECT_EQ(tv::train_simple_picker(sr, set, tv::SimpleTrainingRanges{}, &rec), 1);
    ASSERT_GT(rec.trials.size(), 238u);
    ASSERT_LT(rec.trials.size(), 4760u);
    float best = rec.start_error;
    tv::SimplePickSet want;
    for (const Recorder::Trial& t : rec.trials)
        if (best > t.error) {
            best = t.error;
            want = {t.a, t.b, t.w, false};
        }
    EXPECT_EQ(set.min_increase, want.min_increase);
    EXPECT_EQ(set.spike_threshold, want.spike_threshold);
    EXPECT_EQ(set.pulse_width, want.pulse_width);
    // The reports up to the cancel are those of the full run.
    for (std::size_t k = 0; k < rec.trials.size(); ++k) EXPECT_EQ(rec.trials[k].error, full.trials[k].error);
}

}  // namespace
