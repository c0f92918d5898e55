// The test harness of kit/testing.h and the kit's hooks into it.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QScreen>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>

#include "kit/gui_internal.h"
#include "kit/status_parts.h"
#include "kit/kit_internal.h"
#include "kit/resources.h"

namespace tv::kit {
namespace {

// One instance, h, holds everything the harness records and every answer it has queued. The log
// functions append to it, scripted_answer() takes from it and the readers further down hand out
// references into it. start() switches active on and empties every container; active then stays on
// for the rest of the process. There is no lock, so keep all use of it on the one thread.
struct Harness {
    bool active = false;
    std::vector<tv::testing::StatusWrite> status;
    std::vector<int> cursors;
    std::vector<tv::testing::PointerWarp> pointers;
    std::vector<tv::testing::ProgressValue> progress;
    std::deque<tv::testing::Responder> responders;
    std::vector<tv::testing::ModalRequest> requests;
    std::map<int, std::vector<tv::testing::DrawPrimitive>> journals;
    std::map<int, bool> journaling;
    // Resource numbers that dialog_hidden() and menu_hidden() report as lacking; the loaded
    // resource tables themselves are not changed.
    std::set<int> hidden_dialogs, hidden_menus;
} h;

const char* kind_name(tv::testing::ModalRequest::Kind k) {
    using K = tv::testing::ModalRequest::Kind;
    switch (k) {
        case K::Dialog: return "modal dialog";
        case K::MessageBox: return "message box";
        case K::SelectFile: return "file selection";
        case K::SelectFiles: return "selection of several files";
        case K::SelectDir: return "folder selection";
        case K::HardcopyOptions: return "hardcopy options dialog";
    }
    return "request";
}

// Since this never returns, callers may use a pointer right after checking it here, with no else
// branch. Keep [[noreturn]] and the abort together if either changes.
[[noreturn]] void harness_fault(const std::string& what) {
    std::fprintf(stderr, "kit test harness: %s\n", what.c_str());
    std::abort();
}

// An identifier can have several actions registered; the first stands for all of them. An
// identifier that is absent and one whose list is empty both give null.
QAction* find_action(const std::map<int, std::vector<QAction*>>& registry, int id) {
    auto it = registry.find(id);
    return it == registry.end() || it->second.empty() ? nullptr : it->second.front();
}

// A null action gives the default state with present false, so callers can pass the result of
// find_action() on unchecked.
tv::testing::MenuItemState state_of(QAction* a) {
    tv::testing::MenuItemState s;
    if (!a) return s;
    s.present = true;
    s.enabled = a->isEnabled();
    s.checked = a->isCheckable() && a->isChecked();
    return s;
}

// Null covers two cases, no such window and a window without a drawing area; callers cannot tell
// them apart.
DrawingArea* area_of(int window) {
    KitWindow* w = find_window(window);
    return w ? w->area.data() : nullptr;
}

}  // namespace

bool harness_active() { return h.active; }
bool dialog_hidden(int resource) { return h.hidden_dialogs.count(resource) > 0; }
bool menu_hidden(int menu) { return h.hidden_menus.count(menu) > 0; }

// The text is copied into a string of its own, because the log outlives the buffer behind the
// view.
void log_status(int window, int part, std::string_view text) {
    if (h.active) h.status.push_back({window, part, std::string(text)});
}

void log_cursor(int code) {
    if (h.active) h.cursors.push_back(code);
}

void log_pointer(int window, int x, int y, int px, int py) {
    if (h.active) h.pointers.push_back({window, x, y, px, py});
}

void log_progress(int dialog, int field, int value) {
    if (h.active) h.progress.push_back({dialog, field, value});
}

// Returns false with answer untouched when the harness is off. When it is on, every request must
// find a queued responder, and an empty queue ends the process rather than leave a test waiting
// for a user.
bool scripted_answer(const tv::testing::ModalRequest& request, tv::testing::ModalAnswer& answer) {
    if (!h.active) return false;
    if (h.responders.empty())
        harness_fault(std::string("no scripted answer for a ") + kind_name(request.kind) +
                      (request.kind == tv::testing::ModalRequest::Kind::Dialog
                           ? " (dialog " + std::to_string(request.dialog) + ")"
                           : " \"" + request.title + "\""));
    // The responder is moved out and popped before it runs. It may queue more responders or cause
    // a nested request, and that one then takes the next in line instead of this one again.
    tv::testing::Responder r = std::move(h.responders.front());
    h.responders.pop_front();
    // Logged before the responder runs, so an outer request stands before the requests made inside
    // it. The responder gets the caller's object, not the log's copy, which a nested push_back
    // could move.
    h.requests.push_back(request);
    answer = r(request);
    return true;
}

bool journal_active(int window) {
    // Looks up with find, as operator[] would add an entry for each window merely asked about.
    auto it = h.journaling.find(window);
    return it != h.journaling.end() && it->second;
}

void journal(int window, const tv::testing::DrawPrimitive& primitive) {
    if (journal_active(window)) h.journals[window].push_back(primitive);
}

namespace {
// A static inside a function is built at the first call, so listeners can be registered from other
// files' static initialisers whatever order those run in.
std::vector<std::function<void()>>& harness_reset_listeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}
}  // namespace

// Listeners stay registered: each start() calls all of them again, in the order they were added.
void add_harness_reset_listener(std::function<void()> on_start) {
    harness_reset_listeners().push_back(std::move(on_start));
}

// Under the harness a wait may block only while something can still end it.
bool harness_guard_wait() { return any_timer_running(); }

namespace {
std::function<void()>& idle_handler() {
    static std::function<void()> handler;
    return handler;
}
std::function<void()>& peek_handler() {
    static std::function<void()> handler;
    return handler;
}
// Runs a test's handler; true when it queued a message.
bool run_handler(const std::function<void()>& installed) {
    // Calling an empty std::function throws, so a handler that was never set, or was removed,
    // counts as having queued nothing.
    if (!installed) return false;
    // A copy: the handler may replace itself.
    const std::function<void()> handler = installed;
    handler();
    // The result is the state of the queue, not what the handler did: a handler whose messages
    // were all dropped counts as having posted none.
    return pending_message_count() > 0;
}
}  // namespace

bool harness_idle() { return run_handler(idle_handler()); }
bool harness_peek_idle() { return run_handler(peek_handler()); }

}  // namespace tv::kit

namespace tv::testing {
using namespace tv::kit;

void start() {
    // Switched on before the kit is reset, so a modal request made during WindowClose() or
    // WInitialise() would go to scripted_answer(). Whatever those two calls log is wiped by the
    // clears below.
    h.active = true;
    WindowClose();
    WInitialise();
    h.status.clear();
    h.cursors.clear();
    h.pointers.clear();
    h.progress.clear();
    h.responders.clear();
    h.requests.clear();
    h.journals.clear();
    h.journaling.clear();
    h.hidden_dialogs.clear();
    h.hidden_menus.clear();
    // Runs after the clears, so anything a listener logs or queues is still there when the test
    // begins.
    for (auto& f : harness_reset_listeners()) f();
    InfoError(1);
}

void post_message(int type, int win, int value1, int x, int y, int time, int value2, int value3,
                  int value4) {
    WinMessage m;
    m.win = win;
    m.value1 = value1;
    m.value2 = value2;
    m.value3 = value3;
    m.value4 = value4;
    m.x = x;
    m.y = y;
    // Any negative time means the clock's present value; 0 is a real time and is kept.
    m.time = time < 0 ? message_clock() : time;
    tv::kit::post_message(type, m);
}

// The qualified name matters: a plain post_message here would find this overload first and could
// call itself.
void post_message(int type, const WinMessage& msg) { tv::kit::post_message(type, msg); }

int pending_messages() { return pending_message_count(); }
void expire_timer(int id) { expire_timer_now(id); }
bool timer_running(int id) { return timer_is_running(id); }

// The event is delivered with sendEvent, so the area's handlers have finished when this returns. A
// button code other than the three known ones becomes Qt::NoButton.
void send_mouse(int window, MouseAction action, int button, int px, int py) {
    DrawingArea* area = area_of(window);
    if (!area) harness_fault("send_mouse: window " + std::to_string(window) + " is not open");
    Qt::MouseButton b = button == MOUSE_LEFT     ? Qt::LeftButton
                        : button == MOUSE_MIDDLE ? Qt::MiddleButton
                        : button == MOUSE_RIGHT  ? Qt::RightButton
                                                 : Qt::NoButton;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButtons held = Qt::NoButton;
    switch (action) {
        // Qt reports the buttons as they stand after the event, so a press includes its own button
        // among those held and a release leaves it out.
        case MouseAction::Press: type = QEvent::MouseButtonPress; held = b; break;
        case MouseAction::DoubleClick: type = QEvent::MouseButtonDblClick; held = b; break;
        case MouseAction::Release: type = QEvent::MouseButtonRelease; break;
        // A move has no button that caused it, so the button argument is ignored, and the event
        // also reports none held.
        case MouseAction::Move: b = Qt::NoButton; break;
    }
    const QPointF local(px, py);
    // The event lives on the stack, which suits sendEvent; postEvent would take ownership and need
    // one from the heap.
    QMouseEvent event(type, local, area->mapToGlobal(local), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &event);
}

// Sends the press only, with no release after it. The character argument counts only for
// Key::Character; the other keys bring their own text or none.
void send_key(int window, Key key, char character, int modifiers) {
    DrawingArea* area = area_of(window);
    if (!area) harness_fault("send_key: window " + std::to_string(window) + " is not open");
    int qt_key = 0;
    QString text;
    Qt::KeyboardModifiers mods;
    // The modifiers are bits that add up: SHIFT + CONTROL is 3 and sets both. None is inferred
    // from the character, so an 'A' without SHIFT is sent with no Shift modifier.
    if (modifiers & SHIFT) mods |= Qt::ShiftModifier;
    if (modifiers & CONTROL) mods |= Qt::ControlModifier;
    if (modifiers & ALT) mods |= Qt::AltModifier;
    switch (key) {
        case Key::Character:
            // Qt's codes for letter keys are those of the capitals: 'a' gives the key code 65
            // (Qt::Key_A), while the text below stays "a".
            qt_key = QChar(character).toUpper().unicode();
            text = QString(QChar(character));
            break;
        case Key::Up: qt_key = Qt::Key_Up; break;
        case Key::Down: qt_key = Qt::Key_Down; break;
        case Key::Left: qt_key = Qt::Key_Left; break;
        case Key::Right: qt_key = Qt::Key_Right; break;
        case Key::PageUp: qt_key = Qt::Key_PageUp; break;
        case Key::PageDown: qt_key = Qt::Key_PageDown; break;
        case Key::Home: qt_key = Qt::Key_Home; break;
        case Key::End: qt_key = Qt::Key_End; break;
        case Key::Escape: qt_key = Qt::Key_Escape; text = QString(QChar(27)); break;
        case Key::Enter: qt_key = Qt::Key_Return; text = "\r"; break;
        // Qt calls the main key Return and the one on the number pad Enter. The keypad modifier
        // marks the pad's keys, and for minus and plus it is the one thing that sets them apart
        // from the same characters typed on the main keys.
        case Key::PadEnter: qt_key = Qt::Key_Enter; text = "\r"; mods |= Qt::KeypadModifier; break;
        case Key::Tab: qt_key = Qt::Key_Tab; text = "\t"; break;
        case Key::F1: qt_key = Qt::Key_F1; break;
        case Key::PadMinus: qt_key = Qt::Key_Minus; text = "-"; mods |= Qt::KeypadModifier; break;
        case Key::PadPlus: qt_key = Qt::Key_Plus; text = "+"; mods |= Qt::KeypadModifier; break;
    }
    QKeyEvent event(QEvent::KeyPress, qt_key, mods, text);
    QCoreApplication::sendEvent(area, &event);
}

// Sends the close event itself instead of calling QWidget::close(), so accepting the event does
// not by itself hide the window; what happens is up to the window's handler.
void press_close_box(int window) {
    KitWindow* w = find_window(window);
    if (!w || !w->top) harness_fault("press_close_box: window " + std::to_string(window) + " has no close box");
    QCloseEvent event;
    QCoreApplication::sendEvent(w->top, &event);
}

void set_window_state(int window, int state) {
    KitWindow* w = find_window(window);
    if (!w || !w->top) harness_fault("set_window_state: window " + std::to_string(window) + " is not a top-level window");
    switch (state) {
        case WIN_STATE_MINIMISED: w->top->showMinimized(); break;
        case WIN_STATE_MAXIMISED: w->top->showMaximized(); break;
        case WIN_STATE_HIDDEN: w->top->hide(); break;
        // Every other value restores the window, not just the code for the normal state.
        default: w->top->showNormal(); break;
    }
    // Lets the changes of state reach the window before the test looks at the result.
    QCoreApplication::processEvents();
}

void user_resize(int window, int width, int height) {
    KitWindow* w = find_window(window);
    if (!w || !w->top) harness_fault("user_resize: window " + std::to_string(window) + " is not a top-level window");
    // Qt holds the size within the window's minimum and maximum, so the window can end up larger
    // or smaller than asked.
    w->top->resize(width, height);
    QCoreApplication::processEvents();
}

// An unknown window and an unknown identifier both give present false. Menu and toolbar actions
// are kept in separate maps, so the same identifier can have a different state in each.
MenuItemState menu_item_state(int window, int id) {
    KitWindow* w = find_window(window);
    return w ? state_of(find_action(w->menu_actions, id)) : MenuItemState{};
}

MenuItemState toolbar_button_state(int window, int id) {
    KitWindow* w = find_window(window);
    return w ? state_of(find_action(w->button_actions, id)) : MenuItemState{};
}

int window_menu(int window) {
    KitWindow* w = find_window(window);
    return w ? w->menu : 0;
}

int window_toolbar(int window) {
    KitWindow* w = find_window(window);
    return w ? w->toolbar_id : 0;
}

std::vector<std::string> menu_titles(int window) {
    std::vector<std::string> titles;
    KitWindow* w = find_window(window);
    // Asks menuWidget() and not menuBar(), because QMainWindow::menuBar() creates an empty bar
    // when there is none.
    if (!w || !w->top || !w->top->menuWidget()) return titles;
    // The menu widget need not be a QMenuBar; any other kind gives no titles.
    auto* bar = qobject_cast<QMenuBar*>(w->top->menuWidget());
    if (!bar) return titles;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) titles.push_back(from_qstring(a->text()));
    return titles;
}

std::string toolbar_tooltip(int window, int id) {
    KitWindow* w = find_window(window);
    QAction* a = w ? find_action(w->button_actions, id) : nullptr;
    return a ? from_qstring(a->toolTip()) : std::string();
}

std::string menu_hint(int window, int id) {
    KitWindow* w = find_window(window);
    QAction* a = w ? find_action(w->menu_actions, id) : nullptr;
    return a ? from_qstring(a->statusTip()) : std::string();
}

// True says only that an item was found and told to trigger; a greyed item gives true as well. A
// title that opens a submenu is not an item to click and gives false.
bool click_menu_item(int window, int id) {
    KitWindow* w = find_window(window);
    QAction* a = w ? find_action(w->menu_actions, id) : nullptr;
    if (!a) return false;
    if (a->menu()) return false;
    // The handlers run inside trigger() and may close the window, so use neither w nor a after it.
    a->trigger();
    return true;
}

bool click_toolbar_button(int window, int id) {
    KitWindow* w = find_window(window);
    QAction* a = w ? find_action(w->button_actions, id) : nullptr;
    if (!a) return false;
    a->trigger();
    return true;
}

bool hover_menu_item(int window, int id) {
    KitWindow* w = find_window(window);
    QAction* a = w ? find_action(w->menu_actions, id) : nullptr;
    if (!a) return false;
    // What an open menu does when the pointer highlights the item.
    a->hover();
    // Sends the item's status tip to the top-level window, where status_message() can then read
    // it.
    a->showStatusText(w->top);
    QCoreApplication::processEvents();
    return true;
}

// Gathers the items level by level: submenus are queued and read after the menu that holds them. A
// menu with item 1, a submenu of 5 and 6, then item 2 gives 1, 2, 5, 6.
FloatingMenu floating_menu() {
    FloatingMenu f;
    QMenu* m = floating_menu_widget();
    if (!m) return f;
    f.open = true;
    f.menu = floating_menu_id();
    f.window = floating_menu_window();
    f.x = floating_menu_x();
    f.y = floating_menu_y();
    std::vector<QMenu*> menus = {m};
    // The list grows while it is walked, so this loop must use an index; push_back can invalidate
    // iterators.
    for (std::size_t i = 0; i < menus.size(); ++i)
        for (QAction* a : menus[i]->actions()) {
            if (a->menu()) menus.push_back(a->menu());
            else if (!a->isSeparator()) {
                f.items.push_back(a->property("kit_id").toInt());
                f.hints.push_back(from_qstring(a->statusTip()));
            }
        }
    return f;
}

// Searches in the same order as floating_menu() lists. The first item with the identifier decides:
// if it is greyed the search ends with false and the pop-up stays open.
bool choose_floating_item(int id) {
    QMenu* m = floating_menu_widget();
    if (!m) return false;
    std::vector<QMenu*> menus = {m};
    for (std::size_t i = 0; i < menus.size(); ++i)
        for (QAction* a : menus[i]->actions()) {
            if (a->menu()) {
                menus.push_back(a->menu());
            } else if (!a->isSeparator() && a->property("kit_id").toInt() == id) {
                if (!a->isEnabled()) return false;
                // Triggered while the pop-up still exists; closing comes second, as it may take
                // the action with it.
                a->trigger();
                close_floating_menu(-1);
                return true;
            }
        }
    return false;
}

void dismiss_floating_menu() { close_floating_menu(-1); }

// Reads the strip's stored texts, which stay whole when a part is narrow; status_shown() reads
// what the labels display.
std::vector<std::string> status_texts(int window) {
    std::vector<std::string> texts;
    if (KitWindow* w = find_window(window); w && w->strip)
        for (std::size_t i = 0; i < w->parts.size(); ++i) texts.push_back(from_qstring(w->strip->text(i)));
    return texts;
}

std::vector<int> status_widths(int window) {
    KitWindow* w = find_window(window);
    return w ? w->weights : std::vector<int>{};
}

namespace {
// The window's status-bar labels, laid out as they stand now.
const std::vector<QLabel*>* laid_out_parts(int window) {
    KitWindow* w = find_window(window);
    // The flag is tested before statusBar() is called, since QMainWindow::statusBar() would create
    // a bar for a window that has none.
    if (!w || !w->top || !(w->flags & WIN_STATUS_BAR)) return nullptr;
    // Works from the outside in: the window's layout sizes the bar, the bar's layout sizes the
    // strip, and arrange() divides the strip among the labels. Qt otherwise puts layouts off until
    // events are processed, and the widths read would be stale.
    if (w->top->layout()) w->top->layout()->activate();
    if (QLayout* bar = w->top->statusBar()->layout()) bar->activate();
    if (w->strip) w->strip->arrange();
    // Points into the window's own record, so use it at once and do not keep it past the window's
    // closing.
    return &w->parts;
}
}  // namespace

std::vector<int> status_pixels(int window) {
    std::vector<int> widths;
    if (const std::vector<QLabel*>* parts = laid_out_parts(window))
        for (QLabel* label : *parts) widths.push_back(label->width());
    return widths;
}

std::vector<std::string> status_shown(int window) {
    std::vector<std::string> texts;
    if (const std::vector<QLabel*>* parts = laid_out_parts(window))
        for (QLabel* label : *parts) texts.push_back(from_qstring(label->text()));
    return texts;
}

std::vector<int> status_room(int window) {
    std::vector<int> room;
    if (const std::vector<QLabel*>* parts = laid_out_parts(window))
        for (QLabel* label : *parts) {
            const int text = label->fontMetrics().horizontalAdvance(label->text());
            // What is left inside the frame after the margin on both sides and the text: contents
            // 100 wide, margin 2 and text 90 leave 6; a text of 99 gives -3.
            room.push_back(label->contentsRect().width() - 2 * label->margin() - text);
        }
    return room;
}

std::string status_message(int window) {
    KitWindow* w = find_window(window);
    if (!w || !w->top || !(w->flags & WIN_STATUS_BAR)) return {};
    return from_qstring(w->top->statusBar()->currentMessage());
}

// These return references to the live logs: later calls add to them and start() empties them, so
// copy what must last.
const std::vector<StatusWrite>& status_log() { return h.status; }
const std::vector<int>& cursor_log() { return h.cursors; }
const std::vector<PointerWarp>& pointer_log() { return h.pointers; }
const std::vector<ProgressValue>& progress_log() { return h.progress; }

int window_cursor(int window) {
    KitWindow* w = find_window(window);
    return w ? w->cursor : 0;
}

int busy_cursor() { return busy_cursor_code(); }

std::string window_title(int window) {
    KitWindow* w = find_window(window);
    return w && w->top ? from_qstring(w->top->windowTitle()) : std::string();
}

bool window_open(int window) { return find_window(window) != nullptr; }

int active_window() {
    // A key typed now comes after the window system's changes already on
    // their way (an activation asked for).
    QCoreApplication::sendPostedEvents();
    // User input is left in the queue for a later call, so asking which window is active does not
    // use up a key or click.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QWidget* active = QApplication::activeWindow();
    if (!active) return -1;
    // Tries window numbers 0 to 99 and compares their top-level windows; an active dialog matches
    // none and gives -1.
    for (int n = 0; n < 100; ++n)
        if (KitWindow* w = find_window(n); w && w->top && w->top.data() == active) return n;
    return -1;
}

int surface_width(int window) {
    DrawingArea* a = area_of(window);
    return a ? a->image.width() : 0;
}

int surface_frame_width(int window) {
    const int w = surface_width(window);
    return w > 0 ? tv::kit::frame_width(w) : 0;
}

int surface_height(int window) {
    DrawingArea* a = area_of(window);
    return a ? a->image.height() : 0;
}

// Deferred drawing is flushed first so that the image is up to date. Alpha is ignored: red 255,
// green 128, blue 0 gives 255 + 32768 = 33023. Real colours are never negative, which leaves -1
// free for a point outside or a closed window.
int surface_pixel(int window, int px, int py) {
    tv::kit::flush_deferred_drawing();
    DrawingArea* a = area_of(window);
    if (!a || !a->image.valid(px, py)) return -1;
    const QRgb c = a->image.pixel(px, py);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

bool grab_window_png(int window, const std::string& path) {
    tv::kit::flush_deferred_drawing();
    KitWindow* w = find_window(window);
    if (!w || !w->widget()) return false;
    // Handles pending layout and paint events after the flush, so the grab shows the window
    // settled.
    QCoreApplication::processEvents();
    return w->widget()->grab().save(QString::fromStdString(path), "PNG");
}

bool grab_surface_png(int window, const std::string& path) {
    tv::kit::flush_deferred_drawing();
    DrawingArea* a = area_of(window);
    return a && a->image.save(QString::fromStdString(path), "PNG");
}

bool grab_screen_png(const std::string& path) {
    tv::kit::flush_deferred_drawing();
    QScreen* screen = QGuiApplication::primaryScreen();
    QCoreApplication::processEvents();
    // A grab that yields an empty pixmap makes save() return false, so the result covers both the
    // grab and the writing.
    return screen && screen->grabWindow(0).save(QString::fromStdString(path), "PNG");
}

bool help_viewer_open() { return help_viewer() && help_viewer()->isVisible(); }
std::string help_viewer_file() { return help_viewer_path(); }

void start_journal(int window) {
    // Flushed before journaling is switched on, so that drawing asked for earlier stays out of the
    // new journal.
    tv::kit::flush_deferred_drawing();
    h.journaling[window] = true;
    h.journals[window].clear();
}

void stop_journal(int window) {
    // Flushed while journaling is still on, so that drawing asked for before the stop is recorded.
    tv::kit::flush_deferred_drawing();
    h.journaling[window] = false;
}

const std::vector<DrawPrimitive>& journal(int window) {
    tv::kit::flush_deferred_drawing();
    // A window never journaled gets an empty entry here. The reference stays valid as other
    // windows are added, but its contents change with further drawing and with start_journal().
    return h.journals[window];
}

void set_idle_handler(std::function<void()> handler) { tv::kit::idle_handler() = std::move(handler); }
void set_peek_handler(std::function<void()> handler) { tv::kit::peek_handler() = std::move(handler); }

void respond(Responder responder) { h.responders.push_back(std::move(responder)); }

// The responder runs long after this returns, so it captures its arguments by value. A request of
// another kind, or for another dialog, ends the test run with a message naming what came.
void answer_dialog(int dialog, int button, std::function<void()> fill) {
    respond([dialog, button, fill](const ModalRequest& r) {
        if (r.kind != ModalRequest::Kind::Dialog || r.dialog != dialog)
            harness_fault("expected modal dialog " + std::to_string(dialog) + ", got a " +
                          kind_name(r.kind) + " (" + std::to_string(r.dialog) + " \"" + r.title + "\")");
        // Runs before the answer is returned, while the request is still being served.
        if (fill) fill();
        ModalAnswer a;
        a.button = button;
        return a;
    });
}

void answer_message_box(int result) {
    respond([result](const ModalRequest& r) {
        if (r.kind != ModalRequest::Kind::MessageBox)
            harness_fault(std::string("expected a message box, got a ") + kind_name(r.kind));
        ModalAnswer a;
        a.button = result;
        return a;
    });
}

// Serves all three kinds of file request, while answer_files() accepts only the one for several
// files. An empty name still makes a list of one empty string, not an empty list.
void answer_file(const std::string& name, int type_index) {
    respond([name, type_index](const ModalRequest& r) {
        if (r.kind != ModalRequest::Kind::SelectFile && r.kind != ModalRequest::Kind::SelectFiles &&
            r.kind != ModalRequest::Kind::SelectDir)
            harness_fault(std::string("expected a file or folder selection, got a ") + kind_name(r.kind));
        ModalAnswer a;
        a.button = 1;
        a.names = {name};
        a.type_index = type_index;
        return a;
    });
}

void answer_files(const std::vector<std::string>& names) {
    respond([names](const ModalRequest& r) {
        if (r.kind != ModalRequest::Kind::SelectFiles)
            harness_fault(std::string("expected a selection of several files, got a ") + kind_name(r.kind));
        ModalAnswer a;
        a.button = 1;
        a.names = names;
        return a;
    });
}

// Checks nothing, so it answers whatever request comes next, dialogs and message boxes included,
// with button 0.
void answer_cancel() {
    respond([](const ModalRequest&) {
        ModalAnswer a;
        a.button = 0;
        return a;
    });
}

int pending_responders() { return static_cast<int>(h.responders.size()); }

int drop_responders() {
    const int n = pending_responders();
    h.responders.clear();
    return n;
}
const std::vector<ModalRequest>& modal_log() { return h.requests; }

// These look only at the loaded resources, so a dialog or menu hidden for a test still counts as
// existing.
bool menu_exists(int id) { return resources().menus.count(id) > 0; }
bool toolbar_exists(int id) { return resources().toolbars.count(id) > 0; }
bool dialog_exists(int id) { return resources().dialogs.count(id) > 0; }
bool string_exists(int id) { return resources().strings.count(id) > 0; }
std::string resource_faults() { return resource_load_errors(); }
void hide_dialog_resource(int id) { h.hidden_dialogs.insert(id); }
void hide_menu_resource(int id) { h.hidden_menus.insert(id); }

void reload_resources(const std::string& extra_file, const std::string& extra_text) {
    // Needs its namespace: a plain call would find this function and recurse without end.
    tv::kit::reload_resources(extra_file, extra_text);
}

namespace {
struct SavedLocale {
    bool saved = false;
    std::string c_locale;
    QLocale qt_locale;
};
SavedLocale g_locale;

void save_locale() {
    ensure_application();  // Qt sets the C library's locale when it starts
    // Only the first call takes the snapshot; a later one would record a locale that a test had
    // set.
    if (g_locale.saved) return;
    // With a null name setlocale only reports. The text it returns may be overwritten by the next
    // setlocale call, hence the copy into a string.
    const char* now = std::setlocale(LC_ALL, nullptr);
    g_locale.c_locale = now ? now : "C";
    g_locale.qt_locale = QLocale();
    g_locale.saved = true;
}
}  // namespace

bool use_locale(const std::string& name) {
    save_locale();
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The C library goes first, since it is the one that can refuse; Qt's default is then still
    // untouched when false is returned.
    if (!std::setlocale(LC_ALL, name.c_str())) {
        std::setlocale(LC_ALL, before.c_str());
        return false;
    }
    QLocale::setDefault(QLocale(QString::fromStdString(name)));
    return true;
}

void use_qt_locale(const std::string& name) {
    save_locale();
    // Nothing is reported back: for a name Qt does not know, QLocale falls back to the C locale.
    // QLocale objects that already exist keep their own settings.
    QLocale::setDefault(QLocale(QString::fromStdString(name)));
}

// Does nothing if no locale was ever changed. The snapshot is kept, so tests can switch and
// restore repeatedly and come back to the same start.
void restore_locale() {
    if (!g_locale.saved) return;
    std::setlocale(LC_ALL, g_locale.c_locale.c_str());
    QLocale::setDefault(g_locale.qt_locale);
}

}  // namespace tv::testing
