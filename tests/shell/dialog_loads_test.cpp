// The dialogs of the commands open on the first try, whatever kit call failed
// before them; and a command whose dialog or pop-up menu is missing from the
// program's resources says so in a message naming it and returns with
// nothing changed, waiting for nothing. Driven through the menus and the
// point pop-up of the running program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/grm_parameter_dialogs.h"
#include "dialogs/layer_edit_dialogs.h"
#include "dialogs/main_view_dialog.h"
#include "dialogs/model_dialogs.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "dialogs/travel_time_editors.h"
#include "library/kit_calls.h"
#include "shell/main_mouse.h"
#include "shotwindow/shot_difference.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/main_mouse_fixture.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// A kit call that fails, whose error nobody reads: the deletion of a file
// that is not there.
void fail_a_kit_call(const std::string& folder) { IOsDeleteFile(folder + "/no such file"); }

// The dialog View > Properties of the main window shows for its displays.
int main_view_dialog() {
    return tv::view_dialog_choice(0, display_flags.IDataDisplay, display_flags.IModelDisplay).dialog;
}

struct Command {
    const char* what;
    int dialog;                  // the dialog it needs
    std::function<void()> run;   // the user's way to it
    std::function<void()> before = {};  // what the command needs done first
};

class DialogLoads : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        tv::reset_kit_calls();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        tv::reset_kit_calls();
        MouseTest::TearDown();
    }
    // A right click on the tenth point of shot 2, then the pop-up's item
    // (`before_choice` runs just before it is chosen).
    void point_popup(int id, const std::function<void()>& before_choice = {}) {
        int x = 0, y = 0;
        point_position(2, 10, x, y);
        move(x, y);
        press(3, x, y);
        release(3, x, y, 60);
        ASSERT_EQ(t::floating_menu().menu, kPointPopup);
        if (before_choice) before_choice();
        ASSERT_TRUE(t::choose_floating_item(id));
        ASSERT_TRUE(settle());
    }
};

// The failing call comes just before the command, with nothing between
// them that could read its error away.
TEST_F(DialogLoads, EachDialogOpensOnTheFirstTryAfterAnotherKitCallFailed) {
    const auto fail = [this] { fail_a_kit_call(work); };
    const std::vector<Command> commands = {
        {"point pop-up > Edit Layer Assignments", kLayerAssignmentEditor,
         [this, fail] { point_popup(kCmdEditLayerAssignments, fail); }},
        {"View > Properties", 0,
         [fail] {
             fail();
             choose(kCmdProperties);
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        open();
        const int dialog = c.dialog != 0 ? c.dialog : main_view_dialog();
        const std::string before = snapshot();
        {
            DialogScript script;
            script.then(dialog, [dialog] {
                EXPECT_TRUE(t::dialog_visible(dialog));
                EXPECT_TRUE(t::click_button(dialog, 2));
            });
            c.run();
        }
        EXPECT_FALSE(t::dialog_loaded(dialog));
        EXPECT_TRUE(snapshot() == before) << "Cancel changed the project";
    }
}

// The commands of dialogs from several resource files, each with its dialog
// missing: one message names it, the project is as it was, and the program
// is back in its loop (a command that waited for the dialog would never
// return here).
TEST_F(DialogLoads, AMissingDialogIsNamedAndTheCommandChangesNothing) {
    const std::vector<Command> commands = {
        {"Calculate > Estimate Model", kModelEstimationDialog, [] { choose(kCmdEstimateModel); }},
        {"Tools > Add Layer", kAddLayerDialog, [] { choose(kCmdAddLayer); }},
        {"Calculate > GRM Interpretation", kVelocityAnalysisDialog, [] { choose(kCmdGrmInterpretation); },
         [] {
             choose(kCmdEstimateLayerAssignments);
             choose(kCmdEstimateReciprocalTimes);
         }},
        {"View > Properties", 0, [] { choose(kCmdProperties); }},
        {"point pop-up > Edit Layer Assignments", kLayerAssignmentEditor,
         [this] { point_popup(kCmdEditLayerAssignments); }},
        {"point pop-up > Edit Travel Time Data", kTravelTimeEditor,
         [this] { point_popup(kCmdEditTravelTimes); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open();
        if (c.before) c.before();
        const int dialog = c.dialog != 0 ? c.dialog : main_view_dialog();
        t::hide_dialog_resource(dialog);
        const std::string before = snapshot();
        const std::size_t m = mark();
        t::answer_message_box(MB_RESULT_OK);
        c.run();
        EXPECT_EQ(messages_since(m), std::vector<std::string>{tv::dialog_missing_message(dialog)});
        EXPECT_EQ(dialogs_since(m), std::vector<int>{});
        EXPECT_TRUE(snapshot() == before) << "the project changed";
        EXPECT_FALSE(t::dialog_loaded(dialog));
        for (int w = 1; w <= 40; ++w) EXPECT_FALSE(t::window_open(w)) << "window " << w << " is left open";
    }
}

TEST_F(DialogLoads, AMissingPopUpMenuIsNamed) {
    open();
    t::hide_menu_resource(kPointPopup);
    const std::string before = snapshot();
    const std::size_t m = mark();
    t::answer_message_box(MB_RESULT_OK);
    int x = 0, y = 0;
    point_position(2, 10, x, y);
    move(x, y);
    press(3, x, y);
    release(3, x, y, 60);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(t::floating_menu().open);
    EXPECT_EQ(messages_since(m), std::vector<std::string>{tv::menu_missing_message(kPointPopup)});
    EXPECT_TRUE(snapshot() == before);
}

class ShotDialogLoads : public ShotWindowTest {
protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        tv::reset_kit_calls();
        reset_shot_difference();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        reset_shot_difference();
        tv::reset_kit_calls();
        ShotWindowTest::TearDown();
    }
    int traces = 0;  // the shot record's traces before the command
};

// The shot-record window takes its key-help panel away as it closes; the
// next command's preamble must not try to take it away again (that failed
// call's error was read as a failed load by Edit Layer Assignments, whose
// first try then did nothing).
TEST_F(ShotDialogLoads, EditLayerAssignmentsOpensOnTheFirstTryAfterTheShotWindowClosed) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(t::dialog_visible(kShotKeyHelpInstance));
    t::press_close_box(shot_window());
    ASSERT_TRUE(settle());
    ASSERT_FALSE(window_open(shot_window()));
    DialogScript script;
    script.then(kLayerAssignmentEditor, [] {
        EXPECT_TRUE(t::dialog_visible(kLayerAssignmentEditor));
        EXPECT_TRUE(t::click_button(kLayerAssignmentEditor, 2));
    });
    // The point pop-up's item, as it arrives from the main window.
    loop_state.popup_shot = 2;
    ASSERT_TRUE(command(kCmdEditLayerAssignments));
}

TEST_F(ShotDialogLoads, AMissingShotDialogIsNamedAndTheCommandChangesNothing) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct ShotCommand {
        const char* what;
        std::vector<int> hidden;  // the first is the dialog named
        std::function<void()> run;
    };
    const std::vector<ShotCommand> commands = {
        {"Edit > Shot Headers", {198, kShotHeaderDialog},
         [] {
             t::answer_message_box(MB_RESULT_OK);
             command(kCmdShotHeaders);
         }},
        {"the shot window's Edit > Remove Traces", {kRemoveTracesDialog},
         [this] {
             command(kCmdPickBreaks);
             ASSERT_TRUE(window_open(shot_window()));
             traces = shot_record.NTRACE;
             t::answer_message_box(MB_RESULT_OK);
             shot_command(kCmdRemoveTraces);
         }},
        {"File > Subtract Two (Shear Wave) Shots", {kShotDiffDialog},
         [this] {
             t::answer_file(data + "/2001.dat");
             t::answer_file(data + "/2005.dat");
             t::answer_message_box(MB_RESULT_OK);
             command(kCmdSubtractShots);
         }},
    };
    for (const ShotCommand& c : commands) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::filesystem::remove_all(work + "/data");
        ASSERT_TRUE(make_spread());
        for (int d : c.hidden) t::hide_dialog_resource(d);
        const std::string before = snapshot();
        traces = shot_record.NTRACE;
        const std::size_t m = mark();
        c.run();
        ASSERT_TRUE(settle());
        EXPECT_EQ(messages_since(m), std::vector<std::string>{tv::dialog_missing_message(c.hidden.front())});
        EXPECT_TRUE(snapshot() == before) << "the project changed";
        EXPECT_EQ(shot_record.NTRACE, traces);
        EXPECT_FALSE(window_open(shot_diff_window));
        for (int d : c.hidden) EXPECT_FALSE(t::dialog_loaded(d));
    }
}

}  // namespace
}  // namespace tv::test
