#pragma once
// The mouse in the GRM window family: presses, releases and moves, with the
// hover tests of every window, the clicks and pop-up menus, the drags that
// change data (a fault line, a composite depth point, a segment's
// time-depths, an end of the pair window's "Vel: " line), and the zoom box
// with Zoom, Unzoom and Last Zoom. All state lives in tv::GrmState.
//
// A release within 5 window units of its press (both ways) is a click. A
// zoom box or a segment shift starts only on a move more than 300 ms after
// the press with the left button held; fault lines, "Vel: " ends and
// composite points are grabbed at the press itself.

#include "kit/kit.h"

namespace tv {

struct GrmRecords;

// Message types 4, 6 and 5 of the GRM loop.
void grm_mouse_down(const WinMessage& msg, GrmRecords& records);
void grm_mouse_move(const WinMessage& msg, GrmRecords& records);
void grm_mouse_up(const WinMessage& msg, GrmRecords& records);

// kCmdZoom, kCmdUnzoom and kCmdLastZoom from the window `window`.
void grm_zoom_toggle();
void grm_unzoom(int window, GrmRecords& records);
void grm_last_zoom(int window, GrmRecords& records);

// Ends a composite-point grab and its drag, erasing the rubber line when it
// is drawn: every key, command and view change calls it, so a later release
// never writes a depth through axes another panel now shows.
void grm_end_depth_grab();

// Clears every hover value (nothing under the cursor).
void grm_clear_hover();

// Window position of a page position: NINT(x 1000) and 10000 - NINT(y 1250),
// halves away from zero.
int window_x_of_page(float x);
int window_y_of_page(float y);

}  // namespace tv
