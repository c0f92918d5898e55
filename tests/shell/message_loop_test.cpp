// The message loop: dispatch table, shortcut keys, commands a window does not offer, the
// toolbar's pop-ups beside the File menu, the faults of the context menus, close requests, field
// changes and resizes.

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "kit/resources.h"
#include "library/plotter.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/message_loop.h"
#include "tests/shell/program_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

using tv::testing::ModalRequest;

// The command groups as the program's menus describe them, written out here
// independently of the program's table.
struct GroupIds {
    CommandGroup group;
    std::vector<int> ids;
};
std::vector<GroupIds> expected_groups() {
    auto range = [](int first, int last, std::vector<int> more = {}) {
        for (int id = first; id <= last; ++id) more.push_back(id);
        return more;
    };
    return {
        {CommandGroup::Loop, {kCmdExit, kCmdNewFault, kCmdDeleteFault}},
        {CommandGroup::Labels, range(kCmdLabelVelocity, kCmdEditLabel, {kCmdDeleteLabels})},
        {CommandGroup::PointShotTrace,
         {kCmdFlatRefractionInterpretation, kCmdDisplayTraces, kCmdEditTravelTimes,
          kCmdEditLayerAssignments, kCmdMaskPoint, kCmdUnmaskPoint, kCmdMaskShot, kCmdUnmaskShot,
          kCmdDeletePoint, kCmdNextShot, kCmdPreviousShot, kCmdKillTrace, kCmdFlipTrace,
          kCmdShotDelayFromBreak, kCmdClose, 2, 5}},
        {CommandGroup::Picking,
         {kCmdSimplePick, kCmdHatherlyPick, kCmdBoxPick, kCmdWaveletPick, kCmdSelectWavelet,
          kCmdViewWavelet, kCmdDifferentiate, kCmdIntegrate, kCmdDetrend, kCmdRemoveDcLevel,
          kCmdBandpassFilter, kCmdRefractionFlatLayer, kCmdFlatAddLayer, kCmdFlatRemoveLayer,
          kCmdEnlargePickWindow, kCmdContractPickWindow, kCmdPickWindowGainUp,
          kCmdPickWindowGainDown, kCmdTrainSimplePicker}},
        {CommandGroup::PickExport, {kCmdExportShotPicksGrm}},
        {CommandGroup::Survey, {kCmdCreateSurvey, kCmdCreateModel, kCmdEditSurvey}},
        {CommandGroup::Calculate,
         range(
             kCmdDeleteALayer, kCmdResampleLayers,
             {kCmdEstimateModel, kCmdEstimateModelUsingBoreholes, kCmdEstimateModelForcingBoreholes,
              kCmdEstimateLayerAssignments, kCmdEstimateReciprocalTimes, kCmdForwardCalculation,
              kCmdInvertModel, kCmdGrmInterpretation, kCmdAddLayer, kCmdPopupDeleteLayer,
              kCmdPopupSplitLayer, kCmdAutocalculate})},
        {CommandGroup::Display,
         range(kCmdGrmInterpretedDepth, kCmdGrmInterpretedTimeDepth,
               range(kCmdLikeDifferences, kCmdAllDifferences,
                     {kCmdProperties, kCmdColors, kCmdAbout, kCmdHelpContents,
                      kCmdColorFillVelocity, kCmdShowStatistics, kCmdDrawRays, kCmdNoModelDisplay,
                      kCmdInvertedModel, kCmdAssignArrivals, kCmdLabels, kCmdErrorBars,
                      kCmdDrawBoreholes, kCmdDrawArcs, kCmdSplitWindow, kCmdMaskedShots,
                      kCmdColorCodeLayers, kCmdVelocityInsteadOfData}))},
        {CommandGroup::Project,
         {kCmdOpen, kCmdSave, kCmdSaveAs, kCmdTransferSynthetic, kCmdFindShotRecords,
          kCmdSaveTraces, kCmdCreateSpread, kCmdAppendData}},
        {CommandGroup::ImportExport,
         range(kCmdExportSeg2, kCmdExportAscii,
               {kCmdPrint, kCmdExportCgm, kCmdExportWmf, kCmdExportDxf, kCmdExportResultsScr,
                kCmdExportResultsXyz, kCmdExportSyntheticsFlat, kCmdExportDataFlat,
                kCmdExportSyntheticsGrm, kCmdExportDataGrm, kCmdExportTrimmedGrm,
                kCmdImportTopography, kCmdAppendTopography, kCmdImportBoreholes, kCmdExportData,
                kCmdImportData, kCmdSubtractShots})},
        {CommandGroup::Zoom,
         range(kCmdZoom, kCmdPanDown,
               range(kCmdGainTraceMax, kCmdTraceGainDown,
                     {kCmdPanLeft, kCmdLastZoom, kCmdFitToForwardModeling, kCmdMeasuredDataOnly,
                      kCmdNoDataDisplay, kCmdSlopeInterceptFits, kCmdPickWindow, kCmdOtherShots,
                      kCmdByTraceNumber, kCmdByPosition, kCmdZoomToBreaks,
                      kCmdAutoscaleVelocityColors}))},
        {CommandGroup::Edit,
         {kCmdClearTopography, kCmdTopography, kCmdTopographyNorthingEasting, kCmdLayerVelocities,
          kCmdShiftData, kCmdReversePolarities, kCmdRemoveTraces, kCmdFlipShot, kCmdShotHeader,
          kCmdGuidedPickParameters, kCmdPickParameters, kCmdShotHeaders, kCmdPickBreaks,
          kCmdShotRecords}},
    };
}

TEST(CommandDispatch, EveryIdentifierReachesItsGroupsHandler) {
    std::set<int> known;
    for (const GroupIds& g : expected_groups()) {
        for (int id : g.ids) {
            EXPECT_EQ(command_group(id), g.group) << id;
            EXPECT_TRUE(known.insert(id).second) << id << " listed twice";
        }
        EXPECT_EQ(command_ids(g.group).size(), g.ids.size());
    }
    // Nothing else has a handler: the shot window's OK (1), the Cancel of
    // the fault pop-up (kCmdFaultCancel) and every other number.
    for (int id = 0; id <= 40'300; ++id) {
        if (!known.count(id)) {
            EXPECT_EQ(command_group(id), CommandGroup::None) << id;
        }
    }
}

TEST(CommandDispatch, ShortcutKeysByWindow) {
    struct Case {
        WindowKind kind;
        int key;
        int command;
    };
    const Case cases[] = {
        {WindowKind::Main, '2', kCmdInvertedModel},
        {WindowKind::Main, 'A', kCmdDrawArcs},
        {WindowKind::Main, 'B', kCmdErrorBars},
        {WindowKind::Main, 'D', kCmdGrmInterpretedDepth},
        {WindowKind::Main, 'E', kCmdGrmInterpretedElevation},
        {WindowKind::Main, 'H', kCmdDrawBoreholes},
        {WindowKind::Main, 'R', kCmdDrawRays},
        {WindowKind::Main, 'T', kCmdGrmInterpretedTimeDepth},
        {WindowKind::Main, 'V', kCmdColorFillVelocity},
        {WindowKind::Split, 'V', kCmdColorFillVelocity},
        {WindowKind::Split, '2', kCmdInvertedModel},
        {WindowKind::Main, 'O', 0},
        {WindowKind::Main, 'W', 0},
        {WindowKind::Main, 'N', 0},
        {WindowKind::Main, 'v', 0},
        {WindowKind::ShotRecord, 'O', kCmdOtherShots},
        {WindowKind::ShotRecord, 'W', kCmdPickWindow},
        {WindowKind::Pick, 'W', kCmdPickWindow},
        {WindowKind::ShotRecord, 'V', 0},
        {WindowKind::Refraction, 'V', 0},
        {WindowKind::Other, 'O', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcut_command(c.kind, c.key), c.command) << static_cast<char>(c.key);
}

class LoopTest : public ProgramTest {
protected:
    std::string project;
    void start_loaded() {
        project = write_full_project(work, "line.TVL");
        ASSERT_EQ(start_program_with(project), 0);
        ASSERT_TRUE(loop_state.LLOADED);
    }
    void TearDown() override {
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        ProgramTest::TearDown();
    }
};

TEST_F(LoopTest, ACommandTheWindowDoesNotOfferChangesNothing) {
    start_loaded();
    const int before_checked = tv::testing::menu_item_state(0, kCmdColorFillVelocity).checked;
    const DISPLAYFLAGS flags = display_flags;
    ASSERT_TRUE(settle());
    tv::testing::start_journal(0);
    const std::size_t asked = tv::testing::modal_log().size();
    // Train Simple Picker belongs to the shot window: from the main window
    // its group has nothing to run, and says nothing.
    EXPECT_TRUE(command(kCmdTrainSimplePicker));
    EXPECT_EQ(tv::testing::modal_log().size(), asked);
    EXPECT_TRUE(tv::testing::journal(0).empty());
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(tv::testing::menu_item_state(0, kCmdColorFillVelocity).checked, before_checked);
    EXPECT_EQ(display_flags.IDataDisplay, flags.IDataDisplay);
    tv::testing::stop_journal(0);
}

// The identifiers of a pop-up of the main menu's File menu ("Export", ...), as
// the resource file lists them.
std::vector<int> file_submenu_items(std::string_view title) {
    std::vector<int> ids;
    const auto& menus = tv::kit::resources().menus;
    const auto main = menus.find(30001);
    if (main == menus.end()) return ids;
    for (const tv::kit::MenuEntry& top : main->second.entries) {
        if (top.text != "&File") continue;
        for (const tv::kit::MenuEntry& e : top.entries)
            if (e.kind == tv::kit::MenuEntry::Kind::Popup && e.text == title)
                for (const tv::kit::MenuEntry& item : e.entries)
                    if (item.kind == tv::kit::MenuEntry::Kind::Item) ids.push_back(item.id);
    }
    return ids;
}

// The toolbar's Export Data and Import data... open pop-ups that repeat the
// File menu's Export and Import entries (resources/main_menu.res holds both
// lists): each pop-up shows its items in order, each of them is in the main
// menu too, and every item of the File menu's pop-up is on it but the pick
// export of shot files, which only File > Export offers.
TEST_F(LoopTest, ToolbarPopupsOfferTheFileMenusExportsAndImports) {
    start_loaded();
    ASSERT_TRUE(settle());
    struct Popup {
        int button, menu;
        std::string_view file_popup;
        std::vector<int> items, file_menu_only;
    };
    const Popup popups[] = {
        {kCmdExportData,
         30003,
         "Export",
         {kCmdExportCgm, kCmdExportWmf, kCmdExportDxf, kCmdExportDataGrm, kCmdExportSyntheticsGrm,
          kCmdExportDataFlat, kCmdExportSyntheticsFlat, kCmdExportResultsXyz, kCmdExportResultsScr,
          kCmdExportTrimmedGrm},
         {kCmdExportShotPicksGrm}},
        {kCmdImportData,
         30015,
         "Import",
         {kCmdCreateSpread, kCmdAppendData, kCmdImportTopography, kCmdAppendTopography,
          kCmdImportBoreholes},
         {}},
    };
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.file_popup);
        ASSERT_TRUE(tv::testing::click_toolbar_button(0, p.button));
        ASSERT_TRUE(settle());
        const tv::testing::FloatingMenu shown = tv::testing::floating_menu();
        ASSERT_TRUE(shown.open);
        EXPECT_EQ(shown.menu, p.menu);
        EXPECT_EQ(shown.items, p.items);
        tv::testing::dismiss_floating_menu();
        ASSERT_TRUE(settle());
        for (int id : shown.items) EXPECT_TRUE(tv::testing::menu_item_state(0, id).present) << id;
        const std::vector<int> file_items = file_submenu_items(p.file_popup);
        ASSERT_FALSE(file_items.empty());
        for (int id : file_items) {
            const bool on_popup = std::find(shown.items.begin(), shown.items.end(), id) != shown.items.end();
            const bool file_only =
                std::find(p.file_menu_only.begin(), p.file_menu_only.end(), id) != p.file_menu_only.end();
            EXPECT_NE(on_popup, file_only) << id;
        }
    }
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(LoopTest, ShortcutLetterActsAsItsMenuCommand) {
    start_loaded();
    // What the menu command does...
    const bool lcfill = display_flags.LCFill;
    const std::size_t m0 = tv::testing::modal_log().size();
    EXPECT_TRUE(command(kCmdColorFillVelocity));
    const std::size_t by_menu = tv::testing::modal_log().size() - m0;
    const bool after_menu = display_flags.LCFill;
    EXPECT_NE(after_menu, lcfill);
    // ...the lower-case letter in the main window does the same.
    display_flags.LCFill = lcfill;
    EXPECT_TRUE(serve(MSG_KEY_DOWN, 0, 'v'));
    EXPECT_EQ(tv::testing::modal_log().size() - m0, 2 * by_menu);
    EXPECT_EQ(display_flags.LCFill, after_menu);
}

TEST_F(LoopTest, KeyOutsideTheShortcutTableDoesNothing) {
    start_loaded();
    const DISPLAYFLAGS flags = display_flags;
    ASSERT_TRUE(settle());
    tv::testing::start_journal(0);
    for (int key : {int{'q'}, int{'Q'}, int{'N'}, int{'7'}, int{' '}, KEY_UP, KEY_PAGE_DOWN})
        EXPECT_TRUE(serve(MSG_KEY_DOWN, 0, key));
    EXPECT_TRUE(tv::testing::modal_log().empty());
    EXPECT_TRUE(tv::testing::journal(0).empty());
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(display_flags.LCFill, flags.LCFill);
    EXPECT_EQ(display_flags.IModelDisplay, flags.IModelDisplay);
    tv::testing::stop_journal(0);
}

TEST_F(LoopTest, NewFaultIsSortedInAndMarksTheProjectChanged) {
    start_loaded();
    ASSERT_EQ(tv::layer_model.NFAULTS, 3);
    loop_state.model_x = 20.0f;
    EXPECT_TRUE(command(kCmdNewFault));
    ASSERT_EQ(tv::layer_model.NFAULTS, 4);
    EXPECT_EQ(std::vector<float>(tv::layer_model.FAULTPOS.begin(), tv::layer_model.FAULTPOS.begin() + 4),
              (std::vector<float>{12.5f, 20.0f, 30.0f, 31.0f}));
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_FALSE(loop_state.fault_drag);
}

TEST_F(LoopTest, NewFaultThatCannotGrowLeavesTheModelAsItWas) {
    start_loaded();
    // A full list, so the new fault needs more room.
    tv::layer_model.FAULTPOS.resize(static_cast<std::size_t>(tv::layer_model.NFAULTS));
    tv::layer_model.FAULTPOS.shrink_to_fit();
    tv::layer_model.MAXFAULTS = tv::layer_model.NFAULTS;
    const std::vector<float> before = tv::layer_model.FAULTPOS;
    loop_state.model_x = 20.0f;
    tv::testing::answer_message_box(MB_RESULT_OK);
    {
        FailAllocation fail(1, (before.size() + 10) * sizeof(float));
        new_fault();
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(last_message_text(), std::string(kGrowFaultsFailed));
    EXPECT_EQ(tv::layer_model.NFAULTS, 3);
    EXPECT_EQ(tv::layer_model.MAXFAULTS, 3);
    EXPECT_EQ(tv::layer_model.FAULTPOS, before);
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(LoopTest, DeleteFaultRemovesTheChosenFaultAndNothingWithoutOne) {
    start_loaded();
    ASSERT_EQ(tv::layer_model.NFAULTS, 3);
    const std::vector<float> before(tv::layer_model.FAULTPOS.begin(), tv::layer_model.FAULTPOS.begin() + 3);
    // No valid chosen fault: no change, no changed flag, no redraw.
    for (int chosen : {0, -1, 4}) {
        SCOPED_TRACE(chosen);
        ASSERT_TRUE(settle());
        pick_file.LSAVED = true;
        loop_state.chosen_fault = chosen;
        tv::testing::start_journal(0);
        EXPECT_TRUE(command(kCmdDeleteFault));
        tv::testing::stop_journal(0);
        EXPECT_EQ(tv::layer_model.NFAULTS, 3);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), tv::layer_model.FAULTPOS.begin()));
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_TRUE(tv::testing::journal(0).empty());
        EXPECT_EQ(loop_state.chosen_fault, 0);
    }
    loop_state.chosen_fault = 2;
    tv::testing::start_journal(0);
    EXPECT_TRUE(command(kCmdDeleteFault));
    tv::testing::stop_journal(0);
    ASSERT_EQ(tv::layer_model.NFAULTS, 2);
    EXPECT_FLOAT_EQ(tv::layer_model.FAULTPOS[0], 12.5f);
    EXPECT_FLOAT_EQ(tv::layer_model.FAULTPOS[1], 31.0f);
    EXPECT_EQ(loop_state.chosen_fault, 0);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_FALSE(tv::testing::journal(0).empty());
}

TEST_F(LoopTest, CloseRequestInAssignModeEndsTheModeNotTheProgram) {
    start_loaded();
    loop_state.LASSIGN = true;
    loop_state.saved_layers = true;
    loop_state.saved_data_display = 5;
    display_flags.LAYERS = false;
    display_flags.IDataDisplay = 3;
    WindowSelect(0);
    WMenu(kAssignMenu);
    WMenuToolbar(kAssignToolbar);
    EXPECT_TRUE(serve(MSG_CLOSE_REQUEST, 0));
    EXPECT_FALSE(loop_state.LASSIGN);
    EXPECT_TRUE(display_flags.LAYERS);
    EXPECT_EQ(display_flags.IDataDisplay, 5);
    EXPECT_EQ(tv::testing::window_menu(0), kMainMenu);
    EXPECT_EQ(tv::testing::window_toolbar(0), kMainToolbar);
    EXPECT_TRUE(tv::testing::menu_item_state(0, kCmdColorCodeLayers).checked);
    EXPECT_TRUE(tv::testing::menu_item_state(0, kCmdSlopeInterceptFits).checked);
    EXPECT_TRUE(tv::testing::window_open(0));
}

TEST_F(LoopTest, FieldChangeDuringAZoomBoxErasesItAndCancelsTheZoom) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    WindowSelect(0);
    PLOTXY(1.0f, 0.0f, 1);  // the plot page the box is drawn on
    const std::vector<int> clean = tv::testing::surface_pixels(0);
    loop_state.press = {};
    loop_state.press.window = 0;
    loop_state.press.down_x = 1000;
    loop_state.press.down_y = 2000;
    loop_state.press.x = 6000;
    loop_state.press.y = 7000;
    SET_COL(kRubberBandColour);
    RUBBERBOX(1000, 2000, 6000, 7000);
    SET_COL(0);  // whatever drew since, the box is erased in its own colour
    loop_state.LZOOMBOX = true;
    ASSERT_NE(tv::testing::surface_pixels(0), clean);
    GUIMESSAGE msg;
    msg.win = 118;
    msg.value1 = 1062;
    msg.value2 = 1;
    EXPECT_TRUE(handle_message(MSG_FIELD_CHANGED, msg));
    EXPECT_FALSE(loop_state.LZOOMBOX);
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
    // Without a box a field change draws nothing.
    EXPECT_TRUE(handle_message(MSG_FIELD_CHANGED, msg));
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
}

TEST_F(LoopTest, MenuCommandEndsTheScreenModesWithoutErasing) {
    ASSERT_EQ(start_program_with(""), 0);
    loop_state.LZOOMBOX = true;
    loop_state.LRUBBERLINE = true;
    loop_state.button = 1;
    loop_state.fault_drag = true;
    loop_state.fit_line_drag = true;
    EXPECT_TRUE(command(kCmdFaultCancel));  // matches no handler
    EXPECT_FALSE(loop_state.LZOOMBOX);
    EXPECT_FALSE(loop_state.LRUBBERLINE);
    EXPECT_EQ(loop_state.button, 0);
    EXPECT_FALSE(loop_state.fault_drag);
    EXPECT_FALSE(loop_state.fit_line_drag);
    EXPECT_TRUE(tv::testing::modal_log().empty());
}

TEST_F(LoopTest, ResizeStoresTheMainGeometryOnlyInTheNormalState) {
    ASSERT_EQ(start_program_with(""), 0);
    WindowSelect(0);
    WindowSetPlacement(640, 480, 30, 20, 1);
    GEOM_WINDOW = {1, 2, 3, 4, 1};
    EXPECT_TRUE(serve(MSG_RESIZE, 0));
    EXPECT_EQ(GEOM_WINDOW.W, 640);
    EXPECT_EQ(GEOM_WINDOW.H, 480);
    EXPECT_EQ(GEOM_WINDOW.State, 1);

    tv::testing::set_window_state(0, 2);
    GEOM_WINDOW = {1, 2, 3, 4, 1};
    EXPECT_TRUE(serve(MSG_RESIZE, 0));
    EXPECT_EQ(GEOM_WINDOW.State, 2);
    EXPECT_EQ(GEOM_WINDOW.W, 3);
    EXPECT_EQ(GEOM_WINDOW.H, 4);
    EXPECT_EQ(tv::testing::status_widths(0), (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
}

}  // namespace
}  // namespace tv::test
