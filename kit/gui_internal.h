#pragma once
// Qt side of the kit's window machinery, shared by the kit's GUI sources
// (windows, menus, help, harness). Included only by kit/*.cpp.
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace tv::kit {

// Creates the application object on first use (the kit owns it).
void ensure_application();

// Texts are bytes: valid UTF-8 shows as UTF-8, anything else as Latin-1.
QString to_qstring(std::string_view bytes);
std::string from_qstring(const QString& text);
std::string_view trim_trailing_blanks(std::string_view text);

class DrawingArea;
class TopWindow;
class StatusParts;

// One open window of the kit.
struct KitWindow {
    int number = 0;
    int flags = 0;
    int parent = -1;                   // number of the parent window, -1 none
    QPointer<TopWindow> top;           // null for an embedded window
    QPointer<DrawingArea> area;
    int menu = 0, toolbar_id = 0;
    QToolBar* toolbar = nullptr;
    StatusParts* strip = nullptr;      // the status bar's parts, laid out by the kit
    std::vector<QLabel*> parts;        // status-bar parts (the strip's labels)
    std::vector<int> weights;
    std::map<int, std::vector<QAction*>> menu_actions;    // id -> menu-bar items
    std::map<int, std::vector<QAction*>> button_actions;  // id -> toolbar buttons
    std::map<int, std::pair<bool, bool>> states;          // id -> (enabled, checked) set by the program
    int set_x = -1, set_y = -1;        // position as last set
    int units[4] = {0, 0, 0, 0};       // embedded: x, y, width, height in parent units
    int cursor = 0;                    // shape code of the drawing area
    bool exposed_once = false;
    bool was_minimised = false;

    QWidget* widget() const;           // the top-level window, or the embedded area
};

// The open window of that number, or nullptr.
KitWindow* find_window(int number);
// The current window; when it is not open, records KIT_ERR_NO_WINDOW for
// `routine` and returns nullptr.
KitWindow* current_or_error(std::string_view routine);

// The drawing area of a window: shows the backing image and turns the
// window system's input into messages.
class DrawingArea : public QWidget {
public:
    DrawingArea(int number, QWidget* parent);
    int number() const { return number_; }
    QImage image;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int number_;
    void post_mouse(int type, QMouseEvent* event);
};

// A top-level window: menu bar, toolbar, drawing area, status bar. Its close
// box asks (type 9); the kit closes it only on the program's request.
class TopWindow : public QMainWindow {
public:
    explicit TopWindow(int number, QWidget* parent);
    bool closing = false;
    // Placed while no frame was known (the main window before the window
    // manager had framed it): fitted to the screen again, frame included,
    // when the frame comes.
    bool refit_when_framed = false;
    void refit_if_framed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int number_;
};

// Placement of top-level windows and dialogs. A place is the top-left corner
// of the window's frame (the window manager's title bar and borders), a size
// the window's own (menu bar to status bar).
//
// The frame margins of a top-level window: its own once the window manager
// has framed it, else the main window's (the program's titled windows share
// one decoration), else none (no window manager, or nothing framed yet); none
// for a window without a title bar.
QMargins frame_margins(const QWidget* window);
// The window's frame on the screen, by those margins.
QRect frame_rect(const QWidget* window);
// Where windows are placed: the available area (without panels) of the
// screen that holds the frame's middle, else of the primary screen; a
// test's assumed screen from the primary screen's corner. Empty on the
// offscreen platform without an assumed screen: nobody reaches its screen,
// and tests and benchmarks draw into windows larger than it.
QRect placement_room(const QRect& frame);
// The client rectangle of a window whose frame goes at `frame_at` with the
// window's `size`: moved into the room, and shrunk to it (no smaller than
// the window's minimum) where larger, so that its title bar can be reached
// whatever a settings file holds.
QRect fitted_client(const QWidget* window, QPoint frame_at, QSize size);
// Gives the window that client rectangle. Positions go to Qt as the client
// area's where the frame is known, so that the window manager's framing
// later leaves the frame where it was asked for.
void place_client(QWidget* window, const QRect& client);

// The pointer position over a window's drawing area in window units.
void pointer_units(const KitWindow& window, int& x, int& y);
// Queues a type-2 message of a window for command `id`.
void post_command(int window, int id);

// Menus: builds the menu bar of `menu` into the window (0 removes it).
bool attach_menu(KitWindow& window, int menu);
bool attach_toolbar(KitWindow& window, int toolbar);
// Closes an open pop-up menu of the window (the window is closing).
void close_floating_menu(int window);
// Harness access to the pop-up menu.
QMenu* floating_menu_widget();
int floating_menu_id();
int floating_menu_window();
int floating_menu_x();
int floating_menu_y();

// The help viewer (null when never opened).
QWidget* help_viewer();
std::string help_viewer_path();
void close_help_viewer();

// Pending kit timers (the harness guard needs to know whether one can fire).
bool any_timer_running();
void stop_all_timers();
// The harness's guard against a wait that nothing can end.
bool harness_guard_wait();
// Runs the test's idle handler; true when it queued a message.
bool harness_idle();
// Under the harness, a peek that finds nothing queued calls the peek handler
// (a test acting while a long job polls for its Cancel); true when it queued
// something.
bool harness_peek_idle();

// Harness views of the message and window state.
int pending_message_count();
void expire_timer_now(int id);
bool timer_is_running(int id);
int busy_cursor_code();
void log_pointer(int window, int x, int y, int px, int py);
bool valid_utf8(std::string_view bytes);

// Raises the shown dialogs loaded with one of these windows current (their
// owners) over them.
void raise_dialogs_of(const std::vector<int>& owners);

// Widget tree of every window, for WindowClose.
void close_all_windows();
void reset_message_state();

}  // namespace tv::kit
