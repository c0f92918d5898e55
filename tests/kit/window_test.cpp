// Windows: window units, placement round trips and states, the messages the
// window system's input becomes, child and embedded windows, the status bar,
// pointer shapes and warps, clearing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/testing.h"
#include "resources/command_ids.h"

namespace {
namespace t = tv::testing;
using tv::kit::pixel_from_units;
using tv::kit::units_from_pixel;

int nint(double v) { return static_cast<int>(std::lround(v)); }

// Takes every queued message.
std::vector<std::pair<int, WinMessage>> drain() {
    std::vector<std::pair<int, WinMessage>> out;
    for (;;) {
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        if (type == MSG_NONE) return out;
        out.emplace_back(type, m);
    }
}

int count_of(const std::vector<std::pair<int, WinMessage>>& msgs, int type) {
    int n = 0;
    for (const auto& [ty, m] : msgs) n += ty == type;
    return n;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, 40, -1, 800, 600, 0, "Main window   ");
    }
    void TearDown() override { WindowClose(); }
};

// Pixel -> window units -> plot page -> window units -> pixel, for every
// pixel of drawing areas of several sizes.
TEST(WindowUnits, RoundTripThroughThePlotPage) {
    for (int size : {1, 7, 333, 640, 1023, 1920, 4000}) {
        for (int p = 0; p < size; ++p) {
            const int u = units_from_pixel(p, size);
            ASSERT_EQ(u, nint(10000.0 * (p + 0.5) / size));
            ASSERT_GE(u, 0);
            ASSERT_LE(u, 10000);
            const float px = 10.0f * u / 10000.0f;             // x on the 10 x 8 page
            const float py = 8.0f * (10000 - u) / 10000.0f;    // y, taken from the same value
            ASSERT_EQ(nint(1000.0 * px), u) << size << " " << p;
            ASSERT_EQ(10000 - nint(1250.0 * py), u) << size << " " << p;
            ASSERT_EQ(pixel_from_units(u, size), p) << size << " " << p;
        }
    }
    // Outside the area (a drag past the edge, the toolbar above) is unclamped.
    EXPECT_EQ(units_from_pixel(-10, 1000), -95);
    EXPECT_EQ(units_from_pixel(1100, 1000), 11005);
    EXPECT_EQ(pixel_from_units(-95, 1000), -10);
}

TEST_F(Windows, MouseMessagesInWindowUnits) {
    WMessageEnable(MSG_MOUSE_UP, 1);
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    drain();
    const int w = t::surface_width(0), h = t::surface_height(0);
    ASSERT_GT(w, 100);
    ASSERT_EQ(WInfoWindow(3), w);
    ASSERT_EQ(WInfoWindow(4), h);
    struct Case {
        t::MouseAction action;
        int button, px, py, type, value1;
    };
    const Case cases[] = {
        {t::MouseAction::Press, MOUSE_LEFT, 0, 0, MSG_MOUSE_DOWN, MOUSE_LEFT},
        {t::MouseAction::Move, 0, w - 1, h - 1, MSG_MOUSE_MOVE, 0},
        {t::MouseAction::Release, MOUSE_LEFT, w + 20, -5, MSG_MOUSE_UP, MOUSE_LEFT},
        {t::MouseAction::Press, MOUSE_MIDDLE, 10, 20, MSG_MOUSE_DOWN, MOUSE_MIDDLE},
        {t::MouseAction::Release, MOUSE_MIDDLE, 10, 20, MSG_MOUSE_UP, MOUSE_MIDDLE},
        {t::MouseAction::Press, MOUSE_RIGHT, w / 2, h / 3, MSG_MOUSE_DOWN, MOUSE_RIGHT},
        {t::MouseAction::DoubleClick, MOUSE_RIGHT, w / 2, h / 3, MSG_MOUSE_DOWN, MOUSE_RIGHT},
    };
    int last_time = -1;
    for (const Case& c : cases) {
        t::send_mouse(0, c.action, c.button, c.px, c.py);
        auto msgs = drain();
        ASSERT_EQ(msgs.size(), 1u);
        const auto& [type, m] = msgs[0];
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(m.win, 0);
        EXPECT_EQ(m.value1, c.value1);
        // Across the page frame; the margin on its right is beyond 10000.
        EXPECT_EQ(m.x, units_from_pixel(c.px, t::surface_frame_width(0)));
        EXPECT_EQ(m.y, units_from_pixel(c.py, h));
        EXPECT_GE(m.time, last_time);
        last_time = m.time;
    }
    // Switched off, moves and releases make no message.
    WMessageEnable(MSG_MOUSE_MOVE, 0);
    WMessageEnable(MSG_MOUSE_UP, 0);
    t::send_mouse(0, t::MouseAction::Move, 0, 5, 5);
    t::send_mouse(0, t::MouseAction::Release, MOUSE_LEFT, 5, 5);
    EXPECT_TRUE(drain().empty());
}

TEST_F(Windows, KeyCodes) {
    drain();
    t::send_key(0, t::Key::Character, 'a');
    EXPECT_TRUE(drain().empty()) << "key messages are off until enabled";
    WMessageEnable(MSG_KEY_DOWN, 1);
    struct Case {
        t::Key key;
        char c;
        int modifiers;
        int code;  // 0: no message
    };
    const Case cases[] = {
        {t::Key::Character, 'a', 0, 97},      {t::Key::Character, 'N', t::SHIFT, 78},
        {t::Key::Character, '2', 0, 50},      {t::Key::Character, ' ', 0, 32},
        {t::Key::Character, '+', 0, 43},      {t::Key::Character, '-', 0, 45},
        {t::Key::Escape, 0, 0, 27},           {t::Key::Up, 0, 0, 258},
        {t::Key::Down, 0, 0, 259},            {t::Key::Right, 0, 0, 260},
        {t::Key::Left, 0, 0, 261},            {t::Key::PageUp, 0, 0, 262},
        {t::Key::PageDown, 0, 0, 263},        {t::Key::Home, 0, 0, 264},
        {t::Key::End, 0, 0, 265},             {t::Key::PadMinus, 0, 0, 290},
        {t::Key::PadPlus, 0, 0, 292},         {t::Key::Up, 0, t::SHIFT, 1258},
        {t::Key::Left, 0, t::CONTROL, 1261},  {t::Key::PageDown, 0, t::ALT, 1263},
        {t::Key::Enter, 0, 0, 13},            {t::Key::PadEnter, 0, 0, 13},
        {t::Key::Enter, 0, t::SHIFT, 13},     {t::Key::Enter, 0, t::ALT, 0},
        {t::Key::PadEnter, 0, t::CONTROL, 0}, {t::Key::Tab, 0, 0, 0},
        {t::Key::F1, 0, 0, 0},
        // Characters with Ctrl or Alt are menu keys, never the plain key's.
        {t::Key::Character, 'r', t::ALT, 0},  {t::Key::Character, 'R', t::SHIFT | t::ALT, 0},
        {t::Key::Character, 'n', t::CONTROL, 0}, {t::Key::Character, ' ', t::ALT, 0},
        {t::Key::Character, '+', t::CONTROL, 0}, {t::Key::PadMinus, 0, t::ALT, 0},
    };
    for (const Case& c : cases) {
        t::send_key(0, c.key, c.c, c.modifiers);
        auto msgs = drain();
        if (c.code == 0) {
            EXPECT_TRUE(msgs.empty()) << "key " << static_cast<int>(c.key);
            continue;
        }
        ASSERT_EQ(msgs.size(), 1u) << c.code;
        EXPECT_EQ(msgs[0].first, MSG_KEY_DOWN);
        EXPECT_EQ(msgs[0].second.value1, c.code);
        EXPECT_EQ(msgs[0].second.win, 0);
    }
}

// Opening sends one resize (with the drawing-area size) and one expose; a
// placement that changes the size sends a resize; restoring from minimised
// sends an expose.
TEST_F(Windows, ResizeAndExposeMessages) {
    auto msgs = drain();
    EXPECT_EQ(count_of(msgs, MSG_RESIZE), 1);
    EXPECT_EQ(count_of(msgs, MSG_EXPOSE), 1);
    for (const auto& [type, m] : msgs)
        if (type == MSG_RESIZE) {
            EXPECT_EQ(m.value1, t::surface_width(0));
            EXPECT_EQ(m.value2, t::surface_height(0));
        }
    WindowSetPlacement(700, 500, -1, -1, WIN_STATE_NORMAL);
    msgs = drain();
    EXPECT_EQ(count_of(msgs, MSG_RESIZE), 1);
    EXPECT_EQ(count_of(msgs, MSG_EXPOSE), 0);
    WindowSetPlacement(700, 500, -1, -1, WIN_STATE_NORMAL);
    EXPECT_TRUE(drain().empty()) << "the same size again changes nothing";
    t::set_window_state(0, WIN_STATE_MINIMISED);
    drain();
    t::set_window_state(0, WIN_STATE_NORMAL);
    EXPECT_EQ(count_of(drain(), MSG_EXPOSE), 1);
    // A resize gives a new blank image of the new size.
    WindowClear(0x0000FF);
    t::user_resize(0, 650, 480);
    EXPECT_EQ(count_of(drain(), MSG_RESIZE), 1);
    EXPECT_EQ(t::surface_pixel(0, 3, 3), 0xFFFFFF);
}

TEST_F(Windows, PlacementRoundTripsAndStates) {
    EXPECT_EQ(WInfoWindow(1), 800);
    EXPECT_EQ(WInfoWindow(2), 600);
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
    struct Case {
        int width, height, x, y;
    };
    for (const Case& c : {Case{640, 480, 10, 20}, Case{1000, 700, 0, 0}, Case{321, 245, 77, 33}}) {
        WindowSetPlacement(c.width, c.height, c.x, c.y, WIN_STATE_NORMAL);
        EXPECT_EQ(WInfoWindow(1), c.width);
        EXPECT_EQ(WInfoWindow(2), c.height);
        EXPECT_EQ(WInfoWindow(5), c.x);
        EXPECT_EQ(WInfoWindow(6), c.y);
        EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
    }
    // Menu bar, toolbar and status bar take their room from the drawing area.
    const int area_height = WInfoWindow(4);
    WMenu(30001);
    WMenuToolbar(30101);
    EXPECT_EQ(WInfoWindow(1), 321);
    EXPECT_EQ(WInfoWindow(2), 245);
    EXPECT_LT(WInfoWindow(4), area_height);

    const int states[][2] = {{WIN_STATE_MAXIMISED, WIN_STATE_MAXIMISED},
                             {WIN_STATE_NORMAL, WIN_STATE_NORMAL},
                             {WIN_STATE_MINIMISED, WIN_STATE_MINIMISED},
                             {WIN_STATE_HIDDEN, WIN_STATE_HIDDEN},
                             {WIN_STATE_NORMAL, WIN_STATE_NORMAL}};
    for (const auto& [set, expected] : states) {
        if (set == WIN_STATE_MAXIMISED) WindowSetPlacement(321, 245, -1, -1, WIN_STATE_MAXIMISED);
        else t::set_window_state(0, set);
        EXPECT_EQ(WInfoWindow(9), expected) << "state " << set;
    }
    // Back to normal, the size is the one placed before.
    WindowSetPlacement(321, 245, -1, -1, 0);  // another state counts as normal
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
    EXPECT_EQ(WInfoWindow(1), 321);
    EXPECT_EQ(WInfoWindow(2), 245);
    EXPECT_GT(WInfoScreen(1), 0);
    EXPECT_GT(WInfoScreen(2), 0);
}

// A place and size from a settings file, however wrong for the screen of
// 1024 by 768: a window or dialog put there lies on the screen with its
// title bar in reach, and the place it then reports opens it there again.
// One on the screen is taken as it is.
TEST_F(Windows, AStoredPlaceOffTheScreenOpensTheWindowOnTheScreen) {
    t::assume_screen_size(1024, 768);
    struct Place {
        const char* what;
        int x, y, w, h;
        bool on_screen;
    };
    const Place places[] = {
        {"on the screen", 100, 80, 400, 300, true},
        {"title bar above the top", 60, -20, 400, 300, false},
        {"off the top and left", -3000, -2000, 400, 300, false},
        {"off the bottom and right", 5000, 4000, 400, 300, false},
        {"kept from a larger screen", 1500, 900, 600, 400, false},
        {"larger than the screen", 10, 10, 5000, 4000, false},
    };
    // x, y, width, height as the kit reports them.
    using Shown = std::array<int, 4>;
    const auto window_shown = [](int n) {
        WindowSelect(n);
        return Shown{WInfoWindow(5), WInfoWindow(6), WInfoWindow(1), WInfoWindow(2)};
    };
    constexpr int kDialog = 901;
    struct Opener {
        const char* what;
        std::function<Shown(const Place&)> open;  // opens at the place, gives what is shown
        std::function<void()> close;
        bool sized = true;  // takes the place's size (a dialog keeps its own)
    };
    int child = 0;
    const Opener openers[] = {
        {"a child window opened there",
         [&](const Place& p) {
             WindowOpenChild(child, WIN_FLAGS_CHILD, p.x, p.y, p.w, p.h, "Child");
             return window_shown(child);
         },
         [&] { WindowCloseChild(child); }},
        {"a child window opened and placed there, as a remembered one",
         [&](const Place& p) {
             WindowOpenChild(child, WIN_FLAGS_CHILD, p.x, p.y, p.w, p.h, "Child");
             WindowSetPlacement(p.w, p.h, p.x, p.y, WIN_STATE_NORMAL);
             return window_shown(child);
         },
         [&] { WindowCloseChild(child); }},
        {"the main window placed there",
         [&](const Place& p) {
             WindowSelect(0);
             WindowSetPlacement(p.w, p.h, p.x, p.y, WIN_STATE_NORMAL);
             return window_shown(0);
         },
         [] {}},
        {"a dialog shown there",
         [](const Place& p) {
             WindowSelect(0);
             WDialogLoad(kDialog);
             WDialogShow(p.x, p.y, 0, DIALOG_MODELESS);
             const auto [w, h] = t::dialog_size(kDialog);
             return Shown{WInfoDialog(6), WInfoDialog(7), w, h};
         },
         [] {
             WDialogSelect(kDialog);
             WDialogUnload();
         },
         false},
    };
    for (const Opener& o : openers) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(o.what) + ", " + p.what);
            const Shown shown = o.open(p);
            const auto [x, y, w, h] = shown;
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(x + w, 1024);
            EXPECT_LE(y + h, 768);
            if (p.on_screen) {
                EXPECT_EQ(x, p.x);
                EXPECT_EQ(y, p.y);
                if (o.sized) EXPECT_EQ(std::pair(w, h), std::pair(p.w, p.h));
            }
            o.close();
            // What the kit reported, stored and used again, opens the same.
            EXPECT_EQ(o.open(Place{p.what, x, y, w, h, true}), shown);
            o.close();
        }
    }
}

TEST_F(Windows, ChildNumbersSelectionAndClosedWindows) {
    int a = 0, b = 0, c = 0;
    WindowOpenChild(a, WIN_FLAGS_CHILD, -1, -1, 300, 300, "A");
    WindowOpenChild(b, WIN_FLAGS_CHILD_NO_STATUS, -1, -1, 300, 300, "B");
    WindowOpenChild(c, WIN_FLAGS_FREE, -1, -1, 300, 300, "C");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(t::window_title(2), "B");
    WindowCloseChild(2);
    WindowCloseChild(2);   // closed again: ignored
    WindowCloseChild(57);  // never open: ignored
    EXPECT_FALSE(t::window_open(2));
    int d = 0;
    WindowOpenChild(d, WIN_FLAGS_CHILD, -1, -1, 300, 300, "D");
    EXPECT_EQ(d, 2) << "a closed number is free again";

    // Selecting a dialog instance or a closed window leaves the selection.
    WindowSelect(1);
    WindowSelect(150);
    WindowSelect(44);
    WindowTitle("still one");
    EXPECT_EQ(t::window_title(1), "still one");

    // Calls on a current window that has closed are recorded and ignored.
    WindowCloseChild(1);
    const int widths[] = {1, 1};
    struct Call {
        const char* routine;
        std::function<void()> call;
    };
    const Call calls[] = {
        {"WindowTitle", [] { WindowTitle("x"); }},
        {"WindowClear", [] { WindowClear(); }},
        {"WInfoWindow", [] { EXPECT_EQ(WInfoWindow(1), 0); }},
        {"WindowSetPlacement", [] { WindowSetPlacement(10, 10, 0, 0, 1); }},
        {"WindowStatusBarParts", [&] { WindowStatusBarParts(2, widths); }},
        {"WindowOutStatusBar", [] { WindowOutStatusBar(1, "x"); }},
        {"WMenu", [] { WMenu(30001); }},
        {"WMenuToolbar", [] { WMenuToolbar(30101); }},
        {"WMenuSetState", [] { WMenuSetState(tv::kCmdZoom, 2, 1); }},
        {"WMenuFloating", [] { WMenuFloating(30003, 0, 0); }},
        {"WindowRaise", [] { WindowRaise(); }},
        {"WCursorPut", [] { WCursorPut(0, 0); }},
    };
    for (const Call& call : calls) {
        InfoError(1);
        call.call();
        EXPECT_EQ(InfoError(1), KIT_ERR_NO_WINDOW) << call.routine;
        EXPECT_EQ(InfoErrorRoutine(), call.routine);
    }
    WindowSelect(0);
    EXPECT_EQ(WInfoWindow(1), 800);

    // Owned windows close with their parent; a free window stays.
    int owned = 0;
    WindowOpenChild(owned, WIN_FLAGS_CHILD, -1, -1, 200, 200, "owned", 0, 3);
    ASSERT_GT(owned, 0);
    int embedded = 0;
    WindowOpenChild(embedded, WIN_FLAGS_EMBEDDED, 0, 0, 5000, 5000, "", 0, owned);
    ASSERT_GT(embedded, 0);
    WindowCloseChild(3);
    EXPECT_FALSE(t::window_open(owned));
    EXPECT_FALSE(t::window_open(embedded));
    EXPECT_TRUE(t::window_open(2));
}

// A window brought to the front and given the keyboard (WindowRaise) comes
// only as far as its own windows let it: the front one of the windows it
// owns, directly or through one of them, keeps the keyboard. Windows it does
// not own, and owned ones that are minimised, do not count.
TEST_F(Windows, RaisingAWindowLeavesItsOwnedWindowsInFrontWithTheKeyboard) {
    struct Case {
        const char* what;
        int child_flags;
        bool grandchild;  // an owned window of the child
        bool minimise_child;
        int expected;  // 0 main, 1 child, 2 grandchild
    };
    const Case cases[] = {
        {"an owned window", WIN_FLAGS_CHILD, false, false, 1},
        {"an owned window of an owned window", WIN_FLAGS_CHILD, true, false, 2},
        {"a window of its own", WIN_FLAGS_FREE, false, false, 0},
        {"a minimised owned window", WIN_FLAGS_CHILD, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int child = 0, grandchild = 0;
        WindowOpenChild(child, c.child_flags, 10, 10, 300, 200, "Child");
        ASSERT_GT(child, 0);
        if (c.grandchild) {
            WindowOpenChild(grandchild, WIN_FLAGS_CHILD, 20, 20, 200, 100, "Grandchild", 0, child);
            ASSERT_GT(grandchild, 0);
        }
        if (c.minimise_child) t::set_window_state(child, WIN_STATE_MINIMISED);
        WindowSelect(0);
        WindowRaise();
        drain();  // the window system's events are processed
        const int expected[] = {0, child, grandchild};
        EXPECT_EQ(t::active_window(), expected[c.expected]);
        EXPECT_EQ(WInfoWindow(10), 0) << "window 0 stays current for drawing";
        WindowCloseChild(child);
        EXPECT_TRUE(grandchild == 0 || !t::window_open(grandchild)) << "closes with its owner";
    }
}

// The embedded window (flags 80) lies in its parent's drawing area, placed in
// the parent's window units, with its own number and messages.
TEST_F(Windows, EmbeddedWindowInParentUnits) {
    int shot = 0, pick = 0;
    WindowOpenChild(shot, WIN_FLAGS_CHILD, -1, -1, 900, 700, "Shot");
    WindowOpenChild(pick, WIN_FLAGS_EMBEDDED, 2150, 1240, 7200, 2400, "", 0, shot);
    ASSERT_GT(pick, shot);
    const int pw = t::surface_frame_width(shot), ph = t::surface_height(shot);
    EXPECT_EQ(t::surface_width(pick), pixel_from_units(7200, pw));
    EXPECT_EQ(t::surface_height(pick), pixel_from_units(2400, ph));
    WindowSelect(pick);
    EXPECT_EQ(WInfoWindow(1), 7200);
    EXPECT_EQ(WInfoWindow(2), 2400);
    EXPECT_EQ(WInfoWindow(5), 2150);
    EXPECT_EQ(WInfoWindow(6), 1240);
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
    WindowSetPlacement(7200, 2400, 2150, 5040, 1);
    EXPECT_EQ(WInfoWindow(6), 5040);
    drain();
    t::send_mouse(pick, t::MouseAction::Press, MOUSE_LEFT, 0, 0);
    auto msgs = drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].second.win, pick);
    EXPECT_EQ(msgs[0].second.x, units_from_pixel(0, t::surface_frame_width(pick)));
    // The parent's resize keeps the embedded window at the same units.
    WindowSelect(shot);
    WindowSetPlacement(600, 500, -1, -1, 1);
    EXPECT_EQ(t::surface_width(pick), pixel_from_units(7200, t::surface_frame_width(shot)));
}

TEST_F(Windows, CloseBoxAsksAndClosesNothing) {
    drain();
    t::press_close_box(0);
    auto msgs = drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].first, MSG_CLOSE_REQUEST);
    EXPECT_EQ(msgs[0].second.win, 0);
    EXPECT_TRUE(t::window_open(0));
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
}

TEST_F(Windows, StatusBarPartsAndTexts) {
    const int main_parts[] = {1500, 1500, 1200, 1200, 5000};
    WindowStatusBarParts(5, main_parts);
    EXPECT_EQ(t::status_widths(0), (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
    WindowOutStatusBar(1, "X: 12.5              ");  // a blank-padded 20-character field
    WindowOutStatusBar(3, "RMS");
    WindowOutStatusBar(5, "No Pick");
    EXPECT_EQ(t::status_texts(0), (std::vector<std::string>{"X: 12.5", "", "RMS", "", "No Pick"}));
    WindowStatusBarParts(5, main_parts);  // after every expose: texts stay
    EXPECT_EQ(t::status_texts(0)[4], "No Pick");
    WindowOutStatusBar(3, "        ");  // blank clears
    EXPECT_EQ(t::status_texts(0)[2], "");
    const int grm_parts[] = {1500, 1500, 1500, 1500, 1500, 2500};
    WindowStatusBarParts(6, grm_parts);
    EXPECT_EQ(t::status_texts(0), (std::vector<std::string>{"X: 12.5", "", "", "", "No Pick", ""}));
    InfoError(1);
    WindowOutStatusBar(7, "x");
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    ASSERT_EQ(t::status_log().size(), 4u);
    EXPECT_EQ(t::status_log()[0].part, 1);
    EXPECT_EQ(t::status_log()[0].text, "X: 12.5");
    // A window without a status bar refuses parts.
    int vsp = 0;
    WindowOpenChild(vsp, WIN_FLAGS_CHILD_NO_STATUS, -1, -1, 300, 300, "VSP");
    WindowStatusBarParts(5, main_parts);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

// The parts share the bar by their relative widths; a text wider than its
// share takes room from the parts that have it to spare; when the texts cannot
// all be whole the parts that hold theirs keep only what they need and the
// one cut takes the rest and shows an ellipsis where it is cut; the window
// keeps the width it was given.
TEST_F(Windows, StatusBarPartsShareTheBarAndMakeRoomForTheirTexts) {
    const int weights[] = {1500, 1500, 1200, 1200, 5000};
    WindowStatusBarParts(5, weights);
    auto shares_hold = [&](const std::vector<int>& px, std::vector<int> parts) {
        for (std::size_t k = 1; k < parts.size(); ++k) {
            const auto i = static_cast<std::size_t>(parts[0]), j = static_cast<std::size_t>(parts[k]);
            EXPECT_NEAR(px[j], static_cast<double>(px[i]) * weights[j] / weights[i], 3.0)
                << "parts " << i + 1 << " and " << j + 1;
        }
    };
    struct Case {
        const char* what;
        int width;
        std::string part2;
        bool whole;  // every text fits
    };
    const Case cases[] = {
        {"short texts", 800, "Time", true},
        {"one long text", 800, "Time (ms):  12345.67 and a good deal more", true},
        {"too narrow for all", 200, "Time (ms):  12345.67 and a good deal more", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSetPlacement(c.width, 300, 10, 10, 1);
        for (int part = 1; part <= 5; ++part) WindowOutStatusBar(part, part == 2 ? c.part2 : "ab");
        const std::vector<int> px = t::status_pixels(0);
        const std::vector<int> room = t::status_room(0);
        const std::vector<std::string> shown = t::status_shown(0);
        ASSERT_EQ(px.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_GE(room[i], 0) << "part " << i + 1 << " \"" << shown[i] << "\"";
        EXPECT_EQ(shown[1] == c.part2, c.whole) << shown[1];
        if (!c.whole) {
            // A start of the text, then the ellipsis.
            ASSERT_GT(shown[1].size(), 3u);
            const std::string start = shown[1].substr(0, shown[1].size() - 3);
            EXPECT_EQ(shown[1].substr(start.size()), "\xE2\x80\xA6");
            EXPECT_EQ(c.part2.rfind(start, 0), 0u) << shown[1];
            for (int i : {0, 2, 3, 4}) {
                EXPECT_EQ(shown[i], "ab") << "part " << i + 1;
                EXPECT_EQ(px[i], px[0]) << "part " << i + 1;  // the same text's need
            }
        } else if (c.part2.size() > 10) {
            EXPECT_GE(room[1], 0);
            shares_hold(px, {0, 2, 3, 4});  // the others share what is left
            EXPECT_GT(static_cast<double>(px[1]) / weights[1], static_cast<double>(px[0]) / weights[0]);
        } else {
            shares_hold(px, {0, 1, 2, 3, 4});
        }
        EXPECT_EQ(WInfoWindow(1), c.width);
    }
}

// Where a text too long for its part is cut: before an ellipsis, never
// inside a number or a character, at the longest start that fits (here each
// character, the ellipsis too, one pixel wide).
TEST(StatusTexts, ACutTextEndsInAnEllipsisAndKeepsItsNumbersWhole) {
    struct Case {
        const char* text;
        std::size_t room;
        const char* shown;
    };
    const Case cases[] = {
        {"Time (ms):   567.27", 18, "Time (ms):\xE2\x80\xA6"},
        {"Time (ms):   567.27", 11, "Time (ms):\xE2\x80\xA6"},
        {"Time (ms):   567.27", 10, "Time (ms)\xE2\x80\xA6"},
        {"Sample:   4538", 13, "Sample:\xE2\x80\xA6"},
        {"First Break:  567.27", 12, "First Break\xE2\x80\xA6"},
        {"Gphone:    11 Layr:  1", 21, "Gphone:    11 Layr:\xE2\x80\xA6"},
        {"Gphone:    11 Layr:  1", 14, "Gphone:    11\xE2\x80\xA6"},
        {"Gphone:    11 Layr:  1", 13, "Gphone:\xE2\x80\xA6"},
        {"-6539.0 V", 8, "-6539.0\xE2\x80\xA6"},
        {"-6539.0 V", 7, "\xE2\x80\xA6"},
        {"RMS:  -.5 ms", 8, "RMS:\xE2\x80\xA6"},
        {"v 1.5E+03 m/s", 9, "v\xE2\x80\xA6"},
        {"v 1.5E+03 m/s", 10, "v 1.5E+03\xE2\x80\xA6"},
        {"Times 12,5", 9, "Times\xE2\x80\xA6"},
        {"ab\xC2\xB1" "cd", 3, "ab\xE2\x80\xA6"},
        {"ab\xC2\xB1" "cd", 4, "ab\xC2\xB1\xE2\x80\xA6"},
        {"No Pick", 0, "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        const auto fits = [&](std::string_view start) {
            std::size_t characters = 0;
            for (char ch : start) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            return characters <= c.room;
        };
        EXPECT_EQ(tv::kit::cut_status_text(c.text, fits), c.shown) << c.text << " in " << c.room;
    }
}

TEST_F(Windows, PointerShapesAndWarps) {
    struct Case {
        int code, window_shape, busy;
    };
    const Case cases[] = {{3, 3, 0},  {6, 6, 0}, {7, 7, 0}, {8, 8, 0}, {9, 9, 0},  {10, 10, 0},
                          {11, 11, 0}, {4, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 0, 0}, {12, 0, 0}};
    for (const Case& c : cases) {
        WCursorShape(c.code);
        EXPECT_EQ(t::busy_cursor(), c.busy) << c.code;
        if (c.busy == 0) {
            EXPECT_EQ(t::window_cursor(0), c.window_shape) << c.code;
        }
    }
    EXPECT_EQ(t::cursor_log().size(), std::size(cases));
    const int w = t::surface_frame_width(0), h = t::surface_height(0);
    WCursorPut(1000, 10000 - 1250);  // the plot point (1, 1)
    ASSERT_EQ(t::pointer_log().size(), 1u);
    EXPECT_EQ(t::pointer_log()[0].px, pixel_from_units(1000, w));
    EXPECT_EQ(t::pointer_log()[0].py, pixel_from_units(8750, h));
}

TEST_F(Windows, ClearAndTitles) {
    WindowClear(0x123456);  // r 0x56, g 0x34, b 0x12
    EXPECT_EQ(t::surface_pixel(0, 0, 0), 0x123456);
    EXPECT_EQ(t::surface_pixel(0, t::surface_width(0) - 1, t::surface_height(0) - 1), 0x123456);
    WindowClear();
    EXPECT_EQ(t::surface_pixel(0, 5, 5), 0xFFFFFF);
    EXPECT_EQ(t::window_title(0), "Main window");
    WindowTitle("Gr\xc3\xbc\xc3\x9f [LINE1]   ");  // UTF-8
    EXPECT_EQ(t::window_title(0), "Gr\xc3\xbc\xc3\x9f [LINE1]");
    WindowTitle("Gr\xfc\xdf");  // Windows single-byte text shows as Latin-1
    EXPECT_EQ(t::window_title(0), "Gr\xc3\xbc\xc3\x9f");
}

}  // namespace
