#pragma once
// What the message loop hands to the windows other than the main window's
// commands: keys and mouse of the shot-record and pick windows, mouse of the
// main and split windows, redraws and close requests of the shot-record and
// refraction windows, and the closing of those two windows at shutdown.
//
// The shot-record window's routines are in shotwindow/; these pass them the
// main program's records.

#include "shell/program.h"
#include "shotwindow/shot_window_events.h"

namespace tv {

// A key (type 1, letters upper-cased) in the shot-record or pick window.
void shot_window_key(const GUIMESSAGE& msg);
// Mouse button down, up and move (types 4, 5, 6) in the main or split window.
void main_window_mouse(int type, const GUIMESSAGE& msg);
// Mouse button down, up and move in the refraction window (its zoom box).
void refraction_window_mouse(int type, const GUIMESSAGE& msg);
// Mouse button down, up and move in the shot-record or pick window.
void shot_window_mouse(int type, const GUIMESSAGE& msg);
// Resize (resized true) or expose of the shot-record window: the page is
// started again and the traces redrawn when a record is loaded.
void redraw_shot_window(bool resized);
// Resize or expose of the refraction window: the flat-layer fit redrawn and,
// the window's geometry stored.
void redraw_refraction_window(bool resized);
// Close requests of the shot-record and refraction windows.
void shot_window_close_request();
void refraction_window_close_request();

// The main program's records as the shot window's routines take them.
ShotWindowRecords shot_records();
// The current message came from the open shot window or its pick window.
bool from_shot_window();
// Installs the shot window's dialogs and services (start-up).
void install_shot_window_hooks();
// Find Shot Records: asks for the shot index and repairs its path.
void find_shot_records();
// Hides the shot window's key-help panel when it is shown.
void hide_shot_key_help();

}  // namespace tv
