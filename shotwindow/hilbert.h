#pragma once
// Complex-trace attributes: a quadrature trace by a truncated Hilbert kernel
// in the time domain, and the instantaneous frequency of a trace and its
// quadrature trace. Arrays are pointer and count, element 1 first; neither
// routine allocates.

// h(i) = sum over the odd lags j = 1, 3, ..., 2m - 1 of
// (x(i + j) - x(i - j)) / j for the n samples of x (not changed), samples
// beyond either end taken as 0. No 2/pi factor: h is -pi/2 times the usual
// Hilbert transform of that truncated kernel. m below 1 gives zeros; n below
// 1 writes nothing.
void HILBERT(float* h, const float* x, int n, int m);

// Instantaneous frequency in radians per sample of the trace a and its
// quadrature trace b (n samples each, not changed), by central differences:
// f(i) = (a(i) (b(i+1) - b(i-1)) / 2 - b(i) (a(i+1) - a(i-1)) / 2)
//        / (a(i)^2 + b(i)^2),  i = 2..n-1,
// with f(1) = f(2) and f(n) = f(n - 1). Where a(i) and b(i) are both 0 (no
// phase to follow) f(i) is 0. With fewer than three samples every f is 0.
void INSTFREQ(float* f, const float* a, const float* b, int n);
