// The SEG-2 writer: the layout byte for byte, the keyword strings, integer
// scaling, delay removal, round trips through the reader, and the failures
// that leave the target as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "library/binary_file.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"

namespace {

using namespace tv::test;
namespace fs = std::filesystem;

// Two traces of three samples: the record of the worked layout below.
SHOTREC small_record() {
    // The array sizes come from record_with_arrays: two traces of three samples. What is not set
    // here keeps the fresh record's values, and the byte layout checked below depends on those
    // values too.
    SHOTREC sr = record_with_arrays(2, 3);
    sr.DT = 0.5f;
    sr.DELAY = -10.0f;
    sr.UNITS = "m";
    sr.TRACES(1, 1) = 1.0f;
    sr.TRACES(2, 1) = -0.5f;
    sr.TRACES(3, 1) = 0.25f;
    // The peaks are given by hand because the writer scales integers by TRACEMAX. The larger one,
    // 1.0, serves as the record's peak for both traces, and trace 2 keeps only zeros.
    sr.TRACEMAX = {1.0f, 0.0f};
    // A pick is a sample number. 100 lies past the three samples of the trace and is still
    // written, as a time.
    sr.IBPICK[0] = 100;
    sr.GEOLOC = {0.0f, 5.0f};
    return sr;
}

// A test that counts the files beside its target needs a folder holding nothing else, so a second
// file must come from a call of its own and not be put next to the first path.
std::string out_path(const std::string& name = "out.sg2") {
    return tv::test::temp_dir() + "/" + name;
}

// The expected bytes are built from a plan by the fixture and compared whole. The offsets checked
// afterwards are plain numbers, so they pin the layout independently of build_seg2.
TEST(Seg2Writer, SmallRecordIsWrittenByteForByteAsLaidOut) {
    // The strings each trace gets from a fresh record (gain and stack are 1);
    // the 16-bit samples are the amplitudes x 32000 / 1 (the record's peak),
    // which the descaling factor turns back.
    const std::vector<std::string> common = {
        "CHANNEL_NUMBER      1",
        "DELAY   -0.0100000",
        "DESCALING_FACTOR 0.00003125",
        "FIXED_GAIN      1",
        "RECEIVER_LOCATION        0.0        0.0        0.0",
        "SAMPLE_INTERVAL    0.0005000",
        "SOURCE_LOCATION        0.0        0.0        0.0    0.00000",
        "STACK      1",
        "TRACE_TYPE SEISMIC_DATA",
    };
    Seg2Plan s;
    s.file_strings = {"TRACE_SORT AS_ACQUIRED", "UNITS METERS"};
    Seg2Trace t1;
    // This is the code stored in the file, where 1 means 16-bit integers. The writer's own option
    // counts differently: .format = 3 gives code 1, and .format = 1 gives code 4, 32-bit floats.
    t1.format = 1;
    t1.ns = 3;
    t1.strings = common;
    t1.strings.push_back("FIRST_BREAK_(SECONDS)    0.0400000");  // (100 * 0.5 - 10) / 1000
    t1.data = int16_block({32000, -16000, 8000}, false);
    // The copy carries over format and sample count. Assigning common again drops the FIRST_BREAK
    // string, since trace 2 has no pick. The indices 0 and 4 below are places in common, so a
    // string inserted there would shift them.
    Seg2Trace t2 = t1;
    t2.strings = common;
    t2.strings[0] = "CHANNEL_NUMBER      2";
    t2.strings[4] = "RECEIVER_LOCATION        5.0        0.0        0.0";
    t2.data = int16_block({0, 0, 0}, false);  // no peak: zeros
    s.traces = {t1, t2};
    const Bytes expected = build_seg2(s).bytes;

    UiRecorder ui;
    const std::string path = out_path();
    ASSERT_EQ(SEG2OUT(small_record(), path, {.format = 3}), 0);
    const Bytes got = read_bytes(path);
    // A missing or short file ends the test here, before the fixed offsets below index into got
    // without a bounds check.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);

    // The worked offsets: descriptor and pointers 0-39; TRACE_SORT at 40
    // (25 bytes), UNITS at 65 with the offset 15 (the unit m in the
    // standard's word) and the terminator 11 hex at 79; the closing zero at
    // 80-81; trace 1 at 84 (its block of 356 bytes, its samples at 440-445,
    // two zero bytes at 446-447); trace 2 at 448.
    EXPECT_EQ((Bytes{got.begin(), got.begin() + 14}),
              (Bytes{0x55, 0x3A, 1, 0, 8, 0, 2, 0, 1, 0x11, 0, 2, 0x0D, 0x0A}));
    // The offset counts itself, the text and the terminator: 2 + 12 + 1 = 15, which leads from 65
    // to the closing zero at 80. TRACE_SORT AS_ACQUIRED likewise takes 2 + 22 + 1 = 25 bytes.
    EXPECT_EQ(got[65], 15);
    EXPECT_EQ(got[66], 0);
    EXPECT_EQ(std::string(got.begin() + 67, got.begin() + 79), "UNITS METERS");
    EXPECT_EQ(got[79], 0x11);
    // The pointers are 4 bytes each, low byte first: 84, and C0 01 hex = 448. Both are multiples
    // of 4, which is why two zero bytes follow the six sample bytes of trace 1.
    EXPECT_EQ((Bytes{got.begin() + 32, got.begin() + 40}), (Bytes{84, 0, 0, 0, 0xC0, 1, 0, 0}));
    // The fixed part takes 32 bytes, the ten strings 319 with their offsets and terminators, and
    // the closing zero 2. That makes 353, raised to the next multiple of 4, 356.
    EXPECT_EQ(got[86] | got[87] << 8, 356);
    EXPECT_EQ(got[84 + 12], 1);  // format code of 16-bit integers
    EXPECT_EQ(got[440] | got[441] << 8, 32000);
    EXPECT_EQ(got[446], 0);
    EXPECT_EQ(got[447], 0);
    // Trace 2 has no pick string, so its block is 32 + 282 + 2 = 316 bytes, already a multiple of
    // 4. 448 + 316 + 6 = 770: the samples of the last trace are not padded.
    EXPECT_EQ(got.size(), 770u);
}

// Byte order must change each multi-byte number and leave the texts alone. The record is copied
// first to show that writing does not alter it.
TEST(Seg2Writer, MostSignificantByteFirst) {
    UiRecorder ui;
    SHOTREC sr = small_record();
    const SHOTREC before = sr;
    const std::string path = out_path();
    ASSERT_EQ(SEG2OUT(sr, path, {.big_endian = true}), 0);
    const Bytes got = read_bytes(path);
    // The same words as in the low-byte-first file, each turned round: the block mark 3A55,
    // revision 1, the pointer block size 8 (4 bytes for each of two traces) and the trace count 2.
    EXPECT_EQ((Bytes{got.begin(), got.begin() + 8}), (Bytes{0x3A, 0x55, 0, 1, 0, 8, 0, 2}));
    // The pointer is put together from the high byte down, the reverse of the other tests. Read
    // the wrong way round it would index far outside the file.
    const std::size_t p1 =
        static_cast<std::size_t>(got[32]) << 24 | got[33] << 16 | got[34] << 8 | got[35];
    EXPECT_EQ(p1 % 4, 0u);
    EXPECT_EQ(got[p1], 0x44);
    EXPECT_EQ(got[p1 + 1], 0x22);
    // No format was asked for, so this also pins the default: samples go out as floats.
    EXPECT_EQ(got[p1 + 12], 4);  // 32-bit floats
    expect_same_record(sr, before);
    EXPECT_EQ(ui.pointer, (std::vector<bool>{true, false}));  // busy while writing
}

// The record has no channel numbers set, so the writer falls back on the trace's position, counted
// from 1.
TEST(Seg2Writer, ChannelNumberOfTheFifthTraceWithoutOne) {
    UiRecorder ui;
    SHOTREC sr = record_with_arrays(5, 1);
    sr.DT = 1.0f;
    const std::string path = out_path();
    ASSERT_EQ(SEG2OUT(sr, path), 0);
    const Bytes got = read_bytes(path);
    const std::string text(got.begin(), got.end());
    const std::size_t at = text.find("CHANNEL_NUMBER      5");
    ASSERT_NE(at, std::string::npos);
    // The two bytes before the text are its offset, 18 hex = 24 = 2 + 21 + 1. The length is passed
    // to std::string because the literal holds a zero byte, at which it would otherwise end.
    EXPECT_EQ(text.substr(at - 2, 24), std::string("\x18\0CHANNEL_NUMBER      5\x11", 24));
    EXPECT_EQ(text.find("FIRST_BREAK"), std::string::npos);  // no pick, no string
}

// Each sample becomes sample x 32000 / peak for 16 bits, or x 2000000 / peak for 32 bits, rounded
// and then held within the integer's range. The peak is the stored TRACEMAX and is not worked out
// again from the samples.
TEST(Seg2Writer, IntegerSamplesAreScaledToTheirPeak) {
    struct Case {
        int format;
        float peak;
        std::vector<float> samples;
        std::vector<long long> written;
    };
    // With peak 64000 the sample 1.0 gives 0.5, which rounds to 1, and -1.0 gives -1. With peak
    // 0.5 it gives 64000, beyond 16 bits, and is held at 32767, while 0.25 still gives 16000.
    const Case cases[] = {
        {3, 1.0f, {1.0f, -0.5f, 0.25f}, {32000, -16000, 8000}},
        {2, 1.0f, {1.0f, -0.5f, 0.25f}, {2000000, -1000000, 500000}},
        {3, 64000.0f, {1.0f, -1.0f, 0.0f}, {1, -1, 0}},           // halves away from zero
        {3, 0.0f, {1.0f, -1.0f, 2.0f}, {0, 0, 0}},                // no peak: zeros
        {3, 0.5f, {1.0f, -1.0f, 0.25f}, {32767, -32768, 16000}},  // stale peak: saturated
        {2, 1.0e-6f, {1.0f, -1.0f, 0.0f}, {2147483647, -2147483648LL, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " peak " + std::to_string(c.peak));
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(1, 3);
        sr.DT = 1.0f;
        for (int k = 0; k < 3; ++k) sr.TRACES(k + 1, 1) = c.samples[static_cast<std::size_t>(k)];
        sr.TRACEMAX[0] = c.peak;
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path, {.format = c.format}), 0);
        const Bytes got = read_bytes(path);
        const int width = c.format == 2 ? 4 : 2;
        // The samples of the last trace end the file without padding, so with a single trace the
        // last 3 x width bytes are exactly its samples and no offset has to be looked up.
        const Bytes data(got.end() - 3 * width, got.end());
        EXPECT_EQ(data, c.format == 2
                            ? int32_block(c.written, false)
                            : int16_block({int(c.written[0]), int(c.written[1]), int(c.written[2])},
                                          false));
    }
}

// Removing the delay moves the samples by delay / interval places, here 10 / 0.25 = 40, fills the
// gap with zeros and writes DELAY as 0. The trace keeps its length, so samples moved past either
// end are lost.
TEST(Seg2Writer, DelayRemovalShiftsTheSamples) {
    struct Case {
        float delay;
        bool remove;
        int first_nonzero;  // sample number of the first sample 1.0
        std::string delay_string;
        std::string first_break;  // (8 * 0.25 + delay) / 1000, whatever the shift
    };
    // The pick at sample 8 is 2 ms after the first sample, so with the delays 10, -10 and 1000 the
    // strings say 12, -8 and 1002 ms in seconds. 1000 ms is 4000 samples, far more than the 100
    // there are.
    const Case cases[] = {
        {10.0f, true, 41, "DELAY    0.00000", "FIRST_BREAK_(SECONDS)    0.0120000"},
        {-10.0f, true, 0, "DELAY    0.00000",
         "FIRST_BREAK_(SECONDS)   -0.0080000"},  // 1..40 dropped
        {10.0f, false, 1, "DELAY    0.0100000", "FIRST_BREAK_(SECONDS)    0.0120000"},
        {1000.0f, true, 0, "DELAY    0.00000", "FIRST_BREAK_(SECONDS)    1.0020000"},  // only zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay_string + (c.remove ? " removed" : ""));
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(1, 100);
        sr.DT = 0.25f;
        sr.DELAY = c.delay;
        // Two levels with the step between samples 40 and 41 show where a sample ended up: a shift
        // that is off by one puts the wrong level at the places checked below.
        for (int k = 1; k <= 100; ++k) sr.TRACES(k, 1) = k <= 40 ? 1.0f : 2.0f;
        sr.TRACEMAX[0] = 2.0f;
        sr.IBPICK[0] = 8;
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path, {.remove_delay = c.remove}), 0);
        SHOTREC back;
        ASSERT_EQ(SEG2IN(back, path), 0);
        const Bytes got = read_bytes(path);
        const std::string text(got.begin(), got.end());
        // The terminator is part of the search, so the number has to end there. Without it DELAY
        // 0.00000 would also be found in a string with more decimals.
        EXPECT_NE(text.find(c.delay_string + '\x11'), std::string::npos);
        EXPECT_NE(text.find(c.first_break + '\x11'), std::string::npos);  // the pick stays absolute
        // Moved later by 40, old sample 1 stands at 41 and old sample 41, the first 2.0, at 81. In
        // the cases below first_nonzero is 0 both for -10 and for 1000, so the sign of the delay
        // tells them apart.
        if (c.first_nonzero == 41) {
            EXPECT_EQ(back.TRACES(40, 1), 0.0f);
            EXPECT_EQ(back.TRACES(41, 1), 1.0f);
            EXPECT_EQ(back.TRACES(81, 1), 2.0f);
            // The file holds the pick as a time, 0.012 s. With the delay now 0 the reader turns it
            // into 12 / 0.25 = sample 48, which is 8 + 40.
            EXPECT_EQ(back.IBPICK[0], 48);  // the pick moved with the samples
        } else if (c.first_nonzero == 1) {
            EXPECT_EQ(back.TRACES(1, 1), 1.0f);
            EXPECT_FLOAT_EQ(back.DELAY, 10.0f);
        } else if (c.delay < 0) {
            // Moved earlier by 40, old sample 41 comes first and old sample 100 stands at 60.
            // Everything from 61 on is filled with zeros.
            EXPECT_EQ(back.TRACES(1, 1), 2.0f);
            EXPECT_EQ(back.TRACES(60, 1), 2.0f);
            EXPECT_EQ(back.TRACES(61, 1), 0.0f);
        } else {
            for (int k = 1; k <= 100; ++k) ASSERT_EQ(back.TRACES(k, 1), 0.0f);
        }
        EXPECT_EQ(sr.TRACES(1, 1), 1.0f);  // the record's own samples never move
    }
}

// A record with a value in every field the writer writes.
SHOTREC full_record(int ntrace, int ns) {
    SHOTREC sr = record_with_arrays(ntrace, ns);
    sr.DT = 0.125f;
    sr.DELAY = 0.0f;
    sr.SHOTELEV = 310.0f;
    sr.ISHOT = 2001;
    sr.UNITS = "METE";  // METERS as the reader keeps it
    // IFSLEN holds the lengths of FSTEXT at 0 to 10, of UNITS at 11 and of FSNOTE at 12. The round
    // trip compares IFSLEN whole, so the lengths have to match the texts exactly.
    sr.IFSLEN[11] = 4;
    const char* texts[11] = {"02/Feb/2013",  "15:08:45",   "ACME SURVEYS LTD",
                             "Survey Works", "1 2 3",      "FIELD RECORDER",
                             "0000",         "Observer",   "03/Feb/2013",
                             "10:00",        "AS_ACQUIRED"};
    for (int k = 0; k < 11; ++k) {
        sr.FSTEXT[static_cast<std::size_t>(k)] = texts[k];
        sr.IFSLEN[static_cast<std::size_t>(k)] = static_cast<int>(std::string(texts[k]).size());
    }
    // The note is kept with its leading blank. In the file just one blank stands between the
    // keyword NOTE and the text, and the reader gives the blank back.
    sr.FSNOTE = " BASE_INTERVAL 4.00  SHOT_INCREMENT 0.00";
    sr.IFSLEN[12] = static_cast<int>(sr.FSNOTE.size());
    for (int j = 1; j <= ntrace; ++j) {
        const std::size_t t = static_cast<std::size_t>(j - 1);
        float peak = 0.0f;
        for (int k = 1; k <= ns; ++k) {
            // The factor j makes the amplitudes differ from trace to trace, so a scale taken per
            // trace instead of per record would show.
            sr.TRACES(k, j) = std::sin(0.01f * static_cast<float>(k * j)) * static_cast<float>(j);
            peak = std::max(peak, std::fabs(sr.TRACES(k, j)));
        }
        sr.TRACEMAX[t] = peak;
        sr.GEOLOC[t] = 4.0f * static_cast<float>(j - 1);
        sr.GEOLOCY[t] = 1.5f;
        sr.GEOELE[t] = 300.0f + static_cast<float>(j);
        sr.SHOTLOCX[t] = -20.0f;
        sr.SHOTLOCY[t] = 0.5f;
        // Each third trace has no pick. The round trip therefore covers both a FIRST_BREAK string
        // and its absence, which must read back as 0.
        sr.IBPICK[t] = j % 3 == 0 ? 0 : 10 * j;
        sr.IHICUT[t] = 500;
        // Only the frequency is set here, not the 16-bit ILOCUT, whereas the high cut above has
        // only its 16-bit value. Between them they take both ways the writer has of choosing a
        // filter value.
        sr.LOCUTFREQ[t] = 10.5f;
        sr.LOCUTSLOPE[t] = 6.0f;
        sr.ALIASFREQ[t] = 3333.3f;
        sr.NOTCHFREQ[t] = 50.0f;
        sr.ICHANNEL[t] = j + 100;
        sr.IPOLARITY[t] = -1;
        sr.IVSTACK[t] = 15;
        sr.IFXGAIN[t] = 24;
        sr.IRCVSTATION[t] = 40 + j;
        sr.ISRCSTATION[t] = 7;
        sr.IAMPREC[t] = 3;
        sr.SKEW[t] = -0.00006f;
        sr.SRCSTATIC[t] = 0.001f;
        sr.TOTSTATIC[t] = 0.0025f;
        sr.LDEADTR[t] = j == 2;
        // A recorder's small descaling factor (F10.1 alone would write 0.0)
        // and a plain one.
        sr.DESCALE[t] = j == 1 ? 1.6985e-4f : 2.0f;
    }
    return sr;
}

// Runs a full record through SEG2OUT and SEG2IN in both byte orders. Equality is exact for the
// floats too, so each number's text must carry enough digits to give the same 32-bit value again.
TEST(Seg2Writer, WhatIsWrittenReadsBackTheSame) {
    for (bool be : {false, true}) {
        SCOPED_TRACE(be ? "most significant first" : "least significant first");
        UiRecorder ui;
        const SHOTREC sr = full_record(5, 40);
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path, {.big_endian = be}), 0);
        SHOTREC back;
        ASSERT_EQ(SEG2IN(back, path), 0);
        EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
        EXPECT_EQ(back.NTRACE, 5);
        EXPECT_EQ(back.NSAMP, 40);
        EXPECT_EQ(back.DT, sr.DT);
        EXPECT_EQ(back.DELAY, 0.0f);
        EXPECT_EQ(back.ISHOT, 2001);
        EXPECT_TRUE(back.TRACES == sr.TRACES);  // floats unchanged
        EXPECT_EQ(back.TRACEMAX, sr.TRACEMAX);
        EXPECT_EQ(back.FSTEXT, sr.FSTEXT);
        EXPECT_EQ(back.IFSLEN, sr.IFSLEN);
        EXPECT_EQ(back.FSNOTE, sr.FSNOTE);
        EXPECT_EQ(back.UNITS, "METE");
        // The members are visited through pointers to members. A braced list needs a single
        // element type, so the float arrays and the int arrays have a loop each, and arrays of
        // other types are compared one by one.
        for (auto m :
             {&SHOTREC::GEOLOC, &SHOTREC::GEOLOCY, &SHOTREC::GEOELE, &SHOTREC::SHOTLOCX,
              &SHOTREC::SHOTLOCY, &SHOTREC::NOTCHFREQ, &SHOTREC::LOCUTFREQ, &SHOTREC::LOCUTSLOPE})
            EXPECT_EQ(back.*m, sr.*m);
        for (auto m :
             {&SHOTREC::IBPICK, &SHOTREC::ICHANNEL, &SHOTREC::IPOLARITY, &SHOTREC::IVSTACK,
              &SHOTREC::IFXGAIN, &SHOTREC::IRCVSTATION, &SHOTREC::ISRCSTATION, &SHOTREC::IAMPREC})
            EXPECT_EQ(back.*m, sr.*m);
        EXPECT_EQ(back.IHICUT, sr.IHICUT);
        // full_record sets only NOTCHFREQ. The reader fills the 16-bit value from the same string,
        // so 50 appears here without having been in the record written.
        EXPECT_EQ(back.INOTCH, (std::vector<std::int16_t>(5, 50)));
        EXPECT_EQ(back.LDEADTR, sr.LDEADTR);
        // The shot elevation is one number in the record but is written as the third number of
        // each trace's SOURCE_LOCATION, so it comes back both per trace and as SHOTELEV.
        EXPECT_EQ(back.SHOTLOCZ, std::vector<float>(5, 310.0f));
        EXPECT_EQ(back.SHOTELEV, 310.0f);
        EXPECT_EQ(back.ALIASFREQ, std::vector<float>(5, 3333.3f));
        EXPECT_EQ(back.SKEW, sr.SKEW);
        EXPECT_EQ(back.SRCSTATIC, sr.SRCSTATIC);
        EXPECT_EQ(back.TOTSTATIC, sr.TOTSTATIC);
        EXPECT_EQ(back.DESCALE, sr.DESCALE);
        EXPECT_TRUE(back.LPICKS);
        EXPECT_EQ(back.SHOTX, -20.0f);
        // GEOSPACE is not set in full_record. The reader derives it from the receiver positions,
        // which lie 4.0 apart.
        EXPECT_EQ(back.GEOSPACE, 4.0f);
    }
}

// A record of three traces in which every field the writer writes is set,
// and each choice it makes goes both ways across the traces: a 16-bit filter
// value or the frequency with or without its slope, a stored channel number
// or the trace's position, a dead trace among radar traces, values too wide
// for their fields, texts shorter and longer than their lengths say.
SHOTREC every_field_record() {
    SHOTREC sr = record_with_arrays(3, 4);
    sr.DT = 0.25f;
    sr.DELAY = 12.5f;
    sr.SHOTELEV = 310.25f;
    sr.ISHOT = 2001;
    sr.LRADAR = true;
    sr.UNITS = "ft";
    const char* texts[11] = {"02/Feb/2013", "15:08:45",    "ACME SURVEYS LTD", "Survey Works",
                             "1 2 3",       "FIELD RECORDER", "LINE_7",        "Observer",
                             "03/Feb/2013", "10:00",        "SHOT_GATHER"};
    for (int k = 0; k < 11; ++k) {
        sr.FSTEXT[static_cast<std::size_t>(k)] = texts[k];
        sr.IFSLEN[static_cast<std::size_t>(k)] = static_cast<int>(std::string(texts[k]).size());
    }
    // The stored length decides how much of a text is written: 6 cuts "Survey Works" short, while
    // a length past the end adds nothing.
    sr.IFSLEN[3] = 6;   // "Survey"
    sr.IFSLEN[7] = 12;  // "Observer" and blanks, which go
    sr.FSNOTE = " BASE_INTERVAL 4.00  SHOT_INCREMENT 0.00";
    sr.IFSLEN[12] = static_cast<int>(sr.FSNOTE.size());
    // Trace 1 gets 0, 0.5, 1, 1.5, trace 2 gets -0.5 to 1 and trace 3 gets -1 to 0.5. The largest
    // magnitudes are the peaks set on TRACEMAX below, and changing the samples means changing
    // those as well.
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 4; ++k) sr.TRACES(k, j) = 0.5f * static_cast<float>(k - j);
    sr.TRACEMAX = {1.5f, 1.0f, 1.0f};
    // Trace 1: every value present, the 16-bit filter values.
    sr.ALIASFREQ[0] = 3333.3f;
    sr.ALIASSLOPE[0] = 18.0f;
    sr.IAMPREC[0] = 2;
    sr.BANDREJ1[0] = 50.0f;
    sr.BANDREJ2[0] = 6.0f;
    sr.ICDPNUM[0] = 12;
    sr.ICDPTRACE[0] = 3;
    sr.ICHANNEL[0] = 101;
    sr.DATUM[0] = 312.5f;
    sr.DESCALE[0] = 1.6985e-4f;
    sr.DBANDREJ1[0] = 60.0f;
    sr.DBANDREJ2[0] = 7.0f;
    sr.DHICUTFREQ[0] = 400.0f;
    sr.DHICUTSLOPE[0] = 24.0f;
    sr.DLOCUTFREQ[0] = 8.0f;
    sr.DLOCUTSLOPE[0] = 12.0f;
    sr.IENDGROUP[0] = 1;
    sr.IFXGAIN[0] = 24;
    // Where the 16-bit value is not 0 it wins over the frequency: 500 is written and 499.5 is not.
    // The low cut and the notch below are set up the same way with 10 and 50.
    sr.IHICUT[0] = 500;
    sr.HICUTFREQ[0] = 499.5f;
    sr.ILINEID[0] = 7;
    sr.ILOCUT[0] = 10;
    sr.LOCUTFREQ[0] = 10.4f;
    sr.INOTCH[0] = 50;
    sr.NOTCHFREQ[0] = 49.6f;
    sr.IPOLARITY[0] = 1;
    sr.IRCVSTATION[0] = 41;
    sr.GEOLOC[0] = 0.25f;
    sr.GEOLOCY[0] = -1.125f;
    sr.GEOELE[0] = 100.37f;
    sr.SKEW[0] = 0.00006f;
    // Goes out as SHOT_SEQUENCE. SHOT_SEQUENCE_NUMBER is a different string and carries ISHOT,
    // 2001, on each trace.
    sr.ISHOTSEQ[0] = 4;
    sr.SHOTLOCX[0] = -20.0f;
    sr.SHOTLOCY[0] = 0.5f;
    sr.ISRCSTATION[0] = 7;
    sr.IVSTACK[0] = 15;
    sr.SRCSTATIC[0] = 0.001f;
    sr.RCVSTATIC[0] = 0.002f;
    sr.TOTSTATIC[0] = 0.003f;
    // Written as (100 x 0.25 + 12.5) / 1000 = 0.0375 s, so the delay is part of the pick's time.
    sr.IBPICK[0] = 100;
    // Trace 2: dead; the frequencies where the 16-bit values are 0, slopes
    // only where set, negative values where any but 0 is written.
    sr.ALIASFREQ[1] = -100.0f;
    sr.IAMPREC[1] = 3;
    // The second number of the filter, BANDREJ2, stays unset, so the string ends after the
    // frequency instead of showing a zero.
    sr.BANDREJ1[1] = 50.0f;
    sr.DBANDREJ1[1] = 60.0f;
    sr.DHICUTFREQ[1] = -400.0f;
    sr.DLOCUTFREQ[1] = 8.0f;
    sr.IENDGROUP[1] = -1;
    sr.IFXGAIN[1] = -6;
    sr.HICUTFREQ[1] = 250.0f;
    sr.HICUTSLOPE[1] = 12.0f;
    sr.LOCUTFREQ[1] = 10.5f;
    sr.NOTCHFREQ[1] = 60.0f;
    sr.IPOLARITY[1] = -1;
    sr.IRCVSTATION[1] = -3;
    sr.GEOLOC[1] = 6543210.5f;
    sr.GEOELE[1] = 1.0e-5f;
    sr.SKEW[1] = -0.00006f;
    sr.ISHOTSEQ[1] = -2;
    sr.SHOTLOCX[1] = -20.0f;
    sr.ISRCSTATION[1] = -7;
    sr.IVSTACK[1] = -1;
    // One static that is not 0 is enough for the string, which then holds all three numbers, the
    // unset ones as zeros.
    sr.TOTSTATIC[1] = -0.0025f;
    // Dead outranks radar: LRADAR is set for the whole record, yet this trace's type is written as
    // DEAD.
    sr.LDEADTR[1] = true;
    // Trace 3: values the writer leaves out (not positive, not 1 or -1) and
    // values too wide for their fields.
    sr.BANDREJ1[2] = -50.0f;
    // Eight digits do not fit the field of six, so six asterisks are written, as Fortran output
    // does. DATUM and SKEW below overflow their ten characters in the same way.
    sr.ICDPNUM[2] = 12345678;
    sr.ICDPTRACE[2] = -3;
    sr.DATUM[2] = 1.0e12f;
    sr.DBANDREJ1[2] = -60.0f;
    sr.ILINEID[2] = -7;
    sr.IPOLARITY[2] = 2;
    // A position too wide for its field is written in exponent form, never as asterisks, because
    // it has to read back as stored.
    sr.GEOLOC[2] = 2.5e9f;
    sr.SHOTLOCX[2] = -20.0f;
    sr.SKEW[2] = 123456.0f;
    sr.IHICUT[2] = 0;
    sr.HICUTFREQ[2] = 0.0f;
    sr.HICUTSLOPE[2] = 12.0f;  // no frequency: no string
    sr.IVSTACK[2] = 1;
    sr.IFXGAIN[2] = 1;
    sr.RCVSTATIC[2] = 0.5f;
    sr.IBPICK[2] = -4;
    return sr;
}

// Every keyword string in the order and the spelling the writer has always
// given them: the files written stay byte for byte the same.
TEST(Seg2Writer, RecordWithEveryFieldIsWrittenByteForByte) {
    // Strings are compared by their bytes, so their order, the blanks before a number and the
    // count of decimals are all part of the test.
    Seg2Plan s;
    s.file_strings = {
        "ACQUISITION_DATE 02/Feb/2013",
        "ACQUISITION_TIME 15:08:45",
        "CLIENT ACME SURVEYS LTD",
        "COMPANY Survey",
        "GENERAL_CONSTANT 1 2 3",
        "INSTRUMENT FIELD RECORDER",
        "JOB_ID LINE_7",
        "OBSERVER Observer",
        "PROCESSING_DATE 03/Feb/2013",
        "PROCESSING_TIME 10:00",
        "TRACE_SORT SHOT_GATHER",
        "UNITS FEET",
        "NOTE BASE_INTERVAL 4.00  SHOT_INCREMENT 0.00",
    };
    Seg2Trace t1;
    t1.format = 4;
    t1.ns = 4;
    t1.strings = {
        "ALIAS_FILTER     3333.3       18.0",
        "AMPLITUDE_RECOVERY SPHERICAL",
        "BAND_REJECT_FILTER       50.0        6.0",
        "CDP_NUMBER     12",
        "CDP_TRACE      3",
        "CHANNEL_NUMBER    101",
        "DATUM      312.5",
        "DELAY    0.0125000",
        "DESCALING_FACTOR 0.00016985",
        "DIGITAL_BAND_REJECT_FILTER       60.0        7.0",
        "DIGITAL_HIGH_CUT_FILTER      400.0       24.0",
        "DIGITAL_LOW_CUT_FILTER        8.0       12.0",
        "END_OF_GROUP      1",
        "FIXED_GAIN     24",
        "HIGH_CUT_FILTER    500",
        "LINE_ID      7",
        "LOW_CUT_FILTER     10",
        "NOTCH_FREQUENCY     50",
        "POLARITY      1",
        "RECEIVER_STATION_NUMBER     41",
        "RECEIVER_LOCATION       0.25     -1.125     100.37",
        "SAMPLE_INTERVAL    0.0002500",
        "SHOT_SEQUENCE_NUMBER   2001",
        "SKEW    0.00006",
        "SHOT_SEQUENCE      4",
        "SOURCE_LOCATION      -20.0        0.5     310.25    0.00000",
        "SOURCE_STATION_NUMBER      7",
        "STACK     15",
        "TRACE_TYPE RADAR_DATA",
        "STATIC_CORRECTION    0.0010000    0.0020000    0.0030000",
        "FIRST_BREAK_(SECONDS)    0.0375000",
    };
    // The copy is for format and sample count only, and the strings are replaced whole. There is
    // no DESCALING_FACTOR here or in trace 3: neither sets DESCALE, and float samples need none.
    Seg2Trace t2 = t1;
    t2.strings = {
        "ALIAS_FILTER     -100.0",
        "AMPLITUDE_RECOVERY AGC",
        "BAND_REJECT_FILTER       50.0",
        "CHANNEL_NUMBER      2",
        "DELAY    0.0125000",
        "DIGITAL_BAND_REJECT_FILTER       60.0",
        "DIGITAL_HIGH_CUT_FILTER     -400.0",
        "DIGITAL_LOW_CUT_FILTER        8.0",
        "END_OF_GROUP     -1",
        "FIXED_GAIN     -6",
        "HIGH_CUT_FILTER      250.0       12.0",
        "LOW_CUT_FILTER       10.5",
        "NOTCH_FREQUENCY       60.0",
        "POLARITY     -1",
        "RECEIVER_STATION_NUMBER     -3",
        "RECEIVER_LOCATION  6543210.5        0.0    0.00001",
        "SAMPLE_INTERVAL    0.0002500",
        "SHOT_SEQUENCE_NUMBER   2001",
        "SKEW   -0.00006",
        "SHOT_SEQUENCE     -2",
        "SOURCE_LOCATION      -20.0        0.0     310.25    0.00000",
        "SOURCE_STATION_NUMBER     -7",
        "STACK     -1",
        "TRACE_TYPE DEAD",
        "STATIC_CORRECTION    0.0000000    0.0000000   -0.0025000",
    };
    Seg2Trace t3 = t1;
    t3.strings = {
        "CDP_NUMBER ******",
        "CHANNEL_NUMBER      3",
        "DATUM **********",
        "DELAY    0.0125000",
        "FIXED_GAIN      1",
        "RECEIVER_LOCATION  2.50000000E+09        0.0        0.0",
        "SAMPLE_INTERVAL    0.0002500",
        "SHOT_SEQUENCE_NUMBER   2001",
        "SKEW **********",
        "SOURCE_LOCATION      -20.0        0.0     310.25    0.00000",
        "STACK      1",
        "TRACE_TYPE RADAR_DATA",
        "STATIC_CORRECTION    0.0000000    0.5000000    0.0000000",
    };
    // 16-bit integers: the record's peak 1.5 goes to 32000, and each trace's
    // descaling factor turns the integers back.
    Seg2Trace i1 = t1, i2 = t2, i3 = t3;
    i1.format = i2.format = i3.format = 1;
    // Index 8 is the DESCALING_FACTOR string of trace 1. Its value is the stored factor divided by
    // the scale: 1.6985e-4 x 1.5 / 32000 = 7.9617e-9.
    i1.strings[8] = "DESCALING_FACTOR  7.96171840E-09";
    // With integers a factor is needed even where the record has none: 1.5 / 32000 = 4.6875e-5. It
    // belongs directly after DELAY, which is place 5 in trace 2 and place 4 in trace 3.
    i2.strings.insert(i2.strings.begin() + 5, "DESCALING_FACTOR  4.68749968E-05");
    i3.strings.insert(i3.strings.begin() + 4, "DESCALING_FACTOR  4.68749968E-05");
    // Each sample times 32000 / 1.5: 0.5 becomes 10666.67 and so 10667, 1.0 becomes 21333. Only
    // trace 1 reaches 32000, since all three share the record's peak.
    i1.data = int16_block({0, 10667, 21333, 32000}, false);
    i2.data = int16_block({-10667, 0, 10667, 21333}, false);
    i3.data = int16_block({-21333, -10667, 0, 10667}, false);
    struct Case {
        const char* what;
        bool be;
        int format;
        std::vector<Seg2Trace> traces;
    };
    const Case cases[] = {
        {"32-bit floats, least significant byte first", false, 1, {t1, t2, t3}},
        {"32-bit floats, most significant byte first", true, 1, {t1, t2, t3}},
        {"16-bit integers, least significant byte first", false, 3, {i1, i2, i3}},
    };
    const SHOTREC sr = every_field_record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.be = c.be;
        s.traces = c.traces;
        // Float samples depend on the byte order, so they are laid out here for each case. The
        // integer case already carries its blocks, and the condition on the format skips it.
        for (int j = 1; j <= 3 && c.format == 1; ++j) {
            std::vector<float> v;
            for (int k = 1; k <= 4; ++k) v.push_back(sr.TRACES(k, j));
            s.traces[static_cast<std::size_t>(j - 1)].data = float_block(v, c.be);
        }
        UiRecorder ui;
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path, {.big_endian = c.be, .format = c.format}), 0);
        const Bytes got = read_bytes(path);
        const Bytes expected = build_seg2(s).bytes;
        if (got == expected) continue;
        // Where they part, as text with the terminators as line ends.
        std::size_t k = 0;
        while (k < got.size() && k < expected.size() && got[k] == expected[k]) ++k;
        auto shown = [k](const Bytes& b) {
            // If one file is the beginning of the other, k equals the shorter length. The min
            // keeps the start within each of them, and the shorter one then shows as empty text.
            std::string text(b.begin() + static_cast<std::ptrdiff_t>(std::min(k, b.size())), b.end());
            // Other control bytes become dots so that offsets and samples do not garble the
            // report. The cast keeps bytes from 128 up from counting as below 32 where char is
            // signed.
            for (char& ch : text) ch = ch == '\x11' ? '\n' : static_cast<unsigned char>(ch) < 32 ? '.' : ch;
            return text.substr(0, 400);
        };
        ADD_FAILURE() << "the bytes differ from byte " << k << "; written:\n"
                      << shown(got) << "\nexpected:\n" << shown(expected);
    }
}

// Integer traces share one scale, the record's peak brought to the format's:
// read back they keep the ratios between traces, and each trace's descaling
// factor turns its integers into the amplitudes the stored factor gives.
TEST(Seg2Writer, IntegerFormatsKeepTheAmplitudesBetweenTraces) {
    for (int format : {2, 3}) {
        SCOPED_TRACE(format);
        UiRecorder ui;
        const SHOTREC sr = full_record(3, 50);  // trace j peaks near j
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path, {.big_endian = format == 2, .format = format}), 0);
        SHOTREC back;
        ASSERT_EQ(SEG2IN(back, path), 0);
        // Trace 3 has the largest amplitude, so TRACEMAX[2] is the record's peak, and this one
        // scale must hold for all three traces.
        const float scale = (format == 2 ? 2000000.0f : 32000.0f) / sr.TRACEMAX[2];
        for (int j = 1; j <= 3; ++j) {
            const std::size_t t = static_cast<std::size_t>(j - 1);
            // The reader's peak is that of the integers: exactly 32000 or 2000000 for trace 3, and
            // less for the others in proportion to their amplitudes.
            EXPECT_EQ(back.TRACEMAX[t], std::round(sr.TRACEMAX[t] * scale));
            EXPECT_FLOAT_EQ(back.DESCALE[t], sr.DESCALE[t] / scale);
            for (int k = 1; k <= 50; ++k) {
                // Exact comparison works because integers up to 2000000 fit a 32-bit float without
                // loss. std::round takes halves away from zero, as the writer does.
                ASSERT_EQ(back.TRACES(k, j), std::round(sr.TRACES(k, j) * scale));
                // Half a unit of the integer, and the rounding of 32-bit reals.
                const double was = double(sr.TRACES(k, j)) * sr.DESCALE[t];
                ASSERT_NEAR(double(back.TRACES(k, j)) * back.DESCALE[t], was,
                            0.5 * back.DESCALE[t] + 1.0e-6 * std::fabs(was));
            }
        }
    }
}

// Positions and elevations go out with the digits that read back the stored
// 32-bit value, however many that takes.
TEST(Seg2Writer, PositionsReadBackAsStored) {
    // The values mix ones that fit the usual column with ones too large, too small or too long for
    // it, and GEOLOCY takes each with the opposite sign.
    const float values[] = {0.25f, 100.37f, -1.125f, 123456.78f, 6543210.5f, 1.0e-5f, -3.0e-7f, 2.5e9f, 1.0e20f};
    const int n = static_cast<int>(std::size(values));
    UiRecorder ui;
    SHOTREC sr = record_with_arrays(n, 2);
    sr.DT = 1.0f;
    for (int j = 0; j < n; ++j) {
        const std::size_t t = static_cast<std::size_t>(j);
        sr.GEOLOC[t] = values[t];
        sr.GEOLOCY[t] = -values[t];
        // Shifted by one, two and three places with wrap-around, the values meet in different
        // combinations, so wide and narrow numbers stand side by side in one string.
        sr.GEOELE[t] = values[(t + 1) % std::size(values)];
        sr.SHOTLOCX[t] = values[(t + 2) % std::size(values)];
        sr.SHOTLOCY[t] = values[(t + 3) % std::size(values)];
    }
    sr.SHOTELEV = 99.63f;
    const std::string path = out_path();
    ASSERT_EQ(SEG2OUT(sr, path), 0);
    SHOTREC back;
    ASSERT_EQ(SEG2IN(back, path), 0);
    for (auto m : {&SHOTREC::GEOLOC, &SHOTREC::GEOLOCY, &SHOTREC::GEOELE, &SHOTREC::SHOTLOCX, &SHOTREC::SHOTLOCY})
        EXPECT_EQ(back.*m, sr.*m);
    EXPECT_EQ(back.SHOTLOCZ, std::vector<float>(static_cast<std::size_t>(n), 99.63f));
    EXPECT_EQ(back.SHOTELEV, 99.63f);
    // The usual positions keep their columns: a 10-character field each.
    const Bytes got = read_bytes(path);
    const std::string text(got.begin(), got.end());
    // Trace 1 holds 0.25, -0.25 and, shifted by one, 100.37. The terminator in the search makes
    // sure that nothing follows the third number.
    EXPECT_NE(text.find("RECEIVER_LOCATION       0.25      -0.25     100.37\x11"), std::string::npos);
}

// UNITS says the unit of the positions in the standard's words; a unit text
// kept from a file that names neither goes out as it was, and none gives no
// UNITS string.
TEST(Seg2Writer, UnitsInTheStandardsWords) {
    struct Case {
        const char* units;
        const char* written;  // "" : no UNITS string
    };
    for (const Case& c : {Case{"m", "UNITS METERS"}, Case{"METE", "UNITS METERS"}, Case{"(m)", "UNITS METERS"},
                          Case{"ft", "UNITS FEET"}, Case{"FEET", "UNITS FEET"}, Case{"feet", "UNITS FEET"},
                          Case{"INCH", "UNITS INCH"}, Case{"", ""}}) {
        SCOPED_TRACE(c.units);
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(1, 2);
        sr.DT = 1.0f;
        sr.UNITS = c.units;
        const std::string path = out_path();
        ASSERT_EQ(SEG2OUT(sr, path), 0);
        const Bytes got = read_bytes(path);
        const std::string text(got.begin(), got.end());
        const std::size_t at = text.find("UNITS");
        // An empty expected text stands for no string at all, so the keyword must not occur
        // anywhere in the file.
        if (*c.written == 0) {
            EXPECT_EQ(at, std::string::npos);
        } else {
            ASSERT_NE(at, std::string::npos);
            // The text is cut at its terminator and compared whole, so a unit with something left
            // over after it would fail.
            EXPECT_EQ(text.substr(at, text.find('\x11', at) - at), c.written);
        }
    }
}

TEST(Seg2Writer, ProgressAboveOneHundredTracesOrWhenAsked) {
    struct Case {
        int ntrace;
        bool flag;
        bool shown;
    };
    // 100 traces are still written without a progress window and 101 bring it up. With the flag
    // set two are enough.
    for (const Case c : {Case{100, false, false}, Case{101, false, true}, Case{2, true, true}}) {
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(c.ntrace, 2);
        sr.DT = 1.0f;
        ASSERT_EQ(SEG2OUT(sr, out_path(), {.progress = c.flag}), 0);
        EXPECT_EQ(ui.shown.size(), c.shown ? 1u : 0u);
        // The window is hidden exactly once if it was shown, and the last bar below must have
        // reached 100.
        EXPECT_EQ(ui.hidden, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(ui.bars.back(), 100);
        }
    }
}

TEST(Seg2Writer, TraceCountLimit) {
    UiRecorder ui;
    // Each trace needs a 4-byte pointer, and the size of the pointer block is a 16-bit number:
    // 16384 x 4 = 65536 is one too many for it. The refusal must come before any file is made.
    SHOTREC sr = record_with_arrays(16384, 1);
    sr.DT = 1.0f;
    const std::string path = out_path();
    EXPECT_EQ(SEG2OUT(sr, path), -1);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("16383"), std::string::npos);

    // Only the count is lowered and the arrays keep their 16384 entries. The writer goes by NTRACE
    // and not by the size of the arrays.
    sr.NTRACE = 16383;  // M = 65532 fits
    ASSERT_EQ(SEG2OUT(sr, path), 0);
    const Bytes got = read_bytes(path);
    EXPECT_EQ(got[4] | got[5] << 8, 65532);
    EXPECT_EQ(got[6] | got[7] << 8, 16383);

    sr.NTRACE = 0;
    EXPECT_EQ(SEG2OUT(sr, out_path("none.sg2")), -1);
    EXPECT_FALSE(fs::exists(out_path("none.sg2")));
}

// The target holds its old bytes and no temporary file is left beside it.
void expect_untouched(const std::string& path, const Bytes& old) {
    EXPECT_EQ(read_bytes(path), old);
    int files = 0;
    // Counts everything in the target's folder. The path has to lie in a folder of its own, or any
    // other file there would fail the check.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Seg2Writer, FailedCancelledAndReadOnlyWritesLeaveTheTargetAsItWas) {
    const Bytes old = {'o', 'l', 'd'};
    {
        // A write that fails in each part of the file names that part: the
        // blocks, or the strings of the file and of a trace.
        const SHOTREC record = full_record(4, 100);
        const std::string whole = out_path("whole.sg2");
        {
            // The recorder's scope ends right after this write, before the cases below make
            // recorders of their own.
            UiRecorder quiet;
            ASSERT_EQ(SEG2OUT(record, whole), 0);
        }
        // A complete write of the same record supplies the offsets of its parts, so the points of
        // failure follow the layout and need no fixed numbers.
        const Bytes b = read_bytes(whole);
        auto word = [&](std::size_t at, int width) {
            std::uint32_t v = 0;
            // Goes from the highest byte down, because the file was written with the least
            // significant byte first.
            for (int k = width - 1; k >= 0; --k) v = v << 8 | b[at + static_cast<std::size_t>(k)];
            return static_cast<std::int64_t>(v);
        };
        const std::int64_t m = word(4, 2);
        const std::int64_t t1 = word(32, 4);   // trace 1's descriptor block
        const std::int64_t t2 = word(36, 4);
        // The word at offset 2 of a trace's descriptor is the size of that block, and the samples
        // begin right behind it.
        const std::int64_t data1 = t1 + word(static_cast<std::size_t>(t1) + 2, 2);
        const std::string block = "SEG2OUT - ERROR WRITING SEG2 TRACE DATA BLOCK";
        const std::string strings = "SEG2OUT - ERROR WRITING SEG2 STRING DESCRIPTOR";
        struct Case {
            const char* what;
            std::int64_t written_before;  // bytes that reach the file first
            std::string message;
        };
        // Apart from the first, each limit lies one byte inside the part it names. The strings
        // start after the 32 fixed bytes of a descriptor, hence + 33 for a trace; for the file the
        // pointer block of m bytes comes in between.
        const Case cases[] = {
            {"the file descriptor block", 0, block},
            {"the file strings", 32 + m + 1, strings},
            {"the first trace's descriptor", t1 + 1, block},
            {"the first trace's strings", t1 + 33, strings},
            {"the first trace's samples", data1 + 1, block},
            {"the second trace's strings", t2 + 33, strings},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            UiRecorder ui;
            const std::string path = out_path();
            write_bytes(path, old);
            tv::fail_writes_after(c.written_before);
            EXPECT_EQ(SEG2OUT(record, path), -1);
            // Lifts the limit right after the call, so that it cannot carry over into later
            // writes.
            tv::fail_writes_after(-1);
            EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
            expect_untouched(path, old);
        }
    }
    {
        SCOPED_TRACE("cancel");
        UiRecorder ui(/*cancel_at=*/3);
        const std::string path = out_path();
        write_bytes(path, old);
        // Four traces are too few to bring up the progress window, which is where the user
        // cancels, so it is asked for. A cancelled write returns 1, apart from the -1 of an error.
        EXPECT_EQ(SEG2OUT(full_record(4, 100), path, {.progress = true}), 1);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"OUTPUT TERMINATED BY USER"});
        EXPECT_EQ(ui.hidden, 1);
        expect_untouched(path, old);
    }
    {
        SCOPED_TRACE("read-only");
        UiRecorder ui;
        const std::string path = out_path();
        // The old bytes have to be written before the mode changes, since afterwards the file can
        // no longer be opened for writing in the ordinary way.
        write_bytes(path, old);
        ::chmod(path.c_str(), 0444);
        EXPECT_EQ(SEG2OUT(full_record(2, 10), path), -1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "File is Read-Only. Please change file attributes\r\n" + path);
        expect_untouched(path, old);
        ::chmod(path.c_str(), 0644);
    }
    {
        SCOPED_TRACE("no folder");
        UiRecorder ui;
        const std::string path = tv::test::temp_dir() + "/missing/out.sg2";
        EXPECT_EQ(SEG2OUT(full_record(2, 10), path), -1);
        ASSERT_EQ(ui.messages.size(), 1u);
        // The folder named, and no word that blames the file.
        EXPECT_EQ(ui.messages[0], "SEG2OUT - ERROR OPENING SEG2 OUTPUT FILE: " + path +
                                      "\r\nThe folder does not exist: " +
                                      fs::path(path).parent_path().string());
    }
}

TEST(Seg2Writer, StringEntryOfIcwseg2) {
    // The terminators are shared state outside the test. Resetting them makes the expected 11 hex
    // independent of what ran before.
    SEG2TERM = SEG2TERMS{};
    const std::string path = out_path("entry.bin");
    const int h = MAKEFIL(path);
    ASSERT_GE(h, 0);
    // The length passed in decides the size of the entry: 2 + 7 + 1 = 10, stored low byte first
    // here and high byte first in the next call.
    EXPECT_EQ(ICWSEG2(h, "UNITS m", 7, false), 0);
    EXPECT_EQ(ICWSEG2(h, "UNITS", 7, true), 0);  // blanks past the text
    // Closed before the file is read back, so that both entries have reached it.
    ICLSFIL(h);
    EXPECT_EQ(read_bytes(path), (Bytes{10, 0,  'U', 'N', 'I', 'T', 'S', ' ', 'm', 0x11,
                                       0,  10, 'U', 'N', 'I', 'T', 'S', ' ', ' ', 0x11}));
}

}  // namespace
