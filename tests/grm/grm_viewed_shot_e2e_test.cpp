// A shot only looked at from the GRM window changes nothing, through the
// running program: GRM Interpretation from the main window's menu, a click
// on a GRM segment opens the pair window, a click on one of its travel-time
// points the portion window, a click on a portion point shows that shot's
// traces; a click on a segment of the GRM window then closes the shot-record
// and portion windows. The spread's travel times, its saved flag, the
// window's change flag and Refresh stay as they were before the traces were
// shown, and Close asks no change question.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using GrmViewedShot = GrmProgramTest;

TEST_F(GrmViewedShot, LookingAtAShotChangesNothing) {
    open_grm_spread("viewed");
    answer_grm_start();

    GrmState& s = grm_state();
    std::vector<std::vector<float>> times_before;
    bool saved_before = false;
    int step = 0;
    bool checked = false;
    t::set_idle_handler([&] {
        switch (step++) {
        case 0:
            // The GRM window waits: a click on a segment opens the pair window.
            open_pair_window();
            return;
        case 1:
            open_portion_window();
            return;
        case 2: {
            // What the spread and the window hold before a shot is shown.
            times_before.clear();
            for (const SHOTTIMES& sh : pick_file.SHOTS) times_before.push_back(sh.TRTIMES);
            saved_before = pick_file.LSAVED;
            EXPECT_TRUE(s.LNOCHANGE);
            EXPECT_FALSE(t::menu_item_state(0, kCmdGrmRefresh).enabled);
            show_portion_traces();
            return;
        }
        case 3:
            ASSERT_TRUE(window_open(child_windows.IWINSHOT)) << "the traces were not shown";
            ASSERT_GT(s.ISHOTCUR, 0);
            // Looked at only: a segment of the GRM window is clicked, which
            // closes the shot-record and portion windows first.
            click(0, segment_point());
            return;
        case 4: {
            EXPECT_FALSE(window_open(child_windows.IWINSHOT));
            EXPECT_FALSE(window_open(s.IPORTWINDOW));
            std::vector<std::vector<float>> times;
            for (const SHOTTIMES& sh : pick_file.SHOTS) times.push_back(sh.TRTIMES);
            EXPECT_EQ(times, times_before) << "the spread's travel times changed";
            EXPECT_EQ(pick_file.LSAVED, saved_before);
            EXPECT_TRUE(s.LNOCHANGE);
            EXPECT_FALSE(t::menu_item_state(0, kCmdGrmRefresh).enabled);
            checked = true;
            // Close, and leave without a composite section.
            t::answer_dialog(182, 1);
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
    // One question on the way out, the one about the composite section: no
    // change question.
    const std::vector<int> shown = dialogs_since(m0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 182), 1);
}

}  // namespace
}  // namespace tv::test
