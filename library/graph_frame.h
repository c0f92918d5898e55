#pragma once
// The frame of a graph and its axes, drawn through the pen plotter in plot
// units relative to the graph's origin, with numbers through the plotted
// text.
//
// GNGRID draws the rectangle, short ticks along the top and right edges and,
// as the record's switches ask, a bottom and a top x axis and a left and a
// right y axis. An axis with step 0 is drawn logarithmic, any other linear.
// Negative NX or NY act as switches and are stored back as their absolute
// values:
//   NX < 0  no horizontal frame lines (bottom edge, right-edge ticks, top edge);
//   NY < 0  no right-edge ticks, and with LLEFT the left axis is drawn a
//           second time, mirrored, on the right edge.
// The frame drawer reports how far it reached in EXTXMIN, EXTXMAX (running
// minimum and maximum from the values the caller puts there) and EXTYMIN
// (the lowest number of the bottom axis, restarted by each linear bottom
// axis).

#include "library/axis.h"

// Draws frame and axes; updates NX, NY, EXTXMIN, EXTXMAX, EXTYMIN.
void GNGRID(AXISREC& axes);
// Linear horizontal axis of n intervals of length len from (x, y): ticks of
// length t downwards (upwards for t < 0), numbers start + (i - 1) step (a
// geometric axis start step^(i - 1) when nminor <= 0) h high units, thinned
// so that they do not overlap, nminor minor intervals per interval.
void LNHAX(float x, float y, float t, float start, float step, float len, float h, int nminor, int n,
           AXISREC& axes);
// Linear vertical axis: ticks and numbers on the left for t > 0, on the right
// for t < 0; every tick numbered.
void LNVAX(float x, float y, float t, float start, float step, float len, float h, int nminor, int n,
           AXISREC& axes);
// Logarithmic horizontal axis of n decades from 10^idec.
void LGHAX(float y, float x, float t, float len, float h, int idec, int n);
// Logarithmic vertical axis of n decades from 10^idec.
void LGVAX(float x, float y, float t, float len, float h, int idec, int n, AXISREC& axes);
// Decimals for an axis number: -1 for 0 and whole numbers, 0 from 100, 1
// from 10, 2 from 1, else 3.
int JSIG(float v);
// Fills the 10 by 8 page, from the current origin, with white.
void PAGECLEAR();

namespace tv {
// The running extents of the axis routines (those GNGRID loads from the
// record and stores back), for tests.
void reset_frame_state();
}  // namespace tv
