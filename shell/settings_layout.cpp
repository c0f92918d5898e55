#include "shell/settings_layout.h"

#include "formats/import_settings.h"
#include "formats/seg2.h"
#include "library/display_flags.h"
#include "model/grm_parms.h"
#include "model/model_settings.h"
#include "shell/settings.h"
#include "shell/settings_keys.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/shot_window_settings.h"
#include "shotwindow/spectrum.h"
#include "storage/trace_params.h"

namespace tv::ini {

namespace {

Entry integer(std::string_view key, int w, int* v) {
    return {key, Kind::Integer, w, 0, v};
}
Entry real(std::string_view key, int w, int d, float* v) {
    return {key, Kind::Real, w, d, v};
}
Entry logical(std::string_view key, bool* v) {
    return {key, Kind::Logical, 1, 0, v};
}
Entry caption(std::string_view key, std::string* v) {
    return {key, Kind::Text, kCaptionChars, 0, v};
}
Entry pair(std::string_view key, int w, int d, std::array<float, 2>* v) {
    return {key, Kind::Pair, w, d, v};
}

}  // namespace

std::string_view search_key(std::string_view key) {
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    return key;
}

std::vector<Section> settings_layout(TRPARMS& tp, GRMPARMS& gp, std::string& last_file) {
    DISPLAYFLAGS& f = display_flags;
    FilterSettings& fs = filter_settings;
    std::vector<Section> s;

    s.push_back({kFiles, {{kLastFile, Kind::WholeText, 32, 0, &last_file}}});

    s.push_back({kFlags,
                 {
                     logical(kLZOOM, &f.LZOOM),
                     logical(kLRAYS, &f.LRAYS),
                     logical(kLSTATS, &f.LSTATS),
                     logical(kLARCS, &f.LARCS),
                     logical(kBOREH, &f.BOREH),
                     logical(kLEBars, &f.LEBars),
                     logical(kLFeet, &f.LFeet),
                     integer(kIAngle, 5, &f.IAngle),
                     {kLAngle, Kind::OldAngle, 1, 0, &f.IAngle, false},
                     logical(kLVLabels, &f.LVLabels),
                     logical(kLViewMask, &f.LViewMask),
                     logical(kLSplitWindow, &f.LSplitWindow),
                     integer(kIMERGE, 2, &f.IMERGE),
                     integer(kIDataDisplay, 2, &f.IDataDisplay),
                     integer(kIModelDisplay, 2, &f.IModelDisplay),
                     integer(kIDiffDisplay, 2, &f.IDiffDisplay),
                     integer(kDebug, 2, &f.Debug),
                     logical(kLCFill, &f.LCFill),
                     logical(kLAYERS, &f.LAYERS),
                     logical(kLPickWin, &f.LPickWin),
                     {kRemoveDelay, Kind::RemoveDelay, 5, 0, &IREMOVEDELAY},
                     real(kWindowGain, 8, 3, &WindowGain),
                     integer(kNWindowBy2, 9, &NWindowBy2),
                 }});

    s.push_back({kProperties,
                 {
                     real(kTraceClip, 5, 1, &tp.TRCLIP),
                     real(kTraceOverlap, 5, 1, &tp.TRWIDTH),
                     real(kAgcLength, 5, 2, &tp.AGCLEN),
                     integer(kGainMethod, 5, &tp.IGAIN),
                     integer(kTimeLines, 5, &tp.ITIMELINES),
                     logical(kVerticalDisplay, &tp.LVERTICAL),
                     logical(kVariableArea, &tp.LVARAREA),
                     logical(kPlotPicks, &tp.LPLOTPICKS),
                     logical(kTracePosition, &tp.LGEOPOS),
                     real(kPixelSize, 5, 3, &tp.PIXSCALE),
                 }});

    s.push_back({kGraphs,
                 {
                     integer(kKGRID, 5, &f.KGRID),
                     integer(kKFAULT, 5, &f.KFAULT),
                     integer(kKTRAC, 5, &f.KTRAC),
                     integer(kKFBRK, 5, &f.KFBRK),
                     integer(kKBACK, 5, &f.KBACK),
                     integer(kKELEV, 5, &f.KELEV),
                     integer(kKLABL, 5, &f.KLABL),
                     integer(kKSPEC, 5, &f.KSPEC),
                     integer(kKBORE, 5, &f.KBORE),
                     {kKTVLT, Kind::Colours, 5, 0, &f.KTVLT},
                     integer(kKRAYS, 5, &f.KRAYS),
                     integer(kKARCS, 5, &f.KARCS),
                     caption(kCLTIME, &f.CLTIME),
                     caption(kCLDIST, &f.CLDIST),
                     caption(kCLDEPTH, &f.CLDEPTH),
                     caption(kCLTDEPTH, &f.CLTDEPTH),
                     caption(kCLVELO, &f.CLVELO),
                     caption(kCLELEV, &f.CLELEV),
                     caption(kCLTNUM, &f.CLTNUM),
                     caption(kCLTDIFF, &f.CLTDIFF),
                 }});

    s.push_back({kFilters,
                 {
                     real(kFreq[0], 10, 6, &fs.Freq1),
                     real(kFreq[1], 10, 6, &fs.Freq2),
                     real(kFreq[2], 10, 6, &fs.Freq3),
                     real(kFreq[3], 10, 6, &fs.Freq4),
                     real(kFreq[4], 10, 6, &fs.Freq5),
                     real(kFreq[5], 10, 6, &fs.Freq6),
                     real(kFreq[6], 10, 6, &fs.Freq7),
                     real(kFreq[7], 10, 6, &fs.Freq8),
                     real(kFSmooth, 10, 6, &fs.FSmooth),
                     logical(kLBlueToRed, &f.LBlueToRed),
                     pair(kVelocity, 10, 1, &fs.Velocity),
                     pair(kWidths, 10, 2, &fs.Widths),
                     pair(kEnhance, 10, 6, &fs.Enhance),
                     real(kVSmooth, 10, 6, &file_only_settings.VSmooth),
                     real(kArcAng, 6, 1, &f.ArcAng),
                     real(kFillThick, 6, 1, &f.FillThick),
                     integer(kILight, 4, &f.ILight),
                     integer(kISatur, 4, &f.ISatur),
                 }});

    s.push_back({kGrmParameters,
                 {
                     real(kDAFIT, 10, 6, &gp.DAFIT),
                     real(kTIFIT, 10, 6, &gp.TIFIT),
                     real(kVAFIT, 10, 6, &gp.VAFIT),
                     real(kVELMAX, 10, 1, &gp.VELMAX),
                     real(kPLOTTIME, 10, 6, &gp.PLOTTIME),
                     integer(kMINDA, 2, &gp.MINDA),
                     integer(kMINTI, 2, &gp.MINTI),
                     integer(kMINVA, 2, &gp.MINVA),
                     logical(kLPLOT, &gp.LPLOT),
                     logical(kLIGNV, &gp.LIGNV),
                     logical(kLWAIT, &gp.LWAIT),
                     integer(kISHIFT, 2, &gp.ISHIFT),
                     logical(kLAUTOCALC, &f.LAUTOCALC),
                 },
                 false});

    TopographyColumns& topo = topography_columns;
    AsciiShotColumns& ascii = ascii_shot_columns;
    s.push_back({kDataInput,
                 {
                     integer(kXTopoColumn, 2, &topo.XTopo),
                     integer(kZTopoColumn, 2, &topo.ZTopo),
                     integer(kNTopoColumn, 2, &topo.NTopo),
                     integer(kETopoColumn, 2, &topo.ETopo),
                     integer(kFormatColumn, 2, &import_choice),
                     integer(kShotColumn, 2, &ascii.Shot),
                     integer(kPosColumn, 2, &ascii.Pos),
                     integer(kGPColumn, 2, &ascii.GP),
                     integer(kTimeColumn, 2, &ascii.Time),
                     logical(kLExclude, &ascii.LExclude),
                     real(kTBefore, 10, 6, &TBefore),
                     real(kTAfter, 10, 6, &TAfter),
                     integer(kIGuidePick, 2, &IGuidePick),
                     logical(kLClearBreaks, &LClearBreaks),
                     logical(kLOtherTT, &f.LOtherTT),
                     integer(kIGSPACE, 5, &IGSPACE),
                 },
                 false});
    return s;
}

}  // namespace tv::ini
