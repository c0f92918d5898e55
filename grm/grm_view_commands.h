#pragma once
// The View menu of the GRM window: the six section views (plain and
// composite), the display switches (arcs, error bars, colour fill, layer
// colours, split window), the velocity colour autoscale and the pans.
//
// A composite view chosen while no composite section exists makes it first,
// with its two dialogs, as Make Composite Section does; a Cancel there keeps
// the section the user had and the view is still chosen.

#include "grm/grm_window.h"

namespace tv {

// True for the commands served here.
bool is_grm_view_command(int id);

// The display mode (1..6) a view command chooses; 0 for other commands.
int grm_view_mode(int id);

// Serves one View command for the records of the GRM window; the window is
// redrawn as the command asks. Window 0 (the GRM window) is current after.
void grm_view_command(int id, GrmRecords& records);

}  // namespace tv
