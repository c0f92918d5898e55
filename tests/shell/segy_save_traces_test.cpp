// Save Traces and Export to SEG-Y of records read from SEG-Y files in the
// layouts other programs write them (made here by python3-segyio): big- and
// little-endian, IBM and IEEE floats, positions under scalars of 1, 10, -100
// and -1000, offsets in the standard's whole units, segyio's own headers.
// Each file is taken by File > Create Spread, opened with Edit > Pick
// Breaks, edited through the menus and written; the file written is read
// back by segyio and by the program's reader and compared with the
// original field by field and sample by sample: what the window shows is
// what the file says, and every other byte is the file's own. Besides: a
// delay, a sample interval or a position the headers hold only rounded is
// asked about first (built headers choose their scalars as kept ones do),
// and a file of two records, the second damaged, is not cut to one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "dialogs/trace_output_dialogs.h"
#include "formats/create_spread.h"
#include "formats/import.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "storage/trace_file.h"
#include "tests/common/trace_file_readers.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/formats/segy_fixtures.h"
#include "tests/shell/interpretation_fixture.h"
#include "tests/shell/own_loop_answers.h"
#include "tests/shell/question_replies.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
using tv::test::SegyBuilder;

constexpr int kIeee = 1172, kMsbFirst = 1175, kAscii = 1178;
constexpr int kTraces = 24;
constexpr int kSamples = 2000;  // the first quarter second of the field record
constexpr int kIntervalUs = 125;
constexpr long long kLineNumber = 4411;

// A kind of SEG-Y shot file: its sample format and byte order, the scalar
// of its positions and elevations (bytes 69-72), whether its offsets are
// whole units (the standard's convention, no scalar), and whether it has
// segyio's own headers alone (no positions: the program numbers the
// geophones 1 to n).
struct Kind {
    const char* what;
    int format;
    bool big;
    int scalar;
    bool whole_offsets = false;
    bool segyio_own = false;
};
const Kind kKinds[] = {
    {"big-endian IBM floats, scalar -100", 1, true, -100},
    {"big-endian IEEE floats, scalar 10", 5, true, 10},
    {"little-endian IEEE floats, scalar 1", 5, false, 1},
    {"little-endian IBM floats, scalar -1000", 1, false, -1000},
    {"offsets in whole metres, scalar -100", 5, true, -100, true},
    {"segyio's own headers", 1, true, 0, false, true},
};

// Metres as the integer a header holds under scalar s.
long long raw_of(double metres, int s) {
    const double v = s < 0 ? metres * -s : s > 0 ? metres / s : metres;
    return std::llround(v);
}

// The field each header byte of a trace shows in the record: the
// coordinates (scalar in bytes 71-72) and the elevations (69-70).
const std::set<int> kCoordinates = {37, 73, 77, 81, 85, 181, 185};
const std::set<int> kElevations = {41, 45, 49, 53, 57, 61, 65};

class SegySaveTraces : public InterpretationTest {
public:
    void TearDown() override {
        end_own_loop_answers();
        t::drop_responders();
        InterpretationTest::TearDown();
    }

    // Pick Breaks on the spread made: the shot window open on shot 1, every
    // message on the way answered with OK.
    void open_first_shot() {
        answer_ok_until_dropped();
        choose(kCmdPickBreaks);
        t::drop_responders();
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(current_shot, 1);
    }

    // Shot file 300`shot`.sgy of `kind` in `folder`, from the first samples of
    // the field survey's shot 200`shot`: geophones every 10 m from 0 at
    // elevations 100 + 10 j, the source at x -20 m (shot 2: 250 m), y 50 m,
    // elevation 100 m, depth 10 m; CDP coordinates the record does not
    // hold, and a line number in the binary header; no auxiliary traces.
    // With a `northing` every source and group y is that (a UTM northing).
    static std::string make_file(const Kind& k, int shot, const std::string& folder, double northing = 0.0) {
        SHOTREC field;
        int record = 0, status = 0;
        IMPORT(field, testdata_path("field_example_01/data/200" + std::to_string(shot) + ".dat"), record, status,
               false, false, false);
        EXPECT_EQ(status, 0);
        SegyioWrite w;
        w.how = k.segyio_own ? "from_array2D" : "create";
        w.format = k.format;
        w.big_endian = k.big;
        w.interval_us = kIntervalUs;
        for (int j = 1; j <= kTraces; ++j) {
            const float* col = field.TRACES.column(j);
            w.traces.emplace_back(col, col + kSamples);
            w.field_records.push_back(3000 + shot);
            if (k.segyio_own) continue;
            const int s = k.scalar;
            const double x = 10.0 * (j - 1);
            w.fields.push_back({{1, j},
                                {13, j},
                                {37, k.whole_offsets ? std::llround(x + 20.0) : raw_of(x + 20.0, s)},
                                {41, raw_of(100.0 + 10.0 * j, s)},
                                {45, raw_of(100.0, s)},
                                {49, raw_of(10.0, s)},
                                {69, s},
                                {71, s},
                                {73, raw_of(shot == 1 ? -20.0 : 250.0, s)},
                                {77, raw_of(northing != 0.0 ? northing : 50.0, s)},
                                {81, raw_of(x, s)},
                                {85, raw_of(northing, s)},
                                {181, raw_of(5000.0 + 10.0 * j, s)},
                                {185, raw_of(6000.0 + 10.0 * j, s)}});
        }
        if (!k.segyio_own) w.binary = {{3205, kLineNumber}, {3215, 0}};
        DEALLOCSR(field, status);
        const std::string path = folder + "/300" + std::to_string(shot) + ".sgy";
        std::string error;
        EXPECT_TRUE(write_with_segyio(path, w, error)) << error;
        return path;
    }

    // Copies of the shot files in the test's folder `data`.
    std::vector<std::string> copied_to_data(const std::vector<std::string>& shots) {
        data = work + "/data";
        std::filesystem::create_directories(data);
        std::vector<std::string> files;
        for (const std::string& shot : shots) {
            files.push_back(data + "/" + std::filesystem::path(shot).filename().string());
            std::filesystem::copy_file(shot, files.back());
        }
        return files;
    }

    // File > Create Spread of the files, trace data with their headers, in
    // metres (the reader's notes answered), then Edit > Pick Breaks.
    void create_spread_and_open(const std::vector<std::string>& files) {
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[0]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files(files);
        answer_ok_until_dropped();
        const std::size_t before = t::modal_log().size();
        choose(kCmdCreateSpread);
        t::drop_responders();
        ASSERT_EQ(pick_file.NSHOTS, 2) << ::testing::PrintToString(messages_since(before));
        answer_ok_until_dropped();
        choose(kCmdPickBreaks);
        t::drop_responders();
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(current_shot, 1);
        ASSERT_TRUE(shot_record.LSEGYHDR);
    }

    // The kinds of shot file a record comes from in the tests of built and
    // kept headers.
    enum class From { seg2, sdv, segy, seg2_at_62_5 };

    // The field survey's shots 2001 and 2002 in `data` as `from` has them:
    // SEG-2 copies, binary trace files, SEG-Y files of the first kind, or
    // SEG-2 files of the same samples with a sample interval of 62.5
    // microseconds; then File > Create Spread of them (the binary trace
    // files' choice for those, trace files of any format else) and Edit >
    // Pick Breaks.
    std::vector<std::string> make_spread_and_open(From from) {
        data = work + "/data";
        std::filesystem::create_directories(data);
        std::vector<std::string> files;
        for (int shot = 1; shot <= 2; ++shot) {
            const std::string field = testdata_path("field_example_01/data/200" + std::to_string(shot) + ".dat");
            if (from == From::segy) {
                files.push_back(make_file(kKinds[0], shot, data));
                continue;
            }
            files.push_back(data + "/200" + std::to_string(shot) + (from == From::sdv ? ".sdv" : ".dat"));
            if (from == From::seg2) {
                std::filesystem::copy_file(field, files.back());
                continue;
            }
            SHOTREC r;
            int record = 0, status = 0;
            IMPORT(r, field, record, status, false, false, false);
            EXPECT_EQ(status, 0);
            if (from == From::sdv) {
                AXISREC axes;
                TRPARMS parms;
                std::string name = files.back();
                BIOSNDRV(r, axes, parms, "SAVE", name, status);
                EXPECT_EQ(status, 0);
            } else {
                r.DT = 0.0625f;
                EXPECT_EQ(SEG2OUT(r, files.back(), {.format = 4}), 0);
            }
            DEALLOCSR(r, status);
        }
        t::answer_dialog(kImportFormatDialog, 1, [from] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[from == From::sdv ? 1 : 0]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files(files);
        answer_ok_until_dropped();
        choose(kCmdCreateSpread);
        t::drop_responders();
        EXPECT_EQ(pick_file.NSHOTS, 2);
        answer_ok_until_dropped();
        choose(kCmdPickBreaks);
        t::drop_responders();
        EXPECT_TRUE(window_open(shot_window()));
        return files;
    }

    // The shot window's writing command `id`, the answers before the
    // writer's question queued by the caller since the modal log held `mark`
    // requests (one message box among them, the replace question), then the
    // writer's `question` ("" none) answered with `reply`: the question
    // shown is that one, No its default; after any answer but Yes `path`
    // holds `before` and no temporary file is left beside it. True when the
    // file was written.
    static bool write_answering(int id, std::size_t mark, const std::string& path, const std::string& before,
                                const std::string& question, Reply reply) {
        Asked asked;
        if (!question.empty()) reply_next(reply, asked);
        EXPECT_TRUE(shot_command(id));
        end_own_loop_answers();
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        const std::vector<std::string> said = messages_since(mark);
        EXPECT_EQ(said.size(), question.empty() ? 1u : 2u) << ::testing::PrintToString(said);
        if (!question.empty() && said.size() == 2) {
            EXPECT_EQ(said[1], question);
            EXPECT_EQ(asked.defaults, std::vector<std::string>{"&No"});
        }
        if (question.empty() || reply == Reply::yes) return true;
        EXPECT_TRUE(file_text(path) == before) << "the file was written";
        int others = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            others += e.path().filename().string().rfind("~tv", 0) == 0;
        EXPECT_EQ(others, 0) << "a temporary file was left";
        return false;
    }

    // The shot window's Shot Header with the delay typed.
    static void type_delay(const char* delay) {
        DialogScript script;
        script.then(kShotHeaderDialog, [delay] {
            EXPECT_TRUE(t::type_text(kShotHeaderDialog, kDelayField, delay));
            EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
        });
        ASSERT_TRUE(shot_command(kCmdShotHeader));
    }

    // Edit > Shot Headers of the main window with the shot's inline
    // position typed, then the shot window opened again.
    void move_shot(const char* x) {
        ASSERT_TRUE(shot_command(2));  // the window closed
        DialogScript script;
        script.then(kShotHeaderWalkDialog, [x] {
            EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kShotInlineField, x));
            EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
        });
        choose(kCmdShotHeaders);
        answer_ok_until_dropped();
        choose(kCmdPickBreaks);
        t::drop_responders();
        ASSERT_TRUE(window_open(shot_window()));
    }

    static void remove_trace_2() {
        t::answer_dialog(kRemoveTracesDialog, 1, [] {
            WDialogPutInteger(kRemoveFirstField, 2);
            WDialogPutInteger(kRemoveLastField, 2);
            WDialogPutInteger(kRemoveNumberField, 1);
            WDialogPutInteger(kRemoveIncrementField, 1);
        });
        ASSERT_TRUE(shot_command(kCmdRemoveTraces));
    }

    // File > Save Traces, every question answered `yes` (or the delay's
    // with No); the message boxes shown.
    std::vector<std::string> save_traces(bool delay_no = false) {
        const std::size_t before = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);  // replace the file
        if (delay_no) t::answer_message_box(MB_RESULT_NO);
        answer_ok_until_dropped();
        EXPECT_TRUE(shot_command(kCmdSaveTraces));
        t::drop_responders();
        return messages_since(before);
    }

    // Export to SEG-Y (IEEE floats, most significant byte first, ASCII)
    // into `path`, the question about the delay, when it `asks`, answered
    // Yes (or No); the message boxes shown.
    std::vector<std::string> export_segy(const std::string& path, bool asks, bool delay_no = false) {
        const std::size_t before = t::modal_log().size();
        t::answer_file(path);
        click_in_own_loop(kSegyOutputDialog, {kIeee, kMsbFirst, kAscii, 1});
        if (asks) t::answer_message_box(delay_no ? MB_RESULT_NO : MB_RESULT_OK);
        EXPECT_TRUE(shot_command(kCmdExportSegy));
        end_own_loop_answers();
        t::drop_responders();
        return messages_since(before);
    }
};

// The fatal failures of the running test so far: a case of a table that
// meets one in a helper ends there, and the next case runs.
int fatal_failures() {
    const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).fatally_failed() ? 1 : 0;
    return n;
}

// segyio's reading of a file.
SegyioFile segyio_of(const std::string& path, bool big) {
    SegyioFile y;
    std::string error;
    EXPECT_TRUE(read_with_segyio(path, big, y, error)) << error;
    return y;
}

// The value the window shows for header byte `b` of trace i (0-based).
float shown_value(const SHOTREC& r, std::size_t i, int b) {
    switch (b) {
    case 37: return r.GOFF[i];
    case 41: return r.GEOELE[i];
    case 45: return r.SHOTELEV;
    case 49: return r.SHOTDEPTH;
    case 73: return r.SHOTLOCX[i];
    case 77: return r.SHOTLOCY[i];
    case 81: return r.GEOLOC[i];
    case 85: return r.GEOLOCY[i];
    default: return std::nanf("");
    }
}

// How near an offset written reads back to the one shown: to the finest
// scalar's unit, or to a huge distance's own precision.
double offset_tolerance(float shown) { return 0.5e-4 + 2.0e-7 * std::fabs(shown); }

// The file written against the original (both as segyio reads them) and
// the record the window showed: every field the record shows reads back
// as shown under the trace's scalar; a group of fields whose shown values
// are those read keeps its integers and scalar; every other field, the
// binary header's among them, is the original's; the samples are the
// window's. `order` the original trace (1-based) of each trace written.
void expect_file_says_what_was_shown(const SegyioFile& out, const SegyioFile& was, const SHOTREC& shown,
                                     const Kind& k, const std::vector<int>& order,
                                     int format, bool saved) {
    ASSERT_EQ(static_cast<int>(out.traces.size()), shown.NTRACE);
    ASSERT_EQ(order.size(), out.traces.size());
    for (const auto& [byte, value] : was.binary) {
        long long want = value;
        if (byte == 3225) want = format;
        if (byte == 3213 && shown.NTRACE != kTraces) want = shown.NTRACE;
        if (byte == 3215 && shown.NTRACE != kTraces) want = 0;
        EXPECT_EQ(out.binary.at(byte), want) << "binary byte " << byte;
    }
    // The geophones the reader numbered 1 to n for a file without positions:
    // Save Traces never writes a number the program gave as a position, nor
    // does Export while the record holds them as numbered.
    bool numbered = k.segyio_own;
    for (int j = 1; !saved && j <= shown.NTRACE; ++j) numbered = numbered && shown.GEOLOC[j - 1] == static_cast<float>(j);
    // Traces removed: the file numbered its traces 1 to n, and the traces
    // written are numbered so again.
    const bool renumbered = out.traces.size() < was.traces.size();
    for (std::size_t i = 0; i < out.traces.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
        const std::size_t o = static_cast<std::size_t>(order[i] - 1);
        const std::map<int, long long>& a = was.traces[o].fields;
        const std::map<int, long long>& b = out.traces[i].fields;
        // A group whose shown values are all the original header's stays as
        // it was (the offset, which the program works out again from the
        // positions, follows them; geophones the reader numbered are none).
        auto group_unchanged = [&](const std::set<int>& group, int scalar_byte) {
            for (int byte : group) {
                if ((byte == 81 && numbered) || byte == 37) continue;
                const float now = shown_value(shown, i, byte);
                const float then = static_cast<float>(segy_scaled(a.at(byte), static_cast<int>(a.at(scalar_byte))));
                if (!std::isnan(now) && now != then) return false;
            }
            return true;
        };
        const bool coordinates_kept = group_unchanged(kCoordinates, 71);
        const bool elevations_kept = group_unchanged(kElevations, 69);
        for (const auto& [byte, value] : a) {
            if (byte == 233 || byte == 237) continue;  // the pick, read back below
            if ((byte == 1 || byte == 5) && renumbered && value == order[i]) {
                EXPECT_EQ(b.at(byte), static_cast<long long>(i + 1)) << "sequence number " << byte;
                continue;
            }
            const bool coordinate = kCoordinates.count(byte) > 0 || byte == 71;
            const bool elevation = kElevations.count(byte) > 0 || byte == 69;
            if ((coordinate && coordinates_kept) || (elevation && elevations_kept)) {
                EXPECT_EQ(b.at(byte), value) << "byte " << byte << " (kept)";
                continue;
            }
            if (byte == 69 || byte == 71) continue;  // the scalars: by the values below
            if (coordinate || elevation) {
                const int scalar = static_cast<int>(b.at(coordinate ? 71 : 69));
                const float v = static_cast<float>(segy_scaled(b.at(byte), scalar));
                const float s = shown_value(shown, i, byte);
                if (byte == 37 && k.whole_offsets) {
                    // Whole units: kept while the trace's positions are.
                    EXPECT_EQ(b.at(byte), std::llround(shown.GOFF[i])) << "offset";
                } else if (byte == 81 && numbered) {
                    EXPECT_EQ(b.at(byte), value) << "group x of a file without positions";
                } else if (byte == 37 && numbered && saved) {
                    // The distance of the positions the file holds.
                    const auto at = [&](int f) { return segy_scaled(b.at(f), scalar); };
                    const double d = std::hypot(at(81) - at(73), at(85) - at(77));
                    EXPECT_NEAR(v, d, offset_tolerance(static_cast<float>(d))) << "offset under scalar " << scalar;
                } else if (byte == 37) {
                    // The distance of the trace's positions, which no
                    // decimal holds exactly.
                    EXPECT_NEAR(v, s, offset_tolerance(s)) << "offset under scalar " << scalar;
                } else if (!std::isnan(s)) {
                    EXPECT_EQ(v, s) << "byte " << byte << " under scalar " << scalar;
                } else {
                    EXPECT_EQ(v, static_cast<float>(segy_scaled(value, static_cast<int>(a.at(coordinate ? 71 : 69)))))
                        << "byte " << byte << " (kept value)";
                }
                continue;
            }
            if (byte == 109) {
                EXPECT_EQ(b.at(byte), std::lround(shown.DELAY)) << "delay";
                continue;
            }
            EXPECT_EQ(b.at(byte), value) << "byte " << byte;
        }
        const float* col = shown.TRACES.column(static_cast<int>(i) + 1);
        EXPECT_TRUE(out.traces[i].samples == std::vector<float>(col, col + shown.NSAMP)) << "the samples shown";
    }
}

// The table: every kind of file, every edit, both writers.
TEST_F(SegySaveTraces, EveryKindOfFileSaysWhatTheWindowShowsAndKeepsItsOwnBytes) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Edit {
        const char* what;
        std::function<void(SegySaveTraces&)> run;  // on the open window
        bool samples_kept;                           // the samples are the file's
        bool asks;                                   // the writers ask about the delay
    };
    const Edit edits[] = {
        {"nothing edited", [](SegySaveTraces&) {}, true, false},
        {"Pick > Simple Pick", [](SegySaveTraces&) { ASSERT_TRUE(shot_command(kCmdSimplePick)); }, true, false},
        {"Edit > Shot Headers: the shot to -7.25 m", [](SegySaveTraces& f) { f.move_shot("-7.25"); }, true, false},
        {"Edit > Shot Headers: the shot to 30000000 m", [](SegySaveTraces& f) { f.move_shot("30000000"); }, true,
         false},
        {"Remove Traces of trace 2", [](SegySaveTraces&) { remove_trace_2(); }, true, false},
        {"Flip Shot", [](SegySaveTraces&) { ASSERT_TRUE(shot_command(kCmdFlipShot)); }, true, false},
        {"Simple Pick, then Shift Data",
         [](SegySaveTraces&) {
             ASSERT_TRUE(shot_command(kCmdSimplePick));
             ASSERT_TRUE(shot_command(kCmdShiftData));
         },
         false, false},
        {"a delay of 12.75 ms", [](SegySaveTraces&) { type_delay("12.75"); }, true, true},
    };
    for (const Kind& k : kKinds) {
        // The kind's two shot files, made once and copied for each case.
        const std::string made = temp_dir();
        const std::string shots[] = {make_file(k, 1, made), make_file(k, 2, made)};
        const SegyioFile was = segyio_of(shots[0], k.big);
        const std::string original = file_text(shots[0]);
        for (const Edit& e : edits) {
            for (bool save : {true, false}) [&] {
                SCOPED_TRACE(::testing::Message() << k.what << "; " << e.what << "; "
                                                  << (save ? "Save Traces" : "Export to SEG-Y"));
                TearDown();
                SetUp();
                const std::vector<std::string> files = copied_to_data({shots[0], shots[1]});
                const std::string& file = files[0];
                SHOTREC read;
                int record = 1, status = 0;
                answer_ok_until_dropped();  // the reader's notes
                IMPORT(read, file, record, status, false, true, false);
                t::drop_responders();
                ASSERT_EQ(status, 0);
                const int fatal = fatal_failures();
                create_spread_and_open(files);
                if (fatal_failures() > fatal) return;
                e.run(*this);
                if (fatal_failures() > fatal) return;
                ASSERT_TRUE(window_open(shot_window()));
                const SHOTREC shown = shot_record;
                const std::string path = save ? file : work + "/out.sgy";
                const std::vector<std::string> said = save ? save_traces() : export_segy(path, e.asks);
                std::vector<std::string> questions;
                for (const std::string& m : said)
                    if (m.rfind("The delay of", 0) == 0) questions.push_back(m);
                if (e.asks) {
                    ASSERT_EQ(questions.size(), 1u);
                    EXPECT_EQ(questions[0],
                              "The delay of 12.750 ms will be written as 13 ms: a SEG-Y trace header holds the "
                              "delay in whole milliseconds (bytes 109-110), so every time read from the file will "
                              "be 0.250 ms later than the record shows it.\n\nWrite the file with the delay "
                              "rounded?");
                } else {
                    EXPECT_TRUE(questions.empty());
                }
                for (const std::string& m : said) EXPECT_NE(m.rfind("SEGYOUT", 0), 0u) << m;
                const std::string written = file_text(path);
                if (save && std::string(e.what) == "nothing edited") {
                    // The same file but for the pick bytes.
                    ASSERT_EQ(written.size(), original.size());
                    const std::size_t trace = (original.size() - 3600) / kTraces;
                    for (std::size_t b = 0; b < original.size(); ++b) {
                        const std::size_t in_trace = b < 3600 ? 0 : (b - 3600) % trace;
                        if (b >= 3600 && in_trace >= 232 && in_trace < 240) continue;
                        if (written[b] != original[b]) {
                            ADD_FAILURE() << "byte " << b + 1 << " differs";
                            break;
                        }
                    }
                } else if (save) {
                    EXPECT_EQ(written.substr(0, 3200), original.substr(0, 3200)) << "the textual header";
                }
                const SegyioFile out = segyio_of(path, save ? k.big : true);
                std::vector<int> order;
                for (const SegyioTrace& tr : out.traces) order.push_back(static_cast<int>(tr.fields.at(13)));
                // The original trace of each header written (segyio numbers
                // no trace of its own: by the edit), and of each trace's
                // samples (Flip Shot reverses the samples over the geophones,
                // which keep their headers).
                const bool removed = std::string(e.what) == "Remove Traces of trace 2";
                if (k.segyio_own) {
                    order.clear();
                    for (int j = 1; j <= shown.NTRACE; ++j) order.push_back(removed && j >= 2 ? j + 1 : j);
                }
                ASSERT_EQ(order.size(), static_cast<std::size_t>(removed ? kTraces - 1 : kTraces));
                for (int j = 1; j <= static_cast<int>(order.size()); ++j)
                    EXPECT_EQ(order[j - 1], removed && j >= 2 ? j + 1 : j);
                expect_file_says_what_was_shown(out, was, shown, k, order, save ? k.format : 5, save);
                if (fatal_failures() > fatal) return;
                std::vector<int> samples_of = order;
                if (std::string(e.what) == "Flip Shot") std::reverse(samples_of.begin(), samples_of.end());
                if (e.samples_kept) {
                    for (std::size_t i = 0; i < order.size(); ++i)
                        EXPECT_TRUE(out.traces[i].samples ==
                                    was.traces[static_cast<std::size_t>(samples_of[i] - 1)].samples)
                            << "the samples of trace " << i + 1;
                }
                // The program's reader: what the window showed.
                SHOTREC back;
                record = 1;
                answer_ok_until_dropped();
                IMPORT(back, path, record, status, false, true, false);
                t::drop_responders();
                ASSERT_EQ(status, 0);
                ASSERT_EQ(back.NTRACE, shown.NTRACE);
                EXPECT_EQ(back.SHOTX, shown.SHOTX);
                EXPECT_EQ(back.SHOTY, shown.SHOTY);
                EXPECT_EQ(back.SHOTELEV, shown.SHOTELEV);
                EXPECT_EQ(back.DELAY, std::round(shown.DELAY));
                EXPECT_EQ(back.SEGYBIGEND, save ? k.big : true);
                EXPECT_EQ(back.SEGYIBM, save && k.format == 1);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    EXPECT_EQ(back.SHOTLOCX[i], shown.SHOTLOCX[i]) << j;
                    EXPECT_EQ(back.SHOTLOCY[i], shown.SHOTLOCY[i]) << j;
                    // A file without positions is numbered again by the reader.
                    EXPECT_EQ(back.GEOLOC[i], k.segyio_own && save ? static_cast<float>(j) : shown.GEOLOC[i]) << j;
                    EXPECT_EQ(back.GEOELE[i], shown.GEOELE[i]) << j;
                    EXPECT_EQ(back.IBPICK[i], shown.IBPICK[i]) << j;
                    // The offset follows the trace's positions: the file's
                    // while they are (whatever the window worked out).
                    const std::size_t o = static_cast<std::size_t>(order[i] - 1);
                    const bool moved = shown.SHOTLOCX[i] != read.SHOTLOCX[o] || shown.SHOTLOCY[i] != read.SHOTLOCY[o] ||
                                       shown.GEOLOC[i] != read.GEOLOC[o] || shown.GEOLOCY[i] != read.GEOLOCY[o];
                    if (!moved) {
                        EXPECT_EQ(back.GOFF[i], read.GOFF[o]) << j;
                    } else if (k.segyio_own && save) {
                        // The distance from the source of the receiver the
                        // file places at 0.
                        EXPECT_NEAR(back.GOFF[i], std::hypot(back.SHOTLOCX[i], back.SHOTLOCY[i]),
                                    offset_tolerance(back.GOFF[i])) << j;
                    } else if (!k.whole_offsets) {
                        EXPECT_NEAR(back.GOFF[i], shown.GOFF[i], offset_tolerance(shown.GOFF[i])) << j;
                    }
                }
                for (int j = 1; j <= shown.NTRACE; ++j)
                    EXPECT_TRUE(std::equal(back.TRACES.column(j), back.TRACES.column(j) + shown.NSAMP,
                                           shown.TRACES.column(j)))
                        << "the samples of trace " << j;
                DEALLOCSR(back, status);
                DEALLOCSR(read, status);
            }();
        }
    }
}

// Files whose headers say more or less than they hold, through File >
// Create Spread, Edit > Pick Breaks and Save Traces: each is counted with
// the record it ends inside, and with the records its traces' field record
// numbers and sources tell where the binary header's count of traces per
// record says otherwise (larger, smaller, with and without auxiliary
// traces; said once, naming the fields); each record asked for is read or
// refused with where the file ends or the field that is wrong; each
// question is asked once; and Save Traces never cuts a record the file
// holds.
TEST_F(SegySaveTraces, DamagedAndOddFilesAreCountedReadOrRefusedAndNeverCut) {
    constexpr int kNs = 200, kPer = 6;
    // Two shots of six traces each (field records 101 and 102, sources at
    // -10 m and 60 m, geophones every 5 m), IEEE floats, most significant
    // byte first; `ntr` data and `na` auxiliary traces per record in the
    // binary header. Sample s of file trace j is j + s / 1024. The traces
    // tell the shots apart by both fields, by the source alone, or not at
    // all (one field record, one source).
    enum class Told { both, source, none };
    auto two_shots = [](int ntr, int traces = 12, int na = 0, Told told = Told::both) {
        SegyBuilder f(5, true, kNs, ntr, na, 500, traces);
        for (int j = 1; j <= traces; ++j) {
            const bool first = j <= kPer;
            f.tr32(j, 9, first || told != Told::both ? 101 : 102);
            f.tr16(j, 71, -100);
            f.tr32(j, 73, first || told == Told::none ? -1000 : 6000);
            f.tr32(j, 81, 500 * ((j - 1) % kPer));
        }
        return f.bytes();
    };
    // What the reader says of records that the traces tell.
    auto taken = [](const std::string& counts, const std::string& fields, const std::string& records) {
        return "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) " + counts + ", BUT THE " + fields +
               " AT TRACE 7: RECORDS OF " + records + " TAKEN";
    };
    const std::string both = "FIELD RECORD NUMBER (TRACE BYTES 9-12) AND SOURCE POSITION (TRACE BYTES 73-80) CHANGE";
    const std::string source = "SOURCE POSITION (TRACE BYTES 73-80) CHANGES";
    const std::string whole = two_shots(kPer);
    // The spread's other shot, a whole record of its own (source at 120 m)
    // in the test's folder, named to come after the odd file, so that the
    // spread exists whether the odd file is read or refused.
    auto write_other = [this] {
        SegyBuilder f(5, true, kNs, kPer, 0, 500, kPer);
        for (int j = 1; j <= kPer; ++j) {
            f.tr32(j, 9, 103);
            f.tr16(j, 71, -100);
            f.tr32(j, 73, 12000);
            f.tr32(j, 81, 500 * (j - 1));
        }
        const std::string path = work + "/second.sgy";
        std::ofstream(path, std::ios::binary) << f.bytes();
        return path;
    };
    const std::string eof = "END OF FILE HAS BEEN REACHED WHILE READING TRACES\n";
    const std::string no_header = "ERROR READING SEGY TRACE HEADER\n";
    const std::string records_of_2 = "Record sequence number to read (1:     2):";
    const std::string traces_question = "NUMBER OF TRACES MUST BE POSITIVE:";
    const std::string multi = "Record is part of a multi-record SEG-Y file; use Export";
    const std::string long_claim = [] {
        SegyBuilder f(5, true, 4, kPer, 0, 500, 25);
        f.bin16(21, kNs);
        f.all16(115, 65535);
        return f.bytes();
    }();
    struct Odd {
        const char* what;
        std::string bytes;
        std::vector<std::string> prompts;  // the questions of the two passes
        std::vector<int> answers;          // typed into each (0: its preset)
        int first_trace;                   // the file trace the record read begins with (0: refused)
        int traces;
        std::string message;               // the reader's message ("" for none)
        bool several = false;              // Save Traces refuses: the file holds other records
    };
    const Odd files[] = {
        {"two whole records: record 2", whole, {records_of_2}, {2}, 7, kPer, "", true},
        {"two records, the last cut inside its samples: record 1", whole.substr(0, whole.size() - 100),
         {records_of_2}, {1}, 1, kPer, "", true},
        {"two records, the last cut inside its samples: record 2", whole.substr(0, whole.size() - 100),
         {records_of_2}, {2}, 0, 0,
         eof + "The file ends at byte 15980, inside trace 12 of the file (trace 6 of record 2), whose 200 samples "
               "of 4 bytes take bytes 15041 to 16080."},
        {"two records, cut inside the header of record 2's first trace: record 2",
         whole.substr(0, 3600 + 6 * 1040 + 100), {records_of_2}, {2}, 0, 0,
         no_header + "The file ends at byte 9940, inside the header of trace 7 of the file (trace 1 of record 2), "
                     "which takes bytes 9841 to 10080."},
        {"no count of traces per record: the traces' shots tell it", two_shots(0), {traces_question, records_of_2},
         {0, 2}, 7, kPer, "", true},
        {"no count of traces per record, shots of 6 and 5 traces", two_shots(0, 11), {records_of_2}, {2}, 7, 5,
         taken("0", both, "6 AND 5"), true},
        {"20 traces per record, two shots of 6", two_shots(20), {records_of_2}, {2}, 7, kPer, taken("20", both, "6"),
         true},
        {"12 traces per record, two shots of 6", two_shots(12), {records_of_2}, {2}, 7, kPer, taken("12", both, "6"),
         true},
        {"32767 traces per record, two shots of 6", two_shots(32767), {records_of_2}, {1}, 1, kPer,
         taken("32767", both, "6"), true},
        {"3 traces per record, two shots of 6", two_shots(3), {records_of_2}, {2}, 7, kPer, taken("3", both, "6"),
         true},
        {"4 traces per record, two shots of 6", two_shots(4), {records_of_2}, {2}, 7, kPer, taken("4", both, "6"),
         true},
        {"12 traces per record, two shots of one field record told by their sources",
         two_shots(12, 12, 0, Told::source), {records_of_2}, {2}, 7, kPer, taken("12", source, "6"), true},
        {"3 traces per record, two shots of one field record told by their sources",
         two_shots(3, 12, 0, Told::source), {records_of_2}, {1}, 1, kPer, taken("3", source, "6"), true},
        {"4 data and 2 auxiliary traces per record, two shots of 6", two_shots(4, 12, 2), {records_of_2}, {2}, 7, 4,
         "", true},
        {"10 data and 2 auxiliary traces per record, two shots of 6", two_shots(10, 12, 2), {records_of_2}, {2}, 7, 4,
         taken("10 AND AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) 2", both, "6") +
             ", THE LAST 2 OF EACH AUXILIARY",
         true},
        {"6 data and 3 auxiliary traces per record, two shots of 6", two_shots(6, 12, 3), {records_of_2}, {2}, 7,
         kPer,
         "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT 3: THE FILE HOLDS 12 TRACES, "
         "RECORDS OF THE DATA TRACES ALONE (6 PER RECORD)",
         true},
        {"12 data and 12 auxiliary traces per record, two shots of 6", two_shots(12, 12, 12), {records_of_2}, {1}, 1,
         kPer, taken("12 AND AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) 12", both, "6") +
                   ", NONE AUXILIARY",
         true},
        {"20 traces per record in a file of 12 of one shot", two_shots(20, 12, 0, Told::none), {}, {}, 0, 0,
         no_header + "The file ends at byte 16080, before trace 13 of the file.\nDATA TRACES PER RECORD (BINARY "
                     "HEADER BYTES 3213-3214) 20: THE FILE HOLDS 12"},
        {"12 data and 12 auxiliary traces per record in a file of 12 of one shot", two_shots(12, 12, 12, Told::none),
         {}, {}, 1, 12,
         "AUXILIARY TRACES PER RECORD (BINARY HEADER BYTES 3215-3216) TAKEN AS 0, NOT 12: THE FILE HOLDS 12 "
         "TRACES, RECORDS OF THE DATA TRACES ALONE (12 PER RECORD)"},
        {"headers that claim 65535 samples where the file holds 4", long_claim, {}, {}, 0, 0,
         eof + "The file ends at byte 10000, inside trace 1 of the file, whose 65535 samples of 4 bytes (as its "
               "header says, trace bytes 115-116) take bytes 3601 to 265980."},
    };
    for (const Odd& o : files) [&] {
        SCOPED_TRACE(o.what);
        TearDown();
        SetUp();
        const std::string file = work + "/odd.sgy";
        std::ofstream(file, std::ios::binary) << o.bytes;
        std::vector<std::string> prompts;
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files({file, write_other()});
        // The reader's note on the counts of a record it reads comes before
        // its questions; a refusal comes after them.
        if (!o.message.empty() && !o.answers.empty() && o.first_trace != 0) t::answer_message_box(MB_RESULT_OK);
        for (int value : o.answers)
            t::respond([&prompts, value](const t::ModalRequest& q) {
                EXPECT_EQ(q.dialog, kIntegerQuestionDialog);
                std::string prompt;
                WDialogGetString(kPromptField, prompt);
                prompts.push_back(prompt);
                if (value > 0) WDialogPutInteger(kIntegerValueField, value);
                t::ModalAnswer a;
                a.button = 1;
                return a;
            });
        answer_ok_until_dropped();  // the messages
        ASSERT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        EXPECT_EQ(prompts, o.prompts);
        std::vector<std::string> said = messages_since(before);
        // The samples are ramps from a level far above 0, which hold no
        // first break: the summary of the picking that says so is not what
        // this test is about.
        for (std::string& m : said) {
            const std::size_t at = m.find(kNoBreakLead);
            if (at != std::string::npos) m.erase(at >= 2 ? at - 2 : at);
        }
        std::erase(said, std::string());
        if (o.first_trace == 0) {
            // Left out, with the reader's message and the list.
            ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
            EXPECT_EQ(said[0], of_file(o.message, file, "\n"));
            EXPECT_EQ(said[1], std::string(kFilesNotImported) + "\n" + file);
            EXPECT_EQ(pick_file.NSHOTS, 1);
            return;
        }
        EXPECT_EQ(said, o.message.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{of_file(o.message, file, "\n")});
        ASSERT_EQ(pick_file.NSHOTS, 2);
        // The record read is the one asked for, whole.
        ASSERT_NO_FATAL_FAILURE(open_first_shot());
        ASSERT_EQ(shot_record.NTRACE, o.traces);
        for (int i = 1; i <= o.traces; ++i) {
            const int j = o.first_trace + i - 1;
            EXPECT_EQ(shot_record.TRACES(1, i), static_cast<float>(j + 1 / 1024.0)) << "trace " << i;
            EXPECT_EQ(shot_record.TRACES(kNs, i), static_cast<float>(j + kNs / 1024.0)) << "trace " << i;
        }
        // Save Traces writes a file of one record back as it was; a file of
        // more records it leaves whole.
        const std::size_t saved = t::modal_log().size();
        answer_ok_until_dropped();
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        t::drop_responders();
        said = messages_since(saved);
        const std::string after = file_text(file);
        if (o.several) {
            EXPECT_EQ(said, std::vector<std::string>{multi});
            EXPECT_TRUE(after == o.bytes) << "the file was written";
        } else {
            ASSERT_EQ(after.size(), o.bytes.size());
            for (int j = 0; j < o.traces; ++j) {
                const std::size_t h = 3600 + static_cast<std::size_t>(j) * 1040;
                EXPECT_EQ(after.substr(h, 232), o.bytes.substr(h, 232)) << "trace " << j + 1;
                EXPECT_EQ(after.substr(h + 240, 800), o.bytes.substr(h + 240, 800)) << "trace " << j + 1;
            }
            EXPECT_EQ(after.substr(0, 3600), o.bytes.substr(0, 3600));
        }
    }();

    // A record the file no longer holds (the file was replaced by one of a
    // single record) is refused when the shot is opened, not answered with
    // another record.
    TearDown();
    SetUp();
    const std::string file = work + "/odd.sgy";
    std::ofstream(file, std::ios::binary) << whole;
    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({file, write_other()});
    t::respond([](const t::ModalRequest&) {
        WDialogPutInteger(kIntegerValueField, 2);
        t::ModalAnswer a;
        a.button = 1;
        return a;
    });
    answer_ok_until_dropped();  // the picking's summary
    ASSERT_TRUE(command(kCmdCreateSpread));
    t::drop_responders();
    ASSERT_EQ(pick_file.NSHOTS, 2);
    ASSERT_EQ(pick_file.SHOTS[0].IRECORD, 2);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 3600 + kPer * 1040);
    const std::size_t before = t::modal_log().size();
    answer_ok_until_dropped();
    choose(kCmdPickBreaks);
    t::drop_responders();
    const std::vector<std::string> said = messages_since(before);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], of_file("SELECTED RECORD GREATER THAN NUMBER OF RECORDS", file, "\n"));
    if (window_open(shot_window())) {
        EXPECT_NE(shot_record.TRACES(1, 1), 1.0f + 1 / 1024.0f) << "record 1 shown for record 2";
    }
}

// A file with extended textual headers (binary header bytes 3505-3506: how
// many, or -1 for as many as end with ((SEG: EndText))) is read: its traces
// follow them. Save Traces keeps them, with the rest of the file's layout:
// the file saved is the file read but for its picks. A count the file
// cannot hold, or -1 that no header ends, is refused naming the field.
TEST_F(SegySaveTraces, ExtendedTextualHeadersAreReadAndKeptOnSave) {
    constexpr int kNs = 200, kPer = 6;
    // An extended header of 40 lines of 80 characters, its first line
    // `first`, in ASCII or EBCDIC.
    auto header = [](const std::string& first, bool ebcdic) {
        std::string h;
        for (int k = 1; k <= 40; ++k) {
            std::string line = k == 1 ? first : "EXTENDED LINE " + std::to_string(k);
            line.resize(80, ' ');
            h += line;
        }
        if (ebcdic)
            for (char& c : h) {
                const char u = c;
                c = SegyBuilder::to_ebcdic(std::string(1, u))[0];
                if (u >= 'a' && u <= 'i') c = static_cast<char>(0x81 + (u - 'a'));
                if (u >= 'j' && u <= 'r') c = static_cast<char>(0x91 + (u - 'j'));
                if (u >= 's' && u <= 'z') c = static_cast<char>(0xA2 + (u - 's'));
                if (u == '(') c = '\x4D';
                if (u == ')') c = '\x5D';
                if (u == ':') c = '\x7A';
                if (u == '.') c = '\x4B';
            }
        return h;
    };
    // One shot of six traces (field record 101, source at 10 m, geophones
    // every 5 m; trace j 0 up to sample 40 + j) after `headers`, binary
    // header bytes 3505-3506 `stated`.
    auto shot = [](const std::string& headers, int stated, bool ebcdic) {
        SegyBuilder f(5, true, kNs, kPer, 0, 500, kPer);
        f.ebcdic = ebcdic;
        f.bin16(305, stated);
        for (int j = 1; j <= kPer; ++j) {
            f.tr32(j, 9, 101);
            f.tr32(j, 73, 10);
            f.tr32(j, 81, 5 * (j - 1));
            for (int s = 1; s <= 40 + j; ++s) f.sample(j, s) = 0.0;
        }
        std::string b = f.bytes();
        b.insert(3600, headers);
        return b;
    };
    const std::string stanza = "((SEG: Example ver 1.0))", end = "((SEG: EndText))";
    const std::string field = "EXTENDED TEXTUAL FILE HEADERS (BINARY HEADER BYTES 3505-3506) ";
    struct Case {
        const char* what;
        std::string bytes;
        int headers;          // the extended headers read (-1: refused)
        std::string message;  // the refusal
    };
    const Case cases[] = {
        {"one, counted, in ASCII", shot(header(stanza, false), 1, false), 1, ""},
        {"two, counted, in EBCDIC", shot(header(stanza, true) + header(stanza, true), 2, true), 2, ""},
        {"two, the second ending them", shot(header(stanza, false) + header(end, false), -1, false), 2, ""},
        {"two, the second ending them, in EBCDIC", shot(header(stanza, true) + header(end, true), -1, true), 2, ""},
        {"ten counted where the file holds two and its traces", shot(header(stanza, false) + header(stanza, false), 10,
                                                                       false),
         -1, field + "10: THE FILE OF 16240 BYTES HAS ROOM FOR 3 AFTER THE BINARY HEADER"},
        {"three counted where the file holds two", shot(header(stanza, false) + header(stanza, false), 3, false), -1,
         "END OF FILE HAS BEEN REACHED WHILE READING TRACES\nThe file ends at byte 16240, inside trace 3 of the file, "
         "whose 200 samples of 4 bytes take bytes 15281 to 16320. The traces follow 3 extended textual headers (binary "
         "header bytes 3505-3506), from byte 13201."},
        {"up to one that ends them, none of which does", shot(header(stanza, false), -1, false), -1,
         field + "-1, BUT NONE OF THE FILE'S HEADERS AFTER THE BINARY HEADER HOLDS ((SEG: EndText))"},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string file = work + "/extended.sgy", other = work + "/other.sgy";
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::ofstream(other, std::ios::binary) << shot("", 0, false);
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files({file, other});
        answer_ok_until_dropped();
        ASSERT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        std::vector<std::string> said = messages_since(before);
        if (c.headers < 0) {
            EXPECT_EQ(said, (std::vector<std::string>{of_file(c.message, file, "\n"),
                                                      std::string(kFilesNotImported) + "\n" + file}));
            EXPECT_EQ(pick_file.NSHOTS, 1);
            return;
        }
        EXPECT_TRUE(said.empty()) << said.front();
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_NO_FATAL_FAILURE(open_first_shot());
        ASSERT_EQ(shot_record.NTRACE, kPer);
        for (int j = 1; j <= kPer; ++j)
            EXPECT_EQ(shot_record.TRACES(kNs, j), static_cast<float>(j + kNs / 1024.0)) << "trace " << j;
        answer_ok_until_dropped();
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        t::drop_responders();
        // The file saved is the file read, but for the picks (trace header
        // bytes 233-240).
        const std::string after = file_text(file);
        ASSERT_EQ(after.size(), c.bytes.size());
        const std::size_t data = 3600 + 3200 * static_cast<std::size_t>(c.headers);
        EXPECT_EQ(after.substr(0, data), c.bytes.substr(0, data));
        for (int j = 0; j < kPer; ++j) {
            const std::size_t h = data + static_cast<std::size_t>(j) * (240 + 4 * kNs);
            EXPECT_EQ(after.substr(h, 232), c.bytes.substr(h, 232)) << "trace " << j + 1;
            EXPECT_EQ(after.substr(h + 240, 4 * kNs), c.bytes.substr(h + 240, 4 * kNs)) << "trace " << j + 1;
        }
    }();
}

// A record without SEG-Y headers of its own (a SEG-2 field record, the
// program's binary trace file) is exported with built headers that number
// each trace (bytes 13-16); a delay that the trace header holds only
// rounded is asked about before anything is written, by both writers and
// for every kind of record, and No leaves the file as it was.
TEST_F(SegySaveTraces, BuiltHeadersNumberTheirTracesAndARoundedDelayIsAskedFirst) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        From from;
        bool save;  // Save Traces, else Export to SEG-Y
        bool yes;   // the answer to the delay question
    };
    const Case cases[] = {
        {From::seg2, false, true}, {From::seg2, false, false}, {From::sdv, false, true},
        {From::sdv, false, false}, {From::segy, false, false}, {From::segy, true, false},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.from) << (c.save ? " Save Traces" : " Export")
                                          << (c.yes ? " Yes" : " No"));
        TearDown();
        SetUp();
        const std::vector<std::string> files = make_spread_and_open(c.from);
        ASSERT_TRUE(window_open(shot_window()));
        type_delay("12.75");
        ASSERT_EQ(shot_record.DELAY, 12.75f);
        const std::string path = c.save ? files[0] : work + "/out.sgy";
        if (!c.save) std::ofstream(path, std::ios::binary) << "the previous file";
        const std::string before = file_text(path);
        std::vector<std::string> said;
        if (c.save) {
            said = save_traces(!c.yes);
        } else {
            const std::size_t mark = t::modal_log().size();
            t::answer_file(path);
            t::answer_message_box(MB_RESULT_OK);  // replace the file
            click_in_own_loop(kSegyOutputDialog, {kIeee, kMsbFirst, kAscii, 1});
            t::answer_message_box(c.yes ? MB_RESULT_OK : MB_RESULT_NO);
            EXPECT_TRUE(shot_command(kCmdExportSegy));
            end_own_loop_answers();
            EXPECT_EQ(t::pending_responders(), 0);
            t::drop_responders();
            said = messages_since(mark);
        }
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().rfind("The delay of 12.750 ms will be written as 13 ms:", 0), 0u) << said.back();
        if (!c.yes) {
            EXPECT_TRUE(file_text(path) == before) << "the file was written";
            int others = 0;
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
                others += e.path().filename().string().rfind("~tv", 0) == 0;
            EXPECT_EQ(others, 0) << "a temporary file was left";
            return;
        }
        const SegyioFile out = segyio_of(path, true);
        ASSERT_EQ(static_cast<int>(out.traces.size()), shot_record.NTRACE);
        for (int j = 1; j <= shot_record.NTRACE; ++j) {
            const std::map<int, long long>& f = out.traces[static_cast<std::size_t>(j - 1)].fields;
            EXPECT_EQ(f.at(13), j) << "the trace's number";
            EXPECT_EQ(f.at(1), j);
            EXPECT_EQ(f.at(109), 13) << "the delay";
        }
    }();
}

// Positions typed in the shot window's Shot Header that no scalar holds
// exactly together with the trace's other coordinates (a northing of
// 5,500,000.12 m in hundredths leaves 12.125 m no scalar but hundredths;
// under scalar 1 a shot at 3,000,000 m leaves 0.001 m none that holds it):
// Save Traces and Export to SEG-Y ask before they round, naming the trace,
// the field, the value and what it becomes, No the default; Yes writes it
// rounded, every other answer nothing. A value a scalar holds is written
// under it without a question. Each file read back by segyio and the
// program's reader.
TEST_F(SegySaveTraces, AValueNoScalarHoldsIsAskedAboutBeforeItIsRounded) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    constexpr double kNorthing = 5500000.12;
    const std::string why =
        ": no scalar of the trace header (bytes 71-72) holds it and the trace's other coordinates exactly in 32 "
        "bits.\n\nWrite the file with the value rounded?";
    struct Case {
        const char* what;
        const Kind& kind;
        double northing;
        const char* shot_x;     // typed, or none
        const char* receiver2;  // typed into trace 2's inline position
        std::string question;   // "" none
        float reads_back;       // trace 2's receiver x read back
        int scalar;             // trace 2's coordinate scalar written
        long long group_x;      // trace 2's bytes 81-84
    };
    const Case cases[] = {
        {"northings of 5,500,000.12 m under -100, receiver 2 at 12.125 m", kKinds[0], kNorthing, nullptr, "12.125",
         "The receiver x of trace 2, 12.125, will be written as 12.13" + why, 12.13f, -100, 1213},
        {"northings of 5,500,000.12 m under -100, receiver 2 at 12.13 m", kKinds[0], kNorthing, nullptr, "12.13", "",
         12.13f, -100, 1213},
        {"scalar 1, the shot at 3,000,000 m and receiver 2 at 0.001 m", kKinds[2], 0.0, "3000000", "0.001",
         "The receiver x of trace 2, 0.001, will be written as 0" + why, 0.0f, 1, 0},
        // Of the scalars that hold 12.125 the finest, which brings the
        // offset (to a source 50 m off the line) closest.
        {"scalar 1, receiver 2 at 12.125 m", kKinds[2], 0.0, nullptr, "12.125", "", 12.125f, -10000, 121250},
    };
    for (const Case& c : cases) {
        const std::string made = temp_dir();
        const std::string shots[] = {make_file(c.kind, 1, made, c.northing), make_file(c.kind, 2, made, c.northing)};
        const SegyioFile was = segyio_of(shots[0], c.kind.big);
        for (bool save : {true, false}) {
            std::vector<Reply> replies = {Reply::yes};
            if (!c.question.empty()) replies = {Reply::yes, Reply::no, Reply::default_button};
            for (Reply reply : replies) [&] {
                SCOPED_TRACE(::testing::Message() << c.what << "; " << (save ? "Save Traces" : "Export to SEG-Y")
                                                  << "; " << name_of(reply));
                TearDown();
                SetUp();
                const std::vector<std::string> files = copied_to_data({shots[0], shots[1]});
                const int fatal = fatal_failures();
                create_spread_and_open(files);
                if (fatal_failures() > fatal) return;
                DialogScript script;
                script.then(kShotHeaderDialog, [&c] {
                    if (c.shot_x) { EXPECT_TRUE(t::type_text(kShotHeaderDialog, kShotInlineField, c.shot_x)); }
                    EXPECT_TRUE(t::type_grid_cell(kShotHeaderDialog, kGeophoneGrid, 2, 2, c.receiver2));
                    EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
                });
                ASSERT_TRUE(shot_command(kCmdShotHeader));
                const SHOTREC shown = shot_record;
                ASSERT_EQ(shown.GEOLOC[1], std::stof(c.receiver2));
                const std::string path = save ? files[0] : work + "/out.sgy";
                if (!save) std::ofstream(path, std::ios::binary) << "the previous file";
                const std::string before = file_text(path);
                const std::size_t mark = t::modal_log().size();
                if (!save) {
                    t::answer_file(path);
                    click_in_own_loop(kSegyOutputDialog, {kIeee, kMsbFirst, kAscii, 1});
                }
                t::answer_message_box(MB_RESULT_OK);  // replace the file
                if (!write_answering(save ? kCmdSaveTraces : kCmdExportSegy, mark, path, before, c.question, reply))
                    return;
                // segyio: trace 2's receiver under its scalar, the northings
                // and every other trace's positions as the file had them.
                const SegyioFile out = segyio_of(path, save ? c.kind.big : true);
                ASSERT_EQ(out.traces.size(), was.traces.size());
                for (std::size_t i = 0; i < out.traces.size(); ++i) {
                    SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
                    const std::map<int, long long>& a = was.traces[i].fields;
                    const std::map<int, long long>& b = out.traces[i].fields;
                    if (i == 1) {
                        EXPECT_EQ(b.at(81), c.group_x);
                        EXPECT_EQ(b.at(71), c.scalar);
                    }
                    if (b.at(71) == a.at(71)) {
                        EXPECT_EQ(b.at(77), a.at(77));
                        EXPECT_EQ(b.at(85), a.at(85));
                        if (i != 1) { EXPECT_EQ(b.at(81), a.at(81)); }
                    }
                    EXPECT_EQ(static_cast<float>(segy_scaled(b.at(73), static_cast<int>(b.at(71)))),
                              shown.SHOTLOCX[i]);
                    EXPECT_EQ(static_cast<float>(segy_scaled(b.at(77), static_cast<int>(b.at(71)))),
                              shown.SHOTLOCY[i]);
                }
                // The program's reader: what the window showed, but trace
                // 2's receiver as the question said.
                SHOTREC back;
                int record = 1, status = 0;
                answer_ok_until_dropped();
                IMPORT(back, path, record, status, false, true, false);
                t::drop_responders();
                ASSERT_EQ(status, 0);
                ASSERT_EQ(back.NTRACE, shown.NTRACE);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    EXPECT_EQ(back.GEOLOC[i], j == 2 ? c.reads_back : shown.GEOLOC[i]) << j;
                    EXPECT_EQ(back.GEOLOCY[i], shown.GEOLOCY[i]) << j;
                    EXPECT_EQ(back.SHOTLOCX[i], shown.SHOTLOCX[i]) << j;
                    EXPECT_EQ(back.SHOTLOCY[i], shown.SHOTLOCY[i]) << j;
                }
                DEALLOCSR(back, status);
            }();
        }
    }
}

// Export to SEG-Y of records without SEG-Y headers of their own (SEG-2 field
// records, the program's binary trace files, a SEG-2 record sampled at
// 62.5 microseconds) builds each trace's header under scalars that hold its
// values, hundredths where they do: 12.125 m and -7.333 m read back as
// typed. What no scalar or field holds is asked about first, naming it and
// what it becomes (a receiver at 0.001 m beside a shot at 3,000,000 m, an
// uphole time of 1.2345 ms, a sample interval of 62.5 microseconds, which
// would make every time read from the file 0.8 % late), No the default:
// Yes writes it so, every other answer nothing. Export to SEG-2 keeps the
// 62.5 microseconds. Each file read back by segyio and the program's reader.
TEST_F(SegySaveTraces, BuiltHeadersHoldTheirValuesOrAskBeforeTheyRound) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    const std::string interval_question =
        "The sample interval of 0.0625 ms will be written as 63 microseconds: a SEG-Y header holds the sample "
        "interval in whole microseconds (binary header bytes 3217-3218, trace bytes 117-118), so every time read "
        "from the file will be 0.8 % later than the record shows it (7.999 ms later at the record's last sample "
        "of its 16000).\n\nWrite the file with the sample interval rounded?";
    const std::string receiver_question =
        "The receiver x of trace 2, 0.001, will be written as 0: no scalar of the trace header (bytes 71-72) holds "
        "it and the trace's other coordinates exactly in 32 bits.\n\nWrite the file with the value rounded?";
    struct Case {
        const char* what;
        From from;
        const char* shot_x;     // typed into the Shot Header, or none
        const char* receiver2;  // trace 2's inline position typed, or none
        const char* uphole;
        std::string question;  // "" none
        bool seg2 = false;     // Export to SEG-2 instead
    };
    const Case cases[] = {
        {"a SEG-2 record, receiver 2 at 12.125 m", From::seg2, nullptr, "12.125", nullptr, ""},
        {"a binary trace file, receiver 2 at -7.333 m", From::sdv, nullptr, "-7.333", nullptr, ""},
        {"a SEG-2 record, the shot at 3,000,000 m and receiver 2 at 0.001 m", From::seg2, "3000000", "0.001",
         nullptr, receiver_question},
        {"a binary trace file, the shot at 3,000,000 m and receiver 2 at 0.001 m", From::sdv, "3000000", "0.001",
         nullptr, receiver_question},
        {"a SEG-2 record, an uphole time of 1.2345 ms", From::seg2, nullptr, nullptr, "1.2345",
         "The uphole time, 1.2345 ms, will be written as 1.235 ms: the trace header holds it in whole "
         "microseconds (bytes 95-96).\n\nWrite the file with the value rounded?"},
        {"a SEG-2 record sampled at 62.5 microseconds", From::seg2_at_62_5, nullptr, nullptr, nullptr,
         interval_question},
        {"a SEG-2 record sampled at 62.5 microseconds, Export to SEG-2", From::seg2_at_62_5, nullptr, nullptr, nullptr,
         "", true},
    };
    for (const Case& c : cases) {
        std::vector<Reply> replies = {Reply::yes};
        if (!c.question.empty()) replies = {Reply::yes, Reply::no, Reply::default_button};
        for (Reply reply : replies) [&] {
            SCOPED_TRACE(::testing::Message() << c.what << "; " << name_of(reply));
            TearDown();
            SetUp();
            make_spread_and_open(c.from);
            ASSERT_TRUE(window_open(shot_window()));
            if (c.shot_x || c.receiver2 || c.uphole) {
                DialogScript script;
                script.then(kShotHeaderDialog, [&c] {
                    if (c.shot_x) { EXPECT_TRUE(t::type_text(kShotHeaderDialog, kShotInlineField, c.shot_x)); }
                    if (c.uphole) { EXPECT_TRUE(t::type_text(kShotHeaderDialog, kUpholeField, c.uphole)); }
                    if (c.receiver2) {
                        EXPECT_TRUE(t::type_grid_cell(kShotHeaderDialog, kGeophoneGrid, 2, 2, c.receiver2));
                    }
                    EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
                });
                answer_ok_until_dropped();  // what the editor tells
                ASSERT_TRUE(shot_command(kCmdShotHeader));
                t::drop_responders();
            }
            const SHOTREC shown = shot_record;
            if (c.receiver2) { ASSERT_EQ(shown.GEOLOC[1], std::stof(c.receiver2)); }
            const std::string path = work + (c.seg2 ? "/out.dat" : "/out.sgy");
            std::ofstream(path, std::ios::binary) << "the previous file";
            const std::size_t mark = t::modal_log().size();
            t::answer_file(path);
            t::answer_message_box(MB_RESULT_OK);  // replace the file
            if (c.seg2) {
                t::answer_dialog(kSeg2OutputDialog, 1);
            } else {
                click_in_own_loop(kSegyOutputDialog, {kIeee, kMsbFirst, kAscii, 1});
            }
            if (!write_answering(c.seg2 ? kCmdExportSeg2 : kCmdExportSegy, mark, path, "the previous file",
                                 c.question, reply))
                return;
            const bool rounded_receiver = c.question == receiver_question;
            const bool rounded_interval = c.question == interval_question;
            // The program's reader: what the window showed, but for what the
            // question said.
            SHOTREC back;
            int record = 1, status = 0;
            answer_ok_until_dropped();
            IMPORT(back, path, record, status, false, !c.seg2, false);
            t::drop_responders();
            ASSERT_EQ(status, 0);
            ASSERT_EQ(back.NTRACE, shown.NTRACE);
            EXPECT_EQ(back.DT, rounded_interval ? 0.063f : shown.DT);
            EXPECT_EQ(back.UPHOLE, c.uphole ? 1.235f : shown.UPHOLE);
            for (int j = 1; j <= shown.NTRACE; ++j) {
                const std::size_t i = static_cast<std::size_t>(j - 1);
                EXPECT_EQ(back.GEOLOC[i], j == 2 && rounded_receiver ? 0.0f : shown.GEOLOC[i]) << j;
                EXPECT_EQ(back.SHOTLOCX[i], shown.SHOTLOCX[i]) << j;
                EXPECT_EQ(back.GEOELE[i], shown.GEOELE[i]) << j;
            }
            DEALLOCSR(back, status);
            if (c.seg2) return;
            // segyio: each trace's positions under its own scalar, the
            // interval in both headers.
            const SegyioFile out = segyio_of(path, true);
            ASSERT_EQ(static_cast<int>(out.traces.size()), shown.NTRACE);
            EXPECT_EQ(out.binary.at(3217), rounded_interval ? 63 : std::lround(shown.DT * 1000.0f));
            for (int j = 1; j <= shown.NTRACE; ++j) {
                SCOPED_TRACE(::testing::Message() << "trace " << j);
                const std::size_t i = static_cast<std::size_t>(j - 1);
                const std::map<int, long long>& f = out.traces[i].fields;
                const int sc = static_cast<int>(f.at(71));
                EXPECT_EQ(static_cast<float>(segy_scaled(f.at(81), sc)),
                          j == 2 && rounded_receiver ? 0.0f : shown.GEOLOC[i]);
                EXPECT_EQ(static_cast<float>(segy_scaled(f.at(73), sc)), shown.SHOTLOCX[i]);
                EXPECT_EQ(static_cast<float>(segy_scaled(f.at(41), static_cast<int>(f.at(69)))), shown.GEOELE[i]);
                if (j != 2 && !c.shot_x) { EXPECT_EQ(sc, -100) << "hundredths where they hold the values"; }
                EXPECT_EQ(f.at(117), rounded_interval ? 63 : std::lround(shown.DT * 1000.0f));
            }
        }();
    }
}

}  // namespace
}  // namespace tv::test
