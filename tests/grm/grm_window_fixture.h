#pragma once
// The GRM window after a run on a two-layer spread, for driving its
// dispatch directly: the main window with the GRM menu and toolbar, the
// axis layout of a run, the records the window works on, the section
// dialogs answered by counters (OK unless told otherwise), the program's
// menu states (with the pair window left current when it is open, as a
// shot-record window would be), and the split window of the program.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "grm/autogrm.h"
#include "grm/child_windows.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_view_commands.h"
#include "grm/grm_window.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/velocity_colours.h"
#include "resources/command_ids.h"
#include "shell/menu_states.h"
#include "shell/redisplay.h"
#include "storage/trace_params.h"
#include "tests/grm/interpretation_fixture.h"
#include "tests/grm/main_window_fixture.h"

namespace tv::test {

namespace t = tv::testing;

constexpr std::array<int, 6> kViews = {kCmdGrmTimeDepth,      kCmdGrmDepth,
                                       kCmdGrmElevation,      kCmdGrmTimeDepthComposite,
                                       kCmdGrmDepthComposite, kCmdGrmElevationComposite};

class GrmWindowFixture : public tv::test::WithMainWindow {
protected:
    tv::test::Flat flat;
    explicit GrmWindowFixture(LAYERMODEL earth = tv::test::flat_two_layer()) : flat(1, 0, std::move(earth)) {}
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, traxes;
    TRPARMS trparms;
    tv::GrmRecords records;
    tv::GrmLoopHandlers handlers;
    int section_dialogs = 0, editor_dialogs = 0, menu_state_calls = 0;
    int section_answer = 0;  // the depth-section dialog's status

    void SetUp() override {
        WithMainWindow::SetUp();
        tv::reset_grm_services();
        display_flags.LARCS = display_flags.LEBars = display_flags.LAYERS = false;
        display_flags.LCFill = true;
        display_flags.LSplitWindow = false;
        child_windows.IWINSPLIT = 0;
        // An empty colour range: the composite section sets it afresh.
        VELCOLORMIN = VELCOLORMAX = 0.0f;
        WindowSelect(0);
        WMenu(30009);
        WMenuToolbar(30103);
        flat.section.DX = flat.pf.GEOSPACE;
        flat.section.X1 = flat.pf.XFIRST;
        flat.section.X2 = flat.pf.XLAST;
        AcceptingMonitor quiet;
        ASSERT_EQ(flat.run(quiet), tv::RunEnd::Normal);
        tv::GrmState& st = tv::grm_state();
        tv::layout_grm_axes(flat.pf, flat.results, flat.model, st.PAIRAXES, tdaxes, daxes, eaxes, ttaxes,
                            tvaxes);
        st.GRMDISPLAY = 1;
        st.GRMWINDOW = 0;
        records = tv::GrmRecords(flat.pf, flat.model, flat.results, flat.section, tdaxes, daxes, eaxes, ttaxes,
                                 tvaxes, traxes, trparms);
        tv::GrmServices& sv = tv::grm_services();
        sv.DEPSECTDLG = [this](int& status) {
            ++section_dialogs;
            status = section_answer;
        };
        sv.TIMEDEPTHDLG = [this](DDSECTION&, int& status) {
            ++editor_dialogs;
            status = 0;
        };
        // The menu states as the program computes them, then the pair
        // window left current, as when a shot-record window was current.
        sv.SETMENUSTATESGRM = [this] {
            ++menu_state_calls;
            SETMENUSTATESGRM();
            if (tv::window_open(tv::grm_state().IPAIRWINDOW)) WindowSelect(tv::grm_state().IPAIRWINDOW);
        };
        sv.WINDOWSPLITTER = [] { WINDOWSPLITTER(); };
        sv.CLOSEWINDOWSPLIT = [] { CLOSEWINDOWSPLIT(); };
    }
    void TearDown() override {
        CLOSEWINDOWPAIR();
        if (tv::window_open(child_windows.IWINSPLIT)) CLOSEWINDOWSPLIT();
        display_flags.LSplitWindow = false;
        tv::reset_grm_services();
        tv::reset_grm_state();
        WithMainWindow::TearDown();
    }

    // One message through the GRM window's dispatch; it must not end the loop.
    void send(int type, int win, int value) {
        tv::GrmLoopEnd end{};
        WinMessage m;
        m.win = win;
        m.value1 = value;
        EXPECT_FALSE(tv::grm_dispatch(type, m, records, handlers, end));
    }
    void command(int id, int win = 0) { send(MSG_MENU, win, id); }

    // The view items checked in window 0.
    static std::vector<int> checked_views() {
        std::vector<int> ids;
        for (int id : kViews)
            if (t::menu_item_state(0, id).checked) ids.push_back(id);
        return ids;
    }
    // Whether a command drew into the GRM window.
    bool redraws(int id) {
        t::start_journal(0);
        command(id);
        const bool drawn = !t::journal(0).empty();
        t::stop_journal(0);
        return drawn;
    }
};

}  // namespace tv::test
