// The dialogs the program loads by number exist, with the titles the program
// shows (the key-help panel has none).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

TEST(DialogResources, KnownDialogsExistWithTheirTitles) {
    struct Known {
        int id;
        const char* title;
    };
    const Known known[] = {
        {118, "Get Floating Point Number"},
        {122, "File Overwrite Warning"},
        {127, "Trace File Input/Output progress"},
        {136, "Get Integer"},
        {148, "Model Estimation Parameters"},
        {150, "Estimating Layer Assignments"},
        {157, "Refraction Layer Parameters"},
        {182, "Confirmation"},
        {186, "Save Changes Dialog"},
        {201, "Get Character String"},
        {215, ""},
    };
    t::start();
    for (const Known& k : known) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(t::dialog_exists(k.id));
        WDialogLoad(k.id);
        EXPECT_EQ(t::dialog_title(k.id), k.title);
        WDialogUnload();
    }
    WindowClose();
}

// The key-help panel: no caption, its size, six lines of text and no button;
// the number fields of the questions refuse a text that is no number.
TEST(DialogResources, KeyHelpPanelAndQuestionFields) {
    const auto& dialogs = tv::kit::resources().dialogs;
    const tv::kit::DialogResource& help = dialogs.at(215);
    EXPECT_FALSE(help.caption);
    EXPECT_EQ(help.width, 208);
    EXPECT_EQ(help.height, 98);
    EXPECT_TRUE(help.buttons.empty());
    std::vector<std::string> lines;
    for (const auto& row : help.body)
        for (const auto& c : row.items) lines.push_back(c.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "N selects Next segment in sequence", "P selects Previous segment in sequence",
                         "2 Selects 2-D inverted model display",
                         "T Selects GRM composite time-depth model display",
                         "D Selects GRM composite depth model display",
                         "E Selects GRM composite elevation section model display"}));
    for (auto [dialog, field] : {std::pair{118, 1062}, std::pair{136, 1167}}) {
        bool found = false;
        for (const auto& row : dialogs.at(dialog).body)
            for (const auto& c : row.items)
                if (c.id == field) {
                    found = true;
                    EXPECT_TRUE(c.range.given);
                    EXPECT_FALSE(c.range.has_low || c.range.has_high);
                }
        EXPECT_TRUE(found) << dialog;
    }
}

}  // namespace
