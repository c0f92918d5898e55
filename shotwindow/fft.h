#pragma once
// The Fourier transform of the program: an in-place radix-2 complex transform
// of a power-of-two number of points, and the rule that picks the transform
// length for a trace.
//
// Complex values are pairs of floats, real part first, stored one after the
// other: a complex array of N values is 2N floats.

// In-place complex Fourier transform of the 2^p complex values in data
// (2 * 2^p floats), radix 2, decimation in time:
//     X(k) = sum over j of x(j) exp(sign * 2 pi i j k / N),  N = 2^p,
// sign +1.0 the positive exponent, -1.0 the negative one (any value that is
// not negative counts as +1.0). No scaling either way: a transform with +1.0
// followed by one with -1.0 gives N times the input; the caller divides.
// p = 0 leaves the one value as it is; p below 0 or above 30 does nothing.
//
// The twiddle factors come from a table computed once (in double precision)
// and grown when a longer transform is first asked for, so a call allocates
// nothing once the table covers its length. Not for use from two threads at
// once.
void COOL(float* data, int p, float sign);

namespace tv {

// The exponent p of the transform length N = 2^p for n points: the smallest p
// with 2^p >= n (p = 0 for n below 2). 1000 -> 10 (1024), 1024 -> 10,
// 1025 -> 11 (2048).
int fft_exponent(int n);

// 2^p.
constexpr int fft_length(int p) { return 1 << p; }

// The transform of real data through one complex transform of half the
// length. data holds N = 2^p reals followed by two spare floats (N + 2 in
// all). real_fft replaces the reals by their transform with COOL's positive
// exponent, the complex values X(0) .. X(N/2) (real part first; the other
// half of the transform is X(N - k) = conj(X(k))). real_fft_inverse takes
// X(0) .. X(N/2) of a real sequence (the imaginary parts of X(0) and X(N/2)
// are not read) and gives back the N reals: the negative-exponent transform
// divided by N, so that real_fft followed by real_fft_inverse returns the
// input. p = 0 leaves the one value as it is (X(0) = x(0)); p below 0 or
// above 30 does nothing.
void real_fft(float* data, int p);
void real_fft_inverse(float* data, int p);

// Limits the twiddle table to transforms of at most 2^p points; longer
// transforms then compute their later stages with the trigonometric
// recurrence instead, as they do when the table cannot grow. p below 0
// lifts the limit. For tests.
void set_fft_table_limit(int p);

}  // namespace tv
