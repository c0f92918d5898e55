// The automatic pickers on a real survey: five SEG-2 shots of 2 s at 0.125 ms
// whose first breaks a geophysicist picked by hand. Near the shots the first
// break is the strongest event of a trace; farther out it is 1 to 10 % of the
// trace maximum, which the ground roll, arriving later, sets. Pickers whose
// start parameters look for the strongest events (box, wavelet) therefore
// pick the ground roll there; with parameters suited to such weak first
// breaks they land near the hand picks, which is what the table below holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/picker_training.h"
#include "storage/shot_record.h"
#include "tests/common/hand_picks.h"
#include "tests/common/testdata.h"

namespace {

using tv::test::HandPicks;
using tv::test::point_at;
using tv::test::read_sgt;

constexpr int kFirstFile = 2001, kLastFile = 2005;

struct FieldSurvey {
    HandPicks hand;
    std::vector<SHOTREC> shots;  // files 2001..2005, without picks
};

// Reads the five shots and the hand picks; false (with a failure recorded)
// when a file cannot be read.
bool read_survey(FieldSurvey& survey) {
    const std::string dir = tv::test::testdata_path("field_example_01");
    survey.hand = read_sgt(dir + "/picks/field_example_01.sgt");
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    bool ok = !survey.hand.time.empty();
    for (int file = kFirstFile; file <= kLastFile && ok; ++file) {
        SHOTREC sr;
        ok = SEG2IN(sr, dir + "/data/" + std::to_string(file) + ".dat") == 0;
        EXPECT_TRUE(ok) << file;
        sr.LPICKS = false;
        std::fill(sr.IBPICK.begin(), sr.IBPICK.end(), 0);
        survey.shots.push_back(std::move(sr));
    }
    tv::reset_trace_file_ui();
    return ok;
}

// The hand pick of trace j (1-based) of a shot in ms, or a negative value
// when the geophysicist left it unpicked.
float hand_ms(const FieldSurvey& survey, const SHOTREC& sr, int j) {
    const int s = point_at(survey.hand, sr.SHOTX);
    const int g = point_at(survey.hand, sr.GEOLOC[j - 1]);
    const auto it = survey.hand.time.find({s, g});
    return it == survey.hand.time.end() ? -1.0f : 1000.0f * it->second;
}

// |dt| of the picks of the shots against the hand picks; a trace without a
// pick (0 or below) is counted apart.
struct Figures {
    int compared = 0;
    int unpicked = 0;
    float median = 0.0f;
    float p90 = 0.0f;
};

Figures compare(const FieldSurvey& survey, const std::vector<SHOTREC>& picked) {
    Figures f;
    std::vector<float> errors;
    for (const SHOTREC& sr : picked) {
        for (int j = 1; j <= sr.NTRACE; ++j) {
            const float hand = hand_ms(survey, sr, j);
            if (hand < 0.0f) continue;
            const int p = sr.IBPICK[j - 1];
            if (p <= 0) {
                ++f.unpicked;
                continue;
            }
            errors.push_back(std::fabs(sr.DELAY + static_cast<float>(p) * sr.DT - hand));
        }
    }
    const tv::test::PickErrors e = tv::test::pick_errors(std::move(errors));
    f.compared = e.compared;
    f.median = e.median;
    f.p90 = e.p90;
    return f;
}

void record(const std::string& name, const Figures& f) {
    std::printf("[ PICKER   ] %-22s compared %3d, without a pick %3d, median |dt| %7.2f ms, "
                "90th percentile %7.2f ms\n",
                name.c_str(), f.compared, f.unpicked, f.median, f.p90);
    ::testing::Test::RecordProperty(name + "_median_ms", std::to_string(f.median));
    ::testing::Test::RecordProperty(name + "_p90_ms", std::to_string(f.p90));
    ::testing::Test::RecordProperty(name + "_unpicked", f.unpicked);
}

TEST(PickerFieldData, CreateSpreadPicksLandNearTheHandPicks) {
    TV_REQUIRE_TESTDATA();
    const std::string dir = tv::test::testdata_path("field_example_01");
    const HandPicks hand = read_sgt(dir + "/picks/field_example_01.sgt");
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    std::vector<float> errors_ms;
    for (int file = 2001; file <= 2005; ++file) {
        SCOPED_TRACE(file);
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, dir + "/data/" + std::to_string(file) + ".dat"), 0);
        sr.LPICKS = false;
        for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[j - 1] = 0;
        tv::import_pick_traces(sr);
        const int s = point_at(hand, sr.SHOTX);
        ASSERT_GT(s, 0) << sr.SHOTX;
        for (int j = 1; j <= sr.NTRACE; ++j) {
            const int g = point_at(hand, sr.GEOLOC[j - 1]);
            auto it = hand.time.find({s, g});
            if (it == hand.time.end()) continue;
            const float picked_ms = sr.DELAY + static_cast<float>(sr.IBPICK[j - 1]) * sr.DT;
            const float error = std::fabs(picked_ms - 1000.0f * it->second);
            errors_ms.push_back(error);
            // Near the shot the first break stands well above the noise: there
            // the picker must agree with the geophysicist to a few samples.
            if (std::fabs(sr.GEOLOC[j - 1] - sr.SHOTX) <= 16.0f) {
                EXPECT_LE(error, 4.0f) << "trace " << j << " at " << sr.GEOLOC[j - 1];
            }
        }
    }
    tv::reset_trace_file_ui();
    ASSERT_GE(errors_ms.size(), 100u);
    std::sort(errors_ms.begin(), errors_ms.end());
    // Far from the shot the simple picker with fixed parameters is thrown by
    // noisy traces now and then, but half its picks stay close.
    const float median = errors_ms[errors_ms.size() / 2];
    EXPECT_LE(median, 6.0f);
    RecordProperty("median_error_ms", std::to_string(median));
}

// Each picker over the five shots, with its start parameters and, for the
// box and wavelet pickers, with parameters that let weak first breaks count:
// the box level at 0 % of the largest power and box lengths of 4 to 10 ms
// (the first breaks' period), the wavelet threshold at 1 % of the largest
// correlation and no later event allowed to take over. Bounds carry a margin
// over what the pickers reach; rows without bounds are recorded for a person
// to read. The picking wavelet is cut from the trace nearest shot 2001, from
// 4 ms before its hand pick to 16 ms after it.
TEST(PickerFieldData, PickersAgainstTheHandPicks) {
    TV_REQUIRE_TESTDATA();
    FieldSurvey survey;
    ASSERT_TRUE(read_survey(survey));
    ASSERT_EQ(survey.shots.size(), 5u);

    PICKWAVELET wavelet;
    {
        const SHOTREC& first = survey.shots[0];
        int nearest = 0;
        for (int j = 1; j <= first.NTRACE; ++j)
            if (hand_ms(survey, first, j) >= 0.0f &&
                (nearest == 0 || std::fabs(first.GEOLOC[j - 1] - first.SHOTX) <
                                     std::fabs(first.GEOLOC[nearest - 1] - first.SHOTX)))
                nearest = j;
        ASSERT_GT(nearest, 0);
        const float h = hand_ms(survey, first, nearest);
        ASSERT_EQ(tv::cut_picking_wavelet(first, nearest, h - 4.0f, h + 16.0f, wavelet),
                  tv::WaveletCut::Done);
    }

    PICKPARMS start;
    PICKPARMS weak = start;
    weak.box.pct_of_max = 0.0f;
    weak.box.min_period = 4.0f;
    weak.box.max_period = 10.0f;
    weak.wavelet.amp_threshold = 0.01f;
    weak.wavelet.later_factor = 1.0e6f;

    struct Case {
        const char* name;
        int method;  // 1 simple, 2 Hatherly, 3 box, 4 wavelet
        const PICKPARMS* parms;
        float max_median;  // 0: recorded only
        float max_p90;
        int max_unpicked;
    };
    const Case cases[] = {
        {"simple", 1, &start, 6.0f, 120.0f, 0},
        {"hatherly", 2, &start, 5.0f, 180.0f, 0},
        {"box", 3, &start, 0.0f, 0.0f, 120},
        {"wavelet", 4, &start, 0.0f, 0.0f, 120},
        {"box_weak_breaks", 3, &weak, 3.0f, 80.0f, 50},
        {"wavelet_weak_breaks", 4, &weak, 10.0f, 60.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SHOTREC> picked = survey.shots;
        for (SHOTREC& sr : picked) {
            tv::PickOutcome outcome = tv::PickOutcome::Done;
            switch (c.method) {
                case 1: outcome = tv::simple_pick_record(sr, c.parms->simple); break;
                case 2: outcome = tv::hatherly_pick_record(sr, c.parms->hatherly); break;
                case 3: outcome = tv::box_pick_record(sr, c.parms->box); break;
                default: outcome = tv::wavelet_pick_record(sr, c.parms->wavelet, wavelet); break;
            }
            ASSERT_EQ(outcome, tv::PickOutcome::Done);
        }
        const Figures all = compare(survey, picked);
        record(c.name, all);
        // Per shot: the large 90th percentiles come from the far traces of
        // the noisier shots.
        for (std::size_t k = 0; k < picked.size(); ++k)
            record(std::string(c.name) + "_" + std::to_string(kFirstFile + static_cast<int>(k)),
                   compare(survey, {picked[k]}));
        EXPECT_EQ(all.compared + all.unpicked, 120);
        EXPECT_LE(all.unpicked, c.max_unpicked);
        if (c.max_median > 0.0f) {
            EXPECT_LE(all.median, c.max_median);
            EXPECT_LE(all.p90, c.max_p90);
        }
    }
}

// The simple-pick training on the hand picks of one shot gives parameters
// that pick all five shots closer to the hand picks than the start
// parameters do.
TEST(PickerFieldData, TrainingOnOneShotImprovesTheSimplePicker) {
    TV_REQUIRE_TESTDATA();
    FieldSurvey survey;
    ASSERT_TRUE(read_survey(survey));
    SHOTREC training = survey.shots[0];
    for (int j = 1; j <= training.NTRACE; ++j) {
        const float h = hand_ms(survey, training, j);
        training.IBPICK[j - 1] = h < 0.0f ? 0 : tv::pick_nint((h - training.DELAY) / training.DT);
    }
    const tv::SimplePickSet start;
    tv::SimplePickSet trained = start;
    ASSERT_EQ(tv::train_simple_picker(training, trained, tv::SimpleTrainingRanges{}, nullptr), 0);
    const auto error = [&](const tv::SimplePickSet& s) {
        return tv::simple_pick_error(training, s.min_increase, s.spike_threshold,
                                     tv::simple_pulse_window(s.pulse_width, training.DT));
    };
    EXPECT_LT(error(trained), error(start) / 4.0f);

    const auto pick_all = [&](const tv::SimplePickSet& s) {
        std::vector<SHOTREC> picked = survey.shots;
        for (SHOTREC& sr : picked) EXPECT_EQ(tv::simple_pick_record(sr, s), tv::PickOutcome::Done);
        return compare(survey, picked);
    };
    const Figures before = pick_all(start);
    const Figures after = pick_all(trained);
    record("simple_start", before);
    record("simple_trained_on_2001", after);
    EXPECT_LT(after.median, before.median);
    EXPECT_LE(after.median, 2.5f);
    EXPECT_LT(after.p90, before.p90);
}

}  // namespace
