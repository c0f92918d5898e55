// Train Simple Picker from the shot window's Pick menu on a field shot: the
// ranges through dialog 107, the search with its progress dialog 108, the
// best set installed, a Cancel at a chosen trial, and the record's picks
// left alone.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/pick_parameter_dialogs.h"
#include "dialogs/pick_training_dialogs.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/picker_training.h"
#include "shotwindow/training_command.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;

class ShotTrainingCommandTest : public ShotWindowTest {
protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_pick_parms();
    }
    void TearDown() override {
        set_training_trial_hook({});
        reset_pick_parms();
        ShotWindowTest::TearDown();
    }
    // Answers dialog 107 with a grid of 3 x 3 x 3 values (percent for the
    // first two rows, as the dialog shows them).
    static void answer_small_grid() {
        t::answer_dialog(kSimpleTrainingDialog, 1, [] {
            const float v[9] = {1.0f, 5.0f, 2.0f, 1.0f, 5.0f, 2.0f, 2.0f, 6.0f, 2.0f};
            for (int i = 0; i < 9; ++i) WDialogPutReal(1041 + i, v[i]);
        });
    }
    // The progress-bar values dialog 108 showed.
    static std::vector<int> bar_values() {
        std::vector<int> out;
        for (const auto& p : t::progress_log())
            if (p.dialog == kTrainingProgressDialog && p.field == kTrainingBar) out.push_back(p.value);
        return out;
    }
};

// The menu carries the item with its hint.
TEST_F(ShotTrainingCommandTest, PickMenuCarriesTheItem) {
    TV_SHOT_WINDOW_OPEN();
    EXPECT_TRUE(t::menu_item_state(shot_window(), tv::kCmdTrainSimplePicker).present);
    EXPECT_TRUE(t::menu_item_state(shot_window(), tv::kCmdTrainSimplePicker).enabled);
    EXPECT_EQ(t::menu_hint(shot_window(), tv::kCmdTrainSimplePicker),
              "Train the simple picker against the picks of this record");
}

// A whole run: the bar goes from 0 to 100, the busy cursor is on while the
// search runs, the simple set becomes the search's best and the picks stay.
TEST_F(ShotTrainingCommandTest, TrainingInstallsTheBestSetAndKeepsThePicks) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<int> picks = shot_record.IBPICK;
    const bool saved = shot_record.LPICKSAVED;
    bool shown = false, blocks = false;
    set_training_trial_hook([&](int trial) {
        if (trial != 1) return;
        shown = t::dialog_visible(kTrainingProgressDialog);
        blocks = t::dialog_blocks_input(kTrainingProgressDialog);
    });
    answer_small_grid();
    ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));

    SimplePickSet expected;  // the start set the command began from
    ASSERT_EQ(train_simple_picker(shot_record, expected, pick_parms.training, nullptr), 0);
    EXPECT_EQ(training_trial_count(pick_parms.training), 27);
    EXPECT_FLOAT_EQ(pick_parms.simple.min_increase, expected.min_increase);
    EXPECT_FLOAT_EQ(pick_parms.simple.spike_threshold, expected.spike_threshold);
    EXPECT_FLOAT_EQ(pick_parms.simple.pulse_width, expected.pulse_width);
    EXPECT_FLOAT_EQ(pick_parms.training.min_increase.starting, 0.01f);

    const std::vector<int> bar = bar_values();
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.front(), 0);
    EXPECT_EQ(bar.back(), 100);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(blocks);
    EXPECT_FALSE(t::dialog_loaded(kTrainingProgressDialog));
    const auto& cursors = t::cursor_log();
    EXPECT_NE(std::find(cursors.begin(), cursors.end(), 2), cursors.end());
    EXPECT_EQ(cursors.back(), 0);

    EXPECT_EQ(shot_record.IBPICK, picks);
    EXPECT_EQ(shot_record.LPICKSAVED, saved);
}

// Cancel pressed on the progress dialog during trial 5 ends the search at
// the next poll: the simple set is what the search stopped there gives.
TEST_F(ShotTrainingCommandTest, CancelAtATrialKeepsTheBestSoFar) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<int> picks = shot_record.IBPICK;
    constexpr int kStopAt = 5;
    int last_trial = 0;
    set_training_trial_hook([&](int trial) {
        last_trial = trial;
        if (trial == kStopAt) t::post_push_button(kTrainingProgressDialog, 2);
    });
    answer_small_grid();
    ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
    EXPECT_EQ(last_trial, kStopAt);

    struct StopAfter : TrainingMonitor {
        int trials = 0;
        void progress(int) override { ++trials; }
        bool cancel_requested() override { return trials >= kStopAt; }
    } stop;
    SimplePickSet expected;
    ASSERT_EQ(train_simple_picker(shot_record, expected, pick_parms.training, &stop), 1);
    EXPECT_FLOAT_EQ(pick_parms.simple.min_increase, expected.min_increase);
    EXPECT_FLOAT_EQ(pick_parms.simple.spike_threshold, expected.spike_threshold);
    EXPECT_FLOAT_EQ(pick_parms.simple.pulse_width, expected.pulse_width);
    EXPECT_EQ(shot_record.IBPICK, picks);
    // The cancel poll is reset afterwards: a later poll does not see it.
    EXPECT_FALSE(LKILL(0));
}

// A range typed far wider than meant: more than a million trials are asked
// about with their count before anything starts, and No starts nothing and
// changes nothing; Yes starts the search (cancelled here at its first
// trial). A million trials start without a question. On each case the
// progress dialog's Cancel at the first trial ends a search that starts.
TEST_F(ShotTrainingCommandTest, HugeSearchesAreAskedAboutFirst) {
    TV_SHOT_WINDOW_OPEN();
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;  // field, text
        const char* count;                               // in the question; "" none asked
        int answer;
    };
    const std::vector<Case> cases = {
        // 2147483647 values of the first row (more than an int holds), x 17 x 14
        {"end of the first range", {{1042, "2147483648"}}, "511101107986", MB_RESULT_NO},
        {"end of the pulse widths", {{1048, "1048579"}}, "178258260", MB_RESULT_NO},  // 524289 x 340
        {"start of the pulse widths", {{1047, "-3000000"}}, "510005440", MB_RESULT_NO},  // 1500016 x 340
        {"a million and one",
         {{1041, "1"}, {1042, "1"}, {1043, "1"}, {1044, "1"}, {1045, "1"}, {1046, "1"},
          {1047, "1"}, {1048, "1000001"}, {1049, "1"}},
         "1000001", MB_RESULT_NO},
        {"end of the first range, Yes", {{1042, "2147483648"}}, "511101107986", MB_RESULT_OK},
        {"a million",
         {{1041, "1"}, {1042, "1"}, {1043, "1"}, {1044, "1"}, {1045, "1"}, {1046, "1"},
          {1047, "1"}, {1048, "1000000"}, {1049, "1"}},
         "", MB_RESULT_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_pick_parms();
        pick_parms.simple = SimplePickSet{0.02f, 0.05f, 7.0f};
        const PICKPARMS before = pick_parms;
        const std::vector<int> picks = shot_record.IBPICK;
        const bool picks_saved = shot_record.LPICKSAVED;
        const bool saved = pick_file.LSAVED;
        int trials = 0;
        set_training_trial_hook([&](int trial) {
            trials = trial;
            if (trial == 1) t::post_push_button(kTrainingProgressDialog, 2);
        });
        t::answer_dialog(kSimpleTrainingDialog, 1, [&c] {
            for (const auto& [field, text] : c.typed) ASSERT_TRUE(t::type_text(kSimpleTrainingDialog, field, text));
        });
        std::vector<std::string> questions;
        const bool asks = *c.count != '\0';
        if (asks)
            t::respond([&questions, &c](const t::ModalRequest& r) {
                questions.push_back(r.kind == t::ModalRequest::Kind::MessageBox ? r.text : "a dialog");
                return t::ModalAnswer{c.answer, {}, 0};
            });
        const std::size_t bars = bar_values().size();
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        EXPECT_EQ(t::pending_responders(), 0);
        if (asks) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_NE(questions[0].find(std::string("makes ") + c.count + " trials"), std::string::npos)
                << questions[0];
            EXPECT_EQ(t::modal_log().back().default_button, 2);  // No
        }
        if (c.answer == MB_RESULT_NO && asks) {
            EXPECT_EQ(trials, 0);
            EXPECT_EQ(bar_values().size(), bars);
            EXPECT_FLOAT_EQ(pick_parms.simple.min_increase, before.simple.min_increase);
            EXPECT_FLOAT_EQ(pick_parms.simple.spike_threshold, before.simple.spike_threshold);
            EXPECT_FLOAT_EQ(pick_parms.simple.pulse_width, before.simple.pulse_width);
        } else {
            EXPECT_EQ(trials, 1);  // started, and cancelled at its first trial
            EXPECT_GT(bar_values().size(), bars);
        }
        EXPECT_FALSE(t::dialog_loaded(kTrainingProgressDialog));
        EXPECT_EQ(shot_record.IBPICK, picks);
        EXPECT_EQ(shot_record.LPICKSAVED, picks_saved);
        EXPECT_EQ(pick_file.LSAVED, saved);
        set_training_trial_hook({});
    }
}

// The runs of each spike threshold are kept for the later passes of the
// search only up to a bound: a threshold increment typed far too small (97001
// thresholds, one trial each, so no question) holds tens of megabytes once a
// few thousand levels are made, where the bound keeps it to a few.
TEST_F(ShotTrainingCommandTest, ManySpikeThresholdsHoldBoundedMemory) {
    TV_SHOT_WINDOW_OPEN();
    constexpr int kStopAt = 3000;
    int trials = 0;
    set_training_trial_hook([&](int trial) {
        trials = trial;
        if (trial == kStopAt) t::post_push_button(kTrainingProgressDialog, 2);
    });
    t::answer_dialog(kSimpleTrainingDialog, 1, [] {
        const std::pair<int, const char*> typed[] = {{1041, "4.3"}, {1042, "4.3"},    {1043, "1"},
                                                     {1044, "0.3"}, {1045, "10"},     {1046, "0.0001"},
                                                     {1047, "3"},   {1048, "3"},      {1049, "1"}};
        for (const auto& [field, text] : typed) ASSERT_TRUE(t::type_text(kSimpleTrainingDialog, field, text));
    });
    std::size_t peak = 0;
    {
        tv::test::CountAllocations count;
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        peak = count.peak();
    }
    EXPECT_EQ(trials, kStopAt);
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_LT(peak, std::size_t{32} << 20);
}

// Without traces the command says so and opens nothing; Cancel on the ranges
// runs no search and changes nothing.
TEST_F(ShotTrainingCommandTest, NoTracesAndCancelChangeNothing) {
    TV_SHOT_WINDOW_OPEN();
    t::answer_dialog(kSimpleTrainingDialog, 2, [] { WDialogPutReal(1041, 3.0f); });
    ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
    EXPECT_FLOAT_EQ(pick_parms.training.min_increase.starting, 0.001f);
    EXPECT_FLOAT_EQ(pick_parms.simple.min_increase, 0.043f);
    EXPECT_TRUE(bar_values().empty());

    int status = 0;
    DEALLOCSR(shot_record, status);
    const int dialogs = modal_count(t::ModalRequest::Kind::Dialog);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
    EXPECT_EQ(last_message_text(), "PLEASE LOAD TRACES FIRST");
    EXPECT_EQ(modal_count(t::ModalRequest::Kind::Dialog), dialogs);
}

}  // namespace

namespace {

// Pick Parameters shows the simple picker's pulse width, trained or not,
// with the pattern its magnitude selects as the dialogs' other reals are, and
// OK without an edit gives it back bit for bit.
TEST_F(ShotTrainingCommandTest, PickParametersShowTheWidthInTheDialogsPattern) {
    TV_SHOT_WINDOW_OPEN();
    reset_pick_parameters_page();
    answer_small_grid();
    ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
    const float trained = pick_parms.simple.pulse_width;
    ASSERT_EQ(trained, 2.0f);  // the first of the grid's widths 2, 4 and 6
    struct Case {
        float width;
        const char* shown;
    };
    const Case cases[] = {
        {trained, "2.0000"}, {5.0f, "5.0000"}, {12.5f, "12.500"}, {0.25f, "0.25000"}, {4.1234567f, "4.1235"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        pick_parms.simple.pulse_width = c.width;
        std::string text;
        t::answer_dialog(kPickParametersDialog, 1,
                         [&] { text = t::dialog_field(kPickParametersDialog, 1027, kSimplePickPage).text; });
        ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(pick_parms.simple.pulse_width, c.width);
    }
}

}  // namespace
