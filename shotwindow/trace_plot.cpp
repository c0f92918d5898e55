// The seismic section: frame, timing lines, gain label, traces and picks.

#include "shotwindow/trace_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/kit.h"
#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/strings.h"
#include "shotwindow/agc.h"

TRDRAW tv::trace_draw;
bool tv::pick_marker_drawn = false;

namespace tv {

namespace {

bool alternation = false;

// The trace axis's title when traces sit at their positions, "(m)" standing
// for the spread's unit.
constexpr std::string_view kTraceDistanceCaption = "Distance (m)";

// Nearest integer, halves away from zero.
int nint(double v) { return static_cast<int>(std::lround(v)); }

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Half the distance between two traces in plot units, before decimation.
float half_spacing(const AXISREC& axes, const TRPARMS& parms, float spacing) {
    float f = parms.LVERTICAL ? 0.5f * axes.XSCALE : 0.5f * axes.YSCALE;
    if (parms.LGEOPOS) f *= spacing;
    return std::fabs(f);
}

// Trace j's coordinate along the trace axis.
float trace_coordinate(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms, int j) {
    float v = parms.LGEOPOS ? record.GEOLOC[j - 1] : static_cast<float>(j);
    return parms.LVERTICAL ? PLOFX(v, axes) : PLOFY(v, axes);
}

// The sample's coordinate along the time axis.
float time_coordinate(const AXISREC& axes, const TRPARMS& parms, float t) {
    return parms.LVERTICAL ? PLOFY(t, axes) : PLOFX(t, axes);
}

// Sample i's coordinate along the time axis.
float sample_coordinate(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms, int i) {
    return time_coordinate(axes, parms, static_cast<float>(i) * record.DT + record.DELAY);
}

void pen(const TRPARMS& parms, float along, float across, int code) {
    if (parms.LVERTICAL)
        PLOTXY(across, along, code);
    else
        PLOTXY(along, across, code);
}

float plot_width(const AXISREC& axes) { return static_cast<float>(axes.NX) * axes.XLEN; }
float plot_height(const AXISREC& axes) { return static_cast<float>(axes.NY) * axes.YLEN; }

// ---- the steps of PLOTTRACES

// The plot's origin, its background and its grid.
void draw_background_and_grid(AXISREC& axes) {
    axes.TICKMAX = 0.15f;
    axes.LTICKMAX = true;
    XOR_OFF();
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    XOR_OFF();
    float x1 = 0.0f, y1 = 0.0f, x2 = plot_width(axes), y2 = plot_height(axes), w = 0.0f;
    GNFILL(x1, y1, x2, y2, w, display_flags.KBACK, axes);
    SET_COL(display_flags.KGRID);
    GNGRID(axes);
}

// The time and trace axes' titles on the sides the axes are drawn on, and
// the record's name above the plot.
void draw_axis_titles(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms) {
    constexpr float title_height = 0.25f;
    const float nxdx = plot_width(axes);
    const float nydy = plot_height(axes);
    // Positions in the spread's unit.
    const std::string trace_title =
        parms.LGEOPOS ? tv::caption_with_units(kTraceDistanceCaption, tv::plot_units, true) : "Trace Number";
    const char* time_title = "Travel Time (ms)";
    if (axes.LLEFT) {
        std::string title = parms.LVERTICAL ? time_title : trace_title;
        int n = static_cast<int>(title.size());
        float h = std::min(title_height, nydy / (0.86f * static_cast<float>(n)));
        CENTSY(axes.EXTXMIN - 1.5f * h, 0.5f * std::fabs(nydy), h, title, 90.0f, n);
    }
    if (axes.LBOTTOM) {
        std::string name = record.SRNAME.substr(0, 32);
        name = trim_right(name);
        CENTSY(0.5f * nxdx, nydy + 0.95f * title_height, 0.375f, name, 0.0f,
               static_cast<int>(name.size()));
        std::string title = parms.LVERTICAL ? trace_title : time_title;
        CENTSY(0.5f * nxdx, axes.EXTYMIN - 0.375f, title_height, title, 0.0f,
               static_cast<int>(title.size()));
    }
}

// Clips to the plot and draws the timing lines across it: a line at each
// division of the time axis, and with ITIMELINES 3 dashed lines at its
// subdivisions. The colour they leave is the gain label's.
void draw_timing_lines(AXISREC& axes, const TRPARMS& parms) {
    const float nxdx = plot_width(axes);
    const float nydy = plot_height(axes);
    SET_COL(display_flags.KGRID);
    PCLIP(0.0f, nxdx, 0.0f, nydy);
    const int n = parms.LVERTICAL ? axes.NY : axes.NX;
    const float d = parms.LVERTICAL ? axes.YLEN : axes.XLEN;
    const int m = parms.LVERTICAL ? axes.KYDEC : axes.KXDEC;
    const float across = parms.LVERTICAL ? nxdx : nydy;
    for (int i = 1; i <= n; ++i) {
        if (parms.ITIMELINES == 3 && m > 2) {
            SET_COL(13);
            for (int k = 1; k <= m - 1; ++k) {
                float c = static_cast<float>(i - 1) * d + static_cast<float>(k) * d / static_cast<float>(m);
                float xs[2], ys[2];
                if (parms.LVERTICAL) {
                    xs[0] = 0.0f; xs[1] = across; ys[0] = ys[1] = c;
                } else {
                    ys[0] = 0.0f; ys[1] = across; xs[0] = xs[1] = c;
                }
                DS_PLOT(xs, ys, 2, 0.03f, 0.09f, axes);
            }
        }
        if (i != n) {
            SET_COL(display_flags.KGRID);
            float c = static_cast<float>(i) * d;
            if (parms.LVERTICAL) {
                PLOTXY(0.0f, c, 3);
                PLOTXY(across, c, 2);
            } else {
                PLOTXY(c, 0.0f, 3);
                PLOTXY(c, across, 2);
            }
        }
    }
}

// The step along the time axis between two drawn samples: PIXSCALE pixels,
// in plot units.
float sample_step(const TRPARMS& parms) {
    float px1 = 0.0f, py1 = 0.0f, px2 = 0.0f, py2 = 0.0f;
    XYIPIX(px1, py1, 500, 500);
    XYIPIX(px2, py2, 501, 501);
    const float pixel_w = std::fabs(px2 - px1);
    const float pixel_h = std::fabs(py2 - py1);
    return (parms.LVERTICAL ? pixel_h : pixel_w) * parms.PIXSCALE;
}

// Which traces are drawn and how: every skip-th of first..last whose
// position lies within range_lo..range_hi, each in a band of half_band to
// either side of its baseline, scaled to gain_min..gain_max unless its gain
// is its own.
struct TraceChoice {
    int first = 1, last = 0, skip = 1;
    float half_band = 0.0f;
    float range_lo = 0.0f, range_hi = 0.0f;
    float gain_min = 0.0f, gain_max = 0.0f;
};

// The traces shown (TRPARMS' first and last trace when they make a range
// inside the record, else all), decimated so that about 200 are drawn
// across the trace axis, within one step of the axis beyond either end.
TraceChoice choose_traces(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms,
                          float spacing) {
    const int ntr = record.LARRAYS ? record.NTRACE : 0;
    TraceChoice c;
    c.half_band = half_spacing(axes, parms, spacing);
    c.gain_min = record.AMPMIN;
    c.gain_max = record.AMPMAX;
    if (parms.IGAIN <= 1 && parms.LFIXMAX) {
        c.gain_min = -parms.FIXMAX;
        c.gain_max = parms.FIXMAX;
    }
    c.first = 1;
    c.last = ntr;
    if (1 <= parms.IFIRSTTR && parms.IFIRSTTR < parms.ILASTTR && parms.ILASTTR <= ntr) {
        c.first = parms.IFIRSTTR;
        c.last = parms.ILASTTR;
    }
    const int N = parms.LVERTICAL ? axes.NX : axes.NY;
    const float V = parms.LVERTICAL ? axes.XSTEP : axes.YSTEP;
    const float start = parms.LVERTICAL ? axes.XSTART : axes.YSTART;
    const float s_prime = parms.LGEOPOS ? spacing : 1.0f;
    c.skip = nint(static_cast<double>(N) * V / (200.0 * s_prime));
    if (c.skip < 1) c.skip = 1;
    c.half_band *= static_cast<float>(c.skip);
    const float range_a = start - V;
    const float range_b = start + static_cast<float>(N + 1) * V;
    c.range_lo = std::min(range_a, range_b);
    c.range_hi = std::max(range_a, range_b);
    return c;
}

void draw_gain_label(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms, int skip) {
    std::string label = gain_label(record, parms, skip);
    // The label sits at a page position, not at the plot origin.
    PLOTXY(0.0f, 0.0f, -3);
    SYMBOL(0.9f, 0.25f, 0.3f, label, 0.0f, static_cast<int>(label.size()));
    PLOTXY(axes.XORIG, axes.YORIG, -3);
}

// One trace's samples into work with its gain: the chosen range, or with a
// gain of its own the trace's range, after AGC with IGAIN 3.
void gain_trace(const SHOTREC& record, const TRPARMS& parms, const TraceChoice& c, int j, int ns,
                std::vector<float>& work, float& tmin, float& tmax) {
    const float* src = &record.TRACES(1, j);
    std::copy(src, src + ns, work.begin());
    tmin = c.gain_min;
    tmax = c.gain_max;
    if (parms.IGAIN >= 2) {
        tmin = 1.0e30f;
        tmax = -1.0e30f;
        FINDNX(work.data(), ns, tmin, tmax);
        if (parms.IGAIN == 3 && tmax > tmin) {
            int L = nint(static_cast<double>(ns) * parms.AGCLEN);
            if (L < 2) L = 1;
            if (L >= ns) L = ns - 1;
            if (L >= 1) AGCTRC(work.data(), ns, tmin, tmax, L);
        }
    }
}

// The first and last samples inside the plot along the time axis, searched
// inward from f and l (the previous trace's, as every trace shares the
// time axis); false when none is.
bool visible_samples(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms, int ns,
                     int& f, int& l) {
    const float time_top = parms.LVERTICAL ? plot_height(axes) : plot_width(axes);
    auto inside_first = [&](int i) {
        float c = sample_coordinate(record, axes, parms, i);
        return parms.LVERTICAL ? c <= time_top : c >= 0.0f;
    };
    auto inside_last = [&](int i) {
        float c = sample_coordinate(record, axes, parms, i);
        return parms.LVERTICAL ? c >= 0.0f : c <= time_top;
    };
    while (f <= ns && !inside_first(f)) ++f;
    while (l >= 1 && !inside_last(l)) --l;
    return !(f > ns || l < 1 || f > l);
}

// Draws the chosen traces inside the plot, each from its first to its last
// visible sample.
void draw_chosen_traces(const SHOTREC& record, const AXISREC& axes, const TRPARMS& parms,
                        const TraceChoice& c, std::vector<float>& work) {
    const int ns = record.LARRAYS ? record.NSAMP : 0;
    const int ntr = record.LARRAYS ? record.NTRACE : 0;
    const bool have_arrays = ntr > 0 && ns > 0 && record.TRACES.size() >= static_cast<std::size_t>(ns) * ntr;
    if (!have_arrays) return;
    const float nxdx = plot_width(axes);
    int kept_f = 1, kept_l = ns;
    for (int j = c.first; j <= c.last; j += c.skip) {
        float position = parms.LGEOPOS ? record.GEOLOC[j - 1] : static_cast<float>(j);
        if (!(position >= c.range_lo && position <= c.range_hi)) continue;
        float tmin = 0.0f, tmax = 0.0f;
        gain_trace(record, parms, c, j, ns, work, tmin, tmax);
        const float baseline = trace_coordinate(record, axes, parms, j);
        if (parms.LVERTICAL && (baseline < axes.XCLIP1 || baseline > axes.XCLIP2)) continue;

        int f = kept_f, l = kept_l;
        if (!visible_samples(record, axes, parms, ns, f, l)) continue;
        kept_f = f;
        kept_l = l;
        trace_draw.first = sample_coordinate(record, axes, parms, f);
        trace_draw.last = sample_coordinate(record, axes, parms, l);

        // The band reaches w·H·skip to either side: H holds the skip already,
        // and a decimated trace may swing over the traces left out beside it.
        const float w = parms.TRWIDTH > parms.TRCLIP ? parms.TRCLIP : parms.TRWIDTH;
        const float band = w * c.half_band * static_cast<float>(c.skip);
        float lower = baseline - band;
        float upper = baseline + band;
        if (parms.LVERTICAL) {
            lower = std::max(lower, 0.0f);
            upper = std::min(upper, nxdx);
            if (!(lower < upper)) continue;
        }
        trace_draw.lower = lower;
        trace_draw.upper = upper;
        trace_draw.baseline = baseline;
        if (!(tmax > tmin)) tmax = 10.0f;
        const float A = std::fabs(tmin) > tmax ? std::fabs(tmin) : std::fabs(tmax);
        trace_draw.scale = parms.TRWIDTH * c.half_band / A;

        SET_COL(display_flags.KTRAC);
        TRCPLT(work.data() + (f - 1), l - f + 1, record.DT, record.DELAY, axes, parms);
    }
}

}  // namespace

void reset_fill_alternation() { alternation = false; }
bool fill_alternation() { return alternation; }

float trace_spacing(const SHOTREC& record) {
    if (record.NTRACE < 2 || record.GEOLOC.size() < static_cast<std::size_t>(record.NTRACE))
        return 1.0f;
    float lo = 1.0e30f, hi = -1.0e30f;
    FINDNX(record.GEOLOC.data(), record.NTRACE, lo, hi);
    if (hi < lo) return 1.0f;
    return (hi - lo) / static_cast<float>(record.NTRACE - 1);
}

std::string gain_label(const SHOTREC& record, const TRPARMS& parms, int skip) {
    std::string label = "No Gain Method";
    const int skipped = skip - 1;
    switch (parms.IGAIN) {
        case 1:
            if (!parms.LFIXMAX) {
                float a = std::max(std::fabs(record.AMPMIN), record.AMPMAX);
                label = "Global Max: " + IFmtWrite("(1PE11.4)", {a}) + " Skip" +
                        IFmtWrite("(I5)", {skipped}) + " Traces";
            } else {
                label = "User Global Max: " + IFmtWrite("(1PE11.4)", {parms.FIXMAX}) + " Skip" +
                        IFmtWrite("(I5)", {skipped});
            }
            break;
        case 2:
            label = "Trace Max, Skipping " + IFmtWrite("(I5)", {skipped}) + " Traces";
            break;
        case 3:
            label = "AGC Length: " + IFmtWrite("(F4.0)", {100.0f * parms.AGCLEN}) + "%" +
                    ", Skipping " + IFmtWrite("(I5)", {skipped}) + " Traces";
            break;
        default:
            break;
    }
    if (label.size() > 40) label.resize(40);
    SQZBLK(label);
    return trim_right(label);
}

}  // namespace tv

void TRCPLT(const float* s, int n, float /*dt*/, float /*delay*/, const AXISREC& /*axes*/,
            const TRPARMS& parms) {
    const TRDRAW& d = tv::trace_draw;
    const bool vertical = parms.LVERTICAL;
    int code = 3;
    float p = d.first;
    tv::pen(parms, p, d.baseline, 3);
    if (n < 1) return;
    const float span = d.last - d.first;
    // One visible sample, or a step that would never advance: one point.
    if (n == 1 || span == 0.0f || !(d.step > 0.0f)) {
        float v = std::clamp(d.scale * s[0] + d.baseline, d.lower, d.upper);
        v = std::min(v, d.upper);
        tv::pen(parms, p, v, 2);
        return;
    }
    bool previous_plain = true;
    int previous = 0;
    for (;;) {
        if (previous >= n) break;
        if (vertical ? p < d.last : p > d.last) break;
        int i = static_cast<int>(static_cast<float>(n - 1) * (p - d.first) / span + 0.5f) + 1;
        if (i <= 0 || i > n) break;
        float v = d.scale * s[i - 1] + d.baseline;
        if (v > d.upper) v = d.upper;
        if (v < d.lower) v = d.lower;
        if (!parms.LVARAREA || v <= d.baseline) {
            tv::pen(parms, p, v, code);
            previous_plain = true;
        } else {
            if (previous_plain) {
                tv::pen(parms, p, v, 2);
                tv::pen(parms, p, d.baseline, 2);
                tv::alternation = true;
            } else if (!tv::alternation) {
                tv::pen(parms, p, v, code);
                tv::pen(parms, p, d.baseline, 2);
            } else {
                tv::pen(parms, p, d.baseline, code);
                tv::pen(parms, p, v, 2);
            }
            tv::alternation = !tv::alternation;
            previous_plain = false;
        }
        previous = i;
        code = 2;
        p = vertical ? p - d.step : p + d.step;
    }
}

void PLOTTRACES(const SHOTREC& record, AXISREC& axes, TRPARMS& parms) {
    using namespace tv;
    const int ns = record.LARRAYS ? record.NSAMP : 0;
    std::vector<float> work(static_cast<std::size_t>(std::max(ns, 1)));
    // A new picture holds no pick marker.
    pick_marker_drawn = false;
    const float spacing = trace_spacing(record);
    draw_background_and_grid(axes);
    draw_axis_titles(record, axes, parms);
    draw_timing_lines(axes, parms);
    FINDASX(axes);
    FINDASY(axes);
    trace_draw.step = sample_step(parms);
    const TraceChoice choice = choose_traces(record, axes, parms, spacing);
    draw_gain_label(record, axes, parms, choice.skip);
    draw_chosen_traces(record, axes, parms, choice, work);
    if (parms.LPLOTPICKS) PLOTPICKS(record, axes, parms);
}

void PLOTPICKS(const SHOTREC& record, AXISREC& axes, TRPARMS& parms) {
    using namespace tv;
    const int ntr = record.LARRAYS ? record.NTRACE : 0;
    const float spacing = trace_spacing(record);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const float H = half_spacing(axes, parms, spacing);

    int first = 1, last = ntr;
    if (0 < parms.IFIRSTTR && parms.IFIRSTTR < parms.ILASTTR) {
        if (parms.ILASTTR > ntr) parms.ILASTTR = ntr;
        first = parms.IFIRSTTR;
        last = parms.ILASTTR;
    }

    SET_COL(display_flags.KFBRK);
    XOR_SAVE();
    XOR_ON();
    const float across_lo = parms.LVERTICAL ? axes.XCLIP1 : axes.YCLIP1;
    const float across_hi = parms.LVERTICAL ? axes.XCLIP2 : axes.YCLIP2;
    const float along_lo = parms.LVERTICAL ? axes.YCLIP1 : axes.XCLIP1;
    const float along_hi = parms.LVERTICAL ? axes.YCLIP2 : axes.XCLIP2;
    const float s = trace_draw.step;
    const float w = parms.TRWIDTH > parms.TRCLIP ? parms.TRCLIP : parms.TRWIDTH;
    for (int j = std::max(first, 1); j <= last && j <= ntr; ++j) {
        const float baseline = trace_coordinate(record, axes, parms, j);
        const float lower = baseline - w * H;
        const float upper = baseline + w * H;
        trace_draw.baseline = baseline;
        trace_draw.lower = lower;
        trace_draw.upper = upper;
        if (lower < across_lo || upper > across_hi) continue;
        if (!parms.LPLOTPICKS || record.IBPICK[j - 1] <= 0) continue;
        const float e1 = baseline - 0.75f * H;
        const float e2 = baseline + 0.75f * H;
        const float t = static_cast<float>(record.IBPICK[j - 1]) * record.DT + record.DELAY;
        const float q = time_coordinate(axes, parms, t);
        if (e1 < across_lo || e2 > across_hi || q < along_lo || q > along_hi) continue;
        if (parms.LVERTICAL) {
            PLOTXY(e1, q, 3);
            PLOTXY(e2, q, 2);
            PLOTXY(e2, q - s, 2);
            PLOTXY(e1, q - s, 2);
            PLOTXY(e1, q + s, 2);
            PLOTXY(e2, q + s, 2);
        } else {
            PLOTXY(q, e1, 3);
            PLOTXY(q, e2, 2);
            PLOTXY(q - s, e2, 2);
            PLOTXY(q - s, e1, 2);
            PLOTXY(q + s, e2, 2);
            PLOTXY(q + s, e1, 2);
        }
    }
    XOR_RESTORE();
}
