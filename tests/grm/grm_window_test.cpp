// The GRM window's loop, closing paths, X-Y dialog, child windows, status
// line, help and redraw, driven message by message through the kit's
// offscreen harness.
#include "grm/grm_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "grm/child_windows.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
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
#include "tests/dialogs/dialog_script.h"
#include "tests/grm/grm_window_setup.h"
#include "tests/common/numbers.h"

namespace {

namespace t = tv::testing;
using tv::GrmLoopEnd;

constexpr int kConfirm = 182;
constexpr int kPairViewDialog = 195;
constexpr int kOk = 1, kCancel = 2;

class GrmWindow : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 30009, "Main");
        tv::test::reset_grm_window_globals();
        GEOM_XYDIALOG = WINDOWGEOM{343, 189};
        ASSERT_NO_FATAL_FAILURE(tv::test::three_shot_spread(pf, 2, 5.0f, 50.0f));
        pf.LSAVED = true;
        results.NSEGS = 1;
        results.SEGS.resize(1);
        results.SEGS[0].IFWD = 1, results.SEGS[0].IREV = 3, results.SEGS[0].IREFR = 2;
        results.SEGS[0].XYSEG = {5.164f};
        results.XYMAX = {1.0f, 2.0f};
        results.LTDVALID = true;
        for (AXISREC* a : {&tdaxes[0], &tdaxes[1], &daxes, &eaxes, &ttaxes, &tvaxes}) {
            a->NX = 10, a->XLEN = 0.8f, a->XSTEP = 20.0f, a->NY = 4, a->YLEN = 0.5f, a->YSTEP = 10.0f;
            a->KXDEC = a->KYDEC = 1;
            a->XORIG = 1.25f, a->YORIG = 1.25f;
        }
        records = tv::GrmRecords(pf, model, results, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms);
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }

    // One message through the loop's dispatch; true when the loop ends.
    bool send(int type, int win, int value1 = 0) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = value1;
        return tv::grm_dispatch(type, msg, records, handlers, end);
    }
    void open_pair_and_xy() {
        WINDOWPAIR();
        tv::GrmState& s = tv::grm_state();
        WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    }
    // A portion window over shots 1 and 2 of the spread, shot 2 edited.
    void open_portion_with_edit() {
        tv::GrmState& s = tv::grm_state();
        int status = 0;
        ALLOCPF(s.PORTIONPF, 2, status);
        s.PORTIONPF.NSHOTS = 2;
        for (int k = 0; k < 2; ++k) {
            ALLOCSH(s.PORTIONPF.SHOTS[k], 4, status);
            s.PORTIONPF.SHOTS[k].NGEO = 4;
            s.PORTIONPF.SHOTS[k].IORIGSHOT = k + 1;
            s.PORTIONPF.SHOTS[k].LUNCHANGED = k == 0;
            s.PORTIONPF.SHOTS[k].TRTIMES[0] = 77.0f + k;
        }
        WINDOWPORTION();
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
    GrmLoopEnd end = GrmLoopEnd::refresh;
};

TEST(GrmKeys, LettersTurnIntoCommandsByDisplayMode) {
    struct Case {
        int key, display, command;
    } cases[] = {
        {'a', 1, tv::kCmdDrawArcs},
        {'A', 5, tv::kCmdDrawArcs},
        {'b', 3, tv::kCmdErrorBars},
        {'n', 2, tv::kCmdNextSegment},
        {'P', 6, tv::kCmdPreviousSegment},
        {'t', 2, tv::kCmdGrmTimeDepth},
        {'t', 5, tv::kCmdGrmTimeDepthComposite},
        {'T', 1, tv::kCmdGrmTimeDepth},
        {'d', 3, tv::kCmdGrmDepth},
        {'D', 4, tv::kCmdGrmDepthComposite},
        {'e', 1, tv::kCmdGrmElevation},
        {'E', 6, tv::kCmdGrmElevationComposite},
        {'x', 1, 0},
        {'2', 4, 0},
        {KEY_ESCAPE, 1, 0},
        {KEY_END, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tv::grm_key_command(c.key, c.display), c.command) << c.key << " in mode " << c.display;
}

TEST(GrmKeys, CommandTableHoldsEveryCommandOnce) {
    const std::vector<int>& ids = tv::grm_command_table();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), tv::kCmdSaveTraces);
    EXPECT_EQ(ids.back(), tv::kCmdDeleteFault);
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]) << ids[i];
    // The fault pop-up's Cancel is not a command of the table.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), tv::kCmdFaultCancel), 0);
}

TEST_F(GrmWindow, KeyHelpPanelHiddenByTheNextKeyCommandReleaseOrItsCloseBox) {
    for (int type : {MSG_KEY_DOWN, MSG_MENU, MSG_MOUSE_UP, MSG_PUSH_BUTTON}) {
        tv::loop_state.LKEYHELPSEEN = false;
        WINDOWPAIR();  // the first window of the run shows the panel
        ASSERT_TRUE(tv::loop_state.LKEYHELP) << type;
        ASSERT_TRUE(t::dialog_visible(tv::kKeyHelpInstance));
        if (type == MSG_PUSH_BUTTON) {
            // The close box, through the window system, as the loop takes it.
            ASSERT_TRUE(t::press_dialog_close_box(tv::kKeyHelpInstance));
            while (t::pending_messages() > 0) {
                int got = 0;
                WinMessage msg;
                WMessage(got, msg);
                EXPECT_FALSE(tv::grm_dispatch(got, msg, records, handlers, end));
            }
        } else {
            EXPECT_FALSE(send(type, tv::grm_state().IPAIRWINDOW,
                              type == MSG_MENU ? tv::kCmdFaultCancel : 'x'));
        }
        EXPECT_FALSE(tv::loop_state.LKEYHELP) << type;
        EXPECT_FALSE(t::dialog_loaded(tv::kKeyHelpInstance)) << type;
        EXPECT_TRUE(tv::loop_state.LKEYHELPSEEN);
        CLOSEWINDOWPAIR();
    }
    // Once seen, no window shows it again.
    WINDOWPAIR();
    EXPECT_FALSE(tv::loop_state.LKEYHELP);
}

TEST_F(GrmWindow, UnknownCommandOnlyClearsTheMouseWords) {
    tv::GrmState& s = tv::grm_state();
    s.LFAULTDRAG = s.LVELDRAG = s.LZOOMBOX = true;
    s.IDOWNBUTTON = 3;
    s.IPAIRHIT = 4;
    EXPECT_FALSE(send(MSG_MENU, 0, tv::kCmdFaultCancel));
    EXPECT_FALSE(s.LFAULTDRAG || s.LVELDRAG || s.LZOOMBOX);
    EXPECT_EQ(s.IDOWNBUTTON, 0);
    EXPECT_EQ(s.IPAIRHIT, 4);
    EXPECT_TRUE(t::modal_log().empty());
}

TEST_F(GrmWindow, NoCompositeQuestionCancelledKeepsEverythingOpen) {
    for (bool command : {false, true}) {
        open_pair_and_xy();
        tv::GrmState& s = tv::grm_state();
        s.IDOWNBUTTON = 1;
        s.LFAULTDRAG = true;
        t::answer_dialog(kConfirm, kCancel, [] {
            // The field shows the CR LF as one line break.
            std::string asked(tv::kNoCompositeQuestion);
            EXPECT_EQ(asked.size(), 173u);
            asked.erase(asked.find('\r'), 1);
            EXPECT_EQ(t::dialog_field(kConfirm, 1117).text, asked);
        });
        EXPECT_FALSE(command ? send(MSG_MENU, 0, 1) : send(MSG_CLOSE_REQUEST, 0));
        EXPECT_TRUE(tv::window_open(s.IPAIRWINDOW));
        EXPECT_TRUE(tv::window_open(s.IXYWINDOW));
        EXPECT_EQ(s.IDOWNBUTTON, 0);
        // Only the Close command clears the drags.
        EXPECT_EQ(s.LFAULTDRAG, !command);
        EXPECT_EQ(results.NSEGS, 1);
    }
}

TEST_F(GrmWindow, ClosingCopiesPortionEditsBackAndAsksAboutChanges) {
    // The close box and the Close command alike: edited portion shots go into
    // the spread, every child window closes, the change question follows.
    struct Case {
        bool command;
        int change_answer;
        GrmLoopEnd end;
    } cases[] = {
        {false, kOk, GrmLoopEnd::closed},
        {false, kCancel, GrmLoopEnd::recalculate},
        {true, kOk, GrmLoopEnd::closed},
        {true, kCancel, GrmLoopEnd::recalculate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? "Close command" : "close box");
        tv::reset_grm_state();
        results.NSEGS = 1;
        results.SEGS.resize(1);
        pf.SHOTS[1].TRTIMES[0] = 0.0f;
        pf.SHOTS[0].TRTIMES[0] = 0.0f;
        pf.LSAVED = true;
        section.LPRESENT = true;  // no no-composite question
        open_pair_and_xy();
        open_portion_with_edit();
        t::answer_dialog(kConfirm, c.change_answer, [] {
            EXPECT_EQ(t::dialog_field(kConfirm, 1117).text, tv::kChangeQuestion);
            EXPECT_EQ(tv::kChangeQuestion.size(), 130u);
        });
        EXPECT_TRUE(c.command ? send(MSG_MENU, 0, 1) : send(MSG_CLOSE_REQUEST, 0));
        EXPECT_EQ(end, c.end);
        tv::GrmState& s = tv::grm_state();
        EXPECT_FLOAT_EQ(pf.SHOTS[1].TRTIMES[0], 78.0f);  // the edited shot
        EXPECT_FLOAT_EQ(pf.SHOTS[0].TRTIMES[0], 0.0f);   // the unchanged one is not copied
        EXPECT_FALSE(pf.LSAVED);
        EXPECT_FALSE(s.LNOCHANGE);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled, true);
        EXPECT_FALSE(tv::window_open(s.IPAIRWINDOW));
        EXPECT_FALSE(tv::window_open(s.IXYWINDOW));
        EXPECT_FALSE(tv::window_open(s.IPORTWINDOW));
        EXPECT_EQ(s.PORTIONPF.NSHOTS, 0);
        EXPECT_FALSE(t::dialog_loaded(tv::kXyDialog));
        // A normal close releases the segment records; a recalculation leaves
        // them to the run.
        EXPECT_EQ(results.SEGS.empty(), c.end == GrmLoopEnd::closed);
        EXPECT_TRUE(results.LTDVALID);
    }
}

TEST_F(GrmWindow, UnchangedDataClosesWithoutTheChangeQuestion) {
    t::answer_dialog(kConfirm, kOk);  // the no-composite question only
    EXPECT_TRUE(send(MSG_CLOSE_REQUEST, 0));
    EXPECT_EQ(end, GrmLoopEnd::closed);
    EXPECT_TRUE(results.SEGS.empty());
    EXPECT_TRUE(results.XYMAX.empty());
    EXPECT_EQ(t::modal_log().size(), 1u);
}

TEST_F(GrmWindow, ChildWindowCloseBoxesOkAndCancel) {
    tv::GrmState& s = tv::grm_state();
    // The pair window's close box takes the X-Y window with it.
    open_pair_and_xy();
    s.IFLATSHOWN = 3;
    EXPECT_FALSE(send(MSG_CLOSE_REQUEST, s.IPAIRWINDOW));
    EXPECT_FALSE(tv::window_open(s.IPAIRWINDOW));
    EXPECT_FALSE(tv::window_open(s.IXYWINDOW));
    EXPECT_EQ(s.IFLATSHOWN, 0);
    // OK and Cancel of the pair window close only the pair window.
    for (int command : {1, 2}) {
        open_pair_and_xy();
        EXPECT_FALSE(send(MSG_MENU, s.IPAIRWINDOW, command));
        EXPECT_FALSE(tv::window_open(s.IPAIRWINDOW)) << command;
        EXPECT_TRUE(tv::window_open(s.IXYWINDOW)) << command;
        CLOSEWINDOWXY();
    }
    // Cancel of the portion window copies nothing back.
    open_portion_with_edit();
    EXPECT_FALSE(send(MSG_MENU, s.IPORTWINDOW, 2));
    EXPECT_FALSE(tv::window_open(s.IPORTWINDOW));
    EXPECT_FLOAT_EQ(pf.SHOTS[1].TRTIMES[0], 0.0f);
    EXPECT_TRUE(s.LNOCHANGE);
    // OK copies the edited shot back.
    open_portion_with_edit();
    EXPECT_FALSE(send(MSG_MENU, s.IPORTWINDOW, 1));
    EXPECT_FLOAT_EQ(pf.SHOTS[1].TRTIMES[0], 78.0f);
    EXPECT_FALSE(s.LNOCHANGE);
    // Cancel in the GRM window is the pop-up's Cancel.
    s.IPAIRHIT = 2, s.IFLATHIT = 3;
    EXPECT_FALSE(send(MSG_MENU, 0, 2));
    EXPECT_EQ(s.IPAIRHIT + s.IFLATHIT, 0);
}

TEST_F(GrmWindow, XyDialogFieldsAndStore) {
    tv::GrmState& s = tv::grm_state();
    s.IPAIRSHOWN = 1;
    WINDOWPAIR();
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    ASSERT_TRUE(t::dialog_visible(tv::kXyDialog));
    // Typed 20 with a spacing of 5: 4 spacings.
    WDialogSelect(tv::kXyDialog);
    WDialogPutReal(1302, 20.0f);
    EXPECT_FALSE(send(MSG_FIELD_CHANGED, tv::kXyDialog, 1302));
    EXPECT_FLOAT_EQ(s.XYNORM, 4.0f);
    EXPECT_EQ(t::dialog_field(tv::kXyDialog, 1216).value, 40);
    // A track bar at 35 gives 3.5.
    WDialogPutTrackBar(1293, 35);
    EXPECT_FALSE(send(MSG_FIELD_CHANGED, tv::kXyDialog, 1293));
    EXPECT_FLOAT_EQ(s.XYRANGE, 3.5f);
    EXPECT_FLOAT_EQ(tv::test::leading_float(t::dialog_field(tv::kXyDialog, 1303).text), 17.5f);
    // Values above 10 are held at 10.
    WDialogPutReal(1305, 12.0f);
    EXPECT_FALSE(send(MSG_FIELD_CHANGED, tv::kXyDialog, 1305));
    EXPECT_FLOAT_EQ(s.XYSEP, 10.0f);
    // Another dialog's buttons are not the X-Y dialog's.
    EXPECT_FALSE(send(MSG_PUSH_BUTTON, 161, 1));
    EXPECT_TRUE(tv::window_open(s.IXYWINDOW));

    WindowSelect(0);
    WMenuSetState(tv::kCmdGrmRefresh, 1, 0);
    EXPECT_FALSE(send(MSG_PUSH_BUTTON, tv::kXyDialog, 1));
    ASSERT_EQ(pf.XYVALUES.n3(), 2);
    EXPECT_FLOAT_EQ(pf.XYVALUES(1, 3, 2), 20.0f);
    EXPECT_FLOAT_EQ(pf.XYVALUES(3, 1, 2), 20.0f);
    EXPECT_FLOAT_EQ(pf.XYVALUES(1, 3, 1), 0.0f);
    EXPECT_FLOAT_EQ(results.SEGS[0].XYSEG[0], 40.0f);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_FALSE(tv::window_open(s.IXYWINDOW));
    EXPECT_FALSE(t::dialog_loaded(tv::kXyDialog));

    // With no pair shown nothing is stored; the window still closes.
    s.IPAIRSHOWN = 0;
    pf.LSAVED = true;
    s.XYNORM = 1.0f;
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, pf.GEOSPACE);
    EXPECT_FALSE(send(MSG_MENU, s.IXYWINDOW, 1));
    EXPECT_FLOAT_EQ(pf.XYVALUES(1, 3, 2), 20.0f);
    EXPECT_TRUE(pf.LSAVED);
    EXPECT_FALSE(tv::window_open(s.IXYWINDOW));
}

TEST_F(GrmWindow, XyAnalysisOkStoresOnlyAnXyTheUserMoved) {
    // X-Y Analysis from the GRM window opens the pair window and the X-Y
    // window on segment 1 (spacing 5). Focus moves through fields left alone
    // read nothing back from their rounded texts, and OK with the X-Y value
    // unmoved stores nothing and marks nothing, also for a segment X-Y beyond
    // the window's 10 spacings; a typed half X-Y is stored.
    struct Case {
        const char* what;
        float segment_xy;
        const char* typed_half;  // into field 1302; nullptr: only looked
        float stored_xy;         // the segment's X-Y after OK
    } cases[] = {
        {"looked at, 3.75 shown rounded", 7.5f, nullptr, 7.5f},
        {"looked at, beyond 10 spacings", 150.0f, nullptr, 150.0f},
        {"a half X-Y typed", 5.164f, "20", 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::reset_grm_state();
        tv::GrmState& s = tv::grm_state();
        s.TMPPF1.GEOSPACE = pf.GEOSPACE;  // the pair work file of the run
        results.SEGS[0].XYSEG = {c.segment_xy};
        pf.XYVALUES(1, 3, 2) = pf.XYVALUES(3, 1, 2) = 0.5f * c.segment_xy;
        pf.LSAVED = true;
        WindowSelect(0);
        WMenuSetState(tv::kCmdGrmRefresh, 1, 0);
        EXPECT_FALSE(send(MSG_MENU, 0, tv::kCmdXyAnalysis));
        ASSERT_TRUE(t::dialog_visible(tv::kXyDialog));
        ASSERT_EQ(s.IPAIRSHOWN, 1);
        const float shown = s.XYNORM;
        if (c.segment_xy == 7.5f) {
            EXPECT_EQ(tv::test::trimmed(t::dialog_field(tv::kXyDialog, 1302).text), "3.8");
        }
        // The focus passes through every field and track bar.
        for (int field : {1302, 1301, 1303, 1304, 1305, 1216, 1293, 1294})
            EXPECT_FALSE(send(MSG_FIELD_CHANGED, tv::kXyDialog, field)) << field;
        EXPECT_EQ(s.XYNORM, shown);
        EXPECT_EQ(s.XYRANGE, 3.0f);
        if (c.typed_half) {
            WDialogSelect(tv::kXyDialog);
            WDialogPutString(1302, c.typed_half);
            EXPECT_FALSE(send(MSG_FIELD_CHANGED, tv::kXyDialog, 1302));
        }
        EXPECT_FALSE(send(MSG_PUSH_BUTTON, tv::kXyDialog, kOk));
        EXPECT_FALSE(tv::window_open(s.IXYWINDOW));
        EXPECT_FLOAT_EQ(results.SEGS[0].XYSEG[0], c.stored_xy);
        EXPECT_FLOAT_EQ(pf.XYVALUES(1, 3, 2), 0.5f * c.stored_xy);
        EXPECT_FLOAT_EQ(pf.XYVALUES(3, 1, 2), 0.5f * c.stored_xy);
        const bool stored = c.typed_half != nullptr;
        EXPECT_EQ(pf.LSAVED, !stored);
        EXPECT_EQ(s.LNOCHANGE, !stored);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled, stored);
        CLOSEWINDOWPAIR();
    }
}

TEST_F(GrmWindow, XyWindowClampsAndRoundsItsValues) {
    struct Case {
        float xy, range, sep;
        float xy_out, range_out, sep_out;
        int xy_bar, range_bar;
    } cases[] = {
        {0.25f, 12.5f, 3.0f, 0.25f, 10.0f, 3.0f, 3, 100},
        {-1.0f, 0.05f, -2.0f, 0.0f, 0.05f, 0.0f, 0, 1},
        {10.5f, 3.0f, 11.0f, 10.0f, 3.0f, 10.0f, 100, 30},
    };
    for (const Case& c : cases) {
        float xy = c.xy, range = c.range, sep = c.sep;
        WINDOWXY(xy, range, sep, 5.0f);
        EXPECT_FLOAT_EQ(xy, c.xy_out);
        EXPECT_FLOAT_EQ(range, c.range_out);
        EXPECT_FLOAT_EQ(sep, c.sep_out);
        EXPECT_EQ(t::dialog_field(tv::kXyDialog, 1216).value, c.xy_bar) << c.xy;
        EXPECT_EQ(t::dialog_field(tv::kXyDialog, 1293).value, c.range_bar) << c.range;
    }
    const int w = tv::grm_state().IXYWINDOW;
    EXPECT_EQ(t::window_title(w), std::string(tv::kXyWindowTitle));
    EXPECT_EQ(t::window_menu(w), 30023);
    EXPECT_EQ(t::window_toolbar(w), 30110);
    CLOSEWINDOWXY();
    EXPECT_FALSE(t::dialog_loaded(tv::kXyDialog));
}

TEST_F(GrmWindow, ChildWindowsKeepTheirNormalGeometry) {
    tv::GrmState& s = tv::grm_state();
    // A minimised state opens as normal.
    GEOM_PORTWINDOW = {40, 50, 320, 240, 0};
    WINDOWPORTION();
    EXPECT_EQ(WInfoWindow(9), WIN_STATE_NORMAL);
    EXPECT_EQ(t::window_title(s.IPORTWINDOW), std::string(tv::kPortionWindowTitle));
    EXPECT_EQ(t::window_menu(s.IPORTWINDOW), 30012);
    EXPECT_EQ(t::window_toolbar(s.IPORTWINDOW), 30105);
    CLOSEPORTIONWIND();
    EXPECT_EQ(GEOM_PORTWINDOW.State, 1);
    EXPECT_EQ(GEOM_PORTWINDOW.W, 320);
    // Closed while maximised: the normal size stays for the next opening.
    GEOM_PAIRWINDOW = {30, 40, 350, 260, 1};
    WINDOWPAIR();
    EXPECT_EQ(t::window_title(s.IPAIRWINDOW), std::string(tv::kPairWindowTitle));
    t::set_window_state(s.IPAIRWINDOW, WIN_STATE_MAXIMISED);
    CLOSEWINDOWPAIR();
    EXPECT_EQ(s.IPAIRWINDOW, -1);
    EXPECT_EQ(GEOM_PAIRWINDOW.State, 2);
    EXPECT_EQ(GEOM_PAIRWINDOW.W, 350);
    EXPECT_EQ(GEOM_PAIRWINDOW.H, 260);
}

TEST_F(GrmWindow, PairStatusTexts) {
    WINDOWXY(tv::grm_state().XYNORM, tv::grm_state().XYRANGE, tv::grm_state().XYSEP, 5.0f);
    WINDOWPAIR();
    const int w = tv::grm_state().IPAIRWINDOW;
    const int xyw = tv::grm_state().IXYWINDOW;
    PAIRSTATUS(12, 2, true, false, true, 2.582f, 41.25f);
    std::vector<std::string> parts = t::status_texts(w);
    ASSERT_GE(parts.size(), 5u);
    EXPECT_EQ(parts[0], " Segment:    12");
    EXPECT_EQ(parts[1], " Layer:     2");
    EXPECT_EQ(parts[2], " XY:     2.6");
    EXPECT_EQ(parts[3], " RECIP:    41.3");  // the tie rounded away from zero, as every number shown
    EXPECT_EQ(parts[4], "Click on curve to display original shot data");
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdNextSegment).enabled);
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdPreviousSegment).enabled);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdMaskSegment).checked);
    EXPECT_TRUE(t::menu_item_state(w, tv::kCmdXyAnalysis).enabled);
    EXPECT_TRUE(t::menu_item_state(xyw, tv::kCmdNextSegment).enabled);
    EXPECT_FALSE(t::menu_item_state(xyw, tv::kCmdPreviousSegment).enabled);

    PAIRSTATUS(3, 1, false, true, false, -1.0f, -1.0f);
    parts = t::status_texts(w);
    EXPECT_EQ(parts[2], "");
    EXPECT_EQ(parts[3], "");
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdXyAnalysis).enabled);
    EXPECT_FALSE(t::menu_item_state(w, tv::kCmdMaskSegment).checked);
    EXPECT_FALSE(t::menu_item_state(xyw, tv::kCmdNextSegment).enabled);
}

TEST_F(GrmWindow, HelpOpensTheProgramsHelpFileOrSaysItIsMissing) {
    std::string program;
    IOsArgument(0, program);
    const std::string file = program + ".html";
    std::remove(file.c_str());
    t::answer_message_box(MB_RESULT_OK);
    EXPECT_FALSE(send(MSG_MENU, 0, tv::kCmdHelpContents));
    ASSERT_FALSE(t::modal_log().empty());
    EXPECT_EQ(t::modal_log().back().text, std::string(tv::kHelpNotFound) + " " + file);
    EXPECT_FALSE(t::help_viewer_open());

    // With the file there, a failure of an earlier kit call (whose error
    // nobody read) is not taken for the help file's.
    { std::ofstream(file) << "<html><body>Help</body></html>\n"; }
    IOsDeleteFile(file + ".missing");
    const std::size_t requests = t::modal_log().size();
    t::answer_message_box(MB_RESULT_OK);
    EXPECT_FALSE(send(MSG_MENU, tv::grm_state().IPAIRWINDOW, tv::kCmdHelpContents));
    EXPECT_EQ(t::modal_log().size(), requests) << "a message box came up";
    t::drop_responders();
    EXPECT_TRUE(t::help_viewer_open());
    EXPECT_EQ(t::help_viewer_file(), file);
    std::remove(file.c_str());
}

TEST_F(GrmWindow, RedrawLayoutsOfTheVelocityAndSectionPanels) {
    struct Case {
        bool split;
        int panel;
        float height, velocity_y;
        AXISREC* lower;
    } cases[] = {
        {false, 1, 3.0f, 4.25f, &tdaxes[0]},
        {false, 5, 3.0f, 4.25f, &daxes},
        {true, 3, 6.0f, 1.25f, &eaxes},
        {true, 4, 6.0f, 1.25f, &tdaxes[0]},
    };
    for (const Case& c : cases) {
        display_flags.LSplitWindow = c.split;
        tvaxes.NY = 6;
        c.lower->NY = 5;
        REFRESHGRM(c.panel, pf, results, section, model, tvaxes, tdaxes, daxes, eaxes, false);
        EXPECT_FLOAT_EQ(tvaxes.YLEN, c.height / 6.0f) << c.panel;
        EXPECT_FLOAT_EQ(tvaxes.YORIG, c.velocity_y) << c.panel;
        EXPECT_EQ(tvaxes.LBOTTOM, c.split) << c.panel;
        EXPECT_FLOAT_EQ(c.lower->YLEN, c.height / 5.0f) << c.panel;
        EXPECT_EQ(WInfoWindow(10), 0) << c.panel;
        EXPECT_EQ(tv::window_open(child_windows.IWINSPLIT), c.split) << c.panel;
    }
}

}  // namespace

namespace {

TEST_F(GrmWindow, ExposeAndResizeRedrawTheirOwnWindow) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    WINDOWPORTION();
    const int pair = s.IPAIRWINDOW, portion = s.IPORTWINDOW;
    s.PAIRAXES.NX = 10, s.PAIRAXES.XLEN = 0.8f, s.PAIRAXES.XSTEP = 10.0f;
    s.PAIRAXES.NY = 4, s.PAIRAXES.YLEN = 0.5f, s.PAIRAXES.YSTEP = 10.0f;
    auto drawn = [](int window) {
        int n = 0;
        for (const auto& p : t::journal(window)) n += p.kind != "window_text";
        return n;
    };
    for (int w : {0, pair, portion}) t::start_journal(w);
    EXPECT_FALSE(send(MSG_EXPOSE, pair));
    EXPECT_GT(drawn(pair), 0);
    EXPECT_EQ(drawn(0), 0);
    EXPECT_EQ(drawn(portion), 0);
    // After every expose the window's status bar has six equal parts; the
    // portion window takes the main window's five first.
    EXPECT_EQ(t::status_widths(pair), (std::vector<int>{1500, 1500, 1500, 1500, 1500, 1500}));
    s.IDOWNBUTTON = 1;
    s.LZOOMBOX = true;
    EXPECT_FALSE(send(MSG_RESIZE, 0));
    EXPECT_GT(drawn(0), 0);
    EXPECT_EQ(s.IDOWNBUTTON, 0);
    EXPECT_FALSE(s.LZOOMBOX);
    EXPECT_EQ(WInfoWindow(10), 0);
}

TEST_F(GrmWindow, PropertiesFromThePairWindowOpensItsViewPropertiesAndRedraws) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();
    int calls = 0;
    tv::grm_services().VIEWDLGPAIR = [&](AXISREC& td, AXISREC& tt, const std::function<void()>& redraw,
                                         int& status) {
        ++calls;
        // The pair window's own axes: its travel-time graph and the
        // analysis' time-depth panel.
        EXPECT_EQ(&td, &s.ANALAXES[1]);
        EXPECT_EQ(&tt, &s.PAIRAXES);
        EXPECT_TRUE(static_cast<bool>(redraw));
        status = 0;
    };
    t::start_journal(s.IPAIRWINDOW);
    EXPECT_FALSE(send(MSG_MENU, s.IPAIRWINDOW, tv::kCmdProperties));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t::journal(s.IPAIRWINDOW).empty());
    // From the GRM window the command opens the sections' View Properties,
    // not this dialog.
    int section_calls = 0;
    tv::grm_services().VIEWDLGTTTD = [&](PICKFILE&, LAYERMODEL&, DDSECTION&, DDSECTION&, AXISREC&, AXISREC&,
                                         AXISREC&, AXISREC&, AXISREC&, AXISREC&, AXISREC&,
                                         std::array<AXISREC, 2>&, TDRESULTS&, int, int& status,
                                         const std::function<void()>&) {
        ++section_calls;
        status = -1;
    };
    EXPECT_FALSE(send(MSG_MENU, 0, tv::kCmdProperties));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(section_calls, 1);
}

// The pair window's View Properties opens on the first try after another
// kit call failed: the dialog's load is checked by its own error alone.
TEST_F(GrmWindow, PairViewPropertiesOpensAfterAnotherKitCallFailed) {
    tv::GrmState& s = tv::grm_state();
    WINDOWPAIR();  // the program's View Properties of the pair window is installed
    const AXISREC kept = s.PAIRAXES;
    {
        tv::test::DialogScript script;
        script.then(kPairViewDialog, [] {
            EXPECT_TRUE(t::dialog_visible(kPairViewDialog));
            EXPECT_TRUE(t::click_button(kPairViewDialog, kCancel));
        });
        IOsDeleteFile((std::filesystem::temp_directory_path() / "tarnoval no such file").string());
        EXPECT_FALSE(send(MSG_MENU, s.IPAIRWINDOW, tv::kCmdProperties));
    }
    EXPECT_FALSE(t::dialog_loaded(kPairViewDialog));
    EXPECT_EQ(s.PAIRAXES.NX, kept.NX);
}

}  // namespace

namespace {

// A hardcopy with the split window on holds only the panel of the window the
// message came from; the other panel is not drawn anywhere.
TEST_F(GrmWindow, SplitHardcopyDrawsOnlyThePanelOfItsWindow) {
    display_flags.LSplitWindow = true;
    REFRESHGRM(1, pf, results, section, model, tvaxes, tdaxes, daxes, eaxes, false);
    const int split = child_windows.IWINSPLIT;
    ASSERT_TRUE(tv::window_open(split));
    auto lines = [](const std::vector<t::DrawPrimitive>& v) {
        int n = 0;
        for (const auto& p : v) n += p.kind == "line";
        return n;
    };
    const std::string file = (std::filesystem::temp_directory_path() / "tarnoval_grm_split.dxf").string();
    struct Case {
        int from;           // the window of the message
        bool upper_on_page; // the velocity panel is the one printed
    } cases[] = {{-1, true}, {0, false}};
    for (const Case& c : cases) {
        const int from = c.from < 0 ? split : c.from;
        child_windows.IWINMSG = from;
        WindowSelect(from);
        IGrHardCopySelect(1, HARDCOPY_DXF);
        ASSERT_EQ(IGrHardCopy(file), 0);
        for (int w : {0, split}) t::start_journal(w);
        REFRESHGRM(1, pf, results, section, model, tvaxes, tdaxes, daxes, eaxes, true);
        ASSERT_EQ(IGrHardCopy("S"), 0);
        IGrInit(" ");
        ASSERT_FALSE(t::hardcopy_log().empty());
        const auto& pages = t::hardcopy_log().back().pages;
        ASSERT_EQ(pages.size(), 1u) << c.from;
        EXPECT_GT(lines(pages[0].primitives), 0) << c.from;
        // Nothing of the other panel reaches its window.
        EXPECT_EQ(lines(t::journal(c.upper_on_page ? 0 : split)), 0) << c.from;
        // Both panels' axes are laid out either way.
        EXPECT_FLOAT_EQ(tvaxes.YLEN, 6.0f / tvaxes.NY);
        EXPECT_FLOAT_EQ(tdaxes[0].YLEN, 6.0f / tdaxes[0].NY);
    }
    std::remove(file.c_str());
}

}  // namespace

namespace {

// The portion window's OK with its shot-record window open: the record's
// picks go into their portion shot first, and that shot into the spread; the
// record is released and no window of the two is left.
TEST_F(GrmWindow, PortionOkTakesTheShotRecordWindowsPicksIntoTheSpread) {
    tv::GrmState& s = tv::grm_state();
    open_portion_with_edit();
    s.PORTIONPF.SHOTS[0].LUNCHANGED = true;
    s.PORTIONPF.SHOTS[1].LUNCHANGED = true;  // nothing edited in the portion itself
    SHOTREC& sr = s.GRMSHOTREC;
    sr.NTRACE = 2, sr.NSAMP = 10, sr.DT = 2.0f, sr.DELAY = 1.0f;
    int status = 0;
    ALLOCSR(sr, status);
    ASSERT_EQ(status, 0);
    sr.GEOLOC = {10.0f, 20.0f};
    sr.IBPICK = {0, 4};
    s.ISHOTCUR = 1;
    int shot_window = -1;
    WindowOpenChild(shot_window, WIN_FLAGS_CHILD, -1, -1, 300, 200, "Shot");
    child_windows.IWINSHOT = shot_window;
    int closed = 0;
    tv::grm_services().CLOSESHOTWIND = [&] {
        ++closed;
        WindowCloseChild(child_windows.IWINSHOT);
        child_windows.IWINSHOT = -1;
    };
    EXPECT_FALSE(send(MSG_MENU, s.IPORTWINDOW, 1));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(tv::window_open(s.IPORTWINDOW));
    EXPECT_EQ(s.ISHOTCUR, 0);
    EXPECT_FALSE(s.GRMSHOTREC.LARRAYS);
    // Shot 1 of the portion came from shot 1 of the spread: its one pick.
    EXPECT_EQ(pf.SHOTS[0].NGEO, 1);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].OFFSETS[0], 20.0f);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].TRTIMES[0], 9.0f);
    EXPECT_FALSE(s.LNOCHANGE);
    EXPECT_FALSE(pf.LSAVED);
}

}  // namespace
