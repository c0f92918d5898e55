// Dialog instances: loading under instance numbers, owners, reloads, the
// current dialog, the three show kinds, hiding, unloading, titles, places,
// and the re-show of a modal dialog with the user's input intact.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"

namespace {
namespace t = tv::testing;

constexpr int kFields = 901, kGrid = 902, kTabs = 903;
constexpr int kName = 3003, kVelocity = 3008, kApply = 3021, kRepick = 3022;

// Values within the ranges of dialog 901, so that OK passes its check.
void fill_ranges() {
    WDialogPutInteger(3006, 10);
    WDialogPutInteger(3007, 3);
    WDialogPutReal(kVelocity, 1500.0f);
    WDialogPutReal(3010, 5.0f);
}

using tv::test::drain_messages;

class DialogShow : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, 100, 100, 800, 600, 0, "Main");
        drain_messages();
    }
    void TearDown() override { WindowClose(); }
};

TEST_F(DialogShow, InstancesAreKeptApartFromResources) {
    // One resource loaded twice, once under another number.
    WDialogLoad(kFields);
    WDialogPutString(kName, "first");
    WDialogLoad(kFields, 222);
    EXPECT_EQ(t::current_dialog(), 222);
    WDialogPutString(kName, "second");
    WDialogSelect(kFields);
    std::string s;
    WDialogGetString(kName, s);
    EXPECT_EQ(s, "first");
    WDialogSelect(222);
    WDialogGetString(kName, s);
    EXPECT_EQ(s, "second");

    // Messages carry the instance.
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    drain_messages();
    ASSERT_TRUE(t::click_button(222, kApply));
    auto msgs = drain_messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().first, MSG_PUSH_BUTTON);
    EXPECT_EQ(msgs.back().second.win, 222);
    EXPECT_EQ(msgs.back().second.value1, kApply);

    // Loading a loaded instance, even shown, gives a fresh dialog.
    WDialogLoad(kFields, 222);
    EXPECT_FALSE(t::dialog_visible(222));
    WDialogGetString(kName, s);
    EXPECT_EQ(s, "");

    // An unknown resource fails and leaves no dialog current, so a hide or
    // unload meant for it does not reach the dialog current before.
    WDialogLoad(4242, 223);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_RESOURCE);
    EXPECT_EQ(t::current_dialog(), 0);
    EXPECT_FALSE(t::dialog_loaded(223));
    WDialogHide();
    WDialogUnload();
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_DIALOG);
    EXPECT_TRUE(t::dialog_loaded(222));

    // Hide and unload act on the current dialog only.
    WDialogSelect(222);
    WDialogHide();
    EXPECT_TRUE(t::dialog_loaded(222));
    WDialogUnload();
    EXPECT_FALSE(t::dialog_loaded(222));
    EXPECT_TRUE(t::dialog_loaded(kFields));
    EXPECT_EQ(t::current_dialog(), 0);
    WDialogSelect(222);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_DIALOG);
    WDialogSelect(kFields);
    EXPECT_EQ(t::current_dialog(), kFields);
}

TEST_F(DialogShow, TheOwnerIsTheWindowCurrentAtLoad) {
    int child = -1;
    WindowOpenChild(child, WIN_FLAGS_CHILD, -1, -1, 400, 300, "Shot");
    ASSERT_GT(child, 0);
    WDialogLoad(kFields, 223);
    EXPECT_EQ(t::dialog_owner(223), child);
    WindowSelect(0);
    WDialogLoad(kFields);
    EXPECT_EQ(t::dialog_owner(kFields), 0);
    // The owner's closing leaves the dialog to the program.
    WDialogSelect(223);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    WindowCloseChild(child);
    EXPECT_TRUE(t::dialog_loaded(223));
    WDialogSelect(223);
    WDialogHide();
    WDialogUnload();
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

// A modal show ends with any push button, the close box or Esc; the dialog
// is then hidden with everything in it still readable.
TEST_F(DialogShow, ModalShowEndsWithAnyButton) {
    struct Case {
        int button;
        int exit;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{kApply, kApply}, Case{0, 0}}) {
        WDialogLoad(kFields);
        fill_ranges();
        t::answer_dialog(kFields, c.button, [] {
            EXPECT_TRUE(t::dialog_visible(kFields));
            EXPECT_TRUE(t::dialog_blocks_input(kFields));
            WDialogPutString(kName, "typed");
        });
        WDialogShow(-1, -1, 0, DIALOG_MODAL);
        EXPECT_EQ(WInfoDialog(1), c.exit);
        EXPECT_FALSE(t::dialog_visible(kFields));
        EXPECT_TRUE(t::dialog_loaded(kFields));
        std::string s;
        WDialogGetString(kName, s);
        EXPECT_EQ(s, "typed");
    }
    EXPECT_EQ(t::pending_responders(), 0);
    ASSERT_EQ(t::modal_log().size(), 4u);
    EXPECT_EQ(t::modal_log()[0].kind, t::ModalRequest::Kind::Dialog);
    EXPECT_EQ(t::modal_log()[0].dialog, kFields);
    EXPECT_EQ(t::modal_log()[0].title, "Kit Test Fields");
    // A modal dialog sends no messages: its buttons end the show.
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    t::answer_dialog(kFields, 0, [] {
        t::type_text(kFields, kName, "abc");
        t::click_button(kFields, kApply);
    });
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_EQ(WInfoDialog(1), kApply) << "the responder's own click ended the show";
    EXPECT_TRUE(drain_messages().empty());
}

// The caller's own check fails and it shows the dialog again: the user's
// input is still there, and so are the real widgets' clicks.
TEST_F(DialogShow, ModalReShowKeepsWhatTheUserTyped) {
    WDialogLoad(kFields);
    fill_ranges();
    WDialogPutReal(kVelocity, 10.0f);
    t::answer_dialog(kFields, 0, [] {
        EXPECT_TRUE(t::type_text(kFields, kVelocity, "1234.5"));
        EXPECT_TRUE(t::click_button(kFields, 1));
    });
    WDialogShow(-1, -1, kVelocity, DIALOG_MODAL);
    EXPECT_EQ(WInfoDialog(1), 1);
    float v = 0.0f;
    WDialogGetReal(kVelocity, v);
    EXPECT_FLOAT_EQ(v, 1234.5f);

    t::answer_dialog(kFields, 2, [] { EXPECT_EQ(t::dialog_field(kFields, kVelocity).text, "1234.5"); });
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_EQ(WInfoDialog(1), 2);
    WDialogGetReal(kVelocity, v);
    EXPECT_FLOAT_EQ(v, 1234.5f);
}

TEST_F(DialogShow, ModelessAndSemiModelessReturnAtOnce) {
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    WDialogLoad(kFields);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    EXPECT_TRUE(t::dialog_visible(kFields));
    EXPECT_FALSE(t::dialog_blocks_input(kFields));
    WDialogLoad(kGrid);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    EXPECT_TRUE(t::dialog_blocks_input(kGrid));
    drain_messages();

    // The close box and Esc ask with button 0; the dialog stays up.
    ASSERT_TRUE(t::press_dialog_close_box(kGrid));
    ASSERT_TRUE(t::press_escape(kFields));
    ASSERT_TRUE(t::click_button(kGrid, 2));
    auto msgs = drain_messages();
    ASSERT_EQ(msgs.size(), 3u);
    const std::pair<int, int> expected[] = {{kGrid, 0}, {kFields, 0}, {kGrid, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(msgs[i].first, MSG_PUSH_BUTTON);
        EXPECT_EQ(msgs[i].second.win, expected[i].first);
        EXPECT_EQ(msgs[i].second.value1, expected[i].second);
    }
    EXPECT_TRUE(t::dialog_visible(kGrid));
    EXPECT_TRUE(t::dialog_visible(kFields));

    // Other windows still resize under a semi-modeless dialog.
    t::user_resize(0, 700, 500);
    msgs = drain_messages();
    bool resized = false;
    for (const auto& [type, m] : msgs) resized = resized || (type == MSG_RESIZE && m.win == 0);
    EXPECT_TRUE(resized);

    // A modal dialog over it; afterwards the semi-modeless one is selected again.
    WDialogLoad(kTabs);
    t::answer_dialog(kTabs, 2);
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_EQ(t::current_dialog(), kTabs);
    EXPECT_TRUE(t::dialog_visible(kGrid));
    WDialogSelect(kGrid);
    WDialogHide();
    EXPECT_FALSE(t::dialog_visible(kGrid));
    EXPECT_FALSE(t::dialog_blocks_input(kGrid));
    WDialogShow(-1, -1, 0, 7);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

TEST_F(DialogShow, TitleAndPlace) {
    WDialogLoad(kFields);
    WDialogTitle("Shot Header Editor [LINE1.SG2]   ");
    EXPECT_EQ(t::dialog_title(kFields), "Shot Header Editor [LINE1.SG2]");
    fill_ranges();
    WDialogShow(120, 80, 0, DIALOG_MODELESS);
    EXPECT_EQ(WInfoDialog(6), 120);
    EXPECT_EQ(WInfoDialog(7), 80);
    WDialogHide();
    // The kit's default place is over the owner.
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    EXPECT_GT(WInfoDialog(6), 100);
    EXPECT_LT(WInfoDialog(6), 900);
    EXPECT_GT(WInfoDialog(7), 100 - 50);
    t::answer_dialog(kFields, 1);
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_EQ(t::modal_log().back().title, "Shot Header Editor [LINE1.SG2]");
    EXPECT_EQ(WInfoDialog(5), 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

// The current dialog stays current across unrelated calls.
TEST_F(DialogShow, CurrentDialogSurvivesUnrelatedCalls) {
    int child = -1;
    WindowOpenChild(child, WIN_FLAGS_CHILD, -1, -1, 400, 300, "Child");
    WDialogLoad(kFields);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WindowSelect(0);
    WindowStatusBarParts(2, std::vector<int>{1, 1}.data());
    WindowOutStatusBar(1, "Working");
    WindowSelect(kFields);  // a dialog instance is no window: ignored
    WindowClear();
    t::answer_message_box(MB_RESULT_OK);
    WMessageBox(MB_OK, MB_ICON_INFORMATION, 1, "Done", "Kestrane Library Message");
    t::answer_cancel();
    std::string name;
    WSelectFile("Any|*.*|", FILE_OPEN, name, "Open");
    EXPECT_EQ(t::current_dialog(), kFields);
    WDialogPutString(kName, "still");
    std::string s;
    WDialogGetString(kName, s);
    EXPECT_EQ(s, "still");
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

}  // namespace

// Lines held back by the plotter (IGrDeferredDrawing) are handed over at the
// entry of the next call; when they fail (their window has gone), that is
// not the failure of the call that handed them over: its check reads only
// what it did itself.
int held_back_runs = 0;
void held_back_drawing() {
    ++held_back_runs;
    IGrMoveTo(0.5f, 0.5f);
}

TEST(HeldBackDrawing, ItsFailureIsNotTheErrorOfTheCallThatHandsItOver) {
    t::start();  // no window is open: the held-back move fails
    WDialogLoad(kFields);
    ASSERT_EQ(InfoError(1), KIT_ERR_NONE);
    held_back_runs = 0;
    IGrDeferredDrawing(&held_back_drawing);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    IGrDeferredDrawing(nullptr);
    EXPECT_EQ(held_back_runs, 1);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    EXPECT_TRUE(t::dialog_visible(kFields));
    WDialogHide();
    WDialogUnload();
}
