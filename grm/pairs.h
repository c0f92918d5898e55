#pragma once
// Shot pairs of the GRM: the arrivals of every usable shot fired at one
// position merged into one travel-time branch sorted by position.
//
// A pair pick file is a PICKFILE with two SHOTTIMES elements: element 1 the
// forward half (the arrivals at and beyond the forward shot position),
// element 2 the reverse half (at and before the reverse shot position). Of
// each half the builders write NGEO, SHOTX, SHOTDEPTH, UPHOLE and entries
// 1..NGEO of OFFSETS, TRTIMES and ILAYER. After a build both halves ascend in
// position, no two neighbouring points share a position, and every entry is
// an unmasked point of an unmasked shot.
//
// The pair file itself, and the gathering of one half, are in
// model/pair_file.h, which the reciprocal-time estimate shares.

#include "library/axis.h"
#include "model/pair_file.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"

// Builds the pair of the forward shot position xf and the reverse shot
// position xr into pair: for every unmasked shot of the spread with points,
// in stored order, its unmasked points at or beyond its own position go into
// the forward half when it is at xf, and its unmasked points at or before it
// into the reverse half when it is at xr (both when xf equals xr). Readings
// at one position are then combined: with shift true the surviving (lower)
// entry takes the later reading's time and every point beyond it, away from
// the shot, moves by the same amount; with shift false it takes the mean of
// the two. Finally axes is scaled to the pair (SCALE_RX, SCALE_RY) and framed
// as the pair graph. highest_layer (set to 0 by the caller) is raised to the
// largest ILAYER taken. When either half stays empty, nothing is combined and
// axes is left as it was.
//
// The pair's header receives NLAYERS and NGEOMAX of the spread; each half is
// grown first to hold every point the shots at its position can give.
// Returns 0, or -1 (both halves empty, axes untouched) when pair does not
// hold two shots or a half could not be grown.
int BUILDPAIR(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
              float tupf, float tupr, int& highest_layer, AXISREC& axes, bool shift);
// BUILDPAIR with the shots at xf and xr given (tv::shots_at), as a run over
// many pairs finds them once.
int BUILDPAIR(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
              float tupf, float tupr, int& highest_layer, AXISREC& axes, bool shift,
              const tv::PairShots& shots);

namespace tv {
// Whether BUILDPAIR, having built pair with the given status, scales the
// axes to it: the build succeeded and neither half is empty.
bool pair_graph_scales(int status, const PICKFILE& pair);
// The axes scaled to the pair and framed as the pair graph, as BUILDPAIR
// leaves them; for a calculation over many pairs that draws no pair graph
// and scales the axes only to the last pair that BUILDPAIR would have
// scaled them to.
void scale_pair_graph(const PICKFILE& pair, AXISREC& axes);
}  // namespace tv

// Builds the one branch of the single-shot segment (row, column) of the
// results (column 1 direct arrivals, column L + 1 refractor L): the shots at
// POSFLAT(row, column) give their points beyond the shot to the forward half
// when POSFIRST(row, column) lies beyond it, else their points before the
// shot to the reverse half; the half's SHOTX becomes that shot position. The
// other half stays empty and the depths and uphole times are not touched.
// axes is scaled and framed as the single graph, then readings at one
// position are combined with the shift rule. When both halves are empty (or
// row and column lie outside the arrays) axes is left as it was. Returns 0,
// or -1 when pair does not hold two shots or a half could not be grown.
int BUILDSHOT(const PICKFILE& spread, const TDRESULTS& results, PICKFILE& pair, int row,
              int column, AXISREC& axes);

// The span of the points of layer in each half: the first and last index
// (1-based) of the points whose ILAYER equals layer, and the count from first
// to last inclusive (points of other layers between them counted). fail is
// true when either half holds no point of the layer.
void FINDIPOINTERS(const PICKFILE& pair, int layer, int& first_f, int& last_f, int& first_r,
                   int& last_r, int& count_f, int& count_r, bool& fail);

// The positions both spans cover: xpmin the larger of the two first
// positions, xpmax the smaller of the two last. fail is true unless
// xpmin < xpmax (or when an index lies outside its half).
void FINDXPMINMAX(const PICKFILE& pair, int first_f, int last_f, int first_r, int last_r,
                  float& xpmin, float& xpmax, bool& fail);

namespace tv {
// The spans of one layer in the two halves of a pair, as FINDIPOINTERS gives
// them (first, last and count of each, 1-based), and the positions both
// cover, xpmin..xpmax, as FINDXPMINMAX gives them.
struct PairSpans {
    int first_f = 0, last_f = 0, first_r = 0, last_r = 0, count_f = 0, count_r = 0;
    float xpmin = 0.0f, xpmax = 0.0f;
};
// FINDIPOINTERS then FINDXPMINMAX for layer: false when a half holds no
// point of the layer or the spans do not overlap.
bool find_pair_spans(const PICKFILE& pair, int layer, PairSpans& spans);
}  // namespace tv
