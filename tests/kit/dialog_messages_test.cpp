// The messages the user's actions in a dialog become: focus moves, the
// focus move before a push button, value changes of non-text fields, text
// reported when the field is left or Enter is pressed, grid cells; and
// nothing from the program's own calls.
#include <gtest/gtest.h>

#include <tuple>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"

namespace {
namespace t = tv::testing;

constexpr int kFields = 901, kGrids = 902;
constexpr int kName = 3003, kLong = 3023, kCount = 3006, kLayers = 3007, kVelocity = 3008;
constexpr int kUsePower = 3011, kSecond = 3015, kColour = 3018, kTrack = 3019, kApply = 3021;
constexpr int kGrid = 3101, kPositions = 3102;

// type, value1 .. value4 of one message of the dialog.
using Msg = std::tuple<int, int, int, int, int>;

// The dialog messages among those queued (the windows' own left out).
std::vector<Msg> drain(int instance) {
    std::vector<Msg> out;
    for (const auto& [type, m] : tv::test::drain_messages()) {
        if (type != MSG_FIELD_CHANGED && type != MSG_PUSH_BUTTON) continue;
        EXPECT_EQ(m.win, instance);
        out.emplace_back(type, m.value1, m.value2, m.value3, m.value4);
    }
    return out;
}

Msg change(int left, int entered, int column = 0, int row = 0) {
    return {MSG_FIELD_CHANGED, left, entered, column, row};
}
Msg push(int button) { return {MSG_PUSH_BUTTON, button, 0, 0, 0}; }

class DialogMessages : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WMessageEnable(MSG_FIELD_CHANGED, 1);
    }
    void TearDown() override { WindowClose(); }

    void show(int dialog) {
        WDialogLoad(dialog);
        if (dialog == kFields) {
            WDialogPutInteger(kCount, 10);
            WDialogPutInteger(kLayers, 3);
            WDialogPutReal(kVelocity, 1500.0f);
            WDialogPutReal(3010, 5.0f);
        }
        WDialogShow(-1, -1, kName, DIALOG_SEMIMODELESS);
        drain(dialog);
    }
};

TEST_F(DialogMessages, FocusMovesAndTheMoveBeforeAPushButton) {
    show(kFields);
    ASSERT_TRUE(t::focus_field(kFields, kLong));
    ASSERT_TRUE(t::type_text(kFields, kLong, "typed"));  // no message per keystroke
    ASSERT_TRUE(t::focus_field(kFields, kVelocity));     // the text is reported as the field is left
    ASSERT_TRUE(t::click_button(kFields, kApply));       // the move to the button comes first
    ASSERT_TRUE(t::click_button(kFields, kApply));       // the focus is there already
    ASSERT_TRUE(t::focus_field(kFields, kName));
    EXPECT_EQ(drain(kFields), (std::vector<Msg>{change(kName, kLong), change(kLong, kVelocity),
                                                change(kVelocity, kApply), push(kApply), push(kApply),
                                                change(kApply, kName)}));
}

TEST_F(DialogMessages, ValueChangesOfNonTextFields) {
    show(kFields);
    const std::string colours[] = {"Red", "Green"};
    WDialogPutMenu(kColour, colours, 2, 1);
    drain(kFields);
    struct Case {
        const char* what;
        std::function<bool()> act;
        std::vector<Msg> messages;
    };
    const Case cases[] = {
        {"check box", [] { return t::click_button(kFields, kUsePower); },
         {change(kName, kUsePower), change(kUsePower, kUsePower)}},
        {"radio button", [] { return t::click_button(kFields, kSecond); },
         {change(kUsePower, kSecond), change(kSecond, kSecond)}},
        {"drop-down choice", [] { return t::choose_entry(kFields, kColour, 2); },
         {change(kSecond, kColour), change(kColour, kColour)}},
        {"track-bar moves", [] { return t::move_track_bar(kFields, kTrack, 10) && t::move_track_bar(kFields, kTrack, 20); },
         {change(kColour, kTrack), change(kTrack, kTrack), change(kTrack, kTrack)}},
        {"spin arrow", [] { return t::step_spin(kFields, kLayers, 1); },
         {change(kTrack, kLayers), change(kLayers, kLayers)}},
        {"Enter in a text field, then the default button", [] { return t::press_enter(kFields, kLong); },
         {change(kLayers, kLong), change(kLong, kLong), change(kLong, 1), push(1)}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.act()) << c.what;
        EXPECT_EQ(drain(kFields), c.messages) << c.what;
    }
    int position = 0;
    WDialogGetTrackBar(kTrack, position);
    EXPECT_EQ(position, 20);
}

TEST_F(DialogMessages, GridCellsReportColumnAndRow) {
    show(kGrids);  // the first grid holds the focus from the show
    ASSERT_TRUE(t::click_grid_cell(kGrids, kGrid, 2, 3));
    ASSERT_TRUE(t::click_grid_cell(kGrids, kGrid, 4, 3));
    ASSERT_TRUE(t::type_grid_cell(kGrids, kGrid, 4, 5, "shot"));  // typing itself sends nothing
    ASSERT_TRUE(t::click_grid_cell(kGrids, kPositions, 2, 1));
    ASSERT_TRUE(t::click_button(kGrids, 2));
    EXPECT_EQ(drain(kGrids), (std::vector<Msg>{
                                 change(kGrid, kGrid, 2, 3), change(kGrid, kGrid, 4, 3),
                                 change(kGrid, kGrid, 4, 5),
                                 change(kGrid, kPositions, 0, 0),  // entered, no cell current yet
                                 change(kPositions, kPositions, 2, 1), change(kPositions, 2), push(2)}));
    EXPECT_EQ(WInfoGrid(kGrid, 1), 4);
    EXPECT_EQ(WInfoGrid(kGrid, 2), 5);
    std::string s;
    WGridGetCellString(kGrid, 4, 5, s);
    EXPECT_EQ(s, "shot");
}

TEST_F(DialogMessages, ProgramCallsSendNothing) {
    show(kFields);
    WDialogPutString(kName, "x");
    WDialogPutCheckBox(kUsePower, 1);
    WDialogPutRadioButton(kSecond);
    WDialogPutTrackBar(kTrack, 55);
    WDialogSetField(kVelocity);
    WDialogSetField(kApply);
    WDialogHide();
    WDialogShow(-1, -1, kLong, DIALOG_SEMIMODELESS);
    WDialogLoad(kGrids);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    WGridRows(kGrid, 20);
    WGridSetCell(kGrid, 2, 15);
    EXPECT_EQ(t::pending_messages(), 0);
    EXPECT_EQ(WInfoGrid(kGrid, 2), 15);
    // The next move of the user starts from where the program put the focus.
    ASSERT_TRUE(t::click_grid_cell(kGrids, kGrid, 3, 15));
    EXPECT_EQ(drain(kGrids), (std::vector<Msg>{change(kGrid, kGrid, 3, 15)}));
}

// A program's own loop over a semi-modeless dialog, driven by posted
// messages as the dialog would send them.
TEST_F(DialogMessages, PostedMessagesDriveAProgramsLoop) {
    show(kFields);
    t::post_field_change(kFields, kName, kVelocity);
    t::post_field_change(kGrids, kGrid, kGrid, 3, 7);
    t::post_push_button(kFields, kApply);
    t::post_push_button(kFields, 0);
    std::vector<std::tuple<int, int, int, int, int, int>> seen;
    for (;;) {
        int type = 0;
        WinMessage m;
        WMessage(type, m);
        seen.emplace_back(type, m.win, m.value1, m.value2, m.value3, m.value4);
        if (type == MSG_PUSH_BUTTON && m.value1 == 0) break;
    }
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int, int, int, int>>{
                        {MSG_FIELD_CHANGED, kFields, kName, kVelocity, 0, 0},
                        {MSG_FIELD_CHANGED, kGrids, kGrid, kGrid, 3, 7},
                        {MSG_PUSH_BUTTON, kFields, kApply, 0, 0, 0},
                        {MSG_PUSH_BUTTON, kFields, 0, 0, 0, 0}}));
}

}  // namespace
