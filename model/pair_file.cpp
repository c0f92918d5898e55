#include "model/pair_file.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "library/arrays.h"

namespace tv {

// Points of a shot that its arrays hold.
int held_points(const SHOTTIMES& shot) {
    const int held = std::min({shot.OFFSETS.size(), shot.TRTIMES.size(), shot.ILAYER.size()});
    return std::min(shot.NGEO, held);
}

// The spread's shots that feed a half: unmasked and holding points.
bool feeds_pairs(const SHOTTIMES& shot) { return !shot.LSHOTMASK && shot.NGEO > 0; }

int held_shots(const PICKFILE& pf) {
    return std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
}

}  // namespace tv

namespace {

// Point k0 (0-based) of the shot is masked.
bool point_masked(const SHOTTIMES& shot, int k0) {
    return k0 < static_cast<int>(shot.LMASK.size()) && shot.LMASK[k0];
}

// Takes the unmasked points of one shot into a half: forward, its points at
// or beyond the shot in stored order; reverse, its points at or before it,
// from the last to the first. Raises highest to the largest layer taken.
void take_shot(const SHOTTIMES& shot, SHOTTIMES& half, bool forward, int& highest) {
    const int n = tv::held_points(shot);
    const float xs = shot.SHOTX;
    for (int i = 0; i < n; ++i) {
        const int k0 = forward ? i : n - 1 - i;
        if (point_masked(shot, k0)) continue;
        const float x = shot.OFFSETS[k0];
        if (forward ? x < xs : x > xs) continue;
        tv::insert_point(half, x, shot.TRTIMES[k0], shot.ILAYER[k0]);
        highest = std::max(highest, shot.ILAYER[k0]);
    }
}


// Removes entry i (1-based) of the half's positions, times and layers.
void remove_point(SHOTTIMES& half, int i) {
    const int n = half.NGEO;
    SHIFTF(&half.OFFSETS[i - 1], n - i + 1, -1);
    SHIFTF(&half.TRTIMES[i - 1], n - i + 1, -1);
    SHIFTI(&half.ILAYER[i - 1], n - i + 1, -1);
    half.NGEO = n - 1;
}

}  // namespace

namespace tv {

// What both builders begin with: the header words and two empty halves.
void start_pair(const PICKFILE& spread, PICKFILE& pair) {
    pair.NLAYERS = spread.NLAYERS;
    pair.NGEOMAX = spread.NGEOMAX;
    pair.SHOTS[0].NGEO = 0;
    pair.SHOTS[1].NGEO = 0;
}

bool holds_pair(const PICKFILE& pair) { return pair.SHOTS.size() >= 2; }

// Combines readings at one position in the forward half, walking away from
// the shot (upwards): the lower entry survives with its own layer.
void combine_forward(SHOTTIMES& half, bool shift) {
    std::vector<float>& x = half.OFFSETS;
    std::vector<float>& t = half.TRTIMES;
    int i = 1;
    while (i < half.NGEO) {
        if (x[i] == x[i - 1]) {
            if (shift) {
                const float d = t[i] - t[i - 1];
                for (int k = i - 1; k < half.NGEO; ++k) t[k] += d;
            } else {
                t[i - 1] = (t[i - 1] + t[i]) * 0.5f;
            }
            remove_point(half, i + 1);
        } else {
            ++i;
        }
    }
}

// The same in the reverse half, walking away from the shot (downwards): of
// entries i - 1 and i the lower survives, and with shift every point before
// it moves with it.
void combine_reverse(SHOTTIMES& half, bool shift) {
    std::vector<float>& x = half.OFFSETS;
    std::vector<float>& t = half.TRTIMES;
    for (int i = half.NGEO; i > 1; --i) {
        if (x[i - 2] != x[i - 1]) continue;
        if (shift) {
            const float d = t[i - 1] - t[i - 2];
            for (int k = 0; k < i - 1; ++k) t[k] += d;
        } else {
            t[i - 2] = (t[i - 2] + t[i - 1]) * 0.5f;
        }
        remove_point(half, i);
    }
}

bool at_shot_position(float x, float p, float dx) {
    return std::fabs(x - p) / dx <= 0.25f;
}

int first_shot_at(const PICKFILE& spread, float p) {
    for (int s = 0; s < held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (!shot.LSHOTMASK && at_shot_position(shot.SHOTX, p, spread.GEOSPACE)) return s + 1;
    }
    return 0;
}

void insert_point(SHOTTIMES& half, float x, float t, int layer) {
    const int n = half.NGEO;
    const float* pos = half.OFFSETS.data();
    int at = 1;
    if (n == 0 || pos[0] >= x) {
        at = 1;
    } else if (x >= pos[n - 1]) {
        at = n + 1;
    } else {
        at = static_cast<int>(std::lower_bound(pos, pos + n, x) - pos) + 1;
    }
    INSRTF(half.OFFSETS.data(), at, n + 1, x);
    INSRTF(half.TRTIMES.data(), at, n + 1, t);
    INSRTI(half.ILAYER.data(), at, n + 1, layer);
    half.NGEO = n + 1;
}

bool gather_half(const PICKFILE& spread, SHOTTIMES& half, float p, bool forward, int& highest) {
    half.NGEO = 0;
    const float dx = spread.GEOSPACE;
    int need = 0;
    for (int s = 0; s < held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (feeds_pairs(shot) && at_shot_position(shot.SHOTX, p, dx)) need += held_points(shot);
    }
    if (need > shot_capacity(half) && grow_shot_arrays(half, need) != 0) return false;
    for (int s = 0; s < held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (feeds_pairs(shot) && at_shot_position(shot.SHOTX, p, dx))
            take_shot(shot, half, forward, highest);
    }
    return true;
}

int make_pair_file(const PICKFILE& spread, PICKFILE& pair) {
    try {
        PICKFILE fresh;
        fresh.NLAYERS = spread.NLAYERS;
        fresh.NGEOMAX = spread.NGEOMAX;
        fresh.GEOSPACE = spread.GEOSPACE;
        int status = 0;
        ALLOCPF(fresh, 2, status);
        if (status != 0) return -1;
        fresh.NSHOTS = 2;
        for (SHOTTIMES& half : fresh.SHOTS) {
            ALLOCSH(half, spread.NGEOMAX, status);
            if (status != 0) return -1;
        }
        pair = std::move(fresh);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int build_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
               float tupf, float tupr, int& highest_layer, bool shift) {
    if (!holds_pair(pair)) return -1;
    start_pair(spread, pair);
    SHOTTIMES& fwd = pair.SHOTS[0];
    SHOTTIMES& rev = pair.SHOTS[1];
    fwd.SHOTX = xf;
    fwd.SHOTDEPTH = zf;
    fwd.UPHOLE = tupf;
    rev.SHOTX = xr;
    rev.SHOTDEPTH = zr;
    rev.UPHOLE = tupr;
    if (!gather_half(spread, fwd, xf, true, highest_layer) ||
        !gather_half(spread, rev, xr, false, highest_layer)) {
        fwd.NGEO = 0;
        rev.NGEO = 0;
        return -1;
    }
    if (fwd.NGEO == 0 || rev.NGEO == 0) return 0;

    combine_forward(fwd, shift);
    combine_reverse(rev, shift);
    return 0;
}

}  // namespace tv
