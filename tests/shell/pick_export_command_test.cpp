// The pick export driven through the program's messages: field shots saved
// as SEG-2 with picks, exported through the dead-trace dialog, the file
// dialogs and the progress dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/pick_export_dialogs.h"
#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_export.h"
#include "tests/shell/shot_window_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;
using tv::test::testdata_dir;
using tv::test::testdata_path;

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "CR LF ends every line";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string f(float v, int w, int d) { return IFmtWriteF(static_cast<double>(v), w, d); }

class PickExportCommand : public ShotWindowTest {
protected:
    std::vector<std::string> shots;  // the SEG-2 files, in order
    std::vector<SHOTREC> records;    // each as it reads back

    void TearDown() override {
        reset_trace_file_ui();
        reset_pick_out_options();
        free_records();
        ShotWindowTest::TearDown();
    }

    void free_records() {
        for (SHOTREC& r : records) {
            int s = 0;
            DEALLOCSR(r, s);
        }
        records.clear();
        shots.clear();
    }

    // The five field shots written as SEG-2 into a folder of the test: shot
    // 1 picked on every trace, shot 2 without any pick, shot 3 picked on the
    // odd traces, shots 4 and 5 on every trace; `edit` changes record s
    // before it is written.
    bool make_shots(const std::function<void(SHOTREC&, int s)>& edit = {}, const std::string& sub = "sg2") {
        if (testdata_dir().empty()) return false;
        free_records();
        const std::string folder = work + "/" + sub;
        std::filesystem::create_directories(folder);
        for (int s = 1; s <= 5; ++s) {
            const std::string name = "200" + std::to_string(s);
            SHOTREC sr;
            int record = 0, status = 0;
            IMPORT(sr, testdata_path("field_example_01/data/" + name + ".dat"), record, status,
                   false, false, false);
            if (status != 0) return false;
            for (int j = 1; j <= sr.NTRACE; ++j) {
                int p = 100 + 10 * j;
                if (s == 2 || (s == 3 && j % 2 == 0)) p = 0;
                sr.IBPICK[j - 1] = p;
            }
            sr.LPICKS = s != 2;
            if (edit) edit(sr, s);
            const std::string path = folder + "/" + name + ".sg2";
            if (SEG2OUT(sr, path) != 0) return false;
            int ignored = 0;
            DEALLOCSR(sr, ignored);
            SHOTREC back;
            IMPORT(back, path, record, status, false, false, false);
            if (status != 0) return false;
            shots.push_back(path);
            records.push_back(std::move(back));
        }
        return true;
    }

    // The lines SHOTOUT's block of record k should hold with the options.
    std::vector<std::string> block_of(int k) const {
        const SHOTREC& sr = records[static_cast<std::size_t>(k)];
        std::vector<std::string> lines;
        bool any = false;
        for (int j = 1; j <= sr.NTRACE; ++j) any |= sr.IBPICK[j - 1] > 0;
        if (!any) return lines;
        lines.push_back(" SHOT:" + IFmtWriteI(sr.ISHOT, 5) + " LOCATION:" + f(sr.SHOTX, 8, 2) +
                        " ELEVATION:" + f(sr.SHOTELEV, 8, 2) + " DEPTH:" + f(sr.SHOTDEPTH, 8, 2));
        lines.push_back("   POSITION      TRAVEL TIME    ELEVATION");
        for (int j = 1; j <= sr.NTRACE; ++j) {
            const float x = sr.GEOLOC[j - 1], z = sr.GEOELE[j - 1];
            if (sr.IBPICK[j - 1] > 0)
                lines.push_back(f(x, 13, 4) +
                                f(static_cast<float>(sr.IBPICK[j - 1]) * sr.DT + sr.DELAY, 13, 4) +
                                f(z, 13, 4));
            else if (pick_out_options.dead_traces >= 2)
                lines.push_back(f(x, 13, 4) + "     " + pick_out_options.dead_text + f(z, 13, 4));
        }
        lines.push_back(" ");
        return lines;
    }

    // Runs the export of `files` into `out` with the dead-trace dialog's
    // OK, its fields set by `fill`.
    void run_export(const std::vector<std::string>& files, const std::string& out,
                    std::function<void()> fill = {}, int boxes = 0) {
        t::answer_dialog(kPickExportDialog, 1, std::move(fill));
        t::answer_files(files);
        t::answer_file(out);
        for (int k = 0; k < boxes; ++k) t::answer_message_box(1);
        ASSERT_TRUE(command(tv::kCmdExportShotPicksGrm));
    }

    // File > Create Spread with the GRM choice of `file`, each message box
    // answered with OK.
    void create_spread_of(const std::string& file, int boxes = 0) {
        pick_file.LSAVED = true;
        t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1210); });
        t::answer_file(file);
        for (int k = 0; k < boxes; ++k) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(tv::kCmdCreateSpread));
        EXPECT_EQ(t::pending_responders(), 0);
    }

    // What Create Spread read should hold of records[k]: every picked trace
    // at its own position, time and elevation.
    void expect_picks_of(const SHOTTIMES& shot, int k) const {
        const SHOTREC& sr = records[static_cast<std::size_t>(k)];
        SCOPED_TRACE("record " + std::to_string(k + 1));
        std::vector<int> traces;
        for (int j = 1; j <= sr.NTRACE; ++j)
            if (sr.IBPICK[j - 1] > 0) traces.push_back(j);
        ASSERT_EQ(shot.NGEO, static_cast<int>(traces.size()));
        for (std::size_t g = 0; g < traces.size(); ++g) {
            const int j = traces[g];
            EXPECT_NEAR(shot.OFFSETS[g], sr.GEOLOC[j - 1], 1.0e-4f) << "trace " << j;
            EXPECT_NEAR(shot.TRTIMES[g], static_cast<float>(sr.IBPICK[j - 1]) * sr.DT + sr.DELAY, 1.0e-4f)
                << "trace " << j;
            EXPECT_NEAR(shot.GEOLOCZ[g], sr.GEOELE[j - 1], 1.0e-4f) << "trace " << j;
        }
    }
};

#define TV_PICK_EXPORT_SHOTS()                                                                 \
    do {                                                                                      \
        if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";      \
        ASSERT_TRUE(make_shots());                                                            \
    } while (0)

TEST_F(PickExportCommand, OneBlockPerPickedShotAndAnUnreadableFileSkippedAndNamed) {
    TV_PICK_EXPORT_SHOTS();
    // A file that is gone by the time it is read.
    const std::string bad = work + "/sg2/gone.sg2";
    std::vector<std::string> files = shots;
    files.insert(files.begin() + 2, bad);
    const std::string out = work + "/LINE1.extra.GRM";
    // The import's own message on the missing file, then the closing list
    // of the files not exported.
    run_export(files, out, {}, 2);
    EXPECT_EQ(t::pending_responders(), 0);
    // The requests: titles and filters as the user sees them.
    const auto& log = t::modal_log();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[1].title, kPickExportInputTitle);
    EXPECT_EQ(log[1].filter, kPickExportInputFilter);
    EXPECT_EQ(log[2].title, kPickExportOutputTitle);
    EXPECT_EQ(log[2].filter, kPickExportOutputFilter);
    EXPECT_EQ(log[2].name, "") << "no record shown: nothing proposed";
    EXPECT_EQ(log.back().text.rfind(kNotExported, 0), 0u);
    EXPECT_NE(log.back().text.find("gone.sg2"), std::string::npos);

    std::vector<std::string> want{"     LINE1   "};
    for (int k = 0; k < 5; ++k)
        for (const std::string& l : block_of(k)) want.push_back(l);
    EXPECT_EQ(lines_of(out), want);
    // Shot 2 has no pick: no block; shot 3 has only its odd traces.
    EXPECT_TRUE(block_of(1).empty());
    EXPECT_EQ(block_of(2).size(), static_cast<std::size_t>(records[2].NTRACE / 2 + 3));
}

// A folder chosen among the shot files is told as a folder (it was told as
// a file "not found. It may have been deleted or moved."), a file that is
// gone as not found; either is named among the files not exported, and the
// other files' blocks are written.
TEST_F(PickExportCommand, AFolderAmongTheShotFilesIsToldAsOne) {
    TV_PICK_EXPORT_SHOTS();
    const std::string folder = work + "/sg2/more";
    std::filesystem::create_directory(folder);
    struct Case {
        const char* what;
        std::string chosen, said, named;
    };
    const Case cases[] = {
        {"a folder", folder, "\"" + folder + "\" is a folder, not a shot file", "more"},
        {"a file that is gone", work + "/sg2/gone.sg2",
         "File \"gone.sg2\" not found. It may have been deleted or moved.\n\nUse File/Find Shot Records to "
         "redirect input",
         "gone.sg2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = work + "/more" + std::to_string(n++) + ".GRM";
        const std::size_t before = t::modal_log().size();
        run_export({shots[0], c.chosen, shots[3]}, out, {}, 2);
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(messages_since(before),
                  (std::vector<std::string>{c.said, std::string(kNotExported) + "\n" + c.named}));
        std::vector<std::string> want{pick_export_name_line(out)};
        for (int k : {0, 3})
            for (const std::string& l : block_of(k)) want.push_back(l);
        EXPECT_EQ(lines_of(out), want);
    }
}

// File > Create Spread tells a folder among its files as a folder in the
// counting pass and, where the reading pass meets it, there too; a spread of
// the files after it is made, one it aborts leaves the spread as it was.
TEST_F(PickExportCommand, CreateSpreadTellsAFolderAmongItsFilesAsOne) {
    TV_PICK_EXPORT_SHOTS();
    // The program takes the chosen names in the order a file manager shows
    // them: "1999" before the shots 2001.., "more" after them.
    auto folder_named = [this](const std::string& name) {
        const std::string folder = work + "/sg2/" + name;
        std::filesystem::create_directory(folder);
        return folder;
    };
    auto is_folder = [](const std::string& folder) { return "\"" + folder + "\" is a folder, not a shot file"; };
    const std::string last = folder_named("more"), first = folder_named("1999");
    struct Case {
        const char* what;
        std::vector<std::string> chosen;
        std::vector<std::string> said;  // the boxes before the import's summary
        int shots;                      // in the spread after
    };
    const Case cases[] = {
        {"the folder last", {shots[0], shots[1], last}, {is_folder(last)}, 2},
        {"the folder first",
         {shots[0], shots[1], first},
         {is_folder(first), is_folder(first) + ".\nImport aborted", "No files available for Import. Import aborted."},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pick_file = PICKFILE{};
        loop_state.LLOADED = false;
        pick_file.LSAVED = true;
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, 1209); });
        t::answer_files(c.chosen);
        tv::test::answer_ok_until_dropped();
        ASSERT_TRUE(command(tv::kCmdCreateSpread));
        t::drop_responders();
        std::vector<std::string> said = messages_since(before);
        ASSERT_GE(said.size(), c.said.size()) << ::testing::PrintToString(said);
        said.resize(c.said.size());
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(pick_file.NSHOTS, c.shots);
    }
}

// The export read back through File > Create Spread's GRM choice gives every
// picked trace of each shot with a pick, at its own position and time, as
// the program's reader takes a Data as GRM file.
TEST_F(PickExportCommand, TheExportReadsBackThroughCreateSpreadWithEveryPickedTrace) {
    TV_PICK_EXPORT_SHOTS();
    const std::string out = work + "/picks.GRM";
    run_export(shots, out);
    ASSERT_TRUE(file_exists(out));
    create_spread_of(out);
    ASSERT_TRUE(loop_state.LLOADED);
    // Shot 2 has no pick and no block.
    const std::vector<int> picked_shots{0, 2, 3, 4};
    ASSERT_EQ(pick_file.NSHOTS, static_cast<int>(picked_shots.size()));
    for (int s = 0; s < pick_file.NSHOTS; ++s) {
        const int k = picked_shots[static_cast<std::size_t>(s)];
        const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s)];
        EXPECT_NEAR(shot.SHOTX, records[static_cast<std::size_t>(k)].SHOTX, 0.005f);
        expect_picks_of(shot, k);
    }
    pick_file.LSAVED = true;
}

// A run with nothing to write leaves the chosen file as it was: shot files
// without a pick (the export says so), and files none of which could be
// read (it names them too).
TEST_F(PickExportCommand, ARunWithNoBlockKeepsTheChosenFileAndSaysWhy) {
    TV_PICK_EXPORT_SHOTS();
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::string said;
    } cases[] = {
        {"no pick in the files", {shots[1]}, std::string(kNoPicksExported)},
        {"no file could be read",
         {work + "/sg2/gone.sg2"},
         std::string(kNoPicksExported) + "\n" + std::string(kNotExported) + "\ngone.sg2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = work + "/KEPT.GRM";
        {
            std::ofstream old(out, std::ios::binary);
            old << "an older export\r\n";
        }
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kPickExportDialog, 1);
        t::answer_files(c.files);
        t::answer_file(out);
        t::answer_message_box(MB_RESULT_OK);  // replace the older export
        const bool unreadable = c.files[0].find("gone") != std::string::npos;
        if (unreadable) t::answer_message_box(MB_RESULT_OK);  // the reader's own message
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(tv::kCmdExportShotPicksGrm));
        EXPECT_EQ(t::pending_responders(), 0);
        const std::vector<std::string> said = messages_since(before);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.said);
        EXPECT_EQ(lines_of(out), std::vector<std::string>{"an older export"});
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work), {}), 2) << "no file left beside it";
    }
}

TEST_F(PickExportCommand, DeadTracesAreWrittenWithTheirTextOnlyWhenChosen) {
    TV_PICK_EXPORT_SHOTS();
    const std::string out = work + "/dead.grm";
    run_export({shots[2], shots[1]}, out, [] {
        EXPECT_EQ(t::dialog_field(kPickExportDialog, kNoDeadTraces).value, 1);
        EXPECT_EQ(t::dialog_field(kPickExportDialog, kDeadText).text, "    DEAD");
        WDialogPutRadioButton(kDeadTraces);
        WDialogPutString(kDeadText, "XX");
    });
    EXPECT_EQ(pick_out_options.dead_traces, 2);
    EXPECT_EQ(pick_out_options.dead_text, "XX      ");
    std::vector<std::string> want{"     dead    "};
    for (const std::string& l : block_of(2)) want.push_back(l);
    const std::vector<std::string> got = lines_of(out);
    EXPECT_EQ(got, want);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[4].substr(13), "     XX      " + f(records[2].GEOELE[1], 13, 4));
    // A shot whose traces are all unpicked adds nothing even so.
    EXPECT_EQ(got.size(), 3u + static_cast<std::size_t>(records[2].NTRACE) + 1u);
}

TEST_F(PickExportCommand, CancelledQuestionsAndAnUnwritableTargetWriteNothing) {
    TV_PICK_EXPORT_SHOTS();
    // Cancel on the dead-trace dialog: no file is asked for.
    t::answer_dialog(kPickExportDialog, 2);
    command(tv::kCmdExportShotPicksGrm);
    EXPECT_EQ(t::modal_log().size(), 1u);
    // Cancel on the input files, then on the output file.
    t::answer_dialog(kPickExportDialog, 1);
    t::answer_cancel();
    command(tv::kCmdExportShotPicksGrm);
    t::answer_dialog(kPickExportDialog, 1);
    t::answer_files(shots);
    t::answer_cancel();
    command(tv::kCmdExportShotPicksGrm);
    EXPECT_EQ(t::pending_responders(), 0);
    // A folder that does not exist: the message, and no file.
    const std::string out = work + "/missing/out.grm";
    run_export(shots, out, {}, 1);
    EXPECT_EQ(t::modal_log().back().text, std::string(kCannotOpenGrmFile) + out);
    EXPECT_FALSE(file_exists(out));
    EXPECT_EQ(t::pending_responders(), 0);
}

TEST_F(PickExportCommand, TheShownRecordsNameIsProposedUpToItsFirstFullStop) {
    TV_SHOT_WINDOW_OPEN();
    shot_record.SRNAME = "2001.first";
    const std::size_t before = t::modal_log().size();
    t::answer_dialog(kPickExportDialog, 1);
    t::answer_files({data + "/2001.dat"});
    t::answer_cancel();
    command(tv::kCmdExportShotPicksGrm);
    ASSERT_EQ(t::modal_log().size(), before + 3u);
    EXPECT_EQ(t::modal_log()[before + 2].name, "2001");
}

// Cancel on the progress dialog: the export stops and writes the blocks
// gathered so far under the name line, over what the target held. Seen
// between files, the file just read keeps its block; pressed while a file
// is read (the reader sees it first), that file is left out without being
// named as unreadable, since the user stopped it, and with no block
// gathered the target stays as it was.
TEST_F(PickExportCommand, CancelOnTheProgressDialogKeepsTheBlocksSoFar) {
    TV_PICK_EXPORT_SHOTS();
    struct Case {
        const char* name;
        bool reader_sees_it;
        int blocks;  // of the shots in order
    } cases[] = {{"after the first file", false, 1}, {"during the first file's read", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_trace_file_ui();
        if (!c.reader_sees_it) {
            TraceFileUi ui;
            ui.cancel_poll = [](int) { return false; };
            set_trace_file_ui(ui);
        }
        const std::string out = work + "/CUT.GRM";
        {
            std::ofstream old(out, std::ios::binary);
            old << "an older export\r\n";
        }
        t::answer_dialog(kPickExportDialog, 1);
        t::answer_files(shots);
        t::answer_file(out);
        t::answer_message_box(MB_RESULT_OK);  // replace the older export
        // A reader that sees the Cancel says so; nothing else is shown.
        if (c.reader_sees_it) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(settle());
        const std::size_t before = t::modal_log().size();
        t::post_message(MSG_MENU, 0, tv::kCmdExportShotPicksGrm);
        // The Cancel button's message, waiting when the export first looks.
        t::post_message(MSG_PUSH_BUTTON, 0, 2);
        ASSERT_TRUE(serve_message());
        EXPECT_EQ(t::pending_responders(), 0);
        std::vector<std::string> boxes;
        for (std::size_t k = before; k < t::modal_log().size(); ++k)
            if (t::modal_log()[k].kind == t::ModalRequest::Kind::MessageBox) boxes.push_back(t::modal_log()[k].text);
        std::vector<std::string> said{out + " already exists.\nDo you want to replace it?"};
        if (c.reader_sees_it) said.push_back("INPUT TERMINATED BY USER\n\n" + shots[0]);
        EXPECT_EQ(boxes, said);
        // No block gathered: the older export stays.
        std::vector<std::string> want{"an older export"};
        if (c.blocks > 0) want = {"     CUT     "};
        for (int k = 0; k < c.blocks; ++k)
            for (const std::string& l : block_of(k)) want.push_back(l);
        EXPECT_EQ(lines_of(out), want);
    }
}

// The dead-trace texts: one that reads back as a trace without a pick is
// taken, and the export reads back through Create Spread with every shot
// and its picked traces (a dead row stopped the read: 1 shot of 2); one
// that a GRM file would read as a time (a number, a blank that leaves the
// elevation in the time's place) or as something else (two words, the SHOT
// label) is refused by the dialog, which comes back with the user's text;
// its Cancel then changes nothing.
TEST_F(PickExportCommand, DeadTraceTextsThatReadBackAreTakenAndOthersRefused) {
    TV_PICK_EXPORT_SHOTS();
    struct Case {
        const char* what;
        const char* text;  // typed; nullptr: the dialog's own
        bool taken;
    };
    const Case cases[] = {
        {"the dialog's own", nullptr, true}, {"DEAD", "DEAD", true},     {"XX", "XX", true},
        {"blank", "", false},                {"99.5", "99.5", false},    {"-1", "-1", false},
        {"two words", "NO PICK", false},     {"the SHOT label", "SHOT:", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_pick_out_options();
        const std::string typed = c.text ? c.text : "    DEAD";
        const auto fill = [&] {
            WDialogPutRadioButton(kDeadTraces);
            if (c.text) WDialogPutString(kDeadText, c.text);
        };
        const std::string out = work + "/dead" + std::to_string(n++) + ".grm";
        if (c.taken) {
            run_export({shots[2], shots[3]}, out, fill);
            EXPECT_EQ(pick_out_options.dead_traces, 2);
            ASSERT_TRUE(file_exists(out));
            create_spread_of(out);
            ASSERT_EQ(pick_file.NSHOTS, 2);
            expect_picks_of(pick_file.SHOTS[0], 2);
            expect_picks_of(pick_file.SHOTS[1], 3);
            continue;
        }
        t::answer_dialog(kPickExportDialog, 1, fill);
        t::answer_message_box(MB_RESULT_OK);
        t::answer_dialog(kPickExportDialog, 2, [&] {
            EXPECT_EQ(t::dialog_field(kPickExportDialog, kDeadTraces).value, 1);
            EXPECT_EQ(t::dialog_field(kPickExportDialog, kDeadText).text, typed) << "the user's text";
        });
        const std::size_t before = t::modal_log().size();
        ASSERT_TRUE(command(tv::kCmdExportShotPicksGrm));
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(messages_since(before), std::vector<std::string>{std::string(kDeadTextRefused)});
        EXPECT_EQ(pick_out_options.dead_traces, 0);
        EXPECT_EQ(pick_out_options.dead_text, "    DEAD");
        EXPECT_FALSE(file_exists(out));
    }
}

// The pick export's SHOT line holds the shot's number in I5 and its
// position in F8.2: a value that fills its field reads back
// (glued to its label), one beyond it refuses the export before anything is
// written, naming the shot, its file and the value, and the file of that
// name stays as it was; so does a pick before the shot, which no row of the
// layout can hold.
TEST_F(PickExportCommand, ShotLineNumbersBeyondTheirFieldsRefuseTheExport) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    const auto at = [](float x) {
        return [x](SHOTREC& sr, int) {
            sr.SHOTX = x;
            for (int t = 0; t < sr.NTRACE; ++t) sr.SHOTLOCX[static_cast<std::size_t>(t)] = x;
        };
    };
    const std::string range = " does not fit its field (-9999.99 to 99999.99)";
    struct Case {
        const char* what;
        std::function<void(SHOTREC&, int)> edit;  // of record 3
        std::string refusal;                      // after "shot N (2003.sg2), "; "" written
    };
    const std::vector<Case> cases = {
        {"location 99999.99", at(99999.99f), ""},
        {"location -9999.99", at(-9999.99f), ""},
        {"location 100000", at(100000.0f), "location 100000.00" + range},
        {"location -10000", at(-10000.0f), "location -10000.00" + range},
        {"location 123456.5", at(123456.5f), "location 123456.50" + range},
        {"shot number 10000", [](SHOTREC& sr, int) { sr.ISHOT = 10000; }, ""},
        {"shot number 100000", [](SHOTREC& sr, int) { sr.ISHOT = 100000; },
         "number 100000 does not fit its field (-9999 to 99999)"},
        // Picks before the shot (a delay of -1000 ms): the reader takes a
        // time of 0 or less as no pick, so every such trace would be lost.
        {"picks before the shot", [](SHOTREC& sr, int) { sr.DELAY = -1000.0f; }, "before the shot"},
        // A delay that puts trace 1's pick at the shot instant: written as
        // 0.0000, the layout's no pick.
        {"a pick at the shot instant",
         [](SHOTREC& sr, int) { sr.DELAY = -(static_cast<float>(sr.IBPICK[0]) * sr.DT); }, "at the shot"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(make_shots([&](SHOTREC& sr, int s) {
            if (s == 3) c.edit(sr, s);
        }, "case" + std::to_string(n)));
        const std::string out = work + "/line" + std::to_string(n++) + ".GRM";
        {
            std::ofstream old(out, std::ios::binary);
            old << "an older export\r\n";
        }
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kPickExportDialog, 1);
        t::answer_files({shots[0], shots[2], shots[3]});
        t::answer_file(out);
        t::answer_message_box(MB_RESULT_OK);  // replace the older export
        if (!c.refusal.empty()) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(tv::kCmdExportShotPicksGrm));
        EXPECT_EQ(t::pending_responders(), 0);
        const std::vector<std::string> said = messages_since(before);
        if (!c.refusal.empty()) {
            ASSERT_EQ(said.size(), 2u);
            std::string refusal = c.refusal;
            if (refusal == "before the shot") {
                // Trace 1 is the first picked trace of record 3.
                const SHOTREC& sr = records[2];
                std::string time = f(static_cast<float>(sr.IBPICK[0]) * sr.DT + sr.DELAY, 20, 4);
                time.erase(0, time.find_first_not_of(' '));
                refusal = "geophone 1 travel time " + time +
                          " lies before the shot (a GRM file reads a time of 0 or less as no pick)";
            } else if (refusal == "at the shot") {
                refusal = "geophone 1 travel time 0.0000 lies at the shot instant as written (a GRM file reads a "
                          "time of 0 or less as no pick)";
            }
            EXPECT_EQ(said[1], "GRM file not written: shot " + std::to_string(records[2].ISHOT) + " (2003.sg2), " +
                                   refusal);
            EXPECT_EQ(lines_of(out), std::vector<std::string>{"an older export"});
            continue;
        }
        EXPECT_EQ(said.size(), 1u) << "only the replace question";
        create_spread_of(out);
        ASSERT_EQ(pick_file.NSHOTS, 3);
        const SHOTTIMES& shot = pick_file.SHOTS[1];
        EXPECT_NEAR(shot.SHOTX, records[2].SHOTX, 0.005f);
        EXPECT_NEAR(shot.SHOTELEV, records[2].SHOTELEV, 0.005f);
        EXPECT_EQ(shot.SHOTNO, records[2].ISHOT);
        expect_picks_of(shot, 2);
        expect_picks_of(pick_file.SHOTS[2], 3);
    }
}

}  // namespace
