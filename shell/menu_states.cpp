#include "shell/menu_states.h"

#include <array>
#include <cmath>
#include <utility>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "storage/pick_file.h"

namespace {

constexpr int kEnabled = 1;
constexpr int kChecked = 2;

void check(int id, bool on) { WMenuSetState(id, kChecked, on ? 1 : 0); }
void enable(int id, bool on) { WMenuSetState(id, kEnabled, on ? 1 : 0); }

// Commands the data-loaded flag enables: Print, the import and export
// pop-up buttons, Save As, Save, Assign Arrivals, Pick Breaks, Layer
// Velocities, Create Model.
constexpr std::array kNeedData{
    tv::kCmdPrint,      tv::kCmdImportData,     tv::kCmdExportData, tv::kCmdSaveAs,
    tv::kCmdSave,       tv::kCmdAssignArrivals, tv::kCmdPickBreaks, tv::kCmdLayerVelocities,
    tv::kCmdCreateModel};
// The layer tools, which also need a model with bodies: Add Layer, Delete a
// Layer, Split Layer, Resample Layers.
constexpr std::array kNeedBodies{tv::kCmdAddLayer, tv::kCmdDeleteALayer, tv::kCmdSplitLayer,
                                 tv::kCmdResampleLayers};

// The data-display group, by IDataDisplay 1, 3, 4, 5, 6 (2 checks none).
constexpr std::array kDataGroup{tv::kCmdNoDataDisplay, tv::kCmdMeasuredDataOnly,
                                tv::kCmdFitToForwardModeling, tv::kCmdSlopeInterceptFits,
                                tv::kCmdVelocityInsteadOfData};
// The model-display group, by IModelDisplay 1, 3, 4, 5, 6 (2 checks none).
constexpr std::array kModelGroup{tv::kCmdNoModelDisplay, tv::kCmdInvertedModel,
                                 tv::kCmdGrmInterpretedTimeDepth, tv::kCmdGrmInterpretedDepth,
                                 tv::kCmdGrmInterpretedElevation};
// The differences group, by IDiffDisplay 1, 2, 3, anything else.
constexpr std::array kDiffGroup{tv::kCmdLikeDifferences, tv::kCmdOpposingDifferences,
                                tv::kCmdInteriorDifferences, tv::kCmdAllDifferences};

// Unchecks a five-item group and checks the one the display value selects:
// 1 or less the first, 2 none, 3 .. 5 the second to fourth, 6 or more the
// fifth.
void radio_group(const std::array<int, 5>& group, int value) {
    for (int id : group) check(id, false);
    if (value == 2) return;
    const int k = value <= 1 ? 0 : value >= 6 ? 4 : value - 2;
    check(group[static_cast<std::size_t>(k)], true);
}

void differences_group(int value) {
    const int k = value >= 1 && value <= 3 ? value - 1 : 3;
    for (std::size_t i = 0; i < kDiffGroup.size(); ++i) check(kDiffGroup[i], static_cast<int>(i) == k);
}

// With the shot-record window open: select it and check its Zoom.
void end_with_shot_window() {
    if (!tv::window_open(child_windows.IWINSHOT)) return;
    WindowSelect(child_windows.IWINSHOT);
    check(tv::kCmdZoom, display_flags.LZOOM);
}

}  // namespace

namespace tv {

bool trimmed_export_allowed(bool loaded, const PICKFILE& pf) {
    if (!loaded || pf.NSHOTS <= 50 || pf.NGEOMAX <= 50) return false;
    // NINT: halves away from zero; 0.75 NGEOMAX is never negative here.
    const long long three_quarters = std::llround(0.75 * static_cast<double>(pf.NGEOMAX));
    return three_quarters < pf.NSHOTS;
}

}  // namespace tv

void SETMENUSTATES() {
    const DISPLAYFLAGS& f = display_flags;
    const tv::LoopState& loop = tv::loop_state;
    WindowSelect(0);
    const std::pair<int, bool> checks[] = {
        {tv::kCmdDrawRays, f.LRAYS},
        {tv::kCmdShowStatistics, f.LSTATS},
        {tv::kCmdMaskedShots, f.LViewMask},
        {tv::kCmdSplitWindow, f.LSplitWindow},
        {tv::kCmdDrawArcs, f.LARCS},
        {tv::kCmdDrawBoreholes, f.BOREH},
        {tv::kCmdErrorBars, f.LEBars},
        {tv::kCmdLabels, f.LVLabels},
        {tv::kCmdZoom, f.LZOOM},
        {tv::kCmdColorCodeLayers, f.LAYERS},
        {tv::kCmdAutocalculate, f.LAUTOCALC},
    };
    for (const auto& [id, on] : checks) check(id, on);
    enable(tv::kCmdExportTrimmedGrm, loop.LTRIMOK);
    for (int id : kNeedData) enable(id, loop.LLOADED);
    const bool bodies = loop.LLOADED && tv::layer_model.NBOD >= 1;
    for (int id : kNeedBodies) enable(id, bodies);
    radio_group(kDataGroup, f.IDataDisplay);
    radio_group(kModelGroup, f.IModelDisplay);
    check(tv::kCmdColorFillVelocity, f.LCFill);
    check(tv::kCmdAssignArrivals, loop.LASSIGN);
    differences_group(f.IDiffDisplay);
    end_with_shot_window();
}

void SETASSIGNMENUSTATES() {
    const DISPLAYFLAGS& f = display_flags;
    WindowSelect(0);
    check(tv::kCmdZoom, f.LZOOM);
    check(tv::kCmdSplitWindow, f.LSplitWindow);
    radio_group(kDataGroup, f.IDataDisplay);
    differences_group(f.IDiffDisplay);
    end_with_shot_window();
}

void SETMENUSTATESGRM() {
    const DISPLAYFLAGS& f = display_flags;
    const int entry_window = WInfoWindow(WIN_INFO_NUMBER);
    check(tv::kCmdZoom, f.LZOOM);
    check(tv::kCmdColorCodeLayers, f.LAYERS);
    check(tv::kCmdDrawArcs, f.LARCS);
    check(tv::kCmdErrorBars, f.LEBars);
    check(tv::kCmdSplitWindow, f.LSplitWindow);
    check(tv::kCmdColorFillVelocity, f.LCFill);
    end_with_shot_window();
    WindowSelect(entry_window);
}
