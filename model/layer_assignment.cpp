#include "model/layer_assignment.h"

#include <algorithm>

void ASSIGNLAYER(PICKFILE& pf, int shot, int geophone, bool raise) {
    if (shot < 1 || shot > pf.NSHOTS || shot > static_cast<int>(pf.SHOTS.size())) return;
    SHOTTIMES& st = pf.SHOTS[shot - 1];
    const int ngeo = std::min({st.NGEO, static_cast<int>(st.OFFSETS.size()),
                               static_cast<int>(st.ILAYER.size())});
    if (geophone < 1 || geophone > ngeo) return;
    const float s = st.SHOTX;
    const float xg = st.OFFSETS[geophone - 1];
    const int lg = st.ILAYER[geophone - 1];
    const bool ahead = s < xg;
    const int target = raise ? lg + 1 : lg - 1;
    if (raise && target > pf.NLAYERS) return;
    if (!raise && target < 0) return;
    for (int i = 0; i < ngeo; ++i) {
        const float xi = st.OFFSETS[i];
        bool selected = false;
        if (raise)
            selected = ahead ? (xi >= s && xi > xg) : (xi <= s && xi < xg);
        else
            selected = ahead ? (s <= xi && xi < xg) : (xg < xi && xi <= s);
        if (!selected) continue;
        st.ILAYER[i] = raise ? std::max(st.ILAYER[i], target) : std::min(st.ILAYER[i], target);
        pf.LSAVED = false;
        st.LUNCHANGED = false;
    }
}

void INDEXLAYER(const SHOTTIMES& shot, int l, int& lower, int& upper, float& crossover_distance,
                float& crossover_time) {
    lower = upper = 0;
    crossover_distance = crossover_time = 0.0f;
    const int ngeo = std::min({shot.NGEO, static_cast<int>(shot.OFFSETS.size()),
                               static_cast<int>(shot.ILAYER.size()),
                               static_cast<int>(shot.TRTIMES.size())});
    if (ngeo < 1) return;
    const float s = shot.SHOTX;
    const float d = shot.GEOINT;
    if (shot.OFFSETS[0] > s) {
        for (int i = 1; i <= ngeo; ++i) {
            const int li = shot.ILAYER[i - 1];
            if (li < l) continue;
            if (lower == 0) lower = i;
            if (li > l) break;
            upper = i;
        }
        if (lower >= 2) {
            crossover_distance = shot.OFFSETS[lower - 1] - d - s;
            crossover_time = shot.TRTIMES[lower - 2];
        }
    } else {
        for (int i = ngeo; i >= 1; --i) {
            const int li = shot.ILAYER[i - 1];
            if (li < l) continue;
            if (upper == 0) upper = i;
            if (li > l) break;
            lower = i;
        }
        if (upper >= 1 && upper < ngeo) {
            crossover_distance = d + s - shot.OFFSETS[upper - 1];
            crossover_time = shot.TRTIMES[upper];
        }
    }
}
