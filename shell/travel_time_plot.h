#pragma once
// The travel-time graphs of the main window: the travel-time plot, the
// differences graph of arrival-assignment mode, the velocity-analysis plot of
// the shot-pair window, and the single-shot axis and highlight.
//
// Every routine draws on the surface the caller selected, through the pen
// plotter, and reads the display flags directly. Shots are numbered from 1.

#include <array>

struct AXISREC;
struct LAYERMODEL;
struct PICKFILE;

// The whole travel-time graph: background, frame, title, captions, the
// statistics line and, per shot, the arrivals, the shot's triangle and its
// curve (observed, synthetic or the slope/intercept fits by the data display).
// Nothing at all for a pick file without shots (status then untouched);
// otherwise status 0, or -1 when the work arrays could not be had (frame,
// captions and statistics are drawn then).
void PLTTVX(AXISREC& axes, const PICKFILE& pickfile, int& status);

// The frame and captions of the differences graph.
void PLOTDIFF(AXISREC& axes);
// The differences of the shots against shot `refshot` (exclusive-or, so a
// second identical call erases them), with the middle line and the cursor
// line at distance xcursor. Selects the main window and leaves it selected.
// Nothing for a refshot outside 1..NSHOTS.
void DISPLAYDIFF(const PICKFILE& pickfile, AXISREC& axes, int refshot, float xcursor);

// The velocity-analysis graph of a two-shot pick file over two axis records,
// with the model's faults across record 1. Any other number of shots shows
// "Looking for 2 curves in PlotVelAnal" and draws nothing.
void PLOTVELANAL(std::array<AXISREC, 2>& axes, const PICKFILE& curves, const LAYERMODEL& model, int& status);

// Fits the time axis of axes to shot `shot` (always including 0 ms), at most
// five divisions, linear.
void SCALESHOT(AXISREC& axes, const PICKFILE& pickfile, int shot);
// The exclusive-or highlight of one shot: its observed arrivals, triangle and
// curve in colour 15. Leaves colour 15 selected.
void LIGHTSHOT(const PICKFILE& pickfile, AXISREC& axes, int shot);

namespace tv {
inline constexpr const char* kLookingForTwoCurves = "Looking for 2 curves in PlotVelAnal";
}  // namespace tv
