// The SEG-2 writer: one shot record as a SEG-2 file, samples as 32-bit
// floats, 32-bit or 16-bit integers, or each trace in the format of the file
// it was read from, in either byte order, optionally shifted to remove the
// delay. A record read from a SEG-2 file is written with what that file said
// (tv::Seg2Original): its string entries as they stood but for those whose
// values the record now holds otherwise, its terminators, reserved bytes,
// pointer block size and the bytes between its blocks. The file is written
// beside its target and renamed over it only when complete.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "formats/trace_file_ui.h"
#include "library/arrays.h"
#include "library/binary_file.h"

namespace {

using namespace tv::seg2;
using Original = tv::Seg2Original;

constexpr int kMaxTraces = 16383;  // so that M = 4 N fits its 16-bit field
constexpr int kOwnRevision = 1;  // the revision the writer's own files declare
constexpr float kScale32 = 2000000.0f;  // the record's peak in integer traces
constexpr float kScale16 = 32000.0f;
constexpr float kScale20 = 32000.0f * 32768.0f;  // 32,000 at the largest exponent

constexpr std::string_view kTooManyTraces =
    "SEG2OUT - CANNOT WRITE MORE THAN 16383 TRACES: THE TRACE COUNT EXCEEDS THE 16-BIT LIMIT";
constexpr std::string_view kNoTraces = "SEG2OUT - THE RECORD HOLDS NO TRACES TO WRITE";
constexpr std::string_view kReadOnly = "File is Read-Only. Please change file attributes";
constexpr std::string_view kCancelled = "OUTPUT TERMINATED BY USER";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kOpen1 = "SEG2OUT - ERROR OPENING SEG2 OUTPUT FILE: ";
constexpr std::string_view kOpen2 = " Be sure existing file is not read-only";
constexpr std::string_view kNoStringBuffer = "CANNOT ALLOCATE CREC IN SEG2OUT";
constexpr std::string_view kNoWorkArray = "Cannot allocate array for trace storage in SEG2OUT";
constexpr std::string_view kWriteString = "SEG2OUT - ERROR WRITING SEG2 STRING DESCRIPTOR";
constexpr std::string_view kWriteBlock = "SEG2OUT - ERROR WRITING SEG2 TRACE DATA BLOCK";
constexpr std::string_view kSeek = "SEG2OUT - ERROR SETTING SEG2 FILE POINTER";

// One string entry appended to out: offset, text(1..n) (blanks past its end),
// the string terminator of `terms`.
void append_entry(std::vector<std::uint8_t>& out, std::string_view text, int n, bool big_endian,
                  const SEG2TERMS& terms) {
    const int terminator = terms.NSTRTERM;
    const std::size_t at = out.size();
    out.resize(at + 2 + static_cast<std::size_t>(n + terminator), std::uint8_t{' '});
    put16(out.data() + at, static_cast<std::uint32_t>(n + terminator + 2), big_endian);
    std::memcpy(out.data() + at + 2, text.data(), std::min<std::size_t>(text.size(), n));
    for (int k = 0; k < terminator; ++k)
        out[at + 2 + static_cast<std::size_t>(n + k)] =
            static_cast<std::uint8_t>(k < 2 ? terms.STRTERM[static_cast<std::size_t>(k)] : 0);
}

// A kept entry as it stood: its offset and bytes.
void append_kept(std::vector<std::uint8_t>& out, std::string_view bytes, bool big_endian) {
    const std::size_t at = out.size();
    out.resize(at + 2 + bytes.size());
    put16(out.data() + at, static_cast<std::uint32_t>(bytes.size() + 2), big_endian);
    std::memcpy(out.data() + at + 2, bytes.data(), bytes.size());
}

// Zeros up to the next multiple of 4 of the file position `base` + out.size().
void pad_to_4(std::vector<std::uint8_t>& out, std::int64_t base) {
    const std::int64_t end = base + static_cast<std::int64_t>(out.size());
    out.resize(out.size() + static_cast<std::size_t>((4 - end % 4) % 4), 0);
}

// Real to integer with halves away from zero, saturating at the limits of T;
// NaN gives 0.
template <class T>
T saturated(float v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(static_cast<double>(v));
    if (r <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// Whether a sample is written exactly in a format code.
bool holds_exactly(int code, float v) {
    switch (code) {
        case 1: return static_cast<float>(saturated<std::int16_t>(v)) == v;
        case 2:
            return std::fabs(v) < 2147483648.0f && static_cast<float>(saturated<std::int32_t>(v)) == v;
        case 3: {
            unsigned e = 0;
            std::uint16_t w = 0;
            packed20_encode(v, e, w);
            std::uint8_t group[10] = {static_cast<std::uint8_t>(e), 0,
                                      static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)};
            return packed20_sample(group, 0) == v;
        }
        default: return true;
    }
}

// Moves the n samples by k places (the vacated places 0); a shift of the
// whole length or more leaves only zeros.
template <class T, class Shift>
void shift(T* a, int n, long long k, Shift library_shift) {
    if (k == 0 || n < 1) return;
    if (k >= n || k <= -n) {
        std::fill(a, a + n, T{0});
        return;
    }
    library_shift(a, n, static_cast<int>(k));
}

// The busy pointer for a write's lifetime.
struct Busy {
    Busy() { tv::trace_file_busy_pointer(true); }
    ~Busy() { tv::trace_file_busy_pointer(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

class Writer {
  public:
    Writer(const SHOTREC& sr, std::string name, const tv::Seg2WriteOptions& o)
        : sr_(sr),
          name_(std::move(name)),
          be_(o.big_endian),
          format_(o.format),
          progress_flag_(o.progress),
          remove_delay_(o.remove_delay && sr.DT > 0.0f),
          ns_(std::max(sr.NSAMP, 0)),
          kept_(sr.SEG2FILE.get()) {}
    int write();

  private:
    int fail(std::string_view text) {
        tv::trace_file_message(text);
        return -1;
    }
    bool put(tv::SafeFile& file, std::span<const std::uint8_t> bytes) {
        if (bytes.empty()) return true;
        if (JRITFIL(file.handle(), bytes.data(), static_cast<int>(bytes.size())) != 0) return false;
        position_ += static_cast<std::int64_t>(bytes.size());
        return true;
    }
    // A string entry of the text with the writer's string terminator.
    void append_text(std::vector<std::uint8_t>& out, std::string_view text) const {
        append_entry(out, text, static_cast<int>(text.size()), be_, terms_);
    }
    std::string_view refusal() const;
    void choose_shift();
    void take_terminators();
    int open_failure(const tv::SafeFile& file);
    std::string_view make_room();
    int write_file_blocks(tv::SafeFile& file);
    int write_trace(tv::SafeFile& file, std::size_t t);
    int write_pointers(tv::SafeFile& file);
    const Original::Trace* kept_trace(std::size_t t) const;
    int code_of(std::size_t t) const;
    void choose_scales();
    float scale_of(int code) const;
    float descaling_factor(std::size_t t) const;
    void samples(std::size_t t, int code, std::vector<std::uint8_t>& out);
    void append_strings(std::vector<std::uint8_t>& out, const Original::Strings* kept,
                        const std::vector<std::string>& was, const std::vector<std::string>& now);
    void append_closing(std::vector<std::uint8_t>& out, std::int64_t base, const Original::Gap* gap,
                        int list_end);
    void file_block(std::vector<std::uint8_t>& out, int m) const;
    void trace_descriptor(const Original::Trace* k, int code);
    void trace_strings_of(std::size_t t, std::vector<std::uint8_t>& out);
    void append_tail(const Original::Trace* k, std::int64_t start, bool last);

    const SHOTREC& sr_;
    std::string name_;
    bool be_;
    int format_;  // SEG2OUT's code
    bool progress_flag_;
    bool remove_delay_;
    int ns_;                   // samples a trace
    const Original* kept_;     // what the record's file said; null for none
    SEG2TERMS terms_;          // the terminators written
    bool kept_entries_ = false;  // the kept entries go out as they stood (same terminator)
    bool exact_ = false;         // every sample holds exactly in its trace's format
    long long shift_ = 0;
    float scale_[6] = {};  // by format code: sample written = sample x scale
    std::int64_t position_ = 0;
    std::vector<std::uint8_t> block_;     // the part of the file being built
    std::vector<std::uint8_t> pointers_;  // the pointer block, filled as the traces go out
    std::vector<float> f_;
    std::vector<double> f8_;
    std::vector<std::int32_t> i32_;
    std::vector<std::int16_t> i16_;
    std::vector<std::string> was_, now_;
    SHOTREC one_;  // one trace of the record as read
};

const Original::Trace* Writer::kept_trace(std::size_t t) const {
    if (kept_ == nullptr || t >= sr_.SEG2TRACE.size()) return nullptr;
    const int k = sr_.SEG2TRACE[t];
    if (k < 1 || k > static_cast<int>(kept_->traces.size()) ||
        k > kept_->as_read.NTRACE)
        return nullptr;
    return &kept_->traces[static_cast<std::size_t>(k - 1)];
}

// The SEG-2 format code of trace t as written.
int Writer::code_of(std::size_t t) const {
    switch (format_) {
        case 1: return 4;
        case 2: return 2;
        case tv::kSeg2FileFormats: {
            const Original::Trace* k = kept_trace(t);
            const int code = k ? k->descriptor[TraceDescriptor::kFormat] : 4;
            // No reader takes 20-bit samples most significant byte first.
            if (code == 3 && be_) return 4;
            return tv::seg2_bytes_code(code) > 0 ? code : 4;
        }
        default: return 1;
    }
}

// Integer and 20-bit traces share one scale for the record, which brings
// its largest peak to the format's peak: the traces keep their amplitudes
// relative to each other, as a refraction record's amplitudes with offset
// are, and each trace's descaling factor turns the integers back into the
// record's amplitudes. Traces written in the format of their own file whose
// every sample holds exactly are written as they are.
void Writer::choose_scales() {
    const int ntrace = std::min(std::max(sr_.NTRACE, 0), static_cast<int>(sr_.TRACEMAX.size()));
    if (format_ == tv::kSeg2FileFormats) {
        exact_ = true;
        for (int j = 1; j <= ntrace && exact_; ++j) {
            const int code = code_of(static_cast<std::size_t>(j - 1));
            if (code == 4 || code == 5) continue;
            const float* column = sr_.TRACES.column(j);
            for (int k = 0; k < ns_ && exact_; ++k) exact_ = holds_exactly(code, column[k]);
        }
        if (exact_) {
            std::fill(std::begin(scale_), std::end(scale_), 1.0f);
            return;
        }
    }
    float peak = 0.0f;
    for (int t = 0; t < ntrace; ++t)
        if (std::isfinite(sr_.TRACEMAX[static_cast<std::size_t>(t)]) && sr_.TRACEMAX[static_cast<std::size_t>(t)] > peak)
            peak = sr_.TRACEMAX[static_cast<std::size_t>(t)];
    if (!(peak > 0.0f)) return;
    scale_[1] = kScale16 / peak;
    scale_[2] = kScale32 / peak;
    scale_[3] = kScale20 / peak;
}

float Writer::scale_of(int code) const {
    return code == 4 || code == 5 ? 1.0f : scale_[code];
}

// The descaling factor written for trace t (0: none): the stored factor for
// floats and for samples written as they are; for scaled integers the factor
// that multiplies a sample written back to the amplitude the stored factor
// gives (the sample itself without one).
float Writer::descaling_factor(std::size_t t) const {
    const float stored = t < sr_.DESCALE.size() ? sr_.DESCALE[t] : 0.0f;
    const int code = code_of(t);
    const float scale = scale_of(code);
    if (code == 4 || code == 5 || exact_ || !(scale > 0.0f)) return stored;
    const double amplitude = stored > 0.0f ? static_cast<double>(stored) : 1.0;
    return static_cast<float>(amplitude / static_cast<double>(scale));
}

// One trace's samples in the output form T into dst: floats as they are,
// integers multiplied by scale (zeros without a scale), shifted by k and
// byte-reversed on the work array.
template <class T, class Shift>
void encode(std::vector<T>& work, const float* column, int ns, float scale, long long k, bool be,
            Shift library_shift, std::uint8_t* dst) {
    if constexpr (std::is_floating_point_v<T>) {
        std::copy(column, column + ns, work.begin());
    } else {
        for (int j = 0; j < ns; ++j)
            work[static_cast<std::size_t>(j)] = scale > 0.0f ? saturated<T>(column[j] * scale) : T{0};
    }
    shift(work.data(), ns, k, library_shift);
    if (be) tv::swap_words(work.data(), ns, sizeof(T));
    std::memcpy(dst, work.data(), static_cast<std::size_t>(ns) * sizeof(T));
}

void Writer::samples(std::size_t t, int code, std::vector<std::uint8_t>& out) {
    const int ns = ns_;
    if (ns == 0) return;
    const float* column = sr_.TRACES.column(static_cast<int>(t + 1));
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(written_data_bytes(code, ns)), 0);
    std::uint8_t* dst = out.data() + at;
    const float scale = scale_of(code);
    switch (code) {
        case 4:
            encode(f_, column, ns, 1.0f, shift_, be_, SHIFTF, dst);
            break;
        case 5: {
            // Shifted as floats; the file's own value where the record still
            // holds the value read from it.
            std::copy(column, column + ns, f_.begin());
            shift(f_.data(), ns, shift_, SHIFTF);
            const Original::Trace* k = shift_ == 0 ? kept_trace(t) : nullptr;
            const std::size_t kept = k ? std::min(k->samples64.size(), static_cast<std::size_t>(ns)) : 0;
            for (std::size_t j = 0; j < static_cast<std::size_t>(ns); ++j) {
                const float v = f_[j];
                const double own = j < kept ? k->samples64[j] : 0.0;
                f8_[j] = j < kept && static_cast<float>(own) == v && std::signbit(own) == std::signbit(v)
                             ? own
                             : static_cast<double>(v);
            }
            if (be_) tv::swap_words(f8_.data(), ns, sizeof(double));
            std::memcpy(dst, f8_.data(), static_cast<std::size_t>(ns) * sizeof(double));
            break;
        }
        case 2:
            encode(i32_, column, ns, scale, shift_, be_, SHIFTI, dst);
            break;
        case 3: {
            std::copy(column, column + ns, f_.begin());
            shift(f_.data(), ns, shift_, SHIFTF);
            for (int k = 0; k < ns; ++k) {
                unsigned e = 0;
                std::uint16_t w = 0;
                packed20_encode(scale > 0.0f ? f_[static_cast<std::size_t>(k)] * scale : 0.0f, e, w);
                std::uint8_t* g = dst + 10 * static_cast<std::size_t>(k / 4);
                const int j = k % 4;
                g[j / 2] = static_cast<std::uint8_t>(g[j / 2] | e << (4 * (j % 2)));
                g[2 + 2 * j] = static_cast<std::uint8_t>(w);
                g[3 + 2 * j] = static_cast<std::uint8_t>(w >> 8);
            }
            break;
        }
        default:
            encode(i16_, column, ns, scale, shift_, be_, SHIFTI2, dst);
            break;
    }
}

// The strings of one list: without a kept list those of the record in the
// writer's order. With one, each kept entry as it stood unless the record
// now gives its row (`now`) otherwise than the file did (`was`): then the
// row's string in its place (nothing when the record now has none, and
// nothing for a later entry of the same row); a changed row the file did not
// have comes before a last NOTE.
void Writer::append_strings(std::vector<std::uint8_t>& out, const Original::Strings* kept,
                            const std::vector<std::string>& was, const std::vector<std::string>& now) {
    if (kept == nullptr) {
        for (const std::string& s : now)
            if (!s.empty()) append_text(out, s);
        return;
    }
    const std::size_t rows = now.size();
    std::vector<bool> placed(rows, false);
    const std::size_t n = kept->entries.size();
    // Where the strings the file did not have go: before a last NOTE.
    std::size_t added_at = n;
    if (n > 0 && kept->entry(kept->entries.back()).starts_with("NOTE")) added_at = n - 1;
    auto append_added = [&] {
        for (std::size_t r = 0; r < rows; ++r)
            if (!placed[r] && !now[r].empty() && now[r] != was[r]) append_text(out, now[r]);
    };
    const std::size_t file_terminator = kept_->descriptor[FileDescriptor::kStringTermSize];
    for (std::size_t e = 0; e < n; ++e) {
        if (e == added_at) append_added();
        const Original::Entry& entry = kept->entries[e];
        const std::string_view bytes = kept->entry(entry);
        const int row = entry.row;
        const bool known = row >= 0 && static_cast<std::size_t>(row) < rows;
        if (!known || was[static_cast<std::size_t>(row)] == now[static_cast<std::size_t>(row)]) {
            if (known) placed[static_cast<std::size_t>(row)] = true;
            if (kept_entries_)
                append_kept(out, bytes, be_);
            else
                append_text(out, bytes.substr(0, bytes.size() - std::min(bytes.size(), file_terminator)));
            continue;
        }
        const std::size_t r = static_cast<std::size_t>(row);
        if (placed[r]) continue;
        placed[r] = true;
        if (!now[r].empty()) append_text(out, now[r]);
    }
    if (added_at == n) append_added();
}

// The offset that ends a list and the bytes after it, to where the next
// block begins: the file's own where they still end as they ended in the
// file (modulo 4), else a 16-bit zero and zeros to a multiple of 4. `base`
// is the file position of out[0].
void Writer::append_closing(std::vector<std::uint8_t>& out, std::int64_t base, const Original::Gap* gap,
                            int list_end) {
    if (gap != nullptr && gap->end_mod4 >= 0 && gap->bytes.size() >= 2) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(gap->bytes.data());
        const bool zero = b[0] == 0 && b[1] == 0;
        const bool ends = get16(b, kept_->big_endian) <= static_cast<unsigned>(list_end);
        const std::int64_t end = base + static_cast<std::int64_t>(out.size() + gap->bytes.size());
        if (ends && (zero || be_ == kept_->big_endian) && end % 4 == gap->end_mod4) {
            out.insert(out.end(), b, b + gap->bytes.size());
            return;
        }
    }
    out.resize(out.size() + 2, 0);
    pad_to_4(out, base);
}

// The file descriptor block: the kept file's revision, terminators and
// reserved bytes, or the writer's own.
void Writer::file_block(std::vector<std::uint8_t>& out, int m) const {
    using F = FileDescriptor;
    out.assign(static_cast<std::size_t>(kBlockBytes), 0);
    put16(out.data() + F::kId, kFileId, be_);
    put16(out.data() + F::kRevision,
          kept_ ? get16(kept_->descriptor.data() + F::kRevision, kept_->big_endian) : kOwnRevision, be_);
    put16(out.data() + F::kPointerBytes, static_cast<std::uint32_t>(m), be_);
    put16(out.data() + F::kTraceCount, static_cast<std::uint32_t>(sr_.NTRACE), be_);
    put_terminators(out.data(), terms_);
    if (kept_) std::copy(kept_->descriptor.begin() + F::kReserved, kept_->descriptor.end(), out.begin() + F::kReserved);
}

void Writer::trace_strings_of(std::size_t t, std::vector<std::uint8_t>& out) {
    const Original::Trace* k = kept_trace(t);
    trace_string_rows(sr_, t, remove_delay_, descaling_factor(t), now_);
    if (k == nullptr) {
        append_strings(out, nullptr, now_, now_);
        return;
    }
    const std::size_t file_t = static_cast<std::size_t>(sr_.SEG2TRACE[t] - 1);
    trace_as_read(kept_->as_read, file_t, one_);
    trace_string_rows(one_, 0, false, one_.DESCALE.front(), was_, file_t);
    append_strings(out, &k->strings, was_, now_);
}

// The record's refusal: the message of a record the writer cannot write,
// else "".
std::string_view Writer::refusal() const {
    const int ntrace = sr_.NTRACE;
    if (ntrace > kMaxTraces) return kTooManyTraces;
    const std::size_t nt = static_cast<std::size_t>(std::max(ntrace, 0));
    if (ntrace < 1 || !sr_.LARRAYS || sr_.TRACES.rows() < ns_ || sr_.TRACES.cols() < ntrace ||
        sr_.GEOLOC.size() < nt || sr_.IBPICK.size() < nt || sr_.LDEADTR.size() < nt)
        return kNoTraces;
    return {};
}

// The shift that removes the delay, the same for every trace.
void Writer::choose_shift() {
    if (!remove_delay_) return;
    const float k = sr_.DELAY / sr_.DT;
    shift_ = std::isfinite(k) && std::fabs(k) < static_cast<float>(ns_) ? std::lround(k)
             : k > 0                                                    ? ns_
                                                                        : -static_cast<long long>(ns_);
}

// The terminators: the kept file's when it declared a string terminator of
// 1 or 2 bytes (its entries then go out as they stood), else string
// terminator 11 hex and lines CR LF.
void Writer::take_terminators() {
    terms_ = SEG2TERMS{};
    if (kept_ == nullptr) return;
    const int size = kept_->descriptor[FileDescriptor::kStringTermSize];
    if (size != 1 && size != 2) return;
    terms_ = terminators_of(kept_->descriptor.data());
    kept_entries_ = true;
}

// The message of a target that cannot be created, with the file's name on a
// line of its own after it.
int Writer::open_failure(const tv::SafeFile& file) {
    if (file.failure() == tv::CreateFailure::ReadOnly)
        return fail(std::string(kReadOnly) + std::string(kLineBreak) + name_);
    return fail(tv::with_create_failure_reason(std::string(kOpen1) + name_, kOpen2, file.failure(), name_));
}

// The work arrays of the format written, and the record of one trace as
// read: the message of the first that cannot be had, else "".
std::string_view Writer::make_room() {
    try {
        block_.reserve(4096);
        const std::size_t nsz = static_cast<std::size_t>(ns_);
        f_.resize(nsz);
        if (format_ == tv::kSeg2FileFormats) {
            i32_.resize(nsz);
            i16_.resize(nsz);
            f8_.resize(nsz);
        } else if (format_ == 2) {
            i32_.resize(nsz);
        } else if (format_ != 1) {
            i16_.resize(nsz);
        }
        if (kept_ != nullptr) one_ = one_trace_as_read(kept_->as_read);
    } catch (const std::bad_alloc&) {
        return block_.capacity() == 0 ? kNoStringBuffer : kNoWorkArray;
    }
    return {};
}

// The file descriptor block, the pointer block (the kept file's size and
// bytes after its pointers; the pointers go in as the traces are written,
// write_pointers) and the file strings.
int Writer::write_file_blocks(tv::SafeFile& file) {
    int m = 4 * sr_.NTRACE;
    if (kept_ != nullptr && kept_->pointer_bytes >= m) m = kept_->pointer_bytes;
    file_block(block_, m);
    pointers_.assign(static_cast<std::size_t>(m), 0);
    if (kept_ != nullptr && m == kept_->pointer_bytes) {
        const std::size_t rest = kept_->pointer_rest.size();
        std::memcpy(pointers_.data() + (static_cast<std::size_t>(m) - rest), kept_->pointer_rest.data(), rest);
    }
    block_.insert(block_.end(), pointers_.begin(), pointers_.end());
    if (!put(file, block_)) return fail(kWriteBlock);
    block_.clear();
    file_string_rows(sr_, now_);
    if (kept_ != nullptr) file_string_rows(kept_->as_read, was_);
    append_strings(block_, kept_ ? &kept_->strings : nullptr, kept_ ? was_ : now_, now_);
    append_closing(block_, position_, kept_ ? &kept_->strings.closing : nullptr, 2);
    if (!put(file, block_)) return fail(kWriteString);
    return 0;
}

// The fixed part of a trace's descriptor block into block_: the kept
// trace's reserved bytes, and its data block size, padding included, where
// the trace still has its format and sample count and its tail is kept.
void Writer::trace_descriptor(const Original::Trace* k, int code) {
    using D = TraceDescriptor;
    block_.assign(static_cast<std::size_t>(kBlockBytes), 0);
    if (k != nullptr) std::copy(k->descriptor.begin() + D::kReserved, k->descriptor.end(), block_.begin() + D::kReserved);
    put16(block_.data() + D::kId, kTraceId, be_);
    std::uint32_t data_size = static_cast<std::uint32_t>(written_data_bytes(code, ns_));
    if (k != nullptr && k->descriptor[D::kFormat] == code &&
        get32(k->descriptor.data() + D::kSampleCount, kept_->big_endian) == static_cast<std::uint32_t>(ns_) &&
        k->tail.end_mod4 >= 0) {
        const std::uint32_t own = get32(k->descriptor.data() + D::kDataSize, kept_->big_endian);
        if (own >= data_size && own - data_size <= k->tail.bytes.size()) data_size = own;
    }
    put32(block_.data() + D::kDataSize, data_size, be_);
    put32(block_.data() + D::kSampleCount, static_cast<std::uint32_t>(ns_), be_);
    block_[D::kFormat] = static_cast<std::uint8_t>(code);
}

// After a trace's samples, the trace's block from the file position
// `start`: the file's own bytes where they still end as they did, else
// zeros to a multiple of 4 (none after the last trace).
void Writer::append_tail(const Original::Trace* k, std::int64_t start, bool last) {
    const Original::Gap* tail = k ? &k->tail : nullptr;
    const std::int64_t end = start + static_cast<std::int64_t>(block_.size());
    if (tail != nullptr && tail->end_mod4 >= 0 &&
        (end + static_cast<std::int64_t>(tail->bytes.size())) % 4 == tail->end_mod4)
        block_.insert(block_.end(), tail->bytes.begin(), tail->bytes.end());
    else if (!last)
        pad_to_4(block_, start);
}

// Trace t (0-based): its pointer, then its descriptor block, strings and
// samples.
int Writer::write_trace(tv::SafeFile& file, std::size_t t) {
    const Original::Trace* k = kept_trace(t);
    const int code = code_of(t);
    const std::int64_t start = position_;
    put32(pointers_.data() + 4 * t, static_cast<std::uint32_t>(start), be_);
    trace_descriptor(k, code);
    const std::size_t first_string = block_.size();
    trace_strings_of(t, block_);
    append_closing(block_, start, k ? &k->strings.closing : nullptr, 4);
    // A block size the 16-bit field holds: its own strings always do (each
    // entry is at most 65,535 bytes, and a block is rounded to 4).
    put16(block_.data() + TraceDescriptor::kBlockSize, static_cast<std::uint32_t>(block_.size()), be_);
    const std::size_t data = block_.size();
    try {
        samples(t, code, block_);
        append_tail(k, start, t + 1 == static_cast<std::size_t>(sr_.NTRACE));
    } catch (const std::bad_alloc&) {
        return fail(kNoWorkArray);
    }
    // The block in its three parts, so that a failed write names the part it
    // failed in: the descriptor, its strings, the samples.
    const std::span<const std::uint8_t> b(block_);
    if (!put(file, b.first(first_string))) return fail(kWriteBlock);
    if (!put(file, b.subspan(first_string, data - first_string))) return fail(kWriteString);
    if (!put(file, b.subspan(data))) return fail(kWriteBlock);
    return 0;
}

// The trace pointers, now that each trace's position is known, and the file
// put in the place of its target.
int Writer::write_pointers(tv::SafeFile& file) {
    if (ISETFIL(file.handle(), kBlockBytes) != 0) return fail(kSeek);
    if (JRITFIL(file.handle(), pointers_.data(), 4 * sr_.NTRACE) != 0) return fail(kWriteBlock);
    if (file.commit() != 0) return fail(std::string(kOpen1) + name_ + std::string(kOpen2));
    return 0;
}

int Writer::write() {
    if (const std::string_view refused = refusal(); !refused.empty()) return fail(refused);
    if (kept_ != nullptr && sr_.SEG2TRACE.size() < static_cast<std::size_t>(sr_.NTRACE)) kept_ = nullptr;
    choose_scales();
    choose_shift();
    take_terminators();
    tv::SafeFile file(name_);
    if (!file.is_open()) return open_failure(file);
    if (const std::string_view no_room = make_room(); !no_room.empty()) return fail(no_room);
    const Busy busy;
    if (const int st = write_file_blocks(file); st != 0) return st;
    const int ntrace = sr_.NTRACE;
    tv::TraceFileProgress progress(progress_flag_ || ntrace > 100, name_);
    for (int i = 1; i <= ntrace; ++i) {
        progress.set(i, ntrace);
        if (tv::trace_file_cancel_poll(0)) {
            tv::trace_file_message(kCancelled);
            return 1;
        }
        if (const int st = write_trace(file, static_cast<std::size_t>(i - 1)); st != 0) return st;
    }
    return write_pointers(file);
}

}  // namespace

int SEG2OUT(const SHOTREC& sr, std::string_view name, const tv::Seg2WriteOptions& options) {
    Writer writer(sr, tv::seg2::trimmed(name), options);
    return writer.write();
}

int ICWSEG2(int handle, std::string_view text, int n, bool big_endian) {
    n = std::max(n, 0);
    std::vector<std::uint8_t> entry;
    append_entry(entry, text, n, big_endian, SEG2TERM);
    const int sizes[3] = {2, n, SEG2TERM.NSTRTERM};
    std::size_t at = 0;
    for (int part : sizes) {
        if (part > 0) {
            const int shortfall = JRITFIL(handle, entry.data() + at, part);
            if (shortfall != 0) return shortfall;
        }
        at += static_cast<std::size_t>(part);
    }
    return 0;
}
