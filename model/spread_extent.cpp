#include "model/spread_extent.h"

#include <cmath>
#include <limits>

#include "library/numeric.h"
#include "model/model_settings.h"
#include "model/survey_plan.h"

namespace tv {

bool nearest_int(double q, int& n) {
    if (!std::isfinite(q)) return false;
    const double r = std::round(q);
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    n = static_cast<int>(r);
    return true;
}

}  // namespace tv

namespace {

constexpr int kMaxClasses = 10;

struct SpacingClass {
    float value = 0.0f;
    int count = 0;
};

}  // namespace

float GEOMINMAX(PICKFILE& pf) {
    pf.XFIRST = 1.0e30f;
    pf.XLAST = -1.0e30f;
    float m = 1.0e20f;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));

    // Extent pass.
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (shot.LSHOTMASK || n < 1) continue;
        float lo = 1.0e30f, hi = -1.0e30f;
        FINDNX(shot.OFFSETS.data(), n, lo, hi);
        pf.XFIRST = std::min(pf.XFIRST, lo);
        pf.XLAST = std::max(pf.XLAST, hi);
        if (n >= 2) m = std::min(m, (hi - lo) / static_cast<float>(n - 1));
    }

    // Distance pass.
    float smallest = 1.0e20f, largest = -1.0e20f;
    SpacingClass classes[kMaxClasses];
    int nclasses = 0;
    bool counted = false;
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (shot.LSHOTMASK || n < 2) continue;
        for (int j = 0; j + 1 < n; ++j) {
            const float d = std::fabs(shot.OFFSETS[j + 1] - shot.OFFSETS[j]);
            // A shared station (distance 0) never counts, also when m is 0.
            if (!(d > 0.0f) || d < 0.1f * m) continue;
            counted = true;
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
            int c = 0;
            while (c < nclasses && !LNLYEQ(classes[c].value, d)) ++c;
            if (c < nclasses) {
                ++classes[c].count;
            } else if (nclasses < kMaxClasses) {
                classes[nclasses].value = d;
                classes[nclasses].count = 1;
                ++nclasses;
            }
        }
    }

    if (counted) {
        if (IGSPACE < 0) {
            pf.GEOSPACE = smallest;
        } else if (IGSPACE > 0) {
            pf.GEOSPACE = largest;
        } else {
            int best = -1;
            for (int c = 0; c < nclasses; ++c)
                if (best < 0 || classes[c].count >= classes[best].count) best = c;
            if (best >= 0) pf.GEOSPACE = classes[best].value;
        }
    }
    // The survey plan offers the spread's own spacing next time.
    if (m < 1.0e20f) plan_parms.GEOSPPLAN = m;
    return m;
}
