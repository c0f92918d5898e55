// The Plot Colors dialog: every list and grid row shows its member's colour
// by name and stores the entry chosen; Cancel keeps every colour.
#include "dialogs/colour_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/plotter.h"

namespace {

namespace t = tv::testing;
constexpr int kDialog = 253;
constexpr int kGrid = 1326;

struct List {
    int field;
    int DISPLAYFLAGS::*member;
};
const List kLists[] = {
    {1130, &DISPLAYFLAGS::KGRID}, {1321, &DISPLAYFLAGS::KTRAC}, {1322, &DISPLAYFLAGS::KFBRK},
    {1365, &DISPLAYFLAGS::KBACK}, {1323, &DISPLAYFLAGS::KELEV}, {1324, &DISPLAYFLAGS::KLABL},
    {1325, &DISPLAYFLAGS::KSPEC}, {1336, &DISPLAYFLAGS::KBORE}, {1366, &DISPLAYFLAGS::KRAYS},
    {1367, &DISPLAYFLAGS::KARCS},
};

class ColourDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        display_flags = DISPLAYFLAGS{};
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        display_flags = DISPLAYFLAGS{};
        WindowClose();
    }
};

TEST_F(ColourDialog, EveryListAndRowStoresTheColourChosen) {
    // Each list gets colour (i * 5) % 16 in turn, so Black (0) and White (15)
    // both come up, and row r of the grid colour 15 - r.
    t::answer_dialog(kDialog, 1, [] {
        EXPECT_EQ(t::dialog_title(kDialog), "Plot Colors");
        const tv::testing::FieldView axes = t::dialog_field(kDialog, 1130);
        ASSERT_EQ(axes.entries.size(), 16u);
        EXPECT_EQ(axes.entries.front(), "Black");
        EXPECT_EQ(axes.entries.back(), "White");
        for (const List& l : kLists) EXPECT_EQ(t::dialog_field(kDialog, l.field).value, display_flags.*l.member + 1);
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(t::grid_cell(kDialog, kGrid, 1, r), std::string(tv::colour_name(display_flags.KTVLT[r - 1])));
        int i = 0;
        for (const List& l : kLists) EXPECT_TRUE(t::choose_entry(kDialog, l.field, (i++ * 5) % 16 + 1));
        for (int r = 1; r <= 10; ++r) WGridPutCellMenu(kGrid, 1, r, 16 - r + 1);
    });
    int status = 9;
    COLORDLG(status);
    EXPECT_EQ(status, 0);
    int i = 0;
    for (const List& l : kLists) EXPECT_EQ(display_flags.*l.member, (i++ * 5) % 16) << l.field;
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(display_flags.KTVLT[r - 1], 16 - r) << r;
    EXPECT_EQ(display_flags.KGRID, 0);   // Black
    EXPECT_EQ(display_flags.KSPEC, 14);  // Light White
    EXPECT_EQ(display_flags.KFAULT, DISPLAYFLAGS{}.KFAULT);
    EXPECT_FALSE(t::dialog_loaded(kDialog));
}

TEST_F(ColourDialog, CancelKeepsEveryColour) {
    const DISPLAYFLAGS before = display_flags;
    t::answer_dialog(kDialog, 2, [] {
        EXPECT_TRUE(t::choose_entry(kDialog, 1130, 16));
        WGridPutCellMenu(kGrid, 1, 3, 1);
    });
    int status = 9;
    COLORDLG(status);
    EXPECT_EQ(status, -1);
    for (const List& l : kLists) EXPECT_EQ(display_flags.*l.member, before.*l.member);
    EXPECT_EQ(display_flags.KTVLT, before.KTVLT);
}

}  // namespace
