#pragma once
// What the SEG-Y layout, reader and writer share: field access at 1-based
// byte positions in either byte order, the sizes of the file's parts, the
// guarded conversions of reals to file integers and the start-byte checks.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "formats/segy.h"
#include "formats/trace_file_ui.h"

namespace tv::segy {

inline constexpr int kCardChars = 80;
inline constexpr int kCards = 40;
inline constexpr int kTextBytes = kCards * kCardChars;  // 3200
inline constexpr int kBinaryBytes = 400;
inline constexpr int kTraceHeaderBytes = 240;
inline constexpr int kLargest16BitCount = 32767;  // above it the 4-byte counts are used
inline constexpr int kLargestInterval = 65535;    // microseconds in an unsigned 16-bit field

// The tag the writer puts beside its pick (formats/segy_fields.h).
inline constexpr std::string_view kPickTag = "BRAK";

// The usable start bytes of the 4-byte sample counts.
inline constexpr int kLastTraceStartByte = kTraceHeaderBytes - 3;  // 237
inline constexpr int kLastBinaryStartByte = kBinaryBytes - 3;      // 397
inline constexpr std::string_view kBadStartByte = "INVALID START BYTE OF 4-BYTE SAMPLE COUNT: ";

// Numbers at 1-based byte positions of a header buffer: under the named
// fields of formats/segy_fields.h, and at the 4-byte sample counts' start
// bytes, which the user chooses.
inline std::uint32_t get_u16(const std::uint8_t* h, int pos, bool big_endian) {
    const std::uint8_t* p = h + pos - 1;
    return big_endian ? static_cast<std::uint32_t>(p[0] << 8 | p[1])
                      : static_cast<std::uint32_t>(p[1] << 8 | p[0]);
}
inline int get_s16(const std::uint8_t* h, int pos, bool big_endian) {
    return static_cast<std::int16_t>(get_u16(h, pos, big_endian));
}
inline std::int32_t get_s32(const std::uint8_t* h, int pos, bool big_endian) {
    const std::uint8_t* p = h + pos - 1;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | p[big_endian ? k : 3 - k];
    return static_cast<std::int32_t>(v);
}
inline void put_16(std::uint8_t* h, int pos, std::int64_t v, bool big_endian) {
    std::uint8_t* p = h + pos - 1;
    const auto u = static_cast<std::uint16_t>(static_cast<std::uint64_t>(v));
    p[big_endian ? 0 : 1] = static_cast<std::uint8_t>(u >> 8);
    p[big_endian ? 1 : 0] = static_cast<std::uint8_t>(u);
}
inline void put_32(std::uint8_t* h, int pos, std::int32_t v, bool big_endian) {
    std::uint8_t* p = h + pos - 1;
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) p[big_endian ? 3 - k : k] = static_cast<std::uint8_t>(u >> (8 * k));
}

// A real as a 32-bit file integer: rounded half away from zero (or
// truncated), saturated at the range; NaN gives 0.
inline std::int32_t saturated_i32(double r) {
    if (std::isnan(r)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (r <= lo) return std::numeric_limits<std::int32_t>::min();
    if (r >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}
inline std::int32_t nint32(double r) { return saturated_i32(std::round(r)); }
inline std::int32_t trunc32(double r) { return saturated_i32(std::trunc(r)); }

// A coordinate, offset or elevation of a trace header with its scalar s as
// the reader takes it: divided by |s| when s is negative, multiplied by s
// when positive, as it stands for 0.
inline float scaled(std::int32_t v, int s) {
    const float x = static_cast<float>(v);
    if (s < 0) return x / static_cast<float>(-s);
    if (s > 0) return x * static_cast<float>(s);
    return x;
}
// Its inverse for the writer: the integer that reads back as v under the
// scalar s (v |s|, v / s or v), rounded half away from zero and saturated.
inline std::int32_t unscaled(float v, int s) {
    double x = v;
    if (s < 0) x *= -static_cast<double>(s);
    if (s > 0) x /= static_cast<double>(s);
    return nint32(x);
}

// The sample interval in microseconds as the 16-bit fields hold it, or -1
// when it does not fit them (0 or less, or above 65535 once rounded).
inline int interval_microseconds(float dt_ms) {
    const std::int32_t us = nint32(static_cast<double>(dt_ms) * 1000.0);
    return us >= 1 && us <= kLargestInterval ? us : -1;
}

// True when the start bytes lie where a 4-byte count fits.
inline bool trace_start_byte_ok(int b) { return b >= 1 && b <= kLastTraceStartByte; }
inline bool binary_start_byte_ok(int b) { return b >= 1 && b <= kLastBinaryStartByte; }

// The busy mouse pointer for the lifetime of the object, when `on`.
class BusyPointer {
  public:
    explicit BusyPointer(bool on) : on_(on) {
        if (on_) trace_file_busy_pointer(true);
    }
    ~BusyPointer() {
        if (on_) trace_file_busy_pointer(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    bool on_;
};

// text without its trailing blanks.
std::string trimmed(std::string_view text);
// Integer right-aligned in w characters (asterisks when it does not fit).
std::string iw(long long v, int w);

}  // namespace tv::segy
