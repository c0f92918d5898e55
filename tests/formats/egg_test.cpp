// The EG&G reader on files built here from the layout: the 6-byte real and
// its round-up, both header generations, the trace blocks, the geometry, and
// the files that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/egg.h"
#include "tests/formats/maker_fixture.h"

namespace {

using tv::test::Bytes;
using tv::test::Image;

// The 6-byte real of v, encoded here from the format's rule: exponent byte
// E = floor(log2 |v|) + 129, then the 39 fraction bits below the implied 1,
// least significant byte first, the sign in the top bit of the last byte.
Bytes real6(double v) {
    Bytes b(6, 0);
    if (v == 0.0) return b;
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // |v| = m 2^e, 0.5 <= m < 1
    b[0] = static_cast<std::uint8_t>(e - 1 + 129);
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(2.0 * m - 1.0, 39));
    for (int k = 0; k < 5; ++k) b[static_cast<std::size_t>(k + 1)] = static_cast<std::uint8_t>(fraction >> (8 * k));
    if (v < 0) b[5] |= 0x80;
    return b;
}

std::uint32_t bits(float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

TEST(EggReader, SixByteReals) {
    struct Case {
        Bytes bytes;
        float value;
    } cases[] = {
        {{0x81, 0, 0, 0, 0, 0}, 1.0f},      {{0x81, 0, 0, 0, 0, 0x80}, -1.0f},
        {{0x82, 0, 0, 0, 0, 0}, 2.0f},      {{0x82, 0, 0, 0, 0, 0x80}, -2.0f},
        {{0x86, 0, 0, 0, 0, 0x20}, 40.0f},  {{0, 0, 0, 0, 0, 0}, 0.0f},
        // Exponent bytes 0 and 1 have no float of that form: 0.0.
        {{0x00, 1, 2, 3, 4, 0x85}, 0.0f},   {{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0f},
        {real6(0.0005), 0.0005f},           {real6(-1234.5678), -1234.5678f},
        {real6(249.5), 249.5f},
    };
    for (const Case& c : cases) EXPECT_EQ(FPNCHAN(c.bytes.data(), 6), c.value) << int(c.bytes[0]);
}

TEST(EggReader, SixByteRoundUpStaysInTheLowestByte) {
    // Byte 3's top bit raises the float's lowest fraction byte (byte 4) by one.
    const Bytes up = {0x81, 0x00, 0x80, 0x12, 0x34, 0x56};
    EXPECT_EQ(bits(FPNCHAN(up.data(), 6)), 0x3F800000u | 0x563413u);
    const Bytes none = {0x81, 0xFF, 0x7F, 0x12, 0x34, 0x56};
    EXPECT_EQ(bits(FPNCHAN(none.data(), 6)), 0x3F800000u | 0x563412u);
    // 0xFF stays 0xFF: the raise never carries into byte 5.
    const Bytes full = {0x81, 0x00, 0x80, 0xFF, 0x34, 0x56};
    EXPECT_EQ(bits(FPNCHAN(full.data(), 6)), 0x3F800000u | 0x5634FFu);
}

TEST(EggReader, DoublesAndOtherWidths) {
    auto of = [](double v) {
        Bytes b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    EXPECT_EQ(FPNCHAN(of(0.001).data(), 8), 0.001f);
    EXPECT_EQ(FPNCHAN(of(-60.0).data(), 8), -60.0f);
    EXPECT_EQ(FPNCHAN(of(1.0e300).data(), 8), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FPNCHAN(of(-1.0e300).data(), 8), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(FPNCHAN(of(std::nan("")).data(), 8)));
    const Bytes one = {0x81, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FPNCHAN(one.data(), 4), 0.0f);
    EXPECT_EQ(FPNCHAN(one.data(), 0), 0.0f);
}

// A variant-0 file: header fields, then ntr blocks whose sample k of trace j
// is k - 500 j (samples past ns are 9999).
Image egg0(int ntr, int ns, int blocks) {
    Image h(985, 0);
    h.text(289, "12").i16(297, ntr).i16(299, ns);
    h.bytes(301, real6(0.0005)).bytes(307, real6(0.002)).bytes(313, real6(249.5));
    h.bytes(319, real6(-2.5)).bytes(325, real6(60)).bytes(331, real6(10));
    h.bytes(350, real6(-20)).bytes(356, real6(-5));
    for (int j = 1; j <= blocks; ++j)
        for (int k = 1; k <= 1024; ++k) h.i16(h.size() + 1, k <= ns ? k - 500 * j : 9999);
    return h;
}

Image egg1(int ntr, int ns, int blocks) {
    Image h(1197, 0);
    h.text(289, "12").i16(297, ntr).i16(299, ns);
    h.f64(301, 0.001).f64(309, 0.0025).f64(317, 125.5).f64(325, 7.4).f64(333, -50.5);
    for (int j = 1; j <= blocks; ++j)
        for (int k = 1; k <= 1024; ++k) h.i16(h.size() + 1, k <= ns ? -k * j : 9999);
    return h;
}

// The reader of one variant, whole or header only.
auto egg_reader(int variant, bool header_only) {
    return [=](SHOTREC& sr, const std::string& path) { return EGG(sr, path, header_only, variant); };
}

SHOTREC read_ok(const Image& h, int variant, bool header_only = false) {
    return tv::test::read_ok(egg_reader(variant, header_only), tv::test::file_of(h));
}

TEST(EggReader, FirstGenerationFile) {
    const Image h = egg0(24, 1000, 24);
    ASSERT_EQ(h.size(), 985u + 24u * 2048u);
    const SHOTREC sr = read_ok(h, 0);
    EXPECT_EQ(sr.NTRACE, 24);
    EXPECT_EQ(sr.NSAMP, 1000);
    EXPECT_FLOAT_EQ(sr.DT, 0.5f);
    EXPECT_FLOAT_EQ(sr.DELAY, 2.0f);
    EXPECT_EQ(sr.SHOTX, 10.0f);
    EXPECT_EQ(sr.SHOTELEV, 0.0f);
    EXPECT_FALSE(sr.LPICKS);
    EXPECT_EQ(sr.UPHOLE, 3.5f);  // not in the file: kept
    EXPECT_EQ(sr.GEOSPACE, 5.0f);
    for (std::size_t k = 0; k < 24; ++k) {
        // Geophones on from the first at the interval as recorded.
        EXPECT_EQ(sr.GEOLOC[k], -20.0f - 5.0f * static_cast<float>(k));
        EXPECT_EQ(sr.GOFF[k], sr.GEOLOC[k] - 10.0f);
        EXPECT_EQ(sr.IHICUT[k], 250);
        EXPECT_EQ(sr.ILOCUT[k], -3);
        EXPECT_EQ(sr.INOTCH[k], 60);
        EXPECT_EQ(sr.GEOELE[k], 0.0f);
    }
    EXPECT_EQ(sr.TRACES(1, 1), -499.0f);
    EXPECT_EQ(sr.TRACES(1000, 24), 1000.0f - 12000.0f);
    EXPECT_EQ(sr.TRACEMAX[23], 11999.0f);
    EXPECT_EQ(sr.AMPMIN, -11999.0f);
    EXPECT_EQ(sr.AMPMAX, 500.0f);
}

TEST(EggReader, SecondGenerationGivesNoPositions) {
    const SHOTREC sr = read_ok(egg1(2, 3, 2), 1);
    EXPECT_FLOAT_EQ(sr.DT, 1.0f);
    EXPECT_FLOAT_EQ(sr.DELAY, 2.5f);
    EXPECT_EQ(sr.IHICUT, (std::vector<std::int16_t>{126, 126}));
    EXPECT_EQ(sr.ILOCUT, (std::vector<std::int16_t>{7, 7}));
    EXPECT_EQ(sr.INOTCH, (std::vector<std::int16_t>{-51, -51}));
    // Nothing of the earlier shot's geometry stays.
    EXPECT_EQ(sr.SHOTX, 0.0f);
    EXPECT_EQ(sr.SHOTY, 0.0f);
    EXPECT_EQ(sr.GEOSPACE, 0.0f);
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{0, 0}));
    EXPECT_EQ(sr.GOFF, (std::vector<float>{0, 0}));
    EXPECT_EQ(sr.TRACES(3, 2), -6.0f);
    EXPECT_EQ(sr.TRACES(1, 1), -1.0f);
}

TEST(EggReader, HeaderOnly) {
    for (int variant : {0, 1}) {
        const Image h = variant == 0 ? egg0(2, 10, 2) : egg1(2, 10, 2);
        const SHOTREC sr = read_ok(h, variant, true);
        EXPECT_EQ(sr.NTRACE, 2);
        EXPECT_EQ(sr.TRACES.rows(), 10);
        EXPECT_EQ(sr.TRACES(1, 1), 0.0f);  // no trace read
    }
}

TEST(EggReader, FaultyFilesAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        Image file;
        int variant;
        bool header_only;
    } cases[] = {
        {"header short", Image(900), 0, false},
        {"second-generation header short", Image(egg1(1, 10, 0)).resize(1100), 1, false},
        {"no traces", egg0(0, 10, 0), 0, false},
        {"negative traces", egg0(-3, 10, 1), 0, false},
        {"more samples than a block", egg0(1, 1025, 1), 0, false},
        {"negative samples", egg0(1, -1, 1), 0, false},
        {"fewer blocks than traces", egg0(3, 10, 2), 0, false},
        {"huge trace count, tiny file", egg0(32767, 1024, 1), 0, false},
        {"header only, fewer blocks", egg1(3, 10, 2), 1, true},
        {"last block short", Image(egg1(2, 10, 2)).resize(1197 + 2048 + 100), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        tv::test::expect_refused(egg_reader(c.variant, c.header_only), path, "Error reading file " + path);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(egg_reader(0, false), missing, "Error opening file " + missing);
}

}  // namespace
