// The weights of the shot difference and the difference itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shotwindow/shot_difference.h"

namespace {

using namespace tv;

// The track bar and the two typed weights, each with the couplings to the
// other two values.
TEST(ShotDifferenceWeights, CouplingsOfTrackBarAndTypedWeights) {
    struct Case {
        const char* what;
        ShotWeights got;
        int position;
        float right, left;
    };
    const Case cases[] = {
        {"slider 50", weights_from_position(50), 50, 1.0f, 1.0f},
        {"slider 0", weights_from_position(0), 0, 0.0f, 2.0f},
        {"slider 100", weights_from_position(100), 100, 2.0f, 0.0f},
        {"slider 13", weights_from_position(13), 13, 0.26f, 1.74f},
        {"right 1.3", weights_from_right(1.3f), 65, 1.3f, 0.7f},
        {"right 0.999 drops the fraction", weights_from_right(0.999f), 49, 0.999f, 1.02f},
        {"left 0.55 rounds half away", weights_from_left(0.55f), 72, 1.44f, 0.55f},
        {"left 1.0", weights_from_left(1.0f), 50, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.position, c.position);
        EXPECT_FLOAT_EQ(c.got.right, c.right);
        EXPECT_FLOAT_EQ(c.got.left, c.left);
    }
}

SHOTREC record_of(int ns, int ntr, float base) {
    SHOTREC sr;
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    sr.DT = 0.5f;
    int status = -1;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    for (int j = 1; j <= ntr; ++j)
        for (int i = 1; i <= ns; ++i) sr.TRACES(i, j) = base * static_cast<float>(i + 10 * j);
    return sr;
}

// difference = wR right - wL left sample by sample in float, and the
// difference's trace maxima and amplitude range follow it.
TEST(ShotDifference, WeightedDifferenceAndItsAmplitudes) {
    const SHOTREC left = record_of(6, 3, 1.0f);
    const SHOTREC right = record_of(6, 3, -0.5f);
    SHOTREC diff;
    ASSERT_EQ(CLONESR(diff, left), 0);
    diff.TRACEMAX.assign(diff.TRACEMAX.size(), 123.0f);
    const ShotWeights w = weights_from_right(1.3f);
    form_shot_difference(diff, left, right, w);
    float lo = 1e30f, hi = -1e30f;
    for (int j = 1; j <= 3; ++j) {
        float biggest = 0.0f;
        for (int i = 1; i <= 6; ++i) {
            const float want = w.right * right.TRACES(i, j) - w.left * left.TRACES(i, j);
            EXPECT_EQ(diff.TRACES(i, j), want) << i << "," << j;
            biggest = std::max(biggest, std::fabs(want));
            lo = std::min(lo, want);
            hi = std::max(hi, want);
        }
        EXPECT_FLOAT_EQ(diff.TRACEMAX[j - 1], biggest);
    }
    EXPECT_FLOAT_EQ(diff.AMPMIN, lo);
    EXPECT_FLOAT_EQ(diff.AMPMAX, hi);
    // The left record is untouched.
    EXPECT_EQ(left.TRACES(2, 2), 22.0f);
}

}  // namespace
