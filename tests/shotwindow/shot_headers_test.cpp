// Shot header editing: the walk through the spread, the editors of one shot,
// and the reads behind them, on SEG-2 files written for the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "tests/common/testdata.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/shot_header_dialogs.h"
#include "formats/seg2.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "shot_fixtures.h"
#include "shotwindow/shot_headers.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"

namespace {

namespace t = tv::testing;

constexpr int kTraces = 12;

// What the editor was shown, call by call.
struct Shown {
    int shot_number;
    bool interval_editable;
    // What navigation held when the editor was called, before its answer overwrote it.
    int navigation_in;
    // -1 on the first shot of the spread, 1 on the last, 0 between.
    int position;
    std::vector<int> picks;
};

// Message boxes show CR LF as line breaks.
std::string shown_text(std::string s) {
    for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.replace(at, 2, "\n");
    return s;
}

// Holds a spread of three shots with a SEG-2 file each, and swaps the header editor for a function
// that records what it was shown and replies from the answers list. Tests fill answers, run a walk
// or a command, then compare shown, the stored depths and LSAVED.
class ShotHeaders : public ::testing::Test {
protected:
    PICKFILE picks;
    LAYERMODEL model;
    SHOTREC window_record;
    AXISREC axes;
    TRPARMS tp;
    int shot = 1;
    // Refers to the members above, so it follows them, and a test's later changes to them are what
    // the commands see.
    tv::ShotWindowRecords records{picks, model, window_record, axes, tp, shot};
    std::string dir;
    std::vector<Shown> shown;
    // The editor's answers in order: navigation after OK (0, 1, -1), or 2 for Cancel.
    std::vector<int> answers;
    int redraws = 0;

    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_shot_window();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        dir = tv::test::temp_dir();
        picks.NSHOTS = 3;
        picks.GEOSPACE = 5.0f;
        picks.LSAVED = true;
        picks.SHOTS.resize(3);
        for (int s = 1; s <= 3; ++s) {
            SHOTREC sr = tv::test::shot_record(50, kTraces, 0.5f, [s](int i, int j) {
                return static_cast<float>(s * 100 + j) + 0.001f * i;
            });
            sr.ISHOT = s;
            const std::string name = dir + "/S00" + std::to_string(s) + ".SG2";
            ASSERT_EQ(SEG2OUT(sr, name), 0);
            SHOTTIMES& st = picks.SHOTS[static_cast<std::size_t>(s - 1)];
            int status = 0;
            ALLOCSH(st, kTraces, status);
            ASSERT_EQ(status, 0);
            st.NGEO = kTraces;
            st.SRFILE = name;
            st.SHOTX = 10.0f * s;
            st.SHOTDEPTH = 1.0f;
            st.DELAY = 0.0f;
            for (int g = 1; g <= kTraces; ++g) {
                const auto k = static_cast<std::size_t>(g - 1);
                st.OFFSETS[k] = st.GEOLOC[k] = 5.0f * (g - 1);
                // At 0.5 ms per sample the time of geophone g becomes pick 2 * (10 + g), 22 for
                // the first.
                st.TRTIMES[k] = 10.0f + g;
                // Traces count from 1 in the map; geophone g was recorded on trace g.
                st.MapLoc[k] = g;
            }
        }
        tv::ShotWindowDialogs d;
        d.header_edit = [this](SHOTREC& sr, bool editable, int& navigation, int position, int& status) {
            std::vector<int> p(sr.IBPICK.begin(), sr.IBPICK.begin() + sr.NTRACE);
            shown.push_back({sr.ISHOT, editable, navigation, position, p});
            // An exhausted list means Cancel, so a walk that calls the editor more often than
            // expected ends instead of going on.
            const int a = answers.empty() ? 2 : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            if (a == 2) {
                status = -1;
                return;
            }
            // The depth carries the number of the call, 101 for the first, so a stored depth tells
            // which call it came from.
            sr.SHOTDEPTH = 100.0f + static_cast<float>(shown.size());
            // Marks the record as changed, as an edit by the user would.
            sr.LPICKSAVED = false;
            navigation = a;
            status = 0;
        };
        d.redraw_main_window = [this] { ++redraws; };
        tv::set_shot_window_dialogs(d);
    }
    void TearDown() override {
        // The dialog test's hook refers to that test's local variables, so it must not outlive the
        // test; the header editor likewise holds this fixture.
        tv::set_dialog_idle_hook({});
        tv::set_shot_window_dialogs({});
        WindowClose();
        tv::reset_shot_window();
    }
    float depth(int s) const { return picks.SHOTS[static_cast<std::size_t>(s - 1)].SHOTDEPTH; }
    std::vector<int> positions() const {
        std::vector<int> p;
        for (const Shown& s : shown) p.push_back(s.position);
        return p;
    }
};

TEST_F(ShotHeaders, WalkSendsEachShotLeftAndCancelKeepsThem) {
    answers = {1, 1, 2};
    SHOTREC own;
    // 7 is neither 0 nor -1, so the check proves that HEADERSR wrote status.
    int s = 1, status = 7;
    HEADERSR(picks, own, model, s, axes, tp, true, false, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(positions(), (std::vector<int>{-1, 0, 1}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].interval_editable);
    EXPECT_EQ(shown[0].navigation_in, 1);
    // The spread's picks on their traces: (10 + g) ms at 0.5 ms.
    for (int g = 1; g <= kTraces; ++g) EXPECT_EQ(shown[0].picks[static_cast<std::size_t>(g - 1)], 2 * (10 + g));
    EXPECT_EQ(depth(1), 101.0f);
    EXPECT_EQ(depth(2), 102.0f);
    // Cancel on shot 3 drops only that edit; the first two were stored when Next left them.
    EXPECT_EQ(depth(3), 1.0f);
    EXPECT_FALSE(picks.LSAVED);
}

TEST_F(ShotHeaders, NextOnTheLastAndPreviousOnTheFirstShowTheSameShotAgain) {
    struct Case {
        int start;
        std::vector<int> answers;
        std::vector<int> positions;
        int end;
    };
    // The third case, traced: Previous from 2 shows shot 1 (-1), Next shows 2 (0), Next shows 3
    // (1), OK ends there. In the first two cases the step past the end is ignored and the same
    // shot comes up again.
    const Case cases[] = {{3, {1, 0}, {1, 1}, 3}, {1, {-1, 0}, {-1, -1}, 1}, {2, {-1, 1, 1, 0}, {0, -1, 0, 1}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        shown.clear();
        answers = c.answers;
        SHOTREC own;
        int s = c.start, status = 7;
        HEADERSR(picks, own, model, s, axes, tp, true, false, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s, c.end);
        EXPECT_EQ(positions(), c.positions);
    }
}

TEST_F(ShotHeaders, AMissingFileEndsTheWalkWithItsMessage) {
    std::remove(picks.SHOTS[1].SRFILE.c_str());
    answers = {1};
    t::answer_message_box(1);
    SHOTREC own;
    int s = 1, status = 7;
    HEADERSR(picks, own, model, s, axes, tp, true, false, status);
    EXPECT_EQ(status, -1);
    // Shot 1 was stored on Next, before the read of shot 2 failed, and the failure does not undo
    // it.
    EXPECT_EQ(depth(1), 101.0f);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, shown_text("File \"" + picks.SHOTS[1].SRFILE +
                                                 "\" not found. It may have been deleted or moved.\r\n\r\n"
                                                 "Use File/Find Shot Records to redirect input"));
}

TEST_F(ShotHeaders, CommandLeavesTheShotWindowsRecordAndShotAlone) {
    // The window shows shot 2 with a pick of its own not yet sent.
    int number = -1;
    WindowOpenChild(number, WIN_FLAGS_CHILD, -1, -1, 400, 300, "Shot");
    child_windows.IWINSHOT = number;
    window_record = tv::test::shot_record(50, kTraces, 0.5f);
    window_record.IBPICK[3] = 7;
    window_record.SHOTDEPTH = 55.0f;
    tv::shot_window.traces_loaded = true;
    shot = 2;
    picks.LASSIGNED = true;
    answers = {1, 0};  // Next on shot 1, OK on shot 2
    t::answer_message_box(1);
    // The walk starts at shot 1 although the window shows 2, and it must work on a record of its
    // own.
    tv::shot_headers_command(records);
    EXPECT_EQ(shot, 2);
    EXPECT_EQ(window_record.SHOTDEPTH, 55.0f);
    EXPECT_EQ(window_record.IBPICK[3], 7);
    EXPECT_EQ(window_record.NTRACE, kTraces);
    // One redraw for the whole walk, not one for each stored shot.
    EXPECT_EQ(redraws, 1);
    // The window's pick went into shot 2 before the walk read it back.
    ASSERT_EQ(shown.size(), 2u);
    // From the spread's own time geophone 4 would show 2 * (10 + 4) = 28; the 7 comes from the
    // window's pick.
    EXPECT_EQ(shown[1].picks[3], 7);
    EXPECT_EQ(depth(1), 101.0f);
    EXPECT_EQ(depth(2), 102.0f);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, shown_text(std::string(tv::kReconsiderModel)));
}

TEST_F(ShotHeaders, CommandWithoutATraceFileSaysSo) {
    picks.SHOTS[0].SRFILE.clear();
    t::answer_message_box(1);
    tv::shot_headers_command(records);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, "No File Available for Trace Display");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(picks.LSAVED);
}

TEST_F(ShotHeaders, OneShotOfTheMainWindowIsSentOnlyOnOk) {
    answers = {2};
    tv::point_shot_header_command(records, 3);
    ASSERT_EQ(shown.size(), 1u);
    // The interval is open to editing in the walk but locked here.
    EXPECT_FALSE(shown[0].interval_editable);
    EXPECT_EQ(depth(3), 1.0f);
    EXPECT_TRUE(picks.LSAVED);
    answers = {0};
    tv::point_shot_header_command(records, 3);
    // 102 because this is the second editor call of the test; the cancelled one counted too.
    EXPECT_EQ(depth(3), 102.0f);
    EXPECT_FALSE(picks.LSAVED);
    // The cancelled call did not redraw.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(shot, 1);
}

TEST_F(ShotHeaders, ReadingOneShotMapsGeophonesAndSkipsTracesOutsideTheRecord) {
    SHOTTIMES& st = picks.SHOTS[0];
    st.MapLoc[0] = 2;   // geophone 1 was recorded on trace 2
    st.MapLoc[1] = 99;  // beyond the record: passed over
    st.NGEO = 2;
    st.GEOLOC[0] = 33.0f;
    SHOTREC sr;
    int status = 7;
    OPENSR(picks, sr, model, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sr.IBPICK[1], 22);
    // Trace 2 takes geophone 1's OFFSETS value 0, not its GEOLOC 33 and not the 5 stored in the
    // file.
    EXPECT_EQ(sr.GEOLOC[1], 0.0f);  // the spread's position
    EXPECT_EQ(sr.IBPICK[0], 0);     // no geophone reaches trace 1
    EXPECT_TRUE(sr.LPICKS);

    // Without a map: by position within a tenth of the spacing.
    st.MapLoc[0] = 0;
    st.NGEO = kTraces;
    st.OFFSETS[4] = 20.4f;  // within 0.5 of trace 5 at 20
    st.OFFSETS[5] = 26.0f;  // not within reach of trace 6 at 25
    st.GEOLOC[4] = 20.0f;
    SHOTREC byposition;
    OPENSR(picks, byposition, model, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(byposition.IBPICK[4], 30);
    // Clearing the first map entry turned off the whole map, although the later ones keep their
    // numbers: with the map, geophone 6 would still reach trace 6 and give pick 32.
    EXPECT_EQ(byposition.IBPICK[5], 0);

    // Fewer geophones than traces and no map: the traces past them keep the
    // file's positions.
    st.NGEO = 2;
    // Lies past NGEO, so it must not reach trace 3, which keeps 5 * 2 = 10 from the file.
    st.GEOLOC[2] = 77.0f;
    SHOTREC fewer;
    OPENSR(picks, fewer, model, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(fewer.GEOLOC[2], 10.0f);
    EXPECT_EQ(fewer.GEOLOC[11], 55.0f);
}

// The walk through the program's own editor (dialog 198): Previous greyed
// on the first shot, Next on the last, a typed depth sent on Next, Cancel on
// the last shot keeping the shots left before.
TEST_F(ShotHeaders, WalkThroughTheEditorDialog) {
    // Replaces the scripted editor of SetUp with the real dialog, so the idle hook below plays the
    // user.
    tv::ShotWindowDialogs d;
    d.header_edit = [](SHOTREC& sr, bool editable, int& navigation, int position, int& status) {
        HEADEDITDLG(sr, editable, navigation, position, status);
    };
    tv::set_shot_window_dialogs(d);
    struct Seen {
        int next_state, previous_state;
    };
    struct Step {
        int button;
        const char* depth;
    };
    // 2 is the Cancel button, so 9.5 is typed but not stored.
    const std::vector<Step> steps = {
        {tv::kCmdNextShot, "7.5"}, {tv::kCmdNextShot, "8.5"}, {2, "9.5"}};
    std::vector<Seen> seen;
    // Each time the editor waits for the user: look at it, type, press.
    tv::set_dialog_idle_hook([&](int dialog) {
        ASSERT_EQ(dialog, tv::kShotHeaderWalkDialog);
        // Guards the index into steps, in case the dialog comes up a fourth time.
        ASSERT_LT(seen.size(), steps.size());
        const Step& st = steps[seen.size()];
        // The button states are read before the click, because the click ends this showing of the
        // dialog.
        seen.push_back({t::dialog_field(dialog, tv::kCmdNextShot).state,
                        t::dialog_field(dialog, tv::kCmdPreviousShot).state});
        EXPECT_TRUE(t::type_text(dialog, tv::kShotDepthField, st.depth));
        EXPECT_TRUE(t::click_button(dialog, st.button));
    });
    SHOTREC own;
    int s = 1, status = 7;
    HEADERSR(picks, own, model, s, axes, tp, true, false, status);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(seen.size(), 3u);
    // State 0 is a greyed button.
    EXPECT_NE(seen[0].next_state, 0);
    EXPECT_EQ(seen[0].previous_state, 0);
    EXPECT_NE(seen[1].next_state, 0);
    EXPECT_NE(seen[1].previous_state, 0);
    EXPECT_EQ(seen[2].next_state, 0);
    EXPECT_NE(seen[2].previous_state, 0);
    EXPECT_EQ(depth(1), 7.5f);
    EXPECT_EQ(depth(2), 8.5f);
    EXPECT_EQ(depth(3), 1.0f);
}

}  // namespace
