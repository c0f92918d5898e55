// SEG-2 files written by recorders: every one reads with its trace count,
// sample count, interval, positions and samples, the samples checked against
// a decoding of the file done here from the format rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "formats/format_detect.h"
#include "formats/seg2.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"

namespace {

using namespace tv::test;

// Trace descriptor facts read straight from the bytes of a little-endian file.
struct RawTrace {
    std::size_t data_at;
    int ns;
    int format;
};
std::vector<RawTrace> raw_traces(const Bytes& b) {
    auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::size_t>(b[at]) | static_cast<std::size_t>(b[at + 1]) << 8 |
               static_cast<std::size_t>(b[at + 2]) << 16 |
               static_cast<std::size_t>(b[at + 3]) << 24;
    };
    std::vector<RawTrace> out;
    for (std::size_t i = 0; i < u16(6); ++i) {
        const std::size_t p = u32(32 + 4 * i);
        out.push_back({p + u16(p + 2), static_cast<int>(u32(p + 8)), b[p + 12]});
    }
    return out;
}

// Detects and reads a real file, which must read without a message.
void read_real_file(const std::string& path, SHOTREC& sr) {
    UiRecorder ui;
    EXPECT_EQ(ISEISFT(path), SEIS_SEG2);
    ASSERT_EQ(SEG2IN(sr, path), 0);
    EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
}

float raw_sample(const Bytes& b, const RawTrace& t, int k) {
    if (t.format == 3) return format3_sample(b.data() + t.data_at, k);
    float v;
    std::memcpy(&v, b.data() + t.data_at + 4 * static_cast<std::size_t>(k), 4);
    return v;
}

TEST(Seg2RealFiles, FiveShotsOfTheFieldSurvey) {
    TV_REQUIRE_TESTDATA();
    const float sources[5] = {-20, -4, 46, 96, 112};
    for (int shot = 0; shot < 5; ++shot) {
        const std::string path =
            testdata_path("field_example_01/data/200" + std::to_string(shot + 1) + ".dat");
        SCOPED_TRACE(path);
        SHOTREC sr;
        read_real_file(path, sr);
        if (HasFatalFailure()) return;
        EXPECT_EQ(sr.NTRACE, 24);
        EXPECT_EQ(sr.NSAMP, 16000);
        EXPECT_FLOAT_EQ(sr.DT, 0.125f);
        EXPECT_EQ(sr.DELAY, 0.0f);
        EXPECT_EQ(sr.SHOTX, sources[shot]);
        EXPECT_FLOAT_EQ(sr.GEOSPACE, 4.0f);
        EXPECT_EQ(sr.ISHOT, 2001 + shot);
        EXPECT_EQ(sr.FSTEXT[0], "02/Feb/2013");
        EXPECT_EQ(sr.UNITS, "METE");
        const Bytes bytes = read_bytes(path);
        const std::vector<RawTrace> raw = raw_traces(bytes);
        ASSERT_EQ(raw.size(), 24u);
        float lo = 1e30f, hi = -1e30f;
        for (int j = 1; j <= 24; ++j) {
            const std::size_t t = static_cast<std::size_t>(j - 1);
            EXPECT_EQ(sr.GEOLOC[t], 4.0f * static_cast<float>(j - 1));
            EXPECT_EQ(sr.SHOTLOCX[t], sources[shot]);
            EXPECT_EQ(sr.GOFF[t], sr.GEOLOC[t] - sources[shot]);
            EXPECT_EQ(sr.IVSTACK[t], 15);
            EXPECT_EQ(sr.ICHANNEL[t], j);
            EXPECT_EQ(raw[t].format, 4);
            float peak = 0.0f;
            for (int k = 0; k < 16000; ++k) {
                const float v = raw_sample(bytes, raw[t], k);
                ASSERT_EQ(sr.TRACES(k + 1, j), v) << "trace " << j << " sample " << k + 1;
                peak = std::max(peak, std::fabs(v));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            EXPECT_EQ(sr.TRACEMAX[t], peak);
        }
        EXPECT_EQ(sr.AMPMIN, lo);
        EXPECT_EQ(sr.AMPMAX, hi);
        EXPECT_FALSE(sr.LPICKS);
    }
}

// A field shot with trace 1's descriptor block size made impossible: with the
// data pointer moved into other bytes the samples would decode as garbage,
// so the file is refused with the record unchanged. With a NaN and an
// infinity written into its samples instead, it is read with those samples 0
// and one warning.
TEST(Seg2RealFiles, ImpossibleDescriptorIsRefusedAndNonFiniteSamplesBecomeZero) {
    TV_REQUIRE_TESTDATA();
    const std::string path = testdata_path("field_example_01/data/2001.dat");
    const Bytes good = read_bytes(path);
    const std::vector<RawTrace> raw = raw_traces(good);
    ASSERT_EQ(raw.size(), 24u);
    const std::size_t t1 = good[32] | good[33] << 8 | good[34] << 16 | good[35] << 24;
    {
        Bytes bytes = good;
        bytes[t1 + 2] = 0xFF;
        bytes[t1 + 3] = 0xFF;
        const std::string copy = tv::test::temp_dir() + "/impossible.dat";
        write_bytes(copy, bytes);
        UiRecorder ui;
        SHOTREC sr;
        sr.NSAMP = 7;
        EXPECT_EQ(SEG2IN(sr, copy), -1);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().substr(0, 47), "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK");
        EXPECT_EQ(sr.NSAMP, 7);
    }
    {
        Bytes bytes = good;
        const std::uint32_t nan = 0x7FC00000u, inf = 0xFF800000u;
        std::memcpy(bytes.data() + raw[0].data_at + 4 * 100, &nan, 4);
        std::memcpy(bytes.data() + raw[5].data_at + 4 * 15999, &inf, 4);
        const std::string copy = tv::test::temp_dir() + "/nonfinite.dat";
        write_bytes(copy, bytes);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, copy), 0);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ui.warnings, std::vector<std::string>{
                                   of_file("SEG2IN - SAMPLES THAT ARE NOT FINITE NUMBERS SET TO 0: 2", copy)});
        EXPECT_EQ(sr.TRACES(101, 1), 0.0f);
        EXPECT_EQ(sr.TRACES(16000, 6), 0.0f);
        EXPECT_EQ(sr.TRACES(102, 1), raw_sample(good, raw[0], 101));
        EXPECT_TRUE(std::isfinite(sr.AMPMIN) && std::isfinite(sr.AMPMAX));
    }
}

TEST(Seg2RealFiles, TwentyBitRecordOfARecorder) {
    TV_REQUIRE_TESTDATA();
    const std::string path = testdata_path("seg2/20180307_031245000.0.seg2");
    SHOTREC sr;
    read_real_file(path, sr);
    if (HasFatalFailure()) return;
    EXPECT_EQ(sr.NTRACE, 1);
    EXPECT_EQ(sr.NSAMP, 2048);
    EXPECT_FLOAT_EQ(sr.DT, 0.125f);
    EXPECT_FLOAT_EQ(sr.DELAY, -10.0f);
    EXPECT_EQ(sr.GEOLOC[0], 1004.0f);
    EXPECT_EQ(sr.SHOTX, 1000.0f);
    EXPECT_EQ(sr.GOFF[0], 4.0f);
    EXPECT_EQ(sr.IVSTACK[0], 8);
    EXPECT_FLOAT_EQ(sr.DESCALE[0], 0.001199f);
    EXPECT_EQ(sr.FSTEXT[0], "7/MAR/2018");
    const Bytes bytes = read_bytes(path);
    const std::vector<RawTrace> raw = raw_traces(bytes);
    ASSERT_EQ(raw.size(), 1u);
    ASSERT_EQ(raw[0].format, 3);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(sr.TRACES(k + 1, 1), raw_sample(bytes, raw[0], k)) << k + 1;

    // The text file beside it holds the same record in physical units, as
    // another program decoded it: each sample times the descaling factor
    // 0.001199. Every one of the 2048 agrees to the last bit of a double:
    // negative mantissas are stored as the complement of their magnitude
    // (the file's -20 is the word FF EB, which two's complement would read
    // as -21), and the exponents are the nibbles as they stand (this
    // recorder's run from 0 to 4).
    std::ifstream text(testdata_path("seg2/20180307_031245000.0.DAT"));
    double v;
    int k = 0;
    while (text >> v) {
        ++k;
        const double ours = static_cast<double>(sr.TRACES(k, 1)) * 0.001199;
        ASSERT_NEAR(v, ours, 1.0e-15 * std::max(1.0, std::fabs(v))) << "sample " << k;
    }
    EXPECT_EQ(k, 2048);
    EXPECT_EQ(sr.TRACES(1, 1), -20.0f);
    EXPECT_EQ(bytes[raw[0].data_at + 2], 0xEB);
    EXPECT_EQ(bytes[raw[0].data_at + 3], 0xFF);
}

TEST(Seg2RealFiles, TheTextCompanionIsNoSeg2File) {
    TV_REQUIRE_TESTDATA();
    const std::string path = testdata_path("seg2/20180307_031245000.0.DAT");
    UiRecorder ui;
    SHOTREC sr;
    EXPECT_EQ(SEG2IN(sr, path), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].substr(0, 48), "SEG2IN - ERROR, INPUT FILE IS NOT IN SEG2 FORMAT");
    EXPECT_EQ(ISEISFT(path), SEIS_UNKNOWN);
}

TEST(Seg2RealFiles, FieldShotSurvivesAWriteAndARead) {
    TV_REQUIRE_TESTDATA();
    UiRecorder ui;
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, testdata_path("field_example_01/data/2003.dat")), 0);
    const std::string out = tv::test::temp_dir() + "/2003.sg2";
    ASSERT_EQ(SEG2OUT(sr, out), 0);
    SHOTREC back;
    ASSERT_EQ(SEG2IN(back, out), 0);
    EXPECT_TRUE(back.TRACES == sr.TRACES);
    EXPECT_EQ(back.GEOLOC, sr.GEOLOC);
    EXPECT_EQ(back.SHOTX, sr.SHOTX);
    EXPECT_EQ(back.DT, sr.DT);
    EXPECT_EQ(back.FSTEXT, sr.FSTEXT);
    EXPECT_EQ(back.FSNOTE, sr.FSNOTE);
    EXPECT_EQ(back.IHICUT, sr.IHICUT);
    EXPECT_EQ(back.IVSTACK, sr.IVSTACK);
}

}  // namespace
