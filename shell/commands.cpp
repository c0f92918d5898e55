// The dispatch table of the menu commands.

#include "shell/commands.h"

#include <array>

#include "resources/command_ids.h"


namespace tv {

namespace {

constexpr int kLoopIds[] = {kCmdExit, kCmdNewFault, kCmdDeleteFault};
constexpr int kLabelIds[] = {kCmdLabelVelocity, kCmdNewLabel,  kCmdAddArrow,    kCmdDeleteArrow,
                             kCmdDeleteLabel,   kCmdEditLabel, kCmdDeleteLabels};
constexpr int kPointIds[] = {kCmdFlatRefractionInterpretation,
                             kCmdDisplayTraces,
                             kCmdEditTravelTimes,
                             kCmdEditLayerAssignments,
                             kCmdMaskPoint,
                             kCmdUnmaskPoint,
                             kCmdMaskShot,
                             kCmdUnmaskShot,
                             kCmdDeletePoint,
                             kCmdNextShot,
                             kCmdPreviousShot,
                             kCmdKillTrace,
                             kCmdFlipTrace,
                             kCmdShotDelayFromBreak,
                             kCmdClose,
                             2,
                             5};
constexpr int kPickingIds[] = {
    kCmdSimplePick,       kCmdHatherlyPick,       kCmdBoxPick,           kCmdWaveletPick,
    kCmdSelectWavelet,    kCmdViewWavelet,        kCmdDifferentiate,     kCmdIntegrate,
    kCmdDetrend,          kCmdRemoveDcLevel,      kCmdBandpassFilter,    kCmdRefractionFlatLayer,
    kCmdFlatAddLayer,     kCmdFlatRemoveLayer,    kCmdEnlargePickWindow, kCmdContractPickWindow,
    kCmdPickWindowGainUp, kCmdPickWindowGainDown, kCmdTrainSimplePicker};
constexpr int kPickExportIds[] = {kCmdExportShotPicksGrm};
constexpr int kSurveyIds[] = {kCmdCreateSurvey, kCmdCreateModel, kCmdEditSurvey};
constexpr int kCalculateIds[] = {kCmdEstimateModel,
                                 kCmdEstimateModelUsingBoreholes,
                                 kCmdEstimateModelForcingBoreholes,
                                 kCmdEstimateLayerAssignments,
                                 kCmdEstimateReciprocalTimes,
                                 kCmdForwardCalculation,
                                 kCmdInvertModel,
                                 kCmdGrmInterpretation,
                                 kCmdAddLayer,
                                 kCmdDeleteALayer,
                                 kCmdSplitLayer,
                                 kCmdResampleLayers,
                                 kCmdPopupDeleteLayer,
                                 kCmdPopupSplitLayer,
                                 kCmdAutocalculate};
constexpr int kDisplayIds[] = {kCmdProperties,
                               kCmdColors,
                               kCmdAbout,
                               kCmdHelpContents,
                               kCmdColorFillVelocity,
                               kCmdShowStatistics,
                               kCmdDrawRays,
                               kCmdNoModelDisplay,
                               kCmdInvertedModel,
                               kCmdGrmInterpretedDepth,
                               kCmdGrmInterpretedElevation,
                               kCmdGrmInterpretedTimeDepth,
                               kCmdLikeDifferences,
                               kCmdOpposingDifferences,
                               kCmdInteriorDifferences,
                               kCmdAllDifferences,
                               kCmdAssignArrivals,
                               kCmdLabels,
                               kCmdErrorBars,
                               kCmdDrawBoreholes,
                               kCmdDrawArcs,
                               kCmdSplitWindow,
                               kCmdMaskedShots,
                               kCmdColorCodeLayers,
                               kCmdVelocityInsteadOfData};
constexpr int kProjectIds[] = {
    kCmdOpen,       kCmdSave,         kCmdSaveAs,    kCmdTransferSynthetic, kCmdFindShotRecords,
    kCmdSaveTraces, kCmdCreateSpread, kCmdAppendData};
constexpr int kImportExportIds[] = {kCmdPrint,
                                    kCmdExportCgm,
                                    kCmdExportWmf,
                                    kCmdExportDxf,
                                    kCmdExportSeg2,
                                    kCmdExportSegy,
                                    kCmdExportAscii,
                                    kCmdExportResultsScr,
                                    kCmdExportResultsXyz,
                                    kCmdExportSyntheticsFlat,
                                    kCmdExportDataFlat,
                                    kCmdExportSyntheticsGrm,
                                    kCmdExportDataGrm,
                                    kCmdExportTrimmedGrm,
                                    kCmdImportTopography,
                                    kCmdAppendTopography,
                                    kCmdImportBoreholes,
                                    kCmdExportData,
                                    kCmdImportData,
                                    kCmdSubtractShots};
constexpr int kZoomIds[] = {kCmdZoom,
                            kCmdUnzoom,
                            kCmdPanRight,
                            kCmdPanUp,
                            kCmdPanDown,
                            kCmdPanLeft,
                            kCmdLastZoom,
                            kCmdFitToForwardModeling,
                            kCmdMeasuredDataOnly,
                            kCmdNoDataDisplay,
                            kCmdSlopeInterceptFits,
                            kCmdGainTraceMax,
                            kCmdGainAgc,
                            kCmdGainGlobalMax,
                            kCmdTraceGainUp,
                            kCmdTraceGainDown,
                            kCmdPickWindow,
                            kCmdOtherShots,
                            kCmdByTraceNumber,
                            kCmdByPosition,
                            kCmdZoomToBreaks,
                            kCmdAutoscaleVelocityColors};
constexpr int kEditIds[] = {
    kCmdClearTopography,      kCmdTopography,     kCmdTopographyNorthingEasting,
    kCmdLayerVelocities,      kCmdShiftData,      kCmdReversePolarities,
    kCmdRemoveTraces,         kCmdFlipShot,       kCmdShotHeader,
    kCmdGuidedPickParameters, kCmdPickParameters, kCmdShotHeaders,
    kCmdPickBreaks,           kCmdShotRecords};

using Handler = void (*)(int, const GUIMESSAGE&);

struct GroupEntry {
    CommandGroup group;
    std::span<const int> ids;
    Handler handler;
};

const std::array<GroupEntry, 12> kGroups{{
    {CommandGroup::Loop, kLoopIds, handle_loop_command},
    {CommandGroup::Labels, kLabelIds, handle_label_command},
    {CommandGroup::PointShotTrace, kPointIds, handle_point_command},
    {CommandGroup::Picking, kPickingIds, handle_picking_command},
    {CommandGroup::PickExport, kPickExportIds, handle_pick_export_command},
    {CommandGroup::Survey, kSurveyIds, handle_survey_command},
    {CommandGroup::Calculate, kCalculateIds, handle_calculate_command},
    {CommandGroup::Display, kDisplayIds, handle_display_command},
    {CommandGroup::Project, kProjectIds, handle_project_command},
    {CommandGroup::ImportExport, kImportExportIds, handle_import_export_command},
    {CommandGroup::Zoom, kZoomIds, handle_zoom_command},
    {CommandGroup::Edit, kEditIds, handle_edit_command},
}};

const GroupEntry* entry_of(int id) {
    for (const GroupEntry& entry : kGroups)
        for (int known : entry.ids)
            if (known == id) return &entry;
    return nullptr;
}

}  // namespace

std::span<const int> command_ids(CommandGroup group) {
    for (const GroupEntry& entry : kGroups)
        if (entry.group == group) return entry.ids;
    return {};
}

CommandGroup command_group(int id) {
    const GroupEntry* entry = entry_of(id);
    return entry ? entry->group : CommandGroup::None;
}

void dispatch_command(int id, const GUIMESSAGE& msg) {
    if (const GroupEntry* entry = entry_of(id)) entry->handler(id, msg);
    loop_state.fault_drag = false;
    loop_state.fit_line_drag = false;
}


}  // namespace tv
