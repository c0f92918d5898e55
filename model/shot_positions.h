#pragma once
// The position tables of a spread: its distinct shot positions (shots closer
// than a quarter of the geophone spacing count as one), its distinct
// geophone positions (closer than a thousandth of the smallest spacing count
// as one), the geophone range of each shot position and the
// largest node count of one position.

#include <string_view>

#include "storage/pick_file.h"

// Rebuilds NSHOTPOS and SHOTPOS (ascending, exactly NSHOTPOS entries),
// NGEOPOS and GEOPOS (ascending in 1..NGEOPOS; capacity 1000, doubled as
// often as needed), SPANMIN and SPANMAX (per shot position the smallest and
// largest geophone position of its shots; 1.0e30 and -1.0e30 when none) and
// NSPANMAX. The shots themselves keep their order and contents. The spread is
// measured first (GEOMINMAX) when its extent spans less than one spacing or
// has no value. error is set when the tables could not be built: storage ran
// out, or the spread has no geophone spacing; the message has been shown and
// the tables are incomplete.
void SORTSHOTS(PICKFILE& pf, bool& error);

namespace tv {

inline constexpr std::string_view kSortShotsNoMemory = "Cannot allocate arrays in SortShots";
inline constexpr std::string_view kSortShotsNoSpacing =
    "Cannot sort shots: the spread has no geophone spacing";
// Entries GEOPOS is made with; it doubles when full.
inline constexpr int kGeoPosChunk = 1000;

// The node count of a shot at the spacing: 1 + nint(|last - first position|
// / spacing), 0 for a shot without geophones or a count with no value.
int shot_node_count(const SHOTTIMES& shot, float spacing);

// Geophone positions closer than this fraction of the smallest geophone
// spacing (GEOMINMAX's distances) are one receiver.
inline constexpr float kSameReceiverFraction = 1.0e-3f;
// That distance for the spread's unmasked shots; 0 (positions compared
// exactly) when no distance counts as a spacing.
float same_receiver_distance(const PICKFILE& pf);

// NGEOPOS and GEOPOS alone, as SORTSHOTS makes them, for a spread whose
// shots were replaced or added (the other tables wait for the next sorting);
// no message, and both left as they were when storage runs out.
void count_geophone_positions(PICKFILE& pf);

}  // namespace tv
