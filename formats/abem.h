#pragma once
// ABEM seismograph files (format code 1): a 2048-byte text header, then one
// 2048-byte block of 1024 16-bit little-endian samples per trace, of which
// the first 1000 are the trace. Header fields (1-based bytes): signature
// "ABEM" 1-4, shot number (3X,I3) 16-21, shot position F6.0 39-44, first
// and last geophone F6.0 47-52 and 55-60, sample-interval code I1 93 (0-7:
// 24, 48, 100, 200, 500, 1000, 2000, 5000 microseconds), channel records of
// 7 bytes from 213 whose fifth byte "1" marks a pick, the picks as words in
// 501-620 (one word per channel, read I3 from its first three characters),
// the channel count I2 621-622. Carriage returns and line
// feeds in bytes 1-622 read as blanks; an F field holding NaN reads as NaN.
//
// The geophones lie evenly from the first to the last position; when either
// is NaN (or not a number) every position, offset and the interval are 0.

#include <string_view>

#include "storage/shot_record.h"

// Reads the ABEM file `name` into sr; with show_progress the bar of the
// current trace-file progress dialog follows the traces. 0 when read; 1 when
// the user cancelled (no message); -1 after the message ("Error reading
// file ", "ERROR! File ... not in ABEM format."). After 1 or -1 the record
// is as it was. A header of 0 or more than 48 channels, or with a
// sample-interval code that is not 0-7, is not an ABEM header.
[[nodiscard]] int ABEMIN(SHOTREC& sr, std::string_view name, bool show_progress);
// Decodes header bytes 1-622 into sr and obtains the arrays. 0; -1 when the
// arrays cannot be obtained; -2 (nothing changed) when the channel count or
// the sample-interval code cannot describe a record.
[[nodiscard]] int ABEMCODE(SHOTREC& sr, std::string_view header);

namespace tv {
inline constexpr int kAbemHeaderBytes = 2048;
inline constexpr int kAbemDecodedBytes = 622;
inline constexpr int kAbemBlockBytes = 2048;
inline constexpr int kAbemSamples = 1000;
inline constexpr int kAbemMaxChannels = 48;
// Follows "ERROR! File " and the name.
inline constexpr std::string_view kAbemNotAbem = " not in ABEM format.";
}  // namespace tv
