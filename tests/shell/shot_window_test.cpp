// The shot-record window driven through the program's messages: opening,
// the spread's picks on the traces, picking by keys and mouse, the file
// commands and the view commands.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "dialogs/trace_edit_dialogs.h"
#include "formats/seg2.h"
#include "library/menu_states.h"
#include "resources/command_ids.h"
#include "storage/trace_file.h"
#include "shell/window_events.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/trace_edits.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/formats/segy_fixtures.h"
#include "tests/model/model_builders.h"
#include "tests/shell/shot_window_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;
using tv::test::testdata_dir;

TEST_F(ShotWindowTest, PickBreaksOpensShotOneWithItsMenusAndTheSpreadsPicks) {
    TV_SHOT_WINDOW_OPEN();
    const int w = shot_window();
    EXPECT_EQ(current_shot, 1);
    EXPECT_EQ(t::window_menu(w), 30008);
    EXPECT_EQ(t::window_toolbar(w), 30102);
    EXPECT_EQ(t::window_title(w), "Kestrane Seismic Refraction Interpretation [2001]");
    EXPECT_EQ(t::status_widths(w).size(), 5u);
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdPreviousShot).enabled);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdNextShot).enabled);
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdLastZoom).enabled);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdExportAscii).enabled);
    ASSERT_EQ(shot_record.NTRACE, 24);
    for (int j = 1; j <= 24; ++j) EXPECT_EQ(shot_record.IBPICK[j - 1], pick_of(j)) << j;
    EXPECT_TRUE(shot_record.LPICKSAVED);
    // The key help appears at the first opening only.
    EXPECT_TRUE(tv::shot_window.key_help_shown);
    shot_command(2);
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    EXPECT_FALSE(shot_record.LARRAYS);
    command(tv::kCmdPickBreaks);
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    EXPECT_FALSE(tv::shot_window.key_help_shown);
}

TEST_F(ShotWindowTest, CursorKeysKeepToTheirBoundsAndSnapToPicks) {
    TV_SHOT_WINDOW_OPEN();
    tv::ShotCursor& c = tv::shot_window.cursor;
    NWindowBy2 = 50;
    struct Case {
        bool vertical;
        int key;
        int trace, sample;         // before
        int want_trace, want_sample;  // after
    };
    const int ns = shot_record.NSAMP;
    const Case cases[] = {
        {true, KEY_UP, 3, 1, 3, 1},          // first sample: nothing
        {true, KEY_UP, 3, 2, 3, 1},
        {true, KEY_DOWN, 3, ns, 3, ns},      // last sample: nothing
        {true, KEY_DOWN, 3, 7, 3, 8},
        {true, KEY_RIGHT, 3, 7, 4, 7},       // far from trace 4's pick: no snap
        {true, KEY_RIGHT, 3, pick_of(4) - 49, 4, pick_of(4)},  // within N: snap
        {true, KEY_RIGHT, 3, pick_of(4) - 50, 4, pick_of(4) - 50},  // at N: no snap
        {true, KEY_LEFT, 1, 9, 1, 9},        // first trace: nothing
        {true, KEY_RIGHT, 24, 9, 24, 9},     // last trace: nothing
        {true, KEY_PAGE_DOWN, 2, ns - 50, 2, ns - 50},
        {true, KEY_PAGE_DOWN, 2, ns - 51, 2, ns - 1},
        {true, KEY_PAGE_UP, 2, 50, 2, 50},
        {true, KEY_PAGE_UP, 2, 51, 2, 1},
        {false, KEY_DOWN, 3, 7, 4, 7},       // horizontal: Down is the next trace
        {false, KEY_RIGHT, 3, 7, 3, 8},      // and Right the next sample
        {false, KEY_LEFT, 3, 1, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.key) + (k.vertical ? " vertical" : " horizontal") + " from " +
                     std::to_string(k.trace) + "/" + std::to_string(k.sample));
        trace_parms.LVERTICAL = k.vertical;
        c.trace = k.trace;
        c.sample = k.sample;
        c.position = static_cast<float>(k.trace);
        c.time = static_cast<float>(k.sample) * shot_record.DT + shot_record.DELAY;
        key(k.key);
        EXPECT_EQ(c.trace, k.want_trace);
        EXPECT_EQ(c.sample, k.want_sample);
        EXPECT_FLOAT_EQ(c.position, static_cast<float>(k.want_trace));
    }
}

TEST_F(ShotWindowTest, SpaceWritesTheCursorSampleAndZeroClearsThePick) {
    TV_SHOT_WINDOW_OPEN();
    tv::ShotCursor& c = tv::shot_window.cursor;
    for (int sample : {321, 0}) {
        c.trace = 5;
        c.position = 5.0f;
        c.sample = sample;
        c.time = static_cast<float>(sample) * shot_record.DT + shot_record.DELAY;
        key(' ');
        EXPECT_EQ(shot_record.IBPICK[4], sample);
    }
    EXPECT_FALSE(shot_record.LPICKSAVED);
    EXPECT_TRUE(shot_record.LPICKS);
}

TEST_F(ShotWindowTest, AClickPicksAtItsTimeOnlyOnATraceAndOnlyWhenShort) {
    TV_SHOT_WINDOW_OPEN();
    const float dt = shot_record.DT, delay = shot_record.DELAY;
    const float t = delay + 400.0f * dt;
    int x = 0, y = 0;
    // A click held too long places no pick and keeps the record unchanged.
    point_of(7.0f, t, x, y);
    click(1, x, y, 250);
    EXPECT_EQ(shot_record.IBPICK[6], pick_of(7));
    EXPECT_TRUE(shot_record.LPICKSAVED);
    // A short click on trace 7.
    click(1, x, y);
    EXPECT_NEAR(shot_record.IBPICK[6], 400, 2);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    // By position, a click farther than one geophone interval from every
    // trace picks nothing.
    shot_command(tv::kCmdByPosition);
    ASSERT_TRUE(trace_parms.LGEOPOS);
    const float beyond = shot_record.GEOLOC[23] + 1.5f * shot_record.GEOSPACE;
    point_of(beyond, t, x, y);
    if (x < 10000) {
        const std::vector<int> before(shot_record.IBPICK.begin(), shot_record.IBPICK.end());
        click(1, x, y);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), shot_record.IBPICK.begin()));
    }
    // A click on the trace at geophone position 4 (trace 2).
    point_of(shot_record.GEOLOC[1], t, x, y);
    click(1, x, y);
    EXPECT_NEAR(shot_record.IBPICK[1], 400, 2);
}

// The readout under the pointer says what the record holds there now: in a
// window opened again over the same trace, and after Kill Trace under a
// pointer that has not moved.
TEST_F(ShotWindowTest, TheFirstBreakReadoutSaysThePickUnderThePointerNow) {
    TV_SHOT_WINDOW_OPEN();
    const auto readouts = [this] { return t::status_texts(shot_window()); };
    const auto first_break = [](int j) {
        const int pick = shot_record.IBPICK[static_cast<std::size_t>(j - 1)];
        return tv::first_break_readout(pick, static_cast<float>(pick) * shot_record.DT + shot_record.DELAY);
    };
    const int trace = 6;
    ASSERT_GT(shot_record.IBPICK[trace - 1], 0);
    int x = 0, y = 0;
    point_of(static_cast<float>(trace), 300.0f, x, y);
    mouse(MSG_MOUSE_MOVE, 0, x, y, 5000);
    ASSERT_EQ(readouts().size(), 5u);
    EXPECT_EQ(readouts()[0], "Trace:    6");
    EXPECT_EQ(readouts()[3], first_break(trace));

    // Closed and opened again, the pointer over the same trace.
    shot_command(tv::kCmdClose);
    ASSERT_FALSE(window_open(shot_window()));
    command(kCmdPickBreaks);
    ASSERT_TRUE(window_open(shot_window()));
    mouse(MSG_MOUSE_MOVE, 0, x, y, 6000);
    EXPECT_EQ(readouts()[0], "Trace:    6");
    EXPECT_EQ(readouts()[3], first_break(trace));

    popup(trace, kCmdKillTrace);
    ASSERT_EQ(shot_record.IBPICK[trace - 1], 0);
    EXPECT_EQ(readouts()[3], "No Pick");
}

TEST_F(ShotWindowTest, AGuideLineDraggedOverTracesPicksThemAndMarksTheRecordChanged) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<int> before(shot_record.IBPICK.begin(), shot_record.IBPICK.begin() + 24);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    point_of(5.0f, 10.0f, x1, y1);
    point_of(12.0f, 40.0f, x2, y2);
    mouse(MSG_MOUSE_DOWN, 1, x1, y1, 1000);
    mouse(MSG_MOUSE_MOVE, 0, (x1 + x2) / 2, (y1 + y2) / 2, 1300);
    EXPECT_TRUE(tv::shot_window.guide_line);
    EXPECT_TRUE(loop_state.LRUBBERLINE);
    mouse(MSG_MOUSE_MOVE, 0, x2, y2, 1400);
    mouse(MSG_MOUSE_UP, 1, x2, y2, 1500);
    EXPECT_FALSE(tv::shot_window.guide_line);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    int changed = 0;
    for (int j = 1; j <= 24; ++j) {
        if (j >= 5 && j <= 12)
            changed += shot_record.IBPICK[j - 1] != before[j - 1];
        else
            EXPECT_EQ(shot_record.IBPICK[j - 1], before[j - 1]) << "trace " << j;
    }
    EXPECT_GT(changed, 0);
}

TEST_F(ShotWindowTest, PickBreaksWhileOpenSendsTheShownPicksFirst) {
    TV_SHOT_WINDOW_OPEN();
    key('N');
    ASSERT_EQ(current_shot, 2);
    tv::shot_window.cursor = {6, 444, 6.0f, 444.0f * shot_record.DT + shot_record.DELAY};
    key(' ');
    command(tv::kCmdPickBreaks);
    EXPECT_EQ(current_shot, 1);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[1].TRTIMES[5], 444.0f * 0.125f);
    EXPECT_TRUE(shot_record.LPICKSAVED);
}

TEST_F(ShotWindowTest, PropertiesRescaleOnlyWhenThePlacementChanges) {
    TV_SHOT_WINDOW_OPEN();
    struct Case {
        bool position, vertical;
        float clip;
        bool rescaled;
    };
    // From by number, vertical, clip 2.
    const Case cases[] = {
        {false, true, 2.0f, false},  // nothing changed
        {false, true, 3.0f, false},  // clip by number: no rescale
        {true, true, 2.0f, true},    // by position
        {false, false, 2.0f, true},  // horizontal display
    };
    for (const Case& c : cases) {
        trace_parms.LGEOPOS = false;
        trace_parms.LVERTICAL = true;
        trace_parms.TRCLIP = 2.0f;
        shot_command(tv::kCmdUnzoom);
        TRAXES.XSTART += 1.0f;  // a view of our own that a rescale replaces
        const float start = TRAXES.XSTART;
        t::answer_dialog(101, 1, [&] {
            WDialogPutRadioButton(c.position ? 1024 : 1023);
            WDialogPutCheckBox(1001, c.vertical ? 1 : 0);
            WDialogPutReal(1016, c.clip);
        });
        shot_command(tv::kCmdProperties);
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(trace_parms.LGEOPOS, c.position);
        EXPECT_EQ(TRAXES.XSTART != start, c.rescaled)
            << c.position << c.vertical << c.clip;
    }
}

// Properties with OK and nothing typed, the traces at their geophones and a
// clip the field shows rounded (2.25 as 2.3): the clip keeps its value, so
// the view the user zoomed to is not rescaled away.
TEST_F(ShotWindowTest, PropertiesOkWithNothingTypedKeepsTheView) {
    TV_SHOT_WINDOW_OPEN();
    trace_parms.LVERTICAL = true;
    trace_parms.LGEOPOS = true;
    trace_parms.TRCLIP = 2.25f;
    trace_parms.TRWIDTH = 2.25f;
    shot_command(tv::kCmdUnzoom);
    TRAXES.XSTART += 1.0f;  // a view of our own that a rescale replaces
    const float start = TRAXES.XSTART;
    t::answer_dialog(101, 1);
    shot_command(tv::kCmdProperties);
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(trace_parms.TRCLIP, 2.25f);
    EXPECT_EQ(trace_parms.TRWIDTH, 2.25f);
    EXPECT_EQ(TRAXES.XSTART, start);
}

// View > Properties with "Use Global Max of:" off: the field shows the
// fixed maximum the user set (the box ticked again takes it back), else the
// record's maximum as an offer; OK with the field left alone keeps the
// stored value, and takes the offer only when the box was ticked with it in
// view. What the user types is stored, the box on or off.
TEST_F(ShotWindowTest, PropertiesKeepTheFixedMaximumTheUserSet) {
    TV_SHOT_WINDOW_OPEN();
    const float record_max = std::max(std::fabs(shot_record.AMPMIN), shot_record.AMPMAX);
    ASSERT_GT(record_max, 0.0f);
    const float mine = 1234.5679f;
    struct Case {
        const char* what;
        float stored;      // with the box off
        bool tick;         // the box ticked in the dialog
        const char* typed; // nullptr: the field left alone
        std::string shown;
        float fixmax;
    };
    const Case cases[] = {
        {"the user's value, OK", mine, false, nullptr, "1235.", mine},
        {"the user's value, ticked again", mine, true, nullptr, "1235.", mine},
        {"the user's value, typed over", mine, false, "500", "1235.", 500.0f},
        {"no value, OK", 0.0f, false, nullptr, "", 0.0f},
        {"no value, ticked with the offer", 0.0f, true, nullptr, "", record_max},
        {"no value, typed and ticked", 0.0f, true, "750", "", 750.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace_parms.LFIXMAX = false;
        trace_parms.FIXMAX = c.stored;
        std::string shown;
        t::answer_dialog(101, 1, [&] {
            shown = tv::test::trimmed(t::dialog_field(101, 1226).text);
            EXPECT_EQ(t::dialog_field(101, 1225).value, 0);
            if (c.typed) {
                EXPECT_TRUE(t::type_text(101, 1226, c.typed));
            }
            if (c.tick) WDialogPutCheckBox(1225, 1);
        });
        shot_command(tv::kCmdProperties);
        EXPECT_EQ(t::pending_responders(), 0);
        if (!c.shown.empty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            // The offer: the record's maximum, as the field's pattern rounds it.
            ASSERT_FALSE(shown.empty());
            EXPECT_NEAR(std::stof(shown), record_max, 1.0e-3f * record_max) << shown;
        }
        EXPECT_EQ(trace_parms.LFIXMAX, c.tick);
        EXPECT_EQ(trace_parms.FIXMAX, c.fixmax);
    }
}

TEST_F(ShotWindowTest, NextSendsThePicksIntoTheSpreadAndMarksTheProjectChanged) {
    TV_SHOT_WINDOW_OPEN();
    tv::ShotCursor& c = tv::shot_window.cursor;
    c.trace = 3;
    c.sample = 555;
    key(' ');
    key('N');
    EXPECT_EQ(current_shot, 2);
    const SHOTTIMES& s1 = pick_file.SHOTS[0];
    EXPECT_TRUE(s1.LPICKED);
    EXPECT_FALSE(pick_file.LSAVED);
    ASSERT_EQ(s1.NGEO, 24);
    EXPECT_EQ(s1.MapLoc[2], 3);
    EXPECT_FLOAT_EQ(s1.TRTIMES[2], 555.0f * shot_record.DT + shot_record.DELAY);
    // The key places the cursor on trace 1 at its pick.
    EXPECT_EQ(c.trace, 1);
    EXPECT_EQ(c.sample, pick_of(1));
    EXPECT_TRUE(t::menu_item_state(shot_window(), tv::kCmdPreviousShot).enabled);
}

TEST_F(ShotWindowTest, EndsOfTheSpreadSayWhereTheyAreAndSendNothing) {
    TV_SHOT_WINDOW_OPEN();
    t::answer_message_box(MB_RESULT_OK);
    shot_command(tv::kCmdPreviousShot);
    EXPECT_EQ(last_message_text(), "FIRST SHOT ALREADY DISPLAYED");
    EXPECT_FALSE(pick_file.SHOTS[0].LPICKED);
    for (int s = 2; s <= kShots; ++s) shot_command(tv::kCmdNextShot);
    ASSERT_EQ(current_shot, kShots);
    EXPECT_FALSE(t::menu_item_state(shot_window(), tv::kCmdNextShot).enabled);
    pick_file.SHOTS[kShots - 1].LPICKED = false;
    t::answer_message_box(MB_RESULT_OK);
    shot_command(tv::kCmdNextShot);
    EXPECT_EQ(last_message_text(), "LAST SHOT ALREADY DISPLAYED");
    EXPECT_FALSE(pick_file.SHOTS[kShots - 1].LPICKED);
}

TEST_F(ShotWindowTest, AMissingFileLeavesIndexWindowAndRecordAndOkSendsToTheShownShot) {
    TV_SHOT_WINDOW_OPEN();
    std::filesystem::remove(data + "/2002.dat");
    t::answer_message_box(MB_RESULT_OK);
    tv::shot_window.cursor.trace = 2;
    tv::shot_window.cursor.sample = 777;
    key(' ');
    shot_command(tv::kCmdNextShot);
    EXPECT_EQ(last_message_text(),
              "File \"" + data + "/2002.dat\" not found. It may have been deleted or moved.\n\n"
              "Use File/Find Shot Records to redirect input");
    EXPECT_EQ(current_shot, 1);
    EXPECT_EQ(shot_record.SRNAME.substr(0, 4), "2001");
    // OK sends the shown record to its own shot, not to the missing one.
    pick_file.SHOTS[1].LPICKED = false;
    shot_command(tv::kCmdClose);
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[1], 777.0f * 0.125f);
    EXPECT_FALSE(pick_file.SHOTS[1].LPICKED);
}

// A shot whose file name now leads to a folder (a folder made where the
// file was) is told as a folder, not as a file that may have been deleted or
// moved: when Pick Breaks opens the window on it, when Next Shot reads it and
// when Edit > Shot Headers walks to it; a file that is gone keeps its
// not-found message. Each leaves the window and the spread as they were.
TEST_F(ShotWindowTest, AShotFileThatIsAFolderIsToldAsOne) {
    if (::tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    const std::string advice = "\n\nUse File/Find Shot Records to redirect input";
    struct Damage {
        const char* what;
        bool folder;
    };
    struct Way {
        const char* what;
        int shot;  // whose file is damaged
        std::function<void()> run;
    };
    const Way ways[] = {
        {"Pick Breaks", 1, [] { command(kCmdPickBreaks); }},
        {"Edit > Shot Headers", 1, [] { command(kCmdShotHeaders); }},
        {"Next Shot", 2,
         [] {
             command(kCmdPickBreaks);
             ASSERT_TRUE(window_open(child_windows.IWINSHOT));
             t::answer_message_box(MB_RESULT_OK);
             shot_command(tv::kCmdNextShot);
             EXPECT_EQ(current_shot, 1);
         }},
    };
    for (const Damage d : {Damage{"deleted", false}, Damage{"a folder", true}}) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(w.what) + ", the file " + d.what);
            const std::string path = data + "/200" + std::to_string(w.shot) + ".dat";
            std::filesystem::remove(path);
            if (d.folder) std::filesystem::create_directory(path);
            const std::string kept = pick_file.SHOTS[static_cast<std::size_t>(w.shot - 1)].SRFILE;
            const std::size_t before = t::modal_log().size();
            if (w.shot == 1) t::answer_message_box(MB_RESULT_OK);
            w.run();
            EXPECT_EQ(t::pending_responders(), 0);
            const std::vector<std::string> said = messages_since(before);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], d.folder ? "\"" + path + "\" is a folder, not a shot file" + advice
                                        : "File \"" + path + "\" not found. It may have been deleted or moved." +
                                              advice);
            EXPECT_EQ(pick_file.SHOTS[static_cast<std::size_t>(w.shot - 1)].SRFILE, kept);
            if (window_open(child_windows.IWINSHOT)) {
                EXPECT_EQ(shot_record.SRNAME.substr(0, 4), "2001");
                shot_command(tv::kCmdClose);
            }
            ASSERT_FALSE(window_open(child_windows.IWINSHOT));
            std::filesystem::remove_all(path);
            const std::string kept_file = "field_example_01/data/200" + std::to_string(w.shot) + ".dat";
            std::filesystem::copy_file(tv::test::testdata_path(kept_file), path);
        }
    }
}

// A shot's trace file that is a named pipe (whose open waits for a writer:
// the window's read waited for ever) is refused with a message naming it,
// when the next shot is read and when the window opens on it.
TEST_F(ShotWindowTest, AShotFileThatIsAPipeIsRefusedByName) {
    TV_SHOT_WINDOW_OPEN();
    for (const char* name : {"2002.dat", "2001.dat"}) {
        const std::string pipe = data + "/" + name;
        std::filesystem::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    }
    const auto names = [](const std::vector<std::string>& texts, const std::string& path) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(path) != std::string::npos; });
    };
    std::size_t asked = t::modal_log().size();
    tv::test::answer_ok_until_dropped();
    shot_command(tv::kCmdNextShot);
    t::drop_responders();
    EXPECT_TRUE(names(messages_since(asked), data + "/2002.dat"));
    EXPECT_EQ(current_shot, 1);
    EXPECT_EQ(shot_record.SRNAME.substr(0, 4), "2001");
    EXPECT_TRUE(window_open(shot_window()));
    shot_command(tv::kCmdClose);
    ASSERT_FALSE(window_open(shot_window()));

    asked = t::modal_log().size();
    tv::test::answer_ok_until_dropped();
    command(kCmdPickBreaks);
    t::drop_responders();
    EXPECT_TRUE(names(messages_since(asked), data + "/2001.dat"));
    EXPECT_FALSE(window_open(shot_window()));
    EXPECT_TRUE(std::filesystem::is_fifo(data + "/2001.dat"));
}

// Edit > Remove Traces, first in the run: the dialog opens with values its
// own check takes (the number to remove opened as 0, which OK refused with
// "Value must be at least 1"), and OK with them removes traces 1 to 12 of
// the 24: what was trace 13 is trace 1, at its own geophone.
TEST_F(ShotWindowTest, RemoveTracesOpensWithValuesItsOkTakes) {
    TV_SHOT_WINDOW_OPEN();
    tv::reset_trace_edit_memory();
    ASSERT_EQ(shot_record.NTRACE, 24);
    const float thirteenth = shot_record.GEOLOC[12];
    std::vector<std::string> opened;
    t::answer_dialog(kRemoveTracesDialog, 1, [&opened] {
        for (int field : {kRemoveFirstField, kRemoveLastField, kRemoveNumberField, kRemoveIncrementField})
            opened.push_back(tv::test::trimmed(t::dialog_field(kRemoveTracesDialog, field).text));
    });
    t::answer_message_box(MB_RESULT_OK);        // a refusal, should one come
    t::answer_dialog(kRemoveTracesDialog, 2);  // and then Cancel
    const std::size_t asked = t::modal_log().size();
    ASSERT_TRUE(shot_command(tv::kCmdRemoveTraces));
    EXPECT_EQ(t::modal_log().size(), asked + 1) << "the dialog's OK was refused: " << last_message_text();
    EXPECT_EQ(t::drop_responders(), 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"1", "12", "1", "1"}));
    ASSERT_EQ(shot_record.NTRACE, 12);
    EXPECT_FLOAT_EQ(shot_record.GEOLOC[0], thirteenth);
}

TEST_F(ShotWindowTest, CancelAndTheCloseBoxDiscardOnlyWithTheirWords) {
    TV_SHOT_WINDOW_OPEN();
    const int before_boxes = modal_count(t::ModalRequest::Kind::MessageBox);
    // No edit: Cancel says nothing.
    shot_command(2);
    EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), before_boxes);
    command(tv::kCmdPickBreaks);
    tv::shot_window.cursor.trace = 4;
    tv::shot_window.cursor.sample = 999;
    key(' ');
    t::answer_message_box(MB_RESULT_OK);
    shot_command(2);
    EXPECT_EQ(last_message_text(), "Pick changes discarded");
    EXPECT_FALSE(pick_file.SHOTS[0].LPICKED);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[3], pick_of(4) * 0.125f);

    // The close box: no question without an edit; after one, No sends nothing.
    command(tv::kCmdPickBreaks);
    const int boxes = modal_count(t::ModalRequest::Kind::MessageBox);
    t::press_close_box(shot_window());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes);
    command(tv::kCmdPickBreaks);
    key(' ');
    t::answer_message_box(MB_RESULT_NO);
    t::press_close_box(shot_window());
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_message_text(), "Save changes to break picks?");
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    EXPECT_FALSE(pick_file.SHOTS[0].LPICKED);
    // Yes sends.
    command(tv::kCmdPickBreaks);
    key(' ');
    t::answer_message_box(MB_RESULT_OK);
    t::press_close_box(shot_window());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pick_file.SHOTS[0].LPICKED);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(ShotWindowTest, ViewCommands) {
    TV_SHOT_WINDOW_OPEN();
    const int w = shot_window();
    // Last Zoom does nothing before a view was stored.
    const AXISREC start = TRAXES;
    shot_command(tv::kCmdLastZoom);
    EXPECT_EQ(std::memcmp(&TRAXES, &start, sizeof(float) * 8), 0);
    // Four Gain Ups in float.
    trace_parms.TRWIDTH = 2.0f;
    for (int i = 0; i < 4; ++i) key('U');
    float want = 2.0f;
    for (int i = 0; i < 4; ++i) want *= std::bit_cast<float>(0x3FB5028Au);
    EXPECT_EQ(trace_parms.TRWIDTH, want);
    EXPECT_NEAR(trace_parms.TRWIDTH / 2.0f, 3.9992f, 1e-4f);
    // G, T, A choose the gain method.
    for (auto [k, m] : {std::pair{'G', 1}, {'T', 2}, {'A', 3}}) {
        key(k);
        EXPECT_EQ(trace_parms.IGAIN, m);
    }
    // Zoom to Breaks stores the view; Last Zoom is then enabled and twice
    // gives the same view.
    const AXISREC before = TRAXES;
    shot_command(tv::kCmdZoomToBreaks);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdLastZoom).enabled);
    shot_command(tv::kCmdLastZoom);
    const AXISREC once = TRAXES;
    shot_command(tv::kCmdLastZoom);
    EXPECT_EQ(std::memcmp(&once, &TRAXES, sizeof(AXISREC)), 0);
    EXPECT_EQ(once.YSTART, before.YSTART);
    // Pans move by one screen and leave the last view.
    const float x0 = TRAXES.XSTART;
    shot_command(tv::kCmdPanRight);
    EXPECT_FLOAT_EQ(TRAXES.XSTART, x0 + TRAXES.NX * TRAXES.XSTEP);
    shot_command(tv::kCmdLastZoom);
    EXPECT_FLOAT_EQ(TRAXES.XSTART, x0);
    // A box of 15 units changes nothing; a drag 2.5 traces wide gives whole
    // traces per division.
    display_flags.LZOOM = true;
    const AXISREC unzoomed = TRAXES;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    point_of(5.0f, 200.0f, x1, y1);
    mouse(MSG_MOUSE_DOWN, 1, x1, y1, 1000);
    mouse(MSG_MOUSE_MOVE, 0, x1 + 15, y1 + 15, 1300);
    mouse(MSG_MOUSE_UP, 1, x1 + 15, y1 + 15, 1400);
    EXPECT_EQ(std::memcmp(&unzoomed, &TRAXES, sizeof(AXISREC)), 0);
    point_of(7.5f, 600.0f, x2, y2);
    mouse(MSG_MOUSE_DOWN, 1, x1, y1, 2000);
    mouse(MSG_MOUSE_MOVE, 0, x2, y2, 2300);
    mouse(MSG_MOUSE_UP, 1, x2, y2, 2400);
    EXPECT_GE(TRAXES.XSTEP, 1.0f);
    EXPECT_NEAR(TRAXES.XSTEP, std::round(TRAXES.XSTEP), 1e-5f);
    EXPECT_LT(TRAXES.NX * TRAXES.XSTEP, 8.0f);
    EXPECT_FALSE(tv::shot_window.zoom_box);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdPanRight).enabled);
    // Unzoom greys the pans again.
    shot_command(tv::kCmdUnzoom);
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdPanRight).enabled);
    display_flags.LZOOM = false;
}

TEST_F(ShotWindowTest, ARightClickOpensThePopupOnATraceAndTheDialogBesideThem) {
    TV_SHOT_WINDOW_OPEN();
    int x = 0, y = 0;
    point_of(6.0f, 300.0f, x, y);
    click(3, x, y);
    EXPECT_EQ(t::floating_menu().menu, 30002);
    t::dismiss_floating_menu();
    // Off the traces: the trace plotting dialog, whose Cancel changes nothing.
    t::answer_dialog(101, 2);
    const TRPARMS before = trace_parms;
    point_of(40.0f, 300.0f, x, y);
    click(3, std::min(x, 9990), y);
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(trace_parms.TRWIDTH, before.TRWIDTH);
}

TEST_F(ShotWindowTest, ExportToSeg2WritesTheRecordAndCancelWritesNothing) {
    TV_SHOT_WINDOW_OPEN();
    const std::string out = work + "/export.sg2";
    t::answer_file(out);
    t::answer_dialog(128, 2);
    shot_command(tv::kCmdExportSeg2);
    EXPECT_FALSE(file_exists(out));
    t::answer_file(out);
    t::answer_dialog(128, 1);
    shot_command(tv::kCmdExportSeg2);
    ASSERT_TRUE(file_exists(out));
    SHOTREC back;
    int record = 0, status = 0;
    IMPORT(back, out, record, status, false, false, false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(back.NTRACE, shot_record.NTRACE);
    EXPECT_EQ(back.NSAMP, shot_record.NSAMP);
    EXPECT_FLOAT_EQ(back.TRACES(1000, 5), shot_record.TRACES(1000, 5));
    DEALLOCSR(back, status);
}

TEST_F(ShotWindowTest, PrintLeavesTheWindowAsItWas) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<int> before = t::surface_pixels(shot_window());
    const std::string pdf = work + "/shot.pdf";
    t::answer_hardcopy_options(1, pdf);
    shot_command(tv::kCmdPrint);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(file_exists(pdf));
    EXPECT_EQ(t::surface_pixels(shot_window()), before);
}

TEST_F(ShotWindowTest, TheReducedFormCarriesItsOwnMenuAndToolbar) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    int shot = 2, status = 0;
    WINDOWSR(pick_file, shot_record, layer_model, shot, TRAXES, trace_parms, true, true, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(t::window_menu(shot_window()), 30013);
    EXPECT_EQ(t::window_toolbar(shot_window()), 30107);
    CLOSESHOTWIND();
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));
}

}  // namespace

namespace {

// The picture of shot 2003 in a window of a fixed size against the reference
// image (checked by eye when it was made; exact afterwards). With
// TARNOVAL_WRITE_REFERENCE set the grab replaces the reference instead.
TEST_F(ShotWindowTest, Shot2003LooksAsItsReferencePicture) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    GEOM_SHOTWINDOW = WINDOWGEOM{20, 20, 1000, 700, 1};
    trace_parms = TRPARMS{};
    int shot = 3, status = 0;
    WINDOWSR(pick_file, shot_record, layer_model, shot, TRAXES, trace_parms, true, false, status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(settle());
    const std::string reference = tv::test::fixture_path("shotwindow/shot_2003.png");
    const std::string grab = work + "/shot_2003.png";
    ASSERT_TRUE(t::grab_surface_png(shot_window(), grab));
    if (std::getenv("TARNOVAL_WRITE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::filesystem::copy_file(grab, reference, std::filesystem::copy_options::overwrite_existing);
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<int> want, got;
    ASSERT_TRUE(t::read_png(reference, w1, h1, want)) << reference;
    ASSERT_TRUE(t::read_png(grab, w2, h2, got));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(want == got) << "the picture differs from " << reference << " (grab: " << grab << ")";
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, OtherShotsCurvesAreTheReviewedUnmaskedOnesOnly) {
    TV_SHOT_WINDOW_OPEN();
    pick_file.SHOTS[1].LPICKED = true;                                  // drawn
    pick_file.SHOTS[2].LPICKED = true;
    pick_file.SHOTS[2].LSHOTMASK = true;                                // masked: not drawn
    pick_file.SHOTS[0].LPICKED = true;                                  // the shown shot: not drawn
    display_flags.LViewMask = false;
    auto curves = [&] {
        int n = 0;
        for (const t::DrawPrimitive& p : t::journal(shot_window()))
            if (p.kind == "line" && p.colour == 0 && p.values.size() >= 2 * 24) ++n;
        return n;
    };
    t::start_journal(shot_window());
    key('O');
    EXPECT_TRUE(display_flags.LOtherTT);
    EXPECT_TRUE(t::menu_item_state(shot_window(), tv::kCmdOtherShots).checked);
    EXPECT_EQ(curves(), 1);
    display_flags.LViewMask = true;
    t::start_journal(shot_window());
    shot_command(tv::kCmdUnzoom);
    EXPECT_EQ(curves(), 2);
    t::start_journal(shot_window());
    key('O');
    EXPECT_EQ(curves(), 0);
    t::stop_journal(shot_window());
}

TEST_F(ShotWindowTest, ExposeRedrawsAndLaysOutTheStatusBar) {
    TV_SHOT_WINDOW_OPEN();
    t::start_journal(shot_window());
    serve(MSG_EXPOSE, shot_window());
    EXPECT_FALSE(t::journal(shot_window()).empty());
    const std::vector<int> widths = t::status_widths(shot_window());
    EXPECT_EQ(widths, (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
    t::stop_journal(shot_window());
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, ASegySaveTracesLeavesEbcdicAndMostSignificantByteFirstForExport) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    const std::string path = work + "/small.sgy";
    std::filesystem::copy_file(tv::test::testdata_path("segy/small.sgy"), path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    pick_file = PICKFILE{};
    pick_file.NSHOTS = 1;
    pick_file.GEOSPACE = 1.0f;
    pick_file.SHOTS.resize(1);
    pick_file.CALCFLAG.assign(1, Logical(false));
    SHOTTIMES& shot = pick_file.SHOTS[0];
    shot.SRFILE = path;
    shot.IFILEKIND = tv::TraceFileKind::segy;
    // Read with its headers, which the save keeps.
    shot.IMPCHOICE = 1;
    shot.IRECORD = 1;
    shot.DELAY = 1.0e10f;
    loop_state.LLOADED = true;
    // small.sgy gives its receivers no positions: the reader says so.
    t::respond([&path](const t::ModalRequest& q) {
        EXPECT_EQ(q.text, tv::test::of_file(tv::test::kNoPositions, path, "\n"));
        t::ModalAnswer a;
        a.button = MB_RESULT_OK;
        return a;
    });
    command(tv::kCmdPickBreaks);
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    trace_output_options = TraceOutputOptions{};
    t::answer_message_box(MB_RESULT_OK);  // replace the trace file
    shot_command(tv::kCmdSaveTraces);
    EXPECT_TRUE(trace_output_options.ebcdic);
    EXPECT_TRUE(trace_output_options.msb_first);
    // Export starts from them: they are the options the SEG-Y output dialog
    // is given.
    EXPECT_EQ(trace_output_options.format, 1);
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, APointClickSendsTheShownPicksAndMovesOnlyAfterAGoodRead) {
    TV_SHOT_WINDOW_OPEN();
    // A map that puts geophone 3 of shot 4 on trace 20: the cursor follows
    // the map, not the geophone's number.
    pick_file.SHOTS[3].MapLoc[2] = 20;
    tv::shot_window.cursor = {2, 333, 2.0f, 333.0f * shot_record.DT + shot_record.DELAY};
    key(' ');
    shot_window_point_click(shot_records(), 4, 3);
    EXPECT_EQ(current_shot, 4);
    EXPECT_EQ(tv::shot_window.cursor.trace, 20);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[1], 333.0f * 0.125f);
    EXPECT_TRUE(pick_file.SHOTS[0].LPICKED);
    // A shot whose file is gone: the window stays on shot 4.
    std::filesystem::remove(data + "/2005.dat");
    t::answer_message_box(MB_RESULT_OK);
    shot_window_point_click(shot_records(), 5, 1);
    EXPECT_EQ(current_shot, 4);
    EXPECT_EQ(shot_record.SRNAME.substr(0, 4), "2004");
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, ExportToSeg2InEachFormatAndByteOrderReadsBack) {
    TV_SHOT_WINDOW_OPEN();
    struct Case {
        int button;  // trace format button
        bool msb;
        int format;
    };
    const Case cases[] = {{1169, false, 1}, {1169, true, 1}, {1170, false, 2}, {1171, true, 3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.msb ? " msb" : " lsb"));
        const std::string out = work + "/export" + std::to_string(++n) + ".sg2";
        t::answer_file(out);
        t::answer_dialog(128, 1, [&] {
            WDialogPutRadioButton(c.button);
            WDialogPutRadioButton(c.msb ? 1175 : 1174);
        });
        shot_command(tv::kCmdExportSeg2);
        EXPECT_EQ(trace_output_options.format, c.format);
        EXPECT_EQ(trace_output_options.msb_first, c.msb);
        SHOTREC back;
        int record = 0, status = 0;
        IMPORT(back, out, record, status, false, false, false);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(back.NTRACE, shot_record.NTRACE);
        ASSERT_EQ(back.NSAMP, shot_record.NSAMP);
        // The loudest sample of trace 5 lies where it lay, whatever the scaling.
        auto loudest = [](const SHOTREC& r) {
            int at = 1;
            for (int i = 1; i <= r.NSAMP; ++i)
                if (std::fabs(r.TRACES(i, 5)) > std::fabs(r.TRACES(at, 5))) at = i;
            return at;
        };
        EXPECT_EQ(loudest(back), loudest(shot_record));
        if (c.format == 1) {
            EXPECT_FLOAT_EQ(back.TRACES(1000, 5), shot_record.TRACES(1000, 5));
        }
        DEALLOCSR(back, status);
    }
    // The record and the spread are as they were.
    EXPECT_TRUE(shot_record.LPICKSAVED);
    EXPECT_TRUE(pick_file.LSAVED);
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, AFieldShotDrawsEveryTraceWithinItsBandForEachGain) {
    TV_SHOT_WINDOW_OPEN();
    trace_parms.TRWIDTH = 4.0f;
    trace_parms.TRCLIP = 1.0f;
    const float half = 0.5f * TRAXES.XSCALE;
    for (int gain : {1, 2, 3}) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE("gain " + std::to_string(gain) + (fill ? " fill" : " wiggle"));
            trace_parms.IGAIN = gain;
            trace_parms.LVARAREA = fill;
            ASSERT_TRUE(settle());
            t::start_journal(shot_window());
            shot_command(tv::kCmdUnzoom);
            int lines = 0, strokes = 0;
            for (const t::DrawPrimitive& p : t::journal(shot_window())) {
                if (p.kind != "line" || p.colour != display_flags.KTRAC || p.values.size() < 4) continue;
                ++lines;
                const int j = static_cast<int>(std::lround(XOFPL(p.values[0], TRAXES)));
                const float b = TRAXES.XORIG + PLOFX(static_cast<float>(j), TRAXES);
                for (std::size_t k = 0; k + 1 < p.values.size(); k += 2)
                    EXPECT_LE(std::fabs(p.values[k] - b), half + 1e-4f);
                for (std::size_t k = 2; k + 1 < p.values.size(); k += 2)
                    if (p.values[k + 1] == p.values[k - 1] && p.values[k] != p.values[k - 2]) {
                        ++strokes;
                        EXPECT_GE(std::min(p.values[k], p.values[k - 2]), b - 1e-4f);
                    }
            }
            EXPECT_EQ(lines, 24);
            EXPECT_EQ(strokes > 0, fill);
        }
    }
    t::stop_journal(shot_window());
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, ABinaryTraceFileBringsBackItsDisplayParametersWithinTheirLimits) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    // Shot 1 saved as a binary trace file with a width of its own and a fill
    // pixel scale no redraw could advance with.
    SHOTREC sr;
    int record = 0, status = 0;
    IMPORT(sr, pick_file.SHOTS[0].SRFILE, record, status, false, false, false);
    ASSERT_EQ(status, 0);
    AXISREC axes{};
    TRPARMS saved{};
    saved.TRWIDTH = 3.5f;
    saved.PIXSCALE = 0.0f;
    std::string name = work + "/shot1.sdv";
    BIOSNDRV(sr, axes, saved, "SAVE", name, status);
    ASSERT_EQ(status, 0);
    DEALLOCSR(sr, status);
    pick_file.SHOTS[0].SRFILE = name;
    pick_file.SHOTS[0].IFILEKIND = tv::TraceFileKind::sdv;
    trace_parms = TRPARMS{};
    command(tv::kCmdPickBreaks);
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    EXPECT_EQ(trace_parms.TRWIDTH, 3.5f);
    EXPECT_GT(trace_parms.PIXSCALE, 0.0f);
    EXPECT_EQ(shot_record.NTRACE, 24);
    EXPECT_EQ(shot_record.IBPICK[4], pick_of(5));
}

}  // namespace

namespace {

TEST_F(ShotWindowTest, UnzoomKeepsThePansInTheMainWindowsAssignmentMode) {
    TV_SHOT_WINDOW_OPEN();
    const int w = shot_window();
    for (bool assigning : {false, true}) {
        SCOPED_TRACE(assigning);
        shot_command(tv::kCmdZoomToBreaks);
        WindowSelect(w);
        SETPANSTATE(true);
        loop_state.LASSIGN = assigning;
        shot_command(tv::kCmdUnzoom);
        EXPECT_EQ(t::menu_item_state(w, tv::kCmdPanRight).enabled, assigning);
        EXPECT_EQ(t::menu_item_state(w, tv::kCmdPanLeft).enabled, assigning);
    }
    loop_state.LASSIGN = false;
}

}  // namespace

namespace {

// The magnified pick window shows only while Pick Window is on: the cursor
// keys, the space bar and Next and Previous Shot leave it away while the
// switch is off. The pick-window commands that show it whatever the switch
// turn the switch and its check on with it, so that W takes it away again.
TEST_F(ShotWindowTest, ThePickWindowShowsOnlyWhileSwitchedOn) {
    TV_SHOT_WINDOW_OPEN();
    const int w = shot_window();
    auto shown = [] { return window_open(child_windows.IWINPICK); };
    ASSERT_FALSE(display_flags.LPickWin);
    ASSERT_FALSE(t::menu_item_state(w, tv::kCmdPickWindow).checked);
    tv::shot_window.cursor = {3, 200, 3.0f, 200.0f * shot_record.DT + shot_record.DELAY};
    for (int k : {KEY_RIGHT, KEY_DOWN, KEY_PAGE_DOWN, int(' '), int('N'), int('P'), KEY_LEFT}) {
        key(k);
        EXPECT_FALSE(shown()) << "key " << k;
    }
    EXPECT_EQ(current_shot, 1);

    struct Case {
        int key;
        bool shown_after;  // and the switch and the check with it
    };
    const Case cases[] = {
        {'E', true},  {'W', false},  // Enlarge shows it; W then takes it away
        {'+', true},  {'w', false},
        {'W', true},                 // switched on, the keys take it along
        {KEY_RIGHT, true}, {'N', true}, {int(' '), true}, {'W', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        key(c.key);
        EXPECT_EQ(shown(), c.shown_after);
        EXPECT_EQ(display_flags.LPickWin, c.shown_after);
        EXPECT_EQ(t::menu_item_state(w, tv::kCmdPickWindow).checked, c.shown_after);
    }
    EXPECT_EQ(current_shot, 2);
}

// Over the main and split windows the magnified pick window stays, so that
// the next shot's travel-time point can be clicked with it open; over the
// pick window itself it closes.
TEST_F(ShotWindowTest, ThePickWindowStaysOpenOverTheMainAndSplitWindows) {
    TV_SHOT_WINDOW_OPEN();
    // The split window, under a model of one flat boundary.
    tv::layer_model = tv::test::flat_model(500.0f, {2000.0f}, {-10.0f}, 0.0f, 100.0f);
    display_flags.IDataDisplay = 3;
    display_flags.IModelDisplay = 3;
    command(tv::kCmdSplitWindow);
    ASSERT_TRUE(window_open(child_windows.IWINSPLIT));
    key('W');
    int x = 0, y = 0;
    point_of(5.0f, 100.0f, x, y);
    struct Case {
        const char* over;
        int window;
        bool stays;
    };
    const Case cases[] = {
        {"main", 0, true},
        {"split", child_windows.IWINSPLIT, true},
        {"pick", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        mouse(MSG_MOUSE_MOVE, 0, x, y, 5000);  // over a trace: the window opens
        ASSERT_TRUE(window_open(child_windows.IWINPICK));
        const int over = c.window < 0 ? child_windows.IWINPICK : c.window;
        ASSERT_TRUE(serve(MSG_MOUSE_MOVE, over, 0, 5000, 5000));
        EXPECT_EQ(window_open(child_windows.IWINPICK), c.stays);
    }
    key('W');
}

// A maximise, a resize, a restore or an uncovering of the shot window draws
// the magnified pick window and its marker on the traces again at the picking
// cursor: the whole record shows without a move of the pointer.
TEST_F(ShotWindowTest, AResizeOrExposeDrawsThePickWindowAndItsMarkerAgain) {
    TV_SHOT_WINDOW_OPEN();
    key('W');
    ASSERT_TRUE(display_flags.LPickWin);
    int x = 0, y = 0;
    point_of(20.0f, 300.0f, x, y);
    mouse(MSG_MOUSE_MOVE, 0, x, y, 5000);
    const int pick = child_windows.IWINPICK;
    ASSERT_TRUE(window_open(pick));
    ASSERT_TRUE(tv::pick_window_view().marker_shown);
    auto drawn_pixels = [](int window) {
        int n = 0;
        for (int p : t::surface_pixels(window))
            if (p != 0xFFFFFF) ++n;
        return n;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const int w = shot_window();
    const Case cases[] = {
        {"maximised", [w] { t::set_window_state(w, WIN_STATE_MAXIMISED); }},
        {"restored", [w] { t::set_window_state(w, WIN_STATE_NORMAL); }},
        {"resized", [w] { t::user_resize(w, 900, 640); }},
        {"uncovered", [w] { t::post_message(MSG_EXPOSE, w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(window_open(pick));
        EXPECT_GT(drawn_pixels(pick), 0) << "the pick window is blank";
        EXPECT_TRUE(tv::pick_window_view().marker_shown);
        // What a drawing of the pick window afresh shows.
        const std::vector<int> shown = t::surface_pixels(pick);
        tv::forget_pick_frame();
        const tv::ShotCursor& k = tv::shot_window.cursor;
        WINDOWPICK(shot_record, trace_parms, TRAXES, k.trace, k.sample, k.position, k.time);
        EXPECT_EQ(t::surface_pixels(pick), shown);
    }
}

// The panels without buttons close by their close box, as the other dialogs
// do: the shot window's key help of the first opening, the main window's key
// help and the drag hint; the windows under them stay as they are.
TEST_F(ShotWindowTest, TheKeyHelpPanelsAndTheDragHintCloseByTheirCloseBox) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(t::dialog_visible(kShotKeyHelpInstance));
    struct Case {
        const char* name;
        int instance;
        std::function<void()> show;
        std::function<bool()> flagged;
    };
    const Case cases[] = {
        {"shot window's key help", kShotKeyHelpInstance, [] {},
         [] { return tv::shot_window.key_help_shown || loop_state.LSHOTHELP; }},
        {"main window's key help", kKeyHelpInstance,
         [] {
             loop_state.LKEYHELPSEEN = false;
             show_key_help_once();
         },
         [] { return loop_state.LKEYHELP; }},
        {"drag hint", kDragHintDialog,
         [] {
             WDialogLoad(kDragHintDialog, kDragHintDialog);
             WDialogShow(-1, -1, 0, DIALOG_MODELESS);
             loop_state.LDRAGHINT = true;
         },
         [] { return loop_state.LDRAGHINT; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_TRUE(t::dialog_visible(c.instance));
        ASSERT_TRUE(c.flagged());
        ASSERT_TRUE(t::press_dialog_close_box(c.instance));
        ASSERT_TRUE(settle());
        EXPECT_FALSE(t::dialog_loaded(c.instance));
        EXPECT_FALSE(c.flagged());
        EXPECT_TRUE(window_open(child_windows.IWINSHOT));
        EXPECT_TRUE(shot_record.LARRAYS);
    }
}

// A key in the shot window or in the pick window takes the drag hint away.
TEST_F(ShotWindowTest, AKeyInTheShotOrPickWindowClosesTheDragHint) {
    TV_SHOT_WINDOW_OPEN();
    key('W');
    int x = 0, y = 0;
    point_of(5.0f, 100.0f, x, y);
    mouse(MSG_MOUSE_MOVE, 0, x, y, 5000);
    ASSERT_TRUE(window_open(child_windows.IWINPICK));
    for (int window : {child_windows.IWINSHOT, child_windows.IWINPICK}) {
        SCOPED_TRACE(window);
        // The hint as the hover over a model vertex shows it.
        WDialogLoad(kDragHintDialog, kDragHintDialog);
        WDialogShow(-1, -1, 0, DIALOG_MODELESS);
        loop_state.LDRAGHINT = true;
        ASSERT_TRUE(serve(MSG_KEY_DOWN, window, 'Q'));
        EXPECT_FALSE(t::dialog_visible(kDragHintDialog));
        EXPECT_FALSE(loop_state.LDRAGHINT);
    }
}

// On a screen of 1024 by 768 the shot window's start width (40 %, 410
// pixels) cut its readouts to "Time (ms):…", "Sample:…" and "First Bre…": it
// opens as wide as its readouts need, so each shows its number. A width the
// user left it at is kept.
TEST_F(ShotWindowTest, AtItsStartOnA1024PixelScreenTheShotWindowShowsItsReadoutsWhole) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Screen {
        Screen() { t::assume_screen_size(1024, 768); }
        ~Screen() { t::assume_screen_size(0, 0); }
    } screen;
    set_screen_window_defaults(1024, 768);
    ASSERT_EQ(GEOM_SHOTWINDOW.W, 410);
    struct Case {
        const char* what;
        int width;  // before the window opens (0: the start width)
        int trace;  // hovered at 1234 samples, with a pick there
        bool whole;
    };
    const Case cases[] = {{"the start width", 0, 7, true}, {"a width the user chose", 420, 8, false}};
    ASSERT_TRUE(make_spread());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.width != 0) GEOM_SHOTWINDOW.W = c.width;
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(shot_window()));
        WindowSelect(shot_window());
        const int opened = WInfoWindow(1);
        if (c.width != 0) {
            EXPECT_EQ(opened, c.width);
        } else {
            EXPECT_GT(opened, 410);
            EXPECT_LE(opened, 1024 - GEOM_SHOTWINDOW.X);
        }
        // A pick on the trace, as the readout shows it, put back before the close.
        const auto j = static_cast<std::size_t>(c.trace - 1);
        const int pick = shot_record.IBPICK[j];
        shot_record.IBPICK[j] = 1234;
        int x = 0, y = 0;
        point_of(static_cast<float>(c.trace), 1234.0f * shot_record.DT + shot_record.DELAY, x, y);
        mouse(MSG_MOUSE_MOVE, 0, x, y, 5000);
        shot_record.IBPICK[j] = pick;
        const std::vector<std::string> whole = t::status_texts(shot_window());
        const std::vector<std::string> shown = t::status_shown(shot_window());
        ASSERT_EQ(whole.size(), 5u);
        ASSERT_EQ(whole[1].rfind("Time (ms):", 0), 0u) << whole[1];
        ASSERT_EQ(whole[3].rfind("First Break:", 0), 0u) << whole[3];
        EXPECT_EQ(shown == whole, c.whole) << shown[1] << " | " << shown[2] << " | " << shown[3];
        // Closed with its width remembered for the next case.
        shot_command(tv::kCmdClose);
        ASSERT_FALSE(window_open(shot_window()));
    }
}

// At the window's start size of 640 by 400 every part of the status bar holds
// its readout whole. At the 40 % of a 1024-pixel screen it starts with on a
// small screen, and narrower, not every readout fits: no part keeps room it
// does not need while another's readout is cut, and a readout that is cut
// shows an ellipsis where it is cut, with its numbers whole or gone (a time of
// 567.27 ms never shows as "6", sample 4538 never as "5").
TEST_F(ShotWindowTest, TheStatusBarGivesItsRoomToTheReadoutsThatNeedIt) {
    TV_SHOT_WINDOW_OPEN();
    shot_record.IBPICK[6] = 1234;
    shot_record.TRACES(1234, 7) = -0.00042f;
    const std::string ellipsis = "\xE2\x80\xA6";
    const auto is_number = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (int width : {640, 410, 300}) {
        for (const auto& [trace, sample] : {std::pair{7, 1234}, std::pair{16, 4538}}) {
            SCOPED_TRACE(std::to_string(width) + " pixels, trace " + std::to_string(trace));
            WindowSelect(shot_window());
            WindowSetPlacement(width, 400, 20, 20, 1);
            ASSERT_TRUE(settle());
            int x = 0, y = 0;
            point_of(static_cast<float>(trace), static_cast<float>(sample) * shot_record.DT + shot_record.DELAY, x, y);
            mouse(MSG_MOUSE_MOVE, 0, x, y, 5000 + sample);
            const std::vector<std::string> whole = t::status_texts(shot_window());
            const std::vector<std::string> shown = t::status_shown(shot_window());
            const std::vector<int> room = t::status_room(shot_window());
            ASSERT_EQ(whole.size(), 5u);
            ASSERT_EQ(whole[1].rfind("Time (ms):", 0), 0u) << whole[1];
            ASSERT_EQ(whole[2].rfind("Sample:", 0), 0u) << whole[2];
            ASSERT_EQ(shown.size(), 5u);
            ASSERT_EQ(room.size(), 5u);
            bool cut = false;
            for (std::size_t i = 0; i < 5; ++i) cut = cut || shown[i] != whole[i];
            EXPECT_EQ(cut, width < 640);
            for (std::size_t i = 0; i < 5; ++i) {
                SCOPED_TRACE("part " + std::to_string(i + 1) + " \"" + shown[i] + "\" of \"" + whole[i] + "\"");
                EXPECT_GE(room[i], 0);  // what it shows it shows whole
                if (shown[i] == whole[i]) {
                    // A few pixels of a text's rounding, no more.
                    if (cut) {
                        EXPECT_LE(room[i], 8);
                    }
                    continue;
                }
                ASSERT_GE(shown[i].size(), ellipsis.size());
                const std::string start = shown[i].substr(0, shown[i].size() - ellipsis.size());
                EXPECT_EQ(shown[i].substr(start.size()), ellipsis);
                EXPECT_EQ(whole[i].rfind(start, 0), 0u);
                if (!start.empty() && start.size() < whole[i].size()) {
                    EXPECT_FALSE(is_number(start.back()) && is_number(whole[i][start.size()]));
                }
            }
        }
    }
}

}  // namespace
