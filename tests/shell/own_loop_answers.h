#pragma once
// Answers for the dialogs that run a message loop of their own (the SEG-Y
// output parameters, the flat file's units, the ASCII columns): the buttons
// given are clicked one at a time in `dialog`, each when it next waits for a
// message. Other dialogs that wait meanwhile are left alone.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "formats/flat_files.h"
#include "kit/testing.h"

namespace tv::test {

inline void click_in_own_loop(int dialog, const std::vector<int>& clicks) {
    auto queue = std::make_shared<std::deque<int>>(clicks.begin(), clicks.end());
    tv::set_dialog_wait_hook([dialog, queue](int waiting) {
        if (waiting != dialog || queue->empty()) return;
        const int id = queue->front();
        queue->pop_front();
        EXPECT_TRUE(tv::testing::click_button(dialog, id)) << id;
    });
}

inline void end_own_loop_answers() { tv::set_dialog_wait_hook(nullptr); }

}  // namespace tv::test
