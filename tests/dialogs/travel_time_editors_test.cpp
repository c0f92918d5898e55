// The Travel Time Editor and the Layer Assignment Editor driven through
// their own loops: Add To and Multiply By from the remembered cell, missing
// times, the write-back (never the elevations), the spacing guard, large
// shots, geometry files shared with the shot header editor, and the
// refractor range of the layer editor.
#include "dialogs/travel_time_editors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/geometry_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/missing.h"
#include "storage/pick_file.h"
#include "tests/common/testdata.h"
#include "tests/dialogs/dialog_script.h"

namespace {

namespace t = tv::testing;
using tv::test::message_boxes_with;
using tv::test::trimmed;
// Runs both editors through their own loops on shots built by make_shot. A test queues script
// steps, one for each turn of a dialog's loop, and then calls edit() or assign(), which return
// once a step has pressed OK or Cancel. Edits live in the grid until OK writes them to the shot,
// so the checks compare the shot with a copy taken before. The numbers last added or multiplied by
// outlive an editor, which is why the fixture resets them around a test.
constexpr int kEditor = tv::kTravelTimeEditor;
constexpr int kLayers = tv::kLayerAssignmentEditor;
constexpr int kGrid = tv::kTravelTimeGrid;

// A shot of n points every 5 m from 10 m, offline 0.5 m per point, with
// times that no display pattern shows exactly.
SHOTTIMES make_shot(int n) {
    SHOTTIMES s;
    int status = 0;
    ALLOCSH(s, n, status);
    EXPECT_EQ(status, 0);
    s.NGEO = n;
    s.SHOTNO = 7;
    s.SHOTX = 2.5f;
    s.SHOTY = 0.25f;
    s.SHOTELEV = 101.125f;
    s.SHOTDEPTH = 0.75f;
    // One third, like the sevenths in the times, has no exact decimal form, so a value read back
    // from its displayed text instead of being kept would no longer compare equal.
    s.UPHOLE = 1.0f / 3.0f;
    // Deliberately not the real distance of the first two points, which is sqrt(25 + 0.25), about
    // 5.02. A test can thus tell a kept spacing from a recomputed one.
    s.GEOINT = 4.0f;
    for (int i = 0; i < n; ++i) {
        // The position is held twice, in OFFSETS and GEOLOCE, and the offline distance likewise in
        // OFFLINES and GEOLOCN. The tests expect an edit to reach both copies.
        s.OFFSETS[i] = s.GEOLOCE[i] = 10.0f + 5.0f * static_cast<float>(i);
        s.OFFLINES[i] = s.GEOLOCN[i] = 0.5f * static_cast<float>(i);
        s.GEOLOCZ[i] = 100.0f + 0.1f * static_cast<float>(i);
        s.TRTIMES[i] = 3.0f + static_cast<float>(i) / 7.0f;
        s.ILAYER[i] = i % 3;
    }
    return s;
}

// Compares without tolerance, so even a rounding in the last digit fails. The header fields are
// compared in packed form, the arrays one by one.
void expect_same(const SHOTTIMES& a, const SHOTTIMES& b) {
    EXPECT_EQ(a.NGEO, b.NGEO);
    EXPECT_EQ(tv::pack_shothead(a), tv::pack_shothead(b));
    EXPECT_EQ(a.OFFSETS, b.OFFSETS);
    EXPECT_EQ(a.OFFLINES, b.OFFLINES);
    EXPECT_EQ(a.GEOLOCE, b.GEOLOCE);
    EXPECT_EQ(a.GEOLOCN, b.GEOLOCN);
    EXPECT_EQ(a.GEOLOCZ, b.GEOLOCZ);
    EXPECT_EQ(a.TRTIMES, b.TRTIMES);
    EXPECT_EQ(a.ILAYER, b.ILAYER);
}

std::string file_text(const std::string& path) {
    // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TravelTimeEditors : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_travel_time_editors();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        tv::reset_travel_time_editors();
        WindowClose();
    }
    // Runs the travel time editor on a script queued beforehand. The 9 shows up in the caller's
    // check if the editor leaves the status unset.
    int edit(SHOTTIMES& s) {
        int status = 9;
        TTEDITDLG(s, status);
        EXPECT_FALSE(t::dialog_loaded(kEditor));
        return status;
    }
    int assign(SHOTTIMES& s, int layers) {
        int status = 9;
        TTLAYERDLG(s, layers, status);
        EXPECT_FALSE(t::dialog_loaded(kLayers));
        return status;
    }
    // Steps run in the order queued, and each names the dialog it expects to be up. The fixture is
    // built anew for a test, so no step carries over.
    tv::test::DialogScript script;
};

TEST_F(TravelTimeEditors, AddAndMultiplyActFromTheRememberedCellDown) {
    SHOTTIMES s = make_shot(24);
    s.TRTIMES[9] = tv::kTableEnd;  // a missing time stays missing
    const SHOTTIMES before = s;
    script.then(kEditor, [] {
        EXPECT_EQ(t::grid_headings(kEditor, kGrid),
                  (std::vector<std::string>{"No.", "Inline", "Offline", "Elevation", "TTime"}));
        EXPECT_EQ(t::grid_cell(kEditor, kGrid, 5, 10), "");
        tv::test::grab_dialog(kEditor);
        // A click in the grid, then in a header field: no cell is remembered.
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 5, 2));
        // Leaving the grid for a header field forgets the cell, so Add To answers with a message
        // box instead of asking for a number.
        EXPECT_TRUE(t::focus_field(kEditor, tv::kUpholeField));
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtAddTo));
    });
    script.then(kEditor, [] {
        // Column 5, row 5 is TRTIMES[4]. The sum runs from there down, so indexes 0 to 3 keep
        // their times.
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 5, 5));
        // Dialog 118 serves both buttons, and its prompt tells which one asked. It opens while the
        // click below is running, so its answer is queued first.
        t::answer_dialog(118, 1, [] {
            EXPECT_EQ(t::dialog_field(118, 1117).text, "Please enter number to add:");
            WDialogPutReal(1062, 10.0f);
        });
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtAddTo));
    });
    script.then(kEditor, [] {
        // Column 3, row 20 is OFFLINES[19], so 9.5 becomes 19 and the rows above stay.
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 3, 20));
        t::answer_dialog(118, 1, [] {
            EXPECT_EQ(t::dialog_field(118, 1117).text, "Please enter number to multiply:");
            EXPECT_EQ(trimmed(t::dialog_field(118, 1062).text), "1.0");
            WDialogPutReal(1062, 2.0f);
        });
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtMultiplyBy));
    });
    script.then(kEditor, [] {
        // Neither button takes the elevations.
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 4, 1));
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtMultiplyBy));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(s), 0);
    // One message for the click without a remembered cell and one for the elevation column.
    EXPECT_EQ(message_boxes_with(tv::kOutsideGridMessage), 2);
    for (int i = 0; i < 24; ++i) {
        if (i == 9)
            EXPECT_TRUE(isMissingLib(s.TRTIMES[i]));
        else
            EXPECT_FLOAT_EQ(s.TRTIMES[i], i < 4 ? before.TRTIMES[i] : before.TRTIMES[i] + 10.0f) << i;
        EXPECT_FLOAT_EQ(s.OFFLINES[i], i < 19 ? before.OFFLINES[i] : before.OFFLINES[i] * 2.0f) << i;
        EXPECT_EQ(s.GEOLOCN[i], s.OFFLINES[i]);
    }
    EXPECT_EQ(s.GEOLOCZ, before.GEOLOCZ);
    EXPECT_EQ(tv::travel_time_editor_run_values().add, 10.0f);
    EXPECT_EQ(tv::travel_time_editor_run_values().multiply, 2.0f);
}

TEST_F(TravelTimeEditors, AddOrMultiplyThatWouldLeaveTheRealsOrMakeTimesMissingIsRefused) {
    // Positions that would become infinite, and times that would become
    // infinite or reach the missing value, refuse the number: a message, the
    // grid and the remembered number as they were, and OK stores nothing.
    struct Case {
        const char* what;
        int column, button;
        const char* number;
    } cases[] = {
        {"inline multiplied by 1e38", 2, tv::kTtMultiplyBy, "1.0E+38"},
        {"offline multiplied by -2e38", 3, tv::kTtMultiplyBy, "-2.0E+38"},
        {"times multiplied by 1e38: finite but missing", 5, tv::kTtMultiplyBy, "1.0E+38"},
        {"times plus 1e10", 5, tv::kTtAddTo, "1.0E+10"},
    };
    // Results have to be tested over the whole column before a cell changes. With -2e38 the first
    // offline, 0, stays 0 and the second, 0.5, gives a finite -1e38, but the fifth, 2.0, would
    // pass the float limit of about 3.4e38. For the times, the first one, 3.0, gives 3e38, which
    // is finite yet counts as missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTTIMES s = make_shot(6);
        const SHOTTIMES before = s;
        // The harness's log keeps the boxes of earlier cases, so the count before the run is
        // subtracted later.
        const int refusals = message_boxes_with(tv::kResultTooLargeMessage);
        std::string shown;
        script.then(kEditor, [&] {
            // The last row is the one compared after the refusal, since a change made part of the
            // way down the column would show there.
            shown = t::grid_cell(kEditor, kGrid, c.column, 6);
            EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, c.column, 1));
            t::answer_dialog(118, 1, [&] { WDialogPutString(1062, c.number); });
            // The same click brings up dialog 118 first and then the refusal, so the two answers
            // are queued in that order.
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, c.button));
        });
        script.then(kEditor, [&] {
            EXPECT_EQ(t::pending_responders(), 0) << "no refusal was shown";
            EXPECT_EQ(t::grid_cell(kEditor, kGrid, c.column, 6), shown);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(s), 0);
        EXPECT_EQ(message_boxes_with(tv::kResultTooLargeMessage) - refusals, 1);
        expect_same(s, before);
        // 0 and 1 are the start values after a reset: a refused number is not remembered for the
        // next opening.
        EXPECT_EQ(tv::travel_time_editor_run_values().add, 0.0f);
        EXPECT_EQ(tv::travel_time_editor_run_values().multiply, 1.0f);
    }
    // A large number whose results stay finite times is taken.
    SHOTTIMES s = make_shot(3);
    script.then(kEditor, [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 2, 1));
        t::answer_dialog(118, 1, [] { WDialogPutString(1062, "1.0E+30"); });
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtMultiplyBy));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(s), 0);
    EXPECT_FLOAT_EQ(s.OFFSETS[2], 20.0f * 1.0e30f);
}

TEST_F(TravelTimeEditors, CreateGeometryRefusesSpacingsThatPutPositionsBeyondTheReals) {
    // Create Geometry from the editor: spacings whose positions would be
    // infinite are refused with a message and dialog 163 stays open; after
    // its Cancel the grid and, after OK, the shot are as they were, and the
    // run's spacing table stays empty.
    constexpr int kLayout = tv::kGeometryDialog;
    struct Case {
        const char* what;
        int radio;                // 1210 constant, 1212 asymmetric
        const char* spacing;      // typed into 1213, or row 1 of the table
    } cases[] = {
        {"constant 3e38", tv::kConstantSpacingRadio, "3.0E+38"},
        {"asymmetric row of 3e38", tv::kAsymmetricRadio, "3.0E+38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::reset_travel_time_editors();
        // The check at the end of the case wants this table empty, so rows left by an earlier
        // layout must go first.
        tv::reset_geometry_spacing_table();
        SHOTTIMES s = make_shot(6);
        const SHOTTIMES before = s;
        const int refusals = message_boxes_with(tv::kLayoutTooLargeMessage);
        std::string shown;
        script.then(kEditor, [&] {
            shown = t::grid_cell(kEditor, kGrid, 2, 6);
            EXPECT_TRUE(t::click_button(kEditor, tv::kTtCreateGeometry));
        });
        // The radio button gets a step of its own, which lets the dialog react to it before the
        // next step types a spacing.
        script.then(kLayout, [&] { EXPECT_TRUE(t::click_button(kLayout, c.radio)); });
        script.then(kLayout, [&] {
            if (c.radio == tv::kConstantSpacingRadio) {
                // Counting from the first geophone at 10, a spacing of 3e38 puts the second at
                // about 3e38, still a float, but the third at 6e38, which is not.
                EXPECT_TRUE(t::type_text(kLayout, tv::kSpacingField, c.spacing));
            } else {
                // Row 1 of the spacing table needs both cells: a 1 in the first column and the
                // spacing in the second.
                EXPECT_TRUE(t::type_grid_cell(kLayout, tv::kSpacingGrid, 1, 1, "1"));
                EXPECT_TRUE(t::type_grid_cell(kLayout, tv::kSpacingGrid, 2, 1, c.spacing));
            }
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kLayout, 1));
        });
        // This step names the layout dialog again, so it can run only if the refused OK left that
        // dialog open.
        script.then(kLayout, [&] {
            EXPECT_EQ(t::pending_responders(), 0) << "no refusal was shown";
            EXPECT_TRUE(t::click_button(kLayout, 2));
        });
        script.then(kEditor, [&] {
            EXPECT_EQ(t::grid_cell(kEditor, kGrid, 2, 6), shown);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(s), 0);
        EXPECT_EQ(message_boxes_with(tv::kLayoutTooLargeMessage) - refusals, 1);
        expect_same(s, before);
        EXPECT_TRUE(tv::geometry_spacing_table().empty());
    }
    // A spacing of 0 is a layout: every geophone at the first one's place.
    tv::reset_travel_time_editors();
    SHOTTIMES s = make_shot(4);
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, tv::kTtCreateGeometry)); });
    script.then(kLayout, [] { EXPECT_TRUE(t::click_button(kLayout, tv::kConstantSpacingRadio)); });
    script.then(kLayout, [] {
        EXPECT_TRUE(t::type_text(kLayout, tv::kSpacingField, "0"));
        EXPECT_TRUE(t::click_button(kLayout, 1));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(s), 0);
    // With a spacing of 0 the four points share the first one's position, 10, and this is stored
    // rather than refused.
    EXPECT_EQ(s.OFFSETS, std::vector<float>(4, 10.0f));
}

TEST_F(TravelTimeEditors, OkWritesTheColumnsButNeverTheElevations) {
    SHOTTIMES s = make_shot(4);
    const SHOTTIMES before = s;
    script.then(kEditor, [] {
        // Grid columns and rows count from 1: column 2, row 1 is point 0's inline position, which
        // OK stores in both OFFSETS and GEOLOCE.
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 2, 1, "12.5"));
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 3, 2, "-1.5"));
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 5, 3, ""));  // emptied: no time
        EXPECT_FALSE(t::type_grid_cell(kEditor, kGrid, 4, 4, "55"));  // read-only
        EXPECT_TRUE(t::type_text(kEditor, tv::kShotNumberField, "12"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    EXPECT_EQ(edit(s), 0);
    EXPECT_EQ(s.SHOTNO, 12);
    EXPECT_EQ(s.OFFSETS[0], 12.5f);
    EXPECT_EQ(s.GEOLOCE[0], 12.5f);
    EXPECT_EQ(s.OFFLINES[1], -1.5f);
    EXPECT_EQ(s.GEOLOCN[1], -1.5f);
    EXPECT_TRUE(isMissingLib(s.TRTIMES[2]));
    EXPECT_EQ(s.TRTIMES[3], before.TRTIMES[3]);  // untouched cells keep every bit
    // Header fields nobody typed in keep their exact value too, here the one third that its field
    // cannot show in full.
    EXPECT_EQ(s.UPHOLE, before.UPHOLE);
    EXPECT_EQ(s.SHOTELEV, before.SHOTELEV);
    EXPECT_EQ(s.GEOLOCZ, before.GEOLOCZ);
    // The spacing from the new first two points.
    EXPECT_FLOAT_EQ(s.GEOINT, std::sqrt(2.5f * 2.5f + 1.5f * 1.5f));
}

// A cell typed with what is no number is refused at OK with the kit's
// message (a decimal comma with the one that names the point) and the
// editor stays up with the user's text; before, OK took the text as 0 (a
// time of 0 ms, a position at 0) without a word.
TEST_F(TravelTimeEditors, OkRefusesACellThatIsNoNumber) {
    // These are the columns that can be typed in and are stored; 1 is the row number and 4, the
    // elevation, is read-only.
    for (const int column : {2, 3, 5}) {
        SCOPED_TRACE(column);
        SHOTTIMES s = make_shot(4);
        const SHOTTIMES before = s;
        const int refused = message_boxes_with(DIALOG_DECIMAL_POINT);
        script.then(kEditor, [column] {
            EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, column, 2, "12,5"));
            // Answers the refusal, which comes up during the click on OK below.
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        script.then(kEditor, [column] {
            EXPECT_TRUE(t::dialog_visible(kEditor));
            std::string text;
            WGridGetCellString(kGrid, column, 2, text);
            EXPECT_EQ(trimmed(text), "12,5");
            // After the refusal the editor still waits for a button, so the step ends it with
            // Cancel, and the bad text never reaches the shot.
            EXPECT_TRUE(t::click_button(kEditor, 2));
        });
        EXPECT_EQ(edit(s), -1);
        EXPECT_EQ(message_boxes_with(DIALOG_DECIMAL_POINT), refused + 1);
        expect_same(s, before);
    }
}

TEST_F(TravelTimeEditors, CancelAfterEditsLeavesTheShotAsItWas) {
    SHOTTIMES s = make_shot(6);
    const SHOTTIMES before = s;
    // Three kinds of change are made before the Cancel: a typed cell, a header field and an Add To
    // over the inline column. The last alters many rows at once, yet it too stays in the grid.
    script.then(kEditor, [] {
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 5, 1, "99"));
        EXPECT_TRUE(t::type_text(kEditor, tv::kUpholeField, "4"));
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, 2, 2));
        t::answer_dialog(118, 1, [] { WDialogPutReal(1062, 3.0f); });
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtAddTo));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
    EXPECT_EQ(edit(s), -1);
    expect_same(s, before);
}

// OK stores the spacing of the first two points when one of them moved; the
// stored spacing (4 m) stays otherwise.
TEST_F(TravelTimeEditors, SpacingOfTheFirstTwoPoints) {
    struct Cell {
        int column, row;
        const char* text;
    };
    struct Case {
        const char* what;
        int n;
        std::vector<Cell> typed;
        float expected;  // < 0: near 1.0e-10
    } cases[] = {
        {"second point moved to 6 m beyond the first", 3, {{2, 2, "16"}}, std::sqrt(36.0f + 0.25f)},
        {"coincident first geophones", 3, {{2, 2, "10"}, {3, 2, "0"}}, -1.0f},
        {"a later point moved", 3, {{2, 3, "30"}}, 4.0f},
        {"nothing edited", 3, {}, 4.0f},
        {"one point keeps the stored spacing", 1, {{2, 1, "12"}}, 4.0f},
        {"no point keeps the stored spacing", 0, {}, 4.0f},
    };
    // In the first case the points lie at 10 and 16 inline, 0 and 0.5 offline, hence sqrt(36 +
    // 0.25). Moving the third point does not touch the pair that sets the spacing, so the 4 stays;
    // with fewer than two points there is no pair to measure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Allocates at least one point even for the empty case, and NGEO is then set to the count
        // the editor is to see.
        SHOTTIMES s = make_shot(std::max(c.n, 1));
        s.NGEO = c.n;
        script.then(kEditor, [&c] {
            for (const Cell& cell : c.typed)
                EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, cell.column, cell.row, cell.text));
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(s), 0);
        if (c.expected < 0) {
            // Two geophones at one place would give a distance of 0. A tiny positive spacing is
            // stored in its place, so GEOINT stays above zero.
            EXPECT_GT(s.GEOINT, 0.0f);
            EXPECT_NEAR(s.GEOINT, 1.0e-10f, 1.0e-11f);
        } else {
            EXPECT_FLOAT_EQ(s.GEOINT, c.expected);
        }
    }
}

TEST_F(TravelTimeEditors, EveryPointOfALargeShotHasItsRow) {
    SHOTTIMES s = make_shot(12000);
    script.then(kEditor, [] {
        EXPECT_EQ(t::grid_rows(kEditor, kGrid), 12000);
        EXPECT_EQ(t::grid_cell(kEditor, kGrid, 1, 12000), "12000");
        // Typing in the last row shows that it is read back at OK as well as displayed; row 12000
        // is TRTIMES[11999].
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 5, 12000, "77"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    EXPECT_EQ(edit(s), 0);
    EXPECT_EQ(s.TRTIMES[11999], 77.0f);
}

TEST_F(TravelTimeEditors, GeometryFilesMatchTheShotHeaderEditor) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = dir + "/line.GEO";
    SHOTTIMES s = make_shot(3);
    script.then(kEditor, [&] {
        // The name is blank at every opening: Save asks for one.
        t::answer_file(path);
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtSaveGeometry));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
    // The geometry file was written by the Save step, so cancelling the editor afterwards does not
    // take it back.
    EXPECT_EQ(edit(s), -1);
    ASSERT_EQ(tv::test::message_boxes_with(tv::kGeometryReadOnly), 0);
    std::vector<tv::GeometryPoint> points;
    ASSERT_TRUE(tv::read_geometry_file(path, 10, points));
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Half a unit of the second decimal: the file may round to two decimals, so exact equality
        // cannot be asked for.
        EXPECT_NEAR(points[i].inline_position, s.OFFSETS[i], 0.005f);
        EXPECT_NEAR(points[i].offline, s.OFFLINES[i], 0.005f);
        EXPECT_NEAR(points[i].elevation, s.GEOLOCZ[i], 0.005f);
    }

    // A file the shot header editor's writer made, read back here; a short
    // one fills the rows it holds and says so.
    ASSERT_EQ(tv::write_geometry_file(path, {{1.0f, 50.0f, 2.0f}, {3.0f, 51.0f, 4.0f}}), tv::GeometryWrite::Written);
    SHOTTIMES other = make_shot(3);
    const SHOTTIMES before = other;
    script.then(kEditor, [&] {
        // One click on Open uses up both answers: first the file name, then the message that the
        // file ended early.
        t::answer_file(path);
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtOpenGeometry));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(other), 0);
    EXPECT_EQ(message_boxes_with("Geometry file ended after     2 of     3 points"), 1);
    // The two points of the file fill rows 1 and 2, and the third row keeps its old 20. A point is
    // written as inline, elevation, offline, which is why 1 and 3 land here and 2 and 4 in the
    // offlines.
    EXPECT_EQ(other.OFFSETS, (std::vector<float>{1.0f, 3.0f, before.OFFSETS[2]}));
    EXPECT_EQ(other.OFFLINES, (std::vector<float>{2.0f, 4.0f, before.OFFLINES[2]}));
    // The 50 and 51 read from the file do not reach the shot, since OK leaves its elevations
    // alone.
    EXPECT_EQ(other.GEOLOCZ, before.GEOLOCZ);
}

TEST_F(TravelTimeEditors, AReadOnlyGeometryTargetKeepsItsBytes) {
    const std::string dir = tv::test::temp_dir();
    const std::string locked = dir + "/locked.GEO";
    { std::ofstream(locked) << "old contents\r\n"; }
    // Takes away write permission after the old contents are in place, so that the save has
    // something to spoil.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    SHOTTIMES s = make_shot(2);
    script.then(kEditor, [&] {
        t::answer_file(locked);
        t::answer_message_box(MB_RESULT_OK);  // replace the file?
        // The second box is the read-only message, which comes up after the question about
        // replacing has been answered with OK.
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, tv::kTtSaveGeometryAs));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
    EXPECT_EQ(edit(s), -1);
    EXPECT_EQ(message_boxes_with(tv::kGeometryReadOnly), 1);
    EXPECT_EQ(file_text(locked), "old contents\r\n");
    // Gives the write permission back, which the ofstream above would need if it met the same file
    // again.
    chmod(locked.c_str(), 0644);
}

TEST_F(TravelTimeEditors, LayerEditorKeepsTheRefractorRangeAndCancels) {
    SHOTTIMES s = make_shot(5);
    const SHOTTIMES before = s;
    script.then(kLayers, [] {
        EXPECT_EQ(t::grid_headings(kLayers, kGrid),
                  (std::vector<std::string>{"No.", "Inline", "Elevation", "TTime", "Refractor"}));
        tv::test::grab_dialog(kLayers);
        // Column 5 is the refractor here. make_shot numbers the layers 0, 1, 2 in turn, so both
        // typed values differ from the stored 0 and 1, and a Cancel that wrote them would be
        // noticed.
        EXPECT_TRUE(t::type_grid_cell(kLayers, kGrid, 5, 1, "2"));
        EXPECT_TRUE(t::type_grid_cell(kLayers, kGrid, 5, 2, "0"));
        EXPECT_TRUE(t::click_button(kLayers, 2));
    });
    EXPECT_EQ(assign(s, 2), -1);
    EXPECT_EQ(s.ILAYER, before.ILAYER);

    script.then(kLayers, [] {
        EXPECT_TRUE(t::type_grid_cell(kLayers, kGrid, 5, 1, "2"));
        EXPECT_TRUE(t::type_grid_cell(kLayers, kGrid, 5, 2, "0"));
        // Beyond the spread's layers: OK is refused until the cell is mended.
        t::type_grid_cell(kLayers, kGrid, 5, 3, "3");
        t::answer_message_box(MB_RESULT_OK);
        t::click_button(kLayers, 1);
    });
    // Runs only because the refused OK left the editor open, with the first two typed cells still
    // in place.
    script.then(kLayers, [] {
        EXPECT_TRUE(t::type_grid_cell(kLayers, kGrid, 5, 3, "1"));
        EXPECT_TRUE(t::click_button(kLayers, 1));
    });
    // With two layers the range is 0 to 2, both ends included, so the typed 2 and 0 pass and the 3
    // does not.
    EXPECT_EQ(assign(s, 2), 0);
    EXPECT_EQ(s.ILAYER[0], 2);
    EXPECT_EQ(s.ILAYER[1], 0);
    EXPECT_EQ(s.ILAYER[2], 1);
    EXPECT_EQ(message_boxes_with("Value must be between 0 and 2"), 1);
    // A row that was not typed in keeps its layer.
    EXPECT_EQ(s.ILAYER[3], before.ILAYER[3]);
    EXPECT_EQ(s.TRTIMES, before.TRTIMES);
}

}  // namespace
