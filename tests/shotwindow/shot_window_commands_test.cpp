// The shot window's editing commands: where they act, what they mark, and
// the second name of the refraction window's close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shot_fixtures.h"
#include "shotwindow/shot_window_commands.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_edits.h"

namespace {

namespace t = tv::testing;

class EditCommands : public ::testing::Test {
protected:
    PICKFILE picks;
    LAYERMODEL model;
    SHOTREC sr = tv::test::shot_record(40, 24, 0.5f, [](int i, int j) { return static_cast<float>(j * 100 + i); });
    AXISREC axes;
    TRPARMS tp;
    int shot = 1;
    tv::ShotWindowRecords records{picks, model, sr, axes, tp, shot};
    tv::RemoveRequest answer{1, 24, 1, 2};
    int answer_status = 0;

    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_shot_window();
        tv::reset_trace_edit_memory();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        int number = -1;
        WindowOpenChild(number, WIN_FLAGS_CHILD, -1, -1, 500, 400, "Shot");
        child_windows.IWINSHOT = number;
        tv::shot_window.traces_loaded = true;
        picks.LASSIGNED = picks.LRECIP = true;
        tv::ShotWindowDialogs d;
        d.remove_range = [this](int& f, int& l, int& n, int& i, int& status) {
            f = answer.first;
            l = answer.last;
            n = answer.number;
            i = answer.increment;
            status = answer_status;
        };
        tv::set_shot_window_dialogs(d);
    }
    void TearDown() override {
        tv::set_shot_window_dialogs({});
        WindowClose();
        tv::reset_shot_window();
        tv::reset_trace_edit_memory();
    }
};

TEST_F(EditCommands, ActOnlyFromTheShotWindowAndMarkTheRecordAndSpread) {
    struct Case {
        int id;
        tv::RemoveRequest request;
        int status;  // the removal dialog's answer
        int traces;
        float first_sample;
        bool marks;  // the record and the spread's estimates are marked changed
    };
    // Flip; every other trace; a reversed range and a cancelled dialog remove
    // nothing and leave the assignments and reciprocal times standing.
    const Case cases[] = {{tv::kCmdFlipShot, {}, 0, 24, 2401.0f, true},
                          {tv::kCmdRemoveTraces, {1, 24, 1, 2}, 0, 12, 201.0f, true},
                          {tv::kCmdRemoveTraces, {10, 5, 1, 1}, 0, 24, 101.0f, false},
                          {tv::kCmdRemoveTraces, {1, 24, 1, 2}, -1, 24, 101.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " status " << c.status << " first " << c.request.first);
        sr = tv::test::shot_record(40, 24, 0.5f, [](int i, int j) { return static_cast<float>(j * 100 + i); });
        picks.LASSIGNED = picks.LRECIP = true;
        answer = c.request;
        answer_status = c.status;
        // From the main window: nothing.
        child_windows.IWINMSG = 0;
        EXPECT_TRUE(tv::record_edit_command(records, c.id));
        EXPECT_EQ(sr.TRACES(1, 1), 101.0f);
        EXPECT_TRUE(sr.LPICKSAVED);
        EXPECT_TRUE(picks.LASSIGNED);
        child_windows.IWINMSG = child_windows.IWINSHOT;
        EXPECT_TRUE(tv::record_edit_command(records, c.id));
        EXPECT_EQ(sr.NTRACE, c.traces);
        EXPECT_EQ(sr.TRACES(1, 1), c.first_sample);
        EXPECT_EQ(sr.LPICKSAVED, !c.marks);
        EXPECT_EQ(picks.LASSIGNED, !c.marks);
        EXPECT_EQ(picks.LRECIP, !c.marks);
    }
    EXPECT_FALSE(tv::record_edit_command(records, tv::kCmdZoom));
    // Without traces the commands do nothing.
    tv::shot_window.traces_loaded = false;
    sr.LPICKSAVED = true;
    EXPECT_TRUE(tv::record_edit_command(records, tv::kCmdFlipShot));
    EXPECT_TRUE(sr.LPICKSAVED);
}

TEST_F(EditCommands, FindShotRecordsAsksForTheShotFirst) {
    picks.NSHOTS = 2;
    picks.SHOTS.resize(2);
    picks.SHOTS[1].SRFILE = "S002.SG2";  // no folder part: no dialog
    std::vector<int> offered;
    tv::ShotWindowDialogs d;
    d.integer_number = [&](std::string_view prompt, int& value, int& status) {
        EXPECT_EQ(prompt, "Enter index of shot to find:");
        offered.push_back(value);
        value = 2;
        status = 0;
    };
    tv::set_shot_window_dialogs(d);
    tv::find_shot_records_command(picks, 2);
    tv::find_shot_records_command(picks, 5);
    EXPECT_EQ(offered, (std::vector<int>{2, 1}));
    EXPECT_FALSE(t::dialog_loaded(224));
}

TEST_F(EditCommands, TheRefractionWindowClosesUnderEitherName) {
    int number = -1;
    WindowOpenChild(number, WIN_FLAGS_CHILD, -1, -1, 300, 200, "Refraction");
    child_windows.IWINREF = number;
    CLOSEREFRACTWIND();
    EXPECT_EQ(child_windows.IWINREF, -1);
    EXPECT_FALSE(t::window_open(number));
}

}  // namespace
