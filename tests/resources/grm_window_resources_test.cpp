// The GRM window family's menus, pop-ups and toolbars: every button has an
// image and a tooltip, the toolbars hold their buttons in order, and the hints
// read as each menu gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/resources.h"
#include "kit/testing.h"
#include "resources/command_ids.h"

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
        {30103,
         {1,
          tv::kCmdGrmRefresh,
          tv::kCmdXyAnalysis,
          0,
          tv::kCmdPrint,
          0,
          tv::kCmdZoom,
          tv::kCmdLastZoom,
          tv::kCmdUnzoom,
          0,
          tv::kCmdProperties,
          0,
          tv::kCmdGrmTimeDepth,
          tv::kCmdGrmDepth,
          tv::kCmdGrmElevation,
          0,
          tv::kCmdMakeCompositeSection,
          0,
          tv::kCmdGrmTimeDepthComposite,
          tv::kCmdGrmDepthComposite,
          tv::kCmdGrmElevationComposite,
          0,
          tv::kCmdPanLeft,
          tv::kCmdPanRight,
          0,
          tv::kCmdHelpContents}},
        {30109,
         {1, 2, 0, tv::kCmdMaskSegment, 0, tv::kCmdXyAnalysis, 0, tv::kCmdNextSegment,
          tv::kCmdPreviousSegment, 0, tv::kCmdPrint, 0, tv::kCmdZoom, tv::kCmdLastZoom,
          tv::kCmdUnzoom, 0, tv::kCmdHelpContents}},
        {30110,
         {1, 2, 0, tv::kCmdNextSegment, tv::kCmdPreviousSegment, 0, tv::kCmdPrint, 0,
          tv::kCmdZoom}},
        {30105,
         {1, 2, 0, tv::kCmdPrint, 0, tv::kCmdPortionDisplayTraces, tv::kCmdPortionAssignArrivals}},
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
        {30026,
         {tv::kCmdMaskSegment, tv::kCmdUnmaskSegment, tv::kCmdSegmentDeletePoint,
          tv::kCmdDeleteToEnd, tv::kCmdDeleteFromBeginning, 0, tv::kCmdEditReciprocalTime, 0, 2}},
        {30005, {tv::kCmdMaskSegment, tv::kCmdUnmaskSegment, 0, 2}},
        {30027, {tv::kCmdNewFault, 0, tv::kCmdFaultCancel}},
        {30028, {tv::kCmdNewFault, 0, tv::kCmdFaultCancel}},
        {30029, {tv::kCmdDeleteFault, 0, tv::kCmdFaultCancel}},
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
        {30009, tv::kCmdUnzoom, "&Unzoom", "Autoscale graphs"},
        {30022, tv::kCmdUnzoom, "&Unzoom", "Autoscale graphics"},
        {30022, tv::kCmdPreviousSegment, "&Previous Segment (P)",
         "Close this segment and open preious segment"},
        {30022, tv::kCmdProperties, "&Properties", "View Properties"},
        {30023, tv::kCmdProperties, "&Properties", "Edit trace display parameters"},
        {30009, tv::kCmdGrmTimeDepth, "&TimeDepth (T)", ""},
        {30012, tv::kCmdPortionAssignArrivals, "&Assign Arrivals",
         "Click left or right to assign arrival"},
        {30026, 2, "&Cancel", "Cancel"},
        {30029, tv::kCmdDeleteFault, "&Delete Fault", "Delete this fault"},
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
    EXPECT_EQ(ids, (std::vector<int>{tv::kCmdZoom,
                                     tv::kCmdUnzoom,
                                     tv::kCmdLastZoom,
                                     tv::kCmdAutoscaleVelocityColors,
                                     0,
                                     tv::kCmdColorCodeLayers,
                                     tv::kCmdColorFillVelocity,
                                     tv::kCmdDrawArcs,
                                     tv::kCmdErrorBars,
                                     0,
                                     tv::kCmdPanRight,
                                     tv::kCmdPanLeft,
                                     0,
                                     tv::kCmdGrmTimeDepth,
                                     tv::kCmdGrmDepth,
                                     tv::kCmdGrmElevation,
                                     0,
                                     tv::kCmdGrmTimeDepthComposite,
                                     tv::kCmdGrmDepthComposite,
                                     tv::kCmdGrmElevationComposite,
                                     0,
                                     tv::kCmdSplitWindow}));
}

}  // namespace
