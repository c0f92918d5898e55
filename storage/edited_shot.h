#pragma once
// Whether an editor's OK changed a shot of the spread: the values a shot's
// travel-time editor writes, compared bit for bit with a copy taken before it
// ran, so that an OK which left them alone is told from an edit.

#include "library/stored_values.h"
#include "storage/pick_file.h"

namespace tv {

// The same stored header image and the same inline and offline positions
// (OFFSETS, OFFLINES, GEOLOCE, GEOLOCN) and travel times, bit for bit.
inline bool same_edited_shot_values(const SHOTTIMES& a, const SHOTTIMES& b) {
    return pack_shothead(a) == pack_shothead(b) && same_bits(a.OFFSETS, b.OFFSETS) &&
           same_bits(a.OFFLINES, b.OFFLINES) && same_bits(a.GEOLOCE, b.GEOLOCE) &&
           same_bits(a.GEOLOCN, b.GEOLOCN) && same_bits(a.TRTIMES, b.TRTIMES);
}

}  // namespace tv
