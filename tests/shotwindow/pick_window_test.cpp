// The cursor readout and the magnified pick window in an open shot window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "shot_fixtures.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/shot_window_settings.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_processing.h"
#include "shotwindow/trace_scaling.h"

namespace {

namespace t = tv::testing;

class PickWindow : public ::testing::Test {
protected:
    PICKFILE picks;
    LAYERMODEL model;
    SHOTREC sr;
    AXISREC axes;
    TRPARMS tp;
    int shot = 1;
    tv::ShotWindowRecords records{picks, model, sr, axes, tp, shot};

    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_shot_window();
        tv::reset_shot_window_settings();
        tv::reset_pick_window_state();
        tv::reset_plotter_state();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 900, 700, 0, "Main");
        int number = -1;
        WindowOpenChild(number, WIN_FLAGS_CHILD, -1, -1, 800, 600, "Shot");
        child_windows.IWINSHOT = number;
        const int widths[5] = {1500, 1500, 1200, 1200, 5000};
        WindowStatusBarParts(5, widths);
        use_record(tv::test::shot_record(400, 24, 0.25f, [](int i, int j) {
            return std::sin(0.2f * static_cast<float>(i + j));
        }));
    }
    void TearDown() override {
        tv::pick_window_calls() = {};
        CLOSEPICKWIND();
        WindowClose();
        tv::reset_pick_window_state();
        tv::reset_shot_window();
    }
    void use_record(SHOTREC record) {
        sr = std::move(record);
        tv::update_amplitudes(sr);
        tv::shot_window.traces_loaded = true;
        draw();
    }
    void draw() {
        WindowSelect(child_windows.IWINSHOT);
        SCALETRACES(sr, axes, tp, false, messages);
        PLOTXY(1.0f, 0.0f, 1);
        PLOTTRACES(sr, axes, tp);
    }
    // The readout at a trace-axis value and time, as a cursor key gives them.
    float readout(float u, float time, int& trace, int& sample) {
        bool convert = false;
        float distance = 0;
        WindowSelect(child_windows.IWINSHOT);
        TRACEODOM(0, 0, u, time, sr, axes, tp, trace, sample, distance, convert);
        EXPECT_TRUE(convert);
        return distance;
    }
    void shot_window_cursor_at(int trace, int sample) {
        tv::shot_window.cursor = {trace, sample, static_cast<float>(trace), sample * sr.DT};
    }
    std::vector<std::string> parts() { return t::status_texts(child_windows.IWINSHOT); }
    tv::test::Messages messages;
};

TEST_F(PickWindow, ReadoutOfTraceTimeSampleAndPick) {
    sr.IBPICK[6] = 40;
    int trace = 0, sample = 0;
    EXPECT_EQ(readout(7.0f, 12.34f, trace, sample), 0.0f);
    EXPECT_EQ(trace, 7);
    EXPECT_EQ(sample, 49);
    std::vector<std::string> p = parts();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], "Trace:    7");
    EXPECT_EQ(p[1], "Time (ms):    12.34");
    EXPECT_EQ(p[2], "Sample:     49");
    EXPECT_EQ(p[3], "First Break:   10.00");
    EXPECT_EQ(p[4], tv::amplitude_text(sr.TRACES(49, 7)));

    // From the pointer: its window units turn into the position and time
    // through the axes, in either display.
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        tp.LVERTICAL = vertical;
        draw();
        const float px = vertical ? PLOFX(7.0f, axes) : PLOFX(12.34f, axes);
        const float py = vertical ? PLOFY(12.34f, axes) : PLOFY(7.0f, axes);
        const int x = static_cast<int>(std::lround((px + axes.XORIG) * 1000.0f));
        const int y = static_cast<int>(std::lround(10000.0f - (py + axes.YORIG) * 1250.0f));
        float u = -1, time = -1, distance = -1;
        bool convert = true;
        TRACEODOM(x, y, u, time, sr, axes, tp, trace, sample, distance, convert);
        EXPECT_TRUE(convert);
        EXPECT_EQ(trace, 7);
        EXPECT_EQ(sample, 49);
        EXPECT_NEAR(u, 7.0f, 0.05f);
        EXPECT_NEAR(time, 12.34f, 0.05f);
    }
    tp.LVERTICAL = true;
    draw();

    // A pick changed under the same trace is what the next reading shows.
    sr.IBPICK[6] = 0;
    readout(7.2f, 13.0f, trace, sample);
    EXPECT_EQ(parts()[0], "Trace:    7");
    EXPECT_EQ(parts()[3], "No Pick");

    // Between traces the nearer wins, half way the higher.
    struct Case {
        float u;
        int trace;
    };
    for (Case c : {Case{7.49f, 7}, Case{7.5f, 8}, Case{0.6f, 1}, Case{24.4f, 24}}) {
        readout(c.u, 13.0f, trace, sample);
        EXPECT_EQ(trace, c.trace) << c.u;
    }
    // Off the traces, before the first sample or after the last: no trace.
    for (auto [u, time] : {std::pair{0.4f, 13.0f}, std::pair{24.6f, 13.0f}, std::pair{7.0f, 0.1f},
                           std::pair{7.0f, 100.2f}}) {
        EXPECT_EQ(readout(u, time, trace, sample), 1.0e30f);
        EXPECT_EQ(parts(), std::vector<std::string>(5, "No Trace"));
    }
}

TEST_F(PickWindow, ReadoutByPositionFindsTheNearestGeophoneWithinOneSpacing) {
    tp.LGEOPOS = true;
    for (int j = 1; j <= 24; ++j) sr.GEOLOC[static_cast<std::size_t>(j - 1)] = 100.0f + 2.0f * (j - 1);
    draw();
    struct Case {
        float u;
        int trace;  // 0: none
    };
    // Equally near two geophones the first wins; 1.9 m beyond either end still
    // reaches the end trace, 2 m does not.
    const Case cases[] = {{103.0f, 2}, {102.9f, 2}, {98.1f, 1}, {98.0f, 0}, {148.0f, 0}, {147.9f, 24}};
    for (const Case& c : cases) {
        int trace = -1, sample = 0;
        const float d = readout(c.u, 13.0f, trace, sample);
        if (c.trace == 0) {
            EXPECT_EQ(d, 1.0e30f) << c.u;
        } else {
            EXPECT_EQ(trace, c.trace) << c.u;
            EXPECT_NEAR(d, std::fabs(c.u - (100.0f + 2.0f * (c.trace - 1))), 1e-4f);
        }
    }
    // One trace: any distance reaches it, and the pick window draws beside it.
    use_record(tv::test::shot_record(400, 1, 0.25f));
    int trace = 0, sample = 0;
    EXPECT_EQ(readout(1.0e6f, 13.0f, trace, sample), 1.0e6f);
    EXPECT_EQ(trace, 1);
    WINDOWPICK(sr, tp, axes, 1, 52, 0.0f, 13.0f);
    EXPECT_TRUE(tv::window_open(child_windows.IWINPICK));
}

TEST(ReadoutAmplitude, UnitByMagnitudeKeepingTheSign) {
    struct Case {
        float a;
        const char* text;
    };
    const Case cases[] = {
        {0.00042f, "     0.42 mV"},  {-0.00042f, "    -0.42 mV"}, {5.0e-8f, "    50.00 nV"},
        {2.5f, "   2.5000 V"},       {7.5e-6f, "     7.50 uV"},  {5.0e-10f, "  5.00000E-10 V"},
        {250.0f, "    250.0 V"},     {-12345.6f, " -12345.6 V"}, {3.0e6f, "  3.00000E+06 V"},
        {0.0f, "  0.00000E+00 V"},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::amplitude_text(c.a), c.text) << c.a;
}

TEST_F(PickWindow, HalfWidthCycleAndGain) {
    shot_window_cursor_at(7, 200);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        tv::pick_window_command(records, tv::kCmdContractPickWindow);
        seen.push_back(NWindowBy2);
    }
    // 50, 40, 32, 26, 21: the drawing that follows resets 21 to 50.
    EXPECT_EQ(seen, (std::vector<int>{40, 32, 26, 50}));
    tv::pick_window_command(records, tv::kCmdEnlargePickWindow);
    EXPECT_EQ(NWindowBy2, 60);
    EXPECT_EQ(tv::pick_window_view().last_half, 60);

    for (int i = 0; i < 3; ++i) tv::pick_window_command(records, tv::kCmdPickWindowGainUp);
    EXPECT_EQ(WindowGain, 8.0f);
    EXPECT_EQ(tv::pick_window_view().parms.TRWIDTH, 8.0f);
    EXPECT_EQ(tv::pick_window_view().parms.IGAIN, 2);
    EXPECT_EQ(tv::pick_window_view().parms.TRCLIP, 1.0f);
    EXPECT_EQ(tp.TRWIDTH, 2.0f);
    tv::pick_window_command(records, tv::kCmdPickWindowGainDown);
    EXPECT_EQ(WindowGain, 4.0f);
    // The commands show the window whatever the switch, and the switch follows.
    EXPECT_TRUE(tv::window_open(child_windows.IWINPICK));
    EXPECT_TRUE(display_flags.LPickWin);
}

TEST_F(PickWindow, ShortRecordKeepsTheHalfWidthAndCentre) {
    use_record(tv::test::shot_record(100, 24, 0.25f, [](int i, int) { return 0.01f * i; }));
    shot_window_cursor_at(3, 90);
    tv::pick_window_command(records,
                            tv::kCmdEnlargePickWindow);  // 50 is not below 100 div 3: nothing
    EXPECT_EQ(NWindowBy2, 50);
    EXPECT_FALSE(tv::window_open(child_windows.IWINPICK));
    for (int sample : {90, 5, 50}) {
        WINDOWPICK(sr, tp, axes, 3, sample, 3.0f, sample * 0.25f);
        EXPECT_EQ(tv::pick_window_view().last_centre, 50) << sample;
        EXPECT_EQ(NWindowBy2, 50);
    }
}

TEST_F(PickWindow, MovingAlongOneTraceMovesOnlyTheCrossHair) {
    WINDOWPICK(sr, tp, axes, 7, 200, 7.0f, 50.0f);
    ASSERT_TRUE(tv::window_open(child_windows.IWINPICK));
    EXPECT_TRUE(tv::pick_window_view().marker_shown);
    const int pick_window = child_windows.IWINPICK;
    t::start_journal(pick_window);
    t::start_journal(child_windows.IWINSHOT);
    WINDOWPICK(sr, tp, axes, 7, 230, 7.2f, 57.5f);
    t::stop_journal(pick_window);
    t::stop_journal(child_windows.IWINSHOT);
    int lines = 0;
    for (const auto& p : t::journal(pick_window)) {
        EXPECT_EQ(p.kind, "line");
        EXPECT_EQ(p.mode, 1);
        EXPECT_EQ(p.colour, 13);
        ++lines;
    }
    EXPECT_GE(lines, 2);
    EXPECT_TRUE(t::journal(child_windows.IWINSHOT).empty());
    // Reaching c + N draws in full, centred anew.
    t::start_journal(pick_window);
    WINDOWPICK(sr, tp, axes, 7, 250, 7.0f, 62.5f);
    t::stop_journal(pick_window);
    bool cleared = false;
    for (const auto& p : t::journal(pick_window)) cleared = cleared || p.kind == "clear";
    EXPECT_TRUE(cleared);
    EXPECT_EQ(tv::pick_window_view().last_centre, 250);
}

TEST_F(PickWindow, ClosingLeavesNoMarkerAndTheShotWindowAsItWas) {
    const std::vector<int> before = t::surface_pixels(child_windows.IWINSHOT);
    WINDOWPICK(sr, tp, axes, 7, 200, 7.0f, 50.0f);
    EXPECT_NE(t::surface_pixels(child_windows.IWINSHOT), before);
    WINDOWPICK(sr, tp, axes, 12, 100, 12.0f, 25.0f);  // another trace: the marker moves
    CLOSEPICKWIND();
    EXPECT_EQ(child_windows.IWINPICK, -1);
    EXPECT_FALSE(tv::pick_window_view().marker_shown);
    EXPECT_EQ(t::surface_pixels(child_windows.IWINSHOT), before);
}

TEST_F(PickWindow, PlacementFollowsTheHalfOfTheTraceAxis) {
    struct Case {
        bool vertical;
        int trace;
        int x, y, w, h;
    };
    const Case cases[] = {
        {true, 3, 6150, 1240, 3200, 6000},  {true, 22, 2150, 1240, 3200, 6000},
        {false, 3, 2150, 5040, 7200, 2400}, {false, 22, 2150, 1240, 7200, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.trace));
        tp.LVERTICAL = c.vertical;
        draw();
        WINDOWPICK(sr, tp, axes, c.trace, 200, static_cast<float>(c.trace), 50.0f);
        const tv::PickWindowView& v = tv::pick_window_view();
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.width, c.w);
        EXPECT_EQ(v.height, c.h);
        CLOSEPICKWIND();
    }
    // A view of less than one trace: the first place.
    tp.LVERTICAL = true;
    draw();
    axes.NX = 1;
    axes.XSTEP = 0.5f;
    FINDASX(axes);
    WINDOWPICK(sr, tp, axes, 3, 200, 3.0f, 50.0f);
    EXPECT_EQ(tv::pick_window_view().x, 2150);
}

TEST_F(PickWindow, NothingWithoutTracesAndTheSwitchTogglesTheWindow) {
    tv::shot_window.traces_loaded = false;
    for (int id : {tv::kCmdEnlargePickWindow, tv::kCmdContractPickWindow, tv::kCmdPickWindowGainUp,
                   tv::kCmdPickWindowGainDown})
        EXPECT_TRUE(tv::pick_window_command(records, id));
    EXPECT_EQ(NWindowBy2, 50);
    EXPECT_EQ(WindowGain, 1.0f);
    EXPECT_FALSE(tv::window_open(child_windows.IWINPICK));
    EXPECT_FALSE(tv::pick_window_command(records, tv::kCmdZoom));

    tv::shot_window.traces_loaded = true;
    tp.LGEOPOS = true;
    int trace = 0, sample = 0;
    EXPECT_TRUE(tv::pick_window_command(records, tv::kCmdPickWindow));
    EXPECT_TRUE(display_flags.LPickWin);
    EXPECT_FALSE(tp.LGEOPOS);  // switched to trace numbers
    // With the switch on, the readout over a trace opens the window.
    readout(9.0f, 30.0f, trace, sample);
    EXPECT_TRUE(tv::window_open(child_windows.IWINPICK));
    EXPECT_EQ(tv::shot_window.cursor.trace, 9);
    tv::pick_window_command(records, tv::kCmdPickWindow);
    EXPECT_FALSE(display_flags.LPickWin);
    EXPECT_FALSE(tv::window_open(child_windows.IWINPICK));
}

// A cursor left before the first trace (a trace number of 0 or below) comes
// back onto trace 1 with the next trace key; it once read the trace's pick
// and position from before the record's arrays.
TEST_F(PickWindow, ATraceKeyBringsACursorOutsideTheRecordOntoIt) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        tp.LVERTICAL = vertical;
        for (int outside : {0, -2}) {
            tv::shot_window.cursor.trace = outside;
            WinMessage press;
            press.win = child_windows.IWINSHOT;
            press.value1 = vertical ? KEY_RIGHT : KEY_DOWN;
            tv::shot_window_key_press(records, press);
            EXPECT_EQ(tv::shot_window.cursor.trace, 1) << outside;
        }
    }
}

// Installed as the shot window's calls: a pointer move over the traces
// writes the readout and, with the switch on, brings the magnified view;
// closing the shot window leaves neither the view nor its marker.
TEST_F(PickWindow, ThroughTheShotWindowsPointerMoveAndClose) {
    tv::install_pick_window_calls();
    display_flags.LPickWin = true;
    WinMessage move;
    move.win = child_windows.IWINSHOT;
    move.x = static_cast<int>(std::lround((PLOFX(5.0f, axes) + axes.XORIG) * 1000.0f));
    move.y = static_cast<int>(std::lround(10000.0f - (PLOFY(30.0f, axes) + axes.YORIG) * 1250.0f));
    tv::shot_window_mouse_event(records, MSG_MOUSE_MOVE, move);
    EXPECT_EQ(parts()[0], "Trace:    5");
    EXPECT_TRUE(tv::window_open(child_windows.IWINPICK));
    EXPECT_TRUE(tv::pick_window_view().marker_shown);
    // The keys C and + name Contract and Gain Up, which the window's command
    // routing hands to the pick window.
    for (char key : {'C', '+'}) {
        WinMessage press;
        press.win = child_windows.IWINSHOT;
        press.value1 = key;
        EXPECT_TRUE(tv::shot_pick_window_command(records, tv::shot_window_key_press(records, press)));
    }
    EXPECT_EQ(NWindowBy2, 40);
    EXPECT_EQ(WindowGain, 2.0f);
    CLOSESHOTWIND();
    EXPECT_EQ(child_windows.IWINPICK, -1);
    EXPECT_EQ(child_windows.IWINSHOT, -1);
    EXPECT_FALSE(tv::pick_window_view().marker_shown);
}

}  // namespace
