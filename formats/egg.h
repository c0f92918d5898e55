#pragma once
// EG&G seismograph files, two header generations (format codes 4 and 5):
// variant 0 has a 985-byte header whose reals are 6-byte reals, variant 1 a
// 1197-byte header whose reals are 8-byte IEEE doubles. Both hold the trace
// and sample counts as 16-bit integers at bytes 297-298 and 299-300 and the
// traces as 2048-byte blocks of 1024 16-bit samples right after the header,
// of which the first ns count (ns at most 1024). Numbers are little-endian.
//
// Variant 0 (1-based bytes, 6-byte reals): sample interval (s) 301, delay (s)
// 307, high-cut 313, low-cut 319, notch 325, shot position 331, geophone 1
// 350, geophone interval 356. Variant 1 (doubles): sample interval (s) 301,
// delay (s) 309, high-cut 317, low-cut 325, notch 333; it gives no positions,
// so the shot and every geophone are at 0.
//
// The 6-byte real: byte 1 the exponent E (bias 129), bytes 2-6 a 39-bit
// fraction, least significant byte first, under an implied leading 1, the
// top bit of byte 6 the sign.

#include <cstdint>
#include <span>
#include <string_view>

#include "storage/shot_record.h"

// Reads the EG&G file `name` of the variant (0, else 1) into sr; with
// header_only the record gets the 985-byte header's values and its arrays,
// and no trace is read. 0 when read; -1 after the message ("Error opening
// file ", "Error reading file "). After -1 the record is as it was. Counts
// below 1 trace or outside 0..1024 samples, and a file shorter than its
// traces, are read errors.
[[nodiscard]] int EGG(SHOTREC& sr, std::string_view name, bool header_only, int variant);
// Decode the header of variant 0 (at least 361 bytes) or 1 (at least 340
// bytes) into sr and obtain the arrays. 0; -1 when the arrays cannot be
// obtained; -2 (nothing changed) when the header is too short or its counts
// cannot describe a record.
[[nodiscard]] int EGG86COD(std::span<const std::uint8_t> header, SHOTREC& sr);
[[nodiscard]] int EGG87COD(std::span<const std::uint8_t> header, SHOTREC& sr);

// A 6-byte real (width 6) or an 8-byte double (width 8) as a float; 0.0 for
// any other width. The 6-byte real keeps its top 23 fraction bits, the lowest
// byte of them raised by one when the next bit is set (unless it is 0xFF; the
// raise never carries); an exponent byte of 0 or 1 gives 0.0. A double beyond
// the float range gives an infinity.
float FPNCHAN(const std::uint8_t* bytes, int width);

namespace tv {
inline constexpr int kEggHeaderBytes0 = 985;
inline constexpr int kEggHeaderBytes1 = 1197;
inline constexpr int kEggBlockBytes = 2048;
inline constexpr int kEggMaxSamples = 1024;
}  // namespace tv
