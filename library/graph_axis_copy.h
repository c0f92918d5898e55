#pragma once
// Axis copies: one graph takes over an axis of another. The x axis is
// XORIG, XLEN, XSTART, XSTEP, XOFF, XSCALE, NX, KXDEC, LXLOG; the y axis
// their y counterparts, plus YRES1 and YRES2 when a y axis is copied to a y
// axis. No other field changes (clip box, extents, symbol, switches).

#include "library/axis.h"

// The x axis of a := the x axis of b.
void COPYXAXIS(AXISREC& a, const AXISREC& b);
// The y axis of a (YRES1 and YRES2 included) := the y axis of b.
void COPYYAXIS(AXISREC& a, const AXISREC& b);
// The x axis of a := the y axis of b.
void COPYXAXISY(AXISREC& a, const AXISREC& b);
// The y axis of a := the x axis of b (YRES1 and YRES2 untouched).
void COPYYAXISX(AXISREC& a, const AXISREC& b);
