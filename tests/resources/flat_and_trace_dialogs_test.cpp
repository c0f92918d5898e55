// The dialogs of the flat text files and of the trace-file options hold the
// titles and every field their routines address (a field they lack would be
// ignored without a word).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

TEST(FlatAndTraceDialogs, TitlesAndFields) {
    struct Known {
        int id;
        const char* title;
        std::vector<int> fields;
    };
    const Known known[] = {
        {134, "ASCII File Columns", {1043, 1194, 1195, 1198, 1199, 1046, 1047, 1048, 1049, 1200, 1202, 1314, 1315, 1, 2}},
        {135, "ASCII File Import Progress", {1201, 2}},
        {196, "ASCII File Parameters", {1314, 1315, 1, 2}},
        {167, "Flat File Columns", {1043, 1240, 1239, 1334, 1335, 1046, 1047, 1048, 1049, 1, 2}},
        {124, "SEG-Y Output Parameters", {1173, 1178, 1174, 1175, 1013, 1169, 1170, 1171, 1172, 1, 2}},
        {128, "SEG-2 Output Parameters", {1174, 1175, 1193, 1169, 1170, 1171, 1, 2}},
        {228, "SEG-Y Sample Count Bytes", {1401, 1402, 1403, 1404, 1, 2}},
        {217, "ASCII File Creation Parameters", {1261, 1262, 1263, 1264, 1265, 1266, 1, 2}},
        {229, "SEG-Y Standard", {1411, 1412, 1, 2}},
        {125, "Non-Compliant SEG-Y Input Parameters", {1179, 1180, 1182, 1183, 1184, 1, 2}},
        {123, "User Defined Trace Import Parameters",
         {1164, 1165, 1166, 1167, 1168, 1176, 1177, 1169, 1170, 1171, 1172, 1174, 1175, 1, 2}},
        {130, "Trace File Merge Parameters", {1188, 1189, 1190, 1191, 1192, 1, 2}},
        {221, "Input File Order", {1304, 1286, 1306, 1307, 1308, 1, 2}},
    };
    t::start();
    for (const Known& k : known) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(t::dialog_exists(k.id));
        WDialogLoad(k.id);
        EXPECT_EQ(t::dialog_title(k.id), k.title);
        std::vector<int> have = t::dialog_fields(k.id);
        for (int f : k.fields) EXPECT_NE(std::find(have.begin(), have.end(), f), have.end()) << f;
        WDialogUnload();
    }
    // The file-order grid: one read-only text column, no row labels.
    WDialogLoad(221);
    EXPECT_EQ(t::grid_headings(221, 1304), std::vector<std::string>{"File Name"});
    WDialogUnload();
    WindowClose();
}

}  // namespace
