// The dialogs of the composite section and its XYZ output driven through the
// harness: what they show, what OK keeps and what Cancel leaves alone.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/grm_section_dialogs.h"
#include "grm/composite_section.h"
#include "grm/xyz_parms.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "model/layer_model.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "storage/records/grm_section.h"
#include "tests/common/decimal_comma.h"

namespace {

namespace t = tv::testing;

constexpr float kNull = 1.0e20f;

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int checked(int dialog, int field) { return t::dialog_field(dialog, field).value; }

class GrmSectionDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        tv::reset_depsect_parms();
        tv::reset_time_depth_editor_size();
        tv::reset_display_records();
        xyz_parms = XYZPARMS{};
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
        tv::reset_depsect_parms();
        tv::reset_display_records();
        xyz_parms = XYZPARMS{};
    }
    // One refractor over np positions: velocities 500 + i and 2000 + i, time-depths 10 + i.
    static DDSECTION section(int np) {
        DDSECTION s;
        s.NR = 1;
        s.NP = np;
        tv::allocate_section_arrays(s);
        for (int i = 1; i <= np; ++i) {
            s.DDPOS[static_cast<std::size_t>(i - 1)] = 5.0f * static_cast<float>(i - 1);
            s.DDVEL(i, 1) = 500.0f + static_cast<float>(i);
            s.DDVEL(i, 2) = 2000.0f + static_cast<float>(i);
            s.DDTD(i, 1) = 10.0f + static_cast<float>(i);
        }
        return s;
    }
};

TEST_F(GrmSectionDialogs, DepthSectionFirstUseOkAndCancel) {
    const int d = tv::kDepthSectionDialog;
    std::vector<int> first;
    t::answer_dialog(d, 1, [&] {
        EXPECT_EQ(t::dialog_title(d), "Depth Section Generation Parameters");
        for (int f : {1224, 1225, 1226, 1257, 1227, 1228, 1230, 1229, 1231, 1233, 1258, 1259, 1234, 1235})
            first.push_back(checked(d, f));
        EXPECT_EQ(trimmed(t::dialog_field(d, 1255).text), "2");
        EXPECT_EQ(trimmed(t::dialog_field(d, 1256).text), "2");
        // A 1 is refused by the field's range; 3 is taken.
        t::answer_message_box(1);
        EXPECT_TRUE(t::type_text(d, 1255, "1"));
        EXPECT_TRUE(t::click_button(d, 1));
        EXPECT_TRUE(t::dialog_visible(d));
        EXPECT_NE(t::modal_log().back().text.find("2"), std::string::npos);
        EXPECT_TRUE(t::type_text(d, 1255, "3"));
        EXPECT_TRUE(t::click_button(d, 1257));
        EXPECT_TRUE(t::click_button(d, 1230));
        EXPECT_TRUE(t::click_button(d, 1229));
        EXPECT_TRUE(t::click_button(d, 1259));
        EXPECT_TRUE(t::click_button(d, 1235));
    });
    int status = 5;
    DEPSECTDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1}));
    const DEPSECTPARMS p = depsect_parms;
    EXPECT_EQ(p.IFILLSV, 4);
    EXPECT_EQ(p.IFILLRV, 3);
    EXPECT_EQ(p.IFILLTD, 1);
    EXPECT_EQ(p.NSIVEL, 3);
    EXPECT_FALSE(p.LSITD);
    EXPECT_FALSE(p.LEXTRV);
    EXPECT_TRUE(p.LSIVEL);
    EXPECT_TRUE(p.LEXTSV);

    // Shown again as chosen; Cancel after changes keeps every setting.
    std::vector<int> again;
    t::answer_dialog(d, 2, [&] {
        for (int f : {1257, 1230, 1229, 1259, 1235}) again.push_back(checked(d, f));
        EXPECT_EQ(trimmed(t::dialog_field(d, 1255).text), "3");
        t::click_button(d, 1224);
        t::click_button(d, 1258);
        t::type_text(d, 1256, "7");
    });
    DEPSECTDLG(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(again, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(depsect_parms.IFILLSV, 4);
    EXPECT_TRUE(depsect_parms.LSIVEL);
    EXPECT_EQ(depsect_parms.NSITD, 2);

    // A choice outside a group's range checks none of its buttons.
    depsect_parms.IFILLRV = 9;
    std::vector<int> none;
    t::answer_dialog(d, 2, [&] {
        for (int f : {1227, 1228, 1230}) none.push_back(checked(d, f));
    });
    DEPSECTDLG(status);
    EXPECT_EQ(none, (std::vector<int>{0, 0, 0}));
    // OK with that group left alone keeps the choice, as every value left
    // alone is kept.
    t::answer_dialog(d, 1);
    DEPSECTDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(depsect_parms.IFILLRV, 9);
}

// Where the dialog stands its two extrapolation boxes: the surface
// velocity's in the right column under the slope-intercept results, the
// refractor velocity's in the left column beside OK and Cancel.
TEST_F(GrmSectionDialogs, DepthSectionPlacesTheExtrapolationBoxes) {
    const int d = tv::kDepthSectionDialog;
    std::map<int, t::FieldView> f;
    t::answer_dialog(d, 2, [&] {
        for (int id : {1224, 1227, 1259, 1229, 1234, 1235, 1, 2}) f[id] = t::dialog_field(d, id);
    });
    int status = 0;
    DEPSECTDLG(status);
    auto middle = [](const t::FieldView& v) { return v.y + v.height / 2; };
    ASSERT_GT(f[1234].width, 0);
    // Right column: where OK begins, past the left column's buttons; between
    // the slope-intercept results and the groups below.
    EXPECT_EQ(f[1234].x, f[1].x);
    EXPECT_GT(f[1234].x, f[1224].x + f[1224].width);
    EXPECT_GT(f[1234].y, f[1259].y + f[1259].height);
    EXPECT_LT(f[1234].y + f[1234].height, f[1227].y);
    // Bottom row: the box, then OK and Cancel, their middles level.
    EXPECT_LT(f[1235].x, f[1227].x);
    EXPECT_LE(f[1235].x + f[1235].width, f[1].x);
    EXPECT_LT(f[1].x + f[1].width, f[2].x + 1);
    EXPECT_NEAR(middle(f[1235]), middle(f[1]), 3);
    EXPECT_NEAR(middle(f[2]), middle(f[1]), 3);
    EXPECT_GT(f[1235].y, f[1227].y);
}

TEST_F(GrmSectionDialogs, XyzChoicesAndCancel) {
    const int d = tv::kXyzDialog;
    struct Case {
        int stored;
        int shown;  // the field checked
    };
    for (const Case& c : {Case{0, 1306}, Case{2, 1307}, Case{5, 1352}}) {
        display_flags.IAngle = c.stored;
        int shown = 0;
        t::answer_dialog(d, 2, [&] {
            for (int f : {1306, 1307, 1352})
                if (checked(d, f)) shown = f;
            t::click_button(d, 1260);
        });
        int status = 5;
        XYZDLG(status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(display_flags.IAngle, c.stored);
        EXPECT_TRUE(xyz_parms.LEASTNORTH);
    }
    // OK with both coordinate boxes off, the second line choice and the model.
    display_flags.IAngle = 5;
    t::answer_dialog(d, 1, [&] {
        EXPECT_EQ(t::dialog_title(d), "XYZ Section Output Parameters");
        EXPECT_EQ(checked(d, 1210), 1);
        t::click_button(d, 1260);
        t::click_button(d, 1261);
        t::click_button(d, 1307);
        t::click_button(d, 1337);
    });
    int status = 5;
    XYZDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(xyz_parms.LEASTNORTH);
    EXPECT_FALSE(xyz_parms.LSTATION);
    EXPECT_TRUE(xyz_parms.LDEPTH);
    EXPECT_TRUE(xyz_parms.LMODEL);
    EXPECT_EQ(display_flags.IAngle, 2);
}

TEST_F(GrmSectionDialogs, TimeDepthEditorShowsAndReadsBack) {
    DDSECTION s = section(3);
    s.DDTD(2, 1) = 1.0e10f;  // no value: an empty cell
    tv::TimeDepthEditor e;
    ASSERT_TRUE(tv::open_time_depth_editor(s, e));
    const int d = tv::kTimeDepthDialog, g = tv::kTimeDepthGrid;
    EXPECT_EQ(t::window_title(e.window), "Time Depth Editor");
    EXPECT_EQ(t::window_menu(e.window), tv::kTimeDepthMenu);
    EXPECT_EQ(t::window_toolbar(e.window), tv::kTimeDepthToolbar);
    EXPECT_EQ(t::grid_headings(d, g), (std::vector<std::string>{"No", "Position", "Vel", "T-Depth", "Vel"}));
    EXPECT_EQ(t::grid_rows(d, g), 3);
    EXPECT_EQ(trimmed(t::grid_cell(d, g, 1, 3)), "3");
    EXPECT_EQ(trimmed(t::grid_cell(d, g, 3, 1)), "501.0");
    EXPECT_EQ(t::grid_cell(d, g, 4, 2), "");
    EXPECT_EQ(trimmed(t::grid_cell(d, g, 5, 3)), "2003.0");
    // An edited velocity and an emptied time-depth.
    EXPECT_TRUE(t::type_grid_cell(d, g, 3, 2, "650"));
    EXPECT_TRUE(t::type_grid_cell(d, g, 4, 3, ""));
    tv::read_time_depth_editor(e, s);
    const int window = e.window;
    tv::close_time_depth_editor(e);
    EXPECT_FALSE(t::window_open(window));
    EXPECT_EQ(s.DDVEL(2, 1), 650.0f);
    EXPECT_EQ(s.DDVEL(1, 1), 501.0f);
    EXPECT_EQ(s.DDTD(2, 1), 1.0e10f);  // shown empty and left alone: kept as it was
    EXPECT_EQ(s.DDTD(3, 1), kNull);    // emptied: no value
    EXPECT_EQ(s.DDTD(1, 1), 11.0f);
    EXPECT_EQ(s.DDVEL(3, 2), 2003.0f);
}

// Without a remembered position the editor opens over the main window, its
// middle on the main window's; a remembered position is kept.
TEST_F(GrmSectionDialogs, TimeDepthEditorOpensOverTheMainWindow) {
    WindowSelect(0);
    WindowSetPlacement(900, 700, 300, 200, 1);
    const int mx = WInfoWindow(5) + WInfoWindow(1) / 2, my = WInfoWindow(6) + WInfoWindow(2) / 2;
    struct Case {
        WINDOWGEOM at;
        bool over_main;
    } cases[] = {{WINDOWGEOM{-1, -1}, true}, {WINDOWGEOM{40, 60}, false}};
    for (const Case& c : cases) {
        GEOM_GRID = c.at;
        DDSECTION s = section(3);
        tv::TimeDepthEditor e;
        ASSERT_TRUE(tv::open_time_depth_editor(s, e));
        WindowSelect(e.window);
        const int x = WInfoWindow(5), y = WInfoWindow(6), w = WInfoWindow(1), h = WInfoWindow(2);
        if (c.over_main) {
            EXPECT_NEAR(x + w / 2, mx, 2);
            EXPECT_NEAR(y + h / 2, my, 40);  // the menu and toolbar grow the window downwards
        } else {
            EXPECT_EQ(x, 40);
            EXPECT_EQ(y, 60);
        }
        tv::close_time_depth_editor(e);
    }
}

TEST_F(GrmSectionDialogs, TimeDepthEditorTakesOnlyTypedVelocities) {
    DDSECTION s = section(3);
    s.DDVEL(3, 2) = -5.0f;  // as the section came: taken as it is
    const int d = tv::kTimeDepthDialog, g = tv::kTimeDepthGrid;
    struct Step {
        int column, row;
        const char* typed;
        std::string message;  // "" when OK takes the editor's values
    };
    const Step steps[] = {
        {3, 1, "0", "The surface velocity must be a number above 0"},
        {5, 2, "-2000", "The velocity of Refractor 1 must be a number above 0"},
        {3, 2, "nan", DIALOG_ENTER_NUMBER},
        {5, 1, "", ""},  // emptied: no value
    };
    std::size_t next = 0;
    std::vector<std::string> shown_again;
    t::set_idle_handler([&] {
        if (next > 0) {
            // Still open after the refusal, with what was typed; mended.
            const Step& before = steps[next - 1];
            shown_again.push_back(trimmed(t::grid_cell(d, g, before.column, before.row)));
            EXPECT_TRUE(t::type_grid_cell(d, g, before.column, before.row, "600"));
        }
        ASSERT_LT(next, std::size(steps));
        const Step& step = steps[next++];
        EXPECT_TRUE(t::type_grid_cell(d, g, step.column, step.row, step.typed));
        if (!step.message.empty()) t::answer_message_box(1);
        t::post_message(MSG_MENU, 0, 1);
    });
    int status = 5;
    TIMEDEPTHDLG(s, status);
    t::set_idle_handler({});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(next, std::size(steps));
    std::vector<std::string> messages;
    for (const t::ModalRequest& r : t::modal_log()) messages.push_back(r.text);
    EXPECT_EQ(messages, (std::vector<std::string>{steps[0].message, steps[1].message, steps[2].message}));
    EXPECT_EQ(shown_again, (std::vector<std::string>{"0", "-2000", "nan"}));
    EXPECT_EQ(s.DDVEL(1, 1), 600.0f);
    EXPECT_EQ(s.DDVEL(2, 2), 600.0f);
    EXPECT_EQ(s.DDVEL(2, 1), 600.0f);
    EXPECT_EQ(s.DDVEL(1, 2), kNull);
    EXPECT_EQ(s.DDVEL(3, 2), -5.0f);
    EXPECT_EQ(s.DDVEL(3, 1), 503.0f);
}

// A time-depth typed with a comma, or as no number at all, is refused by
// OK with the cell kept and selected, under the C locale and where the
// desktop writes 1,5; mended with a point it is taken, and an emptied cell
// is no value as before.
TEST_F(GrmSectionDialogs, TimeDepthEditorRefusesATypedTimeDepthThatIsNoNumber) {
    const int d = tv::kTimeDepthDialog, g = tv::kTimeDepthGrid;
    struct Step {
        int row;
        const char* typed;
        std::string message;  // "" when OK takes the editor's values
    };
    const Step steps[] = {
        {2, "25,5", DIALOG_DECIMAL_POINT},
        {1, "abc", DIALOG_ENTER_NUMBER},
        {3, "", ""},  // emptied: no value
    };
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "de_DE.UTF-8" : "C");
        std::unique_ptr<tv::test::DecimalCommaLocale> locale;
        if (comma) {
            locale = std::make_unique<tv::test::DecimalCommaLocale>();
            if (!locale->active()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
        }
        const std::size_t asked_before = t::modal_log().size();
        DDSECTION s = section(3);
        std::size_t next = 0;
        std::vector<std::string> shown_again;
        t::set_idle_handler([&] {
            if (next > 0) {
                // Still open after the refusal, with what was typed; mended.
                const Step& before = steps[next - 1];
                shown_again.push_back(trimmed(t::grid_cell(d, g, 4, before.row)));
                EXPECT_TRUE(t::type_grid_cell(d, g, 4, before.row, "25.5"));
            }
            ASSERT_LT(next, std::size(steps));
            const Step& step = steps[next++];
            EXPECT_TRUE(t::type_grid_cell(d, g, 4, step.row, step.typed));
            if (!step.message.empty()) t::answer_message_box(1);
            t::post_message(MSG_MENU, 0, 1);
        });
        int status = 5;
        TIMEDEPTHDLG(s, status);
        t::set_idle_handler({});
        EXPECT_EQ(status, 0);
        ASSERT_EQ(next, std::size(steps));
        std::vector<std::string> messages;
        for (std::size_t i = asked_before; i < t::modal_log().size(); ++i) messages.push_back(t::modal_log()[i].text);
        EXPECT_EQ(messages, (std::vector<std::string>{steps[0].message, steps[1].message}));
        EXPECT_EQ(shown_again, (std::vector<std::string>{"25,5", "abc"}));
        EXPECT_EQ(s.DDTD(2, 1), 25.5f);
        EXPECT_EQ(s.DDTD(1, 1), 25.5f);
        EXPECT_EQ(s.DDTD(3, 1), kNull);
        EXPECT_EQ(s.DDVEL(2, 1), 502.0f);  // the velocities left alone
    }
}

TEST_F(GrmSectionDialogs, TimeDepthEditorLoopTakesOnlyOkAndCancel) {
    struct Case {
        std::vector<int> commands;
        int status;
    };
    for (const Case& c : {Case{{tv::kCmdOpen, 2}, -1}, Case{{1}, 0}}) {
        DDSECTION s = section(1100);  // more rows than the grid resource holds
        s.DDTD(1100, 1) = 1.0e10f;
        DDSECTION before = s;
        t::post_message(MSG_MOUSE_DOWN, 0, 1);
        for (int id : c.commands) t::post_message(MSG_MENU, 0, id);
        int status = 5;
        TIMEDEPTHDLG(s, status);
        EXPECT_EQ(status, c.status);
        if (c.status == -1) {
            EXPECT_EQ(s.DDVEL, before.DDVEL);
            EXPECT_EQ(s.DDTD, before.DDTD);
        } else {
            // Nothing edited: every row as it was, the empty 1.0e10 too.
            EXPECT_EQ(s.DDVEL, before.DDVEL);
            EXPECT_EQ(s.DDTD, before.DDTD);
        }
    }
    // The position and size are remembered for the next opening.
    const int width = tv::time_depth_editor_size.W;
    EXPECT_GT(width, 0);
    DDSECTION s = section(2);
    tv::TimeDepthEditor e;
    ASSERT_TRUE(tv::open_time_depth_editor(s, e));
    WindowSelect(e.window);
    EXPECT_EQ(WInfoWindow(1), width);
    EXPECT_EQ(WInfoWindow(5), GEOM_GRID.X);
    // Closed maximised: the size and position of the normal window are kept.
    const WINDOWGEOM position = GEOM_GRID;
    const int height = tv::time_depth_editor_size.H;
    t::set_window_state(e.window, 2);
    tv::close_time_depth_editor(e);
    EXPECT_EQ(tv::time_depth_editor_size.State, 2);
    EXPECT_EQ(tv::time_depth_editor_size.W, width);
    EXPECT_EQ(tv::time_depth_editor_size.H, height);
    EXPECT_EQ(GEOM_GRID.X, position.X);
    EXPECT_EQ(GEOM_GRID.Y, position.Y);
}

// OK with nothing edited gives the section back bit for bit, though the
// cells show one decimal; an edited cell gives what was typed and its
// neighbours keep theirs.
TEST_F(GrmSectionDialogs, TimeDepthEditorKeepsTheCellsLeftAlone) {
    const int d = tv::kTimeDepthDialog, g = tv::kTimeDepthGrid;
    struct Case {
        const char* what;
        int column, row;  // the cell typed into (0: none)
        const char* typed;
    };
    for (const Case& c : {Case{"nothing edited", 0, 0, ""}, Case{"one time-depth typed", 4, 2, "7.25"},
                          Case{"one velocity typed", 5, 1, "2500"}}) {
        SCOPED_TRACE(c.what);
        DDSECTION s = section(3);
        s.DDTD(1, 1) = 12.345f;
        s.DDTD(2, 1) = 0.04f;
        s.DDTD(3, 1) = 1.0e10f;
        s.DDVEL(1, 1) = 498.76f;
        s.DDVEL(2, 2) = 2000.05f;
        const DDSECTION before = s;
        std::string shown;
        t::set_idle_handler([&] {
            shown = trimmed(t::grid_cell(d, g, 4, 1));
            if (c.column > 0) {
                EXPECT_TRUE(t::type_grid_cell(d, g, c.column, c.row, c.typed));
            }
            t::post_message(MSG_MENU, 0, 1);
        });
        int status = 5;
        TIMEDEPTHDLG(s, status);
        t::set_idle_handler({});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(shown, "12.3");
        DDSECTION expected = before;
        if (c.column == 4) expected.DDTD(c.row, 1) = 7.25f;
        if (c.column == 5) expected.DDVEL(c.row, 2) = 2500.0f;
        EXPECT_EQ(s.DDTD, expected.DDTD);
        EXPECT_EQ(s.DDVEL, expected.DDVEL);
    }
}

// While the editor is open an emptied time-depth reads as no value; once it
// is closed, after OK or Cancel, an empty field of any later dialog reads as
// the kit's default 0 again.
TEST_F(GrmSectionDialogs, TimeDepthEditorGivesBackTheEmptyValues) {
    const int d = tv::kTimeDepthDialog, g = tv::kTimeDepthGrid;
    for (int command : {1, 2}) {
        SCOPED_TRACE(command == 1 ? "OK" : "Cancel");
        DDSECTION s = section(2);
        t::set_idle_handler([&] {
            EXPECT_TRUE(t::type_grid_cell(d, g, 4, 1, ""));
            t::post_message(MSG_MENU, 0, command);
        });
        int status = 5;
        TIMEDEPTHDLG(s, status);
        t::set_idle_handler({});
        EXPECT_EQ(status, command == 1 ? 0 : -1);
        EXPECT_EQ(s.DDTD(1, 1), command == 1 ? kNull : 11.0f);
        WDialogLoad(tv::kDepthSectionDialog);
        WDialogSelect(tv::kDepthSectionDialog);
        WDialogPutString(1255, "");
        int n = 5;
        float x = 5.0f;
        WDialogGetInteger(1255, n);
        WDialogGetReal(1255, x);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(x, 0.0f);
        WDialogUnload();
    }
}

}  // namespace
