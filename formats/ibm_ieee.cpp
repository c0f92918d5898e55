#include "formats/ibm_ieee.h"

#include <cstring>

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

}  // namespace

namespace tv {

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
    std::uint32_t f = w & 0x00FFFFFFu;
    if (w == 0 || f == 0) return 0;
    int e = 4 * static_cast<int>((w >> 24) & 0x7Fu) - 130;
    while ((f & 0x00800000u) == 0) {
        f <<= 1;
        --e;
    }
    const std::uint32_t sign = w & 0x80000000u;
    if (e > 254) return sign | 0x7F7FFFFFu;
    if (e <= 0) return 0;
    return sign | (static_cast<std::uint32_t>(e) << 23) | (f & 0x007FFFFFu);
}

}  // namespace tv

void IEEETOIBM(const void* in, void* out, int n) {
    each_word(in, out, n, [](std::uint32_t w) { return reversed(tv::ieee_to_ibm_bits(w)); });
}

void IBMTOIEEE(const void* in, void* out, int n) {
    each_word(in, out, n, [](std::uint32_t w) { return tv::ibm_to_ieee_bits(reversed(w)); });
}
