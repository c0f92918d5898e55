#include "shotwindow/filter_response.h"

#include <algorithm>
#include <cmath>

#include <string_view>
#include <vector>

#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "shotwindow/spectrum.h"

float tv::nyquist = 0.0f;
tv::ResponseCorners tv::response_corners{};

namespace {

struct State {
    float upper = 0.0f;  // the upper frequency of the last SCALE_SPEC
};

State& state() {
    static State s;
    return s;
}

// The common frame of the two plots: 8 by 6 plot units at (1.25, 1.25).
void frame(AXISREC& axes) {
    axes.LXLOG = false;
    axes.LYLOG = false;
    axes.XORIG = 1.25f;
    axes.YORIG = 1.25f;
    axes.XLEN = 8.0f / static_cast<float>(axes.NX);
    axes.YLEN = 6.0f / static_cast<float>(axes.NY);
    axes.LRIGHT = false;
    axes.LTOP = false;
}

}  // namespace

void tv::reset_filter_response_state() {
    state() = State{};
    nyquist = 0.0f;
    response_corners = ResponseCorners{};
}

void tv::set_response_corners(float fn) {
    const FilterSettings& s = filter_settings;
    const float bands[2][4] = {{s.Freq1, s.Freq2, s.Freq3, s.Freq4}, {s.Freq5, s.Freq6, s.Freq7, s.Freq8}};
    const int nbands = s.two_bands ? 2 : 1;
    ResponseCorners& c = response_corners;
    for (int b = 0; b < nbands; ++b) {
        const float* f = bands[b];
        const float xs[6] = {f[0], 0.5f * (f[0] + f[1]), f[1], f[2], 0.5f * (f[2] + f[3]), f[3]};
        const float ys[6] = {kCornerGains[0], kCornerGains[1], kCornerGains[2],
                             kCornerGains[2], kCornerGains[1], kCornerGains[0]};
        for (int k = 0; k < 6; ++k) {
            c.x[static_cast<std::size_t>(6 * b + k)] = xs[k] * fn;
            c.y[static_cast<std::size_t>(6 * b + k)] = ys[k];
        }
    }
    c.count = 6 * nbands;
}

int WAVELET(float* spike, float* response, int n, int m) {
    if (n < 1) return 0;
    std::fill(spike, spike + n, 0.0f);
    if (n / 2 >= 1) spike[n / 2 - 1] = 1.0f;
    if (FILTRACE(spike, response, n, m) != 0) return -1;
    float amin = 1.0e30f;
    float amax = -1.0e30f;
    FINDNX(response, n, amin, amax);
    if (!(amin <= amax)) return 0;
    const float peak = std::max(std::fabs(amin), amax);
    if (!(peak > 0.0f)) return 0;
    for (int i = 0; i < n; ++i) response[i] /= peak;
    const float smallest = amin / peak;
    if (smallest < -0.5f) {
        const float f = -0.5f / smallest;
        for (int i = 0; i < n; ++i) response[i] *= f;
    }
    return 0;
}

void SCALE_SPEC(float dt, const float* spectrum, int n, AXISREC& axes) {
    float smin = 1.0e30f;
    float smax = -1.0e30f;
    FINDNX(spectrum, n, smin, smax);
    const float adt = std::fabs(dt);
    float fn = 1000.0f / (2.0f * adt);
    if (!std::isfinite(fn)) fn = 0.0f;
    tv::nyquist = fn;
    State& st = state();
    if (n >= 2 && smin <= smax) {
        for (int i = n; i >= 1; --i) {
            if (spectrum[i - 1] >= 0.01f * smax) {
                const float f = static_cast<float>(i) * 1000.0f /
                                (2.0f * adt * static_cast<float>(n - 1));
                if (std::isfinite(f)) st.upper = f;
                break;
            }
        }
    }
    const tv::FilterSettings& fs = tv::filter_settings;
    const float last_corner = (fs.two_bands ? fs.Freq8 : fs.Freq4) * fn;
    const float xmax = std::max(st.upper, last_corner);
    LINNX(0.0f, 1.0f, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    LINNX(0.0f, xmax, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC);
    frame(axes);
    axes.LBOTTOM = true;
    axes.LLEFT = true;
}

void SCALE_WAVE(const float*, int n, AXISREC& axes) {
    if (n >= 2) {
        axes.XSTART = static_cast<float>(n - 1) / 4.0f;
        axes.XSTEP = static_cast<float>(n - 1) / 2.0f;
    } else {
        axes.XSTART = 0.0f;
        axes.XSTEP = 1.0f;
    }
    axes.NX = 1;
    axes.KXDEC = 1;
    LINNX(-0.5f, 1.0f, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    frame(axes);
    axes.LBOTTOM = false;
    axes.LLEFT = false;
}

namespace {

constexpr std::string_view kAmplitudeCaption = "Amplitude";
constexpr std::string_view kFrequencyCaption = "Frequency (Hz)";

}  // namespace

void PLOTSPEC(const float* spectrum, int n, float dt, AXISREC& axes) {
    axes.TICKMAX = 0.18f;
    axes.LTICKMAX = true;
    float h = 0.25f;
    SET_COL(display_flags.KGRID);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    GNGRID(axes);
    PCLIP_OFF();
    if (axes.LLEFT) {
        const int nc = static_cast<int>(kAmplitudeCaption.size());
        const float len = std::fabs(axes.YLEN) * static_cast<float>(axes.NY);
        h = std::min(0.25f, len / (0.5f * static_cast<float>(nc)));
        const float hy = std::min(len / (0.86f * static_cast<float>(nc)), h);
        CENTSY(axes.EXTXMIN - 1.2f * hy, 0.5f * len, hy, kAmplitudeCaption, 90.0f, nc);
    }
    if (axes.LBOTTOM) {
        const int nc = static_cast<int>(kFrequencyCaption.size());
        CENTSY(0.5f * axes.XLEN * static_cast<float>(axes.NX), axes.EXTYMIN - 1.3f * h, h, kFrequencyCaption,
               0.0f, nc);
    }
    FINDASX(axes);
    FINDASY(axes);

    const float adt = std::fabs(dt);
    float fn = 1000.0f / (2.0f * adt);
    if (!std::isfinite(fn)) fn = 0.0f;
    tv::nyquist = fn;
    if (n < 2 || !(adt > 0.0f) || !std::isfinite(adt)) return;

    const float df = 1000.0f / (2.0f * adt * static_cast<float>(n - 1));
    std::vector<float> freq(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) freq[static_cast<std::size_t>(i)] = static_cast<float>(i) * df;
    SET_COL(display_flags.KSPEC);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    GNPLOT(freq.data(), spectrum, n, false, axes);

    if (dt < 0.0f) return;
    SET_COL(display_flags.KTRAC);
    tv::set_response_corners(fn);
    tv::ResponseCorners& c = tv::response_corners;
    GNPLOT(c.x.data(), c.y.data(), c.count, false, axes);
    const int symbol = axes.ISYMB;
    SET_SYMB(-1, axes);
    GNPLOT(c.x.data(), c.y.data(), c.count, true, axes);
    axes.ISYMB = symbol;
}

void PLOTWAVELET(const float* response, int n, AXISREC& axes) {
    std::vector<float> x(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    SET_COL(display_flags.KGRID);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    GNGRID(axes);
    FINDASX(axes);
    FINDASY(axes);
    SET_COL(display_flags.KTRAC);
    if (n > 0) GNPLOT(x.data(), response, n, false, axes);
}
