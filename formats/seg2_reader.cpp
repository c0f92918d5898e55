// The SEG-2 reader: walks the file descriptor block, its trace pointers and
// strings, then per trace its descriptor block, strings and data block, and
// converts the samples of the five formats to REAL. The file is read into a
// fresh record that replaces the caller's only when the whole file was read.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "formats/sample_extremes.h"
#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/strings.h"


namespace {

using namespace tv::seg2;

constexpr int kMaxStringText = 4096;  // longest string text the reader takes
constexpr std::size_t kMessageWidth = 80;
constexpr int kLongStringShown = 20;  // bytes of an over-long string shown

constexpr std::string_view kOpen = "SEG2IN - ERROR OPENING SEG2 FILE";
constexpr std::string_view kReadFileBlock = "SEG2IN - ERROR READING SEG2 FILE DESCRIP BLOCK";
constexpr std::string_view kNotSeg2 = "SEG2IN - ERROR, INPUT FILE IS NOT IN SEG2 FORMAT";
constexpr std::string_view kSeek910 = "SEG2IN - ERROR 910 SETTING SEG2 FILE POINTER";
constexpr std::string_view kNoPointerSpace =
    "Cannot allocate space for File descriptor trace pointer block";
constexpr std::string_view kReadPointers = "SEG2IN - ERROR READING SEG2 TRACE POINTER BLOCK";
constexpr std::string_view kSeek930 = "SEG2IN - ERROR 930 SETTING SEG2 FILE POINTER";
constexpr std::string_view kReadFileString = "SEG2IN - ERROR READING SEG2 FILE BLOCK STRING";
constexpr std::string_view kParseFileBlock = "SEG2IN - ERROR PARSING FILE DESCRIPTOR BLOCK";
constexpr std::string_view kSeekTrace = "SEG2IN - ERROR SETTING TO BEGINNING OF TRACE BLOCK";
constexpr std::string_view kReadTraceBlock = "SEG2IN - ERROR READING SEG2 TRACE DESCRIP BLOCK";
constexpr std::string_view kNoTraceHeader = "SEG2IN - ERROR, TRACE HEADER BLOCK NOT FOUND";
constexpr std::string_view kUnsupported = "SEG2IN - ERROR, UNSUPPORTED TRACE FORMAT: ";
constexpr std::string_view kNoMemory = "CANNOT ALLOCATE ARRAYS IN SEG2IN";
constexpr std::string_view kReadTraceString = "SEG2IN - ERROR READING SEG2 TRACE HEADER";
constexpr std::string_view kParseTraceBlock = "SEG2IN - ERROR PARSING TRACE DESCRIPTOR BLOCK";
constexpr std::string_view kSeekData = "SEG2IN - ERROR SETTING TRACE DATA BLOCK POINTER";
constexpr std::string_view kReadData = "SEG2IN - ERROR READING SEG2 TRACE DATA";
constexpr std::string_view kShortTrace = "ERROR READING TRACES FROM SEG2 FILE, TRACE:";
constexpr std::string_view kSwapFormat3 = "BYTE SWAP ILLEGAL FOR FORMAT 3";
constexpr std::string_view kUnequal1 = "All traces in file must be of equal length";
constexpr std::string_view kUnequal2 = "TRACE: ";
constexpr std::string_view kUnequal3 = " has ";
constexpr std::string_view kUnequal4 = " Samples, not ";
constexpr std::string_view kLongFileString =
    "File Descriptor Block String longer than 4096 characters: ";
constexpr std::string_view kLongTraceString =
    "Trace Descriptor Block String longer than 4096 characters: ";
constexpr std::string_view kLastRead = "Last successful read: ";
constexpr std::string_view kTraceNumber = "    TRACE:";
constexpr std::string_view kTwoLines = "\r\n\r\n";
constexpr std::string_view kNonFinite = "SEG2IN - SAMPLES THAT ARE NOT FINITE NUMBERS SET TO 0: ";
constexpr std::string_view kCancelled = "INPUT TERMINATED BY USER";
constexpr std::string_view kDataSize1 = "SEG2IN - ERROR, TRACE DATA BLOCK SIZE (DESCRIPTOR BYTES 4-7) ";
constexpr std::string_view kDataSize2 = " BYTES, BUT ITS ";
constexpr std::string_view kDataSize3 = " SAMPLES OF FORMAT CODE ";
constexpr std::string_view kDataSize4 = " TAKE ";

std::string i5(long long v) {
    return IFmtWriteI(v, 5);
}

// Every character is plain ASCII from the blank to the tilde, which CHR_CHK
// leaves as it is (it blanks only characters outside its printable ranges,
// which include these). Eight bytes a step: a byte below 32 sets the high
// bit of its byte of (x - 32) & ~x, one above 126 that of (x & 0x7F) + 1 or
// of x; exact for every byte value.
bool plain_printable(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const auto outside = [&](std::size_t at) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + at, sizeof x);
        return ((x - 32 * kOnes) & ~x) | ((x & ~kHigh) + kOnes) | x;
    };
    if (text.size() < 8) {
        bool plain = true;
        for (const char c : text) plain = plain && static_cast<unsigned char>(c) - 32u <= 94u;
        return plain;
    }
    // The last eight characters, overlapping those before where the length
    // is not a multiple of eight.
    std::uint64_t found = outside(text.size() - 8);
    for (std::size_t k = 0; k + 8 <= text.size(); k += 8) found |= outside(k);
    return (found & kHigh) == 0;
}

// Zero bytes shown as blanks.
std::string shown(std::string_view bytes) {
    std::string s(bytes);
    std::replace(s.begin(), s.end(), '\0', ' ');
    return s;
}

// Data block bytes of ns samples of a format, and what must be read of them.
struct DataBytes {
    std::int64_t read;    // the bytes the reader reads
    std::int64_t needed;  // the bytes that hold the ns samples
};
DataBytes data_bytes(int format, std::int64_t ns, int bytes_code) {
    if (format != 3) return {ns * bytes_code, ns * bytes_code};
    // 2.5 bytes a sample rounded up to a multiple of 16, in REAL arithmetic;
    // never less than what the samples take.
    const float groups = std::floor((2.5f * static_cast<float>(ns) + 15.0f) / 16.0f);
    const std::int64_t padded = 16 * static_cast<std::int64_t>(groups);
    const std::int64_t needed = format3_bytes(ns);
    return {std::max(padded, needed), needed};
}

// Whether a trace descriptor's data block size agrees with its ns samples
// of the format: the bytes they take (of the 20-bit code whole groups of
// four, the last part group as far as it goes, or 2.5 bytes a sample
// rounded up to 16, as the reader reads them); of 16-bit samples also with
// the 2 bytes that bring an odd count to the next block's alignment.
bool data_size_agrees(std::uint32_t stated, int format, std::int64_t ns, const DataBytes& bytes) {
    const std::int64_t written = written_data_bytes(format, ns);
    const std::int64_t s = stated;
    return s == written || s == bytes.needed || s == bytes.read || (format == 1 && s == (written + 3) / 4 * 4);
}

// The n words of bytes_code bytes at b turned into the machine's byte order;
// false, after the warning, for the packed groups of format 3, which cannot
// be.
bool to_machine_order(std::uint8_t* b, int words, int bytes_code) {
    switch (bytes_code) {
        case 2:
            I2SWAP(b, words);
            return true;
        case 4:
            F4SWAP(b, words);
            return true;
        case 8:
            F8SWAP(b, words);
            return true;
        default:
            warning(kSwapFormat3);
            return false;
    }
}

// What the conversion of a trace found of its range: the extremes and
// whether every sample is finite, where it ranged them (32-bit floats copied
// into the column).
struct TraceRange {
    float lo = tv::kFarAway;
    float hi = -tv::kFarAway;
    bool finite = true;
    bool ranged = false;
};

// The ns samples of `format` at b into out, one plain loop per format so
// that each compiles to a straight copy; 32-bit floats read into the column
// itself stay where they are, others are copied and ranged in one pass.
// False for a format of no SEG-2 code.
bool convert_samples(float* out, const std::uint8_t* b, int format, int ns, TraceRange& range) {
    const auto convert = [&]<class T>(T) {
        for (int k = 0; k < ns; ++k) {
            T v;
            std::memcpy(&v, b + static_cast<std::size_t>(k) * sizeof(T), sizeof v);
            out[k] = static_cast<float>(v);
        }
    };
    switch (format) {
        case 1:
            convert(std::int16_t{});
            return true;
        case 2:
            convert(std::int32_t{});
            return true;
        case 4:
            if (reinterpret_cast<const std::uint8_t*>(out) != b) {
                range.finite = tv::copy_extremes_if_finite(out, b, ns, range.lo, range.hi);
                range.ranged = true;
            }
            return true;
        case 5:
            for (int k = 0; k < ns; ++k) {
                double v;
                std::memcpy(&v, b + static_cast<std::size_t>(k) * sizeof v, sizeof v);
                // Beyond the largest float the value is infinite, as IEEE rounding
                // gives (and then set to 0 with the other non-finite samples).
                constexpr double kLimit = 3.4028235677973366e38;  // FLT_MAX + half its last unit
                constexpr float kInf = std::numeric_limits<float>::infinity();
                out[k] = std::fabs(v) >= kLimit ? (v > 0 ? kInf : -kInf) : static_cast<float>(v);
            }
            return true;
        case 3:
            for (int k0 = 0; k0 < ns; k0 += 4) {
                const std::uint8_t* g = b + 10 * static_cast<std::size_t>(k0 / 4);
                for (int j = 0; j < 4 && k0 + j < ns; ++j) out[k0 + j] = packed20_sample(g, j);
            }
            return true;
        default:
            return false;
    }
}

// TRACEMAX(i) and the record's AMPMIN and AMPMAX from the trace's ns samples
// in out, ranged by the conversion or here, and *replaced, when given, the
// count of those that were not finite numbers, now 0.
void range_trace(SHOTREC& sr, int i, float* out, int ns, TraceRange r, int* replaced) {
    if (!r.ranged) r.finite = tv::extremes_if_finite(out, ns, r.lo, r.hi);
    int bad = 0;
    // A sample that is not a finite number, or an extreme that is a zero
    // (whose sign the order of the samples gives): the one pass in its own
    // order, which gives every record the same bits.
    if (!r.finite || r.lo == 0.0f || r.hi == 0.0f) {
        r.lo = tv::kFarAway;
        r.hi = -tv::kFarAway;
        bad = tv::finite_extremes(out, ns, r.lo, r.hi);
    }
    if (replaced) *replaced = bad;
    // A trace without samples has a peak of 0 and leaves the record's extremes.
    sr.TRACEMAX[static_cast<std::size_t>(i - 1)] = ns > 0 ? std::max(std::fabs(r.lo), r.hi) : 0.0f;
    if (r.lo < sr.AMPMIN) sr.AMPMIN = r.lo;
    if (r.hi > sr.AMPMAX) sr.AMPMAX = r.hi;
}

// Decodes ns samples of trace i from `buffer` into TRACES(1..ns, i), blanks
// the rest of the column to 0, sets samples that are not finite numbers
// (NaN, infinite; the 64-bit format beyond the float range) to 0 and counts
// them in *replaced when given, sets TRACEMAX(i) to the larger magnitude of
// the trace's extremes and widens the record's AMPMIN and AMPMAX. A
// big-endian buffer is reversed in place first; format 3 cannot be (warning
// "BYTE SWAP ILLEGAL FOR FORMAT 3", status -1). A buffer too short for ns
// samples, a trace outside the record or ns beyond NSAMP: status -1 with
// nothing converted.
void DECODETRACE(SHOTREC& sr, std::span<std::uint8_t> buffer, int i, int format, int ns, int bytes_code,
                 bool big_endian, int& status, int* replaced = nullptr) {
    status = -1;
    if (replaced) *replaced = 0;
    if (i < 1 || i > sr.TRACES.cols() || ns < 0 || ns > sr.TRACES.rows() ||
        static_cast<int>(sr.TRACEMAX.size()) < i || tv::seg2_bytes_code(format) != bytes_code)
        return;
    if (static_cast<std::int64_t>(buffer.size()) < data_bytes(format, ns, bytes_code).needed) return;
    std::uint8_t* b = buffer.data();
    if (big_endian && !to_machine_order(b, ns, bytes_code)) return;
    float* out = sr.TRACES.column(i);
    TraceRange range;
    if (!convert_samples(out, b, format, ns, range)) return;
    std::fill(out + ns, out + sr.TRACES.rows(), 0.0f);
    range_trace(sr, i, out, ns, range, replaced);
    status = 0;
}

// Reads the data block of trace i (ns samples of `format`, bytes_code 2, 4,
// 10 or 8) from the file's current position into `buffer`, sized here for
// the trace (32-bit floats in the machine's byte order straight into their
// column), and decodes it with DECODETRACE. status 0, or -1 after the
// warning "ERROR READING TRACES FROM SEG2 FILE, TRACE:" (short read) or that
// of DECODETRACE.
void READSEG2TRACE(int handle, SHOTREC& sr, std::vector<std::uint8_t>& buffer, int i, int format, int ns,
                   int bytes_code, bool big_endian, int& status, int* replaced = nullptr) {
    status = -1;
    const DataBytes bytes = data_bytes(format, ns, bytes_code);
    if (bytes.read > std::numeric_limits<int>::max()) {
        warning(std::string(kShortTrace) + i5(i));
        return;
    }
    const int n = static_cast<int>(bytes.read);
    const bool direct = format == 4 && !big_endian && i >= 1 && i <= sr.TRACES.cols() && ns >= 0 &&
                        ns <= sr.TRACES.rows();
    std::uint8_t* into = direct ? reinterpret_cast<std::uint8_t*>(sr.TRACES.column(i)) : nullptr;
    if (!direct) {
        try {
            if (buffer.size() < static_cast<std::size_t>(n)) buffer.resize(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            message(kNoMemory);
            return;
        }
        into = buffer.data();
    }
    const int shortfall = n > 0 ? JREDFIL(handle, into, n) : 0;
    const std::int64_t delivered = shortfall > n ? 0 : n - shortfall;
    if (delivered < bytes.needed) {
        warning(std::string(kShortTrace) + i5(i));
        return;
    }
    // Padding the file does not hold reads as zero.
    std::fill(into + delivered, into + n, std::uint8_t{0});
    DECODETRACE(sr, std::span<std::uint8_t>(into, static_cast<std::size_t>(n)), i, format, ns, bytes_code,
                big_endian, status, replaced);
}

// One trace's block as its descriptor gives it, and where it lies in the
// file.
struct TraceBlock {
    std::uint32_t pointer = 0;  // where it begins
    std::int64_t span_end = 0;  // where the next block begins, or the file ends after the last
    bool last = false;          // no block of the file follows it
    std::uint8_t descriptor[kBlockBytes] = {};
    int format = 0;
    int bytes_code = 0;
    std::uint32_t block = 0;  // the descriptor block's size X, strings included
    std::int32_t ns = 0;
    DataBytes bytes{};
    bool fits = false;      // its samples lie inside the file and can be read in one go
    bool overlaps = false;  // they reach past the next block's start
    std::int64_t data_at() const { return static_cast<std::int64_t>(pointer) + block; }
};

// The most bytes between two blocks that a record keeps.
constexpr std::int64_t kMostGapBytes = 65536;

class Reader {
  public:
    Reader(std::string name, SHOTREC& work)
        : name_(std::move(name)), sr_(work), kept_(std::make_shared<tv::Seg2Original>()) {}
    ~Reader() {
        if (handle_ >= 0) ICLSFIL(handle_);
    }
    int read(bool header_only);

  private:
    // A failure message: the text padded to 80 characters, the trace number.
    int fail(std::string_view text) {
        std::string m(text);
        if (m.size() < kMessageWidth) m.resize(kMessageWidth, ' ');
        m.append(kTraceNumber).append(i5(trace_));
        message(m);
        return -1;
    }
    // The file's position for the next read; false when it cannot be set.
    bool set_position(std::int64_t at) {
        if (ISETFIL(handle_, at) != 0) return false;
        position_ = at;
        return true;
    }
    // The next n bytes from the position on: out of the bytes held in memory
    // where they lie inside them, else from the file.
    bool read_bytes(void* buffer, std::int64_t n) {
        if (n == 0) return true;
        if (n < 0 || n > std::numeric_limits<int>::max()) return false;
        if (const std::uint8_t* held = held_bytes(position_, n)) {
            std::memcpy(buffer, held, static_cast<std::size_t>(n));
            position_ += n;
            return true;
        }
        if (ISETFIL(handle_, position_) != 0) return false;
        const bool read = JREDFIL(handle_, static_cast<std::uint8_t*>(buffer), static_cast<int>(n)) == 0;
        position_ += n;
        return read;
    }
    // Bytes [at, at + n) of the file where the memory holds them all, else
    // null: the reader's own memory, which a decode may turn into the
    // machine's byte order where it lies.
    std::uint8_t* held_bytes(std::int64_t at, std::int64_t n) {
        if (n < 0) return nullptr;
        if (at >= held_at_ && at - held_at_ + n <= static_cast<std::int64_t>(held_size_))
            return held_.get() + (at - held_at_);
        if (at >= spared_at_ && at - spared_at_ + n <= spared_size_) return spared_ + (at - spared_at_);
        return spared_bytes(at, n);
    }
    std::uint8_t* spared_bytes(std::int64_t at, std::int64_t n);
    void hold(std::int64_t from, std::int64_t to);
    void plan_runs(int ns, std::int64_t data, std::int64_t tail);
    void add_part(std::int64_t from, std::int64_t to, int trace, std::size_t& spare);
    void read_run(int r);
    // Whether the samples of trace i, in a block of `block` bytes with
    // `data` bytes of samples, are in its column already.
    bool in_column(int i, std::uint32_t block, std::int64_t data) const {
        if (runs_.empty() || data != run_data_ || block != run_block_[static_cast<std::size_t>(i - 1)]) return false;
        const int r = run_of_[static_cast<std::size_t>(i - 1)];
        return r >= 0 && runs_[static_cast<std::size_t>(r)].state == Run::kRead;
    }
    int read_file_block();
    int long_string(bool trace_strings, int n_text, const tv::Seg2Original::Strings& kept);
    template <class Parse>
    int read_strings(bool trace_strings, std::int64_t start, std::int64_t block_end,
                     tv::Seg2Original::Strings& kept, Parse parse);
    void read_gap(std::int64_t from, std::int64_t to, tv::Seg2Original::Gap& gap);
    int read_trace(int i);
    int read_descriptor(int i, TraceBlock& tb);
    int size_record(const TraceBlock& tb);
    tv::Seg2Original::Trace* kept_trace(std::size_t t);
    int read_trace_strings(int i, const TraceBlock& tb, tv::Seg2Original::Trace& kept);
    int read_samples(int i, const TraceBlock& tb, tv::Seg2Original::Trace& kept);
    int read_floats_in_place(int i, const TraceBlock& tb, int& replaced);
    int read_tail(tv::Seg2Original::Trace& kept, std::int64_t end, std::int64_t to);
    void keep_record_as_read();

    std::string name_;
    SHOTREC& sr_;
    int handle_ = -1;
    std::int64_t size_ = 0;
    bool big_endian_ = false;
    SEG2TERMS terms_;  // the file's terminators
    int ntrace_ = 0;
    int trace_ = 0;  // the trace being read, for the messages
    std::vector<std::uint32_t> pointers_;
    std::vector<std::uint32_t> positions_;  // the traces' positions, ascending
    long long replaced_ = 0;  // samples that were not finite numbers, set to 0
    std::int64_t list_closing_ = 0;  // where the offset that ended the last list stands
    std::string text_;  // the string being read
    std::vector<std::uint8_t> buffer_;
    std::int64_t position_ = 0;  // where the next read starts
    // The bytes of the file from held_at_ that the reader holds in memory:
    // those of the block being read, up to the next block, taken in one read.
    std::unique_ptr<std::uint8_t[]> held_;
    std::size_t held_room_ = 0;
    std::int64_t held_at_ = 0;
    std::size_t held_size_ = 0;
    bool receiver_location_ = false;
    std::shared_ptr<tv::Seg2Original> kept_;  // what the file said, for the writer
    // The runs of the file read in one go each, the samples of their traces
    // straight into the columns and the bytes around them into spare_
    // (plan_runs): each a stretch of the file of traces one after another.
    struct Run {
        enum State { kUnread, kRead, kFailed };
        std::int64_t from = 0, to = 0;                 // bytes [from, to) of the file
        std::size_t first = 0, end = 0;                // its parts, in parts_
        State state = kUnread;
    };
    // A part of a run: bytes [at, at + bytes) of the file into the column of
    // trace `trace` (from 1), or, trace 0, into spare_ from `offset`.
    struct Part {
        std::int64_t at = 0;
        std::size_t bytes = 0;
        int trace = 0;
        std::size_t offset = 0;
        int run = 0;
    };
    std::vector<Run> runs_;
    std::vector<Part> parts_;
    std::vector<Part> spare_parts_;     // the parts into spare_, in file order
    std::vector<int> run_of_;                // each trace's run, -1 for none
    std::vector<std::uint32_t> run_block_;   // each trace's descriptor block, as planned
    std::int64_t run_data_ = 0;              // the bytes of samples of each trace of a run
    std::unique_ptr<std::uint8_t[]> spare_;
    // The part of spare_ last looked in, read: bytes [spared_at_, spared_at_
    // + spared_size_) of the file at spared_.
    std::int64_t spared_at_ = 0;
    std::int64_t spared_size_ = 0;
    std::uint8_t* spared_ = nullptr;
};

// The most bytes after a trace's samples that a read of them into their
// column takes along merely to be long enough to go straight into it.
constexpr std::int64_t kMostSpilled = 8192;
// The most bytes of a block the reader takes into memory in one read.
constexpr std::int64_t kMostHeldBytes = std::int64_t{16} << 20;
// The reads of the kit's files that go straight into the caller's memory
// (a shorter one goes through their read-ahead buffer and is copied again).
constexpr std::int64_t kDirectRead = 64 * 1024;

// Takes the bytes from `from` to `to` (a block and what follows it up to
// the next block) into memory, so that the block's descriptor, strings and
// samples are read out of one read of the file: at least kDirectRead bytes
// as far as the file goes, so that the blocks of a short record come in
// one read and the bytes of no block are copied twice. Nothing is read
// when the memory holds them already; a block larger than kMostHeldBytes,
// or one that cannot be read whole, is read piece by piece from the file as
// before.
void Reader::hold(std::int64_t from, std::int64_t to) {
    // Only what the file holds is taken: the next block's pointer of a
    // damaged file may lie far beyond its end, and must not size the memory.
    to = std::min(to, size_);
    if (to > from && held_bytes(from, to - from)) return;
    held_size_ = 0;
    if (to <= from || to - from > kMostHeldBytes) return;
    const std::int64_t end = std::max(to, std::min(size_, from + kDirectRead));
    const std::size_t n = static_cast<std::size_t>(end - from);
    // Never less than kDirectRead asked for, so that the read goes straight
    // into the memory: where the file ends before, it delivers up to its end.
    const std::size_t asked = std::max(n, static_cast<std::size_t>(kDirectRead));
    if (held_room_ < asked) {
        held_.reset();
        held_room_ = 0;
        held_.reset(new (std::nothrow) std::uint8_t[asked]);  // filled by the read alone
        if (!held_) return;
        held_room_ = asked;
    }
    if (ISETFIL(handle_, from) != 0) return;
    const int shortfall = JREDFIL(handle_, held_.get(), static_cast<int>(asked));
    if (shortfall < 0 || static_cast<std::size_t>(shortfall) > asked - n) return;
    held_at_ = from;
    held_size_ = n;
}

// The most bytes a run takes: about what a core's cache holds, so that its
// samples are ranged while they are there (in runs of 4 MiB a file of
// traces of 256 KB read 1.2 times slower), and a long record shows its
// progress and can be cancelled.
constexpr std::int64_t kMostRunBytes = std::int64_t{512} << 10;

// The fewest bytes of samples a trace of a run has: the plan takes some 250
// bytes a trace, a few percent of such a trace's (the short traces of a
// record come in one read of 64 KiB anyway).
constexpr std::int64_t kLeastRunData = 4096;

// Bytes [at, at + n) where a run read has put them into spare_, else null;
// the part they lie in is then looked in first (held_bytes): a trace's
// strings are read one after another out of one part.
std::uint8_t* Reader::spared_bytes(std::int64_t at, std::int64_t n) {
    auto it = std::upper_bound(spare_parts_.begin(), spare_parts_.end(), at,
                               [](std::int64_t a, const Part& p) { return a < p.at; });
    if (it == spare_parts_.begin()) return nullptr;
    const Part& part = *(it - 1);
    if (at + n > part.at + static_cast<std::int64_t>(part.bytes) ||
        runs_[static_cast<std::size_t>(part.run)].state != Run::kRead)
        return nullptr;
    spared_at_ = part.at;
    spared_size_ = static_cast<std::int64_t>(part.bytes);
    spared_ = spare_.get() + part.offset;
    return spared_ + (at - part.at);
}

// Bytes [from, to) of the file as the next part of the last run: into the
// column of trace `trace`, or, trace 0, into spare_, whose bytes so far
// `spare` counts.
void Reader::add_part(std::int64_t from, std::int64_t to, int trace, std::size_t& spare) {
    if (to <= from) return;
    // The bytes after a trace's samples and the next trace's block: one part.
    if (trace == 0 && parts_.size() > runs_.back().first && parts_.back().trace == 0) {
        const std::size_t more = static_cast<std::size_t>(to - from);
        parts_.back().bytes += more;
        spare_parts_.back().bytes += more;
        spare += more;
        return;
    }
    Part part;
    part.at = from;
    part.bytes = static_cast<std::size_t>(to - from);
    part.trace = trace;
    part.run = static_cast<int>(runs_.size() - 1);
    if (trace == 0) {
        part.offset = spare;
        spare += part.bytes;
        spare_parts_.push_back(part);
    }
    parts_.push_back(part);
}

// Plans the reads of the traces' 32-bit floats in the machine's byte order
// (of ns samples, data bytes each, as trace 1 has them, whose descriptor
// block takes `block` bytes and is followed by `tail` bytes after its
// samples): the traces in the order of the file go in runs of traces one
// after another, each run read in one go (read_run), the samples straight
// into their columns and the rest into spare_, from which the traces'
// descriptors, strings and tails are read. A trace's descriptor block is
// taken to be what is left of its stretch of the file (up to the next
// trace, or the end of the file after the last) beside its samples and a
// tail as long as trace 1's; a trace whose block says otherwise when it is
// read is read as before, and its column overwritten then. Only traces
// whose samples take at least as many bytes as the rest go into a run, so
// that spare_ never holds more than the record, only traces of at least
// kLeastRunData bytes of samples, and only what lies inside the file.
void Reader::plan_runs(int ns, std::int64_t data, std::int64_t tail) {
    if (ns <= 0 || data < kLeastRunData || tail < 0 || sr_.TRACES.rows() < ns || sr_.TRACES.cols() < ntrace_) return;
    std::vector<std::pair<std::uint32_t, int>> order;
    try {
        order.reserve(static_cast<std::size_t>(ntrace_));
        for (int i = 1; i <= ntrace_; ++i)
            order.emplace_back(
                get32(reinterpret_cast<const std::uint8_t*>(&pointers_[static_cast<std::size_t>(i - 1)]), big_endian_),
                i);
        std::sort(order.begin(), order.end());
        run_of_.assign(static_cast<std::size_t>(ntrace_), -1);
        run_block_.assign(static_cast<std::size_t>(ntrace_), 0);
        std::size_t spare = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::int64_t at = order[k].first;
            const std::int64_t end = std::min<std::int64_t>(k + 1 < order.size() ? order[k + 1].first : size_, size_);
            const std::int64_t block = end - at - data - tail;
            if (block < kBlockBytes || block > 65535 || block + tail > data) continue;
            // A new run where the trace does not follow the last, or would
            // make the last longer than kMostRunBytes.
            if (runs_.empty() || runs_.back().to != at || runs_.back().to - runs_.back().from + (end - at) > kMostRunBytes) {
                Run run;
                run.from = run.to = at;
                run.first = run.end = parts_.size();
                runs_.push_back(run);
            }
            const int r = static_cast<int>(runs_.size() - 1);
            add_part(at, at + block, 0, spare);
            add_part(at + block, at + block + data, order[k].second, spare);
            add_part(at + block + data, end, 0, spare);
            runs_.back().to = end;
            runs_.back().end = parts_.size();
            run_of_[static_cast<std::size_t>(order[k].second - 1)] = r;
            run_block_[static_cast<std::size_t>(order[k].second - 1)] = static_cast<std::uint32_t>(block);
        }
        spare_.reset(new std::uint8_t[std::max<std::size_t>(spare, 1)]);  // filled by the reads alone
    } catch (const std::bad_alloc&) {
        runs_.clear();
        parts_.clear();
        spare_parts_.clear();
        return;
    }
    run_data_ = data;
}

// Reads run r: the part of it the memory holds already copied from there,
// the rest in one read of the file. A run the file does not deliver in full
// is failed, and its traces are read as before.
void Reader::read_run(int r) {
    Run& run = runs_[static_cast<std::size_t>(r)];
    if (run.state != Run::kUnread) return;
    run.state = Run::kFailed;
    // The part of the run held in memory: a start of it.
    std::int64_t from = run.from;
    if (run.from >= held_at_ && run.from < held_at_ + static_cast<std::int64_t>(held_size_))
        from = std::min(run.to, held_at_ + static_cast<std::int64_t>(held_size_));
    std::vector<FilePiece> pieces;
    try {
        pieces.reserve(run.end - run.first);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (std::size_t k = run.first; k < run.end; ++k) {
        const Part& part = parts_[k];
        auto* into = part.trace > 0 ? reinterpret_cast<std::uint8_t*>(sr_.TRACES.column(part.trace))
                                    : spare_.get() + part.offset;
        std::size_t skip = 0;
        if (part.at < from) {
            skip = static_cast<std::size_t>(std::min<std::int64_t>(from - part.at, static_cast<std::int64_t>(part.bytes)));
            std::memcpy(into, held_.get() + (part.at - held_at_), skip);
        }
        if (skip < part.bytes) pieces.push_back({into + skip, part.bytes - skip});
    }
    if (from < run.to) {
        std::int64_t count = -1;
        if (ISETFIL(handle_, from) != 0) return;
        IFileReadPieces(handle_, pieces.data(), pieces.size(), count);
        if (count != run.to - from) return;
    }
    run.state = Run::kRead;
}

int Reader::read_file_block() {
    handle_ = IOPNRLY(name_);
    if (handle_ < 0) return fail(kOpen);
    size_ = IOsFileSize(name_);
    // The descriptor block, the pointers and what follows them out of one
    // read, so that no read of the file goes through its read-ahead.
    hold(0, kBlockBytes);
    std::uint8_t b[kBlockBytes];
    if (!read_bytes(b, kBlockBytes)) return fail(kReadFileBlock);
    if (!((b[0] == 0x55 && b[1] == 0x3A) || (b[0] == 0x3A && b[1] == 0x55))) return fail(kNotSeg2);
    big_endian_ = b[0] == 0x3A;
    kept_->big_endian = big_endian_;
    std::copy(b, b + kBlockBytes, kept_->descriptor.begin());
    terms_ = terminators_of(b);
    SEG2TERM = terms_;

    const int m = get16(b + FileDescriptor::kPointerBytes, big_endian_);
    ntrace_ = static_cast<std::int16_t>(get16(b + FileDescriptor::kTraceCount, big_endian_));
    // A file of no traces, or of more traces than pointers, is no SEG-2 file
    // that can be read.
    if (ntrace_ <= 0) return fail(kNotSeg2);
    if (ntrace_ > m / 4) return fail(kReadPointers);
    if (!set_position(kBlockBytes)) return fail(kSeek910);
    try {
        pointers_.assign(static_cast<std::size_t>((m + 3) / 4), 0);
    } catch (const std::bad_alloc&) {
        warning(kNoPointerSpace);
        return -1;
    }
    if (!read_bytes(pointers_.data(), m)) return fail(kReadPointers);
    try {
        positions_.resize(static_cast<std::size_t>(ntrace_));
        kept_->pointer_bytes = m;
        const auto* raw = reinterpret_cast<const char*>(pointers_.data());
        kept_->pointer_rest.assign(raw + 4 * ntrace_, raw + m);
    } catch (const std::bad_alloc&) {
        warning(kNoPointerSpace);
        return -1;
    }
    for (int i = 0; i < ntrace_; ++i) {
        positions_[static_cast<std::size_t>(i)] = get32(
            reinterpret_cast<const std::uint8_t*>(&pointers_[static_cast<std::size_t>(i)]), big_endian_);
    }
    std::sort(positions_.begin(), positions_.end());
    // Each trace has a block of its own: pointers that repeat would read one
    // block as many traces (16,383 copies of one trace from a file of 125 KB).
    if (std::adjacent_find(positions_.begin(), positions_.end()) != positions_.end())
        return fail(kReadPointers);
    hold(kBlockBytes + m, positions_.front());
    if (!set_position(kBlockBytes + m)) return fail(kSeek930);
    return 0;
}

// Room for a list of strings in the `bytes` of a block up to its end, so
// that the list grows without copies: the bytes, and an entry per 16 of
// them.
void reserve_strings(tv::Seg2Original::Strings& kept, std::int64_t bytes) {
    if (bytes <= 0) return;
    const std::size_t room = static_cast<std::size_t>(std::min<std::int64_t>(bytes, 65536));
    kept.bytes.reserve(room);
    kept.entries.reserve(room / 16 + 1);
}

// The failure of a string of n_text bytes, longer than the reader takes:
// its length, its first bytes and the last string of its list read before
// it, then the list's parse message.
int Reader::long_string(bool trace_strings, int n_text, const tv::Seg2Original::Strings& kept) {
    std::uint8_t head[kLongStringShown];
    if (!read_bytes(head, kLongStringShown)) return fail(trace_strings ? kReadTraceString : kReadFileString);
    std::string m(trace_strings ? kLongTraceString : kLongFileString);
    m.append(IFmtWriteI(n_text, 10)).append(kTwoLines);
    m.append(shown(std::string_view(reinterpret_cast<const char*>(head), kLongStringShown)));
    m.append(kTwoLines).append(kLastRead).append("\"");
    // The last string read successfully in this list, without its
    // terminator.
    std::string_view last = kept.entries.empty() ? std::string_view() : kept.entry(kept.entries.back());
    last = last.substr(0, last.size() - std::min<std::size_t>(last.size(), terms_.NSTRTERM));
    m.append(shown(tv::seg2::trimmed(last))).append("\"");
    message(m);
    return fail(trace_strings ? kParseTraceBlock : kParseFileBlock);
}

// Reads one list of descriptor strings from `start`, the current position,
// keeps each entry as it stands and hands each text, its terminator cut off
// and its unprintable characters blanked, to parse(text, n, row), which
// gives the row it was read into and returns false on a fatal value. The
// file is left after the offset that ends the list, and `kept` holds the
// list's end at closing.bytes (its two bytes). block_end: where the block
// of the list ends, by its header (room is made for the strings up to it).
template <class Parse>
int Reader::read_strings(bool trace_strings, std::int64_t start, std::int64_t block_end,
                         tv::Seg2Original::Strings& kept, Parse parse) {
    const unsigned list_end = trace_strings ? 4 : 2;
    const std::string_view read_error = trace_strings ? kReadTraceString : kReadFileString;
    std::string& text = text_;
    std::int64_t at = start;
    reserve_strings(kept, block_end - start);
    for (;;) {
        std::uint8_t lb[2];
        if (!read_bytes(lb, 2)) return fail(read_error);
        const unsigned length = get16(lb, big_endian_);
        if (length <= list_end) {
            kept.closing.bytes.assign(reinterpret_cast<const char*>(lb), 2);
            list_closing_ = at;
            // The room taken for the list goes back: the entries are fewer
            // than one per 16 bytes, and the bytes are kept without their
            // offsets.
            kept.entries.shrink_to_fit();
            kept.bytes.shrink_to_fit();
            return 0;
        }
        const int n_text = static_cast<int>(length) - 2;
        if (n_text > kMaxStringText) return long_string(trace_strings, n_text, kept);
        // The entry's bytes where they lie in memory, else read into text.
        std::string_view raw;
        if (const std::uint8_t* held = held_bytes(position_, n_text)) {
            raw = std::string_view(reinterpret_cast<const char*>(held), static_cast<std::size_t>(n_text));
            position_ += n_text;
        } else {
            text.resize(static_cast<std::size_t>(n_text));
            if (!read_bytes(text.data(), n_text)) return fail(read_error);
            raw = text;
        }
        tv::Seg2Original::Entry entry;
        entry.at = static_cast<std::uint32_t>(kept.bytes.size());
        entry.size = static_cast<std::uint16_t>(n_text);
        kept.bytes.append(raw);
        const int n = n_text - terms_.NSTRTERM;
        if (n > 2) {
            // Parsed as it stands when CHR_CHK would blank nothing, else a
            // copy with its unprintable characters blanked.
            std::string_view checked = raw;
            if (!plain_printable(raw.substr(0, static_cast<std::size_t>(n)))) {
                if (raw.data() != text.data()) text.assign(raw);
                CHR_CHK(text, n);
                checked = text;
            }
            int row = -1;
            if (!parse(checked, n, row)) return fail(kParseTraceBlock);
            entry.row = static_cast<std::int16_t>(row);
        }
        kept.entries.push_back(entry);
        at += length;
    }
}

// The bytes from `from`, where the offset that ends a list stands (its two
// bytes already read and in gap.bytes), to `to`, where the next block
// begins; the file is positioned after the offset. Not kept when the next
// block begins inside the offset or too far behind it.
void Reader::read_gap(std::int64_t from, std::int64_t to, tv::Seg2Original::Gap& gap) {
    if (to < from + 2 || to - from > kMostGapBytes || gap.bytes.size() != 2) {
        gap.bytes.clear();
        return;
    }
    const std::size_t more = static_cast<std::size_t>(to - from - 2);
    gap.bytes.resize(2 + more);
    if (!read_bytes(gap.bytes.data() + 2, static_cast<std::int64_t>(more))) {
        gap.bytes.clear();
        return;
    }
    gap.end_mod4 = static_cast<int>(to % 4);
}

// The message of a data block size that disagrees with its samples.
std::string data_size_message(std::uint32_t stated, const TraceBlock& tb) {
    return std::string(kDataSize1) + std::to_string(stated) + std::string(kDataSize2) + std::to_string(tb.ns) +
           std::string(kDataSize3) + std::to_string(tb.format) + std::string(kDataSize4) +
           std::to_string(written_data_bytes(tb.format, tb.ns));
}

// Trace i's descriptor block, read and checked: its identifier and format
// code, a block that holds its own fixed part, a sample count that is not
// negative and a data block size that agrees with it; then whether its
// samples fit the file and end before the next block.
int Reader::read_descriptor(int i, TraceBlock& tb) {
    using D = TraceDescriptor;
    tb.pointer = get32(reinterpret_cast<const std::uint8_t*>(&pointers_[static_cast<std::size_t>(i - 1)]),
                       big_endian_);
    const auto next = std::upper_bound(positions_.begin(), positions_.end(), tb.pointer);
    tb.last = next == positions_.end();
    tb.span_end = tb.last ? size_ : static_cast<std::int64_t>(*next);
    // The whole block, up to the next, in one read, unless the read of the
    // samples before, or the trace's run, brought its descriptor block.
    if (!runs_.empty() && run_of_[static_cast<std::size_t>(i - 1)] >= 0) read_run(run_of_[static_cast<std::size_t>(i - 1)]);
    if (!held_bytes(tb.pointer, kBlockBytes)) hold(tb.pointer, tb.span_end);
    if (!set_position(tb.pointer)) return fail(kSeekTrace);
    const std::uint8_t* b = tb.descriptor;
    if (!read_bytes(tb.descriptor, kBlockBytes)) return fail(kReadTraceBlock);
    if (get16(b + D::kId, big_endian_) != kTraceId) return fail(kNoTraceHeader);
    tb.format = b[D::kFormat];
    tb.bytes_code = tv::seg2_bytes_code(tb.format);
    if (tb.bytes_code == 0) return fail(std::string(kUnsupported) + i5(tb.format));
    tb.block = get16(b + D::kBlockSize, big_endian_);
    tb.ns = static_cast<std::int32_t>(get32(b + D::kSampleCount, big_endian_));
    // The block must hold its own fixed part, and the samples must lie inside
    // the file, before anything is sized from them.
    if (tb.block < static_cast<std::uint32_t>(kBlockBytes) || tb.ns < 0) return fail(kReadTraceBlock);
    tb.bytes = data_bytes(tb.format, tb.ns, tb.bytes_code);
    // The data block's size must be what the samples take in the trace's
    // format: a size that says otherwise (4 bytes a sample under the 20-bit
    // code) means the format code or the count is not the file's.
    if (const std::uint32_t stated = get32(b + D::kDataSize, big_endian_);
        !data_size_agrees(stated, tb.format, tb.ns, tb.bytes))
        return fail(data_size_message(stated, tb));
    if (!held_bytes(tb.pointer, tb.block)) hold(tb.pointer, tb.span_end);
    const std::int64_t samples_end = tb.data_at() + tb.bytes.needed;
    tb.fits = samples_end <= size_ && tb.bytes.read <= std::numeric_limits<int>::max();
    // The descriptor block and the samples it announces end where the next
    // trace of the file begins at the latest: a block size that says more
    // would put the data inside other bytes.
    tb.overlaps = !tb.last && samples_end > tb.span_end;
    return 0;
}

// The record sized from the first trace, once everything it is sized from
// is checked: the samples lie in the file, the block ends before the next
// trace, and the record stays in proportion to the file. A file of 32-bit
// floats in the machine's byte order gets its runs planned, and the first
// trace's run is read.
int Reader::size_record(const TraceBlock& tb) {
    if (!tb.fits) return fail(kReadData);
    if (tb.overlaps) return fail(kReadTraceBlock);
    if (!tv::shotrec_fits_file(tb.ns, ntrace_, size_)) {
        message(kNoMemory);
        return -1;
    }
    sr_.NSAMP = tb.ns;
    int status = 0;
    DEALLOCSR(sr_, status);
    // DECODETRACE writes every sample of each trace's column (0 past its
    // samples), and a read that fails drops the record: no fill first.
    tv::allocate_shotrec_for_overwrite(sr_, status);
    if (status != 0) {
        message(kNoMemory);
        return -1;
    }
    if (tb.format == 4 && !big_endian_) {
        plan_runs(tb.ns, tb.bytes.read, tb.span_end - (tb.data_at() + tb.bytes.read));
        if (!runs_.empty() && run_of_[0] >= 0) read_run(run_of_[0]);
    }
    return 0;
}

// The kept copy of trace t, which grows with the traces read, so that a
// pointer block that announces more traces than the file holds sizes no
// memory; null when there is no memory for it.
tv::Seg2Original::Trace* Reader::kept_trace(std::size_t t) {
    try {
        if (kept_->traces.size() <= t) kept_->traces.resize(t + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return &kept_->traces[t];
}

// Trace i's strings into the record and its kept copy, the bytes after them
// up to the samples, and its pick from a FIRST_BREAK string.
int Reader::read_trace_strings(int i, const TraceBlock& tb, tv::Seg2Original::Trace& kept) {
    const std::size_t t = static_cast<std::size_t>(i - 1);
    sr_.IRCVSTATION[t] = i;
    float first_break = tv::kTableEnd;
    const int status = read_strings(true, static_cast<std::int64_t>(tb.pointer) + kBlockBytes, tb.data_at(),
                                    kept.strings, [&](std::string_view text, int n, int& row) {
                                        int st = 0;
                                        row = tv::seg2::parse_trace_string(sr_, text, i, n, first_break,
                                                                           receiver_location_, st);
                                        return st == 0;
                                    });
    if (status != 0) return status;
    read_gap(list_closing_, tb.data_at(), kept.strings.closing);
    if (!isMissingGE(first_break) && sr_.DT > 0.0f) {
        int pick = 0;
        if (nint((1000.0f * first_break - sr_.DELAY) / sr_.DT, pick)) {
            sr_.IBPICK[t] = pick;
            sr_.LPICKS = true;
        }
    }
    return 0;
}

// Trace i's samples into its column, decoded where they lie when they are
// in memory (read there with the trace's run, or with its block), else read
// first: 32-bit floats in the machine's byte order straight into the
// column, others into the buffer. Then the bytes after them.
int Reader::read_samples(int i, const TraceBlock& tb, tv::Seg2Original::Trace& kept) {
    const std::int64_t data_at = tb.data_at();
    if (!set_position(data_at)) return fail(kSeekData);
    const std::int64_t samples_end = data_at + written_data_bytes(tb.format, tb.ns);
    const auto read = static_cast<std::size_t>(tb.bytes.read);
    int st = 0;
    int replaced = 0;
    if (tb.format == 4 && in_column(i, tb.block, tb.bytes.read)) {
        auto* column = reinterpret_cast<std::uint8_t*>(sr_.TRACES.column(i));
        DECODETRACE(sr_, std::span<std::uint8_t>(column, read), i, 4, tb.ns, 4, false, st, &replaced);
        if (st != 0) return fail(kReadData);
        replaced_ += replaced;
        return read_tail(kept, samples_end, tb.span_end);
    }
    std::uint8_t* held = held_bytes(data_at, tb.bytes.read);
    // (Not where runs are read: a read past the column would overwrite the
    // samples of a run in the columns after it.)
    if (!held && tb.format == 4 && !big_endian_ && tb.ns > 0 && runs_.empty()) {
        const int direct = read_floats_in_place(i, tb, replaced);
        if (direct < 0) return direct;
        if (direct > 0) {
            replaced_ += replaced;
            return read_tail(kept, samples_end, tb.span_end);
        }
    }
    if (!held) {
        // The samples and what follows them up to the next block in one read.
        hold(data_at, tb.span_end);
        held = held_bytes(data_at, tb.bytes.read);
        if (!held && !set_position(data_at)) return fail(kSeekData);
    }
    if (held)
        DECODETRACE(sr_, std::span<std::uint8_t>(held, read), i, tb.format, tb.ns, tb.bytes_code, big_endian_, st,
                    &replaced);
    else
        READSEG2TRACE(handle_, sr_, buffer_, i, tb.format, tb.ns, tb.bytes_code, big_endian_, st, &replaced);
    if (st != 0) return fail(kReadData);
    replaced_ += replaced;
    if (tb.format == 5) {
        // DECODETRACE has put the samples into the machine's byte order.
        kept.samples64.resize(static_cast<std::size_t>(tb.ns));
        std::memcpy(kept.samples64.data(), held ? held : buffer_.data(), static_cast<std::size_t>(tb.ns) * sizeof(double));
    }
    return read_tail(kept, samples_end, tb.span_end);
}

int Reader::read_trace(int i) {
    TraceBlock tb;
    if (const int st = read_descriptor(i, tb); st != 0) return st;
    if (i == 1) {
        if (const int st = size_record(tb); st != 0) return st;
    } else if (tb.ns != sr_.NSAMP) {
        std::string m(kUnequal1);
        m.append(kTwoLines).append(kUnequal2).append(i5(i));
        m.append(kUnequal3).append(i5(tb.ns)).append(kUnequal4).append(i5(sr_.NSAMP));
        message(m);
        if (tb.ns > sr_.NSAMP) return -1;
    }
    // A data block the file does not hold in full: one message, the reader's.
    if (!tb.fits) return fail(kReadData);
    if (tb.overlaps) return fail(kReadTraceBlock);
    tv::Seg2Original::Trace* kept = kept_trace(static_cast<std::size_t>(i - 1));
    if (kept == nullptr) {
        message(kNoMemory);
        return -1;
    }
    std::copy(tb.descriptor, tb.descriptor + kBlockBytes, kept->descriptor.begin());
    if (const int st = read_trace_strings(i, tb, *kept); st != 0) return st;
    return read_samples(i, tb, *kept);
}

// The bytes after a trace's samples, from `end`, up to the next block at
// `to`, or to the end of the file after the last one.
int Reader::read_tail(tv::Seg2Original::Trace& kept, std::int64_t end, std::int64_t to) {
    if (end <= to && to - end <= kMostGapBytes) {
        const std::size_t n = static_cast<std::size_t>(to - end);
        kept.tail.bytes.resize(n);
        if (n == 0 || (set_position(end) && read_bytes(kept.tail.bytes.data(), static_cast<std::int64_t>(n))))
            kept.tail.end_mod4 = static_cast<int>(to % 4);
        else
            kept.tail.bytes.clear();
    }
    return 0;
}

// Reads the ns 32-bit floats (in the machine's byte order) of trace i from
// its data block straight into the trace's column, and with them, in the
// same read, the bytes after them up to the next block and the first
// tb.block bytes of that block (the size of this trace's descriptor block,
// which the next one nearly always has; after the last trace, the bytes up
// to the end of the file): they land in the columns after it, which
// are yet to be read and are overwritten by their own samples, and are
// taken from there into held memory, so that the next trace's descriptor
// and strings come out of memory and its samples go the same way (a read
// a little short of the kit's direct read takes up to kMostSpilled bytes
// more). The columns keep nothing of it: DECODETRACE writes every row of
// each. 1 when the trace was read so, 0 when the read would be too short to
// go straight into the column (the kit's read-ahead would copy it) or not
// fit the columns, a failure status after its message when the file gave
// too few bytes.
int Reader::read_floats_in_place(int i, const TraceBlock& tb, int& replaced) {
    const int ns = tb.ns;
    const std::int64_t data_at = tb.data_at();
    const std::int64_t data_bytes = tb.bytes.read;
    const std::int64_t samples_end = data_at + data_bytes;
    std::int64_t read_end = samples_end;
    if (tb.span_end >= samples_end && tb.span_end - samples_end <= kMostGapBytes)
        read_end = std::min<std::int64_t>(size_, tb.span_end + (tb.last ? 0 : static_cast<std::int64_t>(tb.block)));
    // A trace just short of the kit's direct read (16000 samples: 64000
    // bytes) takes a little more of the next trace's samples with it.
    if (read_end - data_at < kDirectRead && kDirectRead - data_bytes <= kMostSpilled)
        read_end = std::max(read_end, std::min(size_, data_at + kDirectRead));
    float* column = sr_.TRACES.column(i);
    const std::int64_t room = static_cast<std::int64_t>(sizeof(float)) *
                              (static_cast<std::int64_t>(sr_.TRACES.rows()) * sr_.TRACES.cols() -
                               static_cast<std::int64_t>(i - 1) * sr_.TRACES.rows());
    if (read_end - data_at > room) read_end = samples_end;
    const std::int64_t asked = read_end - data_at;
    if (asked < kDirectRead || asked > std::numeric_limits<int>::max()) return 0;
    auto* into = reinterpret_cast<std::uint8_t*>(column);
    if (!set_position(data_at) || ISETFIL(handle_, data_at) != 0) return fail(kSeekData);
    const int shortfall = JREDFIL(handle_, into, static_cast<int>(asked));
    const std::int64_t delivered = shortfall < 0 || shortfall > asked ? 0 : asked - shortfall;
    if (delivered < data_bytes) {
        warning(std::string(kShortTrace) + i5(i));
        return fail(kReadData);
    }
    // What came after the samples, before DECODETRACE writes the column's rows past them.
    const std::size_t after = static_cast<std::size_t>(delivered - data_bytes);
    held_size_ = 0;
    if (held_room_ < after) {
        held_.reset();
        held_room_ = 0;
        held_.reset(new (std::nothrow) std::uint8_t[after]);
        if (held_) held_room_ = after;
    }
    if (held_room_ >= after && after > 0) {
        std::memcpy(held_.get(), into + data_bytes, after);
        held_at_ = samples_end;
        held_size_ = after;
    }
    int st = 0;
    DECODETRACE(sr_, std::span<std::uint8_t>(into, static_cast<std::size_t>(data_bytes)), i, 4, ns, 4, false, st,
                &replaced);
    if (st != 0) return fail(kReadData);
    return 1;
}

// The record's values as read, for the writer to tell what an edit changed,
// and each trace's place in the file.
void Reader::keep_record_as_read() {
    for (int j = 1; j <= ntrace_; ++j) sr_.SEG2TRACE[static_cast<std::size_t>(j - 1)] = j;
    kept_->as_read = tv::seg2::record_as_read(sr_);
}

int Reader::read(bool header_only) {
    sr_.AMPMIN = tv::kFarAway;
    sr_.AMPMAX = -tv::kFarAway;
    if (int st = read_file_block(); st != 0) return st;

    sr_.UPHOLE = 0.0f;
    sr_.SHOTDEPTH = 0.0f;
    sr_.IFSLEN.fill(0);
    for (std::string& s : sr_.FSTEXT) s.clear();
    sr_.FSNOTE.clear();
    sr_.UNITS = "m";
    sr_.IFSLEN[11] = 1;
    const std::int64_t strings_at = kBlockBytes + kept_->pointer_bytes;
    if (int st = read_strings(false, strings_at, static_cast<std::int64_t>(positions_.front()), kept_->strings,
                              [&](std::string_view text, int n, int& row) {
                                  row = tv::seg2::parse_file_string(text, n, sr_);
                                  return true;
                              });
        st != 0)
        return st;
    read_gap(list_closing_, static_cast<std::int64_t>(positions_.front()), kept_->strings.closing);

    sr_.NTRACE = ntrace_;
    tv::TraceFileProgress progress(!header_only && ntrace_ > 100, name_);
    for (int i = 1; i <= ntrace_; ++i) {
        trace_ = i;
        progress.set(i, ntrace_);
        if (tv::trace_file_cancel_poll(0)) {
            message(kCancelled);
            return 1;
        }
        if (int st = read_trace(i); st != 0) return st;
    }

    if (!receiver_location_) {
        for (int j = 1; j <= ntrace_; ++j)
            sr_.GEOLOC[static_cast<std::size_t>(j - 1)] = static_cast<float>(j);
        sr_.GEOSPACE = 1.0f;
    }
    if (sr_.GEOSPACE <= 0.0f && ntrace_ > 1) {
        float lo = tv::kFarAway, hi = -tv::kFarAway;
        FINDNX(sr_.GEOLOC.data(), ntrace_, lo, hi);
        sr_.GEOSPACE = (hi - lo) / static_cast<float>(ntrace_ - 1);
    }
    try {
        keep_record_as_read();
    } catch (const std::bad_alloc&) {
        message(kNoMemory);
        return -1;
    }
    if (!sr_.LPICKS) {
        tv::seg2::CompanionNote note = tv::seg2::read_companion_picks(sr_, name_);
        kept_->companion_not_read = std::move(note.not_read);
        kept_->companion_untaken = std::move(note.untaken);
    }
    sr_.SEG2FILE = std::move(kept_);
    if (replaced_ > 0) warning(std::string(kNonFinite) + std::to_string(replaced_));
    return 0;
}

}  // namespace

int SEG2IN(SHOTREC& sr, std::string_view name, bool header_only) {
    tv::trace_file_cancel_poll(1);
    SHOTREC work = tv::shotrec_header_copy(sr);
    int status;
    {
        const std::string path = tv::seg2::trimmed(name);
        const tv::TraceFileBeingRead named(path);
        Reader reader(path, work);
        status = reader.read(header_only);
    }
    if (status == 0) sr = std::move(work);
    return status;
}
