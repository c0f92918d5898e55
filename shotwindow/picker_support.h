#pragma once
// Checks and small steps the record-level pickers share (picker_records.cpp,
// guided_pick.cpp, picker_training.cpp).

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

// True when a wavelet has been selected and holds its NW samples.
inline bool wavelet_usable(const PICKWAVELET& w) {
    return w.selected && w.NW >= 1 && w.samples.size() >= static_cast<std::size_t>(w.NW);
}

}  // namespace tv::picking
