#include "shotwindow/agc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

constexpr float kTargetRms = 2048.0f;

std::vector<float>& work() {
    static std::vector<float> out;
    return out;
}

float gain_of(double energy, int window) {
    float r = std::sqrt(static_cast<float>(energy / window));
    if (!(r > 0.0f)) r = 1.0f;
    return kTargetRms / r;
}

void extremes(const float* s, int n, float& smin, float& smax) {
    smin = 1.0e30f;
    smax = -1.0e30f;
    for (int i = 0; i < n; ++i) {
        smin = std::min(smin, s[i]);
        smax = std::max(smax, s[i]);
    }
}

}  // namespace

void AGCTRC(float* s, int n, float& smin, float& smax, int L) {
    if (n < 1) {
        smin = 1.0e30f;
        smax = -1.0e30f;
        return;
    }
    std::vector<float>& out = work();
    try {
        if (out.size() < static_cast<std::size_t>(n)) out.resize(n);
    } catch (const std::bad_alloc&) {
        extremes(s, n, smin, smax);
        return;
    }
    L = std::clamp(L, 1, std::max(1, n - 1));
    // Samples are counted from 1 in the comments, from 0 in the indices.
    double energy = 0.0;
    for (int i = 0; i < L; ++i) energy += static_cast<double>(s[i]) * s[i];
    float g = gain_of(energy, L);
    const int h = L / 2;
    for (int i = 0; i <= h && i < n; ++i) out[i] = g * s[i];
    if (n - L > h + 2) {
        for (int k = 0; k <= n - L - h - 2; ++k) {
            const double add = s[L + k];
            const double drop = s[k];
            energy = energy + add * add - drop * drop;
            if (energy > 0.0) g = gain_of(energy, L);
            out[h + 1 + k] = g * s[h + 1 + k];
        }
        for (int i = n - L; i < n; ++i) out[i] = g * s[i];
    } else {
        for (int i = std::max(0, n - L - 1); i < n; ++i) out[i] = g * s[i];
    }
    std::copy(out.begin(), out.begin() + n, s);
    extremes(s, n, smin, smax);
}
