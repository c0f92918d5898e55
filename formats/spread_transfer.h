#pragma once
// The transfer of a shot record's picks and shot values into its shot of the
// spread (SRTOTT): the travel-time curves follow the shot record.

#include <string_view>

#include "storage/pick_file.h"
#include "storage/shot_record.h"

// Copies the traces of sr that carry a pick (IBPICK > 0), in trace order,
// into the shot's geophone arrays: MapLoc(k) the trace, OFFSETS, GEOLOCE and
// GEOLOC its GEOLOC, GEOLOCN and GEOLOCY its GEOLOCY, GEOLOCZ its GEOELE,
// OFFLINES 0 and TRTIMES = float(IBPICK) * DT + DELAY in ms (SYNTIMES,
// ILAYER and LMASK are left alone); then NGEO, both shot x and both shot y
// fields, the source depth, uphole time, shot number, elevation and delay
// from the record, the first and last geophone from OFFSETS (0.0 without a
// picked trace, their off-line values 0.0) and GEOMIN/GEOMAX over OFFSETS
// from 1.0e20 and -1.0e20 (kept with no picked trace).
// The shot's twelve arrays are first grown to hold every trace of the record,
// keeping their entries. Returns 0, or -1 when they cannot be grown: the shot
// is then unchanged and the caller reports tv::kSrttAllocFailed.
[[nodiscard]] int SRTOTT(const SHOTREC& sr, SHOTTIMES& shot);

namespace tv {
inline constexpr std::string_view kSrttAllocFailed = "CANNOT ALLOCATE ARRAYS IN SRTOTT";
}  // namespace tv
