#pragma once
// Velocities of the layered model estimated from the whole spread in one
// pass: the surface velocity from straight lines fitted to the direct
// arrivals near every shot position, and the velocity of each layer from
// lines fitted to the velocity-analysis function with no X-Y offset,
// averaged over every pair of shot positions whose arrivals overlap.

#include <string_view>

#include "model/layer_model.h"
#include "storage/pick_file.h"

namespace tv {
// The notice of work storage that cannot be obtained.
inline constexpr std::string_view kGrmVelNoMemory = "Cannot allocate arrays in AutoGRM";
}  // namespace tv

// Reads the shot-position tables of the spread (NSHOTPOS, SHOTPOS, SPANMIN,
// SPANMAX, as the shot sorting leaves them). For every pair of positions
// i < j whose receivers overlap (SPANMIN(j) < SPANMAX(i)), the unmasked
// points at or beyond each shot at position i form the forward half and
// those at or before each shot at j the reverse half (ascending, readings at
// one position kept). Direct arrivals: the absolute slope of the line through
// the forward half's first points of layer 0, and through the reverse half's
// points of layer 0 from its first one on, when there are at least two.
// Layers: for each layer L found in the pair, over the m = trunc((xpmax -
// xpmin) / dx) positions both spans cover (m >= 5), the absolute slope of
// the line through f = (tF - tR) / 2.
// VBKG and VBOD(L) (L = 1..NBOD) become 1000 / the mean absolute slope of
// their fits; a velocity without a fit, or whose mean slope is level, keeps
// its value. LVFIX(0..NBOD) become true (every velocity free). The four
// shot-position tables (SHOTPOS, GEOPOS, SPANMIN, SPANMAX) are released at
// the end; their counts stay. When work storage cannot be obtained it shows
// tv::kGrmVelNoMemory (WINMSG), releases the tables and leaves the model as
// it was.
void GRMVEL(PICKFILE& spread, LAYERMODEL& model);
