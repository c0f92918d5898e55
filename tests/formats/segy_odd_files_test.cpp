// SEG-Y files whose headers say more or less than they hold, and files in
// the layout another program writes (python3-segyio): each is counted and
// read as what it holds, or refused with a message that names the field,
// the trace or the byte where the file ends; never answered with another
// record than the one asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/segy.h"
#include "tests/common/trace_file_readers.h"
#include "tests/formats/segy_fixtures.h"

namespace {

using tv::test::of_file;
using tv::test::read_file_bytes;
using tv::test::SegyBuilder;

constexpr int kSamples = 200;
constexpr int kPerShot = 6;
constexpr std::size_t kTraceBytes = 240 + 4 * kSamples;  // 1040

// Two shots of six traces each, one record each: field records 101 and
// 102, sources at -10 m and 60 m, geophones every 5 m; IEEE floats, most
// significant byte first; sample s of file trace j is j + s / 1024.
SegyBuilder two_shots(int ntr = kPerShot, int na = 0, int traces = 2 * kPerShot) {
    SegyBuilder f(5, true, kSamples, ntr, na, 500, traces);
    for (int j = 1; j <= traces; ++j) {
        const bool first = j <= kPerShot;
        f.tr32(j, 9, first ? 101 : 102);
        f.tr16(j, 71, -100);
        f.tr32(j, 73, first ? -1000 : 6000);
        f.tr32(j, 81, 500 * ((j - 1) % kPerShot));
    }
    return f;
}

// The same traces as one shot: field record 101, source at -10 m.
SegyBuilder one_shot(int ntr, int na = 0, int traces = 2 * kPerShot) {
    SegyBuilder f = two_shots(ntr, na, traces);
    f.all32(9, 101);
    f.all32(73, -1000);
    return f;
}

std::string cut(const std::string& bytes, std::size_t size) { return bytes.substr(0, size); }

class SegyOddFiles : public tv::test::SegyTest {
  protected:
    // The records SEGYIN counts; of a file of fewer than two it reads the
    // one record: 1 when that is read, -1 when it is refused.
    int count(const std::string& path) {
        int record = 1, status = 99;
        SHOTREC sr;
        SEGYIN(sr, path, record, status, {.count_only = true});
        return status == 0 ? record : -1;
    }
};

// What reading record k gives: the status, the traces the record then
// holds (0: the record as it was, without arrays), the file trace its first
// trace is, and the last message ("" for none).
struct Read {
    int status;
    int traces;
    int first_file_trace;
    std::string message;
};

const std::string kBeyond = "SELECTED RECORD GREATER THAN NUMBER OF RECORDS";
const std::string kEof = "END OF FILE HAS BEEN REACHED WHILE READING TRACES\r\n";
const std::string kNoHeader = "ERROR READING SEGY TRACE HEADER\r\n";

// The table of damaged and odd files: each with the records it is counted
// as and every record read by number, one past the last included.
TEST_F(SegyOddFiles, EachRecordIsReadOrRefusedWithWhereTheFileEnds) {
    const std::string whole = two_shots().bytes();
    const std::size_t size = whole.size();  // 16080
    ASSERT_EQ(size, 3600 + 12 * kTraceBytes);
    struct Odd {
        const char* what;
        std::function<std::string()> file;
        int records;  // as counted; -1 where counting reads the one record and it is refused
        std::vector<Read> reads;  // records 1, 2, ...
    };
    const Odd files[] = {
        {"two whole records", [&] { return whole; }, 2,
         {{0, 6, 1, ""}, {0, 6, 7, ""}, {-1, 0, 0, kBeyond}}},
        {"one record", [] { return two_shots(kPerShot, 0, kPerShot).bytes(); }, 1,
         {{0, 6, 1, ""}, {-1, 0, 0, kBeyond}, {-1, 0, 0, kBeyond}}},
        {"cut 100 bytes inside the samples of the last trace", [&] { return cut(whole, size - 100); }, 2,
         {{0, 6, 1, ""},
          {-1, 5, 7,
           kEof + "The file ends at byte 15980, inside trace 12 of the file (trace 6 of record 2), whose 200 "
                  "samples of 4 bytes take bytes 15041 to 16080."},
          {-1, 0, 0, kBeyond}}},
        {"cut inside the header of trace 12", [&] { return cut(whole, 3600 + 11 * kTraceBytes + 100); }, 2,
         {{0, 6, 1, ""},
          {-1, 5, 7,
           kNoHeader + "The file ends at byte 15140, inside the header of trace 12 of the file (trace 6 of "
                       "record 2), which takes bytes 15041 to 15280."},
          {-1, 0, 0, kBeyond}}},
        {"cut inside the header of trace 7, record 2's first", [&] { return cut(whole, 3600 + 6 * kTraceBytes + 100); },
         2,
         {{0, 6, 1, ""},
          {-1, 0, 0,
           kNoHeader + "The file ends at byte 9940, inside the header of trace 7 of the file (trace 1 of record "
                       "2), which takes bytes 9841 to 10080."},
          {-1, 0, 0, kBeyond}}},
        {"no traces at all", [&] { return cut(whole, 3600); }, -1,
         {{-1, 0, 0, kBeyond}}},
        {"traces per record 0: the traces' field records and sources tell the shots",
         [] { return two_shots(0).bytes(); }, 2,
         {{0, 6, 1, ""}, {0, 6, 7, ""}, {-1, 0, 0, kBeyond}}},
        {"traces per record 0 with shots of 6 and 5 traces: the shots' records taken",
         [] { return two_shots(0, 0, 11).bytes(); }, 2,
         {{0, 6, 1,
           "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 0, BUT THE FIELD RECORD NUMBER (TRACE BYTES 9-12) "
           "AND SOURCE POSITION (TRACE BYTES 73-80) CHANGE AT TRACE 7: RECORDS OF 6 AND 5 TAKEN"},
          {0, 5, 7, ""},
          {-1, 0, 0, kBeyond}}},
        {"20 traces per record in a file of two shots of 6: the shots' records taken",
         [] { return two_shots(20).bytes(); }, 2,
         {{0, 6, 1,
           "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 20, BUT THE FIELD RECORD NUMBER (TRACE BYTES "
           "9-12) AND SOURCE POSITION (TRACE BYTES 73-80) CHANGE AT TRACE 7: RECORDS OF 6 TAKEN"},
          {0, 6, 7, ""},
          {-1, 0, 0, kBeyond}}},
        {"20 traces per record in a file of 12 traces of one shot", [] { return one_shot(20).bytes(); }, -1,
         {{-1, 12, 1,
           kNoHeader + "The file ends at byte 16080, before trace 13 of the file.\r\nDATA TRACES PER RECORD (BINARY "
                       "HEADER BYTES 3213-3214) 20: THE FILE HOLDS 12"},
          {-1, 0, 0, kBeyond}}},
        {"12 data and 12 auxiliary traces per record in a file of 12 of one shot",
         [] { return one_shot(12, 12).bytes(); }, 1,
         {{0, 12, 1,
           "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT 12: THE FILE HOLDS 12 "
           "TRACES, RECORDS OF THE DATA TRACES ALONE (12 PER RECORD)"},
          {-1, 0, 0, kBeyond}}},
        {"12 data and 12 auxiliary traces per record in a file of two shots of 6",
         [] { return two_shots(12, 12).bytes(); }, 2,
         {{0, 6, 1,
           "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 12 AND AUXILIARY TRACES PER RECORD (BINARY HEADER "
           "BYTES 3215-3216) 12, BUT THE FIELD RECORD NUMBER (TRACE BYTES 9-12) AND SOURCE POSITION (TRACE BYTES "
           "73-80) CHANGE AT TRACE 7: RECORDS OF 6 TAKEN, NONE AUXILIARY"},
          {0, 6, 7, ""},
          {-1, 0, 0, kBeyond}}},
        {"headers that claim 65535 samples where the file holds 4",
         [] {
             SegyBuilder f(5, true, 4, kPerShot, 0, 500, 25);
             f.bin16(21, kSamples);
             f.all16(115, 65535);
             return f.bytes();
         },
         -1,
         {{-1, 0, 0,
           kEof + "The file ends at byte 10000, inside trace 1 of the file, whose 65535 samples of 4 bytes (as "
                  "its header says, trace bytes 115-116) take bytes 3601 to 265980."},
          {-1, 0, 0, kBeyond}}},
    };
    for (const Odd& o : files) {
        SCOPED_TRACE(o.what);
        const std::string path = SegyBuilder::write_bytes(o.file());
        messages.clear();
        EXPECT_EQ(count(path), o.records);
        for (std::size_t k = 0; k < o.reads.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "record " << k + 1);
            const Read& want = o.reads[k];
            messages.clear();
            SHOTREC sr;
            sr.NTRACE = 99;
            int record = static_cast<int>(k) + 1, status = 99;
            SEGYIN(sr, path, record, status, {.given_record = true});
            EXPECT_EQ(status, want.status);
            EXPECT_EQ(messages.empty() ? std::string() : messages.back(),
                      want.message.empty() ? std::string() : of_file(want.message, path));
            if (want.traces == 0) {
                EXPECT_FALSE(sr.LARRAYS);
                EXPECT_EQ(sr.NTRACE, 99);
                continue;
            }
            ASSERT_EQ(sr.NTRACE, want.traces);
            for (int i = 1; i <= want.traces; ++i) {
                const int j = want.first_file_trace + i - 1;
                EXPECT_EQ(sr.TRACES(1, i), static_cast<float>(j + 1 / 1024.0)) << "trace " << i;
                EXPECT_EQ(sr.TRACES(kSamples, i), static_cast<float>(j + kSamples / 1024.0)) << "trace " << i;
            }
        }
    }
}

// A file without a count of traces per record offers the size of a record
// by its traces' own headers; the user's answer stands.
TEST_F(SegyOddFiles, ACountOf0OffersTheRecordsTheHeadersTell) {
    const std::string path = two_shots(0).write();
    int preset = -1;
    tv::SegyDialogs d;
    d.integer = [&](std::string_view prompt, int& value) {
        prompts.emplace_back(prompt);
        if (prompt == "NUMBER OF TRACES MUST BE POSITIVE:") preset = value;
        return 0;
    };
    tv::set_segy_dialogs(d);
    SHOTREC sr;
    int record = 1;
    ASSERT_EQ(read(sr, path, record), 0);
    EXPECT_EQ(preset, 6);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1], "Record sequence number to read (1:     2):");
    EXPECT_EQ(sr.NTRACE, 6);
    // One shot whose traces all lie at one source: all of the file.
    ASSERT_EQ(read(sr, two_shots(0, 0, kPerShot).write("one.sgy")), 0);
    EXPECT_EQ(preset, 6);
    EXPECT_EQ(sr.NTRACE, 6);
}

// Little-endian files of format code 1: IBM floats (as segyio writes them)
// are told from IEEE floats (as recorders write them) by their words.
TEST_F(SegyOddFiles, LittleEndianCodeOneIsReadAsWhatItsWordsAre) {
    // Real amplitudes: a decaying wavelet of thousands.
    auto amplitude = [](int j, int s) {
        return static_cast<float>(24000.0 * std::exp(-0.01 * s) * std::sin(0.3 * s + j) + 1000.0 * j);
    };
    constexpr int kTraces = 6, kNs = 120;
    struct Case {
        const char* what;
        int encoding;  // how the words are stored
        int nonzero;   // samples the words hold that are not 0
        bool ibm;      // read as IBM floats
        bool said;     // the reading taken is said
    };
    const Case cases[] = {
        {"IBM words, as segyio writes them", 1, kNs, true, false},
        {"IEEE words, as recorders write them", 5, kNs, false, false},
        {"IBM words, too few to tell", 1, 3, false, true},
        {"all zero", 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SegyBuilder f(1, false, kNs, kTraces);
        f.encoding = c.encoding;
        f.number_receivers();
        for (int j = 1; j <= kTraces; ++j)
            for (int s = 1; s <= kNs; ++s)
                f.sample(j, s) = j == 1 && s <= c.nonzero ? amplitude(j, s) : j > 1 && c.nonzero == kNs ? amplitude(j, s) : 0.0;
        messages.clear();
        SHOTREC sr;
        const std::string path = f.write();
        ASSERT_EQ(read(sr, path), 0);
        EXPECT_EQ(sr.SEGYIBM, c.ibm);
        EXPECT_EQ(messages.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_EQ(messages[0], "The samples of this little-endian file are read as IEEE floats: its sample format "
                                   "code 1 (binary header bytes 3225-3226) means IBM floats to some programs and IEEE "
                                   "floats to others, and its 3 nonzero samples fit both (as IEEE floats from 0 to "
                                   "895.043, as IBM floats from 0 to 24514.7): IEEE floats are taken, as recorders "
                                   "write them in little-endian files; too few samples lie next to a power of 16, "
                                   "where IBM floats would show.\r\n\r\n" + path);
        }
        for (int j = 1; j <= kTraces; ++j)
            for (int s = 1; s <= kNs; ++s) {
                const double v = f.sample(j, s);
                float want = static_cast<float>(v);
                if (c.encoding == 1 && !c.ibm) {
                    // IBM words taken as IEEE floats: not the amplitudes.
                    const std::uint32_t w = tv::test::ibm_word(v);
                    std::memcpy(&want, &w, 4);
                } else if (c.encoding == 1) {
                    const std::uint32_t w = tv::test::ibm_word(v);
                    want = static_cast<float>(std::ldexp(static_cast<double>(w & 0x00FFFFFFu), 4 * (static_cast<int>(w >> 24 & 0x7F) - 64) - 24) * (w >> 31 ? -1 : 1));
                }
                ASSERT_EQ(sr.TRACES(s, j), want) << j << " " << s;
            }
    }
}

// Files written by segyio's create (IBM and IEEE floats, both byte orders)
// and tools.from_array2D: their binary header gives the auxiliary-trace
// count equal to the trace count, which the file contradicts. Each reads as
// the one record it holds, with the samples segyio reads, and the count
// taken as wrong is said once however often the file is read.
TEST_F(SegyOddFiles, FilesOfSegyioReadAsTheRecordTheyHold) {
    constexpr int kTraces = 24, kNs = 50;
    tv::test::SegyioWrite w;
    for (int j = 1; j <= kTraces; ++j) {
        std::vector<float> t;
        for (int s = 0; s < kNs; ++s) t.push_back(static_cast<float>(1000.0 * j + 250.0 * s - 6000.0));
        w.traces.push_back(t);
    }
    struct Case {
        const char* how;
        int format;
        bool big;
    };
    const Case cases[] = {{"create", 1, true}, {"create", 5, true}, {"create", 1, false},
                          {"create", 5, false}, {"from_array2D", 1, true}, {"from_array2D", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << " format " << c.format << (c.big ? " big" : " little"));
        w.how = c.how;
        w.format = c.format;
        w.big_endian = c.big;
        const std::string path = tv::test::temp_dir() + "/segyio.sgy";
        std::string error;
        ASSERT_TRUE(tv::test::write_with_segyio(path, w, error)) << error;
        tv::test::SegyioFile y;
        ASSERT_TRUE(tv::test::read_with_segyio(path, c.big, y, error)) << error;
        ASSERT_EQ(y.binary[3215], kTraces);  // segyio's own layout
        messages.clear();
        for (int pass = 1; pass <= 2; ++pass) {
            SHOTREC sr;
            ASSERT_EQ(read(sr, path), 0);
            ASSERT_EQ(sr.NTRACE, kTraces);
            EXPECT_EQ(sr.NAUX, 0);
            ASSERT_EQ(sr.NSAMP, kNs);
            for (int j = 1; j <= kTraces; ++j)
                for (int s = 1; s <= kNs; ++s)
                    ASSERT_EQ(sr.TRACES(s, j), y.traces[static_cast<std::size_t>(j - 1)].samples[static_cast<std::size_t>(s - 1)])
                        << j << " " << s;
        }
        // segyio writes no positions: every group x is 0.
        EXPECT_EQ(messages, (std::vector<std::string>{
                                "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT 24: THE "
                                "FILE HOLDS 24 TRACES, RECORDS OF THE DATA TRACES ALONE (24 PER RECORD)\r\n\r\n" + path,
                                std::string(tv::test::kNoPositions) + "\r\n\r\n" + path}));
    }
}

}  // namespace
