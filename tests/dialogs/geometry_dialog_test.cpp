// The geophone layout dialog: the worked layouts, the spacing table kept for
// the run, the layout kind following the radio buttons also on Cancel, and
// the field states of each kind.
#include "dialogs/geometry_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/dialogs/dialog_script.h"

namespace {

namespace t = tv::testing;
using tv::SpacingRow;

class GeometryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_geometry_spacing_table();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        tv::reset_geometry_spacing_table();
        WindowClose();
    }
};

TEST(GeometryLayout, WorkedAndEdgeLayouts) {
    struct Case {
        const char* what;
        int kind;
        float spacing;
        std::vector<SpacingRow> table;
        int n;
        std::vector<float> expected;
    } cases[] = {
        {"symmetric worked example", 2, 0.0f, {{2, 1.0f}, {2, 2.5f}, {1, 5.0f}}, 12,
         {0, 1, 2, 4.5f, 7, 12, 17, 22, 24.5f, 27, 28, 29}},
        {"asymmetric worked example", 3, 0.0f, {{2, 1.0f}, {3, 2.0f}}, 8, {0, 1, 2, 4, 6, 8, 10, 12}},
        {"constant spacing", 1, 2.5f, {{5, 9.0f}}, 4, {0, 2.5f, 5, 7.5f}},
        {"kind below 1 is constant", -4, 1.0f, {}, 3, {0, 1, 2}},
        {"kind above 3 is asymmetric", 7, 0.0f, {{1, 1.0f}, {0, 3.0f}}, 4, {0, 1, 4, 7}},
        // An odd number of spacings: the first row alone would cover them
        // all, but the middle spacing stays the last row's.
        {"symmetric odd middle", 2, 0.0f, {{10, 1.0f}, {1, 4.0f}}, 6, {0, 1, 2, 6, 7, 8}},
        // Fewer rows than half the spread: the middle keeps the last spacing.
        {"symmetric short table", 2, 0.0f, {{1, 1.0f}, {1, 2.0f}}, 8, {0, 1, 3, 5, 7, 9, 11, 12}},
        {"symmetric last row count 0", 2, 0.0f, {{1, 1.0f}, {0, 3.0f}}, 5, {0, 1, 4, 7, 8}},
        {"one geophone", 3, 5.0f, {{2, 1.0f}}, 1, {0}},
        {"tapered without table", 2, 5.0f, {}, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> x(static_cast<std::size_t>(c.n), 0.0f);
        tv::layout_geometry(c.kind, c.spacing, c.table, c.n, x.data());
        EXPECT_EQ(x, c.expected);
    }
}

TEST(GeometryLayout, FirstPositionIsTheOrigin) {
    std::vector<float> x = {100.0f, 0.0f, 0.0f, 0.0f};
    tv::layout_geometry(3, 0.0f, {{1, 2.0f}, {1, 3.0f}}, 4, x.data());
    EXPECT_EQ(x, (std::vector<float>{100, 102, 105, 108}));
}

TEST_F(GeometryDialog, TaperedTableTypedKeptForTheNextCallAndEmptiedByConstant) {
    tv::test::DialogScript script;
    std::vector<float> x(12, 0.0f), y(12, 7.0f);
    float spacing = 0.0f;
    int kind = 1;
    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::dialog_title(163), "Create Geophone Layout Geometry");
        EXPECT_EQ(t::dialog_field(163, 1210).value, 1);
        EXPECT_EQ(t::dialog_field(163, 1213).text, "0.0000");
        EXPECT_TRUE(t::click_button(163, 1211));
    });
    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::dialog_field(163, 1214).state, FIELD_ENABLED);
        const char* cells[][2] = {{"2", "1.0"}, {"2", "2.5"}, {"1", "5.0"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) EXPECT_TRUE(t::type_grid_cell(163, 1214, c + 1, r + 1, cells[r][c]));
        // A complete row after an incomplete one is not used.
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 2, 4, "9.0"));
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 1, 5, "3"));
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 2, 5, "9.0"));
        EXPECT_TRUE(t::click_button(163, 1));
    });
    CREATEGEOMETRY(12, x.data(), y.data(), spacing, kind);
    EXPECT_EQ(x, (std::vector<float>{0, 1, 2, 4.5f, 7, 12, 17, 22, 24.5f, 27, 28, 29}));
    EXPECT_EQ(y, std::vector<float>(12, 7.0f));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(spacing, 0.0f);
    ASSERT_EQ(tv::geometry_spacing_table().size(), 3u);
    EXPECT_EQ(tv::geometry_spacing_table()[1].count, 2);
    EXPECT_EQ(tv::geometry_spacing_table()[1].spacing, 2.5f);
    EXPECT_EQ(t::current_dialog(), 0);

    // The next call shows the table and the kind; an OK with constant
    // spacing lays the positions out and empties the table.
    x.assign(5, 10.0f);
    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::dialog_field(163, 1211).value, 1);
        EXPECT_EQ(t::grid_cell(163, 1214, 1, 2), "2");
        EXPECT_EQ(t::grid_cell(163, 1214, 2, 3).find("5.0") != std::string::npos, true);
        EXPECT_EQ(t::grid_cell(163, 1214, 1, 4), "");
        EXPECT_TRUE(t::click_button(163, 1210));
    });
    script.then(tv::kGeometryDialog, [] {
        EXPECT_TRUE(t::type_text(163, 1213, "3.5"));
        EXPECT_TRUE(t::click_button(163, 1));
    });
    CREATEGEOMETRY(5, x.data(), y.data(), spacing, kind);
    EXPECT_EQ(x, (std::vector<float>{10, 13.5f, 17, 20.5f, 24}));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(spacing, 3.5f);
    EXPECT_TRUE(tv::geometry_spacing_table().empty());

    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::grid_cell(163, 1214, 1, 1), "");
        EXPECT_EQ(t::dialog_field(163, 1213).text.find("3.5") != std::string::npos, true);
        EXPECT_TRUE(t::click_button(163, 2));
    });
    CREATEGEOMETRY(5, x.data(), y.data(), spacing, kind);
}

TEST_F(GeometryDialog, CancelKeepsPositionsButNotTheKindPicked) {
    tv::test::DialogScript script;
    std::vector<float> x = {0, 5, 9};
    const std::vector<float> before = x;
    float spacing = 2.0f;
    int kind = 1;
    script.then(tv::kGeometryDialog, [] {
        EXPECT_TRUE(t::click_button(163, 1212));
    });
    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::dialog_field(163, 1216).text, "End of Spread^");
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 1, 1, "4"));
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 2, 1, "1.0"));
        EXPECT_TRUE(t::click_button(163, 2));
    });
    CREATEGEOMETRY(3, x.data(), nullptr, spacing, kind);
    EXPECT_EQ(x, before);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(spacing, 2.0f);
    EXPECT_TRUE(tv::geometry_spacing_table().empty());

    // A tapered OK without a complete first row changes nothing either.
    script.then(tv::kGeometryDialog, [] {
        EXPECT_EQ(t::dialog_field(163, 1212).value, 1);
        EXPECT_TRUE(t::type_grid_cell(163, 1214, 2, 1, "1.0"));
        EXPECT_TRUE(t::click_button(163, 1));
    });
    CREATEGEOMETRY(3, x.data(), nullptr, spacing, kind);
    EXPECT_EQ(x, before);
    EXPECT_TRUE(tv::geometry_spacing_table().empty());

    // Field-change messages are off again afterwards.
    t::post_message(MSG_FIELD_CHANGED, 163, 1210);
    EXPECT_EQ(t::pending_messages(), 0);
}

TEST_F(GeometryDialog, FieldStatesByLayoutKind) {
    struct Case {
        int kind;
        int checked;
        int table_state;
        const char* end_text;
        int spacing_state;
    } cases[] = {
        {0, 1210, FIELD_READ_ONLY, "Center of Spread^", FIELD_ENABLED},
        {1, 1210, FIELD_READ_ONLY, "Center of Spread^", FIELD_ENABLED},
        {3, 1212, FIELD_ENABLED, "End of Spread^", FIELD_READ_ONLY},
        {2, 1211, FIELD_ENABLED, "Center of Spread^", FIELD_READ_ONLY},
        {9, 1212, FIELD_ENABLED, "End of Spread^", FIELD_READ_ONLY},
    };
    // One loaded dialog through the cases: kind 1 leaves the text as it was.
    WDialogLoad(tv::kGeometryDialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        IGENSHOW(c.kind);
        EXPECT_EQ(t::dialog_field(163, c.checked).value, 1);
        for (int f : {1214, 1215, 1216, 1217}) EXPECT_EQ(t::dialog_field(163, f).state, c.table_state);
        EXPECT_EQ(t::dialog_field(163, 1216).text, c.end_text);
        EXPECT_EQ(t::dialog_field(163, 1213).state, c.spacing_state);
    }
    WDialogUnload();
}

}  // namespace
