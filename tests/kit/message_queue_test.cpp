// The message queue: default and switched states per type, the peek that
// consumes one message, nested waits, timers with stale expiries dropped.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override { t::start(); }
};

int peek_type() {
    int type = 0;
    WinMessage m;
    WMessagePeek(type, m);
    return type;
}

TEST_F(MessageQueue, DefaultStatesPerType) {
    // On at start: 2, 3, 4, 7, 8, 9, 11. Off: 1, 5, 6, 10.
    const bool expected_on[12] = {false, false, true, true, true, false,
                                  false, true, true,  true, false, true};
    for (int type = 1; type <= 11; ++type) {
        t::post_message(type, 0, 50000 + type);
        int got = 0;
        WinMessage m;
        WMessagePeek(got, m);
        if (expected_on[type]) {
            EXPECT_EQ(got, type);
            EXPECT_EQ(m.value1, 50000 + type);
        } else {
            EXPECT_EQ(got, MSG_NONE) << "type " << type << " is off at start";
        }
    }
}

TEST_F(MessageQueue, SwitchingOnAndOff) {
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    t::post_message(MSG_MOUSE_MOVE, 0, 0, 100, 200);
    EXPECT_EQ(peek_type(), MSG_MOUSE_MOVE);

    // Switched off: not queued at all, and queued ones are dropped.
    t::post_message(MSG_MOUSE_MOVE, 0);
    WMessageEnable(MSG_MOUSE_MOVE, 0);
    t::post_message(MSG_MOUSE_MOVE, 0);
    t::post_message(MSG_MENU, 0, 50002);
    int type = 0;
    WinMessage m;
    WMessage(type, m);
    EXPECT_EQ(type, MSG_MENU);
    EXPECT_EQ(m.value1, 50002);
    EXPECT_EQ(t::pending_messages(), 0);

    // Switching on again does not revive what was dropped.
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    EXPECT_EQ(peek_type(), MSG_NONE);

    // Types outside 1..11 are refused.
    InfoError(1);
    WMessageEnable(12, 1);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

TEST_F(MessageQueue, PeekTakesExactlyOneInOrder) {
    t::post_message(MSG_MENU, 0, 1);
    t::post_message(MSG_PUSH_BUTTON, 150, 2);
    t::post_message(MSG_MOUSE_DOWN, 3, MOUSE_RIGHT, 5000, 2500, 1234);
    int type = 0;
    WinMessage m;
    WMessagePeek(type, m);
    EXPECT_EQ(type, MSG_MENU);
    EXPECT_EQ(m.value1, 1);
    EXPECT_EQ(t::pending_messages(), 2);
    WMessagePeek(type, m);
    EXPECT_EQ(type, MSG_PUSH_BUTTON);
    EXPECT_EQ(m.win, 150);
    WMessage(type, m);
    EXPECT_EQ(type, MSG_MOUSE_DOWN);
    EXPECT_EQ(m.win, 3);
    EXPECT_EQ(m.value1, MOUSE_RIGHT);
    EXPECT_EQ(m.x, 5000);
    EXPECT_EQ(m.y, 2500);
    EXPECT_EQ(m.time, 1234);
    m.value1 = 99;
    WMessagePeek(type, m);
    EXPECT_EQ(type, MSG_NONE);
    EXPECT_EQ(m.value1, 0);
}

// A handler run from the outer loop waits on its own; it takes the messages
// in queue order, and the outer loop continues with what is left.
std::vector<int> g_seen;

void inner_loop() {
    for (;;) {
        int type = 0;
        WinMessage m;
        WMessage(type, m);
        g_seen.push_back(1000 * type + m.value1 % 1000);
        if (type == MSG_PUSH_BUTTON) return;
    }
}

TEST_F(MessageQueue, NestedWaits) {
    g_seen.clear();
    t::post_message(MSG_MENU, 0, 50001);        // starts the inner loop
    t::post_message(MSG_MOUSE_DOWN, 0, 1);      // taken by the inner loop
    t::post_message(MSG_PUSH_BUTTON, 150, 2);   // ends it
    t::post_message(MSG_MENU, 0, 50007);        // back in the outer loop: ends it
    for (;;) {
        int type = 0;
        WinMessage m;
        WMessage(type, m);
        g_seen.push_back(1000 * type + m.value1 % 1000);
        if (type == MSG_MENU && m.value1 == 50001) inner_loop();
        if (type == MSG_MENU && m.value1 == 50007) break;
    }
    EXPECT_EQ(g_seen, (std::vector<int>{2001, 4001, 3002, 2007}));
}

TEST_F(MessageQueue, TimerExpiryCarriesItsIdentifier) {
    WMessageTimer(1, 7);
    EXPECT_TRUE(t::timer_running(7));
    int type = 0;
    WinMessage m;
    WMessage(type, m);  // returns when the timer expires
    EXPECT_EQ(type, MSG_TIMER);
    EXPECT_EQ(m.value1, 7);
    EXPECT_EQ(m.win, 0);
    EXPECT_FALSE(t::timer_running(7));
}

TEST_F(MessageQueue, StaleTimerExpiriesAreDropped) {
    struct Case {
        const char* what;
        std::function<void()> after_expiry;
        bool delivered;
    };
    const Case cases[] = {
        {"untouched", [] {}, true},
        {"restarted", [] { WMessageTimer(100000, 1); }, false},
        {"cancelled", [] { WMessageTimer(0, 1); }, false},
        {"another id started", [] { WMessageTimer(100000, 2); }, true},
    };
    for (const Case& c : cases) {
        t::start();
        WMessageTimer(100000, 1);
        t::expire_timer(1);  // its expiry is queued ...
        c.after_expiry();    // ... and then the timer changes
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        EXPECT_EQ(type == MSG_TIMER && m.value1 == 1, c.delivered) << c.what;
        WMessagePeek(type, m);
        EXPECT_EQ(type, MSG_NONE) << c.what;
    }
    // A restarted timer still expires once, at its new start.
    t::start();
    WMessageTimer(100000, 1);
    WMessageTimer(100000, 1);
    t::expire_timer(1);
    t::expire_timer(1);  // spent: a second expiry does not repeat it
    int type = 0;
    WinMessage m;
    WMessagePeek(type, m);
    EXPECT_EQ(type, MSG_TIMER);
    WMessagePeek(type, m);
    EXPECT_EQ(type, MSG_NONE);
}

TEST_F(MessageQueue, TimerTypeSwitchedOffDropsExpiries) {
    WMessageEnable(MSG_TIMER, 0);
    WMessageTimer(100000, 3);
    t::expire_timer(3);
    WMessageEnable(MSG_TIMER, 1);
    EXPECT_EQ(peek_type(), MSG_NONE);
}

TEST_F(MessageQueue, InitialiseRestoresDefaultsAndEmptiesQueue) {
    WMessageEnable(MSG_KEY_DOWN, 1);
    WMessageEnable(MSG_MENU, 0);
    t::post_message(MSG_KEY_DOWN, 0, 'a');
    WInitialise();
    EXPECT_EQ(t::pending_messages(), 0);
    t::post_message(MSG_KEY_DOWN, 0, 'a');
    t::post_message(MSG_MENU, 0, 50002);
    EXPECT_EQ(peek_type(), MSG_MENU);
}

}  // namespace
