#include "shotwindow/pick_wavelet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/axis.h"
#include "library/interpolation.h"
#include "library/numeric.h"
#include "shotwindow/pick_params.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

PICKWAVELET pick_wavelet;

void reset_pick_wavelet() { pick_wavelet = PICKWAVELET{}; }

int wavelet_trace_at(const SHOTREC& sr, float position, bool at_geophone) {
    const int ntr = std::min<std::int64_t>(sr.NTRACE, static_cast<std::int64_t>(sr.GEOLOC.size()));
    if (ntr < 1) return 0;
    if (at_geophone) return INDEXX(sr.GEOLOC.data(), ntr, position);
    const int k = pick_nint(position);
    return k >= 1 && k <= ntr ? k : 0;
}

bool taper_wavelet(float* w, int nw) {
    if (nw < 2) return false;
    const float sum = SUMOF(w, nw);
    if (sum == 0.0f || !std::isfinite(sum)) return false;
    const float c = 1.570796f / static_cast<float>(nw - 1);
    for (int j = 0; j < nw; ++j) w[j] = std::cos(static_cast<float>(j) * c) * w[j] / sum;
    return true;
}

WaveletCut cut_picking_wavelet(const SHOTREC& sr, int trace, float t1, float t2,
                               PICKWAVELET& wavelet) {
    if (t1 > t2) std::swap(t1, t2);
    const int ns = std::min(sr.NSAMP, sr.TRACES.rows());
    if (trace < 1 || trace > std::min(sr.NTRACE, sr.TRACES.cols()) || ns < 1)
        return WaveletCut::NoSamples;
    const int k1 = std::max(1, pick_nint((t1 - sr.DELAY) / sr.DT));
    const int k2 = std::min(ns, pick_nint((t2 - sr.DELAY) / sr.DT));
    if (k2 < k1) return WaveletCut::NoSamples;
    const float* x = sr.TRACES.column(trace);
    std::vector<float> w(x + (k1 - 1), x + k2);
    if (!taper_wavelet(w.data(), static_cast<int>(w.size()))) return WaveletCut::Unusable;
    wavelet.NW = static_cast<int>(w.size());
    wavelet.samples = std::move(w);
    wavelet.selected = true;
    wavelet.DT = sr.DT;
    return WaveletCut::Done;
}

WaveletCut select_picking_wavelet(const SHOTREC& sr, const AXISREC& traxes,
                                  const TRPARMS& trparms, int x1, int y1, int x2, int y2,
                                  PICKWAVELET& wavelet) {
    // The centre of the rectangle and its two corners on the page.
    const float cx = static_cast<float>(x1 + x2) * 10.0f / 20000.0f;
    const float cy = static_cast<float>(20000 - y1 - y2) * 8.0f / 20000.0f;
    float position, t1, t2;
    if (trparms.LVERTICAL) {
        position = XOFPL(cx, traxes);
        t1 = YOFPL(page_y_of_window(y1), traxes);
        t2 = YOFPL(page_y_of_window(y2), traxes);
    } else {
        position = YOFPL(cy, traxes);
        t1 = XOFPL(page_x_of_window(x1), traxes);
        t2 = XOFPL(page_x_of_window(x2), traxes);
    }
    const int trace = wavelet_trace_at(sr, position, trparms.LGEOPOS);
    if (trace == 0) return WaveletCut::NoTrace;
    return cut_picking_wavelet(sr, trace, t1, t2, wavelet);
}

}  // namespace tv
