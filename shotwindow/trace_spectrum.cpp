#include "shotwindow/trace_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "library/binary_file.h"
#include "shotwindow/fft.h"
#include "shotwindow/spectrum.h"

namespace {

// The nearest whole number of v, halves away from zero, held to lo..hi (a
// NaN gives lo).
int nint_within(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(std::lround(v));
}

// The whole part of v towards zero, held to lo..hi (a NaN gives lo).
int trunc_within(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(std::trunc(v));
}

}  // namespace

int tv::visible_trace_spectrum(const SHOTREC& sr, const TRPARMS& tp, const AXISREC& axes,
                               TraceSpectrum& out, MessageSink& messages) {
    const int ns = sr.LARRAYS ? std::min(sr.NSAMP, sr.TRACES.rows()) : 0;
    const int ntr = sr.LARRAYS ? std::min(sr.NTRACE, sr.TRACES.cols()) : 0;
    const double xend = double(axes.XSTART) + double(axes.NX) * axes.XSTEP;
    const double yend = double(axes.YSTART) + double(axes.NY) * axes.YSTEP;
    TraceSpectrum r;

    // Visible samples: s1 below 2 becomes 1, s2 above ns becomes ns.
    const double t1 = tp.LVERTICAL ? yend : axes.XSTART;
    const double t2 = tp.LVERTICAL ? axes.YSTART : xend;
    const double dt = sr.DT;
    r.s1 = 1;
    r.s2 = 0;
    if (dt > 0.0 && ns >= 1) {
        r.s1 = std::max(1, nint_within((t1 - sr.DELAY) / dt, -1, ns + 1));
        r.s2 = std::min(ns, nint_within((t2 - sr.DELAY) / dt, -1, ns + 1));
    }
    const int n = r.s2 - r.s1 + 1;

    // Visible traces.
    if (!tp.LGEOPOS) {
        const double a = tp.LVERTICAL ? axes.XSTART : yend;
        const double b = tp.LVERTICAL ? xend : axes.YSTART;
        r.first = trunc_within(a, -1, ntr + 1);
        r.last = trunc_within(b, -1, ntr + 1);
    } else {
        const double low = tp.LVERTICAL ? axes.XSTART : yend;
        const double high = tp.LVERTICAL ? xend : axes.YSTART;
        r.first = ntr;
        r.last = 1;
        const int npos = std::min(ntr, static_cast<int>(sr.GEOLOC.size()));
        for (int i = 1; i <= npos; ++i) {
            const float g = sr.GEOLOC[i - 1];
            if (g >= low && i < r.first) r.first = i;
            if (g <= high && i >= r.last) r.last = i;
        }
    }
    r.first = std::max(r.first, 1);
    r.last = std::min(r.last, ntr);

    if (n >= 1) {
        const int half = tv::fft_length(tv::fft_exponent(n)) / 2;
        try {
            r.stacked.assign(n, 0.0f);
            r.spectrum.assign(half, 0.0f);
        } catch (const std::bad_alloc&) {
            messages.message(kTraceSpectrumAllocFailed);
            return -1;
        }
        for (int j = r.first; j <= r.last; ++j) {
            const float* trace = sr.TRACES.column(j) + (r.s1 - 1);
            for (int k = 0; k < n; ++k) r.stacked[k] += trace[k];
        }
        r.m = nint_within(double(n) * filter_settings.FSmooth, 0, n);
        if (SPECTRUM(r.stacked.data(), r.spectrum.data(), n, r.m) != 0) {
            messages.message(kSpectrumAllocFailed);
            return -1;
        }
    }
    out = std::move(r);
    return 0;
}

std::string tv::spectrum_export_name(std::string_view srname) {
    const std::size_t dot = srname.find('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(srname);
    return std::string(srname.substr(0, dot));
}

int tv::write_spectrum_file(std::string_view path, const float* spectrum, int n, float dt,
                            MessageSink& messages) {
    auto fail = [&] {
        messages.message(std::string(kCannotOpenFile) + std::string(path));
        return -1;
    };
    SafeFile file(path);
    if (!file.is_open()) return fail();
    double df = 0.0;
    if (n >= 2) {
        df = 1000.0 / std::fabs(2.0 * double(dt) * double(n - 1));
        if (!std::isfinite(df)) df = 0.0;
    }
    std::string text;
    for (int k = 1; k <= n; ++k) {
        // The frequency as the float the spectrum plot draws.
        const float f = static_cast<float>(double(k - 1) * df);
        text += IFmtWriteE(f, 11, 5, 1);
        text += ",  ";
        text += IFmtWriteE(spectrum[k - 1], 11, 5, 1);
        text += "\r\n";
        if (text.size() >= 1 << 16 || k == n) {
            if (IRITFIL(file.handle(), text, static_cast<int>(text.size())) != 0) return fail();
            text.clear();
        }
    }
    if (file.commit() != 0) return fail();
    return 0;
}
