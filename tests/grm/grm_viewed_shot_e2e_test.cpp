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

#include "dialogs/dialog_loop.h"
#include "formats/seg2.h"
#include "grm/child_windows.h"
#include "grm/grm_mouse.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "storage/records/grm_results.h"
#include "tests/shell/calculate_fixture.h"
#include "tests/shotwindow/shot_record_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kAnalysisDialog = 204, kParameterDialog = 155, kFitDialog = 153;
constexpr int kReviewField = 1039, kReviewTimeField = 1040, kWaitField = 1042;

class GrmViewedShot : public CalculateTest {
protected:
    void TearDown() override {
        set_dialog_idle_hook({});
        t::set_idle_handler({});
        CalculateTest::TearDown();
    }

    // Window units of graph point (x, y) through axes a.
    static std::pair<int, int> at(float x, float y, AXISREC a) {
        FINDAS(a);
        return {window_x_of_page(PLOFX(x, a) + a.XORIG), window_y_of_page(PLOFY(y, a) + a.YORIG)};
    }
    // A left click as the window system sends it: the pointer moves there,
    // the button goes down and comes up.
    void click(int window, std::pair<int, int> p) {
        clock_ += 1000;
        t::post_message(MSG_MOUSE_MOVE, window, 0, p.first, p.second, clock_);
        t::post_message(MSG_MOUSE_DOWN, window, MOUSE_LEFT, p.first, p.second, clock_ + 10);
        WMessageEnable(MSG_MOUSE_UP, 1);
        t::post_message(MSG_MOUSE_UP, window, MOUSE_LEFT, p.first, p.second, clock_ + 20);
    }
    // A point of the first unmasked GRM segment in the time-depth view.
    static std::pair<int, int> segment_point() {
        for (const TDSEGMENT& g : td_results.SEGS) {
            if (g.MASKED || g.NPTS < 3) continue;
            const auto k = static_cast<std::size_t>(g.NPTS / 2);
            return at(g.XPOS[k], g.TDEP[k], TDAXES[0]);
        }
        ADD_FAILURE() << "no GRM segment";
        return {0, 0};
    }

    int clock_ = 100000;
};

TEST_F(GrmViewedShot, LookingAtAShotChangesNothing) {
    open_project(write_spread(earth_a(), "viewed", true));
    // Every shot has a trace file of the spread's 41 geophones.
    for (std::size_t k = 0; k < pick_file.SHOTS.size(); ++k) {
        const std::string file = work + "/shot" + std::to_string(k + 1) + ".dat";
        ASSERT_EQ(SEG2OUT(sine_record(41, 200, 0.25f, 5.0f), file, false, 1, false, false), 0);
        pick_file.SHOTS[k].SRFILE = file;
    }
    choose(kCmdEstimateLayerAssignments);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);

    t::answer_dialog(kParameterDialog, 1, [] {
        WDialogPutCheckBox(kReviewField, 0);
        WDialogPutCheckBox(kWaitField, 0);
        WDialogPutReal(kReviewTimeField, 0.0f);
    });
    set_dialog_idle_hook([](int dialog) {
        t::post_push_button(dialog, dialog == kAnalysisDialog || dialog == kFitDialog ? 1 : 0);
    });

    GrmState& s = grm_state();
    std::vector<std::vector<float>> times_before;
    bool saved_before = false;
    int step = 0;
    bool checked = false;
    t::set_idle_handler([&] {
        switch (step++) {
        case 0:
            // The GRM window waits: a click on a segment opens the pair window.
            click(0, segment_point());
            return;
        case 1: {
            ASSERT_TRUE(window_open(s.IPAIRWINDOW));
            ASSERT_GT(s.IPAIRSHOWN, 0);
            const SHOTTIMES& half = s.TMPPF1.SHOTS[0];
            ASSERT_GT(half.NGEO, 0);
            const auto g = static_cast<std::size_t>(half.NGEO / 2);
            click(s.IPAIRWINDOW, at(half.OFFSETS[g], half.TRTIMES[g], s.PAIRAXES));
            return;
        }
        case 2: {
            ASSERT_TRUE(window_open(s.IPORTWINDOW)) << "no portion window";
            ASSERT_GT(s.PORTIONPF.NSHOTS, 0);
            const SHOTTIMES& shot = s.PORTIONPF.SHOTS[0];
            ASSERT_GT(shot.NGEO, 2);
            // What the spread and the window hold before a shot is shown.
            times_before.clear();
            for (const SHOTTIMES& sh : pick_file.SHOTS) times_before.push_back(sh.TRTIMES);
            saved_before = pick_file.LSAVED;
            EXPECT_TRUE(s.LNOCHANGE);
            EXPECT_FALSE(t::menu_item_state(0, kCmdGrmRefresh).enabled);
            const auto g = static_cast<std::size_t>(shot.NGEO / 2);
            click(s.IPORTWINDOW, at(shot.OFFSETS[g], shot.TRTIMES[g], s.PORTAXES));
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
