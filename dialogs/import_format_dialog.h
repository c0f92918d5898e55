#pragma once
// The first page of the Create Spread wizard (dialog 139): what kind of data
// to import and the length unit of the spread.

#include <span>
#include <string>
#include <string_view>

// choice: the import choice (in and out; 1 or less shows the first format,
// 6 or more the last); page: the wizard's page counter (+1 after Next);
// units: "(m)" or "(ft)" (trailing blanks ignored; Feet is checked for the
// feet text); unavailable: the choices shown greyed; a choice among them
// opens the page with the first format checked; create: false for Append,
// whose page is titled kAppendFormatTitle. Next stores the position of the
// checked format button (1..6) and the unit; status 0. Cancel, Escape and
// the close box: status -1, nothing changed.
void INFORMAT(int& choice, int& page, std::string& units, int& status,
              std::span<const int> unavailable, bool create);

namespace tv {
inline constexpr int kImportFormatDialog = 139;
// The format buttons in the order of the choices 1 to 6.
inline constexpr int kImportFormatButtons[6] = {1209, 1213, 1210, 1211, 1212, 1353};
inline constexpr int kImportMetresButton = 1127;
inline constexpr int kImportFeetButton = 1128;
// The page's title when it opens Append Data to Current Spread (the
// resource's title names Create Spread).
inline constexpr std::string_view kAppendFormatTitle =
    "Append Data to Current Spread: Select Data Import Format";
}  // namespace tv
