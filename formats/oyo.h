#pragma once
// OYO seismograph files (format code 7). Four variants, told apart by their
// signature texts in a header that begins at byte 0 of the file or, behind a
// 256-byte preamble, at byte 256 (the header base):
//
//   variant            signature (header bytes)       header   samples         first sample at   step per trace
//   binary, 8-bit      95-98 "OYO" + digit 5 or 7     1024     signed 8-bit    base + 1024       ((ns div 256) + 1, even) x 256
//   binary, 16/32-bit  95-98 "OYO" + digit 6, 8, 9    1024     16-bit (*)      base + 1024       (ns div 128) x 256 (x 512)
//   OYO-4              15-19 "OYO-4"                  1024     signed 8-bit    base + p          (ns div 256) x 256
//   OYO-2, OYO-3       2862-2866 "OYO-2"/"OYO-3"      3072     16-bit (*)      base + 6144       (ns div 128) x 256 (x 512)
//
// (*) 32-bit when header bytes 11-12 are "FP". p is the position of the first
// byte of value 3 in header bytes 1-1024 (0 when there is none). Integers are
// little-endian; a sample becomes the float of its value, unscaled. Carriage
// returns and line feeds in header bytes 1-1024 read as blanks.
//
// A 16/32-bit trace holds whole groups of 128 samples: the samples of a
// record beyond (ns div 128) x 128 are not in the file and read as 0. An
// 8-bit record whose traces would overlap in the file (a step below ns, as
// every record of fewer than 256 samples has) and a binary record of more
// than 24 traces (whose per-trace entries would lie past the header) are
// refused as not being OYO files.

#include <string_view>

#include "storage/shot_record.h"

// Reads the OYO file `name` (trailing blanks are not part of it) into sr. With
// show_progress, the bar of the current trace-file progress dialog follows the
// traces. 0 when read; 1 when the user cancelled (no message); -1 after the
// message ("Error opening file ", "Error reading file ", "ERROR! File ...
// not in OYO format."). After 1 or -1 the record is as it was.
[[nodiscard]] int OYOIN(SHOTREC& sr, std::string_view name, bool show_progress);

// Decodes an OYO header (header bytes 1-1024, or 1-3072 for variant 2) into
// sr and obtains its arrays for the header's counts: variant 0 binary, 1 OYO-4,
// 2 OYO-2 and OYO-3. 0 when decoded; -1 when the arrays cannot be obtained;
// -2 (nothing changed) when the counts are not numbers, below 1 trace or
// below 0 samples, or above 24 traces for variant 0.
[[nodiscard]] int OYOCODE(SHOTREC& sr, std::string_view header, int variant);

namespace tv {
// Follows "ERROR! File " and the name.
inline constexpr std::string_view kOyoNotOyo = " not in OYO format.";
// The most traces whose entries the 1024 bytes of a binary header hold.
inline constexpr int kOyoBinaryMaxTraces = 24;
}  // namespace tv
