// The passes that range a trace's 32-bit float samples
// (formats/sample_extremes.h): GCC vector code, the quick pass compiled
// twice, for the four lanes every x86-64 machine has and for the eight of
// AVX2, chosen when the program runs.

#include "formats/sample_extremes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Lowers lo and raises hi to the n samples at `from` (bytes of floats in the
// machine's order) and returns true when every one is a finite number;
// false, lo and hi then undefined, when one may not be (a NaN or an
// infinity makes the running sums so, and so do sums beyond the float
// range). With kCopy the samples are copied to a[0..n) in the same pass;
// without, `from` is a itself and is only read, so that a trace's samples
// are written once (by the read or the conversion). Four vectors of lanes a
// step, in any order: the extremes' values are those of any order, and the
// reader asks finite_extremes, in its own lane order, for those whose sign
// a zero could give.
template <class V, bool kCopy>
[[gnu::always_inline]] inline bool quick_extremes(float* a, const std::uint8_t* from, int n, float& lo,
                                                  float& hi) {
    constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(float));
    const V zero = {};
    V lo0 = zero + lo, lo1 = lo0, lo2 = lo0, lo3 = lo0;
    V hi0 = zero + hi, hi1 = hi0, hi2 = hi0, hi3 = hi0;
    V sum0 = zero, sum1 = zero, sum2 = zero, sum3 = zero;
    int k = 0;
    bool finite = true;
    const auto one = [&](int at) {
        float x;
        std::memcpy(&x, from + sizeof(float) * static_cast<std::size_t>(at), sizeof x);
        if constexpr (kCopy) a[at] = x;
        finite = finite && std::isfinite(x);
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    };
    // One vector: loaded (and stored) by itself, so that it stays in a register.
    const auto take = [&](int at, V& l, V& h, V& sum) {
        V x;
        std::memcpy(&x, from + sizeof(float) * static_cast<std::size_t>(at), sizeof x);
        if constexpr (kCopy) std::memcpy(a + at, &x, sizeof x);
        sum += x;
        l = x < l ? x : l;
        h = x > h ? x : h;
    };
    for (; k + 4 * kLanes <= n; k += 4 * kLanes) {
        take(k, lo0, hi0, sum0);
        take(k + kLanes, lo1, hi1, sum1);
        take(k + 2 * kLanes, lo2, hi2, sum2);
        take(k + 3 * kLanes, lo3, hi3, sum3);
    }
    lo0 = lo1 < lo0 ? lo1 : lo0;
    lo2 = lo3 < lo2 ? lo3 : lo2;
    lo0 = lo2 < lo0 ? lo2 : lo0;
    hi0 = hi1 > hi0 ? hi1 : hi0;
    hi2 = hi3 > hi2 ? hi3 : hi2;
    hi0 = hi2 > hi0 ? hi2 : hi0;
    const V sum = (sum0 + sum1) + (sum2 + sum3);
    for (int j = 0; j < kLanes; ++j) {
        lo = lo0[j] < lo ? lo0[j] : lo;
        hi = hi0[j] > hi ? hi0[j] : hi;
        finite = finite && std::isfinite(sum[j]);
    }
    for (; k < n; ++k) one(k);
    return finite;
}

using V4 = float __attribute__((vector_size(16)));

#if defined(__GNUC__) && defined(__x86_64__)
// The same in the eight lanes of AVX2 where the processor has them.
using V8 = float __attribute__((vector_size(32)));
template <bool kCopy>
__attribute__((target("avx2"))) bool quick_extremes_avx2(float* a, const std::uint8_t* from, int n, float& lo,
                                                          float& hi) {
    return quick_extremes<V8, kCopy>(a, from, n, lo, hi);
}
#endif

template <bool kCopy>
bool extremes_where_finite(float* a, const std::uint8_t* from, int n, float& lo, float& hi) {
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return quick_extremes_avx2<kCopy>(a, from, n, lo, hi);
#endif
    return quick_extremes<V4, kCopy>(a, from, n, lo, hi);
}

}  // namespace

namespace tv {

bool copy_extremes_if_finite(float* a, const std::uint8_t* from, int n, float& lo, float& hi) {
    return extremes_where_finite<true>(a, from, n, lo, hi);
}

bool extremes_if_finite(const float* a, int n, float& lo, float& hi) {
    return extremes_where_finite<false>(nullptr, reinterpret_cast<const std::uint8_t*>(a), n, lo, hi);
}

// One pass of two pairs of four lanes, so that the lanes do not wait for
// one another.
int finite_extremes(float* a, int n, float& lo, float& hi) {
    using I4 = std::int32_t __attribute__((vector_size(16)));
    constexpr float kMax = std::numeric_limits<float>::max();
    V4 lo_a = {lo, lo, lo, lo}, hi_a = {hi, hi, hi, hi};
    V4 lo_b = lo_a, hi_b = hi_a;
    I4 bad_a = {0, 0, 0, 0}, bad_b = bad_a;
    const V4 zero = {0, 0, 0, 0};
    auto take = [&](V4 v, V4& l, V4& h, I4& bad) {
        const V4 m = v < 0.0f ? -v : v;
        const I4 finite = m <= kMax;  // false for NaN and the infinities
        v = finite ? v : zero;
        bad -= ~finite;               // a lane mask is -1 where true
        l = v < l ? v : l;
        h = v > h ? v : h;
        return v;
    };
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V4 u, v;
        std::memcpy(&u, a + k, sizeof u);
        std::memcpy(&v, a + k + 4, sizeof v);
        u = take(u, lo_a, hi_a, bad_a);
        v = take(v, lo_b, hi_b, bad_b);
        std::memcpy(a + k, &u, sizeof u);
        std::memcpy(a + k + 4, &v, sizeof v);
    }
    int replaced = 0;
    for (int j = 0; j < 4; ++j) {
        lo = lo_a[j] < lo ? lo_a[j] : lo;
        lo = lo_b[j] < lo ? lo_b[j] : lo;
        hi = hi_a[j] > hi ? hi_a[j] : hi;
        hi = hi_b[j] > hi ? hi_b[j] : hi;
        replaced += bad_a[j] + bad_b[j];
    }
    for (; k < n; ++k) {
        if (!std::isfinite(a[k])) {
            a[k] = 0.0f;
            ++replaced;
        }
        lo = a[k] < lo ? a[k] : lo;
        hi = a[k] > hi ? a[k] : hi;
    }
    return replaced;
}

}  // namespace tv
