// The message loop: one message at a time, made current in its window,
// shortcut keys turned into menu commands, then handled by its type.

#include "shell/message_loop.h"

#include "library/display_flags.h"
#include "library/plotter.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/main_mouse.h"
#include "shell/main_window.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"

namespace tv {

namespace {

struct Shortcut {
    int key;
    int command;
};

// Letters of the main and split windows.
constexpr Shortcut kMainShortcuts[] = {
    {'2', kCmdInvertedModel},
    {'A', kCmdDrawArcs},
    {'B', kCmdErrorBars},
    {'D', kCmdGrmInterpretedDepth},
    {'E', kCmdGrmInterpretedElevation},
    {'H', kCmdDrawBoreholes},
    {'R', kCmdDrawRays},
    {'T', kCmdGrmInterpretedTimeDepth},
    {'V', kCmdColorFillVelocity},
};
// Letters of the shot-record and pick windows.
constexpr Shortcut kShotShortcuts[] = {{'O', kCmdOtherShots}, {'W', kCmdPickWindow}};

void hide_and_unload(int instance) {
    WDialogSelect(instance);
    WDialogHide();
    WDialogUnload();
}

// Resize and expose.
void redraw_after(int type, WindowKind kind) {
    loop_state.LZOOMBOX = false;
    close_drag_hint();
    bool resized = type == MSG_RESIZE;
    switch (kind) {
        case WindowKind::Main:
        case WindowKind::Split:
            if (loop_state.LLOADED) redisplay();
            break;
        case WindowKind::ShotRecord:
            redraw_shot_window(resized);
            break;
        case WindowKind::Refraction:
            redraw_refraction_window(resized);
            break;
        default:
            break;
    }
    WindowSelect(0);
    if (type == MSG_EXPOSE) set_main_status_parts();
    if (resized) store_main_geometry();
    WindowSelect(0);
}

void close_request(WindowKind kind) {
    close_drag_hint();
    switch (kind) {
        case WindowKind::Main:
            if (loop_state.LASSIGN)
                end_assign_mode();
            else
                shutdown_program();
            break;
        case WindowKind::Refraction:
            refraction_window_close_request();
            break;
        case WindowKind::Split:
            if (display_flags.LSplitWindow) {
                display_flags.LSplitWindow = false;
                CLOSEWINDOWSPLIT();
                menu_states();
                if (loop_state.LLOADED) redisplay();
            }
            break;
        case WindowKind::ShotRecord:
            shot_window_close_request();
            break;
        default:
            break;
    }
}

void field_changed() {
    if (!loop_state.LZOOMBOX) return;
    const PressRecord& p = loop_state.press;
    WindowSelect(p.window);
    SET_COL(kRubberBandColour);
    RUBBERBOX(p.down_x, p.down_y, p.x, p.y);
    loop_state.LZOOMBOX = false;
}

}  // namespace

WindowKind window_kind(int window) {
    if (window == 0) return WindowKind::Main;
    if (window < 0) return WindowKind::Other;
    if (window == child_windows.IWINSHOT) return WindowKind::ShotRecord;
    if (window == child_windows.IWINPICK) return WindowKind::Pick;
    if (window == child_windows.IWINSPLIT) return WindowKind::Split;
    if (window == child_windows.IWINREF) return WindowKind::Refraction;
    return WindowKind::Other;
}

int shortcut_command(WindowKind kind, int key) {
    std::span<const Shortcut> table;
    if (kind == WindowKind::Main || kind == WindowKind::Split)
        table = kMainShortcuts;
    else if (kind == WindowKind::ShotRecord || kind == WindowKind::Pick)
        table = kShotShortcuts;
    for (const Shortcut& s : table)
        if (s.key == key) return s.command;
    return 0;
}

void close_drag_hint() {
    if (!loop_state.LDRAGHINT) return;
    hide_and_unload(kDragHintDialog);
    loop_state.LDRAGHINT = false;
}

bool close_panel(int instance) {
    if (instance == kShotHelpInstance)
        hide_shot_key_help();
    else if (instance == kKeyHelpInstance)
        close_key_help();
    else if (instance == kDragHintDialog)
        close_drag_hint();
    else
        return false;
    return true;
}

void menu_preamble() {
    hide_shot_key_help();
    if (loop_state.LKEYHELP) hide_and_unload(kKeyHelpInstance);
    if (loop_state.LDRAGHINT) hide_and_unload(kDragHintDialog);
    loop_state.LSHOTHELP = false;
    loop_state.LKEYHELP = false;
    loop_state.LDRAGHINT = false;
    loop_state.LZOOMBOX = false;
    loop_state.LRUBBERLINE = false;
    loop_state.button = 0;
    end_mouse_drags();
    shot_window_menu_preamble();
}

void end_assign_mode() {
    loop_state.LASSIGN = false;
    display_flags.LAYERS = loop_state.saved_layers;
    display_flags.IDataDisplay = loop_state.saved_data_display;
    WindowSelect(0);
    WMenu(kMainMenu);
    WMenuToolbar(kMainToolbar);
    menu_states();
    if (loop_state.LLOADED) redisplay();
}

bool handle_message(int type, GUIMESSAGE msg) {
    if (loop_state.finished) return false;
    if (loop_state.first_pass && loop_state.LLOADED) {
        menu_states();
        loop_state.first_pass = false;
    }
    child_windows.IWINMSG = msg.win;
    WindowSelect(msg.win);
    WindowKind kind = window_kind(type == MSG_PUSH_BUTTON || type == MSG_FIELD_CHANGED ? -1 : msg.win);

    if (type == MSG_KEY_DOWN) {
        // Any key in a plot window takes the drag hint away, shortcut or not.
        if (kind != WindowKind::Other) close_drag_hint();
        if (msg.value1 >= 'a' && msg.value1 <= 'z') msg.value1 -= 'a' - 'A';
        if (int command = shortcut_command(kind, msg.value1)) {
            type = MSG_MENU;
            msg.value1 = command;
        }
    }

    switch (type) {
        case MSG_KEY_DOWN:
            if (kind == WindowKind::ShotRecord || kind == WindowKind::Pick) shot_window_key(msg);
            break;
        case MSG_MENU:
            menu_preamble();
            dispatch_command(msg.value1, msg);
            break;
        case MSG_MOUSE_DOWN:
        case MSG_MOUSE_UP:
        case MSG_MOUSE_MOVE:
            if (kind == WindowKind::Main || kind == WindowKind::Split)
                main_window_mouse(type, msg);
            else if (kind == WindowKind::ShotRecord || kind == WindowKind::Pick)
                shot_window_mouse(type, msg);
            else if (kind == WindowKind::Refraction)
                refraction_window_mouse(type, msg);
            break;
        case MSG_RESIZE:
        case MSG_EXPOSE:
            redraw_after(type, kind);
            break;
        case MSG_CLOSE_REQUEST:
            close_request(kind);
            break;
        case MSG_PUSH_BUTTON:
            // The panels have no buttons: a push button is their close box.
            close_panel(msg.win);
            break;
        case MSG_FIELD_CHANGED:
            field_changed();
            break;
        default:
            break;
    }
    return !loop_state.finished;
}

bool serve_message() {
    if (loop_state.finished) return false;
    int type = MSG_NONE;
    GUIMESSAGE msg;
    WMessage(type, msg);
    return handle_message(type, msg);
}

int run_message_loop() {
    while (serve_message()) {
    }
    return loop_state.exit_code;
}

}  // namespace tv
