// The one-record pick file's options dialog (129): its fields through OK,
// and its dead-trace text under the same rule as the pick export's dialog
// (which the pick export's own tests drive through the menus).
#include "dialogs/pick_export_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {

namespace t = tv::testing;
using namespace tv;

class PickOutDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        reset_pick_out_options();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        reset_pick_out_options();
        WindowClose();
    }
};

// A text a GRM file would read as a time is refused with the dialog back as
// the user left it, and Cancel then keeps every option; a word is stored
// with the other fields.
TEST_F(PickOutDialog, RefusesADeadTraceTextThatReadsAsATime) {
    const auto fill = [](const char* text) {
        return [text] {
            WDialogPutRadioButton(kColumnsFirst + 2);
            WDialogPutRadioButton(kDeadTraces);
            WDialogPutString(kDeadText, text);
            WDialogPutCheckBox(kCommas, 1);
            WDialogPutRadioButton(kPositionFirst + 1);
        };
    };
    t::answer_dialog(kPickOutDialog, 1, fill("12.5"));
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(kPickOutDialog, 2, [] {
        EXPECT_EQ(t::dialog_field(kPickOutDialog, kDeadText).text, "12.5");
        EXPECT_EQ(t::dialog_field(kPickOutDialog, kCommas).value, 1);
    });
    int status = 9;
    PICKOUTDLG(status);
    EXPECT_EQ(status, -1);
    ASSERT_FALSE(t::modal_log().empty());
    EXPECT_EQ(t::modal_log()[1].text, kDeadTextRefused);
    const PICKOUTOPTS start;
    EXPECT_EQ(pick_out_options.columns, start.columns);
    EXPECT_EQ(pick_out_options.dead_traces, start.dead_traces);
    EXPECT_EQ(pick_out_options.dead_text, start.dead_text);
    EXPECT_EQ(pick_out_options.commas, start.commas);
    EXPECT_EQ(pick_out_options.position_kind, start.position_kind);

    t::answer_dialog(kPickOutDialog, 1, fill("NONE"));
    PICKOUTDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pick_out_options.columns, 3);
    EXPECT_EQ(pick_out_options.dead_traces, 2);
    EXPECT_EQ(pick_out_options.dead_text, "NONE    ");
    EXPECT_TRUE(pick_out_options.commas);
    EXPECT_EQ(pick_out_options.position_kind, 2);
}

}  // namespace
