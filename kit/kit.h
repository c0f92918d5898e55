#pragma once
// The GUI kit: windows, messages, menus, dialogs, grids, graphics, hardcopy,
// byte files and OS helpers. This header is the kit's whole public surface:
// plain C++ free functions, constants and structs, no Qt type.
//
// Strings come in as std::string_view (trailing blanks trimmed where callers
// pass blank-padded fields) and go out as std::string. Reals are float; file
// sizes and offsets are 64-bit.
//
// Each section below is kept by the part of the kit that implements it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ===== Kit error state, OS helpers, byte-level files (non-GUI) =====

// Kit error codes recorded by failing kit calls (files, dialogs, fields,
// windows). A failing call records its code and its routine's name.
constexpr int KIT_ERR_NONE = 0;
constexpr int KIT_ERR_FILE = 1;          // a file could not be opened, read, written or sought
constexpr int KIT_ERR_NO_WINDOW = 2;     // a window number that is not open
constexpr int KIT_ERR_NO_DIALOG = 3;     // a dialog that is not loaded
constexpr int KIT_ERR_NO_FIELD = 4;      // a field the dialog's resource lacks
constexpr int KIT_ERR_NO_RESOURCE = 5;   // a resource number the program does not hold
constexpr int KIT_ERR_BAD_ARGUMENT = 6;  // an argument out of range

// InfoError(1): the last error code, cleared by the query. Never fails.
int InfoError(int item);
// The name of the routine that recorded the last error ("" when none).
std::string InfoErrorRoutine();

// ===== Fortran edit-descriptor formatter and reader (non-GUI) =====

// ===== Message model =====

// The program pulls messages: one first-in first-out queue, fed by the
// window system, holds every message; the innermost wait or peek takes the
// next one. No program code ever runs from inside the window system.

// Message types.
constexpr int MSG_NONE = -1;           // nothing pending (WMessagePeek only)
constexpr int MSG_KEY_DOWN = 1;        // value1 key code; x, y pointer; time
constexpr int MSG_MENU = 2;            // value1 command identifier; x, y pointer
constexpr int MSG_PUSH_BUTTON = 3;     // win dialog instance; value1 button (0 close box or Esc)
constexpr int MSG_MOUSE_DOWN = 4;      // value1 button; x, y; time
constexpr int MSG_MOUSE_UP = 5;        // value1 button; x, y; time (window of the press)
constexpr int MSG_MOUSE_MOVE = 6;      // x, y; time
constexpr int MSG_RESIZE = 7;          // value1, value2 new drawing-area width, height in pixels
constexpr int MSG_EXPOSE = 8;          // first shown, or restored from minimised
constexpr int MSG_CLOSE_REQUEST = 9;   // the window's close box; the kit closes nothing itself
constexpr int MSG_FIELD_CHANGED = 10;  // win dialog; value1 field left, value2 field entered,
                                       // value3, value4 column and row of a grid cell
constexpr int MSG_TIMER = 11;          // win 0; value1 timer identifier; time

// One message. x and y are the pointer position in window units: 0 at the
// left (top) edge to 10000 at the right (bottom) edge of the drawing area,
// from the pixel centre, NINT(10000 * (pixel + 0.5) / size); positions
// outside the area (a drag, the toolbar) are passed unclamped. time is in
// milliseconds on one monotonic clock shared by every message.
struct WinMessage {
    int win = 0;       // window number (0 main), or the dialog instance for types 3 and 10
    int value1 = 0;
    int value2 = 0, value3 = 0, value4 = 0;
    int x = 0, y = 0;
    int time = 0;
    float gx = 0.0f, gy = 0.0f;  // pointer in the window's graphics units
};

// Key codes of type-1 messages: printable characters by their code (32..126,
// lower-case letters as lower case); the keys below; cursor keys pressed with
// Shift, Ctrl or Alt arrive as their code + KEY_MODIFIED. Other keys (function
// keys, Enter, Tab, Backspace) make no message.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_UP = 258;
constexpr int KEY_DOWN = 259;
constexpr int KEY_RIGHT = 260;
constexpr int KEY_LEFT = 261;
constexpr int KEY_PAGE_UP = 262;
constexpr int KEY_PAGE_DOWN = 263;
constexpr int KEY_HOME = 264;
constexpr int KEY_END = 265;
constexpr int KEY_PAD_MINUS = 290;
constexpr int KEY_PAD_PLUS = 292;
constexpr int KEY_MODIFIED = 1000;

// Mouse buttons (value1 of types 4 and 5). Double clicks arrive as two
// down/up pairs.
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_MIDDLE = 2;
constexpr int MOUSE_RIGHT = 3;

// Waits for the next message of an enabled type, processing window-system
// events meanwhile. Re-entrant: a handler called after one wait may wait again.
void WMessage(int& type, WinMessage& msg);
// Processes pending window-system events without blocking (repaints, clicks
// on a Cancel button), then takes and removes at most one message; type is
// MSG_NONE when nothing is pending.
void WMessagePeek(int& type, WinMessage& msg);
// Switches the delivery of one message type on (1) or off (0), program-wide.
// A disabled type is never queued; queued messages of a type switched off
// are dropped. On at start: 2, 3, 4, 7, 8, 9, 11; off: 1, 5, 6, 10.
void WMessageEnable(int type, int on);

// ===== Windows, status bar, cursor =====

// Window flags (sums of these bits): the main window is 39, owned child
// windows 295, 263 without status bar, 7 not owned, 80 embedded.
constexpr int WIN_SYSTEM_MENU = 0x1;   // system menu and close box
constexpr int WIN_MIN_MAX = 0x2;       // minimise and maximise buttons
constexpr int WIN_SIZEABLE = 0x4;      // sizeable border
constexpr int WIN_NO_TITLE = 0x10;     // no title bar
constexpr int WIN_STATUS_BAR = 0x20;   // a status bar
constexpr int WIN_EMBEDDED = 0x40;     // inside the parent's drawing area, placed in its window units
constexpr int WIN_OWNED = 0x100;       // stays above its parent and closes with it
constexpr int WIN_FLAGS_MAIN = WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE | WIN_STATUS_BAR;  // 39
constexpr int WIN_FLAGS_CHILD = WIN_FLAGS_MAIN | WIN_OWNED;                                 // 295
constexpr int WIN_FLAGS_CHILD_NO_STATUS = WIN_OWNED | WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE;  // 263
constexpr int WIN_FLAGS_FREE = WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE;                // 7
constexpr int WIN_FLAGS_EMBEDDED = WIN_EMBEDDED | WIN_NO_TITLE;                             // 80

// Window states (WInfoWindow item 9).
constexpr int WIN_STATE_MINIMISED = 0;
constexpr int WIN_STATE_NORMAL = 1;
constexpr int WIN_STATE_MAXIMISED = 2;
constexpr int WIN_STATE_HIDDEN = 3;

// Starts the kit (again after WindowClose): an empty queue, the default
// message states, window 0 current.
void WInitialise();
// Closes every window, the help viewer and pending timers.
void WindowClose();
// 1 screen width, 2 screen height, in pixels.
int WInfoScreen(int item);

// Opens the main window, number 0, and makes it current. x or y of -1 is the
// kit's placement; width and height as WindowSetPlacement takes them; menu 0
// is none. Every window has a persistent image of its drawing area that all
// drawing goes into; the screen is refreshed from it.
void WindowOpen(int flags, int x, int y, int width, int height, int menu, std::string_view title);
// Opens a child window (numbers 1..99, not reused while open) and makes it
// current; number is -1 when none could be opened. parent 0 is the main
// window. With WIN_EMBEDDED, x, y, width and height are in the parent's window
// units, now and in later placements.
void WindowOpenChild(int& number, int flags, int x, int y, int width, int height,
                     std::string_view title, int menu = 0, int parent = 0);
// Closes a child window; a number that is not open is ignored.
void WindowCloseChild(int number);
// Title of the current window (trailing blanks trimmed).
void WindowTitle(std::string_view title);
// Makes window n current; a number that is not an open window (a dialog
// instance, a closed window) leaves the current window unchanged.
void WindowSelect(int n);
// Brings the current window to the front and gives it the input focus.
void WindowRaise();
// Clears the current window's drawing area to rgb = r + 256 g + 65536 b.
void WindowClear(int rgb = 0xFFFFFF);
// Applies size, position and state (1 normal, 2 maximised; others are taken
// as 1) to the current window. width and height include menu bar, toolbar and
// status bar, without the window-manager frame; x, y are the screen pixels of
// the frame's top-left corner, -1 = unchanged. Attaching a menu or toolbar
// later keeps this size: the drawing area shrinks.
void WindowSetPlacement(int width, int height, int x, int y, int state);
// The current window: 1 width, 2 height, 5 x, 6 y (as WindowSetPlacement takes
// them), 9 state (0 minimised, 1 normal, 2 maximised, 3 hidden); 3 and 4 give
// the drawing area's width and height in pixels. 0 for a closed window.
int WInfoWindow(int item);

// Divides the current window's status bar into n parts of relative widths.
// Re-applying the same layout keeps the texts.
void WindowStatusBarParts(int n, const int* widths);
// Writes a text (trailing blanks trimmed; blank clears) into part 1..n.
void WindowOutStatusBar(int part, std::string_view text);

// Pointer shapes: 0 arrow, 1 busy, 2 busy with arrow, 3 cross-hair, 6 move,
// 7 north-south, 8 west-east, 9 NE-SW, 10 NW-SE, 11 up arrow; unknown codes
// are the arrow. 1 and 2 apply to the whole program until 0 is set and show
// at once; the others apply to the current window's drawing area.
void WCursorShape(int code);
// Moves the pointer to window units of the current window's drawing area
// (ignored where the window system forbids it).
void WCursorPut(int x, int y);

// ===== Menus and toolbars =====

// Attaches menu resource `menu` to the current window (0 removes it); every
// item starts enabled and unchecked. Items send type-2 messages with their
// identifier; their hint texts show in the status bar while highlighted.
void WMenu(int menu);
// Attaches toolbar resource `toolbar` (0 removes it). Buttons send type-2
// messages like menu items and show tooltips from the string table.
void WMenuToolbar(int toolbar);
// option 1: enabled (value 1) or greyed (0); option 2: checked (1) or not (0).
// Acts on the menu item and the toolbar button of that identifier in the
// current window; an identifier they lack is ignored.
void WMenuSetState(int id, int option, int value);
// Opens menu resource `menu` as a pop-up at window units (x, y) of the current
// window and returns at once; the chosen item arrives later as a type-2
// message of that window, dismissing it sends nothing.
void WMenuFloating(int menu, int x, int y);

// ===== Timer and help =====

// A one-shot timer: after ms milliseconds a type-11 message with value1 = id
// is queued. Starting an id again replaces its pending start; ms <= 0
// cancels it. An expiry of a start since replaced or cancelled is dropped.
void WMessageTimer(int ms, int id);
// Shows an HTML help file in the kit's help viewer, at its contents. A name
// whose extension is not .html or .htm is looked for with ".html" in its
// place. A missing file records KIT_ERR_FILE and shows nothing (the caller
// reports it). The topic is accepted and has no effect.
void WHelpFile(std::string_view file, int topic = 0);

// ===== Resources =====

// Menus, toolbars, string tables and dialogs are resources in the kit's text
// format (resources/README.md), compiled into the program and addressed by
// number. A call naming a resource the program lacks records
// KIT_ERR_NO_RESOURCE and changes nothing.
// The text of string-table entry id ("" when absent).
std::string WResourceString(int id);

// ===== Dialogs and fields =====

// ===== Grids =====

// ===== Message boxes and common dialogs =====

// ===== Graphics =====

// ===== Hardcopy and graphics export =====
