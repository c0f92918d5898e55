// The display switches, arrival-assignment mode, Properties, Colors, Help
// and About, the main window's edit commands and the shot editors of the
// point pop-up, driven through the running program's loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/model_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/topography_dialog.h"
#include "dialogs/travel_time_editors.h"
#include "library/stored_values.h"
#include "library/velocity_colours.h"
#include "resources/command_ids.h"
#include "shell/display_commands.h"
#include "shell/menu_states.h"
#include "shell/redisplay.h"
#include "shotwindow/shot_window_dialogs.h"
#include "grm/grm_services.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// Fixture for commands sent to a running program with data loaded. Each test starts from default
// display flags and ends with a check that no queued dialog or message answer is left over, so a
// dialog that failed to open fails the test even if nothing else noticed.
class DisplayCommands : public CalculateTest {
protected:
    void SetUp() override {
        CalculateTest::SetUp();
        // Tests compare the flags with those of a freshly built DISPLAYFLAGS, so a flag left over
        // from an earlier test would turn their expected values round.
        display_flags = DISPLAYFLAGS{};
        tv::topography_continue_editing() = false;
        tv::reset_travel_time_editors();
    }
    void TearDown() override {
        // Checked before the base class takes the program down. An answer still queued here means
        // that a box the test expected was not shown.
        EXPECT_EQ(t::pending_responders(), 0);
        CalculateTest::TearDown();
    }
    // Earth A saved with its own model: 500 m/s over a single body of 2000 m/s. So VBOD[0] is the
    // one body velocity and NBOD is above zero, which the topography and velocity tests below
    // need.
    void open_line() { open_project(write_spread(earth_a(), "line", true)); }
    // Runs the command from the main window's menu; true when the main
    // window was drawn on meanwhile.
    bool redrawn_by(int id) {
        // Drawing still due from earlier steps is finished before the journal starts; otherwise it
        // would count as the command's own redraw. The check is EXPECT, since ASSERT can't be used
        // in a function that returns a value.
        EXPECT_TRUE(settle());
        t::start_journal(0);
        choose(id);
        const bool drawn = !t::journal(0).empty();
        t::stop_journal(0);
        return drawn;
    }
    static bool checked(int id) { return t::menu_item_state(0, id).checked; }
};

TEST_F(DisplayCommands, SwitchesFlipTheirFlagAndRedraw) {
    open_line();
    struct Case {
        int id;
        std::function<int()> value;  // the switch as a number
        int after;                   // its value after one command
        bool check_mark;             // a switch (else a display choice)
    };
    // Each maker takes a pointer to a member and returns a reader of that member in the global
    // flags. The flag is read when value() is called, after the command, not when the table is
    // built.
    auto flag = [](bool DISPLAYFLAGS::*m) { return [m] { return display_flags.*m ? 1 : 0; }; };
    auto code = [](int DISPLAYFLAGS::*m) { return [m] { return display_flags.*m; }; };
    // The expected values of the switches are the opposites of these defaults, which holds only
    // because SetUp has put the global flags back to the same defaults.
    const DISPLAYFLAGS d;
    // The cases run in this order in one program, each from the state the last one left. Inverted
    // Model stands in the table twice: the first time it is reached from model display 1, the
    // second time from 6, and it must give 3 both times.
    const Case cases[] = {
        {kCmdColorFillVelocity, flag(&DISPLAYFLAGS::LCFill), !d.LCFill, true},
        {kCmdShowStatistics, flag(&DISPLAYFLAGS::LSTATS), !d.LSTATS, true},
        {kCmdDrawRays, flag(&DISPLAYFLAGS::LRAYS), !d.LRAYS, true},
        {kCmdLabels, flag(&DISPLAYFLAGS::LVLabels), !d.LVLabels, true},
        {kCmdErrorBars, flag(&DISPLAYFLAGS::LEBars), !d.LEBars, true},
        {kCmdDrawBoreholes, flag(&DISPLAYFLAGS::BOREH), !d.BOREH, true},
        {kCmdDrawArcs, flag(&DISPLAYFLAGS::LARCS), !d.LARCS, true},
        {kCmdMaskedShots, flag(&DISPLAYFLAGS::LViewMask), !d.LViewMask, true},
        {kCmdColorCodeLayers, flag(&DISPLAYFLAGS::LAYERS), !d.LAYERS, true},
        {kCmdNoModelDisplay, code(&DISPLAYFLAGS::IModelDisplay), 1, false},
        {kCmdInvertedModel, code(&DISPLAYFLAGS::IModelDisplay), 3, false},
        {kCmdGrmInterpretedTimeDepth, code(&DISPLAYFLAGS::IModelDisplay), 4, false},
        {kCmdGrmInterpretedDepth, code(&DISPLAYFLAGS::IModelDisplay), 5, false},
        {kCmdGrmInterpretedElevation, code(&DISPLAYFLAGS::IModelDisplay), 6, false},
        {kCmdInvertedModel, code(&DISPLAYFLAGS::IModelDisplay), 3, false},
        {kCmdLikeDifferences, code(&DISPLAYFLAGS::IDiffDisplay), 1, false},
        {kCmdOpposingDifferences, code(&DISPLAYFLAGS::IDiffDisplay), 2, false},
        {kCmdInteriorDifferences, code(&DISPLAYFLAGS::IDiffDisplay), 3, false},
        {kCmdAllDifferences, code(&DISPLAYFLAGS::IDiffDisplay), 4, false},
        {kCmdVelocityInsteadOfData, code(&DISPLAYFLAGS::IDataDisplay), 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(redrawn_by(c.id));
        EXPECT_EQ(c.value(), c.after);
        // A switch's check mark shows its value; a display choice is checked.
        EXPECT_EQ(checked(c.id), c.check_mark ? c.after == 1 : true);
    }
    // Switched back: the check marks follow.
    for (int id : {kCmdColorFillVelocity, kCmdDrawRays, kCmdLabels, kCmdDrawArcs}) {
        const bool was = checked(id);
        choose(id);
        EXPECT_NE(checked(id), was) << id;
    }
}

TEST_F(DisplayCommands, DisplayRulesBetweenTheSwitches) {
    open_line();
    // No Model with no data shown turns the data on; the two are never both off.
    display_flags.IDataDisplay = 1;
    choose(kCmdNoModelDisplay);
    EXPECT_EQ(display_flags.IModelDisplay, 1);
    EXPECT_EQ(display_flags.IDataDisplay, 2);

    // Draw Arcs with a composite section: the time-depth section becomes the
    // depth section; the elevation section stays.
    dd_section.LPRESENT = true;
    // The code before the command and the code expected after it. The inverted model (3) goes to
    // the depth section (5) just as the time-depth section (4) does, while 5 and 6 are kept.
    struct Case {
        int before, after;
    } cases[] = {{4, 5}, {3, 5}, {6, 6}, {5, 5}};
    for (const Case& c : cases) {
        // Set anew in each pass, because the command of the pass before may have changed it.
        display_flags.IModelDisplay = c.before;
        command(kCmdDrawArcs);
        EXPECT_EQ(display_flags.IModelDisplay, c.after) << c.before;
    }
    // The counter-check: the same command with the same starting code 4 but no composite section
    // must leave the code at 4, so the change above depends on LPRESENT.
    dd_section.LPRESENT = false;
    display_flags.IModelDisplay = 4;
    command(kCmdDrawArcs);
    EXPECT_EQ(display_flags.IModelDisplay, 4);
}

TEST_F(DisplayCommands, SplitWindowOpensAndCloses) {
    open_line();
    ASSERT_FALSE(window_open(child_windows.IWINSPLIT));
    choose(kCmdSplitWindow);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(display_flags.LSplitWindow);
    EXPECT_TRUE(window_open(child_windows.IWINSPLIT));
    EXPECT_TRUE(checked(kCmdSplitWindow));
    choose(kCmdSplitWindow);
    EXPECT_FALSE(display_flags.LSplitWindow);
    EXPECT_FALSE(window_open(child_windows.IWINSPLIT));
}

TEST_F(DisplayCommands, AssignArrivalsIsRefusedWithoutAssignments) {
    open_line();
    pick_file.LASSIGNED = false;
    // Queued before the command, since the box is modal and the command comes back only once it
    // has been answered.
    t::answer_message_box(MB_RESULT_OK);
    const std::size_t m0 = mark();
    choose(kCmdAssignArrivals);
    // The message box shows each CR LF as one line break.
    std::string shown(kAssignFirstMessage);
    // Only the CR is erased. p then stands on the LF that followed it, so the search can go on
    // from p without skipping a later pair.
    for (std::size_t p = shown.find("\r\n"); p != std::string::npos; p = shown.find("\r\n", p)) shown.erase(p, 1);
    ASSERT_EQ(messages_since(m0), std::vector<std::string>{shown});
    // Counts the stored constant, in which each line break is still the two characters CR and LF,
    // not the shortened copy compared above.
    EXPECT_EQ(kAssignFirstMessage.size(), 132u);
    EXPECT_FALSE(loop_state.LASSIGN);
    EXPECT_EQ(t::window_menu(0), kMainMenu);
}

TEST_F(DisplayCommands, AssignModeIsEnteredAndLeftEveryWay) {
    open_line();
    pick_file.LASSIGNED = true;
    // The axis is fixed by hand before the mode is entered, because the limits of the difference
    // axis checked below are derived from it: a span of 10 x 10 = 100 ms gives half of that, 50,
    // on either side of zero.
    TTAXES.YSTART = 0.0f;
    TTAXES.YSTEP = 10.0f;
    TTAXES.NY = 10;
    // Each way out ends at data display 4, the value set before the mode was entered. That
    // includes Velocity instead of data, which sets 6 when it is chosen outside the mode.
    struct Case {
        const char* how;
        std::function<void()> leave;
        int data_display_after;
    } cases[] = {
        {"Close", [this] { choose(kCmdClose); }, 4},
        {"Velocity instead of data", [this] { choose(kCmdVelocityInsteadOfData); }, 4},
        {"the close box", [this] { ASSERT_TRUE(serve(MSG_CLOSE_REQUEST, 0)); }, 4},
        {"a model display", [this] { command(kCmdGrmInterpretedTimeDepth); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Both values differ from what the mode sets (layers on, data display 3), so the checks
        // see the change on entering as well as the return on leaving.
        display_flags.LAYERS = false;
        display_flags.IDataDisplay = 4;
        choose(kCmdAssignArrivals);
        ASSERT_TRUE(loop_state.LASSIGN);
        EXPECT_TRUE(display_flags.LAYERS);
        EXPECT_EQ(display_flags.IDataDisplay, 3);
        EXPECT_EQ(t::window_menu(0), kAssignMenu);
        EXPECT_EQ(t::window_toolbar(0), kAssignToolbar);
        // One picture is enough, so it is taken in the first case only. It goes to the folder
        // named by the environment variable, or to the temporary folder when that is unset or
        // empty.
        if (std::string(c.how) == "Close") {
            const char* dir = std::getenv("TARNOVAL_GRAB_DIR");
            EXPECT_TRUE(t::grab_window_png(0, (dir && *dir ? std::string(dir) : temp_dir()) + "/assign_mode.png"));
        }
        EXPECT_TRUE(t::menu_item_state(0, kCmdClose).present);
        EXPECT_TRUE(t::toolbar_button_state(0, kCmdClose).present);
        // 0 to 100 ms in 10 divisions: -50 to +50 in steps of 10, at the
        // model graph's height.
        EXPECT_EQ(DIFFAXES.YSTART, -50.0f);
        EXPECT_EQ(DIFFAXES.YSTEP, 10.0f);
        EXPECT_EQ(DIFFAXES.NY, 10);
        EXPECT_EQ(DIFFAXES.YORIG, BDAXES.YORIG);
        EXPECT_TRUE(DIFFAXES.LBOTTOM);
        c.leave();
        EXPECT_FALSE(loop_state.LASSIGN);
        // Matters most for the close box: in this mode it leaves the mode and must not end the
        // program.
        EXPECT_FALSE(loop_state.finished);
        EXPECT_FALSE(display_flags.LAYERS);
        EXPECT_EQ(display_flags.IDataDisplay, c.data_display_after);
        EXPECT_EQ(t::window_menu(0), kMainMenu);
        EXPECT_EQ(t::window_toolbar(0), kMainToolbar);
    }
}

TEST_F(DisplayCommands, PropertiesDialogByDisplayCodes) {
    open_line();
    // The model code decides the dialog here: 4 gives 179, 5 gives 175, and 1, 3 and 6 give 176
    // with each data code tried. Code 7 opens none, yet the window must still be redrawn.
    struct Case {
        int model, data;
        int dialog;  // 0: none shown
    } cases[] = {
        {1, 4, 176}, {3, 1, 176}, {3, 5, 176}, {4, 3, 179}, {5, 2, 175}, {6, 4, 176},
        {3, 6, 176},  // no composite section: the velocity display falls back to 4
        {7, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.model << " " << c.data);
        display_flags.IModelDisplay = c.model;
        display_flags.IDataDisplay = c.data;
        DialogScript script;
        // Button 2 is Cancel. With dialog 0 the script stays empty, as no dialog is expected to
        // ask for a step.
        if (c.dialog != 0) script.then(c.dialog, [&] { EXPECT_TRUE(t::click_button(c.dialog, 2)); });
        EXPECT_TRUE(redrawn_by(kCmdProperties));  // after Cancel too
        if (c.data == 6) {
            EXPECT_EQ(display_flags.IDataDisplay, 4);
        }
    }
    // With a composite section the velocity axes are edited.
    dd_section.LPRESENT = true;
    display_flags.IModelDisplay = 4;
    display_flags.IDataDisplay = 6;
    // Only the flag says that there is a composite section; nothing was calculated for it. Its
    // axes are therefore filled from those of the time and model graphs, so that the dialog has
    // usable values to show and edit.
    TVAXES = TTAXES;
    TVAXES.NX = 10;
    TVAXES.NY = 8;
    TDAXES[0] = BDAXES;
    TDAXES[0].NY = 5;
    const int divisions = TVAXES.NY;
    DialogScript script;
    script.then(183, [] {
        EXPECT_TRUE(t::type_text(183, 1081, "3"));
        EXPECT_TRUE(t::click_button(183, 1));
    });
    choose(kCmdProperties);
    EXPECT_EQ(TVAXES.NY, 3);
    // Shows that the axis did not already have 3 divisions before the dialog: it was set to 8, so
    // the 3 found above came from the typed text.
    EXPECT_NE(divisions, 3);
    // The two axes were copied from different graphs. After OK the time-depth axis must start at
    // the same x as the velocity axis that was edited.
    EXPECT_EQ(TDAXES[0].XSTART, TVAXES.XSTART);
}

TEST_F(DisplayCommands, ColorsRedrawsAfterOkAndCancel) {
    open_line();
    for (int button : {1, 2}) {
        // List entries count from 1 and the stored colours from 0, so entry 1 becomes colour 0 on
        // OK. Cancel must leave the default colour.
        t::answer_dialog(253, button, [] { EXPECT_TRUE(t::choose_entry(253, 1366, 1)); });
        EXPECT_TRUE(redrawn_by(kCmdColors));
        EXPECT_EQ(display_flags.KRAYS, button == 1 ? 0 : DISPLAYFLAGS{}.KRAYS);
        // Puts the default back for the Cancel pass, which would otherwise still find the colour
        // stored by OK.
        display_flags.KRAYS = DISPLAYFLAGS{}.KRAYS;
    }
}

// The lists of Colors show every colour name whole and end, arrows
// included, inside their frames.
TEST_F(DisplayCommands, ColorsListsShowEveryEntryAndTheirArrowsWhole) {
    open_line();
    // The checks run inside the answer, while the dialog is open and its fields can be read;
    // button 2 then cancels it.
    t::answer_dialog(253, 2, [] {
        int lists = 0;
        for (int id : t::dialog_fields(253)) {
            const t::FieldView f = t::dialog_field(253, id);
            if (f.kind != "dropdown") continue;
            SCOPED_TRACE(f.label);
            ++lists;
            EXPECT_EQ(f.entries.size(), 16u);
            EXPECT_GE(f.room, 0) << "every colour name shows whole";
            EXPECT_EQ(f.cut, 0) << "the list and its arrow end inside their frame";
        }
        // Without this count the loop would pass even if it found no list at all.
        EXPECT_EQ(lists, 10);
    });
    choose(kCmdColors);
}

TEST_F(DisplayCommands, TheShotAndGrmWindowsReachTheSameDialogs) {
    ASSERT_EQ(start_program_with(""), 0);
    t::answer_dialog(253, 1, [] { EXPECT_TRUE(t::choose_entry(253, 1321, 16)); });
    // A value that neither outcome gives, so the 0 after OK and the -1 after Cancel are known to
    // have been written by the calls.
    int status = 9;
    shot_colour_dialog(status);
    EXPECT_EQ(status, 0);
    // Entry 16, the last of the list, is stored as colour 15.
    EXPECT_EQ(display_flags.KTRAC, 15);

    // Both services must be filled in before use; the editor is then called through its service
    // below, while the other is only checked for being there.
    ASSERT_TRUE(grm_services().TTEDITDLG);
    ASSERT_TRUE(grm_services().VIEWDLGTTTD);
    SHOTTIMES shot;
    int alloc = 0;
    ALLOCSH(shot, 2, alloc);
    // Set to the number of positions allocated just above, so the editor finds two geophones to
    // show.
    shot.NGEO = 2;
    DialogScript script;
    script.then(kTravelTimeEditor, [] { EXPECT_TRUE(t::click_button(kTravelTimeEditor, 2)); });
    grm_services().TTEDITDLG(shot, status);
    EXPECT_EQ(status, -1);
}

TEST_F(DisplayCommands, HelpFindsThePageBesideTheProgram) {
    ASSERT_EQ(start_program_with(""), 0);
    const std::string page = help_page_path();
    EXPECT_EQ(page.substr(page.size() - 5), ".html");
    // Makes sure that the page is missing, whatever an earlier run left; removing a file that does
    // not exist is no error.
    std::filesystem::remove(page);
    t::answer_message_box(MB_RESULT_OK);
    const std::size_t m0 = mark();
    choose(kCmdHelpContents);
    std::string shown = std::string(kHelpMissing) + page;
    // The box shows CR LF as a single line break, so the CR is taken out of the expected text. The
    // message must contain one: erase throws when find returns npos.
    shown.erase(shown.find('\r'), 1);
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{shown});
    EXPECT_FALSE(t::help_viewer_open());

    { std::ofstream(page) << "<html><body>Help</body></html>"; }
    choose(kCmdHelpContents);
    EXPECT_TRUE(t::help_viewer_open());
    EXPECT_EQ(t::help_viewer_file(), page);
    std::filesystem::remove(page);
}

TEST_F(DisplayCommands, AboutShowsTheVersion) {
    ASSERT_EQ(start_program_with(""), 0);
    t::answer_dialog(kAboutDialog, 1, [] {
        // rfind with start 0 looks at the beginning of the text only, so this tests for a prefix
        // and leaves the version number itself open.
        EXPECT_EQ(t::dialog_field(kAboutDialog, kAboutVersionField).text.rfind("Version ", 0), 0u);
        EXPECT_NE(t::dialog_field(kAboutDialog, kAboutNoticeField).text.find("without warranty"), std::string::npos);
        grab_dialog(kAboutDialog);
    });
    choose(kCmdAbout);
}

TEST_F(DisplayCommands, ClearTopographyWithOkAndCancel) {
    open_line();
    // The model needs a body to begin with, or finding none after the command would prove nothing.
    // The lines that follow likewise set the opposite of what the command must leave.
    ASSERT_GT(tv::layer_model.NBOD, 0);
    tv::layer_model.map_coordinates = true;
    dd_section.LPRESENT = true;
    display_flags.IModelDisplay = 5;
    for (Logical& f : pick_file.CALCFLAG) f = Logical(true);
    const std::vector<float> x_before = tv::layer_model.XTOPO;

    // Cancel comes first, so the OK further down starts from the same unchanged project.
    t::answer_dialog(182, 2);
    choose(kCmdClearTopography);
    EXPECT_EQ(tv::layer_model.XTOPO, x_before);
    EXPECT_GT(tv::layer_model.NBOD, 0);
    EXPECT_TRUE(pick_file.LSAVED);

    t::answer_dialog(182, 1, [] {
        const std::string q = t::dialog_field(182, 1117).text;
        EXPECT_EQ(q.rfind("You are about to clear all topography values and set topography to zero.", 0), 0u);
        // The closing question is 23 characters long. Only the beginning and the end of the text
        // are compared, not what stands between them.
        EXPECT_EQ(q.substr(q.size() - 23), "Do you wish to proceed?");
    });
    EXPECT_TRUE(redrawn_by(kCmdClearTopography));
    const LAYERMODEL& m = tv::layer_model;
    ASSERT_EQ(m.NTOPO, 2);
    // NTOPO counts the two ground points only; four closing points follow them. Read in pairs with
    // ZTOPO, the outline runs from (XFIRST, 0) to (XLAST, 0), on to x = 1.0e11 at height 0, down
    // to -1.0e11, across to x = -1.0e11 and back up to height 0.
    EXPECT_EQ(m.XTOPO, (std::vector<float>{pick_file.XFIRST, pick_file.XLAST, 1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f}));
    EXPECT_EQ(m.ZTOPO, (std::vector<float>{0.0f, 0.0f, 0.0f, -1.0e11f, -1.0e11f, 0.0f}));
    // 1.0e20 stands in place of an easting or northing for a point that has no map coordinates.
    EXPECT_EQ(m.XEAST[0], 1.0e20f);
    EXPECT_EQ(m.YNORTH[1], 1.0e20f);
    EXPECT_EQ(m.NBOD, 0);
    EXPECT_FALSE(m.map_coordinates);
    EXPECT_FALSE(dd_section.LPRESENT);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    for (Logical f : pick_file.CALCFLAG) EXPECT_FALSE(f);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(DisplayCommands, TopographyEditorsFromTheEditMenu) {
    open_line();
    for (Logical& f : pick_file.CALCFLAG) f = Logical(true);
    t::answer_dialog(220, 2);
    choose(kCmdTopography);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(pick_file.CALCFLAG[0]);

    t::answer_dialog(211, 1, [] {
        // The cell is given as column, then row, and rows count from 1: column 2 of row 1 is the
        // position stored in XTOPO[0].
        EXPECT_TRUE(t::type_grid_cell(211, 1368, 2, 1, "-3"));
        grab_dialog(211);
    });
    EXPECT_TRUE(redrawn_by(kCmdTopographyNorthingEasting));
    EXPECT_EQ(tv::layer_model.XTOPO[0], -3.0f);
    EXPECT_FALSE(pick_file.LSAVED);
    for (Logical f : pick_file.CALCFLAG) EXPECT_FALSE(f);
}

TEST_F(DisplayCommands, LayerVelocitiesNeedBodiesAndRecalculate) {
    open_line();
    // The whole model is kept, since the next step empties it to provoke the message and the edit
    // afterwards needs the body again.
    const LAYERMODEL model = tv::layer_model;
    tv::layer_model.NBOD = 0;
    t::answer_message_box(MB_RESULT_OK);
    const std::size_t m0 = mark();
    command(kCmdLayerVelocities);
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{"There are no velocities to edit. Please Estimate Model first."});
    tv::layer_model = model;

    // A calculated time from before the edit. It must differ once the body goes from 2000 to 4000
    // m/s, which shows that OK calculates the times again and does not merely store the velocity.
    const float syn = pick_file.SHOTS[0].SYNTIMES[5];
    t::answer_dialog(191, 1, [] { WGridPutCellReal(1002, 1, 1, 4000.0f); });
    EXPECT_TRUE(redrawn_by(kCmdLayerVelocities));
    EXPECT_EQ(tv::layer_model.VBOD[0], 4000.0f);
    EXPECT_NE(pick_file.SHOTS[0].SYNTIMES[5], syn);
    EXPECT_FALSE(pick_file.LSAVED);
}

// An editor's OK with nothing edited leaves the project and its saved flag as
// they were; one value edited is a change to save. The model's velocities
// and its topography have digits their patterns do not show, and the
// topography no map coordinates.
TEST_F(DisplayCommands, EditorsOkWithNothingEditedKeepTheSavedFlag) {
    using tv::kTopographyGrid;
    struct Case {
        const char* name;
        int id;
        bool popup;                     // a pop-up's command, else the Edit menu's
        std::function<void()> unedited;  // the answers of OK with nothing edited
        std::function<void()> edited;    // ... with one value edited
    };
    // Returns a function that queues the answer when it is called, not while the table is built.
    // The dialog number is captured by value because the inner function outlives this call.
    const auto ok = [](int dialog) { return [dialog] { t::answer_dialog(dialog, 1); }; };
    const auto topography = [](int dialog) {
        return [dialog] {
            t::answer_dialog(dialog, 1, [dialog] { EXPECT_TRUE(t::type_grid_cell(dialog, kTopographyGrid, 2, 1, "-3")); });
        };
    };
    const Case cases[] = {
        {"Topography", kCmdTopography, false, ok(kTopographyDialog3), topography(kTopographyDialog3)},
        {"Topography and Northing, Easting", kCmdTopographyNorthingEasting, false, ok(kTopographyDialog5),
         topography(kTopographyDialog5)},
        {"Layer Velocities", kCmdLayerVelocities, false, ok(kLayerVelocitiesDialog),
         [] {
             t::answer_dialog(kLayerVelocitiesDialog, 1,
                              [] { EXPECT_TRUE(t::type_grid_cell(kLayerVelocitiesDialog, 1002, 1, 1, "4000")); });
         }},
        {"Edit Label", kCmdEditLabel, true, ok(kTextQuestionDialog),
         [] { t::answer_dialog(kTextQuestionDialog, 1, [] { WDialogPutString(kTextValueField, "edited"); }); }},
        {"Delete Labels", kCmdDeleteLabels, false,
         [] {
             // For this command nothing to change means no labels: OK then deletes nothing, and
             // the project must still count as saved.
             label_list.NLABELS = 0;
             t::answer_dialog(kConfirmationDialog, 1);
         },
         [] {
             label_list.NLABELS = 1;
             t::answer_dialog(kConfirmationDialog, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_line();
        LAYERMODEL& m = tv::layer_model;
        // Velocities finer than the grid shows. If OK copied each displayed value back into the
        // model, the rounded number would replace these and the comparison with the copy would
        // fail.
        m.VBKG = 503.27f;
        m.VBOD[0] = 1998.63f;
        // The ground, and its closing points with it.
        const std::size_t nt = static_cast<std::size_t>(m.NTOPO);
        ASSERT_GE(nt, 1u);
        for (std::size_t i = 0; i < nt; ++i) m.ZTOPO[i] += 0.0123f;
        // The closing points on either side take the height of the nearest ground point: index nt
        // that of the last point, nt + 3 that of the first. The two between them, at the bottom of
        // the outline, stay as they are.
        m.ZTOPO[nt] = m.ZTOPO[nt - 1];
        m.ZTOPO[nt + 3] = m.ZTOPO[0];
        ASSERT_EQ(m.XEAST[0], 1.0e20f);
        label_list.NLABELS = 1;
        label_list.CMODL[0] = "Bedrock";
        label_list.IPARAM[0] = 0;
        loop_state.popup_label = 1;
        // Nothing edited comes first, while the model still has the values set above; the second
        // pass then changes it.
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(edit ? "edited" : "nothing edited");
            pick_file.LSAVED = true;
            // Taken before the answer is queued and the command runs, so it holds the state that
            // an OK without an edit has to keep.
            const LAYERMODEL before = m;
            const std::string text = label_list.CMODL[0];
            (edit ? c.edited : c.unedited)();
            if (c.popup)
                ASSERT_TRUE(command(c.id));
            else
                choose(c.id);
            // Checked in each pass, so an answer that was not used here can't be taken by a dialog
            // of the next pass or case.
            EXPECT_EQ(t::pending_responders(), 0);
            EXPECT_EQ(pick_file.LSAVED, !edit);
            if (!edit) {
                EXPECT_TRUE(same_model(m, before));
                EXPECT_EQ(m.NTOPO, before.NTOPO);
                for (auto v : {&LAYERMODEL::XTOPO, &LAYERMODEL::ZTOPO, &LAYERMODEL::XEAST, &LAYERMODEL::YNORTH})
                    EXPECT_TRUE(tv::same_bits(m.*v, before.*v));
                EXPECT_EQ(label_list.CMODL[0], text);
                EXPECT_EQ(m.map_coordinates, before.map_coordinates);
            }
        }
        // Ends this run of the program, because open_line starts it again for the next case.
        WindowClose();
        loop_state.finished = true;
    }
}

// Autoscale Velocity Colors scales over the layers' velocities only: a layer
// whose velocity is none (NaN, infinite, 0 or below) is passed over, and a
// model without one velocity leaves the range as it was.
TEST_F(DisplayCommands, AutoscaleVelocityColorsPassesOverLayersWithoutAVelocity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    open_project(write_spread(earth_b(), "colours", true));  // 500, 1500 and 3000 m/s
    LAYERMODEL& m = tv::layer_model;
    const LAYERMODEL good = m;
    struct Range {
        float low, high;
    };
    // Sets a known range, runs the command and returns what it left. A command that changes
    // nothing thus gives back the range passed in.
    const auto autoscale = [this](float low, float high) {
        VELCOLORMIN = low;
        VELCOLORMAX = high;
        choose(kCmdAutoscaleVelocityColors);
        return Range{VELCOLORMIN, VELCOLORMAX};
    };
    // The ranges over 1500 and 3000 (the surface's left out) and over 500
    // and 3000 (body 1's left out), as the same velocities give them.
    m.VBKG = 1500.0f;
    const Range without_surface = autoscale(0.0f, 1.0f);
    m = good;
    // Repeating a velocity that is already there adds no new lowest or highest value: 500, 3000
    // and 3000 give the range of 500 and 3000, as if body 1 were not in the model.
    m.VBOD[0] = 3000.0f;
    const Range without_body = autoscale(0.0f, 1.0f);
    // Guards the expected values: the ranges must not be empty, and the two must differ, or
    // passing over the wrong layer would go unnoticed.
    ASSERT_LT(without_surface.low, without_surface.high);
    ASSERT_LT(without_body.low, without_surface.low);
    for (const float bad : {nan, inf, -inf, 0.0f, -0.0f, -1500.0f}) {
        SCOPED_TRACE(bad);
        for (const bool surface : {true, false}) {
            SCOPED_TRACE(surface ? "surface" : "body 1");
            // Starts from the good model each time, so just one layer is without a velocity.
            m = good;
            (surface ? m.VBKG : m.VBOD[0]) = bad;
            const Range r = autoscale(0.0f, 1.0f);
            const Range expected = surface ? without_surface : without_body;
            EXPECT_EQ(r.low, expected.low);
            EXPECT_EQ(r.high, expected.high);
        }
        // Not one velocity: the range stays.
        m = good;
        m.VBKG = m.VBOD[0] = m.VBOD[1] = bad;
        // The start range differs from the 0 to 1 used above and from the velocities of the model,
        // so finding it again means that it was left alone.
        const Range kept = autoscale(400.0f, 3600.0f);
        EXPECT_EQ(kept.low, 400.0f);
        EXPECT_EQ(kept.high, 3600.0f);
    }
    m = good;
}

TEST_F(DisplayCommands, ShotEditorsOfThePointPopup) {
    open_line();
    // Shots count from 1 here, so this is SHOTS[1] in the checks below.
    loop_state.popup_shot = 2;
    const SHOTTIMES before = pick_file.SHOTS[1];
    DialogScript script;
    script.then(kTravelTimeEditor, [] { EXPECT_TRUE(t::click_button(kTravelTimeEditor, 2)); });
    command(kCmdEditTravelTimes);
    EXPECT_TRUE(pick_file.LSAVED);
    script.then(kTravelTimeEditor, [] {
        EXPECT_TRUE(t::type_grid_cell(kTravelTimeEditor, kTravelTimeGrid, 5, 1, "42"));
        EXPECT_TRUE(t::click_button(kTravelTimeEditor, 1));
    });
    // Clears drawing that is still due, so what the journal records comes from the editor's OK.
    ASSERT_TRUE(settle());
    t::start_journal(0);
    command(kCmdEditTravelTimes);
    EXPECT_FALSE(t::journal(0).empty());
    t::stop_journal(0);
    EXPECT_EQ(pick_file.SHOTS[1].TRTIMES[0], 42.0f);
    EXPECT_FALSE(pick_file.LSAVED);

    // Layer assignments: Cancel changes nothing; a changed refractor clears
    // the reciprocal times.
    pick_file.LSAVED = true;
    pick_file.LRECIP = true;
    // With two layers both 1 and 2 are valid entries, which the choice of the other refractor
    // below relies on.
    pick_file.NLAYERS = 2;
    script.then(kLayerAssignmentEditor, [] { EXPECT_TRUE(t::click_button(kLayerAssignmentEditor, 2)); });
    command(kCmdEditLayerAssignments);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(pick_file.LRECIP);
    // A stored number outside the spread's refractors (as the forward
    // calculation leaves an arrival it cannot place) does not block OK.
    pick_file.SHOTS[1].ILAYER[1] = -7;
    const int old = pick_file.SHOTS[1].ILAYER[0];
    // Differs from the old number and stays within 1 to 2: 1 becomes 2, and anything else becomes
    // 1.
    const int other = old == 1 ? 2 : 1;
    script.then(kLayerAssignmentEditor, [other] {
        EXPECT_TRUE(t::type_grid_cell(kLayerAssignmentEditor, kTravelTimeGrid, 5, 1, std::to_string(other)));
        EXPECT_TRUE(t::click_button(kLayerAssignmentEditor, 1));
    });
    command(kCmdEditLayerAssignments);
    EXPECT_EQ(pick_file.SHOTS[1].ILAYER[0], other);
    // The number outside the range is neither corrected nor cleared by OK; only the edited row
    // changes.
    EXPECT_EQ(pick_file.SHOTS[1].ILAYER[1], -7);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_FALSE(pick_file.LRECIP);
    EXPECT_EQ(pick_file.SHOTS[1].OFFSETS, before.OFFSETS);

    // Display Traces on a shot without a trace file opens the editor instead.
    pick_file.SHOTS[1].SRFILE.clear();
    script.then(kTravelTimeEditor, [] { EXPECT_TRUE(t::click_button(kTravelTimeEditor, 2)); });
    command(kCmdDisplayTraces);
    // The command has come back, so the editor that opened in place of the traces must be closed
    // again.
    EXPECT_FALSE(t::dialog_loaded(kTravelTimeEditor));
}

}  // namespace
}  // namespace tv::test
