#pragma once
// Data series in graph units: lines and symbols through the axis record,
// per-point markers and colours, single pen moves, fills and a cross-hair
// cursor.
//
// A point whose x or y is above 1.0e10 is not drawn and breaks the line
// (large negative values are drawn). Arrays are passed as a pointer to
// element 1 with a count n; a count below 1 is an empty array and the
// pointer is not read. Arrays of truth values are Logical arrays.

#include "library/axis.h"
#include "library/logical.h"

// The series as a line clipped to the graph (lsym false) or as symbols of
// the record's ISYMB (lsym true). The pen lifts at no-data points, where the
// series turns back in x (at a local maximum of x when X(n) > X(1), at a
// local minimum when X(1) > X(n)) and between two equal x. Points pass with
// a 1 % allowance on the clip box. The clip window is left set to the
// record's clip box and on.
void GNPLOT(const float* x, const float* y, int n, bool lsym, AXISREC& axes);
// With colour alternation: in exclusive-or mode each branch after a turning
// point takes the neighbouring colour and lies one pixel above or below.
void GNPLOT_ALT(const float* x, const float* y, int n, bool lsym, AXISREC& axes);
// Without clipping (points outside the graph are left out), keeping the
// colour alternation of the previous call of the family.
void GNPLOT_RAW(const float* x, const float* y, int n, bool lsym, AXISREC& axes);
// Never lifting at turning points, with colour alternation.
void GNPLOT_NOBRK(const float* x, const float* y, int n, bool lsym, AXISREC& axes);
// Also lifting where the x step grows more than five-fold from one segment
// to the next, and at every local maximum of x.
void GNPLOT_SLOPE(const float* x, const float* y, int n, bool lsym, AXISREC& axes);
void GNPLOT_SLOPE2(const float* x, const float* y, int n, bool lsym, AXISREC& axes);

// One symbol.
void GNPOINT(float x, float y, AXISREC& axes);
// The series as symbols.
void GN_SYMB(const float* x, const float* y, int n, AXISREC& axes);
// The record's symbol shape at (x, y) in plot units, half-width dx and
// half-height dy; code 0 is a diamond when `diamond` is set, else a square.
void BOX(float x, float y, float dx, float dy, bool diamond, AXISREC& axes);
void SET_SYMB(int code, AXISREC& axes);
// Bars (code 4 where lx is set) of value-dependent height v at the points
// inside the clip box.
void GNPLTS(const float* x, const float* y, const float* v, int n, const Logical* lx, AXISREC& axes);
// Squares, or diagonal crosses where lx is set, at the points inside the clip box.
void GNPLTM(const float* x, const float* y, int n, const Logical* lx, AXISREC& axes);
// A line or symbols through the points inside the clip box, in the colours
// icol(ic mod 5 + 1) (ic < 0 keeps the colour); points outside are skipped
// without lifting the pen.
void GNPLTL(const float* x, const float* y, int n, const int* ic, const int* icol, bool lsym, AXISREC& axes);
// GNPLTM in the colours icol(ic mod 15 + 1).
void GNPLTLM(const float* x, const float* y, int n, const int* ic, const int* icol, const Logical* lx,
             AXISREC& axes);
// Pen-up move and line to a point in graph units.
void GN_MOVE(float x, float y, AXISREC& axes);
void GN_DRAW(float x, float y, AXISREC& axes);
// A line through the value origin across the graph with slope s.
void DRAWANGLINE(AXISREC& axes, float s);
// Filled rectangle between corners in plot units (x1 <= x2, y1 <= y2)
// clamped to the clip box; the clamped corners and the width w = x2 - x1
// are returned. Nothing is filled when the rectangle lies outside the box.
void GNFILL(float& x1, float& y1, float& x2, float& y2, float& w, int icol, AXISREC& axes);
// Filled polygon of graph values, its points held just inside the clip box;
// normal drawing mode.
void GNPOLYFILL(const float* x, const float* y, int n, int icol, AXISREC& axes);
// Draws the cursor cross at a point in graph units in exclusive-or mode; a
// second call at the same point removes it.
void GRFCUR(float x, float y, AXISREC& axes);
// The cursor's half-sizes (0.3 where not positive) and colour.
void GRFCURSET(float dx, float dy);
void GRFCURCOL(int icol);

namespace tv {
// The series plotter's remembered values (the colour alternation of the
// GNPLOT family, the cursor's sizes and colour), for tests.
void reset_series_state();
}  // namespace tv
