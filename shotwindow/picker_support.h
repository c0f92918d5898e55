#pragma once
// Checks and small steps the record-level pickers share (picker_records.cpp,
// guided_pick.cpp, picker_training.cpp).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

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
struct PickSpan {
    const float* x = nullptr;  // sample `first` of the trace
    int n = 0;                 // samples from `first` to the last
    int first = 1;
    float reference = 0.0f;
    // A picker's result r within the span as the record's sample: r above 0
    // is sample first + r - 1; anything else is no break (0).
    int on_record(int r) const { return r > 0 ? r + first - 1 : 0; }
};

inline PickSpan pick_span(const SHOTREC& sr, int i, int first) {
    PickSpan span;
    const int ns = std::max(sr.NSAMP, 0);
    span.first = std::clamp(first, 1, ns < INT_MAX ? ns + 1 : ns);
    span.x = sr.TRACES.column(i) + (span.first - 1);
    span.n = ns - span.first + 1;
    if (span.first == 1) {
        span.reference = amplitude_reference(sr, i);
    } else {
        for (int k = 0; k < span.n; ++k)
            span.reference = std::fmax(span.reference, std::fabs(span.x[k]));
    }
    return span;
}

// True when a wavelet has been selected and holds its NW samples.
inline bool wavelet_usable(const PICKWAVELET& w) {
    return w.selected && w.NW >= 1 && w.samples.size() >= static_cast<std::size_t>(w.NW);
}

}  // namespace tv::picking
