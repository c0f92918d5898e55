#pragma once
// The order of a list of input files: dialog 221 "Input File Order" shows
// the names in a one-column grid and reverses the list, sorts it (byte
// order, equal names keep their order) or moves the grid's current entry up
// or down one place.

#include <string>

// Reorders names[0..n-1] in place, also while the dialog is up: a Cancel
// (status -1) returns the list as reordered so far; OK gives status 0. The
// grid holds as many rows as there are names, each name whole.
void FILEORDERDLG(std::string* names, int n, int& status);

namespace tv {
inline constexpr int kFileOrderDialog = 221;
inline constexpr int kFileOrderGrid = 1304;
}  // namespace tv
