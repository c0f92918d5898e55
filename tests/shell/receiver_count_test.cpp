// The receivers of a spread whose shots were laid out by different
// arithmetic: counted by one rule in memory, after File > Save As and after
// File > Open, so that a project reopens with the receivers it was saved
// with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/geometry_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/travel_time_editors.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/reports/reports_fixture.h"
#include "tests/shell/main_mouse_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kGeophones = 64;
constexpr float kSpacing = 0.0133333f;  // a laboratory line: 1.33 cm

class ReceiverCount : public MouseTest {
  protected:
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        reset_travel_time_editors();
        reset_geometry_spacing_table();
        MouseTest::TearDown();
    }

    // Two shots of the same 64 geophones from 0.03 m, each position the
    // last one plus the spacing, as Create Geometry lays them out.
    void open_line() {
        std::vector<SHOTTIMES> shots;
        for (int s = 0; s < 2; ++s) {
            std::vector<float> positions, times;
            float x = 0.03f;
            for (int k = 0; k < kGeophones; ++k) {
                positions.push_back(x);
                times.push_back(0.1f + 0.05f * static_cast<float>(s == 0 ? k : kGeophones - k));
                x += kSpacing;
            }
            shots.push_back(make_shot(s == 0 ? 0.0f : 0.9f, positions, times));
            shots.back().SHOTNO = s + 1;
        }
        open_spread(make_spread("tank", "(m)", shots), "tank");
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 1;
        display_flags.LSplitWindow = false;
        command(kCmdUnzoom);
        ASSERT_TRUE(settle());
    }

    // What the status bar shows with the pointer over the plot.
    std::string receivers_shown() {
        move(5000, 5000 + (clock % 7));
        return t::status_texts(0)[1];
    }

    // Shot 1 laid out again in the Travel Time Editor from the point pop-up:
    // Create Geometry from `from` at the spacing, then, unless empty, Add To
    // the positions the number `add`.
    void lay_out_shot_1(const std::string& from, const std::string& add) {
        DialogScript script;
        script.then(kTravelTimeEditor, [from] {
            EXPECT_TRUE(t::type_grid_cell(kTravelTimeEditor, kTravelTimeGrid, 2, 1, from));
            EXPECT_TRUE(t::click_button(kTravelTimeEditor, kTtCreateGeometry));
        });
        script.then(kGeometryDialog, [] {
            EXPECT_TRUE(t::click_button(kGeometryDialog, kConstantSpacingRadio));
            EXPECT_TRUE(t::type_text(kGeometryDialog, kSpacingField, "0.0133333"));
            EXPECT_TRUE(t::click_button(kGeometryDialog, 1));
        });
        if (!add.empty()) {
            script.then(kTravelTimeEditor, [add] {
                EXPECT_TRUE(t::click_grid_cell(kTravelTimeEditor, kTravelTimeGrid, 2, 1));
                t::answer_dialog(kRealQuestionDialog, 1, [add] { WDialogPutString(kRealValueField, add); });
                EXPECT_TRUE(t::click_button(kTravelTimeEditor, kTtAddTo));
            });
        }
        script.then(kTravelTimeEditor, [] { EXPECT_TRUE(t::click_button(kTravelTimeEditor, 1)); });
        int x = 0, y = 0;
        point_position(1, 10, x, y);
        move(x, y);
        press(3, x, y);
        release(3, x, y, 50);
        ASSERT_TRUE(t::floating_menu().open);
        ASSERT_TRUE(t::choose_floating_item(kCmdEditTravelTimes));
        ASSERT_TRUE(settle());
        EXPECT_FALSE(t::dialog_loaded(kTravelTimeEditor));
    }
};

// A layout made from 1 m and moved by -0.97 m lies where the other shot's
// from 0.03 m lies but in its last bits: one receiver each, 64, in memory,
// after Save As and after Open. A layout a tenth of the spacing or half of it
// away is a line of its own: 128 throughout.
TEST_F(ReceiverCount, OneRuleBeforeSaveAndAfterOpen) {
    struct Case {
        const char* what;
        const char* from;
        const char* add;  // "" none
        int receivers;
    };
    const Case cases[] = {
        {"from 1 m moved by -0.97 m", "1", "-0.97", 64},
        {"from 0.03 m as the other shot", "0.03", "", 64},
        {"moved by a tenth of the spacing", "0.03", "0.00133333", 128},
        {"between the other shot's geophones", "0.03", "0.00666665", 128},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_line();
        ASSERT_EQ(receivers_shown(), "   64 Receivers");
        lay_out_shot_1(c.from, c.add);
        const std::vector<float> moved = pick_file.SHOTS[0].OFFSETS;
        const std::string want = IFmtWriteI(c.receivers, 5) + " Receivers";
        EXPECT_EQ(receivers_shown(), want) << "in memory";
        EXPECT_EQ(pick_file.NGEOPOS, c.receivers);

        const std::string project = work + "/saved" + std::to_string(++n) + ".TVL";
        t::answer_file(project);
        choose(kCmdSaveAs);
        EXPECT_EQ(receivers_shown(), want) << "after Save As";
        t::answer_file(project);
        choose(kCmdOpen);
        ASSERT_EQ(pick_file.SHOTS[0].OFFSETS, moved);
        EXPECT_EQ(receivers_shown(), want) << "after Open";
        EXPECT_EQ(pick_file.NGEOPOS, c.receivers);
    }
}

}  // namespace
}  // namespace tv::test
