#pragma once
// The flat-layer refraction window: the drawing of FLATFIT's window and plot
// modes, which shot's times the window shows, its refits (layer count,
// expose, resize, print) and its zoom box; and the two further flat-layer
// operations that no command calls, the vertical-profile fit FLATFITVSP and
// the older two-layer fit REFRACT of a shot record.

#include <string_view>

#include "kit/kit.h"
#include "library/axis.h"
#include "shotwindow/flat_fit.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"

// Fits a vertical profile: the unmasked points at or below the source depth
// (GEOLOCZ at least SHOTDEPTH), distance the depth below the source; the
// boundary depths are the break points' distances. No velocity check. plot
// true draws on the prepared output, else in the window (opened when refwin
// is 0 or less). The layer count is limited to 2..4.
void FLATFITVSP(SHOTTIMES& shot, int* fitbreaks, int& refwin, int fromwin, int& nlayers, bool plot);

// Fits two lines to the picks of a record shot off either end of its
// geophones: a break number outside 1..NTRACE is searched for (the last of
// equal costs wins), else V1, V2 and TI are taken as given; Z the upper
// layer's thickness (0 with a velocity-order message). plot true draws on the
// prepared output, else in the window (opened when refwin is 0 or less).
void REFRACT(const SHOTREC& record, int& brk, int& refwin, float& V1, float& V2, float& Z, float& TI,
             bool plot);

namespace tv {

inline constexpr std::string_view kRefractionTitle = "Kestrane Limited Simple Refraction Interpretation";
inline constexpr std::string_view kVspTitle = "Kestrane Limited VSP Interpretation";
inline constexpr std::string_view kForwardShot = "Forward Shot";
inline constexpr std::string_view kReverseShot = "Reverse Shot";
inline constexpr std::string_view kZoomNotAvailable =
    "Zoom not available on refraction interpretation display";
inline constexpr std::string_view kInteriorShot =
    "Cannot interpret refraction profile as simple 2-layer case\r\n"
    "shot must be off either end and not interior";
inline constexpr std::string_view kTwoLayerVelocityOrder =
    "Error interpreting refraction: V2 < V1 or negative velocity";
inline constexpr int kRefractionMenu = 30004;
inline constexpr int kRefractionToolbar = 30108;
inline constexpr int kRefractionStatusWidths[3] = {2500, 2500, 2500};

// Which times the window shows: the shot window's travel-time copy (opened
// or refitted from the shot window) or a spread shot (from the main window),
// and the window's graph.
struct RefractionView {
    bool shows_copy = false;
    int shot = 0;
    AXISREC axes{};
};
RefractionView& refraction_view();
void reset_refraction_view();

// The times the window shows now: the copy `copy`, or spread shot
// `view.shot` of `picks`; nullptr when that shot is not in the spread.
SHOTTIMES* refraction_times(PICKFILE& picks, SHOTTIMES& copy);

// The last vertical-profile fit (points and results) and the last two-layer
// fit's points (for tests).
const FlatFitPoints& vsp_fit_points();
const FlatFitResults& vsp_fit_results();
const FlatFitPoints& two_layer_points();

// Installs FLATFIT's drawing and the shot window's refit of the copy
// (start-up).
void install_refraction_window();

// FLATFIT on what the window shows, with the layer count and point of the
// run, requesting window `fromwin`, in `mode` (< 0 window, > 0 plot).
void refit_refraction_window(PICKFILE& picks, SHOTTIMES& copy, int fromwin, int mode);

// The window's mouse (types 4, 5, 6): with zoom on, a box drawn with the
// button held over 200 ms is cleared at the release and, when larger than
// 20 units each way, answered with kZoomNotAvailable.
void refraction_window_mouse_event(int type, const WinMessage& msg, bool zoom);

}  // namespace tv
