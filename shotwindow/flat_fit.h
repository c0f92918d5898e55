#pragma once
// The flat-layer refraction interpretation of one side of one shot: the
// first-break times of the points on that side fitted with two to four
// straight-line segments (direct arrival and head waves of flat, parallel
// refractors); layer velocities from the slopes, thicknesses from the
// intercept times.
//
// FLATFIT does the selection, the fit, the interpretation and the output in
// one of three modes: compute (mode 0: the segments are stored in the shot's
// fit arrays), window (mode < 0) and plot (mode > 0). The break search uses
// running sums over the points, so a refit at every pick stays instantaneous
// on long spreads.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "storage/pick_file.h"

// The layer count of the flat-layer window (2 to 4; 2 at start, not kept in
// the settings file), the last point of each segment as the last fit found
// them, and the point whose position selects the fitted side.
extern int NFITLAYERS;
extern int FITBREAKS[4];
extern int FITGEOPHONE;

// Fits one side of `shot`. `fitgeophone` is a point number of the shot (its
// position selects the side), `fitbreaks` four entries written here,
// `refwin` the refraction window's number (0 or less: not open; set when the
// window opens), `fromwin` the requesting window's number, `nlayers` the
// layer count (limited to 2..4, lowered after a velocity-order failure in
// window and plot mode), `mode` > 0 plot, < 0 window, 0 compute.
void FLATFIT(SHOTTIMES& shot, int& fitgeophone, int* fitbreaks, int& refwin, int fromwin,
             int& nlayers, int mode);

namespace tv {

// A stored fit entry beyond the fitted layers.
inline constexpr float kNoFitValue = 1.0e20f;

// The points of the fitted side: point 1 is the shot (D 0, T 0); D is the
// distance from the shot, T the observed time, F the fitted and R the
// reduced time. Entries 0..n-1 hold points 1..n.
struct FlatFitPoints {
    std::vector<float> D, T, F, R;
    int n = 0;
    bool forward = true;
};

// What one fit found, kept between calls (cleared at the start of a call):
// intercepts A (ms) and slopes S (ms per distance unit) of the segments,
// velocities V = 1000 / S, thicknesses Z of layers 1..3 and intercept times
// TI (the intercept of segment k + 1).
struct FlatFitResults {
    std::array<float, 4> A{}, S{}, V{}, Z{};
    std::array<float, 3> TI{};
    int layers = 2;
};

// The last fit's points and results (read by the drawing and by tests).
const FlatFitPoints& flat_fit_points();
const FlatFitResults& flat_fit_results();

// Picks the side of `shot` that point `point` selects and fills `out`;
// false when the point is not one of the shot's.
bool select_flat_fit_side(const SHOTTIMES& shot, int point, FlatFitPoints& out);

// The break search over points 1..n of D, T for `layers` (2..4) segments:
// the smallest total cost (points x RMS residual per segment, break points
// in both neighbours) among the break sets whose slopes decrease; of equal
// totals the first found stays. breaks[k] is the last point (1-based) of
// segment k + 1, 0 where no candidate was found; a and s the segments'
// intercepts and slopes. Returns false when no candidate was found.
bool search_flat_breaks(const float* D, const float* T, int n, int layers, int* breaks,
                        float* a, float* s);

// The same search fitting every segment anew with REGRES (slow; the
// reference the running sums are checked against).
bool search_flat_breaks_direct(const float* D, const float* T, int n, int layers, int* breaks,
                               float* a, float* s);

// The thicknesses from velocities and intercept times (0 where a condition
// fails or the value is not finite), for layers 1..layers-1.
void flat_layer_thicknesses(const std::array<float, 4>& v, const std::array<float, 3>& ti,
                            int layers, std::array<float, 4>& z);

// The break search over the points of `p` for `layers` segments; a found
// set goes into fitbreaks (all but the last entry) and r: A, S, V = 1000 / S
// and TI (the intercepts of segments 2 on). False when none was found.
bool fit_flat_breaks(const FlatFitPoints& p, int layers, int* fitbreaks, FlatFitResults& r);

// The last point of segment `layers` becomes n; every segment is fitted
// again over its run (new A and S; V, Z and TI stay) and F and R follow the
// segments, a break point going with the next segment.
void refit_flat_segments(FlatFitPoints& p, FlatFitResults& r, int* fitbreaks, int layers);

// The message for a side with too few points for `layers` (2..4) layers.
std::string_view too_few_points_message(int layers);

// Slope/intercept fits over all shots of `picks` in compute mode with
// `layers` layers: a shot off either end of its points gets one fit from
// point 1, any other shot one from point 1 and one from its last point.
// The fit arrays of every shot are sized for the pick file's layers first.
// False when the fit arrays could not be had ("Allocation error while
// fitting layers" shown; the shots before keep their new fits).
bool fit_all_shots(PICKFILE& picks, int layers);

// The drawing of the window and plot modes, installed by the program; empty
// members draw nothing. window: open or select the window and draw; plot:
// draw on the prepared output.
struct FlatFitOutput {
    std::function<void(SHOTTIMES& shot, int& refwin, int fromwin, const FlatFitPoints& p,
                       const FlatFitResults& r)>
        window;
    std::function<void(const FlatFitPoints& p, const FlatFitResults& r)> plot;
};
FlatFitOutput& flat_fit_output();

// While one lives, FLATFIT shows no message: the redraws of the window
// (expose, resize, the picture after a print) repeat a fit whose messages
// the user has seen, and a message box closing over the window would
// expose it again.
class QuietFlatFit {
public:
    QuietFlatFit();
    ~QuietFlatFit();
    QuietFlatFit(const QuietFlatFit&) = delete;
    QuietFlatFit& operator=(const QuietFlatFit&) = delete;

private:
    bool was_;
};

// Everything back to the start values (layer count 2).
void reset_flat_fit();

}  // namespace tv
