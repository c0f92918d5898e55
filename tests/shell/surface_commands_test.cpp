// The commands that change the ground surface of a project with a model and
// a fit on screen: Import and Append Topography, the two topography editors,
// Clear Topography, and beside them Import Borehole Data. The bodies stay
// closed as the model record describes them, the fit of the model as it was
// goes with a change, and a command that changes nothing marks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/topography_dialog.h"
#include "formats/import_settings.h"
#include "formats/topography_import.h"
#include "library/import_rows.h"
#include "model/layer_model.h"
#include "reports/boreholes.h"
#include "shell/main_mouse.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class SurfaceCommandsTest : public CalculateTest {
protected:
    void SetUp() override {
        CalculateTest::SetUp();
        reset_borehole_state();
        set_borehole_dialog_shown_hook([] { t::click_button(kBoreholeColumnsDialog, 1); });
        topography_continue_editing() = false;
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        set_borehole_dialog_shown_hook({});
        reset_borehole_state();
        tv::topography_columns = tv::TopographyColumns{};
        tv::topography_rows = tv::ImportRows{};
        CalculateTest::TearDown();
    }

    // Earth B (boundaries at 5 and 15 m under level ground at 0 from 0 to
    // 200, nodes every 20 m) with a surface velocity that misses the data,
    // two boreholes, and the forward calculation run: a fit on screen, the
    // project as saved.
    void open_with_fit() {
        open_project(write_spread(earth_b(), "line", true, {{50.0f, 4.0f}, {150.0f, 9.0f}},
                                  [](LAYERMODEL& m) { m.VBKG = 450.0f; }));
        choose(kCmdForwardCalculation);
        ASSERT_GT(pick_file.RMSERR, 0.0f);
        ASSERT_EQ(calculated_shots(), pick_file.NSHOTS);
        pick_file.LSAVED = true;
    }
    void close_program() {
        WindowClose();
        loop_state.finished = true;
    }

    // Runs the command from the main window's menu after the answers
    // queued, every message box it shows answered OK.
    static void run(int id) {
        answer_ok_until_dropped();
        choose(id);
        t::drop_responders();
    }
    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Import or Append Topography of a file of position and elevation.
    void topography(int id, const std::string& text) {
        t::answer_file(file("surface.txt", text));
        t::answer_dialog(kTopoColumnsDialog, 1, [] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
            WDialogPutInteger(1334, 0);
            WDialogPutInteger(1335, 0);
        });
        run(id);
    }
    // A topography editor's OK with the elevation of row `row` typed (no
    // text: OK with nothing edited).
    static void edit_topography(int id, const std::string& elevation, int row = 1) {
        const int dialog = id == kCmdTopography ? kTopographyDialog3 : kTopographyDialog5;
        const int column = id == kCmdTopography ? 3 : 5;
        t::answer_dialog(dialog, 1, [=] {
            if (!elevation.empty()) {
                EXPECT_TRUE(t::type_grid_cell(dialog, kTopographyGrid, column, row, elevation));
            }
        });
        run(id);
    }
    static void clear_topography() {
        t::answer_dialog(182, 1);
        run(kCmdClearTopography);
    }
    void boreholes(const std::string& text) {
        t::answer_file(file("holes.txt", text));
        run(kCmdImportBoreholes);
    }

    // The shots whose synthetic times the plot draws.
    static int calculated_shots() {
        return static_cast<int>(std::count(pick_file.CALCFLAG.begin(), pick_file.CALCFLAG.end(), Logical(true)));
    }
    // Elevation of boundary point k (0-based) of body i.
    static float boundary_z(const LAYERMODEL& m, int i, int k) { return m.ZVRT[m.IV1[i - 1] - 1 + k]; }
    static int boundary_points(const LAYERMODEL& m, int i) { return m.IV2[i - 1] - m.IV1[i - 1] - 3; }
    // The surface points and their closing points as the project file keeps
    // them.
    static std::vector<float> stored_surface(const LAYERMODEL& m) {
        const auto n = static_cast<std::size_t>(m.NTOPO);
        std::vector<float> v(m.XTOPO.begin(), m.XTOPO.begin() + n + 4);
        v.insert(v.end(), m.ZTOPO.begin(), m.ZTOPO.begin() + n + 4);
        v.insert(v.end(), m.XEAST.begin(), m.XEAST.begin() + n);
        v.insert(v.end(), m.YNORTH.begin(), m.YNORTH.begin() + n);
        return v;
    }
};

// Import and Append Topography moved the bodies' closing vertices by the
// surface change at the far ends of the surface, not at the boundaries'
// ends, and the two far below by a rise of thousands of metres: the first
// closing vertex no longer at the last boundary point's elevation, the last
// not at the first's. Each command that changes the surface leaves every
// invariant of the model, the boundaries moved with the ground by the
// imports only; the forward calculation runs on the result and the project
// saves and opens as it is.
TEST_F(SurfaceCommandsTest, CommandsThatChangeTheSurfaceKeepTheModelSound) {
    struct Case {
        const char* name;
        std::function<void()> run;
        float rise_first, rise_last;  // how far the boundaries rise at x = 0 and x = 200
    };
    const Case cases[] = {
        {"Import Topography reaching beyond the bodies",
         [this] { topography(kCmdImportTopography, "-50 20\n0 5\n100 8\n200 3\n260 -10\n"); }, 5.0f, 3.0f},
        {"Import Topography 3000 m higher", [this] { topography(kCmdImportTopography, "0 3000\r\n200 3000\r\n"); },
         3000.0f, 3000.0f},
        {"Import Topography of one point", [this] { topography(kCmdImportTopography, "100 12\n"); }, 12.0f, 12.0f},
        {"Append Topography beyond both ends", [this] { topography(kCmdAppendTopography, "-50 20\n260 -10\n"); },
         0.0f, 0.0f},
        {"Append Topography at the last boundary point", [this] { topography(kCmdAppendTopography, "202 6\n"); },
         0.0f, 0.0f},
        {"Edit > Topography", [] { edit_topography(kCmdTopography, "4"); }, 0.0f, 0.0f},
        {"Edit > Topography and Northing, Easting",
         [] { edit_topography(kCmdTopographyNorthingEasting, "-4", 41); }, 0.0f, 0.0f},
        {"Import Borehole Data", [this] { boreholes("20 1 3\n180 2 8\n"); }, 0.0f, 0.0f},
        {"Clear Topography", [] { clear_topography(); }, 0.0f, 0.0f},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_with_fit();
        const LAYERMODEL before = tv::layer_model;
        c.run();
        const LAYERMODEL& m = tv::layer_model;
        for (const ModelViolation& v : model_violations(m)) ADD_FAILURE() << v.invariant << ": " << v.what;
        for (int i = 1; i <= m.NBOD; ++i) {
            const int last = boundary_points(m, i) - 1;
            EXPECT_EQ(boundary_z(m, i, 0), boundary_z(before, i, 0) + c.rise_first) << "body " << i;
            EXPECT_EQ(boundary_z(m, i, last), boundary_z(before, i, last) + c.rise_last) << "body " << i;
        }
        if (m.NBOD > 0) {
            choose(kCmdForwardCalculation);
            EXPECT_EQ(calculated_shots(), pick_file.NSHOTS);
            EXPECT_GT(pick_file.RMSERR, 0.0f);
        }
        const LAYERMODEL held = m;
        const std::string saved = work + "/saved" + std::to_string(++number) + ".TVL";
        t::answer_file(saved);
        choose(kCmdSaveAs);
        t::answer_file(saved);
        choose(kCmdOpen);
        EXPECT_EQ(m.NBOD, held.NBOD);
        if (held.NBOD > 0) {
            EXPECT_TRUE(same_model(m, held));
        }
        EXPECT_EQ(stored_surface(m), stored_surface(held));
        close_program();
    }
}

// What each command leaves of the project's saved state and of the fit: a
// change marks the project changed, and one of the model's surface takes the
// synthetic times, their RMS and average misfit with it (the plot's and the
// status bar's). Import and Append Topography left the old fit on screen,
// the topography editors and Clear Topography its RMS, and an Append whose
// every point lies at a position taken marked the project changed, as did
// imports of what the project held already.
TEST_F(SurfaceCommandsTest, OnlyAChangeMarksTheProjectAndEndsTheFit) {
    const std::string level = [] {
        std::string text;
        for (int k = 0; k <= 40; ++k) text += std::to_string(5 * k) + " 0\r\n";
        return text;
    }();
    struct Case {
        const char* name;
        std::function<void()> run;
        bool changed;   // the project marked changed
        bool fit_goes;  // the model's fit out of date
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Import Topography of a new surface", [this] { topography(kCmdImportTopography, "0 2\n200 4\n"); }, true,
         true, {}},
        {"Import Topography of the surface held", [&] { topography(kCmdImportTopography, level); }, false, false, {}},
        {"Append Topography of a new point", [this] { topography(kCmdAppendTopography, "210 1\n"); }, true, true,
         {}},
        {"Append Topography of positions taken", [this] { topography(kCmdAppendTopography, "0 1\r\n100 2\r\n"); },
         false, false,
         {topography_taken_text(0) + "\n2 lines " + std::string(kTopoSamePosition) + " (the first is line 1)"}},
        {"Append Topography of no value", [this] { topography(kCmdAppendTopography, "Station Elevation\n"); },
         false, false, {std::string(kTopoNoValues)}},
        {"Edit > Topography", [] { edit_topography(kCmdTopography, "1.5"); }, true, true, {}},
        {"Edit > Topography and Northing, Easting", [] { edit_topography(kCmdTopographyNorthingEasting, "1.5"); },
         true, true, {}},
        {"Edit > Topography with nothing edited", [] { edit_topography(kCmdTopography, ""); }, false, false, {}},
        {"Clear Topography", [] { clear_topography(); }, true, true, {}},
        {"Import Borehole Data of other boreholes", [this] { boreholes("20 1 3\n180 2 8\n100 3 5\n"); }, true,
         false, {boreholes_taken_text(3, 2, false)}},
        {"Import Borehole Data of the boreholes held", [this] { boreholes("50 1 4\n150 2 9\n"); }, false, false,
         {boreholes_taken_text(2, 2, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_with_fit();
        const PICKFILE before = pick_file;
        const std::string rms_shown = t::status_texts(0)[2];
        ASSERT_NE(rms_shown.find(IFmtWriteF(before.RMSERR, 8, 2)), std::string::npos) << rms_shown;
        const std::size_t m0 = mark();
        c.run();
        EXPECT_EQ(messages_since(m0), c.messages);
        EXPECT_EQ(pick_file.LSAVED, !c.changed);
        if (c.fit_goes) {
            EXPECT_EQ(calculated_shots(), 0);
            EXPECT_EQ(pick_file.RMSERR, 0.0f);
            EXPECT_EQ(pick_file.AVGERR, 0.0f);
            EXPECT_EQ(t::status_texts(0)[2], std::string(kRmsPrefix) + IFmtWriteF(0.0f, 8, 2) + " ms");
        } else {
            EXPECT_EQ(calculated_shots(), before.NSHOTS);
            EXPECT_EQ(pick_file.RMSERR, before.RMSERR);
            EXPECT_EQ(pick_file.AVGERR, before.AVGERR);
            EXPECT_EQ(t::status_texts(0)[2], rms_shown);
        }
        close_program();
    }
}

}  // namespace
}  // namespace tv::test
