// Zooming in the GRM window family: the zoom box completed at a release
// (the GRM and split windows' panels with their saved axes for Last Zoom, the
// pair window's graph, the X-Y window's shared distance axis), and the Zoom,
// Unzoom and Last Zoom commands.

#include "grm/grm_mouse.h"

#include <array>
#include <cstdlib>

#include "grm/grm_commands.h"
#include "grm/grm_mouse_internal.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/section_axes.h"
#include "grm/travel_time_axes.h"
#include "grm/xy_analysis.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"

namespace tv::grm_mouse {

namespace {

// In window units, applied to each side. A box 300 wide and 15 high is dropped, and one of exactly
// 20 by 20 is taken.
constexpr int kSmallestBox = 20;

// The X-Y window's curves drawn again through its axes as they stand.
void replot_xy(GrmRecords& r) {
    // Draws from the curves already built. Building the analysis anew would rescale the graphs and
    // lose the zoom just made.
    GrmState& s = tv::grm_state();
    if (!tv::window_open(s.IXYWINDOW)) return;
    WindowSelect(s.IXYWINDOW);
    PLOTXY(1.0f, 0.0f, 1, s.XYAXES[0]);
    int status = 0;
    PLOTVELXYVANAL(s.XYAXES, s.XYVANAL, s.XYTDEPTH, *r.model, status);
}

}  // namespace

void complete_box(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    SET_COL(kRubberColour);
    // Erases the box before its size is tested, so that one too small to zoom also leaves the
    // screen.
    RUBBERBOX(s.KXDOWN, s.KYDOWN, s.KXBOX, s.KYBOX);
    if (std::abs(s.MOUSEX - s.KXDOWN) < kSmallestBox || std::abs(s.KYDOWN - s.MOUSEY) < kSmallestBox) return;
    const int w = s.IWINDOWN;
    WindowSelect(w);
    // The two y values change places because window y grows downwards. A box from (200, 300) to
    // (500, 700) is passed as (200, 700, 500, 300), its lower left corner and then its upper right
    // one.
    auto zoom = [&](AXISREC& a) { ZOOMBOX(s.KXDOWN, s.KYBOX, s.KXBOX, s.KYDOWN, a); };
    std::array<AXISREC, 6>& save = s.ZOOMSAVE;  // DAXES, EAXES, TVAXES, TDAXES(1), TDAXES(2), TTAXES
    AXISREC& tv = *r.tvaxes;
    std::array<AXISREC, 2>& td = *r.tdaxes;
    if (is_grm(w, s)) {
        // The axes are saved before anything is zoomed, for Last Zoom. There is one set, so each
        // new box replaces the one before.
        save[0] = *r.daxes;
        save[1] = *r.eaxes;
        const bool in_split = split_open() && w == child_windows.IWINSPLIT;
        // A box in the split window belongs to the velocity panel. With the split closed, the
        // point XMID, YMID decides between the two panels. With it open, a box in the GRM window
        // belongs to the lower panel.
        const bool velocity = in_split || (!split_open() && LINGRAPH(XOFPL(s.XMID, tv), YOFPL(s.YMID, tv), tv));
        if (velocity) {
            save[2] = tv;
            save[3] = td[0];
            save[4] = td[1];
            zoom(tv);
            // The panel below follows the new distance range, so that the same distance stays at
            // the same place in both.
            COPYXAXIS(td[0], tv);
        } else {
            save[2] = tv;
            const int mode = s.GRMDISPLAY;
            if (mode == 1 || mode == 4) {
                save[3] = td[0];
                save[4] = td[1];
            }
            AXISREC& lower = lower_axes(r, mode);
            zoom(lower);
            // The upper panel must take the distance axis first, because the depth and elevation
            // axes below are copied from it in either case.
            COPYXAXIS(tv, lower);
        }
        COPYXAXIS(*r.daxes, tv);
        COPYXAXIS(*r.eaxes, tv);
        WindowSelect(0);
        refresh_grm(r);
    } else if (is_window(w, s.IPAIRWINDOW)) {
        AXISREC& p = s.PAIRAXES;
        // A box centred outside the graph zooms nothing. The time-depth and section axes take the
        // new distance range too, but the GRM window is not refreshed here and shows it when next
        // drawn.
        if (LINGRAPH(XOFPL(s.XMID, p), YOFPL(s.YMID, p), p)) {
            zoom(p);
            COPYXAXIS(td[0], p);
            COPYXAXIS(*r.daxes, p);
            COPYXAXIS(*r.eaxes, p);
        }
        redraw_pair(r);
    } else if (is_window(w, s.IXYWINDOW)) {
        // Both X-Y graphs share the zoomed distance axis.
        zoom(s.XYAXES[0]);
        COPYXAXIS(s.XYAXES[1], s.XYAXES[0]);
        replot_xy(r);
    }
}

}  // namespace tv::grm_mouse

namespace tv {

using namespace grm_mouse;

void grm_zoom_toggle() {
    GrmState& s = grm_state();
    display_flags.LZOOM = !display_flags.LZOOM;
    WMenuSetState(kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
    // A box or drag under way is forgotten without its drop, so switching the zoom mode changes no
    // data.
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.LFAULTDRAG = false;
    s.LVELDRAG = false;
}

void grm_last_zoom(int window, GrmRecords& r) {
    GrmState& s = grm_state();
    const std::array<AXISREC, 6>& save = s.ZOOMSAVE;
    // The saved axes are copied back and not exchanged, so giving the command twice yields the
    // same picture. From another window of the family no axes change and the GRM window is just
    // refreshed.
    if (window == s.GRMWINDOW) {
        *r.ttaxes = save[5];
        // The slots match those filled in complete_box. Only the lower panel of the present
        // display mode is restored.
        switch (s.GRMDISPLAY) {
            case 1:
            case 4: (*r.tdaxes)[0] = save[3], (*r.tdaxes)[1] = save[4]; break;
            case 2:
            case 5: *r.daxes = save[0]; break;
            case 3:
            case 6: *r.eaxes = save[1]; break;
            default: break;
        }
        *r.tvaxes = save[2];
    }
    WindowSelect(0);
    refresh_grm(r);
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.LFAULTDRAG = false;
    s.LVELDRAG = false;
}

void grm_unzoom(int window, GrmRecords& r) {
    GrmState& s = grm_state();
    auto layout = [](AXISREC& a, float y0, bool numbers) {
        // The panel stays 8 wide and 3 high whatever the number of intervals: NX = 4 gives XLEN =
        // 2, NY = 5 gives YLEN = 0.6. Run it after the scaling, which may change the counts. A
        // count of zero keeps the old length.
        a.XLEN = a.NX > 0 ? 8.0f / static_cast<float>(a.NX) : a.XLEN;
        a.YLEN = a.NY > 0 ? 3.0f / static_cast<float>(a.NY) : a.YLEN;
        a.XORIG = 1.25f;
        // The callers pass 1.25 for the lower panel and 4.25 for the upper, so with a height of 3
        // they meet at 1.25 + 3 = 4.25. The upper one goes without numbers at its bottom, where
        // the lower one begins.
        a.YORIG = y0;
        if (numbers) {
            a.LBOTTOM = a.LLEFT = a.LRIGHT = true;
        } else {
            a.LBOTTOM = false;
        }
        FINDAS(a);
    };
    if (window == s.GRMWINDOW) {
        AXISREC& tt = *r.ttaxes;
        SCALE_RX(tt, *r.pf);
        layout(tt, 4.25f, false);
        const int mode = s.GRMDISPLAY;
        AXISREC& lower = lower_axes(r, mode);
        // The distance range comes from the travel times, and the switch below then scales the
        // vertical axis alone, from the data of the mode.
        COPYXAXIS(lower, tt);
        switch (mode) {
            case 1:
            case 4: SCALE_TDY(lower, *r.results); break;
            case 2: SCALE_DY(lower, *r.results); break;
            case 5: SCALEDYC(lower, *r.section); break;
            case 3: SCALE_ZY(lower, *r.results, *r.model); break;
            case 6: SCALEZYC(lower, *r.section, *r.model); break;
            default: break;
        }
        layout(lower, 1.25f, true);
        // Copied after the layout, so that the second time-depth axes get the final lengths and
        // origin as well.
        if (mode == 1 || mode == 4) (*r.tdaxes)[1] = (*r.tdaxes)[0];
        SCALE_TDV(*r.tvaxes, *r.results);
        layout(*r.tvaxes, 4.25f, false);
        WindowSelect(0);
        refresh_grm(r);
        r.pf->LSAVED = false;
    } else if (is_window(window, s.IPAIRWINDOW)) {
        // Every graph of the pair window autoscaled, the analysis panels too.
        SCALE_RX(s.PAIRAXES, s.TMPPF1);
        SCALE_RY(s.PAIRAXES, s.TMPPF1);
        tv::grm_redraw_window(s.IPAIRWINDOW, r, true);
        WindowSelect(s.IPAIRWINDOW);
    } else if (is_window(window, s.IXYWINDOW)) {
        // The analysis rebuilt scales its graphs to the curves.
        tv::build_xy_analysis(r);
    } else if (is_window(window, child_windows.IWINSHOT) && s.GRMSHOTREC.LARRAYS) {
        const tv::GrmServices& sv = tv::grm_services();
        // The traces are scaled before the frame is drawn, because PLOTXY draws through these same
        // axes. Both trace services are optional, and without them just the frame appears.
        if (sv.SCALETRACES) sv.SCALETRACES(s.GRMSHOTREC, *r.traxes, *r.trparms, false);
        WindowSelect(window);
        PLOTXY(1.0f, 0.0f, 1, *r.traxes);
        if (sv.PLOTTRACES) sv.PLOTTRACES(s.GRMSHOTREC, *r.traxes, *r.trparms);
    }
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.LFAULTDRAG = false;
    s.LVELDRAG = false;
}

}  // namespace tv
