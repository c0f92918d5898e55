#pragma once
// Drives the dialogs that run a message loop of their own: each step runs
// when such a dialog next waits with no message pending, and queues the
// user's actions (typing, clicks) that the dialog's loop then takes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

#include "dialogs/dialog_loop.h"
#include "kit/testing.h"

namespace tv::test {

class DialogScript {
  public:
    DialogScript() {
        tv::set_dialog_idle_hook([this](int dialog) {
            if (steps_.empty()) {
                // Out of steps: the close box ends the dialog's loop.
                ADD_FAILURE() << "no step for dialog " << dialog;
                tv::testing::post_push_button(dialog, 0);
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            EXPECT_EQ(dialog, step.dialog);
            step.run();
        });
    }
    ~DialogScript() {
        tv::set_dialog_idle_hook({});
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog steps were not used";
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // `run` is the next step, for the loop of `dialog`.
    void then(int dialog, std::function<void()> run) { steps_.push_back({dialog, std::move(run)}); }

  private:
    struct Step {
        int dialog;
        std::function<void()> run;
    };
    std::deque<Step> steps_;
};

}  // namespace tv::test
