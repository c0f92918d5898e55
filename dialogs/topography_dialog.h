#pragma once
// The topography editor (dialogs 220 three columns: inline position and
// elevation; 211 five columns: with easting and northing) and its question
// when the positions are out of order or repeat (dialog 218).

#include <string_view>

#include "model/layer_model.h"

namespace tv {

inline constexpr int kTopographyDialog5 = 211;
inline constexpr int kTopographyDialog3 = 220;
inline constexpr int kTopographyGrid = 1368;
inline constexpr int kDuplicatesDialog = 218;
inline constexpr int kSortValuesRadio = 1370;
inline constexpr int kOrderContinueRadio = 1369;
inline constexpr int kRemoveDuplicatesRadio = 1371;
inline constexpr int kDuplicatesContinueRadio = 1372;

inline constexpr std::string_view kBlankCells = "Not all cells contain valid values";
inline constexpr std::string_view kTopographyAllocation = "CANNOT ALLOCATE ARRAYS IN TOPOSPECDLG";

// Rows the editor offers: at least 5000, and room for every point with 100
// to spare.
int topography_grid_rows(int ntopo);

// The continue-editing choice of the Out of Order/Duplicates question, kept
// for the run (false at start): it presets the next question.
bool& topography_continue_editing();

}  // namespace tv

// Edits the model's topography in a grid. status 0: the topography replaced
// by the grid's points, sorted ascending (each elevation, easting and
// northing staying with its position), near-equal positions kept once, the
// four closing points behind them, and the map-coordinates switch true
// exactly when some easting or northing is below 1.0e10; -1: cancelled, or
// the new arrays could not be made (the model exactly as it was).
void TOPOSPECDLG(LAYERMODEL& model, bool map_coordinates, int& status);
// Asks what to do about positions out of order and repeated positions;
// `continue_editing` presets the choice and returns it (true when any
// enabled group says "Continue Editing"; kept when neither is enabled).
// status 0 OK, -1 Cancel.
void DUPLICATESDLG(bool out_of_order, bool duplicates, bool& continue_editing, int& status);
