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

using HatherlyWork = tv::HatherlyStatistics;

// The spread sqrt(|(sq - N (sum / N)^2) / (N - 1)| + 1.0e-20) at divisor N.
float spread(float sum, float sq, float N) {
    const float mean = sum / N;
    return std::sqrt(std::fabs((sq - N * (mean * mean)) / (N - 1.0f)) + 1.0e-20f);
}

// Tests 1 to 7 at sample I with threshold thr.
bool onset_at(const HatherlyWork& w, int n, int I, float thr) {
    const float* A = w.a.data();
    const float* C = w.c.data();
    const float* D = w.d.data();
    // 1. amplitude
    if (!(std::fabs(A[I - 2]) > thr && std::fabs(A[I - 1]) > thr && std::fabs(A[I]) > thr))
        return false;
    // 2. growing spread
    const float b0 = w.b(I - 2), b1 = w.b(I - 1), b2 = w.b(I);
    if (!(b0 < b1 && b1 < b2)) return false;
    // 3. monotonic (0 counts as positive)
    const bool s0 = D[I - 2] >= 0.0f, s1 = D[I - 1] >= 0.0f, s2 = D[I] >= 0.0f;
    if (!(s0 == s1 && s1 == s2)) return false;
    // 4. growing spread of the differences
    const float e0 = w.e(I - 2), e1 = w.e(I - 1), e2 = w.e(I);
    if (!(e0 < e1 && e1 < e2)) return false;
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

namespace tv {

float HatherlyStatistics::b(int I) const {
    if (I < 4 || I > last) return 0.0f;
    return spread(sum2[I], sum4[I], static_cast<float>(I - 2));
}

float HatherlyStatistics::e(int I) const {
    if (I < 4 || I > last) return 0.0f;
    return spread(sum1[I], sum3[I], static_cast<float>(I - 2));
}

void hatherly_statistics(const float* x, int n, float s, int i2, HatherlyStatistics& st) {
    const std::size_t size = static_cast<std::size_t>(std::max(n, 0)) + 1;
    // Every element that is read is written below, except d, which is 0
    // where no difference is computed.
    for (std::vector<float>* v : {&st.c, &st.a, &st.sum1, &st.sum2, &st.sum3, &st.sum4})
        v->resize(size);
    st.d.assign(size, 0.0f);
    st.last = 0;
    if (n < 1) return;
    float* C = st.c.data();
    float* A = st.a.data();
    float* D = st.d.data();

    // 1. scale; 2. mute the start
    for (int i = 1; i <= n; ++i) C[i] = 100000.0f * x[i - 1] / s;
    for (int i = 1; i <= std::min(12, n); ++i) C[i] = 0.0f;
    // 3. smooth; 4. remove the mean
    MWA(A + 1, C + 1, n);
    const float mean = AVGOF(A + 1, n);
    for (int i = 1; i <= n; ++i) A[i] -= mean;

    // 5. running statistics
    if (i2 > n) i2 = n;
    if (i2 - 10 < 4) return;
    st.last = i2 - 10;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    for (int k = 2; k <= 6; ++k) {
        D[k] = A[k] - A[k - 1];
        s1 += std::fabs(D[k]);
        s2 += std::fabs(A[k]);
        s3 += D[k] * D[k];
        s4 += A[k] * A[k];
    }
    float* S1 = st.sum1.data();
    float* S2 = st.sum2.data();
    float* S3 = st.sum3.data();
    float* S4 = st.sum4.data();
    for (int I = 4; I <= st.last; ++I) {
        S1[I] = s1;
        S2[I] = s2;
        S3[I] = s3;
        S4[I] = s4;
        C[I] = s2 / static_cast<float>(I - 2);
        D[I] = A[I] - A[I - 1];
        s1 += std::fabs(D[I]);
        s2 += std::fabs(A[I]);
        s3 += D[I] * D[I];
        s4 += A[I] * A[I];
    }
}

int pick_hatherly(const float* x, int n, float s, float p, int i1, int i2,
                  HatherlyStatistics& work) {
    if (n < 1 || s == 0.0f) return 0;
    if (i1 < 1) i1 = 1;
    if (i2 > n) i2 = n;
    // Without running statistics every spread test fails.
    if (i2 - 10 < 4) return 0;
    hatherly_statistics(x, n, s, i2, work);
    const float* C = work.c.data();

    // 6. passes
    float thr = 100000.0f * p;
    for (int I = 6; I <= i2 - 10; ++I) {
        if (C[I] > thr) thr = C[I];
        if (I - 2 >= i1 && I - 2 <= i2 && onset_at(work, n, I, thr)) return I - 2;
    }
    for (int pass = 2; pass <= 4; ++pass) {
        thr = thr / 2.0f;
        for (int I = i1 + 2; I <= i2; ++I)
            if (onset_at(work, n, I, thr)) return I - 2;
    }
    return 0;
}

}  // namespace tv

void PICKHLY(const float* x, int n, float s, float p, int& pick, int i1, int i2) {
    tv::HatherlyStatistics work;
    pick = tv::pick_hatherly(x, n, s, p, i1, i2, work);
}
