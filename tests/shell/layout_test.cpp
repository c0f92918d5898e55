// The layout of the main window's graphs: SIZE_REF and REFRESH, the ten
// layout cases of REDISPLAY as one table on the axis records, the forward
// calculation of a redraw on a copy of the spread, the hardcopy rule, and the
// data-split window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/plotter.h"
#include "model/layer_model.h"
#include "shell/plot_layout.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "storage/pick_file.h"
#include "storage/records/grm_section.h"
#include "tests/common/testdata.h"
#include "tests/model/model_builders.h"
#include "tests/model/spread_builders.h"

namespace {
namespace t = tv::testing;

constexpr float kUnset = 99.0f;  // a division length or origin nobody set

AXISREC axes_with(int nx, int ny) {
    AXISREC a;
    a.NX = nx;
    a.NY = ny;
    a.XLEN = a.YLEN = a.YORIG = kUnset;
    return a;
}

TEST(SizeRef, LaysOutBothGraphs) {
    struct Case {
        int top_nx, top_ny, lower_ny;
        float top_xlen, top_ylen, lower_xlen, lower_ylen;
    };
    const Case cases[] = {
        {4, 6, 3, 2.0f, 0.5f, 2.0f, 1.0f},
        {5, 4, 0, 1.6f, 0.75f, 1.6f, kUnset},      // a lower count of 0 keeps its length
        {0, 0, 2, kUnset, kUnset, kUnset, 1.5f},   // so do the top's (no division by zero)
        {8, -1, -3, 1.0f, kUnset, 1.0f, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top_nx << " " << c.top_ny << " " << c.lower_ny);
        AXISREC top = axes_with(c.top_nx, c.top_ny);
        top.XSTART = -10.0f;
        top.XSTEP = 25.0f;
        top.KXDEC = 5;
        AXISREC lower = axes_with(1, c.lower_ny);
        lower.LBOTTOM = lower.LLEFT = lower.LRIGHT = false;
        top.LBOTTOM = true;
        SIZE_REF(top, lower);
        EXPECT_EQ(top.XORIG, 1.25f);
        EXPECT_EQ(top.YORIG, 4.25f);
        EXPECT_FLOAT_EQ(top.XLEN, c.top_xlen);
        EXPECT_FLOAT_EQ(top.YLEN, c.top_ylen);
        EXPECT_EQ(top.XCLIP1, 0.0f);
        EXPECT_EQ(top.XCLIP2, 8.0f);
        EXPECT_EQ(top.YCLIP2, 3.0f);
        EXPECT_FALSE(top.LBOTTOM);
        EXPECT_TRUE(top.LLEFT);
        EXPECT_TRUE(top.LRIGHT);
        // The lower graph shares the distance axis and numbers it.
        EXPECT_EQ(lower.NX, top.NX);
        EXPECT_EQ(lower.XSTART, -10.0f);
        EXPECT_EQ(lower.XSTEP, 25.0f);
        EXPECT_EQ(lower.KXDEC, 5);
        EXPECT_EQ(lower.XORIG, 1.25f);
        EXPECT_EQ(lower.YORIG, 1.25f);
        EXPECT_FLOAT_EQ(lower.XLEN, c.lower_xlen);
        EXPECT_FLOAT_EQ(lower.YLEN, c.lower_ylen);
        EXPECT_EQ(lower.XCLIP2, 8.0f);
        EXPECT_EQ(lower.YCLIP2, 3.0f);
        EXPECT_TRUE(lower.LBOTTOM);
        EXPECT_TRUE(lower.LLEFT);
        EXPECT_TRUE(lower.LRIGHT);
    }
}

class Layout : public ::testing::Test {
public:
    AXISREC tdaxes, daxes, eaxes, ttaxes, tvaxes, bdaxes;
    PICKFILE pf;
    LAYERMODEL model;
    DDSECTION section;

    void SetUp() override {
        t::start();
        tv::reset_display_records();
        tv::reset_loop_state();
        tv::reset_redisplay_state();
        tv::reset_plotter_state();
        tv::reset_clip_state();
        tv::reset_series_state();
        tv::reset_frame_state();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, tv::kMainMenu, "Main");
        WindowStatusBarParts(5, tv::kMainStatusWidths.data());
        pf = tv::test::spread({0.0f, 115.0f}, tv::test::positions(12, 5.0f, 10.0f));
        model = tv::test::flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
        reset_axes();
    }
    void TearDown() override {
        WindowClose();
        tv::reset_display_records();
        tv::reset_loop_state();
        tv::reset_redisplay_state();
    }
    void reset_axes() {
        ttaxes = axes_with(10, 6);
        tvaxes = axes_with(10, 4);
        bdaxes = axes_with(10, 3);
        tdaxes = axes_with(10, 3);
        daxes = axes_with(10, 6);
        eaxes = axes_with(10, 2);
        bdaxes.YORIG = tdaxes.YORIG = daxes.YORIG = eaxes.YORIG = 1.25f;
    }
    void redisplay(bool rays = false) {
        REDISPLAY(pf, model, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, bdaxes, rays);
    }
};

// The ten layouts: where the travel times stand while drawn (seen through the
// velocity section's record, which takes the layout when it is drawn instead),
// what the travel-time record keeps afterwards, the lower pane's division
// length and whether the data went to the split window.
TEST_F(Layout, TenLayoutCases) {
    struct Case {
        const char* name;
        int data, model_display;
        bool split, assign, empty_model, section_present;
        // The velocity section's layout (drawn only for data 6 with a section).
        float tv_origin, tv_ylen;
        bool tv_bottom;
        // The travel-time record afterwards.
        float tt_origin, tt_ylen;
        // The lower pane's record and its division length.
        AXISREC Layout::*lower;
        float lower_ylen;
        bool split_open;
    };
    const Case cases[] = {
        {"data and model share the window", 6, 3, false, false, false, true, 4.25f, 0.75f, false, 4.25f, 0.5f,
         &Layout::bdaxes, 1.0f, false},
        {"no data: the model alone", 1, 3, false, false, false, true, kUnset, kUnset, false, kUnset, kUnset,
         &Layout::bdaxes, 2.0f, false},
        {"split, no model: the data alone in the main window", 6, 1, true, false, false, true, 1.25f, 1.5f, true,
         1.25f, 0.5f, &Layout::bdaxes, kUnset, false},
        // The model's record is laid out all the same; the empty model draws nothing.
        {"split, an empty model: as without a lower pane", 6, 3, true, false, true, true, 1.25f, 1.5f, true,
         1.25f, 0.5f, &Layout::bdaxes, 1.0f, false},
        {"split, depth section: data in the split window", 6, 5, true, false, false, true, 1.25f, 1.5f, true,
         1.25f, 1.0f, &Layout::daxes, 1.0f, true},
        {"split off, time-depth section", 6, 4, false, false, false, true, 4.25f, 0.75f, false, 4.25f, 0.5f,
         &Layout::tdaxes, 1.0f, false},
        {"velocity wanted without a section: the travel times", 6, 4, false, false, false, false, kUnset, kUnset,
         false, 4.25f, 0.5f, &Layout::tdaxes, 1.0f, false},
        {"assignment mode without a model: differences below", 6, 1, false, true, false, true, 4.25f, 0.75f,
         false, 4.25f, 0.5f, &Layout::bdaxes, kUnset, false},
        {"split, the model: data in the split window", 6, 3, true, false, false, true, 1.25f, 1.5f, true, 1.25f,
         1.0f, &Layout::bdaxes, 2.0f, true},
        {"elevation section below the data", 6, 6, false, false, false, true, 4.25f, 0.75f, false, 4.25f, 0.5f,
         &Layout::eaxes, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        display_flags.IDataDisplay = c.data;
        display_flags.IModelDisplay = c.model_display;
        display_flags.LSplitWindow = c.split;
        tv::loop_state.LASSIGN = c.assign;
        if (c.empty_model) model = LAYERMODEL{};
        section.LPRESENT = c.section_present;
        ttaxes.LBOTTOM = tvaxes.LBOTTOM = true;
        redisplay();
        EXPECT_EQ(WInfoWindow(10), 0) << "the main window ends current";
        EXPECT_FLOAT_EQ(tvaxes.YORIG, c.tv_origin);
        EXPECT_FLOAT_EQ(tvaxes.YLEN, c.tv_ylen);
        if (c.tv_origin != kUnset) {
            EXPECT_EQ(tvaxes.LBOTTOM, c.tv_bottom);
        }
        EXPECT_FLOAT_EQ(ttaxes.YORIG, c.tt_origin);
        EXPECT_FLOAT_EQ(ttaxes.YLEN, c.tt_ylen);
        if (c.tt_origin != kUnset) {
            EXPECT_FALSE(ttaxes.LBOTTOM);
        }
        EXPECT_FLOAT_EQ((this->*c.lower).YLEN, c.lower_ylen);
        EXPECT_FLOAT_EQ((this->*c.lower).YORIG, 1.25f) << "the lower origin is the scaling's";
        EXPECT_EQ(tv::window_open(child_windows.IWINSPLIT), c.split_open);
        // The other lower records keep their lengths.
        for (AXISREC Layout::*other : {&Layout::bdaxes, &Layout::tdaxes, &Layout::daxes, &Layout::eaxes})
            if (other != c.lower) {
                EXPECT_EQ((this->*other).YLEN, kUnset);
            }
        TearDown();
    }
}

// The pane height of the last redraw with an upper pane sizes the lower pane
// of a redraw without one.
TEST_F(Layout, RemembersThePaneHeight) {
    display_flags.LSplitWindow = true;
    display_flags.IModelDisplay = 5;
    redisplay();
    EXPECT_EQ(tv::remembered_pane_height(), 6.0f);
    display_flags.LSplitWindow = false;
    redisplay();
    EXPECT_EQ(tv::remembered_pane_height(), 3.0f);
    EXPECT_FLOAT_EQ(daxes.YLEN, 0.5f);
    display_flags.IDataDisplay = 1;
    redisplay();
    EXPECT_FLOAT_EQ(daxes.YLEN, 1.0f) << "no upper pane: 6.0 over the divisions";
    EXPECT_EQ(tv::remembered_pane_height(), 3.0f);
}

TEST_F(Layout, SpreadWithoutShotsOnlyClears) {
    pf = PICKFILE{};
    t::start_journal(0);
    redisplay(true);
    t::stop_journal(0);
    EXPECT_EQ(ttaxes.YORIG, kUnset);
    EXPECT_EQ(bdaxes.YLEN, kUnset);
    ASSERT_FALSE(t::journal(0).empty());
    EXPECT_EQ(t::journal(0).front().kind, "clear");
    EXPECT_EQ(t::status_texts(0)[2], "");
}

// The forward calculation of a redraw shows its misfit but works on a copy:
// the layer count, the reciprocal tables and the synthetic times stay.
TEST_F(Layout, RaysLeaveTheSpreadAsItWas) {
    for (SHOTTIMES& shot : pf.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) shot.TRTIMES[g] = 10.0f + static_cast<float>(g);
    pf.NLAYERS = 5;
    pf.LRECIP = true;
    pf.RECIP.resize(pf.NSHOTS, pf.NSHOTS, 5, 7.0f);
    pf.RMSERR = 42.0f;
    const PICKFILE before = pf;

    redisplay(false);
    EXPECT_EQ(t::status_texts(0)[2], "") << "no rays, no forward calculation";
    redisplay(true);
    EXPECT_EQ(t::status_texts(0)[2].rfind("RMS: ", 0), 0u) << t::status_texts(0)[2];
    EXPECT_EQ(pf.NLAYERS, 5);
    EXPECT_TRUE(pf.LRECIP);
    ASSERT_EQ(pf.RECIP.size(), before.RECIP.size());
    for (std::size_t i = 0; i < pf.RECIP.size(); ++i) EXPECT_EQ(pf.RECIP.data()[i], 7.0f);
    EXPECT_EQ(pf.RMSERR, 42.0f);
    for (int s = 0; s < pf.NSHOTS; ++s) {
        EXPECT_EQ(pf.CALCFLAG[s], before.CALCFLAG[s]);
        EXPECT_EQ(pf.SHOTS[s].SYNTIMES, before.SHOTS[s].SYNTIMES);
        EXPECT_EQ(pf.SHOTS[s].ILAYER, before.SHOTS[s].ILAYER);
    }
    EXPECT_FALSE(model.draw_rays);
}

TEST_F(Layout, RefreshCopiesTheDistanceAxisAndRunsNoCalculationWithoutRays) {
    ttaxes.XSTART = 3.0f;
    ttaxes.XSTEP = 7.0f;
    ttaxes.NX = 9;
    for (SHOTTIMES& shot : pf.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) shot.TRTIMES[g] = 10.0f + static_cast<float>(g);
    const PICKFILE before = pf;
    REFRESH(pf, model, ttaxes, bdaxes);
    EXPECT_EQ(bdaxes.XSTART, 3.0f);
    EXPECT_EQ(bdaxes.XSTEP, 7.0f);
    EXPECT_EQ(bdaxes.NX, 9);
    EXPECT_EQ(t::status_texts(0)[2], "");
    display_flags.LRAYS = true;
    display_flags.BOREH = true;
    REFRESH(pf, model, ttaxes, bdaxes);
    EXPECT_EQ(t::status_texts(0)[2].rfind("RMS: ", 0), 0u);
    EXPECT_EQ(pf.RMSERR, before.RMSERR);
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES, before.SHOTS[0].SYNTIMES);
    EXPECT_FALSE(model.draw_rays);
}

// While a hardcopy is open the redraw goes onto the page: the main window is
// neither cleared nor left for the split window.
TEST_F(Layout, HardcopyDrawsOntoThePage) {
    display_flags.LSplitWindow = true;
    display_flags.IModelDisplay = 5;
    section.LPRESENT = true;
    IGrHardCopySelect(1, HARDCOPY_WMF);
    ASSERT_EQ(IGrHardCopy(tv::test::temp_dir() + "/page.wmf"), 0);
    ASSERT_TRUE(t::hardcopy_open());
    t::start_journal(0);
    redisplay();
    t::stop_journal(0);
    for (const t::DrawPrimitive& p : t::journal(0)) EXPECT_NE(p.kind, "clear");
    EXPECT_FALSE(tv::window_open(child_windows.IWINSPLIT)) << "both panes on the one page";
    EXPECT_FLOAT_EQ(ttaxes.YORIG, 4.25f);
    EXPECT_EQ(WInfoWindow(10), 0);
    IGrHardCopy("S");
    IGrInit(" ");
}

TEST_F(Layout, SplitWindowOpensRefreshesAndCloses) {
    GEOM_SPLITWINDOW = WINDOWGEOM{40, 50, 420, 310, 0};  // a state outside 1..2 opens normal
    display_flags.LSplitWindow = true;
    display_flags.IModelDisplay = 4;
    redisplay();
    const int split = child_windows.IWINSPLIT;
    ASSERT_GT(split, 0);
    EXPECT_EQ(t::window_title(split), "Kestrane Limited Data Split");
    EXPECT_EQ(t::status_widths(split), (std::vector<int>{1000, 1500, 1500, 1500, 5000}));
    EXPECT_EQ(t::window_menu(split), 0);
    EXPECT_EQ(t::window_toolbar(split), 0);
    WindowSelect(split);
    // The split window's page is the 10 by 8 page of the plots, over its frame.
    int px = 0, py = 0;
    IGrUnitsToPixels(10.0f, 8.0f, px, py);
    EXPECT_EQ(px, t::surface_frame_width(split) - 1);
    EXPECT_EQ(py, 0);
    EXPECT_EQ(WInfoWindow(1), 420);
    EXPECT_EQ(WInfoWindow(2), 310);
    EXPECT_EQ(WInfoWindow(9), 1);
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 1);

    // A redraw keeps the window, reads its geometry back and clears it.
    t::user_resize(split, 500, 330);
    t::start_journal(split);
    redisplay();
    t::stop_journal(split);
    EXPECT_EQ(child_windows.IWINSPLIT, split);
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 500);
    EXPECT_EQ(GEOM_SPLITWINDOW.H, 330);
    ASSERT_FALSE(t::journal(split).empty());
    EXPECT_EQ(t::journal(split).front().kind, "clear");

    // A layout without a lower pane neither closes nor clears it.
    display_flags.IModelDisplay = 1;
    t::start_journal(split);
    redisplay();
    t::stop_journal(split);
    EXPECT_EQ(child_windows.IWINSPLIT, split);
    EXPECT_TRUE(t::journal(split).empty());

    // Closed maximised: the normal geometry last read stays, state 2.
    t::set_window_state(split, 2);
    CLOSEWINDOWSPLIT();
    EXPECT_EQ(child_windows.IWINSPLIT, 0);
    EXPECT_FALSE(t::window_open(split));
    EXPECT_EQ(WInfoWindow(10), 0);
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 500);
    EXPECT_EQ(GEOM_SPLITWINDOW.H, 330);
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 2);
    // Closing a closed window does nothing.
    CLOSEWINDOWSPLIT();
    EXPECT_EQ(child_windows.IWINSPLIT, 0);

    // WINDOWSPLITTER opens it again, maximised, and leaves it current.
    WINDOWSPLITTER();
    const int again = child_windows.IWINSPLIT;
    ASSERT_GT(again, 0);
    EXPECT_EQ(WInfoWindow(10), again);
    EXPECT_EQ(WInfoWindow(9), 2);
    EXPECT_EQ(t::window_title(again), "Kestrane Limited Data Split");
    // Closed in the normal state: the size is read.
    t::set_window_state(again, 1);
    t::user_resize(again, 450, 320);
    CLOSEWINDOWSPLIT();
    EXPECT_EQ(GEOM_SPLITWINDOW.W, 450);
    EXPECT_EQ(GEOM_SPLITWINDOW.H, 320);
    EXPECT_EQ(GEOM_SPLITWINDOW.State, 1);
}

}  // namespace
