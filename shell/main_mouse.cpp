// The mouse in the main and split windows (see shell/main_mouse.h): the one
// MouseState object, the routing of each mouse message to the press, move
// and release handlers (shell/main_mouse_drags.cpp), the reset, and the
// helpers every part shares (shell/main_mouse_internal.h). Hover tests are in
// shell/main_mouse_hover.cpp, clicks and context menus in
// shell/main_mouse_clicks.cpp.

#include "shell/main_mouse.h"

#include "library/axis.h"
#include "library/display_flags.h"
#include "shell/main_mouse_internal.h"
#include "shell/message_loop.h"

namespace tv {

MouseState mouse_state;

namespace main_mouse {

MouseState& ms = mouse_state;

bool in_graph(const AXISREC& axes, int mx, int my, float& x, float& y) {
    x = XOFPL(page_x_of_window(mx), axes);
    y = YOFPL(page_y_of_window(my), axes);
    return LINGRAPH(x, y, axes);
}
bool in_graph(const AXISREC& axes, int mx, int my) {
    float x = 0.0f, y = 0.0f;
    return in_graph(axes, mx, my, x, y);
}

bool is_split(int win) { return window_kind(win) == WindowKind::Split; }

// The graph the model display shows (null for none).
AXISREC* model_display_axes() {
    return const_cast<AXISREC*>(graph_axes(display_flags.IModelDisplay));
}

}  // namespace main_mouse

using namespace main_mouse;

void main_window_mouse_event(int type, const GUIMESSAGE& msg) {
    switch (type) {
        case MSG_MOUSE_DOWN: button_down(msg); break;
        case MSG_MOUSE_MOVE: mouse_move(msg); break;
        case MSG_MOUSE_UP: button_up(msg); break;
        default: break;
    }
}

void reset_mouse_state() { mouse_state = MouseState{}; }

}  // namespace tv
