#pragma once
// What the readers of the seismograph makers' formats (OYO, WQM, ABEM,
// Bison-1, Bison-2, EG&G, SUSPENS) share: the read-only input file, the
// fixed-width text fields of their headers, the little-endian sample words,
// the amplitude statistics of a record, the geometry rule for geophones the
// header does not place, and the fresh record a file is read into.
//
// Every reader fills a fresh record that starts with the caller's header and
// no arrays, and hands it over only when the whole file was read: after a
// failure or a cancel the caller's record is as it was.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "storage/shot_record.h"

namespace tv::maker {

// The messages that several of these readers show, followed by the name.
inline constexpr std::string_view kErrorOpening = "Error opening file ";
inline constexpr std::string_view kErrorReading = "Error reading file ";
inline constexpr std::string_view kCannotOpen = "Cannot open file: ";
// Begins the message that a file is not of the reader's format.
inline constexpr std::string_view kErrorFile = "ERROR! File ";
// Shown when the record's arrays cannot be obtained.
inline constexpr std::string_view kNoMemory = "Not enough memory to read the traces of file ";

// Status of a header decoder (OYOCODE, ABEMCODE, BISNCODE, BISN2COD,
// EGG86COD, EGG87COD): decoded; the arrays could not be obtained; the
// header's counts or codes cannot describe a record (nothing was changed).
inline constexpr int kDecoded = 0;
inline constexpr int kNoArrays = -1;
inline constexpr int kBadHeader = -2;

// The name without its blank padding.
std::string trimmed(std::string_view name);
// Shows text followed by the name in the information box; returns -1.
int fail(std::string_view text, std::string_view name);
// Shows "ERROR! File " + name + tail; returns -1.
int not_format(std::string_view name, std::string_view tail);

// A file opened read-only, closed when the object goes.
class InputFile {
  public:
    explicit InputFile(std::string_view name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return handle_ >= 0; }
    int handle() const { return handle_; }
    // The file's length in bytes when it was opened.
    std::int64_t size() const { return size_; }
    // True when the file holds `bytes` bytes from `offset` on.
    bool holds(std::int64_t offset, std::int64_t bytes) const {
        return offset >= 0 && bytes >= 0 && offset + bytes <= size_;
    }
    // Reads n bytes at the current position; true when all n arrived.
    bool read(void* buffer, int n);
    // Reads n bytes from the 0-based offset on; true when all n arrived.
    bool read_at(std::int64_t offset, void* buffer, int n);

  private:
    int handle_ = -1;
    std::int64_t size_ = 0;
};

// ---- fixed-width text fields, 1-based byte positions first..last; bytes
// past the end of the text read as blanks.

std::string field(std::string_view text, int first, int last);
// Iw: an integer (blanks anywhere ignored, an all-blank field 0). False, v
// unchanged, when the field is not an integer.
bool read_int(std::string_view text, int first, int last, int& v);
// Fw.0: a real; a point in the text gives the decimals, an exponent is taken.
// With nan_text, a field holding NaN (blanks aside, any case) reads as NaN.
bool read_real(std::string_view text, int first, int last, float& v, bool nan_text = false);
// The same, with 0 for a field that is not a number.
int int_or_zero(std::string_view text, int first, int last);
float real_or_zero(std::string_view text, int first, int last);

// ---- little-endian words at a byte pointer

inline std::int16_t le16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}
inline std::int32_t le32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                     static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}
inline float le_float(const std::uint8_t* p) {
    const std::uint32_t bits = static_cast<std::uint32_t>(le32(p));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
// out[k] = the k-th 16-bit (32-bit) little-endian integer of bytes, k < n.
void int16_samples(const std::uint8_t* bytes, int n, float* out);
void int32_samples(const std::uint8_t* bytes, int n, float* out);

// ---- conversions of file reals to integer fields

// The nearest integer, halves away from zero, keeping its low 16 bits as a
// 16-bit field does; 0 for NaN and values beyond the 32-bit range.
std::int16_t nint16(double v);
// The nearest integer, halves away from zero; 0 for NaN and values beyond the
// 32-bit range.
int nint32(double v);
// A first-break pick read from a file: kept when it lies within 1..ns-1,
// otherwise 0 (no pick).
int checked_pick(int pick, int ns);
// The progress in percent before trace i of n: NINT(100 i / n) in REAL.
int percent(int i, int n);

// ---- the record

// Record minimum and maximum amplitude at 1.0e30 and -1.0e30.
void start_extremes(SHOTREC& sr);
// The extremes of trace j over its NSAMP samples (FINDNX from 1.0e30 and
// -1.0e30): TRACEMAX(j) is the larger of their magnitudes, and the record's
// minimum and maximum are lowered and raised to them.
void trace_extremes(SHOTREC& sr, int j);
// GEOLOC(i) = first + (i - 1) step for every trace.
void place_geophones(SHOTREC& sr, float first, float step);
// GOFF(i) = GEOLOC(i) - SHOTX for every trace.
void offsets_from_shot(SHOTREC& sr);
// The spread of a header that gives the shot and the first two geophones:
// SHOTX and every SHOTLOCX the shot, geophone i at g1 + (i - 1) (g2 - g1),
// GOFF from the shot.
void two_geophone_spread(SHOTREC& sr, float shot, float g1, float g2);
// Obtains the record's arrays for NSAMP x NTRACE (ALLOCSR). False when they
// cannot be obtained, or when, while an InputFile is open, a record of these
// counts would be out of proportion to that file (tv::shotrec_fits_file).
bool allocate(SHOTREC& sr);

// Runs read(work) on a record that starts as tv::shotrec_header_copy(sr) (the
// header of sr, no arrays) and moves it
// into sr when read returns 0. The status read returns.
template <class Read>
int read_fresh(SHOTREC& sr, Read&& read) {
    SHOTREC work = tv::shotrec_header_copy(sr);
    const int status = std::forward<Read>(read)(work);
    if (status == 0) sr = std::move(work);
    return status;
}

}  // namespace tv::maker
