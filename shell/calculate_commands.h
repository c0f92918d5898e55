#pragma once
// The Calculate and Tools commands of the main window: the model estimates
// (plain, using boreholes, forcing the fit to the boreholes), the layer
// assignments, the reciprocal times, the forward calculation, one inversion
// step, the GRM interpretation, the layer edits and the Autocalculate switch.
//
// Two pick-file flags chain the interpretation commands: every estimate
// clears LASSIGNED (and LRECIP when it changes the number of layers);
// Estimate Layer Assignments sets LASSIGNED and clears LRECIP; Estimate
// Reciprocal Times needs LASSIGNED and sets LRECIP; GRM Interpretation needs
// LRECIP.
//
// Every command that changes stored data marks the project changed, and
// every one but Autocalculate ends with the menu states recomputed and the
// main window redrawn. The estimates and Invert Model switch the velocity
// colour fill off while they work and put it back on every way out.

#include <functional>
#include <string_view>

#include "shell/program.h"

namespace tv {

// The texts of the group (Invert Model's refusal of a model without bodies
// is the inversion's kNoLayers, model/inversion.h).
inline constexpr std::string_view kNoDataToEstimate = "Cannot estimate model with no data";
inline constexpr std::string_view kAssignLayersFirst = "Please estimate layer assignments first";
inline constexpr std::string_view kReciprocalTimesFirst = "Please estimate reciprocal times first";
inline constexpr std::string_view kReadyToMakeLayersAgain = "ready to make layers again";
// The status-bar sign that Estimate Reciprocal Times has finished: the text,
// the number of shot pairs, " shot pairs" (" shot pair" for one).
inline constexpr std::string_view kReciprocalTimesEstimated = "Reciprocal times estimated for ";
inline constexpr int kReciprocalTimesStatusPart = 5;
// The status texts of an estimate, in window units of the main window.
inline constexpr std::string_view kInitialCalculation = "Initial Calclation";
inline constexpr int kInitialCalculationX = 500;
inline constexpr int kInitialCalculationY = 300;
inline constexpr int kStatusTextLength = 34;

// The GRM parameters dialog and the GRM interpretation window behind GRM
// Interpretation, once the program's records are ready: shows the
// parameters dialog and, on OK, runs the window with its own message loop.
// Returns 0 after the window, -1 after Cancel. Until the GRM window is
// installed the entry does nothing and returns -1.
using GrmEntry = std::function<int()>;
void set_grm_entry(GrmEntry entry);
// The not-available entry back (for tests).
void reset_grm_entry();

// The depth locks before the second inversion of a borehole estimate: every
// vertex of a body is made free in elevation and unlocked (IPOINT(v) = v),
// but the four closing vertices of a layer body, which stay as they are.
void free_boundary_elevations(LAYERMODEL& model);
// The fixing of a forced borehole fit: for every borehole point the boundary
// point of the deepest body nearest to it (searched from IV1, which is the
// reference and is never chosen, to IV2 - 4; a point replaces the reference
// only when strictly nearer) gets its elevation fixed and its lock released.
void fix_nearest_boundary_points(LAYERMODEL& model, const PICKFILE& pf);

}  // namespace tv
