#include "shotwindow/filter_response.h"

#include <algorithm>
#include <cmath>

#include "library/numeric.h"
#include "library/round_limits.h"
#include "shotwindow/spectrum.h"

float tv::nyquist = 0.0f;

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
