/*
 * Holds the SEG-2 settings and small helpers for sample sizes, companion file names and write
 * options, and keeps a compact copy of a record's per-trace arrays. record_as_read makes that
 * copy, shrinking an array of equal values to one element. one_trace_as_read then makes a
 * one-trace record from it, and trace_as_read refills that record for each trace asked for, so the
 * three are called in that order.
 */
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "formats/trace_output_settings.h"
#include "library/strings.h"

SEG2TERMS SEG2TERM;
int IREMOVEDELAY = tv::kIREMOVEDELAY.start;

namespace tv {

// The 10 of format 3 covers a packed group of four samples; the other codes are bytes per single
// sample.
int seg2_bytes_code(int format) {
    switch (format) {
        case 1:
            return 2;
        case 2:
        case 4:
            return 4;
        case 3:
            return 10;
        case 5:
            return 8;
        default:
            return 0;
    }
}

std::array<std::string, 2> seg2_companion_names(std::string_view seg2_name, std::string_view kind) {
    std::string stem = seg2::trimmed(seg2_name);
    const std::size_t folder_end = stem.find_last_of("/\\");
    const std::size_t name_start = folder_end == std::string::npos ? 0 : folder_end + 1;
    const std::size_t point = stem.rfind('.');
    // A point inside a folder name is no extension: "/data.v2/2001" keeps its whole stem, while
    // "/data/2001.sg2" is cut to "/data/2001".
    if (point != std::string::npos && point >= name_start) stem.resize(point);
    std::string upper(kind), lower(kind);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {stem + "." + upper, stem + "." + lower};
}

Seg2WriteOptions seg2_own_layout(const SHOTREC& sr) {
    if (!sr.SEG2FILE) return {};
    return {.big_endian = sr.SEG2FILE->big_endian, .format = kSeg2FileFormats};
}

std::string seg2_companion_not_read(const SHOTREC& sr) {
    return sr.SEG2FILE ? sr.SEG2FILE->companion_not_read : std::string();
}

std::string seg2_companion_untaken(const SHOTREC& sr) {
    return sr.SEG2FILE ? sr.SEG2FILE->companion_untaken : std::string();
}

namespace seg2 {

namespace {

// Two elements of a per-trace array hold the same value: numbers by their
// bits (0 and -0 differ, a NaN is itself), the rest as they compare.
template <class T>
bool same(const T& a, const T& b) {
    // Comparing bits keeps the shrinking in record_as_read lossless: with ==, 0 and -0 would
    // merge, and an array of NaNs would never count as uniform.
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    else
        return a == b;
}

template <class F>
void each_array(F&& f) {
    std::apply([&](auto... m) { (f(m), ...); }, kShotRecPerTraceArrays);
}

}  // namespace

// An array here may be shorter than the trace count, so read it through trace_as_read, not by
// trace index.
SHOTREC record_as_read(SHOTREC& sr) {
    SHOTREC a = shotrec_header_copy(sr);
    each_array([&](auto m) {
        const auto& from = sr.*m;
        auto& to = a.*m;
        const bool uniform = !from.empty() && std::all_of(from.begin() + 1, from.end(), [&](const auto& v) {
            return same(v, from.front());
        });
        if (uniform)
            to.assign(1, from.front());
        else
            to = from;
    });
    a.LARRAYS = true;
    return a;
}

SHOTREC one_trace_as_read(const SHOTREC& as_read) {
    SHOTREC one = as_read;
    each_array([&](auto m) {
        auto& to = one.*m;
        using Array = std::remove_reference_t<decltype(to)>;
        // The swap puts a new one-element array in place of the full copy, which goes away with
        // the temporary.
        Array(1, to.empty() ? typename Array::value_type{} : to.front()).swap(to);
    });
    one.NTRACE = 1;
    return one;
}

void trace_as_read(const SHOTREC& as_read, std::size_t t, SHOTREC& one) {
    each_array([&](auto m) {
        const auto& from = as_read.*m;
        auto& to = one.*m;
        if (to.empty() || from.empty()) return;
        // One element stands for every trace, so t = 5 reads element 0 of a shrunk array but
        // element 5 of one with 48; a t past the end also falls back to element 0.
        to.front() = from[from.size() == 1 || t >= from.size() ? 0 : t];
    });
}

std::string trimmed(std::string_view text) {
    return std::string(
        text.substr(0, static_cast<std::size_t>(INDSTR(text, static_cast<int>(text.size())))));
}
}  // namespace seg2

}  // namespace tv
