// Menus and toolbars from resources: commands as messages, item and button
// states set together, hints and tooltips, floating menus, the help viewer.
#include <gtest/gtest.h>

#include <fstream>

#include "kit/kit.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/common/testdata.h"

namespace {
namespace t = tv::testing;

// Builds a main window whose menu and toolbar come from resources, then checks the messages they
// send and the states they show. A test acts through a kit call or a simulated click, hover or
// choice, takes the resulting messages with next(), and reads item, button and status bar state
// through the testing calls. The set-up leaves the queue empty, so the first message taken belongs
// to the test's own action. A bare InfoError(1) ahead of a call keeps an older error from being
// mistaken for that call's result.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 900, 600, 30001, "Main");
        WMenuToolbar(30101);
        // The count passed below must match this array. The hint test writes to the fifth part.
        const int parts[] = {1500, 1500, 1200, 1200, 5000};
        WindowStatusBarParts(5, parts);
        // Anything queued by the set-up calls would otherwise be returned by a test's first
        // next().
        drain();
    }
    void TearDown() override { WindowClose(); }

    // Peeks until a peek reports MSG_NONE, which means the queue is empty. Peeking does not wait,
    // so this also returns at once when nothing was queued.
    static void drain() {
        int type = 0;
        WinMessage m;
        do WMessagePeek(type, m);
        while (type != MSG_NONE);
    }

    // Takes at most one message. MSG_NONE as the type means that nothing was waiting, so a further
    // call after an expected message proves that no second one followed.
    static std::pair<int, WinMessage> next() {
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        return {type, m};
    }
};

TEST_F(Menus, MainMenuAndToolbarFromResources) {
    EXPECT_EQ(t::window_menu(0), 30001);
    EXPECT_EQ(t::window_toolbar(0), 30101);
    // Titles are compared as written in the resource, with the ampersand that marks the access
    // key.
    EXPECT_EQ(t::menu_titles(0), (std::vector<std::string>{"&File", "&Edit", "&View", "&Calculate",
                                                           "&Tools", "Survey Planning", "&Help"}));
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdExportShotPicksGrm).present)
        << "the pick export has an item of its own";
    EXPECT_FALSE(t::menu_item_state(0, 1).present) << "1 means only OK";
    EXPECT_EQ(t::menu_hint(0, tv::kCmdFindShotRecords),
              "Repair shot file path after shot record has been moved");
    EXPECT_EQ(t::toolbar_tooltip(0, tv::kCmdExportData), "Export Data");
    EXPECT_EQ(t::toolbar_tooltip(0, tv::kCmdImportData), "Import data...");
    EXPECT_EQ(t::toolbar_tooltip(0, tv::kCmdGrmInterpretation),
              "Create GRM interpretation from data");
    EXPECT_EQ(WResourceString(tv::kCmdZoom), "Toggle Zoom State");
    // An identifier without a string gives empty text.
    EXPECT_EQ(WResourceString(39999), "");
}

TEST_F(Menus, ItemsAndButtonsSendCommands) {
    struct Case {
        bool toolbar;
        int id;
    };
    for (const Case& c : {Case{false, tv::kCmdOpen}, Case{false, tv::kCmdExportShotPicksGrm},
                          Case{true, tv::kCmdExportData}, Case{true, tv::kCmdZoom}}) {
        // Asserted, because without a click there is no message for the checks below to examine.
        ASSERT_TRUE(c.toolbar ? t::click_toolbar_button(0, c.id) : t::click_menu_item(0, c.id)) << c.id;
        auto [type, m] = next();
        EXPECT_EQ(type, MSG_MENU) << c.id;
        EXPECT_EQ(m.win, 0);
        EXPECT_EQ(m.value1, c.id);
        // One click gives one message. A leftover would also be taken for the next case's answer.
        EXPECT_EQ(next().first, MSG_NONE);
    }
    // A greyed item or button sends nothing.
    WMenuSetState(tv::kCmdPrint, 1, 0);
    // The results of these two clicks are not looked at; the empty queue afterwards is what
    // counts.
    t::click_menu_item(0, tv::kCmdPrint);
    t::click_toolbar_button(0, tv::kCmdPrint);
    EXPECT_EQ(next().first, MSG_NONE);
}

TEST_F(Menus, StateActsOnItemAndButtonTogether) {
    struct Case {
        int id, option, value;
        bool enabled, checked;
    };
    // Option 1 sets enabled and option 2 sets checked. The cases share one window and run in
    // order, each undoing or building on the one before: Print is greyed by the third and enabled
    // again by the fourth.
    const Case cases[] = {
        {tv::kCmdZoom, 2, 1, true, true},  // Zoom: checked item, pressed button
        {tv::kCmdZoom, 2, 0, true, false},
        {tv::kCmdPrint, 1, 0, false, false},  // Print greyed in both
        {tv::kCmdPrint, 1, 1, true, false},
        {tv::kCmdExportData, 1, 0, false, false},  // toolbar only (Export Data)
    };
    for (const Case& c : cases) {
        WMenuSetState(c.id, c.option, c.value);
        for (bool toolbar : {false, true}) {
            t::MenuItemState s = toolbar ? t::toolbar_button_state(0, c.id) : t::menu_item_state(0, c.id);
            // A command may exist in only one of the two places. The pair of checks after the loop
            // makes sure that Export Data was skipped as an item but did get tested as a button.
            if (!s.present) continue;
            EXPECT_EQ(s.enabled, c.enabled) << c.id << (toolbar ? " button" : " item");
            EXPECT_EQ(s.checked, c.checked) << c.id << (toolbar ? " button" : " item");
        }
    }
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdExportData).present);
    EXPECT_TRUE(t::toolbar_button_state(0, tv::kCmdExportData).present);
    // An identifier the window lacks is ignored without an error.
    InfoError(1);
    WMenuSetState(tv::kCmdNextShot, 1, 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    // Only the option is wrong here: Zoom exists, and 3 is neither enabled nor checked.
    WMenuSetState(tv::kCmdZoom, 3, 1);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

TEST_F(Menus, ClickingKeepsTheProgramsCheckState) {
    WMenuSetState(tv::kCmdZoom, 2, 1);
    // A widget that toggled itself would lose the check mark on this click. The unchecked state is
    // tried further down, where self-toggling would set the mark instead.
    t::click_menu_item(0, tv::kCmdZoom);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdZoom).checked)
        << "only the program changes the state";
    t::click_toolbar_button(0, tv::kCmdZoom);
    EXPECT_TRUE(t::toolbar_button_state(0, tv::kCmdZoom).checked);
    WMenuSetState(tv::kCmdZoom, 2, 0);
    t::click_toolbar_button(0, tv::kCmdZoom);
    EXPECT_FALSE(t::toolbar_button_state(0, tv::kCmdZoom).checked);
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdZoom).checked);
}

TEST_F(Menus, AttachingResetsStatesAndKeepsSize) {
    // Both states are moved away from their defaults, so that the reset by the second attachment
    // can be seen.
    WMenuSetState(tv::kCmdZoom, 2, 1);
    WMenuSetState(tv::kCmdSave, 1, 0);
    // Measured while the toolbar is attached. Removing the toolbar must enlarge this value, while
    // values 1 and 2 keep the 900 by 600 given at opening.
    const int area = WInfoWindow(4);
    WMenu(30001);  // attached again, as after assign-arrivals mode
    EXPECT_FALSE(t::menu_item_state(0, tv::kCmdZoom).checked);
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdSave).enabled);
    EXPECT_EQ(WInfoWindow(1), 900);
    EXPECT_EQ(WInfoWindow(2), 600);
    // Zero detaches the toolbar, and likewise the menu below.
    WMenuToolbar(0);
    EXPECT_EQ(t::window_toolbar(0), 0);
    EXPECT_GT(WInfoWindow(4), area);
    WMenu(0);
    EXPECT_TRUE(t::menu_titles(0).empty());
    EXPECT_EQ(WInfoWindow(2), 600);
    // An unknown resource is an error and changes nothing.
    WMenu(30001);
    InfoError(1);
    WMenu(39999);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_RESOURCE);
    // The failed attachment must leave the earlier menu in place.
    EXPECT_EQ(t::window_menu(0), 30001);
    WMenuToolbar(39998);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_RESOURCE);
}

TEST_F(Menus, HintShowsAcrossTheStatusBarAndPartsStay) {
    WindowOutStatusBar(5, "Shot 3");
    ASSERT_TRUE(t::hover_menu_item(0, tv::kCmdFindShotRecords));
    EXPECT_EQ(t::status_message(0), "Repair shot file path after shot record has been moved");
    // Parts are numbered from 1 and this vector from 0, so part 5 is at index 4. The hint is kept
    // apart from the part texts and does not overwrite them.
    EXPECT_EQ(t::status_texts(0)[4], "Shot 3");
}

// A pop-up menu of the test's own, parsed with the program's resources: the
// kit's floating menus are tested on it, not on the program's pop-ups (their
// items are the shell's tests' concern).
constexpr char kTestPopup[] =
    "menu 39990\n"
    "  item 39991 \"&First\"\n"
    "  item 39992 \"&Second\"\n"
    "  separator\n"
    "  item 39993 \"&Third\"\n"
    "end\n";

TEST_F(Menus, FloatingMenu) {
    // The destructor also runs when an ASSERT leaves the test early, so the added menu does not
    // stay loaded for later tests.
    struct ReloadAfter {
        ~ReloadAfter() { t::reload_resources(); }
    } reload_after;
    t::reload_resources("kit_test_popup.res", kTestPopup);
    // A fault in the added text would make the checks below fail for a misleading reason.
    ASSERT_EQ(t::resource_faults(), "");

    WMenuFloating(39990, 9100, -350);  // the toolbar button's position, above the drawing area
    t::FloatingMenu f = t::floating_menu();
    ASSERT_TRUE(f.open);
    EXPECT_EQ(f.menu, 39990);
    EXPECT_EQ(f.window, 0);
    EXPECT_EQ(f.x, 9100);
    EXPECT_EQ(f.y, -350);
    EXPECT_EQ(f.items, (std::vector<int>{39991, 39992, 39993})) << "in order, without the separator";
    EXPECT_EQ(next().first, MSG_NONE) << "opening returns at once and sends nothing";
    ASSERT_TRUE(t::choose_floating_item(39993));
    auto [type, m] = next();
    EXPECT_EQ(type, MSG_MENU);
    EXPECT_EQ(m.value1, 39993);
    EXPECT_EQ(m.win, 0);
    EXPECT_FALSE(t::floating_menu().open);

    // Dismissed, it sends nothing; the window's states apply to its items.
    WMenuSetState(39993, 1, 0);
    WMenuFloating(39990, 100, 100);
    // A refused choice does not count as an answer, so the menu is dismissed explicitly
    // afterwards.
    EXPECT_FALSE(t::choose_floating_item(39993));
    t::dismiss_floating_menu();
    EXPECT_EQ(next().first, MSG_NONE);

    // The choice belongs to the window that was current.
    int child = 0;
    WindowOpenChild(child, WIN_FLAGS_CHILD, -1, -1, 300, 300, "child");
    drain();
    WMenuFloating(39990, 5000, 5000);
    // Changes the current window while the menu is up. The message must still name the child,
    // which shows that the window is fixed when the menu opens, not when an item is chosen.
    WindowSelect(0);
    ASSERT_TRUE(t::choose_floating_item(39991));
    auto [type2, m2] = next();
    EXPECT_EQ(type2, MSG_MENU);
    EXPECT_EQ(m2.win, child);
    InfoError(1);
    WMenuFloating(31999, 0, 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_RESOURCE);
}

TEST_F(Menus, HelpViewerShowsTheHtmlFile) {
    const std::string dir = tv::test::temp_dir();
    {
        std::ofstream out(dir + "/Tarnoval.html");
        out << "<html><head><title>Tarnoval Help</title></head><body><h1>Contents</h1></body></html>";
    }
    // The extension is replaced and the rest of the name kept: TARNOVAL.HLP leads to
    // TARNOVAL.html, which does not match the Tarnoval.html written above. The check relies on a
    // case-sensitive file system.
    WHelpFile(dir + "/TARNOVAL.HLP", 0);  // no such file: the HTML file of that name
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE) << "names are case-sensitive on this system";
    WHelpFile(dir + "/Tarnoval.HLP");
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    EXPECT_TRUE(t::help_viewer_open());
    EXPECT_EQ(t::help_viewer_file(), dir + "/Tarnoval.html");
    WHelpFile(dir + "/Missing.HLP");
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    // The routine's name can still be read after the error code has been.
    EXPECT_EQ(InfoErrorRoutine(), "WHelpFile");
    // Closing the main window closes the viewer too. TearDown calls WindowClose again, so a
    // repeated close has to be harmless.
    WindowClose();
    EXPECT_FALSE(t::help_viewer_open());
}

}  // namespace
