// Gap filling of one section column: nearest value with its tie rule,
// interpolation, extrapolation, and columns with one or no value.
#include "grm/gap_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Marks a missing value. Two rows below show that 1.0e10 counts as missing as well, so real values
// in a case have to stay below that.
constexpr float kGap = 1.0e20f;

TEST(InterpVel, GapsFilledByNearestValueOrInterpolation) {
    struct Case {
        const char* what;
        int choice;
        bool extrapolate;
        std::vector<float> x, v, want;
    };
    // In the interpolated row the gap at 5 lies halfway between 10 and 30: 10 + 20 * 5/10 = 20. In
    // the nearer-side row the gap at 4 is 4 away from the left value and 6 from the right one, so
    // it takes 10.
    const Case cases[] = {
        {"interpolated", 2, false, {0, 5, 10}, {10, kGap, 30}, {10, 20, 30}},
        // Both neighbours 5 away: the later (right-hand) one wins.
        {"nearest, a tie goes right", 1, false, {0, 5, 10}, {10, kGap, 30}, {10, 30, 30}},
        {"nearest, the nearer side", 1, false, {0, 4, 10}, {10, kGap, 30}, {10, 10, 30}},
        {"filled values never serve", 1, false, {0, 1, 2, 3, 10}, {10, kGap, kGap, kGap, 30},
         {10, 10, 10, 10, 30}},
        {"ends kept without extrapolation", 2, false, {0, 1, 2, 3}, {kGap, 10, 20, kGap},
         {kGap, 10, 20, kGap}},
        {"ends extrapolated, interpolating", 2, true, {0, 1, 2, 3}, {kGap, 10, 20, kGap},
         {10, 10, 20, 20}},
        {"ends extrapolated, nearest", 1, true, {0, 1, 2, 3}, {kGap, 10, 20, kGap},
         {10, 10, 20, 20}},
        {"one value, extrapolated", 2, true, {0, 1, 2}, {kGap, 7, kGap}, {7, 7, 7}},
        {"one value, kept", 1, false, {0, 1, 2}, {kGap, 7, kGap}, {kGap, 7, kGap}},
        {"no value at all", 2, true, {0, 1}, {kGap, 1.0e10f}, {kGap, 1.0e10f}},
        {"1.0e10 is a gap", 2, false, {0, 1, 2}, {0, 1.0e10f, 4}, {0, 2, 4}},
        {"any other choice interpolates", 3, false, {0, 5, 10}, {10, kGap, 30}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        // INTERPVEL fills the column in place, so it gets a copy and the case's input stays as
        // written.
        std::vector<float> v = c.v;
        INTERPVEL(c.choice, c.extrapolate, c.x.data(), v.data(), static_cast<int>(v.size()));
        EXPECT_EQ(v, c.want) << c.what;
    }
}

}  // namespace
