// Windows: the main window and numbered child windows, the current window,
// placement and information queries, the status bar, pointer shapes and warps.
// Every window keeps a persistent image of its drawing area; drawing goes into
// it and the screen is refreshed from it.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <dlfcn.h>

#include "kit/gui_internal.h"
#include "kit/kit_internal.h"
#include "kit/status_parts.h"
#include "kit/testing.h"

namespace tv::kit {
namespace {

// All routines share this one object. A window is open exactly while its entry is in windows. The
// current number may outlive its window, since destroy_window leaves it alone, so code that needs
// the current window asks find_window or current_or_error and copes with null.
struct WindowState {
    std::map<int, std::unique_ptr<KitWindow>> windows;
    // A number stands here at most once. Embedded windows never enter, because build_window
    // returns before to_front for them.
    std::vector<int> stacking;  // top-level windows from the back to the front
    int current = 0;
    std::vector<std::function<void(int)>> surface_listeners;
    std::vector<std::function<void()>> close_listeners;
    std::function<bool(int)> clear_hook;
    int busy = 0;  // program-wide busy cursor in force (1 or 2), 0 none
} g;

// Runs before a surface is replaced, filled or destroyed. Deferred drawing is flushed first, so
// the listeners meet an image that already holds it.
void notify_surface(int number) {
    flush_deferred_drawing();
    for (auto& f : g.surface_listeners) f(number);
}

// Red is in the lowest byte and blue in the third: 255 is pure red, and 0xFF8000 gives red 0,
// green 128, blue 255.
QColor colour_of(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Codes 1 and 2 are the ones WCursorShape applies to the whole program; the others belong to one
// window. An unlisted code gives the arrow.
Qt::CursorShape shape_of(int code) {
    switch (code) {
        case 1: return Qt::WaitCursor;
        case 2: return Qt::BusyCursor;
        case 3: return Qt::CrossCursor;
        case 6: return Qt::SizeAllCursor;
        case 7: return Qt::SizeVerCursor;
        case 8: return Qt::SizeHorCursor;
        case 9: return Qt::SizeBDiagCursor;
        case 10: return Qt::SizeFDiagCursor;
        case 11: return Qt::UpArrowCursor;
        default: return Qt::ArrowCursor;
    }
}

// Key codes of the message model; 0 = no message for this key.
int key_code(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    // The keypad bit is left out on purpose: an arrow key on the pad counts as unmodified.
    const bool modified = (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                   Qt::MetaModifier)) != 0;
    const bool keypad = (mods & Qt::KeypadModifier) != 0;
    int cursor = 0;
    // Cursor keys are sorted out before the Ctrl and Alt test below, so they still report with
    // those modifiers held. Escape returns at once, whatever is held with it.
    switch (e->key()) {
        case Qt::Key_Up: cursor = KEY_UP; break;
        case Qt::Key_Down: cursor = KEY_DOWN; break;
        case Qt::Key_Right: cursor = KEY_RIGHT; break;
        case Qt::Key_Left: cursor = KEY_LEFT; break;
        case Qt::Key_PageUp: cursor = KEY_PAGE_UP; break;
        case Qt::Key_PageDown: cursor = KEY_PAGE_DOWN; break;
        case Qt::Key_Home: cursor = KEY_HOME; break;
        case Qt::Key_End: cursor = KEY_END; break;
        case Qt::Key_Escape: return KEY_ESCAPE;
        default: break;
    }
    if (cursor != 0) return modified ? cursor + KEY_MODIFIED : cursor;
    // A character typed with Ctrl, Alt or Meta is no key of the program's
    // own: Alt with a letter opens the menu of that mnemonic, Ctrl with a
    // letter is a menu accelerator or nothing, never the plain letter's command.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return KEY_ENTER;
    // The pad's minus and plus must be caught before the text is looked at, where they would come
    // out as the plain characters 45 and 43.
    if (keypad && e->key() == Qt::Key_Minus) return KEY_PAD_MINUS;
    if (keypad && e->key() == Qt::Key_Plus) return KEY_PAD_PLUS;
    const QString text = e->text();
    // Only a single printable ASCII character passes: "A" gives 65, while "é" (233) and dead or
    // composed input give 0 and go back to Qt.
    if (text.size() == 1) {
        const int c = text.at(0).unicode();
        if (c >= 32 && c <= 126) return c;
    }
    return 0;
}

// CustomizeWindowHint switches off Qt's default decorations, so the window has just the title,
// system menu and buttons that are added here flag by flag.
Qt::WindowFlags qt_flags(int flags) {
    // An owned window is of the dialog type: X11 window managers learn that it
    // belongs to its owner (WM_TRANSIENT_FOR, written only for that type) and
    // keep it in front of its owner; its buttons stay as the flags ask.
    Qt::WindowFlags f = ((flags & WIN_OWNED) ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (!(flags & WIN_NO_TITLE)) f |= Qt::WindowTitleHint;
    else f |= Qt::FramelessWindowHint;
    if (flags & WIN_SYSTEM_MENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags & WIN_MIN_MAX) f |= Qt::WindowMinMaxButtonsHint;
    return f;
}

// The old entry is erased before the number is appended, which keeps each number in the order
// once.
void to_front(int number) {
    std::erase(g.stacking, number);
    g.stacking.push_back(number);
}

// Whether window `number` is owned by `owner` directly or through its own owners.
bool owned_by(int number, int owner) {
    // Climbs the parent links until the owner is met or a window is neither owned nor embedded.
    // With 3 owned by 2 and 2 owned by 0, owned_by(3, 0) looks at parent 2, then at parent 0, and
    // answers true.
    for (KitWindow* w = find_window(number); w && (w->flags & (WIN_OWNED | WIN_EMBEDDED));) {
        if (w->parent == owner) return true;
        w = find_window(w->parent);
    }
    return false;
}

// The shown top-level windows that `owner` owns, directly or not, from the
// back to the front.
std::vector<KitWindow*> owned_windows(int owner) {
    // The result is a separate list, so a caller may reorder g.stacking with to_front while
    // walking it, as WindowRaise does.
    std::vector<KitWindow*> out;
    for (int n : g.stacking) {
        KitWindow* w = find_window(n);
        if (w && w->top && w->top->isVisible() && !w->top->isMinimized() && owned_by(n, owner)) out.push_back(w);
    }
    return out;
}

// Child numbers run from 1 to 99, 0 being the main window, and numbers of closed windows are given
// out again: with 1, 2 and 4 open the next is 3. When all are taken the result is -1.
int lowest_free_child() {
    for (int n = 1; n < 100; ++n)
        if (!g.windows.count(n)) return n;
    return -1;
}

// Places an embedded window inside its parent's drawing area from its units.
void place_embedded(KitWindow& w) {
    KitWindow* p = find_window(w.parent);
    if (!p || !p->area || !w.area) return;
    // The units are turned into pixels against the parent's present size, so this has to run again
    // after each resize of the parent; DrawingArea::resizeEvent does that.
    const int pw = frame_width(p->area->width()), ph = p->area->height();
    const int x = pixel_from_units(w.units[0], pw), y = pixel_from_units(w.units[1], ph);
    // Small units in a small parent can round to nothing; the area keeps at least one pixel each
    // way.
    const int wd = std::max(1, pixel_from_units(w.units[2], pw));
    const int ht = std::max(1, pixel_from_units(w.units[3], ph));
    w.area->setGeometry(x, y, wd, ht);
}

// The caller must have put w into g.windows already: show() delivers the show event at once, and
// its handler looks the window up by number to post the first expose. For an embedded window x, y,
// width and height are units of the parent; for a top-level one they are pixels, with -1 for a
// coordinate left open.
void build_window(KitWindow& w, int x, int y, int width, int height, std::string_view title,
                  int menu) {
    QWidget* parent_widget = nullptr;
    if (KitWindow* p = find_window(w.parent)) {
        if (w.flags & WIN_EMBEDDED) parent_widget = p->area;
        else if (w.flags & WIN_OWNED) parent_widget = p->widget();
    }
    // An embedded window is just a drawing area inside its parent's, with top left null. Code
    // elsewhere tells the two kinds apart by that null. Title and menu have no meaning here and
    // are ignored.
    if (w.flags & WIN_EMBEDDED) {
        w.area = new DrawingArea(w.number, parent_widget);
        w.units[0] = x;
        w.units[1] = y;
        w.units[2] = width;
        w.units[3] = height;
        place_embedded(w);
        w.area->show();
        w.area->raise();
        return;
    }
    w.top = new TopWindow(w.number, parent_widget);
    w.top->setWindowFlags(qt_flags(w.flags));
    // destroy_window deletes the widget itself after closing it; Qt must not delete it as well.
    w.top->setAttribute(Qt::WA_DeleteOnClose, false);
    // Placed before its native window exists (winId below): an owned window
    // created first and moved before the window manager had framed it had
    // its client area put at the place and its title bar above it.
    const QSize asked(width > 0 ? width : 640, height > 0 ? height : 480);
    QRect client;
    // With both coordinates open only the size is fitted and no position is set, which leaves the
    // place to the window system. With just one open, that one counts as 0.
    if (x == -1 && y == -1) {
        client = QRect(QPoint(0, 0), fitted_client(w.top, QPoint(0, 0), asked).size());
        w.top->resize(client.size());
    } else {
        client = fitted_client(w.top, QPoint(x == -1 ? 0 : x, y == -1 ? 0 : y), asked);
        place_client(w.top, client);
        const QMargins m = frame_margins(w.top);
        // Without known margins the fit was reckoned as if there were no frame. The flag makes
        // TopWindow::refit_if_framed fit once more when the frame appears.
        w.top->refit_when_framed = m.isNull();
        // Remembers the corner of the frame, not of the client area: a client at 104 with a left
        // margin of 4 is stored as 100. WInfoWindow reports this where the platform does not tell
        // positions.
        w.set_x = x == -1 ? -1 : client.x() - m.left();
        w.set_y = y == -1 ? -1 : client.y() - m.top();
    }
    // winId() forces the native window into being, since windowHandle() may be null before it, and
    // the link to the owner is then set before the window is first shown.
    if (parent_widget) {
        w.top->winId();
        if (w.top->windowHandle() && parent_widget->window()->windowHandle())
            w.top->windowHandle()->setTransientParent(parent_widget->window()->windowHandle());
    }
    w.area = new DrawingArea(w.number, w.top);
    w.top->setCentralWidget(w.area);
    if (w.flags & WIN_STATUS_BAR) w.top->setStatusBar(new QStatusBar(w.top));
    w.top->setWindowTitle(to_qstring(trim_trailing_blanks(title)));
    if (menu != 0) attach_menu(w, menu);
    // The size is that of the whole window inside its frame, so a status bar takes its height from
    // the drawing area. It is set again because the contents were added after the first sizing.
    w.top->resize(client.size());
    if (!(w.flags & WIN_SIZEABLE)) w.top->setFixedSize(client.size());
    w.top->show();
    to_front(w.number);
    // Keys reach the program through the drawing area's keyPressEvent, so it must hold the focus
    // from the start.
    w.area->setFocus(Qt::OtherFocusReason);
}

// Closes a window with everything it owns or embeds, depth first. Unknown numbers are ignored, so
// callers may pass numbers that a parent's closing has already taken away.
void destroy_window(int number) {
    auto it = g.windows.find(number);
    if (it == g.windows.end()) return;
    // Children go first: owned and embedded windows close with their parent.
    std::vector<int> children;
    for (const auto& [n, w] : g.windows)
        if (w->parent == number && (w->flags & (WIN_OWNED | WIN_EMBEDDED))) children.push_back(n);
    // The numbers were gathered beforehand because each call erases entries from g.windows, which
    // must not happen while that map is being walked.
    for (int c : children) destroy_window(c);
    // Looked up afresh, since closing the children ran listeners and recursive calls in between.
    it = g.windows.find(number);
    if (it == g.windows.end()) return;
    // The window leaves the map before its widgets go. Events that Qt sends while closing them
    // then find no window and cannot put the number back into the stacking order.
    std::unique_ptr<KitWindow> w = std::move(it->second);
    g.windows.erase(it);
    std::erase(g.stacking, number);
    close_floating_menu(number);
    // Listeners run while the widgets still exist, but find_window no longer knows the number.
    notify_surface(number);
    // Windows that merely named this one as parent stay open. Their link is cut because the number
    // may soon be given to an unrelated window.
    for (auto& [n, other] : g.windows)
        if (other->parent == number) other->parent = -1;
    if (w->top) {
        // Makes closeEvent accept the close; without it the handler would refuse and post a close
        // request instead.
        w->top->closing = true;
        w->top->close();
        delete w->top.data();
    } else if (w->area) {
        delete w->area.data();
    }
}

// The order of the tests matters: a window minimised from the maximised state can carry both marks
// in Qt, and it is reported as minimised. An embedded window is only ever hidden or normal.
int state_of(const KitWindow& w) {
    QWidget* widget = w.widget();
    if (!widget || !widget->isVisible()) return WIN_STATE_HIDDEN;
    if (!w.top) return WIN_STATE_NORMAL;
    if (w.top->isMinimized()) return WIN_STATE_MINIMISED;
    if (w.top->isMaximized()) return WIN_STATE_MAXIMISED;
    return WIN_STATE_NORMAL;
}

// Queues a message of the window system about window `number` itself.
void post_window_event(int type, int number) {
    WinMessage m;
    m.win = number;
    m.time = message_clock();
    post_message(type, m);
}

// Wayland neither lets a client choose its place on the screen nor tells it where it is.
bool positions_ignored() { return QGuiApplication::platformName().startsWith("wayland"); }

}  // namespace

// ---------------------------------------------------------------- placement

namespace {
// The screen size a test assumes (empty: the screen's own).
QSize g_assumed_screen;
}  // namespace

// Gives the window's own frame when it is shown and known, otherwise the main window's frame as an
// estimate for a window not yet framed. Null margins mean a frameless window or that nothing is
// known yet.
QMargins frame_margins(const QWidget* window) {
    if (!window || (window->windowFlags() & Qt::FramelessWindowHint)) return {};
    const auto known = [](const QWidget* w) {
        const QWindow* h = w->windowHandle();
        return h && h->handle() && w->isVisible() ? h->frameMargins() : QMargins();
    };
    if (const QMargins own = known(window); !own.isNull()) return own;
    // The main window cannot serve as its own estimate, so before it is framed the answer is null
    // and its placing is finished later by refit_if_framed.
    if (const KitWindow* main = find_window(0); main && main->top && main->top.data() != window)
        return known(main->top);
    return {};
}

QRect frame_rect(const QWidget* window) { return window->geometry().marginsAdded(frame_margins(window)); }

// The area a frame must stay within; an empty result means no limit. An assumed screen size comes
// before the offscreen test, so that it also works on that platform.
QRect placement_room(const QRect& frame) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!g_assumed_screen.isEmpty()) return QRect(primary ? primary->geometry().topLeft() : QPoint(), g_assumed_screen);
    if (QGuiApplication::platformName() == "offscreen") return {};
    // The screen under the middle of the frame decides. A frame whose middle lies off every screen
    // is fitted to the primary one.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = primary;
    return screen ? screen->availableGeometry() : QRect();
}

// Takes the wanted frame corner and client size and returns a client rectangle. With margins of 4,
// and 30 on top, a client of 792x566 makes a frame of 800x600. Asked for at (1500, 900) in a room
// of 1920x1080, the frame moves to (1120, 480) and the client returned starts at (1124, 510).
QRect fitted_client(const QWidget* window, QPoint frame_at, QSize size) {
    const QMargins m = frame_margins(window);
    QRect frame(frame_at, size.grownBy(m));
    const QRect room = placement_room(frame);
    if (room.isEmpty()) return frame.marginsRemoved(m);
    const QSize least = window->minimumSize().grownBy(m);
    // The minimum size is applied after the room's limit and so wins over it: the frame can end up
    // larger than the room.
    frame.setSize(frame.size().boundedTo(room.size()).expandedTo(least));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A frame wider than the room then sits at its left edge. The far edge is left plus
    // width because QRect::right() is one less than that.
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.left() + room.width() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.top() + room.height() - frame.height())));
    return frame.marginsRemoved(m);
}

void place_client(QWidget* window, const QRect& client) {
    // setGeometry places the client area, which is right only when client was reckoned with the
    // margins the window really gets.
    if (!frame_margins(window).isNull()) {
        window->setGeometry(client);
        return;
    }
    // No frame known: no window manager, or the main window before the
    // window manager has framed it. The position is the frame's corner,
    // where the window manager puts it (its frame then comes inside).
    window->resize(client.size());
    window->move(client.topLeft());
    // Tells the native window that the position means the frame's corner. Before a native window
    // exists the move above has to do.
    if (QWindow* h = window->windowHandle(); h && h->handle()) h->setFramePosition(client.topLeft());
}

// ---------------------------------------------------------------- shared helpers

namespace {

// How long a start waits for an X display that refuses it.
constexpr auto kDisplayWait = std::chrono::seconds(10);
// Together with the limit above this allows about 200 attempts.
constexpr auto kDisplayRetry = std::chrono::milliseconds(50);
constexpr const char* kWaitingForDisplay = "Tarnoval: waiting for the X display \"%s\"\n";
constexpr const char* kNoDisplay = "Tarnoval: the X display \"%s\" cannot be opened\n";

// An X server resets when its last client goes and refuses connections while
// it does (a test's virtual display between two programs): Qt's xcb platform
// then cannot open the display and aborts the program. Before Qt opens the
// display the kit opens it itself, trying again while it is refused, and
// holds that connection until Qt has its own, so that the server keeps a
// client throughout. A display that stays refused ends the program with a
// message. libxcb is the one Qt's platform plugin loads; it is taken at run
// time, so the kit links nothing more.
class DisplayHold {
public:
    DisplayHold() {
        // Each early return here leaves connection_ null, and the application start goes on
        // without a held connection; the destructor copes with any half-finished state.
        if (!wanted()) return;
        lib_ = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib_) return;
        connect_ = reinterpret_cast<Connect>(dlsym(lib_, "xcb_connect"));
        has_error_ = reinterpret_cast<HasError>(dlsym(lib_, "xcb_connection_has_error"));
        disconnect_ = reinterpret_cast<Disconnect>(dlsym(lib_, "xcb_disconnect"));
        if (!connect_ || !has_error_ || !disconnect_) return;
        // The name serves the messages only; the null argument below makes libxcb read DISPLAY
        // itself.
        const char* named = std::getenv("DISPLAY");
        const char* display = named ? named : "";
        const auto end = std::chrono::steady_clock::now() + kDisplayWait;
        // The flag turns true after the first failed round, so the waiting message is printed once
        // however many attempts follow.
        for (bool said = false;; said = true) {
            connection_ = connect_(nullptr, nullptr);
            // xcb_connect hands back an object even when it fails, so the error must be asked for
            // separately, and a failed connection still has to be given back before the next
            // attempt.
            if (connection_ && has_error_(connection_) == 0) return;
            if (connection_) disconnect_(connection_);
            connection_ = nullptr;
            // The time is checked after an attempt, so at least one is made.
            if (std::chrono::steady_clock::now() >= end) {
                std::fprintf(stderr, kNoDisplay, display);
                std::exit(EXIT_FAILURE);
            }
            if (!said) std::fprintf(stderr, kWaitingForDisplay, display);
            std::this_thread::sleep_for(kDisplayRetry);
        }
    }
    // The connection is closed before the library is let go, because disconnect_ points into that
    // library.
    ~DisplayHold() {
        if (connection_) disconnect_(connection_);
        if (lib_) dlclose(lib_);
    }
    // A copy would close the same connection and library a second time.
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

private:
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* lib_ = nullptr;
    void* connection_ = nullptr;
    Connect connect_ = nullptr;
    HasError has_error_ = nullptr;
    Disconnect disconnect_ = nullptr;

    // Whether Qt will open an X display: the xcb platform asked for, or none
    // asked for with a display named.
    static bool wanted() {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        // Only the first three characters count, so a platform name followed by options matches
        // too. A variable that is set but empty is treated as not set.
        if (platform && *platform) return std::string_view(platform).substr(0, 3) == "xcb";
        const char* display = std::getenv("DISPLAY");
        return display && *display;
    }
};

}  // namespace

void ensure_application() {
    if (QApplication::instance()) return;
    // QApplication keeps references to argc and argv for as long as it lives, so these are static
    // rather than locals.
    static int argc = 1;
    static char name[] = "tarnoval";
    static char* argv[] = {name, nullptr};
    // Lives to the end of this function, which is after the QApplication constructor below has
    // opened its own connection.
    const DisplayHold hold;
    new QApplication(argc, argv);
    // Programs open and close windows as they like; with Qt's default, closing the last one would
    // end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned min = 0, cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this many bytes, and the test after the
            // loop uses it to refuse overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // All continuation bytes must lie inside the text. For C3 A9 at position 0, 0 + 1 is less
        // than 2 and the bytes give 0xE9; a lone C3 at the end is refused.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Bytes that are not valid UTF-8 are taken as Latin-1, where every byte is a character, so no text
// is lost: "Caf" followed by E9 comes out as "Café".
QString to_qstring(std::string_view bytes) {
    const auto n = static_cast<qsizetype>(bytes.size());
    if (valid_utf8(bytes)) return QString::fromUtf8(bytes.data(), n);
    return QString::fromLatin1(bytes.data(), n);
}

// The result is UTF-8 even for text that came in as Latin-1, so such bytes do not come back
// unchanged: E9 returns as C3 A9.
std::string from_qstring(const QString& text) { return text.toUtf8().toStdString(); }

// Drops spaces and zero bytes from the end only. The result points into the caller's text and
// lives no longer than it.
std::string_view trim_trailing_blanks(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return text.substr(0, n);
}

QWidget* KitWindow::widget() const {
    if (top) return top.data();
    return area.data();
}

// The pointer is owned by g.windows and ends with destroy_window, so it should not be kept across
// calls that may close windows.
KitWindow* find_window(int number) {
    auto it = g.windows.find(number);
    return it == g.windows.end() ? nullptr : it->second.get();
}

// Entry check of the routines that work on the current window: on null the error is already
// recorded under the routine's name, and the caller just returns.
KitWindow* current_or_error(std::string_view routine) {
    KitWindow* w = find_window(g.current);
    if (!w) record_error(KIT_ERR_NO_WINDOW, routine);
    return w;
}

int current_window() { return g.current; }
bool window_is_open(int number) { return find_window(number) != nullptr; }

// The image object lives as long as the drawing area, but a resize gives it new pixels and a new
// size; surface listeners hear of that beforehand.
QImage* window_image(int number) {
    KitWindow* w = find_window(number);
    if (!w || !w->area) return nullptr;
    return &w->area->image;
}

void request_repaint(int number) {
    if (KitWindow* w = find_window(number))
        if (w->area) w->area->update();
}

// Lets the screen catch up during long work. Deferred drawing goes into the images at every call,
// but events are handled at most once in 50 ms: of calls at 0, 20 and 60 ms the first and third do
// so. User input is left waiting, so no key or click is handled in the middle of a routine.
void flush_screen() {
    flush_deferred_drawing();
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < 50) return;
    // Restarted before the events are handled, so a call made from one of their handlers normally
    // returns early.
    last.start();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void add_surface_listener(std::function<void(int)> before_change) {
    g.surface_listeners.push_back(std::move(before_change));
}

// There is one hook; a new one replaces the old. When it returns true WindowClear leaves the image
// alone.
void set_window_clear_hook(std::function<bool(int)> hook) { g.clear_hook = std::move(hook); }

// Run by WindowClose only. WInitialise and reopening the main window close windows without calling
// these.
void add_close_listener(std::function<void()> on_close) {
    g.close_listeners.push_back(std::move(on_close));
}

// Gives 0, 0 for a window without a drawing area. The pointer may be outside the window, and the
// values are not limited to it.
void pointer_units(const KitWindow& w, int& x, int& y) {
    x = y = 0;
    if (!w.area) return;
    QPoint p = w.area->mapFromGlobal(QCursor::pos());
    x = units_from_pixel(p.x(), frame_width(w.area->width()));
    y = units_from_pixel(p.y(), w.area->height());
}

void close_all_windows() {
    std::vector<int> numbers;
    for (const auto& [n, w] : g.windows) numbers.push_back(n);
    // Sorted from high to low, so the main window, number 0, goes last. Numbers already closed
    // along with their parent are passed over by destroy_window.
    std::sort(numbers.rbegin(), numbers.rend());
    for (int n : numbers) destroy_window(n);
    // The busy cursor is an override on the whole application and would stay after the windows
    // have gone.
    if (g.busy) {
        QApplication::restoreOverrideCursor();
        g.busy = 0;
    }
    g.current = 0;
}

// ---------------------------------------------------------------- drawing area

DrawingArea::DrawingArea(int number, QWidget* parent) : QWidget(parent), number_(number) {
    // Qt then skips clearing the background, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    // A one-pixel image rather than a null one, so that it can be painted and filled before the
    // first resize.
    image = QImage(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image);
    // Covers what the image does not reach: with an image of 600x400 in an area of 640x480, a
    // strip 40 wide on the right and one 80 high at the bottom.
    if (image.width() < width() || image.height() < height()) {
        p.fillRect(image.width(), 0, width() - image.width(), height(), Qt::white);
        p.fillRect(0, image.height(), width(), height() - image.height(), Qt::white);
    }
}

void DrawingArea::resizeEvent(QResizeEvent*) {
    // A resize event with an unchanged size must not wipe the drawing.
    if (image.size() == size()) return;
    // Has to come before the image is replaced, while the old surface still exists.
    notify_surface(number_);
    image = QImage(size(), QImage::Format_RGB32);
    // The old drawing is not carried over. The MSG_RESIZE posted below, with the new size in
    // pixels, is the program's cue to draw again.
    image.fill(Qt::white);
    for (auto& [n, w] : g.windows)
        if ((w->flags & WIN_EMBEDDED) && w->parent == number_) place_embedded(*w);
    WinMessage m;
    m.win = number_;
    m.value1 = width();
    m.value2 = height();
    m.time = message_clock();
    post_message(MSG_RESIZE, m);
}

void DrawingArea::showEvent(QShowEvent*) {
    KitWindow* w = find_window(number_);
    // Top-level windows get their first expose from TopWindow::showEvent, so this one serves
    // embedded windows only. The mark keeps later hiding and showing from posting it again.
    if (!w || w->top || w->exposed_once) return;
    w->exposed_once = true;
    post_window_event(MSG_EXPOSE, number_);
}

void DrawingArea::post_mouse(int type, QMouseEvent* event) {
    WinMessage m;
    m.win = number_;
    const QPoint p = event->position().toPoint();
    m.x = units_from_pixel(p.x(), frame_width(width()));
    m.y = units_from_pixel(p.y(), height());
    m.time = message_clock();
    // Moves carry no button, even when one is held. A press or release of a button other than
    // these three posts nothing.
    if (type != MSG_MOUSE_MOVE) {
        switch (event->button()) {
            case Qt::LeftButton: m.value1 = MOUSE_LEFT; break;
            case Qt::MiddleButton: m.value1 = MOUSE_MIDDLE; break;
            case Qt::RightButton: m.value1 = MOUSE_RIGHT; break;
            default: return;
        }
    }
    post_message(type, m);
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    post_mouse(MSG_MOUSE_DOWN, event);
}

// Qt sends this event in place of the second press. Posting it as a press gives the program two
// full clicks.
void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event) { post_mouse(MSG_MOUSE_DOWN, event); }
void DrawingArea::mouseReleaseEvent(QMouseEvent* event) { post_mouse(MSG_MOUSE_UP, event); }
void DrawingArea::mouseMoveEvent(QMouseEvent* event) { post_mouse(MSG_MOUSE_MOVE, event); }

void DrawingArea::keyPressEvent(QKeyEvent* event) {
    const int code = key_code(event);
    if (code == 0) {
        // The base class leaves the key unaccepted, so that it passes on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    WinMessage m;
    m.win = number_;
    m.value1 = code;
    // Key messages carry the pointer's place as well, in the units of this window.
    QPoint p = mapFromGlobal(QCursor::pos());
    m.x = units_from_pixel(p.x(), frame_width(width()));
    m.y = units_from_pixel(p.y(), height());
    m.time = message_clock();
    post_message(MSG_KEY_DOWN, m);
}

// ---------------------------------------------------------------- top-level window

TopWindow::TopWindow(int number, QWidget* parent) : QMainWindow(parent), number_(number) {}

// A close by the user is only a request: the window stays, and the program decides after reading
// the message. Only destroy_window, which sets closing, gets through.
void TopWindow::closeEvent(QCloseEvent* event) {
    if (closing) {
        event->accept();
        return;
    }
    event->ignore();
    post_window_event(MSG_CLOSE_REQUEST, number_);
}

void TopWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    refit_if_framed();
}

// The window manager's framing moves the window and, once it is done, gives
// it the keyboard: either may be the first time its frame is known.
void TopWindow::refit_if_framed() {
    // Runs at most once for each placement made without known margins. A maximised or minimised
    // window keeps the flag for later, since its geometry is not the one that was asked for.
    if (!refit_when_framed || frame_margins(this).isNull() || isMaximized() || isMinimized()) return;
    // Cleared before place_client, whose move comes back here through moveEvent.
    refit_when_framed = false;
    // Starts from where the window manager actually put the frame, not from the place once asked
    // for.
    const QRect client = fitted_client(this, frame_rect(this).topLeft(), size());
    if (client != geometry()) place_client(this, client);
}

void TopWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A window the user brings to the front (a click, the window manager)
    // stands in front of the others in the kit's order too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && find_window(number_)) to_front(number_);
    if (event->type() == QEvent::ActivationChange) refit_if_framed();
    if (event->type() != QEvent::WindowStateChange) return;
    KitWindow* w = find_window(number_);
    if (!w) return;
    // Only a return from the minimised state posts an expose; maximising or restoring a window
    // that was not minimised does not.
    if (isMinimized()) {
        w->was_minimised = true;
    } else if (w->was_minimised) {
        w->was_minimised = false;
        post_window_event(MSG_EXPOSE, number_);
    }
}

void TopWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KitWindow* w = find_window(number_);
    if (!w || w->exposed_once) return;
    w->exposed_once = true;
    post_window_event(MSG_EXPOSE, number_);
}

// The command message carries the pointer's place in the window's units; if the window is no
// longer open the place keeps the message's defaults.
void post_command(int window, int id) {
    WinMessage m;
    m.win = window;
    m.value1 = id;
    if (KitWindow* w = find_window(window)) pointer_units(*w, m.x, m.y);
    m.time = message_clock();
    post_message(MSG_MENU, m);
}

}  // namespace tv::kit

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

void WInitialise() {
    flush_deferred_drawing();
    ensure_application();
    message_clock();
    close_all_windows();
    reset_message_state();
}

void WindowClose() {
    flush_deferred_drawing();
    // Without an application there are no windows, and the close listeners are not run either.
    if (!QApplication::instance()) return;
    close_all_windows();
    close_help_viewer();
    reset_message_state();
    for (auto& f : g.close_listeners) f();
}

namespace tv::testing {
void assume_screen_size(int width, int height) {
    // A static initialiser runs once, so however often the size is changed just one reset listener
    // is registered.
    static const bool hooked = [] {
        tv::kit::add_harness_reset_listener([] { tv::kit::g_assumed_screen = QSize(); });
        return true;
    }();
    (void)hooked;
    // A width or height of zero or less brings back the real screen.
    tv::kit::g_assumed_screen = width > 0 && height > 0 ? QSize(width, height) : QSize();
}
}  // namespace tv::testing

int WInfoScreen(int item) {
    ensure_application();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    QRect r = screen->geometry();
    // Keeps the answer in step with placement_room, which fits windows into the same assumed size.
    if (!g_assumed_screen.isEmpty()) r.setSize(g_assumed_screen);
    if (item == 1) return r.width();
    if (item == 2) return r.height();
    record_error(KIT_ERR_BAD_ARGUMENT, "WInfoScreen");
    return 0;
}

void WindowOpen(int flags, int x, int y, int width, int height, int menu, std::string_view title) {
    flush_deferred_drawing();
    ensure_application();
    // Reopening replaces the main window, and the windows it owns or embeds close with it. Other
    // children stay open without a parent.
    if (find_window(0)) destroy_window(0);
    auto w = std::make_unique<KitWindow>();
    w->number = 0;
    // The main window has no parent, so flags that need one are dropped.
    w->flags = flags & ~(WIN_EMBEDDED | WIN_OWNED);
    KitWindow& ref = *w;
    // Stored before build_window, which needs the entry; ref stays valid because the map holds the
    // pointer, not the object itself.
    g.windows[0] = std::move(w);
    g.current = 0;
    build_window(ref, x, y, width, height, title, menu);
}

void WindowOpenChild(int& number, int flags, int x, int y, int width, int height,
                     std::string_view title, int menu, int parent) {
    flush_deferred_drawing();
    ensure_application();
    // The caller sees -1 on each failure path; the real number is written only after the window
    // has been built.
    number = -1;
    // An embedded window cannot exist without a parent. An owned one with an unknown parent is
    // opened all the same, with no owner.
    if ((flags & WIN_EMBEDDED) && !find_window(parent)) {
        record_error(KIT_ERR_NO_WINDOW, "WindowOpenChild");
        return;
    }
    const int n = lowest_free_child();
    if (n < 0) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WindowOpenChild");
        return;
    }
    auto w = std::make_unique<KitWindow>();
    w->number = n;
    w->flags = flags;
    w->parent = find_window(parent) ? parent : -1;
    KitWindow& ref = *w;
    g.windows[n] = std::move(w);
    build_window(ref, x, y, width, height, title, menu);
    number = n;
    g.current = n;
}

void WindowCloseChild(int number) {
    flush_deferred_drawing();
    // The main window cannot be closed this way: 0 and negative numbers are ignored without an
    // error.
    if (number <= 0 || !find_window(number)) return;
    destroy_window(number);
}

void WindowTitle(std::string_view title) {
    KitWindow* w = current_or_error("WindowTitle");
    if (!w || !w->top) return;
    w->top->setWindowTitle(to_qstring(trim_trailing_blanks(title)));
}

void WindowSelect(int n) {
    flush_deferred_drawing();
    // An unknown number leaves the current window as it was and records no error.
    if (find_window(n)) g.current = n;
}

void WindowRaise() {
    KitWindow* w = current_or_error("WindowRaise");
    if (!w) return;
    if (!w->top) {
        if (w->area) {
            w->area->raise();
            w->area->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (w->top->isMinimized()) w->top->showNormal();
    w->top->raise();
    to_front(w->number);
    // The window's own windows stay in front of it, in their order, and the
    // front one of them keeps the keyboard: the window comes forward only as
    // far as its owned windows let it (without a window manager nobody else
    // keeps them there).
    KitWindow* front = w;
    std::vector<int> family{w->number};
    for (KitWindow* owned : owned_windows(w->number)) {
        owned->top->raise();
        to_front(owned->number);
        family.push_back(owned->number);
        front = owned;
    }
    // Comes after the loop, when family holds the window and all its shown owned windows from the
    // back to the front.
    raise_dialogs_of(family);
    front->top->activateWindow();
    if (w->area) w->area->setFocus(Qt::OtherFocusReason);
    if (front != w && front->area) front->area->setFocus(Qt::OtherFocusReason);
}

void WindowClear(int rgb) {
    flush_deferred_drawing();
    KitWindow* w = current_or_error("WindowClear");
    if (!w || !w->area) return;
    // Asked before the listeners are told and the image is filled; a hook that answers true has
    // dealt with the clear and nothing more happens here.
    if (g.clear_hook && g.clear_hook(rgb)) return;
    notify_surface(w->number);
    w->area->image.fill(colour_of(rgb));
    w->area->update();
}

void WindowSetPlacement(int width, int height, int x, int y, int state) {
    KitWindow* w = current_or_error("WindowSetPlacement");
    if (!w) return;
    // An embedded window takes x and y as units just as given, without a special -1, and ignores
    // state. Width and height of zero or less each keep their old value.
    if (!w->top) {
        w->units[0] = x;
        w->units[1] = y;
        if (width > 0) w->units[2] = width;
        if (height > 0) w->units[3] = height;
        place_embedded(*w);
        return;
    }
    TopWindow* top = w->top;
    // Size and position are not used when maximising.
    if (state == WIN_STATE_MAXIMISED) {
        top->showMaximized();
        return;
    }
    // The frame is read only after the window is back to normal, because -1 for x or y means where
    // the normal window stands.
    if (top->isMaximized() || top->isMinimized()) top->showNormal();
    const QRect frame = frame_rect(top);
    // Unlike the embedded case, both sizes must be positive; otherwise the whole present size is
    // kept.
    const QSize asked = width > 0 && height > 0 ? QSize(width, height) : top->size();
    const QRect client = fitted_client(top, QPoint(x == -1 ? frame.x() : x, y == -1 ? frame.y() : y), asked);
    if (!(w->flags & WIN_SIZEABLE) && client.size() != top->size()) top->setFixedSize(client.size());
    if (client != top->geometry()) place_client(top, client);
    // Where the frame was put (a platform that places windows itself
    // reports these).
    const QMargins m = frame_margins(top);
    // As in build_window: while no frame is known, the fit is to be repeated once it is.
    top->refit_when_framed = m.isNull();
    if (x != -1) w->set_x = client.x() - m.left();
    if (y != -1) w->set_y = client.y() - m.top();
    if (!top->isVisible()) top->show();
}

int WInfoWindow(int item) {
    KitWindow* w = current_or_error("WInfoWindow");
    if (!w) return 0;
    // Answered before the two kinds of window part, as it holds for both.
    if (item == 10) return w->number;
    if (!w->top) {
        switch (item) {
            // For an embedded window items 1, 2, 5 and 6 are units of the parent, as last set,
            // while 3 and 4 are pixels of the drawing area.
            case 1: return w->units[2];
            case 2: return w->units[3];
            case 3: return w->area ? w->area->width() : 0;
            case 4: return w->area ? w->area->height() : 0;
            case 5: return w->units[0];
            case 6: return w->units[1];
            case 9: return state_of(*w);
            default: break;
        }
        record_error(KIT_ERR_BAD_ARGUMENT, "WInfoWindow");
        return 0;
    }
    switch (item) {
        case 1: return w->top->width();
        case 2: return w->top->height();
        case 3: return w->area ? w->area->width() : 0;
        case 4: return w->area ? w->area->height() : 0;
        // Where positions cannot be read, the frame corner last asked for is reported.
        case 5: return positions_ignored() ? w->set_x : frame_rect(w->top).x();
        case 6: return positions_ignored() ? w->set_y : frame_rect(w->top).y();
        case 9: return state_of(*w);
        default: break;
    }
    record_error(KIT_ERR_BAD_ARGUMENT, "WInfoWindow");
    return 0;
}

void WindowStatusBarParts(int n, const int* widths) {
    KitWindow* w = current_or_error("WindowStatusBarParts");
    if (!w) return;
    if (!w->top || !(w->flags & WIN_STATUS_BAR) || n < 0 || (n > 0 && !widths)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WindowStatusBarParts");
        return;
    }
    std::vector<int> weights(widths, widths + n);
    // Every part keeps a weight of at least 1, so 0 or a negative width still gives a part.
    for (int& v : weights) v = std::max(1, v);
    // The same division again leaves the strip and its texts untouched, so programs may repeat the
    // call freely.
    if (weights == w->weights) return;
    QStatusBar* bar = w->top->statusBar();
    std::vector<QString> texts;
    std::vector<int> path_from;
    std::vector<bool> notes;
    // Texts, path positions and note marks are saved before the old strip is deleted and put back
    // by index. Going from three parts to two drops the third text; new parts start without one.
    if (w->strip)
        for (std::size_t i = 0; i < w->parts.size(); ++i) {
            texts.push_back(w->strip->text(i));
            path_from.push_back(w->strip->path_from(i));
            notes.push_back(w->strip->note(i));
        }
    if (w->strip) {
        bar->removeWidget(w->strip);
        delete w->strip;
        w->strip = nullptr;
    }
    // These came from the deleted strip and must not outlive it. With n at 0 the list stays empty,
    // and every part number is then refused.
    w->parts.clear();
    if (n > 0) {
        w->strip = new StatusParts(weights, bar);
        w->parts = w->strip->labels();
        for (std::size_t i = 0; i < w->parts.size() && i < texts.size(); ++i)
            w->strip->set_text(i, texts[i], path_from[i], notes[i]);
        bar->addWidget(w->strip, 1);
        w->strip->show();
        w->strip->arrange();
    }
    w->weights = weights;
}

namespace {
// The current window when it has status-bar part `part`; else the error is
// recorded for `routine`.
KitWindow* window_with_part(int part, std::string_view routine) {
    // The parts are filled only together with the strip, so a caller that gets a window back may
    // use its strip without a further check.
    KitWindow* w = current_or_error(routine);
    if (w && (part < 1 || part > static_cast<int>(w->parts.size()))) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    return w;
}
}  // namespace

void WindowOutStatusBar(int part, std::string_view text) {
    KitWindow* w = window_with_part(part, "WindowOutStatusBar");
    if (!w) return;
    const std::string_view trimmed = trim_trailing_blanks(text);
    // Parts are numbered from 1 for the program and from 0 in the strip.
    w->strip->set_text(static_cast<std::size_t>(part - 1), to_qstring(trimmed));
    log_status(w->number, part, trimmed);
}

void WindowOutStatusBarNote(int part, std::string_view text) {
    KitWindow* w = window_with_part(part, "WindowOutStatusBarNote");
    if (!w) return;
    const std::string_view trimmed = trim_trailing_blanks(text);
    // The -1 says that the text contains no path, and true marks it as a note;
    // WindowStatusBarParts carries both over to a new strip.
    w->strip->set_text(static_cast<std::size_t>(part - 1), to_qstring(trimmed), -1, true);
    log_status(w->number, part, trimmed);
}

void WindowOutStatusBarPath(int part, std::string_view lead, std::string_view path) {
    KitWindow* w = window_with_part(part, "WindowOutStatusBarPath");
    if (!w) return;
    // Only the path is trimmed. Blanks at the end of the lead separate it from the path and stay.
    const std::string_view trimmed = trim_trailing_blanks(path);
    // Converted on its own because the start of the path is counted in QString characters, not
    // bytes: "Öl: " is 5 bytes in UTF-8 but the path starts at 4.
    const QString shown_lead = to_qstring(lead);
    w->strip->set_text(static_cast<std::size_t>(part - 1), shown_lead + to_qstring(trimmed),
                       static_cast<int>(shown_lead.size()));
    log_status(w->number, part, std::string(lead) + std::string(trimmed));
}

// Gives the window width at which the texts fit the strip, or 0 when there is no strip.
int WindowStatusBarWidth(const std::vector<std::string>& texts) {
    KitWindow* w = current_or_error("WindowStatusBarWidth");
    if (!w || !w->top || !w->strip) return 0;
    std::vector<QString> shown;
    for (const std::string& t : texts) shown.push_back(to_qstring(trim_trailing_blanks(t)));
    // What the window holds beside the strip (the bar's margins and size
    // grip), as laid out; before the first layout, as the hints say.
    QStatusBar* bar = w->top->statusBar();
    if (QLayout* layout = w->top->layout()) layout->activate();
    // In a window 800 wide with a strip of 770, 30 lie beside it; texts that need 500 then ask for
    // a window of 530.
    int beside = w->top->width() - w->strip->width();
    if (w->strip->width() <= 0 || beside < 0) {
        // Size hints are cached by the layout; they are thrown away first so that the new strip is
        // counted.
        if (bar->layout()) bar->layout()->invalidate();
        beside = std::max(0, bar->sizeHint().width() - w->strip->sizeHint().width());
    }
    return w->strip->need_of(shown) + beside;
}

void WCursorShape(int code) {
    ensure_application();
    log_cursor(code);
    if (code == 1 || code == 2) {
        // Qt keeps override cursors on a stack. Changing the top one when already busy keeps the
        // stack one deep, so that a single restore ends the busy state.
        if (g.busy) QApplication::changeOverrideCursor(QCursor(shape_of(code)));
        else QApplication::setOverrideCursor(QCursor(shape_of(code)));
        const bool changed = g.busy != code;
        g.busy = code;
        // Lets the new shape show before the program goes on working; repeating the same code
        // costs no event handling.
        if (changed) flush_screen();
        return;
    }
    // Any code other than 1 and 2 ends the busy state first, then sets the shape of the current
    // window alone.
    if (g.busy) {
        QApplication::restoreOverrideCursor();
        g.busy = 0;
        flush_screen();
    }
    KitWindow* w = find_window(g.current);
    if (!w || !w->area) return;
    const Qt::CursorShape shape = shape_of(code);
    // Stores 0 for the arrow, whichever code led to it.
    w->cursor = shape == Qt::ArrowCursor ? 0 : code;
    w->area->setCursor(QCursor(shape));
}

void WCursorPut(int x, int y) {
    KitWindow* w = current_or_error("WCursorPut");
    if (!w || !w->area) return;
    // Turns the units into pixels of the drawing area, the reverse of pointer_units, and from
    // there into screen coordinates.
    const int px = pixel_from_units(x, frame_width(w->area->width()));
    const int py = pixel_from_units(y, w->area->height());
    QCursor::setPos(w->area->mapToGlobal(QPoint(px, py)));
    tv::kit::log_pointer(w->number, x, y, px, py);
}

namespace tv::kit {
int busy_cursor_code() { return g.busy; }
}  // namespace tv::kit
