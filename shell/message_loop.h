#pragma once
// Pieces of the message loop that tests and the command handlers use.

#include "shell/program.h"

namespace tv {

// Which of the program's windows a kit window number is.
enum class WindowKind { Main, Split, ShotRecord, Pick, Refraction, Other };
WindowKind window_kind(int window);

// The menu command a shortcut key stands for in a window of this kind (the
// key upper-cased already), or 0 when the key is no shortcut there.
int shortcut_command(WindowKind kind, int key);

// Before every menu command: the key panels and the drag hint are hidden
// and unloaded, the box, line and button state cleared (nothing erased).
void menu_preamble();
// Hides and unloads the drag hint when shown; vertex-drag mode ends.
void close_drag_hint();
// The close box (or Esc) of a panel without buttons: the shot window's key
// help, the main window's key help or the drag hint closes as a key would
// close it. False when `instance` is none of them.
bool close_panel(int instance);
// Ends arrival-assignment mode: the saved layer-colour switch and data
// display back, the main menu and toolbar attached, menu states, redraw.
void end_assign_mode();

}  // namespace tv
