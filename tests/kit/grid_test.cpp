// Grids: every cell kind through column and cell calls, rows growing past
// the resource's maximum, empty cells and the cell query, columns laid out
// from the defined kinds, sorting, states, the current cell, and a grid as
// a window's editing area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"
#include "tests/common/numbers.h"

namespace {
namespace t = tv::testing;

// Dialog 902: grid 3101 of 10 rows with the columns No. (integer, read-only),
// Value (real), Depth (real "(F8.2)", 0 upwards), Name (string), Colour
// (drop-down Red/Green/Blue), Free? (check box), Layer (integer spin 0..5);
// grid 3102 of 5 rows takes column set 909: No, Position, Vel, T-Depth.
constexpr int kDialog = 902, kGrid = 3101, kPositions = 3102;
// Column numbers are 1-based and follow the order of the columns in grid 3101, so 1 to 7 are
// valid; the fault table below uses 0 and 8 as the numbers just outside that range.
enum Column { kNo = 1, kValue, kDepth, kName, kColour, kFree, kLayer };

// Every test starts the kit again, opens a main window and loads the dialog, so cell contents, row
// counts and column states set by one test are not meant to be relied on by another.
class Grids : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WDialogLoad(kDialog);
    }
    void TearDown() override { WindowClose(); }
    // Gives the text a cell displays, where the WGridGet calls give its value. The tests compare
    // both, because formatting can make them differ from the number that was put.
    static std::string cell(int column, int row) { return t::grid_cell(kDialog, kGrid, column, row); }
};

TEST_F(Grids, EveryCellKindRoundTripsByColumn) {
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 10);
    EXPECT_EQ(t::grid_headings(kDialog, kGrid),
              (std::vector<std::string>{"No.", "Value", "Depth", "Name", "Colour", "Free?", "Layer"}));

    const int numbers[] = {1, 2, -3};
    // This buffer is used again for the Layer column at the end of the test.
    int ints[3];
    WGridPutInteger(kGrid, kNo, numbers, 3);
    WGridGetInteger(kGrid, kNo, ints, 3);
    EXPECT_EQ(std::vector<int>(ints, ints + 3), std::vector<int>(numbers, numbers + 3));

    const float values[] = {1500.0f, 0.456f, -2.5f};
    float reals[3];
    WGridPutReal(kGrid, kValue, values, 3);  // no pattern anywhere: the default form
    EXPECT_EQ(cell(kValue, 1), "1500.0");
    EXPECT_EQ(cell(kValue, 2), "0.456");
    WGridGetReal(kGrid, kValue, reals, 3);
    EXPECT_EQ(std::vector<float>(reals, reals + 3), std::vector<float>(values, values + 3));

    // With two decimals 12.345 becomes "12.35", and 1.0e7 would need the eleven characters of
    // "10000000.00" in a field of eight, so it shows asterisks. Reading gives the number in the
    // displayed text: 12.35 comes back, not 12.345.
    const float depths[] = {12.345f, 1.0e7f, 3.0f};
    WGridPutReal(kGrid, kDepth, depths, 3);  // the column's "(F8.2)"
    EXPECT_EQ(cell(kDepth, 1), "12.35");
    EXPECT_EQ(cell(kDepth, 2), "********");
    WGridGetReal(kGrid, kDepth, reals, 3);
    EXPECT_FLOAT_EQ(reals[0], 12.35f);
    EXPECT_EQ(reals[1], 0.0f) << "asterisks read as the empty real";
    // One decimal turns 12.345 into "12.3". The pattern is eleven wide, yet the cell text carries
    // no leading blanks.
    WGridPutReal(kGrid, kDepth, depths, 1, "(F11.1)");  // the routine's pattern wins
    EXPECT_EQ(cell(kDepth, 1), "12.3");

    // The second name holds a lone 0xE4 byte, which is not valid UTF-8 and must still come back
    // unchanged. The third is 256 characters long with two trailing blanks, and only the blanks
    // are lost.
    const std::string names[] = {"LINE1.SG2", "Gel\xe4nde", std::string(256, 'n') + "  "};
    std::string got[3];
    WGridPutString(kGrid, kName, names, 3);
    WGridGetString(kGrid, kName, got, 3);
    EXPECT_EQ(got[0], names[0]);
    EXPECT_EQ(got[1], names[1]) << "bytes back as put";
    EXPECT_EQ(got[2], std::string(256, 'n'));

    // The put replaces the column's list of three colours with these four. Selections count from
    // 1, so 4 shows "Light Magenta", and 0 means nothing selected and shows as an empty cell.
    const std::string colours[] = {"Black", "Light Cyan", "Magenta", "Light Magenta"};
    const int chosen[] = {1, 4, 0};
    int selected[3];
    WGridPutMenu(kGrid, kColour, colours, 4, chosen, 3);
    WGridGetMenu(kGrid, kColour, selected, 3);
    EXPECT_EQ(std::vector<int>(selected, selected + 3), std::vector<int>(chosen, chosen + 3));
    EXPECT_EQ(cell(kColour, 2), "Light Magenta");
    EXPECT_EQ(cell(kColour, 3), "");

    // Any nonzero flag ticks the box: the 7 reads back as 1.
    const int free_flags[] = {1, 0, 7};
    int states[3];
    WGridPutCheckBox(kGrid, kFree, free_flags, 3);
    WGridGetCheckBox(kGrid, kFree, states, 3);
    EXPECT_EQ(std::vector<int>(states, states + 3), (std::vector<int>{1, 0, 1}));

    // 0 and 5 are the two ends of the spin range, so both limits must be accepted.
    const int layers[] = {0, 5, 2};
    WGridPutInteger(kGrid, kLayer, layers, 3);
    WGridGetInteger(kGrid, kLayer, ints, 3);
    EXPECT_EQ(std::vector<int>(ints, ints + 3), std::vector<int>(layers, layers + 3));
    // Covers all the calls above: even the real that did not fit its pattern and became asterisks
    // leaves no error behind.
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(Grids, EveryCellKindRoundTripsByCell) {
    struct Case {
        const char* what;
        std::function<void()> put;
        std::function<std::string()> get;
        const char* shows;
        const char* reads;
    };
    // All cases work on row 4 and run in this order. The two drop-down cases share a cell: entry 3
    // is selected first, then entry 4, which the list of three does not have, leaves the cell
    // empty. The reals read back as displayed, so 3.25 in "(F9.1)" gives 3.3, and -0.004 in two
    // decimals gives a zero that keeps its minus sign.
    const Case cases[] = {
        {"integer", [] { WGridPutCellInteger(kGrid, kNo, 4, 44); },
         [] { int v = 0; WGridGetCellInteger(kGrid, kNo, 4, v); return std::to_string(v); }, "44", "44"},
        {"real with a pattern", [] { WGridPutCellReal(kGrid, kValue, 4, 3.25f, "(F9.1)"); },
         [] { float v = 0; WGridGetCellReal(kGrid, kValue, 4, v); return tv::test::fixed_text(v); }, "3.3", "3.300000"},
        {"real in the column's pattern", [] { WGridPutCellReal(kGrid, kDepth, 4, -0.004f); },
         [] { float v = 1; WGridGetCellReal(kGrid, kDepth, 4, v); return tv::test::fixed_text(v); }, "-0.00", "-0.000000"},
        {"string", [] { WGridPutCellString(kGrid, kName, 4, "shot 4   "); },
         [] { std::string s; WGridGetCellString(kGrid, kName, 4, s); return s; }, "shot 4", "shot 4"},
        {"drop-down", [] { WGridPutCellMenu(kGrid, kColour, 4, 3); },
         [] { int v = 0; WGridGetCellMenu(kGrid, kColour, 4, v); return std::to_string(v); }, "Blue", "3"},
        {"drop-down out of its list", [] { WGridPutCellMenu(kGrid, kColour, 4, 4); },
         [] { int v = 9; WGridGetCellMenu(kGrid, kColour, 4, v); return std::to_string(v); }, "", "0"},
        {"check box", [] { WGridPutCellCheckBox(kGrid, kFree, 4, 1); },
         [] { int v = 0; WGridGetCellCheckBox(kGrid, kFree, 4, v); return std::to_string(v); }, "1", "1"},
    };
    // The error is checked after each case, so a failure names the case that caused it.
    for (const Case& c : cases) {
        c.put();
        EXPECT_EQ(c.get(), c.reads) << c.what;
        EXPECT_EQ(InfoError(1), KIT_ERR_NONE) << c.what;
    }
    EXPECT_EQ(cell(kValue, 4), "3.3");
    EXPECT_EQ(cell(kColour, 4), "");
    EXPECT_EQ(cell(0, 4), "") << "outside the grid";
    // Calls of the wrong kind, column or field.
    const std::function<void()> faults[] = {
        [] { WGridPutCellMenu(kGrid, kValue, 1, 1); },
        [] { WGridPutCellCheckBox(kGrid, kName, 1, 1); },
        [] { int v; WGridGetCellInteger(kGrid, kFree, 1, v); },
        [] { WGridPutCellReal(kGrid, 8, 1, 1.0f); },
        [] { WGridPutCellReal(kGrid, 0, 1, 1.0f); },
        [] { WGridPutCellReal(kGrid, kValue, 0, 1.0f); },
        [] { WGridSort(kGrid, kName, 2); },
        [] { WGridRows(kGrid, -1); },
    };
    // Between them the calls use a cell kind the column does not have, columns 8 and 0, row 0,
    // sort order 2 and a negative row count.
    for (const auto& f : faults) {
        f();
        EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    }
    // No field of the dialog has the number 1326, and this is reported differently from a bad
    // argument to an existing grid.
    WGridRows(1326, 10);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_FIELD);
}

TEST_F(Grids, RowsGrowPastTheResourceMaximum) {
    WGridRows(kGrid, 25);
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 25);
    // A put of more rows than are in use grows the grid with it.
    std::vector<float> values(12000);
    // Multiples of one half are exact in a float, so the values read back can be compared for
    // equality. Row r holds (r - 1) * 0.5, which makes row 3 hold 1.0 and row 5 hold 2.0 for the
    // checks below.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f;
    WGridPutReal(kGrid, kValue, values.data(), static_cast<int>(values.size()));
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 12000);
    std::vector<float> back(values.size());
    WGridGetReal(kGrid, kValue, back.data(), static_cast<int>(back.size()));
    EXPECT_EQ(back, values);
    // A put to a single cell beyond the last row also grows the grid, here by five rows.
    WGridPutCellInteger(kGrid, kNo, 12005, 7);
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 12005);
    // Fewer rows drop the rest; a get beyond the rows gives empty values.
    WGridRows(kGrid, 3);
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 3);
    // The nines show that the call writes all four elements: three come from the remaining rows
    // and the fourth is the empty value. The get still records an error for asking past the last
    // row.
    float four[4] = {9, 9, 9, 9};
    WGridGetReal(kGrid, kValue, four, 4);
    EXPECT_EQ(four[2], 1.0f);
    EXPECT_EQ(four[3], 0.0f);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    // Row 5 held 2.0 before the grid shrank to three rows; growing again must not bring that value
    // back.
    WGridRows(kGrid, 6);
    EXPECT_EQ(WInfoGridCell(kGrid, kValue, 5, 1), 0) << "grown rows start empty";
}

TEST_F(Grids, EmptyCellsAndTheCellQuery) {
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    WGridPutCellReal(kGrid, kValue, 1, 5.0f);
    WGridPutCellString(kGrid, kName, 2, "   ");
    WGridPutCellMenu(kGrid, kColour, 1, 2);
    struct Case {
        int column, row, filled;
    };
    // A string of blanks counts as empty, while a check box counts as filled even when nothing was
    // ever put into it.
    for (const Case& c : {Case{kValue, 1, 1}, Case{kValue, 2, 0}, Case{kName, 2, 0}, Case{kColour, 1, 1},
                          Case{kColour, 2, 0}, Case{kFree, 2, 1}})
        EXPECT_EQ(WInfoGridCell(kGrid, c.column, c.row, 1), c.filled) << c.column << "," << c.row;
    // Only the query code differs from the first case above: the cell is filled, but code 2 is
    // refused and the result is 0.
    EXPECT_EQ(WInfoGridCell(kGrid, kValue, 1, 2), 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);

    WGridClearCell(kGrid, kValue, 1);
    WGridClearCell(kGrid, kColour, 1);
    EXPECT_EQ(WInfoGridCell(kGrid, kValue, 1, 1), 0);
    EXPECT_EQ(WInfoGridCell(kGrid, kColour, 1, 1), 0);
    // Starting from -1 shows that reading an empty cell writes the empty value and does not leave
    // the variable alone.
    float v = -1.0f;
    int i = -1;
    WGridGetCellReal(kGrid, kValue, 1, v);
    WGridGetCellInteger(kGrid, kLayer, 1, i);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(i, 0);
    // The empty values apply when a cell is read. The same two cells gave 0 a moment ago and now
    // give the new values without being touched in between.
    WSetEmptyValues(200000000, 1.0e20f);
    WGridGetCellReal(kGrid, kValue, 1, v);
    WGridGetCellInteger(kGrid, kLayer, 1, i);
    EXPECT_EQ(v, 1.0e20f);
    EXPECT_EQ(i, 200000000);

    // Typed text stays as typed and reads as typed.
    ASSERT_TRUE(t::type_grid_cell(kDialog, kGrid, kDepth, 3, "1234.5678"));
    // The column's two-decimal pattern would have made this 1234.57; it is applied to numbers that
    // are put, not to typed text.
    EXPECT_EQ(cell(kDepth, 3), "1234.5678");
    WGridGetCellReal(kGrid, kDepth, 3, v);
    EXPECT_FLOAT_EQ(v, 1234.5678f);
    // A check box takes its state as typed text, and a drop-down takes the number of its entry,
    // not the entry's wording.
    ASSERT_TRUE(t::type_grid_cell(kDialog, kGrid, kFree, 3, "0"));
    ASSERT_TRUE(t::type_grid_cell(kDialog, kGrid, kColour, 3, "3"));
    WGridGetCellCheckBox(kGrid, kFree, 3, i);
    EXPECT_EQ(i, 0);
    WGridGetCellMenu(kGrid, kColour, 3, i);
    EXPECT_EQ(i, 3);
}

TEST_F(Grids, ColumnsLaidOutFromTheDefinedKinds) {
    EXPECT_EQ(t::grid_headings(kDialog, kPositions), (std::vector<std::string>{"No", "Position", "Vel", "T-Depth"}));
    WGridPutCellString(kPositions, 2, 1, "10.0");
    // Two layers: No, Position, then Vel and T-Depth per layer after the surface velocity.
    const int kinds[] = {1, 2, 3, 3, 4, 3, 4};
    // Each number picks one of the four columns defined in the resource, counted from 1, and a
    // kind may appear more than once. Seven numbers therefore give seven columns.
    WGridColumns(kPositions, 7, kinds);
    EXPECT_EQ(t::grid_headings(kDialog, kPositions),
              (std::vector<std::string>{"No", "Position", "Vel", "Vel", "T-Depth", "Vel", "T-Depth"}));
    EXPECT_EQ(t::grid_cell(kDialog, kPositions, 2, 1), "10.0") << "cells stay where they are";
    const float v[] = {1500.04f};
    // Column 6 is the third Vel column. It is formatted like the others because the pattern
    // belongs to the kind, not to the position in the grid.
    WGridPutReal(kPositions, 6, v, 1);  // the kind's "(F9.1)"
    EXPECT_EQ(t::grid_cell(kDialog, kPositions, 6, 1), "1500.0");
    const int bad[] = {1, 5};
    // Kind 5 does not exist. The call is refused as a whole, so the seven columns stay even though
    // the first number was valid.
    WGridColumns(kPositions, 2, bad);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(t::grid_columns(kDialog, kPositions), 7);
}

// Byte order (upper case before lower, UTF-8 after ASCII), stable, whole rows.
TEST_F(Grids, SortIsByteOrderStableAndMovesWholeRows) {
    const std::string names[] = {"b", "B", "a", "b", "A10", "A9", "\xc3\x84", "", "zz", "zz"};
    const int rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    WGridRows(kGrid, 8);  // the last two rows are not in use
    WGridPutString(kGrid, kName, names, 8);
    WGridPutInteger(kGrid, kNo, rows, 8);
    WGridSort(kGrid, kName, 1);
    std::string sorted[8];
    int order[8];
    WGridGetString(kGrid, kName, sorted, 8);
    WGridGetInteger(kGrid, kNo, order, 8);
    EXPECT_EQ(std::vector<std::string>(sorted, sorted + 8),
              (std::vector<std::string>{"", "A10", "A9", "B", "a", "b", "b", "\xc3\x84"}));
    // The numbers column shows where each row came from. The two "b" rows keep their order, 1
    // before 4; "A10" precedes "A9" because '1' is less than '9'; and the name starting with byte
    // 0xC3 comes last, so bytes compare as unsigned.
    EXPECT_EQ(std::vector<int>(order, order + 8), (std::vector<int>{8, 5, 6, 2, 3, 1, 4, 7}));
    EXPECT_EQ(t::grid_rows(kDialog, kGrid), 8);
}

TEST_F(Grids, StatesAndTheCurrentCell) {
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    EXPECT_FALSE(t::type_grid_cell(kDialog, kGrid, kNo, 1, "5")) << "read-only in the resource";
    // A state set by a call replaces the one given in the resource.
    WGridState(kGrid, kNo, FIELD_ENABLED);
    EXPECT_TRUE(t::type_grid_cell(kDialog, kGrid, kNo, 1, "5"));
    WGridState(kGrid, kValue, FIELD_READ_ONLY);
    EXPECT_FALSE(t::type_grid_cell(kDialog, kGrid, kValue, 1, "5"));
    // A read-only column refuses typing but can still be clicked; a disabled one refuses both.
    EXPECT_TRUE(t::click_grid_cell(kDialog, kGrid, kValue, 1));
    WGridState(kGrid, kValue, FIELD_DISABLED);
    EXPECT_FALSE(t::click_grid_cell(kDialog, kGrid, kValue, 1));
    WGridState(kGrid, kFree, FIELD_READ_ONLY);
    EXPECT_FALSE(t::type_grid_cell(kDialog, kGrid, kFree, 1, "1"));
    WGridState(kGrid, kValue, FIELD_HIDDEN);
    WGridState(kGrid, kValue, 4);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    // The grid as a whole.
    WDialogFieldState(kGrid, FIELD_READ_ONLY);
    // The state of the Name column was never changed, so this refusal can only come from the state
    // of the whole grid.
    EXPECT_FALSE(t::type_grid_cell(kDialog, kGrid, kName, 1, "x"));
    EXPECT_TRUE(t::click_grid_cell(kDialog, kGrid, kName, 1));
    WDialogFieldState(kGrid, FIELD_DISABLED);
    EXPECT_FALSE(t::click_grid_cell(kDialog, kGrid, kName, 1));
    WDialogFieldState(kGrid, FIELD_ENABLED);
    EXPECT_TRUE(t::type_grid_cell(kDialog, kGrid, kName, 2, "x"));

    // Setting the current cell also moves the focus to the grid. Query 1 gives the column and
    // query 2 the row.
    WGridSetCell(kGrid, kDepth, 7);
    EXPECT_EQ(WInfoGrid(kGrid, 1), kDepth);
    EXPECT_EQ(WInfoGrid(kGrid, 2), 7);
    EXPECT_TRUE(t::dialog_field(kDialog, kGrid).focused);
    // The grid has ten rows. Unlike a put, this call does not grow it: row 11 is refused and the
    // current cell stays where it was.
    WGridSetCell(kGrid, kDepth, 11);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(WInfoGrid(kGrid, 2), 7);
}

// A grid dialog as a child window's editing area: the grid stays a field of
// its dialog and goes with the window.
TEST_F(Grids, GridAsAWindowsEditingArea) {
    int child = -1;
    WindowOpenChild(child, WIN_FLAGS_CHILD_NO_STATUS, -1, -1, 500, 400, "Time Depth Editor");
    WDialogLoad(kDialog);
    WGridEdit(kGrid);
    const float v[] = {1.5f, 2.5f};
    WGridPutReal(kGrid, kValue, v, 2);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    // Empties the queue, so that the messages read after the click come from the click and not
    // from the set-up above.
    for (int type = 0; type != MSG_NONE;) {
        WinMessage m;
        WMessagePeek(type, m);
    }
    ASSERT_TRUE(t::click_grid_cell(kDialog, kGrid, kValue, 2));
    // The last field change names the cell clicked.
    WinMessage m;
    int changes = 0;
    // Reads until the queue is empty and keeps the latest field change, since one click may
    // produce several. The count shows whether a message was stored at all before its values are
    // checked.
    for (int type = 0; type != MSG_NONE;) {
        WinMessage next;
        WMessagePeek(type, next);
        if (type == MSG_FIELD_CHANGED) m = next, ++changes;
    }
    ASSERT_GT(changes, 0);
    // The message names the dialog as its source, not the child window that displays the grid;
    // value2 is the field and value4 the row that was clicked.
    EXPECT_EQ(m.win, kDialog);
    EXPECT_EQ(m.value2, kGrid);
    EXPECT_EQ(m.value4, 2);
    EXPECT_TRUE(t::grab_window_png(child, tv::test::screenshot_path("grid_window.png")));
    WindowCloseChild(child);
    // The grid went with its window, so its number is no longer found. Unloading the dialog
    // afterwards must still work without recording an error.
    WGridRows(kGrid, 4);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_FIELD);
    WDialogUnload();
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

}  // namespace
