#pragma once
// What the SEG-2 reader, keyword parsers, companion files and writer share:
// the block identifiers, numbers in either byte order, the guarded
// conversions of file reals to integers, and the keyword strings as written.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "storage/shot_record.h"

namespace tv {

// What a SEG-2 file said, kept with the record read from it (SHOTREC's
// SEG2FILE) so that the writer writes back, byte for byte, all that the
// record does not model: every string entry as it stood (its keyword, value
// text, place in its list, terminator and any bytes after it), the reserved
// and revision bytes of the descriptor blocks, the terminators, the size of
// the pointer block and the bytes between the blocks; and the record's values
// as read, from which the writer tells which strings an edit changed.
struct Seg2Original {
    // Bytes between two parts of the file, and where the part after them
    // began, modulo 4; -1 when the file's bytes there were not kept (the
    // parts overlap, or lie too far apart).
    struct Gap {
        std::string bytes;
        int end_mod4 = -1;
    };
    // One list of string entries: each entry's bytes after its 2-byte offset,
    // up to the next entry, one after the other in `bytes`, and for each the
    // row of the writer's strings its keyword is read into
    // (seg2::file_string_rows / trace_string_rows), -1 for a keyword the
    // writer never writes; then the bytes from the offset that ends the list
    // to the block after it.
    struct Entry {
        std::uint32_t at = 0;
        std::uint16_t size = 0;  // an entry's length is a 16-bit word
        std::int16_t row = -1;
    };
    struct Strings {
        std::string bytes;
        std::vector<Entry> entries;
        Gap closing;
        std::string_view entry(const Entry& e) const {
            return std::string_view(bytes).substr(e.at, e.size);
        }
    };
    struct Trace {
        std::array<std::uint8_t, 32> descriptor{};  // its fixed part, in the file's byte order
        Strings strings;
        Gap tail;  // after the samples, up to the next block or the end of the file
        // A 64-bit float trace's samples as the file gave them, which the
        // record holds only to 32 bits: written back where the record still
        // holds the value read.
        std::vector<double> samples64;
    };
    bool big_endian = false;
    std::array<std::uint8_t, 32> descriptor{};  // the file descriptor block as it stood
    int pointer_bytes = 0;                      // M
    std::string pointer_rest;                   // the pointer block's bytes after the N pointers
    Strings strings;                            // the file descriptor strings
    // In the file's trace order; a deque, which grows without copying what
    // it holds (a file of 16,383 short traces keeps much of each).
    std::deque<Trace> traces;
    // The record as read, before any companion picks: its header and its
    // per-trace arrays, each of one element where every trace holds the
    // same (seg2::record_as_read); no samples.
    SHOTREC as_read;
    // The companion pick file beside the file that was there but gave no
    // pick, with the reason: "" when there was none or it was read.
    std::string companion_not_read;
    // What of that file's picks the record could not take as they stand:
    // "" when it gave every pick where it is.
    std::string companion_untaken;
};

}  // namespace tv

namespace tv::seg2 {

inline constexpr std::uint16_t kFileId = 0x3A55;   // file descriptor block
inline constexpr std::uint16_t kTraceId = 0x4422;  // trace descriptor block
inline constexpr int kBlockBytes = 32;             // fixed part of both descriptor blocks

// The fields of the fixed part of the file descriptor block, each by its
// byte offset from the block's start; numbers in the byte order the file
// declares.
struct FileDescriptor {
    static constexpr std::size_t kId = 0;              // 16 bits: kFileId
    static constexpr std::size_t kRevision = 2;        // 16 bits
    static constexpr std::size_t kPointerBytes = 4;    // 16 bits: M, the size of the trace pointers
    static constexpr std::size_t kTraceCount = 6;      // 16 bits: N
    static constexpr std::size_t kStringTermSize = 8;  // 1 byte: the string terminator's size
    static constexpr std::size_t kStringTerm = 9;      // its 2 characters
    static constexpr std::size_t kLineTermSize = 11;   // 1 byte: the line terminator's size
    static constexpr std::size_t kLineTerm = 12;       // its 2 characters
    static constexpr std::size_t kReserved = 14;       // to the end of the block
};

// The fields of the fixed part of a trace descriptor block, the same way.
struct TraceDescriptor {
    static constexpr std::size_t kId = 0;           // 16 bits: kTraceId
    static constexpr std::size_t kBlockSize = 2;    // 16 bits: X, the block with its strings
    static constexpr std::size_t kDataSize = 4;     // 32 bits: the bytes of the data block at X
    static constexpr std::size_t kSampleCount = 8;  // 32 bits: NS
    static constexpr std::size_t kFormat = 12;      // 1 byte: the sample format code 1..5
    static constexpr std::size_t kReserved = 13;    // to the end of the block
};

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

// The string and line terminators a file descriptor block declares, and
// those terminators into one.
inline SEG2TERMS terminators_of(const std::uint8_t* file_descriptor) {
    using F = FileDescriptor;
    const std::uint8_t* d = file_descriptor;
    SEG2TERMS t;
    t.NSTRTERM = d[F::kStringTermSize];
    t.STRTERM = {static_cast<char>(d[F::kStringTerm]), static_cast<char>(d[F::kStringTerm + 1])};
    t.NLINETERM = d[F::kLineTermSize];
    t.LINETERM = {static_cast<char>(d[F::kLineTerm]), static_cast<char>(d[F::kLineTerm + 1])};
    return t;
}
inline void put_terminators(std::uint8_t* file_descriptor, const SEG2TERMS& t) {
    using F = FileDescriptor;
    std::uint8_t* d = file_descriptor;
    d[F::kStringTermSize] = static_cast<std::uint8_t>(t.NSTRTERM);
    d[F::kStringTerm] = static_cast<std::uint8_t>(t.STRTERM[0]);
    d[F::kStringTerm + 1] = static_cast<std::uint8_t>(t.STRTERM[1]);
    d[F::kLineTermSize] = static_cast<std::uint8_t>(t.NLINETERM);
    d[F::kLineTerm] = static_cast<std::uint8_t>(t.LINETERM[0]);
    d[F::kLineTerm + 1] = static_cast<std::uint8_t>(t.LINETERM[1]);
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

// The 20-bit packed samples (format code 3) in groups of 10 bytes: a 16-bit
// word of four 4-bit exponents 0..15 (sample 1 in bits 0-3, sample 4 in bits
// 12-15), then the four 16-bit mantissas, each a sign bit and a 15-bit
// magnitude in one's complement (a negative mantissa is the bitwise
// complement of its magnitude); sample = mantissa x 2^exponent, a whole
// number of magnitude at most 32767 x 2^15. Sample j of a group.
inline float packed20_sample(const std::uint8_t* group, int j) {
    const unsigned e = (static_cast<unsigned>(group[0] | group[1] << 8) >> (4 * j)) & 15u;
    const unsigned w = static_cast<unsigned>(group[2 + 2 * j] | group[3 + 2 * j] << 8);
    const float m = (w & 0x8000u) != 0 ? -static_cast<float>(~w & 0x7FFFu) : static_cast<float>(w);
    return std::ldexp(m, static_cast<int>(e));
}
// The exponent and the mantissa word that hold v: the smallest exponent whose
// mantissa, rounded half away from zero, fits 15 bits (so every value of the
// format keeps its encoding); beyond 32767 x 2^15 the largest magnitude; NaN
// 0; a negative zero the complement of 0 (0xFFFF).
inline void packed20_encode(float v, unsigned& exponent, std::uint16_t& word) {
    exponent = 0;
    if (std::isnan(v)) v = 0.0f;
    double m = std::round(static_cast<double>(v));
    while (std::fabs(m) > 32767.0 && exponent < 15) {
        ++exponent;
        m = std::round(std::ldexp(static_cast<double>(v), -static_cast<int>(exponent)));
    }
    const double magnitude = std::min(std::fabs(m), 32767.0);
    const auto bits = static_cast<std::uint16_t>(magnitude);
    const bool negative = m < 0.0 || (v == 0.0f && std::signbit(v));
    word = negative ? static_cast<std::uint16_t>(~bits) : bits;
}
// The bytes the data block of ns samples of a SEG-2 format code takes as the
// writer writes it (format 3: whole groups, the last one filled with zeros).
inline std::int64_t written_data_bytes(int code, std::int64_t ns) {
    switch (code) {
        case 1: return 2 * ns;
        case 3: return 10 * ((ns + 3) / 4);
        case 5: return 8 * ns;
        default: return 4 * ns;
    }
}

// The descriptor strings as the writer writes them, each without its
// trailing blanks, from the keyword tables the parsers read by
// (formats/seg2_keywords.cpp), by row: out[r] is the string of row r, ""
// when the writer writes none for it. A file's rows are its keywords in the
// order written, a trace's the written keywords in the order of their
// places: the record's file strings, and those of trace t (0-based), its
// delay written as 0 with remove_delay and descale its descaling factor as
// written (0: none). A trace's values may stand at another place in sr's
// arrays than the trace in its record: `place`, the trace's own (0-based),
// is what a trace without a channel number is numbered by.
inline constexpr std::size_t kSamePlace = static_cast<std::size_t>(-1);
void file_string_rows(const SHOTREC& sr, std::vector<std::string>& out);
void trace_string_rows(const SHOTREC& sr, std::size_t t, bool remove_delay, float descale,
                       std::vector<std::string>& out, std::size_t place = kSamePlace);

// The record as a read left it, kept small for the writer: sr's header and,
// of each per-trace array, one element where every trace holds the same,
// else every trace's (record_as_read). trace_as_read puts trace t's values
// into `one`, a record of one trace made by one_trace_as_read.
SHOTREC record_as_read(SHOTREC& sr);
// Trace t's value in one of the arrays of a record as read (t below its
// NTRACE); T{} of an array it does not hold.
template <class T>
T value_as_read(const std::vector<T>& array, std::size_t t) {
    if (array.empty()) return T{};
    return array[array.size() == 1 || t >= array.size() ? 0 : t];
}
SHOTREC one_trace_as_read(const SHOTREC& as_read);
void trace_as_read(const SHOTREC& as_read, std::size_t t, SHOTREC& one);

// FDBPARSE and TDBPARSE, each giving the row of the writer's strings that
// the string's keyword is read into and written from, -1 for none: a keyword
// the writer never writes (NOTE of a trace, RAW_RECORD, CHECKSUM, ...), one
// not known, or a string not parsed. FIRST_BREAK has the row of
// FIRST_BREAK_(SECONDS).
int parse_file_string(std::string_view text, int n, SHOTREC& sr);
int parse_trace_string(SHOTREC& sr, std::string_view text, int i, int n, float& first_break,
                       bool& receiver_location, int& status);

// A message or warning of the reader, naming the file SEG2IN reads (as the
// SEG-Y reader's do: tv::naming_file_being_read); the text as it stands
// outside SEG2IN.
inline void message(std::string_view text) { tv::trace_file_message_of_read(text); }
inline void warning(std::string_view text) { tv::trace_file_warning_of_read(text); }

// What the reading of a companion pick file tells: the file's name and why
// it gave no pick (not_read), or what of its picks the record could not take
// as they stand (untaken); both "" when none was there or it gave every pick
// where it is.
struct CompanionNote {
    std::string not_read;
    std::string untaken;
};

// Reads the picks of the companion pick file of the SEG-2 file `seg2_name`
// into the record, when there is one: the VS file, else the PIK file. A pick
// at the record's first time is taken one sample later (sample 0 is no
// pick); one before it, or a later line's trace again, or past the record's
// traces, is left out.
CompanionNote read_companion_picks(SHOTREC& sr, std::string_view seg2_name);

}  // namespace tv::seg2
