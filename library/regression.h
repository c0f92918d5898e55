#pragma once
// Least-squares straight lines. Arrays are pointer and count, as everywhere in
// the library; all arithmetic is in float.

// Fits y = a + b*x to the n points by least squares, the sums taken about
// x[0] for accuracy far from the origin. err is the root mean square of the
// residuals with divisor n (0 for n = 2, 9999 when the residual sum is NaN).
// Fewer than two points, or all abscissae equal, give b = 1, a = 0, err = 0.
void REGRES(const float* x, const float* y, int n, float& a, float& b, float& err);
// Root mean square of the residuals of the points from the line y = a + b*x,
// divisor n; 0 for n < 1, 9999 when the sum of squares is NaN.
float FITCHK(const float* x, const float* y, int n, float a, float b);
// Fits y = b*x through the origin; err is 100 times the root mean square of
// (y - f) / (2 (f + y)) with f = b*x, in per cent. Not guarded: no points or
// a zero sum of squares of x give non-finite results.
void RGRES0(const float* x, const float* y, int n, float& b, float& err);
