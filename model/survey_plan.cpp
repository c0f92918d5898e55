/*
 * Lays out a planned survey from a few counts and spacings and builds a spread with one record per
 * shot. Two checks stand apart: plan_spacing_fault judges the spacings and planned_spread_fits the
 * memory. build_planned_spread runs only the second, so the spacing check is left to its caller.
 * The shot order set by planned_shot_positions is one the builder relies on when it trims the end
 * shots. Results are prepared in local storage and handed over last, so a failure leaves the
 * target alone.
 */
#include "model/survey_plan.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/missing.h"
#include "library/work_budget.h"

PLANPARMS plan_parms;

namespace tv {

namespace {

constexpr float kClosure = 1.0e11f;
constexpr float kNoMapCoordinate = 1.0e20f;
// Bytes a planned spread holds per shot and geophone: the sixteen or so
// per-geophone arrays of a shot, four bytes each, with room to spare.
constexpr double kBytesPerTime = 64.0;

float elevation_at(const LAYERMODEL& topo, float x) {
    // The count is cut to the shorter of the two arrays so that TERPOL reads nothing past their
    // ends; a topography without points lies at elevation 0.
    const int n = std::min({topo.NTOPO, static_cast<int>(topo.XTOPO.size()),
                            static_cast<int>(topo.ZTOPO.size())});
    if (n < 1) return 0.0f;
    return TERPOL(topo.XTOPO.data(), topo.ZTOPO.data(), n, x);
}

}  // namespace

void reset_plan_parms() { plan_parms = PLANPARMS{}; }

int planned_shot_count(const PLANPARMS& p) {
    // Summed in 64 bits, since twice NFARPAIRS alone can exceed an int; the total then stops at
    // 2147483647. The start values give 2 + 2 * 2 + 3 = 9. Negative counts add nothing.
    long long count = 0;
    if (p.LENDSHOTS) count += 2;
    if (p.LFARSHOTS) count += 2LL * std::max(0, p.NFARPAIRS);
    if (p.LINTSHOTS) count += std::max(0, p.NINTSHOTS);
    return count > 2147483647LL ? 2147483647 : static_cast<int>(count);
}

std::int64_t planned_time_count(const PLANPARMS& p) {
    return saturating_product(planned_shot_count(p), p.NGEOPLAN);
}

bool planned_spread_fits(const PLANPARMS& p) {
    return fits_in_memory(static_cast<double>(planned_time_count(p)) * kBytesPerTime);
}

double planned_survey_seconds(const PLANPARMS& p) {
    constexpr double kSecondsPerTime = 5.0e-6;
    constexpr double kSecondsPerGeophonePair = 4.0e-10;
    const double geophones = std::max(p.NGEOPLAN, 0);
    // The squared term takes over on long lines: 9 shots of 1,000,000 geophones give 45 s for the
    // times and 400 s for the pairs, 445 s together.
    return kSecondsPerTime * static_cast<double>(planned_time_count(p)) +
           kSecondsPerGeophonePair * geophones * geophones;
}

namespace {

bool is_distance(float d) { return std::isfinite(d) && d > 0.0f; }
// A position the spread can hold: below the no-value threshold in size.
bool is_position(float x) { return std::isfinite(x) && std::fabs(x) < kNoValue; }

}  // namespace

PlanSpacingFault plan_spacing_fault(const PLANPARMS& p) {
    // The extreme positions, formed as planned_shot_positions and
    // build_planned_spread form them: the last geophone, an end shot half a
    // spacing beyond it, the outermost far pair. Interior shots lie between.
    const float s = p.GEOSPPLAN;
    const float n = static_cast<float>(p.NGEOPLAN);
    if (!is_distance(s)) return PlanSpacingFault::GeophoneSpacing;
    const float length = n * s;
    // The second product is where the last end shot stands when it does not replace a geophone. It
    // is tested whatever the end-shot switches say.
    if (!is_position(length) || !is_position((n + 0.5f) * s)) return PlanSpacingFault::GeophonePositions;
    if (p.LFARSHOTS && p.NFARPAIRS >= 1) {
        if (!is_distance(p.FARSPACE)) return PlanSpacingFault::FarSpacing;
        const float d = static_cast<float>(p.NFARPAIRS) * p.FARSPACE;
        // The last limit scales with s: at a spacing of 0.001 it is about 16777, so a far shot
        // 20000 out is refused although it lies well below the position limit.
        if (!is_position(d) || !is_position(length + d) || !(d <= kPlanSpacingsHeld * s))
            return PlanSpacingFault::FarPositions;
    }
    return PlanSpacingFault::None;
}

std::string_view plan_spacing_refusal(PlanSpacingFault fault) {
    switch (fault) {
        case PlanSpacingFault::GeophoneSpacing: return kGeophoneSpacingRefused;
        case PlanSpacingFault::GeophonePositions: return kGeophonePositionsTooLarge;
        case PlanSpacingFault::FarSpacing: return kFarSpacingRefused;
        case PlanSpacingFault::FarPositions: return kFarPositionsTooLarge;
        case PlanSpacingFault::None: break;
    }
    return {};
}

std::vector<float> planned_shot_positions(const PLANPARMS& p) {
    std::vector<float> x;
    x.reserve(static_cast<std::size_t>(std::max(0, planned_shot_count(p))));
    const float s = p.GEOSPPLAN;
    const float n = static_cast<float>(p.NGEOPLAN);
    const float length = n * s;
    // End shots come first because build_planned_spread treats shots 1 and 2 as the end shots. The
    // start values give 1 and 24 for them, then -6, 30, -12 and 36 for the far pairs, and 5.5,
    // 11.5 and 17.5 for the interior shots.
    if (p.LENDSHOTS) {
        const float f = p.LENDREPLACE ? 0.0f : 0.5f;
        x.push_back((1.0f - f) * s);
        x.push_back((n + f) * s);
    }
    if (p.LFARSHOTS)
        for (int k = 1; k <= p.NFARPAIRS; ++k) {
            const float d = static_cast<float>(k) * p.FARSPACE;
            x.push_back(-d);
            x.push_back(length + d);
        }
    if (p.LINTSHOTS) {
        const float step = length / static_cast<float>(p.NINTSHOTS + 1);
        float pos = -0.5f;
        for (int j = 1; j <= p.NINTSHOTS; ++j) {
            pos += step;
            x.push_back(pos);
        }
    }
    return x;
}

int flat_plan_topography(const PLANPARMS& p, LAYERMODEL& model) {
    try {
        const float s = p.GEOSPPLAN;
        const float last = static_cast<float>(p.NGEOPLAN) * s;
        std::vector<float> xt{s, last, kClosure, kClosure, -kClosure, -kClosure};
        std::vector<float> zt{0.0f, 0.0f, 0.0f, -kClosure, -kClosure, 0.0f};
        std::vector<float> east(6, kNoMapCoordinate);
        std::vector<float> north(6, kNoMapCoordinate);
        // The four arrays are complete before the first swap, and swapping vectors allocates
        // nothing. That is what keeps the model unchanged when storage runs out.
        model.XTOPO.swap(xt);
        model.ZTOPO.swap(zt);
        model.XEAST.swap(east);
        model.YNORTH.swap(north);
        // Counts the two ground points only, so an interpolation over NTOPO entries never reaches
        // the closing points stored behind them.
        model.NTOPO = 2;
        model.map_coordinates = false;
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int build_planned_spread(const PLANPARMS& p, const LAYERMODEL& topo, PICKFILE& out) {
    const int nshots = planned_shot_count(p);
    const int n = p.NGEOPLAN;
    if (nshots < 1 || n < 1) return -1;
    // A plan far beyond the machine (2,147,483,647 geophones typed into the
    // dialog) is refused as one that could not be allocated.
    if (!planned_spread_fits(p)) return -1;
    try {
        const std::vector<float> positions = planned_shot_positions(p);
        const float s = p.GEOSPPLAN;
        const float last = static_cast<float>(n) * s;

        // Filled as a local spread, so that the early returns and a bad_alloc leave out untouched.
        // The length unit has to be copied from out before out is overwritten.
        PICKFILE pf;
        pf.PFNAME = std::string(kPlannedSpreadName);
        pf.NSHOTS = nshots;
        pf.NGEOMAX = n;
        pf.GEOSPACE = s;
        pf.XFIRST = s;
        pf.XLAST = last;
        pf.LSAVED = false;
        pf.UNITS = out.UNITS;
        int status = 0;
        ALLOCPF(pf, nshots, status);
        if (status != 0) return -1;
        std::fill(pf.CALCFLAG.begin(), pf.CALCFLAG.end(), Logical{false});

        std::vector<float> offsets(static_cast<std::size_t>(n));
        std::vector<float> elevations(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            // One multiplication per geophone instead of a running sum: rounding does not pile up,
            // and the last position equals last exactly.
            const float x = static_cast<float>(j + 1) * s;
            offsets[static_cast<std::size_t>(j)] = x;
            elevations[static_cast<std::size_t>(j)] = elevation_at(topo, x);
        }

        for (int i = 1; i <= nshots; ++i) {
            SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(i - 1)];
            const float x = positions[static_cast<std::size_t>(i - 1)];
            shot = SHOTTIMES{};
            ALLOCSH(shot, n, status);
            if (status != 0) return -1;
            shot.NGEO = n;
            shot.SHOTNO = i;
            shot.SHOTX = x;
            shot.SHOTXREC = x;
            shot.GEOX1 = s;
            shot.GEOXN = last;
            shot.GEOMIN = s;
            shot.GEOMAX = last;
            shot.XLIM1 = s;
            shot.XLIM2 = last;
            shot.SHOTELEV = elevation_at(topo, x);
            shot.SRFILE.clear();
            std::copy(offsets.begin(), offsets.end(), shot.OFFSETS.begin());
            std::copy(offsets.begin(), offsets.end(), shot.GEOLOCE.begin());
            std::copy(offsets.begin(), offsets.end(), shot.GEOLOC.begin());
            std::copy(elevations.begin(), elevations.end(), shot.GEOLOCZ.begin());
            for (int j = 0; j < n; ++j) shot.MapLoc[static_cast<std::size_t>(j)] = j + 1;
            std::fill(shot.ILAYER.begin(), shot.ILAYER.end(), 0);
            std::fill(shot.LMASK.begin(), shot.LMASK.end(), Logical{false});
        }

        // End shots standing on the first and last geophone take those out:
        // shot 1 loses its first geophone, shot 2 its last.
        if (p.LENDSHOTS && p.LENDREPLACE) {
            // Shifting by -1 drops the first entry. With n 24 and s 1, shot 1 then starts at
            // position 2 with MapLoc 2 and keeps 23 geophones. The five arrays have to move
            // together, or an index would no longer mean the same geophone in all of them.
            SHOTTIMES& first = pf.SHOTS[0];
            SHIFTF(first.OFFSETS.data(), n, -1);
            SHIFTF(first.GEOLOCZ.data(), n, -1);
            SHIFTI(first.MapLoc.data(), n, -1);
            SHIFTF(first.GEOLOCE.data(), n, -1);
            SHIFTF(first.GEOLOC.data(), n, -1);
            first.NGEO = n - 1;
            first.XLIM1 = 2.0f * s;
            // Shot 2 needs no shift: lowering the count is enough to leave out its last entry.
            pf.SHOTS[1].NGEO = n - 1;
        }
        out = std::move(pf);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace tv
