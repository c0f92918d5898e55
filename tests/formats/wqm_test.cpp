// The WQM reader on files built here from the record layout: header fields
// (reals at unaligned positions), the per-trace records, the picks, the
// samples, and the files that are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/wqm.h"
#include "tests/formats/maker_fixture.h"

namespace {

using tv::test::Image;

// Gives the position of the first byte of 512-byte record n, with both records and bytes counted
// from 1: record(1) is 1 and record(2) is 513. It follows that record(n) - 1 is the length of the
// n - 1 records before it.
constexpr std::size_t record(int n) { return 512 * static_cast<std::size_t>(n - 1) + 1; }

// A WQM file of ntr traces of ns samples; sample k of trace i is
// (k - 600) (i + 1), and samples past ns are 30000.
Image wqm(int ntr, int ns, std::uint8_t picks_flag = 0xFF) {
    // Eleven records come before the samples and each trace takes four more, so one trace gives 15
    // records, or 7680 bytes.
    Image f(record(12 + 4 * ntr) - 1, 0);
    f.byte(1, 0x00).byte(2, 0x14).i16(3, ns).i16(5, ntr).i16(7, 17);
    f.f32(11, 0.25f).f32(19, 102.5f).f32(25, 1.5f).f32(29, 250.0f).f32(45, -2.5f);
    f.f32(58, 4.75f).f32(62, -8.0f).byte(67, picks_flag);
    for (int i = 1; i <= ntr; ++i) {
        const std::size_t at = 4 * static_cast<std::size_t>(i - 1);
        f.f32(record(2) + at, 100.0f + 2.5f * static_cast<float>(i));
        f.f32(record(5) + at, 240.0f + static_cast<float>(i));
        f.f32(record(10) + at, -2.5f + 2.5f * static_cast<float>(i));
        // Four records hold 1024 two-byte samples. All are filled, so a reader that ran past ns
        // would pick up 30000 and spoil the maxima the tests compare.
        for (int k = 1; k <= 1024; ++k)
            f.i16(record(12 + 4 * (i - 1)) + 2 * static_cast<std::size_t>(k - 1), k <= ns ? (k - 600) * (i + 1) : 30000);
    }
    return f;
}

SHOTREC read_ok(const Image& f) { return tv::test::read_ok(WQMIN, tv::test::file_of(f, "line1.wqm")); }

TEST(WqmReader, HeaderRecordsPicksAndSamples) {
    Image f = wqm(3, 1000);
    // Picks: in range, beyond the trace, none.
    f.i16(record(11), 250).i16(record(11) + 2, 1000).i16(record(11) + 4, 0);
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.NSAMP, 1000);
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(sr.ISHOT, 17);
    EXPECT_EQ(sr.DT, 0.25f);
    EXPECT_EQ(sr.SHOTX, 102.5f);
    EXPECT_EQ(sr.SHOTDEPTH, 1.5f);
    EXPECT_EQ(sr.SHOTELEV, 250.0f);
    // The header holds -2.5 here; the spacing is expected without its sign, while DELAY below
    // keeps its own.
    EXPECT_EQ(sr.GEOSPACE, 2.5f);
    EXPECT_EQ(sr.UPHOLE, 4.75f);
    EXPECT_EQ(sr.DELAY, -8.0f);
    EXPECT_EQ(sr.SHOTY, 0.0f);
    EXPECT_TRUE(sr.LPICKS);
    EXPECT_EQ(sr.NAUX, 0);
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{102.5f, 105.0f, 107.5f}));
    EXPECT_EQ(sr.GEOELE, (std::vector<float>{241, 242, 243}));
    EXPECT_EQ(sr.GOFF, (std::vector<float>{0.0f, 2.5f, 5.0f}));
    // The second pick equals the sample count of 1000 and is expected as 0, just like the trace
    // without a pick.
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{250, 0, 0}));
    // Both station numbers are expected to repeat the shot number, 17, for each trace.
    EXPECT_EQ(sr.ISRCSTATION, (std::vector<int>{17, 17, 17}));
    EXPECT_EQ(sr.IRCVSTATION, (std::vector<int>{17, 17, 17}));
    EXPECT_EQ(sr.IFXGAIN, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(sr.GEOLOCY, (std::vector<float>{0, 0, 0}));
    // (1 - 600) * 2 for the first sample of trace 1; the last sample of trace 3 is (1000 - 600) *
    // 4.
    EXPECT_EQ(sr.TRACES(1, 1), -1198.0f);
    EXPECT_EQ(sr.TRACES(1000, 3), 1600.0f);
    EXPECT_EQ(sr.TRACEMAX[0], 1198.0f);  // the largest magnitude is negative
    EXPECT_EQ(sr.TRACEMAX[2], 2396.0f);
    // The extremes over all traces keep their sign, unlike TRACEMAX: (1 - 600) * 4 is -2396 in
    // trace 3.
    EXPECT_EQ(sr.AMPMIN, -2396.0f);
    EXPECT_EQ(sr.AMPMAX, 1600.0f);
}

TEST(WqmReader, SampleLimitsAndAllNegativeTrace) {
    Image f = wqm(2, 3);
    f.samples16(record(12), {-32768, 32767, 0}).samples16(record(16), {-900, -5, -20});
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.TRACES(1, 1), -32768.0f);
    EXPECT_EQ(sr.TRACES(2, 1), 32767.0f);
    EXPECT_EQ(sr.TRACEMAX[1], 900.0f);
}

// A nonzero flag is not enough to turn the picks on: 0x02 leaves them off, while 0x01 and 0xFF,
// which have the lowest bit set, turn them on.
TEST(WqmReader, PicksFlag) {
    struct Case {
        std::uint8_t flag;
        bool picks;
    } cases[] = {{0xFF, true}, {0x01, true}, {0x00, false}, {0x02, false}};
    for (const Case& c : cases) {
        Image f = wqm(2, 10, c.flag);
        // The picks are written whatever the flag, so the zeros expected below come from the flag
        // and not from an empty record.
        f.i16(record(11), 5).i16(record(11) + 2, 7);
        const SHOTREC sr = read_ok(f);
        EXPECT_EQ(sr.LPICKS, c.picks) << int(c.flag);
        const std::vector<int> picks = c.picks ? std::vector<int>{5, 7} : std::vector<int>{0, 0};
        EXPECT_EQ(sr.IBPICK, picks);
    }
}

TEST(WqmReader, NoSamplesAndAZeroInterval) {
    Image f = wqm(1, 0);
    f.f32(45, 0.0f);
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.NSAMP, 0);
    // With no samples to scan, the trace maximum is expected as 1.0e30 and not as zero.
    EXPECT_EQ(sr.TRACEMAX[0], 1.0e30f);
    EXPECT_EQ(sr.GEOSPACE, 0.0f);
}

// Two traces need 19 records, 9728 bytes: the last two cases leave 9216 and 9727, so even one
// missing byte is refused. One record holds 128 four-byte values, so a 129th offset would fall
// into the picks of record 11.
TEST(WqmReader, FaultyFilesAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        Image file;
    } cases[] = {
        {"record 1 short", Image(100, 0)},
        {"no traces", wqm(0, 10)},
        {"129 traces", Image(wqm(128, 4)).i16(5, 129)},
        {"more samples than a trace holds", wqm(1, 1025)},
        {"negative samples", wqm(1, -4)},
        {"one record short", Image(wqm(2, 10)).resize(record(12 + 8) - 1 - 512)},
        {"last record cut", Image(wqm(2, 10)).resize(record(12 + 8) - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file, "bad.wqm");
        tv::test::expect_refused(WQMIN, path, "Error reading trace (WQMIN): " + path);
    }
    // A file that cannot be opened has its own message, distinct from the one for faulty content.
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(WQMIN, missing, "Cannot open file: " + missing);
}

}  // namespace
