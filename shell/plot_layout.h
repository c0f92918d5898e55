#pragma once
// The layout of the main window's two stacked graphs, and the redraw of the
// travel times and the model while an inversion runs.
//
// The page is 10 by 8 plot units: the travel-time graph stands from 4.25 to
// 7.25, the lower graph (model or section) from 1.25 to 4.25, both 8 units
// wide from 1.25, sharing the distance axis, which only the lower graph
// numbers.

struct AXISREC;
struct PICKFILE;
struct LAYERMODEL;

// Lays out top (the travel-time axes) and lower (the model's or a section's):
// origins, division lengths, clip window and the axis switches; lower takes
// top's x axis. A division count of 0 or less keeps that axis's previous
// division length.
void SIZE_REF(AXISREC& top, AXISREC& lower);

// Redraws the travel times and the model into the current window (a resize
// or expose during the inversion): lower takes top's x axis, a new page, the
// travel times, the model, the boreholes with BOREH, the rays with LRAYS (in
// colour 13). The project's data are never changed (see draw_rays_on_copy).
void REFRESH(PICKFILE& pf, LAYERMODEL& model, AXISREC& top, AXISREC& lower);

namespace tv {

// The colour REFRESH draws the rays in ("Gray").
inline constexpr int kRefreshRayColour = 13;

// The forward calculation of a redraw: with the model's draw-rays switch on
// and colour `colour`, CALCMRG traces every shot into the model graph `axes`
// and shows the misfit in parts 3 and 4 of the current window's status bar.
// It runs on a copy of the pick file, so the synthetic times, the fit and
// the layer count of the project (and with it the reciprocal tables) stay as
// they were: a redraw changes no data. Without storage for the copy, or for
// a model with a layer without a velocity (tv::velocity_fault), it draws no
// rays and shows nothing. The switch is off again afterwards.
void draw_rays_on_copy(const PICKFILE& pf, LAYERMODEL& model, AXISREC& axes, int colour);

}  // namespace tv
