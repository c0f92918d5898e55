// The mouse in the GRM window family (see grm/grm_mouse.h): what a press, a
// move and a release do, in their order, handing each step to its part (the
// hover tests in grm/grm_mouse_hover.cpp, clicks and pop-up menus in
// grm/grm_mouse_clicks.cpp, grabs, drags and drops in grm/grm_mouse_drags.cpp,
// the zoom box and zoom commands in grm/grm_mouse_zoom.cpp); the helpers the
// parts share (grm/grm_mouse_internal.h); and the window position of a page
// position.

#include "grm/grm_mouse.h"

#include <algorithm>
#include <cmath>

#include "grm/grm_hit_tests.h"
#include "grm/grm_mouse_internal.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "library/rubber_band.h"
#include "storage/records/grm_results.h"

namespace tv::grm_mouse {

namespace {

constexpr int kGateMs = 300;
constexpr float kFaultTolerance = 0.025f;

void common_end(GrmState& s) {
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.IPAIRDOWN = 0;
    s.LSEGDRAG = false;
    s.IPOINTDOWN = 0;
}

}  // namespace

bool is_window(int window, int number) { return tv::window_open(number) && window == number; }

bool split_open() { return child_windows.IWINSPLIT != 0; }

bool is_grm(int window, const GrmState& s) {
    return window == s.GRMWINDOW || (split_open() && window == child_windows.IWINSPLIT);
}

// The section panel of the display mode.
AXISREC& lower_axes(GrmRecords& r, int mode) {
    switch (mode) {
        case 2:
        case 5: return *r.daxes;
        case 3:
        case 6: return *r.eaxes;
        default: return (*r.tdaxes)[0];
    }
}

TDSEGMENT* segment(GrmRecords& r, int k) {
    if (k < 1 || k > r.results->NSEGS || k > static_cast<int>(r.results->SEGS.size())) return nullptr;
    return &r.results->SEGS[at(k)];
}

int segment_points(const TDSEGMENT& seg) {
    return std::max(0, std::min({seg.NPTS, static_cast<int>(seg.XPOS.size()), static_cast<int>(seg.TDEP.size())}));
}

bool hover_valid(const GrmState& s, int window) {
    return s.hover_window == window && s.hover_display == s.GRMDISPLAY;
}

void refresh_grm(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    REFRESHGRM(s.GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes, *r.daxes, *r.eaxes,
               false);
}

// The pair window's picture: the shown pair segment with its analysis, or
// the travel times with the shown single-shot segment's line (which becomes
// the pair window's "Vel: " line).
void redraw_pair(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (!tv::window_open(s.IPAIRWINDOW)) return;
    tv::grm_redraw_window(s.IPAIRWINDOW, r);
    WindowSelect(s.IPAIRWINDOW);
}

}  // namespace tv::grm_mouse

namespace tv {

using namespace grm_mouse;

int window_x_of_page(float x) { return static_cast<int>(std::lround(x * 1000.0f)); }
int window_y_of_page(float y) { return 10000 - static_cast<int>(std::lround(y * 1250.0f)); }

void grm_mouse_down(const WinMessage& m, GrmRecords& r) {
    GrmState& s = grm_state();
    s.TDOWN = m.time;
    s.KXDOWN = m.x;
    s.KYDOWN = m.y;
    s.IDOWNBUTTON = m.value1;
    WMessageEnable(MSG_MOUSE_UP, 1);
    WindowSelect(m.win);
    const bool valid = hover_valid(s, m.win);
    s.IPAIRDOWN = valid ? s.IPAIRHIT : 0;
    s.IWINDOWN = m.win;
    s.IPOINTDOWN = valid ? s.IPOINTHIT : 0;
    s.YDRAGSTART = s.YDRAGLAST = YOFPL(page_y_of_window(m.y), (*r.tdaxes)[0]);
    s.LDEPTHGRAB = s.LDEPTHGRAB ||
                   (valid && is_grm(m.win, s) && s.IDDPOS > 0 && s.ILAYERHIT > 0 && s.GRMDISPLAY == 5);
    if (s.LDEPTHGRAB) {
        if (s.IDDGRAB == 0) start_depth_grab(r);
        return;
    }
    if (s.IDOWNBUTTON != 1 || !valid) return;
    if (s.IFAULTHIT > 0)
        start_fault_drag(m);
    else if (s.IVELEND > 0 && is_window(m.win, s.IPAIRWINDOW))
        s.LVELDRAG = true;
}

void grm_mouse_up(const WinMessage& m, GrmRecords& r) {
    GrmState& s = grm_state();
    const GrmServices& sv = grm_services();
    if (sv.KEYHELPUP && sv.KEYHELPUP() && sv.HIDEKEYHELP) sv.HIDEKEYHELP();
    s.MOUSEX = m.x;
    s.MOUSEY = m.y;
    s.IUPBUTTON = m.value1;
    WMessageEnable(MSG_MOUSE_UP, 0);
    s.XMID = (static_cast<float>(s.KXDOWN) * 10.0f / 10000.0f + static_cast<float>(s.MOUSEX) * 10.0f / 10000.0f) * 0.5f;
    s.YMID = (static_cast<float>(10000 - s.KYDOWN) * 8.0f / 10000.0f +
              static_cast<float>(10000 - s.MOUSEY) * 8.0f / 10000.0f) *
             0.5f;
    WindowSelect(m.win);
    if (s.LDEPTHDRAG) {
        drop_depth(r);
    } else if (s.LVELDRAG) {
        drop_vel(r);
    } else if (s.LFAULTDRAG) {
        drop_fault(m.win, r);
    } else if (s.LZOOMBOX) {
        complete_box(r);
    } else if (s.LSEGDRAG) {
        drop_segment(r);
    } else if (is_grm(m.win, s)) {
        if (grm_click(m.win, r)) return;
    } else {
        if (other_release(m.win, r)) return;
    }
    common_end(s);
}

void grm_mouse_move(const WinMessage& m, GrmRecords& r) {
    GrmState& s = grm_state();
    const int mx = m.x, my = m.y;
    WindowSelect(m.win);
    s.XTOL = kFaultTolerance;
    if (s.LDEPTHDRAG) {
        SET_COL(kRubberColour);
        RUBBERPOLY(s.KXPREV, s.KYPREV, s.MOUSEX, s.MOUSEY, s.KXNEXT, s.KYNEXT);
        RUBBERPOLY(s.KXPREV, s.KYPREV, mx, my, s.KXNEXT, s.KYNEXT);
    } else if (s.LZOOMBOX || s.LSEGDRAG) {
    } else if (s.LVELDRAG) {
        move_vel_end(my);
    } else if (s.LFAULTDRAG) {
        SET_COL(kRubberColour);
        RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
        RUBBERVLINE(mx, s.IYFAULTBOT, s.IYFAULTTOP);
    } else {
        const bool grabbed = s.LDEPTHGRAB;
        const int keep_layer = s.ILAYERHIT, keep_pos = s.IDDPOS;
        grm_clear_hover();
        if (grabbed) {
            // The grab's own hover values stay until its first move.
            s.ILAYERHIT = keep_layer;
            s.IDDPOS = keep_pos;
        }
        if (is_grm(m.win, s)) {
            grm_hover(mx, my, r);
        } else if (is_window(m.win, s.IPAIRWINDOW)) {
            pair_hover(mx, my, r);
        } else if (is_window(m.win, s.IXYWINDOW)) {
            xy_hover(mx, my, r);
        } else if (is_window(m.win, s.IPORTWINDOW)) {
            portion_hover(mx, my, r);
        } else if (is_window(m.win, child_windows.IWINSHOT)) {
            shot_record_hover(mx, my, r);
        } else {
            WCursorShape(kCursorNormal);
        }
        s.hover_window = m.win;
        s.hover_display = s.GRMDISPLAY;
    }
    // The tail.
    s.MOUSEX = mx;
    s.MOUSEY = my;
    if (s.IDOWNBUTTON != 1) return;
    if (!(m.time - s.TDOWN > kGateMs)) return;
    WindowSelect(m.win);
    if (s.GRMDISPLAY == 1 && s.IPAIRDOWN > 0 && s.IPOINTDOWN > 0 && is_grm(m.win, s)) {
        shift_segment(mx, my, r);
        return;
    }
    if (s.LDEPTHDRAG) return;
    // A fault line under the pointer or in a drag takes the held button; the
    // fault a pop-up remembered does not (a cancelled pop-up leaves it set).
    if (s.IFAULTHIT > 0 || s.LFAULTDRAG) {
        WCursorShape(kCursorFault);
        return;
    }
    if (s.IVELEND > 0 && is_window(m.win, s.IPAIRWINDOW)) {
        if (!s.LVELDRAG) move_vel_end(my);
        s.LVELDRAG = true;
        return;
    }
    if (display_flags.LZOOM) {
        if (s.LZOOMBOX)
            RUBBERBOX(s.KXDOWN, s.KYDOWN, s.KXBOX, s.KYBOX);
        else
            SET_COL(kRubberColour);
        RUBBERBOX(s.KXDOWN, s.KYDOWN, mx, my);
        s.KXBOX = mx;
        s.KYBOX = my;
        s.LZOOMBOX = true;
    }
}

}  // namespace tv
