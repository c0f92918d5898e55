#pragma once
// A test fixture for routines that show message boxes: the kit's harness
// started afresh with a main window, every scripted answer used up at the end.

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/testing.h"

namespace tv::test {

class WithMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        tv::testing::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        WindowClose();
    }
};

}  // namespace tv::test
