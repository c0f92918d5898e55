// The Travel Time Editor opened from the GRM window's portion window, through
// the running program: GRM Interpretation from the main window's menu, a
// click on a GRM segment opens the pair window, a click on one of its
// travel-time points the portion window, and a click on a portion point of a
// shot without a trace file opens the editor on that shot's copy. A click on
// a GRM segment then closes the portion window. A time typed and taken with
// OK reaches the spread's shot; OK with nothing typed, and Cancel after
// typing, leave the spread, its saved flag and the window's change flag as
// they were.

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/travel_time_editors.h"
#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kAnalysisDialog = 204, kFitDialog = 153, kConfirm = 182;
constexpr float kTypedTime = 12.5f;  // typed into the first row's time

using GrmPortionEdit = GrmProgramTest;

TEST_F(GrmPortionEdit, AnEditOfAShotWithoutTracesReachesTheSpreadOnlyWhenSomethingWasEdited) {
    struct Case {
        const char* what;
        bool type;    // a time typed into row 1
        int button;   // the editor's OK (1) or Cancel (2)
        bool edited;  // the spread's shot takes the time
    } cases[] = {
        {"typed, OK", true, 1, true},
        {"nothing typed, OK", false, 1, false},
        {"typed, Cancel", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open_project(write_spread(earth_a(), "edit", true));
        // No shot has traces: a click on a portion point opens the editor.
        for (SHOTTIMES& sh : pick_file.SHOTS) sh.SRFILE.clear();
        choose(kCmdEstimateLayerAssignments);
        choose(kCmdEstimateReciprocalTimes);
        ASSERT_TRUE(pick_file.LRECIP);
        answer_grm_start();

        GrmState& s = grm_state();
        std::vector<std::vector<float>> times_before;
        bool saved_before = false;
        int spread_shot = 0, editor_openings = 0;
        int step = 0;
        bool checked = false;
        t::set_idle_handler([&] {
            if (step < 2) {
                to_portion_traces(step++);
                return;
            }
            switch (step++) {
            case 2:
                times_before.clear();
                for (const SHOTTIMES& sh : pick_file.SHOTS) times_before.push_back(sh.TRTIMES);
                saved_before = pick_file.LSAVED;
                ASSERT_TRUE(s.LNOCHANGE);
                // The editor on the clicked shot; the run's own dialogs as
                // before.
                set_dialog_idle_hook([&](int dialog) {
                    if (dialog != kTravelTimeEditor) {
                        t::post_push_button(dialog, dialog == kAnalysisDialog || dialog == kFitDialog ? 1 : 0);
                        return;
                    }
                    ++editor_openings;
                    if (c.type) {
                        EXPECT_TRUE(t::type_grid_cell(dialog, kTravelTimeGrid, 5, 1, "12.5"));
                    }
                    EXPECT_TRUE(t::click_button(dialog, c.button));
                });
                show_portion_traces();
                return;
            case 3: {
                ASSERT_EQ(editor_openings, 1) << "the editor did not open once";
                ASSERT_GT(s.ISHOTHIT, 0);
                spread_shot = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTHIT - 1)].IORIGSHOT;
                ASSERT_GE(spread_shot, 1);
                // A click on a GRM segment closes the portion window.
                click(0, segment_point());
                return;
            }
            case 4: {
                EXPECT_FALSE(window_open(s.IPORTWINDOW));
                const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(spread_shot - 1)];
                if (c.edited) {
                    EXPECT_EQ(shot.TRTIMES[0], kTypedTime) << "the edit was lost";
                    for (std::size_t g = 1; g < shot.TRTIMES.size(); ++g)
                        EXPECT_EQ(shot.TRTIMES[g], times_before[static_cast<std::size_t>(spread_shot - 1)][g]) << g;
                    EXPECT_FALSE(pick_file.LSAVED);
                    EXPECT_FALSE(s.LNOCHANGE);
                    EXPECT_TRUE(t::menu_item_state(0, kCmdGrmRefresh).enabled);
                } else {
                    std::vector<std::vector<float>> times;
                    for (const SHOTTIMES& sh : pick_file.SHOTS) times.push_back(sh.TRTIMES);
                    EXPECT_EQ(times, times_before) << "the spread's travel times changed";
                    EXPECT_EQ(pick_file.LSAVED, saved_before);
                    EXPECT_TRUE(s.LNOCHANGE);
                    EXPECT_FALSE(t::menu_item_state(0, kCmdGrmRefresh).enabled);
                }
                checked = true;
                // Close: the composite question, and the change question
                // after an edit; leave without a composite section.
                t::answer_dialog(kConfirm, 1);
                if (c.edited) t::answer_dialog(kConfirm, 1);
                t::post_message(MSG_MENU, 0, 1);
                return;
            }
            default:
                ADD_FAILURE() << "the GRM window still waits at step " << step;
                t::post_message(MSG_MENU, 0, 1);
                return;
            }
        });
        const std::size_t m0 = mark();
        choose(kCmdGrmInterpretation);
        t::set_idle_handler({});
        set_dialog_idle_hook({});
        EXPECT_TRUE(checked);
        EXPECT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";
        const std::vector<int> shown = dialogs_since(m0);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kConfirm), c.edited ? 2 : 1);
    }
}

}  // namespace
}  // namespace tv::test
