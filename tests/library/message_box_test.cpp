// Message boxes: each routine's buttons, icon, default button, title and
// text as the box shows them, and the answers it gives for every way the box
// can close; the default of WINQUE following the previous answer. The cancel
// poll: one message per poll, push buttons only, a sticky flag until a reset,
// a user's Cancel press ending a loop, and the second form's message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/message_box.h"
#include "library/work_budget.h"
#include "resources/command_ids.h"

namespace {
namespace t = tv::testing;

constexpr const char* kTitle = "Kestrane Library Message";

// Takes what opening the main window queued (its resize and expose).
void drain_messages() {
    int type = 0;
    WinMessage m;
    do WMessagePeek(type, m);
    while (type != MSG_NONE);
}

class MessageBoxRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        drain_messages();
        LKILL(1);
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
};

TEST_F(MessageBoxRoutines, EachBoxAndItsAnswers) {
    // What a routine does with the result of its box: the truth value it
    // sets (the answer, or WINMSGC's cancel), or none.
    using Routine = std::function<bool(std::string_view)>;
    const Routine winmsg = [](std::string_view m) { WINMSG(m); return false; };
    const Routine winwrn = [](std::string_view m) { WINWRN(m); return false; };
    const Routine winmsgc = [](std::string_view m) { bool c = false; WINMSGC(m, c); return c; };
    const Routine winque_yes = [](std::string_view m) { bool a = true; WINQUE(m, a); return a; };
    const Routine winque_no = [](std::string_view m) { bool a = false; WINQUE(m, a); return a; };
    const Routine winans = [](std::string_view m) { bool a = true; WINANS(m, a); return a; };
    // WINANSC's two results, one routine each.
    const Routine winansc_yes = [](std::string_view m) { bool a = true, c = true; WINANSC(m, a, c); return a; };
    const Routine winansc_cancel = [](std::string_view m) { bool a = true, c = false; WINANSC(m, a, c); return c; };
    struct Case {
        const char* name;
        const Routine* routine;
        int result;  // how the box closes (MB_RESULT_*)
        int buttons, icon, default_button;
        bool outcome;
    };
    const Case cases[] = {
        {"WINMSG", &winmsg, MB_RESULT_OK, MB_OK, MB_ICON_INFORMATION, 1, false},
        {"WINWRN", &winwrn, MB_RESULT_OK, MB_OK, MB_ICON_EXCLAMATION, 1, false},
        {"WINMSGC ok", &winmsgc, MB_RESULT_OK, MB_OK_CANCEL, MB_ICON_INFORMATION, 1, false},
        {"WINMSGC cancel", &winmsgc, MB_RESULT_CANCEL, MB_OK_CANCEL, MB_ICON_INFORMATION, 1, true},
        {"WINMSGC failed", &winmsgc, MB_RESULT_FAILED, MB_OK_CANCEL, MB_ICON_INFORMATION, 1, false},
        {"WINQUE true, yes", &winque_yes, MB_RESULT_OK, MB_YES_NO, MB_ICON_QUESTION, 1, true},
        {"WINQUE true, no", &winque_yes, MB_RESULT_NO, MB_YES_NO, MB_ICON_QUESTION, 1, false},
        {"WINQUE true, failed", &winque_yes, MB_RESULT_FAILED, MB_YES_NO, MB_ICON_QUESTION, 1, false},
        {"WINQUE false, yes", &winque_no, MB_RESULT_OK, MB_YES_NO, MB_ICON_QUESTION, 2, true},
        {"WINQUE false, no", &winque_no, MB_RESULT_NO, MB_YES_NO, MB_ICON_QUESTION, 2, false},
        {"WINANS yes", &winans, MB_RESULT_OK, MB_YES_NO, MB_ICON_EXCLAMATION, 1, true},
        {"WINANS no", &winans, MB_RESULT_NO, MB_YES_NO, MB_ICON_EXCLAMATION, 1, false},
        {"WINANS failed", &winans, MB_RESULT_FAILED, MB_YES_NO, MB_ICON_EXCLAMATION, 1, false},
        {"WINANSC yes: answer", &winansc_yes, MB_RESULT_OK, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, true},
        {"WINANSC yes: no cancel", &winansc_cancel, MB_RESULT_OK, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, false},
        {"WINANSC no: answer", &winansc_yes, MB_RESULT_NO, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, false},
        {"WINANSC no: no cancel", &winansc_cancel, MB_RESULT_NO, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, false},
        {"WINANSC cancel: answer", &winansc_yes, MB_RESULT_CANCEL, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, false},
        {"WINANSC cancel", &winansc_cancel, MB_RESULT_CANCEL, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, true},
        {"WINANSC failed: cancel", &winansc_cancel, MB_RESULT_FAILED, MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, 1, true},
    };
    // The text goes to the box as given: the semicolon stays, and only the
    // box's own layout turns CR LF into a line break and drops the blanks at
    // the end of a line.
    const std::string text = "READ ERROR; file ends early\r\nSURVEY.TVL   ";
    const std::string shown = "READ ERROR; file ends early\nSURVEY.TVL";
    for (const Case& c : cases) {
        t::answer_message_box(c.result);
        const std::size_t before = t::modal_log().size();
        const bool outcome = (*c.routine)(text);
        ASSERT_EQ(t::modal_log().size(), before + 1) << c.name << ": one box";
        const t::ModalRequest& box = t::modal_log().back();
        EXPECT_EQ(box.kind, t::ModalRequest::Kind::MessageBox) << c.name;
        EXPECT_EQ(box.title, kTitle) << c.name;
        EXPECT_EQ(box.text, shown) << c.name;
        EXPECT_EQ(box.buttons, c.buttons) << c.name;
        EXPECT_EQ(box.icon, c.icon) << c.name;
        EXPECT_EQ(box.default_button, c.default_button) << c.name;
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

// A writer keeps its answer in a variable that starts false: the first box
// offers No, later boxes the user's previous answer. Read off the box on
// screen, and closed by pressing its buttons.
TEST_F(MessageBoxRoutines, WinqueDefaultFollowsThePreviousAnswer) {
    struct Step {
        int offered;  // the default button on screen (1 Yes, 2 No)
        int pressed;  // the button the user presses
        bool answer;
    };
    const Step steps[] = {{2, 1, true}, {1, 1, true}, {1, 2, false}, {2, 2, false}, {2, 1, true}};
    bool overwrite = false;
    for (const Step& s : steps) {
        int offered = 0;
        t::respond([&](const t::ModalRequest&) {
            offered = t::message_box_default();
            EXPECT_TRUE(t::press_message_box_button(s.pressed));
            return t::ModalAnswer{};
        });
        WINQUE("FILE EXISTS - OVERWRITE?", overwrite);
        EXPECT_EQ(offered, s.offered);
        EXPECT_EQ(overwrite, s.answer);
        EXPECT_EQ(t::modal_log().back().text, "FILE EXISTS - OVERWRITE?");
    }
}

TEST_F(MessageBoxRoutines, CancelFlagIsStickyUntilAReset) {
    // A reset answers false and leaves a pending button in the queue.
    t::post_push_button(901, 2);
    EXPECT_FALSE(LKILL(1));
    EXPECT_FALSE(LKILL(-7));
    EXPECT_EQ(t::pending_messages(), 1);
    // The poll takes it; the flag then stays set with nothing pending.
    EXPECT_TRUE(LKILL(0));
    EXPECT_EQ(t::pending_messages(), 0);
    EXPECT_TRUE(LKILL(0));
    EXPECT_TRUE(LKILL(0));
    EXPECT_FALSE(LQUIT());
    // Until the next reset.
    EXPECT_FALSE(LKILL(1));
    EXPECT_FALSE(LKILL(0));
    EXPECT_FALSE(LQUIT());
    // The close box of a progress dialog (button 0) counts as well.
    t::post_push_button(901, 0);
    EXPECT_TRUE(LKILL(0));
}

TEST_F(MessageBoxRoutines, PollDropsEveryOtherMessage) {
    WMessageEnable(MSG_KEY_DOWN, 1);
    struct Case {
        const char* name;
        int type, value1;
    };
    const Case cases[] = {
        {"key", MSG_KEY_DOWN, 'a'},
        {"menu", MSG_MENU, tv::kCmdExportShotPicksGrm},
        {"mouse", MSG_MOUSE_DOWN, MOUSE_LEFT},
        {"close", MSG_CLOSE_REQUEST, 0},
        {"resize", MSG_RESIZE, 300},
        {"timer", MSG_TIMER, 5},
    };
    for (const Case& c : cases) {
        t::post_message(c.type, 0, c.value1);
        ASSERT_EQ(t::pending_messages(), 1) << c.name;
        EXPECT_FALSE(LKILL(0)) << c.name;
        EXPECT_EQ(t::pending_messages(), 0) << c.name << " is taken and dropped";
    }
    // A button behind another message takes a second poll.
    t::post_message(MSG_MENU, 0, tv::kCmdExportShotPicksGrm);
    t::post_push_button(901, 2);
    EXPECT_FALSE(LKILL(0));
    EXPECT_EQ(t::pending_messages(), 1);
    EXPECT_TRUE(LKILL(0));
}

// A calculation with a progress dialog polls between its steps; the user
// presses Cancel at step 5 after moving the mouse over the dialog and
// pressing a key. The loop stops at the first poll after the button.
TEST_F(MessageBoxRoutines, CancelPressedDuringALoopEndsIt) {
    constexpr int kProgress = 901, kCancel = 2;
    WDialogLoad(kProgress);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    WMessageEnable(MSG_KEY_DOWN, 1);
    LKILL(1);
    int steps = 0;
    for (int step = 1; step <= 100; ++step) {
        if (step == 3) t::post_message(MSG_KEY_DOWN, 0, 'x');
        if (step == 5) {
            ASSERT_TRUE(t::click_button(kProgress, kCancel));
        }
        steps = step;
        if (LKILL(0)) break;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(t::pending_messages(), 0);
    EXPECT_TRUE(LKILL(0));
    WDialogUnload();
}

TEST_F(MessageBoxRoutines, SecondFormHandsTheMessageOverAndSharesTheFlag) {
    int type = 0;
    WinMessage msg;
    // Nothing pending.
    EXPECT_FALSE(LKILL(0, type, msg));
    EXPECT_EQ(type, MSG_NONE);
    // Another message: handed over, not counted.
    t::post_message(MSG_MENU, 0, tv::kCmdExportShotPicksGrm);
    EXPECT_FALSE(LKILL(0, type, msg));
    EXPECT_EQ(type, MSG_MENU);
    EXPECT_EQ(msg.value1, tv::kCmdExportShotPicksGrm);
    // A push button: handed over, and the first form sees the flag.
    t::post_push_button(902, 7);
    EXPECT_TRUE(LKILL(0, type, msg));
    EXPECT_EQ(type, MSG_PUSH_BUTTON);
    EXPECT_EQ(msg.win, 902);
    EXPECT_EQ(msg.value1, 7);
    EXPECT_TRUE(LKILL(0));
    // A reset through the first form clears it for the second; a reset
    // through the second leaves the caller's variables and the queue alone.
    EXPECT_FALSE(LKILL(1));
    t::post_message(MSG_MENU, 0, tv::kCmdTrainSimplePicker);
    EXPECT_FALSE(LKILL(1, type, msg));
    EXPECT_EQ(type, MSG_PUSH_BUTTON);
    EXPECT_EQ(msg.value1, 7);
    EXPECT_EQ(t::pending_messages(), 1);
    EXPECT_FALSE(LKILL(0, type, msg));
    EXPECT_EQ(msg.value1, tv::kCmdTrainSimplePicker);
    // A button taken by the first form sets the flag the second reports.
    t::post_push_button(901, 2);
    EXPECT_TRUE(LKILL(0));
    EXPECT_TRUE(LKILL(0, type, msg));
    EXPECT_EQ(type, MSG_NONE);
}

// A million steps start at once and are not even estimated; one more is
// asked about with its count and time, No the default, true only for Yes.
TEST_F(MessageBoxRoutines, LargeWorkIsAskedAboveAMillionStepsWithNoTheDefault) {
    int estimates = 0;
    auto estimate = [&] {
        ++estimates;
        return 30.0 * 3600.0;
    };
    const std::size_t asked = t::modal_log().size();
    EXPECT_TRUE(tv::large_work_confirmed("The search makes", tv::kLargeWorkSteps, "trials", estimate));
    EXPECT_EQ(t::modal_log().size(), asked);
    EXPECT_EQ(estimates, 0);

    for (const int result : {MB_RESULT_NO, MB_RESULT_OK, MB_RESULT_FAILED}) {
        t::answer_message_box(result);
        EXPECT_EQ(tv::large_work_confirmed("The search makes", 2147483648LL, "trials", estimate),
                  result == MB_RESULT_OK);
        const t::ModalRequest& box = t::modal_log().back();
        EXPECT_EQ(box.kind, t::ModalRequest::Kind::MessageBox);
        EXPECT_EQ(box.text,
                  "The search makes 2147483648 trials, which would take about 30 hours.\nDo you want to go on?");
        EXPECT_EQ(box.buttons, MB_YES_NO);
        EXPECT_EQ(box.default_button, 2);
    }
    EXPECT_EQ(estimates, 3);
}

}  // namespace
