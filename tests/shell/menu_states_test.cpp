// The menu and toolbar states: one table of switch and flag combinations
// against what the main window's menu and toolbar show, the window each
// setter leaves current, and the trimmed-export flag.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/menu_states.h"
#include "resources/command_ids.h"
#include "shell/menu_states.h"
#include "shell/program.h"

namespace {
namespace t = tv::testing;

constexpr int kShotTestMenu = 906;  // a shot-window menu of the test resources

// The nine commands that need data, and the four layer tools.
const std::vector<int> kNeedData{
    tv::kCmdPrint,      tv::kCmdImportData,     tv::kCmdExportData, tv::kCmdSaveAs,
    tv::kCmdSave,       tv::kCmdAssignArrivals, tv::kCmdPickBreaks, tv::kCmdLayerVelocities,
    tv::kCmdCreateModel};
const std::vector<int> kLayerTools{tv::kCmdAddLayer, tv::kCmdDeleteALayer, tv::kCmdSplitLayer,
                                   tv::kCmdResampleLayers};
const std::vector<int> kChecks{
    tv::kCmdDrawRays, tv::kCmdShowStatistics,  tv::kCmdMaskedShots,  tv::kCmdSplitWindow,
    tv::kCmdDrawArcs, tv::kCmdDrawBoreholes,   tv::kCmdErrorBars,    tv::kCmdLabels,
    tv::kCmdZoom,     tv::kCmdColorCodeLayers, tv::kCmdAutocalculate};
const std::vector<int> kDataGroup{tv::kCmdNoDataDisplay, tv::kCmdMeasuredDataOnly,
                                  tv::kCmdFitToForwardModeling, tv::kCmdSlopeInterceptFits,
                                  tv::kCmdVelocityInsteadOfData};
const std::vector<int> kModelGroup{tv::kCmdNoModelDisplay, tv::kCmdInvertedModel,
                                   tv::kCmdGrmInterpretedTimeDepth, tv::kCmdGrmInterpretedDepth,
                                   tv::kCmdGrmInterpretedElevation};
const std::vector<int> kDiffGroup{tv::kCmdLikeDifferences, tv::kCmdOpposingDifferences,
                                  tv::kCmdInteriorDifferences, tv::kCmdAllDifferences};

class MenuStates : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_loop_state();
        tv::layer_model = LAYERMODEL{};
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, tv::kMainMenu, "Main");
        WMenuToolbar(tv::kMainToolbar);
    }
    void TearDown() override {
        WindowClose();
        tv::reset_display_records();
        tv::reset_loop_state();
        tv::layer_model = LAYERMODEL{};
    }
    // Opens a child window with a menu; it becomes current.
    static int open_child(int menu, const char* title) {
        int n = -1;
        WindowOpenChild(n, WIN_FLAGS_CHILD, -1, -1, 300, 200, title, menu);
        EXPECT_GT(n, 0);
        return n;
    }
};

// The ids of `group` that the window shows checked.
std::vector<int> checked_of(int window, const std::vector<int>& group) {
    std::vector<int> out;
    for (int id : group)
        if (t::menu_item_state(window, id).checked) out.push_back(id);
    return out;
}
std::vector<int> enabled_of(int window, const std::vector<int>& group) {
    std::vector<int> out;
    for (int id : group) {
        const t::MenuItemState m = t::menu_item_state(window, id);
        const t::MenuItemState b = t::toolbar_button_state(window, id);
        // An item present in the menu or on the toolbar; both agree.
        if (m.present && b.present) {
            EXPECT_EQ(m.enabled, b.enabled) << id;
        }
        if ((m.present && m.enabled) || (!m.present && b.present && b.enabled)) out.push_back(id);
    }
    return out;
}

TEST_F(MenuStates, MainWindowTable) {
    struct Case {
        const char* name;
        std::function<void()> set;  // flags for the call (a first call may come before)
        std::vector<int> enabled_data, enabled_tools;
        bool trimmed;
        std::vector<int> checks, data, model, diff;
    };
    auto& f = display_flags;
    auto& loop = tv::loop_state;
    const std::vector<int> none;
    const Case cases[] = {
        {"start values, nothing loaded",
         [] {},
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"loaded, a model without bodies",
         [&] { loop.LLOADED = true; },
         kNeedData,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"loaded with bodies",
         [&] {
             loop.LLOADED = true;
             tv::layer_model.NBOD = 2;
         },
         kNeedData,
         kLayerTools,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"bodies without data",
         [&] { tv::layer_model.NBOD = 2; },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"trimmed export allowed",
         [&] {
             loop.LLOADED = true;
             loop.LTRIMOK = true;
         },
         kNeedData,
         none,
         true,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"every switch on",
         [&] {
             f.LRAYS = f.LSTATS = f.LViewMask = f.LSplitWindow = f.LARCS = f.BOREH = true;
             f.LEBars = f.LVLabels = f.LZOOM = f.LAYERS = f.LAUTOCALC = f.LCFill = true;
             loop.LASSIGN = true;
         },
         none,
         none,
         false,
         {tv::kCmdDrawRays, tv::kCmdShowStatistics, tv::kCmdMaskedShots, tv::kCmdSplitWindow,
          tv::kCmdDrawArcs, tv::kCmdDrawBoreholes, tv::kCmdErrorBars, tv::kCmdLabels, tv::kCmdZoom,
          tv::kCmdColorCodeLayers, tv::kCmdAutocalculate, tv::kCmdColorFillVelocity,
          tv::kCmdAssignArrivals},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"every switch off",
         [&] { f.LSTATS = f.LCFill = false; },
         none,
         none,
         false,
         {},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"slope/intercept fits, then measured only",
         [&] {
             f.IDataDisplay = 5;
             SETMENUSTATES();
             f.IDataDisplay = 3;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdMeasuredDataOnly},
         {tv::kCmdInvertedModel},
         {tv::kCmdLikeDifferences}},
        {"display 2 leaves both groups unchecked",
         [&] {
             SETMENUSTATES();
             f.IDataDisplay = 2;
             f.IModelDisplay = 2;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {},
         {},
         {tv::kCmdLikeDifferences}},
        {"no data, no model",
         [&] {
             f.IDataDisplay = 1;
             f.IModelDisplay = 1;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdNoDataDisplay},
         {tv::kCmdNoModelDisplay},
         {tv::kCmdLikeDifferences}},
        {"below 1 and above 6",
         [&] {
             f.IDataDisplay = 0;
             f.IModelDisplay = 9;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdNoDataDisplay},
         {tv::kCmdGrmInterpretedElevation},
         {tv::kCmdLikeDifferences}},
        {"velocity instead of data, GRM time-depth",
         [&] {
             f.IDataDisplay = 6;
             f.IModelDisplay = 4;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdVelocityInsteadOfData},
         {tv::kCmdGrmInterpretedTimeDepth},
         {tv::kCmdLikeDifferences}},
        {"GRM depth, opposing differences",
         [&] {
             f.IModelDisplay = 5;
             f.IDiffDisplay = 2;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdGrmInterpretedDepth},
         {tv::kCmdOpposingDifferences}},
        {"GRM elevation, interior differences",
         [&] {
             f.IModelDisplay = 6;
             f.IDiffDisplay = 3;
         },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdGrmInterpretedElevation},
         {tv::kCmdInteriorDifferences}},
        {"differences 0",
         [&] { f.IDiffDisplay = 0; },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdAllDifferences}},
        {"differences 7",
         [&] { f.IDiffDisplay = 7; },
         none,
         none,
         false,
         {tv::kCmdShowStatistics, tv::kCmdColorFillVelocity},
         {tv::kCmdFitToForwardModeling},
         {tv::kCmdInvertedModel},
         {tv::kCmdAllDifferences}},
    };
    std::vector<int> all_checks = kChecks;
    all_checks.push_back(tv::kCmdColorFillVelocity);
    all_checks.push_back(tv::kCmdAssignArrivals);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        SETMENUSTATES();
        EXPECT_EQ(WInfoWindow(10), 0);
        EXPECT_EQ(enabled_of(0, kNeedData), c.enabled_data);
        EXPECT_EQ(enabled_of(0, kLayerTools), c.enabled_tools);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdExportTrimmedGrm).enabled, c.trimmed);
        EXPECT_EQ(checked_of(0, all_checks), c.checks);
        EXPECT_EQ(checked_of(0, kDataGroup), c.data);
        EXPECT_EQ(checked_of(0, kModelGroup), c.model);
        EXPECT_EQ(checked_of(0, kDiffGroup), c.diff);
        // The toolbar's Zoom button shows the item's check.
        EXPECT_EQ(t::toolbar_button_state(0, tv::kCmdZoom).checked, display_flags.LZOOM);
        TearDown();
    }
}

// Step by step from a loaded project back to none: the enabled list follows
// the flag at the next call.
TEST_F(MenuStates, LoadingEnablesAtTheNextCall) {
    SETMENUSTATES();
    EXPECT_TRUE(enabled_of(0, kNeedData).empty());
    tv::loop_state.LLOADED = true;
    EXPECT_TRUE(enabled_of(0, kNeedData).empty());
    SETMENUSTATES();
    EXPECT_EQ(enabled_of(0, kNeedData), kNeedData);
    tv::loop_state.LLOADED = false;
    SETMENUSTATES();
    EXPECT_TRUE(enabled_of(0, kNeedData).empty());
}

TEST_F(MenuStates, EndsWithTheShotWindowWhenItIsOpen) {
    const int shot = open_child(kShotTestMenu, "Shot");
    display_flags.LZOOM = true;
    // Closed (not known as open): the main window ends current.
    SETMENUSTATES();
    EXPECT_EQ(WInfoWindow(10), 0);
    EXPECT_FALSE(t::menu_item_state(shot, tv::kCmdZoom).checked);
    child_windows.IWINSHOT = shot;
    for (auto routine : {SETMENUSTATES, SETASSIGNMENUSTATES}) {
        WindowSelect(0);
        WMenuSetState(tv::kCmdZoom, 2, 0);
        WindowSelect(shot);
        WMenuSetState(tv::kCmdZoom, 2, 0);
        routine();
        EXPECT_EQ(WInfoWindow(10), shot);
        EXPECT_TRUE(t::menu_item_state(shot, tv::kCmdZoom).checked);
        EXPECT_TRUE(t::menu_item_state(0, tv::kCmdZoom).checked);
    }
}

TEST_F(MenuStates, AssignModeSetsItsOwnItemsOnly) {
    auto& f = display_flags;
    WMenuSetState(tv::kCmdDrawRays, 2, 1);  // Draw Rays checked from before
    WMenuSetState(tv::kCmdPrint, 1, 0);     // Print greyed from before
    f.LZOOM = true;
    f.LSplitWindow = true;
    f.IDataDisplay = 3;
    f.IDiffDisplay = 3;
    f.IModelDisplay = 1;
    SETASSIGNMENUSTATES();
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdZoom).checked);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdSplitWindow).checked);
    EXPECT_EQ(checked_of(0, kDataGroup), std::vector<int>{tv::kCmdMeasuredDataOnly});
    EXPECT_EQ(checked_of(0, kDiffGroup), std::vector<int>{tv::kCmdInteriorDifferences});
    EXPECT_EQ(checked_of(0, kModelGroup), std::vector<int>{}) << "the model group is not touched";
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdDrawRays).checked);
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdPrint).enabled);
}

// The GRM window's setter works on the current window and leaves it current,
// also when the shot-record window is open.
TEST_F(MenuStates, GrmSetterRestoresTheWindowCurrentOnEntry) {
    auto& f = display_flags;
    const int shot = open_child(kShotTestMenu, "Shot");
    child_windows.IWINSHOT = shot;
    const int grm = open_child(tv::kMainMenu, "GRM");
    f.LZOOM = f.LAYERS = f.LARCS = f.LEBars = f.LSplitWindow = true;
    f.LCFill = true;
    WindowSelect(grm);
    SETMENUSTATESGRM();
    EXPECT_EQ(WInfoWindow(10), grm);
    EXPECT_EQ(
        checked_of(grm, {tv::kCmdZoom, tv::kCmdColorCodeLayers, tv::kCmdDrawArcs, tv::kCmdErrorBars,
                         tv::kCmdSplitWindow, tv::kCmdColorFillVelocity, tv::kCmdDrawRays}),
        (std::vector<int>{tv::kCmdZoom, tv::kCmdColorCodeLayers, tv::kCmdDrawArcs,
                          tv::kCmdErrorBars, tv::kCmdSplitWindow, tv::kCmdColorFillVelocity}));
    EXPECT_TRUE(t::menu_item_state(shot, tv::kCmdZoom).checked);
    EXPECT_EQ(checked_of(0, {tv::kCmdZoom, tv::kCmdColorCodeLayers}), std::vector<int>{})
        << "the main window is not touched";

    f.LAYERS = f.LARCS = false;
    child_windows.IWINSHOT = -1;
    SETMENUSTATESGRM();
    EXPECT_EQ(WInfoWindow(10), grm);
    EXPECT_EQ(checked_of(grm, {tv::kCmdColorCodeLayers, tv::kCmdDrawArcs}), std::vector<int>{});
}

TEST_F(MenuStates, ShotWindowStates) {
    auto& f = display_flags;
    // Closed: nothing is set, the main window stays current.
    f.LZOOM = true;
    SETSHOTMENUSTATES();
    EXPECT_EQ(WInfoWindow(10), 0);
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdZoom).checked);

    const int shot = open_child(kShotTestMenu, "Shot");
    child_windows.IWINSHOT = shot;
    struct Case {
        bool zoom, pick;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        f.LZOOM = c.zoom;
        f.LPickWin = c.pick;
        WindowSelect(0);
        SETSHOTMENUSTATES();
        EXPECT_EQ(WInfoWindow(10), shot);
        EXPECT_EQ(t::menu_item_state(shot, tv::kCmdZoom).checked, c.zoom);
        EXPECT_EQ(t::menu_item_state(shot, tv::kCmdPickWindow).checked, c.pick);
        // Export to ASCII is offered in every state.
        EXPECT_TRUE(t::menu_item_state(shot, tv::kCmdExportAscii).present);
        EXPECT_TRUE(t::menu_item_state(shot, tv::kCmdExportAscii).enabled);
    }
}

TEST_F(MenuStates, SingleSettersActOnTheCurrentWindow) {
    const int shot = open_child(kShotTestMenu, "Shot");
    struct Case {
        void (*routine)(bool);
        bool on;
        int id, option;
    };
    const Case cases[] = {
        {SETZOOMSTATE, true, tv::kCmdZoom, 2},     {SETZOOMSTATE, false, tv::kCmdZoom, 2},
        {SETFILESTATE, true, tv::kCmdZoom, 2},     {SETFILESTATE, false, tv::kCmdZoom, 2},
        {SETPANSTATE, false, tv::kCmdPanRight, 1}, {SETPANSTATE, true, tv::kCmdPanRight, 1},
        {SETPANSTATE, false, tv::kCmdPanLeft, 1},  {SETPANSTATE, true, tv::kCmdPanLeft, 1},
    };
    for (int window : {0, shot}) {
        for (const Case& c : cases) {
            WindowSelect(window);
            c.routine(c.on);
            EXPECT_EQ(WInfoWindow(10), window);
            const t::MenuItemState s = t::menu_item_state(window, c.id);
            EXPECT_EQ(c.option == 2 ? s.checked : s.enabled, c.on) << window << " " << c.id;
        }
    }
    // Pan greys both directions at once, and only in the current window.
    WindowSelect(shot);
    SETPANSTATE(false);
    EXPECT_FALSE(t::menu_item_state(shot, tv::kCmdPanRight).enabled);
    EXPECT_FALSE(t::menu_item_state(shot, tv::kCmdPanLeft).enabled);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdPanRight).enabled);
}

TEST(TrimmedExport, NeedsDataAndMoreShotsThanThreeQuartersOfTheGeophones) {
    struct Case {
        bool loaded;
        int shots, geophones;
        bool allowed;
    };
    const Case cases[] = {
        {true, 60, 60, true},   {true, 60, 100, false}, {true, 50, 50, false}, {true, 50, 40, false},
        {true, 60, 50, false},  {true, 51, 51, true},   {true, 60, 80, false}, {true, 61, 80, true},
        {false, 60, 60, false},
        // 0.75 * 70 = 52.5 rounds half away from zero to 53.
        {true, 53, 70, false},  {true, 54, 70, true},
    };
    for (const Case& c : cases) {
        PICKFILE pf;
        pf.NSHOTS = c.shots;
        pf.NGEOMAX = c.geophones;
        EXPECT_EQ(tv::trimmed_export_allowed(c.loaded, pf), c.allowed)
            << c.loaded << " " << c.shots << "/" << c.geophones;
    }
}

}  // namespace
