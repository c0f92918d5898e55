// The OYO reader and its header decoder on files built here from the layout:
// the four variants, the second header pass, the data offsets and steps,
// the header fields, and the files that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/oyo.h"
#include "tests/formats/maker_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::Image;
using tv::test::UiRecorder;

std::string right(int v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*d", width, v);
    return buf;
}

std::string text_of(const Image& h) { return std::string(h.data().begin(), h.data().end()); }

// A binary header (1024 bytes at `base`): signature digit, counts and the
// fields the binary variant decodes.
Image binary_header(char digit, int ntr, int ns, bool fp = false, std::size_t base = 0) {
    Image h(base + 1024);
    const std::size_t b = base;
    h.text(b + 1, "  12").text(b + 6, "LINE7 SHOT12").text(b + 95, std::string("OYO") + digit);
    if (fp) h.text(b + 11, "FP");
    h.text(b + 19, " 3").text(b + 21, " 5").text(b + 23, "98").text(b + 25, "13").text(b + 27, "07");
    h.text(b + 29, "59").text(b + 32, "Hammer, 4 stacks");
    h.text(b + 100, right(ntr, 2)).text(b + 103, right(ns, 4));
    h.text(b + 108, "  0.25").text(b + 115, "     -2.5").text(b + 126, " 250");
    h.text(b + 132, "   -10.0").text(b + 141, "     2.0").text(b + 150, "   101.5");
    return h;
}

// The entry of trace i of a binary header.
void entry(Image& h, int i, const char* x, const char* y, const char* z, const char* stack,
           const char* gain) {
    const std::size_t b = 124 + 36 * static_cast<std::size_t>(i);
    h.text(b, x).text(b + 9, y).text(b + 18, z).text(b + 28, stack).text(b + 31, gain);
}

// An OYO-4 header: counts and sampling at their positions.
Image oyo4_header(int ntr, int ns, std::size_t base = 0) {
    Image h(base + 1024);
    h.text(base + 1, "   3").text(base + 15, "OYO-4").text(base + 21, right(ntr, 2));
    h.text(base + 24, right(ns, 4)).text(base + 29, "  0.5").text(base + 35, "     10.0");
    return h;
}

// An OYO-2 or OYO-3 header (3072 bytes).
Image oyo23_header(const char* signature, int ntr, int ns, bool fp = false) {
    Image h(3072);
    if (fp) h.text(11, "FP");
    h.text(2817, "  44").text(2862, signature).text(2868, right(ntr, 2)).text(2871, right(ns, 4));
    h.text(2876, "0.125").text(2882, "      1.5");
    return h;
}

// Sample k (from 0) of trace j (from 1) in the fixtures.
int sample(int j, int k) { return (k % 7 - 3) * 100 * j + k; }

// Puts ns 8-bit, 16-bit or 32-bit samples of each trace at first + (j-1) step.
void put_traces(Image& h, std::size_t first, std::size_t step, int ntr, int ns, int width) {
    for (int j = 1; j <= ntr; ++j)
        for (int k = 0; k < ns; ++k) {
            const std::size_t at = first + (j - 1) * step + static_cast<std::size_t>(k * width) + 1;
            const int v = width == 1 ? static_cast<std::int8_t>(sample(j, k)) : sample(j, k) * (width == 4 ? 1000 : 1);
            h.le(at, static_cast<std::uint32_t>(v), width);
        }
}

// The name as the import passes it, padded with blanks to 256 characters.
int read_oyo(SHOTREC& sr, const std::string& path) {
    return OYOIN(sr, path + std::string(256 - path.size(), ' '), false);
}

SHOTREC read_ok(const Image& file) { return tv::test::read_ok(read_oyo, tv::test::file_of(file)); }

TEST(OyoReader, BinaryHeaderFieldsAndGeometry) {
    Image h = binary_header('6', 3, 256);
    entry(h, 1, "    0.00", "    0.00", "   100.0", " 4", " 24");
    entry(h, 2, "     3.0", "     4.0", "   100.5", " 2", " 12");
    entry(h, 3, "     6.0", "     8.0", "    99.0", " 1", "  0");
    h.resize(1024 + 3 * 512);
    const SHOTREC sr = read_ok(h);

    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(sr.NSAMP, 256);
    EXPECT_EQ(sr.ISHOT, 12);
    EXPECT_EQ(sr.SRNAME, "LINE7 SHOT12");
    EXPECT_FLOAT_EQ(sr.DT, 0.25f);
    EXPECT_FLOAT_EQ(sr.DELAY, -2.5f);
    EXPECT_FLOAT_EQ(sr.SHOTX, -10.0f);
    EXPECT_FLOAT_EQ(sr.SHOTY, 2.0f);
    EXPECT_FLOAT_EQ(sr.SHOTELEV, 101.5f);
    EXPECT_EQ(sr.SHOTDEPTH, 0.0f);
    EXPECT_EQ(sr.UPHOLE, 3.5f);  // not in the file: kept
    EXPECT_EQ(sr.FSNOTE, "Hammer, 4 stacks");
    EXPECT_EQ(sr.IFSLEN[12], 16);
    EXPECT_EQ(sr.FSTEXT[0], "05/03/1998");
    EXPECT_EQ(sr.IFSLEN[0], 10);
    // The two first geophones are 5 apart; offsets are distances from the shot.
    EXPECT_FLOAT_EQ(sr.GEOSPACE, 5.0f);
    const std::vector<float> x = {0, 3, 6}, y = {0, 4, 8}, z = {100, 100.5f, 99};
    const std::vector<int> stack = {4, 2, 1}, gain = {24, 12, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(sr.GEOLOC[k], x[k]);
        EXPECT_FLOAT_EQ(sr.GEOLOCY[k], y[k]);
        EXPECT_FLOAT_EQ(sr.GEOELE[k], z[k]);
        EXPECT_EQ(sr.IVSTACK[k], stack[k]);
        EXPECT_EQ(sr.IFXGAIN[k], gain[k]);
        EXPECT_FLOAT_EQ(sr.GOFF[k], std::hypot(x[k] + 10.0f, y[k] - 2.0f));
        EXPECT_EQ(sr.IHICUT[k], 250);
        EXPECT_EQ(sr.HICUTFREQ[k], 250.0f);
        EXPECT_EQ(sr.IYEAR[k], 1998);
        EXPECT_EQ(sr.IDAY[k], 64);
        EXPECT_EQ(sr.IHOUR[k], 13);
        EXPECT_EQ(sr.IMINUTE[k], 7);
        EXPECT_EQ(sr.ISECOND[k], 59);
        EXPECT_EQ(sr.SHOTLOCX[k], -10.0f);
        EXPECT_EQ(sr.SHOTLOCY[k], 2.0f);
        EXPECT_EQ(sr.TRCOMMENT[k], std::string(60, '\0'));
        EXPECT_EQ(sr.IBPICK[k], 0);
    }
}

TEST(OyoReader, GeophoneAtTheShotHasATinyOffsetAndOneTraceNoInterval) {
    Image h = binary_header('6', 1, 0);
    h.text(132, "     0.0").text(141, "     0.0");
    entry(h, 1, "     0.0", "     0.0", "     0.0", " 1", "  1");
    SHOTREC sr;
    ASSERT_EQ(OYOCODE(sr, text_of(h), 0), 0);
    EXPECT_FLOAT_EQ(sr.GOFF[0], 1.0e-10f);
    EXPECT_EQ(sr.GEOSPACE, 0.0f);  // no second geophone to measure from
}

TEST(OyoReader, DatesAndDaysOfTheYear) {
    struct Case {
        const char *month, *day, *year;
        int full_year, day_of_year;
        const char* date;
    } cases[] = {
        {" 3", " 5", "98", 1998, 64, "05/03/1998"},
        {" 1", "31", " 5", 2005, 31, "31/01/2005"},
        {" 2", "29", "69", 2069, 60, "29/02/2069"},
        {" 2", "29", "70", 1970, 60, "29/02/1970"},
        {" 0", " 1", "99", 1999, 1, "01/00/1999"},    // month 0 counts as January
        {"13", " 1", "00", 2000, 335, "01/13/2000"},  // month 13 as December
        {"  ", "  ", "  ", 2000, 0, "00/00/2000"},
    };
    for (const Case& c : cases) {
        Image h = binary_header('6', 1, 0);
        h.text(19, c.month).text(21, c.day).text(23, c.year);
        SHOTREC sr;
        ASSERT_EQ(OYOCODE(sr, text_of(h), 0), 0);
        EXPECT_EQ(sr.IYEAR[0], c.full_year) << c.date;
        EXPECT_EQ(sr.IDAY[0], c.day_of_year) << c.date;
        EXPECT_EQ(sr.FSTEXT[0], c.date);
    }
}

TEST(OyoReader, NumericFieldsIgnoreBlanksAndHonourPoints) {
    struct Case {
        const char* dt;  // F6.0 of the binary variant
        float interval;
    } cases[] = {
        {"  12.5", 12.5f}, {"   125", 125.0f}, {"1 2 5 ", 125.0f}, {"      ", 0.0f}, {"2.5E-1", 0.25f},
        {"  abc ", 0.0f},  // not a number: no interval, the import asks for one
    };
    for (const Case& c : cases) {
        Image h = binary_header('6', 1, 0);
        h.text(108, c.dt);
        SHOTREC sr;
        ASSERT_EQ(OYOCODE(sr, text_of(h), 0), 0);
        EXPECT_FLOAT_EQ(sr.DT, c.interval) << c.dt;
    }
}

TEST(OyoReader, SampleWidthsAndStepsPerVariant) {
    struct Case {
        const char* what;
        char digit;
        bool fp;
        int ns;
        std::size_t step;  // bytes from one trace to the next
        int width;         // bytes a sample
        int read;          // samples the file holds per trace
    } cases[] = {
        {"16-bit, whole groups", '6', false, 1024, 2048, 2, 1024},
        {"16-bit, part group", '8', false, 1000, 1792, 2, 896},
        {"32-bit", '9', true, 300, 1024, 4, 256},
        {"8-bit 1024", '5', false, 1024, 1024, 1, 1024},
        {"8-bit 768", '7', false, 768, 1024, 1, 768},
        {"8-bit 512", '5', false, 512, 512, 1, 512},
        {"8-bit 300", '5', false, 300, 512, 1, 300},
        // Longer than any fixed trace buffer would hold.
        {"16-bit, long", '6', false, 9984, 19968, 2, 9984},
        {"32-bit, long", '9', true, 5000, 19968, 4, 4992},
        {"8-bit, long", '7', false, 5000, 5120, 1, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image h = binary_header(c.digit, 2, c.ns, c.fp);
        put_traces(h, 1024, c.step, 2, c.read, c.width);
        h.resize(1024 + 2 * c.step);
        const SHOTREC sr = read_ok(h);
        ASSERT_EQ(sr.NSAMP, c.ns);
        for (int j = 1; j <= 2; ++j) {
            for (int k = 0; k < c.read; k += 37) {
                const int v = sample(j, k);
                const float want = c.width == 1 ? static_cast<std::int8_t>(v) : c.width == 4 ? v * 1000.0f : v;
                ASSERT_EQ(sr.TRACES(k + 1, j), want) << "trace " << j << " sample " << k + 1;
            }
            // Samples past the last whole group of 128 are not in the file.
            for (int k = c.read; k < c.ns; ++k) ASSERT_EQ(sr.TRACES(k + 1, j), 0.0f);
        }
    }
}

TEST(OyoReader, SampleLimitsAndExtremes) {
    Image h = binary_header('6', 3, 128);
    h.resize(1024 + 3 * 256);
    h.i16(1025, 32767).i16(1027, -32768).i16(1025 + 256, -5).i16(1027 + 256, -900);
    const SHOTREC sr = read_ok(h);
    EXPECT_EQ(sr.TRACES(1, 1), 32767.0f);
    EXPECT_EQ(sr.TRACES(2, 1), -32768.0f);
    EXPECT_EQ(sr.TRACEMAX[0], 32768.0f);
    EXPECT_EQ(sr.TRACEMAX[1], 900.0f);
    EXPECT_EQ(sr.TRACEMAX[2], 0.0f);  // a trace of zeros
    EXPECT_EQ(sr.AMPMIN, -32768.0f);
    EXPECT_EQ(sr.AMPMAX, 32767.0f);
}

TEST(OyoReader, Oyo4BehindAPreambleWithItsDataStart) {
    const std::size_t base = 256;
    Image h = oyo4_header(2, 256, base);
    h.byte(base + 200, 3);  // the samples begin right after this byte
    put_traces(h, base + 200, 256, 2, 256, 1);
    h.resize(3072, ' ');  // the first pass reads 3072 bytes before it gives up
    const SHOTREC sr = read_ok(h);
    ASSERT_EQ(sr.NTRACE, 2);
    ASSERT_EQ(sr.NSAMP, 256);
    EXPECT_EQ(sr.ISHOT, 3);
    EXPECT_FLOAT_EQ(sr.DT, 0.5f);
    EXPECT_FLOAT_EQ(sr.DELAY, 10.0f);
    for (int j = 1; j <= 2; ++j)
        for (int k = 0; k < 256; k += 17)
            ASSERT_EQ(sr.TRACES(k + 1, j), static_cast<std::int8_t>(sample(j, k)));
    // No positions in this variant: geophones at the unit interval from 0, and
    // nothing kept of the earlier shot's geometry or acquisition time.
    EXPECT_EQ(tv::test::geoloc(sr), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(sr.GEOSPACE, 1.0f);
    EXPECT_EQ(sr.SHOTX, 0.0f);
    EXPECT_EQ(sr.SHOTY, 0.0f);
    EXPECT_EQ(sr.SHOTELEV, 0.0f);
    EXPECT_EQ(sr.GOFF, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(sr.IYEAR[1], 0);
    EXPECT_EQ(sr.IHOUR[1], 0);
}

TEST(OyoReader, Oyo4WithoutAnEndByteReadsFromTheHeaderBase) {
    Image h = oyo4_header(1, 256);
    const SHOTREC sr = read_ok(h);
    for (int k = 1; k <= 256; ++k)
        ASSERT_EQ(sr.TRACES(k, 1), static_cast<std::int8_t>(h.data()[static_cast<std::size_t>(k - 1)]));
}

TEST(OyoReader, Oyo23PicksAndSamples) {
    for (bool fp : {false, true}) {
        SCOPED_TRACE(fp ? "32-bit" : "16-bit");
        Image h = oyo23_header(fp ? "OYO-2" : "OYO-3", 5, 256, fp);
        // Picks: 12, none, 250, beyond the trace, negative.
        h.text(875, "  12").text(883, " 250").text(887, "9999").text(891, "  -5");
        const int width = fp ? 4 : 2;
        put_traces(h, 6144, 256 * static_cast<std::size_t>(width), 5, 256, width);
        const SHOTREC sr = read_ok(h);
        EXPECT_EQ(sr.IBPICK, (std::vector<int>{12, 0, 250, 0, 0}));
        EXPECT_TRUE(sr.LPICKS);
        EXPECT_EQ(sr.ISHOT, 44);
        EXPECT_FLOAT_EQ(sr.DT, 0.125f);
        EXPECT_FLOAT_EQ(sr.DELAY, 1.5f);
        EXPECT_EQ(sr.GEOLOC, (std::vector<float>{0, 1, 2, 3, 4}));
        for (int j = 1; j <= 5; ++j)
            ASSERT_EQ(sr.TRACES(200, j), static_cast<float>(sample(j, 199) * (fp ? 1000 : 1)));
    }
}

TEST(OyoReader, Oyo23PickThatIsNoNumberEndsThePicks) {
    Image h = oyo23_header("OYO-3", 3, 256);
    h.text(875, "  12").text(879, "1\r2 ").text(883, "  30");
    SHOTREC sr;
    ASSERT_EQ(OYOCODE(sr, text_of(h), 2), 0);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{12, 0, 0}));
    EXPECT_TRUE(sr.LPICKS);

    Image none = oyo23_header("OYO-3", 2, 0);
    none.text(875, "   0");
    SHOTREC sr2;
    ASSERT_EQ(OYOCODE(sr2, text_of(none), 2), 0);
    EXPECT_FALSE(sr2.LPICKS);
}

TEST(OyoReader, BinarySignatureWinsAndTheSecondBlockIsNotRead) {
    Image h = binary_header('5', 1, 256);
    h.text(2862, "OYO-3");  // lies in the samples; the file is shorter than 3072
    h.resize(1024 + 512);
    const SHOTREC sr = read_ok(h);
    EXPECT_EQ(sr.NSAMP, 256);
    EXPECT_EQ(sr.SRNAME, "LINE7 SHOT12");
}

TEST(OyoReader, LineEndsInTheHeaderReadAsBlanks) {
    Image h = binary_header('6', 1, 0);
    h.text(100, "\r4").text(6, "A\r\nB        ");
    const SHOTREC sr = read_ok(h);
    EXPECT_EQ(sr.NTRACE, 4);
    EXPECT_EQ(sr.SRNAME, "A  B");
}

TEST(OyoReader, ProgressOnlyWhenAsked) {
    Image h = binary_header('6', 4, 128);
    h.resize(1024 + 4 * 256);
    for (bool progress : {false, true}) {
        SHOTREC sr;
        UiRecorder ui;
        ASSERT_EQ(OYOIN(sr, tv::test::file_of(h), progress), 0);
        const std::vector<int> bars = progress ? std::vector<int>{25, 50, 75, 100} : std::vector<int>{};
        EXPECT_EQ(ui.bars, bars);
        EXPECT_GE(ui.resets, 1);  // the cancel poll starts afresh before the traces
    }
}

TEST(OyoReader, CancelLeavesTheRecord) {
    Image h = binary_header('6', 2, 128);
    h.resize(1024 + 2 * 256);
    const std::string path = tv::test::file_of(h);
    // Polls: after the header block, after trace 1, after trace 2.
    for (int cancel_at : {1, 3}) {
        SHOTREC sr = tv::test::earlier_shot();
        const SHOTREC before = tv::test::earlier_shot();
        UiRecorder ui(cancel_at);
        EXPECT_EQ(OYOIN(sr, path, false), 1) << cancel_at;
        EXPECT_TRUE(ui.messages.empty());
        tv::test::expect_same_record(sr, before);
    }
}

TEST(OyoReader, FaultyFilesAreRefusedAndTheRecordKept) {
    auto with = [](Image h, std::size_t at, const char* text) { return h.text(at, text); };
    Image good = binary_header('6', 2, 256);
    good.resize(1024 + 2 * 512);
    Image no_sig(4096);
    const std::string not_oyo = " not in OYO format.";
    struct Case {
        const char* what;
        Image file;
        const char* message;  // "E": the read error, "F": not OYO
    } cases[] = {
        {"no signature", no_sig, "F"},
        {"shorter than a header", Image(1000), "E"},
        {"no signature, too short for the second block", Image(3000), "E"},
        {"blank trace count", with(good, 100, "  "), "F"},
        {"trace count no number", with(good, 100, "x1"), "F"},
        {"negative sample count", with(good, 103, "-100"), "F"},
        {"traces beyond the header's entries", with(good, 100, "25"), "F"},
        {"8-bit traces on top of one another", with(with(good, 95, "OYO5"), 103, " 200"), "F"},
        {"OYO-4 traces overlapping", [] {
             Image h = oyo4_header(2, 300);
             return h.resize(1024 + 1024, ' ');
         }(),
         "F"},
        {"file ends inside the traces", Image(good).resize(1024 + 512 + 100), "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        tv::test::expect_refused(read_oyo, path,
                                 c.message[0] == 'E' ? "Error reading file " + path : "ERROR! File " + path + not_oyo);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(read_oyo, missing, "Error opening file " + missing);

    // The largest counts the header's fields hold (99 traces of 9,999
    // samples, 4 MB) in a file of 2 KB: refused before the record is made.
    const std::string huge = tv::test::file_of(oyo4_header(99, 9999).resize(2048, ' '));
    bool tried = false;
    {
        tv::test::FailAllocation big(1, std::size_t{1} << 20);
        tv::test::expect_refused(read_oyo, huge, "Not enough memory to read the traces of file " + huge);
        tried = big.fired();
    }
    EXPECT_FALSE(tried) << "an allocation of 1 MB or more was asked for";
}

}  // namespace
