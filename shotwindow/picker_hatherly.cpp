// The Hatherly picker. Its running statistics keep the system's arithmetic:
// the starting sums already hold samples 2 to 6 when the loop starts at
// sample 4, so samples 4 to 6 are counted twice, and the divisor is I - 2.

#include <algorithm>
#include <cmath>
#include <vector>

#include "library/numeric.h"
#include "shotwindow/pickers.h"

void MWA(float* out, const float* in, int n) {
    if (n < 1) return;
    // Ends copied first; the inner formula then fills 3..n-2.
    for (int i = 0; i < n && i < 2; ++i) out[i] = in[i];
    for (int i = std::max(n - 2, 0); i < n; ++i) out[i] = in[i];
    for (int i = 2; i <= n - 3; ++i) out[i] = (in[i - 1] + 3.0f * in[i] + in[i + 1]) / 5.0f;
}

namespace {

// The working arrays of one call, indexed from 1 (element 0 unused).
struct HatherlyWork {
    std::vector<float> c, a, d, b, e;
    explicit HatherlyWork(int n)
        : c(n + 1, 0.0f), a(n + 1, 0.0f), d(n + 1, 0.0f), b(n + 1, 0.0f), e(n + 1, 0.0f) {}
};

// Tests 1 to 7 at sample I with threshold thr.
bool onset_at(const HatherlyWork& w, int n, int I, float thr) {
    const float* A = w.a.data();
    const float* B = w.b.data();
    const float* C = w.c.data();
    const float* D = w.d.data();
    const float* E = w.e.data();
    // 1. amplitude
    if (!(std::fabs(A[I - 2]) > thr && std::fabs(A[I - 1]) > thr && std::fabs(A[I]) > thr))
        return false;
    // 2. growing spread
    if (!(B[I - 2] < B[I - 1] && B[I - 1] < B[I])) return false;
    // 3. monotonic (0 counts as positive)
    const bool s0 = D[I - 2] >= 0.0f, s1 = D[I - 1] >= 0.0f, s2 = D[I] >= 0.0f;
    if (!(s0 == s1 && s1 == s2)) return false;
    // 4. growing spread of the differences
    if (!(E[I - 2] < E[I - 1] && E[I - 1] < E[I])) return false;
    // 5. peak
    const float g = A[I - 2] < 0.0f ? -1.0f : 1.0f;
    const float base = g * A[I - 2];
    float peak = base;
    int P = I - 2;
    const int peak_end = std::min(n, I - 1 + 99);
    for (int j = I - 1; j <= peak_end; ++j) {
        const float v = g * A[j];
        if (v >= peak) {
            peak = v;
            P = j;
        } else if (v < peak - thr / 4.0f) {
            break;
        }
    }
    const float rise = peak - base;
    if (!(rise > thr)) return false;
    // 6. swing after the peak
    const float ap = A[P];
    float cur = ap;
    float big = thr;
    const int swing_end = std::min(n, P + 101);
    if (ap < 0.0f) {
        for (int j = P + 1; j <= swing_end; ++j) {
            if (A[j] > cur) {
                big = std::max(big, A[j] - cur);
                cur = A[j];
            } else if (A[j] < cur - big) {
                break;
            }
        }
    } else if (ap > 0.0f) {
        for (int j = P + 1; j <= swing_end; ++j) {
            if (A[j] < cur) {
                big = std::max(big, cur - A[j]);
                cur = A[j];
            } else if (A[j] > cur + big) {
                break;
            }
        }
    }
    if (!(std::fabs(cur - ap) > 2.5f * rise && std::fabs(cur) > rise &&
          std::fabs(cur) > 2.0f * thr))
        return false;
    // 7. energy after the onset (no sample after I: the mean is undefined and
    // the test fails)
    const int energy_end = std::min(n, I + 25);
    if (energy_end < I + 1) return false;
    float sum = 0.0f;
    for (int j = I + 1; j <= energy_end; ++j) sum += std::fabs(A[j]);
    const float mean = sum / static_cast<float>(energy_end - I);
    return mean >= C[I - 2] && mean >= 2.5f * C[I - 2];
}

}  // namespace

void PICKHLY(const float* x, int n, float s, float p, int& pick, int i1, int i2) {
    pick = 0;
    if (n < 1 || s == 0.0f) return;
    if (i1 < 1) i1 = 1;
    if (i2 > n) i2 = n;
    // Without running statistics every spread test fails.
    if (i2 - 10 < 4) return;

    HatherlyWork w(n);
    float* C = w.c.data();
    float* A = w.a.data();
    float* D = w.d.data();
    float* B = w.b.data();
    float* E = w.e.data();

    // 1. scale; 2. mute the start
    for (int i = 1; i <= n; ++i) C[i] = 100000.0f * x[i - 1] / s;
    const float T = 100000.0f * p;
    for (int i = 1; i <= std::min(12, n); ++i) C[i] = 0.0f;
    // 3. smooth; 4. remove the mean
    MWA(A + 1, C + 1, n);
    const float mean = AVGOF(A + 1, n);
    for (int i = 1; i <= n; ++i) A[i] -= mean;

    // 5. running statistics (n >= i2 >= 14 here)
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    for (int k = 2; k <= 6; ++k) {
        D[k] = A[k] - A[k - 1];
        s1 += std::fabs(D[k]);
        s2 += std::fabs(A[k]);
        s3 += D[k] * D[k];
        s4 += A[k] * A[k];
    }
    for (int I = 4; I <= i2 - 10; ++I) {
        const float N = static_cast<float>(I - 2);
        const float m2 = s2 / N;
        const float m1 = s1 / N;
        C[I] = m2;
        B[I] = std::sqrt(std::fabs((s4 - N * (m2 * m2)) / (N - 1.0f)) + 1.0e-20f);
        E[I] = std::sqrt(std::fabs((s3 - N * (m1 * m1)) / (N - 1.0f)) + 1.0e-20f);
        D[I] = A[I] - A[I - 1];
        s1 += std::fabs(D[I]);
        s2 += std::fabs(A[I]);
        s3 += D[I] * D[I];
        s4 += A[I] * A[I];
    }

    // 6. passes
    float thr = T;
    for (int I = 6; I <= i2 - 10; ++I) {
        if (C[I] > thr) thr = C[I];
        if (I - 2 >= i1 && I - 2 <= i2 && onset_at(w, n, I, thr)) {
            pick = I - 2;
            return;
        }
    }
    for (int pass = 2; pass <= 4; ++pass) {
        thr = thr / 2.0f;
        for (int I = i1 + 2; I <= i2; ++I) {
            if (I - 2 <= i2 && onset_at(w, n, I, thr)) {
                pick = I - 2;
                return;
            }
        }
    }
}
