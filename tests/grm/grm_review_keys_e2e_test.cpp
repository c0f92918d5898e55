// The review of GRM Interpretation names its keys while a graph stands:
// GRM Interpretation from the main window's menu with "Display graphs of
// segments used" on, the status bar read at the first graph, End pressed
// there, and the status bar read again when the GRM window waits after the
// run.

#include <string>
#include <vector>

#include "grm/autogrm.h"
#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using GrmReviewKeys = GrmProgramTest;

TEST_F(GrmReviewKeys, TheStatusBarNamesTheKeysWhileAGraphStands) {
    constexpr int kAnalysisDialog = 204, kParameterDialog = 155, kFitDialog = 153;
    constexpr int kReviewField = 1039, kReviewTimeField = 1040, kWaitField = 1042;
    struct Case {
        const char* name;
        bool wait;  // "Wait for user confirmation"
        std::string_view keys;
    } cases[] = {
        {"each graph waits: Esc rejects the pair", true, kReviewWaitKeys},
        {"each graph stands for its time", false, kReviewKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_grm_spread(std::string("review") + (c.wait ? "w" : "t"));
        t::answer_dialog(kParameterDialog, 1, [&c] {
            WDialogPutCheckBox(kReviewField, 1);
            WDialogPutReal(kReviewTimeField, 0.0f);
            WDialogPutCheckBox(kWaitField, c.wait ? 1 : 0);
        });
        set_dialog_idle_hook([](int dialog) {
            t::post_push_button(dialog, dialog == kAnalysisDialog || dialog == kFitDialog ? 1 : 0);
        });
        std::vector<std::string> at_graph, after_run;
        int step = 0;
        t::set_idle_handler([&] {
            switch (step++) {
                case 0:
                    // The first graph waits.
                    at_graph = t::status_texts(0);
                    t::post_message(MSG_KEY_DOWN, 0, KEY_END);
                    return;
                case 1:
                    // No further graph: the GRM window waits after the run.
                    after_run = t::status_texts(0);
                    t::answer_dialog(182, 1);
                    t::post_message(MSG_MENU, 0, 1);
                    return;
                default:
                    ADD_FAILURE() << "still waiting at step " << step;
                    t::post_message(MSG_MENU, 0, 1);
                    return;
            }
        });
        choose(kCmdGrmInterpretation);
        t::set_idle_handler({});
        set_dialog_idle_hook({});
        t::drop_responders();
        EXPECT_EQ(step, 2);
        ASSERT_GE(at_graph.size(), 5u);
        EXPECT_EQ(at_graph[4], c.keys);
        for (const std::string& text : after_run)
            EXPECT_NE(text, c.keys) << "the keys stay named after the review";
        EXPECT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";
        WindowClose();
        loop_state.finished = true;
    }
}

}  // namespace
}  // namespace tv::test
