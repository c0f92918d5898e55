// Every resource file the program embeds parses, and the resources the code
// opens by number exist.
#include <gtest/gtest.h>

#include "kit/resources.h"
#include "kit/testing.h"

namespace {

TEST(ResourceFiles, EveryFileLoads) {
    int res_files = 0;
    for (const std::string& path : tv::embedded_resource_paths())
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".res") == 0) ++res_files;
    EXPECT_GE(res_files, 3);
    EXPECT_EQ(tv::testing::resource_faults(), "");
}

TEST(ResourceFiles, MainWindowResourcesExist) {
    for (int menu : {30001, 30003, 30015}) EXPECT_TRUE(tv::testing::menu_exists(menu)) << menu;
    // The pop-ups of a right click in the main window and the drag hint.
    for (int menu : {30010, 30016, 30017, 30019, 30024, 30029}) EXPECT_TRUE(tv::testing::menu_exists(menu)) << menu;
    EXPECT_TRUE(tv::testing::dialog_exists(212));
    EXPECT_TRUE(tv::testing::toolbar_exists(30101));
    // Every button of the main toolbar has an image and a tooltip.
    const auto& tb = tv::kit::resources().toolbars.at(30101);
    for (const auto& b : tb.buttons) {
        if (b.separator) continue;
        EXPECT_FALSE(tv::embedded_resource(b.icon).empty()) << b.icon;
        EXPECT_TRUE(tv::testing::string_exists(b.id)) << b.id;
    }
}

// Menu items carry identifiers of the command space only: 40002..40188, or 1
// and 2 (OK and Cancel); nothing in 30001 uses 1 or 2.
TEST(ResourceFiles, MenuIdentifiersInCommandSpace) {
    std::function<void(const std::vector<tv::kit::MenuEntry>&, int)> walk =
        [&](const std::vector<tv::kit::MenuEntry>& entries, int menu) {
            for (const auto& e : entries) {
                if (e.kind == tv::kit::MenuEntry::Kind::Item) {
                    EXPECT_TRUE(e.id == 1 || e.id == 2 || (e.id >= 40002 && e.id <= 40188))
                        << "menu " << menu << " item " << e.id;
                }
                walk(e.entries, menu);
            }
        };
    for (const auto& [id, menu] : tv::kit::resources().menus) walk(menu.entries, id);
}

}  // namespace
