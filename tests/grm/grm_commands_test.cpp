// The GRM window's segment, fault, click-mode and Properties commands, sent
// as menu messages of the window they come from through the loop's dispatch.
#include "grm/grm_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/simple_dialogs.h"
#include "grm/child_windows.h"
#include "grm/grm_print.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/pairs.h"
#include "grm/two_point_line.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "shell/grm_hooks.h"
#include "shell/program.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/trace_params.h"
#include "tests/grm/grm_window_setup.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;

// The tests set the picks or the shown segment in the global GRM state, send menu commands through
// grm_dispatch, and read the outcome from the members below, from that state and from the kit's
// logs. The records handed to the dispatch refer to these members, so a test may change them
// directly between commands. SetUp gives three shots, two GRM segments of ten points and three
// single-shot rows of layer 2.
class GrmCommands : public ::testing::Test {
protected:
    // The reset of the globals comes before SVEL and TMPPF1 are filled, as both live in the global
    // state.
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 30009, "Main");
        tv::test::reset_grm_window_globals();
        GEOM_XYDIALOG = WINDOWGEOM{343, 189};
        ASSERT_NO_FATAL_FAILURE(tv::test::three_shot_spread(pf, 2, 5.0f, 50.0f));
        pf.NGEOMAX = 4;
        // The reciprocal time of shots 1 and 3 for layer 2, in both directions; make_segments uses
        // the same shots, layer and time, so an edit can find it.
        pf.RECIP(1, 3, 2) = 100.0f;
        pf.RECIP(3, 1, 2) = 100.0f;
        // A surface-velocity profile of 1000 everywhere.
        pf.NGEOPOS = 21;
        pf.GEOPOS.clear();
        for (int i = 0; i < 21; ++i) pf.GEOPOS.push_back(5.0f * i);
        tv::grm_state().SVEL.assign(21, 1000.0f);
        pf.LSAVED = true;
        ASSERT_EQ(tv::make_pair_file(pf, tv::grm_state().TMPPF1), 0);

        make_segments(2, 10);
        results.LTDVALID = true;
        make_flat_rows(2, 3);
        section.LPRESENT = true;
        for (AXISREC* a : {&tdaxes[0], &tdaxes[1], &daxes, &eaxes, &ttaxes, &tvaxes}) {
            a->NX = 10, a->XLEN = 0.8f, a->XSTEP = 20.0f, a->NY = 4, a->YLEN = 0.5f, a->YSTEP = 10.0f;
            a->KXDEC = a->KYDEC = 1;
            a->XORIG = 1.25f, a->YORIG = 1.25f;
        }
        records = tv::GrmRecords(pf, model, results, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms);
    }
    void TearDown() override {
        // An answer that was queued but never asked for fails the test, so a test queues just the
        // answers its dialogs take.
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }

    // nseg GRM segments of n points: XPOS 1..n, TDEP 10, 20, ..., VEL 2000.
    void make_segments(int nseg, int n) {
        results.NSEGS = nseg;
        // Starts from empty segments, so a second call drops masks, deletions and edits left by an
        // earlier command.
        results.SEGS.assign(static_cast<std::size_t>(nseg), TDSEGMENT{});
        for (TDSEGMENT& seg : results.SEGS) {
            seg.NPTS = n;
            seg.IFWD = 1, seg.IREV = 3, seg.IREFR = 2;
            seg.XYSEG = {30.0f};
            seg.RECIPT = 100.0f;
            seg.NVELS = 1;
            seg.VEL = {2000.0f};
            for (int i = 1; i <= n; ++i) {
                seg.XPOS.push_back(static_cast<float>(i));
                seg.TDEP.push_back(10.0f * i);
                // A depth of -1 stands for not worked out, which lets a test see whether a command
                // filled the depths.
                seg.DEP.push_back(-1.0f);
            }
        }
    }
    // layer and r count from 1. Each row is one line from time 0 at position 0 to time 25 at
    // position 50; the navigation test looks for that end point when a row is shown.
    void make_flat_rows(int layer, int rows) {
        tv::make_single_shot_arrays(results, 2, rows);
        results.NVFLAT[static_cast<std::size_t>(layer - 1)] = rows;
        for (int r = 1; r <= rows; ++r) {
            results.POSFIRST(r, layer) = 0.0f;
            results.POSLAST(r, layer) = 50.0f;
            results.FLATT1(r, layer) = 0.0f;
            results.FLATT2(r, layer) = 25.0f;
            results.POSFLAT(r, layer) = 0.0f;
        }
    }
    // The dispatch gets the command as a menu message, with the window it came from in win, 0
    // being the main window. The loop's end state is ignored.
    void send(int win, int id) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = id;
        tv::GrmLoopEnd end{};
        tv::grm_dispatch(MSG_MENU, msg, records, handlers, end);
    }
    // Sets what a right-click on a point would have left. seg and point count from 1, and a point
    // of 0 means a velocity piece was hit.
    void popup_on_point(int seg, int point) {
        tv::GrmState& s = tv::grm_state();
        s.IPAIRPICK = seg;
        s.IPOINTPICK = point;
    }
    std::vector<float> xpos(int k) const {
        // Reads the first NPTS positions, as NPTS and not the length of XPOS says how many points
        // the segment has.
        const TDSEGMENT& seg = results.SEGS[static_cast<std::size_t>(k - 1)];
        return {seg.XPOS.begin(), seg.XPOS.begin() + seg.NPTS};
    }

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

// The depth of a time-depth over surface velocity 1000 and refractor 2000.
float depth_of(float td) { return td * 0.001f * 1000.0f * 2000.0f / std::sqrt(2000.0f * 2000.0f - 1000.0f * 1000.0f); }

// A deletion that would leave fewer than two points masks the segment and keeps all its points. Of
// ten points, deleting from 2 to the end would leave one, so the segment is masked; from 6 on it
// leaves 1 to 5, the picked point going too. Deleting from the beginning to 9 would leave just 10.
TEST_F(GrmCommands, PointDeletionsKeepTwoPointsOrMask) {
    struct Case {
        int n, point, command;
        std::vector<float> left;  // the positions left
        bool masked;
    } cases[] = {
        {3, 2, tv::kCmdSegmentDeletePoint, {1, 3}, false},
        {2, 1, tv::kCmdSegmentDeletePoint, {1, 2}, true},
        {10, 10, tv::kCmdSegmentDeletePoint, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {10, 6, tv::kCmdDeleteToEnd, {1, 2, 3, 4, 5}, false},
        {10, 2, tv::kCmdDeleteToEnd, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {10, 4, tv::kCmdDeleteFromBeginning, {5, 6, 7, 8, 9, 10}, false},
        {10, 9, tv::kCmdDeleteFromBeginning, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
    };
    for (const Case& c : cases) {
        make_segments(2, c.n);
        section.LPRESENT = true;
        popup_on_point(2, c.point);
        tv::grm_state().IFLATPICK = 1;
        send(0, c.command);
        const std::string what = std::to_string(c.command) + " on point " + std::to_string(c.point) + " of " +
                                 std::to_string(c.n);
        EXPECT_EQ(xpos(2), c.left) << what;
        EXPECT_EQ(results.SEGS[1].MASKED, c.masked) << what;
        EXPECT_EQ(xpos(1).size(), static_cast<std::size_t>(c.n)) << what;  // the other segment untouched
        // Every change of a segment makes the composite section old.
        EXPECT_FALSE(section.LPRESENT) << what;
        const tv::GrmState& s = tv::grm_state();
        EXPECT_EQ(s.IPAIRPICK + s.IFLATPICK + s.ILAYERPICK, 0) << what;
        // The time-depths moved with their positions, the depths follow them.
        const TDSEGMENT& seg = results.SEGS[1];
        for (int i = 0; i < seg.NPTS; ++i) {
            // make_segments set each time-depth to ten times its position, so a deletion that
            // shifted one list without the other breaks this.
            EXPECT_FLOAT_EQ(seg.TDEP[i], 10.0f * seg.XPOS[i]) << what;
            if (!c.masked) {
                // At a time-depth of 10 ms: 0.01 * 1000 * 2000 / 1732.05 = 11.55.
                EXPECT_NEAR(seg.DEP[i], depth_of(seg.TDEP[i]), 1e-3) << what;
            }
        }
    }
}

// With three or more layers the run leaves the depths unset; the edits of a
// segment's time-depths leave them so (the depths of two layers' velocities
// would be wrong for a deeper refractor).
TEST_F(GrmCommands, EditsOfThreeLayersLeaveTheDepthsUnset) {
    // Answers the reciprocal-time question with 90 at once, so no dialog opens.
    tv::grm_services().NUMINDLG = [](std::string_view, float& value, int& status) {
        value = 90.0f;
        status = 0;
    };
    struct Case {
        int layers, command, point;
        bool depths;
    } cases[] = {
        {3, tv::kCmdSegmentDeletePoint, 2, false},  {3, tv::kCmdDeleteToEnd, 6, false},
        {3, tv::kCmdDeleteFromBeginning, 4, false}, {3, tv::kCmdEditReciprocalTime, 1, false},
        {4, tv::kCmdSegmentDeletePoint, 2, false},  {2, tv::kCmdSegmentDeletePoint, 2, true},
        {2, tv::kCmdEditReciprocalTime, 1, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.layers) + " layers, command " + std::to_string(c.command);
        // The layer count of the pick file decides whether depths are worked out; the segments
        // themselves start the same in every case.
        pf.NLAYERS = c.layers;
        make_segments(2, 10);
        popup_on_point(2, c.point);
        send(0, c.command);
        const TDSEGMENT& seg = results.SEGS[1];
        ASSERT_GT(seg.NPTS, 2) << what;
        for (int i = 0; i < seg.NPTS; ++i) {
            if (c.depths)
                EXPECT_NEAR(seg.DEP[i], depth_of(seg.TDEP[i]), 1e-3) << what;
            else
                EXPECT_EQ(seg.DEP[i], -1.0f) << what;
        }
        // The reciprocal edit stored 90 in the pick file, which make_segments does not touch, so
        // the next case gets its 100 back here.
        pf.RECIP(1, 3, 2) = 100.0f;
    }
}

TEST_F(GrmCommands, PointCommandsNeedAPointOfTheSegment) {
    // Opened on a velocity piece (point 0), past the end, or on no segment.
    struct Case {
        int seg, point, command;
    } cases[] = {{1, 0, tv::kCmdSegmentDeletePoint},  {1, 0, tv::kCmdDeleteToEnd},
                 {1, 0, tv::kCmdDeleteFromBeginning}, {1, 11, tv::kCmdSegmentDeletePoint},
                 {0, 3, tv::kCmdDeleteToEnd},         {5, 3, tv::kCmdDeleteFromBeginning}};
    // Refused commands leave points, mask and composite section alone, yet still clear the pick,
    // so a stale pick can't serve a later command.
    for (const Case& c : cases) {
        make_segments(2, 10);
        section.LPRESENT = true;
        popup_on_point(c.seg, c.point);
        send(0, c.command);
        EXPECT_EQ(results.SEGS[0].NPTS, 10) << c.command << " " << c.point;
        EXPECT_FALSE(results.SEGS[0].MASKED) << c.command;
        EXPECT_TRUE(section.LPRESENT) << c.command;
        EXPECT_EQ(tv::grm_state().IPAIRPICK, 0);
    }
}

TEST_F(GrmCommands, PopupEditsComeOnlyFromTheGrmWindowAndItsSplitWindow) {
    WINDOWPAIR();
    const int pair = tv::grm_state().IPAIRWINDOW;
    int split = -1;
    WindowOpenChild(split, 0, 10, 10, 200, 100, "Split");
    // The dispatch knows the split window by this handle, so it has to be stored before a command
    // is sent from there.
    child_windows.IWINSPLIT = split;
    popup_on_point(1, 3);
    send(pair, tv::kCmdSegmentDeletePoint);  // the pair window has no point pop-up
    EXPECT_EQ(results.SEGS[0].NPTS, 10);
    send(split, tv::kCmdSegmentDeletePoint);
    EXPECT_EQ(results.SEGS[0].NPTS, 9);
    // Mask and Unmask of a single-shot row and of a GRM segment.
    tv::GrmState& s = tv::grm_state();
    s.IFLATPICK = 2, s.ILAYERPICK = 2;
    send(0, tv::kCmdMaskSegment);
    EXPECT_TRUE(static_cast<bool>(results.LMASKFLAT(2, 2)));
    EXPECT_FALSE(section.LPRESENT);
    // The command before cleared the picks, so they are set again here.
    s.IFLATPICK = 2, s.ILAYERPICK = 2, s.IPAIRPICK = 2;
    send(0, tv::kCmdUnmaskSegment);
    EXPECT_FALSE(static_cast<bool>(results.LMASKFLAT(2, 2)));
    s.IPAIRPICK = 2;
    send(0, tv::kCmdMaskSegment);
    EXPECT_TRUE(results.SEGS[1].MASKED);
    // A pop-up command without its pick acts on nothing.
    send(0, tv::kCmdUnmaskSegment);
    // The mask command above used up IPAIRPICK, so this unmask finds no segment and the mask
    // stays.
    EXPECT_TRUE(results.SEGS[1].MASKED);
}

// Each time-depth moves by half the drop in reciprocal time: going from 100 to 90 adds (100 - 90)
// / 2 = 5, so 10 becomes 15 and 20 becomes 25.
TEST_F(GrmCommands, EditReciprocalTimeMovesTheTimeDepthsAndMarksTheChange) {
    float shown = 0.0f;
    tv::grm_services().NUMINDLG = [&](std::string_view prompt, float& value, int& status) {
        EXPECT_EQ(prompt, "Enter reciprocal time:");
        shown = value;
        value = 90.0f;
        status = 0;
    };
    tv::GrmState& s = tv::grm_state();
    popup_on_point(1, 0);  // also from a velocity piece
    send(0, tv::kCmdEditReciprocalTime);
    EXPECT_FLOAT_EQ(shown, 100.0f);
    const TDSEGMENT& seg = results.SEGS[0];
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(seg.TDEP[i], 10.0f * (i + 1) + 5.0f);
        EXPECT_NEAR(seg.DEP[i], depth_of(seg.TDEP[i]), 1e-3);
    }
    EXPECT_FLOAT_EQ(pf.RECIP(1, 3, 2), 90.0f);
    // Only the entry for the segment's own order of shots, 1 forward and 3 reverse, takes the new
    // time.
    EXPECT_FLOAT_EQ(pf.RECIP(3, 1, 2), 100.0f);
    EXPECT_FLOAT_EQ(seg.RECIPT, 90.0f);
    // The second segment has the same shots and layer, but its time-depths do not follow the edit.
    EXPECT_EQ(results.SEGS[1].TDEP[0], 10.0f);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_FALSE(section.LPRESENT);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
    EXPECT_EQ(s.IPAIRPICK, 0);

    // Cancelled: nothing changes.
    tv::grm_services().NUMINDLG = [](std::string_view, float& value, int& status) {
        // Writes a value although it reports a cancel, so the checks show that a cancelled value
        // is not used.
        value = 10.0f;
        status = -1;
    };
    pf.LSAVED = true;
    popup_on_point(2, 1);
    send(0, tv::kCmdEditReciprocalTime);
    EXPECT_FLOAT_EQ(results.SEGS[1].TDEP[0], 10.0f);
    EXPECT_FLOAT_EQ(pf.RECIP(1, 3, 2), 90.0f);
    EXPECT_TRUE(pf.LSAVED);
    EXPECT_EQ(s.IPAIRPICK, 0);
}

// Edit Reciprocal Time through its dialog: OK on the value shown, or on a
// value that is no reciprocal time, changes nothing (the latter refused
// with a warning): the time-depths, their depths, the composite section and
// the saved flag stay as they were.
TEST_F(GrmCommands, EditReciprocalTimeChangesNothingUnlessANewTimeIsTyped) {
    // Forwards to the real dialog, so the typed text goes through its field and is read back from
    // there.
    tv::grm_services().NUMINDLG = [](std::string_view prompt, float& value, int& status) {
        NUMINDLG(prompt, value, status);
    };
    // The log of dialogs keeps growing, so the test takes the count before and after a command and
    // compares the difference.
    auto refusals = [] {
        int n = 0;
        for (const t::ModalRequest& r : t::modal_log())
            if (r.kind == t::ModalRequest::Kind::MessageBox && r.text == tv::kReciprocalRefused) ++n;
        return n;
    };
    struct Case {
        const char* typed;  // nullptr: OK on the value shown
        bool refused;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", true}, Case{"-12.5", true}, Case{"2e10", true}}) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        TDSEGMENT& seg = results.SEGS[0];
        // Four decimals, so that rounding on the way through the dialog's text would show in the
        // exact comparisons below.
        pf.RECIP(1, 3, 2) = 100.0123f;
        seg.RECIPT = 100.0123f;
        pf.LSAVED = true;
        section.LPRESENT = true;
        tv::GrmState& s = tv::grm_state();
        s.LNOCHANGE = true;
        const std::vector<float> tdep = seg.TDEP, dep = seg.DEP;
        // Queued before the command is sent, because send does not return until the dialog has
        // been answered.
        t::answer_dialog(tv::kRealQuestionDialog, 1, [&] {
            if (c.typed) {
                EXPECT_TRUE(t::type_text(tv::kRealQuestionDialog, tv::kRealValueField, c.typed));
            }
        });
        // Queued just for the refused values; with nothing to take it, the answer would stay
        // pending and fail TearDown.
        if (c.refused) t::answer_message_box(1);
        popup_on_point(1, 2);
        const int warned = refusals();
        send(0, tv::kCmdEditReciprocalTime);
        EXPECT_EQ(refusals() - warned, c.refused ? 1 : 0);
        EXPECT_EQ(pf.RECIP(1, 3, 2), 100.0123f);
        EXPECT_EQ(seg.RECIPT, 100.0123f);
        EXPECT_EQ(seg.TDEP, tdep);
        EXPECT_EQ(seg.DEP, dep);
        EXPECT_TRUE(section.LPRESENT);
        EXPECT_TRUE(pf.LSAVED);
        EXPECT_TRUE(s.LNOCHANGE);
    }
}

// Room for faults grows in steps of 11: the first eleven fit in 11 places and the twelfth raises
// MAXFAULTS to 22. VELFIT has one entry more than there are faults, so it changes size with each
// insertion.
TEST_F(GrmCommands, NewFaultGrowsTheListAndKeepsItAscending) {
    tv::GrmState& s = tv::grm_state();
    // Out of order and with 20 twice, so insertion at the front, in the middle and beside an equal
    // position all occur.
    const float positions[] = {50, 20, 80, 20, 5, 60, 70, 90, 95, 96, 97, 1};
    for (int i = 0; i < 12; ++i) {
        s.XFAULTPICK = positions[i];
        send(0, tv::kCmdNewFault);
        EXPECT_EQ(model.NFAULTS, i + 1);
        EXPECT_EQ(model.MAXFAULTS, i < 11 ? 11 : 22);
        // Not strictly ascending: the two faults at 20 are both kept.
        for (int k = 1; k < model.NFAULTS; ++k) EXPECT_LE(model.FAULTPOS[k - 1], model.FAULTPOS[k]);
        EXPECT_EQ(s.fits.VELFIT.size(), static_cast<std::size_t>(model.NFAULTS + 1));
    }
    EXPECT_FLOAT_EQ(model.FAULTPOS[0], 1.0f);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);

    // Deleting the last entry moves nothing; deleting down to none leaves a
    // one-entry fit table.
    std::vector<float> before(model.FAULTPOS.begin(), model.FAULTPOS.begin() + 11);
    s.IFAULTPICK = 12;
    send(0, tv::kCmdDeleteFault);
    EXPECT_EQ(model.NFAULTS, 11);
    EXPECT_EQ(std::vector<float>(model.FAULTPOS.begin(), model.FAULTPOS.begin() + 11), before);
    EXPECT_EQ(s.IFAULTPICK, 0);
    s.IFAULTPICK = 0;  // a pop-up opened on no fault
    send(0, tv::kCmdDeleteFault);
    EXPECT_EQ(model.NFAULTS, 11);
    // Removes the first fault each time, so the remaining ones move down on every round until none
    // is left.
    while (model.NFAULTS > 0) {
        s.IFAULTPICK = 1;
        send(0, tv::kCmdDeleteFault);
    }
    EXPECT_EQ(s.fits.VELFIT.size(), 1u);
    // Deleting does not give back room: the capacity of 22 from the twelfth fault stays.
    EXPECT_EQ(model.MAXFAULTS, 22);
}

TEST_F(GrmCommands, NewFaultThatCannotGrowKeepsTheList) {
    tv::GrmState& s = tv::grm_state();
    s.XFAULTPICK = 10.0f;
    {
        t::answer_message_box(MB_RESULT_OK);
        // The failure lasts for this block, so it meets the command's allocation and not those of
        // the checks that follow; fired() proves that the command did run into it.
        tv::test::FailAllocation fail(1, 1);
        send(0, tv::kCmdNewFault);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(model.NFAULTS, 0);
    ASSERT_FALSE(t::modal_log().empty());
    EXPECT_EQ(t::modal_log().back().text, tv::kGrowFaultsFailed);
    EXPECT_TRUE(pf.LSAVED);
}

TEST_F(GrmCommands, NewFaultFromTheXyWindowRedrawsOnlyThatWindow) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    // The journals start after both windows are open, so their first drawing does not count as a
    // redraw.
    t::start_journal(0);
    t::start_journal(s.IXYWINDOW);
    s.XFAULTPICK = 40.0f;
    send(s.IXYWINDOW, tv::kCmdNewFault);
    EXPECT_EQ(model.NFAULTS, 1);
    EXPECT_TRUE(t::journal(0).empty());
    EXPECT_FALSE(t::journal(s.IXYWINDOW).empty());
}

TEST_F(GrmCommands, FaultCommandsRedrawTheWindowTheyCameFrom) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    WINDOWPORTION();
    s.IFLATSHOWN = 1, s.ILAYERSHOWN = 2;
    struct Case {
        int window;
        std::vector<int> drawn, untouched;
    } cases[] = {
        {0, {0}, {s.IPAIRWINDOW, s.IPORTWINDOW}},
        {s.IPAIRWINDOW, {s.IPAIRWINDOW}, {0, s.IPORTWINDOW}},
        {s.IPORTWINDOW, {s.IPORTWINDOW}, {0, s.IPAIRWINDOW}},
    };
    for (const Case& c : cases) {
        for (int w : {0, s.IPAIRWINDOW, s.IPORTWINDOW}) t::start_journal(w);
        s.XFAULTPICK = 10.0f * (c.window + 1);
        send(c.window, tv::kCmdNewFault);
        for (int w : c.drawn) EXPECT_FALSE(t::journal(w).empty()) << "from " << c.window << " in " << w;
        for (int w : c.untouched) EXPECT_TRUE(t::journal(w).empty()) << "from " << c.window << " in " << w;
        // Stopped and started afresh for each case, or the drawing of one case would count in the
        // next.
        for (int w : {0, s.IPAIRWINDOW, s.IPORTWINDOW}) t::stop_journal(w);
    }
    EXPECT_EQ(model.NFAULTS, 3);
}

// IFLATSHOWN and IPAIRSHOWN say which kind is shown: the one that isn't 0 is stepped. With three
// rows and two segments, 3 and 2 are the last numbers, where Next shows a message and stays.
TEST_F(GrmCommands, NavigationStopsAtBothEndsWithItsMessages) {
    tv::GrmState& s = tv::grm_state();
    struct Case {
        int flat, pair, command;
        const char* message;
    } cases[] = {
        {3, 0, tv::kCmdNextSegment, "Last Segment already displayed for layer     2"},
        {1, 0, tv::kCmdPreviousSegment, "First Segment already displayed for layer     2"},
        {0, 2, tv::kCmdNextSegment, "Last Segment already displayed"},
        {0, 1, tv::kCmdPreviousSegment, "First Segment already displayed"},
    };
    for (const Case& c : cases) {
        s.IFLATSHOWN = c.flat, s.ILAYERSHOWN = 2, s.IPAIRSHOWN = c.pair;
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t seen = t::modal_log().size();
        send(0, c.command);
        ASSERT_EQ(t::modal_log().size(), seen + 1);
        EXPECT_EQ(t::modal_log().back().text, c.message);
        EXPECT_EQ(s.IFLATSHOWN, c.flat);
        EXPECT_EQ(s.IPAIRSHOWN, c.pair);
    }
    // Within the range: single-shot rows step in their column, the pair
    // window's title follows the kind.
    s.IFLATSHOWN = 1, s.ILAYERSHOWN = 2, s.IPAIRSHOWN = 0;
    send(0, tv::kCmdNextSegment);
    EXPECT_EQ(s.IFLATSHOWN, 2);
    EXPECT_EQ(s.ILAYERSHOWN, 2);
    EXPECT_EQ(t::window_title(s.IPAIRWINDOW), "Kestrane Limited GRM Surface Velocity");
    // The two-point line follows the shown row; 50 and 25 are the end point that make_flat_rows
    // stored.
    EXPECT_FLOAT_EQ(tv::two_point_line.X2, 50.0f);
    EXPECT_FLOAT_EQ(tv::two_point_line.Y2, 25.0f);
    s.IFLATSHOWN = 0, s.IPAIRSHOWN = 1;
    send(0, tv::kCmdNextSegment);
    EXPECT_EQ(s.IPAIRSHOWN, 2);
    EXPECT_EQ(s.IFLATSHOWN, 0);
    EXPECT_EQ(t::window_title(s.IPAIRWINDOW), tv::kPairWindowTitle);
}

// XYNORM holds half the segment's XYSEG in geophone spacings: 30 / 2 = 15 metres, and 15 / 5 = 3.
// The track bar holds tenths, hence 30. With XYSEG at 10 it is 10 / 2 / 5 = 1.
TEST_F(GrmCommands, XyAnalysisOpensOnTheHalfValueInSpacings) {
    tv::GrmState& s = tv::grm_state();
    s.IFLATSHOWN = 2, s.ILAYERSHOWN = 2;
    send(0, tv::kCmdXyAnalysis);
    EXPECT_EQ(s.IPAIRSHOWN, 1);
    EXPECT_EQ(s.IFLATSHOWN, 0);
    ASSERT_TRUE(tv::window_open(s.IXYWINDOW));
    EXPECT_FLOAT_EQ(s.XYNORM, 3.0f);
    WDialogSelect(tv::kXyDialog);
    int track = 0;
    WDialogGetTrackBar(1216, track);
    EXPECT_EQ(track, 30);
    float metres = 0.0f;
    WDialogGetReal(1302, metres);
    EXPECT_FLOAT_EQ(metres, 15.0f);
    // The X-Y window follows Next.
    results.SEGS[1].XYSEG = {10.0f};
    send(0, tv::kCmdNextSegment);
    EXPECT_FLOAT_EQ(s.XYNORM, 1.0f);
    // Without GRM segments the command does nothing.
    results.NSEGS = 0;
    // A value no segment here would give, so any recalculation would show.
    s.XYNORM = 7.0f;
    send(0, tv::kCmdXyAnalysis);
    EXPECT_FLOAT_EQ(s.XYNORM, 7.0f);
}

// From the pair window the mask command toggles and acts on the segment shown, not on a pick: sent
// twice it masks and unmasks. IFLATSHOWN with ILAYERSHOWN picks out a single-shot row in the same
// way.
TEST_F(GrmCommands, ToggleMaskFromThePairWindowMarksTheChange) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    s.IPAIRSHOWN = 2;
    send(s.IPAIRWINDOW, tv::kCmdMaskSegment);
    EXPECT_TRUE(results.SEGS[1].MASKED);
    send(s.IPAIRWINDOW, tv::kCmdMaskSegment);
    EXPECT_FALSE(results.SEGS[1].MASKED);
    EXPECT_FALSE(section.LPRESENT);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
    s.IPAIRSHOWN = 0, s.IFLATSHOWN = 3, s.ILAYERSHOWN = 2;
    send(s.IPAIRWINDOW, tv::kCmdMaskSegment);
    EXPECT_TRUE(static_cast<bool>(results.LMASKFLAT(3, 2)));
}

// LASSIGNMODE lives in the global state and not in the window, so closing the window keeps it. The
// two menu items are checked in turn, one or the other.
TEST_F(GrmCommands, ClickModeOutlivesThePortionWindow) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPORTION();
    const int portion = s.IPORTWINDOW;
    send(0, tv::kCmdPortionAssignArrivals);
    EXPECT_TRUE(s.LASSIGNMODE);
    EXPECT_TRUE(t::menu_item_state(portion, tv::kCmdPortionAssignArrivals).checked);
    EXPECT_FALSE(t::menu_item_state(portion, tv::kCmdPortionDisplayTraces).checked);
    CLOSEPORTIONWIND();
    EXPECT_TRUE(s.LASSIGNMODE);
    WINDOWPORTION();
    // Takes the handle from the state again, since the reopened window may have another one than
    // portion.
    send(s.IPORTWINDOW, tv::kCmdPortionDisplayTraces);
    EXPECT_FALSE(s.LASSIGNMODE);
    EXPECT_TRUE(t::menu_item_state(s.IPORTWINDOW, tv::kCmdPortionDisplayTraces).checked);
    EXPECT_FALSE(t::menu_item_state(s.IPORTWINDOW, tv::kCmdPortionAssignArrivals).checked);
}

// Addresses are compared, not contents, so the test tells which axes record is passed in which
// place. Displays 1 and 4 put the time-depth axes first, 2 and 5 daxes, 3 and 6 eaxes.
TEST_F(GrmCommands, GrmPropertiesPassesTheShownSectionFirst) {
    tv::GrmState& s = tv::grm_state();
    std::vector<const AXISREC*> got;
    const AXISREC* velocity = nullptr;
    tv::grm_services().VIEWDLGTTTD = [&](PICKFILE&, LAYERMODEL&, DDSECTION&, DDSECTION&, AXISREC& a, AXISREC& b,
                                         AXISREC& c, AXISREC& tv_axes, AXISREC&, AXISREC&, AXISREC&,
                                         std::array<AXISREC, 2>&, TDRESULTS&, int, int& status,
                                         const std::function<void()>&) {
        got = {&a, &b, &c};
        velocity = &tv_axes;
        status = -1;
    };
    struct Case {
        int display;
        std::vector<const AXISREC*> order;
    } cases[] = {
        {1, {&tdaxes[0], &daxes, &eaxes}}, {4, {&tdaxes[0], &daxes, &eaxes}}, {2, {&daxes, &tdaxes[0], &eaxes}},
        {5, {&daxes, &tdaxes[0], &eaxes}}, {3, {&eaxes, &daxes, &tdaxes[0]}}, {6, {&eaxes, &daxes, &tdaxes[0]}},
    };
    for (const Case& c : cases) {
        s.GRMDISPLAY = c.display;
        got.clear();
        t::start_journal(0);
        send(0, tv::kCmdProperties);
        EXPECT_EQ(got, c.order) << "mode " << c.display;
        EXPECT_EQ(velocity, &tvaxes);
        // Redrawn, also when cancelled.
        EXPECT_FALSE(t::journal(0).empty()) << "mode " << c.display;
        t::stop_journal(0);
    }
}

// A change of LVERTICAL or LGEOPOS alters the layout, so the traces are rescaled and drawn; a
// change of gain only draws. A cancel does neither, even when the dialog has changed the values.
TEST_F(GrmCommands, ShotRecordPropertiesRescaleOnlyForALayoutChange) {
    int shot = -1;
    WindowOpenChild(shot, 0, 10, 10, 300, 200, "Shot");
    child_windows.IWINSHOT = shot;
    int rescaled = 0, drawn = 0;
    tv::grm_services().SCALETRACES = [&](const SHOTREC&, AXISREC&, TRPARMS&, bool pick) {
        EXPECT_FALSE(pick);
        ++rescaled;
    };
    tv::grm_services().PLOTTRACES = [&](const SHOTREC&, AXISREC&, TRPARMS&) { ++drawn; };
    struct Case {
        // Plain function pointers, as the lambdas capture nothing; that allows the comparison with
        // cases[3].change below.
        void (*change)(TRPARMS&);
        int status;
        int rescales, draws;
    } cases[] = {
        {[](TRPARMS& p) { p.IGAIN = 3; }, 0, 0, 1},
        {[](TRPARMS& p) { p.LVERTICAL = !p.LVERTICAL; }, 0, 1, 1},
        {[](TRPARMS& p) { p.TRCLIP = 5.0f; }, 0, 0, 1},
        {[](TRPARMS& p) { p.LGEOPOS = true; }, 0, 1, 1},
        {[](TRPARMS& p) { p.LVERTICAL = !p.LVERTICAL; }, -1, 0, 0},
    };
    for (const Case& c : cases) {
        trparms = TRPARMS{};
        // The fourth case sets LGEOPOS to true, which is a change only if it was false before.
        if (c.change == cases[3].change) trparms.LGEOPOS = false;
        tv::grm_services().TRACEPLOTDLG = [&](TRPARMS& p, int& status, float) {
            c.change(p);
            status = c.status;
        };
        rescaled = drawn = 0;
        send(shot, tv::kCmdProperties);
        EXPECT_EQ(rescaled, c.rescales);
        EXPECT_EQ(drawn, c.draws);
    }
    // With traces at their positions a clip change rescales too.
    trparms = TRPARMS{};
    trparms.LGEOPOS = true;
    tv::grm_services().TRACEPLOTDLG = [](TRPARMS& p, int& status, float) {
        p.TRCLIP = 7.0f;
        status = 0;
    };
    rescaled = 0;
    send(shot, tv::kCmdProperties);
    EXPECT_EQ(rescaled, 1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(GrmCommands, PrintOfEveryWindowShowsWhatTheWindowShows) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    // One X-Y curve of three points.
    int status = 0;
    for (PICKFILE* c : {&s.XYVANAL, &s.XYTDEPTH}) {
        ALLOCPF(*c, 1, status);
        c->NSHOTS = 1;
        ALLOCSH(c->SHOTS[0], 3, status);
        c->SHOTS[0].NGEO = 3;
        for (int i = 0; i < 3; ++i) c->SHOTS[0].OFFSETS[i] = 10.0f * i, c->SHOTS[0].TRTIMES[i] = 5.0f + i;
    }
    s.XYAXES = {tdaxes[0], tdaxes[1]};
    // The pair's travel times.
    s.PAIRAXES = ttaxes;
    for (int h = 0; h < 2; ++h) {
        SHOTTIMES& half = s.TMPPF1.SHOTS[static_cast<std::size_t>(h)];
        half.NGEO = 3;
        for (int i = 0; i < 3; ++i) half.OFFSETS[i] = 20.0f * i, half.TRTIMES[i] = 10.0f + 5.0f * i;
    }
    const fs::path pdf = fs::temp_directory_path() / "tarnoval_grm_print.pdf";
    for (int w : {0, s.IPAIRWINDOW, s.IXYWINDOW}) {
        // The log grows with each print, so the test looks for one entry more than before.
        const std::size_t outputs = t::hardcopy_log().size();
        t::answer_hardcopy_options(1, pdf.string());
        t::start_journal(w);
        send(w, tv::kCmdPrint);
        ASSERT_EQ(t::hardcopy_log().size(), outputs + 1) << "window " << w;
        const t::HardcopyOutput& out = t::hardcopy_log().back();
        ASSERT_FALSE(out.pages.empty()) << "window " << w;
        EXPECT_FALSE(out.pages[0].primitives.empty()) << "window " << w;
        // And the window is drawn again.
        EXPECT_FALSE(t::journal(w).empty()) << "window " << w;
        t::stop_journal(w);
        EXPECT_EQ(t::busy_cursor(), 0);
    }
    // Cancelled set-up: nothing is printed.
    const std::size_t outputs = t::hardcopy_log().size();
    t::answer_hardcopy_options(0);
    send(0, tv::kCmdPrint);
    EXPECT_EQ(t::hardcopy_log().size(), outputs);
    fs::remove(pdf);
}

TEST_F(GrmCommands, ExportsOfTheGrmWindow) {
    const fs::path dir = fs::temp_directory_path() / "tarnoval_grm_export";
    fs::create_directories(dir);
    struct Case {
        int command, driver;
        const char* file;
    } cases[] = {{tv::kCmdExportDxf, 8, "grm.dxf"},
                 {tv::kCmdExportCgm, 9, "grm.cgm"},
                 {tv::kCmdExportWmf, 11, "grm.wmf"}};
    for (const Case& c : cases) {
        const std::string file = (dir / c.file).string();
        t::answer_file(file);
        send(0, c.command);
        ASSERT_FALSE(t::hardcopy_log().empty());
        EXPECT_EQ(t::hardcopy_log().back().driver, c.driver);
        EXPECT_GT(fs::file_size(file), 100u) << c.file;
        // The position of the case in cases serves as index into kGrmExportFormats, so both have
        // to list the formats in the same order.
        EXPECT_EQ(t::modal_log().back().title, std::string(tv::kGrmExportFormats[&c - cases].title));
        EXPECT_EQ(t::modal_log().back().name.find_first_not_of(' '), std::string::npos);  // proposed blank
    }
    // The DXF holds a polyline for every segment of the time-depth panel.
    const std::string dxf = file_text((dir / "grm.dxf").string());
    // At least one per segment, as other parts of the picture may be polylines too.
    EXPECT_GE(count_of(dxf, "POLYLINE"), results.NSEGS);
    // Cancelled: nothing written.
    const std::size_t outputs = t::hardcopy_log().size();
    t::answer_cancel();
    send(0, tv::kCmdExportDxf);
    EXPECT_EQ(t::hardcopy_log().size(), outputs);
    // From a child window the exports do nothing.
    WINDOWPAIR();
    send(tv::grm_state().IPAIRWINDOW, tv::kCmdExportDxf);
    EXPECT_EQ(t::hardcopy_log().size(), outputs);
    fs::remove_all(dir);
}

TEST_F(GrmCommands, ExportOntoAReadOnlyFileKeepsIt) {
    const fs::path file = fs::temp_directory_path() / "tarnoval_grm_readonly.dxf";
    { std::ofstream(file) << "old picture"; }
    // The stream above is a temporary that closes at the end of its statement, so the text is
    // written before the file turns read-only.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    t::answer_file(file.string());
    t::answer_message_box(MB_RESULT_OK);  // replace it?
    t::answer_message_box(MB_RESULT_OK);  // the refusal
    send(0, tv::kCmdExportDxf);
    // The refusal is the last message, after the question whether to replace the file; the old
    // text must still be there.
    EXPECT_NE(t::modal_log().back().text.find("Read-Only"), std::string::npos);
    EXPECT_EQ(file_text(file.string()), "old picture");
    // Write permission goes back first, because on Windows a read-only file cannot be removed.
    fs::permissions(file, fs::perms::owner_all);
    fs::remove(file);
}

}  // namespace
