#pragma once
// The texts of the settings file: section headers and keys, each written
// once here and shared by the reader (INIIN) and the writer (LASTDIR).
// Keys are case-sensitive, end in "=" and start in column 1.

#include <array>
#include <string_view>

#include "shotwindow/guided_pick.h"

namespace tv::ini {

// ---- section headers, in the file's order
inline constexpr std::string_view kDirectories = "[Directories]";
inline constexpr std::string_view kWindows = "[Windows]";
inline constexpr std::string_view kFiles = "[Files]";
inline constexpr std::string_view kFlags = "[Flags]";
inline constexpr std::string_view kProperties = "[Properties]";
inline constexpr std::string_view kGraphs = "[Graphs]";
inline constexpr std::string_view kFilters = "[Filters]";
inline constexpr std::string_view kGrmParameters = "[GRM Parameters]";
inline constexpr std::string_view kDataInput = "[Data Input]";

// The line that follows every section but "[GRM Parameters]".
inline constexpr std::string_view kSeparator = " ";

// ---- [Directories]
inline constexpr std::string_view kLastDir = "LastDir=";

// ---- [Windows]: a window's five keys are its prefix followed by these
// suffixes; a dialog's two are the first two.
inline constexpr std::string_view kX = " X=";
inline constexpr std::string_view kY = " Y=";
inline constexpr std::string_view kW = " W=";
inline constexpr std::string_view kH = " H=";
inline constexpr std::string_view kState = " State=";
// The prefixes in the file's order (tv::Remembered 1..16).
inline constexpr std::array<std::string_view, 16> kWindowPrefixes = {
    "Dialog",      "Window",      "Ref Window", "Shot Window", "WSpect",    "WOutpt",
    "WImpls",      "WInput",      "Pair Window", "Port Window", "Grid",      "XY Window",
    "XY Dialog",   "Split Window", "Diff Window", "Diff Dialog"};

// ---- [Files]
inline constexpr std::string_view kLastFile = "Last File=";

// ---- [Flags]
inline constexpr std::string_view kLZOOM = "LZOOM=";
inline constexpr std::string_view kLRAYS = "LRAYS=";
inline constexpr std::string_view kLSTATS = "LSTATS=";
inline constexpr std::string_view kLARCS = "LARCS=";
inline constexpr std::string_view kBOREH = "BOREH=";
inline constexpr std::string_view kLEBars = "LEBars=";
inline constexpr std::string_view kLFeet = "LFeet=";
inline constexpr std::string_view kIAngle = "IAngle=";
// The older form of "IAngle=", read only: T gives IAngle 1, F gives 2.
inline constexpr std::string_view kLAngle = "LAngle=";
inline constexpr std::string_view kLVLabels = "LVLabels=";
inline constexpr std::string_view kLViewMask = "LViewMask=";
inline constexpr std::string_view kLSplitWindow = "LSplitWindow=";
inline constexpr std::string_view kIMERGE = "IMERGE=";
inline constexpr std::string_view kIDataDisplay = "IDataDisplay=";
inline constexpr std::string_view kIModelDisplay = "IModelDisplay=";
inline constexpr std::string_view kIDiffDisplay = "IDiffDisplay=";
inline constexpr std::string_view kDebug = "Debug=";
inline constexpr std::string_view kLCFill = "LCFill=";
inline constexpr std::string_view kLAYERS = "LAYERS=";
inline constexpr std::string_view kLPickWin = "LPickWin=";
inline constexpr std::string_view kRemoveDelay = "Remove Delay=";
inline constexpr std::string_view kWindowGain = "Window Gain=";
inline constexpr std::string_view kNWindowBy2 = "NWindowBy2=";

// ---- [Properties]
inline constexpr std::string_view kTraceClip = "Trace Clip=";
inline constexpr std::string_view kTraceOverlap = "Trace Overlap=";
inline constexpr std::string_view kAgcLength = "AGC Length=";
inline constexpr std::string_view kGainMethod = "Gain Method=";
inline constexpr std::string_view kTimeLines = "Time Lines=";
inline constexpr std::string_view kVerticalDisplay = "Vertical Display=";
inline constexpr std::string_view kVariableArea = "Variable Area=";
inline constexpr std::string_view kPlotPicks = "Plot Picks=";
inline constexpr std::string_view kTracePosition = "Trace Position=";
inline constexpr std::string_view kPixelSize = "Pixel Size=";

// ---- [Graphs]
inline constexpr std::string_view kKGRID = "KGRID=";
inline constexpr std::string_view kKFAULT = "KFAULT=";
inline constexpr std::string_view kKTRAC = "KTRAC=";
inline constexpr std::string_view kKFBRK = "KFBRK=";
inline constexpr std::string_view kKBACK = "KBACK=";
inline constexpr std::string_view kKELEV = "KELEV=";
inline constexpr std::string_view kKLABL = "KLABL=";
inline constexpr std::string_view kKSPEC = "KSPEC=";
inline constexpr std::string_view kKBORE = "KBORE=";
inline constexpr std::string_view kKTVLT = "KTVLT=";
inline constexpr std::string_view kKRAYS = "KRAYS=";
inline constexpr std::string_view kKARCS = "KARCS=";
inline constexpr std::string_view kCLTIME = "CLTIME=";
inline constexpr std::string_view kCLDIST = "CLDIST=";
inline constexpr std::string_view kCLDEPTH = "CLDEPTH=";
inline constexpr std::string_view kCLTDEPTH = "CLTDEPTH=";
inline constexpr std::string_view kCLVELO = "CLVELO=";
inline constexpr std::string_view kCLELEV = "CLELEV=";
inline constexpr std::string_view kCLTNUM = "CLTNUM=";
inline constexpr std::string_view kCLTDIFF = "CLTDIFF=";

// ---- [Filters]
inline constexpr std::array<std::string_view, 8> kFreq = {"Freq1=", "Freq2=", "Freq3=", "Freq4=",
                                                          "Freq5=", "Freq6=", "Freq7=", "Freq8="};
inline constexpr std::string_view kFSmooth = "FSmooth=";
inline constexpr std::string_view kLBlueToRed = "LBlueToRed=";
inline constexpr std::string_view kVelocity = "Velocity=";
inline constexpr std::string_view kWidths = "Widths=";
inline constexpr std::string_view kEnhance = "Enhance=";
inline constexpr std::string_view kVSmooth = "VSmooth=";
inline constexpr std::string_view kArcAng = "ArcAng=";
inline constexpr std::string_view kFillThick = "FillThick=";
inline constexpr std::string_view kILight = "ILight=";
inline constexpr std::string_view kISatur = "ISatur=";
// Between the two values of a pair.
inline constexpr std::string_view kPairSeparator = ", ";

// ---- [GRM Parameters]
inline constexpr std::string_view kDAFIT = "DAFIT=";
inline constexpr std::string_view kTIFIT = "TIFIT=";
inline constexpr std::string_view kVAFIT = "VAFIT=";
inline constexpr std::string_view kVELMAX = "VELMAX=";
inline constexpr std::string_view kPLOTTIME = "PLOTTIME=";
inline constexpr std::string_view kMINDA = "MINDA=";
inline constexpr std::string_view kMINTI = "MINTI=";
inline constexpr std::string_view kMINVA = "MINVA=";
inline constexpr std::string_view kLPLOT = "LPLOT=";
inline constexpr std::string_view kLIGNV = "LIGNV=";
inline constexpr std::string_view kLWAIT = "LWAIT=";
inline constexpr std::string_view kISHIFT = "ISHIFT=";
inline constexpr std::string_view kLAUTOCALC = "LAUTOCALC=";

// ---- [Data Input]
inline constexpr std::string_view kXTopoColumn = "XTopo Column=";
inline constexpr std::string_view kZTopoColumn = "ZTopo Column=";
inline constexpr std::string_view kNTopoColumn = "NTopo Column=";
inline constexpr std::string_view kETopoColumn = "ETopo Column=";
inline constexpr std::string_view kFormatColumn = "Format Column=";
inline constexpr std::string_view kShotColumn = "Shot Column=";
inline constexpr std::string_view kPosColumn = "Pos Column=";
inline constexpr std::string_view kGPColumn = "GP Column=";
inline constexpr std::string_view kTimeColumn = "Time Column=";
inline constexpr std::string_view kLExclude = "LExclude=";
inline constexpr std::string_view kTBefore = tv::kTBeforeKey;
inline constexpr std::string_view kTAfter = tv::kTAfterKey;
inline constexpr std::string_view kIGuidePick = tv::kGuidePickKey;
inline constexpr std::string_view kLClearBreaks = tv::kClearBreaksKey;
inline constexpr std::string_view kLOtherTT = "LOtherTT=";
// Written with one blank after the "="; read with or without it.
inline constexpr std::string_view kIGSPACE = "IGSPACE= ";

}  // namespace tv::ini
