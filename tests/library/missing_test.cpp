/*
 * Runs two missing-value predicates over one table of doubles and their float conversions; only
 * 1.0e10 itself separates them, as isMissingGE accepts it and isMissingLib does not.
 */
#include "library/missing.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MissingValues, TheTwoRulesDifferOnlyAtTheThreshold) {
    struct Case {
        double x;
        bool lib;
        bool ge;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The sign counts, so -1.0e30 is a value, and NaN is not missing under either rule.
    const Case cases[] = {
        {9.99e9, false, false},  {1.0e10, false, true}, {1.0000001e10, true, true},
        {1.0e20, true, true},    {1.0e30, true, true},  {inf, true, true},
        {-1.0e30, false, false}, {nan, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMissingLib(c.x), c.lib) << c.x;
        EXPECT_EQ(isMissingGE(c.x), c.ge) << c.x;
        // The float threshold is exactly 1.0e10, so both widths agree.
        const float f = static_cast<float>(c.x);
        // Compared with the widened float, not c.lib, so rounding in the cast cannot matter.
        EXPECT_EQ(isMissingLib(f), isMissingLib(static_cast<double>(f))) << c.x;
        EXPECT_EQ(isMissingGE(f), isMissingGE(static_cast<double>(f))) << c.x;
    }
    // Just above the threshold in double, not representable in float.
    EXPECT_TRUE(isMissingLib(1.0e10 + 1.0));
    static_assert(static_cast<double>(tv::kNoValue) == 1.0e10);
}
