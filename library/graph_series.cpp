// Data series, symbols, fills and the cross-hair cursor.
#include "library/graph_series.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/kit.h"
#include "library/clip.h"
#include "library/graph_symbols.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/plotter.h"

namespace {

struct SeriesState {
    bool alternation = false;  // colour alternation of the GNPLOT family
    float cursor_dx = 0.3f, cursor_dy = 0.3f;
    int cursor_colour = 0;
} series;

struct Switches {
    bool no_clipping = false, no_breaks = false, slope_breaks = false;
};

void plotxy_pen(float x, float y, int pen, AXISREC& axes) { PLOTXY(x, y, pen, axes); }

float clip_area(const AXISREC& a) { return (a.XCLIP2 - a.XCLIP1) * (a.YCLIP2 - a.YCLIP1); }

// Symbol size of the marker plotters: a hundredth of the graph's size, at
// most 0.03.
float marker_size(const AXISREC& a) { return std::min(0.03f, std::sqrt(std::fabs(clip_area(a)) + 1.0e-30f) * 0.01f); }

bool in_clip_box(float px, float py, const AXISREC& a) {
    return a.XCLIP1 <= px && px <= a.XCLIP2 && a.YCLIP1 <= py && py <= a.YCLIP2;
}

void series_body(const float* x, const float* y, int n, bool lsym, AXISREC& a, const Switches& sw) {
    const float area = clip_area(a);
    if (std::isnan(area) || area == 0.0f) return;
    float b = GET_BOX();
    if (b <= 0.0f) {
        b = 0.01f;
        SET_BOX(0.01f);
    }
    const float size = std::min(0.03f, std::sqrt(std::fabs(area) + 1.0e-30f) * b);
    float pixel = 0.0f;
    if (L_XOR()) {
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        XYIPIX(x2, y2, 2, 2);
        XYIPIX(x1, y1, 1, 1);
        pixel = std::fabs(y2 - y1);
    }
    if (!(sw.no_clipping && lsym)) PCLIP(a.XCLIP1, a.XCLIP2, a.YCLIP1, a.YCLIP2);
    const bool alternate = series.alternation;
    int c0 = 0, other = 0;
    if (alternate) {
        GET_COL(c0);
        other = c0 >= 11 ? c0 - 1 : c0 + 1;
    }
    const bool breaks = !a.LNOBREAK && !sw.no_breaks;
    const bool rightwards = n > 0 && x[n - 1] > x[0];
    const bool leftwards = n > 0 && x[0] > x[n - 1];
    int pen = 3;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (isMissingLib(x[i]) || isMissingLib(y[i])) {
            pen = 3;
            continue;
        }
        const float px = PLOFX(x[i], a);
        const float py = PLOFY(y[i], a) + static_cast<float>(k) * pixel;
        const bool inside = a.XCLIP1 * 0.99f <= px && px * 0.99f <= a.XCLIP2 && a.YCLIP1 * 0.99f <= py &&
                            py * 0.99f <= a.YCLIP2;
        if (inside) {
            if (lsym) BOX(px, py, size, size, (y[i] < 0.0f && a.LYLOG) || a.LDIAMOND, a);
            else if (sw.no_clipping) PLOTXY(px, py, pen, a);
            else PLOTCP(px, py, pen, a);
            pen = 2;
        } else if (!lsym && !sw.no_clipping) {
            PLOTCP(px, py, pen, a);
            pen = 2;
        } else {
            pen = 3;
        }
        if (breaks && i > 0 && i < n - 1) {
            bool extremum = false;
            if (rightwards || sw.slope_breaks) {
                if (x[i] > x[i - 1] && x[i] > x[i + 1]) extremum = true;
                else if (sw.slope_breaks && std::fabs((x[i + 1] - x[i]) / (x[i] - x[i - 1])) > 5.0f) pen = 3;
            } else if (leftwards) {
                if (x[i - 1] > x[i] && x[i + 1] > x[i]) extremum = true;
            }
            if (extremum) {
                pen = 3;
                if (L_XOR() && alternate) {
                    if (k <= 0) {
                        SET_COL(other);
                        k = 1;
                    } else {
                        SET_COL(c0);
                        k = -1;
                    }
                }
            }
            if (x[i] == x[i + 1]) pen = 3;
        }
    }
    if (alternate) SET_COL(c0);
}

}  // namespace

void tv::reset_series_state() { series = SeriesState(); }

void GNPLOT(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    series.alternation = false;
    series_body(x, y, n, lsym, axes, {});
}

void GNPLOT_ALT(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    series.alternation = true;
    series_body(x, y, n, lsym, axes, {});
}

void GNPLOT_RAW(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    Switches sw;
    sw.no_clipping = true;
    series_body(x, y, n, lsym, axes, sw);
}

void GNPLOT_NOBRK(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    series.alternation = true;
    Switches sw;
    sw.no_breaks = true;
    series_body(x, y, n, lsym, axes, sw);
}

void GNPLOT_SLOPE(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    series.alternation = false;
    Switches sw;
    sw.slope_breaks = true;
    series_body(x, y, n, lsym, axes, sw);
}

void GNPLOT_SLOPE2(const float* x, const float* y, int n, bool lsym, AXISREC& axes) {
    GNPLOT_SLOPE(x, y, n, lsym, axes);
}

void GNPOINT(float x, float y, AXISREC& axes) { GNPLOT(&x, &y, 1, true, axes); }

void GN_SYMB(const float* x, const float* y, int n, AXISREC& axes) { GNPLOT(x, y, n, true, axes); }

void BOX(float x, float y, float dx, float dy, bool diamond, AXISREC& axes) {
    tv::draw_symbol(axes.ISYMB, x, y, dx, dy, diamond, false, &plotxy_pen, axes);
}

void SET_SYMB(int code, AXISREC& axes) { axes.ISYMB = code; }

void GNPLTS(const float* x, const float* y, const float* v, int n, const Logical* lx, AXISREC& a) {
    const int code = a.ISYMB;
    for (int i = 0; i < n; ++i) {
        const float px = PLOFX(x[i], a), py = PLOFY(y[i], a);
        if (!in_clip_box(px, py, a)) continue;
        a.ISYMB = lx[i] ? 4 : code;
        float h = 0.025f;
        if (v[i] > 0.0f) {
            if (a.LYLOG) h = std::log10(v[i] * 0.01f + 1.0f) * a.YLEN * (a.YSCALE > 0.0f ? a.YSCALE : 1.0f);
            else h = v[i] * a.YSCALE;
            h = std::max(h, 0.025f);
        }
        BOX(px, py, 0.025f, h, false, a);
    }
    a.ISYMB = code;
}

void GNPLTM(const float* x, const float* y, int n, const Logical* lx, AXISREC& a) {
    const int code = a.ISYMB;
    const float size = marker_size(a);
    for (int i = 0; i < n; ++i) {
        const float px = PLOFX(x[i], a), py = PLOFY(y[i], a);
        if (!in_clip_box(px, py, a)) continue;
        a.ISYMB = lx[i] ? 4 : 1;
        BOX(px, py, size, size, false, a);
    }
    a.ISYMB = code;
}

void GNPLTL(const float* x, const float* y, int n, const int* ic, const int* icol, bool lsym, AXISREC& a) {
    const float size = marker_size(a);
    int pen = 3;
    for (int i = 0; i < n; ++i) {
        const float px = PLOFX(x[i], a), py = PLOFY(y[i], a);
        if (!in_clip_box(px, py, a)) continue;
        if (ic[i] >= 0) SET_COL(icol[ic[i] % 5]);
        if (lsym) {
            BOX(px, py, size, size, false, a);
        } else {
            PLOTXY(px, py, pen, a);
            pen = 2;
        }
    }
}

void GNPLTLM(const float* x, const float* y, int n, const int* ic, const int* icol, const Logical* lx,
             AXISREC& a) {
    const int code = a.ISYMB;
    const float size = marker_size(a);
    for (int i = 0; i < n; ++i) {
        const float px = PLOFX(x[i], a), py = PLOFY(y[i], a);
        if (!in_clip_box(px, py, a)) continue;
        if (ic[i] >= 0) SET_COL(icol[ic[i] % 15]);
        a.ISYMB = lx[i] ? 4 : 1;
        BOX(px, py, size, size, false, a);
    }
    a.ISYMB = code;
}

void GN_MOVE(float x, float y, AXISREC& axes) { PLOTXY(PLOFX(x, axes), PLOFY(y, axes), 3, axes); }

void GN_DRAW(float x, float y, AXISREC& axes) { PLOTXY(PLOFX(x, axes), PLOFY(y, axes), 2, axes); }

void DRAWANGLINE(AXISREC& a, float s) {
    if (std::fabs(s) > 1.0f) {
        const float h = static_cast<float>(a.NY) * 0.5f * a.YSTEP;
        GN_MOVE(a.XSTART, -h / s, a);
        GN_DRAW(a.XSTART + static_cast<float>(a.NX) * a.XSTEP, h / s, a);
    } else {
        const float w = static_cast<float>(a.NX) * 0.5f * a.XSTEP * s;
        GN_MOVE(-w, a.YSTART, a);
        GN_DRAW(w, a.YSTART + static_cast<float>(a.NY) * a.YSTEP, a);
    }
}

void GNFILL(float& x1, float& y1, float& x2, float& y2, float& w, int icol, AXISREC& a) {
    if (a.XCLIP2 > a.XCLIP1) {
        x1 = std::max(x1, a.XCLIP1);
        x2 = std::min(x2, a.XCLIP2);
        // Nothing of the rectangle inside the box: a reversed pair would
        // otherwise fill the strip between the box and the rectangle.
        if (LNLYEQ(x1, x2) || x2 < x1) return;
    }
    if (a.YCLIP2 > a.YCLIP1) {
        y1 = std::max(y1, a.YCLIP1);
        y2 = std::min(y2, a.YCLIP2);
        if (LNLYEQ(y1, y2) || y2 < y1) return;
    }
    w = x2 - x1;
    IGrFillPattern(4, 1, 1);
    FILL_TRAP(x1, y1, x2, y2, w, icol);
}

void GNPOLYFILL(const float* x, const float* y, int n, int icol, AXISREC& a) {
    std::vector<float> px(static_cast<std::size_t>(std::max(n, 0))), py(px.size());
    for (int i = 0; i < n; ++i) {
        float u = std::min(a.XCLIP2 - 0.01f, PLOFX(x[i], a));
        if (u < a.XCLIP1 + 0.001f) u = a.XCLIP1 + 0.01f;
        float v = std::min(a.YCLIP2 - 0.01f, PLOFY(y[i], a));
        if (v < a.YCLIP1 + 0.001f) v = a.YCLIP1 + 0.01f;
        px[i] = u + a.XORIG;
        py[i] = v + a.YORIG;
    }
    IGrPlotMode("N");
    IGrColourN(icol);
    IGrFillPattern(4, 1, 1);
    IGrPolygonComplex(px.data(), py.data(), n);
}

void GRFCUR(float x, float y, AXISREC& a) {
    if (series.cursor_dx <= 0.0f) series.cursor_dx = 0.3f;
    if (series.cursor_dy <= 0.0f) series.cursor_dy = 0.3f;
    const float dx = series.cursor_dx, dy = series.cursor_dy;
    const float px = PLOFX(x, a), py = PLOFY(y, a);
    XOR_SAVE();
    XOR_ON();
    int colour = 0;
    GET_COL(colour);
    SET_COL(series.cursor_colour);
    PLOTXY(px, py - dy, 3, a);
    PLOTXY(px, py + dy, 2, a);
    PLOTXY(px - dx, py, 3, a);
    PLOTXY(px + dx, py, 2, a);
    XOR_RESTORE();
    SET_COL(colour);
}

void GRFCURSET(float dx, float dy) {
    series.cursor_dx = dx;
    series.cursor_dy = dy;
}

void GRFCURCOL(int icol) { series.cursor_colour = icol; }
