#pragma once
// The main window's services the start-up, the loop and the commands share:
// status bar, menu states and remembered geometry (the redraw is
// tv::redisplay, shell/redisplay.h).

namespace tv {

// Redraws the main window (and the split window when it is wanted) from the
// program's records.
void redraw_main_window();
// The five status-bar parts of the main window (selects the main window).
void set_main_status_parts();
// Stores the main window's state and, in the normal state, its position and
// size as its remembered geometry (selects the main window first).
void store_main_geometry();
// Computes every menu and toolbar state of the main window, in
// arrival-assignment mode the mode's states.
void menu_states();

}  // namespace tv
