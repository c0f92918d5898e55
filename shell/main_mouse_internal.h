#pragma once
// Shared between the mouse sources of the main and split windows
// (shell/main_mouse*.cpp); not part of the public surface (shell/main_mouse.h).
// shell/main_mouse.cpp holds the one MouseState object, takes each mouse
// message and defines the helpers below; main_mouse_drags.cpp handles the
// press, move and release, main_mouse_hover.cpp the tests under the pointer,
// main_mouse_clicks.cpp the clicks and context menus.

#include <cstddef>

#include "shell/main_mouse.h"

namespace tv::main_mouse {

inline constexpr int kLeft = 1;
inline constexpr int kRight = 3;
inline constexpr int kModelGraph = 3;

// The mouse state under its short name (tv::mouse_state).
extern MouseState& ms;

inline std::size_t at(int one_based) { return static_cast<std::size_t>(one_based - 1); }

// Whether the pointer (window units) lies in the graph of `axes`; the first
// form also gives the pointer in the graph's units.
bool in_graph(const AXISREC& axes, int mx, int my, float& x, float& y);
bool in_graph(const AXISREC& axes, int mx, int my);
bool is_split(int win);
// The graph the model display shows (null for none).
AXISREC* model_display_axes();

// main_mouse_drags.cpp: button down, move and up, with every drag and the
// zoom box; the move hands on to hover, the release to click.
void button_down(const GUIMESSAGE& msg);
void mouse_move(const GUIMESSAGE& msg);
void button_up(const GUIMESSAGE& msg);

// main_mouse_hover.cpp: what lies under the pointer of window `win`.
void hover(int win, int mx, int my);

// main_mouse_clicks.cpp: the click of `button` (kLeft, kRight) released in
// window `win`.
void click(int win, int button);

}  // namespace tv::main_mouse
