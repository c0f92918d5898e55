// The GRM (MAVREL) travel-time files through the menus: File > Export > Data
// as GRM File, Synthetics as GRM File and Trimmed Data for GRM with numbers
// at and beyond the layout's fields, every written file read back by File >
// Create Spread's GRM choice; and files with a bad line or a broken-off end,
// which Create Spread refuses with the spread and the project as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "formats/import_settings.h"
#include "kit/testing.h"
#include "reports/file_common.h"
#include "reports/mavrel.h"
#include "resources/command_ids.h"
#include "tests/shell/program_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kTrimDialog = 223;
constexpr int kGrmChoice = 1210;

std::string without_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class GrmFilesTest : public ProgramTest {
protected:
    PICKFILE loaded;
    LAYERMODEL loaded_model;

    void SetUp() override {
        ProgramTest::SetUp();
        reset_import_settings();
        // 60 shots of up to 60 geophones: Trimmed Data for GRM is offered.
        OwnedProject p = full_project(60, 60);
        p.pf.PFNAME = "long";
        p.section = DDSECTION{};
        const std::string path = work + "/long.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        ASSERT_EQ(write_project(path, p.records(), quiet), 0);
        ASSERT_EQ(start_program_with(path), 0);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(t::menu_item_state(0, kCmdExportTrimmedGrm).enabled);
        loaded = pick_file;
        loaded_model = tv::layer_model;
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        reset_import_settings();
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        ProgramTest::TearDown();
    }

    // File > Create Spread with the GRM choice of `file`, each message box
    // answered with OK.
    void create_spread_of(const std::string& file, int boxes) {
        pick_file.LSAVED = true;
        t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, kGrmChoice); });
        t::answer_file(file);
        for (int b = 0; b < boxes; ++b) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdCreateSpread));
        EXPECT_EQ(t::pending_responders(), 0);
    }
};

struct Writer {
    const char* name;
    int id;
    bool synthetic;
    bool trimmed;  // range 0 to 1,000,000; shot 2 is masked and left out
};
const Writer kWriters[] = {
    {"Data as GRM File", kCmdExportDataGrm, false, false},
    {"Synthetics as GRM File", kCmdExportSyntheticsGrm, true, false},
    {"Trimmed Data for GRM", kCmdExportTrimmedGrm, false, true},
};

// Numbers at and beyond the fields of the layout, set in the spread or its
// surface before each export: a file whose number its field cannot hold is
// refused before the file dialog, naming the shot and the value, and the
// file of that name stays as it was; every file written reads back through
// Create Spread with its values.
TEST_F(GrmFilesTest, NumbersBeyondTheirFieldsAreRefusedAndTheRestReadBack) {
    const auto shot3 = [](std::function<void(SHOTTIMES&)> edit) {
        return [edit] { edit(pick_file.SHOTS[2]); };
    };
    const std::string far_location = "GRM file not written: shot 3, location ";
    const std::string location_range = " does not fit its field (-9999.99 to 99999.99)";
    const std::string row_range = " does not fit its field (-999999.9999 to 9999999.9999)";
    const std::string before_shot = " lies before the shot (a GRM file reads a time of 0 or less as no pick)";
    const std::string at_shot =
        " lies at the shot instant as written (a GRM file reads a time of 0 or less as no pick)";
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::string refusal;          // of the writers that refuse
        std::array<bool, 3> refused;  // per writer
    };
    const std::vector<Case> cases = {
        {"location 99999.99", shot3([](SHOTTIMES& s) { s.SHOTX = 99999.99f; }), "", {}},
        {"location -9999.99", shot3([](SHOTTIMES& s) { s.SHOTX = -9999.99f; }), "", {}},
        {"location 100000", shot3([](SHOTTIMES& s) { s.SHOTX = 100000.0f; }),
         far_location + "100000.00" + location_range, {true, true, true}},
        {"location -10000", shot3([](SHOTTIMES& s) { s.SHOTX = -10000.0f; }),
         far_location + "-10000.00" + location_range, {true, true, true}},
        {"location 123456.5", shot3([](SHOTTIMES& s) { s.SHOTX = 123456.5f; }),
         far_location + "123456.50" + location_range, {true, true, true}},
        {"surface at -10000",
         [] {
             for (int i = 0; i < tv::layer_model.NTOPO; ++i) tv::layer_model.ZTOPO[static_cast<std::size_t>(i)] = -10000.0f;
         },
         "GRM file not written: shot 1, elevation -10000.00" + location_range, {true, true, true}},
        // Beyond the trimmed range the geophone is not written.
        {"geophone at 10,000 km", shot3([](SHOTTIMES& s) { s.OFFSETS[1] = 1.0e7f; }),
         "GRM file not written: shot 3, geophone 2 position 10000000.0000" + row_range, {true, true, false}},
        // The synthetic times are not the observed ones.
        {"observed time of 10^7 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = 1.0e7f; }),
         "GRM file not written: shot 3, geophone 2 travel time 10000000.0000" + row_range, {true, false, true}},
        // A time before the shot: the layout's readers take a time of 0 or
        // less as no pick, so the geophone would come back without it.
        {"observed time of -5 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = -5.0f; }),
         "GRM file not written: shot 3, geophone 2 travel time -5.0000" + before_shot, {true, false, true}},
        {"observed time of -986.25 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[3] = -986.25f; }),
         "GRM file not written: shot 3, geophone 4 travel time -986.2500" + before_shot, {true, false, true}},
        {"observed time of -0.0001 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = -0.0001f; }),
         "GRM file not written: shot 3, geophone 2 travel time -0.0001" + before_shot, {true, false, true}},
        // Written as -0.0000 or as 0.0000, the layout's no pick: the
        // geophone would not be read back either.
        {"observed time of -0.00001 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = -0.00001f; }),
         "GRM file not written: shot 3, geophone 2 travel time -0.0000" + at_shot, {true, false, true}},
        {"observed time of 0 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = 0.0f; }),
         "GRM file not written: shot 3, geophone 2 travel time 0.0000" + at_shot, {true, false, true}},
        {"observed time of 0.00005 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[2] = 0.00005f; }),
         "GRM file not written: shot 3, geophone 3 travel time 0.0000" + at_shot, {true, false, true}},
        {"observed time of 0.00006 ms", shot3([](SHOTTIMES& s) { s.TRTIMES[2] = 0.00006f; }), "", {}},
        {"synthetic time of 0 ms", shot3([](SHOTTIMES& s) { s.SYNTIMES[3] = 0.0f; }),
         "GRM file not written: shot 3, geophone 4 travel time 0.0000" + at_shot, {false, true, false}},
        // A geophone without a time is written with the layout's 0.
        {"observed time none", shot3([](SHOTTIMES& s) { s.TRTIMES[1] = 1.0e10f; }), "", {}},
        {"synthetic time of -5 ms", shot3([](SHOTTIMES& s) { s.SYNTIMES[1] = -5.0f; }),
         "GRM file not written: shot 3, geophone 2 travel time -5.0000" + before_shot, {false, true, false}},
    };
    // A file written and what it should read back as: per shot written its
    // position and the geophones with a time.
    struct Written {
        std::string path;
        std::string what;
        std::vector<float> x;
        std::vector<int> ngeo;
    };
    const auto expected = [](const Writer& w, const std::string& path, const std::string& what) {
        Written f{path, what, {}, {}};
        for (const SHOTTIMES& shot : pick_file.SHOTS) {
            if (w.trimmed && shot.LSHOTMASK) continue;
            f.x.push_back(shot.SHOTX);
            int g = 0;
            for (int i = 0; i < shot.NGEO; ++i) {
                const float x = shot.OFFSETS[static_cast<std::size_t>(i)];
                const float tt = (w.synthetic ? shot.SYNTIMES : shot.TRTIMES)[static_cast<std::size_t>(i)];
                g += tt > 0.0f && tt < 1.0e10f && (!w.trimmed || (x >= 0.0f && x <= 1.0e6f));
            }
            f.ngeo.push_back(g);
        }
        return f;
    };
    std::vector<Written> written;
    int n = 0;
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < std::size(kWriters); ++k) {
            const Writer& w = kWriters[k];
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            pick_file = loaded;
            tv::layer_model = loaded_model;
            c.edit();
            const std::string path = work + "/out" + std::to_string(n++) + ".GRM";
            if (w.trimmed)
                t::answer_dialog(kTrimDialog, 1, [] {
                    WDialogPutReal(1378, 0.0f);
                    WDialogPutReal(1377, 1.0e6f);
                });
            const std::size_t before = t::modal_log().size();
            if (c.refused[k]) {
                {
                    std::ofstream old(path, std::ios::binary);
                    old << "an older export\r\n";
                }
                t::answer_message_box(MB_RESULT_OK);
                ASSERT_TRUE(command(w.id));
                EXPECT_EQ(t::pending_responders(), 0);
                EXPECT_EQ(last_message_text(), c.refusal);
                EXPECT_EQ(file_text(path), "an older export\r\n");
                for (std::size_t i = before; i < t::modal_log().size(); ++i)
                    EXPECT_NE(t::modal_log()[i].kind, t::ModalRequest::Kind::SelectFile) << "no file asked for";
            } else {
                t::answer_file(path);
                ASSERT_TRUE(command(w.id));
                EXPECT_EQ(t::pending_responders(), 0);
                EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox),
                          static_cast<int>(std::count_if(t::modal_log().begin(), t::modal_log().begin() + before,
                                                         [](const t::ModalRequest& r) {
                                                             return r.kind == t::ModalRequest::Kind::MessageBox;
                                                         })))
                    << "nothing said";
                ASSERT_TRUE(file_exists(path));
                written.push_back(expected(w, path, std::string(c.what) + ", " + w.name));
            }
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work), {}), n + 1) << "no file left beside them";

    // Each file written, read back by Create Spread: every shot written, at
    // its position.
    pick_file = loaded;
    tv::layer_model = loaded_model;
    for (const Written& f : written) {
        SCOPED_TRACE(f.what + " read back");
        create_spread_of(f.path, 0);
        ASSERT_EQ(pick_file.NSHOTS, static_cast<int>(f.x.size()));
        for (std::size_t s = 0; s < f.x.size(); ++s) {
            EXPECT_NEAR(pick_file.SHOTS[s].SHOTX, f.x[s], 0.005f) << "shot " << s + 1;
            EXPECT_EQ(pick_file.SHOTS[s].NGEO, f.ngeo[s]) << "shot " << s + 1 << ": a geophone lost or added";
        }
    }
}

// A file with a line the reader cannot take, at its start, in its middle or
// at its end, or one that breaks off: Create Spread names the line and
// leaves the spread and the project as they were (it took the shots before
// the line as the new spread).
TEST_F(GrmFilesTest, AFileWithABadLineOrABrokenEndChangesNothing) {
    const std::string head = "     LINE      m        1.000     0.000     0.000     0.000     0.000        ";
    // A block of four rows closed by its empty line (7 lines).
    const auto block = [](const std::string& shot_line, const std::string& bad_row = "") {
        std::vector<std::string> l{shot_line, std::string(kMavrelColumnHeading)};
        for (int g = 1; g <= 4; ++g)
            l.push_back(g == 4 && !bad_row.empty() ? bad_row : mavrel_row(10.0f * g, 5.0f * g, 100.0f));
        l.push_back("");
        return l;
    };
    const auto shot = [](int s) { return mavrel_shot_line(s, 10.0f * s, 100.0f); };
    // The block without its empty line.
    const auto unclosed = [&block](const std::string& shot_line) {
        std::vector<std::string> l = block(shot_line);
        l.pop_back();
        return l;
    };
    const std::string stars = " SHOT:    2 LOCATION:******** ELEVATION:  100.00 DEPTH:";
    const std::string bad_row = "      40.0000      2x.0000     100.0000";
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> blocks;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a SHOT line of asterisks first", {block(stars), block(shot(2)), block(shot(3))},
         "READ ERROR AT LINE     7"},
        {"a SHOT line of asterisks in the middle", {block(shot(1)), block(stars), block(shot(3))},
         "READ ERROR AT LINE    14"},
        {"a bad row in the first block", {block(shot(1), bad_row), block(shot(2)), block(shot(3))},
         " INVALID LINE:    12\n2x.0000"},
        {"a bad row in the middle block", {block(shot(1)), block(shot(2), bad_row), block(shot(3))},
         " INVALID LINE:    19\n2x.0000"},
        {"a bad row in the last block", {block(shot(1)), block(shot(2)), block(shot(3), bad_row)},
         " INVALID LINE:    26\n2x.0000"},
        {"the end inside the last block's rows",
         {block(shot(1)), block(shot(2)), {shot(3), std::string(kMavrelColumnHeading), mavrel_row(1, 2, 3)}},
         "PREMATURE END OF FILE AT LINE    24"},
        {"the end after a SHOT line", {block(shot(1)), block(shot(2)), {shot(3)}},
         "PREMATURE END OF FILE AT LINE    22"},
        // The block's empty line is missing: what followed it is lost.
        {"the end after the last block's four rows",
         {block(shot(1)), block(shot(2)), unclosed(shot(3))},
         "PREMATURE END OF FILE AT LINE    27"},
        // A row with fewer numbers than position, time and elevation.
        {"a row without its elevation in the middle block",
         {block(shot(1)), block(shot(2), "      40.0000      20.0000"), block(shot(3))},
         " INVALID LINE:    19\na row lacks its travel time or elevation"},
        {"a row of a position alone in the first block",
         {block(shot(1), "      40.0000"), block(shot(2)), block(shot(3))},
         " INVALID LINE:    12\na row lacks its travel time or elevation"},
        {"a row of two triples and a half", {block(shot(1), "1 2 3 4 5 6 7 8"), block(shot(2)), block(shot(3))},
         " INVALID LINE:    12\na row lacks its travel time or elevation"},
    };
    const std::string kept = snapshot();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = work + "/bad" + std::to_string(n++) + ".GRM";
        {
            std::ofstream out(path, std::ios::binary);
            out << head << "\r\n\r\n\r\n\r\n\r\n\r\n";
            for (const auto& b : c.blocks)
                for (const std::string& l : b) out << l << "\r\n";
        }
        create_spread_of(path, 1);
        EXPECT_EQ(without_trailing_blanks(last_message_text()), c.said);
        EXPECT_EQ(pick_file.NSHOTS, loaded.NSHOTS);
        EXPECT_TRUE(snapshot() == kept) << "the spread or the project changed";
    }
    // The same file mended reads as its three shots.
    const std::string good = work + "/good.GRM";
    {
        std::ofstream out(good, std::ios::binary);
        out << head << "\r\n\r\n\r\n\r\n\r\n\r\n";
        for (int s = 1; s <= 3; ++s)
            for (const std::string& l : block(shot(s))) out << l << "\r\n";
    }
    // The good file cut at each byte of its last block's last row and empty
    // line: a file that ends inside the row (a cut "20.0000      5" was read
    // as a time of 5 ms at elevation 0; a cut in its leading blanks read as
    // the block's end) or before the empty line is refused with the line
    // where it ends, and the spread and the project stay as they were. A
    // last line ended by a lone CR is a whole line.
    const std::string whole = file_text(good);
    const std::string tail = mavrel_row(40.0f, 20.0f, 100.0f) + "\r\n\r\n";
    ASSERT_EQ(whole.substr(whole.size() - tail.size()), tail);
    const std::size_t row_start = whole.size() - tail.size();
    for (std::size_t cut = row_start; cut < whole.size() - 1; ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut - row_start) + " of the last row");
        const std::string path = work + "/cut.GRM";
        {
            std::ofstream out(path, std::ios::binary);
            out << whole.substr(0, cut);
        }
        // The line named is the first the file lacks: 26 when the file
        // ends before the row, else 27, the empty line.
        const std::string said =
            cut == row_start ? "PREMATURE END OF FILE AT LINE    26" : "PREMATURE END OF FILE AT LINE    27";
        create_spread_of(path, 1);
        EXPECT_EQ(without_trailing_blanks(last_message_text()), said);
        EXPECT_TRUE(snapshot() == kept) << "the spread or the project changed";
    }
    // Cut after the empty line's CR: the block's end stands.
    {
        std::ofstream out(work + "/cut.GRM", std::ios::binary);
        out << whole.substr(0, whole.size() - 1);
    }
    create_spread_of(work + "/cut.GRM", 0);
    ASSERT_EQ(pick_file.NSHOTS, 3);
    EXPECT_EQ(pick_file.SHOTS[2].NGEO, 4);
    create_spread_of(good, 0);
    ASSERT_EQ(pick_file.NSHOTS, 3);
    EXPECT_EQ(pick_file.SHOTS[2].NGEO, 4);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[2].SHOTX, 30.0f);
}

// Data as GRM File, Synthetics as GRM File and Trimmed Data for GRM onto a
// file that exists: the file dialog asks, then the writers' own question
// "FILE EXISTS - OVERWRITE?"; No to either keeps the file byte for byte
// (No in the file dialog shows it again, cancelled here), Yes to both
// replaces it with the export, which reads back. (Trimmed Data for GRM said
// "CANNOT OPEN FILE." after both questions and wrote nothing.)
TEST_F(GrmFilesTest, AnExistingFileIsReplacedOnlyAfterTheQuestions) {
    constexpr const char* kOld = "an older export\r\n";
    struct Answer {
        const char* what;
        bool replace_in_dialog, overwrite;
    };
    const Answer answers[] = {{"No in the file dialog", false, false},
                              {"Yes in the file dialog, No to the overwrite question", true, false},
                              {"Yes to both", true, true}};
    int n = 0;
    for (const Writer& w : kWriters) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(w.name) + ", " + a.what);
            pick_file = loaded;
            tv::layer_model = loaded_model;
            const std::string path = work + "/old" + std::to_string(n++) + ".GRM";
            {
                std::ofstream old(path, std::ios::binary);
                old << kOld;
            }
            if (w.trimmed)
                t::answer_dialog(kTrimDialog, 1, [] {
                    WDialogPutReal(1378, 0.0f);
                    WDialogPutReal(1377, 1.0e6f);
                });
            t::answer_file(path);
            t::answer_message_box(a.replace_in_dialog ? MB_RESULT_OK : MB_RESULT_NO);
            if (a.replace_in_dialog)
                t::answer_message_box(a.overwrite ? MB_RESULT_OK : MB_RESULT_NO);
            else
                t::answer_cancel();
            const std::size_t before = t::modal_log().size();
            ASSERT_TRUE(command(w.id));
            EXPECT_EQ(t::pending_responders(), 0);
            std::vector<std::string> said;
            for (std::size_t i = before; i < t::modal_log().size(); ++i)
                if (t::modal_log()[i].kind == t::ModalRequest::Kind::MessageBox) said.push_back(t::modal_log()[i].text);
            std::vector<std::string> asked{path + " already exists.\nDo you want to replace it?"};
            if (a.replace_in_dialog) asked.push_back(std::string(kFileExistsOverwrite));
            EXPECT_EQ(said, asked) << "the questions and nothing else";
            if (!a.overwrite) {
                EXPECT_EQ(file_text(path), kOld);
                continue;
            }
            ASSERT_NE(file_text(path), kOld) << "not replaced";
            create_spread_of(path, 0);
            int written = 0;
            for (const SHOTTIMES& shot : loaded.SHOTS) written += !w.trimmed || !shot.LSHOTMASK;
            EXPECT_EQ(pick_file.NSHOTS, written);
        }
    }
}

// Memory that runs out while Create Spread reads a GRM file, at any of the
// read's large allocations (the surface as it grows to 40,000 points and its
// map coordinates), is told and leaves the spread and the project as they
// were.
TEST_F(GrmFilesTest, MemoryRunningOutWhileReadingChangesNothing) {
    const std::string path = work + "/wide.GRM";
    {
        std::ofstream out(path, std::ios::binary);
        out << "     WIDE      m        1.000     0.000     0.000     0.000     0.000        \r\n"
            << "\r\n\r\n\r\n\r\n\r\n";
        for (int s = 1; s <= 100; ++s) {
            out << mavrel_shot_line(s, 400.0f * static_cast<float>(s), 100.0f) << "\r\n"
                << kMavrelColumnHeading << "\r\n";
            for (int g = 1; g <= 400; ++g)
                out << mavrel_row(400.0f * static_cast<float>(s) + static_cast<float>(g), 5.0f, 100.0f) << "\r\n";
            out << "\r\n";
        }
    }
    const std::string kept = snapshot();
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        pick_file.LSAVED = true;
        t::answer_dialog(kImportFormatDialog, 1, [] { t::click_button(kImportFormatDialog, kGrmChoice); });
        t::answer_file(path);
        t::answer_message_box(MB_RESULT_OK);
        {
            FailAllocation fail(k, 150000, Allocations::outside_qt);
            ASSERT_TRUE(command(kCmdCreateSpread));
        }
        if (pick_file.NSHOTS == 100) {
            // Past the read's last large allocation: the file was read.
            ASSERT_GT(k, 1);
            EXPECT_EQ(t::drop_responders(), 1);
            break;
        }
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(last_message_text(), "CANNOT ALLOCATE ARRAYS IN GRMIO");
        EXPECT_TRUE(snapshot() == kept) << "the spread or the project changed";
        ASSERT_LT(k, 100);
    }
    EXPECT_EQ(pick_file.SHOTS[99].NGEO, 400);
    EXPECT_EQ(tv::layer_model.NTOPO, 40'001);
}

}  // namespace
}  // namespace tv::test
