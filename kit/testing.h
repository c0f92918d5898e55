#pragma once
// The kit's test harness: drive windows, menus and dialogs without a user.
// Tests run with QT_QPA_PLATFORM=offscreen; no display is needed. Plain C++.
//
// start() resets the kit (WindowClose, WInitialise) and the harness logs;
// call it at the start of every test that opens windows.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace tv::testing {

// Resets kit and harness; from now on modal requests take scripted answers.
void start();

// ---------------------------------------------------------------- messages
// Queues a message as the window system would (disabled types are dropped).
// time < 0 takes the message clock's current value.
void post_message(int type, int win, int value1 = 0, int x = 0, int y = 0, int time = -1,
                  int value2 = 0, int value3 = 0, int value4 = 0);
void post_message(int type, const WinMessage& msg);
// Messages queued and not yet taken.
int pending_messages();
// Lets timer `id` expire now (as if its time had run out).
void expire_timer(int id);
// Whether timer `id` is running.
bool timer_running(int id);
// Called when a loop waits for a message while none is queued (even when a
// timer could end the wait); it may post messages for the loop to take.
// Without one (or when it posts nothing) a wait that no timer can end is a
// fault of the test. Empty removes it; start() leaves it in place.
void set_idle_handler(std::function<void()> handler);
// Called when a peek for messages (a long job polling for its Cancel) finds
// none queued; it may post messages for the next peek to take. Empty removes it.
void set_peek_handler(std::function<void()> handler);

// The steps of a safe save (IOsTempFile, IOsTempFileReplace) at which the
// hook below is called: just after the temporary file was made, and when it
// has been written and is about to be checked and renamed over its target.
enum class TempFileStep { Created, Written };
// Called with the temporary file's name at each step: a test puts a link or
// another file in its place, as another account that may write the folder
// could. Empty removes it; start() leaves it in place.
void set_temp_file_hook(std::function<void(const std::string& name, TempFileStep step)> hook);

// Input through the window system itself, into a window's drawing area at
// pixel (px, py): presses, releases and moves become messages as a user's.
enum class MouseAction { Press, Release, Move, DoubleClick };
void send_mouse(int window, MouseAction action, int button, int px, int py);
enum class Key { Character, Up, Down, Left, Right, PageUp, PageDown, Home, End, Escape,
                 Enter, PadEnter, Tab, F1, PadMinus, PadPlus };
constexpr int SHIFT = 1, CONTROL = 2, ALT = 4;
void send_key(int window, Key key, char character = 0, int modifiers = 0);
// Presses the window's close box.
void press_close_box(int window);
// Changes a window's state as the user would (0 minimise, 1 restore, 2 maximise, 3 hide).
void set_window_state(int window, int state);
// Resizes a top-level window as the user would (whole-window size in pixels).
void user_resize(int window, int width, int height);

// ---------------------------------------------------------------- menus and toolbars
struct MenuItemState {
    bool present = false;   // the window's menu or toolbar holds the identifier
    bool enabled = false;
    bool checked = false;
};
// State of the menu item with this identifier in the window's menu bar.
MenuItemState menu_item_state(int window, int id);
// State of the toolbar button with this identifier.
MenuItemState toolbar_button_state(int window, int id);
// Menu and toolbar resources attached to the window (0 none).
int window_menu(int window);
int window_toolbar(int window);
// The texts of the window's menu-bar titles, in order ("&File", ...).
std::vector<std::string> menu_titles(int window);
// Tooltip and hint text the window shows for an identifier.
std::string toolbar_tooltip(int window, int id);
std::string menu_hint(int window, int id);
// Clicks a menu item or toolbar button (ignored by the window when greyed).
bool click_menu_item(int window, int id);
bool click_toolbar_button(int window, int id);
// Highlights a menu item as the pointer would, showing its hint.
bool hover_menu_item(int window, int id);

// The pop-up menu opened by WMenuFloating and still open.
struct FloatingMenu {
    bool open = false;
    int menu = 0, window = 0;
    int x = 0, y = 0;        // window units passed to WMenuFloating
    std::vector<int> items;  // identifiers in order (separators left out)
    std::vector<std::string> hints;  // the hint each shows while highlighted, in the same order
};
FloatingMenu floating_menu();
// Chooses an item of the open pop-up (false when there is none or no such item).
bool choose_floating_item(int id);
void dismiss_floating_menu();

// ---------------------------------------------------------------- status bar, cursor, progress
// The texts of the window's status-bar parts as written, and the relative
// widths.
std::vector<std::string> status_texts(int window);
std::vector<int> status_widths(int window);
// The texts the parts show, as the bar is laid out now: a text too long for
// its part cut with an ellipsis (a path at its start).
std::vector<std::string> status_shown(int window);
// For each part, its width in pixels and the pixels its label has beyond the
// text it shows (negative when the shown text does not fit).
std::vector<int> status_pixels(int window);
std::vector<int> status_room(int window);
// What the status bar shows across its whole width just now (a menu hint), or "".
std::string status_message(int window);
struct StatusWrite {
    int window = 0, part = 0;
    std::string text;
};
// Every status-bar write since start().
const std::vector<StatusWrite>& status_log();
// Every WCursorShape code since start().
const std::vector<int>& cursor_log();
// The pointer shape the window's drawing area shows, and whether a
// program-wide busy cursor (1 or 2) is in force (0 when none).
int window_cursor(int window);
int busy_cursor();
struct PointerWarp {
    int window = 0, x = 0, y = 0;  // window units given to WCursorPut
    int px = 0, py = 0;            // the drawing-area pixel they name
};
const std::vector<PointerWarp>& pointer_log();
struct ProgressValue {
    int dialog = 0, field = 0, value = 0;
};
// Every progress-bar value since start() (written by the dialog code).
const std::vector<ProgressValue>& progress_log();

// ---------------------------------------------------------------- windows
std::string window_title(int window);
bool window_open(int window);
// The window whose top-level window is active, the one typed keys go to; -1
// when none of them is (a dialog is, or no window of the program). The
// window system's changes on their way (an activation asked for) come first.
int active_window();
// Size of the drawing area in pixels.
int surface_width(int window);
int surface_height(int window);
// Width of the drawing area's page frame in pixels: window units 0..10000 and
// the graphics units span it, the margin follows on the right.
int surface_frame_width(int window);
// A pixel of the window's backing image as r + 256 g + 65536 b (-1 outside).
int surface_pixel(int window, int px, int py);
// Writes the whole window as the screen shows it (menu, toolbar, status
// bar), or its backing image only, as a PNG file.
bool grab_window_png(int window, const std::string& path);
bool grab_surface_png(int window, const std::string& path);
// Writes the whole screen as a PNG file.
bool grab_screen_png(const std::string& path);
// The screen size WInfoScreen reports from now on (0, 0: the screen's own),
// for the start sizes the program takes from the screen; start() forgets it.
void assume_screen_size(int width, int height);
// The help viewer: open, and the file it shows.
bool help_viewer_open();
std::string help_viewer_file();

// ---------------------------------------------------------------- drawing journal
// One drawing primitive in kit units, as the graphics code records it.
struct DrawPrimitive {
    std::string kind;              // "line", "fill", "text", "clear", ...
    std::vector<float> values;     // coordinates and sizes of the primitive
    int colour = 0;                // palette entry or rgb, as the kind says
    int mode = 0;                  // 0 normal, 1 exclusive-or
    std::string text;
};
void start_journal(int window);
void stop_journal(int window);
const std::vector<DrawPrimitive>& journal(int window);

// ---------------------------------------------------------------- hardcopy
// The journal kinds and their values (kit units of the surface, colour = the
// palette entry selected, mode 1 when drawn in exclusive-or mode):
//   "line"        x0, y0, x1, y1, ...: from the current point through the points
//   "trapezium"   x1, y1, x2, y2, w, direction
//   "triangle"    x1, y1, x2, y2, x3, y3
//   "polygon"     x1, y1, ..., xn, yn (as passed, also for n <= 2)
//   "text"        x, y, width fraction, height fraction, angle, halign; text
//   "window_text" x, y in window units; text
//   "raster"      box x first column, y first row, x last column, y last row
//                 (surface fractions, y upwards), nx, ny, then the nx * ny values
//   "clear"       colour = the rgb cleared to
// A hardcopy page as it was sent: its primitives in the same form.
struct HardcopyPage {
    int orientation = 1;                 // 1 landscape, 2 portrait
    double width_in = 0, height_in = 0;  // the page frame
    std::vector<DrawPrimitive> primitives;
};
// One output: a printer job (driver 0; file = the PDF file chosen, "" the
// printer) or a graphics file (driver 0 for PDF, 8, 9, 11), since start().
// Under the harness a printer job without a PDF file is only logged.
struct HardcopyOutput {
    int driver = 0;
    std::string file;
    std::vector<HardcopyPage> pages;
};
const std::vector<HardcopyOutput>& hardcopy_log();
// Whether a hardcopy is open.
bool hardcopy_open();
// Every pixel of a window's backing image, row by row, as r + 256 g + 65536 b.
std::vector<int> surface_pixels(int window);
// Reads a PNG file into the same form; false when it cannot be read.
bool read_png(const std::string& path, int& width, int& height, std::vector<int>& pixels);
// Answers the next hardcopy options dialog: button 1 OK, 0 Cancel; with a
// file name, printing goes to that PDF file; with a paper or an
// orientation, OK chooses them as choose_print_paper says.
void answer_hardcopy_options(int button, const std::string& pdf_file = "", const std::string& paper = "",
                             int orientation = 0);
// Called by a responder of the hardcopy options dialog before it returns:
// with its OK the dialog also chooses, as a user does in the print set-up,
// the paper ("A4" or "Letter", with quarter-inch margins; "" keeps it) and
// the orientation (1 landscape, 2 portrait; 0 keeps it).
void choose_print_paper(const std::string& paper, int orientation);
// Chooses grey scale (true) or colour in the print set-up, as a user does.
void choose_print_grayscale(bool gray);

// ---------------------------------------------------------------- modal answers
// A modal request the program makes: a modal dialog, a message box, a file,
// files or folder selection, or the hardcopy options dialog.
struct ModalRequest {
    enum class Kind { Dialog, MessageBox, SelectFile, SelectFiles, SelectDir, HardcopyOptions };
    Kind kind = Kind::Dialog;
    int dialog = 0;               // Dialog: the instance shown (it is current)
    std::string title, text;      // caption; message-box text
    int buttons = 0, icon = 0, default_button = 0;  // message box codes
    std::string filter, name;     // file dialogs: the filter and the name passed in
    int flags = 0, type_index = 0;
};
// The answer: the button pressed (dialog exit button, or the message-box
// result code), the names chosen (empty = cancelled) and the filter entry.
struct ModalAnswer {
    int button = 0;
    std::vector<std::string> names;
    int type_index = 0;
};
using Responder = std::function<ModalAnswer(const ModalRequest&)>;
// Queues a responder; each modal request takes the next one in order.
void respond(Responder responder);
// Convenience responders: a dialog (checked by instance) whose fields `fill`
// sets through the WDialogPut* calls before the button is pressed; a
// message-box result; a file dialog's choice; a cancelled file dialog.
void answer_dialog(int dialog, int button, std::function<void()> fill = {});
void answer_message_box(int result);
void answer_file(const std::string& name, int type_index = 0);
void answer_files(const std::vector<std::string>& names);
void answer_cancel();
// Responders still queued, and every request answered since start().
int pending_responders();
// Drops the responders still queued, for a test that allows a request without
// requiring it; returns how many there were.
int drop_responders();
const std::vector<ModalRequest>& modal_log();

// ---------------------------------------------------------------- dialogs and grids
// Loaded dialog instances and what they show. A modal dialog is visible
// while its responder runs, so a responder can read and drive it.
bool dialog_loaded(int instance);
bool dialog_visible(int instance);
// Shown modal or semi-modeless: input to other windows is blocked.
bool dialog_blocks_input(int instance);
// The current instance (0 none) and its current page (the dialog's own
// resource number when no tab page is selected).
int current_dialog();
int current_dialog_page();
std::string dialog_title(int instance);
// The size of a loaded dialog's window in pixels, without the window
// manager's frame (0, 0 when not loaded).
std::pair<int, int> dialog_size(int instance);
// The window current when the dialog was loaded (-1 none).
int dialog_owner(int instance);

struct FieldView {
    bool present = false;
    std::string kind;         // the resource keyword: "edit", "real", "radio", "grid", ...
    std::string text;         // contents, caption, the chosen entry of a list, a progress bar's text
    std::string label;        // the static text laid out before the field
    int value = 0;            // check box and radio 1 or 0, list selection (1-based),
                              // track-bar and progress position, tab page shown
    int low = 0, high = 0;    // track-bar and progress range
    int state = 1;            // 0 disabled, 1 enabled, 2 read-only, 3 hidden
    bool focused = false;     // holds its window's focus
    bool is_default = false;  // the default button
    std::vector<std::string> entries;  // drop-down lists
    int x = 0, y = 0;          // where the dialog lays the field out: its top-left
    int width = 0, height = 0; // corner in the dialog's window and its size, pixels
    int cut = 0;               // pixels of its width that its frame or the dialog's edge hide
    int room = 0;              // drop-down lists: pixels its text box has beyond its
                               // widest entry (negative when an entry shows cut)
};
// A field of a loaded dialog: on tab page `page` (its resource number), or
// with page 0 on the dialog itself, else on the first of its pages with it.
FieldView dialog_field(int instance, int field, int page = 0);
// The field identifiers of the dialog and its pages, as laid out.
std::vector<int> dialog_fields(int instance);
// A grid field: rows in use, columns laid out, headings, a cell's text (a
// drop-down cell its entry, a check-box cell "1" or "0"; "" outside).
int grid_rows(int instance, int grid);
int grid_columns(int instance, int grid);
std::vector<std::string> grid_headings(int instance, int grid);
std::string grid_cell(int instance, int grid, int column, int row);
// The pixels a cell's column has beyond the text the cell shows, as the grid
// is laid out now (negative when the text shows cut).
int grid_cell_room(int instance, int grid, int column, int row);

// The user's actions through the dialog's widgets, with the messages they
// make. Clicks move the focus first, as a pointer does. Each returns false
// when the dialog or field is absent or does not take the action.
bool focus_field(int instance, int field);                          // Tab or click into it
bool type_text(int instance, int field, std::string_view text);     // focus, then the text as typed
bool press_enter(int instance, int field);                          // Enter in a text field
bool click_button(int instance, int id);                            // push button, check box, radio
bool choose_entry(int instance, int field, int entry);              // drop-down list, 1-based
bool move_track_bar(int instance, int field, int position);
bool step_spin(int instance, int field, int steps);                 // spin arrows, up > 0
bool choose_tab(int instance, int tab, int page);
bool click_grid_cell(int instance, int grid, int column, int row);
bool type_grid_cell(int instance, int grid, int column, int row, std::string_view text);
bool press_dialog_close_box(int instance);
bool press_escape(int instance);
// The messages a dialog sends, for driving a program's own loop directly.
void post_push_button(int instance, int button);
void post_field_change(int instance, int left, int entered, int column = 0, int row = 0);

// The message box on screen while its responder runs: its buttons' texts in
// the order of the button type (OK Cancel, Yes No Cancel, Abort Retry
// Ignore, ...), the 1-based position of its default button (0 when none is
// shown), and a press of one of them, which then gives the box's result in
// place of the responder's.
std::vector<std::string> message_box_buttons();
int message_box_default();
// The width of the message box on screen (0 when none), and the width a box
// needs to show this title whole in its title bar.
int message_box_width();
int message_box_title_width(std::string_view title);
bool press_message_box_button(int position);
// A loaded dialog, and the message box on screen while its responder runs, as PNG files.
bool grab_dialog_png(int instance, const std::string& path);
bool grab_message_box_png(const std::string& path);

// ---------------------------------------------------------------- resources
// Whether the program's resources hold a menu, toolbar, dialog or string of
// this number, and the faults found while loading them ("" when none).
bool menu_exists(int id);
bool toolbar_exists(int id);
bool dialog_exists(int id);
bool string_exists(int id);
std::string resource_faults();
// Makes the program's resources lack this dialog, or this menu, until the
// next start(), as when the file that holds it was refused for a fault:
// WDialogLoad, WMenu and WMenuFloating then find no such resource.
void hide_dialog_resource(int id);
void hide_menu_resource(int id);
// Parses the program's resources again under the locale in use, as the
// program does when it starts, with one more file when extra_file is given;
// resource_faults() then tells that parse's faults. Dialogs and menus loaded
// before keep what they were built from.
void reload_resources(const std::string& extra_file = "", const std::string& extra_text = "");

// ---------------------------------------------------------------- locale
// The locale a user's environment gives the program: the C library's, every
// category (Qt takes it from LC_ALL, LC_NUMERIC and LANG when it starts), and
// Qt's default locale. False, with nothing changed, when the system has no
// such locale (not generated).
bool use_locale(const std::string& name);
// Qt's default locale alone, from Qt's own tables (no system locale needed).
void use_qt_locale(const std::string& name);
// Both back to what they were before the first use_locale or use_qt_locale.
void restore_locale();

}  // namespace tv::testing
