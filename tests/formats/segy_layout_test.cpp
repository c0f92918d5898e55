// The SEG-Y layout: the EBCDIC conversion and the byte-order maps.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "formats/segy.h"
#include "library/strings.h"

namespace {

// Checks the in-place conversions of SEG-Y headers: text between ASCII and EBCDIC, and the byte
// order of the trace and binary headers. Each test fills a buffer with known bytes, converts it
// and compares the result with a table or with the input kept beside it. The character and trace
// header tests also go the way back, so a conversion that loses something shows.
TEST(SegyLayout, AsciiToEbcdicByTheTable) {
    struct Code {
        char ascii;
        unsigned char ebcdic;
    };
    const Code codes[] = {
        {'A', 0xC1}, {'I', 0xC9}, {'J', 0xD1}, {'R', 0xD9}, {'S', 0xE2}, {'Z', 0xE9},
        {'a', 0x81}, {'i', 0x89}, {'j', 0x91}, {'r', 0x99}, {'s', 0xA2}, {'z', 0xA9},
        {'0', 0xF0}, {'9', 0xF9}, {' ', 0x40}, {'[', 0x4A}, {'.', 0x4B}, {'<', 0x4C},
        {'(', 0x4D}, {'+', 0x4E}, {'!', 0x4F}, {']', 0x5A}, {'$', 0x5B}, {'*', 0x5C},
        {')', 0x5D}, {';', 0x5E}, {'^', 0x5F}, {'-', 0x60}, {'/', 0x61}, {'|', 0x6A},
        {',', 0x6B}, {'%', 0x6C}, {'_', 0x6D}, {'>', 0x6E}, {'?', 0x6F}, {'\'', 0x79},
        {':', 0x7A}, {'#', 0x7B}, {'@', 0x7C}, {'=', 0x7E}, {'"', 0x7F}, {'{', 0xC0},
        {'}', 0xD0}, {'\\', 0xE0},
        // Everything else becomes the EBCDIC blank.
        {'~', 0x40}, {'`', 0x40}, {'&', 0x40}, {'\t', 0x40}, {'\0', 0x40}, {'\x7F', 0x40},
        {'\xE9', 0x40}, {'\xFF', 0x40},
    };
    for (const Code& c : codes) {
        std::string t(1, c.ascii);
        ASC2ECD(t, 1);
        EXPECT_EQ(static_cast<unsigned char>(t[0]), c.ebcdic) << "ASCII " << static_cast<int>(c.ascii);
    }
    // The second argument, not the string's length, says how many characters are converted, so a
    // count of 0 must leave all three alone.
    std::string untouched = "abc";
    ASC2ECD(untouched, 0);
    EXPECT_EQ(untouched, "abc");
}

TEST(SegyLayout, EveryConvertedCharacterReadsBackUnchanged) {
    // The reading conversion gives back each character the writing
    // conversion maps; a character without a code reads back as a blank.
    for (int b = 0; b < 256; ++b) {
        std::string t(1, static_cast<char>(b));
        ASC2ECD(t, 1);
        // Taken from the converted byte, so this test needs no table. A real space also gives 0x40
        // and is expected back as ' '.
        const bool blank = static_cast<unsigned char>(t[0]) == 0x40;
        ECD2ASC(t, 1);
        EXPECT_EQ(t[0], blank ? ' ' : static_cast<char>(b)) << "byte " << b;
    }
}

// The trace header's fields as (first byte, last byte, word width).
struct Field {
    int first, last, width;
};
constexpr Field kTraceFields[] = {
    {1, 28, 4},    {29, 36, 2},   {37, 68, 4},   {69, 72, 2},   {73, 88, 4},
    {89, 180, 2},  {181, 200, 4}, {201, 204, 2}, {205, 208, 4}, {209, 218, 2},
    {219, 222, 4}, {223, 224, 2}, {225, 228, 4}, {229, 230, 2}, {233, 236, 4},
};

TEST(SegyLayout, TraceHeaderSwapReversesEachFieldAndNothingElse) {
    SegyTraceHeader h;
    // Byte p gets the value p, 0 to 239, so no two bytes are alike and a misplaced one shows.
    std::iota(h.begin(), h.end(), std::uint8_t{0});
    const SegyTraceHeader original = h;
    SWAPTRHEAD(h);
    std::array<bool, 240> touched{};
    for (const Field& f : kTraceFields) {
        // Field bytes count from 1, array indexes from 0. For {29, 36, 2} the words start at 29,
        // 31, 33 and 35, and h[28] must equal original[29].
        for (int w = f.first; w <= f.last; w += f.width) {
            for (int k = 0; k < f.width; ++k) {
                EXPECT_EQ(h[w - 1 + k], original[w - 1 + f.width - 1 - k]) << "byte " << w + k;
                touched[w - 1 + k] = true;
            }
        }
    }
    for (int p = 0; p < 240; ++p) {
        if (!touched[p]) {
            EXPECT_EQ(h[p], original[p]) << "byte " << p + 1;
        }
    }
    EXPECT_FALSE(touched[230] || touched[231] || touched[236] || touched[239]);  // 231-232, "BRAK"
    // Reversing a word twice restores it, so the same call serves for both directions.
    SWAPTRHEAD(h);
    EXPECT_EQ(h, original);
}

TEST(SegyLayout, BinaryHeaderSwapCoversBytesOneToSixty) {
    SegyBinaryHeader h;
    // The products wrap modulo 256, but the bytes inside one word still differ, so a missing
    // reversal shows.
    for (std::size_t p = 0; p < h.size(); ++p) h[p] = static_cast<std::uint8_t>(p * 7);
    const SegyBinaryHeader original = h;
    tv::swap_segy_binary_header(h);
    // Three words of 4 bytes: for p = 6 the word starts at index 4, and h[5] must equal original[4
    // + 3 - 1], index 6.
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(h[p - 1], original[(p - 1) / 4 * 4 + 3 - (p - 1) % 4]);
    // From byte 13 the words are 2 bytes wide: h[12] must equal original[13], and h[13]
    // original[12].
    for (int p = 13; p <= 60; ++p) EXPECT_EQ(h[p - 1], original[(p - 1) / 2 * 2 + 1 - (p - 1) % 2]);
    for (int p = 61; p <= 400; ++p) EXPECT_EQ(h[p - 1], original[p - 1]);
}

}  // namespace
