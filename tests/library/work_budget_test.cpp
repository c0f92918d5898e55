// Work that a typed number makes huge: the progress of counts beyond 32 bits,
// the saturating products of counts and the stated duration. The question
// itself is tested with the other message boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "library/work_budget.h"

namespace {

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

// A saturated count is a lower bound, and so said.
TEST(WorkBudget, SaturatedCountIsALowerBound) {
    EXPECT_EQ(tv::large_work_question("The training search makes", kMost, "trials", 1.0e30),
              "The training search makes at least 9223372036854775807 trials, which would take more than "
              "a million years.\nDo you want to go on?");
}

TEST(WorkBudget, DurationsInTheirUnits) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.2, "about 1 second"},         {40.0, "about 40 seconds"},        {90.0, "about 90 seconds"},
        {150.0, "about 3 minutes"},      {5400.0, "about 90 minutes"},      {30.0 * 3600.0, "about 30 hours"},
        {12.0 * 86400.0, "about 12 days"}, {3.0e7, "about 347 days"},       {2.0 * 3.15576e7, "about 2 years"},
        {1.0e20, "more than a million years"},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::duration_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
