// The View menu of the GRM window through the window's dispatch, after a run
// on the flat spread: the six views (a composite view making the composite
// section once), the keys T, D and E from the GRM and pair windows, the
// toggles with their redraws, the pans, the split window and the velocity
// colour autoscale.
#include "grm/grm_view_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "library/velocity_colours.h"
#include "resources/command_ids.h"
#include "tests/grm/grm_window_fixture.h"

namespace {

namespace t = tv::testing;
using tv::test::kViews;

class GrmViewCommands : public tv::test::GrmWindowFixture {};

TEST_F(GrmViewCommands, EachViewChecksItsItemAndRedraws) {
    for (int id : kViews) {
        EXPECT_TRUE(redraws(id)) << id;
        EXPECT_EQ(tv::grm_state().GRMDISPLAY, tv::grm_view_mode(id)) << id;
        EXPECT_EQ(checked_views(), std::vector<int>{id}) << id;
        EXPECT_EQ(WInfoWindow(10), 0) << id;
    }
    // The composite section was made once, by the first composite view.
    EXPECT_EQ(section_dialogs, 1);
    EXPECT_EQ(editor_dialogs, 1);
}

TEST_F(GrmViewCommands, DepthCompositeMakesTheSectionOnlyWhenThereIsNone) {
    ASSERT_FALSE(flat.section.LPRESENT);
    command(tv::kCmdGrmDepthComposite);
    EXPECT_EQ(section_dialogs, 1);
    EXPECT_EQ(editor_dialogs, 1);
    ASSERT_TRUE(flat.section.LPRESENT);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 5);
    // The depth and elevation axes fit the composite section, 3.0 high.
    for (const AXISREC* a : {&daxes, &eaxes}) {
        ASSERT_GT(a->NY, 0);
        EXPECT_NEAR(a->YLEN * static_cast<float>(a->NY), 3.0f, 1.0e-4f);
    }
    // The depths of the flat earth (10 m) lie inside the depth axis.
    const float top = daxes.YSTART, bottom = daxes.YSTART + daxes.YSTEP * static_cast<float>(daxes.NY);
    EXPECT_LE(std::min(top, bottom), 10.0f);
    EXPECT_GE(std::max(top, bottom), 10.0f);

    command(tv::kCmdGrmDepthComposite);
    command(tv::kCmdGrmElevationComposite);
    EXPECT_EQ(section_dialogs, 1);
    EXPECT_EQ(editor_dialogs, 1);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 6);
}

// A composite view whose section is not made (its dialog cancelled) keeps
// the view shown, checked and drawn again, not an empty window.
TEST_F(GrmViewCommands, CancelledSectionKeepsTheViewShown) {
    auto lines = [] {
        int n = 0;
        for (const t::DrawPrimitive& p : t::journal(0)) n += p.kind == "line";
        return n;
    };
    command(tv::kCmdGrmDepth);
    t::start_journal(0);
    command(tv::kCmdGrmDepth);
    const int depth_view = lines();
    ASSERT_GT(depth_view, 0);
    section_answer = 1;
    for (int id : {tv::kCmdGrmTimeDepthComposite, tv::kCmdGrmDepthComposite,
                   tv::kCmdGrmElevationComposite}) {
        t::start_journal(0);
        command(id);
        EXPECT_FALSE(flat.section.LPRESENT) << id;
        EXPECT_EQ(tv::grm_state().GRMDISPLAY, 2) << id;
        EXPECT_EQ(checked_views(), std::vector<int>{tv::kCmdGrmDepth}) << id;
        EXPECT_EQ(lines(), depth_view) << id << ": the depth view is not drawn again";
    }
    t::stop_journal(0);
    EXPECT_EQ(section_dialogs, 3);
    EXPECT_EQ(editor_dialogs, 0);
    // Asked again at the next composite view.
    section_answer = 0;
    command(tv::kCmdGrmDepthComposite);
    EXPECT_EQ(section_dialogs, 4);
    EXPECT_TRUE(flat.section.LPRESENT);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 5);
}

TEST_F(GrmViewCommands, KeysChooseThePlainOrTheCompositeView) {
    WINDOWPAIR();
    const int pair = tv::grm_state().IPAIRWINDOW;
    ASSERT_GT(pair, 0);
    WindowSelect(0);
    struct Case {
        int from_mode;
        char key;
        int window;
        int mode;
    } cases[] = {
        {1, 'd', 0, 2}, {2, 'E', 0, 3}, {3, 't', 0, 1},         // plain views
        {4, 'D', 0, 5}, {5, 'e', 0, 6}, {6, 'T', 0, 4},         // composite views
        {1, 'E', pair, 3}, {4, 'd', pair, 5}, {6, 't', pair, 4},  // from the pair window
    };
    for (const Case& c : cases) {
        tv::grm_state().GRMDISPLAY = c.from_mode;
        send(MSG_KEY_DOWN, c.window, c.key);
        EXPECT_EQ(tv::grm_state().GRMDISPLAY, c.mode) << c.from_mode << c.key << c.window;
        EXPECT_EQ(checked_views(), std::vector<int>{kViews[static_cast<std::size_t>(c.mode - 1)]})
            << c.from_mode << c.key << c.window;
        EXPECT_EQ(WInfoWindow(10), 0) << c.from_mode << c.key << c.window;
    }
    EXPECT_EQ(section_dialogs, 1);
}

TEST_F(GrmViewCommands, DrawArcsWithAndWithoutASection) {
    WINDOWPAIR();
    WindowSelect(0);
    // No section: the switch and its check only, nothing drawn.
    EXPECT_FALSE(redraws(tv::kCmdDrawArcs));
    EXPECT_TRUE(display_flags.LARCS);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdDrawArcs).checked);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 1);
    EXPECT_EQ(WInfoWindow(10), 0);
    // With a section, a plain view turns into the depth composite.
    command(tv::kCmdGrmDepthComposite);
    command(tv::kCmdGrmDepth);
    ASSERT_TRUE(flat.section.LPRESENT);
    EXPECT_TRUE(redraws(tv::kCmdDrawArcs));
    EXPECT_FALSE(display_flags.LARCS);
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdDrawArcs).checked);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 5);
    EXPECT_EQ(checked_views(), std::vector<int>{tv::kCmdGrmDepthComposite});
    EXPECT_EQ(WInfoWindow(10), 0);
}

TEST_F(GrmViewCommands, TogglesRedrawInEveryView) {
    WINDOWPAIR();
    WindowSelect(0);
    struct Case {
        int id;
        bool* flag;
    } cases[] = {{tv::kCmdErrorBars, &display_flags.LEBars},
                 {tv::kCmdColorFillVelocity, &display_flags.LCFill},
                 {tv::kCmdColorCodeLayers, &display_flags.LAYERS}};
    for (const Case& c : cases) {
        const bool was = *c.flag;
        const int calls = menu_state_calls;
        // The plain time-depth view shows none of them; it is redrawn all the same.
        EXPECT_TRUE(redraws(c.id)) << c.id;
        EXPECT_EQ(*c.flag, !was) << c.id;
        EXPECT_EQ(t::menu_item_state(0, c.id).checked, !was) << c.id;
        EXPECT_EQ(menu_state_calls, calls + 1) << c.id;
        EXPECT_EQ(WInfoWindow(10), 0) << c.id;
        EXPECT_EQ(tv::grm_state().GRMDISPLAY, 1) << c.id;
    }
}

TEST_F(GrmViewCommands, PanLeftThenRightComesBack) {
    std::array<AXISREC*, 5> moved = {&tdaxes[0], &tdaxes[1], &tvaxes, &eaxes, &daxes};
    std::array<float, 5> start{};
    for (std::size_t k = 0; k < moved.size(); ++k) {
        ASSERT_GT(moved[k]->NX, 0) << k;
        start[k] = moved[k]->XSTART;
    }
    // The time-depth panels get different widths, so each moves by its own.
    tdaxes[1].NX = tdaxes[0].NX + 2;
    const float tt_start = ttaxes.XSTART;
    EXPECT_TRUE(redraws(tv::kCmdPanLeft));
    for (std::size_t k = 0; k < moved.size(); ++k)
        EXPECT_FLOAT_EQ(moved[k]->XSTART, start[k] - static_cast<float>(moved[k]->NX) * moved[k]->XSTEP) << k;
    EXPECT_FLOAT_EQ(ttaxes.XSTART, tt_start);
    EXPECT_TRUE(redraws(tv::kCmdPanRight));
    for (std::size_t k = 0; k < moved.size(); ++k) EXPECT_NEAR(moved[k]->XSTART, start[k], 1.0e-3f) << k;
    EXPECT_FLOAT_EQ(ttaxes.XSTART, tt_start);
}

TEST_F(GrmViewCommands, SplitWindowTwice) {
    t::start_journal(0);
    command(tv::kCmdSplitWindow);
    // The GRM window starts afresh with the section alone.
    const auto& drawn = t::journal(0);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const t::DrawPrimitive& p) { return p.kind == "clear"; }));
    t::stop_journal(0);
    EXPECT_TRUE(display_flags.LSplitWindow);
    EXPECT_TRUE(tv::window_open(child_windows.IWINSPLIT));
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdSplitWindow).checked);
    // The velocity panel goes to the split window, 6.0 high.
    EXPECT_NEAR(tvaxes.YLEN * static_cast<float>(tvaxes.NY), 6.0f, 1.0e-3f);
    EXPECT_EQ(WInfoWindow(10), 0);
    command(tv::kCmdSplitWindow);
    EXPECT_FALSE(display_flags.LSplitWindow);
    EXPECT_FALSE(tv::window_open(child_windows.IWINSPLIT));
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdSplitWindow).checked);
    EXPECT_NEAR(tvaxes.YLEN * static_cast<float>(tvaxes.NY), 3.0f, 1.0e-3f);
    EXPECT_EQ(WInfoWindow(10), 0);
}

TEST_F(GrmViewCommands, AutoscaleVelocityColours) {
    command(tv::kCmdGrmDepthComposite);
    ASSERT_TRUE(flat.section.LPRESENT);
    VELCOLORMIN = 10.0f;
    VELCOLORMAX = 20.0f;
    EXPECT_TRUE(redraws(tv::kCmdAutoscaleVelocityColors));
    // The flat earth's velocities, 500 and 2000 m/s, lie in the new range.
    EXPECT_LE(VELCOLORMIN, 500.0f);
    EXPECT_GE(VELCOLORMAX, 2000.0f);
    EXPECT_LT(VELCOLORMIN, VELCOLORMAX);
    EXPECT_EQ(tv::grm_state().GRMDISPLAY, 5);
}

}  // namespace
