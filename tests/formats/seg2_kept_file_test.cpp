// What a SEG-2 file said comes back when the record is written: the real
// recorders' files written back unedited are the same files byte for byte,
// and after an edit only the strings and samples the edit changed differ
// (the tests' own decoder compares every file and trace string); hand-made
// files show each rule of the writer's merge (a changed string in its place,
// a new one before a last NOTE, an unknown keyword as it stood), the layout
// kept (terminators, reserved bytes, pointer block, gaps, byte order) and
// the sample formats kept exactly or scaled when a processing edit made
// their samples ones the format cannot hold.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "library/arrays.h"
#include "tests/common/testdata.h"
#include "tests/common/trace_file_readers.h"
#include "tests/formats/seg2_fixture.h"

namespace {

using namespace tv::test;

std::string text_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

Seg2File decoded(const std::string& path) {
    Seg2File f;
    std::string error;
    EXPECT_TRUE(decode_seg2(text_of(read_bytes(path)), f, error)) << path << ": " << error;
    return f;
}

std::string keyword_of(const std::string& s) {
    return s.substr(0, s.find(' '));
}

// The strings of a list but those whose keyword is in `drop`.
std::vector<std::string> without(const std::vector<std::string>& strings,
                                 const std::vector<std::string>& drop) {
    std::vector<std::string> out;
    for (const std::string& s : strings)
        if (std::find(drop.begin(), drop.end(), keyword_of(s)) == drop.end()) out.push_back(s);
    return out;
}

std::vector<std::string> real_files() {
    std::vector<std::string> files;
    for (int s = 1; s <= 5; ++s)
        files.push_back(testdata_path("field_example_01/data/200" + std::to_string(s) + ".dat"));
    files.push_back(testdata_path("seg2/20180307_031245000.0.seg2"));
    return files;
}

// Each recorder's file read and written back in its own layout is the same
// file; written as 32-bit floats (Export to SEG-2) it keeps every string but
// the descaling factor where the samples changed format, and the samples'
// values.
TEST(Seg2KeptFile, RealFilesWrittenBackUneditedAreTheSameFiles) {
    TV_REQUIRE_TESTDATA();
    for (const std::string& path : real_files()) {
        SCOPED_TRACE(path);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, path), 0);
        const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
        EXPECT_FALSE(own.big_endian);
        EXPECT_EQ(own.format, tv::kSeg2FileFormats);
        const std::string out = tv::test::temp_dir() + "/own.sg2";
        ASSERT_EQ(SEG2OUT(sr, out, own), 0);
        EXPECT_TRUE(read_bytes(out) == read_bytes(path)) << "not the same bytes";

        const std::string floats = tv::test::temp_dir() + "/floats.sg2";
        ASSERT_EQ(SEG2OUT(sr, floats), 0);
        const Seg2File a = decoded(path), b = decoded(floats);
        EXPECT_EQ(a.file_strings, b.file_strings);
        ASSERT_EQ(a.traces.size(), b.traces.size());
        for (std::size_t t = 0; t < a.traces.size(); ++t) {
            EXPECT_EQ(a.traces[t].strings, b.traces[t].strings) << "trace " << t + 1;
            EXPECT_EQ(b.traces[t].format, 4);
            ASSERT_EQ(a.traces[t].raw.size(), b.traces[t].raw.size());
            for (std::size_t k = 0; k < a.traces[t].raw.size(); ++k)
                ASSERT_EQ(a.traces[t].raw[k], b.traces[t].raw[k]) << "trace " << t + 1 << " sample " << k + 1;
        }
        EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
        int status = 0;
        DEALLOCSR(sr, status);
    }
}

// The field record after the edits a record can carry, at the format level:
// a pick, a moved source, another delay, a trace removed. Only the strings
// of the values changed differ; every other string, the file strings and the
// samples stay; the changed ones say the record's values.
TEST(Seg2KeptFile, EditedRecordDiffersOnlyWhereTheEditIs) {
    TV_REQUIRE_TESTDATA();
    const std::string path = testdata_path("field_example_01/data/2003.dat");
    const Seg2File original = decoded(path);
    struct Edit {
        const char* what;
        void (*run)(SHOTREC&);
        std::vector<std::string> changed;  // keywords written from the record
        int removed;                       // the trace taken out, 0 none
    };
    const Edit edits[] = {
        {"a pick on trace 3", [](SHOTREC& sr) { sr.IBPICK[2] = 400; }, {"FIRST_BREAK_(SECONDS)"}, 0},
        {"the source moved",
         [](SHOTREC& sr) {
             sr.SHOTX = 47.5f;
             for (float& x : sr.SHOTLOCX) x = 47.5f;
         },
         {"SOURCE_LOCATION"}, 0},
        {"another delay, with picks", [](SHOTREC& sr) {
             sr.DELAY = 4.0f;
             for (int& p : sr.IBPICK) p = 100;
         },
         {"DELAY", "FIRST_BREAK_(SECONDS)"}, 0},
        {"trace 2 removed",
         [](SHOTREC& sr) {
             for (int j = 2; j < sr.NTRACE; ++j) {
                 std::copy_n(sr.TRACES.column(j + 1), sr.NSAMP, sr.TRACES.column(j));
                 tv::each_per_trace_array(sr, [&](auto& a) {
                     a[static_cast<std::size_t>(j - 1)] = a[static_cast<std::size_t>(j)];
                 });
             }
             --sr.NTRACE;
         },
         {}, 2},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, path), 0);
        e.run(sr);
        const std::string out = tv::test::temp_dir() + "/edited.sg2";
        const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
        ASSERT_EQ(SEG2OUT(sr, out, own), 0);
        const Seg2File f = decoded(out);
        EXPECT_EQ(f.file_strings, original.file_strings);
        ASSERT_EQ(static_cast<int>(f.traces.size()), sr.NTRACE);
        for (int j = 1; j <= sr.NTRACE; ++j) {
            SCOPED_TRACE(::testing::Message() << "trace " << j);
            const std::size_t t = static_cast<std::size_t>(j - 1);
            const Seg2DecodedTrace& was = original.traces[e.removed > 0 && j >= e.removed ? t + 1 : t];
            const Seg2DecodedTrace& now = f.traces[t];
            EXPECT_EQ(without(now.strings, e.changed), without(was.strings, e.changed));
            EXPECT_TRUE(now.raw == was.raw);
            // The changed strings stand where the file had them, a new
            // one before the trace's NOTE.
            EXPECT_EQ(keyword_of(now.strings.back()), "NOTE");
            std::vector<double> v;
            if (std::find(e.changed.begin(), e.changed.end(), "SOURCE_LOCATION") != e.changed.end()) {
                ASSERT_TRUE(now.numbers("SOURCE_LOCATION", v));
                EXPECT_EQ(v[0], 47.5);
                EXPECT_EQ(keyword_of(now.strings[16]), "SOURCE_LOCATION");
            }
            if (std::find(e.changed.begin(), e.changed.end(), "DELAY") != e.changed.end()) {
                ASSERT_TRUE(now.numbers("DELAY", v));
                EXPECT_NEAR(v[0], 0.004, 1.0e-9);
                EXPECT_EQ(keyword_of(now.strings[3]), "DELAY");
            }
            if (sr.IBPICK[t] > 0) {
                ASSERT_TRUE(now.numbers("FIRST_BREAK_(SECONDS)", v));
                EXPECT_NEAR(v[0], (sr.IBPICK[t] * sr.DT + sr.DELAY) / 1000.0, 1.0e-7);
                EXPECT_EQ(keyword_of(now.strings[now.strings.size() - 2]), "FIRST_BREAK_(SECONDS)");
            } else {
                EXPECT_TRUE(now.words("FIRST_BREAK_(SECONDS)").empty());
            }
        }
        SHOTREC back;
        ASSERT_EQ(SEG2IN(back, out), 0);
        EXPECT_EQ(back.IBPICK, std::vector<int>(sr.IBPICK.begin(), sr.IBPICK.begin() + sr.NTRACE));
        EXPECT_EQ(back.SHOTX, sr.SHOTX);
        EXPECT_EQ(back.DELAY, sr.DELAY);
        int status = 0;
        DEALLOCSR(sr, status);
        DEALLOCSR(back, status);
    }
}

// A hand-made file of a recorder's habits: keywords the program does not
// know, a value text it would write otherwise, two strings of one keyword,
// a trace NOTE, reserved bytes, a pointer block with room for more traces,
// a string terminator of two bytes, gaps between the blocks that no
// multiple of 4 explains, and every part in either byte order.
Seg2Layout recorder_file(bool be, int format) {
    Seg2Plan s;
    s.be = be;
    s.terminator_size = 2;
    s.terminator[0] = 0;
    s.terminator[1] = 0;
    s.file_strings = {"ACQUISITION_DATE 02/Feb/2013", "CLIENT  Our Client", "UNITS METER",
                      "LINE_NAME LINE A", "NOTE\n LINE A \n SPREAD 1\n"};
    for (int j = 0; j < 3; ++j) {
        Seg2Trace t;
        t.format = format;
        t.ns = 6;
        t.strings = {"CHANNEL_NUMBER " + std::to_string(j + 1),
                     "DELAY 0.000",
                     "HIGH_CUT_FILTER 500 24",
                     "RECEIVER_LOCATION " + std::to_string(4 * j) + ".00",
                     "RECEIVER_SPECS GS-11D 10HZ",
                     "SAMPLE_INTERVAL 0.000125",
                     "SKEW -0.00006342",
                     "SKEW -0.00006342",
                     "SOURCE_LOCATION -20.00",
                     "UNIT_UNIQUE_ID 4711",
                     "NOTE \n DISPLAY_SCALE 50  \n"};
        const std::vector<int> v = {0, 1, -1, 300 * (j + 1), -32767, 7};
        if (format == 1) t.data = int16_block(v, be);
        if (format == 2) t.data = int32_block({0, 1, -1, 300LL * (j + 1), -32767, 2000000000LL}, be);
        if (format == 4) t.data = float_block({0, 1.5f, -1, 300.25f, -32767, 7e-8f}, be);
        if (format == 5) t.data = double_block({0, 1.5, -1, 300.25, -32767, 7e-8}, be);
        if (format == 3) {
            // Each value in its one encoding: the smallest exponent whose
            // mantissa holds it (a mantissa of 16384 or more above 0).
            const int e[4] = {0, 0, 0, 1};
            format3_group(t.data, e, {0, 1, -1, 16384 + 100 * j});
            const int e2[4] = {0, 4, 0, 0};
            format3_group(t.data, e2, {-32767, 20000, 0, 0});
        }
        s.traces.push_back(t);
    }
    Seg2Layout l = build_seg2(s);
    Bytes& b = l.bytes;
    // Reserved bytes of the file and of each trace descriptor block.
    b[20] = 0xA1;
    b[31] = 0xA2;
    for (std::size_t at : l.trace_at) {
        b[at + 13] = 0xB1;
        b[at + 31] = 0xB2;
    }
    return l;
}

// The recorder file rebuilt with room for 8 pointers (M = 32, the rest
// holding bytes of its own), 6 bytes after the file strings' end and 3 after
// each trace's samples, so that no block starts at a multiple of 4.
Bytes with_room_and_gaps(const Seg2Layout& l, bool be) {
    const Bytes& b = l.bytes;
    const std::size_t n = l.trace_at.size();
    Bytes out(b.begin(), b.begin() + 32);
    set_at(out, 4, 32, 2, be);
    out.resize(32 + 32, 0);
    out[32 + 4 * n] = 0xC1;  // after the pointers
    out[32 + 31] = 0xC2;
    // File strings up to the end of their list, then gap bytes.
    std::size_t list_end = l.file_strings_at;
    for (;;) {
        const std::size_t size = be ? (b[list_end] << 8 | b[list_end + 1]) : (b[list_end] | b[list_end + 1] << 8);
        if (size <= 2) break;
        list_end += size;
    }
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(l.file_strings_at),
               b.begin() + static_cast<std::ptrdiff_t>(list_end + 2));
    for (int k = 0; k < 5; ++k) out.push_back(static_cast<std::uint8_t>(0xD0 + k));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = l.trace_at[i];
        const std::size_t to = i + 1 < n ? l.trace_at[i + 1] : b.size();
        set_at(out, 32 + 4 * i, out.size(), 4, be);
        // The block without the zeros the builder put after its samples.
        const std::size_t data_size = be ? (std::size_t{b[from + 4]} << 24 | std::size_t{b[from + 5]} << 16 |
                                            std::size_t{b[from + 6]} << 8 | b[from + 7])
                                         : (std::size_t{b[from + 7]} << 24 | std::size_t{b[from + 6]} << 16 |
                                            std::size_t{b[from + 5]} << 8 | b[from + 4]);
        const std::size_t end = std::min(to, l.data_at[i] + data_size);
        out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(from),
                   b.begin() + static_cast<std::ptrdiff_t>(end));
        for (int k = 0; k < 3; ++k) out.push_back(static_cast<std::uint8_t>(0xE0 + k));
    }
    return out;
}

TEST(Seg2KeptFile, ARecordersLayoutAndStringsComeBackAsTheyWere) {
    struct Case {
        bool be;
        int format;
    };
    for (const Case c : {Case{false, 1}, Case{false, 2}, Case{false, 3}, Case{false, 4}, Case{false, 5},
                         Case{true, 1}, Case{true, 2}, Case{true, 4}, Case{true, 5}}) {
        SCOPED_TRACE(::testing::Message() << (c.be ? "big-endian" : "little-endian") << ", format " << c.format);
        const Seg2Layout l = recorder_file(c.be, c.format);
        for (const Bytes& bytes : {l.bytes, with_room_and_gaps(l, c.be)}) {
            const std::string path = tv::test::temp_dir() + "/recorder.sg2";
            write_bytes(path, bytes);
            UiRecorder ui;
            SHOTREC sr;
            ASSERT_EQ(SEG2IN(sr, path), 0) << ::testing::PrintToString(ui.messages);
            const std::string out = tv::test::temp_dir() + "/recorder_out.sg2";
            const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
            EXPECT_EQ(own.big_endian, c.be);
            ASSERT_EQ(SEG2OUT(sr, out, own), 0);
            EXPECT_TRUE(read_bytes(out) == bytes) << "not the same bytes";

            // A pick, a moved source: those strings from the record, the
            // rest as it stood; the samples exactly.
            sr.IBPICK[1] = 9;
            sr.SHOTLOCX[1] = -19.5f;
            ASSERT_EQ(SEG2OUT(sr, out, own), 0);
            const Seg2File was = decoded(path), now = decoded(out);
            EXPECT_EQ(now.file_strings, was.file_strings);
            EXPECT_EQ(now.traces[0].strings, was.traces[0].strings);
            std::vector<std::string> expected = was.traces[1].strings;
            expected[8] = "SOURCE_LOCATION      -19.5        0.0        0.0    0.00000";
            expected.insert(expected.end() - 1, "FIRST_BREAK_(SECONDS)    0.0011250");
            EXPECT_EQ(now.traces[1].strings, expected);
            for (std::size_t t = 0; t < 3; ++t) {
                EXPECT_EQ(now.traces[t].format, c.format);
                EXPECT_TRUE(now.traces[t].raw == was.traces[t].raw) << "trace " << t + 1;
            }
            int status = 0;
            DEALLOCSR(sr, status);
        }
    }
}

// Samples a processing edit made that the file's integer or 20-bit format
// cannot hold are scaled to the format's peak, with the descaling factor that
// gives back the record's amplitudes; samples it can hold are written as
// they are, with the file's own factor.
TEST(Seg2KeptFile, SamplesTheFormatCannotHoldAreScaledWithTheirFactor) {
    for (int format : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "format " << format);
        const std::string path = tv::test::temp_dir() + "/integers.sg2";
        write_bytes(path, recorder_file(false, format).bytes);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, path), 0);
        // Shifted by whole samples: still the format's own values.
        for (int j = 1; j <= 3; ++j) SHIFTF(sr.TRACES.column(j), sr.NSAMP, -1);
        const std::string out = tv::test::temp_dir() + "/integers_out.sg2";
        ASSERT_EQ(SEG2OUT(sr, out, {.format = tv::kSeg2FileFormats}), 0);
        Seg2File f = decoded(out);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_TRUE(f.traces[static_cast<std::size_t>(j - 1)].words("DESCALING_FACTOR").empty());
            for (int k = 1; k <= sr.NSAMP; ++k)
                EXPECT_EQ(f.traces[static_cast<std::size_t>(j - 1)].raw[static_cast<std::size_t>(k - 1)],
                          sr.TRACES(k, j));
        }
        // Halved: fractions the format cannot hold.
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= sr.NSAMP; ++k) sr.TRACES(k, j) *= 0.5f;
        float peak = 0.0f;
        for (int j = 1; j <= 3; ++j) {
            float m = 0.0f;
            for (int k = 1; k <= sr.NSAMP; ++k) m = std::max(m, std::fabs(sr.TRACES(k, j)));
            sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = m;
            peak = std::max(peak, m);
        }
        ASSERT_EQ(SEG2OUT(sr, out, {.format = tv::kSeg2FileFormats}), 0);
        f = decoded(out);
        for (int j = 1; j <= 3; ++j) {
            const Seg2DecodedTrace& t = f.traces[static_cast<std::size_t>(j - 1)];
            EXPECT_EQ(t.format, format);
            ASSERT_FALSE(t.words("DESCALING_FACTOR").empty());
            double largest = 0.0;
            for (int k = 1; k <= sr.NSAMP; ++k) {
                const double want = sr.TRACES(k, j);
                largest = std::max(largest, std::fabs(t.raw[static_cast<std::size_t>(k - 1)]));
                EXPECT_NEAR(t.amplitude(static_cast<std::size_t>(k - 1)), want, 1.0e-4 * peak) << k;
            }
            if (j == 3) {
                EXPECT_NEAR(largest, format == 1 ? 32000.0 : format == 2 ? 2.0e6 : 32000.0 * 32768.0,
                            format == 3 ? 32768.0 : 0.5);
            }
        }
        int status = 0;
        DEALLOCSR(sr, status);
    }
}

// A record of no SEG-2 file, or a copy made by CLONESR, is written in the
// writer's own layout.
TEST(Seg2KeptFile, RecordsOfNoSeg2FileHaveNoneToKeep) {
    const std::string path = tv::test::temp_dir() + "/recorder.sg2";
    write_bytes(path, recorder_file(true, 2).bytes);
    UiRecorder ui;
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, path), 0);
    ASSERT_TRUE(sr.SEG2FILE);
    SHOTREC copy;
    ASSERT_EQ(CLONESR(copy, sr), 0);
    EXPECT_FALSE(copy.SEG2FILE);
    EXPECT_EQ(copy.SEG2TRACE, std::vector<int>(3, 0));
    const tv::Seg2WriteOptions layout = tv::seg2_own_layout(copy);
    EXPECT_FALSE(layout.big_endian);
    EXPECT_EQ(layout.format, 1);
    const std::string out = tv::test::temp_dir() + "/copy.sg2";
    ASSERT_EQ(SEG2OUT(copy, out), 0);
    const Seg2File f = decoded(out);
    EXPECT_EQ(f.traces[0].words("UNIT_UNIQUE_ID").size(), 0u);
    EXPECT_EQ(f.traces[0].format, 4);
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_FALSE(sr.SEG2FILE);
}

}  // namespace

namespace {

// Traces longer than one read of the kit's files goes through their
// read-ahead (64 KiB), and a trace larger than the reader takes into memory
// at once (more than 16 MiB up to the next block), read piece by piece: its
// 32-bit floats straight into their column, its 32-bit integers through the
// reader's buffer. Floats the reader reads into their column bring the next
// trace's descriptor block with them, of this trace's size: each trace's
// strings are longer than those before, so that the next block is never
// whole in what came along, and the 16000 samples of a field shot (just
// short of 64 KiB) take some of the next samples along. The samples of
// each trace differ, the strings and gaps are read as for any other trace,
// and the file written back unedited is the same file.
TEST(Seg2KeptFile, LongTracesAreReadAndKeptTheSame) {
    constexpr int kLarge = (16 << 20) / 4 + 1000;
    struct Case {
        int format, ns, traces;
    };
    // Sample k (1-based) of trace j.
    const auto sample = [](int k, int j) { return (k - 1 + 7 * j) % 1001 - 500; };
    for (const Case c : {Case{4, 30000, 3}, Case{4, 16000, 4}, Case{4, kLarge, 1}, Case{2, kLarge, 1}}) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << ", " << c.ns << " samples");
        Seg2Plan s;
        for (int j = 0; j < c.traces; ++j) {
            std::vector<float> v(static_cast<std::size_t>(c.ns));
            std::vector<long long> w(static_cast<std::size_t>(c.ns));
            for (int k = 0; k < c.ns; ++k) {
                v[static_cast<std::size_t>(k)] = static_cast<float>(sample(k + 1, j + 1));
                w[static_cast<std::size_t>(k)] = sample(k + 1, j + 1);
            }
            Seg2Trace t;
            t.format = c.format;
            t.ns = c.ns;
            t.data = c.format == 4 ? float_block(v, false) : int32_block(w, false);
            t.strings = {"SAMPLE_INTERVAL 0.000125", "RECEIVER_LOCATION " + std::to_string(5 * (j + 1)),
                         "OWN_WORD kept" + std::string(static_cast<std::size_t>(60 * j), 'k')};
            s.traces.push_back(t);
        }
        s.file_strings = {"COMPANY the company"};
        const std::string path = tv::test::temp_dir() + "/long.sg2";
        write_bytes(path, build_seg2(s).bytes);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, path), 0);
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(sr.NSAMP, c.ns);
        for (int j = 1; j <= c.traces; ++j) {
            for (int k = 1; k <= c.ns; k += k < 20000 ? 1 : 997)
                ASSERT_EQ(sr.TRACES(k, j), static_cast<float>(sample(k, j))) << "trace " << j << " sample " << k;
            EXPECT_EQ(sr.TRACES(c.ns, j), static_cast<float>(sample(c.ns, j)));
            EXPECT_EQ(sr.TRACEMAX[static_cast<std::size_t>(j - 1)], 500.0f);
            EXPECT_EQ(sr.GEOLOC[static_cast<std::size_t>(j - 1)], 5.0f * static_cast<float>(j));
        }
        const std::string out = tv::test::temp_dir() + "/long-back.sg2";
        const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
        ASSERT_EQ(SEG2OUT(sr, out, own), 0);
        EXPECT_TRUE(read_bytes(out) == read_bytes(path)) << "not the same bytes";
    }
}

// The 32-bit float traces of a file in the machine's byte order, read many
// at a time, in the layouts a file can have beside the one the reader plans
// from its first trace: blocks of every size, bytes after a trace's samples,
// traces in the file in another order than their numbers, a gap wider than
// a record keeps, a later trace of fewer samples or of another format, the
// last trace cut short. Every trace has its own samples and strings, and a
// file in trace order, of traces of one length, whose gaps a record keeps,
// comes back as the same bytes.
TEST(Seg2KeptFile, FloatTracesReadManyAtATimeInEveryLayout) {
    constexpr int kTraces = 6, kSamples = 1200;
    // Sample k (1-based) of trace j.
    const auto sample = [](int k, int j) { return static_cast<float>((k * 37 + 11 * j) % 401 - 200); };
    // The file of traces (in the file in the order `order` gives), trace
    // `shorter` (if any) with 900 samples and trace `whole` of 32-bit integers.
    const auto file = [&](const std::vector<int>& order, int shorter, int whole) {
        Seg2Plan s;
        s.file_strings = {"COMPANY the company"};
        for (int j : order) {
            Seg2Trace t;
            t.ns = j == shorter ? 900 : kSamples;
            std::vector<float> v;
            std::vector<long long> w;
            for (int k = 1; k <= t.ns; ++k) {
                v.push_back(sample(k, j));
                w.push_back(static_cast<long long>(sample(k, j)));
            }
            t.format = j == whole ? 2 : 4;
            t.data = j == whole ? int32_block(w, false) : float_block(v, false);
            t.strings = {"CHANNEL_NUMBER " + std::to_string(j), "RECEIVER_LOCATION " + std::to_string(5 * j),
                         "OWN_WORD " + std::string(static_cast<std::size_t>(13 * j), 'k'), "SAMPLE_INTERVAL 0.000125"};
            s.traces.push_back(t);
        }
        Seg2Layout l = build_seg2(s);
        // Trace j's pointer to its block wherever the order put it.
        for (std::size_t at = 0; at < order.size(); ++at)
            set_at(l.bytes, 32 + 4 * static_cast<std::size_t>(order[at] - 1), l.trace_at[at], 4, false);
        return l;
    };
    // `count` bytes put in at `at`, the pointers behind it moved on.
    const auto insert = [](Seg2Layout l, std::size_t at, std::size_t count) {
        l.bytes.insert(l.bytes.begin() + static_cast<std::ptrdiff_t>(at), count, std::uint8_t{0xE5});
        for (std::size_t i = 0; i < l.trace_at.size(); ++i) {
            const std::size_t p = 32 + 4 * i;
            const std::size_t v = l.bytes[p] | l.bytes[p + 1] << 8 | l.bytes[p + 2] << 16 | std::size_t{l.bytes[p + 3]} << 24;
            if (v >= at) set_at(l.bytes, p, v + count, 4, false);
        }
        for (std::size_t& t : l.trace_at)
            if (t >= at) t += count;
        for (std::size_t& d : l.data_at)
            if (d >= at) d += count;
        return l;
    };
    const std::vector<int> in_order = {1, 2, 3, 4, 5, 6};
    const Seg2Layout plain = file(in_order, 0, 0);
    const std::size_t end_of_2 = plain.trace_at[2], end_of_4 = plain.trace_at[4], end_of_3 = plain.trace_at[3];
    struct Case {
        const char* layout;
        Bytes bytes;
        int shorter = 0, whole = 0;
        int status = 0;
        bool same_bytes = true;
    };
    Bytes cut = plain.bytes;
    cut.resize(cut.size() - 100);
    const std::vector<Case> cases = {
        {"as built", plain.bytes},
        {"bytes after two traces' samples", insert(insert(plain, end_of_4, 12), end_of_2, 4).bytes},
        {"traces in another order", file({4, 1, 6, 2, 5, 3}, 0, 0).bytes, 0, 0, 0, false},
        {"a gap wider than a record keeps", insert(plain, end_of_3, 70000).bytes, 0, 0, 0, false},
        {"a later trace of fewer samples", file(in_order, 4, 0).bytes, 4, 0, 0, false},
        {"a trace of 32-bit integers", file(in_order, 0, 3).bytes, 0, 3},
        {"the last trace cut short", cut, 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = tv::test::temp_dir() + "/runs.sg2";
        write_bytes(path, c.bytes);
        UiRecorder ui;
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, path), c.status) << ::testing::PrintToString(ui.messages);
        if (c.status != 0) {
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_FALSE(sr.LARRAYS);
            continue;
        }
        EXPECT_EQ(ui.messages.size(), c.shorter > 0 ? 1u : 0u) << ::testing::PrintToString(ui.messages);
        ASSERT_EQ(sr.NTRACE, kTraces);
        ASSERT_EQ(sr.NSAMP, kSamples);
        for (int j = 1; j <= kTraces; ++j) {
            const int ns = j == c.shorter ? 900 : kSamples;
            float peak = 0.0f;
            for (int k = 1; k <= kSamples; ++k) {
                ASSERT_EQ(sr.TRACES(k, j), k <= ns ? sample(k, j) : 0.0f) << "trace " << j << " sample " << k;
                if (k <= ns) peak = std::max(peak, std::fabs(sample(k, j)));
            }
            EXPECT_EQ(sr.GEOLOC[static_cast<std::size_t>(j - 1)], 5.0f * static_cast<float>(j)) << "trace " << j;
            EXPECT_EQ(sr.TRACEMAX[static_cast<std::size_t>(j - 1)], peak) << "trace " << j;
        }
        if (c.same_bytes) {
            const std::string out = tv::test::temp_dir() + "/runs-back.sg2";
            const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
            ASSERT_EQ(SEG2OUT(sr, out, own), 0);
            EXPECT_TRUE(read_bytes(out) == c.bytes) << "not the same bytes";
        }
    }
}

}  // namespace
