#pragma once
// The travel-time graph of the flat-layer interpretations: observed first
// breaks against distance from the shot, the fitted segments, a legend with
// each layer's velocity and thickness, and the reduced times t - x/v. The
// routines draw into whatever output the caller has started (a window or a
// hardcopy), in plot units from the graph's origin.

#include <string>

#include "library/axis.h"

// The x range over the n distances D: a round linear scale, not logarithmic.
void SCALERX(AXISREC& axes, const float* D, int n);
// The y range over the fitted times F (a negative minimum raised to 0), the
// observed times T and the reduced times R; at most 5 divisions.
void SCALERY(AXISREC& axes, const float* T, const float* F, const float* R, int n);
// The whole graph: frame, captions, observed times as symbols, fitted times
// as a line, the legend of the L layers (velocities V, thicknesses Z), with
// two layers the second segment drawn back to its intercept TI(1), and the
// reduced times R as symbols of kind 2 in the second travel-time colour.
void PLOTTVSX(AXISREC& axes, const float* T, const float* D, const float* F, const float* R, int n,
              const float* V, const float* Z, const float* TI, int L);
// The same without the reduced times and without the intercept line (the
// vertical-profile window).
void PLOTTVSXVSP(AXISREC& axes, const float* T, const float* D, const float* F, int n,
                 const float* V, const float* Z, int L);

namespace tv {

inline constexpr const char* kTravelTimeCaption = "Travel Time (ms)";
inline constexpr const char* kDistanceCaption = "Distance (m)";
inline constexpr const char* kReducedCaption = "Reduced: t-x/v";

// The legend rows of layer k (1-based): "V" k ": " and the velocity rounded
// in I7 (asterisks when it is not finite or does not fit); "D" k ": " and the
// thickness in F8.1.
std::string velocity_legend(int k, float v);
std::string thickness_legend(int k, float z);

// Coarsens a linear scale of more than 5 divisions: the count halved and the
// step doubled while above 5, one division more whenever the halved scale
// ends short of the first span.
void coarsen_to_five_divisions(int& divisions, float& step);

}  // namespace tv
