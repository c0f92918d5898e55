// Storage that runs out while the GRM window family draws, after a run on the
// flat two-layer spread: the allocations of a redraw, a view command, the
// split layout and the pair and X-Y windows fail one at a time. None ends the
// program; each shows the storage message at most once, and the results, the
// composite section, the model and the saved flag stay as they were.

#include <string>
#include <vector>

#include "grm/composite_section.h"
#include "grm/grm_commands.h"
#include "grm/interpretation.h"
#include "resources/command_ids.h"
#include "shell/grm_hooks.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "tests/grm/grm_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::Allocations;
using tv::test::FailAllocation;

// What a drawing must leave as it was.
struct Data {
    bool saved = false;
    TDRESULTS results;
    DDSECTION section;
    std::vector<float> faults;
};

bool same_segments(const TDRESULTS& a, const TDRESULTS& b) {
    if (a.NSEGS != b.NSEGS || a.SEGS.size() != b.SEGS.size() || a.LTDVALID != b.LTDVALID) return false;
    for (std::size_t k = 0; k < a.SEGS.size(); ++k) {
        const TDSEGMENT& x = a.SEGS[k];
        const TDSEGMENT& y = b.SEGS[k];
        if (x.XPOS != y.XPOS || x.TDEP != y.TDEP || x.DEP != y.DEP || x.VEL != y.VEL || x.XYSEG != y.XYSEG ||
            x.MASKED != y.MASKED)
            return false;
    }
    return a.VELFLAT == b.VELFLAT && a.POSFIRST == b.POSFIRST && a.POSLAST == b.POSLAST && a.FLATT1 == b.FLATT1 &&
           a.FLATT2 == b.FLATT2 && a.LMASKFLAT == b.LMASKFLAT;
}

bool same_section(const DDSECTION& a, const DDSECTION& b) {
    return a.LPRESENT == b.LPRESENT && a.DDPOS == b.DDPOS && a.DDTD == b.DDTD && a.DDDPTH == b.DDDPTH &&
           a.DDVEL == b.DDVEL;
}

class GrmDrawingStorage : public tv::test::GrmWindowFixture {
protected:
    void SetUp() override {
        GrmWindowFixture::SetUp();
        // The program's own plots of the family's windows, the fixture's
        // dialogs and split window kept.
        tv::GrmServices kept = tv::grm_services();
        tv::install_grm_services();
        tv::GrmServices& sv = tv::grm_services();
        sv.DEPSECTDLG = kept.DEPSECTDLG;
        sv.TIMEDEPTHDLG = kept.TIMEDEPTHDLG;
        sv.SETMENUSTATESGRM = kept.SETMENUSTATESGRM;
        sv.WINDOWSPLITTER = kept.WINDOWSPLITTER;
        sv.CLOSEWINDOWSPLIT = kept.CLOSEWINDOWSPLIT;
        // A composite section to draw.
        command(tv::kCmdGrmDepthComposite);
        ASSERT_TRUE(flat.section.LPRESENT);
        command(tv::kCmdGrmTimeDepth);
        flat.pf.LSAVED = true;
    }

    Data data() const { return Data{flat.pf.LSAVED, flat.results, flat.section, flat.model.FAULTPOS}; }

    bool unchanged(const Data& before) const {
        return flat.pf.LSAVED == before.saved && same_segments(flat.results, before.results) &&
               same_section(flat.section, before.section) && flat.model.FAULTPOS == before.faults;
    }

    // Runs `act` once for every `stride`-th of its allocations, that one
    // failing (a redraw makes about a thousand); `after` checks what the
    // action must still have done. Returns how many failures were reported.
    template <class Act, class After>
    int fail_each_allocation(const std::string& what, Act act, After after, int stride = 17) {
        int reported = 0;
        std::vector<int> faulty;
        for (int k = 1;; k += stride) {
            const Data before = data();
            const std::size_t logged = t::modal_log().size();
            // A second box would be a fault; it is answered, so the test sees it.
            t::answer_message_box(MB_RESULT_OK);
            t::answer_message_box(MB_RESULT_OK);
            bool fired = false;
            {
                FailAllocation fail(k, 1, Allocations::outside_qt);
                act();
                fired = fail.fired();
            }
            t::drop_responders();
            if (!fired) break;
            std::vector<std::string> texts;
            for (std::size_t i = logged; i < t::modal_log().size(); ++i) texts.push_back(t::modal_log()[i].text);
            const bool once = texts.empty() || texts == std::vector<std::string>{std::string(tv::kCannotAllocateAutoGrm)};
            if (!once || !unchanged(before) || !after()) faulty.push_back(k);
            reported += texts.empty() ? 0 : 1;
        }
        EXPECT_TRUE(faulty.empty()) << what << ": " << faulty.size() << " failures mishandled, the first at "
                                    << (faulty.empty() ? 0 : faulty.front());
        return reported;
    }

    static bool always() { return true; }
};

TEST_F(GrmDrawingStorage, RedrawsOfTheGrmWindowInEveryView) {
    for (int id : tv::test::kViews) {
        command(id);
        const int reported = fail_each_allocation(
            "expose in " + std::to_string(id), [&] { send(MSG_EXPOSE, 0, 0); }, always);
        EXPECT_GT(reported, 0) << id;
    }
}

TEST_F(GrmDrawingStorage, AViewCommandThatCannotDrawStillShowsItsView) {
    // From the time-depth view to each other view, and from there back.
    for (int id : tv::test::kViews) {
        const int from = id == tv::kCmdGrmTimeDepth ? tv::kCmdGrmDepth : tv::kCmdGrmTimeDepth;
        const int reported = fail_each_allocation(
            "view " + std::to_string(id),
            [&] {
                command(from);
                command(id);
            },
            [&] {
                return tv::grm_state().GRMDISPLAY == tv::grm_view_mode(id) && checked_views() == std::vector<int>{id};
            });
        EXPECT_GT(reported, 0) << id;
    }
}

TEST_F(GrmDrawingStorage, TheSplitLayout) {
    command(tv::kCmdSplitWindow);
    ASSERT_TRUE(tv::window_open(child_windows.IWINSPLIT));
    for (int window : {child_windows.IWINSPLIT, 0})
        EXPECT_GT(fail_each_allocation(
                      "split " + std::to_string(window), [&] { send(MSG_RESIZE, window, 0); }, always),
                  0);
}

TEST_F(GrmDrawingStorage, ThePairAndXyWindows) {
    tv::GrmState& s = tv::grm_state();
    // A single-shot segment of the surface layer, then the first pair
    // segment with its X-Y analysis.
    ASSERT_FALSE(flat.results.NVFLAT.empty());
    ASSERT_GT(flat.results.NVFLAT[0], 0);
    tv::show_flat_segment(records, 1, 1, true, false);
    ASSERT_TRUE(tv::window_open(s.IPAIRWINDOW));
    EXPECT_GT(fail_each_allocation("single-shot segment", [&] { send(MSG_EXPOSE, s.IPAIRWINDOW, 0); }, always), 0);
    command(tv::kCmdXyAnalysis);
    ASSERT_GT(s.IPAIRSHOWN, 0);
    ASSERT_TRUE(tv::window_open(s.IXYWINDOW));
    EXPECT_GT(fail_each_allocation("pair segment", [&] { send(MSG_EXPOSE, s.IPAIRWINDOW, 0); }, always), 0);
    EXPECT_GT(fail_each_allocation("X-Y window", [&] { send(MSG_EXPOSE, s.IXYWINDOW, 0); }, always), 0);
}

}  // namespace
