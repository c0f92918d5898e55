#pragma once
// The calls the GRM routines make up into the folders above grm/ (the shell
// and the dialogs): one record of callables, filled once at start-up by the
// shell's installer (and by test fixtures). An entry left empty does nothing
// (a dialog entry answers Cancel).

#include <functional>

struct AXISREC;
struct DDSECTION;

namespace tv {

struct GrmServices {
    // Draws the user's labels of a graph (its IWINDOW kind) on its axes.
    std::function<void(int plot_kind, AXISREC& axes)> DRAWLABELS;
    // The depth-section parameter dialog: status 0 OK, -1 Cancel.
    std::function<void(int& status)> DEPSECTDLG;
    // The Time Depth Editor on a section: status 0 OK (the section edited),
    // -1 Cancel (the section as it was).
    std::function<void(DDSECTION& section, int& status)> TIMEDEPTHDLG;
};

// The run's record.
GrmServices& grm_services();
// Every entry emptied (for tests).
void reset_grm_services();

// The entries as calls: an empty entry draws nothing or answers -1.
void grm_draw_labels(int plot_kind, AXISREC& axes);
void grm_depth_section_dialog(int& status);
void grm_time_depth_dialog(DDSECTION& section, int& status);

}  // namespace tv
