// Picking in the GRM family's shot-record window: keys and commands sent
// through the loop's dispatch with the program's services installed.
#include "grm/grm_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "grm/child_windows.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "shell/grm_hooks.h"
#include "shell/program.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_settings.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/trace_params.h"
#include "tests/shotwindow/shot_record_fixture.h"

namespace {

namespace t = tv::testing;
namespace fs = std::filesystem;

// Drives the shot-record window without a running message loop: key() and command() build a
// message and hand it to grm_dispatch, and the tests then read the global window state. The record
// has 12 traces of 300 samples, which sets the limits for the cursor keys.
class GrmPicking : public ::testing::Test {
protected:
    // Nearly all the state is global, so it is reset before anything is built on it. The order
    // matters: the services must be installed before SCALETRACES is called, and the shot window
    // and its record must be in place before the cursor is set.
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 30009, "Main");
        tv::reset_grm_state();
        tv::reset_grm_services();
        tv::install_grm_services();
        tv::reset_shot_window_settings();
        display_flags = DISPLAYFLAGS{};
        child_windows = CHILDWINDOWS{};
        tv::shot_window = tv::ShotWindowState{};
        int shot = -1;
        WindowOpenChild(shot, WIN_SYSTEM_MENU, 100, 50, 600, 450, "Shot", 30013);
        child_windows.IWINSHOT = shot;
        tv::GrmState& s = tv::grm_state();
        s.GRMSHOTREC = tv::test::sine_record(12, 300, 0.25f, 4.0f, 2.0f);
        tv::shot_window.traces_loaded = true;
        // Scales traxes to the record. The cursor tests work out their expected pointer positions
        // from these axes, so they need them filled before the first key.
        tv::grm_services().SCALETRACES(s.GRMSHOTREC, traxes, trparms, false);
        // Built once, while later tests still change the members: one sets trparms.LGEOPOS
        // afterwards and expects the dispatch to see it.
        records = tv::GrmRecords(pf, model, results, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms);
        place(5, 100);
    }
    void TearDown() override {
        // Each answer queued with answer_message_box must have been used. One left over means that
        // an expected message box never came up.
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
    // The cursor on trace k at sample n.
    void place(int k, int n) {
        tv::ShotCursor& c = tv::shot_window.cursor;
        const SHOTREC& sr = tv::grm_state().GRMSHOTREC;
        c.trace = k;
        c.sample = n;
        c.position = trparms.LGEOPOS ? sr.GEOLOC[k - 1] : static_cast<float>(k);
        c.time = n * sr.DT + sr.DELAY;
    }
    void key(int win, int code) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = code;
        // An unlikely pointer position, so that a test can tell whether MOUSEX was taken from the
        // message or from moving the pointer.
        msg.x = 1234;
        msg.y = 4321;
        tv::GrmLoopEnd end{};
        tv::grm_dispatch(MSG_KEY_DOWN, msg, records, handlers, end);
    }
    void command(int win, int id) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = id;
        tv::GrmLoopEnd end{};
        tv::grm_dispatch(MSG_MENU, msg, records, handlers, end);
    }
    // Read from the global on each call, so key() and command() targets follow when a test closes
    // the window and opens another.
    int shot_window() const { return child_windows.IWINSHOT; }

    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS results;
    DDSECTION section;
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, traxes;
    TRPARMS trparms;
    tv::GrmRecords records;
    tv::GrmLoopHandlers handlers;
};

// Plus doubles the gain and minus halves it: two plus and one minus go 1, 2, 4, 2, and a single
// minus gives 0.5. The keypad keys and the menu commands have to agree with the character keys.
TEST_F(GrmPicking, GainKeysAndCommands) {
    struct Case {
        std::vector<int> keys;
        float gain;
    } cases[] = {
        {{'+', '+', '-'}, 2.0f}, {{KEY_PAD_PLUS, KEY_PAD_PLUS, KEY_PAD_MINUS}, 2.0f}, {{'-'}, 0.5f}, {{}, 1.0f},
    };
    for (const Case& c : cases) {
        // The gain is a global that the previous row changed, so every row starts again from 1.
        WindowGain = 1.0f;
        for (int k : c.keys) key(shot_window(), k);
        EXPECT_FLOAT_EQ(WindowGain, c.gain);
    }
    WindowGain = 1.0f;
    command(shot_window(), tv::kCmdPickWindowGainUp);
    command(shot_window(), tv::kCmdPickWindowGainUp);
    command(shot_window(), tv::kCmdPickWindowGainDown);
    EXPECT_FLOAT_EQ(WindowGain, 2.0f);
    // Not from the GRM window, also with the shot-record window open.
    key(0, '+');
    // Neither key may act from window 0: the gain stays at 2 and the half width at 50.
    key(0, 'C');
    EXPECT_FLOAT_EQ(WindowGain, 2.0f);
    EXPECT_EQ(NWindowBy2, 50);
}

// Contracting takes off a fifth and rounds: 50, 40, 32, then 25.6 as 26, and the next step returns
// to 50. Enlarging adds a fifth: 60, 72, then 86.4 as 86, and back to 50. From 24 contracting goes
// straight to 50, while 23 and 100 are left as they are.
TEST_F(GrmPicking, ContractAndEnlargeSteps) {
    struct Case {
        int start, command;
        std::vector<int> steps;
    } cases[] = {
        {50, 'C', {40, 32, 26, 50}},
        {24, 'C', {50}},
        {23, 'C', {23}},
        {50, tv::kCmdEnlargePickWindow, {60, 72, 86, 50}},
        {100, tv::kCmdEnlargePickWindow, {100}},
    };
    for (const Case& c : cases) {
        NWindowBy2 = c.start;
        for (int expected : c.steps) {
            // The 'C' in the table only selects the key path; the key itself is sent in lower
            // case, so this also covers the small letter.
            if (c.command == 'C')
                key(shot_window(), 'c');
            else
                command(shot_window(), c.command);
            EXPECT_EQ(NWindowBy2, expected) << "from " << c.start;
        }
    }
}

// A step to a neighbouring trace takes over its pick when that is near the cursor's sample,
// otherwise it keeps the sample. The row from 6/30 matters most: trace 7 has pick 0, only 30
// samples away, and still must not attract the cursor, because 0 means no pick.
TEST_F(GrmPicking, TraceStepSnapsOnlyToANearPick) {
    SHOTREC& sr = tv::grm_state().GRMSHOTREC;
    sr.IBPICK[5] = 120;  // trace 6: within 50 samples of 100
    sr.IBPICK[6] = 0;    // trace 7: no pick
    sr.IBPICK[7] = 200;  // trace 8: too far
    struct Case {
        int from_trace, from_sample, code;
        int trace, sample;
    } cases[] = {
        {5, 100, KEY_RIGHT, 6, 120}, {6, 100, KEY_RIGHT, 7, 100}, {6, 30, KEY_RIGHT, 7, 30},
        {7, 100, KEY_RIGHT, 8, 100}, {7, 120, KEY_LEFT, 6, 120},  {1, 100, KEY_LEFT, 1, 100},
        {12, 100, KEY_RIGHT, 12, 100}, {5, 100, KEY_UP, 5, 99},   {5, 1, KEY_UP, 5, 1},
        {5, 300, KEY_DOWN, 5, 300},  {5, 249, KEY_PAGE_DOWN, 5, 299}, {5, 250, KEY_PAGE_DOWN, 5, 250},
    };
    // The rows also cover the limits. Steps off trace 1 or 12 and off sample 1 or 300 change
    // nothing. Page down moves 50 samples, from 249 to 299, but from 250 it does not move at all.
    for (const Case& c : cases) {
        place(c.from_trace, c.from_sample);
        const float position = tv::shot_window.cursor.position;
        // The pointer log keeps growing over the rows, so each row compares with the length it had
        // before its own key.
        const std::size_t warps = t::pointer_log().size();
        key(shot_window(), c.code);
        const tv::ShotCursor& cur = tv::shot_window.cursor;
        const std::string what = std::to_string(c.code) + " from " + std::to_string(c.from_trace) + "/" +
                                 std::to_string(c.from_sample);
        EXPECT_EQ(cur.trace, c.trace) << what;
        EXPECT_EQ(cur.sample, c.sample) << what;
        // With LGEOPOS off the position is the trace number, so it changes by exactly the number
        // of traces moved.
        EXPECT_FLOAT_EQ(cur.position, position + static_cast<float>(c.trace - c.from_trace)) << what;
        EXPECT_NEAR(cur.time, c.sample * sr.DT + sr.DELAY, 1e-3) << what;
        const bool moved = c.trace != c.from_trace || c.sample != c.from_sample;
        // A key that changes nothing must not move the pointer either. This is an ASSERT because
        // the next block reads the last log entry.
        ASSERT_EQ(t::pointer_log().size(), warps + (moved ? 1 : 0)) << what;
        if (moved) {
            const t::PointerWarp& w = t::pointer_log().back();
            // Expected position in window units, 1000 to a plot unit across and 1250 up. The
            // window's y runs downwards from 10000 at the bottom, hence the subtraction.
            const int x = static_cast<int>(std::lround((traxes.XORIG + PLOFX(cur.position, traxes)) * 1000.0));
            const int y = 10000 - static_cast<int>(std::lround((traxes.YORIG + PLOFY(cur.time, traxes)) * 1250.0));
            EXPECT_EQ(w.x, x) << what;
            EXPECT_EQ(w.y, y) << what;
            EXPECT_EQ(tv::grm_state().MOUSEX, x);
            EXPECT_FALSE(tv::shot_window.readout_converts);
        } else {
            EXPECT_EQ(tv::grm_state().MOUSEX, 1234) << what;  // the message's pointer
        }
    }
    // Drawn at the geophone positions, the position is the geophone's.
    trparms.LGEOPOS = true;
    // Placed again after the flag is set, so the cursor starts from a geophone position and not
    // from a trace number.
    place(5, 100);
    key(shot_window(), KEY_RIGHT);
    EXPECT_FLOAT_EQ(tv::shot_window.cursor.position, sr.GEOLOC[5]);
}

// Page up is ignored in the shot-record window and obeyed in the pick window, while page down
// works in the former: the sample goes 100, 100, 150, 100.
TEST_F(GrmPicking, PageUpOnlyFromThePickWindowAndNoKeysFromOthers) {
    place(5, 100);
    key(shot_window(), KEY_PAGE_UP);
    EXPECT_EQ(tv::shot_window.cursor.sample, 100);
    key(shot_window(), KEY_PAGE_DOWN);
    EXPECT_EQ(tv::shot_window.cursor.sample, 150);
    // The test gives no command to open the pick window, so it makes sure one is open before
    // sending a key to it.
    ASSERT_TRUE(tv::window_open(child_windows.IWINPICK));
    key(child_windows.IWINPICK, KEY_PAGE_UP);
    EXPECT_EQ(tv::shot_window.cursor.sample, 100);
    for (int code : {KEY_PAGE_DOWN, KEY_RIGHT, static_cast<int>(' ')}) key(0, code);
    EXPECT_EQ(tv::shot_window.cursor.sample, 100);
    EXPECT_EQ(tv::shot_window.cursor.trace, 5);
    // The space sent from window 0 must not have picked trace 5, whose pick is at index 4.
    EXPECT_EQ(tv::grm_state().GRMSHOTREC.IBPICK[4], 0);
}

TEST_F(GrmPicking, SpacePicksTheCursorSampleInExclusiveOr) {
    SHOTREC& sr = tv::grm_state().GRMSHOTREC;
    place(3, 77);
    // The journal starts after the cursor is placed, so it holds only what the space key draws.
    t::start_journal(shot_window());
    key(shot_window(), ' ');
    EXPECT_EQ(sr.IBPICK[2], 77);
    EXPECT_TRUE(sr.LPICKS);
    EXPECT_FALSE(sr.LPICKSAVED);
    int xor_drawn = 0;
    // Adds 1 for each primitive drawn in mode 1, the exclusive-or mode. One is enough, as the test
    // does not fix how the marker is made up.
    for (const t::DrawPrimitive& p : t::journal(shot_window())) xor_drawn += p.mode == 1;
    EXPECT_GT(xor_drawn, 0);
}

TEST_F(GrmPicking, ZoomToBreaksOnlyFromTheShotRecordWindow) {
    int scaled = 0;
    // Replaces the scaling service by a counter that also checks the pick argument, which SetUp
    // passes as false. The next SetUp resets the services, so the reference to the local counter
    // is not used by another test.
    tv::grm_services().SCALETRACES = [&](const SHOTREC&, AXISREC&, TRPARMS&, bool pick) {
        EXPECT_TRUE(pick);
        ++scaled;
    };
    int split = -1;
    WindowOpenChild(split, 0, 10, 10, 200, 100, "Split");
    child_windows.IWINSPLIT = split;
    command(0, tv::kCmdZoomToBreaks);
    command(split, tv::kCmdZoomToBreaks);
    EXPECT_EQ(scaled, 0);
    command(shot_window(), tv::kCmdZoomToBreaks);
    EXPECT_EQ(scaled, 1);
}

// The same command opens and closes the window, and display_flags.LPickWin has to follow. Opening
// it must leave the cursor on trace 4, sample 60.
TEST_F(GrmPicking, PickWindowTogglesOnTheCursor) {
    place(4, 60);
    command(shot_window(), tv::kCmdPickWindow);
    EXPECT_TRUE(display_flags.LPickWin);
    EXPECT_TRUE(tv::window_open(child_windows.IWINPICK));
    EXPECT_EQ(tv::shot_window.cursor.trace, 4);
    EXPECT_EQ(tv::shot_window.cursor.sample, 60);
    command(shot_window(), tv::kCmdPickWindow);
    EXPECT_FALSE(display_flags.LPickWin);
    EXPECT_FALSE(tv::window_open(child_windows.IWINPICK));
}

// A resize of the shot-record window draws the magnified pick window, which
// the resize left blank, and its marker on the traces again.
TEST_F(GrmPicking, AResizeDrawsThePickWindowAndItsMarkerAgain) {
    // The window as the GRM window opens it, with a sizeable border.
    WindowCloseChild(shot_window());
    int shot = -1;
    WindowOpenChild(shot, WIN_FLAGS_CHILD, 100, 50, 600, 450, "Shot", 30013);
    // The new handle has to be stored, otherwise the commands below would still go to the closed
    // window.
    child_windows.IWINSHOT = shot;
    place(4, 60);
    command(shot_window(), tv::kCmdPickWindow);
    const int pick = child_windows.IWINPICK;
    ASSERT_TRUE(tv::window_open(pick));
    const int width = t::surface_width(pick);
    t::user_resize(shot_window(), 760, 560);
    // Takes the messages queued by the resize and dispatches them as the program's loop would.
    // None of them may report that the loop should end.
    while (t::pending_messages() > 0) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        tv::GrmLoopEnd end{};
        EXPECT_FALSE(tv::grm_dispatch(type, msg, records, handlers, end));
    }
    ASSERT_GT(t::surface_width(pick), width) << "the pick window kept its size";
    int drawn = 0;
    // White is the blank surface, so any other pixel shows that something was drawn after the
    // resize.
    for (int p : t::surface_pixels(pick))
        if (p != 0xFFFFFF) ++drawn;
    EXPECT_GT(drawn, 0) << "the pick window is blank";
    EXPECT_TRUE(tv::pick_window_view().marker_shown);
}

TEST_F(GrmPicking, SaveTracesWritesTheShotsOwnFile) {
    tv::GrmState& s = tv::grm_state();
    const fs::path dir = fs::temp_directory_path() / "tarnoval_grm_save_traces";
    fs::create_directories(dir);
    const std::string seg2 = (dir / "shot.dat").string();
    // Written to disk without the pick that is set later, so finding that pick in the file proves
    // that the command rewrote it.
    SHOTREC original = tv::test::sine_record(12, 300, 0.25f, 4.0f, 2.0f);
    ASSERT_EQ(SEG2OUT(original, seg2), 0);
    int status = 0;
    ALLOCPF(s.PORTIONPF, 2, status);
    s.PORTIONPF.NSHOTS = 2;
    s.PORTIONPF.SHOTS[0].IFILEKIND = tv::TraceFileKind::seg2;
    s.PORTIONPF.SHOTS[0].SRFILE = seg2;
    const std::string other = (dir / "shot.sg").string();
    { std::ofstream(other) << "kept"; }
    // The second shot has a kind that cannot be written, and its file holds a known word to show
    // whether it was touched.
    s.PORTIONPF.SHOTS[1].IFILEKIND = tv::TraceFileKind::read_only;
    s.PORTIONPF.SHOTS[1].SRFILE = other;

    // No shot shown.
    s.ISHOTCUR = 0;
    // The answer is queued before the command, because the message box opens while the command is
    // being dispatched.
    t::answer_message_box(MB_RESULT_OK);
    command(shot_window(), tv::kCmdSaveTraces);
    EXPECT_EQ(t::modal_log().back().text, tv::kNoShotMessage);

    // The shot's SEG-2 file, after the question, with the new pick.
    s.ISHOTCUR = 1;
    // ISHOTCUR counts from 1, so 1 is SHOTS[0] with the SEG-2 file. Index 6 is trace 7.
    s.GRMSHOTREC.IBPICK[6] = 88;
    s.GRMSHOTREC.LPICKS = true;
    t::answer_message_box(MB_RESULT_OK);
    command(shot_window(), tv::kCmdSaveTraces);
    SHOTREC back;
    ASSERT_EQ(SEG2IN(back, seg2), 0);
    ASSERT_EQ(back.NTRACE, 12);
    ASSERT_EQ(back.NSAMP, 300);
    EXPECT_EQ(back.IBPICK[6], 88);
    // TRACES takes the sample first and the trace second. The second check reads the last sample
    // of the last trace, which would show a file cut short.
    EXPECT_FLOAT_EQ(back.TRACES(10, 3), s.GRMSHOTREC.TRACES(10, 3));
    EXPECT_FLOAT_EQ(back.TRACES(300, 12), s.GRMSHOTREC.TRACES(300, 12));

    // Another kind of file: the message, and the file stays.
    s.ISHOTCUR = 2;
    t::answer_message_box(MB_RESULT_OK);
    command(shot_window(), tv::kCmdSaveTraces);
    EXPECT_EQ(t::modal_log().back().text, "Only Sondravel, SEG-2 and SEG-Y files can be saved.");
    std::ifstream in(other);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
    fs::remove_all(dir);
}

}  // namespace
