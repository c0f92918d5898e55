#include "shotwindow/trace_scaling.h"

#include <algorithm>
#include <cmath>

#include "library/numeric.h"
#include "library/round_limits.h"
#include "shotwindow/trace_parameters.h"

namespace {

struct Axis {
    float start = 0.0f;
    float step = 0.0f;
    int n = 0;
    int minor = 0;
};

// The trace axis by trace number for ntr traces of width w (in spacings)
// clipped at clip: n = NINT(w) + ntr divisions of 1 trace from s0, halved
// with doubled steps until at most 12 remain, one division added back
// whenever the halving would cut the last traces off.
Axis trace_number_axis(int ntr, float width, float clip) {
    const float m = width <= clip ? width : clip;
    Axis a;
    a.n = static_cast<int>(std::lround(m)) + ntr;
    const float s0 = 1.0f - m / 2.0f;
    a.start = s0 <= 0.0f ? s0 : 0.0f;
    a.minor = 1;
    float v = 1.0f;
    const long long needed = static_cast<long long>(ntr) + std::lround(clip);
    while (a.n > 12) {
        a.n /= 2;
        v *= 2.0f;
        const double reach = std::trunc(static_cast<double>(a.n) * v + a.start);
        if (reach < static_cast<double>(needed)) ++a.n;
    }
    a.step = v;
    return a;
}

}  // namespace

void SCALETRACES(const SHOTREC& sr, AXISREC& axes, TRPARMS& tp, bool pick,
                 tv::MessageSink& messages) {
    axes.LXLOG = false;
    axes.LYLOG = false;
    const int ntr = sr.NTRACE;
    const int ns = sr.NSAMP;
    if (ntr < 1) {
        messages.message(tv::kNoTracesForScaling);
        return;
    }
    if (ns < 1) {
        messages.message(tv::kNoSamplesForScaling);
        return;
    }
    tp.IFIRSTTR = 0;
    tp.ILASTTR = 0;
    const float width = tv::limit_trace_width(tp.TRWIDTH);
    const float clip = tv::limit_trace_width(tp.TRCLIP);

    // Time range.
    float t1 = sr.DELAY;
    float t2 = static_cast<float>(ns) * sr.DT + sr.DELAY;
    if (sr.LPICKS && pick) {
        t1 = 1.0e30f;
        t2 = -1.0e30f;
        const int n = std::min(ntr, static_cast<int>(sr.IBPICK.size()));
        for (int j = 0; j < ntr; ++j) {
            const int p = j < n ? sr.IBPICK[j] : 0;
            const float t = p > 0 ? static_cast<float>(p) * sr.DT + sr.DELAY : sr.DELAY;
            t1 = std::min(t1, t);
            t2 = std::max(t2, t);
        }
    }

    // Geophone range and spacing; no usable position gives no spacing.
    float g1 = 1.0e30f;
    float g2 = -1.0e30f;
    FINDNX(sr.GEOLOC.data(), std::min(ntr, static_cast<int>(sr.GEOLOC.size())), g1, g2);
    float spacing = 0.0f;
    if (g1 <= g2) spacing = ntr >= 2 ? std::fabs(g2 - g1) / static_cast<float>(ntr - 1) : 1.0f;
    if (!(spacing > 0.0f)) {
        if (tp.LGEOPOS) messages.message(tv::kTracePositionsInvalid);
        tp.LGEOPOS = false;
    }
    g1 -= spacing * 0.5f * width;
    g2 += spacing * 0.5f * width;

    Axis time;
    LINNX(t1, t2, time.start, time.step, time.n, time.minor);
    Axis trace;
    if (tp.LGEOPOS)
        LINNX(g1, g2, trace.start, trace.step, trace.n, trace.minor);
    else
        trace = trace_number_axis(ntr, width, clip);

    const Axis& horizontal = tp.LVERTICAL ? trace : time;
    const Axis& vertical = tp.LVERTICAL ? time : trace;
    axes.XSTART = horizontal.start;
    axes.XSTEP = horizontal.step;
    axes.NX = horizontal.n;
    axes.KXDEC = horizontal.minor;
    // The vertical axis runs downwards from its far end.
    axes.YSTART = vertical.start + vertical.step * static_cast<float>(vertical.n);
    axes.YSTEP = -vertical.step;
    axes.NY = vertical.n;
    axes.KYDEC = vertical.minor;
    axes.XORIG = 1.75f;
    axes.YORIG = 1.25f;
    axes.XLEN = 8.0f / static_cast<float>(axes.NX);
    axes.YLEN = 6.0f / static_cast<float>(axes.NY);
    axes.LBOTTOM = true;
    axes.LLEFT = true;
    axes.LRIGHT = true;
    FINDASX(axes);
    FINDASY(axes);
}

void tv::whole_trace_divisions(AXISREC& a) {
    const float total = a.XLEN * static_cast<float>(a.NX);
    while (a.XSTEP < 1.0f && a.XSTEP > 0.0f && a.NX > 0) {
        const float s = std::trunc(a.XSTART);
        const float old_end = s + static_cast<float>(a.NX) * a.XSTEP;
        a.XSTART = s;
        a.XSTEP *= 2.0f;
        if (a.NX > 2) a.NX /= 2;
        if (s + static_cast<float>(a.NX) * a.XSTEP < old_end) a.NX += 1;
        a.XLEN = total / static_cast<float>(a.NX);
    }
    FINDASX(a);
}
