#pragma once
// The refraction window's part of the main program's print and graphics
// export: the flat-layer picture drawn into the open hardcopy (plot mode,
// the window current), and drawn again on the screen afterwards.

namespace tv {

// Draws what the refraction window shows onto the open hardcopy, then
// directs output back to the main window.
void draw_refraction_window_for_hardcopy();
// Draws the window's picture on the screen again (window mode), then
// selects the main window.
void redraw_refraction_window_on_screen();

}  // namespace tv
