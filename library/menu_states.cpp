#include "library/menu_states.h"

#include "kit/kit.h"
#include "library/display_flags.h"

namespace {
constexpr int kEnabled = 1;
constexpr int kChecked = 2;

void check(int id, bool on) { WMenuSetState(id, kChecked, on ? 1 : 0); }
void enable(int id, bool on) { WMenuSetState(id, kEnabled, on ? 1 : 0); }
}  // namespace

void SETZOOMSTATE(bool on) { check(tv::kZoomCommand, on); }

void SETFILESTATE(bool on) { check(tv::kZoomCommand, on); }

void SETPANSTATE(bool on) {
    enable(tv::kPanRightCommand, on);
    enable(tv::kPanLeftCommand, on);
}

void SETSHOTMENUSTATES() {
    if (!tv::window_open(child_windows.IWINSHOT)) return;
    WindowSelect(child_windows.IWINSHOT);
    check(tv::kZoomCommand, display_flags.LZOOM);
    check(tv::kPickWindowCommand, display_flags.LPickWin);
}
