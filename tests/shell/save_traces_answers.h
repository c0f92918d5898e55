#pragma once
// The questions of Save Traces told apart by their texts, and a responder
// that answers each by its kind, for tests that drive a save through the
// menus and look at what it asked.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "kit/testing.h"
#include "shell/save_traces.h"

namespace tv::test {

// What a question of Save Traces is.
enum class Asked { replace, changed, project, other };
inline Asked asked(const std::string& text) {
    if (text.rfind("Replace the trace file ", 0) == 0) return Asked::replace;
    if (text.rfind(std::string(kTraceFileChanged), 0) == 0) return Asked::changed;
    if (text.rfind(std::string(kProjectValuesLead), 0) == 0) return Asked::project;
    return Asked::other;
}

// The answer that presses a box's default button.
inline constexpr int kDefaultAnswer = -100;

// Every modal request from now on answered by what it asks: by `answers`
// where it names the kind (kDefaultAnswer: the box's default button), else
// OK or Yes; the requests are in the modal log. Dropped with the other
// responders.
inline void answer_by_kind(const std::map<Asked, int>& answers) {
    static std::function<tv::testing::ModalAnswer(const tv::testing::ModalRequest&)> next;
    next = [answers](const tv::testing::ModalRequest& r) {
        tv::testing::respond(next);
        tv::testing::ModalAnswer a;
        const auto it = answers.find(asked(r.text));
        a.button = it != answers.end() ? it->second : MB_RESULT_OK;
        if (a.button == kDefaultAnswer) {
            EXPECT_TRUE(tv::testing::press_message_box_button(tv::testing::message_box_default()));
        }
        return a;
    };
    tv::testing::respond(next);
}

}  // namespace tv::test
