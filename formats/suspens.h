#pragma once
// SUSPENS seismograph files (format code 14): a 1024-byte text header, then
// the traces one after the other, each its samples as 16-bit little-endian
// integers. Header fields (0-based offsets, decimal digits, blanks ignored):
// shot number 2-4, "SUSPENS" 5-11, sample interval in microseconds 88-90,
// record length 91-93 (must read, not used), delay in microseconds 94-95
// (measurement-items code "0" only), samples per trace 109-112, the
// measurement-items code 113: "0" 6 traces, "1" 4 traces, "2" 2 traces.

#include <string_view>

#include "storage/shot_record.h"

// Reads the SUSPENS file `name` into sr. 0 when read; 1 when a cancel was
// pending once the header was read (no message); -1 after the message. After
// 1 or -1 the record is as it was. A sample count below 1 is a field that
// cannot be read; a file shorter than its traces cannot be read.
[[nodiscard]] int SUSPENSIN(SHOTREC& sr, std::string_view name);

namespace tv {
inline constexpr int kSuspensHeaderBytes = 1024;
}  // namespace tv
