#pragma once
// Reciprocal times and X-Y values of the shot-position pairs of a spread,
// the tables the GRM interpretation works from.

#include <string_view>

#include "model/grm_parms.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"

// Fills RECIP, XYVALUES and KOLOR of the spread, made afresh with extents
// (NSHOTS, NSHOTS, NLAYERS), all 0, for every pair of shot positions i < j
// (position tables of SORTSHOTS) whose halves both hold points and whose
// geophone ranges overlap (SPANMIN(j) < SPANMAX(i)). Per layer L the time
// from i to j is the mean of the forward time at the reverse shot point and
// the reverse time at the forward shot point, uphole times included (KOLOR
// 3); the one of them that was observed (4); else the model's head-wave time
// between the two shot points (6), which exists only for layers of the model
// (L <= NBOD; other layers stay 0). XYVALUES holds XYVALUE at the midpoint of
// the pair for every layer of a processed pair. The shot depth and uphole
// time of a position are those of its first unmasked shot. Duplicate points
// are combined and shifted when grmp.ISHIFT is 1, averaged otherwise.
// Returns 0, or -1 when storage ran out: the message has been shown and the
// spread keeps the tables it had.
int ESTIMATERECIP(PICKFILE& pf, const LAYERMODEL& model, const GRMPARMS& grmp);

// The X-Y value at x for layer l: tan0 * H of the surface layer, tan0 the
// tangent of its critical angle against refractor l and H the thickness of
// the surface layer at x (ground minus boundary 1, with its sign). 0 when l
// is outside 1..NBOD or VBOD(l) is not above VBKG.
float XYVALUE(const LAYERMODEL& model, float x, int l);

namespace tv {
inline constexpr std::string_view kEstimateRecipNoMemory =
    "CANNOT ALLOCATE ARRAYS IN ESTIMATERECIP";

// The shot-position pairs i < j of the spread's tables that hold a reciprocal
// time for at least one layer (a KOLOR entry that is not 0).
int estimated_pair_count(const PICKFILE& pf);
}  // namespace tv
