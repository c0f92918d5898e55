// View Properties of the GRM shot-pair window: the axis pages filled from the
// records, OK scaling the lengths per division to the new division counts and
// sharing the station axis, the inch and cm fields mirroring each other, and
// Cancel giving the axes back while typed captions and sizes stay.
#include "dialogs/view_pair_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogs/view_axis_fields.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/common/numbers.h"

namespace {

namespace t = tv::testing;
using tv::test::DialogScript;
using tv::test::trimmed;

constexpr int kDialog = 195;

float field_real(int field, int page) { return tv::test::leading_float(t::dialog_field(kDialog, field, page).text); }

AXISREC axes_of(float xstart, float xstep, int nx, float xlen, float ystart, float ystep, int ny, float ylen) {
    AXISREC a;
    a.XSTART = xstart, a.XSTEP = xstep, a.NX = nx, a.XLEN = xlen, a.KXDEC = 2;
    a.YSTART = ystart, a.YSTEP = ystep, a.NY = ny, a.YLEN = ylen, a.KYDEC = 5;
    return a;
}

class ViewPairDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        display_flags = DISPLAYFLAGS{};
        tv::caption_sizes = tv::CaptionSizes{};
        tv::pair_view_units_inches() = false;
        tv::view_properties_place() = {};
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override { WindowClose(); }

    AXISREC tt = axes_of(0.0f, 20.0f, 10, 0.8f, 0.0f, 10.0f, 6, 0.5f);
    AXISREC td = axes_of(-50.0f, 5.0f, 3, 2.0f, 0.0f, 4.0f, 4, 0.75f);
};

TEST_F(ViewPairDialog, OkKeepsTheGraphSizeAndSharesTheStationAxis) {
    DialogScript script;
    script.then(kDialog, [] {
        EXPECT_EQ(t::dialog_title(kDialog), "View Properties - Traveltime/Time Depth");
        // Each page shows its axis of its record; cm is the start unit.
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1081, 172).text), "6");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1141, 172).text), "10.0");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1272, 170).text), "4");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1112, 171).text), "10");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1113, 171).text), "2");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1270, 172).text), "Travel Time (ms)");
        EXPECT_EQ(trimmed(t::dialog_field(kDialog, 1275, 170).text), "Time Depth (ms)");
        EXPECT_EQ(t::dialog_field(kDialog, 1118).value, 1);
        for (int f : {1091, 1093}) EXPECT_EQ(t::dialog_field(kDialog, f, 172).state, FIELD_DISABLED) << f;
        for (int f : {1092, 1099}) EXPECT_EQ(t::dialog_field(kDialog, f, 172).state, FIELD_ENABLED) << f;
        EXPECT_NEAR(field_real(1277, 170), 0.15f * 2.54f, 1e-3f);
        // Halve the travel-time divisions, double the time-depth ones, five
        // station divisions starting at 100.
        EXPECT_TRUE(t::type_text(kDialog, 1081, "3"));
        EXPECT_TRUE(t::type_text(kDialog, 1272, "8"));
        EXPECT_TRUE(t::type_text(kDialog, 1112, "5"));
        EXPECT_TRUE(t::type_text(kDialog, 1260, "100"));
        EXPECT_TRUE(t::click_button(kDialog, 1));
    });
    int status = 9, redraws = 0;
    VIEWDLGPAIR(td, tt, [&] { ++redraws; }, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tt.NY, 3);
    EXPECT_FLOAT_EQ(tt.YLEN, 1.0f);
    EXPECT_EQ(td.NY, 8);
    EXPECT_FLOAT_EQ(td.YLEN, 0.375f);
    EXPECT_EQ(tt.NX, 5);
    EXPECT_FLOAT_EQ(tt.XLEN, 1.6f);
    EXPECT_FLOAT_EQ(tt.XSTART, 100.0f);
    // The time-depth record takes the whole station axis.
    EXPECT_EQ(td.NX, 5);
    EXPECT_FLOAT_EQ(td.XLEN, 1.6f);
    EXPECT_FLOAT_EQ(td.XSTART, 100.0f);
    EXPECT_FLOAT_EQ(td.XSTEP, 20.0f);
    EXPECT_EQ(td.KXDEC, 2);
    EXPECT_FLOAT_EQ(td.YSTEP, 4.0f);
    // Read from the cm fields: the sizes are unchanged.
    EXPECT_NEAR(tv::caption_sizes.C3, 0.15f, 1e-4f);
    EXPECT_FALSE(t::dialog_loaded(kDialog));
}

TEST_F(ViewPairDialog, InchAndCmFieldsMirrorAndCancelRestoresOnlyTheAxes) {
    DialogScript script;
    script.then(kDialog, [] {
        EXPECT_TRUE(t::type_text(kDialog, 1277, "2.54"));  // time-depth height, cm
        EXPECT_TRUE(t::focus_field(kDialog, 1275));
    });
    script.then(kDialog, [] {
        EXPECT_NEAR(field_real(1276, 170), 1.0f, 1e-4f);
        EXPECT_TRUE(t::type_text(kDialog, 1275, "TD here"));
        EXPECT_TRUE(t::click_button(kDialog, 1116));  // inches
    });
    script.then(kDialog, [] {
        EXPECT_EQ(t::dialog_field(kDialog, 1278, 170).state, FIELD_ENABLED);
        EXPECT_EQ(t::dialog_field(kDialog, 1279, 170).state, FIELD_DISABLED);
        EXPECT_EQ(t::dialog_field(kDialog, 1100, 171).state, FIELD_ENABLED);
        EXPECT_TRUE(t::type_text(kDialog, 1278, "0.5"));  // time-depth offset, inch
        EXPECT_TRUE(t::type_text(kDialog, 1081, "2"));
        EXPECT_TRUE(t::focus_field(kDialog, 1270));
    });
    script.then(kDialog, [] {
        EXPECT_NEAR(field_real(1279, 170), 1.27f, 1e-4f);
        EXPECT_TRUE(t::click_button(kDialog, 2));
    });
    const AXISREC tt0 = tt, td0 = td;
    int status = 9;
    VIEWDLGPAIR(td, tt, {}, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tt.NY, tt0.NY);
    EXPECT_FLOAT_EQ(tt.YLEN, tt0.YLEN);
    EXPECT_FLOAT_EQ(td.XSTART, td0.XSTART);
    EXPECT_FLOAT_EQ(td.XLEN, td0.XLEN);
    // Only the time-depth caption's sizes changed; the caption text stays.
    EXPECT_NEAR(tv::caption_sizes.C3, 1.0f, 1e-4f);
    EXPECT_NEAR(tv::caption_sizes.O3, 0.5f, 1e-4f);
    EXPECT_NEAR(tv::caption_sizes.C2, 0.15f, 1e-6f);
    EXPECT_NEAR(tv::caption_sizes.upper_y_height, 0.15f, 1e-6f);
    EXPECT_EQ(display_flags.CLTDEPTH, "TD here");
    EXPECT_EQ(display_flags.CLTIME, "Travel Time (ms)");
    EXPECT_TRUE(tv::pair_view_units_inches());

    // A second opening shows inches, at the place it was closed.
    const tv::DialogPlace place = tv::view_properties_place();
    EXPECT_NE(place.x, -1);
    script.then(kDialog, [] {
        EXPECT_EQ(t::dialog_field(kDialog, 1116).value, 1);
        EXPECT_EQ(t::dialog_field(kDialog, 1092, 172).state, FIELD_DISABLED);
        EXPECT_NEAR(field_real(1276, 170), 1.0f, 1e-4f);
        // OK reads the inch fields.
        EXPECT_TRUE(t::type_text(kDialog, 1091, "0.25"));
        EXPECT_TRUE(t::click_button(kDialog, 1));
    });
    VIEWDLGPAIR(td, tt, {}, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(tv::caption_sizes.upper_y_height, 0.25f, 1e-4f);
    EXPECT_NEAR(tv::caption_sizes.C3, 1.0f, 1e-4f);
}

}  // namespace
