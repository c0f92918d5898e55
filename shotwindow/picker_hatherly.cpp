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

// Three samples from I - 2 on louder than the threshold.
bool loud_at(const HatherlyWork& w, int I, float thr) {
    const float* A = w.a.data();
    return std::fabs(A[I - 2]) > thr && std::fabs(A[I - 1]) > thr && std::fabs(A[I]) > thr;
}

// The amplitudes' spread grows over those three samples.
bool spread_grows_at(const HatherlyWork& w, int I) {
    const float b0 = w.b(I - 2), b1 = w.b(I - 1), b2 = w.b(I);
    return b0 < b1 && b1 < b2;
}

// The trace runs one way over them: its differences share a sign (0 counts
// as positive).
bool runs_one_way_at(const HatherlyWork& w, int I) {
    const float* D = w.d.data();
    const bool s0 = D[I - 2] >= 0.0f, s1 = D[I - 1] >= 0.0f, s2 = D[I] >= 0.0f;
    return s0 == s1 && s1 == s2;
}

// The differences' spread grows over them.
bool difference_spread_grows_at(const HatherlyWork& w, int I) {
    const float e0 = w.e(I - 2), e1 = w.e(I - 1), e2 = w.e(I);
    return e0 < e1 && e1 < e2;
}

// The peak the trace climbs to from sample I - 2 (in the direction of that
// sample's sign, within 100 samples, until it falls back by a quarter of the
// threshold): its sample P and its rise above the start. True when the rise
// exceeds the threshold.
bool rises_to_peak(const HatherlyWork& w, int n, int I, float thr, int& P, float& rise) {
    const float* A = w.a.data();
    const float g = A[I - 2] < 0.0f ? -1.0f : 1.0f;
    const float base = g * A[I - 2];
    float peak = base;
    P = I - 2;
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
    rise = peak - base;
    return rise > thr;
}

// After the peak at P the trace swings back (within 100 samples, until it
// turns by more than its largest step) by more than 2.5 times the rise, to
// a value larger than the rise and twice the threshold.
bool swings_back_after(const HatherlyWork& w, int n, int P, float rise, float thr) {
    const float* A = w.a.data();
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
    return std::fabs(cur - ap) > 2.5f * rise && std::fabs(cur) > rise && std::fabs(cur) > 2.0f * thr;
}

// The mean magnitude of the 25 samples after I is at least 2.5 times the
// running level before the onset (no sample after I: the mean is undefined
// and the test fails).
bool energy_follows(const HatherlyWork& w, int n, int I) {
    const float* A = w.a.data();
    const float* C = w.c.data();
    const int energy_end = std::min(n, I + 25);
    if (energy_end < I + 1) return false;
    float sum = 0.0f;
    for (int j = I + 1; j <= energy_end; ++j) sum += std::fabs(A[j]);
    const float mean = sum / static_cast<float>(energy_end - I);
    return mean >= C[I - 2] && mean >= 2.5f * C[I - 2];
}

// An onset at sample I - 2 with threshold thr: every test holds, tried in
// this order.
bool onset_at(const HatherlyWork& w, int n, int I, float thr) {
    if (!loud_at(w, I, thr) || !spread_grows_at(w, I) || !runs_one_way_at(w, I) ||
        !difference_spread_grows_at(w, I))
        return false;
    int P = 0;
    float rise = 0.0f;
    if (!rises_to_peak(w, n, I, thr, P, rise)) return false;
    return swings_back_after(w, n, P, rise, thr) && energy_follows(w, n, I);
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

    // The samples in units of 1/100000 of s, the first 12 muted.
    for (int i = 1; i <= n; ++i) C[i] = 100000.0f * x[i - 1] / s;
    for (int i = 1; i <= std::min(12, n); ++i) C[i] = 0.0f;
    // Smoothed, then without their mean.
    MWA(A + 1, C + 1, n);
    const float mean = AVGOF(A + 1, n);
    for (int i = 1; i <= n; ++i) A[i] -= mean;

    // The running sums of magnitudes and squares of the samples and their
    // differences, and the running level C, up to 10 samples before i2.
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

    // A first pass whose threshold rises with the running level, then three
    // over the window i1..i2, each at half the threshold before.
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
