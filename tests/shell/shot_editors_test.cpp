// The shot editors of the point pop-up (a right click on a travel-time
// point) on a spread whose geophones carry surveyed eastings and northings
// apart from their line positions: what each editor's OK and Cancel store,
// and when the project counts as changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/geometry_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/travel_time_editors.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/main_mouse_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kEditor = kTravelTimeEditor;
constexpr int kGrid = kTravelTimeGrid;
constexpr int kShot = 2;  // the shot of the pop-up

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same_shot(const SHOTTIMES& a, const SHOTTIMES& b) {
    EXPECT_EQ(pack_shothead(a), pack_shothead(b));
    EXPECT_TRUE(same_bits(a.OFFSETS, b.OFFSETS));
    EXPECT_TRUE(same_bits(a.OFFLINES, b.OFFLINES));
    EXPECT_TRUE(same_bits(a.GEOLOCE, b.GEOLOCE));
    EXPECT_TRUE(same_bits(a.GEOLOCN, b.GEOLOCN));
    EXPECT_TRUE(same_bits(a.GEOLOCZ, b.GEOLOCZ));
    EXPECT_TRUE(same_bits(a.TRTIMES, b.TRTIMES));
    EXPECT_EQ(a.ILAYER, b.ILAYER);
}

class ShotEditors : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        reset_travel_time_editors();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        reset_travel_time_editors();
        MouseTest::TearDown();
    }

    // The spread of two flat boundaries, saved, with surveyed coordinates:
    // every geophone of every shot at easting 500123.25 + its position and
    // northing 6100200.5 + a tenth of it, line positions a little off the
    // 5 m marks (shown rounded), an uphole time no pattern shows exactly,
    // and a stored geophone interval of 7 m (the first two points are 5 m
    // apart).
    void open_surveyed() {
        open();
        for (SHOTTIMES& s : pick_file.SHOTS) {
            for (int i = 0; i < s.NGEO; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                s.OFFSETS[k] += 0.00123f;
                s.GEOLOCE[k] = 500123.25f + s.OFFSETS[k];
                s.GEOLOCN[k] = 6100200.5f + 0.1f * s.OFFSETS[k];
            }
            s.UPHOLE = 1.0f / 3.0f;
            s.GEOINT = 7.0f;
        }
        pick_file.LSAVED = true;
    }
    static SHOTTIMES& shot() { return pick_file.SHOTS[kShot - 1]; }

    // A right click on a point of the shot, then the pop-up's entry; the
    // editor runs through the script's steps.
    void edit_from_popup(int id) {
        int x = 0, y = 0;
        point_position(kShot, 10, x, y);
        move(x, y);
        press(3, x, y);
        release(3, x, y, 50);
        ASSERT_TRUE(t::floating_menu().open);
        ASSERT_EQ(t::floating_menu().menu, 30010);
        ASSERT_TRUE(t::choose_floating_item(id));
        ASSERT_TRUE(settle());
        EXPECT_FALSE(t::dialog_loaded(kEditor));
        EXPECT_FALSE(t::dialog_loaded(kLayerAssignmentEditor));
    }
};

TEST_F(ShotEditors, OkWithNothingEditedKeepsTheSurveyedShotAndTheSavedFlag) {
    open_surveyed();
    const SHOTTIMES before = shot();
    DialogScript script;
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    edit_from_popup(kCmdEditTravelTimes);
    expect_same_shot(shot(), before);
    EXPECT_EQ(shot().GEOLOCE[0], 500123.25f + before.OFFSETS[0]);
    EXPECT_TRUE(pick_file.LSAVED);

    pick_file.LSAVED = true;  // the layer editor on its own
    script.then(kLayerAssignmentEditor, [] { EXPECT_TRUE(t::click_button(kLayerAssignmentEditor, 1)); });
    edit_from_popup(kCmdEditLayerAssignments);
    expect_same_shot(shot(), before);
    EXPECT_TRUE(pick_file.LSAVED);
}

// Only the rows edited are stored: a row with a new inline position takes
// both positions into the line and the geophone coordinates, a row with a
// new time only the time; the first two points keep the stored interval
// until one of them moves.
TEST_F(ShotEditors, EditedRowsAloneAreStored) {
    open_surveyed();
    const SHOTTIMES before = shot();
    DialogScript script;
    script.then(kEditor, [] {
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 2, 3, "27.5"));
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 5, 5, "99"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    edit_from_popup(kCmdEditTravelTimes);
    const SHOTTIMES& s = shot();
    for (int i = 0; i < s.NGEO; ++i) {
        SCOPED_TRACE(i + 1);
        const std::size_t k = static_cast<std::size_t>(i);
        if (i == 2) {
            EXPECT_EQ(s.OFFSETS[k], 27.5f);
            EXPECT_EQ(s.GEOLOCE[k], 27.5f);
            EXPECT_TRUE(same_bits(s.OFFLINES[k], before.OFFLINES[k]));
            EXPECT_TRUE(same_bits(s.GEOLOCN[k], before.OFFLINES[k]));
        } else {
            EXPECT_TRUE(same_bits(s.OFFSETS[k], before.OFFSETS[k]));
            EXPECT_TRUE(same_bits(s.GEOLOCE[k], before.GEOLOCE[k]));
            EXPECT_TRUE(same_bits(s.OFFLINES[k], before.OFFLINES[k]));
            EXPECT_TRUE(same_bits(s.GEOLOCN[k], before.GEOLOCN[k]));
        }
        if (i == 4)
            EXPECT_EQ(s.TRTIMES[k], 99.0f);
        else
            EXPECT_TRUE(same_bits(s.TRTIMES[k], before.TRTIMES[k]));
    }
    EXPECT_TRUE(same_bits(s.UPHOLE, before.UPHOLE));
    EXPECT_EQ(s.GEOINT, 7.0f);
    EXPECT_FALSE(pick_file.LSAVED);

    script.then(kEditor, [] {
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 2, 2, "11"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    edit_from_popup(kCmdEditTravelTimes);
    EXPECT_FLOAT_EQ(shot().GEOINT, 11.0f - before.OFFSETS[0]);
    EXPECT_EQ(shot().GEOLOCE[1], 11.0f);
    EXPECT_TRUE(same_bits(shot().GEOLOCE[0], before.GEOLOCE[0]));
}

TEST_F(ShotEditors, CancelAfterEditsChangesNothing) {
    open_surveyed();
    const SHOTTIMES before = shot();
    DialogScript script;
    script.then(kEditor, [] {
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 2, 1, "3"));
        EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 5, 2, "99"));
        EXPECT_TRUE(t::type_text(kEditor, kUpholeField, "4"));
        EXPECT_TRUE(t::click_button(kEditor, 2));
    });
    edit_from_popup(kCmdEditTravelTimes);
    expect_same_shot(shot(), before);
    EXPECT_EQ(shot().GEOINT, 7.0f);
    EXPECT_TRUE(pick_file.LSAVED);
}

// A header value that is no number, or beyond what the field takes, is
// refused at OK with the field's message; the editor comes back with the
// text typed, and its Cancel leaves the shot and the saved flag.
TEST_F(ShotEditors, RefusedHeaderValuesBringTheEditorBack) {
    open_surveyed();
    const SHOTTIMES before = shot();
    const std::string uphole_range = "Value must be between 0 and 1000000";
    struct Case {
        int field;
        const char* typed;
        std::string message;
    };
    const Case cases[] = {
        {kUpholeField, "2147483648", uphole_range},
        {kUpholeField, "1000000.5", uphole_range},
        {kUpholeField, "-0.5", uphole_range},
        {kUpholeField, "1,5", DIALOG_DECIMAL_POINT},
        {kShotNumberField, "2147483648", "Please enter a number"},
        {kShotNumberField, "-1", "Value must be at least 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t m0 = mark();
        DialogScript script;
        script.then(kEditor, [&c] {
            EXPECT_TRUE(t::type_text(kEditor, c.field, c.typed));
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        script.then(kEditor, [&c] {
            EXPECT_EQ(trimmed(t::dialog_field(kEditor, c.field).text), c.typed);
            EXPECT_TRUE(t::click_button(kEditor, 2));
        });
        edit_from_popup(kCmdEditTravelTimes);
        EXPECT_EQ(messages_since(m0), std::vector<std::string>{c.message});
        expect_same_shot(shot(), before);
        EXPECT_TRUE(pick_file.LSAVED);
    }
}

// A header value the spread does not know shows as "Unknown": OK with it left
// alone closes the editor and keeps it, and the saved flag stays; a value
// typed over it is stored.
TEST_F(ShotEditors, UnknownHeaderValuesLeftAloneDoNotBlockOk) {
    struct Case {
        int field;
        float SHOTTIMES::*value;
    };
    const Case cases[] = {
        {kUpholeField, &SHOTTIMES::UPHOLE},         {kShotInlineField, &SHOTTIMES::SHOTX},
        {kShotOfflineField, &SHOTTIMES::SHOTY},     {kShotElevationField, &SHOTTIMES::SHOTELEV},
        {kShotDepthField, &SHOTTIMES::SHOTDEPTH},
    };
    open_surveyed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        shot().*c.value = 1.0e20f;
        pick_file.LSAVED = true;
        const SHOTTIMES before = shot();
        const std::size_t m0 = mark();
        DialogScript script;
        script.then(kEditor, [&c] {
            EXPECT_EQ(t::dialog_field(kEditor, c.field).text, "Unknown");
            grab_dialog(kEditor);
            t::answer_message_box(MB_RESULT_OK);  // taken only by a refusal
            EXPECT_TRUE(t::click_button(kEditor, 1));
            EXPECT_EQ(t::drop_responders(), 1);
        });
        edit_from_popup(kCmdEditTravelTimes);
        EXPECT_TRUE(messages_since(m0).empty());
        expect_same_shot(shot(), before);
        EXPECT_TRUE(pick_file.LSAVED);

        script.then(kEditor, [&c] {
            EXPECT_TRUE(t::type_text(kEditor, c.field, "12.5"));
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        edit_from_popup(kCmdEditTravelTimes);
        EXPECT_EQ(shot().*c.value, 12.5f);
        EXPECT_FALSE(pick_file.LSAVED);
    }
}

// The largest uphole time the field takes is stored as typed; a stored
// time beyond it does not block OK.
TEST_F(ShotEditors, UpholeTimesWithinTheRangeAndStoredBeyondIt) {
    open_surveyed();
    DialogScript script;
    script.then(kEditor, [] {
        EXPECT_TRUE(t::type_text(kEditor, kUpholeField, "1000000"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    edit_from_popup(kCmdEditTravelTimes);
    EXPECT_EQ(shot().UPHOLE, kLongestUpholeTime);

    shot().UPHOLE = 5.0e6f;
    pick_file.LSAVED = true;
    const SHOTTIMES before = shot();
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    edit_from_popup(kCmdEditTravelTimes);
    expect_same_shot(shot(), before);
    EXPECT_TRUE(pick_file.LSAVED);
}

// Positions and times show at the precision of their values: where Add To,
// Multiply By or Create Geometry leave a value an ulp off the decimal it
// stands for (1.05 + 0.03 gives 1.0799999 in reals), and where a stored
// value is such a result, the cell shows that decimal, while a value typed
// with every digit it needs shows as typed. OK stores the values as they
// are: a cell left alone keeps every bit.
TEST_F(ShotEditors, ValuesShowAtThePrecisionOfTheValue) {
    struct Shown {
        int column, row;
        const char* text;
    };
    using Steps = std::function<void(DialogScript&)>;
    struct Case {
        const char* what;
        std::function<void()> stored;  // on the shot before the editor opens
        Steps steps;                   // the editor's steps before OK
        std::vector<Shown> shown;      // after the steps
        std::function<void()> kept;    // after OK
    };
    // Typed cells, then Add To or Multiply By from the column's first row.
    struct Typed {
        int column, row;
        const char* text;
    };
    const auto number = [](std::vector<Typed> typed, int button, const char* value) -> Steps {
        return [=](DialogScript& script) {
            script.then(kEditor, [=] {
                for (const Typed& c : typed) EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, c.column, c.row, c.text));
                EXPECT_TRUE(t::click_grid_cell(kEditor, kGrid, typed.front().column, 1));
                t::answer_dialog(kRealQuestionDialog, 1, [value] { WDialogPutString(kRealValueField, value); });
                EXPECT_TRUE(t::click_button(kEditor, button));
            });
        };
    };
    const std::vector<Case> cases = {
        {"Add To 0.03 on positions typed 1.05 and 2.35",
         [] {},
         number({{2, 1, "1.05"}, {2, 2, "2.35"}}, kTtAddTo, "0.03"),
         {{2, 1, "1.08"}, {2, 2, "2.38"}},
         [] {
             EXPECT_EQ(shot().OFFSETS[0], 1.05f + 0.03f);
             EXPECT_EQ(shot().OFFSETS[1], 2.35f + 0.03f);
         }},
        {"Multiply By 3 on times typed 2.35 and 10.15",
         [] {},
         number({{5, 1, "2.35"}, {5, 2, "10.15"}}, kTtMultiplyBy, "3"),
         {{5, 1, "7.05"}, {5, 2, "30.45"}},
         [] { EXPECT_EQ(shot().TRTIMES[0], 2.35f * 3.0f); }},
        {"Create Geometry from 1 m every 0.0133333 m",
         [] {},
         [](DialogScript& script) {
             script.then(kEditor, [] {
                 EXPECT_TRUE(t::type_grid_cell(kEditor, kGrid, 2, 1, "1"));
                 EXPECT_TRUE(t::click_button(kEditor, kTtCreateGeometry));
             });
             script.then(kGeometryDialog, [] {
                 EXPECT_TRUE(t::click_button(kGeometryDialog, kConstantSpacingRadio));
                 EXPECT_TRUE(t::type_text(kGeometryDialog, kSpacingField, "0.0133333"));
                 EXPECT_TRUE(t::click_button(kGeometryDialog, 1));
             });
         },
         {{2, 1, "1.0"}, {2, 2, "1.0133333"}, {2, 7, "1.08"}},
         [] {
             float x = 1.0f;
             for (int i = 1; i < 7; ++i) x += 0.0133333f;
             EXPECT_EQ(shot().OFFSETS[6], x);
         }},
        {"stored results of arithmetic, and values that need every digit",
         [] {
             shot().OFFSETS[0] = 1.05f + 0.03f;
             shot().OFFSETS[1] = -0.12345678f;
             shot().OFFLINES[0] = 0.001234567f;
             shot().TRTIMES[0] = 0.45f * 7.0f;
             shot().TRTIMES[1] = 12345.67f;
         },
         [](DialogScript&) {},
         {{2, 1, "1.08"}, {2, 2, "-0.12345678"}, {3, 1, "0.001234567"}, {5, 1, "3.15"}, {5, 2, "12345.67"}},
         [] {
             EXPECT_EQ(shot().OFFSETS[0], 1.05f + 0.03f);
             EXPECT_EQ(shot().TRTIMES[0], 0.45f * 7.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_surveyed();
        c.stored();
        DialogScript script;
        c.steps(script);
        script.then(kEditor, [&c] {
            for (const Shown& s : c.shown)
                EXPECT_EQ(trimmed(t::grid_cell(kEditor, kGrid, s.column, s.row)), s.text)
                    << "column " << s.column << " row " << s.row;
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        edit_from_popup(kCmdEditTravelTimes);
        EXPECT_EQ(t::pending_responders(), 0);
        c.kept();
    }
}

}  // namespace
}  // namespace tv::test
