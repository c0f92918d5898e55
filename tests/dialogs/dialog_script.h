#pragma once
// Drives the dialogs that run a message loop of their own: each step runs
// when such a dialog next waits with no message pending, and queues the
// user's actions (typing, clicks) that the dialog's loop then takes.
// With two small helpers of the dialog tests.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "dialogs/dialog_loop.h"
#include "kit/testing.h"

namespace tv::test {

// A field's text without the blanks around it.
inline std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// How many message boxes showed exactly `text` since the harness started.
inline int message_boxes_with(const std::string& text) {
    int n = 0;
    for (const auto& r : tv::testing::modal_log())
        if (r.kind == tv::testing::ModalRequest::Kind::MessageBox && r.text == text) ++n;
    return n;
}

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
