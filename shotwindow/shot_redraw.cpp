// The shot window's redraw: the traces, then the reviewed curves of the
// other shots; the traces alone after a new picture; one shot's synthetic
// curve.

#include <cmath>
#include <new>
#include <vector>

#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/menu_states.h"
#include "library/plotter.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_plot.h"

void REFRESHSHOT(PICKFILE& picks, int shot, const SHOTREC& record, AXISREC& axes, TRPARMS& parms) {
    PLOTTRACES(record, axes, parms);
    SET_COL(0);
    if (!display_flags.LOtherTT) return;
    std::vector<float> numbers;
    if (!parms.LGEOPOS) {
        int m = 0;
        for (int j = 1; j <= picks.NSHOTS; ++j) m = std::max(m, picks.SHOTS[static_cast<std::size_t>(j - 1)].NGEO);
        if (m <= 0) return;
        try {
            numbers.resize(static_cast<std::size_t>(m));
        } catch (const std::bad_alloc&) {
            return;
        }
        for (int g = 0; g < m; ++g) numbers[static_cast<std::size_t>(g)] = static_cast<float>(g + 1);
    }
    for (int j = 1; j <= picks.NSHOTS; ++j) {
        if (j == shot) continue;
        const SHOTTIMES& st = picks.SHOTS[static_cast<std::size_t>(j - 1)];
        if (!st.LPICKED) continue;
        if (st.LSHOTMASK && !display_flags.LViewMask) continue;
        const int n = std::min<int>(st.NGEO, static_cast<int>(std::min(st.OFFSETS.size(), st.TRTIMES.size())));
        if (n <= 0) continue;
        const float* x = parms.LGEOPOS ? st.OFFSETS.data() : numbers.data();
        GNPLOT(x, st.TRTIMES.data(), n, false, axes);
    }
}

void REFRESHTRACES(const SHOTREC& record, AXISREC& axes, TRPARMS& parms, int pan) {
    PLOTXY(1.0f, 0.0f, 1, axes);
    if (pan == 0 || pan == 1) SETPANSTATE(pan == 1);
    PLOTTRACES(record, axes, parms);
}

void TRACEMARK(int shot, int mode, bool line, bool symbols, PICKFILE& picks, AXISREC& axes) {
    if (shot < 1 || shot > picks.NSHOTS) return;
    if (static_cast<std::size_t>(shot) > picks.CALCFLAG.size() || !picks.CALCFLAG[static_cast<std::size_t>(shot - 1)]) return;
    const SHOTTIMES& st = picks.SHOTS[static_cast<std::size_t>(shot - 1)];
    const int n = std::min<int>(st.NGEO, static_cast<int>(std::min(st.OFFSETS.size(), st.SYNTIMES.size())));
    if (n < 1) return;
    if (mode == 3)
        XOR_ON();
    else
        XOR_OFF();
    SET_COL(mode == 2 ? 15 : 9);
    const float xs = st.SHOTX;
    const float tol = std::fabs(st.OFFSETS[static_cast<std::size_t>(n - 1)] - st.OFFSETS[0]) / static_cast<float>(n) * 0.01f;
    bool started = false;
    if (line && xs < st.OFFSETS[0] - tol) {
        GN_MOVE(xs, 0.0f, axes);
        started = true;
    }
    for (int g = 1; g <= n; ++g) {
        const float x = st.OFFSETS[static_cast<std::size_t>(g - 1)];
        const float t = st.SYNTIMES[static_cast<std::size_t>(g - 1)];
        if (line) {
            if (g > 1 && st.OFFSETS[static_cast<std::size_t>(g - 2)] + tol < xs && xs < x - tol) GN_DRAW(xs, 0.0f, axes);
            if (!started) {
                GN_MOVE(x, t, axes);
                started = true;
            } else {
                GN_DRAW(x, t, axes);
            }
        }
        if (symbols) GN_SYMB(&x, &t, 1, axes);
    }
    if (line && st.OFFSETS[static_cast<std::size_t>(n - 1)] + tol < xs) GN_DRAW(xs, 0.0f, axes);
}
