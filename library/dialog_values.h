#pragma once
// Reals, texts and check boxes in the fields of the current dialog, and reals
// in the cells of its data grids.
//
// A real above 1.0e10 is missing (the signed test of isMissingLib: a large
// negative value is a number): a dialog field shows it as "Unknown", a grid
// cell stays empty, and an empty grid cell reads back as 1.0e20
// (tv::kTableEnd). Columns and rows count from 1; value arrays are a pointer
// to row 1 and a count n (n < 1: nothing is put or read).

#include <string>
#include <string_view>

#include "kit/kit.h"

namespace tv {
// What a dialog field shows for a missing real: the kit's unknown text, which
// OK passes while the field still shows it.
inline constexpr std::string_view kUnknownText = DIALOG_UNKNOWN_TEXT;
// The display pattern KSPUTREAL gives x in a dialog field: by magnitude, each
// row from its lower bound up (bound included), "(F9.0)" for 0 and from
// 100000, down to "(F8.5)" from 0.1 and "(1PE8.1)" below.
std::string_view dialog_real_pattern(float x);
// The pattern KSGRIDPUTCELLREAL gives x in a grid cell: strict bounds (a value
// on a bound takes the next row down), "(F8.0)" for 0 and above 10000, down
// to "(F8.5)" above 0.1 and "(1PE8.1)" from 0.1 down.
std::string_view grid_real_pattern(float x);
// The pattern that shows x at the precision of its value: with the fewest
// significant digits whose text reads back as x or as a neighbouring real,
// at least one decimal. Arithmetic leaves a position laid out or moved an
// ulp off the decimal it stands for (1.0799999 for 1.08): it shows as that
// decimal, while a value typed shows as typed (a text reads back as the
// nearest real) and the cell's value keeps every bit until its text is
// changed. Empty (the kit's default form) for magnitudes from 1.0e7 and
// below 1.0e-4, and for what is not finite.
std::string value_precision_pattern(float x);
}  // namespace tv

// Shows x in a field with the pattern its magnitude selects, or "Unknown".
void KSPUTREAL(int field, float x);
// Shows the first n characters of text (all of it when shorter); a single
// blank when n < 1, which empties the field.
void PUTDLGSTRING(int field, std::string_view text, int n);
// Ticks the check box for true, clears it for false.
void WDIALOGPUTCHECKBOXL(int field, bool value);
// value becomes true when the box is ticked.
void WDIALOGGETCHECKBOXL(int field, bool& value);

// Fills rows 1..n of a grid column with the column's own pattern: in one
// column call when no value is missing, else cell by cell with the missing
// cells emptied.
void KSGRIDPUTREAL(int grid, int column, const float* values, int n);
// Fills rows 1..n cell by cell, each in value_precision_pattern; with
// `missing_empty` a missing value empties its cell.
void put_grid_reals_at_value_precision(int grid, int column, const float* values, int n, bool missing_empty);
// Fills rows 1..n cell by cell through KSGRIDPUTCELLREAL, missing cells
// emptied.
void KSGRIDPUTREALG(int grid, int column, const float* values, int n);
// Puts one value with the grid pattern its magnitude selects.
void KSGRIDPUTCELLREAL(int grid, int column, int row, float x);
// Reads rows 1..n of a column; an empty cell gives 1.0e20.
void KSGRIDGETREAL(int grid, int column, float* values, int n);
// Reads one cell; an empty cell gives 1.0e20.
void KSGRIDGETCELLREAL(int grid, int column, int row, float& x);
// How far rows 1..n of a column are filled.
// From the start (from_end false): the last row of the filled run that
// begins at row 1 (0 when row 1 is empty, n when all are filled).
// From the end: n when row n is filled, else the first row of the empty run
// that ends the column (1 when the whole column is empty).
int KSINFOGRIDCELLS(int grid, int column, int n, bool from_end);
