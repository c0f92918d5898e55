#pragma once
// The passes that range a trace's 32-bit float samples as the SEG-2 reader
// decodes them (formats/seg2_reader.cpp): a quick one that only finds the
// extremes (copying the samples in the same pass where they come from
// elsewhere), in vectors of four lanes, or of eight with AVX2 where the
// processor has it; and one in a fixed order of four lanes that also sets
// the samples that are not finite numbers to 0, for the traces the quick
// pass cannot answer for.

#include <cstdint>

namespace tv {

// Copies the n samples at `from` (bytes of floats in the machine's order) to
// a[0..n), lowers lo and raises hi to them in the same pass and returns true
// when every one is a finite number; false, lo and hi then undefined, when
// one may not be (a NaN or an infinity makes the running sums so, and so do
// sums beyond the float range). The extremes' values are those of any
// order; their signs where an extreme is a zero are not (finite_extremes
// gives those).
bool copy_extremes_if_finite(float* a, const std::uint8_t* from, int n, float& lo, float& hi);

// The same of the samples a[0..n) where they stand, which are only read.
bool extremes_if_finite(const float* a, int n, float& lo, float& hi);

// Sets every sample of a[0..n) that is not a finite number (NaN or
// infinite: no recorder writes such, and they break the ranges, the plots
// and the pickers) to 0, and lowers lo and raises hi to the samples as they
// are then, in one order whatever the processor; returns how many were set.
int finite_extremes(float* a, int n, float& lo, float& hi);

}  // namespace tv
