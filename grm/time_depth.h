#pragma once
// The surface-velocity profile of the GRM window and the depths of a GRM
// segment, the travel time of one layer read from a half of a pair, and two
// searches for null and present entries.
//
// The profile is X(1..N), the spread's distinct geophone positions
// (ascending), with V(1..N), the surface velocity at each; a velocity of
// 1.0e10 or more is no value.

#include <string_view>

#include "library/interpolation.h"
#include "storage/records/grm_results.h"

namespace tv {
// The notice of a profile that cannot be completed.
inline constexpr std::string_view kNoSurfaceVelocities = "No valid surface velocities";
// The slope magnitude (ms per distance unit) at and below which a fitted line
// gives no velocity: 1000 / slope would reach the null range (1.0e10).
inline constexpr float kMinSlope = 1.0e-7f;
// The refractor velocity of a fitted slope: 1000 / |slope| in distance units
// per second, or 1.0e20 (no value) when |slope| is at most kMinSlope or not a
// number.
float velocity_of_slope(float slope);
// The slope that corrects time-depths of a fitted line: |slope|, or 0 where
// velocity_of_slope gives no value.
float correction_slope(float slope);
}  // namespace tv

// Completes V in place: the entries before the first present one take its
// value, an inner gap is interpolated linearly in X between the present
// values around it, and a trailing gap takes the last present value. Present
// values never change. With N < 2 or no present value it shows
// tv::kNoSurfaceVelocities (WINMSG) and leaves V as it was.
void FILZW0(const float* X, float* V, int N);

// The depths DEP(1..NPTS) of segment seg (1-based) from its time-depths
// TDEP (ms): with V1 the surface velocity at the position (TERPOL in the
// profile) and V2 = VEL(1), the segment's first refractor velocity,
// depth = TDEP * 0.001 * V1 * V2 / sqrt(V2^2 - V1^2) when V2 > V1, else the
// depth in the surface layer alone, TDEP * 0.001 * V1 (also where V2 is no
// value: the limit of the first form). Where the profile gives no velocity
// (N < 1, or a null V1) the depth is 1.0e20. A segment outside 1..SEGS or
// without a velocity is left alone.
void TDTOD(TDRESULTS& results, int seg, const float* X, const float* V, int N);

// From I (1-based) upwards, the first index whose value is 1.0e10 or more;
// I is moved there. N, with I unchanged, when I >= N or none is found.
int IFNDEQ(const float* V, int N, int& I);
// From I upwards, the first index whose value is 1.0e10 or less; I is moved
// there. 0, with I unchanged, when I >= N or none is found.
int IFNDNE(const float* V, int N, int& I);
