// The four automatic pickers against a geophysicist's hand picks of a field
// survey, through the real program: Create Spread of the five shots, Edit >
// Pick Breaks, each picker from the Pick menu on every shot with Next Shot in
// between and OK at the end, then the spread's times compared with the hand
// picks. The pickers run with their start parameters; nothing is tuned to
// the file. What the comparison gives per picker is written to the test's
// output (and recorded as test properties) for a person to read; the
// assertions hold only what the pickers reach on this survey, with a margin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/pick_parameter_dialogs.h"
#include "library/missing.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "tests/common/hand_picks.h"
#include "tests/shell/shot_window_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::HandPicks;
using tv::test::point_at;
using tv::test::read_sgt;
using tv::test::ShotWindowTest;

struct Comparison {
    int compared = 0;
    int unpicked = 0;
    float median = 0.0f, p90 = 0.0f;
    // |dt| of the hand-picked traces within 16 m of their shot.
    std::vector<float> near_errors;
};

class PickerFieldSurveyTest : public ShotWindowTest {
protected:
    HandPicks hand;

    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_pick_parms();
        reset_pick_wavelet();
        reset_pick_parameters_page();
    }
    void TearDown() override {
        reset_pick_wavelet();
        reset_pick_parms();
        ShotWindowTest::TearDown();
    }

    bool create_spread() {
        hand = read_sgt(tv::test::testdata_path("field_example_01/picks/field_example_01.sgt"));
        std::vector<std::string> files;
        for (int k = 1; k <= 5; ++k)
            files.push_back(tv::test::testdata_path("field_example_01/data/200" + std::to_string(k) + ".dat"));
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, 1209);
            t::click_button(kImportFormatDialog, 1127);
        });
        t::answer_files(files);
        if (!command(tv::kCmdCreateSpread)) return false;
        return pick_file.NSHOTS == 5 && !hand.time.empty();
    }

    // Every pick of the shown record lies inside its trace or is absent.
    void expect_picks_inside(int shot) const {
        for (int k = 1; k <= shot_record.NTRACE; ++k) {
            const int p = shot_record.IBPICK[k - 1];
            EXPECT_TRUE(p <= 0 || p <= shot_record.NSAMP) << "shot " << shot << " trace " << k;
        }
    }

    // Runs `picker` on every shot from the first, Next Shot in between, OK at
    // the end.
    void pick_every_shot(int picker) {
        if (!window_open(child_windows.IWINSHOT)) {
            ASSERT_TRUE(command(tv::kCmdPickBreaks));
        }
        ASSERT_EQ(current_shot, 1);
        for (int s = 1; s <= pick_file.NSHOTS; ++s) {
            ASSERT_EQ(current_shot, s);
            ASSERT_TRUE(shot_command(picker));
            expect_picks_inside(s);
            const bool last = s == pick_file.NSHOTS;
            if (last && pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
            ASSERT_TRUE(shot_command(last ? tv::kCmdClose : tv::kCmdNextShot));
        }
        EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    }

    // The spread's times against the hand picks: every hand-picked trace of
    // each shot either compared or counted as without a pick.
    Comparison compare() const {
        Comparison c;
        std::vector<float> errors;
        for (int s = 1; s <= pick_file.NSHOTS; ++s) {
            const SHOTTIMES& shot = pick_file.SHOTS[s - 1];
            const int sp = point_at(hand, shot.SHOTX);
            if (sp == 0) continue;
            for (const auto& [key, seconds] : hand.time) {
                if (key.first != sp) continue;
                const float x = hand.position[key.second - 1];
                float t_ms = 1.0e30f;
                for (int g = 1; g <= shot.NGEO; ++g)
                    if (std::fabs(shot.OFFSETS[g - 1] - x) < 0.01f) t_ms = shot.TRTIMES[g - 1];
                if (isMissingLib(t_ms)) {
                    ++c.unpicked;
                    continue;
                }
                const float e = std::fabs(t_ms - 1000.0f * seconds);
                errors.push_back(e);
                if (std::fabs(x - shot.SHOTX) <= 16.0f) c.near_errors.push_back(e);
            }
        }
        const tv::test::PickErrors f = tv::test::pick_errors(std::move(errors));
        c.compared = f.compared;
        c.median = f.median;
        c.p90 = f.p90;
        return c;
    }

    static void report(const char* name, const Comparison& c) {
        std::printf("[ PICKER   ] %-8s compared %d, without a pick %d, median |dt| %.2f ms, "
                    "90th percentile %.2f ms\n",
                    name, c.compared, c.unpicked, c.median, c.p90);
        ::testing::Test::RecordProperty(std::string(name) + "_compared", c.compared);
        ::testing::Test::RecordProperty(std::string(name) + "_unpicked", c.unpicked);
        ::testing::Test::RecordProperty(std::string(name) + "_median_ms", std::to_string(c.median));
        ::testing::Test::RecordProperty(std::string(name) + "_p90_ms", std::to_string(c.p90));
    }

    // The picking wavelet of shot 1 by the rule fixed for this test: a box on
    // the trace nearest the shot from 4 ms before its hand pick to 16 ms after
    // it, 0.45 trace spacings to either side.
    void select_wavelet_on_first_shot() {
        ASSERT_EQ(current_shot, 1);
        const int sp = point_at(hand, shot_record.SHOTX);
        int nearest = 0;
        float best = 1e30f;
        for (int k = 1; k <= shot_record.NTRACE; ++k) {
            const float d = std::fabs(shot_record.GEOLOC[k - 1] - shot_record.SHOTX);
            const int gp = point_at(hand, shot_record.GEOLOC[k - 1]);
            if (d < best && hand.time.count({sp, gp}) > 0) {
                best = d;
                nearest = k;
            }
        }
        ASSERT_GT(nearest, 0);
        const float hand_ms =
            1000.0f * hand.time.at({sp, point_at(hand, shot_record.GEOLOC[nearest - 1])});
        const float spacing = trace_parms.LGEOPOS ? std::fabs(shot_record.GEOLOC[1] - shot_record.GEOLOC[0]) : 1.0f;
        const float u = trace_parms.LGEOPOS ? shot_record.GEOLOC[nearest - 1] : static_cast<float>(nearest);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        point_of(u - 0.45f * spacing, hand_ms - 4.0f, x1, y1);
        point_of(u + 0.45f * spacing, hand_ms + 16.0f, x2, y2);
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdSelectWavelet));
        mouse(MSG_MOUSE_DOWN, 1, x1, y1, 1000);
        mouse(MSG_MOUSE_MOVE, 1, (x1 + x2) / 2, (y1 + y2) / 2, 1300);
        mouse(MSG_MOUSE_MOVE, 1, x2, y2, 1400);
        ASSERT_TRUE(settle());
        t::post_message(MSG_MOUSE_UP, shot_window(), 1, x2, y2, 1500);
        // The message the wavelet's display takes and drops.
        t::post_message(MSG_MENU, shot_window(), tv::kCmdViewWavelet, 0, 0, 1600);
        ASSERT_TRUE(serve_message());
        ASSERT_TRUE(settle());
        ASSERT_TRUE(pick_wavelet.selected);
    }
};

TEST_F(PickerFieldSurveyTest, PickersAgainstTheHandPicks) {
    if (tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(create_spread());
    struct Picker {
        const char* name;
        int command;
    };
    const Picker pickers[] = {{"simple", tv::kCmdSimplePick},
                              {"hatherly", tv::kCmdHatherlyPick},
                              {"box", tv::kCmdBoxPick},
                              {"wavelet", tv::kCmdWaveletPick}};
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.name);
        if (p.command == tv::kCmdWaveletPick) {
            ASSERT_TRUE(command(tv::kCmdPickBreaks));
            select_wavelet_on_first_shot();
        }
        pick_every_shot(p.command);
        const Comparison c = compare();
        report(p.name, c);
        EXPECT_GT(c.compared, 0);
        if (p.command == tv::kCmdSimplePick) {
            ASSERT_FALSE(c.near_errors.empty());
            for (float e : c.near_errors) EXPECT_LE(e, 4.0f);
        }
        // Half the simple and Hatherly picks lie within a few ms of the hand
        // picks. The box and wavelet pickers with their start parameters pick
        // the ground roll where the first break is weak: recorded only.
        if (p.command == tv::kCmdSimplePick) {
            EXPECT_LE(c.median, 6.0f);
        }
        if (p.command == tv::kCmdHatherlyPick) {
            EXPECT_LE(c.median, 5.0f);
        }
    }
}

// Repick Now from each page of Pick Parameters gives the picks of that
// page's command; the wavelet page's picks lie 5 samples after the
// command's, which moves its picks back by 5.
TEST_F(PickerFieldSurveyTest, RepickNowFromEachPageGivesTheCommandsPicks) {
    if (tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(create_spread());
    ASSERT_TRUE(command(tv::kCmdPickBreaks));
    select_wavelet_on_first_shot();
    struct Page {
        int page, command;
    };
    const Page pages[] = {{kSimplePickPage, tv::kCmdSimplePick},
                          {kHatherlyPickPage, tv::kCmdHatherlyPick},
                          {kBoxPickPage, tv::kCmdBoxPick},
                          {kWaveletPickPage, tv::kCmdWaveletPick}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_TRUE(shot_command(p.command));
        const std::vector<int> by_command = shot_record.IBPICK;
        // Other picks in between, so the repick must make its own.
        ASSERT_TRUE(shot_command(p.command == tv::kCmdSimplePick ? tv::kCmdHatherlyPick
                                                                 : tv::kCmdSimplePick));
        t::answer_dialog(kPickParametersDialog, kRepickNowButton,
                         [&] { t::choose_tab(kPickParametersDialog, kPickParametersTab, p.page); });
        ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
        EXPECT_EQ(pick_parameters_page(), p.page);
        for (int k = 1; k <= shot_record.NTRACE; ++k) {
            const int repicked = shot_record.IBPICK[k - 1];
            const int want = p.command != tv::kCmdWaveletPick ? by_command[k - 1]
                             : repicked > 0                   ? repicked - 5
                                                              : 0;
            if (p.command == tv::kCmdWaveletPick && repicked <= 0)
                EXPECT_LE(by_command[k - 1], 0) << "trace " << k;
            else
                EXPECT_EQ(by_command[k - 1], want) << "trace " << k;
        }
    }
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(shot_command(tv::kCmdCancel));
}

}  // namespace
