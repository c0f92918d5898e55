// The SEG-2 reader on hand-made files: both byte orders, every sample
// format, the 20-bit packed format, unequal traces, picks, positions,
// progress and cancel, and corrupt files refused with the record unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "kit/kit.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

using namespace tv::test;

// Checks how SEG2IN turns SEG-2 bytes into a SHOTREC and how it refuses input. A test describes a
// file as a Seg2Plan, build_seg2 turns the plan into bytes and a layout of offsets, some tests
// then damage or rebuild the bytes, and file_in_temp writes them to the path the reader is given.
// A UiRecorder made before the read collects message boxes, warnings, progress steps and cancel
// polls, so it has to be alive while SEG2IN runs. The status is 0 for a record read, 1 for a
// cancelled read and -1 for a refusal. Files written without a name share one default name, so a
// test writes its file just before reading it.
std::string file_in_temp(const Bytes& b, const std::string& name = "shot.sg2") {
    const std::string path = tv::test::temp_dir() + "/" + name;
    write_bytes(path, b);
    return path;
}

// Two traces of three samples, the values and their block in `format`.
Seg2Plan two_traces(bool be, int format) {
    // Small whole numbers are exact in 16-bit, 32-bit, float and double samples alike, so one set
    // of expectations serves the four formats. The largest magnitude, -40, is negative, which
    // keeps a trace's peak (40) apart from the record's largest value (6).
    const std::vector<std::vector<double>> values = {{1, -2, 3}, {-40, 5, 6}};
    Seg2Plan s;
    s.be = be;
    s.file_strings = {"UNITS METERS", "CLIENT ACME SURVEYS LTD"};
    for (int i = 0; i < 2; ++i) {
        Seg2Trace t;
        t.format = format;
        t.ns = 3;
        // The order matters to other tests: one removes the source by popping the last string, and
        // another expects the sample interval as the first string of the list. The receivers lie
        // at x = 10 and 20, the source at x = -5.
        t.strings = {"SAMPLE_INTERVAL 0.00025",
                     "RECEIVER_LOCATION " + std::to_string(10 * (i + 1)) + " 2 3",
                     "SOURCE_LOCATION -5 0 0"};
        const auto& v = values[static_cast<std::size_t>(i)];
        // Only codes 1, 2, 4 and 5 get a data block here. A test that wants another code builds
        // the plan with one of these and changes the format field afterwards.
        switch (format) {
            case 1:
                t.data = int16_block({int(v[0]), int(v[1]), int(v[2])}, be);
                break;
            case 2:
                t.data = int32_block({(long long)v[0], (long long)v[1], (long long)v[2]}, be);
                break;
            case 4:
                t.data = float_block({float(v[0]), float(v[1]), float(v[2])}, be);
                break;
            case 5:
                t.data = double_block(v, be);
                break;
        }
        s.traces.push_back(t);
    }
    return s;
}

// Reads the same two traces from eight files, two byte orders times four formats, and expects the
// identical record from each. A mistake in swapping or converting one format therefore shows as a
// difference from these shared numbers.
TEST(Seg2Reader, ReadsEveryWholeSampleFormatInBothByteOrders) {
    for (bool be : {false, true}) {
        for (int format : {1, 2, 4, 5}) {
            SCOPED_TRACE("big-endian " + std::to_string(be) + " format " + std::to_string(format));
            UiRecorder ui;
            const std::string path = file_in_temp(build_seg2(two_traces(be, format)).bytes);
            SHOTREC sr;
            ASSERT_EQ(SEG2IN(sr, path), 0);
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(sr.NTRACE, 2);
            EXPECT_EQ(sr.NSAMP, 3);
            // The file gives the interval in seconds and the record holds it a thousand times
            // larger: 0.00025 becomes 0.25.
            EXPECT_FLOAT_EQ(sr.DT, 0.25f);
            // TRACES takes the sample first and then the trace, both counted from 1, while the
            // per-trace vectors below are indexed from 0. TRACES(3, 2) is thus the third sample of
            // the trace whose peak is TRACEMAX[1].
            EXPECT_EQ(sr.TRACES(1, 1), 1.0f);
            EXPECT_EQ(sr.TRACES(2, 1), -2.0f);
            EXPECT_EQ(sr.TRACES(3, 2), 6.0f);
            EXPECT_EQ(sr.TRACEMAX[0], 3.0f);
            // The peak of a trace is a magnitude, so -40 gives 40, while AMPMIN and AMPMAX keep
            // the sign and span both traces.
            EXPECT_EQ(sr.TRACEMAX[1], 40.0f);
            EXPECT_EQ(sr.AMPMIN, -40.0f);
            EXPECT_EQ(sr.AMPMAX, 6.0f);
            EXPECT_EQ(sr.GEOLOC[1], 20.0f);
            EXPECT_EQ(sr.GEOLOCY[1], 2.0f);
            EXPECT_EQ(sr.GEOELE[1], 3.0f);
            EXPECT_EQ(sr.SHOTX, -5.0f);
            // The offset is the distance along x alone: |10 - (-5)| = 15 and |20 - (-5)| = 25.
            // With the receiver's y of 2 counted in, the first would be about 15.13 and the exact
            // comparison would fail.
            EXPECT_EQ(sr.GOFF[0], 15.0f);
            EXPECT_EQ(sr.GOFF[1], 25.0f);
            EXPECT_FLOAT_EQ(sr.GEOSPACE, 10.0f);
            EXPECT_EQ(sr.IRCVSTATION[1], 2);
            EXPECT_EQ(sr.UNITS, "METE");
            EXPECT_EQ(sr.FSTEXT[2], "ACME SURVEYS LTD");
            // The terminator is kept in SEG2TERM, outside the record, and has to match what this
            // file declares: one byte, 0x11.
            EXPECT_EQ(SEG2TERM.NSTRTERM, 1);
            EXPECT_EQ(SEG2TERM.STRTERM[0], '\x11');
        }
    }
}

// A finite double can still be too large for the record's 32-bit floats, whose limit is about
// 3.4e38. Such a sample is treated like a non-finite one: stored as 0, left out of the peak and
// counted, so ±1.0e300 give a count of 2 and the peak comes from 0.1. The read still succeeds.
TEST(Seg2Reader, SixtyFourBitSamplesBeyondTheFloatRangeBecomeZeroWithAWarning) {
    Seg2Plan s;
    Seg2Trace t;
    t.format = 5;
    t.ns = 3;
    t.data = double_block({1.0e300, -1.0e300, 0.1}, false);
    s.traces = {t};
    UiRecorder ui;
    SHOTREC sr;
    const std::string path = file_in_temp(build_seg2(s).bytes);
    ASSERT_EQ(SEG2IN(sr, path), 0);
    EXPECT_EQ(sr.TRACES(1, 1), 0.0f);
    EXPECT_EQ(sr.TRACES(2, 1), 0.0f);
    EXPECT_EQ(sr.TRACES(3, 1), 0.1f);
    EXPECT_EQ(sr.TRACEMAX[0], 0.1f);
    EXPECT_EQ(ui.warnings,
              std::vector<std::string>{of_file("SEG2IN - SAMPLES THAT ARE NOT FINITE NUMBERS SET TO 0: 2", path)});
}

// NaN and infinite samples anywhere in the traces (in the vector lanes and in
// the tail of a trace): the file is read, each such sample is 0, the ranges
// leave them out, and one warning tells the count of the whole file.
TEST(Seg2Reader, NonFiniteSamplesAreSetToZeroAndCountedOncePerFile) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    for (bool be : {false, true}) {
        for (int format : {4, 5}) {
            SCOPED_TRACE("big-endian " + std::to_string(be) + " format " + std::to_string(format));
            std::vector<std::vector<double>> values(2);
            // Nineteen samples leave a remainder of three for lanes of 4, 8 or 16, so index 18
            // falls in the tail whichever of these widths is used. Before the replacements below,
            // the first trace runs from -9 to 9 and the second from 0 to 36.
            for (int k = 0; k < 19; ++k) {
                values[0].push_back(k - 9);
                values[1].push_back(2 * k);
            }
            values[0][3] = kNaN;
            values[0][8] = kInf;
            values[0][18] = -kInf;  // the tail after the lanes
            // A NaN as the very first sample catches a range that starts from sample 1:
            // comparisons with NaN are false, so a NaN taken as the starting value would stay
            // there to the end of the trace.
            values[1][0] = -kNaN;
            // An infinity alone in the lanes of a trace.
            values.emplace_back();
            for (int k = 1; k <= 19; ++k) values[2].push_back(k == 5 ? kInf : k);
            Seg2Plan s;
            s.be = be;
            for (const auto& v : values) {
                Seg2Trace t;
                t.format = format;
                t.ns = static_cast<int>(v.size());
                if (format == 4) {
                    t.data = float_block(std::vector<float>(v.begin(), v.end()), be);
                } else {
                    t.data = double_block(v, be);
                }
                s.traces.push_back(t);
            }
            UiRecorder ui;
            SHOTREC sr;
            const std::string path = file_in_temp(build_seg2(s).bytes);
            ASSERT_EQ(SEG2IN(sr, path), 0);
            EXPECT_TRUE(ui.messages.empty());
            // Three bad samples in the first trace, one in the second and one in the third make 5,
            // told in a single warning. The message list stays empty because the file is accepted.
            EXPECT_EQ(ui.warnings, std::vector<std::string>{
                                       of_file("SEG2IN - SAMPLES THAT ARE NOT FINITE NUMBERS SET TO 0: 5", path)});
            for (int j = 1; j <= 3; ++j) {
                for (int k = 1; k <= 19; ++k) {
                    const double v = values[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)];
                    EXPECT_EQ(sr.TRACES(k, j), std::isfinite(v) ? static_cast<float>(v) : 0.0f)
                        << "trace " << j << " sample " << k;
                }
            }
            EXPECT_EQ(sr.TRACEMAX[0], 9.0f);   // -9 .. 8, the last sample infinite
            EXPECT_EQ(sr.TRACEMAX[1], 36.0f);
            EXPECT_EQ(sr.TRACEMAX[2], 19.0f);
            EXPECT_EQ(sr.AMPMIN, -9.0f);
            EXPECT_EQ(sr.AMPMAX, 36.0f);
        }
    }
}

// The ranges of traces whose extremes the order of the samples could
// decide (zeros of both signs: the one the reader's own order meets first)
// or whose sums leave the float range (samples near the largest float) are
// those of every sample taken in that order, for the copied 32-bit floats
// and the converted 64-bit ones.
TEST(Seg2Reader, RangesOfZerosAndOfTheLargestFloatsAreExact) {
    struct Case {
        const char* what;
        std::vector<double> samples;
        float lo, hi, peak;  // the record's extremes, to the bit, and the trace's peak
    };
    // Each list has 40 samples, enough to fill several lanes. Two samples of 3.0e38 add up to
    // 6.0e38, past the float limit, though each one alone is finite and has to be kept.
    std::vector<double> minus_first(40, 0.0), plus_first(40, -0.0), both(40, -1.0), largest(40, 3.0e38);
    minus_first[0] = -0.0;
    plus_first[0] = 0.0;
    both[1] = 0.0;   // met after sample 4 in the lanes the reader ranges them in
    both[4] = -0.0;
    // The trace's largest magnitude is on the negative side here, so its peak of 3.1e38 has to
    // come from the minimum and not from the maximum of 3.0e38.
    largest[7] = -3.1e38;
    const Case cases[] = {
        {"zeros, the first -0", minus_first, -0.0f, -0.0f, 0.0f},
        {"zeros, the first +0", plus_first, 0.0f, 0.0f, 0.0f},
        {"a zero of each sign, the rest -1", both, -1.0f, -0.0f, 1.0f},
        {"near the largest float", largest, -3.1e38f, 3.0e38f, 3.1e38f},
    };
    for (int format : {4, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << ", format " << format);
            Seg2Plan s;
            Seg2Trace t;
            t.format = format;
            t.ns = static_cast<int>(c.samples.size());
            t.data = format == 4 ? float_block(std::vector<float>(c.samples.begin(), c.samples.end()), false)
                                 : double_block(c.samples, false);
            s.traces = {t};
            UiRecorder ui;
            SHOTREC sr;
            ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0);
            // A sum that overflows must not be taken for a bad sample: these values are all
            // finite, so no warning may appear.
            EXPECT_TRUE(ui.warnings.empty());
            EXPECT_EQ(sr.TRACEMAX[0], c.peak);
            EXPECT_EQ(sr.AMPMIN, c.lo);
            EXPECT_EQ(sr.AMPMAX, c.hi);
            // -0.0f equals 0.0f in a comparison, so the EXPECT_EQ lines above cannot tell the two
            // zeros apart. Only the sign bit shows which zero the reader kept.
            EXPECT_EQ(std::signbit(sr.AMPMIN), std::signbit(c.lo));
            EXPECT_EQ(std::signbit(sr.AMPMAX), std::signbit(c.hi));
        }
    }
}

// Four samples share ten bytes: a word of four 4-bit exponents, then four 16-bit mantissas. A
// sample is its mantissa times two to its exponent. The block is built group by group, cut or
// padded, and compared both with the fixture's own decoding and, for the first group, with numbers
// worked out by hand.
TEST(Seg2Reader, DecodesTwentyBitPackedSamples) {
    struct Case {
        int ns;
        bool pad_to_16;  // the block rounded up to a multiple of 16 bytes
    };
    for (const Case c : {Case{4, true}, Case{6, true}, Case{13, false}, Case{1000, false},
                         Case{1000, true}, Case{1, false}}) {
        SCOPED_TRACE("ns " + std::to_string(c.ns));
        Bytes block;
        // Rounding up gives a last group that may be only partly used: 13 samples need (13 + 3) /
        // 4 = 4 groups. The mantissas shift with g and the exponents alternate, so a group decoded
        // from the wrong place or with its neighbour's exponents gives different values.
        for (int g = 0; g < (c.ns + 3) / 4; ++g) {
            // The exponent word F1 07 gives 1, 15, 7 and 0.
            const int e[4] = {1, 15, 7, 0};
            const int e2[4] = {8, 3, 0, 14};
            const int m[4] = {100 + g, -300 - g, 32767, -32767};
            format3_group(block, g % 2 ? e2 : e, m);
        }
        // A partial last group keeps its whole exponent word but only the mantissas in use. For 13
        // samples that is 3 * 10 + 2 + 2 = 34 bytes, and for a single sample 4 bytes.
        block.resize(
            static_cast<std::size_t>(10 * (c.ns / 4) + (c.ns % 4 ? 2 + 2 * (c.ns % 4) : 0)));
        // Four samples take 10 bytes, padded here to (10 + 15) / 16 * 16 = 16. Six samples take 16
        // bytes already, so the padding changes nothing for them.
        if (c.pad_to_16) block.resize((static_cast<std::size_t>(2.5 * c.ns) + 15) / 16 * 16, 0);
        EXPECT_EQ(block[0], 0xF1);
        EXPECT_EQ(block[1], 0x07);
        Seg2Plan s;
        Seg2Trace t;
        t.format = 3;
        t.ns = c.ns;
        t.data = block;
        s.traces = {t};
        UiRecorder ui;
        SHOTREC sr;
        // The data block is the last thing in the file, unpadded or padded.
        ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0)
            << ::testing::PrintToString(ui.messages);
        ASSERT_EQ(sr.NSAMP, c.ns);
        float peak = 0.0f;
        for (int k = 0; k < c.ns; ++k) {
            ASSERT_EQ(sr.TRACES(k + 1, 1), format3_sample(block, k)) << "sample " << k + 1;
            peak = std::max(peak, std::fabs(format3_sample(block, k)));
        }
        EXPECT_EQ(sr.TRACEMAX[0], peak);
        // The checks below need a complete first group; with one sample the block has only 4 bytes
        // and block[8] would lie outside it. Negative mantissas are stored as one's complement,
        // low byte first: 300 is 01 2C, so -300 is FE D3. The exponents then give 100 * 2 = 200
        // and -300 * 32768.
        if (c.ns >= 4) {
            // The mantissa -32767 is stored as 80 00, -300 as FE D3.
            EXPECT_EQ(block[8], 0x00);
            EXPECT_EQ(block[9], 0x80);
            EXPECT_EQ(block[4], 0xD3);
            EXPECT_EQ(block[5], 0xFE);
            EXPECT_EQ(sr.TRACES(1, 1), 200.0f);
            EXPECT_EQ(sr.TRACES(2, 1), -300.0f * 32768.0f);
            EXPECT_EQ(sr.TRACES(3, 1), 32767.0f * 128.0f);
            EXPECT_EQ(sr.TRACES(4, 1), -32767.0f);
        }
    }
}

// The packed format is accepted in little-endian files only. The refusal leaves two traces in the
// recorder: a warning with the cause and a message box for the failed read. The fresh record must
// come out without arrays.
TEST(Seg2Reader, RefusesTwentyBitSamplesInABigEndianFile) {
    Seg2Plan s;
    s.be = true;
    Seg2Trace t;
    t.format = 3;
    t.ns = 4;
    // Sixteen bytes is the padded size of four packed samples, so the block size is acceptable and
    // the byte order is what the refusal is about.
    t.data = Bytes(16, 0);
    s.traces = {t};
    UiRecorder ui;
    SHOTREC sr;
    const std::string path = file_in_temp(build_seg2(s).bytes);
    EXPECT_EQ(SEG2IN(sr, path), -1);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], of_file("BYTE SWAP ILLEGAL FOR FORMAT 3", path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].substr(0, 38), "SEG2IN - ERROR READING SEG2 TRACE DATA");
    EXPECT_FALSE(sr.LARRAYS);
}

// Only the second trace carries a bad code, so the number in the message has to be the trace being
// read and not a fixed 1.
TEST(Seg2Reader, FailureMessageIsPaddedAndCarriesTheTraceNumber) {
    Seg2Plan s = two_traces(false, 4);
    s.traces[1].format = 7;
    UiRecorder ui;
    SHOTREC sr;
    const std::string path = file_in_temp(build_seg2(s).bytes);
    EXPECT_EQ(SEG2IN(sr, path), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    std::string expected = "SEG2IN - ERROR, UNSUPPORTED TRACE FORMAT:     7";
    // The text fills 80 columns before the trace number is added. Other tests rely on this when
    // they compare a message from position 80 onwards.
    expected.resize(80, ' ');
    expected += "    TRACE:    2";
    EXPECT_EQ(ui.messages[0], of_file(expected, path));
}

TEST(Seg2Reader, ShorterLaterTraceIsReadAndZeroFilledLongerOneRefusesTheFile) {
    // The first trace sets the record's sample count. With 5 samples there and 3 in the second
    // trace, the second fits and its samples 4 and 5 become 0; the user gets a message but the
    // status is 0.
    Seg2Plan s = two_traces(false, 4);
    s.traces[0].ns = 5;
    s.traces[0].data = float_block({1, 2, 3, 4, 5}, false);
    {
        UiRecorder ui;
        SHOTREC sr;
        const std::string path = file_in_temp(build_seg2(s).bytes);
        ASSERT_EQ(SEG2IN(sr, path), 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "All traces in file must be of equal length\r\n\r\n" + path +
                                      "\r\n\r\nTRACE:     2 has     3 Samples, not     5");
        EXPECT_EQ(sr.TRACES(3, 2), 6.0f);
        EXPECT_EQ(sr.TRACES(4, 2), 0.0f);
        EXPECT_EQ(sr.TRACES(5, 2), 0.0f);
    }
    // Swapping whole traces keeps each sample count with its data. The record would now be sized
    // for 3 samples and the later trace has 5, which do not fit, so the file is refused instead of
    // the trace being cut.
    std::swap(s.traces[0], s.traces[1]);
    {
        UiRecorder ui;
        SHOTREC sr;
        EXPECT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), -1);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_FALSE(sr.LARRAYS);
    }
}

// A first-break time becomes a sample number: the time less the delay, divided by the sample
// interval, to the nearest whole number. A value that cannot be turned into a pick leaves 0 and
// the flag unset, and the read still succeeds.
TEST(Seg2Reader, FirstBreaksBecomePicks) {
    struct Case {
        std::string strings[3];
        int pick;
        bool flag;
    };
    // 0.0153 / 0.0005 = 30.6 gives pick 31, so the result is rounded and not cut to 30. With a
    // delay of -0.01 the time counts from there: (0.04 + 0.01) / 0.0005 = 100. The time 5.0e8
    // would give sample 1e12, far past a 32-bit integer.
    const Case cases[] = {
        {{"SAMPLE_INTERVAL 0.0005", "FIRST_BREAK 0.0153", ""}, 31, true},
        {{"SAMPLE_INTERVAL 0.0005", "DELAY -0.01", "FIRST_BREAK_(SECONDS) 0.0400000"}, 100, true},
        {{"SAMPLE_INTERVAL 0.0005", "FIRST_BREAK *", ""}, 0, false},
        {{"SAMPLE_INTERVAL 0.0005", "FIRST_BREAK 5.0e8", ""}, 0, false},  // beyond an integer
        {{"FIRST_BREAK 0.0153", "", ""}, 0, false},                       // no sample interval yet
        {{"SAMPLE_INTERVAL 0.0005", "", ""}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings[1]);
        Seg2Plan s;
        Seg2Trace t;
        t.ns = 2;
        t.data = float_block({0, 0}, false);
        for (const std::string& x : c.strings)
            if (!x.empty()) t.strings.push_back(x);
        s.traces = {t};
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0);
        EXPECT_EQ(sr.IBPICK[0], c.pick);
        EXPECT_EQ(sr.LPICKS, c.flag);
    }
}

// The two halves show which interval wins. Without receiver locations the traces are placed at
// their own numbers and the interval has to match them, so the caller's value gives way; with
// locations the caller's positive value is respected.
TEST(Seg2Reader, ReceiverPositionsAndGeophoneInterval) {
    // No receiver locations: traces at 1, 2, 3 and an interval of 1.
    Seg2Plan s = two_traces(false, 4);
    for (Seg2Trace& t : s.traces) t.strings = {"SAMPLE_INTERVAL 0.00025"};
    s.traces.push_back(s.traces[0]);
    UiRecorder ui;
    SHOTREC sr;
    // A value other than the expected 1 proves that the read replaces it and does not just leave a
    // default standing.
    sr.GEOSPACE = 7.0f;
    ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0);
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(sr.GEOSPACE, 1.0f);

    // With receiver locations a positive interval stays, none is measured.
    Seg2Plan r = two_traces(false, 4);
    SHOTREC kept;
    // These receivers lie 10 apart, so finding 7 after the read shows that the interval was not
    // measured from them.
    kept.GEOSPACE = 7.0f;
    ASSERT_EQ(SEG2IN(kept, file_in_temp(build_seg2(r).bytes)), 0);
    EXPECT_EQ(kept.GEOSPACE, 7.0f);
}

// The file itself declares how its strings end, so the reader has to cut as many bytes as the
// descriptor says. Two zero bytes replace the single byte that the first test sees.
TEST(Seg2Reader, StringTerminatorOfTheFileIsCutOff) {
    Seg2Plan s = two_traces(false, 4);
    s.terminator_size = 2;
    s.terminator[0] = 0;
    s.terminator[1] = 0;
    UiRecorder ui;
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0);
    EXPECT_EQ(sr.FSTEXT[2], "ACME SURVEYS LTD");
    // The elevation is the last number in its string and therefore stands next to the terminator,
    // where a wrongly cut string would show first.
    EXPECT_EQ(sr.GEOELE[1], 3.0f);
    EXPECT_EQ(SEG2TERM.NSTRTERM, 2);
}

// The limit counts the terminator and is inclusive: 4096 bytes are read, 4097 end the read. A
// string that is too long gives two messages, the first with the string and the last one read
// before it, the second naming the block and the trace.
TEST(Seg2Reader, StringsOfUpTo4096BytesAreRead) {
    for (const int text_bytes : {4096, 4097}) {
        SCOPED_TRACE(text_bytes);
        Seg2Plan s = two_traces(false, 4);
        // keyword string + terminator = text_bytes
        std::string note = "NOTE ";
        note.resize(static_cast<std::size_t>(text_bytes - 1), 'x');
        // Placed at the front of the list, the note has no string before it, so the message must
        // quote an empty last successful read.
        s.traces[1].strings.insert(s.traces[1].strings.begin(), note);
        UiRecorder ui;
        SHOTREC sr;
        const std::string path = file_in_temp(build_seg2(s).bytes);
        const int status = SEG2IN(sr, path);
        if (text_bytes == 4096) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(status, -1);
            ASSERT_EQ(ui.messages.size(), 2u);
            EXPECT_EQ(
                ui.messages[0],
                "Trace Descriptor Block String longer than 4096 characters:       4097\r\n\r\n" + path +
                    "\r\n\r\nNOTE xxxxxxxxxxxxxxx\r\n\r\nLast successful read: \"\"");
            EXPECT_EQ(ui.messages[1].substr(0, 45),
                      "SEG2IN - ERROR PARSING TRACE DESCRIPTOR BLOCK");
            EXPECT_EQ(ui.messages[1].substr(80), "    TRACE:    2\r\n\r\n" + path);
        }
    }
    // After a string of its list, the message names that string.
    Seg2Plan s = two_traces(false, 4);
    std::string note = "NOTE ";
    // 4096 characters and the one-byte terminator make 4097, one over the limit. Inserted at index
    // 1, the note follows the sample interval string, which is still strings[0] when the expected
    // text is built from it.
    note.resize(4096, 'x');
    s.traces[1].strings.insert(s.traces[1].strings.begin() + 1, note);
    UiRecorder ui;
    SHOTREC sr;
    EXPECT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), -1);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].substr(ui.messages[0].find("Last")),
              "Last successful read: \"" + s.traces[1].strings[0] + "\"");
}

TEST(Seg2Reader, FatalKeywordValueEndsTheRead) {
    Seg2Plan s = two_traces(false, 4);
    // The trace already has a good receiver location, so this second one alone causes the failure.
    // An unreadable coordinate ends the read, unlike the unreadable first break in the test of
    // picks, which is merely ignored.
    s.traces[1].strings.push_back("RECEIVER_LOCATION 120.5 abc 3");
    UiRecorder ui;
    SHOTREC sr;
    EXPECT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), -1);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].substr(0, 48), "Fatal error reading data:: \"RECEIVER_LOCATION\": ");
    EXPECT_EQ(ui.messages[1].substr(0, 45), "SEG2IN - ERROR PARSING TRACE DESCRIPTOR BLOCK");
}

// Makes the smallest data for a given number of traces, one sample each, for tests that care only
// about how many traces are read.
Seg2Plan many_traces(int n) {
    Seg2Plan s;
    for (int i = 0; i < n; ++i) {
        Seg2Trace t;
        t.ns = 1;
        t.data = float_block({static_cast<float>(i)}, false);
        s.traces.push_back(t);
    }
    return s;
}

TEST(Seg2Reader, ProgressAboveOneHundredTracesUnlessHeaderOnly) {
    struct Case {
        int ntrace;
        bool header_only;
        bool shown;
    };
    // 100 and 101 lie on either side of the threshold: 100 traces show no progress, 101 do. The
    // third case has enough traces but reads headers only, which keeps the display away.
    for (const Case c : {Case{100, false, false}, Case{101, false, true}, Case{101, true, false}}) {
        SCOPED_TRACE(c.ntrace);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(many_traces(c.ntrace)).bytes), c.header_only),
                  0);
        EXPECT_EQ(ui.shown.size(), c.shown ? 1u : 0u);
        // The display has to be taken down as often as it was put up, so the count of hides
        // follows the same condition.
        EXPECT_EQ(ui.hidden, c.shown ? 1 : 0);
        if (c.shown) {
            // The bar runs from 1 to 100 whatever the number of traces, yet moves once per trace:
            // 101 traces give 101 updates.
            EXPECT_EQ(ui.bars.front(), 1);
            EXPECT_EQ(ui.bars.back(), 100);
            EXPECT_EQ(ui.bars.size(), static_cast<std::size_t>(c.ntrace));
        }
        EXPECT_EQ(ui.polls, c.ntrace);  // once before each trace
    }
}

// The recorder asks for a cancel at poll 150. Since the reader polls before each trace, 149 traces
// have been taken in by then, and none of them may reach the caller's record. A poll count of
// exactly 150 shows that reading stops at once.
TEST(Seg2Reader, CancelLeavesTheRecordAsItWas) {
    UiRecorder ui(/*cancel_at=*/150);
    SHOTREC before = record_with_arrays(2, 3);
    before.TRACES(1, 1) = 9.0f;
    before.SRNAME = "KEEP";
    SHOTREC sr = before;
    // 300 traces are above the progress threshold, so the display is up when the cancel comes and
    // has to be hidden on this way out as well.
    const std::string path = file_in_temp(build_seg2(many_traces(300)).bytes);
    EXPECT_EQ(SEG2IN(sr, path), 1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{of_file("INPUT TERMINATED BY USER", path)});
    EXPECT_EQ(ui.polls, 150);
    EXPECT_EQ(ui.hidden, 1);
    expect_same_record(sr, before);
}

// Corrupt files: each is refused with a message, status -1 and the record
// untouched.
TEST(Seg2Reader, CorruptFilesAreRefusedWithTheRecordUnchanged) {
    const Seg2Layout good = build_seg2(two_traces(false, 4));
    // t1 and t2 are the byte offsets of the two trace blocks. The cases patch fields relative to
    // them: block size at +2, data size at +4, sample count at +8, format code at +12, strings
    // from +32. In the file block the pointer block size is at 4, the trace count at 6 and the
    // second trace's pointer at 36.
    const std::size_t t1 = good.trace_at[0], t2 = good.trace_at[1];
    struct Case {
        std::string what;
        std::function<void(Bytes&)> corrupt;
        std::string message;  // the start of the last message
    };
    // Where one broken field would trip a different check first, a case adjusts the related fields
    // too, so the expected message belongs to the rule it is named for. The sizes in the messages
    // need more than 32 bits: 2147483647 samples of 4 bytes take 8589934588.
    const std::vector<Case> cases = {
        {"identifier", [](Bytes& b) { b[0] = 'X'; },
         "SEG2IN - ERROR, INPUT FILE IS NOT IN SEG2 FORMAT"},
        {"truncated descriptor", [](Bytes& b) { b.resize(20); },
         "SEG2IN - ERROR READING SEG2 FILE DESCRIP BLOCK"},
        {"no traces", [](Bytes& b) { set_at(b, 6, 0, 2, false); },
         "SEG2IN - ERROR, INPUT FILE IS NOT IN SEG2 FORMAT"},
        {"negative traces", [](Bytes& b) { set_at(b, 6, 0xFFFF, 2, false); },
         "SEG2IN - ERROR, INPUT FILE IS NOT IN SEG2 FORMAT"},
        {"more traces than pointers", [](Bytes& b) { set_at(b, 6, 3, 2, false); },
         "SEG2IN - ERROR READING SEG2 TRACE POINTER BLOCK"},
        {"pointer block beyond the file",
         [](Bytes& b) {
             // 0xFFF0 is 65520 bytes and 0x3FFC is 16380 pointers of 4 bytes, which is the same
             // size. The two fields agree, so only the length of the file can refuse them.
             set_at(b, 4, 0xFFF0, 2, false);
             set_at(b, 6, 0x3FFC, 2, false);
         },
         "SEG2IN - ERROR READING SEG2 TRACE POINTER BLOCK"},
        {"pointer beyond the file", [](Bytes& b) { set_at(b, 36, 0x7FFFFFF0, 4, false); },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        {"trace identifier", [t2](Bytes& b) { b[t2] = 0; },
         "SEG2IN - ERROR, TRACE HEADER BLOCK NOT FOUND"},
        {"format 6", [t2](Bytes& b) { b[t2 + 12] = 6; },
         "SEG2IN - ERROR, UNSUPPORTED TRACE FORMAT:     6"},
        {"block size below 32", [t1](Bytes& b) { set_at(b, t1 + 2, 8, 2, false); },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        {"negative sample count", [t1](Bytes& b) { set_at(b, t1 + 8, 0xFFFFFFFF, 4, false); },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        {"sample count beyond the file, the data size with it",
         [t1](Bytes& b) {
             // 0x3FFFFFFF samples of 4 bytes take 0xFFFFFFFC bytes, so data size and sample count
             // agree and the check that compares them passes. The refusal has to come from the
             // missing data.
             set_at(b, t1 + 4, 0xFFFFFFFC, 4, false);
             set_at(b, t1 + 8, 0x3FFFFFFF, 4, false);
         },
         "SEG2IN - ERROR READING SEG2 TRACE DATA"},
        {"block size beyond the file", [t2](Bytes& b) { set_at(b, t2 + 2, 0xFFFC, 2, false); },
         "SEG2IN - ERROR READING SEG2 TRACE DATA"},
        {"block size reaching into the next trace",
         [t1](Bytes& b) {
             set_at(b, t1 + 2, 0xFFFF, 2, false);
             b.resize(b.size() + 0x10000, 0);  // the file itself would hold it
         },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        {"samples reaching into the next trace",
         [t1](Bytes& b) {
             // Four samples and 16 bytes agree with each other, and the extra 64 bytes keep the
             // end of the file out of reach. What remains wrong is that the fourth sample lies in
             // the second trace's block.
             set_at(b, t1 + 4, 16, 4, false);
             set_at(b, t1 + 8, 4, 4, false);
             b.resize(b.size() + 64, 0);
         },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        // A data block size that is not what the samples take: the trace,
        // and both sizes, named.
        {"sample count beyond the file, the data size not",
         [t1](Bytes& b) { set_at(b, t1 + 8, 0x7FFFFFFF, 4, false); },
         "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) 12 BYTES, BUT ITS 2147483647 SAMPLES OF "
         "FORMAT CODE 4 TAKE 8589934588    TRACE:    1"},
        {"data size of 4 bytes a sample under the 20-bit code", [t2](Bytes& b) { b[t2 + 12] = 3; },
         "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) 12 BYTES, BUT ITS 3 SAMPLES OF FORMAT CODE 3 "
         "TAKE 10    TRACE:    2"},
        {"data size far beyond the samples", [t2](Bytes& b) { set_at(b, t2 + 4, 0xFFFFFFF0, 4, false); },
         "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) 4294967280 BYTES, BUT ITS 3 SAMPLES OF FORMAT "
         "CODE 4 TAKE 12    TRACE:    2"},
        {"data size of no bytes", [t1](Bytes& b) { set_at(b, t1 + 4, 0, 4, false); },
         "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) 0 BYTES, BUT ITS 3 SAMPLES OF FORMAT CODE 4 "
         "TAKE 12    TRACE:    1"},
        {"last data block cut short", [](Bytes& b) { b.resize(b.size() - 1); },
         "SEG2IN - ERROR READING SEG2 TRACE DATA"},
        {"file cut in half", [](Bytes& b) { b.resize(b.size() / 2); },
         "SEG2IN - ERROR READING SEG2 TRACE DATA"},
        {"a pointer repeated",
         [t1](Bytes& b) { set_at(b, 36, t1, 4, false); },
         "SEG2IN - ERROR READING SEG2 TRACE POINTER BLOCK"},
        {"a pointer inside the first trace's block",
         [t1](Bytes& b) { set_at(b, 36, t1 + 8, 4, false); },
         "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK"},
        {"file string beyond the file",
         [&good](Bytes& b) {
             // A string length of 0x0FF0 = 4080 is below the 4096-byte limit, so the length itself
             // is acceptable; the string fails because the file now ends 100 bytes after the
             // strings begin.
             set_at(b, good.file_strings_at, 0x0FF0, 2, false);
             b.resize(good.file_strings_at + 100);
         },
         "SEG2IN - ERROR READING SEG2 FILE BLOCK STRING"},
        {"trace string beyond the file", [t2](Bytes& b) { set_at(b, t2 + 32, 0x0FF0, 2, false); },
         "SEG2IN - ERROR READING SEG2 TRACE HEADER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good.bytes;
        c.corrupt(bytes);
        UiRecorder ui;
        // The record holds values unlike those in the file, across samples, positions, texts and
        // header fields, so a partial write before the refusal shows up in the final comparison.
        // It is sized for four traces of two samples, not the file's two of three.
        SHOTREC before = record_with_arrays(4, 2);
        before.TRACES(2, 3) = 5.0f;
        before.GEOLOC[3] = 12.0f;
        before.FSTEXT[2] = "OLD CLIENT";
        before.IFSLEN[2] = 10;
        before.DT = 0.5f;
        SHOTREC sr = before;
        const std::string path = file_in_temp(bytes);
        EXPECT_EQ(SEG2IN(sr, path), -1);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().substr(0, c.message.size()), c.message);
        EXPECT_TRUE(ui.messages.back().ends_with("\r\n\r\n" + path)) << ui.messages.back();
        // One failure, one box.
        EXPECT_EQ(ui.messages.size() + ui.warnings.size(), 1u);
        expect_same_record(sr, before);
    }
}

// Files whose counts would make a record out of all proportion to the file
// are refused before the record is allocated, and neither the traces a
// pointer block announces nor a pointer beyond the end of a small file size
// any memory: no allocation of the size they ask for is even tried.
TEST(Seg2Reader, ARecordOutOfProportionToItsFileIsRefusedBeforeItIsAllocated) {
    // Every pointer of a full pointer block at one trace block of 1,000
    // samples: 16,383 traces from a file of 700 KB.
    Seg2Plan one;
    Seg2Trace t;
    t.format = 1;
    t.ns = 1000;
    t.data = int16_block(std::vector<int>(1000, 7), false);
    one.traces.push_back(t);
    const Seg2Layout single = build_seg2(one);
    // The pointer block's size is a 16-bit field, and 4 * 16383 = 65532 is the largest multiple of
    // 4 that fits in it.
    constexpr std::size_t kPointers = 16383;
    Bytes repeated(single.bytes.begin(), single.bytes.begin() + 32);
    set_at(repeated, 4, 4 * kPointers, 2, false);
    set_at(repeated, 6, kPointers, 2, false);
    // The file had one pointer at bytes 32 to 35 and now has 16383, so everything after it moves
    // by 4 * 16382 = 65528 bytes. The copy below resumes at byte 36, past the old pointer, and the
    // new pointers add this shift to the trace's old offset.
    const std::size_t shift = 4 * (kPointers - 1);
    repeated.resize(32 + 4 * kPointers, 0);
    repeated.insert(repeated.end(), single.bytes.begin() + 36, single.bytes.end());
    for (std::size_t k = 0; k < kPointers; ++k)
        set_at(repeated, 32 + 4 * k, single.trace_at[0] + shift, 4, false);

    // A first trace of 100,000 samples followed by 999 empty traces: a record
    // of 1,000 traces of 100,000 samples (400 MB) from a file of 250 KB.
    Seg2Plan lopsided;
    t.ns = 100000;
    t.data = int16_block(std::vector<int>(100000, 7), false);
    lopsided.traces.push_back(t);
    // t is reused, so its count and data must be cleared together: a count of 0 with the old block
    // would be refused for its data size and not for the record's proportions.
    t.ns = 0;
    t.data.clear();
    for (int i = 0; i < 999; ++i) lopsided.traces.push_back(t);

    // Two traces of 40,000 samples (a file of 160 KB) whose second pointer
    // lies 16 MB on: the first trace's block would reach up to it.
    Seg2Plan two_long;
    t.ns = 40000;
    t.data = int16_block(std::vector<int>(40000, 7), false);
    two_long.traces = {t, t};
    Bytes far = build_seg2(two_long).bytes;
    set_at(far, 36, 0xFFFFFF, 4, false);

    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
        std::size_t most;  // no allocation of this size or more is tried
    };
    constexpr std::size_t kMB = std::size_t{1} << 20;
    const Case cases[] = {
        {"repeated pointers", repeated, "SEG2IN - ERROR READING SEG2 TRACE POINTER BLOCK", kMB},
        {"one long trace among empty ones", build_seg2(lopsided).bytes,
         "CANNOT ALLOCATE ARRAYS IN SEG2IN", 16 * kMB},
        {"a pointer 16 MB beyond a small file", far, "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK", kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file_in_temp(c.bytes);
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(2, 3);
        const SHOTREC before = sr;
        int status = 0;
        bool tried = false;
        {
            // The guard is set to fail the first allocation of c.most bytes or more and remembers
            // whether one was asked for. It covers the read alone: the file is built and written
            // before it, and the checks, which allocate too, come after it. This is how a refusal
            // by calculation is told from one caused by a failed allocation.
            tv::test::FailAllocation big(1, c.most);
            status = SEG2IN(sr, path);
            tried = big.fired();
        }
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(tried) << "an allocation of " << c.most / kMB << " MB or more was asked for";
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].substr(0, c.message.size()), c.message);
        expect_same_record(sr, before);
    }
}

// A record of the most traces a file holds, of few samples each, is read
// within four times its file's size and 1 MiB: what the reader keeps of each
// trace's strings and of the record as read weighs little beside the record.
TEST(Seg2Reader, AFileOfTheMostTracesIsReadWithinFourTimesItsSize) {
    struct Case {
        const char* what;
        // These numbers are not the file's own format codes: here 1 writes floats and 2 writes
        // 32-bit integers, while in the file floats have code 4.
        int traces, samples, format;  // SEG2OUT's format
        bool big_endian;
    };
    // 16383 is the most pointers a pointer block can list. 8193 is one more than a power of two,
    // where a buffer that grows by doubling would hold almost twice what it uses.
    const Case cases[] = {
        {"16,383 traces of 4 floats", 16383, 4, 1, false},
        {"16,383 traces of 4 32-bit integers, most significant byte first", 16383, 4, 2, true},
        {"16,383 traces of 1 float", 16383, 1, 1, false},
        {"8,193 traces of 4 floats", 8193, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC written;
        // The two counts must be set before ALLOCSR, which makes the arrays that the loops below
        // fill.
        written.NTRACE = c.traces;
        written.NSAMP = c.samples;
        int status = 0;
        ALLOCSR(written, status);
        ASSERT_EQ(status, 0);
        written.DT = 0.5f;
        for (int j = 1; j <= c.traces; ++j) {
            written.GEOLOC[static_cast<std::size_t>(j - 1)] = static_cast<float>(j);
            // The values stay between -4 and 98 and are whole numbers, so they suit both the float
            // and the integer output.
            for (int s = 1; s <= c.samples; ++s) written.TRACES(s, j) = static_cast<float>(j % 100 - s);
        }
        const std::string path = tv::test::temp_dir() + "/most.sg2";
        UiRecorder ui;
        ASSERT_EQ(SEG2OUT(written, path, {.big_endian = c.big_endian, .format = c.format}), 0);
        const std::size_t bytes = std::filesystem::file_size(path);
        SHOTREC sr;
        std::size_t peak = 0;
        {
            // Only the read is counted. The peak is taken before the counter goes out of scope,
            // and the record that was written earlier is not part of it.
            tv::test::CountAllocations count;
            status = SEG2IN(sr, path);
            peak = count.peak();
        }
        ASSERT_EQ(status, 0);
        EXPECT_EQ(sr.NTRACE, c.traces);
        // As an example of the bound, a file of 700,000 bytes allows a peak of 2,800,000 +
        // 1,048,576 = 3,848,576 bytes. The fixed part leaves room for costs that do not grow with
        // the file.
        EXPECT_LE(peak, 4 * bytes + (std::size_t{1} << 20)) << "a file of " << bytes << " bytes";
    }
}

TEST(Seg2Reader, MissingFileIsReportedAndChangesNothing) {
    UiRecorder ui;
    SHOTREC sr = record_with_arrays(1, 1);
    SHOTREC before = sr;
    const std::string none = tv::test::temp_dir() + "/none.sg2";
    EXPECT_EQ(SEG2IN(sr, none + "   "), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message has the same 80-column form as other read failures, with trace number 0 because
    // no trace had been reached.
    EXPECT_EQ(ui.messages[0].substr(0, 32), "SEG2IN - ERROR OPENING SEG2 FILE");
    // The file as named, its trailing blanks cut.
    EXPECT_EQ(ui.messages[0].substr(80), "    TRACE:    0\r\n\r\n" + none);
    expect_same_record(sr, before);
}

// The record's shot position and elevation are one point: the source of the
// last trace that gives one (the writer writes the record's with every
// trace); a file without any keeps the record's header.
TEST(Seg2Reader, TheRecordsShotIsTheLastSourceLocationRead) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;  // of trace 1 and 2, "" none
        float x, y, z;
    };
    const Case cases[] = {
        {"two sources", {"SOURCE_LOCATION 10 1 100", "SOURCE_LOCATION 20 2 200.5"}, 20, 2, 200.5f},
        {"the first trace's alone", {"SOURCE_LOCATION 10 1 100", ""}, 10, 1, 100},
        {"none", {"", ""}, 7, 0, 9},  // y as a fresh record has it (ALLOCSR)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seg2Plan s = two_traces(false, 4);
        for (std::size_t k = 0; k < 2; ++k) {
            // two_traces puts the source location last in each trace's list, so this removes
            // exactly that string and leaves the interval and the receiver.
            s.traces[k].strings.pop_back();
            if (!c.sources[k].empty()) s.traces[k].strings.push_back(c.sources[k]);
        }
        UiRecorder ui;
        SHOTREC sr;
        // The starting values differ from every source in the cases, so a position taken from the
        // file cannot be confused with one that was kept. A later trace without a source must not
        // wipe out the earlier one, which the second case checks.
        sr.SHOTX = 7;
        sr.SHOTY = 8;
        sr.SHOTELEV = 9;
        ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(s).bytes)), 0);
        EXPECT_EQ(sr.SHOTX, c.x);
        EXPECT_EQ(sr.SHOTY, c.y);
        EXPECT_EQ(sr.SHOTELEV, c.z);
    }
}

TEST(Seg2Reader, HeaderFieldsTheFileDoesNotGiveAreKept) {
    UiRecorder ui;
    SHOTREC sr;
    sr.ISHOT = 17;
    // The file has no string for any of the four fields set here, yet they fare differently: the
    // shot number and the delay survive the read, while the uphole time and the shot depth are
    // reset to 0. Their starting values are non-zero so that the reset can be seen.
    sr.DELAY = 3.0f;
    sr.UPHOLE = 9.0f;
    sr.SHOTDEPTH = 2.0f;
    ASSERT_EQ(SEG2IN(sr, file_in_temp(build_seg2(two_traces(false, 1)).bytes)), 0);
    EXPECT_EQ(sr.ISHOT, 17);
    EXPECT_EQ(sr.DELAY, 3.0f);
    EXPECT_EQ(sr.UPHOLE, 0.0f);  // set by every read
    EXPECT_EQ(sr.SHOTDEPTH, 0.0f);
    EXPECT_EQ(sr.SRNAME, "NewRecord*");  // named by the import
}

}  // namespace
