/*
 * Computes a quadrature trace by direct summation over odd lags and, from a trace and its
 * quadrature, the instantaneous frequency by central differences.
 */
#include "shotwindow/hilbert.h"

void HILBERT(float* h, const float* x, int n, int m) {
    // Lags of n or more reach no sample.
    const int kmax = m < n / 2 + 1 ? m : n / 2 + 1;
    for (int i = 1; i <= n; ++i) {
        float sum = 0.0f;
        for (int k = 1; k <= kmax; ++k) {
            const int j = 2 * k - 1;
            const float lag = static_cast<float>(j);
            if (i + j <= n) sum += x[i + j - 1] / lag;
            if (i - j >= 1) sum -= x[i - j - 1] / lag;
        }
        // h must not overlap x: later sums still read this sample.
        h[i - 1] = sum;
    }
}

void INSTFREQ(float* f, const float* a, const float* b, int n) {
    if (n < 1) return;
    if (n < 3) {
        for (int i = 0; i < n; ++i) f[i] = 0.0f;
        return;
    }
    for (int i = 1; i < n - 1; ++i) {
        const float d = a[i] * a[i] + b[i] * b[i];
        // The negated test also catches a NaN sum, which then gives 0.
        if (!(d > 0.0f)) {
            f[i] = 0.0f;
            continue;
        }
        const float num =
            a[i] * (b[i + 1] - b[i - 1]) * 0.5f - b[i] * (a[i + 1] - a[i - 1]) * 0.5f;
        f[i] = num / d;
    }
    f[0] = f[1];
    f[n - 1] = f[n - 2];
}
