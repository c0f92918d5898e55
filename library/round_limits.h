#pragma once
// Round axis limits and zooming: the start, step and interval count of a
// linear axis (LINNX, FIGLIM), the decades of a logarithmic one (LOGNX), the
// axis set-up from a value range (X_AXIS, Y_AYIS), the zoom of a graph to a
// rectangle or interval dragged with the mouse (ZOOMBOX, ZOOMBOXX,
// ZOOMBOXZ), and two small range searches (GETNX, IFNDNX).
//
// Arrays are passed as a pointer to element 1 with a count n; a count below 1
// is an empty array and the pointer is not read.

#include "library/axis.h"

// Round linear limits covering lo..hi: the axis runs from start to
// start + n*step with at most 5 intervals; nminor is always 5. A zero range
// becomes +-10 around the value, a reversed or NaN range 0..1.
void LINNX(float lo, float hi, float& start, float& step, int& n, int& nminor);
// Decades covering |a|..|b|: the axis runs from 10^i1 to 10^i2, i1 < i2.
void LOGNX(float a, float b, int& i1, int& i2);
// Powers of two covering a..b (no absolute values, i2 may equal i1).
void LOG2NX(float a, float b, int& i1, int& i2);

// The x axis of the record from the value range lo..hi: LOGNX on a
// logarithmic axis (XSTEP = 0, KXDEC the first decade, NX the decades),
// LINNX on a linear one. The caller derives the factors with FINDASX.
void X_AXIS(float lo, float hi, AXISREC& axes);
// The same for the y axis.
void Y_AYIS(float lo, float hi, AXISREC& axes);

// Zooms both axes to the rectangle between two window positions (corners in
// any order), keeping the graph's size on the page and the direction of an
// axis that runs backwards; derives the factors.
void ZOOMBOX(int mx1, int my1, int mx2, int my2, AXISREC& axes);
// Zooms the x axis to the interval between two window x positions; a
// backwards axis comes out running forwards.
void ZOOMBOXX(int mx1, int mx2, AXISREC& axes);
// Zooms the y axis to the interval between two window y positions.
void ZOOMBOXZ(int my1, int my2, AXISREC& axes);

// Table-driven round limits for about n intervals over a..b, computed in
// double: step 1, 1.5, 2, 2.5, 3, 4, 5 or 8 times a power of ten with its
// minor-interval count. n below 1 (and n = 1 for a range across zero, which
// one interval cannot cover) is set to 2 in the caller's variable.
void FIGLIM(float a, float b, float& start, float& step, int& nminor, int& n);

// Widens vmin..vmax by the magnitudes of the values that are not NaN and lie
// strictly between 1.0e-15 and 1.0e15 in magnitude. The caller starts the
// range.
void GETNX(const float* v, int n, float& vmin, float& vmax);
// Widens imin..imax by the values.
void IFNDNX(const int* iv, int n, int& imin, int& imax);
