#pragma once
// The menu and toolbar states of the main window, recomputed after every
// command that changes the data, a display switch or the layout: checked
// states from the display switches (library/display_flags.h), enabled states
// from the loop's data-loaded and trimmed-export flags (shell/program.h). The
// setters the lower windows call are in library/menu_states.h.

#include "library/menu_states.h"

struct PICKFILE;

namespace tv {
// Whether Export > Trimmed Data for GRM is offered: data loaded, more than 50
// shots, more than 50 geophones on the longest shot and NINT(0.75 NGEOMAX)
// below the number of shots. The start-up and the commands that load or
// change the spread store it in loop_state.LTRIMOK.
bool trimmed_export_allowed(bool loaded, const PICKFILE& pf);
}  // namespace tv

// The main window (selected first): the check table, Export > Trimmed Data by
// the trimmed-export flag, the commands that need data by the data-loaded
// flag (the four layer tools also need a model with at least one body), the
// data, model and differences groups, Color Fill Velocity and Assign
// Arrivals. Ends with the shot-record window selected when it is open (its
// Zoom checked by LZOOM), else with the main window.
void SETMENUSTATES();
// The main window in arrival-assignment mode: Zoom, Split Window, the data
// group and the differences group; then as SETMENUSTATES ends.
void SETASSIGNMENUSTATES();
// The current window (a GRM window): Zoom, Color Code Layers, Draw Arcs,
// Error Bars, Split Window and Color Fill Velocity; the shot-record window's
// Zoom when it is open. The window current on entry is current again at the
// end.
void SETMENUSTATESGRM();
