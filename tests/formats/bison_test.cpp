// The Bison-1 and Bison-2 readers on files built here from the layouts:
// header fields, the sample forms (signed bytes, 16-bit, 32-bit, packed),
// the geometry, the sample readers, and the files that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/bison.h"
#include "library/binary_file.h"
#include "tests/formats/maker_fixture.h"

namespace {

using tv::test::Bytes;
using tv::test::Image;

// Checks two seismic file readers by building small files byte by byte, reading them through the
// public entry points and comparing the resulting record with values worked out by hand. The
// builders bison1 and bison2 lay down a valid header, and each test then overwrites a field,
// appends samples or cuts the image before it goes to disk. Positions in an image count from 1, so
// writing at size() + 1 appends. Some tests bypass the file and call the header decoders or sample
// readers directly. Refusal tests pass a reader, a path and the expected message to a shared
// helper, and these adapters give the readers the two-argument shape it takes.
int read_bison1(SHOTREC& sr, const std::string& path) { return BISON(sr, path, false); }
int read_bison2(SHOTREC& sr, const std::string& path) { return BISON2(sr, path, false); }

// ---------------------------------------------------------------- Bison-1

Image bison1(const char* ntr, const char* ns, int blocks, const Bytes& block = {}) {
    // The header is 441 bytes and each trace block 975, whatever the sample count, so two blocks
    // make a file of 441 + 2 * 975 = 2391 bytes.
    Image h(441);
    h.text(1, "  7").text(29, "BISON-1").text(37, ntr).text(40, ns).text(44, "0.5");
    h.text(65, "-5.0").text(73, " 2.0").text(92, " 7.0");
    for (int k = 0; k < blocks; ++k) {
        const std::size_t at = 442 + 975 * static_cast<std::size_t>(k);
        // The block's last byte is at + 974 because positions count from 1. Growing the image
        // before the copy leaves zeros wherever the given block is shorter than 975 bytes.
        h.resize(at + 974, 0);
        Bytes b = block;
        // Adding k makes each block different, so traces read in the wrong order would show. The
        // sum wraps at 8 bits and can change sign when read: 0x7F is 127 in the first block and
        // 0x80, or -128, in the second.
        for (auto& v : b) v = static_cast<std::uint8_t>(v + k);
        h.bytes(at, b);
    }
    return h;
}

TEST(Bison1Reader, HeaderSamplesAndGeometry) {
    Bytes block = {0x00, 0x7F, 0x80, 0xFE};
    block.resize(975, 0x55);  // bytes past the samples are not read
    Image h = bison1(" 3", "900", 3, block);
    const SHOTREC sr = tv::test::read_ok(read_bison1, tv::test::file_of(h));
    EXPECT_EQ(sr.ISHOT, 7);
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(sr.NSAMP, 900);
    EXPECT_FLOAT_EQ(sr.DT, 0.5f);
    EXPECT_EQ(sr.DELAY, 0.0f);
    EXPECT_EQ(sr.SHOTX, -5.0f);
    EXPECT_EQ(sr.SHOTELEV, 0.0f);
    EXPECT_EQ(sr.UPHOLE, 3.5f);  // not in the file: kept
    EXPECT_FALSE(sr.LPICKS);
    EXPECT_EQ(sr.GEOSPACE, 5.0f);
    // Every geophone placed on from the two the header gives.
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{2, 7, 12}));
    // Offsets are geophone position minus shot position: 2 - (-5) = 7, then 12 and 17.
    EXPECT_EQ(sr.GOFF, (std::vector<float>{7, 12, 17}));
    EXPECT_EQ(sr.SHOTLOCX, (std::vector<float>{-5, -5, -5}));
    // Block k holds the bytes above plus k - 1.
    EXPECT_EQ(sr.TRACES(1, 1), 0.0f);
    EXPECT_EQ(sr.TRACES(2, 1), 127.0f);
    EXPECT_EQ(sr.TRACES(3, 1), -128.0f);
    EXPECT_EQ(sr.TRACES(4, 1), -2.0f);
    EXPECT_EQ(sr.TRACES(4, 2), -1.0f);
    EXPECT_EQ(sr.TRACES(2, 2), -128.0f);
    EXPECT_EQ(sr.TRACES(900, 3), 0x57);
    // The trace maximum is a magnitude, so -128 gives 128, while AMPMIN and AMPMAX keep their
    // signs.
    EXPECT_EQ(sr.TRACEMAX[0], 128.0f);
    EXPECT_EQ(sr.AMPMIN, -128.0f);
    EXPECT_EQ(sr.AMPMAX, 127.0f);
}

// Decodes headers without a file. The spacing is the absolute difference of the two positions, so
// 7 then 2 still gives 5 while the geophones keep their descending order. Blank or unreadable
// numbers count as zero here and do not refuse the header.
TEST(Bison1Reader, IntervalsAndPositions) {
    struct Case {
        const char *dt, *g1, *g2;
        float interval, spacing;
        std::vector<float> geoloc;
    } cases[] = {
        {"0.5", " 2.0", " 7.0", 0.5f, 5.0f, {2, 7}},
        {" 10", " 7.0", " 2.0", 10.0f, 5.0f, {7, 2}},
        {"   ", "    ", "    ", 0.0f, 0.0f, {0, 0}},
        {"abc", "1e1 ", "  20", 0.0f, 10.0f, {10, 20}},
        // One trace: the interval still comes from the two header positions.
        {"0.5", " 2.0", " 7.0", 0.5f, 5.0f, {2}},
    };
    for (const Case& c : cases) {
        // The trace count follows the number of expected positions. No blocks are needed, since
        // only the header text is decoded.
        Image h = bison1(c.geoloc.size() == 1 ? " 1" : " 2", "  0", 0);
        h.text(44, c.dt).text(73, c.g1).text(92, c.g2);
        SHOTREC sr;
        ASSERT_EQ(BISNCODE(std::string(h.data().begin(), h.data().end()), sr), 0);
        EXPECT_FLOAT_EQ(sr.DT, c.interval) << c.dt;
        EXPECT_EQ(sr.GEOSPACE, c.spacing);
        EXPECT_EQ(sr.GEOLOC, c.geoloc);
    }
}

TEST(Bison1Reader, HeaderOnly) {
    // The blocks are filled with nonzero bytes so that a trace read by mistake would show up
    // against the expected zero. The trace array must still be sized from the header.
    Image h = bison1(" 2", "100", 2, Bytes(975, 9));
    SHOTREC sr = tv::test::earlier_shot();
    ASSERT_EQ(BISON(sr, tv::test::file_of(h), true), 0);
    EXPECT_EQ(sr.NTRACE, 2);
    EXPECT_EQ(sr.TRACES.rows(), 100);
    EXPECT_EQ(sr.TRACES(50, 2), 0.0f);  // no trace read
}

TEST(Bison1Reader, WidensSignedBytes) {
    const std::uint8_t bytes[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFF};
    std::int16_t values[6] = {};
    // Bytes from 0x80 up stand for the value less 256: 0x81 is 129 - 256 = -127. A count of zero
    // must leave the output alone.
    C1TOI2(bytes, values, 6);
    EXPECT_EQ(std::vector<std::int16_t>(values, values + 6), (std::vector<std::int16_t>{0, 1, 127, -128, -127, -1}));
    std::int16_t untouched = 42;
    C1TOI2(bytes, &untouched, 0);
    EXPECT_EQ(untouched, 42);
}

// Block checks do not depend on how many samples are wanted. The short last block still holds 500
// bytes, more than its 100 samples, yet the file is refused, and a header-only read also needs a
// block for every trace. The sample limit is the block size, so 976 is one too many.
TEST(Bison1Reader, FaultyFilesAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        Image file;
        bool header_only;
    } cases[] = {
        {"short header", Image(400), false},
        {"no traces", bison1(" 0", "100", 0), false},
        {"trace count no number", bison1("x ", "100", 1), false},
        {"samples beyond a block", bison1(" 1", "976", 1), false},
        {"negative samples", bison1(" 1", "-10", 1), false},
        {"fewer blocks than traces", bison1(" 3", "100", 2), false},
        {"header only, fewer blocks than traces", bison1(" 3", "100", 2), true},
        {"last block short", Image(bison1(" 2", "100", 2)).resize(441 + 975 + 500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        auto read = [&](SHOTREC& sr, const std::string& p) { return BISON(sr, p, c.header_only); };
        tv::test::expect_refused(read, path, "Error reading file " + path);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(read_bison1, missing, "Error opening file " + missing);
}

// ---------------------------------------------------------------- Bison-2

// A Bison-2 header for ntr traces of ns samples in the form of letter.
Image bison2(char letter, int ntr, int ns, char size_code = '7') {
    // The fixed part is 540 bytes, followed by one record per trace of 42 bytes for size code '7'
    // or 48 for '8'. Samples start right after, so 24 traces put them behind 1548 or 1692 bytes.
    const std::size_t length = 540 + static_cast<std::size_t>(ntr) * (size_code == '7' ? 42 : 48);
    Image h(length);
    char buf[16];
    h.text(118, "BISON-2").text(131, "  21").byte(146, static_cast<std::uint8_t>(letter)).byte(149, static_cast<std::uint8_t>(size_code));
    // Counts are right-aligned in fixed-width fields, four characters for traces and six for
    // samples, so a test that replaces one must fit the same width.
    std::snprintf(buf, sizeof buf, "%4d", ntr);
    h.text(219, buf);
    std::snprintf(buf, sizeof buf, "%6d", ns);
    // The last two fields are the positions of the first and second geophones, 0 and 2.5. Tests
    // change the one at 457 to vary the spacing.
    h.text(239, buf).text(247, "0.25").text(253, " 4.0").text(293, "12.5").text(375, "  0").text(457, "2.5");
    return h;
}

// One packed group: four mantissas and four exponents, the exponents of
// samples 1 and 2 in the high and low nibble of byte 10, of samples 3 and 4
// in the high and low nibble of byte 9.
Bytes packed_group(const int (&m)[4], const int (&e)[4]) {
    Bytes g;
    // Mantissas are 16-bit two's complement, low byte first.
    for (int v : m) {
        g.push_back(static_cast<std::uint8_t>(v & 0xFF));
        g.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    // Masking with 15 keeps an exponent's four-bit two's complement form, which covers -8 to 7.
    // Exponents {7, -8, 0, -3} give byte 9 as 0x0D and byte 10 as 0x78.
    g.push_back(static_cast<std::uint8_t>((e[2] & 15) << 4 | (e[3] & 15)));
    g.push_back(static_cast<std::uint8_t>((e[0] & 15) << 4 | (e[1] & 15)));
    return g;
}

SHOTREC read2(const Image& h) { return tv::test::read_ok(read_bison2, tv::test::file_of(h)); }

TEST(Bison2Reader, WordTracesAndHeaderFields) {
    Image h = bison2('W', 2, 250);
    // Trace 2 is twice trace 1, so swapped or shifted traces cannot pass. Its first sample is -125
    // * 200 = -25000, which supplies both its maximum magnitude and the record's minimum.
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 250; ++k) h.i16(h.size() + 1, (k - 125) * (j + 1) * 100);
    ASSERT_EQ(h.size(), 624u + 1000u);  // each trace exactly 500 bytes
    const SHOTREC sr = read2(h);
    EXPECT_EQ(sr.ISHOT, 21);
    EXPECT_EQ(sr.NTRACE, 2);
    EXPECT_EQ(sr.NSAMP, 250);
    EXPECT_FLOAT_EQ(sr.DT, 0.25f);
    EXPECT_EQ(sr.DELAY, 4.0f);
    EXPECT_EQ(sr.SHOTX, 12.5f);
    EXPECT_EQ(sr.SHOTLOCX, (std::vector<float>{12.5f, 12.5f}));
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{0.0f, 2.5f}));
    EXPECT_EQ(sr.GOFF, (std::vector<float>{-12.5f, -10.0f}));
    // Only GEOSPACE is rounded; the positions above keep the exact 2.5.
    EXPECT_EQ(sr.GEOSPACE, 3.0f);  // 2.5 rounded
    EXPECT_EQ(sr.UPHOLE, 3.5f);
    for (int k = 0; k < 250; k += 11) {
        EXPECT_EQ(sr.TRACES(k + 1, 1), (k - 125) * 100.0f);
        EXPECT_EQ(sr.TRACES(k + 1, 2), (k - 125) * 200.0f);
    }
    EXPECT_EQ(sr.TRACEMAX[1], 25000.0f);
    EXPECT_EQ(sr.AMPMIN, -25000.0f);
}

TEST(Bison2Reader, MoreTracesThanAFixedHeaderBufferHeld) {
    Image h = bison2('W', 100, 2, '8');
    for (int j = 1; j <= 100; ++j) h.i16(h.size() + 1, j).i16(h.size() + 1, -j);
    const SHOTREC sr = read2(h);
    ASSERT_EQ(sr.NTRACE, 100);
    EXPECT_EQ(sr.TRACES(1, 100), 100.0f);
    EXPECT_EQ(sr.TRACES(2, 100), -100.0f);
    // Positions are extended with the unrounded spacing: 99 * 2.5 = 247.5, where the rounded 3
    // would give 297.
    EXPECT_EQ(sr.GEOLOC[99], 99 * 2.5f);

    Image one = bison2('W', 1, 1);
    one.i16(one.size() + 1, 3);
    const SHOTREC single = read2(one);
    EXPECT_EQ(single.GEOLOC, std::vector<float>{0.0f});
    // A single trace still gets its spacing from the header's two positions.
    EXPECT_EQ(single.GEOSPACE, 3.0f);
}

TEST(Bison2Reader, LongTracesAndTheHeaderLength) {
    for (char size_code : {'7', '8'}) {
        Image h = bison2('L', 24, 3, size_code);
        EXPECT_EQ(h.size(), size_code == '7' ? 1548u : 1692u);
        // The third sample is near -2000000000, which fits 32 bits but is too long for a float to
        // hold exactly, so the expected value below is converted the same way. The other two stay
        // exact.
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 3; ++k) h.i32(h.size() + 1, (j + 1) * 100000 + k - 2000000000 * (k == 2));
        const SHOTREC sr = read2(h);
        EXPECT_EQ(sr.TRACES(1, 1), 100000.0f);
        EXPECT_EQ(sr.TRACES(2, 24), 2400001.0f);
        EXPECT_EQ(sr.TRACES(3, 24), static_cast<float>(2400002 - 2000000000));
    }
}

TEST(Bison2Reader, PackedTraces) {
    // Exponent word bytes 0x21 (byte 9) and 0xF3 (byte 10): exponents -1, 3, 2, 1.
    Bytes first = {100, 0, 100, 0, 100, 0, 100, 0, 0x21, 0xF3};
    // Ties the helper to bytes written out by hand, so that the helper and the reader cannot share
    // a nibble-order mistake unnoticed.
    ASSERT_EQ(first, packed_group({100, 100, 100, 100}, {-1, 3, 2, 1}));
    // A blank form letter is read as packed, just like 'P'.
    for (char letter : {'P', ' '}) {
        Image h = bison2(letter, 2, 10);
        for (int j = 0; j < 2; ++j) {
            h.bytes(h.size() + 1, first);
            h.bytes(h.size() + 1, packed_group({-32768, 32767, 1, -1}, {7, -8, 0, -3}));
            // Samples 11 and 12 of the last group are in the file and not read.
            h.bytes(h.size() + 1, packed_group({-6, 40, 999, 999}, {-2, 2, 0, 0}));
        }
        ASSERT_EQ(h.size(), 624u + 60u);  // 30 bytes a trace
        const SHOTREC sr = read2(h);
        // Each value is the mantissa divided by two to the exponent, so negative exponents
        // enlarge: 100 with -1 is 200, 100 with 3 is 12.5, and -32768 with 7 is -256.
        const std::vector<float> want = {200, 12.5f, 25, 50, -256, 32767 * 256.0f, 1, -8, -24, 10};
        for (int j = 1; j <= 2; ++j)
            for (int k = 0; k < 10; ++k) EXPECT_EQ(sr.TRACES(k + 1, j), want[static_cast<std::size_t>(k)]) << k;
    }
}

TEST(Bison2Reader, SpacingIsRoundedAndHeaderCodesReadAsBlanks) {
    struct Case {
        const char* g2;
        float spacing;
    } cases[] = {{"2.5", 3.0f}, {"2.4", 2.0f}, {"-.5", 1.0f}, {"  0", 0.0f}};
    for (const Case& c : cases) {
        Image h = bison2('W', 1, 0);
        // Three control codes and "  0" fill the six-character sample field exactly.
        h.text(457, c.g2).text(239, "\x03\r\n  0");
        SHOTREC sr;
        char letter = 0;
        std::string text(h.data().begin(), h.data().end());
        // The decoder called directly is given text with these codes already blanked. The read2
        // call further down sends the same codes through the whole reader, which must get the
        // count 2 from them.
        for (char& ch : text)
            if (ch == '\r' || ch == '\n' || ch == '\x03') ch = ' ';
        ASSERT_EQ(BISN2COD(sr, text, letter), 0);
        EXPECT_EQ(letter, 'W');
        EXPECT_EQ(sr.GEOSPACE, c.spacing) << c.g2;
    }
    Image h = bison2('W', 1, 2);
    h.text(239, "\x03\r\n  2").i16(h.size() + 1, 5).i16(h.size() + 1, -6);
    const SHOTREC sr = read2(h);
    EXPECT_EQ(sr.NSAMP, 2);
    EXPECT_EQ(sr.TRACES(2, 1), -6.0f);
}

TEST(Bison2Reader, ATruncatedFileGivesOneMessage) {
    struct Case {
        char letter;
        bool warning;
        const char* text;
    } cases[] = {{'W', false, "END OF FILE HAS BEEN REACHED WHILE READING TRACES"},
                 {'L', true, "END OF FILE WHILE READING TRACES"},
                 {'P', true, "END OF FILE WHILE READING TRACES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // 24 traces, cut inside trace 20.
        Image h = bison2(c.letter, 24, 8);
        // The size of a trace depends on the form. Eight samples in form 'W' take 16 bytes, so the
        // file keeps 19 * 16 + 8 bytes of samples after its header.
        const std::size_t trace = static_cast<std::size_t>(tv::bison2_trace_bytes(c.letter, 8));
        h.resize(h.size() + 19 * trace + trace / 2, 1);
        tv::test::expect_refused(read_bison2, tv::test::file_of(h), c.text, c.warning);
    }
}

// Unlike the Bison-1 interval, a count that is no clean number refuses the file, even when it
// starts with digits as in "  1 0x". The cut case keeps one of two channel records, 582 bytes
// where 624 are needed.
TEST(Bison2Reader, FaultyFilesAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        Image file;
    } cases[] = {
        {"shorter than the fixed header", Image(500)},
        {"no traces", bison2('W', 0, 10)},
        {"trace count no number", Image(bison2('W', 2, 10)).text(219, "  x2")},
        {"channel records cut", Image(bison2('W', 2, 10)).resize(540 + 42)},
        {"negative samples", Image(bison2('W', 1, 10)).text(239, "   -10")},
        {"samples no number", Image(bison2('W', 1, 10)).text(239, "  1 0x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        tv::test::expect_refused(read_bison2, path, "Error reading file " + path);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(read_bison2, missing, "Error open/close file " + missing);
}

// Puts three traces of different forms back to back, 20, 40 and 30 bytes long, followed by a
// marker word. Each reader is given its trace's byte length last and must move past the samples it
// skips, or the next reader starts in the wrong place.
TEST(Bison2SampleReaders, TakeEveryStepthSampleAndLeaveTheFileAtTheTraceEnd) {
    Image f;
    for (int k = 1; k <= 10; ++k) f.i16(f.size() + 1, k * (k % 2 ? -10 : 10));
    for (int k = 1; k <= 10; ++k) f.i32(f.size() + 1, k * 100000);
    // With exponents {0, 0, -1, 1} the third sample of a group is doubled and the fourth halved,
    // so the first group decodes to 1, 2, 6, 2.
    for (int g = 0; g < 3; ++g) f.bytes(f.size() + 1, packed_group({g * 4 + 1, g * 4 + 2, g * 4 + 3, g * 4 + 4}, {0, 0, -1, 1}));
    f.i16(f.size() + 1, 777);
    const std::string path = tv::test::file_of(f);
    const int handle = IOPNRLY(path);
    ASSERT_GE(handle, 0);

    float out[12] = {};
    float amax = 0.0f;
    // The two numbers before the step are the first and last sample here and for BSNLONG, whereas
    // BSNFLOT below takes the first sample and the number of values to return.
    ASSERT_EQ(BSNWORD(out, handle, 2, 9, 3, amax, 20), 0);  // samples 2, 5, 8
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{20, -50, 80}));
    EXPECT_EQ(amax, 80.0f);
    ASSERT_EQ(BSNLONG(out, handle, 1, 10, 4, amax, 40), 0);  // samples 1, 5, 9
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{100000, 500000, 900000}));
    EXPECT_EQ(amax, 900000.0f);
    float packed[5];
    float amax2 = 0.0f;
    ASSERT_EQ(BSNFLOT(packed, handle, 3, 5, 2, amax2, 30), 0);  // raw 3, 5, 7, 9, 11
    EXPECT_EQ(std::vector<float>(packed, packed + 5), (std::vector<float>{6, 5, 14, 9, 22}));
    EXPECT_EQ(amax2, 22.0f);
    std::int16_t next = 0;
    // Reading 777 shows that all three calls together consumed exactly 90 bytes, although each
    // returned only some of its samples.
    ASSERT_EQ(JREDFIL(handle, &next, 2), 0);
    EXPECT_EQ(next, 777);
    // The file ends inside the next trace.
    EXPECT_EQ(BSNWORD(out, handle, 1, 4, 1, amax, 8), -1);
    float bad[1];
    EXPECT_EQ(BSNWORD(bad, handle, 0, 4, 1, amax, 8), -1);
    EXPECT_EQ(BSNFLOT(bad, handle, 1, 1, 0, amax, 10), -1);
    ICLSFIL(handle);
}

}  // namespace
