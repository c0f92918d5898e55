// The README's quick start followed as written, through the menus, the
// dialogs and clicks in the shot window: File > Create Spread from the
// example's five shots (every shot picked automatically), Edit > Pick Breaks,
// the shot 2005 picked by hand at the times the README gives, Pick > Train
// Simple Picker... with the proposed ranges, Pick > Simple Pick on the other
// shots with the README's corrections, File > OK; then Estimate Model with
// the proposed values, Autoscale Velocity Colors, Invert Model, and the GRM
// road to the composite section. The picks are held against the example
// project's own (the survey's hand picks), the model against its model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/pick_training_dialogs.h"
#include "library/display_flags.h"
#include "library/missing.h"
#include "library/velocity_colours.h"
#include "model/travel_times.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/training_command.h"
#include "storage/records/grm_section.h"
#include "tests/common/hand_picks.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;

const fs::path kExamples = TARNOVAL_EXAMPLES_DIR;

// Clicks the README asks for on one shot: trace number and time (ms).
struct Click {
    int trace;
    float ms;
};

// The first breaks of shot 2005 (112 m), traces 1 to 24, as the README lists them.
const float kShot2005[24] = {95.8f, 94.4f, 93.1f, 91.8f, 90.6f, 88.9f, 87.1f, 85.4f,
                             83.7f, 82.0f, 80.2f, 78.5f, 76.7f, 74.9f, 73.1f, 71.9f,
                             68.7f, 66.7f, 64.0f, 61.4f, 58.7f, 56.1f, 53.9f, 51.7f};

// The README's corrections after Pick > Simple Pick, per shot from 2004 back to 2001.
const std::vector<Click> kCorrections[4] = {
    {{4, 83.7f}, {9, 73.3f}, {10, 73.0f}, {17, 57.3f}},  // 2004
    {{18, 53.1f}, {19, 55.5f}, {20, 57.9f}},             // 2003
    {{21, 83.8f}, {22, 86.2f}, {24, 89.5f}},             // 2002
    {{17, 86.4f}, {19, 90.8f}},                          // 2001
};

class QuickStart : public InterpretationTest {
protected:
    // A left click on a trace (by trace number, the window's start view) at a time.
    void click_pick(const Click& c) {
        ASSERT_FALSE(trace_parms.LGEOPOS);
        int px = 0, py = 0;
        point_of(static_cast<float>(c.trace), c.ms, px, py);
        click(1, px, py);
        const float picked = shot_record.DELAY + shot_record.DT * static_cast<float>(shot_record.IBPICK[c.trace - 1]);
        ASSERT_NEAR(picked, c.ms, 0.2f) << "trace " << c.trace;
    }
};

TEST_F(QuickStart, FollowedAsWrittenGivesTheHandPicksAndTheExampleModel) {
    const fs::path project = kExamples / "field_line.TVL";
    if (!fs::is_regular_file(project)) GTEST_SKIP() << "no example project";
    OwnedProject example;
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    ASSERT_EQ(read_project(project.string(), example.records(), quiet), 0);

    // ---- File > Create Spread of the example's shots (copies in the test's folder)
    ASSERT_NO_FATAL_FAILURE(create_spread_of_copies(kExamples));

    // ---- Edit > Pick Breaks, File > Next Shot (N) to 2005, picked by hand
    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_TRUE(window_open(shot_window()));
    for (int s = 1; s < 5; ++s) ASSERT_TRUE(shot_command(kCmdNextShot));
    ASSERT_EQ(current_shot, 5);
    ASSERT_FLOAT_EQ(shot_record.SHOTX, 112.0f);
    ASSERT_TRUE(shot_command(kCmdZoomToBreaks));
    for (int k = 1; k <= 24; ++k) ASSERT_NO_FATAL_FAILURE(click_pick({k, kShot2005[k - 1]}));

    // ---- Pick > Train Simple Picker... with the proposed ranges
    t::answer_dialog(kSimpleTrainingDialog, 1);
    ASSERT_TRUE(shot_command(kCmdTrainSimplePicker));
    ASSERT_EQ(t::pending_responders(), 0);

    // ---- File > Previous Shot (P), Pick > Simple Pick, the corrections; File > OK on 2001
    for (int s = 4; s >= 1; --s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(shot_command(kCmdPreviousShot));
        ASSERT_EQ(current_shot, s);
        ASSERT_TRUE(shot_command(kCmdSimplePick));
        ASSERT_TRUE(shot_command(kCmdZoomToBreaks));
        for (const Click& c : kCorrections[4 - s]) ASSERT_NO_FATAL_FAILURE(click_pick(c));
    }
    ASSERT_TRUE(shot_command(kCmdClose));
    ASSERT_FALSE(window_open(shot_window()));

    // ---- What the README asks to check: every pick on its first break
    std::vector<float> errors;
    for (int s = 0; s < 5; ++s) {
        const SHOTTIMES& got = pick_file.SHOTS[static_cast<std::size_t>(s)];
        const SHOTTIMES& hand = example.pf.SHOTS[static_cast<std::size_t>(s)];
        ASSERT_FLOAT_EQ(got.SHOTX, hand.SHOTX);
        ASSERT_EQ(got.NGEO, hand.NGEO);
        for (int g = 0; g < got.NGEO; ++g) {
            ASSERT_FALSE(isMissingLib(got.TRTIMES[static_cast<std::size_t>(g)]));
            const float e = std::fabs(got.TRTIMES[static_cast<std::size_t>(g)] - hand.TRTIMES[static_cast<std::size_t>(g)]);
            EXPECT_LE(e, 5.0f) << "shot at " << got.SHOTX << ", geophone at " << got.OFFSETS[static_cast<std::size_t>(g)];
            errors.push_back(e);
        }
    }
    const PickErrors f = pick_errors(errors);
    std::printf("[ QUICK START ] picks against the hand picks: median |dt| %.2f ms, 90th percentile %.2f ms\n",
                f.median, f.p90);
    EXPECT_LE(f.median, 1.5f);

    // ---- Calculate > Estimate Model with the proposed values, the colours, Invert Model
    for (int dialog : {148, 157, 151}) t::answer_dialog(dialog, 1);
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(151, 1);
    choose(kCmdEstimateModel);
    ASSERT_EQ(t::pending_responders(), 0);
    const float vmax_before = VELCOLORMAX;
    choose(kCmdAutoscaleVelocityColors);
    choose(kCmdInvertModel);
    const LAYERMODEL& m = tv::layer_model;
    const LAYERMODEL& want = example.model;
    ASSERT_EQ(m.NBOD, 1);
    ASSERT_EQ(want.NBOD, 1);
    std::printf("[ QUICK START ] model %.0f over %.0f m/s, rms %.2f ms (the example: %.0f over %.0f m/s, rms %.2f ms)\n",
                m.VBKG, m.VBOD[0], pick_file.RMSERR, want.VBKG, want.VBOD[0], example.pf.RMSERR);
    EXPECT_NEAR(m.VBKG, want.VBKG, 0.06f * want.VBKG);
    EXPECT_NEAR(m.VBOD[0], want.VBOD[0], 0.03f * want.VBOD[0]);
    EXPECT_LT(pick_file.RMSERR, 3.0f);
    float shallowest = 1.0e30f, deepest = -1.0e30f;
    for (float x = 0.0f; x <= 92.0f; x += 4.0f) {
        const float d = drive::boundary_depth(m, 1, x);
        EXPECT_NEAR(d, drive::boundary_depth(want, 1, x), 1.5f) << "at " << x;
        shallowest = std::min(shallowest, d);
        deepest = std::max(deepest, d);
    }
    std::printf("[ QUICK START ] refractor %.1f to %.1f m deep under the geophones\n", shallowest, deepest);
    // The colour bar spans the model's velocities, not 0 to 20000 m/s.
    EXPECT_LT(VELCOLORMAX, vmax_before);
    EXPECT_GE(VELCOLORMAX, m.VBOD[0]);

    // ---- Estimate Layer Assignments, Estimate Reciprocal Times, GRM Interpretation
    choose(kCmdEstimateLayerAssignments);
    ASSERT_TRUE(pick_file.LASSIGNED);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    drive::Coverage coverage;
    std::vector<std::string> messages;
    std::string fault;
    ASSERT_TRUE(drive::run_grm(coverage, fault, messages)) << fault;
    ASSERT_TRUE(dd_section.LPRESENT);
    float top = 1.0e30f, bottom = -1.0e30f;
    for (int i = 1; i <= dd_section.NP; ++i) {
        if (!coverage.covers(dd_section.DDPOS[static_cast<std::size_t>(i - 1)])) continue;
        top = std::min(top, dd_section.DDDPTH(i, 1));
        bottom = std::max(bottom, dd_section.DDDPTH(i, 1));
    }
    std::printf("[ QUICK START ] composite section: refractor %.1f to %.1f m deep\n", top, bottom);
    EXPECT_GT(top, 4.0f);
    EXPECT_LT(bottom, 12.0f);
}

}  // namespace
}  // namespace tv::test
