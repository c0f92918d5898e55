// What the trace writers write after a record's geometry or times were
// edited: a spread created from the field survey's first two shots as SEG-2
// field records, as SEG-Y files read with their own trace headers (kept by
// the record, with scalars and bytes of their own) and as the program's
// binary trace files; shot 1 edited by each command that changes what the
// shot window shows; then Export to SEG-2, Export to SEG-Y and Save Traces,
// each file read back with the program's reader and with an independent one
// (the tests' SEG-2 decoder, python3-segyio). Every file says what the
// window shows. Besides: a delay the SEG-Y trace header cannot hold is
// refused, and the textual header says its character set.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/geometry_dialog.h"
#include "dialogs/import_format_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "dialogs/trace_output_dialogs.h"
#include "dialogs/travel_time_editors.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "kit/testing.h"
#include "library/strings.h"
#include "resources/command_ids.h"
#include "storage/trace_file.h"
#include "tests/common/trace_file_readers.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/interpretation_fixture.h"
#include "tests/shell/own_loop_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kFloat = 1169;
constexpr int kLsbFirst = 1174, kMsbFirst = 1175, kAscii = 1178, kEbcdic = 1173, kRemoveDelay = 1193;

// The kinds of shot file a spread's record comes from.
using Kind = TraceFileKind;
const char* name_of(Kind k) {
    return k == Kind::seg2 ? "SEG-2 field record" : k == Kind::segy ? "SEG-Y with kept headers" : "SDV";
}
const char* extension(Kind k) { return k == Kind::seg2 ? ".dat" : k == Kind::segy ? ".sgy" : ".sdv"; }

// The SEG-Y shot files' own layout: coordinates and offsets in tenths,
// elevations in tenths, and bytes the record does not hold (CDP X and Y of
// each trace, the line number of the binary header).
constexpr int kKeptScalar = -10;
constexpr std::int32_t kCdpX = 5550000, kCdpY = 6660000, kLineNumber = 4411;

std::int64_t big_at(const std::string& f, std::size_t byte, int bytes) {
    std::int64_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | static_cast<unsigned char>(f[byte - 1 + k]);
    if (v >> (8 * bytes - 1) & 1) v -= std::int64_t{1} << (8 * bytes);
    return v;
}
void put_big(std::string& f, std::size_t byte, std::int64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) f[byte - 1 + k] = static_cast<char>(v >> (8 * (bytes - 1 - k)) & 0xFF);
}
// A 32-bit field of a record's kept trace header (machine order).
std::int32_t kept32(const SHOTREC& r, std::size_t i, int byte) {
    std::int32_t v = 0;
    std::memcpy(&v, r.SEGYTRHEAD[i].data() + byte - 1, 4);
    return v;
}

class EditedRecordExports : public InterpretationTest {
public:
    int clock = 100000;

    const std::string& folder() const { return work; }

    void TearDown() override {
        set_dialog_idle_hook({});
        end_own_loop_answers();
        IREMOVEDELAY = 0;
        t::dismiss_floating_menu();
        InterpretationTest::TearDown();
    }

    // Shots 2001 and 2002 of the field survey as files of `kind` in `data`.
    std::vector<std::string> make_files(Kind kind) {
        data = work + "/data";
        std::filesystem::create_directories(data);
        std::vector<std::string> files;
        for (int s = 1; s <= 2; ++s) {
            const std::string stem = "200" + std::to_string(s);
            const std::string field = testdata_path("field_example_01/data/" + stem + ".dat");
            const std::string path = data + "/" + stem + extension(kind);
            files.push_back(path);
            if (kind == Kind::seg2) {
                std::filesystem::copy_file(field, path);
                std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add);
                continue;
            }
            SHOTREC r;
            int record = 0, status = 0;
            IMPORT(r, field, record, status, false, false, false);
            EXPECT_EQ(status, 0);
            if (kind == Kind::sdv) {
                AXISREC axes;
                TRPARMS parms;
                std::string name = path;
                BIOSNDRV(r, axes, parms, "SAVE", name, status);
                EXPECT_EQ(status, 0);
            } else {
                // Written as Save Traces writes (EBCDIC, IEEE floats, most
                // significant byte first), then given a layout of its own.
                SEGYOUT(r, path, status, {.format = 5});
                EXPECT_EQ(status, 0);
                std::string f = file_text(path);
                put_big(f, 3205, kLineNumber, 4);
                const std::size_t trace = 240 + 4 * static_cast<std::size_t>(r.NSAMP);
                for (int j = 1; j <= r.NTRACE; ++j) {
                    const std::size_t h = 3600 + static_cast<std::size_t>(j - 1) * trace;
                    for (int byte : {37, 41, 45, 49, 73, 77, 81, 85}) {
                        const std::int64_t hundredths = big_at(f, h + byte, 4);
                        EXPECT_EQ(hundredths % 10, 0);
                        put_big(f, h + byte, hundredths / 10, 4);
                    }
                    put_big(f, h + 69, kKeptScalar, 2);
                    put_big(f, h + 71, kKeptScalar, 2);
                    put_big(f, h + 181, kCdpX + j, 4);
                    put_big(f, h + 185, kCdpY + j, 4);
                }
                std::ofstream(path, std::ios::binary) << f;
            }
            DEALLOCSR(r, status);
        }
        return files;
    }

    // File > Create Spread of the files, as trace data with their headers
    // (the program's binary trace files by their own choice), in metres; the
    // travel-time graph laid out for the pointer.
    void create_spread(Kind kind) {
        const std::vector<std::string> files = make_files(kind);
        t::answer_dialog(kImportFormatDialog, 1, [kind] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[kind == Kind::sdv ? 1 : 0]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files(files);
        choose(kCmdCreateSpread);
        ASSERT_EQ(pick_file.NSHOTS, 2);
        ASSERT_EQ(pick_file.SHOTS[0].SHOTX, -20.0f);
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 3;
        display_flags.LSplitWindow = false;
        ASSERT_TRUE(command(kCmdUnzoom));
        ASSERT_TRUE(settle());
    }

    void open_shot_1() {
        choose(kCmdPickBreaks);
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(current_shot, 1);
    }

    // A right click on shot 1's point of geophone 1 in the travel-time graph
    // and the point pop-up's entry `id`; the dialogs run the script's steps.
    void point_popup(int id) { ShotWindowTest::point_popup(pick_file.SHOTS[0], 0, id, clock); }

    // Export to SEG-2 or SEG-Y (IEEE floats, ASCII or EBCDIC text header)
    // from the shot window into `path` (a file there replaced); with
    // `refused` the writer's message is taken.
    static void export_traces(const std::string& path, bool seg2, bool ebcdic = false, bool refused = false) {
        t::answer_file(path);
        if (file_exists(path)) t::answer_message_box(MB_RESULT_OK);  // replace it
        if (seg2) {
            t::answer_dialog(kSeg2OutputDialog, 1, [] {
                WDialogPutRadioButton(kFloat);
                WDialogPutRadioButton(kLsbFirst);
                WDIALOGPUTCHECKBOXL(kRemoveDelay, false);
            });
        } else {
            click_in_own_loop(kSegyOutputDialog, {kFloat, kMsbFirst, ebcdic ? kEbcdic : kAscii, 1});
        }
        if (refused) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(seg2 ? kCmdExportSeg2 : kCmdExportSegy));
        end_own_loop_answers();
        ASSERT_TRUE(settle());
    }

    // File > Save Traces into the shot's own file (the question before a
    // SEG-2 or SEG-Y file is replaced answered Yes, and with `project` the
    // one whether to write the project's values into it).
    static void save_traces(Kind kind, bool refused = false, bool project = false) {
        if (kind != Kind::sdv) t::answer_message_box(MB_RESULT_OK);
        if (project) answer_project_values(MB_RESULT_OK);
        if (refused) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        ASSERT_TRUE(settle());
        EXPECT_EQ(t::pending_responders(), 0);
    }

    // The shot header values and geophone 1 typed into a header editor.
    static void type_header(int dialog, const char* shot_x, const char* delay, const char* geophone_1) {
        if (shot_x) {
            EXPECT_TRUE(t::type_text(dialog, kShotInlineField, shot_x));
        }
        if (delay) {
            EXPECT_TRUE(t::type_text(dialog, kDelayField, delay));
        }
        const int grid = dialog == kTravelTimeEditor ? kTravelTimeGrid : kGeophoneGrid;
        if (geophone_1) {
            EXPECT_TRUE(t::type_grid_cell(dialog, grid, 2, 1, geophone_1));
        }
    }
};

// What a file read back holds against the shot window's record: positions,
// elevations and times within `tol` (the file's own precision), each
// offset the trace's distance from its source, the picks as they are.
void expect_as_shown(const SHOTREC& back, const SHOTREC& shown, double tol, bool offsets, bool times_whole,
                     bool seg2 = false) {
    ASSERT_EQ(back.NTRACE, shown.NTRACE);
    EXPECT_NEAR(back.SHOTX, shown.SHOTX, tol);
    EXPECT_NEAR(back.SHOTELEV, shown.SHOTELEV, tol);
    EXPECT_NEAR(back.DELAY, shown.DELAY, times_whole ? 0.5 : 1.0e-4);
    for (int j = 1; j <= shown.NTRACE; ++j) {
        SCOPED_TRACE(::testing::Message() << "trace " << j);
        const std::size_t i = static_cast<std::size_t>(j - 1);
        EXPECT_NEAR(back.GEOLOC[i], shown.GEOLOC[i], tol);
        EXPECT_NEAR(back.GEOLOCY[i], shown.GEOLOCY[i], tol);
        EXPECT_NEAR(back.GEOELE[i], shown.GEOELE[i], tol);
        EXPECT_NEAR(back.SHOTLOCX[i], shown.SHOTLOCX[i], tol);
        EXPECT_NEAR(back.SHOTLOCY[i], shown.SHOTLOCY[i], tol);
        if (offsets) {
            EXPECT_NEAR(back.GOFF[i], shown.GOFF[i], tol);
        }
        if (seg2) {
            EXPECT_EQ(back.SHOTLOCZ[i], shown.SHOTELEV);
        }
        EXPECT_EQ(back.IBPICK[i], shown.IBPICK[i]);
    }
}

// The table: every kind of record, every command that changes what the
// shot window shows of shot 1, every writer. The window's record is the
// reference: its offsets are the traces' distances from their sources, and
// each file says what it holds, to the hundredths of the program's own SEG-Y
// headers or the tenths of the kept ones.
TEST_F(EditedRecordExports, EveryWriterWritesWhatTheWindowShowsAfterEveryEdit) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Edit {
        const char* what;
        std::function<void(EditedRecordExports&)> run;  // ends with the window on shot 1
        std::function<void()> shown;                    // what the window shows then
        bool project = false;  // of the main window: Save Traces asks before it writes the spread's values
    };
    auto moved = [] {
        EXPECT_EQ(shot_record.SHOTX, -12.5f);
        EXPECT_EQ(shot_record.GEOLOC[0], 1.5f);
        EXPECT_EQ(shot_record.DELAY, 4.0f);
    };
    const std::vector<Edit> edits = {
        {"nothing edited", [](EditedRecordExports& f) { f.open_shot_1(); },
         [] { EXPECT_EQ(shot_record.SHOTX, -20.0f); }},
        {"Edit > Shot Headers",
         [](EditedRecordExports& f) {
             DialogScript script;
             script.then(kShotHeaderWalkDialog, [] {
                 type_header(kShotHeaderWalkDialog, "-12.5", "4", "1.5");
                 EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
             });
             choose(kCmdShotHeaders);
             f.open_shot_1();
         },
         moved, true},
        {"the Travel Time Editor",
         [](EditedRecordExports& f) {
             DialogScript script;
             script.then(kTravelTimeEditor, [] {
                 type_header(kTravelTimeEditor, nullptr, nullptr, "1.5");
                 EXPECT_TRUE(t::click_button(kTravelTimeEditor, 1));
             });
             f.point_popup(kCmdEditTravelTimes);
             f.open_shot_1();
         },
         [] {
             EXPECT_EQ(shot_record.SHOTX, -20.0f);
             EXPECT_EQ(shot_record.GEOLOC[0], 1.5f);
         }, true},
        {"the point pop-up's Edit Shot Header",
         [](EditedRecordExports& f) {
             DialogScript script;
             script.then(kShotHeaderDialog, [] {
                 type_header(kShotHeaderDialog, "-12.5", "4", nullptr);
                 EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
             });
             f.point_popup(kCmdShotHeader);
             f.open_shot_1();
         },
         [] {
             EXPECT_EQ(shot_record.SHOTX, -12.5f);
             EXPECT_EQ(shot_record.DELAY, 4.0f);
         }, true},
        {"the shot window's Shot Header",
         [](EditedRecordExports& f) {
             f.open_shot_1();
             DialogScript script;
             script.then(kShotHeaderDialog, [] {
                 type_header(kShotHeaderDialog, "-12.5", "4", "1.5");
                 EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
             });
             ASSERT_TRUE(shot_command(kCmdShotHeader));
         },
         moved},
        {"Remove Traces of trace 2",
         [](EditedRecordExports& f) {
             f.open_shot_1();
             t::answer_dialog(kRemoveTracesDialog, 1, [] {
                 WDialogPutInteger(kRemoveFirstField, 2);
                 WDialogPutInteger(kRemoveLastField, 2);
                 WDialogPutInteger(kRemoveNumberField, 1);
                 WDialogPutInteger(kRemoveIncrementField, 1);
             });
             ASSERT_TRUE(shot_command(kCmdRemoveTraces));
         },
         [] {
             EXPECT_EQ(shot_record.NTRACE, 23);
             EXPECT_EQ(shot_record.GEOLOC[1], 8.0f);
         }},
        {"Flip Shot",
         [](EditedRecordExports& f) {
             f.open_shot_1();
             ASSERT_TRUE(shot_command(kCmdFlipShot));
         },
         [] { EXPECT_EQ(shot_record.GEOLOC[1], 4.0f); }},
        {"Create Geometry at 3.5 m",
         [](EditedRecordExports& f) {
             f.open_shot_1();
             DialogScript script;
             script.then(kShotHeaderDialog, [] { EXPECT_TRUE(t::click_button(kShotHeaderDialog, kCreateGeometryButton)); });
             script.then(kGeometryDialog, [] {
                 EXPECT_TRUE(t::click_button(kGeometryDialog, kConstantSpacingRadio));
                 EXPECT_TRUE(t::type_text(kGeometryDialog, kSpacingField, "3.5"));
                 EXPECT_TRUE(t::click_button(kGeometryDialog, 1));
             });
             script.then(kShotHeaderDialog, [] { EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1)); });
             ASSERT_TRUE(shot_command(kCmdShotHeader));
         },
         [] {
             EXPECT_EQ(shot_record.GEOLOC[2], 7.0f);
             EXPECT_EQ(shot_record.GOFF[2], 27.0f);
         }},
        {"File > Import Topography",
         [](EditedRecordExports& f) {
             const std::string surface = f.folder() + "/surface.txt";
             std::ofstream(surface) << "-40 100\n120 132\n";
             t::answer_file(surface);
             t::answer_dialog(167, 1, [] {
                 WDialogPutInteger(1240, 1);
                 WDialogPutInteger(1239, 2);
             });
             choose(kCmdImportTopography);
             f.open_shot_1();
         },
         [] {
             EXPECT_NEAR(shot_record.SHOTELEV, 104.0f, 1.0e-4);
             EXPECT_NEAR(shot_record.GEOELE[1], 108.8f, 1.0e-4);
         }, true},
    };
    for (Kind kind : {Kind::seg2, Kind::segy, Kind::sdv}) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(::testing::Message() << name_of(kind) << ", " << e.what);
            TearDown();
            SetUp();
            create_spread(kind);
            e.run(*this);
            ASSERT_TRUE(window_open(shot_window()));
            e.shown();
            ASSERT_EQ(shot_record.LSEGYHDR, kind == Kind::segy);
            for (int j = 1; j <= shot_record.NTRACE; ++j) {
                const std::size_t i = static_cast<std::size_t>(j - 1);
                EXPECT_NEAR(shot_record.GOFF[i],
                            std::hypot(shot_record.GEOLOC[i] - shot_record.SHOTLOCX[i],
                                       shot_record.GEOLOCY[i] - shot_record.SHOTLOCY[i]),
                            1.0e-3)
                    << "the window's offset of trace " << j;
            }
            const SHOTREC shown = shot_record;
            const std::string sg2 = work + "/out.sg2", sgy = work + "/out.sgy";
            export_traces(sg2, true);
            export_traces(sgy, false);
            save_traces(kind, false, e.project);
            const std::string saved = pick_file.SHOTS[0].SRFILE;

            // The SEG-2 files: the program's reader and the tests' decoder.
            std::vector<std::string> seg2_files = {sg2};
            if (kind == Kind::seg2) seg2_files.push_back(saved);
            for (const std::string& path : seg2_files) {
                SCOPED_TRACE(path);
                SHOTREC back;
                int record = 1, status = 0;
                IMPORT(back, path, record, status, false, false, false);
                ASSERT_EQ(status, 0);
                expect_as_shown(back, shown, 0.0, false, false, true);
                Seg2File f;
                std::string error;
                ASSERT_TRUE(decode_seg2(file_text(path), f, error)) << error;
                ASSERT_EQ(static_cast<int>(f.traces.size()), shown.NTRACE);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    SCOPED_TRACE(::testing::Message() << "decoded trace " << j);
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    std::vector<double> receiver, source, delay;
                    ASSERT_TRUE(f.traces[i].numbers("RECEIVER_LOCATION", receiver));
                    ASSERT_TRUE(f.traces[i].numbers("SOURCE_LOCATION", source));
                    ASSERT_TRUE(f.traces[i].numbers("DELAY", delay));
                    // A location the edit left alone keeps the file's own
                    // string, which may give the position alone: the values
                    // it leaves out are 0.
                    ASSERT_GE(receiver.size(), 1u);
                    ASSERT_GE(source.size(), 1u);
                    ASSERT_GE(delay.size(), 1u);
                    receiver.resize(3, 0.0);
                    source.resize(3, 0.0);
                    EXPECT_EQ(float(receiver[0]), shown.GEOLOC[i]);
                    EXPECT_EQ(float(receiver[2]), shown.GEOELE[i]);
                    EXPECT_EQ(float(source[0]), shown.SHOTLOCX[i]);
                    EXPECT_EQ(float(source[2]), shown.SHOTELEV);
                    EXPECT_NEAR(delay[0] * 1000.0, shown.DELAY, 1.0e-3);
                }
                DEALLOCSR(back, status);
            }

            // The SEG-Y files: the program's reader and segyio; kept headers
            // keep their own scalars and the bytes the record does not hold.
            std::vector<std::string> segy_files = {sgy};
            if (kind == Kind::segy) segy_files.push_back(saved);
            for (const std::string& path : segy_files) {
                SCOPED_TRACE(path);
                SegyioFile y;
                std::string error;
                ASSERT_TRUE(read_with_segyio(path, true, y, error)) << error;
                ASSERT_EQ(static_cast<int>(y.traces.size()), shown.NTRACE);
                const int scalar = kind == Kind::segy ? kKeptScalar : -100;
                const double tol = 0.5 / -scalar + 1.0e-4;
                SHOTREC back;
                int record = 1, status = 0;
                IMPORT(back, path, record, status, false, false, false);
                ASSERT_EQ(status, 0);
                expect_as_shown(back, shown, tol, true, true);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    SCOPED_TRACE(::testing::Message() << "segyio trace " << j);
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    const SegyioTrace& s = y.traces[i];
                    EXPECT_EQ(s.coordinate_scalar, scalar);
                    EXPECT_EQ(s.elevation_scalar, scalar);
                    EXPECT_NEAR(segy_scaled(s.source_x, s.coordinate_scalar), shown.SHOTLOCX[i], tol);
                    EXPECT_NEAR(segy_scaled(s.group_x, s.coordinate_scalar), shown.GEOLOC[i], tol);
                    EXPECT_NEAR(segy_scaled(s.group_y, s.coordinate_scalar), shown.GEOLOCY[i], tol);
                    EXPECT_NEAR(segy_scaled(s.offset, s.coordinate_scalar), shown.GOFF[i], tol);
                    EXPECT_NEAR(segy_scaled(s.receiver_elevation, s.elevation_scalar), shown.GEOELE[i], tol);
                    EXPECT_NEAR(segy_scaled(s.source_elevation, s.elevation_scalar), shown.SHOTELEV, tol);
                    EXPECT_EQ(s.delay, std::lround(shown.DELAY));
                    if (kind == Kind::segy) {
                        EXPECT_EQ(kept32(back, i, 181), kept32(shown, i, 181));
                        EXPECT_EQ(kept32(back, i, 185), kept32(shown, i, 185));
                        EXPECT_EQ(kept32(back, i, 181) - kCdpX, kept32(back, i, 185) - kCdpY);
                    }
                }
                if (kind == Kind::segy) {
                    EXPECT_EQ(big_at(file_text(path), 3205, 4), kLineNumber);
                    for (std::size_t k = 0; k < 39; ++k) EXPECT_EQ(back.SEGYTEXT[k], shown.SEGYTEXT[k]) << "card " << k + 1;
                }
                DEALLOCSR(back, status);
            }
            if (kind == Kind::sdv) {
                SHOTREC back;
                AXISREC axes;
                TRPARMS parms;
                std::string name = saved;
                int status = 0;
                BIOSNDRV(back, axes, parms, "RELOAD", name, status);
                ASSERT_EQ(status, 0);
                expect_as_shown(back, shown, 0.0, true, false);
                DEALLOCSR(back, status);
            }
        }
    }
}

// A delay typed in the shot window's Shot Header that the SEG-Y trace
// header (whole milliseconds, 16 bits) cannot hold is refused by Export to
// SEG-Y and by Save Traces into a SEG-Y file, with a message that names it,
// and the file of that name stays as it was; the limits are written and
// read back, and a SEG-2 file, which holds any delay, takes it.
TEST_F(EditedRecordExports, ADelayTheSegyTraceHeaderCannotHoldIsRefused) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    enum class Writer { export_segy, save_traces, export_seg2 };
    struct Case {
        Kind kind;
        const char* delay;
        Writer writer;
        const char* refusal;  // nullptr: written
    };
    const char* const k40000 = "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: 40000.000";
    const char* const kMinus40000 = "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: -40000.000";
    const Case cases[] = {
        {Kind::seg2, "40000", Writer::export_segy, k40000},
        {Kind::seg2, "-40000", Writer::export_segy, kMinus40000},
        {Kind::segy, "40000", Writer::export_segy, k40000},
        {Kind::segy, "40000", Writer::save_traces, k40000},
        {Kind::segy, "-40000", Writer::save_traces, kMinus40000},
        {Kind::seg2, "32767", Writer::export_segy, nullptr},
        {Kind::segy, "-32768", Writer::save_traces, nullptr},
        {Kind::seg2, "40000", Writer::export_seg2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << name_of(c.kind) << ", delay " << c.delay << ", writer "
                                          << static_cast<int>(c.writer));
        TearDown();
        SetUp();
        create_spread(c.kind);
        open_shot_1();
        {
            // A delay of -32768 ms or less puts every pick before the shot: the editor says so.
            if (c.delay[0] == '-') t::answer_message_box(MB_RESULT_OK);
            DialogScript script;
            script.then(kShotHeaderDialog, [&c] {
                type_header(kShotHeaderDialog, nullptr, c.delay, nullptr);
                EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
            });
            ASSERT_TRUE(shot_command(kCmdShotHeader));
        }
        ASSERT_EQ(shot_record.DELAY, std::stof(c.delay));
        const std::string path = c.writer == Writer::save_traces ? pick_file.SHOTS[0].SRFILE
                                 : c.writer == Writer::export_seg2 ? work + "/out.sg2"
                                                                   : work + "/out.sgy";
        if (c.writer != Writer::save_traces) std::ofstream(path, std::ios::binary) << "the previous file";
        const std::string before = file_text(path);
        const std::size_t boxes = t::modal_log().size();
        if (c.writer == Writer::save_traces) {
            save_traces(c.kind, c.refusal != nullptr);
        } else {
            export_traces(path, c.writer == Writer::export_seg2, false, c.refusal != nullptr);
        }
        EXPECT_EQ(t::pending_responders(), 0);
        int refusals = 0;
        for (const std::string& m : messages_since(boxes)) refusals += m.rfind("SEGYOUT", 0) == 0;
        if (c.refusal != nullptr) {
            EXPECT_EQ(refusals, 1);
            EXPECT_EQ(last_message_text(), c.refusal);
            EXPECT_EQ(file_text(path), before);
            int others = 0;
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
                others += e.path().filename().string().rfind("~tv", 0) == 0;
            EXPECT_EQ(others, 0) << "a temporary file was left";
            continue;
        }
        EXPECT_EQ(refusals, 0);
        if (c.writer == Writer::export_seg2) {
            Seg2File f;
            std::string error;
            ASSERT_TRUE(decode_seg2(file_text(path), f, error)) << error;
            std::vector<double> delay;
            ASSERT_TRUE(f.traces[0].numbers("DELAY", delay));
            EXPECT_NEAR(delay[0], 40.0, 1.0e-6);
            continue;
        }
        SegyioFile y;
        std::string error;
        ASSERT_TRUE(read_with_segyio(path, true, y, error)) << error;
        SHOTREC back;
        int record = 1, status = 0;
        IMPORT(back, path, record, status, false, false, false);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(back.DELAY, shot_record.DELAY);
        for (const SegyioTrace& s : y.traces) EXPECT_EQ(s.delay, std::lround(shot_record.DELAY));
    }
}

// The textual header says the character set it is written in: card 40 is
// "C40 END TEXTUAL HEADER" in ASCII (the export's default) and "C40 END
// EBCDIC" in EBCDIC, for a header the program builds (a field record) and
// for one kept from a SEG-Y file whose EBCDIC header ended "END EBCDIC";
// the kept header's other cards stay as they were.
TEST_F(EditedRecordExports, TheTextualHeaderSaysItsCharacterSet) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        Kind kind;
        bool ebcdic;
        const char* card40;
    };
    const Case cases[] = {
        {Kind::seg2, false, "C40 END TEXTUAL HEADER"},
        {Kind::seg2, true, "C40 END EBCDIC"},
        {Kind::segy, false, "C40 END TEXTUAL HEADER"},
        {Kind::segy, true, "C40 END EBCDIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << name_of(c.kind) << (c.ebcdic ? ", EBCDIC" : ", ASCII"));
        TearDown();
        SetUp();
        create_spread(c.kind);
        open_shot_1();
        const std::string path = work + "/out.sgy";
        export_traces(path, false, c.ebcdic);
        std::string text = file_text(path).substr(0, 3200);
        if (c.ebcdic) ECD2ASC(text, 3200);
        std::string card40 = c.card40;
        card40.resize(80, ' ');
        EXPECT_EQ(text.substr(39 * 80), card40);
        if (c.kind == Kind::segy) {
            for (std::size_t k = 0; k < 39; ++k) {
                std::string kept = shot_record.SEGYTEXT[k];
                kept.resize(80, ' ');
                EXPECT_EQ(text.substr(80 * k, 80), kept) << "card " << k + 1;
            }
        }
        SegyioFile y;
        std::string error;
        EXPECT_TRUE(read_with_segyio(path, true, y, error)) << error;
    }
}

}  // namespace
}  // namespace tv::test
