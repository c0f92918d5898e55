#include "shotwindow/trace_parameters.h"

#include <algorithm>
#include <cmath>

namespace {

float limited(float v, float lo, float hi, float start) {
    if (std::isnan(v)) return start;
    return std::clamp(v, lo, hi);
}

}  // namespace

float tv::limit_trace_width(float v) { return limited(v, 0.01f, 100.0f, 2.0f); }

float tv::limit_agc_window(float v) { return limited(v, 0.01f, 1.0f, 0.3f); }

float tv::limit_pixel_scale(float v) { return limited(v, 0.001f, 1.0f, 1.0f); }

void tv::limit_trace_parameters(TRPARMS& tp) {
    tp.TRCLIP = limit_trace_width(tp.TRCLIP);
    tp.TRWIDTH = limit_trace_width(tp.TRWIDTH);
    tp.AGCLEN = limit_agc_window(tp.AGCLEN);
    tp.PIXSCALE = limit_pixel_scale(tp.PIXSCALE);
}
