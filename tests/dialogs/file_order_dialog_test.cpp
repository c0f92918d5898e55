// The input file order dialog through the harness.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/file_order_dialog.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/formats/flat_fixture.h"

namespace {
namespace t = tv::testing;
using tv::test::steps;
using Names = std::vector<std::string>;

class FileOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        tv::set_dialog_wait_hook(nullptr);
        WindowClose();
    }
    // Runs the dialog on names, pressing the buttons in order (a negative
    // entry -r makes row r current first).
    static int run(Names& names, std::vector<int> presses) {
        tv::set_dialog_wait_hook(steps({[presses](int) {
            for (int p : presses) {
                if (p < 0)
                    EXPECT_TRUE(t::click_grid_cell(221, 1304, 1, -p));
                else
                    EXPECT_TRUE(t::click_button(221, p));
            }
        }}));
        int status = 9;
        FILEORDERDLG(names.data(), static_cast<int>(names.size()), status);
        return status;
    }
};

constexpr int kReverse = 1286, kSort = 1306, kUp = 1307, kDown = 1308;

TEST_F(FileOrder, ReorderingsAndTheirEnds) {
    struct Case {
        const char* what;
        Names names;
        std::vector<int> presses;
        Names expected;
        int status;
    };
    const Case cases[] = {
        {"odd reverse keeps the middle", {"a", "b", "c"}, {kReverse, 1}, {"c", "b", "a"}, 0},
        {"even reverse", {"a", "b", "c", "d"}, {kReverse, 1}, {"d", "c", "b", "a"}, 0},
        {"reverse twice restores", {"a", "b", "c", "d", "e"}, {kReverse, kReverse, 1}, {"a", "b", "c", "d", "e"}, 0},
        {"up on the first row", {"a", "b", "c"}, {-1, kUp, 1}, {"a", "b", "c"}, 0},
        {"down on the last row", {"a", "b", "c"}, {-3, kDown, 1}, {"a", "b", "c"}, 0},
        {"down twice carries the entry along", {"a", "b", "c"}, {-1, kDown, kDown, 1}, {"b", "c", "a"}, 0},
        {"up from the last row", {"a", "b", "c"}, {-3, kUp, 1}, {"a", "c", "b"}, 0},
        {"sort in byte order, equal names stay", {"b2", "B1", "a", "b2", "A"}, {kSort, 1},
         {"A", "B1", "a", "b2", "b2"}, 0},
        {"cancel keeps the order reached", {"a", "b", "c"}, {kReverse, 2}, {"c", "b", "a"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Names names = c.names;
        EXPECT_EQ(run(names, c.presses), c.status);
        EXPECT_EQ(names, c.expected);
        EXPECT_FALSE(t::dialog_loaded(221));
    }
}

TEST_F(FileOrder, ManyLongNames) {
    Names names;
    for (int i = 0; i < 1500; ++i) names.push_back("/data/survey/" + std::string(300, 'x') + std::to_string(i));
    Names expected(names.rbegin(), names.rend());
    tv::set_dialog_wait_hook(steps({[&](int) {
        EXPECT_EQ(t::grid_rows(221, 1304), 1500);
        EXPECT_EQ(t::grid_headings(221, 1304), Names{"File Name"});
        EXPECT_EQ(t::grid_cell(221, 1304, 1, 1500), names[1499]);
        t::click_button(221, kReverse);
        t::click_button(221, 1);
    }}));
    int status = 9;
    FILEORDERDLG(names.data(), 1500, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(names, expected);
}

}  // namespace
