#include "shotwindow/filter_response.h"

#include <algorithm>
#include <cmath>

#include "library/numeric.h"
#include "shotwindow/spectrum.h"

int WAVELET(float* spike, float* response, int n, int m) {
    if (n < 1) return 0;
    std::fill(spike, spike + n, 0.0f);
    if (n / 2 >= 1) spike[n / 2 - 1] = 1.0f;
    if (FILTRACE(spike, response, n, m) != 0) return -1;
    float amin = 1.0e30f;
    float amax = -1.0e30f;
    FINDNX(response, n, amin, amax);
    if (!(amin <= amax)) return 0;
    const float peak = std::max(std::fabs(amin), amax);
    if (!(peak > 0.0f)) return 0;
    for (int i = 0; i < n; ++i) response[i] /= peak;
    const float smallest = amin / peak;
    if (smallest < -0.5f) {
        const float f = -0.5f / smallest;
        for (int i = 0; i < n; ++i) response[i] *= f;
    }
    return 0;
}
