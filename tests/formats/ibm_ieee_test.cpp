// IBM and IEEE conversion: the edge vectors bit for bit, the byte reversal,
// exactness over the normal range, and in-place conversion.

#include "formats/ibm_ieee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::uint32_t bits(float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}
float real(std::uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}
std::uint32_t reversed(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

TEST(IbmIeee, EdgeVectorsToIbm) {
    struct Case {
        std::uint32_t ieee, ibm;
    };
    const Case cases[] = {
        {0x3F800000, 0x41100000},  // 1.0
        {bits(-118.625f), 0xC276A000},
        {0x3DCCCCCD, 0x40199999},  // 0.1 truncated, not rounded to
                                   // ...9A
        {bits(0.5f), 0x40800000},
        {0x80000000, 0xA1200000},  // negative zero: the leading 1 is
                                   // always set
        {0x00000001, 0x21200000},
        {0x7F800000, 0x61100000},
        {0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        std::uint32_t out = 0;
        IEEETOIBM(&c.ieee, &out, 1);
        // Stored most significant byte first.
        const auto* b = reinterpret_cast<const std::uint8_t*>(&out);
        EXPECT_EQ(static_cast<std::uint32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]), c.ibm)
            << std::hex << c.ieee;
        EXPECT_EQ(tv::ieee_to_ibm_bits(c.ieee), c.ibm);
    }
}

TEST(IbmIeee, EdgeVectorsToIeee) {
    struct Case {
        std::uint32_t ibm, ieee;
    };
    const Case cases[] = {
        {0x41100000, 0x3F800000}, {0xC276A000, bits(-118.625f)},
        {0x40199999, 0x3DCCCCC8},                            // just below 0.1
        {0x7FFFFFFF, 0x7F7FFFFF},                            // the largest float
        {0xFFFFFFFF, 0xFF7FFFFF}, {0x21100000, 0x00000000},  // below the normal floats
        {0xA1100000, 0x00000000},                            // positive zero whatever the sign
        {0x41000000, 0x00000000},                            // zero fraction
        {0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        const std::uint32_t in = reversed(c.ibm);  // as read from a file
        std::uint32_t out = 1;
        IBMTOIEEE(&in, &out, 1);
        EXPECT_EQ(out, c.ieee) << std::hex << c.ibm;
    }
}

TEST(IbmIeee, NormalIbmNumbersInRangeConvertExactlyAndBack) {
    std::mt19937 gen(12345);
    std::uniform_int_distribution<std::uint32_t> fraction(0x100000, 0xFFFFFF);
    // Exponents whose values lie inside the normal floats (16^-31 .. 16^31).
    std::uniform_int_distribution<std::uint32_t> exponent(64 - 30, 64 + 31);
    for (int k = 0; k < 20000; ++k) {
        const std::uint32_t ibm = (gen() & 0x80000000u) | exponent(gen) << 24 | fraction(gen);
        const std::uint32_t ieee = tv::ibm_to_ieee_bits(ibm);
        const double expected = (ibm >> 31 ? -1.0 : 1.0) * static_cast<double>(ibm & 0xFFFFFF) /
                                16777216.0 *
                                std::pow(16.0, static_cast<int>((ibm >> 24) & 0x7F) - 64);
        ASSERT_EQ(static_cast<double>(real(ieee)), expected) << std::hex << ibm;
    }
    // Every float whose IBM form keeps all its bits (a leading hexadecimal
    // digit of 8 or more) comes back unchanged.
    for (float f : {1.0f, -118.625f, 0.5f, 3.0e10f, -7.25e-20f}) {
        EXPECT_EQ(real(tv::ibm_to_ieee_bits(tv::ieee_to_ibm_bits(bits(f)))), f);
    }
}

TEST(IbmIeee, SameBufferServesAsInputAndOutput) {
    std::vector<float> v = {1.0f, -118.625f, 0.5f};
    const std::vector<float> original = v;
    IEEETOIBM(v.data(), v.data(), 3);
    std::uint32_t first;
    std::memcpy(&first, v.data(), 4);
    EXPECT_EQ(first, reversed(0x41100000));
    IBMTOIEEE(v.data(), v.data(), 3);
    EXPECT_EQ(v, original);
    IEEETOIBM(v.data(), v.data(), 0);  // nothing
    EXPECT_EQ(v, original);
}

}  // namespace
