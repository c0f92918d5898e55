// The range check of OK and validating buttons: the message, the dialog
// staying up with the focus on the field, the buttons never blocked, run-time
// ranges, tab pages and grid columns.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"

namespace {
namespace t = tv::testing;

constexpr int kFields = 901, kGrids = 902, kTabs = 903;
constexpr int kName = 3003, kCount = 3006, kLayers = 3007, kVelocity = 3008, kNoise = 3010;
constexpr int kApply = 3021, kRepick = 3022, kGrid = 3101;

// The push-button messages of the dialog among those queued; `last` gets the last button.
int pushes(int instance, int& last) {
    int n = 0;
    for (const auto& [type, m] : tv::test::drain_messages())
        if (type == MSG_PUSH_BUTTON && m.win == instance) {
            ++n;
            last = m.value1;
        }
    return n;
}

class DialogValidation : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WDialogLoad(kFields);
        WDialogPutInteger(kCount, 10);
        WDialogPutInteger(kLayers, 3);
        WDialogPutReal(kVelocity, 1500.0f);
        WDialogPutReal(kNoise, 5.0f);
    }
    void TearDown() override { WindowClose(); }
};

TEST_F(DialogValidation, OkChecksEveryRangedField) {
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    struct Case {
        int field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {kCount, "0", "Value must be between 1 and 100"},
        {kCount, "101", "Value must be between 1 and 100"},
        {kCount, "abc", "Please enter a number"},
        {kCount, "  ", "Please enter a number"},
        {kCount, "1,5", "Please enter a number with a point as the decimal sign"},
        {kLayers, "1", "Value must be at least 2"},
        {kVelocity, "1500,5", "Please enter a number with a point as the decimal sign"},
        {kVelocity, "5000.5", "Value must be between 0 and 5000"},
        {kVelocity, "1e4", "Value must be between 0 and 5000"},
        {kVelocity, "Unknown", "Please enter a number"},
        {kNoise, "-0.01", "Value must be between 0 and 100"},
    };
    int last = 0;
    pushes(kFields, last);
    for (const Case& c : cases) {
        std::string before;
        WDialogGetString(c.field, before);
        ASSERT_TRUE(t::type_text(kFields, c.field, c.typed));
        ASSERT_TRUE(t::focus_field(kFields, kName));
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(t::click_button(kFields, 1));
        const t::ModalRequest& r = t::modal_log().back();
        EXPECT_EQ(r.kind, t::ModalRequest::Kind::MessageBox);
        EXPECT_EQ(r.text, c.message) << c.typed;
        EXPECT_EQ(r.title, "Kit Test Fields");
        EXPECT_EQ(r.icon, MB_ICON_EXCLAMATION);
        EXPECT_EQ(pushes(kFields, last), 0) << "no push-button message after a failed check";
        EXPECT_TRUE(t::dialog_visible(kFields));
        EXPECT_TRUE(t::dialog_field(kFields, c.field).focused) << c.typed;
        // The typed text is left for the user to mend.
        EXPECT_EQ(t::dialog_field(kFields, c.field).text, c.typed);
        WDialogPutString(c.field, before);
    }
    // Valid values pass.
    ASSERT_TRUE(t::click_button(kFields, 1));
    EXPECT_EQ(pushes(kFields, last), 1);
    EXPECT_EQ(last, 1);
}

// The unknown text the program put passes while it stands; a field the user
// typed it into, or changed, is checked as typed; any other text the
// program put is checked too.
TEST_F(DialogValidation, AnUnknownValueTheProgramPutPassesWhileItStands) {
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    struct Case {
        int field;
        const char* put;    // what the program puts
        const char* typed;  // then what the user types (nullptr: nothing)
        const char* message;  // "" when OK passes
    };
    const Case cases[] = {
        {kVelocity, DIALOG_UNKNOWN_TEXT, nullptr, ""},
        {kCount, DIALOG_UNKNOWN_TEXT, nullptr, ""},
        {kLayers, DIALOG_UNKNOWN_TEXT, nullptr, ""},
        {kNoise, DIALOG_UNKNOWN_TEXT, nullptr, ""},
        {kVelocity, DIALOG_UNKNOWN_TEXT, "Unknown ", "Please enter a number"},
        {kVelocity, DIALOG_UNKNOWN_TEXT, "unknown", "Please enter a number"},
        {kVelocity, DIALOG_UNKNOWN_TEXT, "6000", "Value must be between 0 and 5000"},
        {kVelocity, "1500", "Unknown", "Please enter a number"},
        {kVelocity, "n/a", nullptr, "Please enter a number"},
        {kVelocity, "Unknown value", nullptr, "Please enter a number"},
    };
    int last = 0;
    pushes(kFields, last);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.put) + " / " + (c.typed ? c.typed : "(nothing typed)"));
        std::string before;
        WDialogGetString(c.field, before);
        WDialogPutString(c.field, c.put);
        if (c.typed) {
            ASSERT_TRUE(t::type_text(kFields, c.field, c.typed));
        }
        const std::size_t asked = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(t::click_button(kFields, 1));
        // The answer is left for a check that passed.
        EXPECT_EQ(t::drop_responders(), *c.message ? 0 : 1);
        if (*c.message) {
            ASSERT_EQ(t::modal_log().size(), asked + 1);
            EXPECT_EQ(t::modal_log().back().text, c.message);
            EXPECT_EQ(pushes(kFields, last), 0);
            EXPECT_TRUE(t::dialog_field(kFields, c.field).focused);
        } else {
            EXPECT_EQ(t::modal_log().size(), asked);
            EXPECT_EQ(pushes(kFields, last), 1);
            // The field reads as it always did: no number (the program
            // keeps the value it showed as unknown).
            if (c.field == kVelocity) {
                float value = -1.0f;
                WDialogGetReal(c.field, value);
                EXPECT_EQ(value, 0.0f);
            }
        }
        WDialogPutString(c.field, before);
    }
}

TEST_F(DialogValidation, WhichButtonsCheckAndWhichNever) {
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WDialogPutInteger(kCount, 0);
    int last = 0;
    pushes(kFields, last);
    // Apply and Cancel pass whatever is typed; "Repick Now" checks like OK.
    for (int button : {kApply, 2}) {
        ASSERT_TRUE(t::click_button(kFields, button));
        EXPECT_EQ(pushes(kFields, last), 1);
        EXPECT_EQ(last, button);
    }
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::click_button(kFields, kRepick));
    EXPECT_EQ(pushes(kFields, last), 0);
    EXPECT_EQ(t::pending_responders(), 0);
    // A field the user cannot change is not checked.
    WDialogFieldState(kCount, FIELD_DISABLED);
    ASSERT_TRUE(t::click_button(kFields, 1));
    EXPECT_EQ(pushes(kFields, last), 1);
    EXPECT_EQ(last, 1);
    // A run-time range replaces the table's.
    WDialogFieldState(kCount, FIELD_ENABLED);
    WDialogRangeInteger(kCount, -5, 0);
    WDialogRangeReal(kVelocity, 0.8f, 0.999f);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::click_button(kFields, 1));
    EXPECT_EQ(t::modal_log().back().text, "Value must be between 0.8 and 0.999");
    WDialogPutReal(kVelocity, 0.9f);
    ASSERT_TRUE(t::click_button(kFields, 1));
    EXPECT_EQ(pushes(kFields, last), 1);
}

// A modal dialog stays up after a failed check and takes the next press.
TEST_F(DialogValidation, ModalDialogStaysUntilTheValuesPass) {
    WDialogPutInteger(kLayers, 1);
    t::answer_message_box(MB_RESULT_OK);  // a result of the previous message box
    WMessageBox(MB_OK, MB_ICON_INFORMATION, 1, "before", "t");
    t::answer_dialog(kFields, 1);
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(kFields, 1, [] { WDialogPutInteger(kLayers, 2); });
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_EQ(WInfoDialog(1), 1);
    EXPECT_EQ(WInfoDialog(4), MB_RESULT_OK) << "the check's message is not the program's box";
    EXPECT_EQ(t::pending_responders(), 0);
    const auto& log = t::modal_log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].text, "Value must be at least 2");
    int layers = 0;
    WDialogGetInteger(kLayers, layers);
    EXPECT_EQ(layers, 2);
}

TEST_F(DialogValidation, TabPagesAndGridColumns) {
    // A page's field: its page shows, the field takes the focus.
    WDialogLoad(kTabs);
    WDialogSelect(904);
    WDialogPutReal(3202, 50.0f);
    WDialogSelect(905);
    WDialogPutReal(3202, 12.0f);  // range 5..10 on this page
    WDialogSelect(kTabs);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::click_button(kTabs, 1));
    EXPECT_EQ(t::modal_log().back().text, "Value must be between 5 and 10");
    int page = 0;
    WDialogGetTab(3201, page);
    EXPECT_EQ(page, 905);
    EXPECT_TRUE(t::dialog_field(kTabs, 3202, 905).focused);
    EXPECT_FALSE(t::dialog_field(kTabs, 3202, 904).focused);

    // Filled cells of ranged grid columns; empty cells pass.
    WDialogLoad(kGrids);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    int last = 0;
    pushes(kGrids, last);
    ASSERT_TRUE(t::click_button(kGrids, 1));
    EXPECT_EQ(pushes(kGrids, last), 1) << "an empty grid passes";
    WGridPutCellReal(kGrid, 3, 4, -1.0f);  // "Depth", range 0 upwards
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::click_button(kGrids, 1));
    EXPECT_EQ(t::modal_log().back().text, "Value must be at least 0");
    EXPECT_EQ(WInfoGrid(kGrid, 1), 3);
    EXPECT_EQ(WInfoGrid(kGrid, 2), 4);
    WGridClearCell(kGrid, 3, 4);
    WGridPutCellInteger(kGrid, 7, 2, 9);  // "Layer", an integer-spin column of 0..5
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::click_button(kGrids, 1));
    EXPECT_EQ(t::modal_log().back().text, "Value must be between 0 and 5");
    WGridRangeInteger(kGrid, 7, 0, 10);
    ASSERT_TRUE(t::click_button(kGrids, 1));
    EXPECT_EQ(pushes(kGrids, last), 1);
    // A read-only column is not checked.
    WGridRangeInteger(kGrid, 7, 0, 1);
    WGridState(kGrid, 7, FIELD_READ_ONLY);
    ASSERT_TRUE(t::click_button(kGrids, 1));
    EXPECT_EQ(pushes(kGrids, last), 1);
}

// A field or grid column without a range takes no text the user typed that
// is no number (the read would give the empty value, 0, without a word);
// an empty one passes, and so does whatever the program put itself.
TEST_F(DialogValidation, UnrangedFieldsAndColumnsRefuseTypedTextThatIsNoNumber) {
    constexpr int kPlainReal = 3009, kValueColumn = 2;
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    struct Case {
        const char* put;    // what the program puts (nullptr: nothing)
        const char* typed;  // then what the user types (nullptr: nothing)
        const char* message;  // nullptr: taken
    };
    const char* const no_number = DIALOG_ENTER_NUMBER;
    const char* const comma = DIALOG_DECIMAL_POINT;  // a comma is no decimal sign
    const Case cases[] = {
        {nullptr, "abc", no_number},   {nullptr, "1,5", comma},         {"2.5", "12,5", comma},
        {"2.5", "2.5x", no_number},    {nullptr, "", nullptr},          {"2.5", "", nullptr},
        {nullptr, "-1.5E3", nullptr},  {"******", nullptr, nullptr},    {"Unknown", nullptr, nullptr},
    };
    int last = 0;
    pushes(kFields, last);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.put ? c.put : "(nothing put)") + " / " + (c.typed ? c.typed : "(nothing typed)"));
        WDialogPutString(kPlainReal, c.put ? c.put : "");
        if (c.typed) {
            ASSERT_TRUE(t::type_text(kFields, kPlainReal, c.typed));
        }
        const std::size_t asked = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(t::click_button(kFields, 1));
        EXPECT_EQ(t::drop_responders(), c.message ? 0 : 1);
        if (c.message) {
            ASSERT_EQ(t::modal_log().size(), asked + 1);
            EXPECT_EQ(t::modal_log().back().text, c.message);
            EXPECT_EQ(pushes(kFields, last), 0);
            EXPECT_TRUE(t::dialog_field(kFields, kPlainReal).focused);
        } else {
            EXPECT_EQ(t::modal_log().size(), asked);
            EXPECT_EQ(pushes(kFields, last), 1);
        }
    }

    WDialogLoad(kGrids);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    pushes(kGrids, last);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("grid: ") + (c.put ? c.put : "(nothing put)") + " / " +
                     (c.typed ? c.typed : "(nothing typed)"));
        if (c.put) WGridPutCellString(kGrid, kValueColumn, 3, c.put);
        else WGridClearCell(kGrid, kValueColumn, 3);
        if (c.typed) {
            ASSERT_TRUE(t::type_grid_cell(kGrids, kGrid, kValueColumn, 3, c.typed));
        }
        const std::size_t asked = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(t::click_button(kGrids, 1));
        EXPECT_EQ(t::drop_responders(), c.message ? 0 : 1);
        if (c.message) {
            ASSERT_EQ(t::modal_log().size(), asked + 1);
            EXPECT_EQ(t::modal_log().back().text, c.message);
            EXPECT_EQ(pushes(kGrids, last), 0);
            EXPECT_EQ(WInfoGrid(kGrid, 1), kValueColumn);
            EXPECT_EQ(WInfoGrid(kGrid, 2), 3);
        } else {
            EXPECT_EQ(t::modal_log().size(), asked);
            EXPECT_EQ(pushes(kGrids, last), 1);
        }
    }
}

}  // namespace
