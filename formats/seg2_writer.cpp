// The SEG-2 writer: one shot record as a SEG-2 file, samples as 32-bit
// floats, 32-bit or 16-bit integers, in either byte order, optionally shifted
// to remove the delay. The file is written beside its target and renamed over
// it only when complete.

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

constexpr int kMaxTraces = 16383;  // so that M = 4 N fits its 16-bit field
constexpr int kRevision = 1;
constexpr float kScale32 = 2000000.0f;  // the record's peak in integer traces
constexpr float kScale16 = 32000.0f;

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
// string terminator.
void append_entry(std::vector<std::uint8_t>& out, std::string_view text, int n, bool big_endian) {
    const int terminator = SEG2TERM.NSTRTERM;
    const std::size_t at = out.size();
    out.resize(at + 2 + static_cast<std::size_t>(n + terminator), std::uint8_t{' '});
    put16(out.data() + at, static_cast<std::uint32_t>(n + terminator + 2), big_endian);
    std::memcpy(out.data() + at + 2, text.data(), std::min<std::size_t>(text.size(), n));
    for (int k = 0; k < terminator; ++k)
        out[at + 2 + static_cast<std::size_t>(n + k)] =
            static_cast<std::uint8_t>(k < 2 ? SEG2TERM.STRTERM[static_cast<std::size_t>(k)] : 0);
}

// The strings as entries appended to out, the list's closing zero after them.
void append_list(std::vector<std::uint8_t>& out, const std::vector<std::string>& strings,
                 bool big_endian) {
    for (const std::string& s : strings)
        append_entry(out, s, static_cast<int>(s.size()), big_endian);
    out.resize(out.size() + 2, 0);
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

class Writer {
  public:
    Writer(const SHOTREC& sr, std::string name, bool be, int format, bool progress, bool remove)
        : sr_(sr),
          name_(std::move(name)),
          be_(be),
          format_(format == 1 || format == 2 ? format : 3),
          progress_flag_(progress),
          remove_delay_(remove && sr.DT > 0.0f) {}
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
    int bytes_per_sample() const { return format_ == 3 ? 2 : 4; }
    int seg2_code() const { return format_ == 1 ? 4 : format_ == 2 ? 2 : 1; }
    void choose_scale();
    float descaling_factor(std::size_t t) const;
    void samples(std::size_t t, std::vector<std::uint8_t>& out);

    const SHOTREC& sr_;
    std::string name_;
    bool be_;
    int format_;  // 1 float, 2 int32, 3 int16
    bool progress_flag_;
    bool remove_delay_;
    long long shift_ = 0;
    float scale_ = 0.0f;  // integer formats: sample written = sample x scale_
    std::int64_t position_ = 0;
    std::vector<float> f_;
    std::vector<std::int32_t> i32_;
    std::vector<std::int16_t> i16_;
};

// One trace's samples in the output form T into dst: floats as they are,
// integers multiplied by scale (zeros without a scale), shifted by k and
// byte-reversed on the work array.
template <class T, class Shift>
void encode(std::vector<T>& work, const float* column, int ns, float scale, long long k, bool be,
            Shift library_shift, std::uint8_t* dst) {
    if constexpr (std::is_same_v<T, float>) {
        std::copy(column, column + ns, work.begin());
    } else {
        for (int j = 0; j < ns; ++j)
            work[static_cast<std::size_t>(j)] = scale > 0.0f ? saturated<T>(column[j] * scale) : T{0};
    }
    shift(work.data(), ns, k, library_shift);
    if (be) tv::swap_words(work.data(), ns, sizeof(T));
    std::memcpy(dst, work.data(), static_cast<std::size_t>(ns) * sizeof(T));
}

// Integer traces share one scale, which brings the record's largest peak to
// the format's peak: the traces keep their amplitudes relative to each other,
// as a refraction record's amplitudes with offset are, and each trace's
// descaling factor turns the integers back into the record's amplitudes.
void Writer::choose_scale() {
    if (format_ == 1) return;
    float peak = 0.0f;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(sr_.NTRACE, 0)), sr_.TRACEMAX.size());
    for (std::size_t t = 0; t < n; ++t)
        if (std::isfinite(sr_.TRACEMAX[t]) && sr_.TRACEMAX[t] > peak) peak = sr_.TRACEMAX[t];
    scale_ = peak > 0.0f ? (format_ == 2 ? kScale32 : kScale16) / peak : 0.0f;
}

// The descaling factor written for trace t (0: none): the stored factor for
// floats; for integers the factor that multiplies a sample written back to
// the amplitude the stored factor gives (the sample itself without one).
float Writer::descaling_factor(std::size_t t) const {
    const float stored = t < sr_.DESCALE.size() ? sr_.DESCALE[t] : 0.0f;
    if (format_ == 1 || !(scale_ > 0.0f)) return stored;
    const double amplitude = stored > 0.0f ? static_cast<double>(stored) : 1.0;
    return static_cast<float>(amplitude / static_cast<double>(scale_));
}

void Writer::samples(std::size_t t, std::vector<std::uint8_t>& out) {
    const int ns = std::max(sr_.NSAMP, 0);
    if (ns == 0) return;
    const float* column = sr_.TRACES.column(static_cast<int>(t + 1));
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(ns) * static_cast<std::size_t>(bytes_per_sample()));
    std::uint8_t* dst = out.data() + at;
    switch (format_) {
        case 1:
            encode(f_, column, ns, 1.0f, shift_, be_, SHIFTF, dst);
            break;
        case 2:
            encode(i32_, column, ns, scale_, shift_, be_, SHIFTI, dst);
            break;
        default:
            encode(i16_, column, ns, scale_, shift_, be_, SHIFTI2, dst);
            break;
    }
}

int Writer::write() {
    const int ntrace = sr_.NTRACE;
    if (ntrace > kMaxTraces) return fail(kTooManyTraces);
    const int ns = std::max(sr_.NSAMP, 0);
    const std::size_t nt = static_cast<std::size_t>(std::max(ntrace, 0));
    if (ntrace < 1 || !sr_.LARRAYS || sr_.TRACES.rows() < ns || sr_.TRACES.cols() < ntrace ||
        sr_.GEOLOC.size() < nt || sr_.IBPICK.size() < nt || sr_.LDEADTR.size() < nt)
        return fail(kNoTraces);

    choose_scale();

    // The shift that removes the delay, the same for every trace.
    if (remove_delay_) {
        const float k = sr_.DELAY / sr_.DT;
        shift_ = std::isfinite(k) && std::fabs(k) < static_cast<float>(ns) ? std::lround(k)
                 : k > 0                                                   ? ns
                         : -static_cast<long long>(ns);
    }

    SEG2TERM = SEG2TERMS{};  // string terminator 11 hex, lines CR LF
    tv::SafeFile file(name_);
    if (!file.is_open()) {
        // The file's name on a line of its own after the message.
        if (file.failure() == tv::CreateFailure::ReadOnly)
            return fail(std::string(kReadOnly) + std::string(kLineBreak) + name_);
        return fail(tv::with_create_failure_reason(
            std::string(kOpen1) + name_ + std::string(kOpen2), file.failure(), name_));
    }

    std::vector<std::uint8_t> block;
    try {
        block.reserve(4096);
        const std::size_t nsz = static_cast<std::size_t>(ns);
        if (format_ == 1) f_.resize(nsz);
        if (format_ == 2) i32_.resize(nsz);
        if (format_ == 3) i16_.resize(nsz);
    } catch (const std::bad_alloc&) {
        return fail(block.capacity() == 0 ? kNoStringBuffer : kNoWorkArray);
    }
    struct Busy {
        Busy() { tv::trace_file_busy_pointer(true); }
        ~Busy() { tv::trace_file_busy_pointer(false); }
    } busy;

    // File descriptor block, the pointer placeholder and the file strings.
    const int m = 4 * ntrace;
    block.assign(static_cast<std::size_t>(kBlockBytes + m), 0);
    put16(block.data(), kFileId, be_);
    put16(block.data() + 2, kRevision, be_);
    put16(block.data() + 4, static_cast<std::uint32_t>(m), be_);
    put16(block.data() + 6, static_cast<std::uint32_t>(ntrace), be_);
    block[8] = static_cast<std::uint8_t>(SEG2TERM.NSTRTERM);
    block[9] = static_cast<std::uint8_t>(SEG2TERM.STRTERM[0]);
    block[10] = static_cast<std::uint8_t>(SEG2TERM.STRTERM[1]);
    block[11] = static_cast<std::uint8_t>(SEG2TERM.NLINETERM);
    block[12] = static_cast<std::uint8_t>(SEG2TERM.LINETERM[0]);
    block[13] = static_cast<std::uint8_t>(SEG2TERM.LINETERM[1]);
    if (!put(file, block)) return fail(kWriteBlock);
    block.clear();
    std::vector<std::string> strings;
    tv::seg2::file_strings(sr_, strings);
    append_list(block, strings, be_);
    if (!put(file, block)) return fail(kWriteString);

    tv::TraceFileProgress progress(progress_flag_ || ntrace > 100, name_);
    std::vector<std::uint8_t> pointers(static_cast<std::size_t>(m), 0);
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(ns * bytes_per_sample());
    for (int i = 1; i <= ntrace; ++i) {
        progress.set(i, ntrace);
        if (tv::trace_file_cancel_poll(0)) {
            tv::trace_file_message(kCancelled);
            return 1;
        }
        const std::size_t t = static_cast<std::size_t>(i - 1);

        // Each descriptor block starts at a multiple of 4, zeros before it.
        block.assign(static_cast<std::size_t>((4 - position_ % 4) % 4), 0);
        const std::int64_t start = position_ + static_cast<std::int64_t>(block.size());
        put32(pointers.data() + 4 * t, static_cast<std::uint32_t>(start), be_);
        const std::size_t fixed = block.size();
        block.resize(fixed + kBlockBytes, 0);
        put16(block.data() + fixed, kTraceId, be_);
        put32(block.data() + fixed + 4, data_bytes, be_);
        put32(block.data() + fixed + 8, static_cast<std::uint32_t>(ns), be_);
        block[fixed + 12] = static_cast<std::uint8_t>(seg2_code());
        const std::size_t first_string = block.size();
        strings.clear();
        tv::seg2::trace_strings(sr_, t, remove_delay_, descaling_factor(t), strings);
        append_list(block, strings, be_);
        block.resize(fixed + ((block.size() - fixed + 3) / 4) * 4, 0);
        put16(block.data() + fixed + 2, static_cast<std::uint32_t>(block.size() - fixed), be_);
        const std::size_t data = block.size();
        try {
            samples(t, block);
        } catch (const std::bad_alloc&) {
            return fail(kNoWorkArray);
        }
        // The block in its three parts, so that a failed write names the part
        // it failed in: the descriptor, its strings, the samples.
        if (!put(file, std::span(block).first(first_string))) return fail(kWriteBlock);
        if (!put(file, std::span(block).subspan(first_string, data - first_string)))
            return fail(kWriteString);
        if (!put(file, std::span(block).subspan(data))) return fail(kWriteBlock);
    }

    if (ISETFIL(file.handle(), kBlockBytes) != 0) return fail(kSeek);
    if (JRITFIL(file.handle(), pointers.data(), m) != 0) return fail(kWriteBlock);
    if (file.commit() != 0) return fail(std::string(kOpen1) + name_ + std::string(kOpen2));
    return 0;
}

}  // namespace

int SEG2OUT(const SHOTREC& sr, std::string_view name, bool big_endian, int format, bool progress,
            bool remove_delay) {
    Writer writer(sr, tv::seg2::trimmed(name), big_endian, format, progress, remove_delay);
    return writer.write();
}

int ICWSEG2(int handle, std::string_view text, int n, bool big_endian) {
    n = std::max(n, 0);
    std::vector<std::uint8_t> entry;
    append_entry(entry, text, n, big_endian);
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
