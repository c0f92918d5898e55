#pragma once
// The plots of the main window that the redraw calls: the travel times, the
// layered model, the boreholes, the frame of the differences graph and the
// user labels. Each draws into the current window (or the hardcopy page)
// through the axes as the caller laid them out.
//
// Not drawn yet: these routines have their final arguments and return status
// 0, but draw nothing until the plots themselves are built.

struct AXISREC;
struct PICKFILE;
struct LAYERMODEL;

// The travel-time plot of the spread; what it shows follows IDataDisplay.
// axes is updated (number-height limit, scale factors, caption anchors);
// status 0, or the status of a failed allocation of its work arrays.
void PLTTVX(AXISREC& axes, const PICKFILE& pf, int& status);
// The two-dimensional model: bodies, fills, vertices, topography, axes and
// the labels of the model graph. Nothing when the model has no body and no
// topography point. The colour fill writes the four spare topography points.
void PLOTBODIES(AXISREC& axes, LAYERMODEL& model);
// The boreholes of the pick file (NBH, BHPOS, BHDEPTH, NUMBERBH) in colour
// KBORE; depth true for a graph of depths below the surface, false for
// elevations (tops at the topography).
void PLOTBH(AXISREC& axes, const PICKFILE& pf, const LAYERMODEL& model, bool depth);
// The frame of the travel-time differences graph (axes, the "Time Difference
// (ms)" caption and the distance caption).
void PLOTDIFF(AXISREC& axes);
// Every user label whose graph number is plot_kind, in colour KLABL.
void DRAWLABELS(int plot_kind, AXISREC& axes);
