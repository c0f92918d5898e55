#include "shotwindow/fft.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxExponent = 30;

// Twiddle factors exp(i pi k / h), k = 0 .. h - 1, for every butterfly stage
// of half-size h = 1, 2, 4, ...; stage h starts at entry h - 1. The factors of
// a stage do not depend on the transform length, so one table serves every
// length up to the largest stage it holds.
struct TwiddleTable {
    std::vector<float> cosines;
    std::vector<float> sines;
    std::size_t max_half = 0;   // largest stage held (0: none)
    std::size_t limit = 0;      // largest stage allowed (0: no limit)

    // True when the stage of half-size h is in the table, growing it when
    // needed and possible.
    bool holds(std::size_t h) {
        if (h <= max_half) return true;
        if (limit != 0 && h > limit) return false;
        try {
            std::vector<float> c(2 * h - 1);
            std::vector<float> s(2 * h - 1);
            for (std::size_t stage = 1; stage <= h; stage *= 2) {
                const double step = std::numbers::pi / static_cast<double>(stage);
                for (std::size_t k = 0; k < stage; ++k) {
                    const double a = step * static_cast<double>(k);
                    c[stage - 1 + k] = static_cast<float>(std::cos(a));
                    s[stage - 1 + k] = static_cast<float>(std::sin(a));
                }
            }
            cosines.swap(c);
            sines.swap(s);
            max_half = h;
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

TwiddleTable& twiddles() {
    static TwiddleTable table;
    return table;
}

// The permutation into bit-reversed order (complex values counted from 0).
void bit_reverse(float* d, std::size_t n) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (j > i) {
            std::swap(d[2 * i], d[2 * j]);
            std::swap(d[2 * i + 1], d[2 * j + 1]);
        }
        std::size_t m = n >> 1;
        while (m >= 1 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
}

// Stage of half-size 1: the factor is 1.
void first_stage(float* d, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 2) {
        float* a = d + 2 * i;
        const float tr = a[2];
        const float ti = a[3];
        a[2] = a[0] - tr;
        a[3] = a[1] - ti;
        a[0] += tr;
        a[1] += ti;
    }
}

// Stage of half-size h with the table's factors; Sign is +1 or -1.
template <int Sign>
void table_stage(float* d, std::size_t n, std::size_t h, const float* c, const float* s) {
    c += h - 1;
    s += h - 1;
    for (std::size_t start = 0; start < n; start += 2 * h) {
        float* a = d + 2 * start;
        float* b = a + 2 * h;
        for (std::size_t k = 0; k < h; ++k) {
            const float wr = c[k];
            const float wi = Sign > 0 ? s[k] : -s[k];
            const float br = b[2 * k];
            const float bi = b[2 * k + 1];
            const float tr = wr * br - wi * bi;
            const float ti = wr * bi + wi * br;
            const float ar = a[2 * k];
            const float ai = a[2 * k + 1];
            b[2 * k] = ar - tr;
            b[2 * k + 1] = ai - ti;
            a[2 * k] = ar + tr;
            a[2 * k + 1] = ai + ti;
        }
    }
}

// Stage of half-size h with the factors from the trigonometric recurrence
// w = w * wp, kept in double; for stages beyond the table.
void recurrence_stage(float* d, std::size_t n, std::size_t h, double sign) {
    const double theta = sign * std::numbers::pi / static_cast<double>(h);
    const double half = std::sin(0.5 * theta);
    const double wpr = -2.0 * half * half;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (std::size_t k = 0; k < h; ++k) {
        const float fr = static_cast<float>(wr);
        const float fi = static_cast<float>(wi);
        for (std::size_t i = k; i < n; i += 2 * h) {
            float* a = d + 2 * i;
            float* b = d + 2 * (i + h);
            const float tr = fr * b[0] - fi * b[1];
            const float ti = fr * b[1] + fi * b[0];
            b[0] = a[0] - tr;
            b[1] = a[1] - ti;
            a[0] += tr;
            a[1] += ti;
        }
        const double t = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + t * wpi + wi;
    }
}

// exp(i pi k / h) for 0 <= k <= h, from the table when it holds the stage of
// half-size h.
struct Rotation {
    float c;
    float s;
};

Rotation rotation(std::size_t k, std::size_t h) {
    TwiddleTable& table = twiddles();
    if (k < h && table.holds(h)) return {table.cosines[h - 1 + k], table.sines[h - 1 + k]};
    const double a = std::numbers::pi * static_cast<double>(k) / static_cast<double>(h);
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

}  // namespace

void COOL(float* data, int p, float sign) {
    if (p < 1 || p > kMaxExponent) return;
    const std::size_t n = std::size_t{1} << p;
    const bool positive = !(sign < 0.0f);
    bit_reverse(data, n);
    first_stage(data, n);
    TwiddleTable& table = twiddles();
    for (std::size_t h = 2; h < n; h *= 2) {
        if (table.holds(h)) {
            if (positive)
                table_stage<1>(data, n, h, table.cosines.data(), table.sines.data());
            else
                table_stage<-1>(data, n, h, table.cosines.data(), table.sines.data());
        } else {
            recurrence_stage(data, n, h, positive ? 1.0 : -1.0);
        }
    }
}

int tv::fft_exponent(int n) {
    int p = 0;
    while (p < kMaxExponent && (1 << p) < n) ++p;
    return p;
}

void tv::set_fft_table_limit(int p) {
    TwiddleTable& table = twiddles();
    table.limit = p < 0 ? 0 : (std::size_t{1} << (p > 0 ? p - 1 : 0));
    if (table.limit != 0 && table.max_half > table.limit) {
        table.cosines.clear();
        table.sines.clear();
        table.cosines.shrink_to_fit();
        table.sines.shrink_to_fit();
        table.max_half = 0;
    }
}

// With N = 2M real values x, z(j) = x(2j) + i x(2j + 1) has the transform
// Z = E + i O, E and O the transforms of the even and the odd samples, and
// X(k) = E(k) + W^k O(k), W = exp(2 pi i / N), where
//     E(k) = (Z(k) + conj(Z(M - k))) / 2,  O(k) = -i (Z(k) - conj(Z(M - k))) / 2.
// The values k and M - k are made together: X(M - k) = conj(E(k) - W^k O(k)).
void tv::real_fft(float* data, int p) {
    if (p < 1 || p > kMaxExponent) return;
    const std::size_t m = std::size_t{1} << (p - 1);
    COOL(data, p - 1, 1.0f);
    const float r0 = data[0];
    const float i0 = data[1];
    data[0] = r0 + i0;
    data[1] = 0.0f;
    data[2 * m] = r0 - i0;
    data[2 * m + 1] = 0.0f;
    for (std::size_t k = 1; k <= m / 2; ++k) {
        float* a = data + 2 * k;
        float* b = data + 2 * (m - k);
        // E = (a + conj b) / 2, O = -i (a - conj b) / 2.
        const float er = 0.5f * (a[0] + b[0]);
        const float ei = 0.5f * (a[1] - b[1]);
        const float orr = 0.5f * (a[1] + b[1]);
        const float oi = -0.5f * (a[0] - b[0]);
        const Rotation w = rotation(k, m);
        const float tr = w.c * orr - w.s * oi;
        const float ti = w.c * oi + w.s * orr;
        a[0] = er + tr;
        a[1] = ei + ti;
        b[0] = er - tr;
        b[1] = -(ei - ti);
    }
}

// The way back: from X(k) and X(M - k), 2E(k) = X(k) + conj(X(M - k)) and
// 2O(k) = (X(k) - conj(X(M - k))) conj(W^k); Z = 2E + i 2O transformed with
// the negative exponent gives N (x(2j) + i x(2j + 1)).
void tv::real_fft_inverse(float* data, int p) {
    if (p < 1 || p > kMaxExponent) return;
    const std::size_t m = std::size_t{1} << (p - 1);
    const float y0 = data[0];
    const float ym = data[2 * m];
    data[0] = y0 + ym;
    data[1] = y0 - ym;
    for (std::size_t k = 1; k <= m / 2; ++k) {
        float* a = data + 2 * k;
        float* b = data + 2 * (m - k);
        const float er = a[0] + b[0];
        const float ei = a[1] - b[1];
        const float dr = a[0] - b[0];
        const float di = a[1] + b[1];
        const Rotation w = rotation(k, m);
        // 2O = (d) conj(W^k).
        const float orr = dr * w.c + di * w.s;
        const float oi = di * w.c - dr * w.s;
        // Z(k) = 2E + i 2O; Z(M - k) = conj(2E) + i conj(2O).
        a[0] = er - oi;
        a[1] = ei + orr;
        b[0] = er + oi;
        b[1] = -ei + orr;
    }
    COOL(data, p - 1, -1.0f);
    const float scale = 1.0f / static_cast<float>(2 * m);
    for (std::size_t i = 0; i < 2 * m; ++i) data[i] *= scale;
}
