// The GRM window family's menus, pop-ups and toolbars: every button has an
// image and a tooltip, the toolbars hold their buttons in order, and the hints
// read as each menu gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/resources.h"
#include "kit/testing.h"

namespace {

using tv::kit::MenuEntry;

// Flattens a menu: item ids in order, 0 for a separator.
void walk(const std::vector<MenuEntry>& entries, std::vector<int>& ids, std::vector<const MenuEntry*>& items) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Popup) {
            walk(e.entries, ids, items);
        } else if (e.kind == MenuEntry::Kind::Separator) {
            ids.push_back(0);
        } else {
            ids.push_back(e.id);
            items.push_back(&e);
        }
    }
}

const MenuEntry* item(int menu, int id) {
    std::vector<int> ids;
    std::vector<const MenuEntry*> items;
    walk(tv::kit::resources().menus.at(menu).entries, ids, items);
    for (const MenuEntry* e : items)
        if (e->id == id) return e;
    return nullptr;
}

TEST(GrmWindowResources, ToolbarsHoldTheirButtonsWithImagesAndTooltips) {
    struct Case {
        int toolbar;
        std::vector<int> buttons;  // 0 a separator
    } cases[] = {
        {30103, {1, 40026, 40125, 0, 40012, 0, 40017, 40048, 40018, 0, 40010, 0, 40127, 40043, 40046, 0, 40110, 0,
                 40067, 40080, 40005, 0, 40015, 40019, 0, 40103}},
        {30109, {1, 2, 0, 40107, 0, 40125, 0, 40122, 40123, 0, 40012, 0, 40017, 40048, 40018, 0, 40103}},
        {30110, {1, 2, 0, 40122, 40123, 0, 40012, 0, 40017}},
        {30105, {1, 2, 0, 40012, 0, 40101, 40104}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tv::testing::toolbar_exists(c.toolbar)) << c.toolbar;
        std::vector<int> got;
        for (const auto& b : tv::kit::resources().toolbars.at(c.toolbar).buttons) {
            got.push_back(b.separator ? 0 : b.id);
            if (b.separator) continue;
            EXPECT_FALSE(tv::embedded_resource(b.icon).empty()) << c.toolbar << " " << b.icon;
            EXPECT_TRUE(tv::testing::string_exists(b.id)) << c.toolbar << " " << b.id;
        }
        EXPECT_EQ(got, c.buttons) << c.toolbar;
    }
}

TEST(GrmWindowResources, PopupsAndMenuHints) {
    struct Popup {
        int menu;
        std::vector<int> ids;
    } popups[] = {
        {30026, {40107, 40109, 40155, 40156, 40157, 0, 40175, 0, 2}},
        {30005, {40107, 40109, 0, 2}},
        {30027, {40169, 0, 40170}},
        {30028, {40169, 0, 40170}},
        {30029, {40171, 0, 40170}},
    };
    for (const Popup& p : popups) {
        ASSERT_TRUE(tv::testing::menu_exists(p.menu)) << p.menu;
        std::vector<int> ids;
        std::vector<const MenuEntry*> items;
        walk(tv::kit::resources().menus.at(p.menu).entries, ids, items);
        EXPECT_EQ(ids, p.ids) << p.menu;
    }
    struct Hint {
        int menu, id;
        const char* text;
        const char* hint;
    } hints[] = {
        {30009, 1, "&Close", "Close GRM Analysis and return to main window"},
        {30022, 1, "&OK", "Close Shot Pair Display Window."},
        {30023, 1, "&OK", "Save results and recalculate segments"},
        {30009, 40018, "&Unzoom", "Autoscale graphs"},
        {30022, 40018, "&Unzoom", "Autoscale graphics"},
        {30022, 40123, "&Previous Segment (P)", "Close this segment and open preious segment"},
        {30022, 40010, "&Properties", "View Properties"},
        {30023, 40010, "&Properties", "Edit trace display parameters"},
        {30009, 40127, "&TimeDepth (T)", ""},
        {30012, 40104, "&Assign Arrivals", "Click left or right to assign arrival"},
        {30026, 2, "&Cancel", "Cancel"},
        {30029, 40171, "&Delete Fault", "Delete this fault"},
    };
    for (const Hint& h : hints) {
        const MenuEntry* e = item(h.menu, h.id);
        ASSERT_NE(e, nullptr) << h.menu << " " << h.id;
        EXPECT_EQ(e->text, h.text) << h.menu << " " << h.id;
        EXPECT_EQ(e->hint, h.hint) << h.menu << " " << h.id;
    }
    // The pop-ups' own hints.
    struct PopupHint {
        int menu;
        const char* text;
        const char* hint;
    } popup_hints[] = {
        {30012, "&Mode", "Change mouse click mode"},
    };
    for (const PopupHint& h : popup_hints) {
        const MenuEntry* found = nullptr;
        for (const MenuEntry& e : tv::kit::resources().menus.at(h.menu).entries)
            if (e.kind == MenuEntry::Kind::Popup && e.text == h.text) found = &e;
        ASSERT_NE(found, nullptr) << h.menu << " " << h.text;
        EXPECT_EQ(found->hint, h.hint) << h.menu << " " << h.text;
    }
    // The View menu of the GRM window, in order.
    std::vector<int> ids;
    std::vector<const MenuEntry*> items;
    walk(tv::kit::resources().menus.at(30009).entries.at(2).entries, ids, items);
    EXPECT_EQ(ids, (std::vector<int>{40017, 40018, 40048, 40172, 0, 40069, 40051, 40047, 40120, 0, 40019, 40015, 0,
                                     40127, 40043, 40046, 0, 40067, 40080, 40005, 0, 40154}));
}

}  // namespace
