#pragma once
// What the SEG-2 reader, keyword parsers, companion files and writer share:
// the block identifiers, numbers in either byte order, the guarded
// conversions of file reals to integers, and the keyword strings as written.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "storage/shot_record.h"

namespace tv::seg2 {

inline constexpr std::uint16_t kFileId = 0x3A55;   // file descriptor block
inline constexpr std::uint16_t kTraceId = 0x4422;  // trace descriptor block
inline constexpr int kBlockBytes = 32;             // fixed part of both descriptor blocks

inline std::uint16_t get16(const std::uint8_t* p, bool big_endian) {
    return big_endian ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                      : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}
inline std::uint32_t get32(const std::uint8_t* p, bool big_endian) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | p[big_endian ? k : 3 - k];
    return v;
}
inline void put16(std::uint8_t* p, std::uint32_t v, bool big_endian) {
    p[big_endian ? 0 : 1] = static_cast<std::uint8_t>(v >> 8);
    p[big_endian ? 1 : 0] = static_cast<std::uint8_t>(v);
}
inline void put32(std::uint8_t* p, std::uint32_t v, bool big_endian) {
    for (int k = 0; k < 4; ++k) p[big_endian ? 3 - k : k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The bytes that hold the first ns samples of a format-3 block: whole groups
// of 10 bytes, and of a last part group its exponent word and its mantissas.
inline std::int64_t format3_bytes(std::int64_t ns) {
    const std::int64_t rest = ns % 4;
    return 10 * (ns / 4) + (rest > 0 ? 2 + 2 * rest : 0);
}

// Real to integer as a file value is stored: rounded half away from zero
// (nint) or truncated (trunc). False, with the integer untouched, for NaN, a
// missing value (1.0e10 or more in magnitude) and a value outside the range
// of T.
template <class T>
bool to_integer(double r, T& out) {
    if (!(std::fabs(r) < 1.0e10)) return false;
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(r);
    return true;
}
template <class T>
bool nint(float v, T& out) {
    return to_integer(std::round(static_cast<double>(v)), out);
}
template <class T>
bool trunc(float v, T& out) {
    return to_integer(std::trunc(static_cast<double>(v)), out);
}

// text(1..n) without its trailing blanks.
std::string trimmed(std::string_view text);

// The descriptor strings as the writer writes them, each without its
// trailing blanks, from the keyword tables the parsers read by
// (formats/seg2_keywords.cpp): the record's file strings, and those of trace
// t (0-based), its delay written as 0 with remove_delay and descale its
// descaling factor as written (0: none).
void file_strings(const SHOTREC& sr, std::vector<std::string>& out);
void trace_strings(const SHOTREC& sr, std::size_t t, bool remove_delay, float descale,
                   std::vector<std::string>& out);

// Reads the picks of the companion pick file of the SEG-2 file `seg2_name`
// into the record, when there is one: the VS file, else the PIK file.
void read_companion_picks(SHOTREC& sr, std::string_view seg2_name);

}  // namespace tv::seg2
