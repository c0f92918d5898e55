// The shot record's storage operations: obtaining its 62 arrays from the two
// counts with their initial values, releasing them, and copying a record.
// Every per-trace array is named once, in tv::kShotRecPerTraceArrays (TRACES
// beside it), and the operations walk that list.

#include "storage/shot_record.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "library/arrays.h"

namespace {

constexpr int kFailed = -1;

using R = SHOTREC;

template <class F>
void each_array_member(F&& f) {
    std::apply([&](auto... m) { (f(m), ...); }, tv::kShotRecPerTraceArrays);
}

// The value every element of an array starts with.
template <class T>
T initial_value(std::vector<T> R::*m) {
    if constexpr (std::is_same_v<T, int>) {
        return m == &R::IFXGAIN || m == &R::IVSTACK ? 1 : 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (m == &R::TRCOMMENT) return std::string(tv::kTrCommentChars, '\0');
        if (m == &R::SOURCETEXT) return std::string(tv::kSourceTextChars, ' ');
        return std::string();
    } else {
        return T{};
    }
}

std::size_t count_of(int n) {
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The arrays' sizes in bytes as the record stores them (4 bytes a sample,
// 240 bytes a SEG-Y trace header) must fit a 32-bit signed integer.
bool sizes_fit(std::size_t n, std::size_t m) {
    constexpr std::uint64_t limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::uint64_t>(m) * 240u <= limit &&
           static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(m) * 4u <= limit;
}

void drop_arrays(R& r) noexcept {
    r.TRACES.clear();
    each_array_member([&](auto m) { std::remove_reference_t<decltype(r.*m)>().swap(r.*m); });
    r.LARRAYS = false;
}

// Gives a record without arrays all of them at n x m with their initial
// values, the samples too unless `fill_samples` is false; false (and the
// record without arrays) when memory runs out.
bool obtain_arrays(R& r, std::size_t n, std::size_t m, bool fill_samples = true) noexcept {
    try {
        if (fill_samples) {
            r.TRACES.resize(static_cast<int>(n), static_cast<int>(m), 0.0f);
        } else {
            r.TRACES.resize_for_overwrite(static_cast<int>(n), static_cast<int>(m));
        }
        each_array_member([&](auto a) { (r.*a).assign(m, initial_value(a)); });
    } catch (const std::bad_alloc&) {
        drop_arrays(r);
        return false;
    } catch (const std::length_error&) {
        drop_arrays(r);
        return false;
    }
    r.LARRAYS = true;
    return true;
}

// True when the record holds its arrays at extents of at least its counts.
bool holds_counts(const R& r) {
    const std::size_t n = count_of(r.NSAMP);
    const std::size_t m = count_of(r.NTRACE);
    if (!r.LARRAYS) return false;
    if (count_of(r.TRACES.rows()) < n || count_of(r.TRACES.cols()) < m) return false;
    bool fits = true;
    each_array_member([&](auto a) { fits = fits && (r.*a).size() >= m; });
    return fits;
}

// ALLOCSR, the samples given their 0 or left for the caller to write.
void allocate_record(SHOTREC& sr, int& status, bool fill_samples) {
    const std::size_t n = count_of(sr.NSAMP);
    const std::size_t m = count_of(sr.NTRACE);
    // What the record held goes first, so that memory is not held twice.
    drop_arrays(sr);
    if (!sizes_fit(n, m) || !obtain_arrays(sr, n, m, fill_samples)) {
        status = kFailed;
        return;
    }
    sr.SRNAME = tv::kNewRecordName;
    sr.NAUX = 0;
    sr.LPICKS = false;
    sr.SHOTY = 0.0f;
    sr.LSEGYHDR = false;
    sr.SEG2FILE.reset();
    status = 0;
}

}  // namespace

void ALLOCSR(SHOTREC& sr, int& status) { allocate_record(sr, status, true); }

void tv::allocate_shotrec_for_overwrite(SHOTREC& sr, int& status) {
    allocate_record(sr, status, false);
}

void DEALLOCSR(SHOTREC& sr, int& status) {
    if (!sr.LARRAYS) return;
    drop_arrays(sr);
    status = 0;
}

void NULLIFYSR(SHOTREC& sr) {
    drop_arrays(sr);
}

int CLONESR(SHOTREC& target, const SHOTREC& source) {
    if (&target == &source) return kFailed;
    // The target's arrays go first, whatever it held.
    drop_arrays(target);
    if (!holds_counts(source)) return kFailed;

    const std::size_t n = count_of(source.NSAMP);
    const std::size_t m = count_of(source.NTRACE);
    if (!obtain_arrays(target, n, m)) return kFailed;

    std::string name;
    try {
        for (std::size_t j = 1; j <= m; ++j) {
            const int col = static_cast<int>(j);
            std::copy_n(source.TRACES.column(col), n, target.TRACES.column(col));
        }
        each_array_member([&](auto a) {
            // The copy keeps no SEG-Y headers, flags no trace dead and
            // comes from no SEG-2 file.
            using A = decltype(a);
            if constexpr (!std::is_same_v<A, decltype(&R::SEGYTRHEAD)> &&
                          !std::is_same_v<A, decltype(&R::LDEADTR)>) {
                bool copied = true;
                if constexpr (std::is_same_v<A, decltype(&R::SEG2TRACE)>) copied = a != &R::SEG2TRACE;
                if (copied) std::copy_n((source.*a).begin(), m, (target.*a).begin());
            }
        });
        name = source.SRNAME;
    } catch (const std::bad_alloc&) {
        drop_arrays(target);
        return kFailed;
    }

    target.SRNAME.swap(name);
    target.NTRACE = source.NTRACE;
    target.NSAMP = source.NSAMP;
    target.DT = source.DT;
    target.IRESERVED1 = source.IRESERVED1;
    target.DELAY = source.DELAY;
    target.UPHOLE = source.UPHOLE;
    target.SHOTX = source.SHOTX;
    target.SHOTDEPTH = source.SHOTDEPTH;
    target.SHOTELEV = source.SHOTELEV;
    target.GEOSPACE = source.GEOSPACE;
    target.AMPMIN = source.AMPMIN;
    target.AMPMAX = source.AMPMAX;
    target.LPICKS = source.LPICKS;
    target.SHOTY = source.SHOTY;
    target.NAUX = 0;
    target.LSEGYHDR = false;
    target.SEG2FILE.reset();
    return 0;
}

double tv::shotrec_bytes(int nsamp, int ntrace) {
    // A text's characters live beside it, rounded up by the allocator.
    constexpr auto held_text = [](std::size_t chars) {
        return static_cast<double>((chars + 16) / 16 * 16);
    };
    double per_trace = 0.0;
    each_array_member([&](auto m) {
        using Array = std::remove_reference_t<decltype(std::declval<SHOTREC&>().*m)>;
        per_trace += static_cast<double>(sizeof(typename Array::value_type));
    });
    per_trace += held_text(kTrCommentChars) + held_text(kSourceTextChars);
    const double traces = static_cast<double>(count_of(ntrace));
    return traces * (per_trace + 4.0 * static_cast<double>(count_of(nsamp)));
}

bool tv::shotrec_fits_file(int nsamp, int ntrace, std::int64_t file_size) {
    constexpr double kSmallRecord = 1024.0 * 1024.0;
    constexpr double kPerFileByte = 4.0;
    const double bytes = shotrec_bytes(nsamp, ntrace);
    const double size = static_cast<double>(std::max<std::int64_t>(file_size, 0));
    return (bytes <= kSmallRecord || bytes <= kPerFileByte * size) && fits_in_memory(bytes);
}

tv::RecordLengthUnit tv::record_length_unit(const SHOTREC& sr) { return length_unit_of(sr.UNITS); }

tv::RecordLengthUnit tv::length_unit_of(std::string_view units) {
    std::string u;
    for (char c : units.substr(0, std::min(units.size(), kSrUnitsChars)))
        if (c != ' ') u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == "M" || u == "(M)" || u.starts_with("MET")) return RecordLengthUnit::metres;
    if (u == "FT" || u == "(FT)" || u.starts_with("FEE") || u.starts_with("FOO")) return RecordLengthUnit::feet;
    return RecordLengthUnit::unknown;
}

void tv::set_record_length_unit(SHOTREC& sr, bool feet) { sr.UNITS = feet ? "ft" : "m"; }

bool tv::shotrec_unnamed(const SHOTREC& sr) {
    // npos lies beyond any width, so a name without "*" is named.
    return sr.SRNAME.find('*') < kSrNameChars;
}

void tv::swap_shotrec_arrays(SHOTREC& a, SHOTREC& b) noexcept {
    std::swap(a.TRACES, b.TRACES);
    each_array_member([&](auto m) { (a.*m).swap(b.*m); });
    std::swap(a.LARRAYS, b.LARRAYS);
}

SHOTREC tv::shotrec_header_copy(SHOTREC& sr) {
    SHOTREC arrays;
    swap_shotrec_arrays(sr, arrays);
    SHOTREC copy = sr;
    swap_shotrec_arrays(sr, arrays);
    return copy;
}
