#pragma once
// The calls the GRM routines make up into the folders above grm/ (the shell
// and the dialogs): one record of callables, filled once at start-up by the
// shell's installer (and by test fixtures). An entry left empty does nothing
// (a dialog entry answers Cancel).

#include <array>
#include <functional>
#include <string>
#include <string_view>

struct AXISREC;
struct DDSECTION;
struct GRMPARMS;
struct LAYERMODEL;
struct PICKFILE;
struct SHOTREC;
struct SHOTTIMES;
struct TRPARMS;
struct TDRESULTS;
namespace tv {
struct GrmRunStats;
struct ShownRecord;
}

namespace tv {

// The picking cursor of the shot-record window and its magnified pick
// window, shared with the main program's shot window: the pick trace and
// sample, the trace's position and the sample's time, whether the readout
// takes the pointer (false after a cursor key), the pick window's half width
// in samples and its gain.
struct GrmPickCursor {
    int* trace = nullptr;
    int* sample = nullptr;
    float* position = nullptr;
    float* time = nullptr;
    bool* readpointer = nullptr;
    int* half = nullptr;
    float* gain = nullptr;
};

struct GrmServices {
    // Draws the user's labels of a graph (its IWINDOW kind) on its axes.
    std::function<void(int plot_kind, AXISREC& axes)> DRAWLABELS;
    // The depth-section parameter dialog: status 0 OK, -1 Cancel.
    std::function<void(int& status)> DEPSECTDLG;
    // The Time Depth Editor on a section: status 0 OK (the section edited),
    // -1 Cancel (the section as it was).
    std::function<void(DDSECTION& section, int& status)> TIMEDEPTHDLG;

    // ---- the shell
    // Travel-time curves of a pick file into the current window.
    std::function<void(AXISREC& axes, const PICKFILE& pf, int& status)> PLTTVX;
    // A two-shot velocity analysis in two stacked panels.
    std::function<void(std::array<AXISREC, 2>& axes, const PICKFILE& curves, const LAYERMODEL& model, int& status)>
        PLOTVELANAL;
    // The time axis of `axes` from 0 to the largest time of shot `shot`.
    std::function<void(AXISREC& axes, const PICKFILE& pf, int shot)> SCALESHOT;
    // The boreholes over a graph: depths below the surface or elevations.
    std::function<void(AXISREC& axes, const PICKFILE& boreholes, const LAYERMODEL& model, bool depth)> PLOTBH;
    // The data-split window: opened, or made current with its geometry kept.
    std::function<void()> WINDOWSPLITTER;
    std::function<void()> CLOSEWINDOWSPLIT;
    // The GRM menu's check marks from the display switches.
    std::function<void()> SETMENUSTATESGRM;
    // Hit tests of the pointer: a travel-time point, a fault line.
    std::function<void(int mx, int my, float& distance, const PICKFILE& pf, AXISREC& axes, int& shot, int& geophone)>
        TESTPOINTTT;
    std::function<void(int mx, int my, const LAYERMODEL& model, AXISREC& axes, float& distance, int& fault,
                       int pending)>
        TESTINBOX;
    // The key-help panel of the main program: shown once per run; hidden and
    // unloaded when up. The flags are the main program's.
    std::function<void()> SHOWKEYHELP;
    std::function<void()> HIDEKEYHELP;
    std::function<bool()> KEYHELPUP;
    // The close box of a panel without buttons (the key helps, the drag
    // hint), given its dialog instance: the panel closes. False for any
    // other dialog.
    std::function<bool(int instance)> close_panel;

    // ---- the shot-record window
    std::function<void(PICKFILE& picks, SHOTREC& record, LAYERMODEL& model, int& shot, AXISREC& axes, TRPARMS& parms,
                       bool rescale, bool reduced, int& status)>
        WINDOWSR;
    std::function<void()> CLOSESHOTWIND;
    std::function<void()> CLOSEPICKWIND;
    std::function<void(const SHOTREC& record, AXISREC& axes, TRPARMS& parms)> PLOTTRACES;
    std::function<void(const SHOTREC& record, AXISREC& axes, TRPARMS& parms)> PLOTPICKS;
    // The shot window's traces-loaded flag.
    std::function<bool()> traces_loaded;
    std::function<void(bool)> set_traces_loaded;
    // What the shot-record window showed of the record WINDOWSR read last
    // (null or empty: a transfer takes the whole record).
    std::function<tv::ShownRecord*()> shown_record;

    // ---- the dialogs
    // The GRM parameters: status 0 OK, -1 Cancel.
    std::function<void(GRMPARMS& parms, int& status)> AUTOGRMPARMS;
    // The fit statistics after the first pass: cancel or revise set by the
    // user's answer (Revise has shown the parameter dialog).
    std::function<void(GRMPARMS& parms, const tv::GrmRunStats& stats, const std::string& units, bool& cancel,
                       bool& revise)>
        FITDIALOG;
    // View Properties of the pair window; `redraw` redraws the pair window.
    std::function<void(AXISREC& tdaxes, AXISREC& ttaxes, const std::function<void()>& redraw, int& status)>
        VIEWDLGPAIR;
    // The questions of dialog 182: status 0 OK, -1 Cancel.
    std::function<void(std::string_view question, int& status)> PROCEEDDLG;
    std::function<void(std::string_view question, int& status)> LOGINDLG;
    std::function<void(std::string_view prompt, float& value, int& status)> NUMINDLG;

    // ---- the Properties command and the shot-record window's display
    // The Trace Plotting Parameters dialog with the record's largest
    // absolute amplitude: status 0 OK, -1 Cancel.
    std::function<void(TRPARMS& parms, int& status, float record_max)> TRACEPLOTDLG;
    // The trace display's axes rescaled for the record (pick: the time axis
    // spans the first-break picks).
    std::function<void(const SHOTREC& record, AXISREC& axes, TRPARMS& parms, bool pick)> SCALETRACES;

    // ---- picking in the shot-record window
    std::function<GrmPickCursor()> pick_cursor;
    // The magnified pick window around trace and sample with the cursor at
    // (u, t); forget_pick_frame makes its next call draw the frame again.
    std::function<void(SHOTREC& record, TRPARMS& parms, AXISREC& axes, int trace, int sample, float u, float t)>
        WINDOWPICK;
    std::function<void()> forget_pick_frame;
    // The shot-record window's readout of the pointer (x, y): the picking
    // cursor takes the trace and sample under it; distance is the pointer's
    // distance to that trace (0 by trace number, 1.0e30 off the traces).
    std::function<void(int x, int y, SHOTREC& record, AXISREC& axes, TRPARMS& parms, float& distance)> TRACEODOM;
    // The main window's Save Traces for one shot: the record over the
    // shot's trace file `file`, by the shot's file type.
    std::function<void(const SHOTTIMES& shot, const std::string& file, SHOTREC& record, AXISREC& axes,
                       TRPARMS& parms)>
        SAVETRACES;

    // ---- the editors of the main window
    // The Travel Time Editor on one shot: status 0 OK (the shot edited), -1
    // Cancel.
    std::function<void(SHOTTIMES& shot, int& status)> TTEDITDLG;
    // View Properties of the velocity and section panels: the records by
    // role (section1 the lower panel's, then the two other section records;
    // data1 the upper panel's), the GRM display mode and `preview`, the
    // window's redraw. status 0 OK, -1 Cancel.
    std::function<void(PICKFILE& pf, LAYERMODEL& model, DDSECTION& section, DDSECTION& averaged, AXISREC& section1,
                       AXISREC& section2, AXISREC& section3, AXISREC& data1, AXISREC& data2, AXISREC& bdaxes,
                       AXISREC& ttaxes, std::array<AXISREC, 2>& tdaxes, TDRESULTS& results, int mode, int& status,
                       const std::function<void()>& preview)>
        VIEWDLGTTTD;
};

// The run's record.
GrmServices& grm_services();
// Every entry emptied (for tests).
void reset_grm_services();

// The entries as calls: an empty entry draws nothing or answers -1.
void grm_draw_labels(int plot_kind, AXISREC& axes);
void grm_depth_section_dialog(int& status);
void grm_time_depth_dialog(DDSECTION& section, int& status);
// A question of dialog 182 (PROCEEDDLG or LOGINDLG): 0 OK, -1 Cancel (also
// when the entry is empty).
int grm_proceed(std::string_view question);
int grm_login(std::string_view question);

}  // namespace tv
