// The Create Spread wizard page driven through the harness: which buttons it
// shows checked and greyed, what Next hands back, Cancel, and the close box.

#include "dialogs/import_format_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {

namespace t = tv::testing;

class ImportFormatPage : public ::testing::Test {
  protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
    // The checked format button (its identifier) of the shown page.
    static int checked_format() {
        for (int id : tv::kImportFormatButtons)
            if (t::dialog_field(tv::kImportFormatDialog, id).value == 1) return id;
        return 0;
    }
};

TEST_F(ImportFormatPage, ShowsTheChoiceAndHandsBackTheButtonPosition) {
    struct Case {
        int choice;
        std::string units;
        std::vector<int> greyed;
        int shown_button;
        int shown_unit;
        int click;  // 0: keep what is shown
        int click_unit;
        int choice_after;
        std::string units_after;
    };
    const Case cases[] = {
        {0, "(m)", {4}, 1209, 1127, 0, 0, 1, "(m)"},
        {-3, "(ft)    ", {4}, 1209, 1128, 0, 0, 1, "(ft)"},
        {2, "(m)", {4}, 1213, 1127, 0, 0, 2, "(m)"},
        {9, "(m)", {4}, 1353, 1127, 0, 1128, 6, "(ft)"},
        // A greyed button does not take the click.
        {4, "(ft)", {3, 4, 5}, 1209, 1128, 1212, 1127, 1, "(m)"},
        {3, "(m)", {3, 4, 5}, 1209, 1127, 1213, 0, 2, "(m)"},
        {5, "(m)", {3, 4, 5}, 1209, 1127, 1353, 0, 6, "(m)"},
        {1, "(m)", {4}, 1209, 1127, 1210, 0, 3, "(m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        int choice = c.choice;
        int page = 1;
        std::string units = c.units;
        int shown = 0, shown_unit = 0;
        std::vector<int> states;
        std::string title;
        t::answer_dialog(tv::kImportFormatDialog, 1, [&] {
            title = t::dialog_title(tv::kImportFormatDialog);
            shown = checked_format();
            shown_unit = t::dialog_field(tv::kImportFormatDialog, 1128).value == 1 ? 1128 : 1127;
            for (int id : tv::kImportFormatButtons)
                states.push_back(t::dialog_field(tv::kImportFormatDialog, id).state);
            if (c.click) t::click_button(tv::kImportFormatDialog, c.click);
            if (c.click_unit) t::click_button(tv::kImportFormatDialog, c.click_unit);
        });
        int status = 9;
        INFORMAT(choice, page, units, status, c.greyed);
        EXPECT_EQ(title, "Create Spread Wizard: Select Data Import Format");
        EXPECT_EQ(shown, c.shown_button);
        EXPECT_EQ(shown_unit, c.shown_unit);
        for (int k = 1; k <= 6; ++k) {
            const bool greyed =
                std::find(c.greyed.begin(), c.greyed.end(), k) != c.greyed.end();
            EXPECT_EQ(states[k - 1], greyed ? FIELD_DISABLED : FIELD_ENABLED) << k;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(choice, c.choice_after);
        EXPECT_EQ(units, c.units_after);
        EXPECT_EQ(page, 2);
    }
}

TEST_F(ImportFormatPage, CancelChangesNothingAndTheCloseBoxShowsThePageAgain) {
    int choice = 6, page = 3;
    std::string units = "(ft)";
    const int greyed[] = {4};
    t::answer_dialog(tv::kImportFormatDialog, 2, [] {
        t::click_button(tv::kImportFormatDialog, 1209);
        t::click_button(tv::kImportFormatDialog, 1127);
    });
    int status = 0;
    INFORMAT(choice, page, units, status, greyed);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(choice, 6);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(units, "(ft)");

    t::answer_dialog(tv::kImportFormatDialog, 0);
    t::answer_dialog(tv::kImportFormatDialog, 0);
    t::answer_dialog(tv::kImportFormatDialog, 1);
    INFORMAT(choice, page, units, status, greyed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(choice, 6);
    EXPECT_EQ(page, 4);
    EXPECT_FALSE(t::dialog_loaded(tv::kImportFormatDialog));
}

}  // namespace
