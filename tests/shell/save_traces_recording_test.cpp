// What Save Traces writes into the user's own recording besides the samples
// and the picks: the values the user changed for the record in the shot
// window, the project's values (a topography's elevations, a shot the main
// window's Edit > Shot Headers moved, the spread's geophone at a position)
// only after the question that names them, whose No keeps the file's and
// whose Cancel writes nothing, and never a value the program assumed for
// what the file does not say (geophones numbered 1 to n, a record read as
// trace data alone). Each file is taken by File > Create Spread, opened with
// Edit > Pick Breaks and written with File > Save Traces, and compared with
// the original by the program's reader and by the independent readers (the
// tests' SEG-2 decoder, python3-segyio): every byte but the picks, unless the
// user said Yes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "formats/import.h"
#include "formats/import_settings.h"
#include "formats/segy.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "shell/save_traces.h"
#include "storage/trace_file.h"
#include "tests/common/other_user.h"
#include "tests/common/trace_file_readers.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/interpretation_fixture.h"
#include "tests/shell/save_traces_answers.h"
#include "tests/shell/save_traces_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
namespace fs = std::filesystem;

constexpr const char* kFirstBreak = "FIRST_BREAK_(SECONDS)";
constexpr int kSegyTraces = 24;
constexpr int kSegySamples = 1000;

using Kind = TraceFileKind;

std::string keyword_of(const std::string& s) { return s.substr(0, s.find(' ')); }

std::vector<std::string> without_picks(const std::vector<std::string>& strings) {
    std::vector<std::string> out;
    for (const std::string& s : strings)
        if (keyword_of(s) != kFirstBreak) out.push_back(s);
    return out;
}

Seg2File decoded(const std::string& bytes) {
    Seg2File f;
    std::string error;
    EXPECT_TRUE(decode_seg2(bytes, f, error)) << error;
    return f;
}

// A SEG-2 file written back against the one read: the bytes before the
// first trace but for the trace count, every file string, every trace
// string but the pick's, and every data block's bytes as they stood.
void expect_seg2_but_picks(const std::string& now, const std::string& was) {
    const Seg2File a = decoded(was), b = decoded(now);
    ASSERT_EQ(b.traces.size(), a.traces.size());
    EXPECT_EQ(b.file_strings, a.file_strings);
    ASSERT_FALSE(a.traces.empty());
    // The trace pointers follow the strings' lengths.
    const std::size_t pointers_end = 32 + 4 * a.traces.size();
    EXPECT_TRUE(now.substr(0, 32) == was.substr(0, 32)) << "the file descriptor block";
    EXPECT_EQ(b.pointer_bytes, a.pointer_bytes);
    EXPECT_TRUE(now.substr(pointers_end, b.traces[0].at - pointers_end) ==
                was.substr(pointers_end, a.traces[0].at - pointers_end))
        << "the bytes from the pointers to trace 1";
    for (std::size_t i = 0; i < a.traces.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
        EXPECT_EQ(without_picks(b.traces[i].strings), without_picks(a.traces[i].strings));
        EXPECT_EQ(b.traces[i].format, a.traces[i].format);
        EXPECT_TRUE(now.substr(b.traces[i].data_at, b.traces[i].data_bytes) ==
                    was.substr(a.traces[i].data_at, a.traces[i].data_bytes))
            << "the samples' bytes";
    }
}

// A SEG-Y file written back against the one read, whose traces begin at
// byte `data` + 1 (after its extended textual headers): every byte but each
// trace's pick and its tag (trace bytes 233-240).
void expect_segy_but_picks(const std::string& now, const std::string& was, int traces, std::size_t data = 3600) {
    ASSERT_EQ(now.size(), was.size());
    ASSERT_GT(traces, 0);
    const std::size_t trace = (was.size() - data) / static_cast<std::size_t>(traces);
    for (std::size_t b = 0; b < was.size(); ++b) {
        const std::size_t in_trace = b < data ? 0 : (b - data) % trace;
        if (b >= data && in_trace >= 232 && in_trace < 240) continue;
        if (now[b] != was[b]) {
            ADD_FAILURE() << "byte " << b + 1 << " differs (trace " << (b < data ? 0 : (b - data) / trace + 1)
                          << ", its byte " << in_trace + 1 << ")";
            return;
        }
    }
}

// The record of a trace file, read as the program reads it, its notes
// answered.
SHOTREC read_back(const std::string& path, Kind kind) {
    answer_ok_until_dropped();
    SHOTREC sr = read_trace_file(path, kind);
    t::drop_responders();
    return sr;
}

// A binary trace file's values against the one read: every position,
// elevation and shot value, and the samples.
void expect_sdv_values(const SHOTREC& now, const SHOTREC& was) {
    ASSERT_EQ(now.NTRACE, was.NTRACE);
    EXPECT_EQ(now.SHOTX, was.SHOTX);
    EXPECT_EQ(now.SHOTY, was.SHOTY);
    EXPECT_EQ(now.SHOTELEV, was.SHOTELEV);
    EXPECT_EQ(now.SHOTDEPTH, was.SHOTDEPTH);
    EXPECT_EQ(now.UPHOLE, was.UPHOLE);
    EXPECT_EQ(now.DELAY, was.DELAY);
    EXPECT_EQ(now.ISHOT, was.ISHOT);
    for (int j = 1; j <= was.NTRACE; ++j) {
        const std::size_t i = static_cast<std::size_t>(j - 1);
        SCOPED_TRACE(::testing::Message() << "trace " << j);
        EXPECT_EQ(now.GEOLOC[i], was.GEOLOC[i]);
        EXPECT_EQ(now.GEOLOCY[i], was.GEOLOCY[i]);
        EXPECT_EQ(now.GEOELE[i], was.GEOELE[i]);
        EXPECT_EQ(now.SHOTLOCX[i], was.SHOTLOCX[i]);
        EXPECT_EQ(now.SHOTLOCY[i], was.SHOTLOCY[i]);
        EXPECT_EQ(now.GOFF[i], was.GOFF[i]);
        EXPECT_TRUE(std::equal(now.TRACES.column(j), now.TRACES.column(j) + was.NSAMP, was.TRACES.column(j)));
    }
}

// The trace file `path` written back (its bytes `now`) against the one read
// (its bytes `was`, its record `read`): a SEG-2 or SEG-Y file (of `traces`
// traces) byte for byte but for the picks, a binary trace file value for
// value.
void expect_as_read(Kind kind, const std::string& path, const std::string& now, const std::string& was,
                    const SHOTREC& read, int traces) {
    switch (kind) {
        case Kind::seg2: expect_seg2_but_picks(now, was); break;
        case Kind::segy: expect_segy_but_picks(now, was, traces); break;
        case Kind::sdv: {
            const SHOTREC back = read_back(path, kind);
            expect_sdv_values(back, read);
            break;
        }
        default: ADD_FAILURE() << "no trace file of this kind is written here"; break;
    }
}

class SaveTracesRecording : public InterpretationTest {
  public:
    void TearDown() override {
        set_dialog_idle_hook({});
        t::drop_responders();
        // The import choice the cases took is the program's setting: the
        // tests after these start from its first one.
        reset_import_settings();
        InterpretationTest::TearDown();
    }

    std::string shot_file, original;

    // Shot file 300`shot`.sgy of the field survey's first samples of shot
    // 200`shot`: geophones every 4 m from 0, the source at -20 m (shot 2 at
    // -4 m), positions and offsets in hundredths (scalar -100), every
    // elevation 100 m under elevation scalar 1; `big` the byte order,
    // `format` 1 (IBM) or 5 (IEEE); `edit` changes the header fields (and
    // may drop traces).
    static std::string make_segy(const std::string& folder, int shot, bool big, int format,
                                 const std::function<void(std::vector<std::map<int, long long>>&)>& edit = {}) {
        SHOTREC field;
        int record = 0, status = 0;
        IMPORT(field, testdata_path("field_example_01/data/200" + std::to_string(shot) + ".dat"), record, status,
               false, false, false);
        EXPECT_EQ(status, 0);
        SegyioWrite w;
        w.format = format;
        w.big_endian = big;
        w.interval_us = 125;
        const double source = shot == 1 ? -20.0 : -4.0;
        for (int j = 1; j <= kSegyTraces; ++j) {
            const float* col = field.TRACES.column(j);
            w.traces.emplace_back(col, col + kSegySamples);
            w.field_records.push_back(3000 + shot);
            const double x = 4.0 * (j - 1);
            w.fields.push_back({{1, j},
                                {13, j},
                                {37, std::llround(100.0 * (x - source))},
                                {41, 100},
                                {45, 100},
                                {69, 1},
                                {71, -100},
                                {73, std::llround(100.0 * source)},
                                {77, 0},
                                {81, std::llround(100.0 * x)},
                                {85, 0}});
        }
        if (edit) edit(w.fields);
        w.traces.resize(w.fields.size());
        w.field_records.resize(w.fields.size(), 3000 + shot);
        DEALLOCSR(field, status);
        const std::string path = folder + "/300" + std::to_string(shot) + ".sgy";
        std::string error;
        EXPECT_TRUE(write_with_segyio(path, w, error)) << error;
        return path;
    }

    // The field survey's shot 200`shot` as the program's binary trace file.
    static std::string make_sdv(const std::string& folder, int shot) {
        SHOTREC r;
        int record = 0, status = 0;
        IMPORT(r, testdata_path("field_example_01/data/200" + std::to_string(shot) + ".dat"), record, status, false,
               false, false);
        EXPECT_EQ(status, 0);
        const std::string path = folder + "/200" + std::to_string(shot) + ".sdv";
        AXISREC axes;
        TRPARMS parms;
        std::string name = path;
        BIOSNDRV(r, axes, parms, "SAVE", name, status);
        EXPECT_EQ(status, 0);
        DEALLOCSR(r, status);
        return path;
    }

    // File > Create Spread of copies of `first` and `second` in data/ (the
    // first becomes shot 1), by import choice `choice` (kImportFormatButtons)
    // in metres, every note of the readers answered; then Edit > Pick Breaks.
    void create_spread(const std::string& first, const std::string& second, int choice = 0) {
        data = work + "/data";
        fs::create_directories(data);
        shot_file = data + "/" + fs::path(first).filename().string();
        const std::string other = data + "/z" + fs::path(second).filename().string();
        fs::copy_file(first, shot_file);
        fs::copy_file(second, other);
        for (const std::string& p : {shot_file, other})
            fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        original = file_text(shot_file);
        t::answer_dialog(kImportFormatDialog, 1, [choice] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[choice]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files({shot_file, other});
        answer_ok_until_dropped();
        choose(kCmdCreateSpread);
        t::drop_responders();
    }

    void open_shot_1() {
        answer_ok_until_dropped();
        choose(kCmdPickBreaks);
        t::drop_responders();
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(current_shot, 1);
    }

    // Create Spread of files[0] and files[1] by import choice `choice`, shot
    // 1 in the shot window, and a pick on its trace 2.
    void open_with_a_pick(const std::vector<std::string>& files, int choice) {
        ASSERT_NO_FATAL_FAILURE(create_spread(files[0], files[1], choice));
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_NO_FATAL_FAILURE(open_shot_1());
        tv::shot_window.cursor.trace = 2;
        tv::shot_window.cursor.sample = 40;
        ASSERT_TRUE(key(' '));
    }

    // File > Import Topography of a level line at `z` m.
    void import_topography(const char* z) {
        const std::string surface = work + "/surface.txt";
        std::ofstream(surface) << "-1000 " << z << "\n1000 " << z << "\n";
        t::answer_file(surface);
        t::answer_dialog(167, 1, [] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
        });
        answer_ok_until_dropped();
        choose(kCmdImportTopography);
        t::drop_responders();
    }

    // The main window's Edit > Shot Headers with shot 1 moved to x.
    static void move_shot(const char* x) {
        DialogScript script;
        script.then(kShotHeaderWalkDialog, [x] {
            EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kShotInlineField, x));
            EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
        });
        choose(kCmdShotHeaders);
    }

    // The main window's Edit > Shot Headers with shot 1's source depth and
    // uphole time typed.
    static void shot_depth_and_uphole(const char* depth, const char* uphole) {
        DialogScript script;
        script.then(kShotHeaderWalkDialog, [depth, uphole] {
            EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kShotDepthField, depth));
            EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kUpholeField, uphole));
            EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
        });
        choose(kCmdShotHeaders);
    }

    // The shot window's Shot Header with `edit` done in it, then OK.
    static void shot_header(const std::function<void()>& edit) {
        DialogScript script;
        script.then(kShotHeaderDialog, [edit] {
            edit();
            EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
        });
        ASSERT_TRUE(shot_command(kCmdShotHeader));
    }

    // File > Save Traces, the project's values question answered `project`
    // and every other Yes; the requests made.
    static std::vector<t::ModalRequest> save_traces(int project) {
        return save_traces_answering({{Asked::project, project}});
    }

    // File > Save Traces, its questions answered by `answers` (else Yes or
    // OK); the requests made.
    static std::vector<t::ModalRequest> save_traces_answering(const std::map<Asked, int>& answers) {
        const std::size_t before = t::modal_log().size();
        answer_by_kind(answers);
        EXPECT_TRUE(shot_command(kCmdSaveTraces));
        t::drop_responders();
        return {t::modal_log().begin() + static_cast<std::ptrdiff_t>(before), t::modal_log().end()};
    }
};

// The project's question among the requests, null when it was not asked.
const t::ModalRequest* project_question(const std::vector<t::ModalRequest>& requests) {
    for (const t::ModalRequest& r : requests)
        if (asked(r.text) == Asked::project) return &r;
    return nullptr;
}

// The table: record kinds, what the project holds otherwise than the file,
// and the question's answers.
TEST_F(SaveTracesRecording, TheProjectsValuesGoIntoTheFileOnlyAfterYes) {
    TV_REQUIRE_TESTDATA();
    struct Record {
        const char* what;
        Kind kind;
        std::function<std::vector<std::string>(const std::string& folder)> files;
        int choice;
    };
    const std::string field = testdata_path("field_example_01/data/");
    const Record records[] = {
        {"a SEG-2 field shot", Kind::seg2, [&](const std::string&) {
             return std::vector<std::string>{field + "2001.dat", field + "2002.dat"};
         }, 0},
        {"the 20-bit SEG-2 record", Kind::seg2, [](const std::string&) {
             const std::string f = testdata_path("seg2/20180307_031245000.0.seg2");
             return std::vector<std::string>{f, f};
         }, 0},
        {"SEG-Y, big-endian IBM floats", Kind::segy, [](const std::string& folder) {
             return std::vector<std::string>{make_segy(folder, 1, true, 1), make_segy(folder, 2, true, 1)};
         }, 0},
        {"SEG-Y, little-endian IEEE floats", Kind::segy, [](const std::string& folder) {
             return std::vector<std::string>{make_segy(folder, 1, false, 5), make_segy(folder, 2, false, 5)};
         }, 0},
        {"the program's binary trace file", Kind::sdv, [](const std::string& folder) {
             return std::vector<std::string>{make_sdv(folder, 1), make_sdv(folder, 2)};
         }, 1},
    };
    struct Project {
        const char* what;
        std::function<void(SaveTracesRecording&)> run;  // before the shot window opens
        bool topography;
        std::vector<std::string> lines;  // of the question, with the trace count for N
    };
    const Project projects[] = {
        {"a topography at 100.25 m", [](SaveTracesRecording& f) { f.import_topography("100.25"); }, true,
         {"receiver elevations of N traces, from the project's topography",
          "the source elevation, from the project's topography"}},
        {"shot 1 moved to -12.5 m in the main window's Edit > Shot Headers",
         [](SaveTracesRecording&) { move_shot("-12.5"); }, false, {"source positions of N traces, from the spread"}},
    };
    for (const Record& rec : records) {
        const std::string made = temp_dir();
        const std::vector<std::string> files = rec.files(made);
        for (const Project& p : projects) {
            for (const int answer : {MB_RESULT_OK, MB_RESULT_NO, MB_RESULT_CANCEL}) {
                SCOPED_TRACE(::testing::Message() << rec.what << "; " << p.what << "; answered "
                                                  << (answer == MB_RESULT_OK   ? "Yes"
                                                      : answer == MB_RESULT_NO ? "No"
                                                                               : "Cancel"));
                TearDown();
                SetUp();
                ASSERT_NO_FATAL_FAILURE(create_spread(files[0], files[1], rec.choice));
                ASSERT_EQ(pick_file.NSHOTS, 2);
                p.run(*this);
                ASSERT_NO_FATAL_FAILURE(open_shot_1());
                const SHOTREC shown = shot_record;
                const SHOTREC read = read_back(shot_file, rec.kind);
                const std::vector<t::ModalRequest> requests = save_traces(answer);
                const t::ModalRequest* q = project_question(requests);
                ASSERT_NE(q, nullptr) << "no question before the project's values were written";
                EXPECT_EQ(q->buttons, MB_YES_NO_CANCEL);
                EXPECT_EQ(q->default_button, 2) << "No is the default";
                // The box's text as the kit shows it, lines ended by LF.
                EXPECT_NE(q->text.find("\n" + shot_file + "\n"), std::string::npos) << q->text;
                for (std::string line : p.lines) {
                    if (const std::size_t n = line.find(" N "); n != std::string::npos)
                        line.replace(n + 1, 1, std::to_string(shown.NTRACE));
                    if (const std::size_t w = line.find("1 traces"); w != std::string::npos) line.erase(w + 7, 1);
                    EXPECT_NE(q->text.find("\n" + line), std::string::npos) << q->text;
                }
                const std::string written = file_text(shot_file);
                if (answer == MB_RESULT_CANCEL) {
                    EXPECT_TRUE(written == original) << "Cancel wrote the file";
                    continue;
                }
                if (answer == MB_RESULT_NO) {
                    expect_as_read(rec.kind, shot_file, file_text(shot_file), original, read, kSegyTraces);
                    continue;
                }
                // Yes: the file says what the window shows, to the program's
                // reader and to the independent one.
                SHOTREC back = read_back(shot_file, rec.kind);
                ASSERT_EQ(back.NTRACE, shown.NTRACE);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    SCOPED_TRACE(::testing::Message() << "trace " << j);
                    if (p.topography) {
                        EXPECT_EQ(back.GEOELE[i], 100.25f);
                    } else {
                        EXPECT_EQ(back.SHOTLOCX[i], -12.5f);
                        EXPECT_EQ(back.GEOLOC[i], read.GEOLOC[i]);
                    }
                    EXPECT_EQ(back.IBPICK[i], shown.IBPICK[i]);
                }
                EXPECT_EQ(back.SHOTELEV, p.topography ? 100.25f : read.SHOTELEV);
                if (rec.kind == Kind::seg2) {
                    const Seg2File f = decoded(written);
                    for (const Seg2DecodedTrace& tr : f.traces) {
                        std::vector<double> receiver, source;
                        ASSERT_TRUE(tr.numbers("RECEIVER_LOCATION", receiver));
                        ASSERT_TRUE(tr.numbers("SOURCE_LOCATION", source));
                        if (p.topography) {
                            ASSERT_GE(receiver.size(), 3u);
                            EXPECT_EQ(receiver[2], 100.25);
                            ASSERT_GE(source.size(), 3u);
                            EXPECT_EQ(source[2], 100.25);
                        } else {
                            EXPECT_EQ(source[0], -12.5);
                        }
                    }
                } else if (rec.kind == Kind::segy) {
                    SegyioFile y;
                    std::string error;
                    ASSERT_TRUE(read_with_segyio(shot_file, back.SEGYBIGEND, y, error)) << error;
                    for (const SegyioTrace& tr : y.traces) {
                        if (p.topography) {
                            EXPECT_EQ(segy_scaled(tr.receiver_elevation, tr.elevation_scalar), 100.25);
                            EXPECT_EQ(segy_scaled(tr.source_elevation, tr.elevation_scalar), 100.25);
                        } else {
                            EXPECT_EQ(segy_scaled(tr.source_x, tr.coordinate_scalar), -12.5);
                        }
                    }
                }
            }
        }
    }
}

// The project's source depth and uphole time, typed in the main window's
// Edit > Shot Headers: a SEG-Y file holds both (trace bytes 49-52 and
// 95-96) and the question names them, its Yes writes them; a SEG-2 file has
// no place for either, so the question does not name them (it is not
// asked) and the file comes back as it was but for its picks.
TEST_F(SaveTracesRecording, TheQuestionNamesOnlyValuesTheFileHasAPlaceFor) {
    TV_REQUIRE_TESTDATA();
    const std::string field = testdata_path("field_example_01/data/");
    struct Record {
        const char* what;
        Kind kind;
        std::function<std::vector<std::string>(const std::string& folder)> files;
        bool holds;
    };
    const Record records[] = {
        {"a SEG-2 field shot", Kind::seg2, [&](const std::string&) {
             return std::vector<std::string>{field + "2001.dat", field + "2002.dat"};
         }, false},
        {"SEG-Y, big-endian IBM floats", Kind::segy, [](const std::string& folder) {
             return std::vector<std::string>{make_segy(folder, 1, true, 1), make_segy(folder, 2, true, 1)};
         }, true},
    };
    for (const Record& rec : records) {
        const std::string made = temp_dir();
        const std::vector<std::string> files = rec.files(made);
        for (const int answer : {MB_RESULT_OK, MB_RESULT_NO}) {
            SCOPED_TRACE(::testing::Message() << rec.what << "; answered " << (answer == MB_RESULT_OK ? "Yes" : "No"));
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(create_spread(files[0], files[1]));
            ASSERT_EQ(pick_file.NSHOTS, 2);
            shot_depth_and_uphole("1.5", "2.25");
            ASSERT_NO_FATAL_FAILURE(open_shot_1());
            const SHOTREC read = read_back(shot_file, rec.kind);
            const std::vector<t::ModalRequest> requests = save_traces(answer);
            const t::ModalRequest* q = project_question(requests);
            const std::string written = file_text(shot_file);
            if (!rec.holds) {
                EXPECT_EQ(q, nullptr) << "asked about values the file has no place for:\n" << q->text;
                expect_as_read(rec.kind, shot_file, written, original, read, kSegyTraces);
                continue;
            }
            ASSERT_NE(q, nullptr) << "no question before the project's values were written";
            for (const char* line : {"the source depth, from the spread", "the uphole time, from the spread"})
                EXPECT_NE(q->text.find(std::string("\n") + line), std::string::npos) << q->text;
            if (answer == MB_RESULT_NO) {
                expect_as_read(rec.kind, shot_file, written, original, read, kSegyTraces);
                continue;
            }
            const SHOTREC back = read_back(shot_file, rec.kind);
            EXPECT_EQ(back.SHOTDEPTH, 1.5f);
            EXPECT_EQ(back.UPHOLE, 2.25f);
            SegyioFile y;
            std::string error;
            ASSERT_TRUE(read_with_segyio(shot_file, back.SEGYBIGEND, y, error)) << error;
            for (const SegyioTrace& tr : y.traces)
                EXPECT_EQ(segy_scaled(tr.fields.at(49), tr.elevation_scalar), 1.5);
        }
    }
}

// Every trace file of the shared test data that the program opens and
// saves, unedited, with and without a topography in the project: the file
// comes back whole but for its picks, whether the question came (answered
// by its default, No) or not.
TEST_F(SaveTracesRecording, AnUneditedSaveGivesBackEveryFileButItsPicks) {
    TV_REQUIRE_TESTDATA();
    std::vector<std::pair<std::string, Kind>> files;
    for (const char* folder : {"field_example_01/data", "seg2", "segy"})
        for (const fs::directory_entry& e : fs::directory_iterator(testdata_path(folder))) {
            const std::string ext = e.path().extension().string();
            files.emplace_back(e.path().string(), ext == ".sgy" ? Kind::segy : Kind::seg2);
        }
    std::sort(files.begin(), files.end());
    std::vector<std::string> saved;
    for (const auto& [path, kind] : files) {
        for (const bool topography : {false, true}) {
            SCOPED_TRACE(::testing::Message() << path << (topography ? ", a topography at 100.25 m" : ""));
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(create_spread(path, path));
            if (pick_file.NSHOTS != 2) continue;  // a file the program does not open
            if (topography) import_topography("100.25");
            answer_ok_until_dropped();
            choose(kCmdPickBreaks);
            t::drop_responders();
            if (!window_open(shot_window())) continue;
            const std::vector<t::ModalRequest> requests = save_traces(MB_RESULT_NO);
            if (const t::ModalRequest* q = project_question(requests)) {
                EXPECT_EQ(q->default_button, 2) << "No is the default";
            }
            const std::string written = file_text(shot_file);
            if (written == original) continue;  // refused (a record of a multi-record file)
            if (saved.empty() || saved.back() != path) saved.push_back(path);
            if (kind == Kind::seg2) {
                expect_seg2_but_picks(written, original);
            } else {
                expect_segy_but_picks(written, original, shot_record.NTRACE + shot_record.NAUX,
                                      3600 + shot_record.SEGYEXTTEXT.size());
            }
        }
    }
    // The five field shots, the record of seg2/ that is SEG-2, and the SEG-Y
    // files of one record of samples the reader takes (formats 1, 2, 3 and
    // 5) that are not damaged or empty, multi-text.sgy after its four
    // extended textual headers too; shot-gather.sgy holds several records,
    // which Save Traces refuses.
    std::vector<std::string> expected;
    for (const char* name : {"2001.dat", "2002.dat", "2003.dat", "2004.dat", "2005.dat"})
        expected.push_back(testdata_path(std::string("field_example_01/data/") + name));
    expected.push_back(testdata_path("seg2/20180307_031245000.0.seg2"));
    for (const char* name : {"Format1msb", "Format2msb", "Format3msb", "Format5msb", "delay-scalar", "f3",
                             "multi-text", "small-lsb", "small", "tiny"})
        expected.push_back(testdata_path(std::string("segy/") + name + ".sgy"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(saved, expected);
}

// segyio's reading of a file.
SegyioFile segyio_of(const std::string& path, bool big) {
    SegyioFile y;
    std::string error;
    EXPECT_TRUE(read_with_segyio(path, big, y, error)) << error;
    return y;
}

// segyio's reading of the bytes `bytes`, put in the file `path` for it (its
// side files go next to it, not next to the shared test data).
SegyioFile segyio_of_bytes(const std::string& bytes, const std::string& path, bool big) {
    std::ofstream(path, std::ios::binary) << bytes;
    return segyio_of(path, big);
}

// Trace i's header fields as written against the original's: equal but for
// those in `changed` (and the pick with its tag).
void expect_fields_but(const SegyioTrace& now, const SegyioTrace& was, const std::vector<int>& changed) {
    for (const auto& [byte, value] : was.fields) {
        if (byte == 233 || byte == 237) continue;
        if (std::find(changed.begin(), changed.end(), byte) != changed.end()) continue;
        EXPECT_EQ(now.fields.at(byte), value) << "byte " << byte;
    }
}

// A file without geometry (every group x 0, offsets 1, scalar 0, as
// segyio's small files): the geophones the program numbered 1 to n are
// never written; only what the user typed is, on its trace, with the
// offset the file's own positions then give.
TEST_F(SaveTracesRecording, PositionsTheProgramAssumedAreNeverWritten) {
    TV_REQUIRE_TESTDATA();
    struct Edit {
        const char* what;
        std::function<void()> run;
        std::function<void(const SegyioFile& now, const SegyioFile& was)> check;
    };
    const Edit edits[] = {
        {"a pick on trace 1",
         [] {
             tv::shot_window.cursor.trace = 1;
             tv::shot_window.cursor.sample = 10;
             ASSERT_TRUE(key(' '));
         },
         [](const SegyioFile& now, const SegyioFile& was) {
             for (std::size_t i = 0; i < was.traces.size(); ++i) expect_fields_but(now.traces[i], was.traces[i], {});
         }},
        {"receiver 3 typed as 12.125 m in the shot window's Shot Header",
         [] { shot_header([] { EXPECT_TRUE(t::type_grid_cell(kShotHeaderDialog, kGeophoneGrid, 2, 3, "12.125")); }); },
         [](const SegyioFile& now, const SegyioFile& was) {
             for (std::size_t i = 0; i < was.traces.size(); ++i) {
                 SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
                 const SegyioTrace& b = now.traces[i];
                 if (i != 2) {
                     expect_fields_but(b, was.traces[i], {});
                     continue;
                 }
                 expect_fields_but(b, was.traces[i], {37, 71, 73, 77, 81, 85, 181, 185});
                 const int s = b.coordinate_scalar;
                 EXPECT_EQ(segy_scaled(b.group_x, s), 12.125);
                 EXPECT_EQ(segy_scaled(b.source_x, s), segy_scaled(was.traces[i].source_x, was.traces[i].coordinate_scalar));
                 EXPECT_EQ(segy_scaled(b.offset, s), std::fabs(12.125 - segy_scaled(b.source_x, s)));
             }
         }},
        {"the shot moved to 5 m in the shot window's Shot Header",
         [] { shot_header([] { EXPECT_TRUE(t::type_text(kShotHeaderDialog, kShotInlineField, "5")); }); },
         [](const SegyioFile& now, const SegyioFile& was) {
             for (std::size_t i = 0; i < was.traces.size(); ++i) {
                 SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
                 const SegyioTrace& b = now.traces[i];
                 expect_fields_but(b, was.traces[i], {37, 73});
                 const int s = b.coordinate_scalar;
                 EXPECT_EQ(segy_scaled(b.source_x, s), 5.0);
                 EXPECT_EQ(b.group_x, was.traces[i].group_x);
                 // The file agrees with itself: the offset is the distance of
                 // the positions it holds.
                 EXPECT_EQ(segy_scaled(b.offset, s),
                           std::hypot(segy_scaled(b.group_x, s) - 5.0, segy_scaled(b.group_y - b.source_y, s)));
             }
         }},
    };
    for (const char* name : {"segy/small.sgy", "segy/small-lsb.sgy"}) {
        const bool big = std::string(name) == "segy/small.sgy";
        for (const Edit& e : edits) {
            SCOPED_TRACE(::testing::Message() << name << "; " << e.what);
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(create_spread(testdata_path(name), testdata_path(name)));
            ASSERT_EQ(pick_file.NSHOTS, 2);
            ASSERT_NO_FATAL_FAILURE(open_shot_1());
            ASSERT_EQ(shot_record.GEOLOC[2], 3.0f) << "the geophones numbered";
            e.run();
            const std::vector<t::ModalRequest> requests = save_traces(MB_RESULT_NO);
            EXPECT_EQ(project_question(requests), nullptr) << "an assumed value asked about as the project's";
            const SegyioFile now = segyio_of(shot_file, big), was = segyio_of_bytes(original, work + "/original.sgy", big);
            ASSERT_EQ(now.traces.size(), was.traces.size());
            e.check(now, was);
            EXPECT_TRUE(file_text(shot_file).substr(0, 3600) == original.substr(0, 3600)) << "the file headers";
        }
    }
}

// A record read with "Trace Data from SEG-Y files", which takes the samples
// alone and assumes the rest (the shot at 0, receivers at 1, 2, ...), is not
// saved over its file: the message says why and what to do instead, and
// the file keeps every byte.
TEST_F(SaveTracesRecording, ARecordReadAsTraceDataAloneIsNotSavedOverItsFile) {
    TV_REQUIRE_TESTDATA();
    const std::string made = temp_dir();
    // The program's own Export to SEG-Y of shot 2001, and a file of segyio.
    std::vector<std::string> exported;
    for (int s : {1, 2}) {
        SHOTREC r;
        int record = 0, status = 0;
        IMPORT(r, testdata_path("field_example_01/data/200" + std::to_string(s) + ".dat"), record, status, false,
               false, false);
        ASSERT_EQ(status, 0);
        exported.push_back(made + "/export" + std::to_string(s) + ".sgy");
        SEGYOUT(r, exported.back(), status, {.format = 5, .ebcdic = false});
        ASSERT_EQ(status, 0);
        DEALLOCSR(r, status);
    }
    const std::vector<std::string> segyio = {make_segy(made, 1, true, 1), make_segy(made, 2, true, 1)};
    for (const std::vector<std::string>* files : std::vector<const std::vector<std::string>*>{&exported, &segyio}) {
        SCOPED_TRACE((*files)[0]);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(create_spread((*files)[0], (*files)[1], 5));
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_NO_FATAL_FAILURE(open_shot_1());
        ASSERT_FALSE(shot_record.LSEGYHDR);
        const std::vector<t::ModalRequest> requests = save_traces(MB_RESULT_NO);
        ASSERT_EQ(requests.size(), 1u);
        std::string message(kSegyHeadersNotKept);
        for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at))
            message.erase(at, 1);
        EXPECT_EQ(requests[0].text, message);
        EXPECT_TRUE(file_text(shot_file) == original) << "the file was written";
    }
}

// Where the spread holds one geophone for two traces, or a receiver the
// spread could not hold, each trace keeps the file's own values unless the
// user says Yes: two traces at one position with elevations of their own
// (under coordinate scalars -100 and 10), and a one-trace file of another
// program whose receiver lies 5,152,390 m high.
TEST_F(SaveTracesRecording, EachTraceKeepsItsOwnValuesWhereTheSpreadHoldsOne) {
    TV_REQUIRE_TESTDATA();
    using Fields = std::vector<std::map<int, long long>>;
    struct Case {
        const char* what;
        std::function<void(Fields&)> edit;
        int traces;
        const char* asked;  // the question's one line
    };
    auto same_place = [](int scalar) {
        return [scalar](Fields& f) {
            for (std::size_t i = 0; i < f.size(); ++i) {
                f[i][69] = -100;
                f[i][71] = scalar;
                f[i][41] = 10000 + 37 * static_cast<long long>(i);
                const double x = 10.0 * static_cast<double>(i);
                f[i][81] = scalar < 0 ? std::llround(x * -scalar) : std::llround(x / scalar);
                f[i][73] = 0;
                f[i][37] = f[i][81];
            }
            f[13][81] = f[12][81];
            f[13][37] = f[12][37];
            f[12][41] = 10481;
            f[13][41] = 10518;
        };
    };
    const Case cases[] = {
        {"trace 14 at trace 13's place, scalar -100", same_place(-100), kSegyTraces,
         "receiver elevations of 2 traces, from the project's topography"},
        {"trace 14 at trace 13's place, scalar 10", same_place(10), kSegyTraces,
         "receiver elevations of 2 traces, from the project's topography"},
        {"one trace 5,152,390 m high under elevation scalar 0",
         [](Fields& f) {
             f.resize(1);
             f[0][41] = 5152390;
             f[0][69] = 0;
         },
         1, "receiver elevations of 1 trace, from the project's topography"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string made = temp_dir();
        const std::string first = make_segy(made, 1, true, 5, c.edit), second = make_segy(made, 2, true, 5, c.edit);
        ASSERT_NO_FATAL_FAILURE(create_spread(first, second));
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_NO_FATAL_FAILURE(open_shot_1());
        const std::vector<t::ModalRequest> requests = save_traces(MB_RESULT_NO);
        const t::ModalRequest* q = project_question(requests);
        ASSERT_NE(q, nullptr) << "the spread's elevations written without a word";
        EXPECT_NE(q->text.find(std::string("\n\n") + c.asked + "\n\n"), std::string::npos) << q->text;
        expect_segy_but_picks(file_text(shot_file), original, c.traces);
    }
}

// Remove Traces of a SEG-Y record's first trace, or of one in its middle:
// the traces the file numbered 1 to n within the line and the file (bytes
// 1-4 and 5-8) are numbered 1 to n - 1 as written; their numbers within
// the field record (bytes 13-16) stay theirs, as do numbers the file gave
// from elsewhere than 1.
TEST_F(SaveTracesRecording, RemoveTracesNumbersTheTracesWrittenFromOne) {
    TV_REQUIRE_TESTDATA();
    struct Case {
        const char* what;
        int traces;
        long long first;  // the file's number of its first trace
        int removed;
        bool renumbered;
    };
    const Case cases[] = {
        {"5 traces numbered 1 to 5, trace 1 removed", 5, 1, 1, true},
        {"24 traces numbered 1 to 24, trace 1 removed", 24, 1, 1, true},
        {"24 traces numbered 1 to 24, trace 3 removed", 24, 1, 3, true},
        {"24 traces numbered 1001 to 1024, trace 1 removed", 24, 1001, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string made = temp_dir();
        const auto numbered = [&c](std::vector<std::map<int, long long>>& f) {
            f.resize(static_cast<std::size_t>(c.traces));
            for (std::size_t i = 0; i < f.size(); ++i) {
                f[i][1] = c.first + static_cast<long long>(i);
                f[i][5] = c.first + static_cast<long long>(i);
            }
        };
        ASSERT_NO_FATAL_FAILURE(create_spread(make_segy(made, 1, true, 5, numbered), make_segy(made, 2, true, 5, numbered)));
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_NO_FATAL_FAILURE(open_shot_1());
        t::answer_dialog(kRemoveTracesDialog, 1, [&c] {
            WDialogPutInteger(kRemoveFirstField, c.removed);
            WDialogPutInteger(kRemoveLastField, c.removed);
            WDialogPutInteger(kRemoveNumberField, 1);
            WDialogPutInteger(kRemoveIncrementField, 1);
        });
        ASSERT_TRUE(shot_command(kCmdRemoveTraces));
        (void)save_traces(MB_RESULT_NO);
        const SegyioFile now = segyio_of(shot_file, true),
                         was = segyio_of_bytes(original, work + "/original.sgy", true);
        ASSERT_EQ(now.traces.size() + 1, was.traces.size());
        for (std::size_t i = 0; i < now.traces.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "trace " << i + 1);
            const SegyioTrace& from = was.traces[i + 1 >= static_cast<std::size_t>(c.removed) ? i + 1 : i];
            const long long number = c.renumbered ? static_cast<long long>(i + 1) : from.fields.at(5);
            EXPECT_EQ(now.traces[i].fields.at(1), number);
            EXPECT_EQ(now.traces[i].fields.at(5), number);
            EXPECT_EQ(now.traces[i].fields.at(13), from.fields.at(13));
            expect_fields_but(now.traces[i], from, {1, 5});
        }
    }
}

// The trace files of the checks below: the shown shot's, the second
// shot's and the one another program puts over the shown shot's.
struct ThreeFiles {
    const char* what;
    Kind kind;
    std::function<std::vector<std::string>(const std::string& folder)> files;
    int choice;  // the import choice of Create Spread
};
std::vector<ThreeFiles> three_files() {
    return {
        {"SEG-2 field shots", Kind::seg2,
         [](const std::string&) {
             const std::string field = testdata_path("field_example_01/data/");
             return std::vector<std::string>{field + "2001.dat", field + "2002.dat", field + "2003.dat"};
         },
         0},
        {"SEG-Y one-record files", Kind::segy,
         [](const std::string& folder) {
             return std::vector<std::string>{SaveTracesRecording::make_segy(folder, 1, true, 1),
                                             SaveTracesRecording::make_segy(folder, 2, true, 1),
                                             SaveTracesRecording::make_segy(folder, 3, true, 1)};
         },
         0},
        {"the program's binary trace files", Kind::sdv,
         [](const std::string& folder) {
             return std::vector<std::string>{SaveTracesRecording::make_sdv(folder, 1),
                                             SaveTracesRecording::make_sdv(folder, 2),
                                             SaveTracesRecording::make_sdv(folder, 3)};
         },
         1},
    };
}

// A trace file another program wrote after the shot window read it (shot
// 2003's record copied over shot 2001's file): Save Traces names the file
// and asks before replacing it, No the default; No leaves the other
// program's file whole, Yes writes the window's record. A second save
// after its own finds the file as it left it and asks only what it always
// asks.
TEST_F(SaveTracesRecording, AFileChangedSinceItWasReadIsReplacedOnlyAfterYes) {
    TV_REQUIRE_TESTDATA();
    for (const ThreeFiles& rec : three_files()) {
        const std::vector<std::string> files = rec.files(temp_dir());
        for (const int answer : {MB_RESULT_NO, MB_RESULT_OK}) {
            SCOPED_TRACE(::testing::Message() << rec.what << "; answered " << (answer == MB_RESULT_NO ? "No" : "Yes"));
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(open_with_a_pick(files, rec.choice));
            const SHOTREC read = read_back(shot_file, rec.kind);
            // The other program's write, its time a little after the read.
            const std::string theirs = file_text(files[2]);
            fs::copy_file(files[2], shot_file, fs::copy_options::overwrite_existing);
            fs::permissions(shot_file, fs::perms::owner_write, fs::perm_options::add);
            fs::last_write_time(shot_file, fs::last_write_time(shot_file) + std::chrono::seconds(10));

            const std::vector<t::ModalRequest> requests = save_traces_answering({{Asked::changed, answer}});
            ASSERT_FALSE(requests.empty());
            const t::ModalRequest& q = requests[0];
            EXPECT_EQ(asked(q.text), Asked::changed) << q.text;
            EXPECT_NE(q.text.find("\n" + shot_file + "\n"), std::string::npos) << q.text;
            EXPECT_EQ(q.buttons, MB_YES_NO);
            EXPECT_EQ(q.default_button, 2) << "No is the default";
            for (const t::ModalRequest& r : requests) {
                EXPECT_NE(asked(r.text), Asked::replace) << "asked twice whether to replace";
            }
            if (answer == MB_RESULT_NO) {
                EXPECT_EQ(requests.size(), 1u);
                EXPECT_TRUE(file_text(shot_file) == theirs) << "the other program's file was written over";
                continue;
            }
            expect_as_read(rec.kind, shot_file, file_text(shot_file), original, read, kSegyTraces);
            const std::vector<t::ModalRequest> again = save_traces_answering({});
            bool replace = false;
            for (const t::ModalRequest& r : again) {
                EXPECT_NE(asked(r.text), Asked::changed) << "its own save taken for another program's";
                replace = replace || asked(r.text) == Asked::replace;
            }
            EXPECT_EQ(replace, rec.kind != Kind::sdv);
        }
    }
}

// A trace file that may be written in a folder that may not (as a user
// without the superuser's rights): the message names the folder, not the
// file, and the file keeps every byte.
TEST_F(SaveTracesRecording, AReadOnlyFolderIsNamedAsSuch) {
    TV_REQUIRE_TESTDATA();
    for (const ThreeFiles& rec : three_files()) {
        SCOPED_TRACE(rec.what);
        TearDown();
        SetUp();
        const std::vector<std::string> files = rec.files(temp_dir());
        ASSERT_NO_FATAL_FAILURE(open_with_a_pick(files, rec.choice));
        fs::permissions(shot_file, fs::perms(0666));
        fs::permissions(data, fs::perms(0555));
        std::vector<t::ModalRequest> requests;
        bool other = true;
        {
            AsOtherUser user;
            other = user.active();
            if (other) requests = save_traces_answering({});
        }
        fs::permissions(data, fs::perms(0755));
        if (!other) GTEST_SKIP() << "the file-system identity could not be changed";
        ASSERT_FALSE(requests.empty());
        const std::string& said = requests.back().text;
        EXPECT_NE(said.find("The folder cannot be written: " + data), std::string::npos) << said;
        EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
        EXPECT_TRUE(file_text(shot_file) == original) << "the file was written";
    }
}

// The user's own changes go into the file whatever the answer to the
// project's values: a pick on trace 2 and receiver 3 moved to 9.5 m in the
// shot window's Shot Header, beside a topography at 100.25 m. No keeps every
// elevation as the file holds it, Yes writes the topography's; receiver 3's
// position and the pick go in either way, and no other position changes.
TEST_F(SaveTracesRecording, TheUsersOwnChangesGoInWhateverTheAnswer) {
    TV_REQUIRE_TESTDATA();
    const std::string field = testdata_path("field_example_01/data/");
    const ThreeFiles records[] = {
        {"SEG-2 field shots", Kind::seg2,
         [&](const std::string&) { return std::vector<std::string>{field + "2001.dat", field + "2002.dat"}; }, 0},
        {"SEG-Y, big-endian IBM floats", Kind::segy,
         [](const std::string& folder) {
             return std::vector<std::string>{make_segy(folder, 1, true, 1), make_segy(folder, 2, true, 1)};
         },
         0},
    };
    for (const ThreeFiles& rec : records) {
        const std::vector<std::string> files = rec.files(temp_dir());
        for (const int answer : {MB_RESULT_NO, MB_RESULT_OK}) {
            SCOPED_TRACE(::testing::Message() << rec.what << "; answered " << (answer == MB_RESULT_NO ? "No" : "Yes"));
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(create_spread(files[0], files[1], rec.choice));
            ASSERT_EQ(pick_file.NSHOTS, 2);
            import_topography("100.25");
            ASSERT_NO_FATAL_FAILURE(open_shot_1());
            tv::shot_window.cursor.trace = 2;
            tv::shot_window.cursor.sample = 40;
            ASSERT_TRUE(key(' '));
            shot_header([] { EXPECT_TRUE(t::type_grid_cell(kShotHeaderDialog, kGeophoneGrid, 2, 3, "9.5")); });
            ASSERT_EQ(shot_record.GEOLOC[2], 9.5f);
            const int pick = shot_record.IBPICK[1];
            ASSERT_GT(pick, 0);
            const SHOTREC read = read_back(shot_file, rec.kind);

            const std::vector<t::ModalRequest> requests = save_traces(answer);
            const t::ModalRequest* q = project_question(requests);
            ASSERT_NE(q, nullptr);
            EXPECT_NE(q->text.find("\nreceiver elevations of 24 traces, from the project's topography\n"),
                      std::string::npos)
                << q->text;
            const SHOTREC back = read_back(shot_file, rec.kind);
            ASSERT_EQ(back.NTRACE, read.NTRACE);
            EXPECT_EQ(back.IBPICK[1], pick);
            EXPECT_EQ(back.GOFF[2], std::fabs(9.5f - back.SHOTLOCX[2])) << "the offset of the position written";
            for (int j = 1; j <= read.NTRACE; ++j) {
                SCOPED_TRACE(::testing::Message() << "trace " << j);
                const std::size_t i = static_cast<std::size_t>(j - 1);
                EXPECT_EQ(back.GEOELE[i], answer == MB_RESULT_OK ? 100.25f : read.GEOELE[i]);
                EXPECT_EQ(back.GEOLOC[i], j == 3 ? 9.5f : read.GEOLOC[i]);
            }
        }
    }
}

}  // namespace
}  // namespace tv::test
