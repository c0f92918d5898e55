// The drags of the GRM window family that change data, from the grab at the
// press through the moves to the drop at the release: a composite depth point
// (rubber polygon), a fault line (rubber vertical line), an end of the pair
// window's "Vel: " line, and a time-depth segment shifted in time with its
// reciprocal time. A drop that changes data marks the project unsaved; each
// drop redraws what it changed. And the end of a composite-point grab that
// every key and command calls.

#include "grm/grm_mouse.h"

#include <algorithm>
#include <cmath>

#include "grm/grm_commands.h"
#include "grm/grm_hit_tests.h"
#include "grm/grm_mouse_internal.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/two_point_line.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "library/rubber_band.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv::grm_mouse {

namespace {

// Both time shifts, during the drag and at the drop, hand ADDTO this same limit, so far below any
// time that it does not hold a shifted value back.
constexpr float kNoFloor = -1.0e20f;

// The data changed: the project is unsaved and the interpretation wants a
// recalculation.
void mark_changed(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    s.LNOCHANGE = false;
    r.pf->LSAVED = false;
    // The menu state is set with window 0 current. The window that was current is selected again
    // afterwards, so a caller in the middle of its drawing keeps its target.
    const int current = WInfoWindow(WIN_INFO_NUMBER);
    WindowSelect(0);
    WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
    WindowSelect(current);
}

// Call it between XOR_ON and XOR_RESTORE. Drawing the same points twice erases them, so the old
// figure must be drawn again before its times change. A segment without points draws nothing.
void draw_segment_xor(GrmRecords& r, const TDSEGMENT& seg) {
    const int n = segment_points(seg);
    if (n > 0) GNPLOT(seg.XPOS.data(), seg.TDEP.data(), n, false, (*r.tdaxes)[0]);
}

// Redraws the window a drop happened in.
void redraw_message_window(int window, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (is_grm(window, s)) {
        refresh_grm(r);
    } else if (is_window(window, s.IPAIRWINDOW)) {
        // A change in the pair window also shows in the X-Y analysis, so both are drawn again. A
        // window that matches no branch is left alone.
        redraw_pair(r);
        tv::redraw_xy_analysis(r);
    } else if (is_window(window, s.IXYWINDOW)) {
        tv::redraw_xy_analysis(r);
    } else if (is_window(window, s.IPORTWINDOW)) {
        tv::grm_redraw_window(window, r);
    }
}

}  // namespace

// ------------------------------------------------------------ presses

void start_depth_grab(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const DDSECTION& sec = *r.section;
    // The hit words change with the next hover, so the grabbed point and layer are kept in words
    // of their own until the drop.
    s.IDDGRAB = s.IDDPOS;
    s.ILAYERGRAB = s.ILAYERHIT;
    // The smallest of the three sizes bounds the index, so that neither a position nor a depth is
    // read past its storage, even for the neighbour at i + 1.
    const int np = std::min({sec.NP, sec.DDDPTH.rows(), static_cast<int>(sec.DDPOS.size())});
    const int i = s.IDDGRAB;
    if (i < 1 || i > np || s.ILAYERGRAB < 1 || s.ILAYERGRAB > sec.DDDPTH.cols()) {
        s.LDEPTHGRAB = false;
        return;
    }
    const AXISREC& a = *r.daxes;
    auto place = [&](int j, int& kx, int& ky) {
        kx = tv::window_x_of_page(PLOFX(sec.DDPOS[at(j)], a) + a.XORIG);
        ky = tv::window_y_of_page(PLOFY(sec.DDDPTH(j, s.ILAYERGRAB), a) + a.YORIG);
    };
    // The two neighbours are the fixed ends of the rubber polygon. An end point stands in for its
    // absent neighbour: with np = 5, point 1 gets points 1 and 2, and point 5 gets points 4 and 5.
    place(i > 1 ? i - 1 : i, s.KXPREV, s.KYPREV);
    place(i < np ? i + 1 : i, s.KXNEXT, s.KYNEXT);
}

void start_fault_drag(const WinMessage& m) {
    GrmState& s = tv::grm_state();
    const AXISREC& a = s.CURAXES;
    // Window y grows downwards, 1250 units for each page unit. With YORIG = 1, NY = 2 and YLEN =
    // 1.5 the bottom is 10000 - 1250 = 8750 and the top 10000 - 5000 = 5000.
    s.IYFAULTBOT = static_cast<int>(std::lround(10000.0f - 1250.0f * a.YORIG));
    s.IYFAULTTOP = 10000 - static_cast<int>(std::lround(1250.0f * (a.YORIG + static_cast<float>(a.NY) * a.YLEN)));
    SET_COL(kRubberColour);
    // A line still on the screen from a drag under way is drawn over at its old place, which
    // erases it. This must happen before MOUSEX takes the new position.
    if (s.LFAULTDRAG) RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
    s.MOUSEX = m.x;
    s.MOUSEY = m.y;
    RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
    // Kept apart from IFAULTHIT, which hovering overwrites, so that drop_fault moves the fault
    // that was grabbed.
    s.IFAULTPICK = s.IFAULTHIT;
    s.LFAULTDRAG = true;
}

// ------------------------------------------------------------ drops

void drop_depth(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    SET_COL(kRubberColour);
    // Erases the polygon, which works only while MOUSEX and MOUSEY still hold the corner it was
    // last drawn with.
    RUBBERPOLY(s.KXPREV, s.KYPREV, s.MOUSEX, s.MOUSEY, s.KXNEXT, s.KYNEXT);
    s.LDEPTHDRAG = false;
    DDSECTION& sec = *r.section;
    if (s.IDDGRAB >= 1 && s.IDDGRAB <= sec.DDDPTH.rows() && s.ILAYERGRAB >= 1 && s.ILAYERGRAB <= sec.DDDPTH.cols()) {
        // Only the depth is taken from the pointer. The point keeps its position along the
        // section, however far sideways the mouse went.
        sec.DDDPTH(s.IDDGRAB, s.ILAYERGRAB) = YOFPL(page_y_of_window(s.MOUSEY), *r.daxes);
        // The composite section is saved with the project.
        r.pf->LSAVED = false;
    }
    s.IDDGRAB = 0;
    s.LDEPTHGRAB = false;
    WindowSelect(0);
    refresh_grm(r);
}

void drop_vel(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    tv::TwoPointLine& l = tv::two_point_line;
    SET_COL(kRubberColour);
    PLTCTS(s.IPAIRWINDOW);
    TDRESULTS& res = *r.results;
    const int row = s.IFLATSHOWN, col = s.ILAYERSHOWN;
    // The shown flat piece must exist in the result tables before a time or velocity is written.
    // Outside them the drop only redraws.
    const bool inside = row >= 1 && col >= 1 && row <= res.FLATT1.rows() && col <= res.FLATT1.cols() &&
                        row <= res.VELFLAT.rows() && col <= res.VELFLAT.cols();
    if (inside && l.Y2 != l.Y1) {
        if (s.IVELEND == 1)
            res.FLATT1(row, col) = l.Y1;
        else
            res.FLATT2(row, col) = l.Y2;
        // The slope of the line gives the velocity, without its sign. With X 100 to 400 and Y 50
        // to 200 it is 300 / 150 * 1000 = 2000. The test above keeps the divisor from being zero.
        res.VELFLAT(row, col) = std::fabs((l.X2 - l.X1) / (l.Y2 - l.Y1)) * 1000.0f;
        r.pf->LSAVED = false;
    } else if (inside) {
        // A level line has no velocity: the line goes back where it was.
        l.Y1 = res.FLATT1(row, col);
        l.Y2 = res.FLATT2(row, col);
    }
    redraw_pair(r);
    WindowSelect(0);
    refresh_grm(r);
    s.LVELDRAG = false;
}

void drop_fault(int window, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    SET_COL(kRubberColour);
    RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
    LAYERMODEL& m = *r.model;
    // The fault count may not exceed the positions held, so the smaller of the two bounds both the
    // write and the ordering.
    const int nf = std::min(m.NFAULTS, static_cast<int>(m.FAULTPOS.size()));
    if (s.IFAULTPICK >= 1 && s.IFAULTPICK <= nf) {
        // CURAXES are the axes of the panel in which the hover test found the fault, so the drop
        // converts through the same panel.
        m.FAULTPOS[at(s.IFAULTPICK)] = XOFPL(page_x_of_window(s.MOUSEX), s.CURAXES);
        // A fault can be dropped beyond its neighbour, so the first nf positions are ordered as a
        // whole after the write. An index taken earlier may then mean another fault, which is why
        // the pick is cleared.
        ORDER5(m.FAULTPOS.data(), nullptr, nullptr, nullptr, nullptr, nf, 1);
    }
    s.IFAULTPICK = 0;
    WindowSelect(0);
    WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
    redraw_message_window(window, r);
    s.LFAULTDRAG = false;
    s.LNOCHANGE = false;
    r.pf->LSAVED = false;
}

void drop_segment(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = segment(r, s.IPAIRDOWN);
    WCursorShape(tv::kCursorNormal);
    if (seg != nullptr) {
        SET_COL(kRubberColour);
        XOR_SAVE();
        XOR_ON();
        // Erases the figure of the last move. It has to come before ADDTO, while the times are
        // still those that were drawn.
        draw_segment_xor(r, *seg);
        const float y = YOFPL(page_y_of_window(s.MOUSEY), (*r.tdaxes)[0]);
        // The moves have already shifted the times up to YDRAGLAST, so only the remainder is added
        // here. The reciprocal time below has not been touched yet and takes the whole shift from
        // YDRAGSTART.
        ADDTO(seg->TDEP.data(), segment_points(*seg), y - s.YDRAGLAST, kNoFloor);
        Array3<float>& recip = r.pf->RECIP;
        const int i = seg->IFWD, j = seg->IREV, l = seg->IREFR;
        if (i >= 1 && j >= 1 && l >= 1 && i <= recip.n1() && j <= recip.n2() && l <= recip.n3()) {
            // The reciprocal time falls by twice the shift. A grab at 40 dropped at 45 takes a
            // reciprocal time of 100 to 90. The segment carries a copy, which is set to the same
            // value.
            recip(i, j, l) -= 2.0f * (y - s.YDRAGSTART);
            seg->RECIPT = recip(i, j, l);
        } else {
            seg->RECIPT -= 2.0f * (y - s.YDRAGSTART);
        }
        seg->ICOLOR = 8;
        XOR_RESTORE();
        // Runs after the times and the reciprocal time are both final, since the depths are
        // computed from the segment as it now stands.
        tv::recompute_depths(r, s.IPAIRDOWN);
        // The reciprocal times are saved with the project; the composite
        // section no longer follows the segments.
        r.pf->LSAVED = false;
        r.section->LPRESENT = false;
        mark_changed(r);
    }
    WindowSelect(split_open() ? child_windows.IWINSPLIT : 0);
    refresh_grm(r);
    // The refresh has drawn the panel anew without a highlight. A segment still noted as lit would
    // be drawn over by the next hover and so appear instead of vanish.
    s.ISEGLIT = 0;
}

// Moves one end of the line up or down and leaves its X alone. The result tables keep their old
// times until drop_vel, which can therefore put a level line back.
void move_vel_end(int my) {
    GrmState& s = tv::grm_state();
    tv::TwoPointLine& l = tv::two_point_line;
    SET_COL(kRubberColour);
    // The first call erases the line at its old end and the one after the change draws it at the
    // new end, both exclusive-or.
    PLTCTS(s.IPAIRWINDOW);
    (s.IVELEND == 1 ? l.Y1 : l.Y2) = YOFPL(page_y_of_window(my), l.DRAWAXES);
    PLTCTS(s.IPAIRWINDOW);
}

void shift_segment(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = segment(r, s.IPAIRDOWN);
    if (seg == nullptr) return;
    WCursorShape(tv::kCursorSegmentEnd);
    SET_COL(kRubberColour);
    XOR_SAVE();
    XOR_ON();
    // Before the first move of a drag there is no rubber figure to erase, and drawing one would
    // leave it on the panel.
    if (s.LSEGDRAG) draw_segment_xor(r, *seg);
    const float y = YOFPL(page_y_of_window(my), (*r.tdaxes)[0]);
    // Each move adds only the step since the last one. A grab at 40 that moves to 42 and then 45
    // adds 2 and then 3, and the read-out shows the base less 10.
    ADDTO(seg->TDEP.data(), segment_points(*seg), y - s.YDRAGLAST, kNoFloor);
    draw_segment_xor(r, *seg);
    const Array3<float>& recip = r.pf->RECIP;
    const int i = seg->IFWD, j = seg->IREV, l = seg->IREFR;
    // The stored reciprocal time stays unchanged during the drag, so the read-out is worked out
    // from it and the whole shift. The choice of source is the same as in drop_segment.
    const float base = i >= 1 && j >= 1 && l >= 1 && i <= recip.n1() && j <= recip.n2() && l <= recip.n3()
                           ? recip(i, j, l)
                           : seg->RECIPT;
    SHOWCURSORPOS(mx, my, base - 2.0f * (y - s.YDRAGSTART), (*r.tdaxes)[0]);
    s.YDRAGLAST = y;
    XOR_RESTORE();
    s.ISEGLIT = 0;
    s.LSEGDRAG = true;
}

}  // namespace tv::grm_mouse

namespace tv {

using namespace grm_mouse;

// Ends the grab without writing a depth. With no grab under way it only clears words that are
// clear already, so it can be called at any time.
void grm_end_depth_grab() {
    GrmState& s = grm_state();
    if (s.LDEPTHDRAG) {
        const int current = WInfoWindow(WIN_INFO_NUMBER);
        // The polygon was drawn in the GRM window and can only be erased there, whichever window
        // is current at the call.
        WindowSelect(s.GRMWINDOW);
        SET_COL(kRubberColour);
        RUBBERPOLY(s.KXPREV, s.KYPREV, s.MOUSEX, s.MOUSEY, s.KXNEXT, s.KYNEXT);
        WindowSelect(current);
    }
    s.LDEPTHGRAB = false;
    s.LDEPTHDRAG = false;
    s.IDDGRAB = 0;
}

}  // namespace tv
