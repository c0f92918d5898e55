#include "model/shot_positions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "model/pair_file.h"
#include "model/spread_extent.h"

namespace tv {

int shot_node_count(const SHOTTIMES& shot, float spacing) {
    const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
    if (n < 1) return 0;
    int k = 0;
    if (!nearest_int(std::fabs(shot.OFFSETS[n - 1] - shot.OFFSETS[0]) / spacing, k)) return 0;
    return 1 + k;
}

float same_receiver_distance(const PICKFILE& pf) {
    return kSameReceiverFraction * smallest_geophone_spacing(pf, false);
}

}  // namespace tv

namespace {

// Distance of v from the nearest whole multiple of the spacing.
float grid_distance(float v, float dx) {
    int k = 0;
    if (!tv::nearest_int(v / dx, k)) return std::fabs(v);
    return std::fabs(v - dx * static_cast<float>(k));
}

// The distinct geophone positions of the unmasked shots, ascending: the
// first ngeopos entries of geopos, which holds kGeoPosChunk entries doubled
// as often as needed. Positions closer than tv::kSameReceiverFraction of the
// smallest geophone spacing are one receiver (two layouts of one line made
// by different arithmetic differ in their last bits), the smallest of them
// kept; of equal positions (0 and -0) the one met first in shot order. The
// rule depends on the positions alone, so a spread counts the same before
// it is saved and after it is opened. Sorted once (a redraw counts them
// again, and an insertion into the ascending list was quadratic in the
// distinct positions: 2.7 million of them took 20 s).
void collect_geophone_positions(const PICKFILE& pf, std::vector<float>& geopos, int& ngeopos) {
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    std::size_t total = 0;
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (!shot.LSHOTMASK && n > 0) total += static_cast<std::size_t>(n);
    }
    std::vector<float> all;
    all.reserve(total);
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        if (shot.LSHOTMASK) continue;
        const int n = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        for (int j = 0; j < n; ++j)
            if (!std::isnan(shot.OFFSETS[j])) all.push_back(shot.OFFSETS[j]);
    }
    std::stable_sort(all.begin(), all.end());
    // Each position against the last one kept.
    const float same = tv::same_receiver_distance(pf);
    std::size_t distinct = 0;
    for (const float v : all)
        if (distinct == 0 || !(v == all[distinct - 1] || v - all[distinct - 1] <= same)) all[distinct++] = v;
    std::size_t capacity = tv::kGeoPosChunk;
    while (capacity < distinct) capacity *= 2;
    std::vector<float> kept(capacity, 0.0f);
    std::copy(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(distinct), kept.begin());
    ngeopos = static_cast<int>(distinct);
    geopos.swap(kept);
}

void build(PICKFILE& pf) {
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    std::vector<float> shotpos(static_cast<std::size_t>(std::max(nshots, 0)));
    std::vector<float> geopos;
    int nshotpos = 0;
    int ngeopos = 0;
    collect_geophone_positions(pf, geopos, ngeopos);

    // The shot positions, ascending, comparing positions exactly.
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        if (shot.LSHOTMASK) continue;
        const int p = nshotpos == 0 ? 1 : INSERT(shotpos.data(), nshotpos, shot.SHOTX);
        if (p == 0) continue;
        ++nshotpos;
        INSRTF(shotpos.data(), p, nshotpos, shot.SHOTX);
    }

    // Merge positions closer than a quarter spacing, pairwise along the list:
    // the one nearer a whole multiple of the spacing survives.
    const float dx = pf.GEOSPACE;
    const float q = 0.25f * dx;
    int k = 0;
    while (k + 1 < nshotpos) {
        const float a = shotpos[k];
        const float b = shotpos[k + 1];
        if (!(b - a < q)) {
            ++k;
            continue;
        }
        const int remove = grid_distance(a, dx) <= grid_distance(b, dx) ? k + 1 : k;
        SHIFTF(&shotpos[remove], nshotpos - remove, -1);
        --nshotpos;
    }
    shotpos.resize(static_cast<std::size_t>(nshotpos));
    std::vector<float>(shotpos).swap(shotpos);
    std::vector<float> spanmin(static_cast<std::size_t>(nshotpos), 1.0e30f);
    std::vector<float> spanmax(static_cast<std::size_t>(nshotpos), -1.0e30f);

    // Ranges and node counts. Position k starts its count from the k-th shot,
    // masked or not; that shot is counted again when it belongs to k.
    int maxnodes = 0;
    for (int p = 0; p < nshotpos; ++p) {
        int n = p < nshots ? tv::shot_node_count(pf.SHOTS[p], dx) : 0;
        for (int s = 0; s < nshots; ++s) {
            const SHOTTIMES& shot = pf.SHOTS[s];
            if (shot.LSHOTMASK || !tv::at_shot_position(shot.SHOTX, shotpos[p], dx)) continue;
            const int ng = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
            FINDNX(shot.OFFSETS.data(), ng, spanmin[p], spanmax[p]);
            n += tv::shot_node_count(shot, dx);
        }
        maxnodes = std::max(maxnodes, n);
    }

    pf.NSHOTPOS = nshotpos;
    pf.NGEOPOS = ngeopos;
    pf.SHOTPOS.swap(shotpos);
    pf.GEOPOS.swap(geopos);
    pf.SPANMIN.swap(spanmin);
    pf.SPANMAX.swap(spanmax);
    pf.NSPANMAX = maxnodes;
}

}  // namespace

void tv::count_geophone_positions(PICKFILE& pf) {
    std::vector<float> geopos;
    int ngeopos = 0;
    try {
        collect_geophone_positions(pf, geopos, ngeopos);
    } catch (const std::bad_alloc&) {
        // Only a count shown: left as it was.
        return;
    }
    pf.NGEOPOS = ngeopos;
    pf.GEOPOS.swap(geopos);
}

void SORTSHOTS(PICKFILE& pf, bool& error) {
    error = false;
    pf.NSHOTPOS = 0;
    pf.NGEOPOS = 0;
    int nodes = 0;
    if (!tv::nearest_int((static_cast<double>(pf.XLAST) - pf.XFIRST) / pf.GEOSPACE, nodes) ||
        nodes < 1)
        GEOMINMAX(pf);
    // Without a usable spacing every membership test and node count would
    // have no value.
    if (!(pf.GEOSPACE > 0.0f) || !(pf.GEOSPACE < 1.0e20f)) {
        WINMSG(tv::kSortShotsNoSpacing);
        error = true;
        return;
    }
    try {
        build(pf);
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kSortShotsNoMemory);
        error = true;
    }
}
