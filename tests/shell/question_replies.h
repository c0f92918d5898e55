#pragma once
// The ways a user answers one of the program's Yes/No questions, and a
// responder that answers the next message box so and keeps what it showed:
// its text and the button it offered as the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing.h"

namespace tv::test {

// Yes, No, or the button the box offers as its default.
enum class Reply { yes, no, default_button };

inline const char* name_of(Reply r) {
    switch (r) {
        case Reply::yes: return "Yes";
        case Reply::no: return "No";
        case Reply::default_button: return "the default button";
    }
    return "";
}

// What the questions answered by reply_next showed.
struct Asked {
    std::vector<std::string> texts;
    std::vector<std::string> defaults;  // the default button's text, "" for none
};

// Answers the next modal request, a message box, with `reply`.
inline void reply_next(Reply reply, Asked& asked) {
    tv::testing::respond([reply, &asked](const tv::testing::ModalRequest& q) {
        EXPECT_EQ(q.kind, tv::testing::ModalRequest::Kind::MessageBox) << q.title;
        asked.texts.push_back(q.text);
        const std::vector<std::string> buttons = tv::testing::message_box_buttons();
        const int d = tv::testing::message_box_default();
        asked.defaults.push_back(d >= 1 && d <= static_cast<int>(buttons.size()) ? buttons[d - 1] : "");
        tv::testing::ModalAnswer a;
        switch (reply) {
            case Reply::yes: a.button = MB_RESULT_OK; break;
            case Reply::no: a.button = MB_RESULT_NO; break;
            case Reply::default_button: EXPECT_TRUE(tv::testing::press_message_box_button(d)); break;
        }
        return a;
    });
}

}  // namespace tv::test
