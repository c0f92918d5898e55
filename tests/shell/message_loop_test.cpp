// The message loop: dispatch table, shortcut keys, commands a window does not offer, the faults
// of the context menus, close requests, field changes and resizes.

#include <algorithm>
#include <set>

#include "library/plotter.h"
#include "library/rubber_band.h"
#include "shell/commands.h"
#include "shell/message_loop.h"
#include "tests/shell/program_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

using tv::testing::ModalRequest;

// The command groups as the program's menus describe them, written out here
// independently of the program's table.
struct GroupIds {
    CommandGroup group;
    std::vector<int> ids;
};
std::vector<GroupIds> expected_groups() {
    auto range = [](int first, int last, std::vector<int> more = {}) {
        for (int id = first; id <= last; ++id) more.push_back(id);
        return more;
    };
    return {
        {CommandGroup::Loop, {40007, 40169, 40171}},
        {CommandGroup::Labels, range(40138, 40143, {40145})},
        {CommandGroup::PointShotTrace,
         {40053, 40054, 40135, 40136, 40056, 40115, 40117, 40118, 40057, 40058, 40059, 40013,
          40014, 40183, 40111, 2, 5}},
        {CommandGroup::Picking,
         {40034, 40126, 40032, 40124, 40028, 40129, 40029, 40038, 40039, 40040, 40044, 40025,
          40030, 40035, 40090, 40036, 40011, 40050, 40188}},
        {CommandGroup::PickExport, {40187}},
        {CommandGroup::Survey, {40152, 40153, 40167}},
        {CommandGroup::Calculate,
         range(40070, 40072,
               {40073, 40037, 40074, 40076, 40098, 40077, 40082, 40078, 40033, 40081, 40113,
                40031})},
        {CommandGroup::Display,
         range(40086, 40088,
               range(40094, 40097,
                     {40010, 40144, 40042, 40103, 40051, 40168, 40068, 40084, 40049, 40089,
                      40137, 40120, 40149, 40047, 40154, 40119, 40069, 40173}))},
        {CommandGroup::Project, {40002, 40004, 40003, 40151, 40181, 40116, 40055, 40064}},
        {CommandGroup::ImportExport,
         range(40176, 40178,
               {40012, 40060, 40062, 40121, 40061, 40006, 40131, 40130, 40063, 40112, 40180,
                40093, 40099, 40075, 40102, 40052, 40184})},
        {CommandGroup::Zoom,
         range(40017, 40021,
               range(40158, 40162,
                     {40015, 40048, 40009, 40085, 40083, 40179, 40023, 40163, 40146, 40147,
                      40092, 40172}))},
        {CommandGroup::Edit,
         {40133, 40165, 40174, 40114, 40134, 40182, 40185, 40164, 40045, 40148, 40008, 40132,
          40091, 40186}},
    };
}

TEST(CommandDispatch, EveryIdentifierReachesItsGroupsHandler) {
    std::set<int> known;
    for (const GroupIds& g : expected_groups()) {
        for (int id : g.ids) {
            EXPECT_EQ(command_group(id), g.group) << id;
            EXPECT_TRUE(known.insert(id).second) << id << " listed twice";
        }
        EXPECT_EQ(command_ids(g.group).size(), g.ids.size());
    }
    // Nothing else has a handler: the shot window's OK (1), the Cancel of
    // the fault pop-up (40170) and every other number.
    for (int id = 0; id <= 40300; ++id) {
        if (!known.count(id)) {
            EXPECT_EQ(command_group(id), CommandGroup::None) << id;
        }
    }
}

TEST(CommandDispatch, ShortcutKeysByWindow) {
    struct Case {
        WindowKind kind;
        int key;
        int command;
    };
    const Case cases[] = {
        {WindowKind::Main, '2', 40049},  {WindowKind::Main, 'A', 40047},
        {WindowKind::Main, 'B', 40120},  {WindowKind::Main, 'D', 40086},
        {WindowKind::Main, 'E', 40087},  {WindowKind::Main, 'H', 40149},
        {WindowKind::Main, 'R', 40068},  {WindowKind::Main, 'T', 40088},
        {WindowKind::Main, 'V', 40051},  {WindowKind::Split, 'V', 40051},
        {WindowKind::Split, '2', 40049}, {WindowKind::Main, 'O', 0},
        {WindowKind::Main, 'W', 0},      {WindowKind::Main, 'N', 0},
        {WindowKind::Main, 'v', 0},      {WindowKind::ShotRecord, 'O', 40163},
        {WindowKind::ShotRecord, 'W', 40023}, {WindowKind::Pick, 'W', 40023},
        {WindowKind::ShotRecord, 'V', 0}, {WindowKind::Refraction, 'V', 0},
        {WindowKind::Other, 'O', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcut_command(c.kind, c.key), c.command) << static_cast<char>(c.key);
}

class LoopTest : public ProgramTest {
protected:
    std::string project;
    void start_loaded() {
        project = write_full_project(work, "line.TVL");
        ASSERT_EQ(start_program_with(project), 0);
        ASSERT_TRUE(loop_state.LLOADED);
    }
    void TearDown() override {
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kExitCommand);
        }
        ProgramTest::TearDown();
    }
};

TEST_F(LoopTest, ACommandTheWindowDoesNotOfferChangesNothing) {
    start_loaded();
    const int before_checked = tv::testing::menu_item_state(0, 40051).checked;
    const DISPLAYFLAGS flags = display_flags;
    ASSERT_TRUE(settle());
    tv::testing::start_journal(0);
    const std::size_t asked = tv::testing::modal_log().size();
    // Train Simple Picker belongs to the shot window: from the main window
    // its group has nothing to run, and says nothing.
    EXPECT_TRUE(command(40188));
    EXPECT_EQ(tv::testing::modal_log().size(), asked);
    EXPECT_TRUE(tv::testing::journal(0).empty());
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(tv::testing::menu_item_state(0, 40051).checked, before_checked);
    EXPECT_EQ(display_flags.IDataDisplay, flags.IDataDisplay);
    tv::testing::stop_journal(0);
}

TEST_F(LoopTest, ShortcutLetterActsAsItsMenuCommand) {
    start_loaded();
    // What the menu command does...
    const bool lcfill = display_flags.LCFill;
    const std::size_t m0 = tv::testing::modal_log().size();
    EXPECT_TRUE(command(40051));
    const std::size_t by_menu = tv::testing::modal_log().size() - m0;
    const bool after_menu = display_flags.LCFill;
    EXPECT_NE(after_menu, lcfill);
    // ...the lower-case letter in the main window does the same.
    display_flags.LCFill = lcfill;
    EXPECT_TRUE(serve(MSG_KEY_DOWN, 0, 'v'));
    EXPECT_EQ(tv::testing::modal_log().size() - m0, 2 * by_menu);
    EXPECT_EQ(display_flags.LCFill, after_menu);
}

TEST_F(LoopTest, KeyOutsideTheShortcutTableDoesNothing) {
    start_loaded();
    const DISPLAYFLAGS flags = display_flags;
    ASSERT_TRUE(settle());
    tv::testing::start_journal(0);
    for (int key : {int{'q'}, int{'Q'}, int{'N'}, int{'7'}, int{' '}, KEY_UP, KEY_PAGE_DOWN})
        EXPECT_TRUE(serve(MSG_KEY_DOWN, 0, key));
    EXPECT_TRUE(tv::testing::modal_log().empty());
    EXPECT_TRUE(tv::testing::journal(0).empty());
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(display_flags.LCFill, flags.LCFill);
    EXPECT_EQ(display_flags.IModelDisplay, flags.IModelDisplay);
    tv::testing::stop_journal(0);
}

TEST_F(LoopTest, NewFaultIsSortedInAndMarksTheProjectChanged) {
    start_loaded();
    ASSERT_EQ(tv::layer_model.NFAULTS, 3);
    loop_state.model_x = 20.0f;
    EXPECT_TRUE(command(kNewFaultCommand));
    ASSERT_EQ(tv::layer_model.NFAULTS, 4);
    EXPECT_EQ(std::vector<float>(tv::layer_model.FAULTPOS.begin(), tv::layer_model.FAULTPOS.begin() + 4),
              (std::vector<float>{12.5f, 20.0f, 30.0f, 31.0f}));
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_FALSE(loop_state.fault_drag);
}

TEST_F(LoopTest, NewFaultThatCannotGrowLeavesTheModelAsItWas) {
    start_loaded();
    // A full list, so the new fault needs more room.
    tv::layer_model.FAULTPOS.resize(static_cast<std::size_t>(tv::layer_model.NFAULTS));
    tv::layer_model.FAULTPOS.shrink_to_fit();
    tv::layer_model.MAXFAULTS = tv::layer_model.NFAULTS;
    const std::vector<float> before = tv::layer_model.FAULTPOS;
    loop_state.model_x = 20.0f;
    tv::testing::answer_message_box(MB_RESULT_OK);
    {
        FailAllocation fail(1, (before.size() + 10) * sizeof(float));
        new_fault();
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(last_message_text(), std::string(kGrowFaultsFailed));
    EXPECT_EQ(tv::layer_model.NFAULTS, 3);
    EXPECT_EQ(tv::layer_model.MAXFAULTS, 3);
    EXPECT_EQ(tv::layer_model.FAULTPOS, before);
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(LoopTest, DeleteFaultRemovesTheChosenFaultAndNothingWithoutOne) {
    start_loaded();
    ASSERT_EQ(tv::layer_model.NFAULTS, 3);
    const std::vector<float> before(tv::layer_model.FAULTPOS.begin(), tv::layer_model.FAULTPOS.begin() + 3);
    // No valid chosen fault: no change, no changed flag, no redraw.
    for (int chosen : {0, -1, 4}) {
        SCOPED_TRACE(chosen);
        ASSERT_TRUE(settle());
        pick_file.LSAVED = true;
        loop_state.chosen_fault = chosen;
        tv::testing::start_journal(0);
        EXPECT_TRUE(command(kDeleteFaultCommand));
        tv::testing::stop_journal(0);
        EXPECT_EQ(tv::layer_model.NFAULTS, 3);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), tv::layer_model.FAULTPOS.begin()));
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_TRUE(tv::testing::journal(0).empty());
        EXPECT_EQ(loop_state.chosen_fault, 0);
    }
    loop_state.chosen_fault = 2;
    tv::testing::start_journal(0);
    EXPECT_TRUE(command(kDeleteFaultCommand));
    tv::testing::stop_journal(0);
    ASSERT_EQ(tv::layer_model.NFAULTS, 2);
    EXPECT_FLOAT_EQ(tv::layer_model.FAULTPOS[0], 12.5f);
    EXPECT_FLOAT_EQ(tv::layer_model.FAULTPOS[1], 31.0f);
    EXPECT_EQ(loop_state.chosen_fault, 0);
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_FALSE(tv::testing::journal(0).empty());
}

TEST_F(LoopTest, CloseRequestInAssignModeEndsTheModeNotTheProgram) {
    start_loaded();
    loop_state.LASSIGN = true;
    loop_state.saved_layers = true;
    loop_state.saved_data_display = 5;
    display_flags.LAYERS = false;
    display_flags.IDataDisplay = 3;
    WindowSelect(0);
    WMenu(kAssignMenu);
    WMenuToolbar(kAssignToolbar);
    EXPECT_TRUE(serve(MSG_CLOSE_REQUEST, 0));
    EXPECT_FALSE(loop_state.LASSIGN);
    EXPECT_TRUE(display_flags.LAYERS);
    EXPECT_EQ(display_flags.IDataDisplay, 5);
    EXPECT_EQ(tv::testing::window_menu(0), kMainMenu);
    EXPECT_EQ(tv::testing::window_toolbar(0), kMainToolbar);
    EXPECT_TRUE(tv::testing::menu_item_state(0, 40069).checked);
    EXPECT_TRUE(tv::testing::menu_item_state(0, 40179).checked);
    EXPECT_TRUE(tv::testing::window_open(0));
}

TEST_F(LoopTest, FieldChangeDuringAZoomBoxErasesItAndCancelsTheZoom) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    WindowSelect(0);
    PLOTXY(1.0f, 0.0f, 1);  // the plot page the box is drawn on
    const std::vector<int> clean = tv::testing::surface_pixels(0);
    loop_state.press = {};
    loop_state.press.window = 0;
    loop_state.press.down_x = 1000;
    loop_state.press.down_y = 2000;
    loop_state.press.x = 6000;
    loop_state.press.y = 7000;
    SET_COL(kRubberBandColour);
    RUBBERBOX(1000, 2000, 6000, 7000);
    SET_COL(0);  // whatever drew since, the box is erased in its own colour
    loop_state.LZOOMBOX = true;
    ASSERT_NE(tv::testing::surface_pixels(0), clean);
    GUIMESSAGE msg;
    msg.win = 118;
    msg.value1 = 1062;
    msg.value2 = 1;
    EXPECT_TRUE(handle_message(MSG_FIELD_CHANGED, msg));
    EXPECT_FALSE(loop_state.LZOOMBOX);
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
    // Without a box a field change draws nothing.
    EXPECT_TRUE(handle_message(MSG_FIELD_CHANGED, msg));
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
}

TEST_F(LoopTest, MenuCommandEndsTheScreenModesWithoutErasing) {
    ASSERT_EQ(start_program_with(""), 0);
    loop_state.LZOOMBOX = true;
    loop_state.LRUBBERLINE = true;
    loop_state.button = 1;
    loop_state.fault_drag = true;
    loop_state.fit_line_drag = true;
    EXPECT_TRUE(command(40170));  // matches no handler
    EXPECT_FALSE(loop_state.LZOOMBOX);
    EXPECT_FALSE(loop_state.LRUBBERLINE);
    EXPECT_EQ(loop_state.button, 0);
    EXPECT_FALSE(loop_state.fault_drag);
    EXPECT_FALSE(loop_state.fit_line_drag);
    EXPECT_TRUE(tv::testing::modal_log().empty());
}

TEST_F(LoopTest, ResizeStoresTheMainGeometryOnlyInTheNormalState) {
    ASSERT_EQ(start_program_with(""), 0);
    WindowSelect(0);
    WindowSetPlacement(640, 480, 30, 20, 1);
    GEOM_WINDOW = {1, 2, 3, 4, 1};
    EXPECT_TRUE(serve(MSG_RESIZE, 0));
    EXPECT_EQ(GEOM_WINDOW.W, 640);
    EXPECT_EQ(GEOM_WINDOW.H, 480);
    EXPECT_EQ(GEOM_WINDOW.State, 1);

    tv::testing::set_window_state(0, 2);
    GEOM_WINDOW = {1, 2, 3, 4, 1};
    EXPECT_TRUE(serve(MSG_RESIZE, 0));
    EXPECT_EQ(GEOM_WINDOW.State, 2);
    EXPECT_EQ(GEOM_WINDOW.W, 3);
    EXPECT_EQ(GEOM_WINDOW.H, 4);
    EXPECT_EQ(tv::testing::status_widths(0), (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
}

}  // namespace
}  // namespace tv::test
