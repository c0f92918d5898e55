// The wavelet picker: the correlation of a trace with the picking wavelet and
// the search of its first strong, well-shaped peak.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "shotwindow/pickers.h"

namespace {

// Four floats handled side by side (GCC's vector extension: each lane adds
// and multiplies as a float of its own, so every output keeps its order).
typedef float Lanes __attribute__((vector_size(16)));

Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

void CROSSCOR(float* out, const float* x, int n, const float* w, int nw) {
    if (n < 1) return;
    const int m = nw >= 1 ? n - nw : 0;  // outputs with a full window
    // Each output sums its products in the order of the wavelet. Blocks of
    // 32 outputs are summed side by side in registers, the wavelet index
    // running outside.
    const float scale = static_cast<float>(nw);
    constexpr int kAcc = 8;  // eight sums of four in flight hide the adds' latency
    int i0 = 0;
    for (; i0 + 4 * kAcc <= m; i0 += 4 * kAcc) {
        const float* xi = x + i0;
        const Lanes w0 = {w[0], w[0], w[0], w[0]};
        Lanes acc[kAcc];
        for (int a = 0; a < kAcc; ++a) acc[a] = load(xi + 4 * a) * w0;
        for (int k = 1; k < nw; ++k) {
            const Lanes wk = {w[k], w[k], w[k], w[k]};
            const float* xk = xi + k;
            for (int a = 0; a < kAcc; ++a) acc[a] += load(xk + 4 * a) * wk;
        }
        const Lanes sc = {scale, scale, scale, scale};
        for (int a = 0; a < kAcc; ++a) {
            const Lanes v = acc[a] / sc;
            std::memcpy(out + i0 + 4 * a, &v, sizeof v);
        }
    }
    for (int i = i0; i < m; ++i) {
        float sum = x[i] * w[0];
        for (int k = 1; k < nw; ++k) sum += x[i + k] * w[k];
        out[i] = sum / scale;
    }
    std::fill(out + std::max(m, 0), out + n, 0.0f);
}

void PICKWV(const float* c, int n, float s, int& pick, float f, float t, float e, int q) {
    const float* cs = c - 1;  // 1-based
    pick = 0;
    if (q < 0) return;  // lobes before their centre: nothing to scan
    float thr = s * t;
    int p = 0;
    const std::int64_t last = static_cast<std::int64_t>(n) - 6 * static_cast<std::int64_t>(q);
    for (std::int64_t k64 = static_cast<std::int64_t>(q) + 1; k64 <= last; ++k64) {
        const int k = static_cast<int>(k64);
        const float L = cs[k - q];
        const float C = cs[k];
        const float R = cs[k + q];
        const float u = std::fabs(C - L - R);
        const float v = std::fabs(C) + std::fabs(L) + std::fabs(R);
        const float a = (u + v) / 2.0f + 1.0e-10f;
        if (u > thr && v > thr && std::fabs(R - L) / a <= e && std::fabs(u - v) / a <= e) {
            p = k;
            thr = f * std::min(u, v);
        }
    }
    if (p > 0) {
        // The best-shaped sample within q of the peak (the first of equal
        // scores), when any score is above 0.
        float best = 0.0f;
        int at = 0;
        const int from = std::max(p - q, q + 1);
        const int to = static_cast<int>(
            std::min<std::int64_t>(static_cast<std::int64_t>(p) + q, static_cast<std::int64_t>(n) - q));
        for (int j = from; j <= to; ++j) {
            const float up = std::fabs(cs[j] - cs[j + q] - cs[j - q]);
            const float vp = std::fabs(cs[j + q]) + std::fabs(cs[j - q]) + std::fabs(cs[j]);
            const float score = (up + vp) / 2.0f - std::fabs(cs[j + q] - cs[j - q]) - std::fabs(up - vp);
            if (score > best) {
                best = score;
                at = j;
            }
        }
        if (at > 0) p = at;
    }
    pick = p;
}
