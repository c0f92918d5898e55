// The project commands through the real main window: Create Spread from the
// field survey to a saved and reopened project, Append, every road that must
// leave the project as it was, Open, Save and Save As, Transfer Synthetic to
// Data and Save Traces.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "formats/ascii_export.h"
#include "formats/ascii_import.h"
#include "formats/create_spread.h"
#include "formats/flat_files.h"
#include "formats/import.h"
#include "formats/import_settings.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "library/binary_file.h"
#include "library/record_header.h"
#include "reports/mavrel.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shell/main_window.h"
#include "storage/project_file.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/trace_file.h"
#include "tests/common/other_user.h"
#include "tests/common/text_encodings.h"
#include "tests/formats/flat_fixture.h"
#include "tests/formats/import_fixture.h"
#include "tests/shell/own_loop_answers.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/survey_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
namespace fs = std::filesystem;
using t::ModalRequest;

std::vector<std::string> field_files() {
    std::vector<std::string> files;
    for (int k = 1; k <= 5; ++k)
        files.push_back(testdata_path("field_example_01/data/200" + std::to_string(k) + ".dat"));
    return files;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string loaded_title() {
    std::string name = pick_file.PFNAME;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return std::string(kLoadedTitlePrefix) + name + "]";
}

// The last file selection the program asked for.
const ModalRequest& last_file_request() {
    static const ModalRequest none;
    for (auto it = t::modal_log().rbegin(); it != t::modal_log().rend(); ++it)
        if (it->kind == ModalRequest::Kind::SelectFile) return *it;
    return none;
}

class ProjectCommands : public ProgramTest {
  protected:
    // The project in memory belongs to no file: File > Save asks for one, as
    // Save As does, and a Cancel writes nothing (the file `kept` keeps its
    // bytes). The file then chosen, `own`, is the project's own: a later change
    // is saved there without a question.
    void save_asks_for_its_file(const std::string& own, const std::string& kept) {
        const std::string kept_bytes = bytes_of(kept);
        const int asked = modal_count(ModalRequest::Kind::SelectFile);
        t::answer_cancel();
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), asked + 1);
        EXPECT_EQ(last_file_request().flags, 47);
        EXPECT_FALSE(pick_file.LSAVED);
        EXPECT_TRUE(bytes_of(kept) == kept_bytes);

        t::answer_file(own);
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_TRUE(pick_file.LSAVED);
        ASSERT_TRUE(fs::exists(own));
        loop_state.model_x = 20.0f;
        ASSERT_TRUE(command(kCmdNewFault));
        const int faults = tv::layer_model.NFAULTS;
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), asked + 2);
        EXPECT_TRUE(pick_file.LSAVED);
        OwnedProject back;
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        ASSERT_EQ(read_project(own, back.records(), quiet), 0);
        EXPECT_EQ(back.model.NFAULTS, faults);
        EXPECT_TRUE(bytes_of(kept) == kept_bytes);
    }

    void TearDown() override {
        fail_writes_after(-1);
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        reset_import_settings();
        ProgramTest::TearDown();
    }

    void start_empty() {
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
    }

    // The texts of the message boxes shown after the first `before` of the run.
    static std::vector<std::string> boxes_since(int before) {
        std::vector<std::string> boxes;
        for (const auto& r : t::modal_log())
            if (r.kind == ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        boxes.erase(boxes.begin(), boxes.begin() + std::min<std::ptrdiff_t>(before, std::ssize(boxes)));
        return boxes;
    }

    // Create Spread of the five field shots through the wizard and the file
    // dialog, with nothing unsaved before.
    void create_field_spread() {
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, 1209);
            t::click_button(kImportFormatDialog, 1127);
        });
        t::answer_files(field_files());
        ASSERT_TRUE(command(kCmdCreateSpread));
        ASSERT_EQ(pick_file.NSHOTS, 5);
    }
};

TEST_F(ProjectCommands, FieldSurveyCreatedSavedAndOpenedAgain) {
    TV_REQUIRE_TESTDATA();
    start_empty();
    t::start_journal(0);
    create_field_spread();
    t::stop_journal(0);

    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.NGEOMAX, 24);
    EXPECT_EQ(pick_file.PFNAME, "new *");
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_EQ(t::window_title(0), "Kestrane Seismic Refraction Interpretation [new *]");
    EXPECT_EQ(MAINWINDOW.title, t::window_title(0));
    EXPECT_TRUE(renew_model_estimate);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    const float shotx[] = {-20.0f, -4.0f, 46.0f, 96.0f, 112.0f};
    for (int s = 0; s < 5; ++s) {
        const SHOTTIMES& shot = pick_file.SHOTS[s];
        EXPECT_EQ(shot.SHOTX, shotx[s]);
        EXPECT_EQ(shot.NGEO, 24);
        EXPECT_EQ(shot.IFILEKIND, tv::TraceFileKind::seg2);
        EXPECT_EQ(shot.IMPCHOICE, 1);
        EXPECT_EQ(shot.SRFILE, field_files()[s]);
        EXPECT_EQ(shot.OFFSETS[23], 92.0f);
        EXPECT_FALSE(pick_file.CALCFLAG[s]);
    }
    EXPECT_GE(tv::layer_model.NTOPO, 2);
    // Dialog 137's bar through both passes.
    std::vector<int> bar;
    for (const auto& p : t::progress_log())
        if (p.dialog == kImportProgressDialog && p.field == kImportProgressBar) bar.push_back(p.value);
    EXPECT_EQ(bar, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(t::dialog_loaded(kImportProgressDialog));
    // Each shot's curve: a square per arrival in the shot's colour.
    for (int s = 0; s < 5; ++s) {
        int squares = 0;
        for (const auto& p : t::journal(0))
            if (p.kind == "line" && p.colour == display_flags.KTVLT[s] && p.values.size() == 10 &&
                p.values[0] == p.values[8] && p.values[1] == p.values[9])
                ++squares;
        EXPECT_GE(squares, 24) << "shot " << s + 1;
    }
    const AxisImage fresh_view = pack_axisrec(TTAXES);
    EXPECT_EQ(pack_axisrec(last_zoom.ttaxes), fresh_view);

    // Save asks for a file (the "*" in the name).
    const std::string project = work + "/survey.TVL";
    t::answer_file(project);
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), 1);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(pick_file.PFNAME.find('*'), std::string::npos);
    EXPECT_EQ(t::window_title(0), loaded_title());
    ASSERT_TRUE(fs::exists(project));

    const PICKFILE saved = pick_file;
    const LAYERMODEL saved_model = tv::layer_model;
    TTAXES.XSTART += 10.0f;  // a zoom in between
    t::answer_file(project);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(pack_mainhead(pick_file), pack_mainhead(saved));
    ASSERT_EQ(pick_file.SHOTS.size(), saved.SHOTS.size());
    for (std::size_t s = 0; s < saved.SHOTS.size(); ++s) {
        SCOPED_TRACE(s);
        const SHOTTIMES& a = pick_file.SHOTS[s];
        const SHOTTIMES& b = saved.SHOTS[s];
        EXPECT_EQ(pack_shothead(a), pack_shothead(b));
        const auto n = static_cast<std::size_t>(b.NGEO);
        auto first = [n](const auto& v) { return std::vector(v.begin(), v.begin() + n); };
        EXPECT_EQ(first(a.GEOLOCE), first(b.GEOLOCE));
        EXPECT_EQ(first(a.GEOLOCN), first(b.GEOLOCN));
        EXPECT_EQ(first(a.GEOLOCZ), first(b.GEOLOCZ));
        EXPECT_EQ(first(a.OFFSETS), first(b.OFFSETS));
        EXPECT_EQ(first(a.OFFLINES), first(b.OFFLINES));
        EXPECT_EQ(first(a.TRTIMES), first(b.TRTIMES));
        EXPECT_EQ(first(a.SYNTIMES), first(b.SYNTIMES));
        EXPECT_EQ(first(a.ILAYER), first(b.ILAYER));
        EXPECT_EQ(first(a.MapLoc), first(b.MapLoc));
        EXPECT_EQ(first(a.GEOLOC), first(b.GEOLOC));
        EXPECT_EQ(first(a.GEOLOCY), first(b.GEOLOCY));
        EXPECT_EQ(first(a.LMASK), first(b.LMASK));
    }
    EXPECT_EQ(pick_file.CALCFLAG, saved.CALCFLAG);
    EXPECT_EQ(tv::layer_model.NTOPO, saved_model.NTOPO);
    const auto topo = [](const LAYERMODEL& m, const std::vector<float>& v) {
        return std::vector<float>(v.begin(), v.begin() + m.NTOPO + 4);
    };
    EXPECT_EQ(topo(tv::layer_model, tv::layer_model.XTOPO), topo(saved_model, saved_model.XTOPO));
    EXPECT_EQ(topo(tv::layer_model, tv::layer_model.ZTOPO), topo(saved_model, saved_model.ZTOPO));
    EXPECT_EQ(t::window_title(0), loaded_title());
    // The last-zoom copies are the view just drawn.
    EXPECT_EQ(pack_axisrec(last_zoom.ttaxes), pack_axisrec(TTAXES));
}

TEST_F(ProjectCommands, AppendAddsAShotAndKeepsBoreholesAndLabels) {
    TV_REQUIRE_TESTDATA();
    start_empty();
    create_field_spread();
    // A sixth shot: the first field shot written again with another position.
    SHOTREC sr;
    int record = 0, status = 0;
    IMPORT(sr, field_files()[0], record, status, false, false, false);
    ASSERT_EQ(status, 0);
    place_shot(sr, 150.0f);
    const std::string sixth = work + "/2006.sg2";
    write_seg2(sr, sixth);

    const PICKFILE before = pick_file;
    pick_file.NBH = 1;
    pick_file.BHPOS = {10.0f};
    pick_file.BHDEPTH = {2.0f};
    pick_file.NUMBERBH = {1};
    label_list.NLABELS = 1;
    tv::layer_model.NBOD = 1;
    tv::layer_model.VBOD = {1500.0f};
    renew_model_estimate = false;
    display_flags.IModelDisplay = 4;

    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({sixth});
    ASSERT_TRUE(command(kCmdAppendData));                   // no save question although unsaved
    EXPECT_EQ(modal_count(ModalRequest::Kind::Dialog), 2);  // both wizard pages
    // Each page is titled as the command that opened it.
    std::vector<std::string> titles;
    for (const auto& r : t::modal_log())
        if (r.kind == ModalRequest::Kind::Dialog && r.dialog == kImportFormatDialog) titles.push_back(r.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Create Spread Wizard: Select Data Import Format",
                                                "Append Data to Current Spread: Select Data Import Format"}));
    ASSERT_EQ(pick_file.NSHOTS, 6);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(pack_shothead(pick_file.SHOTS[s]), pack_shothead(before.SHOTS[s]));
    EXPECT_EQ(pick_file.SHOTS[5].SHOTX, 150.0f);
    EXPECT_EQ(pick_file.PFNAME, "new *");
    EXPECT_EQ(pick_file.NBH, 1);
    EXPECT_EQ(label_list.NLABELS, 1);
    EXPECT_EQ(tv::layer_model.NBOD, 0);
    EXPECT_TRUE(tv::layer_model.VBOD.empty());
    EXPECT_FALSE(renew_model_estimate);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    EXPECT_EQ(pick_file.CALCFLAG.size(), 6u);

    // The new spread is not saved: Exit asks, and Cancel keeps the program.
    t::answer_dialog(kSaveChangesDialog, 2);
    EXPECT_TRUE(command(kCmdExit));
    EXPECT_FALSE(loop_state.finished);
    EXPECT_EQ(t::pending_responders(), 0);
}

// Shot files 1.dat to 10.dat, handed back by the file dialog in the order
// of their names as strings, make the spread's shots 1 to 10 in the order a
// file manager lists them, which Next Shot and the report follow.
TEST_F(ProjectCommands, CreateSpreadTakesTheShotFilesInNaturalOrder) {
    TV_REQUIRE_TESTDATA();
    start_empty();
    std::vector<std::string> as_strings;
    for (int k : {1, 10, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const std::string name = work + "/" + std::to_string(k) + ".dat";
        std::filesystem::copy_file(field_files()[(k - 1) % 5], name);
        as_strings.push_back(name);
    }
    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files(as_strings);
    ASSERT_TRUE(command(kCmdCreateSpread));
    ASSERT_EQ(pick_file.NSHOTS, 10);
    for (int s = 0; s < 10; ++s) {
        std::string file = pick_file.SHOTS[s].SRFILE;
        while (!file.empty() && file.back() == ' ') file.pop_back();
        EXPECT_EQ(file, work + "/" + std::to_string(s + 1) + ".dat") << "shot " << s + 1;
    }
}

// Create Spread picks every trace that holds no pick; a trace where it finds
// no break still becomes a geophone of its shot, at sample 5, and one message
// after the import says on how many traces of how many shots that happened.
TEST_F(ProjectCommands, CreateSpreadSaysOnHowManyTracesItsPickingFoundNoBreak) {
    start_empty();
    const std::string first = work + "/1.sg2", second = work + "/2.sg2";
    write_seg2(import_record(4, 60, 0.5f, 0.0f, 2.0f), first);
    SHOTREC dead = import_record(4, 60, 0.5f, 0.0f, 2.0f);
    place_shot(dead, 10.0f);
    for (int j : {2, 3})
        for (int k = 1; k <= dead.NSAMP; ++k) dead.TRACES(k, j) = 0.0f;
    write_seg2(dead, second);

    const std::size_t before = t::modal_log().size();
    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({first, second});
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdCreateSpread));
    EXPECT_EQ(t::pending_responders(), 0);
    std::vector<std::string> boxes;
    for (std::size_t i = before; i < t::modal_log().size(); ++i)
        if (t::modal_log()[i].kind == ModalRequest::Kind::MessageBox) boxes.push_back(t::modal_log()[i].text);
    EXPECT_EQ(boxes, (std::vector<std::string>{std::string(kNoBreakLead) + "2 traces" +
                                               std::string(kNoBreakShots) + "1 shot" +
                                               std::string(kNoBreakFallback) + "\nshot 2 (2.sg2): traces 2, 3"}));
    ASSERT_EQ(pick_file.NSHOTS, 2);
    EXPECT_EQ(pick_file.SHOTS[0].NGEO, 4);
    const SHOTTIMES& shot = pick_file.SHOTS[1];
    ASSERT_EQ(shot.NGEO, 4);
    for (int g : {1, 2}) EXPECT_FLOAT_EQ(shot.TRTIMES[g], 5 * 0.5f) << "geophone " << g + 1;
    EXPECT_GT(shot.TRTIMES[3], 5 * 0.5f);
}

// File > Open of an empty project file: the read message names the file on
// a line after its text, and the project shown stays as it was.
TEST_F(ProjectCommands, AnEmptyProjectFileIsRefusedByName) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    const std::string before = snapshot();
    const std::string empty = work + "/empty survey.TVL";
    std::ofstream(empty, std::ios::binary).flush();
    t::answer_file(empty);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(t::pending_responders(), 0);
    // As the box shows it: its lines without their trailing blanks.
    EXPECT_EQ(last_message_text(),
              std::string(kProjectReadError) + tv::position_text(0) + "\nWHILE READING\n" + empty);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(ProjectCommands, EveryCancelLeavesTheProjectAsItWas) {
    TV_REQUIRE_TESTDATA();
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(loop_state.LLOADED);
    // Unsaved changes under a name that makes a save ask for its file.
    pick_file.PFNAME = "line *";
    pick_file.LSAVED = false;
    set_loaded_title();
    const std::string before = snapshot();
    const std::string one = field_files()[0];

    struct Case {
        const char* what;
        int command;
        std::function<void()> answers;
    };
    const Case cases[] = {
        {"Cancel in the save question", kCmdCreateSpread,
         [] { t::answer_dialog(kSaveChangesDialog, 2); }},
        {"Yes, then the save dialog cancelled", kCmdCreateSpread,
         [] {
             t::answer_dialog(kSaveChangesDialog, kYesButton);
             t::answer_cancel();
         }},
        {"No, then Cancel on the wizard page", kCmdCreateSpread,
         [] {
             t::answer_dialog(kSaveChangesDialog, kNoButton);
             t::answer_dialog(kImportFormatDialog, 2);
         }},
        {"Escape on the wizard page", kCmdCreateSpread,
         [] {
             t::answer_dialog(kSaveChangesDialog, kNoButton);
             t::answer_dialog(kImportFormatDialog, 1, [] { t::press_escape(kImportFormatDialog); });
         }},
        {"the close box of Append's wizard page", kCmdAppendData,
         [] {
             t::answer_dialog(kImportFormatDialog, 1,
                              [] { t::press_dialog_close_box(kImportFormatDialog); });
         }},
        {"Cancel in the file dialog", kCmdCreateSpread,
         [] {
             t::answer_dialog(kSaveChangesDialog, kNoButton);
             t::answer_dialog(kImportFormatDialog, 1);
             t::answer_cancel();
         }},
        {"one existing file", kCmdCreateSpread,
         [one] {
             t::answer_dialog(kSaveChangesDialog, kNoButton);
             t::answer_dialog(kImportFormatDialog, 1);
             t::answer_files({one});
             t::answer_message_box(MB_RESULT_OK);
         }},
        {"the one-shot-per-file choice cannot be taken", kCmdCreateSpread,
         [] {
             t::answer_dialog(kSaveChangesDialog, kNoButton);
             t::answer_dialog(kImportFormatDialog, 1,
                              [] { t::click_button(kImportFormatDialog, 1211); });
             t::answer_cancel();
         }},
        {"Append cannot take a MAVREL or multiple-shot file", kCmdAppendData,
         [] {
             t::answer_dialog(kImportFormatDialog, 1, [] {
                 t::click_button(kImportFormatDialog, 1210);
                 t::click_button(kImportFormatDialog, 1212);
             });
             t::answer_cancel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.answers();
        ASSERT_TRUE(command(c.command));
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(t::window_title(0), "Kestrane Seismic Refraction Interpretation [line *]");
    }
    // The greyed choices fell back to the first: the trace files' dialog.
    std::vector<std::string> filters;
    for (const auto& r : t::modal_log())
        if (r.kind == ModalRequest::Kind::SelectFiles) filters.push_back(r.filter);
    ASSERT_FALSE(filters.empty());
    for (const std::string& f : filters) EXPECT_EQ(f, kTraceFilesFilter);
    EXPECT_EQ(last_message_text(), kTooFewFiles);
}

// Append Data with a SEG-2 file cut in half: the reader says what is wrong
// with the file and the import sums up, one box each, and the project is as
// it was.
TEST_F(ProjectCommands, AppendOfAFileCutInHalfShowsTheReadersMessageAndOneSummary) {
    TV_REQUIRE_TESTDATA();
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    const std::string before = snapshot();
    const std::string whole = bytes_of(field_files()[2]);
    const std::string cut = work + "/2003.dat";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);

    const int boxes_before = modal_count(ModalRequest::Kind::MessageBox);
    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({cut});
    t::answer_message_box(MB_RESULT_OK);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdAppendData));
    EXPECT_EQ(t::pending_responders(), 0);
    const std::vector<std::string> boxes = boxes_since(boxes_before);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].substr(0, 38), "SEG2IN - ERROR READING SEG2 TRACE DATA");
    EXPECT_EQ(boxes[0].substr(80), "    TRACE:   12\n\n" + cut);
    EXPECT_EQ(boxes[1], std::string(kFilesNotImported) + "\n" + cut + "\n\n" +
                            std::string(kNoShotImported));
    EXPECT_TRUE(snapshot() == before);
}

// Binary trace files whose header disagrees with the samples they store are
// left out of Create Spread with the reader's message and the summary that
// names them, the good file beside them imported alone.
TEST_F(ProjectCommands, TraceFilesWhoseHeaderDisagreesWithTheirSamplesAreLeftOut) {
    start_empty();
    constexpr int kSamples = 400;
    constexpr int kTraces = 24;
    auto write_sdv = [&](const std::string& name) {
        SHOTREC sr = import_record(kTraces, kSamples, 0.125f, 0.0f, 4.0f);
        sr.SRNAME = "shot";
        for (int j = 1; j <= kTraces; ++j) sr.IBPICK[static_cast<std::size_t>(j - 1)] = 20 + j;
        AXISREC axes{};
        TRPARMS parms{};
        std::string path = work + "/" + name;
        int status = -1;
        BIOSNDRV(sr, axes, parms, "SAVE", path, status);
        EXPECT_EQ(status, 0);
        return path;
    };
    // Little-endian words of a file, and the offsets of its TRACES records.
    auto put = [](std::string& b, std::size_t at, std::uint32_t w) {
        for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(w >> (8 * k));
    };
    auto traces_of = [](const std::string& b) {
        std::vector<std::size_t> at;
        for (std::size_t p = 8; p + 20 <= b.size();) {
            std::uint32_t n = 0;
            for (int k = 3; k >= 0; --k) n = n << 8 | static_cast<unsigned char>(b[p + 16 + static_cast<std::size_t>(k)]);
            if (b.compare(p, 8, "TRACES  ") == 0) at.push_back(p);
            p += 20 + n;
        }
        return at;
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    const Case cases[] = {
        {"27 samples more in the header than each trace holds",
         [&](std::string& b) { put(b, 28 + 72, kSamples + 27); }},
        {"every trace numbered 1",
         [&](std::string& b) {
             for (std::size_t at : traces_of(b)) put(b, at + 12, 1);
         }},
    };
    const std::string good = write_sdv("good.SDV");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = write_sdv("bad.SDV");
        std::string bytes = bytes_of(bad);
        c.spoil(bytes);
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << bytes;

        const int boxes_before = modal_count(ModalRequest::Kind::MessageBox);
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[1]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files({good, bad});
        t::answer_message_box(MB_RESULT_OK);
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdCreateSpread));
        EXPECT_EQ(t::pending_responders(), 0);
        const std::vector<std::string> boxes = boxes_since(boxes_before);
        ASSERT_EQ(boxes.size(), 2u);
        // The read error at the first trace that disagrees (the box shows
        // the text without its trailing blanks).
        EXPECT_EQ(boxes[0].rfind("READ ERROR OR END OF FILE AT BYTE ", 0), 0u) << boxes[0];
        EXPECT_TRUE(boxes[0].ends_with(" WHILE READING TRACES")) << boxes[0];
        EXPECT_EQ(boxes[1], std::string(kFilesNotImported) + "\n" + bad);
        ASSERT_EQ(pick_file.NSHOTS, 1);
        EXPECT_EQ(pick_file.SHOTS[0].SRFILE, good);
        EXPECT_EQ(pick_file.SHOTS[0].NGEO, kTraces);
        pick_file.LSAVED = true;
    }
}

TEST_F(ProjectCommands, CancelInTheProgressDialogKeepsTheFilesReadBeforeIt) {
    TV_REQUIRE_TESTDATA();
    start_empty();
    t::answer_dialog(kImportFormatDialog, 1);
    t::respond([](const ModalRequest&) {
        // The user presses Cancel of dialog 137 while the first file is read.
        t::post_message(MSG_PUSH_BUTTON, kImportProgressDialog, 2);
        t::ModalAnswer a;
        a.button = 1;
        a.names = field_files();
        return a;
    });
    // The SEG-2 reader sees the Cancel in the first file and says so.
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdCreateSpread));
    EXPECT_EQ(last_message_text(), "INPUT TERMINATED BY USER\n\n" + field_files()[0]);
    ASSERT_EQ(pick_file.NSHOTS, 1);
    EXPECT_EQ(pick_file.SHOTS[0].SHOTX, -20.0f);
    EXPECT_TRUE(loop_state.LLOADED);
}

TEST_F(ProjectCommands, OpenChangesNothingWhenCancelledOrCorrupt) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    const std::string before = snapshot();
    const std::string corrupt = work + "/corrupt.TVL";
    std::ofstream(corrupt, std::ios::binary) << "Tarnoval" << std::string(50, '\x7f');

    t::answer_cancel();
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_TRUE(snapshot() == before);

    t::answer_file(corrupt);
    for (int i = 0; i < 3; ++i) t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(loop_state.LLOADED);
}

TEST_F(ProjectCommands, OpenSetsTheTrimmedExportFlagAndShowsKeyHelpOnce) {
    start_empty();
    struct Case {
        int shots, geophones;
        bool trimmed;
    };
    const Case cases[] = {{60, 60, true}, {60, 100, false}, {50, 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geophones);
        OwnedProject p = full_project(c.shots, c.geophones);
        p.pf.PFNAME = "big";
        p.section = DDSECTION{};
        const std::string path = work + "/big.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        ASSERT_EQ(write_project(path, p.records(), quiet), 0);
        t::answer_file(path);
        ASSERT_TRUE(command(kCmdOpen));
        EXPECT_EQ(pick_file.NSHOTS, c.shots);
        EXPECT_EQ(loop_state.LTRIMOK, c.trimmed);
    }
    EXPECT_FALSE(loop_state.LKEYHELPSEEN);
    // A project with a composite section shows the key help, once in the run.
    const std::string with_section = write_full_project(work, "sect.TVL", "sect");
    t::answer_file(with_section);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_TRUE(loop_state.LKEYHELPSEEN);
    EXPECT_TRUE(t::dialog_loaded(kKeyHelpInstance));
    t::answer_file(with_section);
    ASSERT_TRUE(command(kCmdOpen));  // the command itself takes the panel down first
    EXPECT_FALSE(t::dialog_loaded(kKeyHelpInstance));
    EXPECT_TRUE(renew_model_estimate);
}

TEST_F(ProjectCommands, SaveAndSaveAsNeedDataAndStopOnACancelledDialog) {
    start_empty();
    for (int id : {kCmdSave, kCmdSaveAs}) {
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(id));
        EXPECT_EQ(last_message_text(), "PLEASE LOAD TRAVEL TIME DATA FIRST");
        EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), 0);
    }
    EXPECT_FALSE(command(kCmdExit));  // the program ends; start it again with a project
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    pick_file.LSAVED = false;
    t::answer_cancel();
    ASSERT_TRUE(command(kCmdSaveAs));
    EXPECT_FALSE(pick_file.LSAVED);
    const std::string other = work + "/other.TVL";
    t::answer_file(other);
    ASSERT_TRUE(command(kCmdSaveAs));
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(t::window_title(0), loaded_title());
}

// A project reached through a link and shared with a group is the same
// file after File > Save: the link still names it and the file keeps its
// owner, group and permission bits.
TEST_F(ProjectCommands, SaveThroughALinkKeepsTheLinkAndTheFilesOwnerAndPermissions) {
    const std::string shared = root + "/shared";
    fs::create_directories(shared);
    const std::string real = write_full_project(shared, "line.TVL");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read);
    const bool may_chown = ::geteuid() == 0;
    const uid_t owner = may_chown ? 4321 : ::geteuid();
    const gid_t group = may_chown ? 4322 : ::getegid();
    ASSERT_EQ(::chown(real.c_str(), owner, group), 0);
    const std::string link = work + "/line.TVL";
    fs::create_symlink(real, link);
    ASSERT_EQ(start_program_with(link), 0);
    ASSERT_TRUE(settle());
    ASSERT_GE(pick_file.NSHOTS, 1);
    const std::string before = bytes_of(real);
    pick_file.SHOTS[0].TRTIMES[0] += 1.0f;
    pick_file.LSAVED = false;

    ASSERT_TRUE(command(kCmdSave));
    EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), 0);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(bytes_of(real), before) << "the file the link names holds the save";
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(shared)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"line.TVL"});
}

TEST_F(ProjectCommands, TransferSyntheticToData) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    ASSERT_GE(pick_file.NSHOTS, 2);
    for (SHOTTIMES& shot : pick_file.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) shot.SYNTIMES[g] = 3.0f + 0.37f * g + shot.SHOTX;
    std::fill(pick_file.CALCFLAG.begin(), pick_file.CALCFLAG.end(), Logical(true));
    pick_file.CALCFLAG[1] = Logical(false);
    pick_file.LSAVED = true;
    const std::string before = snapshot();
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdTransferSynthetic));
    EXPECT_EQ(last_message_text(), "Sythetic data not valid. Please do forward model");
    EXPECT_TRUE(snapshot() == before);

    // Amplitude 0 copies the synthetic times exactly and drops what was built
    // on the old times.
    pick_file.CALCFLAG[1] = Logical(true);
    display_flags.IModelDisplay = 4;
    menu_states();
    ASSERT_TRUE(dd_section.LPRESENT);
    ASSERT_GT(pick_file.NBH, 0);
    t::answer_dialog(kRealQuestionDialog, 1, [] { WDialogPutReal(kRealValueField, 0.0f); });
    ASSERT_TRUE(command(kCmdTransferSynthetic));
    for (const SHOTTIMES& shot : pick_file.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) EXPECT_EQ(shot.TRTIMES[g], shot.SYNTIMES[g]);
    EXPECT_FALSE(dd_section.LPRESENT);
    EXPECT_FALSE(averaged_section.LPRESENT);
    EXPECT_FALSE(td_results.LTDVALID);
    EXPECT_EQ(pick_file.NBH, 0);
    EXPECT_TRUE(pick_file.BHPOS.empty());
    EXPECT_EQ(grm_grid.NLGRM, 0);
    EXPECT_EQ(grm_grid.NXGRM, 0);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_TRUE(t::menu_item_state(0, kCmdInvertedModel).checked);

    // A noise amplitude moves the times and is offered next time.
    float offered = -1.0f;
    t::answer_dialog(kRealQuestionDialog, 1, [] { WDialogPutReal(kRealValueField, 2.5f); });
    ASSERT_TRUE(command(kCmdTransferSynthetic));
    int moved = 0;
    for (const SHOTTIMES& shot : pick_file.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) moved += shot.TRTIMES[g] != shot.SYNTIMES[g];
    EXPECT_GT(moved, 0);
    t::answer_dialog(kRealQuestionDialog, 2, [&] { WDialogGetReal(kRealValueField, offered); });
    ASSERT_TRUE(command(kCmdTransferSynthetic));
    EXPECT_EQ(offered, 2.5f);

    // An amplitude whose times would be beyond any number (or read as no
    // time) is refused and every observed time stays; the amplitude offered
    // is the last one taken.
    for (const float huge : {3.0e38f, -3.0e38f}) {
        SCOPED_TRACE(huge);
        pick_file.LSAVED = true;
        const std::string kept = snapshot();
        const int boxes = modal_count(t::ModalRequest::Kind::MessageBox);
        t::answer_dialog(kRealQuestionDialog, 1, [huge] { WDialogPutReal(kRealValueField, huge); });
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdTransferSynthetic));
        EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes + 1);
        EXPECT_EQ(last_message_text(),
                  "The noise amplitude is too large: the travel times would be beyond any number");
        EXPECT_TRUE(snapshot() == kept);
        EXPECT_TRUE(pick_file.LSAVED);
    }
    t::answer_dialog(kRealQuestionDialog, 2, [&] { WDialogGetReal(kRealValueField, offered); });
    ASSERT_TRUE(command(kCmdTransferSynthetic));
    EXPECT_EQ(offered, 2.5f);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Save Traces with a shot loaded as the shot window holds it.
class SaveTraces : public ProjectCommands {
  protected:
    std::vector<std::string> boxes;

    void SetUp() override {
        ProjectCommands::SetUp();
        ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
        ASSERT_TRUE(settle());
    }

    // Loads `file` as shot 1's record of kind `kind`.
    void load(const std::string& file, TraceFileKind kind, int record = 0) {
        shot_record = SHOTREC{};
        int status = 0;
        IMPORT(shot_record, file, record, status, false, record > 0, false);
        ASSERT_EQ(status, 0);
        pick_file.SHOTS[0].SRFILE = file;
        pick_file.SHOTS[0].IFILEKIND = kind;
        pick_file.SHOTS[0].IRECORD = record;
        current_shot = 1;
        shot_record_file.clear();
    }
    // Answers the next n message boxes with `result`, keeping their texts.
    void answer_boxes(int n, int result) {
        for (int i = 0; i < n; ++i)
            t::respond([this, result](const ModalRequest& r) {
                boxes.push_back(r.text);
                t::ModalAnswer a;
                a.button = result;
                return a;
            });
    }
    SHOTREC reread(const std::string& file) {
        SHOTREC sr;
        int record = 0, status = 0;
        IMPORT(sr, file, record, status, false, false, false);
        EXPECT_EQ(status, 0);
        return sr;
    }
};

TEST_F(SaveTraces, Seg2ShotAskedThenWrittenWithItsDelay) {
    SHOTREC sr = import_record(4, 80, 0.5f, 0.0f, 2.0f);
    sr.DELAY = 10.0f;
    const std::string file = work + "/shot.sg2";
    write_seg2(sr, file);
    load(file, TraceFileKind::seg2);
    shot_record.TRACES(3, 2) = 42.0f;
    const std::string original = bytes_of(file);

    answer_boxes(1, MB_RESULT_NO);
    ASSERT_TRUE(command(kCmdSaveTraces));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Replace the trace file " + file + " with the traces shown?");
    EXPECT_EQ(bytes_of(file), original);

    answer_boxes(1, MB_RESULT_OK);
    const bool saved_before = pick_file.LSAVED;
    ASSERT_TRUE(command(kCmdSaveTraces));
    const SHOTREC back = reread(file);
    EXPECT_EQ(back.DELAY, 10.0f);
    EXPECT_EQ(back.NSAMP, 80);
    EXPECT_EQ(back.NTRACE, 4);
    EXPECT_EQ(back.TRACES(3, 2), 42.0f);
    EXPECT_EQ(back.TRACES(80, 4), shot_record.TRACES(80, 4));
    EXPECT_EQ(pick_file.LSAVED, saved_before);

    // A write that fails leaves the file as it was.
    const std::string written = bytes_of(file);
    shot_record.TRACES(3, 2) = 7.0f;
    answer_boxes(4, MB_RESULT_OK);
    fail_writes_after(100);
    ASSERT_TRUE(command(kCmdSaveTraces));
    fail_writes_after(-1);
    EXPECT_GE(boxes.size(), 4u);  // the question, then the writer's message
    EXPECT_EQ(bytes_of(file), written);
}

TEST_F(SaveTraces, SegyFilesSingleRecordKeepsItsHeadersMultiRecordRefused) {
    SHOTREC sr = import_record(3, 40, 1.0f, 0.0f, 5.0f);
    place_shot(sr, 12.0f);
    const std::string single = work + "/single.sgy";
    write_segy(sr, single);
    load(single, TraceFileKind::segy);
    ASSERT_TRUE(shot_record.LSEGYHDR);
    const auto text = shot_record.SEGYTEXT;
    shot_record.TRACES(5, 1) = -3.5f;
    answer_boxes(1, MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdSaveTraces));
    const SHOTREC back = reread(single);
    EXPECT_EQ(back.SEGYTEXT, text);
    EXPECT_EQ(back.SHOTX, 12.0f);
    EXPECT_EQ(back.TRACES(5, 1), -3.5f);
    EXPECT_EQ(back.SEGYBIN[24] | back.SEGYBIN[25] << 8, 5);

    const std::string three = work + "/three.sgy";
    for (int r = 1; r <= 3; ++r) {
        int status = 0;
        SEGYOUT(sr, three, status,
                {.format = 5, .ebcdic = false, .big_endian = false, .new_file = r == 1,
                 .close_file = r == 3});
        ASSERT_EQ(status, 0);
    }
    struct Case {
        int record;
    };
    for (const Case c : {Case{1}, Case{2}}) {
        SCOPED_TRACE(c.record);
        load(three, TraceFileKind::segy, c.record);
        const std::string original = bytes_of(three);
        boxes.clear();
        answer_boxes(1, MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdSaveTraces));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Record is part of a multi-record SEG-Y file; use Export");
        EXPECT_EQ(bytes_of(three), original);
    }
}

TEST_F(SaveTraces, OtherFormatsAreRefusedAndTheFoundNameIsWritten) {
    SHOTREC sr = import_record(2, 30, 0.5f, 0.0f, 1.0f);
    const std::string file = work + "/found.sg2";
    write_seg2(sr, file);
    load(file, TraceFileKind::read_only);
    answer_boxes(1, MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdSaveTraces));
    EXPECT_EQ(last_message_text(), "Only Sondravel, SEG-2 and SEG-Y files can be saved.");

    // A name stored the Windows way; the shot window read the file under
    // the name it found: that is the one written.
    load(file, TraceFileKind::seg2);
    pick_file.SHOTS[0].SRFILE = "C:\\SURVEY\\found.sg2";
    shot_record_file = file;
    shot_record.TRACES(1, 1) = 9.0f;
    boxes.clear();
    answer_boxes(1, MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdSaveTraces));
    EXPECT_EQ(boxes[0], "Replace the trace file " + file + " with the traces shown?");
    EXPECT_EQ(reread(file).TRACES(1, 1), 9.0f);
    EXPECT_FALSE(fs::exists(work + "/C:\\SURVEY\\found.sg2"));
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// The multiple-shot ASCII choice through the wizard page and the column
// dialog, and a Cancel in that dialog.
TEST_F(ProjectCommands, MultipleShotAsciiFileThroughTheWizard) {
    start_empty();
    const std::string file = work + "/times.csv";
    std::ofstream(file, std::ios::binary)
        << "Shot,Shot Station,Geophone Station,Time (s)\r\n"
        << "1,0,10,0.010\r\n1,0,20,0.020\r\n2,30,10,0.015\r\n2,30,20,0.005\r\n";
    auto wizard = [] {
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, 1212);
            t::click_button(kImportFormatDialog, 1128);
        });
    };
    wizard();
    t::answer_file(file);
    set_dialog_wait_hook(steps({[](int dialog) {
        ASSERT_EQ(dialog, 134);
        t::click_button(134, 1315);  // seconds
        t::click_button(134, 1);
    }}));
    ASSERT_TRUE(command(kCmdCreateSpread));
    set_dialog_wait_hook(nullptr);
    EXPECT_EQ(import_choice, 5);
    ASSERT_EQ(pick_file.NSHOTS, 2);
    EXPECT_EQ(pick_file.SHOTS[1].SHOTX, 30.0f);
    EXPECT_EQ(pick_file.SHOTS[0].TRTIMES[1], 20.0f);
    EXPECT_EQ(pick_file.UNITS, "(ft)");
    EXPECT_EQ(plot_units, "(ft)");
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(t::window_title(0), loaded_title());
    EXPECT_TRUE(model_violations(tv::layer_model).empty());

    // A Cancel in the column dialog leaves this spread as it is.
    pick_file.LSAVED = true;
    const std::string before = snapshot();
    wizard();
    t::answer_file(file);
    set_dialog_wait_hook(steps({[](int) { t::click_button(134, 2); }}));
    ASSERT_TRUE(command(kCmdCreateSpread));
    set_dialog_wait_hook(nullptr);
    EXPECT_TRUE(snapshot() == before);
}

// A multiple-shot ASCII file of travel times in UTF-16 is read whatever its
// line ends and byte order, with its byte-order mark or without one: the
// file without its mark was read byte by byte ("No travel times found").
TEST_F(ProjectCommands, MultipleShotAsciiFileOfUtf16IsReadWithOrWithoutItsMark) {
    const std::vector<std::string> lines = {"Shot,Shot Station,Geophone Station,Time (s)", "1,0,10,0.010", "1,0,20,0.020",
                                            "2,30,10,0.015", "2,30,20,0.005"};
    struct Case {
        const char* what;
        bool little, mark;
        std::string end;
        bool last_end = true;
    };
    const Case cases[] = {
        {"little-endian without its mark, CR LF", true, false, "\r\n"},
        {"big-endian without its mark, LF", false, false, "\n"},
        {"little-endian without its mark, lone CR", true, false, "\r"},
        {"big-endian without its mark, CR LF, the last line without its end", false, false, "\r\n", false},
        {"little-endian with its mark, LF", true, true, "\n"},
        {"big-endian with its mark, lone CR", false, true, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_empty();
        std::u16string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += std::u16string(lines[i].begin(), lines[i].end());
            if (c.last_end || i + 1 < lines.size()) text += std::u16string(c.end.begin(), c.end.end());
        }
        const std::string bytes = utf16(text, c.little);
        const std::string file = work + "/times.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << (c.mark ? bytes : bytes.substr(2));
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, 1212);
            t::click_button(kImportFormatDialog, 1128);
        });
        t::answer_file(file);
        set_dialog_wait_hook(steps({[](int dialog) {
            ASSERT_EQ(dialog, 134);
            t::click_button(134, 1315);  // seconds
            t::click_button(134, 1);
        }}));
        const std::size_t before = t::modal_log().size();
        answer_ok_until_dropped();
        ASSERT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        set_dialog_wait_hook(nullptr);
        for (std::size_t i = before; i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].kind == t::ModalRequest::Kind::MessageBox) ADD_FAILURE() << t::modal_log()[i].text;
        ASSERT_EQ(pick_file.NSHOTS, 2);
        EXPECT_EQ(pick_file.SHOTS[1].SHOTX, 30.0f);
        EXPECT_EQ(pick_file.SHOTS[0].TRTIMES[1], 20.0f);
        EXPECT_EQ(pick_file.SHOTS[1].TRTIMES[1], 5.0f);
    }
}

// A MAVREL GRM data file through the wizard's third choice replaces the
// spread with the file's shots; Append cannot choose it.
TEST_F(ProjectCommands, MavrelFileThroughTheWizard) {
    start_empty();
    const std::string csv = work + "/times.csv";
    std::ofstream(csv, std::ios::binary)
        << "Shot,Shot Station,Geophone Station,Time (s)\r\n"
        << "1,0,10,0.010\r\n1,0,20,0.020\r\n2,30,10,0.015\r\n2,30,20,0.005\r\n";
    t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1212); });
    t::answer_file(csv);
    set_dialog_wait_hook(steps({[](int) {
        t::click_button(134, 1315);
        t::click_button(134, 1);
    }}));
    ASSERT_TRUE(command(kCmdCreateSpread));
    set_dialog_wait_hook(nullptr);
    ASSERT_EQ(pick_file.NSHOTS, 2);
    const std::string grm = work + "/line.GRM";
    t::answer_file(grm);
    int status = 9;
    GRMIO(pick_file, tv::layer_model, "Write     ", status, false);
    ASSERT_EQ(status, 0);
    const PICKFILE written = pick_file;

    start_empty();
    t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1210); });
    t::answer_file(grm);
    ASSERT_TRUE(command(kCmdCreateSpread));
    ASSERT_EQ(pick_file.NSHOTS, 2);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(pick_file.SHOTS[s].SHOTX, written.SHOTS[s].SHOTX);
        ASSERT_EQ(pick_file.SHOTS[s].NGEO, written.SHOTS[s].NGEO);
        for (int g = 0; g < written.SHOTS[s].NGEO; ++g) {
            EXPECT_EQ(pick_file.SHOTS[s].OFFSETS[g], written.SHOTS[s].OFFSETS[g]);
            EXPECT_NEAR(pick_file.SHOTS[s].TRTIMES[g], written.SHOTS[s].TRTIMES[g], 1.0e-4f);
        }
    }
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_TRUE(model_violations(tv::layer_model).empty());
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A three-record SEG-Y file: the record question of the integer dialog
// once, its answer standing for both passes; the record chosen is the one
// imported.
TEST_F(ProjectCommands, MultiRecordSegyAsksItsRecordOnce) {
    start_empty();
    // Named so that the order of the spread's shots is the order given.
    const std::string three = work + "/1 three records.sgy";
    const std::string other = work + "/2 one record.sgy";
    for (int r = 1; r <= 3; ++r) {
        SHOTREC sr = import_record(4, 50, 1.0f, 0.0f, 5.0f);
        place_shot(sr, 100.0f * r);
        int status = 0;
        SEGYOUT(sr, three, status,
                {.format = 5, .ebcdic = false, .big_endian = false, .new_file = r == 1,
                 .close_file = r == 3});
        ASSERT_EQ(status, 0);
    }
    write_segy(import_record(6, 50, 1.0f, 0.0f, 5.0f), other);

    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({three, other});
    std::vector<int> offered;
    for (int pass = 0; pass < 2; ++pass)
        t::answer_dialog(kIntegerQuestionDialog, 1, [&offered] {
            int v = 0;
            WDialogGetInteger(kIntegerValueField, v);
            offered.push_back(v);
            WDialogPutInteger(kIntegerValueField, 2);
        });
    ASSERT_TRUE(command(kCmdCreateSpread));
    EXPECT_EQ(t::drop_responders(), 1) << "the question was asked again";
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], 1);  // a fresh start: record 1 first
    ASSERT_EQ(pick_file.NSHOTS, 2);
    EXPECT_EQ(pick_file.SHOTS[0].SHOTX, 200.0f);
    EXPECT_EQ(pick_file.SHOTS[0].IRECORD, 2);
    EXPECT_EQ(pick_file.SHOTS[0].IFILEKIND, tv::TraceFileKind::segy);
    EXPECT_EQ(pick_file.SHOTS[1].NGEO, 6);
    EXPECT_EQ(pick_file.NGEOMAX, 6);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Save writes to the file the project in memory was read from or written
// to, and to no other: a new spread asks for its file the first time,
// whatever its name (here the name of the project it came from), and from
// then on belongs to the file chosen.
TEST_F(ProjectCommands, SaveGoesOnlyToTheFileTheProjectCameFrom) {
    const std::string line = write_full_project(work, "line.TVL");
    ASSERT_EQ(start_program_with(line), 0);
    ASSERT_TRUE(settle());
    // The spread as a flat file of the same name.
    const std::string flat = work + "/line.DAT";
    t::answer_file(flat);
    click_in_own_loop(kFlatUnitsDialog, {1});
    ASSERT_TRUE(command(kCmdExportDataFlat));
    end_own_loop_answers();
    ASSERT_TRUE(fs::exists(flat));
    const std::string line_bytes = bytes_of(line);

    struct Case {
        const char* what;
        const char* file;  // the new spread's own file
        std::function<void()> make;
    };
    const Case cases[] = {
        {"Create Spread from the flat file", "flat.TVL",
         [&] {
             t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1212); });
             t::answer_file(flat);
             click_in_own_loop(kAsciiColumnsDialog, {1});
             ASSERT_TRUE(command(kCmdCreateSpread));
             end_own_loop_answers();
         }},
        {"Create Model", "model.TVL",
         [] {
             answer_model_estimation();
             ASSERT_TRUE(command(kCmdCreateModel));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t::answer_file(line);
        ASSERT_TRUE(command(kCmdOpen));
        ASSERT_TRUE(pick_file.LSAVED);
        c.make();
        EXPECT_EQ(t::pending_responders(), 0);
        ASSERT_EQ(pick_file.PFNAME, "line");
        ASSERT_FALSE(pick_file.LSAVED);

        // Save asks, as Save As does; Cancel writes nothing anywhere, and
        // the file chosen is the project's own from then on.
        save_asks_for_its_file(work + "/" + c.file, line);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(bytes_of(line) == line_bytes);
    }
    // An opened project is saved where it came from, without a question.
    t::answer_file(line);
    ASSERT_TRUE(command(kCmdOpen));
    loop_state.model_x = 20.0f;
    ASSERT_TRUE(command(kCmdNewFault));
    const int asked = modal_count(ModalRequest::Kind::SelectFile);
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_EQ(modal_count(ModalRequest::Kind::SelectFile), asked);
    EXPECT_TRUE(bytes_of(line) != line_bytes);
}

// Create Spread replaces the model of the project open before: its
// background velocity goes with its bodies, so the model pane's
// "Velocities:" line no longer shows the 600 m/s of the old project.
TEST_F(ProjectCommands, CreateSpreadKeepsNoVelocityOfTheModelBefore) {
    const std::string line = write_full_project(work, "line.TVL");
    ASSERT_EQ(start_program_with(line), 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(tv::layer_model.VBKG, 600.0f);
    const std::string flat = work + "/line.DAT";
    t::answer_file(flat);
    click_in_own_loop(kFlatUnitsDialog, {1});
    ASSERT_TRUE(command(kCmdExportDataFlat));
    end_own_loop_answers();
    ASSERT_TRUE(fs::exists(flat));
    display_flags.LSTATS = true;

    t::start_journal(0);
    t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1212); });
    t::answer_file(flat);
    click_in_own_loop(kAsciiColumnsDialog, {1});
    ASSERT_TRUE(command(kCmdCreateSpread));
    end_own_loop_answers();
    EXPECT_EQ(t::pending_responders(), 0);
    ASSERT_EQ(tv::layer_model.NBOD, 0);
    ASSERT_GT(tv::layer_model.NTOPO, 0);
    EXPECT_EQ(tv::layer_model.VBKG, LAYERMODEL{}.VBKG);
    std::vector<std::string> lines;
    for (const auto& p : t::journal(0))
        if (p.kind == "text" && p.text.rfind("Velocities:", 0) == 0) lines.push_back(p.text);
    t::stop_journal(0);
    ASSERT_FALSE(lines.empty());
    for (const std::string& text : lines) EXPECT_EQ(text.find("600"), std::string::npos) << text;
}

// The names the file dialogs offer never carry the mark of an unsaved
// spread, and the dialogs open in the folder of the data last read or of the
// project, not in the folder the program was started from: a name typed
// alone lands there.
TEST_F(ProjectCommands, FileDialogsOfferPlainNamesWhereTheDataAre) {
    TV_REQUIRE_TESTDATA();
    start_empty();
    const std::string survey = root + "/survey";
    fs::create_directories(survey);
    std::vector<std::string> copies;
    for (const std::string& f : field_files()) {
        copies.push_back(survey + "/" + fs::path(f).filename().string());
        fs::copy_file(f, copies.back());
    }
    t::answer_dialog(kImportFormatDialog, 1, [] {
        t::click_button(kImportFormatDialog, 1209);
        t::click_button(kImportFormatDialog, 1127);
    });
    t::answer_files(copies);
    ASSERT_TRUE(command(kCmdCreateSpread));
    ASSERT_EQ(pick_file.PFNAME, "new *");

    // Data as Flat ASCII File, answered with a name typed alone.
    auto export_flat = [](const std::string& typed) {
        t::answer_file(typed);
        click_in_own_loop(kFlatUnitsDialog, {1});
        ASSERT_TRUE(command(kCmdExportDataFlat));
        end_own_loop_answers();
    };
    // It offers the spread's name without the mark.
    export_flat("times.DAT");
    EXPECT_EQ(last_file_request().name, "new");
    EXPECT_TRUE(fs::exists(survey + "/times.DAT"));
    EXPECT_FALSE(fs::exists(work + "/times.DAT"));
    // So does Results as AutoCAD SCR File, of a section with a position (a
    // section without any has nothing to export and asks for no file).
    dd_section.LPRESENT = true;
    dd_section.NR = 1;
    dd_section.NP = 1;
    tv::allocate_section_arrays(dd_section);
    dd_section.DDPOS = {10.0f};
    dd_section.DDTD(1, 1) = 5.0f;
    t::answer_cancel();
    ASSERT_TRUE(command(kCmdExportResultsScr));
    EXPECT_EQ(last_file_request().name, "new.SCR");
    dd_section = DDSECTION{};

    // The project's own dialog starts there too.
    t::answer_file("line.TVL");
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_TRUE(fs::exists(survey + "/line.TVL"));
    EXPECT_EQ(pick_file.PFNAME, "line");

    // A project saved elsewhere: the dialogs follow it.
    const std::string projects = root + "/projects";
    fs::create_directories(projects);
    t::answer_file(projects + "/moved.TVL");
    ASSERT_TRUE(command(kCmdSaveAs));
    export_flat("moved.DAT");
    EXPECT_EQ(last_file_request().name, "moved");
    EXPECT_TRUE(fs::exists(projects + "/moved.DAT"));
}

// Every command that replaces or extends the spread shows the new spread's
// counts and misfit in the status bar at once, not the old ones until the
// mouse moves.
TEST_F(ProjectCommands, TheStatusBarShowsTheSpreadACommandMade) {
    TV_REQUIRE_TESTDATA();
    const std::string line = write_full_project(work, "line.TVL");
    ASSERT_EQ(start_program_with(line), 0);
    ASSERT_TRUE(settle());
    auto shown = [] {
        std::vector<std::string> texts = t::status_texts(0);
        for (std::string& s : texts)
            while (!s.empty() && s.back() == ' ') s.pop_back();
        texts.resize(5);
        return texts;
    };
    auto expected = [](int shots, int receivers, const std::string& rms, const std::string& avg) {
        return std::vector<std::string>{IFmtWriteI(shots, 5) + " Shots", IFmtWriteI(receivers, 5) + " Receivers",
                                        "RMS: " + rms + " ms", "AVG: " + avg + " ms", ""};
    };
    const std::string rms = IFmtWriteF(pick_file.RMSERR, 8, 2), avg = IFmtWriteF(pick_file.AVGERR, 8, 2);
    EXPECT_EQ(shown(), expected(pick_file.NSHOTS, pick_file.NGEOPOS, rms, avg));
    ASSERT_GT(pick_file.NGEOPOS, 0);
    ASSERT_NE(pick_file.NGEOPOS, 24);

    // Create Spread: five shots over 24 geophone positions, no misfit yet.
    create_field_spread();
    EXPECT_EQ(shown(), expected(5, 24, "    0.00", "    0.00"));
    // Append: a sixth shot over the same positions.
    pick_file.LSAVED = true;
    t::answer_dialog(kImportFormatDialog, 1);
    t::answer_files({field_files()[0]});
    ASSERT_TRUE(command(kCmdAppendData));
    EXPECT_EQ(shown(), expected(6, 24, "    0.00", "    0.00"));
    // Open: the project's own counts again.
    pick_file.LSAVED = true;
    t::answer_file(line);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(shown(), expected(pick_file.NSHOTS, pick_file.NGEOPOS, rms, avg));
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A shot file path longer than the 256 characters the project file holds for
// it: Save refuses before anything is written, naming the shot, and Create
// Spread leaves such a file out with the same words.
TEST_F(ProjectCommands, ShotPathsLongerThanTheProjectFileHoldsAreRefused) {
    TV_REQUIRE_TESTDATA();
    const std::string line = write_full_project(work, "line.TVL");
    ASSERT_EQ(start_program_with(line), 0);
    ASSERT_TRUE(settle());
    const std::string before = bytes_of(line);
    const std::string longer = "/" + std::string(250, 'f') + "/a.sg2";
    ASSERT_EQ(longer.size(), 257u);
    pick_file.SHOTS[0].SRFILE = longer.substr(0, 256);
    pick_file.SHOTS[1].SRFILE = longer;
    pick_file.LSAVED = false;
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(last_message_text(),
              "The trace file path of shot 2 is longer than 256 characters:\n" + longer);
    EXPECT_TRUE(bytes_of(line) == before);
    EXPECT_FALSE(pick_file.LSAVED);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"line.TVL"});
    // 256 characters fit.
    pick_file.SHOTS[1].SRFILE = longer.substr(0, 256);
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(bytes_of(line) != before);

    // Create Spread: a shot file in a folder deep enough is left out.
    std::string deep = root + "/" + std::string(200, 'd') + "/" + std::string(60, 'e');
    fs::create_directories(deep);
    const std::string far = deep + "/2003.dat";
    ASSERT_GT(far.size(), 256u);
    fs::copy_file(field_files()[2], far);
    t::answer_dialog(kImportFormatDialog, 1, [] {
        t::click_button(kImportFormatDialog, 1209);
        t::click_button(kImportFormatDialog, 1127);
    });
    t::answer_files({field_files()[0], field_files()[1], far});
    for (int k = 0; k < 2; ++k) t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdCreateSpread));
    EXPECT_EQ(t::pending_responders(), 0);
    ASSERT_EQ(pick_file.NSHOTS, 2);
    for (const SHOTTIMES& shot : pick_file.SHOTS) EXPECT_NE(shot.SRFILE, far);
    std::vector<std::string> boxes;
    for (const ModalRequest& r : t::modal_log())
        if (r.kind == ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "The trace file path is longer than 256 characters:\n" + far);
    EXPECT_EQ(boxes.back(), std::string(kFilesNotImported) + "\n" + far);
}

// A damaged copy of a project (one byte of a record key flipped) opens with
// the reader's warning and without that record's data. It counts as changed
// and belongs to no file, as an imported spread does: File > Save asks for
// a file, and the damaged copy is replaced only when the user chooses it.
TEST_F(ProjectCommands, ADamagedCopyOpensAsChangedAndSaveAsksForAFile) {
    start_empty();
    const std::string damaged = write_full_project(work, "damaged.TVL");
    std::string bytes = bytes_of(damaged);
    const std::size_t key = bytes.find("TRTIMES ");
    ASSERT_NE(key, std::string::npos);
    bytes[key + 1] = 'r';
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;

    t::answer_file(damaged);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(last_message_text(),
              "DON'T KNOW HOW TO READ TrTIMES ;;LAST SUCCESSFUL READ WAS OFFLINES");
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.PFNAME, "damaged");
    EXPECT_FALSE(pick_file.LSAVED);

    // Save asks where to write; Cancel leaves the damaged copy as it was,
    // and the file chosen is the project's own from then on.
    save_asks_for_its_file(work + "/mended.TVL", damaged);
    EXPECT_TRUE(bytes_of(damaged) == bytes);
}

// Two copies of the program on one project, and the other copy saved first:
// File > Save here sees that the file is no longer the one this copy read
// and asks before replacing it. No keeps the other copy's file and leaves
// the project here unsaved; Yes replaces it. Once this copy has written the
// file, its next save asks nothing.
TEST_F(ProjectCommands, SaveAsksBeforeReplacingAFileChangedBehindIt) {
    start_empty();
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"the other copy added a borehole and saved (a new file renamed over it)",
         [&](const std::string& path) {
             OwnedProject other;
             ASSERT_EQ(read_project(path, other.records(), quiet), 0);
             other.pf.NBH = 3;
             other.pf.BHPOS = {5.0f, 25.0f, 45.0f};
             other.pf.BHDEPTH = {1.0f, 2.0f, 3.0f};
             other.pf.NUMBERBH = {1, 2, 3};
             ASSERT_EQ(write_project(path, other.records(), quiet), 0);
         }},
        {"the file grew in place",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = write_full_project(work, "line" + std::to_string(++n) + ".TVL");
        t::answer_file(line);
        ASSERT_TRUE(command(kCmdOpen));
        loop_state.model_x = 20.0f;
        ASSERT_TRUE(command(kCmdNewFault));
        const int faults = tv::layer_model.NFAULTS;
        c.change(line);
        const std::string theirs = bytes_of(line);

        std::size_t modals = t::modal_log().size();
        t::answer_message_box(MB_RESULT_NO);
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(t::pending_responders(), 0);
        ASSERT_EQ(t::modal_log().size(), modals + 1);
        EXPECT_EQ(t::modal_log().back().kind, ModalRequest::Kind::MessageBox);
        EXPECT_EQ(last_message_text(), std::string(kProjectChangedOnDisk) + "\n" + line + "\n" +
                                           std::string(kProjectReplaceChanged));
        EXPECT_TRUE(bytes_of(line) == theirs);
        EXPECT_FALSE(pick_file.LSAVED);
        EXPECT_EQ(tv::layer_model.NFAULTS, faults);

        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_TRUE(pick_file.LSAVED);
        OwnedProject back;
        ASSERT_EQ(read_project(line, back.records(), quiet), 0);
        EXPECT_EQ(back.model.NFAULTS, faults);
        EXPECT_EQ(back.pf.NBH, pick_file.NBH);

        modals = t::modal_log().size();
        ASSERT_TRUE(command(kCmdNewFault));
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(t::modal_log().size(), modals);
        EXPECT_TRUE(pick_file.LSAVED);
    }
    // A file that is gone has nothing to lose: it is written again unasked.
    const std::string line = work + "/line" + std::to_string(n) + ".TVL";
    fs::remove(line);
    ASSERT_TRUE(command(kCmdNewFault));
    const std::size_t modals = t::modal_log().size();
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_EQ(t::modal_log().size(), modals);
    EXPECT_TRUE(fs::exists(line));
}

// Names up to the longest a folder holds (255 bytes) open and save in place
// and are chosen in Save As: the file written before it takes the name's
// place has a short name of its own.
TEST_F(ProjectCommands, TheLongestFileNamesOpenAndSave) {
    start_empty();
    for (std::size_t length : {246u, 255u}) {
        SCOPED_TRACE(length);
        const std::string folder = work + "/" + std::to_string(length);
        fs::create_directories(folder);
        const std::string path = folder + "/" + std::string(length - 4, 'n') + ".TVL";
        fs::rename(write_full_project(folder, "short.TVL"), path);
        t::answer_file(path);
        ASSERT_TRUE(command(kCmdOpen));
        ASSERT_TRUE(pick_file.LSAVED);
        const std::string before = bytes_of(path);
        loop_state.model_x = 20.0f;
        ASSERT_TRUE(command(kCmdNewFault));
        std::size_t modals = t::modal_log().size();
        ASSERT_TRUE(command(kCmdSave));
        EXPECT_EQ(t::modal_log().size(), modals);
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_TRUE(bytes_of(path) != before);

        const std::string other = folder + "/" + std::string(length - 4, 'o') + ".TVL";
        t::answer_file(other);
        ASSERT_TRUE(command(kCmdSaveAs));
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_EQ(project_file_path(), other);
        EXPECT_EQ(fs::file_size(other), fs::file_size(path));
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{fs::path(path).filename().string(),
                                                   fs::path(other).filename().string()}));
    }
}

// Save As of a name typed with blanks or control characters after it (a
// tab, a line end) names the file without them: an existing file of that
// name is asked about, No keeps it byte for byte, Yes replaces it, and no
// second file with the characters in its name is made.
TEST_F(ProjectCommands, SaveAsOfANameEndingInControlCharactersAsksAboutTheFileItNames) {
    const std::string line = write_full_project(work, "line.TVL");
    const std::string old = write_full_project(work, "old.TVL");
    { std::ofstream(old, std::ios::binary | std::ios::app) << "the user's own bytes"; }
    ASSERT_EQ(start_program_with(line), 0);
    ASSERT_TRUE(settle());
    const std::string question = old + " already exists.\nDo you want to replace it?";
    for (const char* typed_after : {"\t", " \t ", "\r\n", "\x7f", "\t "}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(typed_after)));
        const std::string typed = old + typed_after;
        const std::string old_bytes = bytes_of(old);
        t::answer_file(typed);
        t::answer_message_box(MB_RESULT_NO);
        t::answer_cancel();
        const int before = static_cast<int>(boxes_since(0).size());
        ASSERT_TRUE(command(kCmdSaveAs));
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        EXPECT_EQ(boxes_since(before), std::vector<std::string>{question});
        EXPECT_TRUE(bytes_of(old) == old_bytes);

        t::answer_file(typed);
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdSaveAs));
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_EQ(project_file_path(), old);
        EXPECT_EQ(pick_file.PFNAME, "old");
        EXPECT_TRUE(bytes_of(old) != old_bytes);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"line.TVL", "old.TVL"}));
        // The next round starts from the user's own file again.
        { std::ofstream(old, std::ios::binary | std::ios::app) << "the user's own bytes"; }
    }
}

// A save that cannot make its file in the folder keeps the message's text
// and says why on a second line: a folder that may not be written, one that
// does not exist, a name longer than the folder allows.
// Answers every request from now on, until drop_responders(): dialogs with
// OK (the wizard's page with `format` chosen when it is not 0), message
// boxes with OK, file dialogs with `names` (one dialog the first).
void answer_every_request_with(int format, const std::vector<std::string>& names) {
    static int chosen = 0;
    static std::vector<std::string> given;
    static std::function<t::ModalAnswer(const ModalRequest&)> answer = [](const ModalRequest& r) {
        t::respond(answer);
        t::ModalAnswer a;
        a.button = r.kind == ModalRequest::Kind::MessageBox ? MB_RESULT_OK : 1;
        if (r.kind == ModalRequest::Kind::Dialog && r.dialog == kImportFormatDialog && chosen != 0)
            t::click_button(kImportFormatDialog, chosen);
        if (r.kind == ModalRequest::Kind::SelectFile) a.names = {given.front()};
        if (r.kind == ModalRequest::Kind::SelectFiles) a.names = given;
        return a;
    };
    chosen = format;
    given = names;
    t::respond(answer);
}

// A named pipe chosen where a file is read (the open of one waits for a
// program to write into it: File > Open and the trace readers waited for
// ever), and a folder or a device chosen as a project: each command refuses
// it at once with a message that names it, and the project stays as it was.
TEST_F(ProjectCommands, APipeAFolderOrADeviceChosenAsAFileIsRefusedByName) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    const std::string before = snapshot();
    const std::string pipe = work + "/line 2.TVL", second = work + "/2002.sg2";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(second.c_str(), 0644), 0);
    const std::string folder = work + "/line 3.TVL";
    fs::create_directories(folder);
    struct Case {
        const char* what;
        int command;
        int format;  // the wizard's choice (0: no wizard)
        std::string file;
    };
    const Case cases[] = {
        {"File > Open of a pipe", kCmdOpen, 0, pipe},
        {"File > Open of a folder", kCmdOpen, 0, folder},
        {"File > Open of a device", kCmdOpen, 0, "/dev/zero"},
        {"Create Spread of trace files", kCmdCreateSpread, kImportFormatButtons[0], pipe},
        {"Create Spread of .SDV files", kCmdCreateSpread, kImportFormatButtons[1], pipe},
        {"Create Spread of a MAVREL file", kCmdCreateSpread, kImportFormatButtons[2], pipe},
        {"Create Spread of ASCII files", kCmdCreateSpread, kImportFormatButtons[3], pipe},
        {"Create Spread of a multiple-shot ASCII file", kCmdCreateSpread, kImportFormatButtons[4], pipe},
        {"Append Data", kCmdAppendData, kImportFormatButtons[0], pipe},
        {"Import Topography", kCmdImportTopography, 0, pipe},
        {"Append Topography", kCmdAppendTopography, 0, pipe},
        {"Import Borehole Data", kCmdImportBoreholes, 0, pipe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t asked = t::modal_log().size();
        answer_every_request_with(c.format, {c.file, second});
        ASSERT_TRUE(command(c.command));
        t::drop_responders();
        bool named = false;
        for (std::size_t i = asked; i < t::modal_log().size(); ++i) {
            const ModalRequest& r = t::modal_log()[i];
            named = named || (r.kind == ModalRequest::Kind::MessageBox && r.text.find(c.file) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no message names " << c.file;
        if (c.command == kCmdOpen) {
            EXPECT_EQ(last_message_text(), "CANNOT OPEN FILE: " + c.file + std::string(kProjectNotAFile).substr(1));
        }
        EXPECT_TRUE(snapshot() == before);
        EXPECT_TRUE(loop_state.LLOADED);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_fifo(second));
}

TEST_F(ProjectCommands, SaveAsWhereNoFileCanBeMadeSaysWhy) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    pick_file.LSAVED = false;
    const std::string locked = work + "/locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
        bool as_other_user;
    };
    const Case cases[] = {
        {"a folder that may not be written", locked + "/line.TVL",
         "The folder cannot be written: " + locked, true},
        {"a folder that does not exist", work + "/missing/line.TVL",
         "The folder does not exist: " + work + "/missing", false},
        {"a name longer than the folder allows", work + "/" + std::string(252, 'n') + ".TVL",
         "The file name is too long for its folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t::answer_file(c.path);
        t::answer_message_box(MB_RESULT_OK);
        {
            AsOtherUser user;
            if (c.as_other_user && !user.active()) continue;
            ASSERT_TRUE(command(kCmdSaveAs));
        }
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(last_message_text(), "CANNOT OPEN FILE: " + c.path +
                                           " Be sure existing file is not read-only\n" + c.reason);
        EXPECT_FALSE(pick_file.LSAVED);
        std::error_code error;
        EXPECT_FALSE(fs::exists(c.path, error));
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace tv::test

