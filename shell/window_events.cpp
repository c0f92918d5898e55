// The loop's routines for the shot-record, pick and refraction windows and
// for the mouse in the plot windows. Those windows cannot open yet and the
// plot mouse actions are not built, so each does nothing.

#include "shell/window_events.h"

namespace tv {

void shot_window_key(const GUIMESSAGE& /*msg*/) {}
void main_window_mouse(int /*type*/, const GUIMESSAGE& /*msg*/) {}
void shot_window_mouse(int /*type*/, const GUIMESSAGE& /*msg*/) {}
void redraw_shot_window(bool /*resized*/) {}
void redraw_refraction_window(bool /*resized*/) {}
void shot_window_close_request() {}
void refraction_window_close_request() {}

}  // namespace tv

void CLOSESHOTWIND() {}
void CLOSEREFRACWIND() {}
