// The survey planning, print selection and tie-point dialogs hold their
// titles and every field their routines address (a field they lack would be
// ignored without a word).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

TEST(PlanAndPrintDialogs, TitlesAndFields) {
    struct Known {
        int id;
        const char* title;
        std::vector<int> fields;
    };
    const Known known[] = {
        {207, "Survey Planning", {1343, 1213, 1342, 1348, 1344, 1345, 1346, 1347, 1349, 1350, 1351, 1, 2}},
        {214, "Edit Survey Plan", {1342, 1348, 1344, 1345, 1024, 1346, 1347, 1349, 1, 2}},
        {181, "Print Selection", {1232, 1058, 1283, 1051, 1285, 1284, 1280, 1281, 1, 2}},
        {188, "XYZ Section Tie Point Data", {1288, 1289, 1290, 1291, 1, 2}},
        {193, "XYZ Section Tie Point Data", {1288, 1289, 1290, 1291, 1292, 1, 2}},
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
    WindowClose();
}

}  // namespace
