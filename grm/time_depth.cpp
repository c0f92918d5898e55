/*
 * Turns fitted slopes into velocities, fills the gaps of a surface-velocity profile and converts a
 * segment's time-depths to depths with such a profile. Missing values are large numbers, not
 * flags, so they must be tested for before any arithmetic. Positions and search indices count from
 * 1, the arrays from 0.
 */
#include "grm/time_depth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/missing.h"

namespace tv {

float velocity_of_slope(float slope) {
    const float a = std::fabs(slope);
    if (!(a > kMinSlope)) return kTableEnd;
    return 1000.0f / a;
}

float correction_slope(float slope) {
    const float a = std::fabs(slope);
    return a > kMinSlope ? a : 0.0f;
}

}  // namespace tv

void FILZW0(const float* X, float* V, int N) {
    auto present = [V](int i) { return !isMissingGE(V[i - 1]); };
    if (N < 2) {
        WINMSG(tv::kNoSurfaceVelocities);
        return;
    }
    int first = 1;
    while (first <= N && !present(first)) ++first;
    if (first > N) {
        WINMSG(tv::kNoSurfaceVelocities);
        return;
    }
    for (int j = 1; j < first; ++j) V[j - 1] = V[first - 1];
    int k = first;
    while (k < N) {
        // Entry k is present at the start of each pass, so g ends at k + 1 or later and V[g - 2]
        // is the last value before the gap.
        int g = k;
        while (g <= N && present(g)) ++g;
        if (g > N) return;
        int h = g + 1;
        while (h <= N && !present(h)) ++h;
        const float before = V[g - 2];
        if (h > N) {
            for (int j = g; j <= N; ++j) V[j - 1] = before;
            return;
        }
        const float x0 = X[g - 2];
        // With 400 at X = 0 and 600 at X = 20 the slope is 10, and a gap at X = 10 gets 500. Equal
        // positions around a gap would divide by zero.
        const float slope = (V[h - 1] - before) / (X[h - 1] - x0);
        for (int j = g; j < h; ++j) V[j - 1] = before + (X[j - 1] - x0) * slope;
        k = h;
    }
}

void TDTOD(TDRESULTS& results, int seg, const float* X, const float* V, int N) {
    if (seg < 1 || seg > static_cast<int>(results.SEGS.size())) return;
    TDSEGMENT& s = results.SEGS[seg - 1];
    if (s.VEL.empty()) return;
    const int n = std::min({s.NPTS, static_cast<int>(s.XPOS.size()),
                            static_cast<int>(s.TDEP.size())});
    if (n < 1) return;
    try {
        if (static_cast<int>(s.DEP.size()) < n) s.DEP.resize(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    const float v2 = s.VEL[0];
    const bool refractor = !isMissingGE(v2) && std::isfinite(v2);
    for (int i = 0; i < n; ++i) {
        const float v1 = N < 1 ? tv::kTableEnd : TERPOL(X, V, N, s.XPOS[i]);
        if (isMissingGE(v1)) {
            s.DEP[i] = tv::kTableEnd;
        } else if (refractor && v2 > v1) {
            // V2 > V1 keeps the root real and above zero. For 10 ms, V1 = 600 and V2 = 1000 the
            // depth is 6000 / 800 = 7.5, against 6 in the surface layer alone.
            s.DEP[i] = s.TDEP[i] * 0.001f * v1 * v2 / std::sqrt(v2 * v2 - v1 * v1);
        } else {
            s.DEP[i] = s.TDEP[i] * 0.001f * v1;
        }
    }
}

int IFNDEQ(const float* V, int N, int& I) {
    if (I >= N) return N;
    for (int k = std::max(I, 1); k <= N; ++k) {
        if (!(V[k - 1] < tv::kNoValue)) {
            I = k;
            return k;
        }
    }
    return N;
}

int IFNDNE(const float* V, int N, int& I) {
    if (I >= N) return 0;
    for (int k = std::max(I, 1); k <= N; ++k) {
        if (!(V[k - 1] > tv::kNoValue)) {
            I = k;
            return k;
        }
    }
    return 0;
}
