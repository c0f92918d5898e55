// The dialogs of the shot-record window's header editing, geometry layout,
// trace editing and trace plotting: each exists with its title and holds
// every field the code addresses, with the system's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "resources/command_ids.h"

namespace {
namespace t = tv::testing;

// Five editor, trace and plotting tables would be hard to compare by hand, so one table drives the
// check: each dialog is loaded by number, its title compared exactly, and each listed field looked
// up in the laid-out ones. The check runs one way, so an extra field in a dialog passes and a lost
// one fails.
TEST(ShotDialogResources, DialogsHoldTheirTitlesAndFields) {
    const std::vector<int> editor_fields = {1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1111,
                                            1208, 1227, 1209, 1112, 1292, 1113, 1114, 1359, 1115, 1116,
                                            1, 2};
    // Dialog 198 must hold all that 116 holds plus the two buttons that step between shots, so its
    // list is copied from the editor's and extended; a field added to editor_fields is then
    // demanded of both.
    std::vector<int> walk_fields = editor_fields;
    walk_fields.push_back(tv::kCmdNextShot);
    walk_fields.push_back(tv::kCmdPreviousShot);
    struct Known {
        int id;
        const char* title;
        std::vector<int> fields;
    } known[] = {
        {101, "Trace Plotting Parameters",
         {1001, 1002, 1003, 1004, 1005, 1006, 1009, 1010, 1011, 1015, 1016, 1017, 1023, 1024, 1161,
          1221, 1222, 1223, 1224, 1225, 1226, 1, 2}},
        {116, "Shot Header Editor", editor_fields},
        {198, "Shot Header Editor", walk_fields},
        {126, "Shot Header Editor",
         {1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1111, 1181, 1208, 1169, 1170, 1171, 1, 2}},
        {163, "Create Geophone Layout Geometry", {1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1220, 1, 2}},
        {227, "Remove Range of Traces", {1236, 1235, 1240, 1234, 1, 2}},
        {230, "Pad Traces", {1401, 1402, 1403, 1404, 1405, 1406, 1407, 1, 2}},
        {231, "Correlate Traces", {1236, 1411, 1412, 1413, 1235, 1, 2}},
        {232, "Two Integers", {1421, 1422, 1, 2}},
        {233, "Choice and Two Integers", {1431, 1432, 1433, 1434, 1435, 1436, 1, 2}},
        {234, "Switches and Integers", {1441, 1442, 1443, 1444, 1445, 1446, 1447, 1, 2}},
        {235, "Three Switches", {1451, 1452, 1453, 1, 2}},
    };
    t::start();
    for (const Known& k : known) {
        SCOPED_TRACE(k.id);
        // A missing dialog ends the test here, before a load of a number that does not exist.
        ASSERT_TRUE(t::dialog_exists(k.id));
        WDialogLoad(k.id);
        EXPECT_EQ(t::dialog_title(k.id), k.title);
        const std::vector<int> laid_out = t::dialog_fields(k.id);
        for (int f : k.fields)
            EXPECT_NE(std::find(laid_out.begin(), laid_out.end(), f), laid_out.end()) << "field " << f;
        WDialogUnload();
    }
    EXPECT_EQ(t::resource_faults(), "");
    WindowClose();
}

// The odd spellings in this table (Offlline, Ofline, Stert) are the expected texts, compared
// letter for letter. Correcting one in the resource or here alone makes the test fail.
TEST(ShotDialogResources, TextsAsTheSystemShowsThem) {
    struct Text {
        int dialog, field;
        const char* text;
        bool label;  // the static text before the field, else its own text
    } texts[] = {
        {116, 1292, "Clear Offlline", false},
        {198, 1292, "Clear Offlline", false},
        {198, tv::kCmdPreviousShot, "&Previous Shot", false},
        {116, 1208, "Shot Position Offline:", true},
        {126, 1208, "Shot Position Ofline:", true},
        {126, 1181, "Stert Reading with Trace:", true},
        {126, 1169, "32-bit Floating Point", false},
        {163, 1217, "Last Spacing Repeated as Needed", false},
        {163, 1216, "Center of Spread^", false},
        {227, 1240, "Number to remove:", true},
        {227, 1234, "Trace Increment:", true},
        {101, 1161, "Scale factor for fill pixel:", true},
        {101, 1006, "AGC each Trace", false},
        {101, 1225, "Use Global Max of:", false},
    };
    t::start();
    for (const Text& x : texts) {
        // Dialog and field are packed into one number for the failure message: dialog 116 with
        // field 1292 reads 1161292.
        SCOPED_TRACE(x.dialog * 10000 + x.field);
        WDialogLoad(x.dialog);
        const t::FieldView f = t::dialog_field(x.dialog, x.field);
        EXPECT_EQ(x.label ? f.label : f.text, x.text);
        WDialogUnload();
    }
    // The correlation dialog keeps its first-trace field first and its
    // last-trace field last; the grid of the editors has four columns.
    WDialogLoad(231);
    std::vector<int> fields = t::dialog_fields(231);
    // OK and Cancel are taken out first, since they may be listed among the fields and would hide
    // which real field comes first or last.
    fields.erase(std::remove_if(fields.begin(), fields.end(), [](int f) { return f == 1 || f == 2; }),
                 fields.end());
    // front() and back() on an empty vector are undefined, so an empty list has to stop the test
    // before them.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front(), 1236);
    EXPECT_EQ(fields.back(), 1235);
    WDialogUnload();
    WDialogLoad(116);
    EXPECT_EQ(t::grid_columns(116, 1107), 4);
    WDialogUnload();
    WindowClose();
}

}  // namespace
