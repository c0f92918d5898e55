#pragma once
// A whole interpretation through the menus, from shot files to the model
// and the GRM results: the shot window's fixture with the run's picker
// parameters, layer table, layer edits, GRM entry, inversion view and model
// dialogs put back around each test, the main window's commands chosen as
// clicks, and File > Create Spread of a set of shot files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "formats/flat_files.h"
#include "model/inversion.h"
#include "model/layer_edits.h"
#include "model/model_dialogs.h"
#include "model/model_estimation.h"
#include "resources/command_ids.h"
#include "shell/calculate_commands.h"
#include "shotwindow/pick_params.h"
#include "tests/shell/interpretation_driver.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {

class InterpretationTest : public ShotWindowTest {
protected:
    // The run's values put back before the program starts (the start
    // installs the GRM entry, which reset_grm_entry would take away).
    void SetUp() override {
        reset_pick_parms();
        reset_layer_table();
        reset_layer_edits();
        reset_grm_entry();
        ShotWindowTest::SetUp();
    }
    void TearDown() override {
        tv::set_dialog_wait_hook(nullptr);
        reset_grm_entry();
        reset_inversion_view();
        reset_model_dialogs();
        reset_layer_table();
        reset_layer_edits();
        reset_pick_parms();
        ShotWindowTest::TearDown();
    }

    static void choose(int id) {
        ASSERT_TRUE(drive::settle());
        ASSERT_TRUE(tv::testing::click_menu_item(0, id)) << id;
        ASSERT_TRUE(drive::settle());
    }

    // File > Create Spread of copies of the five shots 2001.dat .. 2005.dat
    // of `folder`, made in the test's own folder (`data`): trace data in
    // metres, or in feet.
    void create_spread_of_copies(const std::filesystem::path& folder, bool feet = false) {
        namespace t = tv::testing;
        data = work + "/data";
        std::filesystem::create_directories(data);
        std::vector<std::string> files;
        for (int k = 1; k <= 5; ++k) {
            const std::string name = "200" + std::to_string(k) + ".dat";
            std::filesystem::copy_file(folder / name, data + "/" + name);
            files.push_back(data + "/" + name);
        }
        t::answer_dialog(kImportFormatDialog, 1, [feet] {
            t::click_button(kImportFormatDialog, 1209);
            t::click_button(kImportFormatDialog, feet ? kImportFeetButton : 1127);
        });
        t::answer_files(files);
        choose(kCmdCreateSpread);
        ASSERT_EQ(pick_file.NSHOTS, 5);
        ASSERT_TRUE(loop_state.LLOADED);
    }
};

}  // namespace tv::test
