#pragma once
// The whole picture of the main window, and the data-split window.
//
// REDISPLAY draws an upper pane (the travel times, or the composite velocity
// section) and a lower pane (the model, a composite section, or in
// arrival-assignment mode the frame of the differences graph), chosen by the
// display switches. With Split Window on and a lower pane to show, the upper
// pane goes to the data-split window, a child of the main window that it
// opens when needed. The layout it used stays in the axis records, where the
// mouse hit tests read it.
//
// While a hardcopy is open REDISPLAY draws onto the page: it neither selects
// nor clears the main window, and keeps both panes on the one page.

#include <array>
#include <string_view>

struct AXISREC;
struct PICKFILE;
struct LAYERMODEL;
struct DDSECTION;

// Redraws the main window. rays takes the place of LRAYS for this redraw:
// with it the model shows the ray paths of a forward calculation run on a
// copy of the pick file (its misfit in status-bar parts 3 and 4), so a redraw
// never changes the project's data. A spread without shots leaves the main
// window cleared (the split window keeps its picture). On return the main
// window is current.
void REDISPLAY(PICKFILE& pf, LAYERMODEL& model, DDSECTION& section, AXISREC& tdaxes,
               AXISREC& daxes, AXISREC& eaxes, AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& bdaxes,
               bool rays);
// Opens the data-split window at its remembered geometry, or, when it is
// open, stores its geometry; then its status bar, raised and titled. It is the
// current window afterwards.
void WINDOWSPLITTER();
// Closes the data-split window (nothing when it is not open), storing its
// geometry; the main window is current afterwards.
void CLOSEWINDOWSPLIT();

namespace tv {

inline constexpr std::string_view kSplitWindowTitle = "Kestrane Limited Data Split";
inline constexpr std::array<int, 5> kSplitStatusWidths{1000, 1500, 1500, 1500, 5000};

// REDISPLAY with the main program's records and the LRAYS switch.
void redisplay();

// The pane height of the last redraw that drew an upper pane (3.0 at the
// start): it sizes the lower pane.
float remembered_pane_height();
// Back to the start (for tests).
void reset_redisplay_state();

}  // namespace tv
