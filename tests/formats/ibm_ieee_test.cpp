// IBM and IEEE conversion: the edge vectors bit for bit, the byte reversal,
// exactness over the normal range, the conversions with the samples' range
// on both widths of lanes, and in-place conversion.

#include "formats/ibm_ieee.h"
#include "library/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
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

// The conversion as it was first written, a loop that normalises the fraction
// bit by bit: the reference the branch-free conversion must match to the bit.
std::uint32_t reference_ibm_to_ieee(std::uint32_t w) {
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

// IBM words to test: every sign and exponent with the fractions that matter
// (zero, each single bit, all bits, the top digit alone and each other
// digit pattern around it), then random words of all kinds.
std::vector<std::uint32_t> ibm_test_words() {
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> fractions = {0, 0xFFFFFF, 0x0FFFFF, 0x00FFFF, 0x000001, 0x100000,
                                            0x7FFFFF, 0x800001, 0x0F0F0F};
    for (int b = 0; b < 24; ++b) {
        fractions.push_back(1u << b);
        fractions.push_back((1u << b) | ((1u << b) - 1));
    }
    for (std::uint32_t sign : {0u, 0x80000000u}) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            for (std::uint32_t f : fractions) words.push_back(sign | x << 24 | f);
        }
    }
    std::mt19937 gen(1234);
    for (int k = 0; k < 1000000; ++k) words.push_back(static_cast<std::uint32_t>(gen()));
    return words;
}

TEST(IbmIeee, BranchFreeConversionMatchesTheBitLoopOnEveryExponentAndRandomWords) {
    const std::vector<std::uint32_t> words = ibm_test_words();
    std::vector<std::uint32_t> file(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) file[i] = reversed(words[i]);
    // The buffer routine in place and into another buffer, from every start
    // modulo the vector width, so that the lanes and the tail both serve.
    for (int offset = 0; offset < 4; ++offset) {
        const int n = static_cast<int>(words.size()) - offset;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(n));
        IBMTOIEEE(file.data() + offset, out.data(), n);
        std::vector<std::uint32_t> in_place(file.begin() + offset, file.end());
        IBMTOIEEE(in_place.data(), in_place.data(), n);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t w = words[static_cast<std::size_t>(i + offset)];
            const std::uint32_t want = reference_ibm_to_ieee(w);
            ASSERT_EQ(out[static_cast<std::size_t>(i)], want) << std::hex << w;
            ASSERT_EQ(in_place[static_cast<std::size_t>(i)], want) << std::hex << w;
            if (offset == 0) {
                ASSERT_EQ(tv::ibm_to_ieee_bits(w), want) << std::hex << w;
            }
        }
        // The conversion with the range, on both widths of lanes.
        for (bool wide : {true, false}) {
            tv::allow_wide_lanes(wide);
            std::vector<float> ranged(static_cast<std::size_t>(n));
            float lo = 1.0e30f, hi = -1.0e30f;
            tv::ibm_to_ieee_range(file.data() + offset, ranged.data(), n, lo, hi);
            tv::allow_wide_lanes(true);
            ASSERT_EQ(std::memcmp(ranged.data(), out.data(), 4 * static_cast<std::size_t>(n)), 0) << wide;
        }
    }
}

// Each case twice: on the machine's widest lanes and on the 16-byte ones.
template <class Case>
std::vector<std::pair<Case, bool>> cases_on_both_widths(const std::vector<Case>& cases) {
    std::vector<std::pair<Case, bool>> both;
    for (const Case& c : cases) {
        both.emplace_back(c, true);
        both.emplace_back(c, false);
    }
    return both;
}

// lo and hi as bits, so that +0 and -0 differ.
std::pair<std::uint32_t, std::uint32_t> range_bits(float lo, float hi) { return {bits(lo), bits(hi)}; }

TEST(IbmIeee, ConversionWithTheRangeGivesIbmtoieeeAndFindnxToTheBit) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<float> samples;
    };
    std::mt19937 gen(99);
    std::vector<float> random(1003);
    std::normal_distribution<float> normal(0.0f, 1000.0f);
    for (float& v : random) v = normal(gen);
    std::vector<Case> cases = {
        {"empty", {}},
        {"one", {-3.5f}},
        {"zeros of both signs, negative first", {-0.0f, 0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.0f}},
        {"zeros of both signs, positive first", {0.0f, -0.0f, -0.0f, 0.0f, -0.0f, -0.0f, -0.0f, 0.0f, 0.0f}},
        {"negative zero in a later lane", {-1, -2, -3, -0.0f, 0.0f, -5, -6, -7, -8, -9, -10}},
        {"left out: large, tiny, non-finite",
         {1.0e16f, -2.0e15f, 1.0e-31f, -1.0e-35f, kNaN, kInf, -kInf, 1.0e15f, -1.0e-30f, 7, 8, 9}},
        {"nothing counts", {kNaN, 1.0e20f, -1.0e-38f, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
        {"random", random},
    };
    // The short cases again, repeated to fill several 32-byte lanes twice over
    // and a tail, so that the wide lanes meet them too.
    const std::size_t shorts = cases.size() - 1;
    for (std::size_t k = 2; k < shorts; ++k) {
        std::vector<float> repeated;
        while (repeated.size() < 37) repeated.insert(repeated.end(), cases[k].samples.begin(), cases[k].samples.end());
        cases.push_back({cases[k].what, repeated});
    }
    // A negative zero first in a later lane of the wide vectors.
    std::vector<float> late(40, -1.0f);
    late[21] = -0.0f;
    late[30] = 0.0f;
    cases.push_back({"negative zero in a later wide lane", late});
    for (const auto& [c, wide] : cases_on_both_widths(cases)) {
        SCOPED_TRACE(std::string(c.what) + (wide ? ", wide lanes" : ", 16-byte lanes"));
        tv::allow_wide_lanes(wide);
        const int n = static_cast<int>(c.samples.size());
        for (const auto& [lo0, hi0] : {std::pair{1.0e30f, -1.0e30f}, std::pair{0.0f, -0.0f},
                                        std::pair{-0.0f, 0.0f}, std::pair{-4.0f, 4.0f}}) {
            float lo = lo0, hi = hi0;
            FINDNX(c.samples.data(), n, lo, hi);
            float slo = lo0, shi = hi0;
            tv::sample_range(c.samples.data(), n, slo, shi);
            EXPECT_EQ(range_bits(slo, shi), range_bits(lo, hi)) << lo0 << " " << hi0;
        }
        // Through IBM words: the converted samples (non-finite ones have no IBM
        // form and become the largest float, zeros become +0 unless written
        // as IBM -0).
        std::vector<float> in = c.samples;
        IEEETOIBM(in.data(), in.data(), n);
        std::vector<float> expected(in.size()), got(in.size());
        IBMTOIEEE(in.data(), expected.data(), n);
        float lo = 1.0e30f, hi = -1.0e30f;
        FINDNX(expected.data(), n, lo, hi);
        float glo = 1.0e30f, ghi = -1.0e30f;
        tv::ibm_to_ieee_range(in.data(), got.data(), n, glo, ghi);
        if (n > 0) {
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), 4 * in.size()), 0);
        }
        EXPECT_EQ(range_bits(glo, ghi), range_bits(lo, hi));
        // IEEE words as a file of either byte order holds them: the samples
        // bit for bit and FINDNX's range of them.
        for (bool reverse : {true, false}) {
            std::vector<std::uint32_t> words(c.samples.size());
            for (std::size_t k = 0; k < words.size(); ++k)
                words[k] = reverse ? reversed(bits(c.samples[k])) : bits(c.samples[k]);
            std::vector<float> samples(c.samples.size());
            float ilo = 1.0e30f, ihi = -1.0e30f;
            tv::ieee_range(words.data(), samples.data(), n, reverse, ilo, ihi);
            float flo = 1.0e30f, fhi = -1.0e30f;
            FINDNX(c.samples.data(), n, flo, fhi);
            if (n > 0) {
                EXPECT_EQ(std::memcmp(samples.data(), c.samples.data(), 4 * words.size()), 0) << reverse;
            }
            EXPECT_EQ(range_bits(ilo, ihi), range_bits(flo, fhi)) << reverse;
        }
        tv::allow_wide_lanes(true);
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
