/*
 * Mirrors switches into menu items through two wrappers, one per kind of state; apart from
 * SETSHOTMENUSTATES, the setters act on whichever window is current, so the caller selects it
 * first.
 */
#include "library/menu_states.h"

#include "kit/kit.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"

namespace {
constexpr int kEnabled = 1;
constexpr int kChecked = 2;

void check(int id, bool on) { WMenuSetState(id, kChecked, on ? 1 : 0); }
void enable(int id, bool on) { WMenuSetState(id, kEnabled, on ? 1 : 0); }
}  // namespace

void SETZOOMSTATE(bool on) {
    check(tv::kCmdZoom, on);
}

void SETFILESTATE(bool on) {
    check(tv::kCmdZoom, on);
}

void SETPANSTATE(bool on) {
    enable(tv::kCmdPanRight, on);
    enable(tv::kCmdPanLeft, on);
}

void SETSHOTMENUSTATES() {
    // Returning before the selection leaves the current window unchanged.
    if (!tv::window_open(child_windows.IWINSHOT)) return;
    WindowSelect(child_windows.IWINSHOT);
    check(tv::kCmdZoom, display_flags.LZOOM);
    check(tv::kCmdPickWindow, display_flags.LPickWin);
}
