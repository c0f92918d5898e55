#pragma once
// Spreads for the forward-calculation tests and benchmarks: shots with their
// geophones, observed times and masks, in a pick file as the imports leave it.

#include <cstddef>
#include <vector>

#include "storage/pick_file.h"

namespace tv::test {

// A pick file of one shot at each of shot_x (depth below the ground `depth`),
// every shot with geophones at geo_x; NGEOMAX is their count. Observed times
// are missing (1.0e20), SYNTIMES and ILAYER hold the marks -1 and -7 so that
// a test sees what was written, CALCFLAG starts true.
inline PICKFILE spread(const std::vector<float>& shot_x, const std::vector<float>& geo_x,
                       float depth = 0.0f) {
    PICKFILE pf;
    const int nshots = static_cast<int>(shot_x.size());
    const int ngeo = static_cast<int>(geo_x.size());
    int status = 0;
    ALLOCPF(pf, nshots, status);
    pf.NSHOTS = nshots;
    pf.NGEOMAX = ngeo;
    pf.GEOSPACE = ngeo > 1 ? geo_x[1] - geo_x[0] : 1.0f;
    for (int s = 0; s < nshots; ++s) {
        SHOTTIMES& shot = pf.SHOTS[s];
        ALLOCSH(shot, ngeo, status);
        shot.NGEO = ngeo;
        shot.SHOTX = shot_x[s];
        shot.SHOTDEPTH = depth;
        shot.SHOTNO = s + 1;
        for (int g = 0; g < ngeo; ++g) {
            shot.OFFSETS[g] = geo_x[g];
            shot.TRTIMES[g] = 1.0e20f;
            shot.SYNTIMES[g] = -1.0f;
            shot.ILAYER[g] = -7;
        }
        pf.CALCFLAG[s] = true;
    }
    return pf;
}

// Positions from x0 in steps of dx.
inline std::vector<float> positions(int n, float x0, float dx) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[i] = x0 + dx * static_cast<float>(i);
    return x;
}

}  // namespace tv::test
