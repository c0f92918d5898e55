#pragma once
// Automatic gain control of one trace for the trace display.

// Scales the n samples of s in place so that every window of L samples has
// a root mean square of about 2048, and returns the smallest and largest
// sample of the result in smin and smax (+1.0e30 and -1.0e30 when n < 1).
//
// The first L samples give the starting energy E (a sum of squares kept in
// double) and gain g = 2048 / sqrt(E / L) (the root taken as 1 when it is not
// positive). Samples 1..L/2+1 take that gain. Then the window slides one
// sample at a time: sample j from L/2 + 2 to n - L takes the gain of the
// window of the L/2 samples before it and the L - L/2 - 1 after it, the gain
// recomputed only while the running E is positive (a window of zeros keeps
// the gain before it); the last L samples take the last gain. When the trace
// is too short to slide, samples n - L..n take the first gain.
//
// L is limited to 1..n-1 (1 for a single sample). The work array of n floats
// is kept between calls and grows with the trace; when it cannot grow the
// samples are left as they are and only their extremes are returned.
void AGCTRC(float* s, int n, float& smin, float& smax, int L);
