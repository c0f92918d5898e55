// The SEG-2 and SEG-Y files of the shot-record window's exports as other
// programs read them: the SEG-2 files with a decoder of the tests' own (the
// strings cut at the declared terminator, samples by format code, the
// descaling factor applied), the SEG-Y files with Debian's segyio; each
// written through the menus from the field survey and also read back with
// the program's own reader. The integer formats keep the amplitudes between
// traces, positions read back as stored, a shot moved in the Shot Header
// editors (the window's and the main window's) is the source of every
// trace, and the files say the project's unit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/import_format_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_output_dialogs.h"
#include "formats/seg2.h"
#include "kit/testing.h"
#include "library/dialog_values.h"
#include "resources/command_ids.h"
#include "tests/common/trace_file_readers.h"
#include "tests/shell/interpretation_fixture.h"
#include "tests/shell/own_loop_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kFloat = 1169, kInt32 = 1170, kInt16 = 1171;
constexpr int kLsbFirst = 1174, kMsbFirst = 1175, kAscii = 1178, kRemoveDelay = 1193;

struct TraceExport {
    const char* what;
    bool seg2;
    int format_button;
    bool msb;
    bool remove_delay = false;  // SEG-2: "Shift Data to Remove Delay Time"
};

class TraceExportReaders : public InterpretationTest {
protected:
    void TearDown() override {
        set_dialog_idle_hook({});
        end_own_loop_answers();
        IREMOVEDELAY = 0;  // kept for the run by the SEG-2 dialog
        InterpretationTest::TearDown();
    }

    // Export to SEG-2 or SEG-Y from the shot-record window into `path`.
    static void export_traces(const std::string& path, const TraceExport& e) {
        t::answer_file(path);
        if (e.seg2) {
            t::answer_dialog(kSeg2OutputDialog, 1, [e] {
                WDialogPutRadioButton(e.format_button);
                WDialogPutRadioButton(e.msb ? kMsbFirst : kLsbFirst);
                WDIALOGPUTCHECKBOXL(kRemoveDelay, e.remove_delay);
            });
        } else {
            click_in_own_loop(kSegyOutputDialog, {e.format_button, e.msb ? kMsbFirst : kLsbFirst, kAscii, 1});
        }
        ASSERT_TRUE(shot_command(e.seg2 ? kCmdExportSeg2 : kCmdExportSegy));
        end_own_loop_answers();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(file_exists(path)) << e.what;
    }

    static void decode(const std::string& path, Seg2File& f) {
        std::string error;
        ASSERT_TRUE(decode_seg2(file_text(path), f, error)) << error;
        ASSERT_EQ(static_cast<int>(f.traces.size()), shot_record.NTRACE);
    }
    static void read_segyio(const std::string& path, bool msb, SegyioFile& f) {
        std::string error;
        ASSERT_TRUE(read_with_segyio(path, msb, f, error)) << error;
        ASSERT_EQ(static_cast<int>(f.traces.size()), shot_record.NTRACE);
        ASSERT_EQ(f.sample_count, shot_record.NSAMP);
    }
    static void read_back(const std::string& path, bool segy, SHOTREC& back) {
        int record = 1, status = 0;
        IMPORT(back, path, record, status, false, segy, false);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(back.NTRACE, shot_record.NTRACE);
        ASSERT_EQ(back.NSAMP, shot_record.NSAMP);
    }

    // Export to SEG-2 and SEG-Y as `stem`.sg2 and .sgy: every trace's source
    // lies at x in both, and the SEG-Y offsets (hundredths, bytes 37-40) are
    // the distance from it.
    static void exports_put_every_source_at(const std::string& stem, double x) {
        const std::string sg2 = stem + ".sg2", sgy = stem + ".sgy";
        export_traces(sg2, {"SEG-2", true, kFloat, false});
        export_traces(sgy, {"SEG-Y", false, kFloat, true});
        Seg2File f;
        decode(sg2, f);
        SegyioFile y;
        read_segyio(sgy, true, y);
        for (int j = 1; j <= shot_record.NTRACE; ++j) {
            SCOPED_TRACE("trace " + std::to_string(j));
            const std::size_t i = std::size_t(j - 1);
            std::vector<double> receiver, source;
            ASSERT_TRUE(f.traces[i].numbers("RECEIVER_LOCATION", receiver));
            ASSERT_TRUE(f.traces[i].numbers("SOURCE_LOCATION", source));
            EXPECT_EQ(source[0], x);
            const SegyioTrace& s = y.traces[i];
            const double sx = segy_scaled(s.source_x, s.coordinate_scalar);
            const double gx = segy_scaled(s.group_x, s.coordinate_scalar);
            EXPECT_DOUBLE_EQ(sx, x);
            EXPECT_NEAR(double(s.offset) / 100.0, std::fabs(gx - sx), 0.011);
            EXPECT_NEAR(double(s.offset) / 100.0, std::fabs(receiver[0] - source[0]), 0.011);
        }
    }

    // Cancel of the shot-record window, its note about discarded changes
    // taken when it comes.
    static void close_window() {
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(kCmdCancel));
        ASSERT_TRUE(settle());
        t::drop_responders();
        ASSERT_FALSE(window_open(child_windows.IWINSHOT));
    }

    // Edit > Shot Header with `typed` in "Shot Position Inline", then OK.
    static void move_shot(const char* typed) {
        set_dialog_idle_hook([typed](int dialog) {
            ASSERT_EQ(dialog, kShotHeaderDialog);
            EXPECT_TRUE(t::type_text(dialog, kShotInlineField, typed));
            EXPECT_TRUE(t::click_button(dialog, 1));
        });
        ASSERT_TRUE(shot_command(kCmdShotHeader));
        set_dialog_idle_hook({});
    }
};

// Amplitudes a[trace][sample] are one constant c times the record's samples
// (the same c for every trace), each within tolerance(trace) of c x sample;
// returns c.
template <class Amplitude, class Tolerance>
double expect_one_scale(const SHOTREC& r, Amplitude a, Tolerance tolerance) {
    double ar = 0.0, rr = 0.0;
    for (int j = 1; j <= r.NTRACE; ++j)
        for (int k = 1; k <= r.NSAMP; ++k) {
            ar += a(j, k) * double(r.TRACES(k, j));
            rr += double(r.TRACES(k, j)) * r.TRACES(k, j);
        }
    const double c = ar / rr;
    for (int j = 1; j <= r.NTRACE; ++j) {
        int bad = 0;
        double worst = 0.0;
        for (int k = 1; k <= r.NSAMP; ++k) {
            const double off = std::fabs(a(j, k) - c * r.TRACES(k, j));
            if (off > tolerance(j)) ++bad;
            worst = std::max(worst, off);
        }
        EXPECT_EQ(bad, 0) << "trace " << j << ": " << bad << " samples off the record's scale by up to " << worst
                          << " (allowed " << tolerance(j) << ")";
    }
    return c;
}

// The integer formats keep the amplitudes between traces: what every reader
// takes from the file (a SEG-2 reader with the descaling factors applied) is
// one constant times the record, for a SEG-2 file the constant the float
// export states (the record's descaling factor).
TEST_F(TraceExportReaders, IntegerExportsKeepTheAmplitudesBetweenTraces) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    // The field traces' peaks fall from 3.8e5 near the shot to 2e4 far away
    // (beyond 16-bit integers), under one recorder's descaling factor.
    const float descale = shot_record.DESCALE[0];
    ASSERT_GT(descale, 0.0f);
    const TraceExport cases[] = {
        {"SEG-2 32-bit, LSB first", true, kInt32, false},
        {"SEG-2 16-bit, MSB first", true, kInt16, true},
        {"SEG-Y 16-bit, LSB first", false, kInt16, false},
        {"SEG-Y 16-bit, MSB first", false, kInt16, true},
        {"SEG-Y 32-bit, MSB first", false, kInt32, true},
    };
    int n = 0;
    for (const TraceExport& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = work + "/integers" + std::to_string(++n) + (c.seg2 ? ".sg2" : ".sgy");
        export_traces(out, c);
        SHOTREC back;
        read_back(out, !c.seg2, back);
        if (c.seg2) {
            Seg2File f;
            decode(out, f);
            auto unit = [&](int j) { return 0.5 * f.traces[std::size_t(j - 1)].descale; };
            const double independent = expect_one_scale(
                shot_record, [&](int j, int k) { return f.traces[std::size_t(j - 1)].amplitude(std::size_t(k - 1)); },
                [&](int j) { return unit(j) + 1.0e-6 * shot_record.TRACEMAX[std::size_t(j - 1)] * descale; });
            EXPECT_NEAR(independent, descale, 1.0e-6 * descale);
            // The program's reader: samples times its descaling factors.
            const double own = expect_one_scale(
                shot_record, [&](int j, int k) { return double(back.TRACES(k, j)) * back.DESCALE[std::size_t(j - 1)]; },
                [&](int j) { return unit(j) + 1.0e-6 * shot_record.TRACEMAX[std::size_t(j - 1)] * descale; });
            EXPECT_NEAR(own, descale, 1.0e-6 * descale);
        } else {
            SegyioFile f;
            read_segyio(out, c.msb, f);
            EXPECT_EQ(f.format, c.format_button == kInt16 ? 3 : 2);
            // Integers truncated toward zero: the scaled record lies within
            // the unit beyond each, half a unit from its middle.
            auto middle = [&](double v, int j, int k) {
                const float r = shot_record.TRACES(k, j);
                return v + (r > 0.0f ? 0.5 : r < 0.0f ? -0.5 : 0.0);
            };
            const double independent = expect_one_scale(
                shot_record,
                [&](int j, int k) { return middle(f.traces[std::size_t(j - 1)].samples[std::size_t(k - 1)], j, k); },
                [](int) { return 0.52; });
            EXPECT_GT(independent, 0.0);
            const double own = expect_one_scale(
                shot_record, [&](int j, int k) { return middle(back.TRACES(k, j), j, k); },
                [](int) { return 0.52; });
            EXPECT_NEAR(own, independent, 1.0e-6 * independent);
        }
        int status = 0;
        DEALLOCSR(back, status);
    }
}

// Positions and elevations typed in the Shot Header editor read back from the
// SEG-2 file as the 32-bit values stored, in both readers; the SEG-Y export
// of the same record holds them to its hundredths.
TEST_F(TraceExportReaders, Seg2PositionsReadBackAsStored) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    struct Cell {
        int column, row;
        const char* typed;
    };
    const Cell cells[] = {{2, 1, "0.25"}, {2, 2, "2.75"}, {2, 3, "5.25"}, {3, 2, "-1.125"}};
    set_dialog_idle_hook([&](int dialog) {
        ASSERT_EQ(dialog, kShotHeaderDialog);
        for (const Cell& c : cells) EXPECT_TRUE(t::type_grid_cell(dialog, kGeophoneGrid, c.column, c.row, c.typed));
        EXPECT_TRUE(t::click_button(dialog, 1));
    });
    ASSERT_TRUE(shot_command(kCmdShotHeader));
    set_dialog_idle_hook({});
    ASSERT_EQ(shot_record.GEOLOC[1], 2.75f);
    // Elevations come from the model's ground, which the editor shows
    // read-only: a ground at 100.37 under the first geophone, 99.63 at the shot.
    shot_record.GEOELE[0] = 100.37f;
    shot_record.SHOTELEV = 99.63f;

    const std::string sg2 = work + "/positions.sg2", sgy = work + "/positions.sgy";
    export_traces(sg2, {"SEG-2 float", true, kFloat, false});
    export_traces(sgy, {"SEG-Y IEEE", false, kFloat, true});
    Seg2File f;
    decode(sg2, f);
    SHOTREC back;
    read_back(sg2, false, back);
    SegyioFile y;
    read_segyio(sgy, true, y);
    for (int j = 1; j <= shot_record.NTRACE; ++j) {
        SCOPED_TRACE("trace " + std::to_string(j));
        const std::size_t i = std::size_t(j - 1);
        std::vector<double> receiver, source;
        ASSERT_TRUE(f.traces[i].numbers("RECEIVER_LOCATION", receiver));
        ASSERT_TRUE(f.traces[i].numbers("SOURCE_LOCATION", source));
        // A receiver the edit left alone keeps the file's own string (its
        // position alone).
        ASSERT_GE(receiver.size(), 1u);
        ASSERT_GE(source.size(), 3u);
        receiver.resize(3, 0.0);
        EXPECT_EQ(float(receiver[0]), shot_record.GEOLOC[i]);
        EXPECT_EQ(float(receiver[1]), shot_record.GEOLOCY[i]);
        EXPECT_EQ(float(receiver[2]), shot_record.GEOELE[i]);
        EXPECT_EQ(float(source[0]), shot_record.SHOTLOCX[i]);
        EXPECT_EQ(float(source[2]), shot_record.SHOTELEV);
        EXPECT_EQ(back.GEOLOC[i], shot_record.GEOLOC[i]);
        EXPECT_EQ(back.GEOLOCY[i], shot_record.GEOLOCY[i]);
        EXPECT_EQ(back.GEOELE[i], shot_record.GEOELE[i]);
        EXPECT_EQ(back.SHOTLOCZ[i], shot_record.SHOTELEV);  // the trace's source elevation
        const SegyioTrace& s = y.traces[i];
        EXPECT_NEAR(segy_scaled(s.group_x, s.coordinate_scalar), shot_record.GEOLOC[i], 0.005);
        EXPECT_NEAR(segy_scaled(s.group_y, s.coordinate_scalar), shot_record.GEOLOCY[i], 0.005);
        EXPECT_NEAR(segy_scaled(s.receiver_elevation, s.elevation_scalar), shot_record.GEOELE[i], 0.005);
    }
    int status = 0;
    DEALLOCSR(back, status);
}

// The values the record holds once and Export to SEG-2 writes with every
// trace read back as written, in the tests' decoder, in the program's reader
// and in the shots Create Spread makes of the files: the source elevation
// (the third value of SOURCE_LOCATION, also the ground at the shot), the
// delay (0 where the samples were shifted to remove it) and the shot number.
// SEG-2 has no keyword for the source depth and the uphole time: they are
// not written and read back as 0.
TEST_F(TraceExportReaders, Seg2RecordValuesReadBackAsWritten) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    shot_record.SHOTELEV = 99.63f;  // from the model's ground, which no editor here changes
    shot_record.DELAY = 12.5f;
    shot_record.ISHOT = 2007;
    shot_record.SHOTDEPTH = 1.5f;
    shot_record.UPHOLE = 2.25f;
    const SHOTREC& sr = shot_record;
    const float shot_x = sr.SHOTX;

    struct Value {
        const char* what;
        double held;          // in the record
        const char* keyword;  // the string that carries it, nullptr: none
        std::size_t word;     // its value word
        double to_record;     // the file's unit in the record's
        double (*back)(const SHOTREC&);
        double (*in_shot)(const SHOTTIMES&);
    };
    const Value values[] = {
        {"source elevation", sr.SHOTELEV, "SOURCE_LOCATION", 2, 1.0, [](const SHOTREC& r) { return double(r.SHOTELEV); },
         [](const SHOTTIMES& s) { return double(s.SHOTELEV); }},
        {"delay", sr.DELAY, "DELAY", 0, 1000.0, [](const SHOTREC& r) { return double(r.DELAY); },
         [](const SHOTTIMES& s) { return double(s.DELAY); }},
        {"shot number", double(sr.ISHOT), "SHOT_SEQUENCE_NUMBER", 0, 1.0, [](const SHOTREC& r) { return double(r.ISHOT); },
         [](const SHOTTIMES& s) { return double(s.SHOTNO); }},
        {"source depth", sr.SHOTDEPTH, nullptr, 0, 0.0, [](const SHOTREC& r) { return double(r.SHOTDEPTH); },
         [](const SHOTTIMES& s) { return double(s.SHOTDEPTH); }},
        {"uphole time", sr.UPHOLE, nullptr, 0, 0.0, [](const SHOTREC& r) { return double(r.UPHOLE); },
         [](const SHOTTIMES& s) { return double(s.UPHOLE); }},
    };
    const TraceExport exports[] = {
        {"32-bit floats, LSB first", true, kFloat, false},
        {"16-bit integers, MSB first", true, kInt16, true},
        {"32-bit floats, delay removed", true, kFloat, false, true},
    };
    auto written = [](const Value& v, const TraceExport& e) {
        const bool removed = e.remove_delay && std::string(v.what) == "delay";
        return v.keyword == nullptr || removed ? 0.0 : v.held;
    };
    std::vector<std::string> files;
    for (const TraceExport& e : exports) {
        SCOPED_TRACE(e.what);
        files.push_back(work + "/values" + std::string(1, char('a' + files.size())) + ".sg2");
        export_traces(files.back(), e);
        Seg2File f;
        decode(files.back(), f);
        SHOTREC back;
        read_back(files.back(), false, back);
        for (const Value& v : values) {
            SCOPED_TRACE(v.what);
            EXPECT_FLOAT_EQ(float(v.back(back)), float(written(v, e)));
            if (v.keyword == nullptr) continue;
            for (std::size_t t = 0; t < f.traces.size(); ++t) {
                std::vector<double> numbers;
                ASSERT_TRUE(f.traces[t].numbers(v.keyword, numbers)) << "trace " << t + 1;
                ASSERT_GT(numbers.size(), v.word);
                EXPECT_FLOAT_EQ(float(numbers[v.word] * v.to_record), float(written(v, e))) << "trace " << t + 1;
            }
        }
        int status = 0;
        DEALLOCSR(back, status);
    }

    close_window();
    t::answer_dialog(kImportFormatDialog, 1, [] {
        t::click_button(kImportFormatDialog, kImportFormatButtons[0]);
        t::click_button(kImportFormatDialog, kImportMetresButton);
    });
    t::answer_files(files);
    choose(kCmdCreateSpread);
    ASSERT_EQ(pick_file.NSHOTS, 3);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "shot " << k + 1 << " of Create Spread, " << exports[k].what);
        const SHOTTIMES& shot = pick_file.SHOTS[k];
        EXPECT_EQ(shot.SHOTX, shot_x);
        for (const Value& v : values) EXPECT_FLOAT_EQ(float(v.in_shot(shot)), float(written(v, exports[k]))) << v.what;
    }
    const LAYERMODEL& m = tv::layer_model;
    const auto at = std::find(m.XTOPO.begin(), m.XTOPO.begin() + m.NTOPO, shot_x);
    ASSERT_NE(at, m.XTOPO.begin() + m.NTOPO) << "a ground point at the shot";
    EXPECT_FLOAT_EQ(m.ZTOPO[std::size_t(at - m.XTOPO.begin())], 99.63f);
}

// A shot moved in the Shot Header editor is the source of every trace in
// both exports, for a field record and for one read from SEG-Y with its own
// trace headers; the offsets agree with it.
TEST_F(TraceExportReaders, AMovedShotIsTheSourceOfEveryTraceInBothExports) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    ASSERT_EQ(shot_record.SHOTX, -20.0f);
    // The same shot as a SEG-Y file the spread reads with its headers.
    const std::string segy_shot = work + "/2001.sgy";
    export_traces(segy_shot, {"SEG-Y of shot 1", false, kFloat, true});
    close_window();
    const std::string field_file = pick_file.SHOTS[0].SRFILE;

    struct Origin {
        const char* what;
        std::string file;
        TraceFileKind kind;  // the shot's trace file kind
    };
    int n = 0;
    for (const Origin& o : {Origin{"field record (SEG-2)", field_file, TraceFileKind::seg2},
                            Origin{"record read from SEG-Y", segy_shot, TraceFileKind::segy}}) {
        SCOPED_TRACE(o.what);
        pick_file.SHOTS[0].SRFILE = o.file;
        pick_file.SHOTS[0].IFILEKIND = o.kind;
        pick_file.SHOTS[0].IMPCHOICE = 1;
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(shot_record.LSEGYHDR, o.kind == TraceFileKind::segy);
        move_shot("-10");
        ASSERT_EQ(shot_record.SHOTX, -10.0f);

        exports_put_every_source_at(work + "/moved" + std::to_string(++n), -10.0);
        close_window();
    }
}

// A shot moved in the main window's Edit > Shot Headers is the source of
// every trace the shot-record window then exports, in both files.
TEST_F(TraceExportReaders, AShotMovedInTheMainWindowIsTheSourceOfEveryTraceInBothExports) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    ASSERT_EQ(pick_file.SHOTS[0].SHOTX, -20.0f);
    set_dialog_idle_hook([](int dialog) {
        ASSERT_EQ(dialog, kShotHeaderWalkDialog);
        EXPECT_TRUE(t::type_text(dialog, kShotInlineField, "-10"));
        EXPECT_TRUE(t::click_button(dialog, 1));
    });
    choose(kCmdShotHeaders);
    set_dialog_idle_hook({});
    ASSERT_EQ(pick_file.SHOTS[0].SHOTX, -10.0f);

    choose(kCmdPickBreaks);
    ASSERT_TRUE(window_open(shot_window()));
    ASSERT_EQ(shot_record.SHOTX, -10.0f);
    exports_put_every_source_at(work + "/moved", -10.0);
}

// The files say the unit the project's numbers are in: SEG-Y's measurement
// system and SEG-2's UNITS in the standard's words, for a spread created in
// metres and one in feet.
TEST_F(TraceExportReaders, ExportsSayTheProjectsUnit) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Unit {
        bool feet;
        int measurement_system;
        const char* units;
    };
    int n = 0;
    for (const Unit u : {Unit{false, 1, "UNITS METERS"}, Unit{true, 2, "UNITS FEET"}}) {
        SCOPED_TRACE(u.units);
        TearDown();
        SetUp();
        create_spread_of_copies(std::filesystem::path(testdata_path("field_example_01/data")), u.feet);
        choose(kCmdPickBreaks);
        ASSERT_TRUE(window_open(shot_window()));
        const std::string sg2 = work + "/unit" + std::to_string(++n) + ".sg2";
        const std::string sgy = work + "/unit" + std::to_string(n) + ".sgy";
        export_traces(sg2, {"SEG-2", true, kFloat, true});
        export_traces(sgy, {"SEG-Y", false, kFloat, true});
        Seg2File f;
        decode(sg2, f);
        int units = 0;
        for (const std::string& s : f.file_strings) units += s.rfind("UNITS", 0) == 0;
        EXPECT_EQ(units, 1);
        EXPECT_NE(std::find(f.file_strings.begin(), f.file_strings.end(), u.units), f.file_strings.end());
        SegyioFile y;
        read_segyio(sgy, true, y);
        EXPECT_EQ(y.measurement_system, u.measurement_system);
    }
}

}  // namespace
}  // namespace tv::test
