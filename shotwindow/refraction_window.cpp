// The flat-layer refraction window and its two sibling operations.

#include "shotwindow/refraction_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "library/regression.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/refraction_plot.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"

namespace tv {

namespace {

// A press held this long before a move starts a drag.
constexpr int kDragDelay = 200;
// A zoom box must be wider and higher than this (relative units).
constexpr int kSmallestBox = 20;

// The axes in here serve both the window and the plot output of the flat-layer fit, so the record
// holds the graph drawn last, wherever it went.
RefractionView g_view;

// The vertical-profile and two-layer fits keep their last points, results
// and graphs between calls.
FlatFitPoints g_vsp_points;
FlatFitResults g_vsp_results;
AXISREC g_vsp_axes{};
FlatFitPoints g_two_points;
AXISREC g_two_axes{};

// The press and the box of the window's mouse.
struct Press {
    // Button 0 means nothing is held. x, y is the fixed corner of the box and box_x, box_y the
    // opposite corner as last drawn, kept because the box is taken off by drawing the same one
    // again.
    int button = 0, x = 0, y = 0, time = 0;
    bool box = false;
    int box_x = 0, box_y = 0;
};
Press g_press;

// The graph of a flat-layer window: the ranges, then 8 by 6 plot units at
// the origin, every caption on.
void set_graph(AXISREC& a, const FlatFitPoints& p, const std::vector<float>& third, float x0) {
    // The ranges come first because the division lengths are derived from NX and NY: 5 divisions
    // across give an XLEN of 1.6. The lower limit of 1 keeps an empty scale from dividing by 0.
    SCALERX(a, p.D.data(), p.n);
    SCALERY(a, p.T.data(), p.F.data(), third.data(), p.n);
    a.XLEN = 8.0f / static_cast<float>(std::max(a.NX, 1));
    a.YLEN = 6.0f / static_cast<float>(std::max(a.NY, 1));
    a.XCLIP1 = 0.0f;
    a.XCLIP2 = 8.0f;
    a.YCLIP2 = 6.0f;
    a.XORIG = x0;
    a.YORIG = 1.25f;
    a.LBOTTOM = true;
    a.LLEFT = true;
    a.LRIGHT = true;
    FINDASX(a);
    FINDASY(a);
}

// The window's geometry remembered when it is in its normal state.
void remember_window_geometry() { store_window_geometry(GEOM_REFWINDOW); }

// Opens the window (flags, the remembered geometry, menu and toolbar) or
// selects it, and sets the title; false when it could not be opened.
bool open_or_select(int& refwin, int flags, int parent, std::string_view title) {
    // The remembered geometry, menu and toolbar are applied when the window is created; a window
    // already open keeps its place and is just selected. refwin is written after a successful
    // opening, so a failure leaves the caller's number as it was.
    if (!window_open(refwin)) {
        WINDOWGEOM& g = GEOM_REFWINDOW;
        int number = -1;
        WindowOpenChild(number, flags, g.X, g.Y, g.W, g.H, title, kRefractionMenu, parent);
        if (number <= 0) return false;
        refwin = number;
        // A remembered state other than 1 or 2 is replaced by 1, and the correction stays in the
        // shared geometry record.
        if (g.State != 1 && g.State != 2) g.State = 1;
        WindowSetPlacement(g.W, g.H, g.X, g.Y, g.State);
        WMenuToolbar(kRefractionToolbar);
    } else {
        WindowSelect(refwin);
    }
    WindowTitle(title);
    return true;
}

void draw_flat_fit(AXISREC& a, const FlatFitPoints& p, const FlatFitResults& r) {
    // The reduced times are passed as the third series so that the y range has room for them;
    // PLOTTVSX draws them.
    set_graph(a, p, p.R, 1.25f);
    PLOTTVSX(a, p.T.data(), p.D.data(), p.F.data(), p.R.data(), p.n, r.V.data(), r.Z.data(),
             r.TI.data(), r.layers);
}

void flat_fit_window(SHOTTIMES& shot, int& refwin, int fromwin, const FlatFitPoints& p,
                     const FlatFitResults& r) {
    // Opening or selecting comes before the status bar and the drawing, which act on the window
    // selected here. The geometry is remembered last, and not at all when the opening failed.
    if (!open_or_select(refwin, WIN_FLAGS_CHILD, fromwin, kRefractionTitle)) return;
    WindowStatusBarParts(3, kRefractionStatusWidths);
    WindowOutStatusBar(1, p.forward ? kForwardShot : kReverseShot);
    WindowOutStatusBar(2, IFmtWriteF(shot.SHOTX, 10, 1));
    WindowOutStatusBar(3, IFmtWriteI(shot.SHOTNO, 8));
    PLOTXY(1.0f, 0.0f, 1, g_view.axes);
    draw_flat_fit(g_view.axes, p, r);
    remember_window_geometry();
}

void flat_fit_plot(const FlatFitPoints& p, const FlatFitResults& r) {
    PLOTXY(0.0f, 1.0f, 1, g_view.axes);
    PAGECLEAR();
    draw_flat_fit(g_view.axes, p, r);
}

// The vertical-profile points of a shot: the source, then every unmasked
// point with a time at or below the source depth, in point order.
void select_vsp_points(const SHOTTIMES& shot, FlatFitPoints& p) {
    // The source itself is the first point, at distance 0 and time 0, so p.n is one more than the
    // number of picks taken and is at least 1.
    p.D.assign(1, 0.0f);
    p.T.assign(1, 0.0f);
    p.forward = true;
    // The loop is held to the shortest of the three arrays, as NGEO alone does not guarantee that
    // each has an entry for every point.
    const int ngeo = std::min(shot.NGEO, static_cast<int>(std::min(
                                             {shot.GEOLOCZ.size(), shot.TRTIMES.size(), shot.LMASK.size()})));
    for (int g = 0; g < ngeo; ++g) {
        const auto gg = static_cast<std::size_t>(g);
        if (shot.LMASK[gg]) continue;
        const float t = shot.TRTIMES[gg];
        if (isMissingLib(t) || std::isnan(t)) continue;
        const float z = shot.GEOLOCZ[gg];
        // Written as a negated comparison so that a NaN depth is skipped too.
        if (!(z >= shot.SHOTDEPTH)) continue;
        p.D.push_back(std::fabs(shot.SHOTDEPTH - z));
        p.T.push_back(t);
    }
    p.n = static_cast<int>(p.D.size());
    p.F.assign(p.D.size(), 0.0f);
    p.R.assign(p.D.size(), 0.0f);
}

}  // namespace

RefractionView& refraction_view() { return g_view; }

void reset_refraction_view() {
    g_view = RefractionView{};
    g_press = Press{};
    g_vsp_points = FlatFitPoints{};
    g_vsp_results = FlatFitResults{};
    g_vsp_axes = AXISREC{};
    g_two_points = FlatFitPoints{};
    g_two_axes = AXISREC{};
}

const FlatFitPoints& vsp_fit_points() { return g_vsp_points; }
const FlatFitResults& vsp_fit_results() { return g_vsp_results; }
const FlatFitPoints& two_layer_points() { return g_two_points; }

// The copy has priority over the shot number. The number counts from 1 and is checked against both
// the spread's count and the vector's real size before it is used as an index.
SHOTTIMES* refraction_times(PICKFILE& picks, SHOTTIMES& copy) {
    if (g_view.shows_copy) return &copy;
    if (g_view.shot < 1 || g_view.shot > picks.NSHOTS ||
        g_view.shot > static_cast<int>(picks.SHOTS.size()))
        return nullptr;
    return &picks.SHOTS[static_cast<std::size_t>(g_view.shot - 1)];
}

void refit_refraction_window(PICKFILE& picks, SHOTTIMES& copy, int fromwin, int mode) {
    SHOTTIMES* times = refraction_times(picks, copy);
    if (times == nullptr) return;
    FLATFIT(*times, FITGEOPHONE, FITBREAKS, child_windows.IWINREF, fromwin, NFITLAYERS, mode);
}

void install_refraction_window() {
    // FLATFIT reaches the window through these two function pointers, so they have to be set
    // before its first drawing. The third hook marks the view as showing the copy, and later
    // refits through refraction_times then stay on the copy.
    FlatFitOutput& out = flat_fit_output();
    out.window = flat_fit_window;
    out.plot = flat_fit_plot;
    pick_window_calls().refresh_refraction = [](SHOTTIMES& times) {
        // Picks made in the shot window: the window follows the picks on the
        // screen.
        g_view.shows_copy = true;
        FLATFIT(times, FITGEOPHONE, FITBREAKS, child_windows.IWINREF, 0, NFITLAYERS, -1);
    };
}

// Works as a small state machine over g_press: a press stores the fixed corner and the time, moves
// replace the box once the delay has passed, and the release takes it off and clears the button.
void refraction_window_mouse_event(int type, const WinMessage& msg, bool zoom) {
    Press& p = g_press;
    auto erase_box = [&] {
        if (!p.box) return;
        SET_COL(kRubberColour);
        RUBBERBOX(p.x, p.y, p.box_x, p.box_y);
        p.box = false;
    };
    if (type == MSG_MOUSE_DOWN) {
        erase_box();
        p.button = msg.value1;
        p.x = msg.x;
        p.y = msg.y;
        p.time = msg.time;
        return;
    }
    if (type == MSG_MOUSE_MOVE) {
        // The delay is measured from the press, not from the previous move: a move 200 after it is
        // still ignored, one at 201 draws the first box.
        if (p.button == 0 || !zoom || msg.time - p.time <= kDragDelay) return;
        // The old box has to go before box_x and box_y are overwritten, since erasing needs its
        // corner.
        erase_box();
        SET_COL(kRubberColour);
        RUBBERBOX(p.x, p.y, msg.x, msg.y);
        p.box = true;
        p.box_x = msg.x;
        p.box_y = msg.y;
        return;
    }
    if (type != MSG_MOUSE_UP) return;
    // Saved first because erase_box clears the flag that decides below whether there was a box.
    const bool had_box = p.box;
    erase_box();
    p.button = 0;
    if (!had_box || !zoom) return;
    // Both sides must exceed the limit: 21 by 21 is answered, 20 by 300 is not.
    if (std::abs(msg.x - p.x) > kSmallestBox && std::abs(msg.y - p.y) > kSmallestBox)
        WINMSG(kZoomNotAvailable);
}

}  // namespace tv

void FLATFITVSP(SHOTTIMES& shot, int* fitbreaks, int& refwin, int fromwin, int& nlayers, bool plot) {
    using namespace tv;
    // The limited count is written back to the caller, and the menu states at the end are set from
    // it.
    nlayers = std::clamp(nlayers, 2, 4);
    FlatFitPoints& p = g_vsp_points;
    FlatFitResults& r = g_vsp_results;
    r = FlatFitResults{};
    r.layers = nlayers;
    std::fill(fitbreaks, fitbreaks + 4, 0);
    select_vsp_points(shot, p);
    // p.n includes the source, so the test counts picks: two layers need 3 and four layers need 5.
    // On this return the stored points are already the new ones, the results are empty and the
    // breaks are 0.
    if (p.n - 1 < nlayers + 1) {
        WINMSG(too_few_points_message(nlayers));
        return;
    }
    if (fit_flat_breaks(p, nlayers, fitbreaks, r)) {
        // The boundary depths are the distances of the break points.
        for (int k = 0; k + 1 < nlayers; ++k)
            r.Z[static_cast<std::size_t>(k)] = p.D[static_cast<std::size_t>(fitbreaks[k] - 1)];
    }
    refit_flat_segments(p, r, fitbreaks, nlayers);

    AXISREC& axes = g_vsp_axes;
    if (plot) {
        PLOTXY(0.0f, 1.0f, 1, axes);
        PAGECLEAR();
        // No reduced times are drawn here, so the fitted times are given again as the third series
        // and add nothing to the y range beyond themselves.
        set_graph(axes, p, p.F, 1.25f);
        PLOTTVSXVSP(axes, p.T.data(), p.D.data(), p.F.data(), p.n, r.V.data(), r.Z.data(), nlayers);
    } else if (open_or_select(refwin, WIN_FLAGS_CHILD_NO_STATUS, fromwin, kVspTitle)) {
        PLOTXY(1.0f, 0.0f, 1, axes);
        set_graph(axes, p, p.F, 1.25f);
        PLOTTVSXVSP(axes, p.T.data(), p.D.data(), p.F.data(), p.n, r.V.data(), r.Z.data(), nlayers);
        remember_window_geometry();
    }
    // With 2 layers the add command alone is on, with 3 both are, with 4 the remove command alone.
    // This is done for plot output as well.
    WMenuSetState(tv::kCmdFlatRemoveLayer, 1, nlayers >= 3 ? 1 : 0);
    WMenuSetState(tv::kCmdFlatAddLayer, 1, nlayers < 4 ? 1 : 0);
}

void REFRACT(const SHOTREC& record, int& brk, int& refwin, float& V1, float& V2, float& Z, float& TI,
             bool plot) {
    using namespace tv;
    // Without arrays the trace count is 0, which leads to the message below before any element is
    // read.
    const int ntr = record.LARRAYS ? std::min(record.NTRACE, static_cast<int>(std::min(
                                                                 record.GEOLOC.size(), record.IBPICK.size())))
                                   : 0;
    float lo = 1.0e20f, hi = -1.0e20f;
    FINDNX(record.GEOLOC.data(), ntr, lo, hi);
    const float x0 = record.SHOTX;
    // A shot exactly at the first or last geophone counts as interior, since both comparisons
    // include the ends.
    if (ntr < 1 || (x0 >= lo && x0 <= hi)) {
        WINMSG(kInteriorShot);
        return;
    }

    // Every trace, from the one nearest the shot outwards.
    FlatFitPoints& p = g_two_points;
    p.D.assign(1, 0.0f);
    p.T.assign(1, 0.0f);
    const bool ascending = record.GEOLOC[static_cast<std::size_t>(ntr - 1)] > record.GEOLOC[0];
    const bool beyond = x0 > hi;
    // True when the nearest geophone is the last trace: shot above the highest position with
    // positions rising, or below the lowest with positions falling. With geophones at 10, 20, 30
    // and the shot at 40 the traces are read 3, 2, 1 and give distances 10, 20, 30.
    const bool downwards = beyond == ascending;
    for (int q = 0; q < ntr; ++q) {
        const auto i = static_cast<std::size_t>(downwards ? ntr - 1 - q : q);
        p.D.push_back(std::fabs(x0 - record.GEOLOC[i]));
        // A pick number below 0 is taken as 0, so its trace stays in the fit with the time DELAY.
        p.T.push_back(static_cast<float>(std::max(record.IBPICK[i], 0)) * record.DT + record.DELAY);
    }
    const int n = ntr + 1;
    p.n = n;
    p.forward = !beyond;
    p.F.assign(p.D.size(), 0.0f);
    p.R.assign(p.D.size(), 0.0f);
    const float* D = p.D.data();
    const float* T = p.T.data();

    if (brk < 1 || brk > ntr) {
        float best = 1.0e30f;
        // Both lines contain point i, and these limits leave at least 2 points to the first and 3
        // to the second. With 12 traces n is 13, and break 5 gives lines of 5 and 9 points. With
        // fewer than 3 traces no break is tried, and brk, V1, V2 and TI keep the values they came
        // with.
        for (int i = 2; i <= n - 2; ++i) {
            float a1 = 0.0f, s1 = 0.0f, e1 = 0.0f, a2 = 0.0f, s2 = 0.0f, e2 = 0.0f;
            REGRES(D, T, i, a1, s1, e1);
            REGRES(D + (i - 1), T + (i - 1), n - i + 1, a2, s2, e2);
            // Each line's misfit is weighted by its number of points, so a short line with a poor
            // fit does not outweigh a long one.
            const float cost = static_cast<float>(i) * e1 + static_cast<float>(n - i + 1) * e2;
            if (cost <= best) {
                best = cost;
                brk = i;
                // The slope is in milliseconds per metre, so 0.5 gives 2000 metres per second.
                V1 = 1000.0f / s1;
                V2 = 1000.0f / s2;
                TI = a2;
            }
        }
    }
    if (std::fabs(V2) > std::fabs(V1)) {
        // Half the intercept time, turned from milliseconds to seconds by the 0.0005, times V1 V2
        // over the root of the difference of squares. V1 1500, V2 2500 and TI 16 give a root of
        // 2000 and a thickness of 15. The test above keeps the root's argument positive; an
        // infinite V2 gives NaN, which becomes 0.
        Z = 0.0005f * V2 * V1 / std::sqrt(V2 * V2 - V1 * V1) * TI;
        if (!std::isfinite(Z)) Z = 0.0f;
    } else {
        WINMSG(kTwoLayerVelocityOrder);
        Z = 0.0f;
    }

    float a1 = 0.0f, s1 = 1.0f, e1 = 0.0f, a2 = 0.0f, s2 = 1.0f, e2 = 0.0f;
    // brk may still lie outside the points when the search had no candidate, so the index is
    // limited before it is used in pointer arithmetic.
    const int b = std::clamp(brk, 1, n);
    // The lines are fitted again because a break given by the caller comes without slopes or first
    // intercept. F and R rest on these fits, the legend on V1 and V2.
    REGRES(D, T, b, a1, s1, e1);
    REGRES(D + (b - 1), T + (b - 1), n - b + 1, a2, s2, e2);
    // Starts at the second point, so the source keeps 0 in both series. The break point itself is
    // given to the second line. A time of 40 at distance 30 with slope 0.5 reduces to 25.
    for (int q = 2; q <= n; ++q) {
        const auto qq = static_cast<std::size_t>(q - 1);
        const bool first = q < b;
        p.F[qq] = (first ? a1 : a2) + (first ? s1 : s2) * p.D[qq];
        p.R[qq] = p.T[qq] - (first ? s1 : s2) * p.D[qq];
    }

    const float v[2] = {V1, V2};
    const float z[2] = {Z, 0.0f};
    const float ti[2] = {TI, 0.0f};
    AXISREC& axes = g_two_axes;
    auto draw = [&] {
        set_graph(axes, p, p.R, 1.75f);
        PLOTTVSX(axes, p.T.data(), p.D.data(), p.F.data(), p.R.data(), n, v, z, ti, 2);
    };
    if (plot) {
        draw();
        return;
    }
    if (!open_or_select(refwin, WIN_FLAGS_FREE, 0, kRefractionTitle)) return;
    PLOTXY(1.0f, 0.0f, 1, axes);
    draw();
    remember_window_geometry();
}
