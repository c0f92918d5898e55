#include "formats/ibm_ieee.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

std::uint32_t reversed(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0x0000FF00u) | ((w << 8) & 0x00FF0000u) | (w << 24);
}

// Applies f to each of n 32-bit words of in and stores the results in out;
// each word is read before its result is stored, so in and out may coincide.
template <class F>
void each_word(const void* in, void* out, int n, F f) {
    auto* src = static_cast<const unsigned char*>(in);
    auto* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, src + 4 * static_cast<std::size_t>(i), 4);
        w = f(w);
        std::memcpy(dst + 4 * static_cast<std::size_t>(i), &w, 4);
    }
}

// IBM bits to IEEE bits without a branch: the 24-bit fraction F converts
// exactly to a float (F < 2^24), whose exponent field is then moved by the IBM
// exponent: value = F * 2^(4 X - 280). An exponent field above 254 gives the
// largest finite float of the sign, 0 or less (and F = 0) gives +0.
template <class U, class I, class F>
U ibm_to_ieee_lanes(U w) {
    const U fraction = w & 0x00FFFFFFu;
    const U sign = w & 0x80000000u;
    const I exponent = std::bit_cast<I>(static_cast<U>((w >> 24) & 0x7Fu));
    F ff;
    if constexpr (std::is_same_v<U, std::uint32_t>) {
        ff = static_cast<F>(static_cast<I>(fraction));
    } else {
        ff = __builtin_convertvector(std::bit_cast<I>(fraction), F);
    }
    const U b = std::bit_cast<U>(ff);
    const I e = std::bit_cast<I>(static_cast<U>(b >> 23)) + 4 * exponent - 280;
    const U r = sign | (std::bit_cast<U>(e) << 23) | (b & 0x007FFFFFu);
    const U big = sign | 0x7F7FFFFFu;
    const U zero = fraction - fraction;
    if constexpr (std::is_same_v<U, std::uint32_t>) {
        const U kept = e > 254 ? big : r;
        return e <= 0 || fraction == 0 ? zero : kept;
    } else {
        const U kept = e > 254 ? big : r;
        return (e <= 0) | (fraction == 0) ? zero : kept;
    }
}

std::uint32_t ibm_bits_to_ieee(std::uint32_t w) {
    return ibm_to_ieee_lanes<std::uint32_t, std::int32_t, float>(w);
}

using U4 = std::uint32_t __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));
using F4 = float __attribute__((vector_size(16)));

U4 reversed4(U4 w) {
    return (w >> 24) | ((w >> 8) & 0x0000FF00u) | ((w << 8) & 0x00FF0000u) | (w << 24);
}

// The range FINDNX finds, over four lanes: a sample counts unless it is NaN,
// above 1.0e15 in magnitude or a non-zero magnitude below 1.0e-30.
struct Lanes {
    F4 lo, hi;
    void take(F4 v) {
        const F4 a = v < 0.0f ? -v : v;
        const I4 ok = (a <= 1.0e15f) & ((a >= 1.0e-30f) | (a == 0.0f));
        lo = ok & (v < lo) ? v : lo;
        hi = ok & (v > hi) ? v : hi;
    }
};

// One sample as FINDNX takes it.
bool counts(float v) {
    const float a = std::fabs(v);
    return a <= 1.0e15f && (a >= 1.0e-30f || a == 0.0f);
}

// The lanes' range folded into lo and hi as FINDNX's sequential scan leaves
// it: of equal values the first one in the samples. Equal floats differ in
// their bits only as +0 and -0, so only a zero result looks for its first
// occurrence.
void fold(const Lanes& l, const float* out, int n, float& lo, float& hi) {
    const float lo0 = lo, hi0 = hi;
    for (int j = 0; j < 4; ++j) {
        lo = l.lo[j] < lo ? l.lo[j] : lo;
        hi = l.hi[j] > hi ? l.hi[j] : hi;
    }
    auto first_zero = [&](float start) {
        if (start == 0.0f) return start;  // a zero start was never replaced
        for (int i = 0; i < n; ++i) {
            if (out[i] == 0.0f) return out[i];
        }
        return start;
    };
    if (lo == 0.0f) lo = first_zero(lo0);
    if (hi == 0.0f) hi = first_zero(hi0);
}

}  // namespace

namespace tv {

void ibm_to_ieee_range(const void* in, float* out, int n, float& lo, float& hi) {
    const auto* src = static_cast<const unsigned char*>(in);
    Lanes l{F4{lo, lo, lo, lo}, F4{hi, hi, hi, hi}};
    Lanes m = l;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        U4 a, b;
        std::memcpy(&a, src + 4 * static_cast<std::size_t>(i), 16);
        std::memcpy(&b, src + 4 * static_cast<std::size_t>(i) + 16, 16);
        a = ibm_to_ieee_lanes<U4, I4, F4>(reversed4(a));
        b = ibm_to_ieee_lanes<U4, I4, F4>(reversed4(b));
        std::memcpy(out + i, &a, 16);
        std::memcpy(out + i + 4, &b, 16);
        F4 fa, fb;
        std::memcpy(&fa, &a, 16);
        std::memcpy(&fb, &b, 16);
        l.take(fa);
        m.take(fb);
    }
    for (int j = 0; j < 4; ++j) {
        l.lo[j] = m.lo[j] < l.lo[j] ? m.lo[j] : l.lo[j];
        l.hi[j] = m.hi[j] > l.hi[j] ? m.hi[j] : l.hi[j];
    }
    for (; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, src + 4 * static_cast<std::size_t>(i), 4);
        w = ibm_bits_to_ieee(reversed(w));
        float v;
        std::memcpy(&v, &w, 4);
        out[i] = v;
        if (counts(v)) {
            l.lo[0] = v < l.lo[0] ? v : l.lo[0];
            l.hi[0] = v > l.hi[0] ? v : l.hi[0];
        }
    }
    fold(l, out, std::max(n, 0), lo, hi);
}

void sample_range(const float* a, int n, float& lo, float& hi) {
    Lanes l{F4{lo, lo, lo, lo}, F4{hi, hi, hi, hi}};
    Lanes m = l;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        F4 u, v;
        std::memcpy(&u, a + i, 16);
        std::memcpy(&v, a + i + 4, 16);
        l.take(u);
        m.take(v);
    }
    for (int j = 0; j < 4; ++j) {
        l.lo[j] = m.lo[j] < l.lo[j] ? m.lo[j] : l.lo[j];
        l.hi[j] = m.hi[j] > l.hi[j] ? m.hi[j] : l.hi[j];
    }
    for (; i < n; ++i) {
        if (!counts(a[i])) continue;
        l.lo[0] = a[i] < l.lo[0] ? a[i] : l.lo[0];
        l.hi[0] = a[i] > l.hi[0] ? a[i] : l.hi[0];
    }
    fold(l, a, std::max(n, 0), lo, hi);
}


std::uint32_t ieee_to_ibm_bits(std::uint32_t w) {
    if (w == 0) return 0;
    int e = static_cast<int>((w >> 23) & 0xFFu) - 126;
    std::uint32_t m = (w & 0x007FFFFFu) | 0x00800000u;
    // Base 16 wants an exponent that is a multiple of 4: move the fraction
    // right, dropping the bits shifted out (truncation toward zero).
    while ((e & 3) != 0) {
        ++e;
        m >>= 1;
    }
    const std::uint32_t x = static_cast<std::uint32_t>(e / 4 + 64);
    return (w & 0x80000000u) | (x << 24) | m;
}

std::uint32_t ibm_to_ieee_bits(std::uint32_t w) {
    return ibm_bits_to_ieee(w);
}

}  // namespace tv

void IEEETOIBM(const void* in, void* out, int n) {
    each_word(in, out, n, [](std::uint32_t w) { return reversed(tv::ieee_to_ibm_bits(w)); });
}

void IBMTOIEEE(const void* in, void* out, int n) {
    // Four words at a time; in and out may coincide, each group is loaded
    // before it is stored.
    auto* src = static_cast<const unsigned char*>(in);
    auto* dst = static_cast<unsigned char*>(out);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        U4 w;
        std::memcpy(&w, src + 4 * static_cast<std::size_t>(i), 16);
        w = ibm_to_ieee_lanes<U4, I4, F4>(reversed4(w));
        std::memcpy(dst + 4 * static_cast<std::size_t>(i), &w, 16);
    }
    if (i < n) {
        each_word(src + 4 * static_cast<std::size_t>(i), dst + 4 * static_cast<std::size_t>(i), n - i,
                  [](std::uint32_t w) { return ibm_bits_to_ieee(reversed(w)); });
    }
}
