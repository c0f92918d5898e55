// What File > Create Spread reads of trace files that contradict themselves
// or leave a reading open, and what it says and asks of them: each
// question and note of a file comes once, whatever the import's passes; a
// SEG-2 trace whose data size is not what its samples take is refused,
// naming the trace and both sizes; the words of a little-endian SEG-Y file
// of format code 1 are read as what they tell, and where both IBM and IEEE
// readings fit, the one taken is said; where a SEG-Y file gives its
// receivers no positions, where they were placed is said; each SEG-Y
// and SEG-2 note and refusal names its file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "formats/create_spread.h"
#include "formats/import.h"
#include "formats/import_settings.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_window.h"
#include "storage/pick_file.h"
#include "tests/common/decimal_comma.h"
#include "tests/common/trace_file_readers.h"
#include "tests/formats/import_fixture.h"
#include "tests/formats/seg2_fixture.h"
#include "tests/formats/segy_fixtures.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
using t::ModalRequest;

// What one Create Spread showed: the questions (their prompts, in order)
// and the message boxes.
struct Shown {
    std::vector<std::string> prompts;
    std::vector<std::string> messages;
};

class TraceFileReads : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        t::drop_responders();
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        reset_import_settings();
        ProgramTest::TearDown();
    }

    // File > Create Spread of `files` (trace files of any format, metres):
    // every question answered with OK, the real-number question with
    // `real` put in first; every message box with OK.
    Shown create_spread(const std::vector<std::string>& files, float real = 0.5f) {
        Shown shown;
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files(files);
        std::function<t::ModalAnswer(const ModalRequest&)> answer;
        answer = [&shown, &answer, real](const ModalRequest& q) {
            t::respond(answer);
            t::ModalAnswer a;
            if (q.kind == ModalRequest::Kind::MessageBox) {
                a.button = MB_RESULT_OK;
                return a;
            }
            std::string prompt;
            WDialogGetString(kPromptField, prompt);
            shown.prompts.push_back(prompt);
            if (q.dialog == kRealQuestionDialog) WDialogPutReal(kRealValueField, real);
            a.button = 1;
            return a;
        };
        t::respond(answer);
        EXPECT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        for (std::size_t i = before; i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].kind == ModalRequest::Kind::MessageBox)
                shown.messages.push_back(lf(t::modal_log()[i].text));
        return shown;
    }
    std::string path(const std::string& name) const { return work + "/" + name; }
    // The summary box of the import that left out the first `refused` of `files`.
    static std::string not_imported(const std::vector<std::string>& files, int refused) {
        std::string summary(kFilesNotImported);
        for (int i = 0; i < refused; ++i) summary += "\n" + files[static_cast<std::size_t>(i)];
        return summary;
    }
};

// A SEG-Y file of one shot of 6 traces (field record 100 + k, the source at
// 10 k m, geophones every 5 m), IEEE floats, most significant byte first,
// with `ntr` data and `na` auxiliary traces per record in its binary header
// and `shots` such shots one after the other. Trace i of a shot is 0 up to
// sample 20 + i and 100 from there.
std::string segy_shots(const std::string& path, int k, int ntr, int na = 0, int shots = 1) {
    constexpr int kPer = 6, kNs = 50;
    SegyBuilder f(5, true, kNs, ntr, na, 500, kPer * shots);
    for (int j = 1; j <= kPer * shots; ++j) {
        const int shot = k + (j - 1) / kPer;
        f.tr32(j, 9, 100 + shot);
        f.tr16(j, 71, -100);
        f.tr32(j, 73, 1000 * shot);
        f.tr32(j, 81, 500 * ((j - 1) % kPer));
        for (int s = 1; s <= kNs; ++s) f.sample(j, s) = s > 20 + (j - 1) % kPer ? 100.0 : 0.0;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << f.bytes();
    return path;
}

// Every question and note the readers and the import have of a file comes
// once for that file: the import's two passes take the answers of the
// first, and say nothing twice.
TEST_F(TraceFileReads, EachQuestionAndNoteOfAFileComesOnce) {
    const std::string traces_question = "NUMBER OF TRACES MUST BE POSITIVE:";
    const std::string records_of_2 = "Record sequence number to read (1:     2):";
    auto aux_note = [](int na) {
        return "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT " + std::to_string(na) +
               ": THE FILE HOLDS 6 TRACES, RECORDS OF THE DATA TRACES ALONE (6 PER RECORD)";
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string& path, int k)> make;  // shot file k of the spread
        std::vector<std::string> prompts;                                 // of each file
        std::vector<std::string> notes;                                   // of each file
    };
    const Case cases[] = {
        {"SEG-Y without a count of traces per record", [](const std::string& p, int k) { return segy_shots(p, k, 0); },
         {traces_question}, {}},
        {"SEG-Y of two records", [](const std::string& p, int k) { return segy_shots(p, k, 6, 0, 2); },
         {records_of_2}, {}},
        {"SEG-Y without a count, of two records",
         [](const std::string& p, int k) { return segy_shots(p, k, 0, 0, 2); }, {traces_question, records_of_2}, {}},
        {"SEG-Y whose auxiliary count the file contradicts",
         [](const std::string& p, int k) { return segy_shots(p, k, 6, 6); }, {}, {aux_note(6)}},
        {"SEG-2 without a sample interval",
         [](const std::string& p, int k) {
             Seg2Plan plan;
             for (int j = 1; j <= 4; ++j) {
                 Seg2Trace tr;
                 tr.ns = 50;
                 tr.strings = {"RECEIVER_LOCATION " + std::to_string(2 * j), "SOURCE_LOCATION " + std::to_string(-k)};
                 std::vector<float> v(50, 0.0f);
                 for (std::size_t s = static_cast<std::size_t>(20 + j); s < v.size(); ++s) v[s] = 100.0f;
                 tr.data = float_block(v, false);
                 plan.traces.push_back(tr);
             }
             write_bytes(p, build_seg2(plan).bytes);
             return p;
         },
         {std::string(kSampleIntervalPrompt)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<std::string> files = {c.make(path("1.sgy"), 1), c.make(path("2.sgy"), 2)};
        const Shown shown = create_spread(files);
        std::vector<std::string> prompts, notes;
        for (int file = 0; file < 2; ++file) {
            prompts.insert(prompts.end(), c.prompts.begin(), c.prompts.end());
            for (const std::string& note : c.notes)
                notes.push_back(note + "\n\n" + files[static_cast<std::size_t>(file)]);
        }
        EXPECT_EQ(shown.prompts, prompts);
        EXPECT_EQ(shown.messages, notes);
        EXPECT_EQ(pick_file.NSHOTS, 2);
    }
}

// A SEG-2 file of two traces of 500 samples of format code 2 (32-bit
// integers) or 4 (32-bit floats), receivers at 2 and 4 m: sample s of trace
// j is (37 s + j) mod 1000, but for the samples of trace 2 at `infinite`
// (floats alone), an infinity.
Seg2Layout seg2_two_traces(int format, const std::vector<int>& infinite = {}) {
    Seg2Plan plan;
    for (int j = 1; j <= 2; ++j) {
        Seg2Trace tr;
        tr.format = format;
        tr.ns = 500;
        tr.strings = {"SAMPLE_INTERVAL 0.0005", "RECEIVER_LOCATION " + std::to_string(2 * j)};
        std::vector<long long> v(500, 0);
        for (int s = 0; s < 500; ++s) v[static_cast<std::size_t>(s)] = (s * 37 + j) % 1000;
        if (format == 2) {
            tr.data = int32_block(v, false);
        } else {
            std::vector<float> f(v.begin(), v.end());
            if (j == 2)
                for (int s : infinite) f[static_cast<std::size_t>(s)] = std::numeric_limits<float>::infinity();
            tr.data = float_block(f, false);
        }
        plan.traces.push_back(tr);
    }
    return build_seg2(plan);
}

// A SEG-2 trace descriptor whose data size is not what its samples take in
// its format is refused, naming the trace and both sizes; the other file
// of the spread comes in.
TEST_F(TraceFileReads, ASeg2DataSizeThatIsNotTheSamplesIsRefused) {
    // Two traces of 500 samples of 32-bit integers, trace 2 as the file
    // says it: data size in bytes 4-7, format code in byte 12.
    auto file = [](std::uint32_t data_size, int format) {
        Seg2Layout l = seg2_two_traces(2);
        set_at(l.bytes, l.trace_at[1] + 4, data_size, 4, false);
        l.bytes[l.trace_at[1] + 12] = static_cast<std::uint8_t>(format);
        return l.bytes;
    };
    struct Case {
        const char* what;
        std::uint32_t data_size;
        int format;
        std::string message;  // "" when the file is read
    };
    const std::string lead = "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) ";
    const Case cases[] = {
        {"4 bytes a sample, as the samples are", 2000, 2, ""},
        {"4 bytes a sample under the 20-bit code", 2000, 3,
         lead + "2000 BYTES, BUT ITS 500 SAMPLES OF FORMAT CODE 3 TAKE 1250    TRACE:    2"},
        {"a size far beyond the samples", 0xFFFFFFF0u, 2,
         lead + "4294967280 BYTES, BUT ITS 500 SAMPLES OF FORMAT CODE 2 TAKE 2000    TRACE:    2"},
        {"2 bytes a sample under the 32-bit code", 1000, 2,
         lead + "1000 BYTES, BUT ITS 500 SAMPLES OF FORMAT CODE 2 TAKE 2000    TRACE:    2"},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string odd = path("1.sg2"), other = path("2.sg2");
        write_bytes(odd, file(c.data_size, c.format));
        write_bytes(other, file(2000, 2));
        const Shown shown = create_spread({odd, other});
        EXPECT_TRUE(shown.prompts.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(shown.messages.empty());
            EXPECT_EQ(pick_file.NSHOTS, 2);
            return;
        }
        EXPECT_EQ(shown.messages,
                  (std::vector<std::string>{of_file(c.message, odd, "\n"), std::string(kFilesNotImported) + "\n" + odd}));
        ASSERT_EQ(pick_file.NSHOTS, 1);
        EXPECT_EQ(pick_file.SHOTS[0].SRFILE, other);
    }();
}

// The value of a word read as an IBM float, and as an IEEE float.
double ibm_value(std::uint32_t w) {
    const double f = std::ldexp(static_cast<double>(w & 0x00FFFFFFu), 4 * (static_cast<int>(w >> 24 & 0x7F) - 64) - 24);
    return w >> 31 ? -f : f;
}
float ieee_value(std::uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}
std::uint32_t ieee_word(double v) {
    const float f = static_cast<float>(v);
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// A little-endian SEG-Y file of format code 1 holds IBM or IEEE floats as
// its words tell: a word no IBM float has makes them IEEE floats, enough
// words beside the IEEE floats' gap (an IBM float just above or below a
// power of 16) and none in it make them IBM floats; where both readings
// fit, IEEE floats are taken and the message says so, with the samples'
// range in each reading. The shot window shows the reading taken.
TEST_F(TraceFileReads, LittleEndianCodeOneIsReadAsItsWordsTellAndSaidWhereBothFit) {
    constexpr int kTraces = 6, kNs = 120;
    // A decaying wavelet of thousands, of both signs; samples of one sign
    // from `lo` to `hi`.
    auto wavelet = [](int j, int s) { return 24000.0 * std::exp(-0.01 * s) * std::sin(0.3 * s + j) + 1000.0 * j; };
    auto one_sign = [](double lo, double hi) {
        return [lo, hi](int j, int s) { return lo + (hi - lo) * ((j * kNs + s) % 97) / 96.0; };
    };
    // The first few samples of trace 1, the rest 0.
    auto few = [](std::function<double(int, int)> v, int n) {
        return [v, n](int j, int s) { return j == 1 && s <= n ? v(j, s) : 0.0; };
    };
    struct Case {
        const char* what;
        bool ibm_words;                         // the file's words: IBM floats, else IEEE
        std::function<double(int, int)> value;  // of sample s of trace j
        bool read_as_ibm;
        bool said;           // both readings fit
        bool comma = false;  // read where the desktop writes 1,5
    };
    const Case cases[] = {
        {"IEEE words of both signs, many", false, wavelet, false, false},
        {"IEEE words of one sign from 1100 to 1700, many", false, one_sign(1100, 1700), false, true},
        {"IEEE words of one sign from 1100.5 to 1699.75, many, where the desktop writes 1,5", false,
         one_sign(1100.5, 1699.75), false, true, true},
        {"IEEE words of one sign, few", false, few(one_sign(1100, 1700), 3), false, true},
        {"IEEE words of both signs, few", false, few([](int, int s) { return s % 2 ? 1200.0 : -1400.0; }, 4),
         false, true},
        {"IBM words of both signs, many", true, wavelet, true, false},
        {"IBM words of one sign across 4096, many", true, one_sign(3500, 4700), true, false},
        {"IBM words of one sign from 1100 to 1700, many", true, one_sign(1100, 1700), false, true},
        {"IBM words of both signs, few", true, few(wavelet, 3), false, true},
        {"all zero", true, [](int, int) { return 0.0; }, false, false},
    };
    const std::string lead = "The samples of this little-endian file are read as IEEE floats: its sample format "
                             "code 1 (binary header bytes 3225-3226) means IBM floats to some programs and IEEE "
                             "floats to others, and its ";
    // Six significant digits, with a point under every locale.
    auto shown = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v);
        std::string t(text);
        std::replace(t.begin(), t.end(), ',', '.');
        return t;
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::optional<tv::test::DecimalCommaLocale> comma;
        if (c.comma) {
            comma.emplace();
            if (!comma->active()) return;  // no de_DE.UTF-8 on this machine
        }
        SegyBuilder f(1, false, kNs, kTraces);
        f.encoding = c.ibm_words ? 1 : 5;
        int nonzero = 0;
        double ieee_lo = 1e30, ieee_hi = -1e30, ibm_lo = 1e30, ibm_hi = -1e30;
        for (int j = 1; j <= kTraces; ++j) {
            f.tr32(j, 81, 2 * j);
            for (int s = 1; s <= kNs; ++s) {
                const double v = c.value(j, s);
                f.sample(j, s) = v;
                const std::uint32_t w = c.ibm_words ? tv::test::ibm_word(v) : ieee_word(v);
                nonzero += v != 0.0;
                ieee_lo = std::min<double>(ieee_lo, ieee_value(w));
                ieee_hi = std::max<double>(ieee_hi, ieee_value(w));
                ibm_lo = std::min(ibm_lo, static_cast<double>(static_cast<float>(ibm_value(w))));
                ibm_hi = std::max(ibm_hi, static_cast<double>(static_cast<float>(ibm_value(w))));
            }
        }
        // Two such files make the spread; each says its own reading.
        const std::vector<std::string> files = {path("1.sgy"), path("2.sgy")};
        for (const std::string& file : files) std::ofstream(file, std::ios::binary) << f.bytes();
        const Shown read = create_spread(files);
        std::vector<std::string> said;
        for (const std::string& m : read.messages)
            if (m.find("little-endian") != std::string::npos) said.push_back(m);
        if (c.said) {
            const std::string message = lead + std::to_string(nonzero) + " nonzero samples fit both (as IEEE floats from " +
                                        shown(ieee_lo) + " to " + shown(ieee_hi) + ", as IBM floats from " + shown(ibm_lo) +
                                        " to " + shown(ibm_hi) +
                                        "): IEEE floats are taken, as recorders write them in little-endian files; too "
                                        "few samples lie next to a power of 16, where IBM floats would show.";
            EXPECT_EQ(said, (std::vector<std::string>{message + "\n\n" + files[0], message + "\n\n" + files[1]}));
        } else {
            EXPECT_TRUE(said.empty()) << said.front();
        }
        ASSERT_EQ(pick_file.NSHOTS, 2);
        answer_ok_until_dropped();
        ASSERT_TRUE(settle() && t::click_menu_item(0, kCmdPickBreaks) && settle());
        t::drop_responders();
        ASSERT_EQ(shot_record.NTRACE, kTraces);
        for (int j = 1; j <= kTraces; ++j)
            for (int s = 1; s <= kNs; ++s) {
                const std::uint32_t w = c.ibm_words ? tv::test::ibm_word(f.sample(j, s)) : ieee_word(f.sample(j, s));
                const float want = c.read_as_ibm ? static_cast<float>(ibm_value(w)) : ieee_value(w);
                ASSERT_EQ(shot_record.TRACES(s, j), want) << "trace " << j << ", sample " << s;
            }
    }();
}

// A SEG-Y file whose traces give every receiver of a record the same group
// x gives no positions: the receivers are placed 1 apart from 1 on, the shot
// at its source x, and that is said once a file, whatever its records.
TEST_F(TraceFileReads, AFileWithoutPositionsSaysWhereItsReceiversWerePlaced) {
    constexpr int kTraces = 24, kNs = 50;
    auto samples = [](int j) {
        std::vector<float> t(kNs, 0.0f);
        for (int s = 20 + j % 5; s < kNs; ++s) t[static_cast<std::size_t>(s)] = 100.0f;
        return t;
    };
    // segyio's tools.from_array2D: its own headers, every group x 0.
    auto from_array2d = [&](const std::string& p, int) {
        SegyioWrite w;
        w.how = "from_array2D";
        for (int j = 1; j <= kTraces; ++j) w.traces.push_back(samples(j));
        std::string error;
        EXPECT_TRUE(write_with_segyio(p, w, error)) << error;
        return p;
    };
    // Field records of 12 traces each, the source at 10 k m and group x
    // given by `group_x` (of trace i of a record).
    auto records = [&](int count, std::function<int(int)> group_x) {
        return [=](const std::string& p, int k) {
            SegyBuilder f(5, true, kNs, 12, 0, 500, 12 * count);
            for (int j = 1; j <= 12 * count; ++j) {
                f.tr32(j, 9, 100 * k + (j - 1) / 12);
                f.tr32(j, 73, 10 * k);
                f.tr32(j, 81, group_x((j - 1) % 12 + 1));
                const std::vector<float> t = samples(j);
                for (int s = 1; s <= kNs; ++s) f.sample(j, s) = t[static_cast<std::size_t>(s - 1)];
            }
            std::ofstream(p, std::ios::binary | std::ios::trunc) << f.bytes();
            return p;
        };
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string&, int)> make;  // shot file k of the spread
        bool placed;
        int geophones;
        float first, last;  // the first and last geophone's position
    };
    const Case cases[] = {
        {"segyio's from_array2D", from_array2d, true, kTraces, 1.0f, 24.0f},
        {"every group x 250", records(1, [](int) { return 250; }), true, 12, 1.0f, 12.0f},
        {"two records, every group x 0", records(2, [](int) { return 0; }), true, 12, 1.0f, 12.0f},
        {"group x 5 m apart from 0", records(1, [](int i) { return 5 * (i - 1); }), false, 12, 0.0f, 55.0f},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<std::string> files = {c.make(path("1.sgy"), 1), c.make(path("2.sgy"), 2)};
        const Shown shown = create_spread(files);
        std::vector<std::string> notes;
        for (const std::string& m : shown.messages)
            if (m.find("positions") != std::string::npos) notes.push_back(m);
        const std::string note = kNoPositions;
        const std::vector<std::string> placed = {note + "\n\n" + files[0], note + "\n\n" + files[1]};
        EXPECT_EQ(notes, c.placed ? placed : std::vector<std::string>{});
        ASSERT_EQ(pick_file.NSHOTS, 2);
        for (int k = 0; k < 2; ++k) {
            const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(k)];
            EXPECT_EQ(shot.NGEO, c.geophones) << "shot " << k + 1;
            EXPECT_EQ(shot.GEOX1, c.first) << "shot " << k + 1;
            EXPECT_EQ(shot.GEOXN, c.last) << "shot " << k + 1;
        }
    }();
}

// A spread of SEG-Y shots only looked at, as a user does: saved, its shots
// looked through in the window (N, P) and the window left with OK; saved
// again, the project file is the same byte for byte, no question came, and
// what was saved opens and saves again as the same file. Positions the
// reader placed for a file without them, kept headers in either byte order
// and segyio's own headers.
TEST_F(TraceFileReads, SegyShotsOnlyLookedAtLeaveTheSavedProjectAsItWas) {
    constexpr int kNs = 50, kTraces = 12;
    auto shot = [](bool big, std::function<int(int)> group_x) {
        return [=](const std::string& p, int k) {
            SegyBuilder f(5, big, kNs, kTraces, 0, 500, kTraces);
            for (int j = 1; j <= kTraces; ++j) {
                f.tr32(j, 9, 100 + k);
                f.tr32(j, 73, 10 * k);
                f.tr32(j, 81, group_x(j));
                for (int s = 1; s <= kNs; ++s) f.sample(j, s) = s > 20 + j % 5 ? 100.0 : 0.0;
            }
            std::ofstream(p, std::ios::binary | std::ios::trunc) << f.bytes();
            return p;
        };
    };
    auto from_array2d = [](const std::string& p, int) {
        SegyioWrite w;
        w.how = "from_array2D";
        for (int j = 1; j <= kTraces; ++j) {
            std::vector<float> t(kNs, 0.0f);
            for (int s = 20 + j % 5; s < kNs; ++s) t[static_cast<std::size_t>(s)] = 100.0f;
            w.traces.push_back(t);
        }
        std::string error;
        EXPECT_TRUE(write_with_segyio(p, w, error)) << error;
        return p;
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string&, int)> make;  // shot file k of the spread
    };
    const Case cases[] = {
        {"big-endian, receivers 5 m apart", shot(true, [](int j) { return 5 * (j - 1); })},
        {"little-endian, receivers 5 m apart", shot(false, [](int j) { return 5 * (j - 1); })},
        {"no positions: every group x 250, placed by the reader", shot(true, [](int) { return 250; })},
        {"segyio's from_array2D", from_array2d},
    };
    const auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<std::string> files = {c.make(path("1.sgy"), 1), c.make(path("2.sgy"), 2),
                                                c.make(path("3.sgy"), 3)};
        create_spread(files);
        ASSERT_EQ(pick_file.NSHOTS, 3);
        // One name in three folders: the project stores its name from its file's.
        for (const char* folder : {"a", "b", "c"}) std::filesystem::create_directories(path(folder));
        t::answer_file(path("a/looked.TVL"));
        ASSERT_TRUE(command(kCmdSaveAs));
        const std::size_t asked = t::modal_log().size();
        ASSERT_TRUE(settle() && t::click_menu_item(0, kCmdPickBreaks) && settle());
        const int shot_window = child_windows.IWINSHOT;
        ASSERT_NE(shot_window, 0) << "no shot window opened";
        for (int key : {'N', 'N', 'P', 'N'}) ASSERT_TRUE(serve(MSG_KEY_DOWN, shot_window, key));
        ASSERT_TRUE(serve(MSG_MENU, shot_window, kCmdClose));
        EXPECT_EQ(t::modal_log().size(), asked) << "a question came for shots only looked at";
        EXPECT_TRUE(pick_file.LSAVED) << "the project counts as changed";
        t::answer_file(path("b/looked.TVL"));
        ASSERT_TRUE(command(kCmdSaveAs));
        const std::vector<char> saved = bytes(path("a/looked.TVL"));
        ASSERT_FALSE(saved.empty());
        EXPECT_TRUE(bytes(path("b/looked.TVL")) == saved) << "the project file changed";
        t::answer_file(path("a/looked.TVL"));
        ASSERT_TRUE(command(kCmdOpen));
        ASSERT_EQ(pick_file.NSHOTS, 3);
        t::answer_file(path("c/looked.TVL"));
        ASSERT_TRUE(command(kCmdSaveAs));
        EXPECT_TRUE(bytes(path("c/looked.TVL")) == saved) << "the project opened is not what was saved";
    }();
}

// Each note and refusal of the SEG-Y reader names the file it is about, as
// the SEG-2 reader's do (after its heading, a blank line and the file):
// among several files of a spread, the same text of two files comes once
// for each, each naming its own, and a note of one file is not told of
// another.
TEST_F(TraceFileReads, EachSegyNoteAndRefusalNamesItsFile) {
    const std::string record_note =
        "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 12, BUT THE FIELD RECORD NUMBER (TRACE BYTES 9-12) "
        "AND SOURCE POSITION (TRACE BYTES 73-80) CHANGE AT TRACE 7: RECORDS OF 6 TAKEN";
    const std::string aux_note =
        "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT 6: THE FILE HOLDS 6 "
        "TRACES, RECORDS OF THE DATA TRACES ALONE (6 PER RECORD)";
    const std::string records_of_2 = "Record sequence number to read (1:     2):";
    // A shot of 6 traces whose group x is 250 in every trace.
    auto unplaced = [](const std::string& p, int k) {
        SegyBuilder f(5, true, 50, 6, 0, 500, 6);
        for (int j = 1; j <= 6; ++j) {
            f.tr32(j, 9, 100 + k);
            f.tr32(j, 73, 10 * k);
            f.tr32(j, 81, 250);
            for (int s = 1; s <= 50; ++s) f.sample(j, s) = s > 20 + j ? 100.0 : 0.0;
        }
        std::ofstream(p, std::ios::binary | std::ios::trunc) << f.bytes();
        return p;
    };
    // A shot file that ends with its binary header.
    auto headers_only = [](const std::string& p, int) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << SegyBuilder(5, true, 50, 6, 0, 500, 6).bytes().substr(0, 3600);
        return p;
    };
    auto plain = [](const std::string& p, int k) { return segy_shots(p, k, 6); };
    const std::string ends = "ERROR READING SEGY TRACE HEADER";
    const std::string ends_why = "The file ends at byte 3600, before trace 1 of the file.";
    struct File {
        std::function<std::string(const std::string&, int)> make;  // shot file k of the spread
        std::vector<std::string> said;  // each box of the file: its heading, then the rest ("" for none)
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        std::vector<std::string> prompts;
        int refused;  // the first files left out
    };
    const Case cases[] = {
        {"a record-count note, then the same no-positions note of two files",
         {{[](const std::string& p, int k) { return segy_shots(p, k, 12, 0, 2); }, {record_note, ""}},
          {unplaced, {kNoPositions, ""}},
          {unplaced, {kNoPositions, ""}}},
         {records_of_2},
         0},
        {"the same auxiliary note of two files, a file of none between",
         {{[](const std::string& p, int k) { return segy_shots(p, k, 6, 6); }, {aux_note, ""}},
          {plain, {}},
          {[](const std::string& p, int k) { return segy_shots(p, k, 6, 6); }, {aux_note, ""}}},
         {},
         0},
        {"the same refusal of two files",
         {{headers_only, {ends, ends_why}}, {headers_only, {ends, ends_why}}, {plain, {}}},
         {},
         2},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<std::string> files, want;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const File& f = c.files[i];
            files.push_back(f.make(path(std::to_string(i + 1) + ".sgy"), static_cast<int>(i) + 1));
            if (f.said.empty()) continue;
            want.push_back(f.said[0] + "\n\n" + files.back() + (f.said[1].empty() ? "" : "\n\n" + f.said[1]));
        }
        if (c.refused > 0) want.push_back(not_imported(files, c.refused));
        const Shown shown = create_spread(files);
        EXPECT_EQ(shown.prompts, c.prompts);
        EXPECT_EQ(shown.messages, want);
        EXPECT_EQ(pick_file.NSHOTS, static_cast<int>(c.files.size()) - c.refused);
    }();
}

// Each message of the SEG-2 reader names the file it is about, laid out as
// the SEG-Y reader's: among several files of a spread, the same refusal or
// warning of two files comes once for each, each naming its own file, and
// the file between them is not named.
TEST_F(TraceFileReads, EachSeg2NoteAndRefusalNamesItsFile) {
    // Two traces of 500 samples of 32-bit floats; where `odd`, trace 2 says
    // its 500 samples take 1000 bytes, or holds two samples that are not
    // finite numbers.
    enum class Odd { kNone, kDataSize, kNotFinite };
    auto file = [](const std::string& p, Odd odd) {
        Seg2Layout l = seg2_two_traces(4, odd == Odd::kNotFinite ? std::vector<int>{7, 9} : std::vector<int>{});
        if (odd == Odd::kDataSize) set_at(l.bytes, l.trace_at[1] + 4, 1000, 4, false);
        write_bytes(p, l.bytes);
        return p;
    };
    const std::string refusal =
        "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) 1000 BYTES, BUT ITS 500 SAMPLES OF FORMAT "
        "CODE 4 TAKE 2000    TRACE:    2";
    const std::string not_finite = "SEG2IN - SAMPLES THAT ARE NOT FINITE NUMBERS SET TO 0: 2";
    struct Case {
        const char* what;
        std::vector<Odd> files;
        std::string said;  // of each odd file
        int refused;       // the first files left out
    };
    const Case cases[] = {
        {"the same refusal of two files, then a good one", {Odd::kDataSize, Odd::kDataSize, Odd::kNone}, refusal, 2},
        {"the same warning of two files, a good one between", {Odd::kNotFinite, Odd::kNone, Odd::kNotFinite},
         not_finite, 0},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<std::string> files, want;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            files.push_back(file(path(std::to_string(i + 1) + ".sg2"), c.files[i]));
            if (c.files[i] != Odd::kNone) want.push_back(of_file(c.said, files.back(), "\n"));
        }
        if (c.refused > 0) want.push_back(not_imported(files, c.refused));
        const Shown shown = create_spread(files);
        EXPECT_TRUE(shown.prompts.empty());
        EXPECT_EQ(shown.messages, want);
        ASSERT_EQ(pick_file.NSHOTS, static_cast<int>(c.files.size()) - c.refused);
        EXPECT_EQ(pick_file.SHOTS[static_cast<std::size_t>(pick_file.NSHOTS - 1)].SRFILE, files.back());
    }();
}

}  // namespace
}  // namespace tv::test
