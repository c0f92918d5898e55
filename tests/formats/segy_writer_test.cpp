// The SEG-Y writer: the file it writes byte for byte, round trips through
// the reader, the headers it keeps, and the writes it refuses or abandons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "formats/segy.h"
#include "library/binary_file.h"
#include "library/strings.h"
#include "tests/common/trace_file_readers.h"
#include "tests/formats/segy_fixtures.h"

namespace {

using tv::test::get_be_le;
using tv::test::read_file_bytes;
using tv::test::SegyBuilder;

class SegyWriter : public tv::test::SegyTest {
  protected:
    // A record of ntr data and na auxiliary traces: sample s of trace j is
    // j + s / 1024.
    static SHOTREC record(int ns, int ntr, int na = 0, float dt = 0.5f) {
        SHOTREC sr;
        sr.NSAMP = ns;
        sr.NTRACE = ntr + na;
        int st = 0;
        ALLOCSR(sr, st);
        EXPECT_EQ(st, 0);
        sr.NTRACE = ntr;
        sr.NAUX = na;
        sr.DT = dt;
        sr.SRNAME = "LINE1";
        for (int j = 1; j <= ntr + na; ++j) {
            for (int s = 1; s <= ns; ++s) sr.TRACES(s, j) = j + s / 1024.0f;
            sr.TRACEMAX[j - 1] = j + ns / 1024.0f;
        }
        return sr;
    }
    int write(SHOTREC& sr, const std::string& path, int format, bool ebcdic = true, bool big = true,
              bool fixed = false, bool peak = false) {
        int status = 99;
        SEGYOUT(sr, path, status,
                {.format = format, .ebcdic = ebcdic, .big_endian = big, .fixed_length = fixed,
                 .peak_scaling = peak});
        return status;
    }
    static std::string out_path() { return tv::test::temp_dir() + "/out.sgy"; }
    static std::int64_t at(const std::string& f, std::size_t file_byte, int bytes, bool big = true,
                           bool is_signed = true) {
        return get_be_le(reinterpret_cast<const std::uint8_t*>(f.data()) + file_byte - 1, bytes, big,
                         is_signed);
    }
    static bool only_target_in_folder(const std::string& path) {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            (void)e;
            ++n;
        }
        return n == 1;
    }
};

std::string padded(std::string s) {
    s.resize(80, ' ');
    return s;
}

TEST_F(SegyWriter, BuildsTheFortyCardsColumnByColumn) {
    SHOTREC sr = record(500, 1, 0, 0.25f);
    sr.SRNAME = "line_7 shot%2?";
    sr.FSNOTE = "Picked by hand";
    sr.IFSLEN[12] = 14;
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 1, false), 0);
    const std::string f = read_file_bytes(path);
    std::array<std::string, 40> expected;
    for (int k = 1; k <= 40; ++k) expected[k - 1] = padded("C" + std::string(k < 10 ? " " : "") + std::to_string(k));
    expected[0] = padded("C 1 CLIENT                        COMPANY                       CREW NO");
    expected[1] = padded("C 2 LINE  LINE_7 SHOT%2?");
    expected[2] = padded("C 3 REEL NO           DAY-START OF REEL     YEAR      OBSERVER");
    expected[3] = padded("C 4 INSTRUMENT:");
    expected[4] = padded("C 5 DATA TRACES/RECORD    1   AUXILIARY TRACES/RECORD         CDP FOLD");
    expected[5] = padded("C 6 SAMPLE INTERVAL  250    SAMPLES/TRACE   500 BITS/IN      BYTES/SAMPLE    4");
    expected[6] = padded("C 7 RECORDING FORMAT        FORMAT THIS REEL        MEASUREMENT SYSTEM");
    expected[7] = padded("C 8 SAMPLE CODE: FLOATING PT     FIXED PT     FIXED PT-GAIN      CORRELATED");
    expected[8] = padded("C 9 GAIN TYPE: FIXED     BINARY      FLOATING POINT     OTHER");
    expected[9] = "C10 FILTERS: ALIAS     HZ  NOTCH     HZ  BAND     -     HZ  SLOPE    -    DB/OCT";
    expected[10] = padded("C11 SOURCE:");
    expected[11] = padded("C12      PATTERN [N] X,Y,Z:");
    expected[12] = padded("C13 SWEEP: SEE BINARY HEADER");
    expected[14] = padded("C15 SPREAD: OFFSET        MAX DISTANCE         GROUP INTERVAL");
    expected[15] = padded("C16 GEOPHONES:");
    expected[16] = padded("C17      PATTERN [N] X,Y,Z");
    expected[17] = padded("C18 TRACES SORTED BY: SEE BINARY HEADER");
    expected[18] = padded("C19 AMPLITUDE RECOVERY: SEE BINARY HEADER");
    expected[19] = padded("C20 MAP PROJECTION                      ZONE ID       COORDINATE UNITS");
    expected[20] = padded("C21 SEGY JOBID");
    expected[23] = padded("C24 Picked by hand");
    // Written in ASCII, the last card does not say EBCDIC.
    expected[39] = padded("C40 END TEXTUAL HEADER");
    for (int k = 1; k <= 40; ++k) EXPECT_EQ(f.substr(80 * (k - 1), 80), expected[k - 1]) << "card " << k;
    EXPECT_EQ(at(f, 3217, 2), 250);  // interval in microseconds

    // The EBCDIC header is the same text converted, ending "END EBCDIC".
    ASSERT_EQ(write(sr, path, 1, true), 0);
    std::string e = read_file_bytes(path).substr(0, 3200);
    EXPECT_EQ(static_cast<unsigned char>(e[0]), 0xC3);
    ECD2ASC(e, 3200);
    EXPECT_EQ(e.substr(0, 39 * 80), f.substr(0, 39 * 80));
    EXPECT_EQ(e.substr(39 * 80), padded("C40 END EBCDIC"));

    // A long interval gives the revision-2 wording in either character set
    // and is written as an unsigned 16-bit value.
    sr.DT = 40.0f;
    ASSERT_EQ(write(sr, path, 1, false), 0);
    EXPECT_EQ(read_file_bytes(path).substr(38 * 80, 160), padded("C39 SEG Y REV2.0") + padded("C40 END TEXTUAL HEADER"));
    ASSERT_EQ(write(sr, path, 1, true), 0);
    e = read_file_bytes(path).substr(0, 3200);
    EXPECT_EQ(static_cast<unsigned char>(e[0]), 0xC3);
    ECD2ASC(e, 3200);
    EXPECT_EQ(e.substr(0, 38 * 80),
              f.substr(0, 38 * 80).replace(5 * 80 + 19, 5, std::to_string(40'000)));
    EXPECT_EQ(e.substr(38 * 80), padded("C39 SEG Y REV2.0") + padded("C40 END TEXTUAL HEADER"));
    EXPECT_EQ(at(read_file_bytes(path), 3217, 2, true, false), 40'000);
    SHOTREC back;
    ASSERT_EQ(read(back, path), 0);
    EXPECT_FLOAT_EQ(back.DT, 40.0f);
}

TEST_F(SegyWriter, FixedRecordLengthLayout) {
    SHOTREC sr = record(500, 2);
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 5, false, true, true), 0);
    const std::string f = read_file_bytes(path);
    ASSERT_EQ(f.size(), 2240u * 4);  // text, binary and two traces of L = 2240 bytes
    EXPECT_EQ(f.substr(22 * 80, 80), padded("C23 SIERRA FILE REC LENGTH:   2240 BYTES"));
    EXPECT_EQ(at(f, 2240 + 25, 2), 5);  // the binary header starts at byte 2241
    EXPECT_EQ(f.substr(2240 + 400, 1840), std::string(1840, '\0'));
    EXPECT_EQ(f.substr(2 * 2240 + 236, 4), "BRAK");
}

TEST_F(SegyWriter, BuildsBinaryAndTraceHeadersFromTheRecord) {
    SHOTREC sr = record(10, 24, 2, 0.125f);
    sr.ISHOT = 31;
    sr.SHOTELEV = 101.25f;
    sr.SHOTDEPTH = 1.5f;
    sr.UPHOLE = 2.5f;
    sr.DELAY = 2.5f;
    const std::size_t j = 2;  // trace 3
    sr.GOFF[j] = 0.125f;
    sr.GEOELE[j] = -0.125f;
    sr.GEOLOC[j] = 12.34f;
    sr.GEOLOCY[j] = -7.0f;
    sr.SHOTLOCX[j] = -20.0f;
    sr.SHOTLOCY[j] = 3.0f;
    sr.IRCVSTATION[j] = 1003;
    sr.ISRCSTATION[j] = 2001;
    sr.LDEADTR[j] = true;
    sr.IVSTACK[j] = 70000;  // low 16 bits: 4464
    sr.TOTSTATIC[j] = -2.5f;
    sr.IFXGAIN[j] = 36;
    sr.INOTCH[j] = 50;
    sr.ILOCUT[j] = 8;
    sr.IHICUT[j] = 400;
    sr.IYEAR[j] = 2024;
    sr.IDAY[j] = 200;
    sr.IHOUR[j] = 9;
    sr.IMINUTE[j] = 8;
    sr.ISECOND[j] = 7;
    sr.ITBASE[j] = 1;
    sr.IBPICK[j] = 6;
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 2, false, true), 0);
    EXPECT_EQ(sr.NTRACE, 24);
    const std::string f = read_file_bytes(path);
    ASSERT_EQ(f.size(), 3600u + 26 * (240 + 40));
    struct Expect {
        int byte, bytes;
        std::int64_t value;
    };
    const Expect binary[] = {{1, 4, 31},  {5, 4, 0},    {9, 4, 0},   {13, 2, 24}, {15, 2, 2},
                             {17, 2, 125}, {19, 2, 125}, {21, 2, 10}, {23, 2, 10}, {25, 2, 2},
                             {27, 2, 0},  {29, 2, 1},   {31, 2, 0},  {55, 2, 1},  {63, 4, 0}};
    for (const Expect& x : binary) EXPECT_EQ(at(f, 3200 + x.byte, x.bytes), x.value) << "binary " << x.byte;
    const std::size_t t3 = 3600 + 2 * 280;
    const Expect trace[] = {
        {1, 4, 3},      {5, 4, 3},      {9, 4, 31},     {13, 4, 1003},  {17, 4, 2001},
        {29, 2, 2},      {31, 2, 4464},  {33, 2, 1},      {35, 2, 1},     {37, 4, 125},
        {41, 4, -125},   {45, 4, 101250}, {49, 4, 1500},  {69, 2, -1000}, {71, 2, -1000},
        {73, 4, -20000}, {77, 4, 3000},   {81, 4, 12340}, {85, 4, -7000}, {89, 2, 1},
        {95, 2, 2500},  {103, 2, -3},   {109, 2, 3},    {115, 2, 10},   {117, 2, 125},
        {121, 2, 36},   {145, 2, 50},   {149, 2, 8},    {151, 2, 400},  {157, 2, 2024},
        {159, 2, 200},  {161, 2, 9},    {163, 2, 8},    {165, 2, 7},    {167, 2, 1},
        {197, 4, 0},    {233, 4, 6},
    };
    for (const Expect& x : trace) EXPECT_EQ(at(f, t3 + x.byte, x.bytes), x.value) << "trace " << x.byte;
    EXPECT_EQ(f.substr(t3 + 236, 4), "BRAK");
    EXPECT_EQ(at(f, 3600 + 29, 2), 1);         // trace 1 is live
    EXPECT_EQ(at(f, 3600 + 233, 4), 0);         // no pick, still tagged
    EXPECT_EQ(f.substr(3600 + 236, 4), "BRAK");
    EXPECT_EQ(at(f, 3600 + 25 * 280 + 1, 4), 26);  // the auxiliary traces follow
    // Trace 3 takes thousandths, which hold its -0.125 m and 0.125 m; the
    // other traces hundredths.
    EXPECT_EQ(at(f, 3600 + 69, 2), -100);
    EXPECT_EQ(at(f, 3600 + 71, 2), -100);
    // The delay and the static are written rounded to whole milliseconds,
    // after the questions (answered Yes).
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].rfind("The delay of 2.500 ms will be written as 3 ms:", 0), 0u) << questions[0];
    EXPECT_EQ(questions[1], "The total static of trace 3, -2.5 ms, will be written as -3 ms: the trace header holds "
                            "it in whole milliseconds (bytes 103-104).\r\n\r\nWrite the file with the value rounded?");
}

TEST_F(SegyWriter, FormatOneIsAlwaysBigEndianIbm) {
    SHOTREC sr = record(3, 1);
    sr.TRACES(1, 1) = 1.0f;
    sr.TRACES(2, 1) = -118.625f;
    sr.TRACES(3, 1) = 0.1f;
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 1, true, false), 0);
    const std::string f = read_file_bytes(path);
    EXPECT_EQ(at(f, 3225, 2), 1);
    EXPECT_EQ(at(f, 3217, 2), 500);
    EXPECT_EQ(at(f, 3600 + 117, 2), 500);
    EXPECT_EQ(at(f, 3841, 4, true, false), 0x41100000);
    EXPECT_EQ(at(f, 3845, 4, true, false), 0xC276A000);
    EXPECT_EQ(at(f, 3849, 4, true, false), 0x40199999);  // truncated, not rounded
}

TEST_F(SegyWriter, IntegerSamplesAreTruncatedAndSaturated) {
    struct SampleCase {
        int format;
        bool peak;
        float trace_max;
        float value;
        std::int64_t written;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SampleCase cases[] = {
        {3, false, 1, 4.00007e4f, 32767}, {3, false, 1, -4.0e4f, -32768}, {3, false, 1, -2.9f, -2},
        {3, false, 1, 12.9f, 12},       {3, false, 1, nan, 0},            {2, false, 1, 3.0e9f, 2147483647},
        {2, false, 1, -3.0e9f, -2147483647 - 1}, {2, false, 1, -7.9f, -7}, {2, false, 1, 1.0e20f, 2147483647},
        {3, true, 2, 1.0f, 16000},      {3, true, 0, 1.0f, 0},            {2, true, 4, 1.0f, 500000},
        {2, true, 4, -4.0f, -2000000},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        SHOTREC sr = record(1, 1);
        sr.TRACES(1, 1) = c.value;
        sr.TRACEMAX[0] = c.trace_max;
        const std::string path = out_path();
        ASSERT_EQ(write(sr, path, c.format, true, true, false, c.peak), 0);
        EXPECT_EQ(at(read_file_bytes(path), 3841, c.format == 3 ? 2 : 4), c.written);
    }
}

// Peak scaling gives every trace the factor that brings the record's peak to
// the format's, so the traces keep their amplitudes relative to each other.
TEST_F(SegyWriter, PeakScalingIsOneFactorForTheRecord) {
    for (int format : {2, 3}) {
        SCOPED_TRACE(format);
        // Peaks of 1000, 2000 and 4000: the record's peak 4000 becomes 32000
        // (or 2000000) and the others keep their halves and quarters.
        SHOTREC sr = record(2, 3);
        const float size[3] = {1.0f, 2.0f, 4.0f};
        for (int j = 1; j <= 3; ++j) {
            sr.TRACES(1, j) = 1000.0f * size[j - 1];
            sr.TRACES(2, j) = -500.0f * size[j - 1];
            sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = 1000.0f * size[j - 1];
        }
        const std::string path = out_path();
        ASSERT_EQ(write(sr, path, format, true, true, false, true), 0);
        const std::string f = read_file_bytes(path);
        const int b = format == 3 ? 2 : 4;
        const std::int64_t quarter = format == 3 ? 8000 : 500000;
        for (int j = 1; j <= 3; ++j) {
            const std::size_t first = 3600 + static_cast<std::size_t>(j - 1) * (240 + 2 * b) + 241;
            const auto m = static_cast<std::int64_t>(size[j - 1]);
            EXPECT_EQ(at(f, first, b), quarter * m) << "trace " << j;
            EXPECT_EQ(at(f, first + static_cast<std::size_t>(b), b), -quarter * m / 2) << "trace " << j;
        }
    }
}

// The measurement system (binary bytes 55-56) is the unit of the record's
// positions: 2 for feet, else 1; a kept header keeps its own for a record
// whose unit text names neither.
TEST_F(SegyWriter, MeasurementSystemIsTheRecordsUnit) {
    struct Case {
        bool kept;
        const char* units;
        int system;
    };
    for (const Case& c : {Case{false, "m", 1}, Case{false, "ft", 2}, Case{false, "FEET", 2}, Case{false, "", 1},
                          Case{true, "METE", 1}, Case{true, "ft", 2}, Case{true, "", 2}}) {
        SCOPED_TRACE(testing::Message() << (c.kept ? "kept header, " : "built header, ") << '"' << c.units << '"');
        SHOTREC sr = record(4, 2);
        sr.UNITS = c.units;
        if (c.kept) {
            sr.LSEGYHDR = true;
            sr.SEGYBIN.fill(0);
            sr.SEGYBIN[54] = 2;  // the file said feet (little-endian in memory)
            for (std::size_t i = 0; i < 2; ++i) sr.SEGYTRHEAD[i].fill(0);
        }
        const std::string path = out_path();
        ASSERT_EQ(write(sr, path, 5), 0);
        EXPECT_EQ(at(read_file_bytes(path), 3255, 2), c.system);
    }
}

TEST_F(SegyWriter, RecordsRoundTripThroughTheReader) {
    struct RoundTrip {
        int format;
        bool big;
    };
    for (const RoundTrip c : {RoundTrip{1, true}, RoundTrip{2, true}, RoundTrip{2, false}, RoundTrip{3, true},
                              RoundTrip{3, false}, RoundTrip{5, true}, RoundTrip{5, false}}) {
        SCOPED_TRACE(testing::Message() << c.format << (c.big ? " big" : " little"));
        SHOTREC sr = record(40, 12, 1, 0.25f);
        sr.ISHOT = 9;
        sr.SHOTX = -10.5f;
        sr.SHOTY = 2.25f;
        sr.SHOTELEV = 312.75f;
        sr.SHOTDEPTH = 1.25f;
        sr.UPHOLE = 3.125f;
        sr.DELAY = -4.0f;
        for (int j = 1; j <= 13; ++j) {
            const std::size_t i = static_cast<std::size_t>(j - 1);
            for (int s = 1; s <= 40; ++s)
                sr.TRACES(s, j) = c.format == 2 || c.format == 3 ? (s - 20) * 1000 + j : (s - 20) * 1.5f + j / 64.0f;
            sr.GEOLOC[i] = 2.5f * j;
            sr.GEOLOCY[i] = -1.25f;
            sr.GEOELE[i] = 300.0f + j;
            sr.GOFF[i] = 2.5f * j + 10.5f;
            sr.SHOTLOCX[i] = -10.5f;
            sr.SHOTLOCY[i] = 2.25f;
            sr.IBPICK[i] = j % 4 == 0 ? 0 : j + 3;
            sr.LDEADTR[i] = j == 5;
            sr.IVSTACK[i] = j;
            sr.IFXGAIN[i] = 12;
            sr.IHICUT[i] = 500;
            sr.ILOCUT[i] = 4;
            sr.INOTCH[i] = 60;
            sr.IYEAR[i] = 2023;
            sr.IDAY[i] = 45;
            sr.IHOUR[i] = 10;
            sr.IMINUTE[i] = 11;
            sr.ISECOND[i] = 12;
            sr.ITBASE[i] = 2;
            sr.IRCVSTATION[i] = 100 + j;
            sr.TOTSTATIC[i] = 7.0f;
        }
        const std::string path = out_path();
        ASSERT_EQ(write(sr, path, c.format, c.big, c.big), 0);
        SHOTREC back;
        ASSERT_EQ(read(back, path), 0);
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(back.NTRACE, 12);
        ASSERT_EQ(back.NAUX, 1);
        ASSERT_EQ(back.NSAMP, 40);
        EXPECT_FLOAT_EQ(back.DT, 0.25f);
        EXPECT_EQ(back.ISHOT, 9);
        EXPECT_FLOAT_EQ(back.SHOTX, -10.5f);
        EXPECT_FLOAT_EQ(back.SHOTY, 2.25f);
        EXPECT_FLOAT_EQ(back.SHOTELEV, 312.75f);
        EXPECT_FLOAT_EQ(back.SHOTDEPTH, 1.25f);
        EXPECT_FLOAT_EQ(back.UPHOLE, 3.125f);
        EXPECT_FLOAT_EQ(back.DELAY, -4.0f);
        EXPECT_TRUE(back.LPICKS);
        EXPECT_EQ(back.FSTEXT[0], "14/02/2023");
        for (int j = 1; j <= 13; ++j) {
            const std::size_t i = static_cast<std::size_t>(j - 1);
            for (int s = 1; s <= 40; ++s) ASSERT_EQ(back.TRACES(s, j), sr.TRACES(s, j)) << j << " " << s;
            EXPECT_FLOAT_EQ(back.GEOLOC[i], sr.GEOLOC[i]);
            EXPECT_FLOAT_EQ(back.GEOLOCY[i], sr.GEOLOCY[i]);
            EXPECT_FLOAT_EQ(back.GEOELE[i], sr.GEOELE[i]);
            EXPECT_FLOAT_EQ(back.GOFF[i], sr.GOFF[i]);
            EXPECT_FLOAT_EQ(back.SHOTLOCX[i], sr.SHOTLOCX[i]);
            EXPECT_FLOAT_EQ(back.SHOTLOCY[i], sr.SHOTLOCY[i]);
            EXPECT_EQ(back.IBPICK[i], sr.IBPICK[i]);
            EXPECT_EQ(back.LDEADTR[i], sr.LDEADTR[i]);
            EXPECT_EQ(back.IVSTACK[i], sr.IVSTACK[i]);
            EXPECT_EQ(back.IFXGAIN[i], sr.IFXGAIN[i]);
            EXPECT_EQ(back.IHICUT[i], sr.IHICUT[i]);
            EXPECT_EQ(back.ILOCUT[i], sr.ILOCUT[i]);
            EXPECT_EQ(back.INOTCH[i], sr.INOTCH[i]);
            EXPECT_EQ(back.IYEAR[i], sr.IYEAR[i]);
            EXPECT_EQ(back.IDAY[i], sr.IDAY[i]);
            EXPECT_EQ(back.IHOUR[i], sr.IHOUR[i]);
            EXPECT_EQ(back.IMINUTE[i], sr.IMINUTE[i]);
            EXPECT_EQ(back.ISECOND[i], sr.ISECOND[i]);
            EXPECT_EQ(back.ITBASE[i], sr.ITBASE[i]);
            EXPECT_EQ(back.IRCVSTATION[i], sr.IRCVSTATION[i]);
            EXPECT_EQ(back.ISRCSTATION[i], 9);  // the field record number holds the shot
            EXPECT_FLOAT_EQ(back.TOTSTATIC[i], 7.0f);
        }
    }
}

TEST_F(SegyWriter, WritesBackTheHeadersOfARecordReadFromSegy) {
    SegyBuilder f(3, true, 12, 6);
    f.bin32(5, 4411);         // line number
    f.binary[300] = 1;        // revision 1.0 (byte 301)
    f.binary[380] = 0x5A;     // an unassigned byte
    f.all32(181, 5550000);    // CDP X, not modelled
    f.all16(71, -10);
    for (int j = 1; j <= 6; ++j) f.tr32(j, 81, 130 * j);
    f.tr32(2, 233, 4);
    f.tr_text(2, 237, "BRAK");
    const std::string in = f.write("in.sgy");
    SHOTREC sr;
    ASSERT_EQ(read(sr, in), 0);
    ASSERT_TRUE(sr.LSEGYHDR);
    sr.IBPICK[1] = 9;
    sr.IBPICK[4] = 3;
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 3, true, true), 0);
    const std::string a = read_file_bytes(in);
    const std::string b = read_file_bytes(path);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b.substr(0, 3600), a.substr(0, 3600));
    for (int j = 0; j < 6; ++j) {
        const std::size_t t = 3600 + static_cast<std::size_t>(j) * (240 + 24);
        EXPECT_EQ(b.substr(t, 232), a.substr(t, 232)) << "trace " << j + 1;
        EXPECT_EQ(b.substr(t + 240, 24), a.substr(t + 240, 24)) << "samples " << j + 1;
        EXPECT_EQ(b.substr(t + 236, 4), "BRAK");
    }
    EXPECT_EQ(at(b, 3600 + 264 + 233, 4), 9);
    EXPECT_EQ(at(b, 3600 + 4 * 264 + 233, 4), 3);
    EXPECT_EQ(at(b, 3600 + 233, 4), 0);

    // With traces dropped from the record the kept header states what is
    // written, so the file reads back whole.
    sr.NTRACE = 4;
    ASSERT_EQ(write(sr, path, 3, true, true), 0);
    EXPECT_EQ(at(read_file_bytes(path), 3213, 2), 4);
    SHOTREC back;
    ASSERT_EQ(read(back, path), 0);
    EXPECT_EQ(back.NTRACE, 4);
    EXPECT_EQ(back.IBPICK[1], 9);

    // A record that claims kept headers but holds no trace headers gets
    // built ones, and the claim is dropped.
    sr.SEGYTRHEAD.clear();
    ASSERT_EQ(write(sr, path, 3, true, true), 0);
    EXPECT_FALSE(sr.LSEGYHDR);
    const std::string c = read_file_bytes(path);
    EXPECT_EQ(c.substr(0, 3200), a.substr(0, 3200));
    EXPECT_EQ(at(c, 3600 + 181, 4), 0);
    EXPECT_EQ(at(c, 3600 + 71, 2), -100);
}

// A kept header written in ASCII whose last card says EBCDIC (as the
// program's own EBCDIC files end) ends as an ASCII header does; written in
// EBCDIC it keeps the card, and any other text of card 40 is the file's own.
TEST_F(SegyWriter, AKeptHeaderInAsciiDoesNotEndSayingEbcdic) {
    struct Case {
        const char* card40;
        bool ebcdic;
        const char* written;
    };
    for (const Case& c : {Case{"C40 END EBCDIC", false, "C40 END TEXTUAL HEADER"},
                          Case{"C40 END EBCDIC", true, "C40 END EBCDIC"},
                          Case{"C40 END TEXTUAL HEADER", true, "C40 END TEXTUAL HEADER"},
                          Case{"C40 END EBCDIC HEADER OF LINE 7", false, "C40 END EBCDIC HEADER OF LINE 7"}}) {
        SCOPED_TRACE(testing::Message() << c.card40 << (c.ebcdic ? " in EBCDIC" : " in ASCII"));
        SegyBuilder b(5, true, 4, 2);
        b.cards[39] = padded(c.card40);
        SHOTREC sr;
        ASSERT_EQ(read(sr, b.write("in.sgy")), 0);
        const std::string path = out_path();
        ASSERT_EQ(write(sr, path, 5, c.ebcdic), 0);
        std::string text = read_file_bytes(path).substr(0, 3200);
        if (c.ebcdic) ECD2ASC(text, 3200);
        EXPECT_EQ(text.substr(39 * 80), padded(c.written));
        EXPECT_EQ(text.substr(0, 80), padded("C 1 CARD 1"));
    }
}

// A record read with its trace headers and then changed (a shot moved, a
// geophone, the source elevation, the delay and uphole time) is written with
// its kept headers brought up to date under their own scalars, and reads
// back as it is held; every byte the record does not hold stays as read. The
// values the record holds once for all traces (source elevation and depth,
// uphole time, delay) go into every trace only when they changed: traces of
// sources at elevations of their own keep them otherwise.
TEST_F(SegyWriter, KeptHeadersFollowTheRecordUnderTheirOwnScalars) {
    SegyBuilder f(5, true, 6, 4);
    f.all16(71, -10);   // coordinates and offsets in tenths
    f.all16(69, 10);    // elevations in tens
    for (int j = 1; j <= 4; ++j) {
        f.tr32(j, 81, 40 * j);          // geophone at 4 j m
        f.tr32(j, 73, -200);            // source at -20 m
        f.tr32(j, 37, 40 * j + 200);    // offset 4 j + 20 m
        f.tr32(j, 41, 10 + j);          // geophone elevation 100 + 10 j
        f.tr32(j, 45, 9 + j);           // source elevations 100, 110, 120, 130
        f.tr32(j, 49, 1);               // source depth 10 m
        f.tr32(j, 181, 5550000 + j);    // CDP X, not held by the record
        f.tr16(j, 95, 2500);            // uphole 2.5 ms
        f.tr16(j, 109, -5);             // delay -5 ms
    }
    const std::string in = f.write("in.sgy");
    const std::string a = read_file_bytes(in);
    SHOTREC sr;
    ASSERT_EQ(read(sr, in), 0);
    ASSERT_TRUE(sr.LSEGYHDR);
    EXPECT_EQ(sr.SHOTELEV, 130.0f);  // the last trace's
    const std::string path = out_path();
    constexpr std::size_t kTrace = 240 + 6 * 4;
    auto header = [](const std::string& file, int j) { return file.substr(3600 + (j - 1) * kTrace, 232); };

    // As read: every header as it was, the differing source elevations too.
    ASSERT_EQ(write(sr, path, 5), 0);
    std::string b = read_file_bytes(path);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(header(b, j), header(a, j)) << "trace " << j;

    // Changed: the shot to -12.5 m, geophone 2 to 9.5 m with its offset, the
    // source 10 m lower, a 12.5 ms delay (whole milliseconds) and 3.25 ms
    // uphole time.
    for (float& x : sr.SHOTLOCX) x = -12.5f;
    sr.SHOTX = -12.5f;
    sr.GEOLOC[1] = 9.5f;
    sr.GOFF[1] = 22.0f;
    sr.SHOTELEV = 120.0f;
    sr.DELAY = 12.5f;
    sr.UPHOLE = 3.25f;
    ASSERT_EQ(write(sr, path, 5), 0);
    // The delay, which the header holds in whole milliseconds, was asked
    // about first (and the fixture's answer is Yes).
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("The delay of 12.500 ms will be written as 13 ms:", 0), 0u) << questions[0];
    b = read_file_bytes(path);
    struct Field {
        int byte, bytes;
    };
    const Field changed[] = {{37, 4}, {45, 4}, {73, 4}, {81, 4}, {95, 2}, {109, 2}};
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(testing::Message() << "trace " << j);
        const std::size_t t = 3600 + static_cast<std::size_t>(j - 1) * kTrace;
        EXPECT_EQ(at(b, t + 37, 4), j == 2 ? 220 : 40 * j + 200);
        EXPECT_EQ(at(b, t + 45, 4), 12);
        EXPECT_EQ(at(b, t + 73, 4), -125);
        EXPECT_EQ(at(b, t + 81, 4), j == 2 ? 95 : 40 * j);
        EXPECT_EQ(at(b, t + 95, 2), 3250);
        EXPECT_EQ(at(b, t + 109, 2), 13);
        std::string kept = header(b, j), was = header(a, j);
        for (const Field& c : changed) {
            kept.replace(static_cast<std::size_t>(c.byte - 1), static_cast<std::size_t>(c.bytes), std::string(c.bytes, 0));
            was.replace(static_cast<std::size_t>(c.byte - 1), static_cast<std::size_t>(c.bytes), std::string(c.bytes, 0));
        }
        EXPECT_EQ(kept, was);
    }
    SHOTREC back;
    ASSERT_EQ(read(back, path), 0);
    EXPECT_EQ(back.SHOTX, -12.5f);
    EXPECT_EQ(back.GEOLOC[1], 9.5f);
    EXPECT_EQ(back.GOFF[1], 22.0f);
    EXPECT_EQ(back.SHOTELEV, 120.0f);
    EXPECT_EQ(back.DELAY, 13.0f);
    EXPECT_EQ(back.UPHOLE, 3.25f);
    EXPECT_EQ(back.GEOLOC[2], 12.0f);

    // A file without positions, which the reader numbers 1 to n, keeps its
    // group coordinates while the numbering stands; once a geophone moved,
    // every trace's position is written, so the file reads back as held.
    SegyBuilder g(5, true, 6, 3);
    g.all16(71, -10);
    const std::string unplaced = g.write("unplaced.sgy");
    SHOTREC u;
    ASSERT_EQ(read(u, unplaced), 0);
    ASSERT_EQ(u.GEOLOC[2], 3.0f);
    ASSERT_EQ(write(u, path, 5), 0);
    b = read_file_bytes(path);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(at(b, 3600 + (j - 1) * kTrace + 81, 4), 0) << "trace " << j;
    u.GEOLOC[1] = 2.5f;
    ASSERT_EQ(write(u, path, 5), 0);
    b = read_file_bytes(path);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(at(b, 3600 + (j - 1) * kTrace + 81, 4), j == 2 ? 25 : 10 * j) << "trace " << j;
    SHOTREC v;
    ASSERT_EQ(read(v, path), 0);
    EXPECT_EQ(v.GEOLOC, (std::vector<float>{1.0f, 2.5f, 3.0f}));
}

// A kept header's scalars change only on the traces and in the group where
// a value the record now holds needs another one: each value written reads
// back as the record holds it, and every value the record did not change
// stays exactly what it was. A value that no scalar holds together with the
// trace's other values is refused, naming it, before a file is made.
TEST_F(SegyWriter, KeptScalarsChangeOnlyWhereAValueNeedsIt) {
    constexpr int kTraces = 3, kNs = 6;
    constexpr std::size_t kTrace = 240 + 4 * kNs;
    // Metres as the integer a header holds under scalar s.
    auto raw = [](double metres, int s) {
        return std::llround(s < 0 ? metres * -s : s > 0 ? metres / s : metres);
    };
    struct Case {
        int scalar;        // the file's, in bytes 69-72 of every trace
        const char* what;  // the edit
        void (*edit)(SHOTREC&);
        int coordinates[kTraces];  // the scalars written (0: refused)
        int elevations[kTraces];
        const char* refusal;
    };
    const Case cases[] = {
        {1, "none", [](SHOTREC&) {}, {1, 1, 1}, {1, 1, 1}, nullptr},
        {1, "the source to -7.25 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = -7.25f; },
         {-100, -100, -100}, {1, 1, 1}, nullptr},
        {10, "the source to -7.25 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = -7.25f; },
         {-100, -100, -100}, {10, 10, 10}, nullptr},
        {-100, "the source to -7.25 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = -7.25f; },
         {-100, -100, -100}, {-100, -100, -100}, nullptr},
        {-1000, "the source to -7.25 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = -7.25f; },
         {-1000, -1000, -1000}, {-1000, -1000, -1000}, nullptr},
        {1, "the source to 30000000 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = 3.0e7f; },
         {1, 1, 1}, {1, 1, 1}, nullptr},
        {-1000, "the source to 30000000 m", [](SHOTREC& sr) { for (float& v : sr.SHOTLOCX) v = 3.0e7f; },
         {10, 10, 10}, {-1000, -1000, -1000}, nullptr},
        {10, "geophone 2 to 100.25 m elevation", [](SHOTREC& sr) { sr.GEOELE[1] = 100.25f; },
         {10, 10, 10}, {10, -100, 10}, nullptr},
        {-100, "geophone 3 to 1e15 m", [](SHOTREC& sr) { sr.GEOLOC[2] = 1.0e15f; }, {}, {},
         "SEGYOUT - TRACE 3: RECEIVER X 0.100000E+16 CANNOT BE WRITTEN: NO SCALAR IN TRACE BYTES 71-72 HOLDS IT AND "
         "THE TRACE'S OTHER COORDINATES IN 32 BITS"},
        {-100, "the source elevation to 3e9 m", [](SHOTREC& sr) { sr.SHOTELEV = 3.0e9f; }, {-100, -100, -100},
         {10, 10, 10}, nullptr},
        {-100, "the source elevation to 3e12 m", [](SHOTREC& sr) { sr.SHOTELEV = 3.0e12f; }, {}, {},
         "SEGYOUT - TRACE 1: SOURCE ELEVATION 0.300000E+13 CANNOT BE WRITTEN: NO SCALAR IN TRACE BYTES 69-70 "
         "HOLDS IT AND THE TRACE'S OTHER ELEVATIONS AND DEPTHS IN 32 BITS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scalar " << c.scalar << ", " << c.what);
        // Geophones every 10 m from 0 at elevations 100 + 10 j, the source
        // at -20 m, y 50 m, elevation 100 m, depth 10 m; CDP coordinates.
        SegyBuilder f(5, true, kNs, kTraces);
        f.all16(69, c.scalar);
        f.all16(71, c.scalar);
        for (int j = 1; j <= kTraces; ++j) {
            f.tr32(j, 37, raw(10.0 * (j - 1) + 20.0, c.scalar));
            f.tr32(j, 41, raw(100.0 + 10.0 * j, c.scalar));
            f.tr32(j, 45, raw(100.0, c.scalar));
            f.tr32(j, 49, raw(10.0, c.scalar));
            f.tr32(j, 73, raw(-20.0, c.scalar));
            f.tr32(j, 77, raw(50.0, c.scalar));
            f.tr32(j, 81, raw(10.0 * (j - 1), c.scalar));
            f.tr32(j, 181, raw(5000.0 + 10.0 * j, c.scalar));
            f.tr32(j, 185, raw(6000.0 + 10.0 * j, c.scalar));
        }
        const std::string in = f.write("in.sgy");
        const std::string a = read_file_bytes(in);
        SHOTREC sr;
        ASSERT_EQ(read(sr, in), 0);
        c.edit(sr);
        const SHOTREC shown = sr;
        const std::string path = out_path();
        messages.clear();
        int status = 99;
        tv::save_segy_traces(sr, path, status);
        if (c.refusal != nullptr) {
            EXPECT_EQ(status, -1);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), c.refusal);
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path()));
            continue;
        }
        ASSERT_EQ(status, 0);
        const std::string b = read_file_bytes(path);
        ASSERT_EQ(b.size(), a.size());
        SHOTREC back;
        ASSERT_EQ(read(back, path), 0);
        for (int j = 1; j <= kTraces; ++j) {
            SCOPED_TRACE(testing::Message() << "trace " << j);
            const std::size_t i = static_cast<std::size_t>(j - 1);
            const std::size_t t = 3600 + i * kTrace;
            const int sc = static_cast<int>(at(b, t + 71, 2)), se = static_cast<int>(at(b, t + 69, 2));
            EXPECT_EQ(sc, c.coordinates[i]);
            EXPECT_EQ(se, c.elevations[i]);
            // What the record holds reads back as it is ...
            EXPECT_EQ(back.SHOTLOCX[i], shown.SHOTLOCX[i]);
            EXPECT_EQ(back.GEOLOC[i], shown.GEOLOC[i]);
            EXPECT_EQ(back.GEOELE[i], shown.GEOELE[i]);
            EXPECT_EQ(back.GOFF[i], shown.GOFF[i]);
            // ... and what it does not hold is the file's value exactly.
            for (int byte : {181, 185}) {
                const int was = static_cast<int>(at(a, t + 71, 2));
                EXPECT_EQ(tv::test::segy_scaled(at(b, t + byte, 4), sc), tv::test::segy_scaled(at(a, t + byte, 4), was))
                    << "byte " << byte;
            }
            // A group whose scalar stayed keeps its bytes where nothing changed.
            if (sc == c.scalar && shown.SHOTLOCX[i] == -20.0f) {
                EXPECT_EQ(b.substr(t + 72, 16), a.substr(t + 72, 16));
            }
            if (se == c.scalar) {
                EXPECT_EQ(b.substr(t + 44, 8), a.substr(t + 44, 8)) << "source elevation and depth";
            }
            EXPECT_EQ(b.substr(t + 88, 180 - 88), a.substr(t + 88, 180 - 88)) << "bytes 89-180";
            EXPECT_EQ(b.substr(t + 188, 232 - 188), a.substr(t + 188, 232 - 188)) << "bytes 189-232";
            EXPECT_EQ(b.substr(t, 36), a.substr(t, 36)) << "bytes 1-36";
        }
        EXPECT_EQ(b.substr(0, 3600), a.substr(0, 3600));
        EXPECT_EQ(back.SHOTELEV, shown.SHOTELEV);
        EXPECT_EQ(back.SHOTDEPTH, shown.SHOTDEPTH);
        EXPECT_EQ(back.SHOTY, shown.SHOTY);
    }
}

TEST_F(SegyWriter, MoreThan32767SamplesGoToTheFourByteCounts) {
    for (bool big : {true, false}) {
        SCOPED_TRACE(big);
        SHOTREC sr = record(40'000, 2);
        const std::string path = out_path();
        start_byte_questions = 0;
        ASSERT_EQ(write(sr, path, 3, false, big), 0);
        EXPECT_EQ(start_byte_questions, 1);
        const std::string f = read_file_bytes(path);
        EXPECT_EQ(at(f, 3221, 2, big), 0);
        EXPECT_EQ(at(f, 3223, 2, big), 0);
        EXPECT_EQ(at(f, 3263, 4, big), 40'000);
        EXPECT_EQ(at(f, 3600 + 115, 2, big), 0);
        EXPECT_EQ(at(f, 3600 + 197, 4, big), 40'000);
        EXPECT_EQ(at(f, 3600 + 80240 + 197, 4, big), 40'000);
        EXPECT_NE(f.substr(0, 3200).find("SAMPLES/TRACE     0"), std::string::npos);
        SHOTREC back;
        ASSERT_EQ(read(back, path), 0);
        EXPECT_EQ(back.NSAMP, 40'000);
        EXPECT_EQ(back.NTRACE, 2);
        EXPECT_EQ(back.TRACES(40'000, 2), 2.0f + 40'000 / 1024);  // truncated to 16-bit integers
    }

    // Start bytes moved by the dialog are used by both sides.
    SHOTREC sr = record(33000, 1);
    SEGYNSBYTES = SEGYSTARTBYTES{101, 301};
    const std::string path = out_path();
    ASSERT_EQ(write(sr, path, 5), 0);
    const std::string f = read_file_bytes(path);
    EXPECT_EQ(at(f, 3200 + 301, 4), 33000);
    EXPECT_EQ(at(f, 3600 + 101, 4), 33000);
    SHOTREC back;
    ASSERT_EQ(read(back, path), 0);
    EXPECT_EQ(back.NSAMP, 33000);
}

// ---------------------------------------------------------------- refusals

TEST_F(SegyWriter, RefusesBeforeCreatingAnything) {
    struct Refusal {
        const char* what;
        int format;
        float dt;
        const char* message;
    };
    const Refusal cases[] = {
        {"format 4", 4, 0.5f, "ILLEGAL FORMAT IN SEGYOUT:     4"},
        {"format 0", 0, 0.5f, "ILLEGAL FORMAT IN SEGYOUT:     0"},
        {"interval beyond 65.535 ms", 1, 65.536f, "SEGYOUT - SAMPLE INTERVAL MUST LIE BETWEEN 0.001 AND 65.535 MS:    65.536"},
        {"no interval", 1, 0.0f, "SEGYOUT - SAMPLE INTERVAL MUST LIE BETWEEN 0.001 AND 65.535 MS:     0.000"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = record(5, 150, 0, c.dt);
        messages.clear();
        const std::string path = out_path();
        EXPECT_EQ(write(sr, path, c.format), -1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    SHOTREC longest = record(5, 1, 0, 65.535f);
    const std::string path = out_path();
    EXPECT_EQ(write(longest, path, 1), 0);
    EXPECT_EQ(at(read_file_bytes(path), 3217, 2, true, false), 65535);

    // A record without arrays, and start bytes outside the headers.
    SHOTREC empty;
    empty.NTRACE = 3;
    empty.NSAMP = 4;
    empty.DT = 1.0f;
    EXPECT_EQ(write(empty, out_path(), 1), -1);
    EXPECT_EQ(messages.back(), "SEGYOUT - SHOT RECORD HOLDS FEWER TRACES OR SAMPLES THAN ITS COUNTS");
    SHOTREC big = record(40'000, 1);
    SEGYNSBYTES.ITRACEBYTE = 238;
    EXPECT_EQ(write(big, out_path(), 1), -1);
    EXPECT_EQ(messages.back(), "INVALID START BYTE OF 4-BYTE SAMPLE COUNT:   238");
    SEGYNSBYTES = SEGYSTARTBYTES{};
    start_bytes_status = -1;
    const std::string cancelled = out_path();
    EXPECT_EQ(write(big, cancelled, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(cancelled));
}

// The delay (whole milliseconds) and the uphole time (microseconds) go into
// signed 16-bit fields: a time they cannot hold once rounded is refused with
// its value named, before anything is written (a previous file of the name
// stays), whether the headers are built or kept; the limits themselves are
// written.
TEST_F(SegyWriter, RefusesATimeItsSixteenBitFieldCannotHold) {
    struct Time {
        const char* what;
        bool kept;
        float delay, uphole;
        const char* message;  // nullptr: written, with these fields
        std::int64_t delay_field = 0, uphole_field = 0;
    };
    const Time cases[] = {
        {"delay 40000 ms", false, 40000.0f, 0.0f, "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: 40000.000"},
        {"delay -40000 ms", false, -40000.0f, 0.0f, "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: -40000.000"},
        {"delay 40000 ms, kept headers", true, 40000.0f, 0.0f,
         "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: 40000.000"},
        {"delay 32767.5 ms", true, 32767.5f, 0.0f, "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: 32767.500"},
        {"uphole 40 ms", false, 0.0f, 40.0f, "SEGYOUT - UPHOLE TIME MUST LIE BETWEEN -32.768 AND 32.767 MS: 40.000"},
        {"uphole 40 ms, kept headers", true, 0.0f, 40.0f,
         "SEGYOUT - UPHOLE TIME MUST LIE BETWEEN -32.768 AND 32.767 MS: 40.000"},
        {"delay 32767.4 ms", false, 32767.4f, 0.0f, nullptr, 32767, 0},
        {"delay -32768 ms, kept headers", true, -32768.0f, 32.767f, nullptr, -32768, 32767},
        {"uphole -32.768 ms", false, 0.0f, -32.768f, nullptr, 0, -32768},
    };
    for (const Time& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = record(4, 2);
        if (c.kept) {
            SegyBuilder b(5, true, 4, 2);
            ASSERT_EQ(read(sr, b.write("in.sgy")), 0);
            ASSERT_TRUE(sr.LSEGYHDR);
        }
        sr.DELAY = c.delay;
        sr.UPHOLE = c.uphole;
        const std::string path = out_path();
        std::ofstream(path, std::ios::binary) << "the previous file";
        messages.clear();
        if (c.message != nullptr) {
            EXPECT_EQ(write(sr, path, 5), -1);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_EQ(read_file_bytes(path), "the previous file");
            EXPECT_TRUE(only_target_in_folder(path));
        } else {
            EXPECT_EQ(write(sr, path, 5), 0);
            EXPECT_TRUE(messages.empty());
            const std::string f = read_file_bytes(path);
            for (std::size_t t : {std::size_t{3600}, std::size_t{3600 + 256}}) {
                EXPECT_EQ(at(f, t + 109, 2), c.delay_field);
                EXPECT_EQ(at(f, t + 95, 2), c.uphole_field);
            }
        }
    }
}

TEST_F(SegyWriter, AFailedOrCancelledWriteLeavesThePreviousFile) {
    const std::string path = out_path();
    std::ofstream(path, std::ios::binary) << "the previous file";
    SHOTREC sr = record(100, 150);

    tv::fail_writes_after(3600 + 20 * 640 + 240);  // trace 21's samples
    EXPECT_EQ(write(sr, path, 5), -1);
    tv::fail_writes_after(-1);
    EXPECT_EQ(messages.back(), "SEGYOUT - ERROR WRITING TRACE");
    EXPECT_EQ(read_file_bytes(path), "the previous file");
    EXPECT_TRUE(only_target_in_folder(path));

    tv::fail_writes_after(100);
    EXPECT_EQ(write(sr, path, 5), -1);
    tv::fail_writes_after(-1);
    EXPECT_EQ(messages.back(),
              "SEGYOUT - ERROR WRITING MAIN SEGY HEADER BLOCK Be sure existing file is not read-only");
    EXPECT_EQ(read_file_bytes(path), "the previous file");

    const int shown = progress_shown;
    cancel_on_polls = {40};
    EXPECT_EQ(write(sr, path, 5), -1);
    EXPECT_EQ(messages.back(), "OUTPUT TERMINATED BY USER");
    EXPECT_EQ(progress_shown, shown + 1);
    EXPECT_EQ(read_file_bytes(path), "the previous file");
    EXPECT_TRUE(only_target_in_folder(path));

    cancel_on_polls.clear();
    EXPECT_EQ(write(sr, path, 5), 0);
    EXPECT_EQ(read_file_bytes(path).size(), 3600u + 150 * 640);
    EXPECT_TRUE(only_target_in_folder(path));
}

TEST_F(SegyWriter, ReadOnlyTargetIsReported) {
    const std::string path = out_path();
    std::ofstream(path) << "kept";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    SHOTREC sr = record(4, 1);
    EXPECT_EQ(write(sr, path, 1), -1);
    EXPECT_EQ(messages.back(), "File \"" + path + "\" is Read-Only. Please change file attributes");
    EXPECT_EQ(read_file_bytes(path), "kept");

    // A file that cannot be made at all: the message, then the name and why.
    const std::string nowhere = tv::test::temp_dir() + "/no such folder/line.sgy";
    EXPECT_EQ(write(sr, nowhere, 1), -1);
    EXPECT_EQ(messages.back(), "SEGYOUT - ERROR OPENING SEGY OUTPUT FILE\r\n" + nowhere +
                                   "\r\nThe folder does not exist: " +
                                   std::filesystem::path(nowhere).parent_path().string());
}

TEST_F(SegyWriter, WritesOneFileOverSeveralCalls) {
    const std::string path = out_path();
    SHOTREC first = record(8, 3);
    SHOTREC second = record(8, 2);
    second.TRACES(1, 1) = -5.0f;
    int status = 99;
    SEGYOUT(first, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .close_file = false});
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(path));  // renamed into place when closed
    SEGYOUT(second, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .new_file = false,
             .close_file = false});
    ASSERT_EQ(status, 0);
    SHOTREC none;
    SEGYOUT(none, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .new_file = false});
    ASSERT_EQ(status, 0);
    const std::string f = read_file_bytes(path);
    ASSERT_EQ(f.size(), 3600u + 5 * (240 + 32));
    float v;
    std::memcpy(&v, f.data() + 3600 + 3 * 272 + 240, 4);
    EXPECT_EQ(v, -5.0f);

    // Going on without a file, or with another sample count, fails.
    SEGYOUT(second, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .new_file = false});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages.back(), "SEGYOUT - NO SEGY OUTPUT FILE IS OPEN");
    SEGYOUT(first, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .close_file = false});
    SHOTREC other = record(9, 1);
    SEGYOUT(other, path, status,
            {.format = 5, .ebcdic = false, .big_endian = false, .fixed_length = true,
             .new_file = false});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(read_file_bytes(path), f);
}

}  // namespace
