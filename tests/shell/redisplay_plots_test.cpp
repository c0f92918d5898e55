// The plots through the main-window redraw: the travel times and the model
// with its fill in the window, and the same primitives on a printed page.

#include <gtest/gtest.h>

#include "grm/travel_time_axes.h"
#include "kit/testing.h"
#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/plotter.h"
#include "library/velocity_colours.h"
#include "shell/labels.h"
#include "shell/model_plot.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "storage/records/grm_section.h"
#include "tests/common/testdata.h"
#include "tests/model/model_builders.h"
#include "tests/shell/shell_plot_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// Fixture that gives each test a fresh window, a small two-shot spread and a two-layer model,
// together with the axes the redraw needs. The display records, loop state and plot state are
// global, so they are reset before use, and part of them again after the window closes.
class RedisplayPlots : public ::testing::Test {
protected:
    AXISREC tdaxes{}, daxes{}, eaxes{}, ttaxes{}, tvaxes{}, bdaxes{};
    PICKFILE pf;
    LAYERMODEL model;
    DDSECTION section;

    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_loop_state();
        tv::reset_redisplay_state();
        tv::reset_velocity_colours();
        reset_plot_state();
        tv::label_list = LABELLIST{};
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, tv::kMainMenu, "Main");
        WindowStatusBarParts(5, tv::kMainStatusWidths.data());
        pf = make_spread({{5.0f, {10, 20, 30, 40}, {5, 10, 15, 20}}, {45.0f, {10, 20, 30, 40}, {25, 17, 11, 4}}},
                         "LINE 7");
        model = layer_model(400.0f, {1200.0f, 2500.0f}, {0, 50}, {{-4, -6}, {-12, -15}});
        set_topography(model, {0, 25, 50}, {0, 1, 0.5f});
        // The travel-time axes are scaled from the picks before being copied, so the model plot
        // starts with the same horizontal scale; SCALE_BY then works on the copy alone and leaves
        // ttaxes as it was.
        SCALE_RX(ttaxes, pf);
        SCALE_RY(ttaxes, pf);
        bdaxes = ttaxes;
        SCALE_BY(bdaxes, model);
        ttaxes.XORIG = bdaxes.XORIG = 1.0f;
        // NX has to be filled by the scaling above before it can divide here. XLEN times NX comes
        // to 8 whatever the number of divisions: an NX of 4 gives an XLEN of 2.
        ttaxes.XLEN = bdaxes.XLEN = 8.0f / static_cast<float>(ttaxes.NX);
        ttaxes.LBOTTOM = bdaxes.LBOTTOM = true;
        ttaxes.LLEFT = bdaxes.LLEFT = true;
        display_flags.LCFill = true;
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 3;
    }
    void TearDown() override {
        WindowClose();
        tv::reset_display_records();
        tv::reset_redisplay_state();
    }
    void redisplay() { REDISPLAY(pf, model, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, bdaxes, false); }
    // An empty text matches any primitive of the kind, which is how rasters are looked for;
    // otherwise the text must match exactly.
    static bool has(const std::vector<t::DrawPrimitive>& prims, const std::string& kind, const std::string& text) {
        for (const auto& p : prims)
            if (p.kind == kind && (text.empty() || p.text == text)) return true;
        return false;
    }
};

TEST_F(RedisplayPlots, WindowShowsCurvesAndModel) {
    t::start_journal(0);
    redisplay();
    t::stop_journal(0);
    const auto& j = t::journal(0);
    EXPECT_TRUE(has(j, "text", "LINE 7"));
    EXPECT_TRUE(has(j, "text", "Travel Time (ms)"));
    EXPECT_TRUE(has(j, "text", "Elevation (m)"));
    EXPECT_TRUE(has(j, "raster", ""));
    t::grab_surface_png(0, ::testing::TempDir() + "redisplay.png");
}

TEST_F(RedisplayPlots, PrintedPageHoldsTheWindowsPrimitives) {
    t::start_journal(0);
    redisplay();
    t::stop_journal(0);
    // Taken as a copy, because the second redraw for the printer must not change what the screen
    // is compared with.
    const std::vector<t::DrawPrimitive> screen = t::journal(0);
    const std::string pdf = ::testing::TempDir() + "redisplay_page.pdf";
    // The answer is queued before the options dialog is called, as the dialog looks for it while
    // it runs.
    t::answer_hardcopy_options(1, pdf);
    ASSERT_EQ(WHardcopyOptions(), 1);
    IGrHardCopySelect(1, HARDCOPY_PRINTER);
    IGrHardCopy(" ");
    ASSERT_TRUE(t::hardcopy_open());
    redisplay();
    IGrHardCopy("S");
    IGrInit("P");
    ASSERT_FALSE(t::hardcopy_log().empty());
    ASSERT_FALSE(t::hardcopy_log().back().pages.empty());
    const auto& page = t::hardcopy_log().back().pages.back().primitives;
    // Screen and page must agree on each text; a text missing from both passes too, so this does
    // not demand that all four are drawn.
    for (const std::string text : {"LINE 7", "Travel Time (ms)", "Elevation (m)", "Distance (m)"})
        EXPECT_EQ(has(page, "text", text), has(screen, "text", text)) << text;
    EXPECT_TRUE(has(page, "raster", ""));
    std::size_t lines_screen = 0, lines_page = 0;
    // The comparison adds 1 for a line and 0 for any other kind, so equal totals mean that the
    // page neither lost nor repeated lines.
    for (const auto& p : screen) lines_screen += p.kind == "line";
    for (const auto& p : page) lines_page += p.kind == "line";
    EXPECT_EQ(lines_page, lines_screen);
}

}  // namespace
}  // namespace tv::test
