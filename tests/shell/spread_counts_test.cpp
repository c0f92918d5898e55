// The counts the main window shows of the spread: after File > Create Spread
// of the field survey, shot-window sends that add and take away a geophone
// position, and File > Save As and Open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/shot_header_dialogs.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class SpreadCounts : public InterpretationTest {
protected:
    void TearDown() override {
        set_dialog_idle_hook({});
        InterpretationTest::TearDown();
    }

    // The receivers the main window's status bar shows with the pointer over
    // an empty place of the travel-time plot (after the last shot's
    // position, at the top of the time axis).
    static std::string receivers_shown() {
        const float x = TTAXES.XSTART + static_cast<float>(TTAXES.NX) * TTAXES.XSTEP;
        const float y = TTAXES.YSTART + static_cast<float>(TTAXES.NY) * TTAXES.YSTEP;
        const int mx = static_cast<int>(std::lround((PLOFX(x, TTAXES) + TTAXES.XORIG) * 1000.0f));
        const int my = static_cast<int>(std::lround(10000.0f - (PLOFY(y, TTAXES) + TTAXES.YORIG) * 1250.0f));
        EXPECT_TRUE(settle());
        t::post_message(MSG_MOUSE_MOVE, 0, 0, mx, my, 5000);
        EXPECT_TRUE(serve_message());
        return t::status_texts(0)[1];
    }
    static std::string receivers(int n) { return IFmtWriteI(n, 5) + " Receivers"; }

    // The distinct geophone positions of the spread's shots.
    static std::vector<float> positions() {
        std::vector<float> all;
        for (const SHOTTIMES& s : pick_file.SHOTS) all.insert(all.end(), s.OFFSETS.begin(), s.OFFSETS.begin() + s.NGEO);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }
    static std::vector<float> counted_positions() {
        return std::vector<float>(pick_file.GEOPOS.begin(), pick_file.GEOPOS.begin() + pick_file.NGEOPOS);
    }
};

// The receivers shown, stored and measured by the GRM grid are those of the
// spread in memory: a receiver moved to a place of its own in the Shot Header
// editor counts once sent with Next Shot, a receiver whose only pick goes with
// Kill Trace stops counting once sent with OK, and Save As and Open show the
// same count (it stayed at the one Create Spread made).
TEST_F(SpreadCounts, TheReceiverCountFollowsTheSpreadInMemory) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_NO_FATAL_FAILURE(create_spread_of_copies(testdata_path("field_example_01/data")));
    EXPECT_EQ(receivers_shown(), receivers(24));

    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_EQ(current_shot, 1);
    // Shot 1's last receiver from 92 m to 200 m, where no other shot has one.
    set_dialog_idle_hook([](int dialog) {
        ASSERT_EQ(dialog, kShotHeaderDialog);
        EXPECT_TRUE(t::type_grid_cell(dialog, kGeophoneGrid, 2, 24, "200"));
        EXPECT_TRUE(t::click_button(dialog, 1));
    });
    ASSERT_TRUE(shot_command(kCmdShotHeader));
    set_dialog_idle_hook({});
    ASSERT_EQ(shot_record.GEOLOC[23], 200.0f);
    key('N');
    ASSERT_EQ(current_shot, 2);
    EXPECT_EQ(receivers_shown(), receivers(25));
    EXPECT_EQ(counted_positions(), positions());

    // Its pick taken away: the receiver at 200 m is gone from the spread.
    key('P');
    ASSERT_EQ(current_shot, 1);
    popup(24, kCmdKillTrace);
    ASSERT_TRUE(shot_command(kCmdClose));
    ASSERT_EQ(pick_file.SHOTS[0].NGEO, 23);
    EXPECT_EQ(receivers_shown(), receivers(24));
    EXPECT_EQ(counted_positions(), positions());

    const std::string project = work + "/counted.TVL";
    t::answer_file(project);
    ASSERT_TRUE(command(kCmdSaveAs));
    t::answer_file(project);
    ASSERT_TRUE(command(kCmdOpen));
    EXPECT_EQ(pick_file.NGEOPOS, 24);
    EXPECT_EQ(receivers_shown(), receivers(24));
    EXPECT_EQ(counted_positions(), positions());
}

}  // namespace
}  // namespace tv::test
