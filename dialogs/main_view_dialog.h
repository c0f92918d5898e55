#pragma once
// View Properties of the main window's two stacked plots (and of the GRM
// window's velocity and section panels): dialogs 175, 176, 179, 180, 183 and
// 185, each with the Station tab, the upper plot's y tab (Travel Time 172 or
// Velocity 184) and the lower plot's y tab (Time Depth 170, Depth 173 or
// Elevation 174), the colouring fields of the main window, Apply, OK and
// Cancel.

#include <array>
#include <functional>
#include <string_view>

#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv {

inline constexpr int kViewApply = 1090;
inline constexpr int kReverseColours = 1286;
inline constexpr int kColourLow = 1267;
inline constexpr int kColourHigh = 1268;
inline constexpr int kFillThickness = 1241;
inline constexpr int kArcAngle = 1262;
inline constexpr int kLineWidth = 1256;
inline constexpr int kViewTab = 1089;

inline constexpr std::string_view kColourRangeOrder =
    "Velocity Color Fill Range: the first value must be below the second";

// The dialog and its lower tab for the main window's display codes (mode 0)
// or a GRM display mode (1..6): upper velocity when the data display is 6
// (always from the GRM window); lower by the model display (4 time-depth,
// 5 depth, 6 elevation, anything else the 2-D model on the Elevation tab).
struct ViewDialogChoice {
    int dialog = 0;
    int upper_page = 0;
    int lower_page = 0;
};
ViewDialogChoice view_dialog_choice(int mode, int data_display, int model_display);

// The units switch of this dialog (true inches; cm at start), for the run.
bool& main_view_units_inches();

}  // namespace tv

// Reads the five colouring fields of `dialog` into LBlueToRed, VELCOLORMIN,
// VELCOLORMAX, FillThick and ArcAng.
void GETCOLORRANGE(int dialog);
// Selects `dialog` and checks `first` when `value` is set, else `second`.
void PUTCOLORRANGE(int dialog, int first, int second, bool value);

// Runs the View Properties dialog with its own loop. The records by role:
// section1 is the lower plot's record, section2 and section3 the other
// model-plot records; data1 is the upper plot's record (its x axis is the
// station axis of every plot), data2 the other data record. bdaxes, ttaxes,
// tdaxes and the project records are the caller's, for its redraw; both
// time-depth records take the station axis on OK. mode 0 is the main window
// (the colouring fields shown and read), 1..6 the GRM window's display mode.
// preview redraws the window underneath (Apply and a resize). status 0 OK,
// -1 Cancel (the axes as at the opening or the last Apply; captions, their
// sizes and the colouring values typed meanwhile stay, unless the colour
// range would be empty, when the opening's range comes back).
void VIEWDLGTTTD(PICKFILE& pf, LAYERMODEL& model, DDSECTION& section, DDSECTION& averaged, AXISREC& section1,
                 AXISREC& section2, AXISREC& section3, AXISREC& data1, AXISREC& data2, AXISREC& bdaxes,
                 AXISREC& ttaxes, std::array<AXISREC, 2>& tdaxes, TDRESULTS& results, int mode, int& status,
                 const std::function<void()>& preview);
