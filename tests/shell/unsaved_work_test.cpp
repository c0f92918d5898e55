// Picks the shot-record window has not sent into the spread, when a command
// replaces or extends the spread (Open, Create Spread, Append, the survey
// planning commands, Transfer Synthetic to Data) or the program ends (Exit,
// the main window's close box): the user is asked about them first, a Cancel
// changes nothing, and the window never outlives the spread it was showing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/survey_plan_dialogs.h"
#include "model/survey_plan.h"
#include "resources/command_ids.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/shell/survey_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
using t::ModalRequest;

constexpr int kCancelButton = 2;  // of the Save Changes dialog
constexpr int kEditedTrace = 3, kEditedSample = 555;
constexpr const char* kPicksQuestion = "Save changes to break picks?";

class UnsavedPicks : public ShotWindowTest {
protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_plan_parms();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        if (!loop_state.finished) {
            // Nothing left to ask about on the way out.
            if (window_open(child_windows.IWINSHOT)) shot_record.LPICKSAVED = true;
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        reset_plan_parms();
        ShotWindowTest::TearDown();
    }

    // Pick Breaks on the field spread, and one pick moved on shot 1 with the
    // space key: a record with a pick the spread does not hold yet.
    bool open_with_an_edit() {
        if (!open_first()) return false;
        pick_file.NGEOMAX = shot_record.NTRACE;  // the spread as a project file holds it
        tv::shot_window.cursor.trace = kEditedTrace;
        tv::shot_window.cursor.sample = kEditedSample;
        key(' ');
        return shot_record.IBPICK[kEditedTrace - 1] == kEditedSample && !shot_record.LPICKSAVED &&
               pick_file.LSAVED;
    }
    float edited_time() const { return kEditedSample * shot_record.DT + shot_record.DELAY; }
    float original_time() const { return pick_of(kEditedTrace) * shot_record.DT + shot_record.DELAY; }

    static int questions_asked() {
        int n = 0;
        for (const ModalRequest& r : t::modal_log())
            if (r.kind == ModalRequest::Kind::MessageBox && r.text == kPicksQuestion) ++n;
        return n;
    }
    static bool save_question_asked() {
        for (const ModalRequest& r : t::modal_log())
            if (r.kind == ModalRequest::Kind::Dialog && r.dialog == kSaveChangesDialog) return true;
        return false;
    }
    // The shot record shown with its edit, in a window still open.
    void expect_window_as_it_was() {
        EXPECT_TRUE(window_open(child_windows.IWINSHOT));
        ASSERT_TRUE(shot_record.LARRAYS);
        EXPECT_EQ(shot_record.IBPICK[kEditedTrace - 1], kEditedSample);
        EXPECT_EQ(current_shot, 1);
    }
    // The shot window is gone with its record: nothing left that a later OK,
    // Next or Previous could write into the spread in memory.
    static void expect_window_released() {
        EXPECT_FALSE(window_open(child_windows.IWINSHOT));
        EXPECT_FALSE(window_open(child_windows.IWINPICK));
        EXPECT_FALSE(shot_record.LARRAYS);
    }
    // The geophone time of the edited trace in a project file.
    static float stored_time(const std::string& path) {
        OwnedProject p;
        std::string said;
        MessageBoxes quiet{[&](std::string_view m) { said += m; }, [&](std::string_view m) { said += m; }};
        EXPECT_EQ(read_project(path, p.records(), quiet), 0) << said;
        if (p.pf.NSHOTS < 1 || p.pf.SHOTS[0].NGEO < kEditedTrace) return -1.0f;
        return p.pf.SHOTS[0].TRTIMES[kEditedTrace - 1];
    }

    std::string field_copy(int k) const { return data + "/200" + std::to_string(k) + ".dat"; }
    void answer_wizard() {
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[0]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
    }
};

// Every command that replaces or extends the spread, with the edit dropped
// (No): the command runs on a spread the old record can no longer reach.
TEST_F(UnsavedPicks, EveryCommandThatReplacesTheSpreadClosesTheShotWindowFirst) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        const char* what;
        int command;
        std::function<void()> before;   // set-up the command needs
        std::function<void()> answers;  // its own dialogs
        std::function<void()> check;    // the spread it made
    };
    const std::vector<Case> cases = {
        {"Open",
         kCmdOpen,
         {},
         [this] { t::answer_file(write_full_project(work, "six.TVL", "six")); },
         [] {
             EXPECT_EQ(pick_file.PFNAME, "six");
             ASSERT_EQ(pick_file.NSHOTS, 3);
             EXPECT_EQ(pick_file.SHOTS[0].NGEO, 6);
         }},
        {"Create Spread",
         kCmdCreateSpread,
         {},
         [this] {
             answer_wizard();
             t::answer_files({field_copy(1), field_copy(2), field_copy(3)});
         },
         [] {
             EXPECT_EQ(pick_file.PFNAME, "new *");
             EXPECT_EQ(pick_file.NSHOTS, 3);
         }},
        {"Append",
         kCmdAppendData,
         {},
         [this] {
             answer_wizard();
             t::answer_files({field_copy(4)});
         },
         [] {
             ASSERT_EQ(pick_file.NSHOTS, kShots + 1);
             // The record's edit went nowhere: shot 1 keeps the spread's time.
             EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1],
                             pick_of(kEditedTrace) * 0.125f);
         }},
        {"Create Survey",
         kCmdCreateSurvey,
         {},
         [] {
             t::answer_dialog(kSurveyPlanningDialog, 1);
             answer_model_estimation();
         },
         [] { EXPECT_EQ(pick_file.PFNAME, "design *"); }},
        {"Create Model",
         kCmdCreateModel,
         {},
         [] { answer_model_estimation(); },
         [] { EXPECT_GE(tv::layer_model.NBOD, 1); }},
        {"Edit Survey", kCmdEditSurvey, [] { tv::layer_model = full_project().model; },
         [] { t::answer_dialog(kEditSurveyPlanDialog, 1); },
         [] { EXPECT_TRUE(loop_state.LLOADED); }},
        // Every shot's times become the synthetic ones; the record's edit,
        // sent later, would have replaced shot 1's.
        {"Transfer Synthetic to Data",
         kCmdTransferSynthetic,
         [] {
             for (SHOTTIMES& shot : pick_file.SHOTS)
                 for (int g = 0; g < shot.NGEO; ++g) shot.SYNTIMES[g] = 7.0f + 0.5f * g;
             std::fill(pick_file.CALCFLAG.begin(), pick_file.CALCFLAG.end(), Logical(true));
         },
         [] { t::answer_dialog(kRealQuestionDialog, 1, [] { WDialogPutReal(kRealValueField, 0.0f); }); },
         [] {
             EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1], 7.0f + 0.5f * (kEditedTrace - 1));
             EXPECT_FALSE(pick_file.LSAVED);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_with_an_edit());
        if (c.before) c.before();
        const int asked = questions_asked();
        t::answer_message_box(MB_RESULT_NO);
        c.answers();
        ASSERT_TRUE(command(c.command));
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(questions_asked(), asked + 1);
        // The edit was dropped, so the project had nothing to save.
        EXPECT_FALSE(save_question_asked());
        expect_window_released();
        EXPECT_TRUE(loop_state.LLOADED);
        c.check();
    }
}

// The answers of the question before a command: Cancel stops the command with
// the window and the spread as they were; Yes sends the edit into the spread
// that is about to be replaced, where the project's own save question keeps
// it; a Cancel of that second question also leaves the window open.
TEST_F(UnsavedPicks, TheQuestionBeforeACommandAndItsAnswers) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(open_with_an_edit());

    // Cancel: nothing happens, not even the command's own dialogs.
    t::answer_message_box(MB_RESULT_CANCEL);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(t::modal_log().back().text, kPicksQuestion);
    EXPECT_EQ(t::modal_log().back().buttons, MB_YES_NO_CANCEL);
    expect_window_as_it_was();
    EXPECT_EQ(pick_file.PFNAME, "field");
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1], original_time());

    // Yes, then Cancel in the project's save question: the edit is in the
    // spread, the window still shows it, nothing was imported.
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(kSaveChangesDialog, kCancelButton);
    ASSERT_TRUE(command(kCmdCreateSpread));
    EXPECT_EQ(t::pending_responders(), 0);
    expect_window_as_it_was();
    EXPECT_EQ(pick_file.NSHOTS, kShots);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1], edited_time());
    EXPECT_TRUE(pick_file.SHOTS[0].LPICKED);
    EXPECT_FALSE(pick_file.LSAVED);

    // The edit went with that Yes: the record counts as sent, so no question
    // about it comes again, and Yes to the project's question then saves it
    // before the other opens.
    EXPECT_TRUE(shot_record.LPICKSAVED);
    const std::string saved = work + "/field.TVL";
    const std::string six = write_full_project(work, "six.TVL", "six");
    t::answer_dialog(kSaveChangesDialog, kYesButton);
    t::answer_file(saved);
    t::answer_file(six);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(questions_asked(), 2);
    expect_window_released();
    EXPECT_EQ(pick_file.PFNAME, "six");
    EXPECT_FLOAT_EQ(stored_time(saved), edited_time());
}

// Yes to the picks question sends the edit; when the command then stops in
// the project's save (its file dialog cancelled), the window stays open with
// a record whose picks are all in the spread: its Cancel discards nothing and
// says nothing.
TEST_F(UnsavedPicks, PicksSentBeforeAStoppedCommandAreNotCalledDiscarded) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(open_with_an_edit());
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(kSaveChangesDialog, kYesButton);
    t::answer_cancel();
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(t::pending_responders(), 0);
    expect_window_as_it_was();
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1], edited_time());
    // An answer ready for a message that must not come.
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(serve(MSG_MENU, child_windows.IWINSHOT, 2));
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    EXPECT_EQ(t::drop_responders(), 1) << "Cancel said: " << t::modal_log().back().text;
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1], edited_time());
}

// Exit and the main window's close box ask the same question when the shot
// window holds unsent picks, before the project's own save question.
TEST_F(UnsavedPicks, ShutdownAsksAboutUnsentPicksFirst) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        const char* what;
        bool close_box;    // else File > Exit
        int picks_answer;  // of "Save changes to break picks?"
        int save_button;   // of the project's save question, 0 when it must not come
        bool ends;
        bool sent;         // the edit is in the spread (or its file) afterwards
    };
    const Case cases[] = {
        {"Exit, Cancel", false, MB_RESULT_CANCEL, 0, false, false},
        {"close box, Cancel", true, MB_RESULT_CANCEL, 0, false, false},
        {"Exit, No", false, MB_RESULT_NO, 0, true, false},
        {"close box, No", true, MB_RESULT_NO, 0, true, false},
        {"Exit, Yes, then No to the save", false, MB_RESULT_OK, kNoButton, true, true},
        {"close box, Yes, then Cancel of the save", true, MB_RESULT_OK, kCancelButton, false, true},
        {"Exit, Yes, then Yes to the save", false, MB_RESULT_OK, kYesButton, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_with_an_edit());
        const std::string file = work + "/field.TVL";
        t::answer_message_box(c.picks_answer);
        if (c.save_button != 0) t::answer_dialog(kSaveChangesDialog, c.save_button);
        if (c.save_button == kYesButton) t::answer_file(file);
        const float edited = edited_time();
        const bool running = c.close_box ? serve(MSG_CLOSE_REQUEST, 0) : command(kCmdExit);
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(questions_asked(), 1);
        EXPECT_EQ(save_question_asked(), c.save_button != 0);
        EXPECT_EQ(running, !c.ends);
        EXPECT_EQ(file_exists(settings_path()), c.ends);
        if (!c.ends) {
            // Everything stays open; a sent edit is in the spread as well.
            expect_window_as_it_was();
            EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[kEditedTrace - 1],
                            c.sent ? edited : original_time());
            EXPECT_EQ(pick_file.LSAVED, !c.sent);
        }
        if (c.save_button == kYesButton) {
            EXPECT_FLOAT_EQ(stored_time(file), edited);
        }
    }
    // Without an edit the window closes without a word.
    TearDown();
    SetUp();
    ASSERT_TRUE(open_first());
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_EQ(questions_asked(), 0);
}

}  // namespace
}  // namespace tv::test
