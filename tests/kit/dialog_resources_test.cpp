// Two of the program's own dialogs through the kit: "Model Estimation
// Parameters" (spin fields, a track bar, radio groups) and "Refraction Layer
// Parameters" (grids), shown modally, answered as a user would, read back,
// and written as screenshots (to $TARNOVAL_SCREENSHOTS when set).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"

namespace {
namespace t = tv::testing;

using tv::test::screenshot_path;

class ProgramDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 900, 650, 0, "Main");
    }
    void TearDown() override { WindowClose(); }
};

TEST_F(ProgramDialogs, ModelEstimationParameters) {
    ASSERT_TRUE(t::dialog_exists(148));
    WDialogLoad(148);
    EXPECT_EQ(t::dialog_title(148), "Model Estimation Parameters");
    // What the caller puts: 3 layers, factor 0.456 as NINT(100 x), 2 per node,
    // feet, the most common spacing (0 puts the second radio).
    WDialogPutInteger(1002, 3);
    WDialogPutTrackBar(1004, static_cast<int>(std::lround(100 * 0.456f)));
    WDialogPutInteger(1008, 2);
    WDialogPutRadioButton(1128);
    WDialogPutRadioButton(1340);
    EXPECT_EQ(t::dialog_field(148, 1004).value, 46);
    EXPECT_EQ(t::dialog_field(148, 1004).low, 0);
    EXPECT_EQ(t::dialog_field(148, 1004).high, 100);
    EXPECT_EQ(t::dialog_field(148, 1002).label, "Number of Layers:");

    bool grabbed = false;
    t::answer_dialog(148, 1, [&] {
        grabbed = t::grab_dialog_png(148, screenshot_path("dialog_148.png"));
        EXPECT_TRUE(t::step_spin(148, 1002, 1));        // 4 layers
        EXPECT_TRUE(t::step_spin(148, 1008, -5));       // stays at 1, the lowest
        EXPECT_TRUE(t::click_button(148, 1127));        // meters
        EXPECT_TRUE(t::click_button(148, 1341));        // largest spacing
        EXPECT_TRUE(t::move_track_bar(148, 1004, 46));
    });
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    EXPECT_TRUE(grabbed);
    ASSERT_EQ(WInfoDialog(1), 1);

    int layers = 0, per_node = 0, position = 0, units = 0, spacing = 0;
    WDialogGetInteger(1002, layers);
    WDialogGetInteger(1008, per_node);
    WDialogGetTrackBar(1004, position);
    WDialogGetRadioButton(1128, units);
    WDialogGetRadioButton(1338, spacing);
    WDialogUnload();
    EXPECT_EQ(layers, 4);
    EXPECT_EQ(per_node, 1);
    EXPECT_FLOAT_EQ(position / 100.0f, 0.46f);
    EXPECT_EQ(units, 1) << "Meters";
    EXPECT_EQ(spacing - 2, 1) << "Largest";
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

// The caller checks the depths itself and shows the dialog again until they
// increase; its range check on OK catches a layer count below 2 in 148, and
// nothing here.
TEST_F(ProgramDialogs, RefractionLayerParameters) {
    ASSERT_TRUE(t::dialog_exists(157));
    WDialogLoad(157);
    const float velocities[] = {1500.0f, 2800.0f, 4500.5f};
    const float depths[] = {5.0f, 3.0f, 8.0f};
    WDialogPutReal(1217, 350.04f);
    WGridRows(1002, 3);
    WGridRows(1004, 3);
    WGridPutReal(1002, 1, velocities, 3);
    WGridPutReal(1004, 1, depths, 3);
    EXPECT_EQ(t::dialog_field(157, 1217).text, "350.0");
    EXPECT_EQ(t::grid_cell(157, 1002, 1, 3), "4500.5");
    EXPECT_EQ(t::grid_headings(157, 1004), std::vector<std::string>{"Depths"});

    bool grabbed = false;
    t::answer_dialog(157, 1, [&] { grabbed = t::grab_dialog_png(157, screenshot_path("dialog_157.png")); });
    t::answer_message_box(MB_RESULT_OK);  // the caller's "Depths must be in increasing order"
    t::answer_dialog(157, 1, [] {
        EXPECT_EQ(t::grid_cell(157, 1004, 1, 2), "3.0") << "the user's values are still there";
        EXPECT_TRUE(t::type_grid_cell(157, 1004, 1, 1, "3"));
        EXPECT_TRUE(t::type_grid_cell(157, 1004, 1, 2, "5.0"));
        EXPECT_TRUE(t::type_grid_cell(157, 1002, 1, 2, "2850"));
    });
    std::vector<float> got(3);
    int warnings = 0;
    for (;;) {
        WDialogShow(-1, -1, 0, DIALOG_MODAL);
        if (WInfoDialog(1) != 1) break;
        WGridGetReal(1004, 1, got.data(), 3);
        bool increasing = true;
        for (int i = 1; i < 3; ++i) increasing = increasing && got[i] >= got[i - 1];
        if (increasing) break;
        ++warnings;
        WMessageBox(MB_OK, MB_ICON_EXCLAMATION, 1, "Depths must be in increasing order",
                    "Kestrane Library Message");
    }
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(WInfoDialog(1), 1);
    EXPECT_EQ(got, (std::vector<float>{3.0f, 5.0f, 8.0f}));
    float surface = 0.0f;
    WDialogGetReal(1217, surface);
    std::vector<float> v(3);
    WGridGetReal(1002, 1, v.data(), 3);
    WDialogUnload();
    EXPECT_FLOAT_EQ(surface, 350.0f);
    EXPECT_EQ(v, (std::vector<float>{1500.0f, 2850.0f, 4500.5f}));
    EXPECT_EQ(t::pending_responders(), 0);
}

// More layers than the resource's 40 rows: the grids grow.
TEST_F(ProgramDialogs, LayerGridsTakeMoreThanFortyRows) {
    WDialogLoad(157);
    std::vector<float> depths(55);
    for (std::size_t i = 0; i < depths.size(); ++i) depths[i] = 2.0f * static_cast<float>(i + 1);
    WGridRows(1004, 55);
    WGridPutReal(1004, 1, depths.data(), 55);
    std::vector<float> back(55);
    WGridGetReal(1004, 1, back.data(), 55);
    EXPECT_EQ(back, depths);
    EXPECT_EQ(t::grid_rows(157, 1004), 55);
    EXPECT_EQ(t::grid_rows(157, 1002), 40);
}

// Multi-line fields may wrap their lines; nothing else takes the attribute.
TEST(DialogResourceFormat, WrapBelongsToMultiLineFields) {
    tv::kit::ResourceSet set;
    std::string error;
    ASSERT_TRUE(tv::kit::parse_resources("dialog 182 \"Confirmation\"\n  multiline 1117 readonly wrap lines 3\nend\n",
                                         "wrap.res", set, error))
        << error;
    EXPECT_TRUE(tv::kit::find_control(set.dialogs.at(182), 1117)->wrap);
    EXPECT_FALSE(tv::kit::parse_resources("dialog 183\n  edit 1 wrap\nend\n", "bad.res", set, error));
    EXPECT_EQ(error, "bad.res:2: \"wrap\" does not apply to a edit");
}

}  // namespace
