#pragma once
// Conversion between IEEE 754 single-precision floats and 32-bit IBM
// hexadecimal floating-point words (SEG-Y sample format 1), bit by bit and
// truncating, with the byte reversal between the machine's little-endian
// memory and the file's most-significant-byte-first words.
//
// IBM word: bit 31 the sign, bits 30-24 the exponent X (excess 64, base 16),
// bits 23-0 the fraction F: value = (-1)^sign * 0.F * 16^(X - 64).

#include <cstdint>

// Converts n IEEE floats (32-bit words in machine order) to IBM words stored
// with their four bytes reversed, so that written to a file they stand most
// significant byte first. The leading 1 of the IEEE fraction is always set,
// also for a zero exponent field or 255; a word of 32 zero bits gives 0. in
// and out may be the same buffer; n < 1 converts nothing.
void IEEETOIBM(const void* in, void* out, int n);
// Reverses the four bytes of each of n IBM words (as read from a file) and
// converts it to an IEEE float: 0 for a zero word or fraction and for values
// below the normal floats, the largest finite float of the sign above them;
// every other IBM value converts exactly. in and out may be the same buffer.
void IBMTOIEEE(const void* in, void* out, int n);

namespace tv {
// One word each way, without the byte reversal: IEEE bits to IBM bits and
// IBM bits to IEEE bits.
std::uint32_t ieee_to_ibm_bits(std::uint32_t ieee);
std::uint32_t ibm_to_ieee_bits(std::uint32_t ibm);

// IBMTOIEEE from in into out (n words) in one pass with the range of the
// converted samples: lo and hi are lowered and raised as FINDNX does it (NaN,
// magnitudes above 1.0e15 and non-zero magnitudes below 1.0e-30 left out; of
// equal values the first one), so that a trace is converted and scanned while
// it is in the cache. in and out may be the same buffer.
void ibm_to_ieee_range(const void* in, float* out, int n, float& lo, float& hi);
// IEEE floats from in (their four bytes reversed first when reverse is
// set: a most-significant-byte-first file) into out, n words, with their
// range as ibm_to_ieee_range takes it, in the same pass.
void ieee_range(const void* in, float* out, int n, bool reverse, float& lo, float& hi);
// FINDNX over n samples, with the same result to the bit.
void sample_range(const float* a, int n, float& lo, float& hi);
// The three above run on the machine's widest vectors (32 bytes with AVX2)
// unless told not to, then on the 16-byte ones every x86-64 machine has;
// both give the same results to the bit. For the tests of both.
void allow_wide_lanes(bool allowed);
}  // namespace tv
