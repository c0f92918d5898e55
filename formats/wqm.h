#pragma once
// WQM trace files (format code 13): 512-byte records, numbers little-endian,
// reals IEEE single precision at any byte (no alignment).
//   record 1   header (1-based bytes): samples 3-4, traces 5-6, shot number
//              7-8 (16-bit); sample interval (ms) 11-14, shot position 19-22,
//              source depth 25-28, source elevation 29-32, geophone interval
//              45-48 (its magnitude is taken), uphole time 58-61, delay 62-65
//              (reals); picks flag 67 (lowest bit)
//   record 2   receiver position of each trace (reals)
//   record 5   receiver elevation of each trace (reals)
//   record 10  offset of each trace (reals)
//   record 11  first-break pick of each trace (16-bit), read when flagged
//   records 12 + 4 (i - 1) to 15 + 4 (i - 1): trace i, 1024 16-bit samples
// A file holds at most 128 traces of at most 1024 samples.

#include <string_view>

#include "storage/shot_record.h"

// Reads the WQM file `name` into sr. 0 when read; -1 after the message
// ("Cannot open file: " + name, "Error reading trace (WQMIN): " + name); the record is then
// as it was. Counts below 1 trace or 0 samples, above 128 traces or 1024
// samples, and a missing or short record are read errors. Picks outside
// 1..ns-1 are dropped (0).
[[nodiscard]] int WQMIN(SHOTREC& sr, std::string_view name);

namespace tv {
inline constexpr int kWqmRecordBytes = 512;
inline constexpr int kWqmMaxTraces = 128;
inline constexpr int kWqmMaxSamples = 1024;
inline constexpr std::string_view kWqmReadError = "Error reading trace (WQMIN): ";
}  // namespace tv
