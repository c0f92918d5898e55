// The message queue: one first-in first-out queue fed by the window system,
// the blocking wait, the non-blocking peek, the per-type switches, the message
// clock and the one-shot timers.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "kit/gui_internal.h"
#include "kit/kit_internal.h"

namespace tv::kit {
namespace {

// Feeds one queue with posted messages and timer expiries and hands it out through take, which the
// blocking WMessage and the non-blocking WMessagePeek share. The type switches are tested both
// when a message is queued and when it is taken. Timer starts are numbered, so an expiry still in
// the queue can be recognised as stale. All of this state sits in g.
struct Entry {
    int type = 0;
    WinMessage msg;
    unsigned generation = 0;  // expiries of kit timers: the start they belong to (0 posted)
};

struct TimerState {
    unsigned generation = 0;
    bool running = false;
    QTimer* timer = nullptr;
};

// Indexed by message type; slot 0 only pads, as valid types are 1 to 11. Types 1, 5, 6 and 10
// start switched off.
constexpr bool kDefaultEnabled[12] = {false, false, true, true, true, false,
                                      false, true, true,  true, false, true};

struct MessageState {
    std::deque<Entry> queue;
    bool enabled[12];
    std::map<int, TimerState> timers;
    unsigned next_generation = 0;
    std::function<void(int, int, int, float&, float&)> position_hook;
    MessageState() { std::copy(std::begin(kDefaultEnabled), std::end(kDefaultEnabled), enabled); }
} g;

QElapsedTimer& clock_timer() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer;
}

bool in_range(int type) { return type >= 1 && type <= 11; }

void timer_fired(int id) {
    auto it = g.timers.find(id);
    // An expiry forced by expire_timer_now leaves the Qt timer counting; running is false by then,
    // so its own timeout ends here and queues nothing more.
    if (it == g.timers.end() || !it->second.running) return;
    it->second.running = false;
    if (!g.enabled[MSG_TIMER]) return;
    Entry e;
    e.type = MSG_TIMER;
    e.msg.win = 0;
    e.msg.value1 = id;
    e.msg.time = message_clock();
    e.generation = it->second.generation;
    g.queue.push_back(e);
}

// Takes the next deliverable message; drops switched-off types and the
// expiries of timer starts that were replaced or cancelled.
bool take(int& type, WinMessage& msg) {
    while (!g.queue.empty()) {
        Entry e = g.queue.front();
        g.queue.pop_front();
        if (!g.enabled[e.type]) continue;
        if (e.type == MSG_TIMER && e.generation != 0) {
            auto it = g.timers.find(e.msg.value1);
            // If timer 3 started as generation 7, expired into the queue and was restarted as 8
            // before being read, the queued 7 is dropped.
            if (it == g.timers.end() || it->second.generation != e.generation) continue;
        }
        if (g.position_hook && e.type != MSG_PUSH_BUTTON && e.type != MSG_FIELD_CHANGED &&
            e.type != MSG_TIMER)
            g.position_hook(e.msg.win, e.msg.x, e.msg.y, e.msg.gx, e.msg.gy);
        type = e.type;
        msg = e.msg;
        return true;
    }
    return false;
}

}  // namespace

void post_message(int type, const WinMessage& msg) {
    if (!in_range(type) || !g.enabled[type]) return;
    Entry e;
    e.type = type;
    e.msg = msg;
    g.queue.push_back(e);
}

bool message_enabled(int type) { return in_range(type) && g.enabled[type]; }

int message_clock() { return static_cast<int>(clock_timer().elapsed()); }

void set_graphics_position_hook(std::function<void(int, int, int, float&, float&)> hook) {
    g.position_hook = std::move(hook);
}

// On an axis of 100 pixels, pixel 0 gives 50 and pixel 99 gives 9950; pixel_from_units turns both
// back into the same pixels.
int units_from_pixel(int pixel, int size) {
    if (size <= 0) return 0;
    return static_cast<int>(std::lround(10000.0 * (pixel + 0.5) / size));
}

int frame_width(int width) { return std::max(1, static_cast<int>(std::lround(width / (1.0 + kFrameMargin)))); }

int pixel_from_units(int units, int size) {
    if (size <= 0) return 0;
    // floor, not truncation, keeps positions left of or above the area negative: -50 units on 100
    // pixels give -1, not 0. 10000 units give 100, one past the last pixel.
    return static_cast<int>(std::floor(static_cast<double>(units) * size / 10000.0));
}

bool any_timer_running() {
    for (const auto& [id, t] : g.timers)
        if (t.running) return true;
    return false;
}

void stop_all_timers() {
    for (auto& [id, t] : g.timers) {
        if (t.timer) {
            t.timer->stop();
            delete t.timer;
        }
    }
    // With the map empty, take also drops expiries of these timers that are still queued.
    g.timers.clear();
}

// The clock, the position hook and the generation counter carry on, so later timer starts never
// reuse a number from before the reset.
void reset_message_state() {
    stop_all_timers();
    g.queue.clear();
    std::copy(std::begin(kDefaultEnabled), std::end(kDefaultEnabled), g.enabled);
}

// Counts entries as queued, including those take would drop.
int pending_message_count() { return static_cast<int>(g.queue.size()); }

void expire_timer_now(int id) { timer_fired(id); }

bool timer_is_running(int id) {
    auto it = g.timers.find(id);
    return it != g.timers.end() && it->second.running;
}

}  // namespace tv::kit

using namespace tv::kit;

void WMessage(int& type, WinMessage& msg) {
    flush_deferred_drawing();
    ensure_application();
    for (;;) {
        if (take(type, msg)) return;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The events just processed may have queued a message; without this second look the wait
        // below could block with one ready.
        if (take(type, msg)) return;
        // A test's idle handler answers every wait, also one a timer could end.
        if (harness_active() && harness_idle()) continue;
        if (harness_active() && !harness_guard_wait()) {
            std::fprintf(stderr,
                         "WMessage: the queue is empty and nothing can end the wait "
                         "(no timer running); post a message first\n");
            std::abort();
        }
        // Waking up need not bring a message, so the loop tries again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void WMessagePeek(int& type, WinMessage& msg) {
    flush_deferred_drawing();
    ensure_application();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (pending_message_count() == 0 && harness_active()) harness_peek_idle();
    if (!take(type, msg)) {
        type = MSG_NONE;
        msg = WinMessage{};
    }
}

void WMessageEnable(int type, int on) {
    if (!in_range(type)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WMessageEnable");
        return;
    }
    // Nothing is purged: messages already queued are dropped only if the type is still off when
    // take reaches them.
    g.enabled[type] = on != 0;
}

void WMessageTimer(int ms, int id) {
    ensure_application();
    TimerState& t = g.timers[id];
    // Numbered before ms is looked at, so cancelling with 0 or less also makes an expiry already
    // queued stale.
    t.generation = ++g.next_generation;
    if (ms <= 0) {
        t.running = false;
        if (t.timer) t.timer->stop();
        return;
    }
    if (!t.timer) {
        t.timer = new QTimer();
        t.timer->setSingleShot(true);
        t.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(t.timer, &QTimer::timeout, [id] { timer_fired(id); });
    }
    t.running = true;
    t.timer->start(ms);
}
