/*
 * Builds the two-half record of a shot pair or of a single shot, scales the graph axes to it, and
 * finds the offsets where both halves see one refractor. In a pair, SHOTS[0] is the forward half
 * and SHOTS[1] the reverse half. The range search runs in two steps: FINDIPOINTERS turns a layer
 * into 1-based first and last picks for each half, and FINDXPMINMAX turns those picks into the
 * common offset range. find_pair_spans chains the two and stops at the first failure.
 */
#include "grm/pairs.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "grm/travel_time_axes.h"
#include "library/arrays.h"
#include "model/pair_file.h"

namespace tv {

bool pair_graph_scales(int status, const PICKFILE& pair) {
    // The status is tested first, so the halves are read only after a build that reported 0.
    return status == 0 && pair.SHOTS[0].NGEO != 0 && pair.SHOTS[1].NGEO != 0;
}

void scale_pair_graph(const PICKFILE& pair, AXISREC& axes) {
    SCALE_RX(axes, pair);
    SCALE_RY(axes, pair);
    set_graph_frame(axes, kPairGraphFrame);
}

}  // namespace tv

namespace {
// The pair graph's axes scaled to a pair just built with the given status.
int scale_pair_graph(int status, const PICKFILE& pair, AXISREC& axes) {
    // When the build failed or a half is empty, the axes keep their earlier scales and the caller
    // still gets the build's own status.
    if (tv::pair_graph_scales(status, pair)) tv::scale_pair_graph(pair, axes);
    return status;
}
}  // namespace

int BUILDPAIR(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
              float tupf, float tupr, int& highest_layer, AXISREC& axes, bool shift) {
    return scale_pair_graph(tv::build_pair(spread, pair, xf, xr, zf, zr, tupf, tupr, highest_layer, shift),
                            pair, axes);
}

int BUILDPAIR(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
              float tupf, float tupr, int& highest_layer, AXISREC& axes, bool shift,
              const tv::PairShots& shots) {
    return scale_pair_graph(
        tv::build_pair(spread, pair, xf, xr, zf, zr, tupf, tupr, highest_layer, shift, shots), pair, axes);
}

int BUILDSHOT(const PICKFILE& spread, const TDRESULTS& results, PICKFILE& pair, int row,
              int column, AXISREC& axes) {
    if (!tv::holds_pair(pair)) return -1;
    tv::start_pair(spread, pair);
    const bool inside = row >= 1 && row <= results.POSFLAT.rows() && column >= 1 &&
                        column <= results.POSFLAT.cols() && row <= results.POSFIRST.rows() &&
                        column <= results.POSFIRST.cols();
    if (!inside) return 0;
    const float xs = results.POSFLAT(row, column);
    // The side of the shot on which the segment's first position lies picks the half: with the
    // shot at 100, a first position of 110 is forward, while 90 or exactly 100 is reverse.
    const bool forward = results.POSFIRST(row, column) > xs;
    SHOTTIMES& half = pair.SHOTS[forward ? 0 : 1];
    int highest = 0;
    if (!tv::gather_half(spread, half, xs, forward, highest)) return -1;
    // The half's shot position: that of the last shot at the segment's.
    for (int s = 0; s < tv::held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (tv::feeds_pairs(shot) && tv::at_shot_position(shot.SHOTX, xs, spread.GEOSPACE))
            half.SHOTX = shot.SHOTX;
    }
    // A shot without picks still returns 0, but the axes stay unscaled.
    if (half.NGEO == 0) return 0;

    // The scales are taken from the picks as gathered, before the two combine calls work on the
    // halves.
    SCALE_RX(axes, pair);
    SCALE_RY(axes, pair);
    tv::set_graph_frame(axes, tv::kSingleGraphFrame);
    tv::combine_forward(pair.SHOTS[0], true);
    tv::combine_reverse(pair.SHOTS[1], true);
    return 0;
}

void FINDIPOINTERS(const PICKFILE& pair, int layer, int& first_f, int& last_f, int& first_r,
                   int& last_r, int& count_f, int& count_r, bool& fail) {
    auto span = [layer](const SHOTTIMES& half, int& first, int& last) {
        first = 0;
        last = 0;
        const int n = tv::held_points(half);
        for (int i = 1; i <= n; ++i) {
            // Picks of other layers inside the span do not end it: layers 1, 2, 2, 3, 2 searched
            // for layer 2 give first 2 and last 5, hence a count of 4.
            if (half.ILAYER[i - 1] != layer) continue;
            if (first == 0) first = i;
            last = i;
        }
    };
    fail = false;
    first_f = last_f = first_r = last_r = 0;
    if (tv::holds_pair(pair)) {
        span(pair.SHOTS[0], first_f, last_f);
        span(pair.SHOTS[1], first_r, last_r);
    }
    // A layer that is absent leaves both pointers at 0, and the count below would then be 0 - 0 +
    // 1 = 1, so only this test catches it.
    if (first_f == 0 || last_r == 0 || last_f == 0 || first_r == 0) fail = true;
    count_f = last_f - first_f + 1;
    count_r = last_r - first_r + 1;
    if (count_f <= 0 || count_r <= 0) fail = true;
}

void FINDXPMINMAX(const PICKFILE& pair, int first_f, int last_f, int first_r, int last_r,
                  float& xpmin, float& xpmax, bool& fail) {
    // Failure is assumed until the range is known; the early returns leave xpmin and xpmax as the
    // caller had them.
    fail = true;
    if (!tv::holds_pair(pair)) return;
    const SHOTTIMES& fwd = pair.SHOTS[0];
    const SHOTTIMES& rev = pair.SHOTS[1];
    auto valid = [](const SHOTTIMES& half, int i) { return i >= 1 && i <= tv::held_points(half); };
    if (!valid(fwd, first_f) || !valid(fwd, last_f) || !valid(rev, first_r) ||
        !valid(rev, last_r))
        return;
    // The overlap runs from the larger start to the smaller end, which relies on offsets rising
    // with the index: forward 10 to 60 and reverse 0 to 45 give 10 to 45. Halves that touch at a
    // single offset count as no overlap.
    xpmin = std::max(fwd.OFFSETS[first_f - 1], rev.OFFSETS[first_r - 1]);
    xpmax = std::min(rev.OFFSETS[last_r - 1], fwd.OFFSETS[last_f - 1]);
    fail = !(xpmin < xpmax);
}

namespace tv {

bool find_pair_spans(const PICKFILE& pair, int layer, PairSpans& p) {
    bool fail = false;
    FINDIPOINTERS(pair, layer, p.first_f, p.last_f, p.first_r, p.last_r, p.count_f, p.count_r, fail);
    // On false, p may be partly filled, so its values are of use only after a true return.
    if (fail) return false;
    FINDXPMINMAX(pair, p.first_f, p.last_f, p.first_r, p.last_r, p.xpmin, p.xpmax, fail);
    return !fail;
}

}  // namespace tv
