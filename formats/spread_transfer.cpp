// SRTOTT: a shot record's picks into its shot of the spread.

#include "formats/spread_transfer.h"

#include <algorithm>
#include <cstddef>

#include "library/numeric.h"

int SRTOTT(const SHOTREC& sr, SHOTTIMES& shot) {
    // Traces the record's arrays really hold (NTRACE may name more than a
    // record without arrays has).
    std::size_t n = sr.NTRACE > 0 ? static_cast<std::size_t>(sr.NTRACE) : 0;
    n = std::min({n, sr.IBPICK.size(), sr.GEOLOC.size(), sr.GEOLOCY.size(), sr.GEOELE.size()});
    if (tv::grow_shot_arrays(shot, static_cast<int>(n)) != 0) return -1;

    int m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (sr.IBPICK[i] <= 0) continue;
        const std::size_t k = static_cast<std::size_t>(m++);
        shot.MapLoc[k] = static_cast<int>(i) + 1;
        shot.OFFSETS[k] = sr.GEOLOC[i];
        // The product first, then the delay, both in single precision.
        const float product = static_cast<float>(sr.IBPICK[i]) * sr.DT;
        shot.TRTIMES[k] = product + sr.DELAY;
        shot.GEOLOCE[k] = sr.GEOLOC[i];
        shot.GEOLOCN[k] = sr.GEOLOCY[i];
        shot.GEOLOCZ[k] = sr.GEOELE[i];
        shot.OFFLINES[k] = 0.0f;
        shot.GEOLOC[k] = sr.GEOLOC[i];
        shot.GEOLOCY[k] = sr.GEOLOCY[i];
    }

    shot.NGEO = m;
    shot.GEOMIN = tv::kNoGeoMin;
    shot.GEOMAX = tv::kNoGeoMax;
    FINDNX(shot.OFFSETS.data(), m, shot.GEOMIN, shot.GEOMAX);

    shot.SHOTX = sr.SHOTX;
    shot.SHOTXREC = sr.SHOTX;
    shot.SHOTYREC = sr.SHOTY;
    shot.SHOTY = sr.SHOTY;
    shot.SHOTDEPTH = sr.SHOTDEPTH;
    shot.UPHOLE = sr.UPHOLE;
    shot.SHOTNO = sr.ISHOT;
    shot.SHOTELEV = sr.SHOTELEV;
    shot.DELAY = sr.DELAY;
    shot.GEOX1 = m > 0 ? shot.OFFSETS[0] : 0.0f;
    shot.GEOXN = m > 0 ? shot.OFFSETS[static_cast<std::size_t>(m) - 1] : 0.0f;
    shot.GEOY1 = 0.0f;
    shot.GEOYN = 0.0f;
    return 0;
}
