// The loop's routines for the shot-record, pick and refraction windows and
// for the mouse in the plot windows: each passes the main program's records
// to the shot window's routine.

#include "shell/window_events.h"

#include "library/display_flags.h"
#include "shell/commands.h"
#include "shell/main_mouse.h"
#include "shell/point_commands.h"
#include "shotwindow/refraction_window.h"

namespace tv {

ShotWindowRecords shot_records() {
    return ShotWindowRecords{pick_file, layer_model, shot_record, TRAXES, trace_parms, current_shot};
}

bool from_shot_window() {
    if (!window_open(child_windows.IWINSHOT)) return false;
    const int w = child_windows.IWINMSG;
    return w == child_windows.IWINSHOT || (window_open(child_windows.IWINPICK) && w == child_windows.IWINPICK);
}

void hide_shot_key_help() {
    // The shot window's own flag says whether its panel is up: the window
    // takes the panel away itself when it closes, and LSHOTHELP may still be
    // set then.
    if (shot_window.key_help_shown) {
        WDialogSelect(kShotHelpInstance);
        WDialogHide();
        WDialogUnload();
    }
    loop_state.LSHOTHELP = false;
    shot_window.key_help_shown = false;
}

void shot_window_key(const GUIMESSAGE& msg) {
    hide_shot_key_help();
    if (loop_state.LKEYHELP) close_key_help();
    loop_state.LZOOMBOX = false;
    if (!window_open(child_windows.IWINSHOT)) return;
    if (int command = shot_window_key_press(shot_records(), msg)) {
        GUIMESSAGE as_menu = msg;
        as_menu.value1 = command;
        dispatch_command(command, as_menu);
    }
}

void main_window_mouse(int type, const GUIMESSAGE& msg) {
    // The magnified pick window stays open over the main and split windows,
    // where the user clicks the travel-time point of the next shot to pick.
    main_window_mouse_event(type, msg);
}

void shot_window_mouse(int type, const GUIMESSAGE& msg) {
    if (type == MSG_MOUSE_DOWN) {
        hide_shot_key_help();
        if (loop_state.LKEYHELP) close_key_help();
    }
    if (msg.win == child_windows.IWINPICK && type == MSG_MOUSE_MOVE) {
        shot_window_foreign_move();
        return;
    }
    shot_window_mouse_event(shot_records(), type, msg);
    loop_state.LRUBBERLINE = shot_window.guide_line;
}

void redraw_shot_window(bool resized) { shot_window_redraw(shot_records(), resized); }
void redraw_refraction_window(bool resized) { redraw_refraction(resized); }
void shot_window_close_request() { shot_window_close_box(shot_records()); }
void refraction_window_close_request() {
    if (window_open(child_windows.IWINREF)) CLOSEREFRACWIND();
}

void refraction_window_mouse(int type, const GUIMESSAGE& msg) {
    // A move over the refraction window closes the magnified pick window.
    if (type == MSG_MOUSE_MOVE) shot_window_foreign_move();
    if (type == MSG_MOUSE_DOWN) {
        hide_shot_key_help();
        if (loop_state.LKEYHELP) close_key_help();
    }
    refraction_window_mouse_event(type, msg, display_flags.LZOOM);
}

}  // namespace tv
