#pragma once
// The running program with a GRM window to drive: a spread of earth A whose
// shots each have a trace file of the spread's 41 geophones, its layer
// assignments and reciprocal times estimated; the answers GRM Interpretation
// asks for before its window waits; and clicks at graph points, posted from
// the window's idle handler as the window system sends them.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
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

class GrmProgramTest : public CalculateTest {
protected:
    static constexpr float kTraceSpacing = 5.0f;

    void TearDown() override {
        set_dialog_idle_hook({});
        tv::testing::set_idle_handler({});
        CalculateTest::TearDown();
    }

    // Opens project `name` of earth A, gives every shot its trace file and
    // estimates layer assignments and reciprocal times.
    void open_grm_spread(const std::string& name) {
        open_project(write_spread(earth_a(), name, true));
        for (std::size_t k = 0; k < pick_file.SHOTS.size(); ++k) {
            const std::string file = work + "/shot" + std::to_string(k + 1) + ".dat";
            ASSERT_EQ(SEG2OUT(sine_record(41, 200, 0.25f, kTraceSpacing), file), 0);
            pick_file.SHOTS[k].SRFILE = file;
        }
        choose(kCmdEstimateLayerAssignments);
        choose(kCmdEstimateReciprocalTimes);
        ASSERT_TRUE(pick_file.LRECIP);
    }

    // The parameters without review or waits, and OK to the run's own
    // dialogs, so that the GRM window comes to wait for the user.
    static void answer_grm_start() {
        constexpr int kAnalysisDialog = 204, kParameterDialog = 155, kFitDialog = 153;
        constexpr int kReviewField = 1039, kReviewTimeField = 1040, kWaitField = 1042;
        tv::testing::answer_dialog(kParameterDialog, 1, [] {
            WDialogPutCheckBox(kReviewField, 0);
            WDialogPutCheckBox(kWaitField, 0);
            WDialogPutReal(kReviewTimeField, 0.0f);
        });
        set_dialog_idle_hook([](int dialog) {
            tv::testing::post_push_button(dialog, dialog == kAnalysisDialog || dialog == kFitDialog ? 1 : 0);
        });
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
        tv::testing::post_message(MSG_MOUSE_MOVE, window, 0, p.first, p.second, clock_);
        tv::testing::post_message(MSG_MOUSE_DOWN, window, MOUSE_LEFT, p.first, p.second, clock_ + 10);
        WMessageEnable(MSG_MOUSE_UP, 1);
        tv::testing::post_message(MSG_MOUSE_UP, window, MOUSE_LEFT, p.first, p.second, clock_ + 20);
    }
    // A point of the first unmasked GRM segment in the time-depth view, the
    // one nearest its middle where no time-depth bar of the time/intercept
    // results lies (a bar at the segment's own time-depth takes the click).
    static std::pair<int, int> segment_point() {
        const TDRESULTS& r = td_results;
        const auto clear_of_bars = [&r](float x) {
            for (int l = 2; l <= std::min(r.NLTD + 1, static_cast<int>(r.NVFLAT.size())); ++l)
                for (int k = 1; k <= std::min(r.NVFLAT[static_cast<std::size_t>(l - 1)], r.TDEPTH.rows()); ++k)
                    if (r.TDEPTH(k, l) < 1.0e10f && std::fabs(x - r.POSC(k, l)) <= 2.0f * r.SPACING) return false;
            return true;
        };
        for (const TDSEGMENT& g : r.SEGS) {
            if (g.MASKED || g.NPTS < 3) continue;
            const int middle = g.NPTS / 2;
            for (int step = 0; step <= middle; ++step)
                for (int k : {middle - step, middle + step}) {
                    if (k < 0 || k >= g.NPTS) continue;
                    const auto i = static_cast<std::size_t>(k);
                    if (clear_of_bars(g.XPOS[i])) return at(g.XPOS[i], g.TDEP[i], TDAXES[0]);
                }
        }
        ADD_FAILURE() << "no GRM segment point clear of the time-depth bars";
        return {0, 0};
    }
    // The three clicks from the waiting GRM window to a shot's traces, one
    // for each turn of the idle handler: a GRM segment opens its pair
    // window, the middle point of the pair's first shot the portion window,
    // the middle point of the portion's first shot shows that shot's traces.
    // to_portion_traces(step) makes click `step` (0 to 2) and says whether
    // it was one of them.
    bool to_portion_traces(int step) {
        switch (step) {
        case 0: open_pair_window(); return true;
        case 1: open_portion_window(); return true;
        case 2: show_portion_traces(); return true;
        default: return false;
        }
    }
    void open_pair_window() { click(0, segment_point()); }
    void open_portion_window() {
        GrmState& s = grm_state();
        ASSERT_TRUE(window_open(s.IPAIRWINDOW));
        ASSERT_GT(s.IPAIRSHOWN, 0);
        const SHOTTIMES& half = s.TMPPF1.SHOTS[0];
        ASSERT_GT(half.NGEO, 0);
        const auto g = static_cast<std::size_t>(half.NGEO / 2);
        click(s.IPAIRWINDOW, at(half.OFFSETS[g], half.TRTIMES[g], s.PAIRAXES));
    }
    void show_portion_traces() {
        GrmState& s = grm_state();
        ASSERT_TRUE(window_open(s.IPORTWINDOW)) << "no portion window";
        ASSERT_GT(s.PORTIONPF.NSHOTS, 0);
        const SHOTTIMES& shot = s.PORTIONPF.SHOTS[0];
        ASSERT_GT(shot.NGEO, 2);
        const auto g = static_cast<std::size_t>(shot.NGEO / 2);
        click(s.IPORTWINDOW, at(shot.OFFSETS[g], shot.TRTIMES[g], s.PORTAXES));
    }

    // GRM Interpretation from the main window's menu, the waiting window
    // served by `steps`, one a turn of the idle handler (the last one closes
    // the window); a turn after the last fails the test and closes it.
    void run_grm_steps(const std::vector<std::function<void()>>& steps) {
        std::size_t step = 0;
        tv::testing::set_idle_handler([&] {
            if (step < steps.size()) {
                steps[step++]();
                return;
            }
            ADD_FAILURE() << "the GRM window still waits after step " << step;
            tv::testing::post_message(MSG_MENU, 0, 1);
        });
        choose(kCmdGrmInterpretation);
        tv::testing::set_idle_handler({});
        set_dialog_idle_hook({});
        tv::testing::drop_responders();
    }

    int clock_ = 100000;
};

}  // namespace tv::test
