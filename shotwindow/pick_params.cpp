#include "shotwindow/pick_params.h"

#include <climits>
#include <cmath>

namespace tv {

PICKPARMS pick_parms;

void reset_pick_parms() { pick_parms = PICKPARMS{}; }

int pick_nint(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(std::lround(v));
}

int simple_pulse_window(float pulse_width_ms, float dt_ms) {
    const int m = pick_nint(pulse_width_ms / dt_ms);
    return m < 3 ? 3 : m;
}

int wavelet_lobe_distance(int nw) {
    const int q = (nw + 3) / 4;
    return q < 3 ? 3 : q;
}

}  // namespace tv
