#pragma once
// The program with a spread of the five field shots (copied into the test's
// own folder), each shot's picks made up as 100 + 10 j samples on trace j,
// and helpers that drive the shot-record window through its messages.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/import.h"
#include "formats/spread_transfer.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "shell/window_events.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/shot_window_settings.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {

class ShotWindowTest : public ProgramTest {
protected:
    static constexpr int kShots = 5;
    std::string data;

    void SetUp() override {
        ProgramTest::SetUp();
        reset_shot_window();
        reset_shot_window_settings();
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
    }

    void TearDown() override {
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        ProgramTest::TearDown();
    }

    static int pick_of(int trace) { return 100 + 10 * trace; }

    // The spread of the five field shots; false (the test skips) without
    // the shared data.
    bool make_spread() {
        if (testdata_dir().empty()) return false;
        data = work + "/data";
        std::filesystem::create_directories(data);
        pick_file = PICKFILE{};
        pick_file.PFNAME = "field";
        pick_file.NSHOTS = kShots;
        pick_file.GEOSPACE = 4.0f;
        pick_file.SHOTS.resize(kShots);
        pick_file.CALCFLAG.assign(kShots, Logical(false));
        for (int s = 1; s <= kShots; ++s) {
            const std::string name = "200" + std::to_string(s) + ".dat";
            const std::string path = data + "/" + name;
            std::filesystem::copy_file(testdata_path("field_example_01/data/" + name), path);
            SHOTREC sr;
            int record = 0, status = 0;
            IMPORT(sr, path, record, status, false, false, false);
            EXPECT_EQ(status, 0);
            if (status != 0) return false;
            for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[j - 1] = pick_of(j);
            SHOTTIMES& shot = pick_file.SHOTS[s - 1];
            EXPECT_EQ(SRTOTT(sr, shot), 0);
            shot.SRFILE = path;
            shot.IFILEKIND = tv::TraceFileKind::seg2;
            shot.IMPCHOICE = 2;
            shot.DELAY = 1.0e10f;
            int ignored = 0;
            DEALLOCSR(sr, ignored);
        }
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;
        return true;
    }

    int shot_window() const { return child_windows.IWINSHOT; }

    // The message texts shown since the first `before` modal requests.
    static std::vector<std::string> messages_since(std::size_t before) {
        const auto& log = tv::testing::modal_log();
        std::vector<std::string> texts;
        for (std::size_t i = before; i < log.size(); ++i)
            if (log[i].kind == tv::testing::ModalRequest::Kind::MessageBox) texts.push_back(log[i].text);
        return texts;
    }

    // The window's message helpers: a menu command, a key, and mouse
    // actions at relative units with the message clock.
    static bool shot_command(int id) { return serve(MSG_MENU, child_windows.IWINSHOT, id); }
    static bool key(int code) { return serve(MSG_KEY_DOWN, child_windows.IWINSHOT, code); }
    static void mouse(int type, int button, int x, int y, int time) {
        ASSERT_TRUE(settle());
        tv::testing::post_message(type, child_windows.IWINSHOT, button, x, y, time);
        ASSERT_TRUE(serve_message());
    }
    // A click of `button` at (x, y) lasting `ms`.
    static void click(int button, int x, int y, int ms = 50) {
        mouse(MSG_MOUSE_DOWN, button, x, y, 1000);
        mouse(MSG_MOUSE_UP, button, x, y, 1000 + ms);
    }
    // Opens the trace popup on trace `trace` (by trace number, at 300 ms) and
    // chooses `id` in it.
    static void popup(int trace, int id) {
        int x = 0, y = 0;
        point_of(static_cast<float>(trace), 300.0f, x, y);
        click(3, x, y);
        ASSERT_TRUE(tv::testing::floating_menu().open);
        ASSERT_EQ(tv::shot_window.popup_trace, trace);
        ASSERT_TRUE(tv::testing::choose_floating_item(id));
        ASSERT_TRUE(settle());
    }
    // The relative window position of a trace-axis value and a time.
    static void point_of(float u, float t, int& x, int& y) {
        const float px = PLOFX(u, TRAXES) + TRAXES.XORIG;
        const float py = PLOFY(t, TRAXES) + TRAXES.YORIG;
        x = static_cast<int>(std::lround(px * 1000.0f));
        y = static_cast<int>(std::lround(10000.0f - py * 1250.0f));
    }

    // The window position of trace k's axis value at time t (ms).
    static void trace_point(int k, float t, int& x, int& y) {
        const float u = trace_parms.LGEOPOS ? shot_record.GEOLOC[k - 1] : static_cast<float>(k);
        point_of(u, t, x, y);
    }
    // Draws a guide line from trace 1 at t_first to the last trace at
    // t_last (ms) with the left button, as a user drags it.
    static void draw_guide_line(float t_first, float t_last) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        trace_point(1, t_first, x1, y1);
        trace_point(shot_record.NTRACE, t_last, x2, y2);
        mouse(MSG_MOUSE_DOWN, 1, x1, y1, 1000);
        mouse(MSG_MOUSE_MOVE, 0, (x1 + x2) / 2, (y1 + y2) / 2, 1300);
        mouse(MSG_MOUSE_MOVE, 0, x2, y2, 1400);
        mouse(MSG_MOUSE_UP, 1, x2, y2, 1500);
    }

    // Right-clicks geophone g (0-based) of `shot` in the main window's
    // travel-time plot and chooses `id` in the point pop-up; `clock` is the
    // message clock, moved on.
    static void point_popup(const SHOTTIMES& shot, int g, int id, int& clock) {
        const int x = static_cast<int>(std::lround(1000.0f * (PLOFX(shot.OFFSETS[g], TTAXES) + TTAXES.XORIG)));
        const int y =
            10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(shot.TRTIMES[g], TTAXES) + TTAXES.YORIG)));
        for (int type : {MSG_MOUSE_MOVE, MSG_MOUSE_DOWN, MSG_MOUSE_UP}) {
            ASSERT_TRUE(settle());
            clock += type == MSG_MOUSE_UP ? 50 : 10;
            tv::testing::post_message(type, 0, type == MSG_MOUSE_MOVE ? 0 : 3, x, y, clock);
            ASSERT_TRUE(serve_message());
        }
        ASSERT_TRUE(tv::testing::floating_menu().open);
        ASSERT_TRUE(tv::testing::choose_floating_item(id));
        ASSERT_TRUE(settle());
    }

    // Opens shot 1 with Pick Breaks; false when it did not open.
    bool open_first() {
        if (!make_spread()) return false;
        command(kCmdPickBreaks);
        return window_open(child_windows.IWINSHOT);
    }
};

#define TV_SHOT_WINDOW_OPEN()                                                          \
    do {                                                                              \
        if (::tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found"; \
        ASSERT_TRUE(open_first());                                                    \
    } while (0)

}  // namespace tv::test
