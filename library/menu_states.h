#pragma once
// The menu-state setters the windows below the shell call: they mirror the
// display switches into the checked and enabled states of menu items and
// toolbar buttons (one kit call sets both for an identifier of the current
// window; an identifier the window lacks is left alone). None of them
// changes any data. The main window's own setters are in shell/menu_states.h.

// Checks Zoom (kCmdZoom) of the current window when on, unchecks it otherwise.
void SETZOOMSTATE(bool on);
// The same, for the main program's shot-record window modes.
void SETFILESTATE(bool on);
// Enables Pan Right (kCmdPanRight) and Pan Left (kCmdPanLeft) of the current window when
// on, greys them otherwise.
void SETPANSTATE(bool on);
// Selects the shot-record window (when open) and checks Zoom by LZOOM and Pick
// Window (kCmdPickWindow) by LPickWin. The shot-record window stays current.
void SETSHOTMENUSTATES();
