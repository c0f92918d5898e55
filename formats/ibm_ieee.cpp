#include "formats/ibm_ieee.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

// The lane arithmetic twice: on 16-byte vectors, which every x86-64 machine
// has, and on 32-byte ones for the machines with AVX2, chosen when the
// program runs. Both give the same results to the bit.
namespace lanes16 {
constexpr int kLaneBytes = 16;
#include "formats/ibm_ieee_lanes.h"
}  // namespace lanes16

#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes32 {
constexpr int kLaneBytes = 32;
#include "formats/ibm_ieee_lanes.h"
}  // namespace lanes32
#pragma GCC pop_options

namespace {

using lanes16::ibm_bits_to_ieee;
using lanes16::reversed;

bool g_wide_allowed = true;

bool wide() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && g_wide_allowed;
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

}  // namespace

namespace tv {

void allow_wide_lanes(bool allowed) { g_wide_allowed = allowed; }

void ibm_to_ieee_range(const void* in, float* out, int n, float& lo, float& hi) {
    if (wide()) {
        lanes32::convert_with_range<lanes32::Words::ibm>(in, out, n, lo, hi);
    } else {
        lanes16::convert_with_range<lanes16::Words::ibm>(in, out, n, lo, hi);
    }
}

void ieee_range(const void* in, float* out, int n, bool reverse, float& lo, float& hi) {
    if (wide()) {
        lanes32::ieee_range(in, out, n, reverse, lo, hi);
    } else {
        lanes16::ieee_range(in, out, n, reverse, lo, hi);
    }
}

void sample_range(const float* a, int n, float& lo, float& hi) {
    if (wide()) {
        lanes32::sample_range(a, n, lo, hi);
    } else {
        lanes16::sample_range(a, n, lo, hi);
    }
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
        lanes16::U w;
        std::memcpy(&w, src + 4 * static_cast<std::size_t>(i), 16);
        w = lanes16::converted<lanes16::Words::ibm>(w);
        std::memcpy(dst + 4 * static_cast<std::size_t>(i), &w, 16);
    }
    if (i < n) {
        each_word(src + 4 * static_cast<std::size_t>(i), dst + 4 * static_cast<std::size_t>(i), n - i,
                  [](std::uint32_t w) { return ibm_bits_to_ieee(reversed(w)); });
    }
}
