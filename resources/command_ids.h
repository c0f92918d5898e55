#pragma once
// The command identifiers: one name for each identifier that the menus,
// pop-up menus and toolbars of resources/*.res carry (and the dialog buttons
// that share their numbers). Choosing an item or pressing a button sends its
// identifier as a menu message; the windows' loops and the dispatch table of
// shell/commands.cpp compare against these names. One number keeps one name
// even where several windows carry it; where two windows show the same text
// under different numbers the names tell them apart (kCmdAddLayer of the main
// window, kCmdFlatAddLayer of the refraction window). The resource test checks
// that every identifier of the resources has its name here and that no two
// names share a number.
#include <string_view>

namespace tv {

// Commands that several windows carry.
// OK of the windows that have one, Close of the GRM window; 1 and 2 are also the
// dialogs' OK and Cancel buttons.
inline constexpr int kCmdOk = 1;
inline constexpr int kCmdCancel = 2;  // Cancel of the windows and pop-ups that have one
// Save of the main window, Save Project of the shot-record window, Export... of the spectrum
// window, Save to File of the wavelet window
inline constexpr int kCmdSave = 40004;
// Properties of the main, shot-record, shot-pair, X-Y and filter windows
inline constexpr int kCmdProperties = 40010;
inline constexpr int kCmdPrint = 40012;  // Print of every window
// View > Pan Left of the main, shot-record and GRM windows
inline constexpr int kCmdPanLeft = 40015;
inline constexpr int kCmdZoom = 40017;    // View > Zoom of every window
inline constexpr int kCmdUnzoom = 40018;  // View > Unzoom of every window and the pop-ups
// View > Pan Right of the main, shot-record and GRM windows
inline constexpr int kCmdPanRight = 40019;
inline constexpr int kCmdPanUp = 40020;     // View > Pan Up of the main and shot-record windows
inline constexpr int kCmdPanDown = 40021;   // View > Pan Down of the main and shot-record windows
inline constexpr int kCmdLastZoom = 40048;  // View > Last Zoom
inline constexpr int kCmdHelpContents = 40103;  // Help > Contents
// Close of the assignment mode, refraction, spectrum and wavelet windows; OK of the shot-record
// window
inline constexpr int kCmdClose = 40111;

// The main window: menu 30001, its toolbar's pop-ups 30003 and 30015, menu 30014 of
// arrival-assignment mode, toolbar 30101.
inline constexpr int kCmdOpen = 40002;                  // File > Open
inline constexpr int kCmdSaveAs = 40003;                // File > Save As
inline constexpr int kCmdExportResultsXyz = 40006;      // File > Export > Results as XYZ File
inline constexpr int kCmdExit = 40007;                  // File > Exit
inline constexpr int kCmdFitToForwardModeling = 40009;  // View > Fit to Forward Modeling
inline constexpr int kCmdAutocalculate = 40031;         // Tools > Autocalculate
inline constexpr int kCmdAddLayer = 40033;              // Tools > Add Layer
// Calculate > Estimate Model using Boreholes
inline constexpr int kCmdEstimateModelUsingBoreholes = 40037;
inline constexpr int kCmdAbout = 40042;              // Help > About Tarnoval
inline constexpr int kCmdDrawArcs = 40047;           // View > Draw Arcs (A)
inline constexpr int kCmdInvertedModel = 40049;      // View > 2-D Inverted Model (2)
inline constexpr int kCmdColorFillVelocity = 40051;  // View > Color Fill Velocity (V)
inline constexpr int kCmdImportData = 40052;    // main toolbar: Import data..., opens pop-up 30015
inline constexpr int kCmdCreateSpread = 40055;  // File > Create Spread
inline constexpr int kCmdExportCgm = 40060;     // File > Export > CGM Graphics File
inline constexpr int kCmdExportResultsScr = 40061;  // File > Export > Results as AutoCAD SCR File
inline constexpr int kCmdExportWmf = 40062;         // File > Export > WMF Graphics File
inline constexpr int kCmdExportSyntheticsGrm = 40063;  // File > Export > Synthetics as GRM File
inline constexpr int kCmdAppendData = 40064;           // File > Append Data to Current Spread
inline constexpr int kCmdDrawRays = 40068;             // View > Draw Rays (R)
inline constexpr int kCmdColorCodeLayers = 40069;      // View > Color Code Layers
inline constexpr int kCmdDeleteALayer = 40070;         // Tools > Delete a Layer
inline constexpr int kCmdSplitLayer = 40071;           // Tools > Split Layer
inline constexpr int kCmdResampleLayers = 40072;       // Tools > Resample Layers
inline constexpr int kCmdEstimateModel = 40073;        // Calculate > Estimate Model
// Calculate > Estimate Model forcing fit to Boreholes
inline constexpr int kCmdEstimateModelForcingBoreholes = 40074;
inline constexpr int kCmdImportBoreholes = 40075;  // File > Import > Import Borehole Data
// Calculate > Estimate Layer Assignments
inline constexpr int kCmdEstimateLayerAssignments = 40076;
inline constexpr int kCmdForwardCalculation = 40077;       // Calculate > Forward (MRG) Calculation
inline constexpr int kCmdGrmInterpretation = 40078;        // Calculate > GRM Interpretation
inline constexpr int kCmdInvertModel = 40082;              // Calculate > Invert Model
inline constexpr int kCmdNoDataDisplay = 40083;            // View > No Data Display
inline constexpr int kCmdNoModelDisplay = 40084;           // View > No Model Display
inline constexpr int kCmdMeasuredDataOnly = 40085;         // View > Measured Data Only
inline constexpr int kCmdGrmInterpretedDepth = 40086;      // View > GRM Interpreted Depth (D)
inline constexpr int kCmdGrmInterpretedElevation = 40087;  // View > GRM Interpreted Elevation (E)
inline constexpr int kCmdGrmInterpretedTimeDepth = 40088;  // View > GRM Interpreted TimeDepth (T)
inline constexpr int kCmdAssignArrivals = 40089;           // Edit > Assign Arrivals
inline constexpr int kCmdPickBreaks = 40091;               // Edit > Pick Breaks
inline constexpr int kCmdImportTopography = 40093;         // File > Import > Import Topography
inline constexpr int kCmdLikeDifferences = 40094;  // View > Like Forward/Reverse Differences
// View > Opposing Forward/Reverse Differences
inline constexpr int kCmdOpposingDifferences = 40095;
inline constexpr int kCmdInteriorDifferences = 40096;      // View > Interior Differences
inline constexpr int kCmdAllDifferences = 40097;           // View > All Differences
inline constexpr int kCmdEstimateReciprocalTimes = 40098;  // Calculate > Estimate Reciprocal Times
inline constexpr int kCmdAppendTopography = 40099;         // File > Import > Append Topography
inline constexpr int kCmdExportData = 40102;       // main toolbar: Export Data, opens pop-up 30003
inline constexpr int kCmdExportDataGrm = 40112;    // File > Export > Data as GRM File
inline constexpr int kCmdLayerVelocities = 40114;  // Edit > Layer Velocities
inline constexpr int kCmdMaskedShots = 40119;      // View > Masked Shots
inline constexpr int kCmdErrorBars = 40120;        // View > Error Bars (B)
inline constexpr int kCmdExportDxf = 40121;        // File > Export > DXF Graphics File
inline constexpr int kCmdExportDataFlat = 40130;   // File > Export > Data as Flat ASCII File
// File > Export > Synthetics as Flat ASCII File
inline constexpr int kCmdExportSyntheticsFlat = 40131;
inline constexpr int kCmdShotHeaders = 40132;              // Edit > Shot Headers
inline constexpr int kCmdClearTopography = 40133;          // Edit > Clear Topography
inline constexpr int kCmdLabels = 40137;                   // View > Labels
inline constexpr int kCmdColors = 40144;                   // View > Colors
inline constexpr int kCmdDeleteLabels = 40145;             // Edit > Delete Labels
inline constexpr int kCmdDrawBoreholes = 40149;            // View > Draw Boreholes (H)
inline constexpr int kCmdTransferSynthetic = 40151;        // File > Transfer Synthetic to Data
inline constexpr int kCmdCreateSurvey = 40152;             // Survey Planning > Create Survey
inline constexpr int kCmdCreateModel = 40153;              // Survey Planning > Create Model
inline constexpr int kCmdSplitWindow = 40154;              // View > Split Window
inline constexpr int kCmdTopography = 40165;               // Edit > Topography
inline constexpr int kCmdEditSurvey = 40167;               // Survey Planning > Edit Survey
inline constexpr int kCmdShowStatistics = 40168;           // View > Show Statistics
inline constexpr int kCmdAutoscaleVelocityColors = 40172;  // View > Autoscale Velocity Colors
inline constexpr int kCmdVelocityInsteadOfData = 40173;    // View > Velocity instead of data
// Edit > Topography and Northing, Easting
inline constexpr int kCmdTopographyNorthingEasting = 40174;
inline constexpr int kCmdSlopeInterceptFits = 40179;  // View > Slope/Intercept Fits
inline constexpr int kCmdExportTrimmedGrm = 40180;    // File > Export > Trimmed Data for GRM
inline constexpr int kCmdFindShotRecords = 40181;     // File > Find Shot Records
inline constexpr int kCmdSubtractShots = 40184;       // File > Subtract Two (Shear Wave) Shots
inline constexpr int kCmdShotRecords = 40186;         // Edit > Shot Records
// File > Export > Picks of Shot Files as GRM File
inline constexpr int kCmdExportShotPicksGrm = 40187;

// The main window's pop-ups: 30010 and 30018 on a point, 30016 on the data graph, 30017 on the
// model, 30019 on a layer, 30024 on a label.
inline constexpr int kCmdShotHeader = 40045;                    // Edit Shot Header
inline constexpr int kCmdFlatRefractionInterpretation = 40053;  // Flat Refraction Interpretation
inline constexpr int kCmdDisplayTraces = 40054;                 // Display Traces
inline constexpr int kCmdMaskPoint = 40056;                     // Mask Point
inline constexpr int kCmdDeletePoint = 40057;                   // Delete Point
inline constexpr int kCmdPopupDeleteLayer = 40081;              // Delete Layer
inline constexpr int kCmdPopupSplitLayer = 40113;               // Split Layer
inline constexpr int kCmdUnmaskPoint = 40115;                   // Unmask Point
inline constexpr int kCmdMaskShot = 40117;                      // Mask Shot
inline constexpr int kCmdUnmaskShot = 40118;                    // Unmask Shot
inline constexpr int kCmdEditTravelTimes = 40135;               // Edit Travel Time Data
inline constexpr int kCmdEditLayerAssignments = 40136;          // Edit Layer Assignments
inline constexpr int kCmdLabelVelocity = 40138;                 // Label Velocity
inline constexpr int kCmdNewLabel = 40139;                      // New Label
inline constexpr int kCmdAddArrow = 40140;                      // Add Arrow
inline constexpr int kCmdDeleteArrow = 40141;                   // Delete Arrow
inline constexpr int kCmdDeleteLabel = 40142;                   // Delete Label
inline constexpr int kCmdEditLabel = 40143;                     // Edit Label
inline constexpr int kCmdNewFault = 40169;                      // New Fault

// The shot-record window: menus 30008 and 30013, trace pop-up 30002, toolbar 30102.
inline constexpr int kCmdPickParameters = 40008;       // Edit > Pick Parameters
inline constexpr int kCmdPickWindowGainUp = 40011;     // View > Pick Window Gain Up (+)
inline constexpr int kCmdKillTrace = 40013;            // Kill Trace
inline constexpr int kCmdFlipTrace = 40014;            // Flip Trace
inline constexpr int kCmdPickWindow = 40023;           // View > Pick Window (W)
inline constexpr int kCmdProcessMenu = 40024;          // Process (the menu)
inline constexpr int kCmdRefractionFlatLayer = 40025;  // Process > Refraction (Flat Layer)
inline constexpr int kCmdSelectWavelet = 40028;        // Pick > Select Wavelet
inline constexpr int kCmdDifferentiate = 40029;        // Process > Differentiate
inline constexpr int kCmdBoxPick = 40032;              // Pick > Box Pick
inline constexpr int kCmdSimplePick = 40034;           // Pick > Simple Pick
inline constexpr int kCmdContractPickWindow = 40036;   // View > Contract Pick Window (C)
inline constexpr int kCmdIntegrate = 40038;            // Process > Integrate
inline constexpr int kCmdDetrend = 40039;              // Process > Detrend
inline constexpr int kCmdRemoveDcLevel = 40040;        // Process > Remove DC Level
inline constexpr int kCmdBandpassFilter = 40044;       // Process > Bandpass Filter
inline constexpr int kCmdPickWindowGainDown = 40050;   // View > Pick Window Gain Down (-)
// File > Next Shot (N); also a button of the shot header editor 198
inline constexpr int kCmdNextShot = 40058;
// File > Previous Shot (P); also a button of the shot header editor 198
inline constexpr int kCmdPreviousShot = 40059;
inline constexpr int kCmdEnlargePickWindow = 40090;     // View > Enlarge Pick Window (E)
inline constexpr int kCmdZoomToBreaks = 40092;          // View > Zoom to Breaks
inline constexpr int kCmdSaveTraces = 40116;            // File > Save Traces
inline constexpr int kCmdWaveletPick = 40124;           // Pick > Wavelet Pick
inline constexpr int kCmdHatherlyPick = 40126;          // Pick > Hatherly Pick
inline constexpr int kCmdViewWavelet = 40129;           // Pick > View Wavelet
inline constexpr int kCmdShiftData = 40134;             // Edit > Shift Data
inline constexpr int kCmdByTraceNumber = 40146;         // View > By Trace Number
inline constexpr int kCmdByPosition = 40147;            // View > By Position
inline constexpr int kCmdGuidedPickParameters = 40148;  // Edit > Guided Pick Parameters
inline constexpr int kCmdGainTraceMax = 40158;          // View > Gain by Trace Max <T>
inline constexpr int kCmdGainAgc = 40159;               // View > Gain by AGC <A>
inline constexpr int kCmdGainGlobalMax = 40160;         // View > Gain by Global Max <G>
inline constexpr int kCmdTraceGainUp = 40161;           // View > Trace Gain Up (U)
inline constexpr int kCmdTraceGainDown = 40162;         // View > Trace Gain Down (D)
inline constexpr int kCmdOtherShots = 40163;            // View > Curves from Other Shots (O)
inline constexpr int kCmdFlipShot = 40164;              // Edit > Flip Shot
inline constexpr int kCmdExportSeg2 = 40176;            // File > Export > Export to SEG-2
inline constexpr int kCmdExportSegy = 40177;            // File > Export > Export to SEG-Y
inline constexpr int kCmdExportAscii = 40178;           // File > Export > Export to ASCII
inline constexpr int kCmdReversePolarities = 40182;     // Edit > Reverse Trace Polarities
inline constexpr int kCmdShotDelayFromBreak = 40183;    // Set Shot Delay from First Break
inline constexpr int kCmdRemoveTraces = 40185;          // Edit > Remove Traces
inline constexpr int kCmdTrainSimplePicker = 40188;     // Pick > Train Simple Picker

// The band-pass filter window's dialog 132.
inline constexpr int kCmdFilterTraces = 40128;  // Filter Traces

// The flat-layer refraction window: menu 30004, toolbar 30108.
inline constexpr int kCmdFlatAddLayer = 40030;     // Edit > Add Layer
inline constexpr int kCmdFlatRemoveLayer = 40035;  // Edit > Remove Layer

// The GRM window family: menus 30009 (GRM), 30022 (shot pair), 30023 (X-Y analysis), 30012
// (portion), their pop-ups and toolbars.
inline constexpr int kCmdGrmElevationComposite = 40005;  // View > Elevation Composite (E)
inline constexpr int kCmdGrmRefresh = 40026;             // File > Refresh
inline constexpr int kCmdGrmDepth = 40043;               // View > Depth (D)
inline constexpr int kCmdGrmElevation = 40046;           // View > Elevation (E)
inline constexpr int kCmdGrmTimeDepthComposite = 40067;  // View > TimeDepth Composite (T)
inline constexpr int kCmdGrmDepthComposite = 40080;      // View > Depth Composite (D)
inline constexpr int kCmdPortionDisplayTraces = 40101;   // Mode > Display Traces
inline constexpr int kCmdPortionAssignArrivals = 40104;  // Mode > Assign Arrivals
inline constexpr int kCmdMaskSegment = 40107;            // Edit > Toggle Mask
inline constexpr int kCmdUnmaskSegment = 40109;          // Unmask Segment
inline constexpr int kCmdMakeCompositeSection = 40110;   // Calculate > Make Composite Section
inline constexpr int kCmdNextSegment = 40122;            // File > Next Segment (N)
inline constexpr int kCmdPreviousSegment = 40123;        // File > Previous Segment (P)
inline constexpr int kCmdXyAnalysis = 40125;             // Edit > X-Y Analysis
inline constexpr int kCmdGrmTimeDepth = 40127;           // View > TimeDepth (T)
inline constexpr int kCmdSegmentDeletePoint = 40155;     // Delete Point
inline constexpr int kCmdDeleteToEnd = 40156;            // Delete here to End
inline constexpr int kCmdDeleteFromBeginning = 40157;    // Delete Beginning to here
inline constexpr int kCmdFaultCancel = 40170;            // Cancel
inline constexpr int kCmdDeleteFault = 40171;            // Delete Fault
inline constexpr int kCmdEditReciprocalTime = 40175;     // Edit Reciprocal Time

struct CommandId {
    std::string_view name;
    int id;
};

// Every name above with its number, for the resource test.
inline constexpr CommandId kCommandIds[] = {
    {"kCmdOk", kCmdOk},
    {"kCmdCancel", kCmdCancel},
    {"kCmdSave", kCmdSave},
    {"kCmdProperties", kCmdProperties},
    {"kCmdPrint", kCmdPrint},
    {"kCmdPanLeft", kCmdPanLeft},
    {"kCmdZoom", kCmdZoom},
    {"kCmdUnzoom", kCmdUnzoom},
    {"kCmdPanRight", kCmdPanRight},
    {"kCmdPanUp", kCmdPanUp},
    {"kCmdPanDown", kCmdPanDown},
    {"kCmdLastZoom", kCmdLastZoom},
    {"kCmdHelpContents", kCmdHelpContents},
    {"kCmdClose", kCmdClose},
    {"kCmdOpen", kCmdOpen},
    {"kCmdSaveAs", kCmdSaveAs},
    {"kCmdExportResultsXyz", kCmdExportResultsXyz},
    {"kCmdExit", kCmdExit},
    {"kCmdFitToForwardModeling", kCmdFitToForwardModeling},
    {"kCmdAutocalculate", kCmdAutocalculate},
    {"kCmdAddLayer", kCmdAddLayer},
    {"kCmdEstimateModelUsingBoreholes", kCmdEstimateModelUsingBoreholes},
    {"kCmdAbout", kCmdAbout},
    {"kCmdDrawArcs", kCmdDrawArcs},
    {"kCmdInvertedModel", kCmdInvertedModel},
    {"kCmdColorFillVelocity", kCmdColorFillVelocity},
    {"kCmdImportData", kCmdImportData},
    {"kCmdCreateSpread", kCmdCreateSpread},
    {"kCmdExportCgm", kCmdExportCgm},
    {"kCmdExportResultsScr", kCmdExportResultsScr},
    {"kCmdExportWmf", kCmdExportWmf},
    {"kCmdExportSyntheticsGrm", kCmdExportSyntheticsGrm},
    {"kCmdAppendData", kCmdAppendData},
    {"kCmdDrawRays", kCmdDrawRays},
    {"kCmdColorCodeLayers", kCmdColorCodeLayers},
    {"kCmdDeleteALayer", kCmdDeleteALayer},
    {"kCmdSplitLayer", kCmdSplitLayer},
    {"kCmdResampleLayers", kCmdResampleLayers},
    {"kCmdEstimateModel", kCmdEstimateModel},
    {"kCmdEstimateModelForcingBoreholes", kCmdEstimateModelForcingBoreholes},
    {"kCmdImportBoreholes", kCmdImportBoreholes},
    {"kCmdEstimateLayerAssignments", kCmdEstimateLayerAssignments},
    {"kCmdForwardCalculation", kCmdForwardCalculation},
    {"kCmdGrmInterpretation", kCmdGrmInterpretation},
    {"kCmdInvertModel", kCmdInvertModel},
    {"kCmdNoDataDisplay", kCmdNoDataDisplay},
    {"kCmdNoModelDisplay", kCmdNoModelDisplay},
    {"kCmdMeasuredDataOnly", kCmdMeasuredDataOnly},
    {"kCmdGrmInterpretedDepth", kCmdGrmInterpretedDepth},
    {"kCmdGrmInterpretedElevation", kCmdGrmInterpretedElevation},
    {"kCmdGrmInterpretedTimeDepth", kCmdGrmInterpretedTimeDepth},
    {"kCmdAssignArrivals", kCmdAssignArrivals},
    {"kCmdPickBreaks", kCmdPickBreaks},
    {"kCmdImportTopography", kCmdImportTopography},
    {"kCmdLikeDifferences", kCmdLikeDifferences},
    {"kCmdOpposingDifferences", kCmdOpposingDifferences},
    {"kCmdInteriorDifferences", kCmdInteriorDifferences},
    {"kCmdAllDifferences", kCmdAllDifferences},
    {"kCmdEstimateReciprocalTimes", kCmdEstimateReciprocalTimes},
    {"kCmdAppendTopography", kCmdAppendTopography},
    {"kCmdExportData", kCmdExportData},
    {"kCmdExportDataGrm", kCmdExportDataGrm},
    {"kCmdLayerVelocities", kCmdLayerVelocities},
    {"kCmdMaskedShots", kCmdMaskedShots},
    {"kCmdErrorBars", kCmdErrorBars},
    {"kCmdExportDxf", kCmdExportDxf},
    {"kCmdExportDataFlat", kCmdExportDataFlat},
    {"kCmdExportSyntheticsFlat", kCmdExportSyntheticsFlat},
    {"kCmdShotHeaders", kCmdShotHeaders},
    {"kCmdClearTopography", kCmdClearTopography},
    {"kCmdLabels", kCmdLabels},
    {"kCmdColors", kCmdColors},
    {"kCmdDeleteLabels", kCmdDeleteLabels},
    {"kCmdDrawBoreholes", kCmdDrawBoreholes},
    {"kCmdTransferSynthetic", kCmdTransferSynthetic},
    {"kCmdCreateSurvey", kCmdCreateSurvey},
    {"kCmdCreateModel", kCmdCreateModel},
    {"kCmdSplitWindow", kCmdSplitWindow},
    {"kCmdTopography", kCmdTopography},
    {"kCmdEditSurvey", kCmdEditSurvey},
    {"kCmdShowStatistics", kCmdShowStatistics},
    {"kCmdAutoscaleVelocityColors", kCmdAutoscaleVelocityColors},
    {"kCmdVelocityInsteadOfData", kCmdVelocityInsteadOfData},
    {"kCmdTopographyNorthingEasting", kCmdTopographyNorthingEasting},
    {"kCmdSlopeInterceptFits", kCmdSlopeInterceptFits},
    {"kCmdExportTrimmedGrm", kCmdExportTrimmedGrm},
    {"kCmdFindShotRecords", kCmdFindShotRecords},
    {"kCmdSubtractShots", kCmdSubtractShots},
    {"kCmdShotRecords", kCmdShotRecords},
    {"kCmdExportShotPicksGrm", kCmdExportShotPicksGrm},
    {"kCmdShotHeader", kCmdShotHeader},
    {"kCmdFlatRefractionInterpretation", kCmdFlatRefractionInterpretation},
    {"kCmdDisplayTraces", kCmdDisplayTraces},
    {"kCmdMaskPoint", kCmdMaskPoint},
    {"kCmdDeletePoint", kCmdDeletePoint},
    {"kCmdPopupDeleteLayer", kCmdPopupDeleteLayer},
    {"kCmdPopupSplitLayer", kCmdPopupSplitLayer},
    {"kCmdUnmaskPoint", kCmdUnmaskPoint},
    {"kCmdMaskShot", kCmdMaskShot},
    {"kCmdUnmaskShot", kCmdUnmaskShot},
    {"kCmdEditTravelTimes", kCmdEditTravelTimes},
    {"kCmdEditLayerAssignments", kCmdEditLayerAssignments},
    {"kCmdLabelVelocity", kCmdLabelVelocity},
    {"kCmdNewLabel", kCmdNewLabel},
    {"kCmdAddArrow", kCmdAddArrow},
    {"kCmdDeleteArrow", kCmdDeleteArrow},
    {"kCmdDeleteLabel", kCmdDeleteLabel},
    {"kCmdEditLabel", kCmdEditLabel},
    {"kCmdNewFault", kCmdNewFault},
    {"kCmdPickParameters", kCmdPickParameters},
    {"kCmdPickWindowGainUp", kCmdPickWindowGainUp},
    {"kCmdKillTrace", kCmdKillTrace},
    {"kCmdFlipTrace", kCmdFlipTrace},
    {"kCmdPickWindow", kCmdPickWindow},
    {"kCmdProcessMenu", kCmdProcessMenu},
    {"kCmdRefractionFlatLayer", kCmdRefractionFlatLayer},
    {"kCmdSelectWavelet", kCmdSelectWavelet},
    {"kCmdDifferentiate", kCmdDifferentiate},
    {"kCmdBoxPick", kCmdBoxPick},
    {"kCmdSimplePick", kCmdSimplePick},
    {"kCmdContractPickWindow", kCmdContractPickWindow},
    {"kCmdIntegrate", kCmdIntegrate},
    {"kCmdDetrend", kCmdDetrend},
    {"kCmdRemoveDcLevel", kCmdRemoveDcLevel},
    {"kCmdBandpassFilter", kCmdBandpassFilter},
    {"kCmdPickWindowGainDown", kCmdPickWindowGainDown},
    {"kCmdNextShot", kCmdNextShot},
    {"kCmdPreviousShot", kCmdPreviousShot},
    {"kCmdEnlargePickWindow", kCmdEnlargePickWindow},
    {"kCmdZoomToBreaks", kCmdZoomToBreaks},
    {"kCmdSaveTraces", kCmdSaveTraces},
    {"kCmdWaveletPick", kCmdWaveletPick},
    {"kCmdHatherlyPick", kCmdHatherlyPick},
    {"kCmdViewWavelet", kCmdViewWavelet},
    {"kCmdShiftData", kCmdShiftData},
    {"kCmdByTraceNumber", kCmdByTraceNumber},
    {"kCmdByPosition", kCmdByPosition},
    {"kCmdGuidedPickParameters", kCmdGuidedPickParameters},
    {"kCmdGainTraceMax", kCmdGainTraceMax},
    {"kCmdGainAgc", kCmdGainAgc},
    {"kCmdGainGlobalMax", kCmdGainGlobalMax},
    {"kCmdTraceGainUp", kCmdTraceGainUp},
    {"kCmdTraceGainDown", kCmdTraceGainDown},
    {"kCmdOtherShots", kCmdOtherShots},
    {"kCmdFlipShot", kCmdFlipShot},
    {"kCmdExportSeg2", kCmdExportSeg2},
    {"kCmdExportSegy", kCmdExportSegy},
    {"kCmdExportAscii", kCmdExportAscii},
    {"kCmdReversePolarities", kCmdReversePolarities},
    {"kCmdShotDelayFromBreak", kCmdShotDelayFromBreak},
    {"kCmdRemoveTraces", kCmdRemoveTraces},
    {"kCmdTrainSimplePicker", kCmdTrainSimplePicker},
    {"kCmdFilterTraces", kCmdFilterTraces},
    {"kCmdFlatAddLayer", kCmdFlatAddLayer},
    {"kCmdFlatRemoveLayer", kCmdFlatRemoveLayer},
    {"kCmdGrmElevationComposite", kCmdGrmElevationComposite},
    {"kCmdGrmRefresh", kCmdGrmRefresh},
    {"kCmdGrmDepth", kCmdGrmDepth},
    {"kCmdGrmElevation", kCmdGrmElevation},
    {"kCmdGrmTimeDepthComposite", kCmdGrmTimeDepthComposite},
    {"kCmdGrmDepthComposite", kCmdGrmDepthComposite},
    {"kCmdPortionDisplayTraces", kCmdPortionDisplayTraces},
    {"kCmdPortionAssignArrivals", kCmdPortionAssignArrivals},
    {"kCmdMaskSegment", kCmdMaskSegment},
    {"kCmdUnmaskSegment", kCmdUnmaskSegment},
    {"kCmdMakeCompositeSection", kCmdMakeCompositeSection},
    {"kCmdNextSegment", kCmdNextSegment},
    {"kCmdPreviousSegment", kCmdPreviousSegment},
    {"kCmdXyAnalysis", kCmdXyAnalysis},
    {"kCmdGrmTimeDepth", kCmdGrmTimeDepth},
    {"kCmdSegmentDeletePoint", kCmdSegmentDeletePoint},
    {"kCmdDeleteToEnd", kCmdDeleteToEnd},
    {"kCmdDeleteFromBeginning", kCmdDeleteFromBeginning},
    {"kCmdFaultCancel", kCmdFaultCancel},
    {"kCmdDeleteFault", kCmdDeleteFault},
    {"kCmdEditReciprocalTime", kCmdEditReciprocalTime},
};

}  // namespace tv
