#include "library/axis.h"

#include <cmath>

#include "library/numeric.h"

namespace {

// The scale fields that GTODPL saves and DPLTOG writes back: one set for the
// whole program, zero until the first save.
struct SavedScale {
    float XLEN = 0.0f, YLEN = 0.0f, XSTART = 0.0f, YSTART = 0.0f, XSTEP = 0.0f, YSTEP = 0.0f;
    float XOFF = 0.0f, YOFF = 0.0f, XSCALE = 0.0f, YSCALE = 0.0f;
    int NX = 0, NY = 0, KXDEC = 0, KYDEC = 0;
};
SavedScale g_saved;

// Guard added to magnitudes before their logarithm, so that 0 plots 20
// decades below 1 and no value raises an error.
constexpr float kLogGuard = 1.0e-20f;

// Value to plot position along one axis.
float plot_of(float v, bool log, float len, float scale, float off) {
    if (LEQNAN(v)) return 0.0f;
    if (log) {
        const float decades = std::log10(std::fabs(v) + kLogGuard);
        if (scale > 0.0f) return decades * len * scale + off;
        return decades * len + off;
    }
    return v * scale + off;
}

// Page position to value along one axis.
float value_of(float p, bool log, float orig, float off, float len, float scale) {
    const float q = p - off - orig;
    if (log) {
        float e = q / len;
        if (scale > 0.0f) e = e / scale;
        return std::pow(10.0f, e);
    }
    return q / scale;
}

// Scale and offset of one axis from its layout and value fields.
void fit(bool log, float len, float step, float start, int kdec, float& scale, float& off) {
    if (log) {
        scale = 1.0f;
        off = -static_cast<float>(kdec) * len;
    } else {
        scale = len / step;
        off = -start * scale;
    }
}

// Value units per plot unit of one axis.
float factor_of(bool log, float step, float len) {
    return log ? 1.0f : step / len;
}

// True when v lies within the range of one axis, bounds included.
bool within(float v, bool log, int kdec, int n, float start, float step) {
    if (log) return tv::power_of_ten(kdec) <= v && v <= tv::power_of_ten(kdec + n);
    const float end = start + static_cast<float>(n) * step;
    if (step > 0.0f) return start <= v && v <= end;
    return end <= v && v <= start;
}

}  // namespace

float PLOFX(float v, const AXISREC& a) {
    return plot_of(v, a.LXLOG, a.XLEN, a.XSCALE, a.XOFF);
}

float PLOFY(float v, const AXISREC& a) {
    return plot_of(v, a.LYLOG, a.YLEN, a.YSCALE, a.YOFF);
}

void PLOF_XY(float x, float y, float& px, float& py, const AXISREC& a) {
    px = PLOFX(x, a);
    py = PLOFY(y, a);
}

float XOFPL(float p, const AXISREC& a) {
    return value_of(p, a.LXLOG, a.XORIG, a.XOFF, a.XLEN, a.XSCALE);
}

float YOFPL(float p, const AXISREC& a) {
    return value_of(p, a.LYLOG, a.YORIG, a.YOFF, a.YLEN, a.YSCALE);
}

void FINDASX(AXISREC& a) {
    fit(a.LXLOG, a.XLEN, a.XSTEP, a.XSTART, a.KXDEC, a.XSCALE, a.XOFF);
    // The box covers the axis with 0.001 to spare at both ends; a leftward
    // axis stops 0.051 before its origin and reaches 0.101 beyond its end.
    const float t = static_cast<float>(a.NX) * a.XLEN + 0.001f;
    if (a.XLEN >= 0.0f) {
        a.XCLIP1 = -0.001f;
        a.XCLIP2 = t;
    } else {
        a.XCLIP1 = t - 0.102f;
        a.XCLIP2 = -0.051f;
    }
}

void FINDASY(AXISREC& a) {
    fit(a.LYLOG, a.YLEN, a.YSTEP, a.YSTART, a.KYDEC, a.YSCALE, a.YOFF);
    const float t = static_cast<float>(a.NY) * a.YLEN + 0.001f;
    if (a.YLEN >= 0.0f) {
        a.YCLIP1 = -0.001f;
        a.YCLIP2 = t;
    } else {
        a.YCLIP1 = t;
        a.YCLIP2 = -0.001f;
    }
}

void FINDAS(AXISREC& a) {
    FINDASX(a);
    FINDASY(a);
}

void AXISFACT(float& xfactor, float& yfactor, const AXISREC& a) {
    xfactor = factor_of(a.LXLOG, a.XSTEP, a.XLEN);
    yfactor = factor_of(a.LYLOG, a.YSTEP, a.YLEN);
}

void GTODPL(const AXISREC& a) {
    g_saved = {a.XLEN, a.YLEN, a.XSTART, a.YSTART, a.XSTEP, a.YSTEP, a.XOFF,  a.YOFF,
               a.XSCALE, a.YSCALE, a.NX,     a.NY,     a.KXDEC, a.KYDEC};
}

void DPLTOG(AXISREC& a) {
    const SavedScale& s = g_saved;
    a.XLEN = s.XLEN;
    a.YLEN = s.YLEN;
    a.XSTART = s.XSTART;
    a.YSTART = s.YSTART;
    a.XSTEP = s.XSTEP;
    a.YSTEP = s.YSTEP;
    a.XOFF = s.XOFF;
    a.YOFF = s.YOFF;
    a.XSCALE = s.XSCALE;
    a.YSCALE = s.YSCALE;
    a.NX = s.NX;
    a.NY = s.NY;
    a.KXDEC = s.KXDEC;
    a.KYDEC = s.KYDEC;
}

bool LINGRAPH(float x, float y, const AXISREC& a) {
    if (!within(x, a.LXLOG, a.KXDEC, a.NX, a.XSTART, a.XSTEP)) return false;
    return within(y, a.LYLOG, a.KYDEC, a.NY, a.YSTART, a.YSTEP);
}

void LINEBACK(int mx1, int my1, int mx2, int my2, float& x1, float& y1, float& x2, float& y2,
              const AXISREC& a) {
    x1 = XOFPL(tv::page_x_of_window(mx1), a);
    y1 = YOFPL(tv::page_y_of_window(my1), a);
    x2 = XOFPL(tv::page_x_of_window(mx2), a);
    y2 = YOFPL(tv::page_y_of_window(my2), a);
}

namespace tv {

float page_x_of_window(int mx) {
    return static_cast<float>(mx) * 10.0f / 10000.0f;
}

float page_y_of_window(int my) {
    return (10000.0f - static_cast<float>(my)) * 8.0f / 10000.0f;
}

float power_of_ten(int k) {
    return static_cast<float>(std::pow(10.0, k));
}

void reset_saved_scale() {
    g_saved = SavedScale{};
}

}  // namespace tv
