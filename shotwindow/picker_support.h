#pragma once
// Checks and small steps the record-level pickers share (picker_records.cpp,
// guided_pick.cpp, picker_training.cpp).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "library/numeric.h"
#include "shotwindow/pick_wavelet.h"
#include "storage/shot_record.h"

namespace tv::picking {

// True when the record's arrays hold NSAMP samples of NTRACE traces and the
// per-trace values the pickers read and write.
inline bool traces_usable(const SHOTREC& sr) {
    if (sr.NTRACE <= 0) return true;
    const auto ntr = static_cast<std::size_t>(sr.NTRACE);
    return sr.LARRAYS && sr.NSAMP >= 0 && sr.TRACES.rows() >= sr.NSAMP &&
           sr.TRACES.cols() >= sr.NTRACE && sr.IBPICK.size() >= ntr && sr.TRACEMAX.size() >= ntr &&
           sr.GEOLOC.size() >= ntr;
}

inline int trace_count(const SHOTREC& sr) { return sr.NTRACE > 0 ? sr.NTRACE : 0; }

// |TRACEMAX(i)|, the amplitude reference of trace i.
inline float amplitude_reference(const SHOTREC& sr, int i) { return std::fabs(sr.TRACEMAX[i - 1]); }

// The largest magnitude of a correlation: the larger of |smallest| and
// |largest| as FINDNX finds them from 1.0e30 and -1.0e30.
inline float largest_magnitude(const float* c, int n) {
    float lo = 1.0e30f, hi = -1.0e30f;
    FINDNX(c, n, lo, hi);
    return std::fmax(std::fabs(lo), std::fabs(hi));
}

// The samples of trace i an automatic picker looks at: from sample `first`
// (tv::first_pick_sample) to the last, and the amplitude reference of those
// samples. From sample 1 that is the whole trace and |TRACEMAX(i)|; a record
// that starts before its shot is picked as if it had been recorded from its
// shot on, so no pick, window or look-back of a picker reaches the noise
// before the shot, and that noise sets no threshold.
//
// The noise before the shot is the picker's reference for the trace's rest
// level: where at least kLeastNoiseSamples samples lie before `first`, the
// span is the trace less their mean (a recorder's DC level, which every
// pulse test would otherwise take for a pulse at the shot), copied into the
// caller's work buffer, and the amplitude reference is the largest
// magnitude about that level.
//
// A pick at the span's first sample is a first break only where the trace
// rises there out of the noise before it: some sample of the first
// kRiseWindowMs (at least kRiseWindowSamples) departs from the rest level by
// more than kRiseFactor times the noise's root mean square. A record without
// that noise (one that starts at its shot) shows no rest level but its first
// sample: there the trace must depart from that sample by more than
// kRiseFraction of its largest magnitude, which a DC level with noise on it
// does not, and an arrival does.
inline constexpr int kLeastNoiseSamples = 8;
inline constexpr float kRiseWindowMs = 3.0f;
inline constexpr int kRiseWindowSamples = 3;
inline constexpr float kRiseFactor = 5.0f;
inline constexpr float kRiseFraction = 0.1f;

struct PickSpan {
    const float* x = nullptr;  // sample `first` of the trace (less the rest level)
    int n = 0;                 // samples from `first` to the last
    int first = 1;
    float reference = 0.0f;
    float level = 0.0f;        // the rest level taken off (0 without noise before)
    bool start_rises = false;  // a break at sample 1 of the span rises out of the noise
    // A picker's result r within the span as the record's sample: r above 0
    // is sample first + r - 1, but r = 1 where nothing rises there; anything
    // else is no break (0).
    int on_record(int r) const {
        if (r == 1 && !start_rises) return 0;
        return r > 0 ? r + first - 1 : 0;
    }
};

// The mean and root mean square spread of samples 1..first-1 of trace i;
// false when fewer than kLeastNoiseSamples lie there.
inline bool noise_before_shot(const SHOTREC& sr, int i, int first, float& level, float& rms) {
    const int before = std::min(first, std::max(sr.NSAMP, 0) + 1) - 1;
    if (before < kLeastNoiseSamples) return false;
    const float* x = sr.TRACES.column(i);
    double sum = 0.0;
    for (int k = 0; k < before; ++k) sum += x[k];
    const double mean = sum / before;
    double squares = 0.0;
    for (int k = 0; k < before; ++k) squares += (x[k] - mean) * (x[k] - mean);
    level = static_cast<float>(mean);
    rms = static_cast<float>(std::sqrt(squares / before));
    return std::isfinite(level) && std::isfinite(rms);
}

// The largest magnitude of n samples about a level; a sample that is not a
// number is passed over, as std::fmax passes it over. Two vectors of four
// running maxima a step (a call of fmaxf per sample took three quarters of
// the automatic pick's time): the magnitudes are never NaNs or negative
// zeros once taken, so their largest is the same in any order, and
// `v > m ? v : m` keeps m for a NaN as std::fmax(m, v) does.
inline float largest_departure(const float* x, int n, float level) {
    using V4 = float __attribute__((vector_size(16)));
    using U4 = std::uint32_t __attribute__((vector_size(16)));
    constexpr int kLanes = 4;
    const U4 magnitude = {0x7fffffffu, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu};
    const V4 at = {level, level, level, level};
    const auto departure = [&](int k) {
        V4 v;
        std::memcpy(&v, x + k, sizeof v);
        v -= at;
        U4 bits;
        std::memcpy(&bits, &v, sizeof bits);
        bits &= magnitude;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    V4 m0 = {}, m1 = {};
    int k = 0;
    for (; k + 2 * kLanes <= n; k += 2 * kLanes) {
        const V4 v0 = departure(k), v1 = departure(k + kLanes);
        m0 = v0 > m0 ? v0 : m0;
        m1 = v1 > m1 ? v1 : m1;
    }
    m0 = m1 > m0 ? m1 : m0;
    float m = 0.0f;
    for (int j = 0; j < kLanes; ++j) m = m0[j] > m ? m0[j] : m;
    for (; k < n; ++k) {
        const float v = std::fabs(x[k] - level);
        m = v > m ? v : m;
    }
    return m;
}

inline PickSpan pick_span(const SHOTREC& sr, int i, int first, std::vector<float>& work) {
    PickSpan span;
    const int ns = std::max(sr.NSAMP, 0);
    span.first = std::clamp(first, 1, ns < INT_MAX ? ns + 1 : ns);
    span.x = sr.TRACES.column(i) + (span.first - 1);
    span.n = ns - span.first + 1;
    int window = kRiseWindowSamples;
    if (sr.DT > 0.0f)
        window = std::max(window, static_cast<int>(std::lround(std::fmin(kRiseWindowMs / sr.DT, 1.0e6f))));
    window = std::min(window, span.n);
    float level = 0.0f, rms = 0.0f;
    const bool noise = noise_before_shot(sr, i, span.first, level, rms);
    if (noise) {
        span.start_rises = largest_departure(span.x, window, level) > kRiseFactor * rms;
        // A level within the noise's own spread is no rest level of the
        // recorder's: the trace is then picked as it stands.
        if (std::fabs(level) > rms) {
            try {
                work.resize(static_cast<std::size_t>(span.n));
                for (int k = 0; k < span.n; ++k) work[static_cast<std::size_t>(k)] = span.x[k] - level;
                span.x = work.data();
                span.level = level;
            } catch (const std::bad_alloc&) {
                // Without room for the copy, as it stands too.
            }
        }
    }
    span.reference = span.first == 1 ? amplitude_reference(sr, i) : largest_departure(span.x, span.n, 0.0f);
    if (!noise && span.n > 0)
        span.start_rises = largest_departure(span.x, window, span.x[0]) > kRiseFraction * span.reference;
    return span;
}

// True when a wavelet has been selected and holds its NW samples.
inline bool wavelet_usable(const PICKWAVELET& w) {
    return w.selected && w.NW >= 1 && w.samples.size() >= static_cast<std::size_t>(w.NW);
}

}  // namespace tv::picking
