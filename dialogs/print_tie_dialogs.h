#pragma once
// Two small dialogs of the main window's printing and results export:
// - PRINTDLG, dialog 181 "Print Selection": which items the printed report
//   holds (the run's print_select); status 0 when something is to be
//   printed, -1 after Cancel or when nothing is ticked (no message);
// - PTOXYZ, dialogs 188 and 193 "XYZ Section Tie Point Data": the tie point
//   of the line and its direction (tie mode 1, the display flags' IAngle) or
//   its end point (tie mode 2). Status 0 after OK (the fields the user
//   edited are read back, the others keep their values bit for bit), -1
//   after Cancel, the close box or Esc (the values stay).

void PRINTDLG(int& status);
void PTOXYZ(float& distance, float& easting, float& northing, float& direction, float& end_easting,
            float& end_northing, int& status);

namespace tv {

inline constexpr int kPrintSelectionDialog = 181;
inline constexpr int kTieDirectionDialog = 188;
inline constexpr int kTieEndPointDialog = 193;

// Installs PTOXYZ as the XYZ export's tie-point dialog (start-up).
void install_tie_point_dialog();

}  // namespace tv
