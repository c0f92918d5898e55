// SEG-Y files written by other programs: each reads with the right counts,
// interval, delay and samples (checked against a decoding of the file's own
// bytes), or is refused with its message and the record left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/segy.h"
#include "tests/common/trace_file_readers.h"
#include "tests/formats/segy_fixtures.h"

namespace {

using tv::test::get_be_le;
using tv::test::read_file_bytes;
using tv::test::kNoPositions;
using tv::test::of_file;

class SegyRealFiles : public tv::test::SegyTest {
  protected:
    void SetUp() override {
        SegyTest::SetUp();
        if (tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    }
    static std::string path(const char* name) { return tv::test::testdata_path(std::string("segy/") + name); }
};

// The value of the 4-byte big-endian IBM float at file offset o.
double ibm_at(const std::string& f, std::size_t o) {
    const auto w = static_cast<std::uint32_t>(
        get_be_le(reinterpret_cast<const std::uint8_t*>(f.data()) + o, 4, true, false));
    if ((w & 0x00FFFFFFu) == 0) return 0.0;
    const double fraction = (w & 0x00FFFFFFu) / 16777216.0;
    const double v = fraction * std::pow(16.0, static_cast<int>((w >> 24) & 0x7F) - 64);
    return w >> 31 ? -v : v;
}

struct Readable {
    const char* name;
    int ntr, naux, ns;
    float dt, delay;
    int traces_in_file;  // laid out in the file, samples of 4 bytes in IBM floats
    bool placed;         // the traces give no positions: the reader says where it placed them
};

TEST_F(SegyRealFiles, ReadWithTheirCountsIntervalsAndSamples) {
    const Readable files[] = {
        {"small.sgy", 25, 0, 50, 4.0f, 0.0f, 25, true},
        {"tiny.sgy", 6, 0, 4, 1.0f, 0.0f, 6, true},  // six one-trace records
        {"delay-scalar.sgy", 1, 0, 251, 4.0f, 10000.0f, 1, false},
    };
    for (const Readable& r : files) {
        SCOPED_TRACE(r.name);
        const std::string f = read_file_bytes(path(r.name));
        SHOTREC sr;
        prompts.clear();
        messages.clear();
        ASSERT_EQ(read(sr, path(r.name)), 0);
        EXPECT_EQ(messages, r.placed ? std::vector<std::string>{of_file(kNoPositions, path(r.name))}
                                      : std::vector<std::string>{});
        EXPECT_EQ(sr.NTRACE, r.ntr);
        EXPECT_EQ(sr.NAUX, r.naux);
        ASSERT_EQ(sr.NSAMP, r.ns);
        EXPECT_FLOAT_EQ(sr.DT, r.dt);
        EXPECT_FLOAT_EQ(sr.DELAY, r.delay);
        EXPECT_TRUE(sr.LSEGYHDR);
        const std::size_t trace_bytes = 240 + 4 * static_cast<std::size_t>(r.ns);
        for (int j = 1; j <= r.traces_in_file; ++j) {
            for (int s : {1, 2, r.ns}) {
                const std::size_t o = 3600 + (j - 1) * trace_bytes + 240 + 4 * static_cast<std::size_t>(s - 1);
                ASSERT_EQ(sr.TRACES(s, j), static_cast<float>(ibm_at(f, o))) << j << " " << s;
            }
        }
    }
}

TEST_F(SegyRealFiles, LongStopsWhereItsSecondTraceHasNoHeader) {
    // 60000 samples (above the signed 16-bit range) in one data and one
    // auxiliary trace; the samples run on where the second trace header
    // should stand, so the record ends after its first trace.
    const std::string f = read_file_bytes(path("long.sgy"));
    SHOTREC sr;
    EXPECT_EQ(read(sr, path("long.sgy")), -1);
    EXPECT_EQ(messages.back(), of_file("All traces must have same number of samples  60000 vs   1975", path("long.sgy")));
    ASSERT_EQ(sr.NSAMP, 60000);
    EXPECT_EQ(sr.NTRACE, 1);
    EXPECT_EQ(sr.NAUX, 0);
    EXPECT_FLOAT_EQ(sr.DT, 1.0f);
    for (int s : {1, 2, 60000}) EXPECT_EQ(sr.TRACES(s, 1), static_cast<float>(ibm_at(f, 3840 + 4 * (s - 1))));
}

TEST_F(SegyRealFiles, SmallHoldsItsNumberedSamples) {
    SHOTREC sr;
    ASSERT_EQ(read(sr, path("small.sgy")), 0);
    EXPECT_EQ(sr.SEGYTEXT[0].substr(0, 3), "C 1");
    for (int s = 1; s <= 5; ++s) EXPECT_NEAR(sr.TRACES(s, 1), 1.2 + 0.00001 * (s - 1), 2e-6) << s;
    EXPECT_NEAR(sr.TRACES(1, 2), 1.21, 2e-6);
    EXPECT_NEAR(sr.TRACES(1, 25), 5.24, 2e-6);
    EXPECT_NEAR(sr.TRACES(50, 25), 5.24049, 2e-6);
}

TEST_F(SegyRealFiles, TheSameDataInFourSampleFormatsReadsTheSame) {
    SHOTREC f3;
    answers = {};  // the trace count question is answered with its preset, from the file size
    ASSERT_EQ(read(f3, path("f3.sgy")), 0);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "NUMBER OF TRACES MUST BE POSITIVE:");
    ASSERT_EQ(f3.NTRACE, 414);
    ASSERT_EQ(f3.NSAMP, 75);  // its trace headers keep the 462 samples of the uncut original
    EXPECT_FLOAT_EQ(f3.DT, 4.0f);
    EXPECT_FLOAT_EQ(f3.DELAY, 4.0f);
    EXPECT_EQ(f3.TRACES(75, 414), -121.0f);
    for (const char* name : {"Format1msb.sgy", "Format2msb.sgy", "Format3msb.sgy", "Format5msb.sgy"}) {
        SCOPED_TRACE(name);
        SHOTREC sr;
        ASSERT_EQ(read(sr, path(name)), 0);
        ASSERT_EQ(sr.NTRACE, 414);
        ASSERT_EQ(sr.NSAMP, 75);
        EXPECT_EQ(sr.TRACES.storage(), f3.TRACES.storage());
        EXPECT_EQ(sr.GEOLOC, f3.GEOLOC);
    }
}

// small-lsb.sgy is small.sgy with every field little-endian: format code 1
// with IBM words in reversed byte order, told from IEEE floats by its words.
TEST_F(SegyRealFiles, LittleEndianCodeOneOfIbmWordsReadsAsTheBigEndianFile) {
    SHOTREC lsb, msb;
    ASSERT_EQ(read(lsb, path("small-lsb.sgy")), 0);
    ASSERT_EQ(read(msb, path("small.sgy")), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{of_file(kNoPositions, path("small-lsb.sgy")),
                                                  of_file(kNoPositions, path("small.sgy"))}));
    EXPECT_EQ(lsb.NTRACE, 25);
    EXPECT_EQ(lsb.NSAMP, 50);
    EXPECT_EQ(lsb.TRACES.storage(), msb.TRACES.storage());
    EXPECT_EQ(lsb.TRACEMAX, msb.TRACEMAX);
    EXPECT_EQ(lsb.AMPMAX, msb.AMPMAX);
    EXPECT_EQ(lsb.SEGYBIN[24], 1);
    EXPECT_TRUE(lsb.SEGYIBM);
    EXPECT_FALSE(lsb.SEGYBIGEND);
}

// The header declares 61 data and 61 auxiliary traces per record; the
// traces are the shots of field records 2, 3, 5 and 8, of 10, 12, 13 and 26
// traces: each shot is a record of its own, with no auxiliary trace, and
// that is said once however often the file is read.
TEST_F(SegyRealFiles, SeveralShotsAreReadAsTheirFieldRecords) {
    const std::string f = read_file_bytes(path("shot-gather.sgy"));
    constexpr std::size_t kTraceBytes = 240 + 4 * 25;
    ASSERT_EQ(f.size(), 3600 + 61 * kTraceBytes);
    SHOTREC counted;
    int records = 0, status = 99;
    SEGYIN(counted, path("shot-gather.sgy"), records, status, {.count_only = true});
    ASSERT_EQ(status, 0);
    EXPECT_EQ(records, 4);
    struct Shot {
        int field_record, traces, first_file_trace;
    };
    const Shot shots[] = {{2, 10, 1}, {3, 12, 11}, {5, 13, 23}, {8, 26, 36}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(testing::Message() << "record " << k);
        const Shot& want = shots[k - 1];
        SHOTREC sr;
        answers = {k};
        prompts.clear();
        ASSERT_EQ(read(sr, path("shot-gather.sgy")), 0);
        EXPECT_EQ(prompts, std::vector<std::string>{"Record sequence number to read (1:     4):"});
        ASSERT_EQ(sr.NTRACE, want.traces);
        EXPECT_EQ(sr.NAUX, 0);
        EXPECT_EQ(sr.ISRCSTATION[0], want.field_record);
        EXPECT_EQ(sr.ISRCSTATION[static_cast<std::size_t>(want.traces - 1)], want.field_record);
        for (int i = 1; i <= want.traces; ++i)
            for (int s : {1, 25}) {
                const std::size_t o = 3600 + (want.first_file_trace + i - 2) * kTraceBytes + 240 + 4 * (s - 1);
                ASSERT_EQ(sr.TRACES(s, i), static_cast<float>(ibm_at(f, o))) << i << " " << s;
            }
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 61 AND AUXILIARY TRACES PER RECORD "
                            "(BINARY HEADER BYTES 3215-3216) 61, BUT THE FIELD RECORD NUMBER (TRACE BYTES 9-12) CHANGES "
                            "AT TRACE 11: RECORDS OF 10, 12, 13 AND 26 TAKEN, NONE AUXILIARY\r\n\r\n" +
                                path("shot-gather.sgy"),
                            of_file(kNoPositions, path("shot-gather.sgy"))}));
}

TEST_F(SegyRealFiles, RefusedWithTheirMessages) {
    struct Refused {
        const char* name;
        const char* message;
    };
    const Refused files[] = {
        {"Format8msb.sgy", "ERROR READING MAIN SEGY HEADER BLOCK"},
        {"text.sgy", "ERROR READING SEGY TRACE HEADER\r\nThe file ends at byte 3600, before trace 1 of the file."},

    };
    for (const Refused& r : files) {
        SCOPED_TRACE(r.name);
        SHOTREC sr;
        sr.NTRACE = 3;
        sr.SRNAME = "KEPT";
        EXPECT_EQ(read(sr, path(r.name)), -1);
        EXPECT_EQ(messages.back(), of_file(r.message, path(r.name)));
        EXPECT_FALSE(sr.LARRAYS);
        EXPECT_EQ(sr.NTRACE, 3);
        EXPECT_EQ(sr.SRNAME, "KEPT");
    }
    EXPECT_EQ(messages.front(), of_file("INVALID DATA SAMPLE FORMAT CODE:     8", path("Format8msb.sgy")));
}

// broken.sgy: two extended textual headers, then traces of 4 samples that
// do not fill the file (segyio refuses it). The traces before its end are
// read after the extended headers, and where the file ends is said.
TEST_F(SegyRealFiles, BrokenIsReadUpToWhereItEndsAfterItsExtendedHeaders) {
    SHOTREC sr;
    EXPECT_EQ(read(sr, path("broken.sgy")), -1);
    EXPECT_EQ(messages, std::vector<std::string>{of_file("ERROR READING SEGY TRACE HEADER\r\nThe file ends at byte 10836, "
                                                         "inside the header of trace 4 of the file, which takes bytes "
                                                         "10769 to 11008. The traces follow 2 extended textual headers "
                                                         "(binary header bytes 3505-3506), from byte 10001.",
                                                         path("broken.sgy"))});
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(sr.NSAMP, 4);
    EXPECT_EQ(sr.SEGYEXTTEXT, read_file_bytes(path("broken.sgy")).substr(3600, 6400));
}

TEST_F(SegyRealFiles, SmallWrittenBackKeepsItsHeadersAndSamples) {
    SHOTREC sr;
    ASSERT_EQ(read(sr, path("small.sgy")), 0);
    const std::string out = tv::test::temp_dir() + "/small.sgy";
    int status = 99;
    SEGYOUT(sr, out, status, {.format = 1});
    ASSERT_EQ(status, 0);
    const std::string a = read_file_bytes(path("small.sgy"));
    const std::string b = read_file_bytes(out);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b.substr(3200, 400), a.substr(3200, 400));
    for (int j = 0; j < 25; ++j) {
        const std::size_t t = 3600 + static_cast<std::size_t>(j) * 440;
        EXPECT_EQ(b.substr(t, 232), a.substr(t, 232)) << j + 1;
        EXPECT_EQ(b.substr(t + 240, 200), a.substr(t + 240, 200)) << j + 1;
    }
    SHOTREC back;
    ASSERT_EQ(read(back, out), 0);
    EXPECT_EQ(back.TRACES.storage(), sr.TRACES.storage());
    EXPECT_EQ(back.SEGYTEXT, sr.SEGYTEXT);
}

// Every file the program reads, saved with no edit in its own layout, is
// the same file: its text, binary header, extended textual headers, trace
// headers and samples, but for the pick bytes 233-240 of each trace header.
// Each is also read back by segyio, field by field and sample by sample.
TEST_F(SegyRealFiles, EveryReadableFileSavedWithoutAnEditIsTheSameFile) {
    struct Unedited {
        const char* name;
        bool big;
        bool all_records = false;  // its records read as one
        int extended = 0;          // extended textual headers after the binary header
    };
    const Unedited files[] = {
        {"small.sgy", true},        {"small-lsb.sgy", false},   {"tiny.sgy", true},
        {"delay-scalar.sgy", true}, {"shot-gather.sgy", true, true}, {"f3.sgy", true},
        {"Format1msb.sgy", true},   {"Format2msb.sgy", true},   {"Format3msb.sgy", true},
        {"Format5msb.sgy", true},   {"multi-text.sgy", true, false, 4},
    };
    for (const Unedited& u : files) {
        SCOPED_TRACE(u.name);
        SHOTREC sr;
        answers = {};
        int record = 1, read_status = 99;
        SEGYIN(sr, path(u.name), record, read_status, {.all_records = u.all_records});
        ASSERT_EQ(read_status, 0);
        const std::string out = tv::test::temp_dir() + "/" + u.name;
        int status = 99;
        tv::save_segy_traces(sr, out, status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(questions.empty());
        std::string a = read_file_bytes(path(u.name));
        const std::string b = read_file_bytes(out);
        ASSERT_EQ(b.size(), a.size());
        const std::size_t data = 3600 + 3200 * static_cast<std::size_t>(u.extended);
        EXPECT_EQ(sr.SEGYEXTTEXT, a.substr(3600, data - 3600));
        const std::size_t trace_bytes = (a.size() - data) / static_cast<std::size_t>(sr.NTRACE + sr.NAUX);
        std::string a_nopick = a, b_nopick = b;
        for (std::size_t t = data; t < a.size(); t += trace_bytes) {
            a_nopick.replace(t + 232, 8, 8, '\0');
            b_nopick.replace(t + 232, 8, 8, '\0');
        }
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a_nopick[k] != b_nopick[k]) {
                ADD_FAILURE() << "byte " << k + 1 << " differs";
                break;
            }

        tv::test::SegyioFile was, back;
        std::string error;
        const std::string cut = tv::test::SegyBuilder::write_bytes(a, "original-" + std::string(u.name));
        ASSERT_TRUE(tv::test::read_with_segyio(cut, u.big, was, error)) << error;
        ASSERT_TRUE(tv::test::read_with_segyio(out, u.big, back, error)) << error;
        EXPECT_EQ(back.binary, was.binary);
        ASSERT_EQ(back.traces.size(), was.traces.size());
        for (std::size_t j = 0; j < was.traces.size(); ++j) {
            std::map<int, long long> fa = was.traces[j].fields, fb = back.traces[j].fields;
            fa.erase(233), fb.erase(233), fa.erase(237), fb.erase(237);
            EXPECT_EQ(fb, fa) << "trace " << j + 1;
            EXPECT_EQ(back.traces[j].samples, was.traces[j].samples) << "trace " << j + 1;
        }
    }
}

}  // namespace
