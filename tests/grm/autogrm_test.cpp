// The GRM window's entry through the harness: the set-up refusals, a whole
// run ending in the window's loop and its close, the review's wait and the
// state the main window gets back.
#include "grm/autogrm.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grm/grm_services.h"
#include "grm/grm_window.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "storage/trace_params.h"
#include "tests/grm/interpretation_fixture.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;

struct Window : tv::test::Flat {
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, traxes;
    TRPARMS trparms;
    using Flat::Flat;
    void run() {
        AUTOGRM(pf, model, results, section, averaged, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms, p);
    }
};

class GrmEntry : public tv::test::WithMainWindow {
protected:
    void SetUp() override {
        WithMainWindow::SetUp();
        tv::reset_grm_services();
        tv::reset_grm_state();
        display_flags.LVLabels = true;
    }
    void TearDown() override {
        tv::reset_grm_services();
        WithMainWindow::TearDown();
    }
};

TEST_F(GrmEntry, SetUpRefusals) {
    struct Case {
        const char* name;
        int nlayers;
        float spacing;
        std::string_view message;
        bool greyed;
    } cases[] = {
        {"no layers", 0, 5.0f, tv::kNoLayersToInterpret, true},
        {"no spacing", 1, 0.0f, tv::kSpacingNotPositive, false},
        {"a grid the spread cannot fill", 1, 1.0e-5f, tv::kSpacingTooSmall, false},
    };
    for (const Case& c : cases) {
        Window w;
        w.pf.NLAYERS = c.nlayers;
        w.pf.GEOSPACE = c.spacing;
        const std::size_t before = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        w.run();
        ASSERT_EQ(t::modal_log().size(), before + 1) << c.name;
        EXPECT_EQ(t::modal_log().back().text, c.message) << c.name;
        EXPECT_EQ(t::window_menu(0), 30009) << c.name;
        EXPECT_EQ(t::window_toolbar(0), 30103) << c.name;
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdGrmDepth).enabled, !c.greyed) << c.name;
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdGrmElevation).enabled, !c.greyed) << c.name;
        EXPECT_TRUE(display_flags.LVLabels) << c.name;
        EXPECT_FALSE(w.results.LTDVALID) << c.name;
    }
}

TEST_F(GrmEntry, RunShowsTheResultsAndClosing) {
    Window w;
    tv::GrmServices& sv = tv::grm_services();
    int dialogs = 0;
    sv.FITDIALOG = [&](GRMPARMS&, const tv::GrmRunStats& s, const std::string&, bool& cancel, bool& revise) {
        ++dialogs;
        EXPECT_EQ(s.va_used, 3);
        cancel = revise = false;
    };
    // Inside the loop: the state after the run, then the no-composite
    // question answered OK.
    bool checked = false;
    sv.PROCEEDDLG = [&](std::string_view q, int& status) {
        EXPECT_EQ(q, tv::kNoCompositeQuestion);
        EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmTimeDepth).checked);
        EXPECT_FALSE(t::menu_item_state(0, tv::kCmdGrmDepth).checked);
        EXPECT_FALSE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
        EXPECT_FALSE(display_flags.LVLabels);
        const tv::GrmState& st = tv::grm_state();
        EXPECT_EQ(st.GRMDISPLAY, 1);
        EXPECT_TRUE(st.LNOCHANGE);
        EXPECT_FALSE(w.section.LPRESENT);
        // The axis layout.
        EXPECT_FLOAT_EQ(w.ttaxes.YORIG, 4.25f);
        EXPECT_FALSE(w.ttaxes.LBOTTOM);
        EXPECT_FLOAT_EQ(w.tvaxes.YORIG, 4.25f);
        EXPECT_FLOAT_EQ(w.tvaxes.XORIG, 1.25f);
        EXPECT_FALSE(w.tvaxes.LBOTTOM);
        for (const AXISREC* a : {&w.tdaxes[0], &w.tdaxes[1], &w.daxes, &w.eaxes}) {
            EXPECT_FLOAT_EQ(a->XORIG, 1.25f);
            EXPECT_FLOAT_EQ(a->YORIG, 1.25f);
            EXPECT_TRUE(a->LBOTTOM && a->LLEFT && a->LRIGHT);
            ASSERT_GT(a->NY, 0);
            EXPECT_NEAR(a->YLEN, 3.0f / static_cast<float>(a->NY), 1.0e-3f);
        }
        EXPECT_FLOAT_EQ(w.daxes.YCLIP2, 3.0f);
        EXPECT_FLOAT_EQ(st.ZOOMSAVE[0].YORIG, w.daxes.YORIG);
        EXPECT_FLOAT_EQ(st.ZOOMSAVE[5].YORIG, w.ttaxes.YORIG);
        checked = true;
        status = 0;
    };
    t::post_message(MSG_CLOSE_REQUEST, 0);
    w.run();
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w.results.LTDVALID);
    EXPECT_EQ(w.results.NVFLAT[0], 8);
    EXPECT_TRUE(w.results.SEGS.empty());
    EXPECT_TRUE(display_flags.LVLabels);
}

TEST_F(GrmEntry, FitCancelLeavesTheEarlierInterpretation) {
    Window w;
    w.results.LTDVALID = true;
    w.section.LPRESENT = true;
    w.pf.LSAVED = true;
    tv::grm_services().FITDIALOG = [](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel,
                                      bool& revise) {
        cancel = true;
        revise = false;
    };
    w.run();
    EXPECT_TRUE(w.results.LTDVALID);
    EXPECT_TRUE(w.section.LPRESENT);
    EXPECT_TRUE(w.pf.LSAVED);
    EXPECT_TRUE(display_flags.LVLabels);
}

TEST_F(GrmEntry, ReviewWaitAndItsTimer) {
    struct Case {
        float plottime;
        bool timer;
    } cases[] = {{1500.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        Window w;
        w.p.LPLOT = true;
        w.p.PLOTTIME = c.plottime;
        tv::reset_grm_state();
        bool timer = false;
        tv::grm_services().FITDIALOG = [&](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel,
                                           bool& revise) {
            timer = t::timer_running(1);
            cancel = true;
            revise = false;
        };
        // End ends the wait of the first graph, and no further graph waits.
        WMessageEnable(MSG_KEY_DOWN, 1);
        t::post_message(MSG_KEY_DOWN, 0, KEY_END);
        w.run();
        EXPECT_EQ(timer, c.timer) << c.plottime;
        int type = 0;
        WinMessage m;
        for (WMessagePeek(type, m); type != MSG_NONE; WMessagePeek(type, m))
            EXPECT_NE(type, MSG_KEY_DOWN) << "the End key was not taken";
        WMessageTimer(0, 1);
    }
}

// A run whose review waits at every graph, its fit statistics cancelled:
// at_wait is called at each wait with its count (1: the first graph) and
// posts what the wait takes next; what is left queued is taken afterwards.
void run_with_review(const std::function<void(int wait)>& at_wait) {
    Window w;
    w.p.LPLOT = true;
    w.p.LWAIT = true;
    w.p.PLOTTIME = 0.0f;
    tv::reset_grm_state();
    tv::grm_services().FITDIALOG = [](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel,
                                      bool& revise) {
        cancel = true;
        revise = false;
    };
    WMessageEnable(MSG_KEY_DOWN, 1);
    int waits = 0;
    t::set_idle_handler([&] { at_wait(++waits); });
    w.run();
    t::set_idle_handler({});
    int type = 0;
    WinMessage m;
    for (WMessagePeek(type, m); type != MSG_NONE; WMessagePeek(type, m)) {
    }
}

// A graph under review is drawn again when the window is sized by the user
// or uncovered while the review waits, and the wait goes on.
TEST_F(GrmEntry, ReviewRedrawsItsGraphOnAResizeOrExpose) {
    enum class How { UserResize, Expose };
    for (How how : {How::UserResize, How::Expose}) {
        SCOPED_TRACE(how == How::UserResize ? "resize" : "expose");
        int waits = 0;
        std::vector<std::string> first, again;
        auto texts = [] {
            std::vector<std::string> v;
            for (const t::DrawPrimitive& p : t::journal(0))
                if (p.kind == "text" || p.kind == "window_text") v.push_back(p.text);
            return v;
        };
        t::start_journal(0);
        run_with_review([&](int wait) {
            waits = wait;
            if (wait == 1) {
                // The first graph waits: what it shows, then the window
                // sized or uncovered.
                first = texts();
                t::start_journal(0);
                if (how == How::UserResize)
                    t::user_resize(0, 700, 520);
                else
                    t::post_message(MSG_EXPOSE, 0);
                return;
            }
            if (wait == 2) again = texts();
            t::post_message(MSG_KEY_DOWN, 0, KEY_END);
        });
        EXPECT_GE(waits, 2) << "the review stopped waiting";
        // The graph's two numbers, the last texts drawn before the wait,
        // drawn once more.
        ASSERT_GE(first.size(), 2u);
        ASSERT_GE(again.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 2),
                  std::vector<std::string>(first.end() - 2, first.end()));
    }
}

// The review's velocity and fit error are written level, one above the
// other, whatever text angle the drawing before them left (the graphs'
// upright captions turned them on top of each other).
TEST_F(GrmEntry, ReviewNumbersAreLevelWhateverTheAngleBefore) {
    std::vector<std::vector<int>> pictures;
    for (float angle : {0.0f, 90.0f}) {
        WGrTextOrientation(0, angle);
        run_with_review([&](int wait) {
            if (wait == 1) pictures.push_back(t::surface_pixels(0));
            t::post_message(MSG_KEY_DOWN, 0, KEY_END);
        });
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the review's numbers follow the text angle left before them";
}

// The review's wait through the window's messages: pointer movement, the
// window system's exposes and resizes and other windows' close requests
// confirm nothing, and the GRM window's close request leaves the review as
// the Close command does.
TEST_F(GrmEntry, ReviewIgnoresThePointerExposesAndOtherWindowsAndLeavesOnTheCloseBox) {
    struct Case {
        const char* name;
        bool section_present;
        bool asked;  // the no-composite question comes before leaving
    } cases[] = {
        {"no section yet: the question, answered OK", false, true},
        {"a section present: leaves at once", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        tv::test::Flat& f = w;
        f.p.LPLOT = true;
        f.p.LWAIT = true;  // each graph waits for the user
        f.p.PLOTTIME = 0.0f;
        f.section.LPRESENT = c.section_present;
        tv::reset_grm_state();

        tv::GrmServices& sv = tv::grm_services();
        int fit_dialogs = 0, questions = 0;
        sv.FITDIALOG = [&](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel, bool& revise) {
            ++fit_dialogs;
            cancel = true;
            revise = false;
        };
        sv.PROCEEDDLG = [&](std::string_view q, int& status) {
            ++questions;
            EXPECT_EQ(q, tv::kNoCompositeQuestion);
            status = 0;
        };
        int other = 0;
        WindowOpenChild(other, WIN_FLAGS_CHILD, 10, 10, 200, 150, "Other");
        ASSERT_GT(other, 0);
        WindowSelect(0);

        // Of each kind that must confirm nothing, as many messages as there
        // are graphs to review (three pairs), then the GRM window's close
        // request. Were any kind taken as a confirmation, the review would
        // end before the close and the fit dialog would follow. (The other
        // window's first expose and resize are queued before them.)
        for (int k = 0; k < 3; ++k) {
            t::post_message(MSG_MOUSE_MOVE, 0, 0, 100 * k, 100 * k);
            t::post_message(MSG_MOUSE_UP, 0, MOUSE_LEFT, 500, 500);
            t::post_message(MSG_CLOSE_REQUEST, other);
            t::post_message(MSG_EXPOSE, 0);
            t::post_message(MSG_RESIZE, 0, 640, 480);
        }
        t::post_message(MSG_CLOSE_REQUEST, 0);
        w.run();

        EXPECT_EQ(fit_dialogs, 0) << "the review was confirmed and the passes went on";
        EXPECT_EQ(questions, c.asked ? 1 : 0);
        // What the window system queued meanwhile (exposes) is not part of
        // the case.
        int type = 0;
        WinMessage m;
        for (WMessagePeek(type, m); type != MSG_NONE; WMessagePeek(type, m)) {
        }
        EXPECT_FALSE(f.results.LTDVALID);
        EXPECT_TRUE(f.results.SEGS.empty());
        EXPECT_TRUE(display_flags.LVLabels);
        if (t::window_open(other)) WindowCloseChild(other);
        WindowSelect(0);
    }
}

}  // namespace

namespace {

TEST_F(GrmEntry, RefreshRunsAgainAndCompositeKeepsTheView) {
    Window w;
    tv::GrmServices& sv = tv::grm_services();
    int dialogs = 0;
    sv.FITDIALOG = [&](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel, bool& revise) {
        ++dialogs;
        cancel = revise = false;
    };
    // The composite section's dialogs: start settings, the editor accepted.
    sv.DEPSECTDLG = [](int& status) { status = 0; };
    sv.TIMEDEPTHDLG = [](DDSECTION&, int& status) { status = 0; };
    sv.PROCEEDDLG = [](std::string_view, int& status) { status = 0; };
    // Refresh, then (in the second loop) Make Composite Section and Close.
    t::post_message(MSG_MENU, 0, tv::kCmdGrmRefresh);
    sv.SETMENUSTATESGRM = [&] {
        if (dialogs != 2) return;
        sv.SETMENUSTATESGRM = nullptr;
        t::post_message(MSG_MENU, 0, tv::kCmdMakeCompositeSection);
        t::post_message(MSG_MENU, 0, 1);
    };
    sv.LOGINDLG = [](std::string_view, int& status) { status = 0; };
    w.run();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(w.section.LPRESENT);
    for (const AXISREC* a : {&w.daxes, &w.eaxes}) {
        EXPECT_FLOAT_EQ(a->YCLIP2, 3.0f);
        ASSERT_GT(a->NY, 0);
        EXPECT_FLOAT_EQ(a->YLEN, 3.0f / static_cast<float>(a->NY));
    }
    // The display mode stayed the per-segment time-depth view: the main
    // window's lower pane is not switched to a composite view.
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 1);
}

// Storage that runs out after the fit statistics: the window says so once
// and leaves with the results of the run before.
TEST_F(GrmEntry, StorageFailureAfterTheFitStatisticsIsReportedOnce) {
    for (int k : {1, 2, 8}) {
        SCOPED_TRACE(k);
        Window w;
        tv::reset_grm_state();
        tv::make_single_shot_arrays(w.results, 1, 1);
        w.results.VELFLAT(1, 1) = 1234.0f;
        w.results.LTDVALID = true;
        w.pf.LSAVED = true;
        std::optional<tv::test::FailAllocation> fail;
        tv::grm_services().FITDIALOG = [&](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel,
                                           bool& revise) {
            cancel = false;
            revise = false;
            fail.emplace(k, 0);
        };
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t before = t::modal_log().size();
        w.run();
        const bool fired = fail && fail->fired();
        fail.reset();
        ASSERT_TRUE(fired);
        std::vector<std::string> messages;
        for (std::size_t i = before; i < t::modal_log().size(); ++i) messages.push_back(t::modal_log()[i].text);
        EXPECT_EQ(messages, std::vector<std::string>{std::string(tv::kCannotAllocateAutoGrm)});
        EXPECT_TRUE(w.results.LTDVALID);
        ASSERT_EQ(w.results.VELFLAT.rows(), 1);
        EXPECT_EQ(w.results.VELFLAT(1, 1), 1234.0f);
        EXPECT_TRUE(w.pf.LSAVED);
        EXPECT_EQ(t::pending_responders(), 0);
    }
}

// Storage that runs out while the window draws the run's results (from the
// split window's opening, the picture's first step, to the menu states after
// it): the window says so once and is set up as after any run, its loop
// serving the close box.
TEST_F(GrmEntry, StorageFailureInThePictureAfterTheRun) {
    display_flags.LSplitWindow = true;
    int reported = 0;
    for (int k = 1;; k += 13) {
        SCOPED_TRACE(k);
        Window w;
        tv::reset_grm_state();
        tv::GrmServices& sv = tv::grm_services();
        std::optional<tv::test::FailAllocation> fail;
        bool fired = false, in_loop = false;
        sv.FITDIALOG = [](GRMPARMS&, const tv::GrmRunStats&, const std::string&, bool& cancel, bool& revise) {
            cancel = revise = false;
        };
        sv.WINDOWSPLITTER = [&] {
            if (!fail && !fired) fail.emplace(k, 1, tv::test::Allocations::outside_qt);
        };
        sv.SETMENUSTATESGRM = [&] {
            if (!fail) return;
            fired = fail->fired();
            fail.reset();
        };
        sv.PROCEEDDLG = [&](std::string_view, int& status) {
            const tv::GrmState& st = tv::grm_state();
            in_loop = st.GRMDISPLAY == 1 && st.LNOCHANGE && st.GRMWINDOW == 0 &&
                      t::menu_item_state(0, tv::kCmdGrmTimeDepth).checked &&
                      !t::menu_item_state(0, tv::kCmdGrmRefresh).enabled;
            status = 0;
        };
        const std::size_t logged = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        t::answer_message_box(MB_RESULT_OK);
        t::post_message(MSG_CLOSE_REQUEST, 0);
        w.run();
        fail.reset();
        t::drop_responders();
        if (!fired) break;
        std::vector<std::string> texts;
        for (std::size_t i = logged; i < t::modal_log().size(); ++i) texts.push_back(t::modal_log()[i].text);
        EXPECT_LE(texts.size(), 1u);
        for (const std::string& text : texts) EXPECT_EQ(text, tv::kCannotAllocateAutoGrm);
        reported += texts.empty() ? 0 : 1;
        EXPECT_TRUE(in_loop);
        EXPECT_TRUE(w.results.LTDVALID);
        EXPECT_TRUE(display_flags.LVLabels);
    }
    EXPECT_GT(reported, 0);
    display_flags.LSplitWindow = false;
}

TEST_F(GrmEntry, StorageFailureOfTheWorkArrays) {
    tv::test::Flat f;
    tv::reset_grm_state();
    tv::test::AcceptingMonitor silent;
    f.results.LTDVALID = true;
    tv::RunEnd end = tv::RunEnd::Normal;
    {
        tv::test::FailAllocation fail(1, 41 * sizeof(float));
        end = f.run(silent);
    }
    EXPECT_EQ(end, tv::RunEnd::NoStorage);
    EXPECT_TRUE(f.results.LTDVALID);
    EXPECT_TRUE(f.results.SEGS.empty());
}

}  // namespace

namespace {

TEST(PanelStacks, OneAndTwoRecords) {
    AXISREC base;
    base.NX = 4;
    base.NY = 6;
    base.YSTART = 10.0f;
    base.YSTEP = 5.0f;
    base.XORIG = 3.0f;
    // One record: every numbering on, the y axis as it was.
    AXISREC one = base;
    INITSEGRECS(&one, 1, 3.0f, 8.0f);
    EXPECT_FLOAT_EQ(one.XLEN, 2.0f);
    EXPECT_FLOAT_EQ(one.YLEN, 0.5f);
    EXPECT_FLOAT_EQ(one.XCLIP2, 8.0f);
    EXPECT_FLOAT_EQ(one.YCLIP2, 3.0f);
    EXPECT_FLOAT_EQ(one.XORIG, 1.25f);
    EXPECT_FLOAT_EQ(one.YORIG, 1.25f);
    EXPECT_TRUE(one.LBOTTOM && one.LLEFT && one.LRIGHT);
    EXPECT_FLOAT_EQ(one.YSTART, 10.0f);
    // Two records: the second runs down from the top edge with its left
    // numbers only; the first keeps the bottom and right numbers.
    AXISREC two[2] = {base, base};
    INITSEGRECS(two, 2, 3.0f, 8.0f);
    EXPECT_FLOAT_EQ(two[1].YSTART, 40.0f);
    EXPECT_FLOAT_EQ(two[1].YSTEP, -5.0f);
    EXPECT_FALSE(two[1].LBOTTOM);
    EXPECT_TRUE(two[1].LLEFT);
    EXPECT_FALSE(two[1].LRIGHT);
    EXPECT_TRUE(two[0].LBOTTOM);
    EXPECT_FALSE(two[0].LLEFT);
    EXPECT_TRUE(two[0].LRIGHT);
    for (const AXISREC& a : two) {
        EXPECT_FLOAT_EQ(a.XORIG, 1.25f);
        EXPECT_FLOAT_EQ(a.YORIG, 1.25f);
    }
}

}  // namespace
