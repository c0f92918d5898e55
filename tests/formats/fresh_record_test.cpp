// The SEG-2 and SEG-Y readers obtain the record they read into without
// zeroing its samples (tv::allocate_shotrec_for_overwrite) and write each
// sample once. Each read here runs on a heap whose free blocks of the
// record's sizes hold a number no file here holds, so that a sample the
// reader leaves unwritten shows as that number: every sample of the record's
// arrays must be the file's or 0, however the read ended. (Under valgrind's
// memcheck an unwritten sample is reported whatever the heap held.)

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/segy.h"
#include "storage/shot_record.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"
#include "tests/formats/segy_fixtures.h"

namespace {

using namespace tv::test;

constexpr float kStale = -7777.25f;

// Leaves free heap blocks of ns x 1 .. ns x max_traces samples that hold
// kStale, where the reader's next allocations of those sizes are served.
void stale_heap(int ns, int max_traces) {
    std::vector<std::vector<float>> blocks;
    for (int traces = 1; traces <= max_traces; ++traces)
        for (int k = 0; k < 8; ++k)
            blocks.emplace_back(static_cast<std::size_t>(ns) * static_cast<std::size_t>(traces), kStale);
    volatile float seen = 0.0f;
    for (const std::vector<float>& b : blocks) seen = seen + b.back();
}

// The number of samples of the record's arrays that hold kStale.
int stale_samples(const SHOTREC& sr) {
    int n = 0;
    for (float v : sr.TRACES.storage()) n += v == kStale;
    return n;
}

// SEG-2: a record of two traces whose second may be shorter than the first,
// in every whole sample format and the 20-bit packed one. The second
// trace's column holds its samples, then 0.
TEST(FreshRecordSamples, Seg2RecordHoldsTheFilesSamplesThenZero) {
    struct Case {
        int format;
        int second_ns;
    };
    const int first_ns = 8;
    for (const Case c : {Case{1, 8}, Case{1, 3}, Case{2, 8}, Case{2, 5}, Case{3, 8}, Case{3, 4},
                         Case{4, 8}, Case{4, 1}, Case{5, 8}, Case{5, 6}}) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", second trace of " << c.second_ns);
        Seg2Plan s;
        s.file_strings = {"UNITS METERS"};
        for (int i = 1; i <= 2; ++i) {
            Seg2Trace t;
            t.format = c.format;
            t.ns = i == 1 ? first_ns : c.second_ns;
            t.strings = {"SAMPLE_INTERVAL 0.00025"};
            std::vector<double> v;
            for (int k = 1; k <= t.ns; ++k) v.push_back(10 * i + k);
            switch (c.format) {
                case 1: t.data = sample_block<std::int16_t>(v, false); break;
                case 2: t.data = sample_block<std::int32_t>(v, false); break;
                case 4: t.data = sample_block<float>(v, false); break;
                case 5: t.data = sample_block<double>(v, false); break;
                default:
                    for (int g = 0; g < t.ns; g += 4) {
                        const int e[4] = {0, 0, 0, 0};
                        int m[4] = {0, 0, 0, 0};
                        for (int j = 0; j < 4 && g + j < t.ns; ++j) m[j] = 10 * i + g + j + 1;
                        format3_group(t.data, e, m);
                    }
                    break;
            }
            s.traces.push_back(t);
        }
        const std::string path = temp_dir() + "/fresh.sg2";
        write_bytes(path, build_seg2(s).bytes);
        UiRecorder ui;
        SHOTREC sr;
        stale_heap(first_ns, 2);
        ASSERT_EQ(SEG2IN(sr, path), 0);
        ASSERT_EQ(sr.TRACES.rows(), first_ns);
        ASSERT_EQ(sr.TRACES.cols(), 2);
        EXPECT_EQ(stale_samples(sr), 0);
        for (int i = 1; i <= 2; ++i)
            for (int k = 1; k <= first_ns; ++k) {
                const int ns = i == 1 ? first_ns : c.second_ns;
                EXPECT_EQ(sr.TRACES(k, i), k <= ns ? 10.0f * i + k : 0.0f) << "trace " << i << " sample " << k;
            }
    }
}

class FreshSegyRecord : public SegyTest {};

// SEG-Y in each sample format, read with its trace headers and without: a
// whole file, and the reads that end part-way and keep the traces before
// (the file ends after a trace or inside one, a trace of another count or
// interval, a cancel). The traces kept hold the file's samples; every other
// sample of the arrays is 0 or, in the trace the file ends in, what the
// reader had read of it.
TEST_F(FreshSegyRecord, SegyRecordHoldsTheFilesSamplesOrZeroWhereverTheReadEnds) {
    constexpr int kNs = 10, kTraces = 6;
    struct Ending {
        const char* what;
        int traces_in_file;
        int cut_samples;  // samples cut from the end of the file
        void (*edit)(SegyBuilder&);
        int cancel_on_poll;  // polls come before each trace's header and after its samples
        int kept;            // traces kept with the trace headers used
        int kept_plain;      // and without them
    };
    const Ending endings[] = {
        {"the whole file", kTraces, 0, [](SegyBuilder&) {}, 0, kTraces, kTraces},
        {"the file ends after trace 2", 2, 0, [](SegyBuilder&) {}, 0, 2, 2},
        {"the file ends inside trace 4", 4, 4, [](SegyBuilder&) {}, 0, 3, 3},
        {"trace 5 has another count", kTraces, 0, [](SegyBuilder& f) { f.tr16(5, 115, 9); }, 0, 4,
         kTraces},
        {"trace 3 has another interval", kTraces, 0,
         [](SegyBuilder& f) { f.tr16(3, 117, 2000); }, 0, 2, kTraces},
        {"cancelled after trace 2", kTraces, 0, [](SegyBuilder&) {}, 4, 2, 2},
    };
    for (const int format : {1, 2, 3, 5})
        for (const bool headers : {true, false})
            for (const Ending& e : endings) {
                SCOPED_TRACE(testing::Message() << "format " << format << (headers ? ", trace headers, " : ", ")
                                                << e.what);
                const int kept = headers ? e.kept : e.kept_plain;
                SegyBuilder f(format, format == 1, kNs, kTraces, 0, 4000, e.traces_in_file);
                e.edit(f);
                std::string bytes = f.bytes();
                bytes.resize(bytes.size() - static_cast<std::size_t>(e.cut_samples * (format == 3 ? 2 : 4)));
                const std::string path = SegyBuilder::write_bytes(bytes);
                messages.clear();
                polls = 0;
                cancel_on_polls = {e.cancel_on_poll};
                SHOTREC sr;
                int record = 1, status = 99;
                stale_heap(kNs, kTraces + 1);
                SEGYIN(sr, path, record, status, {.trace_headers = headers});
                EXPECT_EQ(status, kept == kTraces ? 0 : -1);
                ASSERT_EQ(sr.NTRACE, kept);
                EXPECT_EQ(stale_samples(sr), 0);
                for (int j = 1; j <= sr.TRACES.cols(); ++j)
                    for (int s = 1; s <= kNs; ++s) {
                        const float v = sr.TRACES(s, j);
                        const auto file = static_cast<float>(f.sample(std::min(j, e.traces_in_file), s));
                        if (j <= kept) {
                            ASSERT_EQ(v, file) << "trace " << j << " sample " << s;
                        } else if (v != 0.0f) {
                            // Read from the trace the file ends in, as it stands in the file.
                            ASSERT_EQ(j, e.traces_in_file) << "trace " << j << " sample " << s;
                            ASSERT_GT(e.cut_samples, 0);
                            ASSERT_LE(s, kNs - e.cut_samples);
                        }
                    }
            }
}

}  // namespace
