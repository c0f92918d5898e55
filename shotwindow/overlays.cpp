// The trace display's overlays: refraction line, moveout and apex hyperbolas.

#include "shotwindow/overlays.h"

#include <cmath>
#include <vector>

#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/kit_calls.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "shotwindow/pick_params.h"

namespace {

// Set by open_nmo_dialog after a successful load and cleared by close_nmo_dialog; show_value
// writes into the dialog only while it is true.
bool nmo_dialog_loaded = false;

// A time GNPLOT passes over (above 1.0e10): where a curve has no real value.
constexpr float kNoTime = 1.0e20f;

enum class Curve { RefractionLine, Moveout, Apex };

// The result is infinite or NaN where the velocity is 0, so callers test it with isfinite before
// using it.
float curve_time(Curve c, const SHOTREC& sr, float x) {
    switch (c) {
        case Curve::RefractionLine: return tv::refraction_line_time(sr, x);
        case Curve::Moveout: return tv::moveout_time(sr, x);
        case Curve::Apex: return tv::apex_time(sr, x);
    }
    return kNoTime;
}

// The number of traces the overlays may index: NTRACE cut to the size of GEOLOC, and 0 without
// arrays. The drawing, hit and rubber routines check k or n against it before they read a
// position.
int trace_count(const SHOTREC& sr) {
    if (!sr.LARRAYS) return 0;
    int n = sr.NTRACE;
    if (n > static_cast<int>(sr.GEOLOC.size())) n = static_cast<int>(sr.GEOLOC.size());
    return n > 0 ? n : 0;
}

// j counts from 1 and is not checked here; it must lie within 1..trace_count(sr).
float geoloc(const SHOTREC& sr, int j) { return sr.GEOLOC[static_cast<std::size_t>(j - 1)]; }

// The position trace j is drawn at.
float plotted_position(const SHOTREC& sr, const TRPARMS& tp, int j) {
    return tp.LGEOPOS ? geoloc(sr, j) : static_cast<float>(j);
}

// Draws (or, drawn a second time, removes) one curve in exclusive-or mode.
void plot_curve(Curve c, SHOTREC& sr, AXISREC& axes, const TRPARMS& tp) {
    const int n = trace_count(sr);
    if (n < 1) return;
    std::vector<float> pos(static_cast<std::size_t>(n)), t(static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j) {
        float tj = curve_time(c, sr, geoloc(sr, j));
        if (!std::isfinite(tj)) tj = kNoTime;
        pos[static_cast<std::size_t>(j - 1)] = plotted_position(sr, tp, j);
        t[static_cast<std::size_t>(j - 1)] = tj;
    }
    const bool line = c == Curve::RefractionLine;
    const int colour = line ? 5 : 6;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    IGrLineType(line ? 2 : 10, 1);
    // The drawing mode is saved before exclusive-or is switched on and restored at the end, so
    // that later plotting does not inherit it.
    XOR_SAVE();
    XOR_ON();
    SET_COL(colour);
    // Time runs along y in the vertical display and along x in the horizontal one, so the two
    // arrays change places.
    const std::vector<float>& xs = tp.LVERTICAL ? pos : t;
    const std::vector<float>& ys = tp.LVERTICAL ? t : pos;
    GNPLOT(xs.data(), ys.data(), n, false, axes);
    // The refraction line keeps its own colour for its end symbols in the
    // horizontal display.
    if (!line || tp.LVERTICAL) SET_COL(0);
    // The symbols at the first and last trace are drawn in exclusive-or mode too. A second call
    // removes them with the curve, provided that the curve's parameters have not changed in
    // between.
    GNPLOT(&xs[0], &ys[0], 1, true, axes);
    GNPLOT(&xs[static_cast<std::size_t>(n - 1)], &ys[static_cast<std::size_t>(n - 1)], 1, true,
           axes);
    IGrLineType(1, 1);
    XOR_RESTORE();
}

// The trace whose drag moves the curve parallel (the intercept or T0): k
// itself for an inner trace; for an end trace by where the shot lies.
int pivot_trace(const SHOTREC& sr, int k, int n) {
    if (k > 1 && k < n) return k;
    float gmin = 1.0e20f, gmax = -1.0e20f;
    FINDNX(sr.GEOLOC.data(), n, gmin, gmax);
    // With 24 traces the pivot is trace 12, so dragging trace 1 or 24 changes the velocity. With 2
    // or 3 traces it is trace 1, whose drag then shifts the curve in time.
    if (gmin < sr.SHOTX && sr.SHOTX < gmax) return n / 2;
    if (sr.SHOTX <= gmax) return 1;
    return n;
}

// The pointer's time: from the y page position in the vertical display,
// from the x page position in the horizontal one.
float pointer_time(int x, int y, const AXISREC& axes, const TRPARMS& tp) {
    return tp.LVERTICAL ? YOFPL(tv::page_y_of_window(y), axes)
                        : XOFPL(tv::page_x_of_window(x), axes);
}

// Makes the shot window current (when open) with the plot origin at the
// axes' origin, where the rubber routines draw.
void select_drawing_window(AXISREC& axes) {
    if (tv::window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
}

// Does nothing while the dialog is not loaded, so the rubber routines can call it without a test
// of their own.
void show_value(int field, float value) {
    if (!nmo_dialog_loaded) return;
    WDialogSelect(tv::kNmoDialog);
    KSPUTREAL(field, value);
}

// T0 is a two-way time in ms, hence the divisor 2 x 1000: T0 = 100 and V = 1500 show a depth of
// 75.
void show_depth(const SHOTREC& sr) {
    show_value(tv::kNmoDepthField, sr.NMOT0 * sr.NMOVEL / 2000.0f);
}

// The shared hit test of the moveout curve and the refraction line.
void near_curve(Curve c, int x, int y, SHOTREC& sr, AXISREC& axes, const TRPARMS& tp, int k,
                int& result) {
    // Cleared before the first return, so each exit without a hit reports 0.
    result = 0;
    const int n = trace_count(sr);
    if (k < 1 || k > n) return;
    bool qualifies = k == 1 || k == n;
    if (!qualifies) {
        // Reading k - 1 and k + 1 is within range because both end traces have already qualified.
        // A shot exactly at a trace's position does not qualify that trace.
        const float before = geoloc(sr, k - 1), here = geoloc(sr, k), after = geoloc(sr, k + 1);
        qualifies = (before < sr.SHOTX && sr.SHOTX < here) || (here < sr.SHOTX && sr.SHOTX < after);
    }
    if (!qualifies) return;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const float t = curve_time(c, sr, geoloc(sr, k));
    if (!std::isfinite(t)) return;
    const float px = tv::page_x_of_window(x) - axes.XORIG;
    const float py = tv::page_y_of_window(y) - axes.YORIG;
    const float d = tp.LVERTICAL ? std::fabs(py - PLOFY(t, axes)) : std::fabs(px - PLOFX(t, axes));
    if (d < 0.1f) result = k;
}

}  // namespace

namespace tv {

void open_nmo_dialog(const SHOTREC& sr) {
    // Selected again on both exits, because the shot window is made current in between.
    const int current = WInfoWindow(WIN_INFO_NUMBER);
    if (window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    if (!load_dialog(kNmoDialog)) {
        WindowSelect(current);
        return;
    }
    KSPUTREAL(kNmoTimeField, sr.NMOT0);
    KSPUTREAL(kNmoVelocityField, sr.NMOVEL);
    KSPUTREAL(kNmoDepthField, sr.NMOT0 * sr.NMOVEL / 2000.0f);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    nmo_dialog_loaded = true;
    WindowSelect(current);
}

void close_nmo_dialog() {
    if (!nmo_dialog_loaded) return;
    WDialogSelect(kNmoDialog);
    WDialogUnload();
    nmo_dialog_loaded = false;
}

bool nmo_dialog_open() { return nmo_dialog_loaded; }

// The offset keeps its sign, so this is one straight line through the shot and not a V: with
// REFVEL 2000 and REFT0 10, an offset of 50 gives 35 ms and one of -50 gives -15 ms.
float refraction_line_time(const SHOTREC& sr, float x) {
    return (x - sr.SHOTX) * 1000.0f / sr.REFVEL + sr.REFT0;
}

// The square removes the sign of the offset, so both sides of the shot are alike: an offset of 60
// at NMOVEL 2000 gives a = 30, and with NMOT0 40 the time is 50 ms.
float moveout_time(const SHOTREC& sr, float x) {
    const float a = (x - sr.SHOTX) * 1000.0f / sr.NMOVEL;
    return std::sqrt(a * a + sr.NMOT0 * sr.NMOT0);
}

// Works in seconds and returns ms. The factor 4 counts the distance from the apex twice, there and
// back: 30 from HYPX0 at NMOVEL 2000 with NMOT0 40 gives 1000 sqrt(0.0016 + 0.0009) = 50 ms.
float apex_time(const SHOTREC& sr, float x) {
    const float t0 = sr.NMOT0 / 1000.0f;
    const float d = (x - sr.HYPX0) / sr.NMOVEL;
    return 1000.0f * std::sqrt(t0 * t0 + 4.0f * d * d);
}

}  // namespace tv

void PLOTREF(SHOTREC& sr, AXISREC& axes, TRPARMS& tp) {
    plot_curve(Curve::RefractionLine, sr, axes, tp);
}

void PLOTNMO(SHOTREC& sr, AXISREC& axes, TRPARMS& tp) { plot_curve(Curve::Moveout, sr, axes, tp); }

void PLOTAPEX(SHOTREC& sr, AXISREC& axes, TRPARMS& tp) { plot_curve(Curve::Apex, sr, axes, tp); }

void RUBBERREF(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k) {
    const int n = trace_count(sr);
    if (k < 1 || k > n) return;
    const float time = pointer_time(x, y, axes, tp);
    select_drawing_window(axes);
    // Erases the line by drawing it again with the old parameters, so it must come before REFT0 or
    // REFVEL changes; otherwise the old line would stay on the screen. Every path from here
    // reaches the second PLOTREF, which leaves the line visible even when nothing moved.
    PLOTREF(sr, axes, tp);
    const float offset = geoloc(sr, k) - sr.SHOTX;
    // A line without a velocity is not defined: it stays as it is.
    if (sr.REFVEL == 0.0f) {
    } else if (k == pivot_trace(sr, k, n)) {
        // Solves the line for its intercept with the velocity held: the pointer at 35 ms, offset
        // 50 and REFVEL 2000 give 10.
        const float t0 = time - offset * 1000.0f / sr.REFVEL;
        if (std::isfinite(t0)) {
            sr.REFT0 = t0;
            show_value(tv::kNmoTimeField, sr.REFT0);
        }
    } else if (time != sr.REFT0) {
        // Solves for the velocity with the intercept held: offset 50, pointer at 35 ms and REFT0
        // 10 give 50000 / 25 = 2000. A negative velocity is accepted and tilts the line the other
        // way.
        const float v = offset * 1000.0f / (time - sr.REFT0);
        // A trace at the shot gives no velocity; 0 would leave no line.
        if (std::isfinite(v) && v != 0.0f) {
            sr.REFVEL = v;
            show_value(tv::kNmoVelocityField, sr.REFVEL);
        }
    }
    PLOTREF(sr, axes, tp);
}

void NEARNMO(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result) {
    near_curve(Curve::Moveout, x, y, sr, axes, tp, k, result);
}

void NEARREF(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result) {
    near_curve(Curve::RefractionLine, x, y, sr, axes, tp, k, result);
}

void NEARAPEX(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result,
              bool& apex) {
    // apex is written only on a hit, so the caller must not read it while result is 0.
    result = 0;
    const int n = trace_count(sr);
    if (k < 1 || k > n) return;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const float px = tv::page_x_of_window(x) - axes.XORIG;
    const float py = tv::page_y_of_window(y) - axes.YORIG;
    // Straight-line distance on the page, over both axes, whereas near_curve measures along the
    // time axis alone.
    auto distance = [&](float position, float time) {
        const float ax = tp.LVERTICAL ? PLOFX(position, axes) : PLOFX(time, axes);
        const float ay = tp.LVERTICAL ? PLOFY(time, axes) : PLOFY(position, axes);
        return std::hypot(px - ax, py - ay);
    };
    float limit = 0.1f;
    const float to_apex = distance(sr.HYPX0, sr.NMOT0);
    if (to_apex < 0.1f) {
        result = k;
        apex = true;
        // An end point must now be nearer than the apex to take over: with the apex 0.06 away, one
        // at 0.08 changes nothing and one at 0.04 wins.
        limit = to_apex;
    }
    if (k == 1 || k == n) {
        const float p = geoloc(sr, k);
        const float t = tv::apex_time(sr, p);
        if (std::isfinite(t) && distance(p, t) < limit) {
            result = k;
            apex = false;
        }
    }
}

void RUBBERNMO(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k) {
    const int n = trace_count(sr);
    if (k < 1 || k > n) return;
    const float tp_ms = pointer_time(x, y, axes, tp);
    select_drawing_window(axes);
    PLOTNMO(sr, axes, tp);
    const float offset = geoloc(sr, k) - sr.SHOTX;
    // A curve without a velocity is not defined: it stays as it is.
    if (sr.NMOVEL == 0.0f) {
    } else if (k == pivot_trace(sr, k, n)) {
        // Solves the hyperbola for T0 with the velocity held: the pointer at 50 ms and a = 30 give
        // r = 1600 and T0 = 40. When r is not positive no T0 fits and the old one stays.
        const float a = offset * 1000.0f / sr.NMOVEL;
        const float r = tp_ms * tp_ms - a * a;
        if (r > 0.0f && std::isfinite(r)) {
            sr.NMOT0 = std::sqrt(r);
            show_value(tv::kNmoTimeField, sr.NMOT0);
        }
    } else if (tp_ms > sr.NMOT0 && offset * offset > 0.0f) {
        // The pointer lies later than T0 here, which keeps the divisor positive unless rounding
        // makes it 0, and the next test catches that. Offset 60, pointer at 50 ms and T0 40 give
        // 1000 sqrt(3600 / 900) = 2000.
        const float v = 1000.0f * std::sqrt(offset * offset / (tp_ms * tp_ms - sr.NMOT0 * sr.NMOT0));
        if (std::isfinite(v) && v > 0.0f) {
            sr.NMOVEL = v;
            show_value(tv::kNmoVelocityField, sr.NMOVEL);
        }
    }
    // The depth depends on both T0 and V, so it is written after either branch.
    show_depth(sr);
    PLOTNMO(sr, axes, tp);
}

void RUBBERAPEX(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, bool apex) {
    const int n = trace_count(sr);
    if (k < 1 || k > n) return;
    const float page_x = tv::page_x_of_window(x), page_y = tv::page_y_of_window(y);
    // The position is read from the page axis that does not carry the time, the reverse of the
    // choice in the next line.
    const float pp = tp.LVERTICAL ? XOFPL(page_x, axes) : YOFPL(page_y, axes);
    const float tp_ms = tp.LVERTICAL ? YOFPL(page_y, axes) : XOFPL(page_x, axes);
    select_drawing_window(axes);
    PLOTAPEX(sr, axes, tp);
    if (sr.NMOVEL == 0.0f) {
    } else if (apex) {
        sr.HYPX0 = pp;
        sr.NMOT0 = tp_ms;
        show_value(tv::kNmoTimeField, sr.NMOT0);
    } else {
        const float d = std::fabs(geoloc(sr, k) - sr.HYPX0);
        if (tp_ms > sr.NMOT0 && d > 0.0f) {
            // The inverse of apex_time with the apex held: 30 from the apex, the pointer at 50 ms
            // and T0 40 give 1000 sqrt(3600 / 900) = 2000.
            const float v = 1000.0f * std::sqrt(4.0f * d * d / (tp_ms * tp_ms - sr.NMOT0 * sr.NMOT0));
            if (std::isfinite(v) && v > 0.0f) {
                sr.NMOVEL = v;
                show_value(tv::kNmoVelocityField, sr.NMOVEL);
            }
        }
    }
    show_depth(sr);
    PLOTAPEX(sr, axes, tp);
}

void LINNXT(float a, float b, float& start, float& step, int& count, int& minor) {
    minor = 5;
    // From 1 to 48, k = NINT(4.8) = 5, start = NINT(0.2) x 5 = 0 and count = int(48.9999) = 48.
    // The start is the multiple of k nearest to a, so it can lie on either side of a.
    const int k = tv::pick_nint(b / 10.0f);
    if (k > 1) {
        step = static_cast<float>(k);
        start = static_cast<float>(tv::pick_nint(a / static_cast<float>(k)) * k);
        count = static_cast<int>(b + 0.9999f - start);
    } else {
        count = 1;
    }
}
