// The processing operations on a shot record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "shotwindow/trace_processing.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

using tv::test::shot_record;

// Three traces of 8 samples at 0.5 ms, each a ramp with an offset.
SHOTREC ramp_record() {
    // Trace 1 runs from 9 to 23 in steps of 2, and each further trace lies 10 higher, up to 43.
    // Slope and mean are thus known exactly for the tests below.
    return shot_record(8, 3, 0.5f, [](int i, int j) { return 2.0f * i - 3.0f + 10.0f * j; });
}

// The amplitudes a fresh scan of the samples gives.
void expect_amplitudes_fresh(const SHOTREC& sr) {
    float lo = 1.0e30f, hi = -1.0e30f;
    for (int j = 1; j <= sr.NTRACE; ++j) {
        float m = 0.0f;
        for (int i = 1; i <= sr.NSAMP; ++i) {
            // A trace maximum is taken without sign, while the record's minimum and maximum keep
            // theirs.
            m = std::max(m, std::fabs(sr.TRACES(i, j)));
            lo = std::min(lo, sr.TRACES(i, j));
            hi = std::max(hi, sr.TRACES(i, j));
        }
        EXPECT_FLOAT_EQ(sr.TRACEMAX[j - 1], m) << "trace " << j;
    }
    EXPECT_FLOAT_EQ(sr.AMPMIN, lo);
    EXPECT_FLOAT_EQ(sr.AMPMAX, hi);
}

TEST(TraceProcessing, EveryStepThatChangesSamplesRecomputesTheAmplitudes) {
    PICKFILE pf;
    // Each step is wrapped to the same signature, and the two that return a status check it inside
    // their wrapper. The shift also needs the pick file, hence the capture.
    const std::pair<const char*, std::function<void(SHOTREC&)>> steps[] = {
        {"remove DC", [](SHOTREC& sr) { tv::remove_dc_level(sr); }},
        {"detrend", [](SHOTREC& sr) { EXPECT_EQ(tv::detrend_traces(sr), 0); }},
        {"integrate", [](SHOTREC& sr) { tv::integrate_traces(sr); }},
        {"differentiate", [](SHOTREC& sr) { EXPECT_EQ(tv::differentiate_traces(sr), 0); }},
        {"reverse", [](SHOTREC& sr) { tv::reverse_polarities(sr); }},
        {"flip", [](SHOTREC& sr) { tv::flip_trace(sr, 3); }},
        {"shift", [&](SHOTREC& sr) { tv::shift_data_to_picks(sr, pf); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        SHOTREC sr = ramp_record();
        sr.IBPICK = {2, 0, 5};
        sr.TRACEMAX.assign(3, 123.0f);  // stale
        sr.AMPMIN = -999.0f;
        sr.AMPMAX = 999.0f;
        step(sr);
        expect_amplitudes_fresh(sr);
    }
}

TEST(TraceProcessing, RemoveDcAndDetrend) {
    SHOTREC sr = ramp_record();
    tv::remove_dc_level(sr);
    for (int j = 1; j <= 3; ++j) {
        // Mean 2 * 4.5 - 3 + 10 j removed: the ramp about zero.
        for (int i = 1; i <= 8; ++i) EXPECT_NEAR(sr.TRACES(i, j), 2.0f * i - 9.0f, 1.0e-5);
    }
    SHOTREC line = ramp_record();
    ASSERT_EQ(tv::detrend_traces(line), 0);
    // Each ramp is exactly a straight line, so nothing but rounding may remain.
    for (float v : line.TRACES.storage()) EXPECT_NEAR(v, 0.0f, 1.0e-4);
    // A parabola keeps its curvature: the detrended samples sum to zero and
    // are symmetric.
    SHOTREC bow = shot_record(9, 1, 1.0f, [](int i, int) { return float((i - 5) * (i - 5)) + 3.0f * i; });
    ASSERT_EQ(tv::detrend_traces(bow), 0);
    float sum = 0.0f;
    for (int i = 1; i <= 9; ++i) sum += bow.TRACES(i, 1);
    EXPECT_NEAR(sum, 0.0f, 1.0e-4);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(bow.TRACES(i, 1), bow.TRACES(10 - i, 1), 1.0e-4);
    // No line through one sample, or with dt 0: the mean goes.
    for (auto [ns, dt] : {std::pair{1, 1.0f}, std::pair{6, 0.0f}}) {
        SHOTREC flat = shot_record(ns, 2, dt, [](int i, int j) { return 4.0f * j + i; });
        ASSERT_EQ(tv::detrend_traces(flat), 0);
        float s = 0.0f;
        for (float v : flat.TRACES.storage()) s += v;
        EXPECT_NEAR(s, 0.0f, 1.0e-5);
    }
}

TEST(TraceProcessing, IntegrateThenDifferentiate) {
    // dt = 0.5: samples 3..ns come back; sample 1 becomes 0 and sample 2
    // becomes x(2) + x(1) (1 - 1/dt), since the first sample is not scaled.
    SHOTREC sr = shot_record(50, 2, 0.5f, [](int i, int j) { return std::sin(0.3f * i + j); });
    // The operations work in place, so the original is copied first for comparison.
    const Array2<float> x = sr.TRACES;
    tv::integrate_traces(sr);
    EXPECT_EQ(sr.TRACES(1, 1), x(1, 1));
    // The integral is dt times the running sum, except at sample 1, which keeps its plain value.
    EXPECT_FLOAT_EQ(sr.TRACES(3, 1), 0.5f * (x(1, 1) + x(2, 1) + x(3, 1)));
    ASSERT_EQ(tv::differentiate_traces(sr), 0);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(sr.TRACES(1, j), 0.0f);
        // With dt = 0.5 the integral starts x(1), 0.5 (x(1) + x(2)). The difference over dt is
        // x(2) - x(1), which is what the factor 1 - 2 gives. From sample 3 on, both neighbours are
        // scaled and the original returns.
        EXPECT_NEAR(sr.TRACES(2, j), x(2, j) + x(1, j) * (1.0f - 1.0f / 0.5f), 1.0e-5);
        for (int i = 3; i <= 50; ++i) EXPECT_NEAR(sr.TRACES(i, j), x(i, j), 1.0e-4) << i;
    }
}

TEST(TraceProcessing, SingleSampleRecords) {
    struct Case {
        const char* name;
        std::function<void(SHOTREC&)> step;
        float result;
    };
    // Differentiating sets the first sample to 0. Integrating leaves it unscaled, so it stays 6
    // and does not become 12 with dt = 2. Removing the mean takes 6 from 6.
    const Case cases[] = {
        {"differentiate", [](SHOTREC& sr) { EXPECT_EQ(tv::differentiate_traces(sr), 0); }, 0.0f},
        {"integrate", [](SHOTREC& sr) { tv::integrate_traces(sr); }, 6.0f},
        {"remove DC", [](SHOTREC& sr) { tv::remove_dc_level(sr); }, 0.0f},
    };
    for (const Case& c : cases) {
        SHOTREC sr = shot_record(1, 1, 2.0f, [](int, int) { return 6.0f; });
        c.step(sr);
        EXPECT_EQ(sr.TRACES(1, 1), c.result) << c.name;
        // The Process commands leave the picks and the unchanged flag.
        EXPECT_TRUE(sr.LPICKSAVED) << c.name;
    }
}

TEST(TraceProcessing, DifferentiateRefusesAZeroInterval) {
    // Dividing by any of these intervals would give infinities, zeros or NaN, so the call returns
    // -1 before touching a sample.
    for (float dt : {0.0f, std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()}) {
        SHOTREC sr = ramp_record();
        sr.DT = dt;
        const Array2<float> before = sr.TRACES;
        EXPECT_EQ(tv::differentiate_traces(sr), -1);
        EXPECT_EQ(sr.TRACES, before);
        for (float v : sr.TRACES.storage()) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(TraceProcessing, PolarityTwiceRestoresEverySample) {
    SHOTREC sr = shot_record(30, 4, 1.0f, [](int i, int j) { return std::cos(1.1f * i * j) * 1.0e3f; });
    const Array2<float> x = sr.TRACES;
    tv::reverse_polarities(sr);
    EXPECT_FALSE(sr.LPICKSAVED);
    EXPECT_EQ(sr.TRACES(5, 2), -x(5, 2));
    tv::reverse_polarities(sr);
    // Changing a sign loses no precision, so exact equality is the right test here.
    EXPECT_EQ(sr.TRACES, x);
    // One trace only.
    tv::flip_trace(sr, 2);
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(sr.TRACES(7, j), j == 2 ? -x(7, j) : x(7, j)) << j;
    // A trace outside the record changes nothing.
    const Array2<float> now = sr.TRACES;
    // The numbers 0 and 5 lie just outside traces 1 to 4, and -1 further out.
    for (int t : {0, 5, -1}) tv::flip_trace(sr, t);
    EXPECT_EQ(sr.TRACES, now);
}

TEST(TraceProcessing, ShiftDataMovesEachTraceToItsPick) {
    SHOTREC sr = shot_record(1000, 4, 0.25f, [](int i, int j) { return float(i + 1000 * j); });
    sr.DELAY = 3.0f;
    sr.LPICKS = true;
    // The four picks are none, an ordinary one, the last sample and a negative number.
    sr.IBPICK = {0, 10, 1000, -4};
    PICKFILE pf;
    pf.LASSIGNED = true;
    pf.LRECIP = true;
    const Array2<float> x = sr.TRACES;
    tv::shift_data_to_picks(sr, pf);
    for (int i = 1; i <= 1000; ++i) {
        EXPECT_EQ(sr.TRACES(i, 1), x(i, 1));  // no pick
        // Sample 11 moves to the start, just after the pick at 10. The last 10 samples have
        // nothing to take and become zero.
        EXPECT_EQ(sr.TRACES(i, 2), i <= 990 ? x(i + 10, 2) : 0.0f) << i;
        EXPECT_EQ(sr.TRACES(i, 3), x(i, 3));  // picked at the last sample
        EXPECT_EQ(sr.TRACES(i, 4), x(i, 4));  // a negative pick is no pick
    }
    // All the picks are cleared, those of the unmoved traces and the negative one included.
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(sr.LPICKS);
    EXPECT_FALSE(sr.LPICKSAVED);
    EXPECT_FALSE(pf.LASSIGNED);
    EXPECT_FALSE(pf.LRECIP);
    // The time axis stays as it was, since the data move under it.
    EXPECT_EQ(sr.DELAY, 3.0f);
    EXPECT_EQ(sr.DT, 0.25f);
}

TEST(TraceProcessing, KillTraceAndShotDelay) {
    SHOTREC sr = shot_record(200, 3, 0.25f);
    sr.LPICKS = true;
    sr.IBPICK = {100, 0, 40};
    tv::reset_trace_processing_state();
    EXPECT_EQ(tv::remembered_first_break(), 0.0f);

    tv::set_delay_from_pick(sr, 1, 30.0f);
    // The delay is the given time less the pick's time: 30 - 100 * 0.25 = 5.
    EXPECT_FLOAT_EQ(sr.DELAY, 5.0f);
    EXPECT_FALSE(sr.LPICKSAVED);
    EXPECT_EQ(tv::remembered_first_break(), 30.0f);
    tv::set_delay_from_pick(sr, 2, 30.0f);  // no pick
    // Without a pick nothing is subtracted. The result is 30 and not 35, so the old delay of 5 is
    // replaced and not added to.
    EXPECT_FLOAT_EQ(sr.DELAY, 30.0f);

    sr.LPICKSAVED = true;
    tv::kill_trace_pick(sr, 2);  // no pick to clear, still a change
    EXPECT_FALSE(sr.LPICKSAVED);
    tv::kill_trace_pick(sr, 3);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{100, 0, 0}));
    // Trace 1 still has its pick of 100, so the record still counts as picked.
    EXPECT_TRUE(sr.LPICKS);

    sr.LPICKSAVED = true;
    // Traces 0 and 4 lie outside 1 to 3. Neither call may change the delay or clear the flag set
    // just above.
    for (int t : {0, 4}) {
        tv::kill_trace_pick(sr, t);
        tv::set_delay_from_pick(sr, t, 99.0f);
    }
    EXPECT_TRUE(sr.LPICKSAVED);
    EXPECT_FLOAT_EQ(sr.DELAY, 30.0f);
    tv::reset_trace_processing_state();
}

TEST(TraceProcessing, RecordsWithoutSamplesOrArrays) {
    SHOTREC none;  // no arrays at all
    // The counts claim samples that do not exist, so each operation has to look at the arrays and
    // not trust the counts.
    none.NSAMP = 10;
    none.NTRACE = 2;
    PICKFILE pf;
    tv::remove_dc_level(none);
    EXPECT_EQ(tv::detrend_traces(none), 0);
    tv::integrate_traces(none);
    EXPECT_EQ(tv::differentiate_traces(none), 0);
    tv::reverse_polarities(none);
    tv::shift_data_to_picks(none, pf);
    tv::flip_trace(none, 1);
    tv::kill_trace_pick(none, 1);
    EXPECT_FALSE(none.LARRAYS);
    // Removing traces lowers NTRACE below the arrays: the rest is left alone.
    SHOTREC sr = ramp_record();
    sr.NTRACE = 2;
    // With NTRACE lowered to 2, trace 3 is still stored but no longer belongs to the record.
    const float kept = sr.TRACES(4, 3);
    tv::reverse_polarities(sr);
    EXPECT_EQ(sr.TRACES(4, 3), kept);
    EXPECT_EQ(sr.TRACES(4, 2), -(2.0f * 4 - 3.0f + 20.0f));
}

TEST(TraceProcessing, AmplitudesOfUnusableSamples) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Trace 1 has no usable sample, and trace 2 holds -2, -4 and -6.
    SHOTREC sr = shot_record(3, 2, 1.0f, [&](int i, int j) { return j == 1 ? nan : -2.0f * i; });
    tv::update_amplitudes(sr);
    EXPECT_EQ(sr.TRACEMAX[0], 0.0f);
    EXPECT_EQ(sr.TRACEMAX[1], 6.0f);
    EXPECT_EQ(sr.AMPMIN, -6.0f);
    // The maximum stays negative, so neither the NaN samples nor a starting value of 0 may enter
    // the record's range.
    EXPECT_EQ(sr.AMPMAX, -2.0f);
    SHOTREC dead = shot_record(3, 1, 1.0f, [&](int, int) { return nan; });
    tv::update_amplitudes(dead);
    // With no usable sample at all, both ends of the range become 0.
    EXPECT_EQ(dead.AMPMIN, 0.0f);
    EXPECT_EQ(dead.AMPMAX, 0.0f);
}

}  // namespace
