#pragma once
// Numeric utilities: NaN and near-equality tests, sums and means that leave
// out missing values, the range search of the axis scaling, small array
// operations, a linear-equation solver and a point-in-polygon test.
//
// Arrays are passed as a pointer to their first element with a count n
// (pass v.data(), &v[i - 1] for a section from element i, or Array2::column).
// A count below 1 means an empty array and the pointer is then not read.
// Positions in results and in the descriptions count from 1.

// True when x is NaN, tested on its bits (infinities are numbers).
bool LEQNAN(float x);
// True when p[0] or p[1] is NaN.
bool LEQNANQ(const float* p);
// The program's equality of reals: identical, or relative difference
// 2|a-b|/|a+b| at most 1.0e-6, or, where one is zero, the other below 1.0e-6
// in magnitude. Opposite values are unequal; NaN equals nothing.
bool LNLYEQ(float a, float b);

// Number of leading elements below 1.0e20 (a NaN ends the count as well).
int KOUNTEM(const float* a, int n);
// Sum of all n elements, accumulated in float.
float SUMOF(const float* a, int n);
// Mean of the elements not above 1.0e10; 0 when none counts.
float AVGOF(const float* a, int n);
// Root mean square of the elements not above 1.0e10; 0 when none counts.
float RMSOF(const float* a, int n);
// Dot product of n elements taken with the steps incx and incy (not negative).
float XTY(const float* x, int incx, const float* y, int incy, int n);

// Widens amin and amax to the usable elements of a: NaN, magnitudes above
// 1.0e15 and magnitudes between 0 and 1.0e-30 are skipped (0 is used). The
// range is not reset: callers start it at 1.0e30 and -1.0e30.
void FINDNX(const float* a, int n, float& amin, float& amax);

// a[i] becomes a[i] + c, but not below floor.
void ADDTO(float* a, int n, float c, float floor);
// iv reduced by whole steps is until it is not above is (13, 10 gives 3;
// 20, 10 gives 10). A step of 0 or less returns iv unchanged.
int NOMORETHAN(int iv, int is);
// y[i] becomes y[i] - s * x[i] for the n elements.
void VMXU(float* y, float s, const float* x, int n);

// Gauss-Jordan elimination without pivoting of n equations with m
// right-hand sides each, in place. a holds n*n + n*m values: coefficient j
// of equation i at (i-1)*n + j, right-hand side l of equation i at
// n*n + (i-1)*m + l (1-based). On success the right-hand sides hold the
// solutions and tv::solve_status() is 0; a diagonal pivot below 1.0e-10 in
// magnitude stops the elimination where it stands with status -1.
void SOLVE(float* a, int n, int m);

// Winding count of the polygon (xp, yp), closed from vertex n to vertex 1,
// around the point (x, y): 0 outside, 1 inside, more for a polygon that winds
// several times; -1 when the point is a vertex or lies on an edge.
int INSIDE(float x, float y, const float* xp, const float* yp, int n);

namespace tv {
// A coordinate as INSIDE takes it (magnitudes beyond 1.0E+8 clamped).
float inside_clamp(float v);
// The cross product with which INSIDE puts the point (x0, y0) on the line of
// the edge from (px, py) to (cx, cy), all as inside_clamp gives them: exactly
// 0 is on the line, where INSIDE counts the point as on the edge when the
// edge's ends lie on either side of it.
float inside_cross(float px, float py, float cx, float cy, float x0, float y0);
}  // namespace tv

namespace tv {
// Status of the last SOLVE: 0 solved, -1 stopped at a small pivot.
int solve_status();
// Sets the SOLVE status back to 0 (for tests).
void reset_solve_status();
}  // namespace tv
