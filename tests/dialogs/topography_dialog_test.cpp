// The topography editor and its Out of Order/Duplicates question: the
// checks of the grid, the sorted and de-duplicated write-back with the
// closing points, map coordinates in both layouts, Cancel, the remembered
// Continue Editing and large topographies.
#include "dialogs/topography_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "model/layer_model.h"
#include "tests/dialogs/dialog_script.h"

namespace {

namespace t = tv::testing;
using tv::test::message_boxes_with;
constexpr int kGrid = tv::kTopographyGrid;
constexpr int k3 = tv::kTopographyDialog3;
constexpr int k5 = tv::kTopographyDialog5;
constexpr float kFar = 1.0e11f;
constexpr float kNone = 1.0e20f;

struct Point {
    float x, z, east, north;
};

LAYERMODEL topography(const std::vector<Point>& points) {
    LAYERMODEL m;
    m.NTOPO = static_cast<int>(points.size());
    for (const Point& p : points) {
        m.XTOPO.push_back(p.x);
        m.ZTOPO.push_back(p.z);
        m.XEAST.push_back(p.east);
        m.YNORTH.push_back(p.north);
    }
    const float z1 = points.empty() ? 0.0f : points.front().z;
    const float zn = points.empty() ? 0.0f : points.back().z;
    m.XTOPO.insert(m.XTOPO.end(), {kFar, kFar, -kFar, -kFar});
    m.ZTOPO.insert(m.ZTOPO.end(), {zn, -kFar, -kFar, z1});
    m.XEAST.insert(m.XEAST.end(), 4, kNone);
    m.YNORTH.insert(m.YNORTH.end(), 4, kNone);
    return m;
}

// Every row of the grid emptied, then rows of texts ("" leaves a cell empty).
void fill_rows(int dialog, const std::vector<std::vector<std::string>>& rows, int columns) {
    const int n = t::grid_rows(dialog, kGrid);
    for (int r = 1; r <= n; ++r)
        for (int c = 2; c <= columns; ++c)
            if (!t::grid_cell(dialog, kGrid, c, r).empty()) t::type_grid_cell(dialog, kGrid, c, r, "");
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) {
                EXPECT_TRUE(t::type_grid_cell(dialog, kGrid, static_cast<int>(c) + 2, static_cast<int>(r) + 1, rows[r][c]));
            }
}

class TopographyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::topography_continue_editing() = false;
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        tv::topography_continue_editing() = false;
        WindowClose();
    }
    static int edit(LAYERMODEL& m, bool map) {
        int status = 9;
        TOPOSPECDLG(m, map, status);
        EXPECT_FALSE(t::dialog_loaded(map ? k5 : k3));
        return status;
    }
    // Answers the Out of Order/Duplicates question with the radio buttons given.
    static void answer_question(std::vector<int> radios, int button = 1) {
        t::answer_dialog(tv::kDuplicatesDialog, button, [radios] {
            for (int r : radios) WDialogPutRadioButton(r);
        });
    }
    static void expect_topography(const LAYERMODEL& m, const std::vector<float>& x, const std::vector<float>& z) {
        ASSERT_EQ(m.NTOPO, static_cast<int>(x.size()));
        ASSERT_GE(m.XTOPO.size(), x.size() + 4);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(m.XTOPO[i], x[i]) << i;
            EXPECT_EQ(m.ZTOPO[i], z[i]) << i;
        }
        const std::size_t n = x.size();
        EXPECT_EQ(m.XTOPO[n], kFar);
        EXPECT_EQ(m.ZTOPO[n], z.back());
        EXPECT_EQ(m.XTOPO[n + 1], kFar);
        EXPECT_EQ(m.ZTOPO[n + 1], -kFar);
        EXPECT_EQ(m.XTOPO[n + 2], -kFar);
        EXPECT_EQ(m.ZTOPO[n + 2], -kFar);
        EXPECT_EQ(m.XTOPO[n + 3], -kFar);
        EXPECT_EQ(m.ZTOPO[n + 3], z.front());
    }
};

TEST_F(TopographyDialog, GridCasesAndWhatIsStored) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;  // inline, elevation
        std::vector<int> question;  // radio buttons of the question (empty: none asked)
        int blank_messages;
        std::vector<float> x, z;
    } cases[] = {
        {"blank rows below the last are ignored", {{"0", "10"}, {"5", "11"}}, {}, 0, {0, 5}, {10, 11}},
        {"a single row", {{"7", "12"}}, {}, 0, {7}, {12}},
        {"descending rows are sorted with their elevations",
         {{"20", "3"}, {"10", "2"}, {"0", "1"}}, {tv::kSortValuesRadio}, 0, {0, 10, 20}, {1, 2, 3}},
        {"the lower of two equal positions is dropped",
         {{"0", "1"}, {"5", "2"}, {"5", "9"}}, {tv::kRemoveDuplicatesRadio}, 0, {0, 5}, {1, 2}},
        {"near-equal positions count as equal, three in a run keep the first",
         {{"0", "1"}, {"5", "2"}, {"5.0000001", "3"}, {"5", "4"}, {"8", "5"}},
         {tv::kRemoveDuplicatesRadio}, 0, {0, 5, 8}, {1, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LAYERMODEL m = topography({{1, 1, kNone, kNone}, {2, 2, kNone, kNone}});
        const int mark = static_cast<int>(t::modal_log().size());
        t::answer_dialog(k3, 1, [&] { fill_rows(k3, c.rows, 3); });
        if (!c.question.empty()) answer_question(c.question);
        EXPECT_EQ(edit(m, false), 0);
        int questions = 0;
        for (std::size_t i = static_cast<std::size_t>(mark); i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].dialog == tv::kDuplicatesDialog) ++questions;
        EXPECT_EQ(questions, c.question.empty() ? 0 : 1);
        expect_topography(m, c.x, c.z);
        EXPECT_FALSE(m.map_coordinates);
    }
}

TEST_F(TopographyDialog, BlankCellsAreRefusedWithTheCursorOnThem) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        int column, row;  // the cell the cursor goes to
    } cases[] = {
        {"an empty grid", {}, 2, 1},
        {"a blank row between filled rows", {{"0", "1"}, {"", ""}, {"9", "2"}}, 2, 2},
        {"an elevation without a position", {{"0", "1"}, {"", "3"}}, 2, 2},
        {"a position without an elevation", {{"0", "1"}, {"4", ""}}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LAYERMODEL m = topography({{1, 1, kNone, kNone}, {2, 2, kNone, kNone}});
        const LAYERMODEL before = m;
        const int blanks = message_boxes_with(std::string(tv::kBlankCells));
        t::answer_dialog(k3, 1, [&] { fill_rows(k3, c.rows, 3); });
        t::answer_message_box(MB_RESULT_OK);
        // Shown again with what was typed, the cursor on the blank cell.
        t::answer_dialog(k3, 2, [&] {
            EXPECT_EQ(t::current_dialog(), k3);
            if (!c.rows.empty()) {
                EXPECT_EQ(t::grid_cell(k3, kGrid, 2, 1), "0");
            }
            EXPECT_EQ(WInfoGrid(kGrid, 1), c.column);
            EXPECT_EQ(WInfoGrid(kGrid, 2), c.row);
        });
        EXPECT_EQ(edit(m, false), -1);
        EXPECT_EQ(message_boxes_with(std::string(tv::kBlankCells)), blanks + 1);
        EXPECT_EQ(m.XTOPO, before.XTOPO);
        EXPECT_EQ(m.ZTOPO, before.ZTOPO);
    }
}

TEST_F(TopographyDialog, CancelLeavesTheModelExactly) {
    // Map coordinates beyond 1.0e8 show as 0 in the grid only.
    LAYERMODEL m = topography({{0.04f, 1.26f, 5.0e8f, kNone}, {10.0f, 2.0f, 123.0f, 456.0f}});
    const LAYERMODEL before = m;
    t::answer_dialog(k5, 2, [] {
        EXPECT_EQ(t::grid_headings(k5, kGrid), (std::vector<std::string>{"No.", "Inline", "East", "North", "Elev"}));
        EXPECT_EQ(tv::test::trimmed(t::grid_cell(k5, kGrid, 3, 1)), "0.0");
        EXPECT_EQ(tv::test::trimmed(t::grid_cell(k5, kGrid, 4, 1)), "0.0");
        t::type_grid_cell(k5, kGrid, 2, 1, "99");
    });
    EXPECT_EQ(edit(m, true), -1);
    EXPECT_EQ(m.NTOPO, before.NTOPO);
    EXPECT_EQ(m.XTOPO, before.XTOPO);
    EXPECT_EQ(m.ZTOPO, before.ZTOPO);
    EXPECT_EQ(m.XEAST, before.XEAST);
    EXPECT_EQ(m.YNORTH, before.YNORTH);
}

TEST_F(TopographyDialog, MapCoordinatesInBothLayouts) {
    // Unchanged cells keep every bit although the grid shows them to 0.1.
    LAYERMODEL m = topography({{0.04f, 1.26f, 500.5f, 700.25f}, {10.0f, 2.0f, kNone, kNone}});
    t::answer_dialog(k3, 1, [] { EXPECT_TRUE(t::type_grid_cell(k3, kGrid, 2, 3, "20")); EXPECT_TRUE(t::type_grid_cell(k3, kGrid, 3, 3, "4")); });
    EXPECT_EQ(edit(m, false), 0);
    expect_topography(m, {0.04f, 10.0f, 20.0f}, {1.26f, 2.0f, 4.0f});
    // The three-column layout keeps the coordinates of positions it had.
    EXPECT_EQ(m.XEAST[0], 500.5f);
    EXPECT_EQ(m.YNORTH[0], 700.25f);
    EXPECT_EQ(m.XEAST[2], kNone);
    EXPECT_TRUE(m.map_coordinates);

    // The five-column layout stores what the grid holds: a coordinate it
    // shows as 0 is a coordinate.
    t::answer_dialog(k5, 1, [] {
        EXPECT_EQ(tv::test::trimmed(t::grid_cell(k5, kGrid, 3, 2)), "0.0");
        for (int r = 1; r <= 3; ++r) {
            EXPECT_TRUE(t::type_grid_cell(k5, kGrid, 3, r, "1.0E20"));
            EXPECT_TRUE(t::type_grid_cell(k5, kGrid, 4, r, "1.0E20"));
        }
    });
    EXPECT_EQ(edit(m, true), 0);
    EXPECT_FALSE(m.map_coordinates);
}

TEST_F(TopographyDialog, ContinueEditingIsRememberedAndCancelAbandons) {
    LAYERMODEL m = topography({{0, 1, kNone, kNone}, {5, 2, kNone, kNone}});
    const LAYERMODEL before = m;
    t::answer_dialog(k3, 1, [] { EXPECT_TRUE(t::type_grid_cell(k3, kGrid, 2, 1, "9")); });
    answer_question({tv::kOrderContinueRadio});
    t::answer_dialog(k3, 1);  // the grid again, as the user left it
    t::answer_dialog(tv::kDuplicatesDialog, 2, [] {
        // Continue Editing offered first now; the duplicates group is off.
        EXPECT_EQ(t::dialog_field(tv::kDuplicatesDialog, tv::kOrderContinueRadio).value, 1);
        EXPECT_EQ(t::dialog_field(tv::kDuplicatesDialog, tv::kRemoveDuplicatesRadio).state, 0);
    });
    EXPECT_EQ(edit(m, false), -1);
    EXPECT_TRUE(tv::topography_continue_editing());
    EXPECT_EQ(m.XTOPO, before.XTOPO);
    EXPECT_EQ(m.ZTOPO, before.ZTOPO);
}

TEST_F(TopographyDialog, ManyPointsAreAllShownAndKept) {
    std::vector<Point> points;
    for (int i = 0; i < 6000; ++i) points.push_back({static_cast<float>(i), 100.0f, kNone, kNone});
    LAYERMODEL m = topography(points);
    t::answer_dialog(k3, 1, [] {
        EXPECT_EQ(t::grid_rows(k3, kGrid), 6100);
        EXPECT_EQ(t::grid_cell(k3, kGrid, 1, 6100), "6100");
    });
    EXPECT_EQ(edit(m, false), 0);
    EXPECT_EQ(m.NTOPO, 6000);
    EXPECT_EQ(m.XTOPO[5999], 5999.0f);
    EXPECT_EQ(tv::topography_grid_rows(10), 5000);
}

}  // namespace
