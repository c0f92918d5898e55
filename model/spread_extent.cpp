/*
 * Measures how the geophones of a spread lie along the line and settles the one spacing the spread
 * works with. Two passes over the shots share a GeophoneSpacings record: the first finds the
 * extent and the smallest mean spacing, the second uses that mean to decide which distances count,
 * so their order matters. Accepted distances go to a callback, which lets one walk serve both the
 * class count and the plain smallest-spacing query. GEOMINMAX then writes the result into the
 * spread and the survey plan.
 */
#include "model/spread_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "library/numeric.h"
#include "model/model_settings.h"
#include "model/survey_plan.h"

namespace tv {

bool nearest_int(double q, int& n) {
    if (!std::isfinite(q)) return false;
    const double r = std::round(q);
    // The rounded value is tested while still a double, because converting one outside the int
    // range is undefined. 2147483647.4 rounds to the largest int and passes; 2147483647.5 rounds
    // past it and is refused.
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    n = static_cast<int>(r);
    return true;
}

namespace {

// Measures the extent and smallest mean spacing of the shots into g, then
// hands each distance between neighbouring geophones of one shot that
// counts as a spacing to take.
template <class Take>
void walk_spacings(const PICKFILE& pf, bool masked_too, GeophoneSpacings& g, Take take) {
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    const auto counts = [&](const SHOTTIMES& shot, int n) { return (masked_too || !shot.LSHOTMASK) && n >= 1; };

    // Extent pass.
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (!counts(shot, n)) continue;
        float lo = 1.0e30f, hi = -1.0e30f;
        FINDNX(shot.OFFSETS.data(), n, lo, hi);
        g.first = std::min(g.first, lo);
        g.last = std::max(g.last, hi);
        if (n >= 2) g.mean = std::min(g.mean, (hi - lo) / static_cast<float>(n - 1));
    }

    // Distance pass.
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (!counts(shot, n)) continue;
        for (int j = 0; j + 1 < n; ++j) {
            // The mean is final by now. If the tightest shot has 24 geophones from 0 to 115, it is
            // 115 / 23 = 5 and distances below 0.5 are skipped.
            const float d = std::fabs(shot.OFFSETS[j + 1] - shot.OFFSETS[j]);
            // A shared station (distance 0) never counts, also when the mean is 0.
            if (!(d > 0.0f) || d < 0.1f * g.mean) continue;
            g.counted = true;
            g.smallest = std::min(g.smallest, d);
            g.largest = std::max(g.largest, d);
            take(d);
        }
    }
}

}  // namespace

GeophoneSpacings measure_geophone_spacings(const PICKFILE& pf, bool masked_too) {
    GeophoneSpacings g;
    walk_spacings(pf, masked_too, g, [&g](float d) {
        int c = 0;
        while (c < g.nclasses && !LNLYEQ(g.classes[c].value, d)) ++c;
        if (c < g.nclasses) {
            ++g.classes[c].count;
        } else if (g.nclasses < GeophoneSpacings::kMaxClasses) {
            // A class keeps the first distance met as its value. Once the table is full, a
            // distance matching no class is not counted here, though it has already entered
            // smallest and largest.
            g.classes[g.nclasses].value = d;
            g.classes[g.nclasses].count = 1;
            ++g.nclasses;
        }
    });
    return g;
}

float smallest_geophone_spacing(const PICKFILE& pf, bool masked_too) {
    GeophoneSpacings g;
    walk_spacings(pf, masked_too, g, [](float) {});
    return g.counted ? g.smallest : 0.0f;
}

}  // namespace tv

float GEOMINMAX(PICKFILE& pf) {
    const tv::GeophoneSpacings g = tv::measure_geophone_spacings(pf, false);
    pf.XFIRST = g.first;
    pf.XLAST = g.last;
    if (g.counted) {
        if (IGSPACE < 0) {
            pf.GEOSPACE = g.smallest;
        } else if (IGSPACE > 0) {
            pf.GEOSPACE = g.largest;
        } else {
            // On equal counts the class met later wins, because of the >=: with 5 and then 10
            // counted twice each, 10 is taken.
            int best = -1;
            for (int c = 0; c < g.nclasses; ++c)
                if (best < 0 || g.classes[c].count >= g.classes[best].count) best = c;
            if (best >= 0) pf.GEOSPACE = g.classes[best].value;
        }
    }
    // The survey plan offers the spread's own spacing next time.
    if (g.mean < 1.0e20f) plan_parms.GEOSPPLAN = g.mean;
    return g.mean;
}
