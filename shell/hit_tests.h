#pragma once
// What lies under the mouse in the main window's plots: travel-time points,
// slope/intercept segment ends, model vertices and fault lines, with their
// readout in the status bar; and the full description of a point or vertex
// in a message box. The segment test loads the two-point velocity line
// (grm/two_point_line.h) with the segment it finds.
//
// Mouse positions are window units (0..10000 across from the left, down
// from the top); the tolerance is 0.075 plot units and only a strictly
// nearer candidate replaces the best, so the first one searched wins a tie.

#include "grm/grm_hit_tests.h"
#include "library/axis.h"

struct LAYERMODEL;
struct PICKFILE;


// The nearest travel-time point: shot and geophone (0, 0 when none) and its
// distance (0.075 when none).
void TESTPOINTTT(int mx, int my, float& distance, const PICKFILE& pickfile, AXISREC& axes, int& shot, int& geophone);
// The readout of the velocity section under the cursor; distance 0.075.
void SHOWCURSORVEL(int mx, int my, float& distance, const PICKFILE& pickfile, AXISREC& tvaxes);
// The nearest end of a slope/intercept fit segment: shot and layer (0, 0 when
// none), segment -1 for the first and 0 for the second segment of the layer,
// end 1 or 2. Loads the hit segment into the velocity line.
void TESTPOINTSI(const PICKFILE& pickfile, int mx, int my, AXISREC& ttaxes, int& shot, int& layer, int& segment,
                 int& end);
// The nearest model vertex: body and vertex (0, 0 when none) and the index
// before the body's first vertex.
void TESTPOINTPG(int mx, int my, const LAYERMODEL& model, AXISREC& bdaxes, int& body, int& vertex, int& offset);
// The fault line nearest the cursor inside the plot box, at a horizontal
// distance at most `distance` (which it lowers; the later fault wins a tie);
// 0 when none. pending: hits of the caller's earlier tests (the cursor is
// set back to normal only when it is 0 or less).
void TESTINBOX(int mx, int my, const LAYERMODEL& model, AXISREC& axes, float& distance, int& fault, int pending);
namespace tv {
// Status-bar parts 1 and 2 of the current window: the spread's shots and
// receivers ("    5 Shots", "   24 Receivers").
void show_spread_counts(const PICKFILE& pickfile);
}  // namespace tv

// The message box describing a travel-time point.
void SHOWPOINTTT(PICKFILE& pickfile, int shot, int geophone);
// The message box describing a model vertex.
void SHOWPOINTPG(const LAYERMODEL& model, int body, int vertex, int offset);
