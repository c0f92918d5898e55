// The main window's print, graphics export, file export and import commands
// and the survey planning commands, driven through the real message loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/print_tie_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/survey_plan_dialogs.h"
#include "formats/import_settings.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/import_rows.h"
#include "model/survey_plan.h"
#include "reports/report.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shell/program.h"
#include "tests/common/graphics_readers.h"
#include "tests/shell/program_fixture.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/survey_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class ImportExportTest : public ProgramTest {
protected:
    std::string project;
    void SetUp() override {
        ProgramTest::SetUp();
        print_select = PRINTSELECT{};
        reset_plan_parms();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        print_select = PRINTSELECT{};
        reset_plan_parms();
        tv::topography_columns = tv::TopographyColumns{};
        ProgramTest::TearDown();
    }
    void start_loaded() {
        project = write_full_project(work, "line.TVL");
        ASSERT_EQ(start_program_with(project), 0);
        ASSERT_TRUE(loop_state.LLOADED);
        ASSERT_TRUE(settle());
    }
    static void write_text(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string read_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct GraphicsCase {
    int id;
    const char* file;
    int driver;
    const char* title;
};
const GraphicsCase kGraphics[] = {
    {kCmdExportDxf, "view.dxf", HARDCOPY_DXF, "DXF graphics file"},
    {kCmdExportCgm, "view.cgm", HARDCOPY_CGM, "CGM graphics file"},
    {kCmdExportWmf, "view.wmf", HARDCOPY_WMF, "WMF graphics file"},
};

TEST_F(ImportExportTest, GraphicsExportsReplaceTheFileAndRestoreTheWindow) {
    start_loaded();
    const std::vector<int> before = t::surface_pixels(0);
    for (const GraphicsCase& c : kGraphics) {
        SCOPED_TRACE(c.title);
        const std::string path = work + "/" + c.file;
        write_text(path, "old bytes");
        const std::size_t logged = t::hardcopy_log().size();
        t::answer_file(path);
        t::answer_message_box(MB_RESULT_OK);  // replace the file
        ASSERT_TRUE(command(c.id));
        const t::ModalRequest& r = t::modal_log()[t::modal_log().size() - 2];
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.flags, 47);
        ASSERT_EQ(t::hardcopy_log().size(), logged + 1);
        const t::HardcopyOutput& out = t::hardcopy_log().back();
        EXPECT_EQ(out.driver, c.driver);
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_FALSE(out.pages[0].primitives.empty());
        EXPECT_NE(file_text(path), "old bytes");
        // The file reads back and holds the window's captions as text.
        const std::string bytes = file_text(path);
        std::vector<std::string> texts;
        if (c.driver == HARDCOPY_DXF) {
            Dxf dxf;
            ASSERT_TRUE(read_dxf(bytes, dxf));
            texts = dxf_texts(dxf);
        } else if (c.driver == HARDCOPY_CGM) {
            std::vector<CgmElement> elements;
            ASSERT_TRUE(read_cgm(bytes, elements));
            texts = cgm_texts(elements);
        } else {
            std::vector<WmfRecord> records;
            ASSERT_TRUE(read_wmf(bytes, records));
            texts = wmf_texts(bytes, records);
        }
        for (const char* caption : {"Travel Time (ms)", "Distance (", "line"})
            EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                                   [&](const std::string& s) { return s.find(caption) != std::string::npos; }),
                      texts.end())
                << caption << " among " << ::testing::PrintToString(texts);
        EXPECT_FALSE(t::hardcopy_open());
        EXPECT_EQ(t::surface_pixels(0), before);
        EXPECT_EQ(t::cursor_log().back(), 0);
        EXPECT_TRUE(pick_file.LSAVED);
    }
    // The toolbar's pop-up reaches the same command; a dismissed pop-up runs nothing.
    ASSERT_TRUE(serve(MSG_MENU, 0, kCmdExportData, 120, 40));
    t::FloatingMenu menu = t::floating_menu();
    ASSERT_TRUE(menu.open);
    EXPECT_EQ(menu.menu, 30003);
    EXPECT_EQ(menu.x, 120);
    EXPECT_EQ(menu.y, 40);
    const std::size_t logged = t::hardcopy_log().size();
    t::dismiss_floating_menu();
    ASSERT_TRUE(settle());
    EXPECT_EQ(t::hardcopy_log().size(), logged);
    ASSERT_TRUE(serve(MSG_MENU, 0, kCmdExportData, 10, 20));
    t::answer_file(work + "/popup.dxf");
    ASSERT_TRUE(t::choose_floating_item(kCmdExportDxf));
    ASSERT_TRUE(settle());
    EXPECT_EQ(t::hardcopy_log().size(), logged + 1);
    EXPECT_TRUE(file_exists(work + "/popup.dxf"));
    // Cancel in the file dialog writes nothing.
    t::answer_cancel();
    ASSERT_TRUE(command(kCmdExportCgm));
    EXPECT_EQ(t::hardcopy_log().size(), logged + 1);
}

// A model of twelve bodies: the model view's "Velocities:" line, as the DXF
// export and the print write it, shows what fits and says how many
// velocities it leaves out.
TEST_F(ImportExportTest, TheVelocitiesLineOfManyBodiesSaysHowManyItLeavesOut) {
    OwnedProject p = full_project();
    p.pf.PFNAME = "line";
    std::vector<float> velocities, elevations;
    for (int k = 0; k < 12; ++k) {
        velocities.push_back(1000.0f + 100.0f * static_cast<float>(k));
        elevations.push_back(95.0f - 3.0f * static_cast<float>(k));
    }
    p.model = tv::test::flat_model(600.0f, velocities, elevations, -20.0f, 60.0f);
    tv::test::set_topography(p.model, {-10.0f, 0.0f, 20.0f, 40.0f}, {101.0f, 100.0f, 99.5f, 98.0f});
    p.labels = LABELLIST{};
    project = work + "/bodies.TVL";
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    ASSERT_EQ(write_project(project, p.records(), quiet), 0);
    ASSERT_TRUE(display_flags.LSTATS);  // the line above the model too
    ASSERT_EQ(start_program_with(project), 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(tv::layer_model.NBOD, 12);
    const std::string path = work + "/bodies.dxf";
    t::answer_file(path);
    ASSERT_TRUE(command(kCmdExportDxf));
    Dxf dxf;
    ASSERT_TRUE(read_dxf(file_text(path), dxf));
    std::vector<std::string> lines;
    for (const std::string& text : dxf_texts(dxf))
        if (text.rfind("Velocities:", 0) == 0) lines.push_back(text);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("Velocities:     600   1000   1100", 0), 0u) << line;
        const std::string end = "   1700 and 4 more";
        EXPECT_EQ(line.size() >= end.size() ? line.substr(line.size() - end.size()) : line, end);
    }
}

TEST_F(ImportExportTest, AReadOnlyTargetIsRefusedWithOneMessageAndKeepsItsBytes) {
    start_loaded();
    const std::string folder = work + "/locked";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/view.dxf";
    write_text(path, "precious");
    ::chmod(path.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    const std::size_t modals = t::modal_log().size();
    t::answer_file(path);
    t::answer_message_box(MB_RESULT_OK);  // replace it
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdExportDxf));
    EXPECT_EQ(t::modal_log().size(), modals + 3);  // the file dialog, its question, one message
    const std::string message = last_message_text();
    EXPECT_NE(message.find("Read-Only"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(file_text(path), "precious");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    // A folder that does not exist: one message naming the file, nothing written.
    const std::string nowhere = work + "/missing/view.cgm";
    t::answer_file(nowhere);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdExportCgm));
    EXPECT_NE(last_message_text().find(nowhere), std::string::npos);
    EXPECT_FALSE(file_exists(work + "/missing"));
    ::chmod(path.c_str(), 0644);
}

TEST_F(ImportExportTest, PrintRunsTheSelectionAndTheReport) {
    start_loaded();
    const std::vector<int> before = t::surface_pixels(0);
    const std::string pdf = work + "/print.pdf";
    // Cancel in the printer set-up: nothing printed, the cursor normal.
    std::size_t logged = t::hardcopy_log().size();
    t::answer_hardcopy_options(0);
    ASSERT_TRUE(command(kCmdPrint));
    EXPECT_EQ(t::hardcopy_log().size(), logged);
    EXPECT_EQ(t::window_cursor(0), 0);
    // Cancel, or nothing ticked, in the selection: nothing printed, no message.
    for (int button : {2, 1}) {
        SCOPED_TRACE(button);
        const std::size_t modals = t::modal_log().size();
        t::answer_hardcopy_options(1, pdf);
        t::answer_dialog(kPrintSelectionDialog, button);
        ASSERT_TRUE(command(kCmdPrint));
        EXPECT_EQ(t::modal_log().size(), modals + 2);
        EXPECT_EQ(t::hardcopy_log().size(), logged);
        EXPECT_EQ(t::cursor_log().back(), 0);
        EXPECT_FALSE(file_exists(pdf));
    }
    // Print Graphic alone: one page into the PDF file.
    t::answer_hardcopy_options(1, pdf);
    t::answer_dialog(kPrintSelectionDialog, 1, [] { t::click_button(kPrintSelectionDialog, 1058); });
    ASSERT_TRUE(command(kCmdPrint));
    ASSERT_EQ(t::hardcopy_log().size(), logged + 1);
    EXPECT_EQ(t::hardcopy_log().back().pages.size(), 1u);
    EXPECT_EQ(t::hardcopy_log().back().file, pdf);
    ASSERT_TRUE(file_exists(pdf));
    EXPECT_EQ(file_text(pdf).rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdf_pages(file_text(pdf)), 1);
    EXPECT_EQ(t::cursor_log().back(), 0);
    EXPECT_EQ(t::surface_pixels(0), before);
    // Every item: the tables follow the graphic on pages of their own.
    logged = t::hardcopy_log().size();
    t::answer_hardcopy_options(1, pdf);
    t::answer_dialog(kPrintSelectionDialog, 1, [] {
        for (int f : {1283, 1051, 1285, 1284, 1280, 1281}) t::click_button(kPrintSelectionDialog, f);
    });
    ASSERT_TRUE(command(kCmdPrint));
    ASSERT_EQ(t::hardcopy_log().size(), logged + 1);
    EXPECT_GT(t::hardcopy_log().back().pages.size(), 1u);
    EXPECT_EQ(pdf_pages(file_text(pdf)), static_cast<int>(t::hardcopy_log().back().pages.size()));
    EXPECT_EQ(t::surface_pixels(0), before);
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(ImportExportTest, FileExportsLeaveTheSavedFlagAndCancelsWriteNothing) {
    start_loaded();
    struct Case {
        int id;
        const char* file;
    };
    for (const Case& c :
         {Case{kCmdExportDataGrm, "data.grm"}, Case{kCmdExportSyntheticsGrm, "syn.grm"}}) {
        SCOPED_TRACE(c.id);
        const std::string path = work + "/" + c.file;
        t::answer_file(path);
        ASSERT_TRUE(command(c.id));
        EXPECT_TRUE(file_exists(path));
        EXPECT_TRUE(pick_file.LSAVED);
        t::answer_cancel();
        ASSERT_TRUE(command(c.id));
    }
    // The XYZ export: its own dialog's Cancel ends the command before any file.
    const std::size_t modals = t::modal_log().size();
    t::answer_dialog(169, 2);
    ASSERT_TRUE(command(kCmdExportResultsXyz));
    EXPECT_EQ(t::modal_log().size(), modals + 1);
    // Tie mode 1: the tie dialog is asked through the hook and its values stay.
    display_flags.IAngle = 1;
    t::answer_dialog(169, 1, [] { WDialogPutRadioButton(1306); });
    t::answer_dialog(kTieDirectionDialog, 1, [] {
        WDialogPutReal(1288, 12.5f);
        WDialogPutReal(1289, 1000.0f);
        WDialogPutReal(1290, 2000.0f);
        WDialogPutReal(1291, 30.0f);
    });
    t::answer_file(work + "/line.xyz");
    ASSERT_TRUE(command(kCmdExportResultsXyz));
    EXPECT_FLOAT_EQ(pick_file.TIEDIST, 12.5f);
    EXPECT_FLOAT_EQ(pick_file.TIEAZIM, 30.0f);
    EXPECT_TRUE(file_exists(work + "/line.xyz"));
}

TEST_F(ImportExportTest, ImportsMarkTheProjectChanged) {
    start_loaded();
    const std::string surface = work + "/surface.txt";
    write_text(surface, "0 50\n40 60\n");
    auto columns = [] {
        t::answer_dialog(167, 1, [] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
        });
    };
    // Cancel changes nothing.
    const std::vector<float> old_x = tv::layer_model.XTOPO;
    t::answer_cancel();
    ASSERT_TRUE(command(kCmdImportTopography));
    EXPECT_EQ(tv::layer_model.XTOPO, old_x);
    EXPECT_TRUE(pick_file.LSAVED);
    // Import replaces the surface, rescales and redraws.
    t::answer_file(surface);
    columns();
    t::start_journal(0);
    ASSERT_TRUE(command(kCmdImportTopography));
    EXPECT_FALSE(t::journal(0).empty());
    t::stop_journal(0);
    EXPECT_EQ(tv::layer_model.NTOPO, 2);
    EXPECT_FLOAT_EQ(tv::layer_model.ZTOPO[1], 60.0f);
    EXPECT_FALSE(pick_file.LSAVED);
    // Append adds a point and redraws, as Import does.
    pick_file.LSAVED = true;
    write_text(surface, "20 55\n");
    t::answer_file(surface);
    columns();
    t::start_journal(0);
    ASSERT_TRUE(command(kCmdAppendTopography));
    EXPECT_FALSE(t::journal(0).empty());
    t::stop_journal(0);
    EXPECT_EQ(tv::layer_model.NTOPO, 3);
    EXPECT_FALSE(pick_file.LSAVED);
    // The import pop-up opens at the message's position with the import items.
    ASSERT_TRUE(serve(MSG_MENU, 0, kCmdImportData, 300, 15));
    const t::FloatingMenu menu = t::floating_menu();
    EXPECT_EQ(menu.menu, 30015);
    EXPECT_EQ(menu.x, 300);
    EXPECT_EQ(menu.items, (std::vector<int>{kCmdCreateSpread, kCmdAppendData, kCmdImportTopography,
                                            kCmdAppendTopography, kCmdImportBoreholes}));
    t::dismiss_floating_menu();
    ASSERT_TRUE(settle());
}

// Import Topography of a file with faulty rows: the rows taken, one message
// of what was not taken (a second row at one position, a row of NaN, one
// short of a column, one of decimal commas were once dropped without a word);
// a number beyond the reals and a Cancel while reading keep the surface.
TEST_F(ImportExportTest, ImportTopographyTellsWhatItDidNotTake) {
    start_loaded();
    const std::string surface = work + "/surface.txt";
    write_text(surface, "Station Elevation\r\n0 100\r\n10 101\r\n10 105\r\n20 nan\r\n30\r\n40 101,5\r\n50 104\r\n");
    auto columns = [](std::function<void()> more = {}) {
        t::answer_dialog(167, 1, [more] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
            WDialogPutInteger(1334, 0);
            WDialogPutInteger(1335, 0);
            if (more) more();
        });
    };
    t::answer_file(surface);
    columns();
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdImportTopography));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(last_message_text(),
              "3 topography points were taken from the file. Not taken:\n"
              "1 line at a position already taken, where the first point is kept (line 4)\n"
              "1 line with a word that is not a number in a column chosen (line 5)\n"
              "1 line with fewer words than the columns chosen (line 6)\n"
              "1 line written with decimal commas, where the point is the decimal sign (line 7)");
    ASSERT_EQ(tv::layer_model.NTOPO, 3);
    EXPECT_EQ(std::vector<float>(tv::layer_model.XTOPO.begin(), tv::layer_model.XTOPO.begin() + 3),
              (std::vector<float>{0.0f, 10.0f, 50.0f}));
    EXPECT_EQ(std::vector<float>(tv::layer_model.ZTOPO.begin(), tv::layer_model.ZTOPO.begin() + 3),
              (std::vector<float>{100.0f, 101.0f, 104.0f}));
    EXPECT_FALSE(pick_file.LSAVED);

    pick_file.LSAVED = true;
    const LAYERMODEL before = tv::layer_model;
    const std::vector<int> pixels = t::surface_pixels(0);
    auto expect_kept = [&] {
        EXPECT_EQ(tv::layer_model.XTOPO, before.XTOPO);
        EXPECT_EQ(tv::layer_model.ZVRT, before.ZVRT);
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_EQ(t::surface_pixels(0), pixels);
    };
    write_text(surface, "0 100\r\n10 1e39\r\n");
    t::answer_file(surface);
    columns();
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdImportTopography));
    EXPECT_EQ(last_message_text(), "Line 2: 1e39 is too large for a real number (at most 3.4E+38). Nothing was imported");
    expect_kept();
    write_text(surface, "0 90\r\n10 91\r\n");
    t::answer_file(surface);
    columns([] { t::post_push_button(kTextImportProgressDialog, 2); });
    ASSERT_TRUE(command(kCmdImportTopography));
    EXPECT_EQ(t::pending_responders(), 0);
    expect_kept();
    EXPECT_FALSE(t::dialog_loaded(kTextImportProgressDialog));
}

// ---------------------------------------------------------------- survey planning

class SurveyCommandTest : public ImportExportTest {
protected:
    // Dialog 207 with 48 geophones at 2 m, then 148 (2 layers) and 157
    // (500 m/s over 2000 m/s at 10 m).
    static void answer_planning(bool plan = true) {
        if (plan)
            t::answer_dialog(kSurveyPlanningDialog, 1, [] {
                WDialogPutInteger(1343, 48);
                WDialogPutReal(1213, 2.0f);
            });
        answer_model_estimation();
    }
    // Dialog 207 with n geophones and m interior shots (and the geophone
    // spacing, when given).
    static void plan(int n, int m, float spacing = 0.0f) {
        t::answer_dialog(kSurveyPlanningDialog, 1, [=] {
            WDialogPutInteger(1343, n);
            WDialogPutInteger(1349, m);
            if (spacing > 0.0f) WDialogPutReal(1213, spacing);
        });
    }
    // The question about the plan's size: its count of travel times in the
    // text and No the default; answered with `answer`.
    static void answer_plan_size(const std::string& count, int answer) {
        t::respond([=](const t::ModalRequest& r) {
            EXPECT_EQ(r.kind, t::ModalRequest::Kind::MessageBox) << "no question: dialog " << r.dialog;
            EXPECT_NE(r.text.find("makes " + count + " travel times"), std::string::npos) << r.text;
            EXPECT_EQ(r.default_button, 2);
            if (r.kind != t::ModalRequest::Kind::MessageBox) return t::ModalAnswer{2, {}, 0};  // Cancel
            return t::ModalAnswer{r.buttons == MB_YES_NO ? answer : MB_RESULT_OK, {}, 0};
        });
    }
    static float first_arrival(float offset) {
        const double x = std::fabs(static_cast<double>(offset));
        const double direct = x / 500.0 * 1000.0;
        const double refracted = x / 2000.0 * 1000.0 + 2.0 * 10.0 * std::sqrt(1.0 - 0.0625) / 500.0 * 1000.0;
        return static_cast<float>(std::min(direct, refracted));
    }
};

// A plan that fits the machine but not the memory free now is refused with
// the dialog's storage message before anything is made, and the program
// keeps what it had (a second plan of 100 million geophones, made beside a
// first one in memory, took the machine's last memory).
TEST_F(SurveyCommandTest, CreateSurveyRefusesAPlanBeyondTheFreeMemory) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    struct Meminfo {
        Meminfo() { tv::assume_meminfo_for_tests("MemTotal:       25165824 kB\nMemAvailable:      51200 kB\n"); }
        ~Meminfo() { tv::assume_meminfo_for_tests(std::nullopt); }
    } free_50_mib;
    t::answer_dialog(kSurveyPlanningDialog, 1, [] {
        WDialogPutInteger(1343, 300000);  // 9 shots of 300,000 geophones: about 170 MB
        WDialogPutReal(1213, 2.0f);
    });
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdCreateSurvey));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(last_message_text(), kPlanAllocFailed);
    EXPECT_FALSE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.NSHOTS, 0);
}

TEST_F(SurveyCommandTest, CreateSurveyMakesSyntheticDataOfTheModel) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    answer_planning();
    ASSERT_TRUE(command(kCmdCreateSurvey));
    ASSERT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.PFNAME, "design *");
    ASSERT_EQ(pick_file.NSHOTS, 9);
    EXPECT_EQ(pick_file.SHOTS[0].NGEO, 47);
    EXPECT_EQ(pick_file.SHOTS[1].NGEO, 47);
    for (const SHOTTIMES& shot : pick_file.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g)
            EXPECT_NEAR(shot.TRTIMES[g], first_arrival(shot.OFFSETS[g] - shot.SHOTX), 0.01)
                << "shot " << shot.SHOTNO << " geophone " << g + 1;
    EXPECT_TRUE(pick_file.LASSIGNED);
    EXPECT_FALSE(pick_file.LRECIP);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_TRUE(t::menu_item_state(0, kCmdColorCodeLayers).checked);
    EXPECT_EQ(t::window_title(0), "Kestrane Seismic Refraction Interpretation [design *]");
    EXPECT_EQ(label_list.NLABELS, 0);
    EXPECT_EQ(pick_file.NBH, 0);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    EXPECT_GE(tv::layer_model.NBOD, 1);

    // The planned name makes Save ask for a file; the file reads back as saved.
    const PICKFILE planned = pick_file;
    const std::vector<float> zvrt = tv::layer_model.ZVRT;
    const std::string file = work + "/design.TVL";
    t::answer_file(file);
    ASSERT_TRUE(command(kCmdSave));
    ASSERT_TRUE(file_exists(file));
    EXPECT_TRUE(pick_file.LSAVED);
    t::answer_file(file);
    ASSERT_TRUE(command(kCmdOpen));
    ASSERT_EQ(pick_file.NSHOTS, planned.NSHOTS);
    for (int s = 0; s < planned.NSHOTS; ++s) {
        EXPECT_EQ(pick_file.SHOTS[s].SHOTX, planned.SHOTS[s].SHOTX);
        EXPECT_EQ(pick_file.SHOTS[s].NGEO, planned.SHOTS[s].NGEO);
        // The file holds the NGEO geophones in use of each shot.
        const auto head = [](const std::vector<float>& v, int n) {
            return std::vector<float>(v.begin(), v.begin() + std::min<std::size_t>(v.size(), n));
        };
        const int n = planned.SHOTS[s].NGEO;
        EXPECT_EQ(head(pick_file.SHOTS[s].OFFSETS, n), head(planned.SHOTS[s].OFFSETS, n));
        EXPECT_EQ(head(pick_file.SHOTS[s].TRTIMES, n), head(planned.SHOTS[s].TRTIMES, n));
        EXPECT_EQ(pick_file.SHOTS[s].XLIM1, planned.SHOTS[s].XLIM1);
    }
    EXPECT_EQ(tv::layer_model.ZVRT, zvrt);
}

// A spread printed before its first save is named on paper without the
// unsaved mark: the graphic's title and the head of every table page say
// "design", not "design *"; the window title keeps the mark.
TEST_F(SurveyCommandTest, APrintBeforeTheFirstSaveNamesTheSpreadWithoutTheUnsavedMark) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    answer_planning();
    ASSERT_TRUE(command(kCmdCreateSurvey));
    ASSERT_EQ(pick_file.PFNAME, "design *");
    const std::string pdf = work + "/report.pdf";
    const std::size_t printed = t::hardcopy_log().size();
    t::answer_hardcopy_options(1, pdf);
    t::answer_dialog(kPrintSelectionDialog, 1, [] {
        for (int f : {1058, 1283, 1051}) t::click_button(kPrintSelectionDialog, f);
    });
    ASSERT_TRUE(command(kCmdPrint));
    ASSERT_EQ(t::hardcopy_log().size(), printed + 1);
    const auto& pages = t::hardcopy_log().back().pages;
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        int named = 0;
        for (const auto& p : pages[k].primitives) {
            if (p.kind != "text" || p.text.find("design") == std::string::npos) continue;
            std::string text = p.text;
            while (!text.empty() && text.back() == ' ') text.pop_back();
            EXPECT_EQ(text, "design");
            ++named;
        }
        EXPECT_GE(named, 1);
    }
    EXPECT_EQ(t::window_title(0), "Kestrane Seismic Refraction Interpretation [design *]");
    EXPECT_EQ(pick_file.PFNAME, "design *");
}

TEST_F(SurveyCommandTest, CancelsAndRefusalsLeaveTheLoadedProjectOnScreen) {
    start_loaded();
    const PICKFILE pf_before = pick_file;
    const int nbod = tv::layer_model.NBOD;
    const std::vector<float> zvrt = tv::layer_model.ZVRT;
    const std::string title = t::window_title(0);
    pick_file.LSAVED = false;
    const std::vector<int> pixels = t::surface_pixels(0);
    struct Case {
        const char* what;
        int id;
        std::function<void()> answers;
    };
    const std::vector<Case> cases = {
        {"save question", kCmdCreateSurvey, [] { t::answer_dialog(186, 2); }},
        {"planning dialog", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             t::answer_dialog(kSurveyPlanningDialog, 2);
         }},
        {"estimation dialog", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             t::answer_dialog(kSurveyPlanningDialog, 1);
             t::answer_dialog(148, 2);
         }},
        {"layer dialog", kCmdCreateModel,
         [] {
             t::answer_dialog(186, 7);
             t::answer_dialog(148, 1);
             t::answer_dialog(157, 2);
         }},
        {"plan editor", kCmdEditSurvey,
         [] {
             t::answer_dialog(186, 7);
             t::answer_dialog(kEditSurveyPlanDialog, 2);
         }},
        // Counts typed far larger than meant: more than a million travel
        // times are asked about before anything is made, and No ends there.
        {"No to a plan of 111112 geophones", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             plan(111112, 3);  // 9 shots
             answer_plan_size("1000008", MB_RESULT_NO);
         }},
        {"a plan beyond the memory is refused before any question", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             plan(2147483647, 3, 1.0f);  // positions up to 2.1e9 m
             t::respond([](const t::ModalRequest& r) {
                 EXPECT_EQ(r.text, kPlanAllocFailed);
                 return t::ModalAnswer{MB_RESULT_OK, {}, 0};
             });
         }},
        {"No to a plan of 50000 interior shots", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             plan(24, 50000);  // 50006 shots
             answer_plan_size("1200144", MB_RESULT_NO);
         }},
        {"No to 50000 interior shots of the plan editor", kCmdEditSurvey,
         [] {
             plan_parms.NGEOPLAN = 24;  // as the planning dialog last took it
             plan_parms.NINTSHOTS = 3;
             t::answer_dialog(186, 7);
             t::answer_dialog(kEditSurveyPlanDialog, 1, [] { WDialogPutInteger(1349, 50000); });
             answer_plan_size("1200144", MB_RESULT_NO);
         }},
        {"Yes to the plan, then the estimation dialog", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             plan(111112, 3);
             answer_plan_size("1000008", MB_RESULT_OK);
             t::answer_dialog(148, 2);
         }},
        {"a plan of a million travel times asks nothing", kCmdCreateSurvey,
         [] {
             t::answer_dialog(186, 7);
             plan(100000, 4);  // 10 shots
             t::answer_dialog(148, 2);
         }},
        {"save of a read-only project", kCmdCreateSurvey,
         [this] {
             ::chmod(project.c_str(), 0444);
             t::answer_dialog(186, 6);
             t::answer_message_box(MB_RESULT_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.answers();
        ASSERT_TRUE(command(c.id));
        EXPECT_EQ(t::drop_responders(), 0);
        EXPECT_TRUE(loop_state.LLOADED);
        EXPECT_EQ(pick_file.PFNAME, pf_before.PFNAME);
        EXPECT_EQ(pick_file.NSHOTS, pf_before.NSHOTS);
        EXPECT_EQ(pick_file.SHOTS[0].TRTIMES, pf_before.SHOTS[0].TRTIMES);
        EXPECT_EQ(pick_file.NBH, pf_before.NBH);
        EXPECT_EQ(tv::layer_model.NBOD, nbod);
        EXPECT_EQ(tv::layer_model.ZVRT, zvrt);
        EXPECT_EQ(t::window_title(0), title);
        EXPECT_EQ(t::surface_pixels(0), pixels);
        EXPECT_FALSE(pick_file.LSAVED);
    }
    ::chmod(project.c_str(), 0644);
}

TEST_F(SurveyCommandTest, EditSurveyKeepsTheModelAndNeedsOne) {
    start_loaded();
    const LAYERMODEL before = tv::layer_model;
    t::answer_dialog(kEditSurveyPlanDialog, 1, [] { EXPECT_TRUE(t::type_text(kEditSurveyPlanDialog, 1349, "4")); });
    ASSERT_TRUE(command(kCmdEditSurvey));
    ASSERT_EQ(pick_file.NSHOTS, 10);
    EXPECT_EQ(tv::layer_model.VBOD, before.VBOD);
    EXPECT_EQ(tv::layer_model.XVRT, before.XVRT);
    EXPECT_EQ(tv::layer_model.ZVRT, before.ZVRT);
    EXPECT_EQ(tv::layer_model.FAULTPOS, before.FAULTPOS);
    EXPECT_EQ(pick_file.NBH, 0);
    EXPECT_FALSE(dd_section.LPRESENT);
    for (const SHOTTIMES& shot : pick_file.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) EXPECT_EQ(shot.TRTIMES[g], shot.SYNTIMES[g]);

    // Without bodies the command refuses before anything changes.
    tv::layer_model.NBOD = 0;
    pick_file.LSAVED = true;
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(kCmdEditSurvey));
    EXPECT_EQ(last_message_text(), "Model contains no layers");
    EXPECT_EQ(pick_file.NSHOTS, 10);
    tv::layer_model.NBOD = before.NBOD;
}

// A spacing that is no distance, or one that puts the line's positions out
// of the reals' reach, is refused in its dialog: the refusal names the field,
// which has the focus when the dialog comes back with what was typed, and
// Cancel then leaves the loaded project as it was. (Create Survey took 0 and
// made every geophone x = 0, -1 ran the positions backwards, 2147483648 made
// positions of 5e10 m; Edit Survey's far shots of 2147483648 lay at 4.3e9 m,
// where all 24 geophones got one travel time.)
TEST_F(SurveyCommandTest, SpacingsThatAreNoDistanceAreRefusedInTheirField) {
    start_loaded();
    const PICKFILE before = pick_file;
    const std::string title = t::window_title(0);
    struct Case {
        int command, dialog, field;
        const char* typed;
        std::string_view refusal;
    };
    const Case cases[] = {
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1213, "0", kGeophoneSpacingRefused},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1213, "", kGeophoneSpacingRefused},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1213, "-1", kGeophoneSpacingRefused},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1213, "2147483648", kGeophonePositionsTooLarge},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1346, "0", kFarSpacingRefused},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1346, "-6", kFarSpacingRefused},
        {kCmdCreateSurvey, kSurveyPlanningDialog, 1346, "2147483648", kFarPositionsTooLarge},
        {kCmdEditSurvey, kEditSurveyPlanDialog, 1346, "", kFarSpacingRefused},
        {kCmdEditSurvey, kEditSurveyPlanDialog, 1346, "0", kFarSpacingRefused},
        {kCmdEditSurvey, kEditSurveyPlanDialog, 1346, "-1", kFarSpacingRefused},
        {kCmdEditSurvey, kEditSurveyPlanDialog, 1346, "2147483648", kFarPositionsTooLarge},
        {kCmdEditSurvey, kEditSurveyPlanDialog, 1346, "1e30", kFarPositionsTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " field " + std::to_string(c.field) + " \"" + c.typed + "\"");
        const std::size_t m0 = t::modal_log().size();
        std::string again = "(not shown again)";
        bool focused = false;
        t::answer_dialog(c.dialog, 0, [&] {
            EXPECT_TRUE(t::type_text(c.dialog, c.field, c.typed));
            t::answer_message_box(MB_RESULT_OK);
            t::answer_dialog(c.dialog, 0, [&] {
                again = trimmed(t::dialog_field(c.dialog, c.field).text);
                focused = t::dialog_field(c.dialog, c.field).focused;
                EXPECT_TRUE(t::click_button(c.dialog, 2));
            });
            EXPECT_TRUE(t::click_button(c.dialog, 1));
        });
        ASSERT_TRUE(command(c.command));
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        std::vector<std::string> boxes;
        for (std::size_t i = m0; i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].kind == t::ModalRequest::Kind::MessageBox) boxes.push_back(t::modal_log()[i].text);
        EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.refusal)});
        EXPECT_EQ(again, c.typed);
        EXPECT_TRUE(focused);
        EXPECT_EQ(pick_file.NSHOTS, before.NSHOTS);
        EXPECT_EQ(pick_file.SHOTS[0].OFFSETS, before.SHOTS[0].OFFSETS);
        EXPECT_EQ(pick_file.NBH, before.NBH);
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_EQ(t::window_title(0), title);
    }
    EXPECT_EQ(plan_parms.GEOSPPLAN, 1.0f);
    EXPECT_EQ(plan_parms.FARSPACE, 6.0f);
}

// A spacing is stored as typed and kept while its field is left as shown:
// the one-decimal pattern shows 0.25 as 0.2 or 0.3, and OK used to store
// what it showed.
TEST_F(SurveyCommandTest, SpacingsAreStoredAsTyped) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    t::answer_dialog(kSurveyPlanningDialog, 1, [] {
        EXPECT_TRUE(t::type_text(kSurveyPlanningDialog, 1213, "0.25"));
        EXPECT_TRUE(t::type_text(kSurveyPlanningDialog, 1346, "0.75"));
    });
    answer_model_estimation();
    ASSERT_TRUE(command(kCmdCreateSurvey));
    ASSERT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.GEOSPACE, 0.25f);
    EXPECT_EQ(pick_file.SHOTS[2].OFFSETS[23], 6.0f);
    EXPECT_EQ(pick_file.SHOTS[2].SHOTX, -0.75f);
    // Planned again with both fields as shown: the same spacings.
    t::answer_dialog(kSaveChangesDialog, 7);
    t::answer_dialog(kSurveyPlanningDialog, 1);
    answer_model_estimation();
    ASSERT_TRUE(command(kCmdCreateSurvey));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(plan_parms.GEOSPPLAN, 0.25f);
    EXPECT_EQ(plan_parms.FARSPACE, 0.75f);
    EXPECT_EQ(pick_file.SHOTS[2].SHOTX, -0.75f);
    // The plan editor keeps its far-shot spacing too: one interior shot more
    // and the far shots where they were.
    t::answer_dialog(kSaveChangesDialog, 7);
    t::answer_dialog(kEditSurveyPlanDialog, 1, [] { EXPECT_TRUE(t::type_text(kEditSurveyPlanDialog, 1349, "4")); });
    ASSERT_TRUE(command(kCmdEditSurvey));
    EXPECT_EQ(t::pending_responders(), 0);
    ASSERT_EQ(pick_file.NSHOTS, 10);
    EXPECT_EQ(pick_file.SHOTS[2].SHOTX, -0.75f);
}

// Edit Survey, OK with nothing edited, rebuilds nothing: the spread, its
// boreholes and results stay, and the project is not marked changed (it was,
// though a save wrote the same bytes, and a spread read from a file was
// replaced by the plan's).
TEST_F(SurveyCommandTest, EditSurveyWithNothingEditedChangesNothing) {
    start_loaded();
    ASSERT_GT(pick_file.NBH, 0);
    ASSERT_TRUE(command(kCmdSave));
    const std::string file = read_text(project);
    const PICKFILE before = pick_file;
    const std::string title = t::window_title(0);
    const std::vector<int> pixels = t::surface_pixels(0);
    // Boxes clicked and clicked back are nothing edited either.
    t::answer_dialog(kEditSurveyPlanDialog, 0, [] {
        EXPECT_TRUE(t::click_button(kEditSurveyPlanDialog, 1347));
        EXPECT_TRUE(t::click_button(kEditSurveyPlanDialog, 1347));
        EXPECT_TRUE(t::click_button(kEditSurveyPlanDialog, 1));
    });
    ASSERT_TRUE(command(kCmdEditSurvey));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(pick_file.NSHOTS, before.NSHOTS);
    EXPECT_EQ(pick_file.SHOTS[0].OFFSETS, before.SHOTS[0].OFFSETS);
    EXPECT_EQ(pick_file.SHOTS[0].TRTIMES, before.SHOTS[0].TRTIMES);
    EXPECT_EQ(pick_file.BHPOS, before.BHPOS);
    EXPECT_EQ(t::window_title(0), title);
    EXPECT_EQ(t::surface_pixels(0), pixels);
    ASSERT_TRUE(command(kCmdSave));
    EXPECT_TRUE(read_text(project) == file);

    // A planned survey saved, then Edit Survey with OK alone: still saved.
    t::answer_dialog(kSurveyPlanningDialog, 1);
    answer_model_estimation();
    ASSERT_TRUE(command(kCmdCreateSurvey));
    const std::string design = work + "/design.TVL";
    t::answer_file(design);
    ASSERT_TRUE(command(kCmdSave));
    ASSERT_TRUE(pick_file.LSAVED);
    t::answer_dialog(kEditSurveyPlanDialog, 1);
    ASSERT_TRUE(command(kCmdEditSurvey));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_TRUE(pick_file.LSAVED);
}

}  // namespace
}  // namespace tv::test
