// The Create Spread wizard page driven through the harness: which buttons it
// shows checked and greyed, what Next hands back, and the ways to cancel it.

#include "dialogs/import_format_dialog.h"

#include <gtest/gtest.h>

#include <functional>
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
        INFORMAT(choice, page, units, status, c.greyed, true);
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

// Cancel, Escape and the close box each end the page at once with status -1
// and change nothing, whatever was clicked on it.
TEST_F(ImportFormatPage, CancelEscapeAndTheCloseBoxChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Cancel", [] { t::click_button(tv::kImportFormatDialog, 2); }},
        {"Escape", [] { t::press_escape(tv::kImportFormatDialog); }},
        {"close box", [] { t::press_dialog_close_box(tv::kImportFormatDialog); }},
    };
    const int greyed[] = {4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int choice = 6, page = 3;
        std::string units = "(ft)";
        const std::size_t asked = t::modal_log().size();
        t::answer_dialog(tv::kImportFormatDialog, 1, [&] {
            t::click_button(tv::kImportFormatDialog, 1209);
            t::click_button(tv::kImportFormatDialog, 1127);
            c.leave();
        });
        int status = 0;
        INFORMAT(choice, page, units, status, greyed, true);
        EXPECT_EQ(t::modal_log().size(), asked + 1);  // shown once
        EXPECT_EQ(status, -1);
        EXPECT_EQ(choice, 6);
        EXPECT_EQ(page, 3);
        EXPECT_EQ(units, "(ft)");
        EXPECT_FALSE(t::dialog_loaded(tv::kImportFormatDialog));
    }
}

// The page opened for Append is titled as that command.
TEST_F(ImportFormatPage, AppendTitlesThePageAsItsCommand) {
    for (bool create : {true, false}) {
        int choice = 1, page = 1, status = 0;
        std::string units = "(m)";
        std::string title;
        t::answer_dialog(tv::kImportFormatDialog, 1,
                         [&] { title = t::dialog_title(tv::kImportFormatDialog); });
        INFORMAT(choice, page, units, status, {}, create);
        EXPECT_EQ(title, create ? "Create Spread Wizard: Select Data Import Format"
                                : "Append Data to Current Spread: Select Data Import Format");
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
