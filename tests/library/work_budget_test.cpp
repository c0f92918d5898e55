// Work that a typed number makes huge: the progress of counts beyond 32 bits,
// the stated duration, and the question asked above a million steps (No the
// default, the estimate made only for work that asks).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/work_budget.h"

namespace {
namespace t = tv::testing;

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

TEST(WorkBudget, ProgressOfCountsBeyondThirtyTwoBits) {
    struct Case {
        std::int64_t done, total;
        int percent;
    };
    const Case cases[] = {
        {1, 3000000000LL, 0},
        {15000000LL, 3000000000LL, 1},          // half a percent: away from zero
        {1LL << 32, 1LL << 33, 50},
        {510000000000LL, 511101107986LL, 100},  // 99.78 %
        {kMost / 2, kMost, 50},
        {kMost / 100, kMost, 1},
        {kMost - 1, kMost, 100},
        {kMost / 1000, kMost, 0},
        {0, kMost, 0},
        {7, 0, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::progress_percent(c.done, c.total), c.percent) << c.done << " of " << c.total;
}

TEST(WorkBudget, ProductsSaturate) {
    EXPECT_EQ(tv::saturating_product(2147483647, 238), 511101107986LL);
    EXPECT_EQ(tv::saturating_product(511101107986LL, 2147483647), kMost);
    EXPECT_EQ(tv::saturating_product(kMost, 1), kMost);
    EXPECT_EQ(tv::saturating_product(5, 0), 0);
    EXPECT_EQ(tv::saturating_product(-5, 3), 0);
}

TEST(WorkBudget, DurationsInTheirUnits) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.2, "1 second"},         {40.0, "40 seconds"},        {90.0, "90 seconds"},
        {150.0, "3 minutes"},      {5400.0, "90 minutes"},      {30.0 * 3600.0, "30 hours"},
        {12.0 * 86400.0, "12 days"}, {3.0e7, "347 days"},       {2.0 * 3.15576e7, "2 years"},
        {1.0e20, "more than a million years"},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::duration_text(c.seconds), c.text) << c.seconds;
}

class WorkQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
};

// A million steps start at once and are not even estimated; one more is
// asked about with its count and time, No the default, true only for Yes.
TEST_F(WorkQuestion, AskedAboveAMillionStepsWithNoTheDefault) {
    int estimates = 0;
    auto estimate = [&] {
        ++estimates;
        return 30.0 * 3600.0;
    };
    const std::size_t asked = t::modal_log().size();
    EXPECT_TRUE(tv::large_work_confirmed("The search makes", tv::kLargeWorkSteps, "trials", estimate));
    EXPECT_EQ(t::modal_log().size(), asked);
    EXPECT_EQ(estimates, 0);

    for (const int result : {MB_RESULT_NO, MB_RESULT_OK, MB_RESULT_FAILED}) {
        t::answer_message_box(result);
        EXPECT_EQ(tv::large_work_confirmed("The search makes", 2147483648LL, "trials", estimate),
                  result == MB_RESULT_OK);
        const t::ModalRequest& box = t::modal_log().back();
        EXPECT_EQ(box.kind, t::ModalRequest::Kind::MessageBox);
        EXPECT_EQ(box.text,
                  "The search makes 2147483648 trials, which would take about 30 hours.\nDo you want to go on?");
        EXPECT_EQ(box.buttons, MB_YES_NO);
        EXPECT_EQ(box.default_button, 2);
    }
    EXPECT_EQ(estimates, 3);
}

}  // namespace
