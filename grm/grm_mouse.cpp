#include "grm/grm_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/spread_transfer.h"
#include "grm/child_windows.h"
#include "grm/fault_lines.h"
#include "grm/grm_commands.h"
#include "grm/grm_hit_tests.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/pair_analysis_plot.h"
#include "grm/pairs.h"
#include "grm/portion.h"
#include "grm/section_axes.h"
#include "grm/section_readout.h"
#include "grm/time_depth.h"
#include "grm/travel_time_axes.h"
#include "grm/two_point_line.h"
#include "grm/xy_analysis.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "model/grm_parms.h"
#include "model/layer_assignment.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace {

using tv::GrmRecords;
using tv::GrmState;
using Index = std::size_t;
using tv::page_x_of_window;
using tv::page_y_of_window;
Index at(int i) { return static_cast<Index>(i - 1); }

constexpr int kClickUnits = 5;
constexpr int kGateMs = 300;
constexpr int kSmallestBox = 20;
constexpr int kRubberColour = 13;
constexpr float kFaultTolerance = 0.025f;
constexpr float kNoFloor = -1.0e20f;

constexpr int kPopupSegment = 30026;
constexpr int kPopupFlat = 30005;
constexpr int kPopupNewFault = 30027;
constexpr int kPopupNewFaultXy = 30028;
constexpr int kPopupFault = 30029;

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

// The data changed: the project is unsaved and the interpretation wants a
// recalculation.
void mark_changed(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    s.LNOCHANGE = false;
    r.pf->LSAVED = false;
    const int current = WInfoWindow(10);
    WindowSelect(0);
    WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
    WindowSelect(current);
}

void refresh_grm(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    REFRESHGRM(s.GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes, *r.daxes, *r.eaxes,
               false);
}

void common_end(GrmState& s) {
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.IPAIRDOWN = 0;
    s.LSEGDRAG = false;
    s.IPOINTDOWN = 0;
}

void draw_segment_xor(GrmRecords& r, const TDSEGMENT& seg) {
    const int n = segment_points(seg);
    if (n > 0) GNPLOT(seg.XPOS.data(), seg.TDEP.data(), n, false, (*r.tdaxes)[0]);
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

// The X-Y window's curves drawn again through its axes as they stand.
void replot_xy(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (!tv::window_open(s.IXYWINDOW)) return;
    WindowSelect(s.IXYWINDOW);
    PLOTXY(1.0f, 0.0f, 1, s.XYAXES[0]);
    int status = 0;
    PLOTVELXYVANAL(s.XYAXES, s.XYVANAL, s.XYTDEPTH, *r.model, status);
}

// Redraws the window a drop happened in.
void redraw_message_window(int window, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (is_grm(window, s)) {
        refresh_grm(r);
    } else if (is_window(window, s.IPAIRWINDOW)) {
        redraw_pair(r);
        tv::redraw_xy_analysis(r);
    } else if (is_window(window, s.IXYWINDOW)) {
        tv::redraw_xy_analysis(r);
    } else if (is_window(window, s.IPORTWINDOW)) {
        tv::grm_redraw_window(window, r);
    }
}

// ------------------------------------------------------------ presses

void start_depth_grab(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const DDSECTION& sec = *r.section;
    s.IDDGRAB = s.IDDPOS;
    s.ILAYERGRAB = s.ILAYERHIT;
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
    place(i > 1 ? i - 1 : i, s.KXPREV, s.KYPREV);
    place(i < np ? i + 1 : i, s.KXNEXT, s.KYNEXT);
}

void start_fault_drag(const WinMessage& m) {
    GrmState& s = tv::grm_state();
    const AXISREC& a = s.CURAXES;
    s.IYFAULTBOT = static_cast<int>(std::lround(10000.0f - 1250.0f * a.YORIG));
    s.IYFAULTTOP = 10000 - static_cast<int>(std::lround(1250.0f * (a.YORIG + static_cast<float>(a.NY) * a.YLEN)));
    SET_COL(kRubberColour);
    if (s.LFAULTDRAG) RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
    s.MOUSEX = m.x;
    s.MOUSEY = m.y;
    RUBBERVLINE(s.MOUSEX, s.IYFAULTBOT, s.IYFAULTTOP);
    s.IFAULTPICK = s.IFAULTHIT;
    s.LFAULTDRAG = true;
}

// ------------------------------------------------------------ drops

void drop_depth(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    SET_COL(kRubberColour);
    RUBBERPOLY(s.KXPREV, s.KYPREV, s.MOUSEX, s.MOUSEY, s.KXNEXT, s.KYNEXT);
    s.LDEPTHDRAG = false;
    DDSECTION& sec = *r.section;
    if (s.IDDGRAB >= 1 && s.IDDGRAB <= sec.DDDPTH.rows() && s.ILAYERGRAB >= 1 && s.ILAYERGRAB <= sec.DDDPTH.cols()) {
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
    const bool inside = row >= 1 && col >= 1 && row <= res.FLATT1.rows() && col <= res.FLATT1.cols() &&
                        row <= res.VELFLAT.rows() && col <= res.VELFLAT.cols();
    if (inside && l.Y2 != l.Y1) {
        if (s.IVELEND == 1)
            res.FLATT1(row, col) = l.Y1;
        else
            res.FLATT2(row, col) = l.Y2;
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
    const int nf = std::min(m.NFAULTS, static_cast<int>(m.FAULTPOS.size()));
    if (s.IFAULTPICK >= 1 && s.IFAULTPICK <= nf) {
        m.FAULTPOS[at(s.IFAULTPICK)] = XOFPL(page_x_of_window(s.MOUSEX), s.CURAXES);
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
        draw_segment_xor(r, *seg);
        const float y = YOFPL(page_y_of_window(s.MOUSEY), (*r.tdaxes)[0]);
        ADDTO(seg->TDEP.data(), segment_points(*seg), y - s.YDRAGLAST, kNoFloor);
        Array3<float>& recip = r.pf->RECIP;
        const int i = seg->IFWD, j = seg->IREV, l = seg->IREFR;
        if (i >= 1 && j >= 1 && l >= 1 && i <= recip.n1() && j <= recip.n2() && l <= recip.n3()) {
            recip(i, j, l) -= 2.0f * (y - s.YDRAGSTART);
            seg->RECIPT = recip(i, j, l);
        } else {
            seg->RECIPT -= 2.0f * (y - s.YDRAGSTART);
        }
        seg->ICOLOR = 8;
        XOR_RESTORE();
        tv::recompute_depths(r, s.IPAIRDOWN);
        // The reciprocal times are saved with the project; the composite
        // section no longer follows the segments.
        r.pf->LSAVED = false;
        r.section->LPRESENT = false;
        mark_changed(r);
    }
    WindowSelect(split_open() ? child_windows.IWINSPLIT : 0);
    refresh_grm(r);
    s.ISEGLIT = 0;
}

// ------------------------------------------------------------ zoom box

void complete_box(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    SET_COL(kRubberColour);
    RUBBERBOX(s.KXDOWN, s.KYDOWN, s.KXBOX, s.KYBOX);
    if (std::abs(s.MOUSEX - s.KXDOWN) < kSmallestBox || std::abs(s.KYDOWN - s.MOUSEY) < kSmallestBox) return;
    const int w = s.IWINDOWN;
    WindowSelect(w);
    auto zoom = [&](AXISREC& a) { ZOOMBOX(s.KXDOWN, s.KYBOX, s.KXBOX, s.KYDOWN, a); };
    std::array<AXISREC, 6>& save = s.ZOOMSAVE;  // DAXES, EAXES, TVAXES, TDAXES(1), TDAXES(2), TTAXES
    AXISREC& tv = *r.tvaxes;
    std::array<AXISREC, 2>& td = *r.tdaxes;
    if (is_grm(w, s)) {
        save[0] = *r.daxes;
        save[1] = *r.eaxes;
        const bool in_split = split_open() && w == child_windows.IWINSPLIT;
        const bool velocity = in_split || (!split_open() && LINGRAPH(XOFPL(s.XMID, tv), YOFPL(s.YMID, tv), tv));
        if (velocity) {
            save[2] = tv;
            save[3] = td[0];
            save[4] = td[1];
            zoom(tv);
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
            COPYXAXIS(tv, lower);
        }
        COPYXAXIS(*r.daxes, tv);
        COPYXAXIS(*r.eaxes, tv);
        WindowSelect(0);
        refresh_grm(r);
    } else if (is_window(w, s.IPAIRWINDOW)) {
        AXISREC& p = s.PAIRAXES;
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

// ------------------------------------------------------------ clicks

void popup(int menu, const GrmState& s) { WMenuFloating(menu, s.MOUSEX, s.MOUSEY); }

// The point commands of the segment pop-up need a point of the segment: on
// a velocity piece (no point) they are greyed. The states belong to the
// window, so each opening sets them afresh.
void grey_point_commands(GrmRecords& r, const GrmState& s) {
    const TDSEGMENT* seg = segment(r, s.IPAIRPICK);
    const bool point = seg != nullptr && s.IPOINTPICK >= 1 && s.IPOINTPICK <= segment_points(*seg);
    for (int id : {tv::kCmdSegmentDeletePoint, tv::kCmdDeleteToEnd, tv::kCmdDeleteFromBeginning})
        WMenuSetState(id, 1, point ? 1 : 0);
}

// A click on a pair segment: the shot-record and portion windows close
// first; the hover value is cleared so that a double click acts once.
void show_pair_segment(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const int k = s.IPAIRHIT;
    if (segment(r, k) == nullptr) return;
    tv::grm_close_record_and_portion(r);
    tv::show_pair_segment(r, k, k < r.results->NSEGS, k > 1);
    s.IPAIRHIT = 0;
}

void show_flat_segment(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const TDRESULTS& res = *r.results;
    tv::grm_close_record_and_portion(r);
    const int col = s.ILAYERHIT, row = s.IFLATHIT;
    const int rows = col >= 1 && col <= static_cast<int>(res.NVFLAT.size()) ? res.NVFLAT[at(col)] : 0;
    tv::show_flat_segment(r, row, col, row < rows, row > 1);
    WindowSelect(0);
}

// The GRM window's clicks; true on a pop-up path (no common end).
bool grm_click(int window, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const bool click = std::abs(s.KXDOWN - s.MOUSEX) <= kClickUnits && std::abs(s.KYDOWN - s.MOUSEY) <= kClickUnits;
    if (!click) return false;
    if (!hover_valid(s, window)) {
        // Values hovered elsewhere are not acted on.
        s.IPAIRHIT = s.IPOINTHIT = s.IFLATHIT = s.IFAULTHIT = 0;
    }
    const bool right = s.IDOWNBUTTON == 3;
    if (s.IPAIRHIT > 0) {
        if (!right) {
            show_pair_segment(r);
            return false;
        }
        if (s.IFAULTHIT > 0) {
            popup(kPopupFault, s);
            s.IFAULTPICK = s.IFAULTHIT;
        } else {
            s.IPAIRPICK = s.IPAIRHIT;
            s.IPOINTPICK = s.IPOINTHIT;
            grey_point_commands(r, s);
            popup(kPopupSegment, s);
        }
        return true;
    }
    if (s.IFLATHIT != 0) {
        if (!right) {
            show_flat_segment(r);
            return false;
        }
        if (s.IFAULTHIT > 0) {
            popup(kPopupFault, s);
            s.IFAULTPICK = s.IFAULTHIT;
        } else {
            popup(kPopupFlat, s);
            s.IFLATPICK = s.IFLATHIT;
            s.ILAYERPICK = s.ILAYERHIT;
        }
        return true;
    }
    if (right) {
        AXISREC& lower = lower_axes(r, s.GRMDISPLAY);
        if (s.IFAULTHIT > 0) {
            popup(kPopupFault, s);
            s.IFAULTPICK = s.IFAULTHIT;
        } else {
            popup(kPopupNewFault, s);
            s.XFAULTPICK = XOFPL(page_x_of_window(s.MOUSEX), lower);
        }
        s.CURAXES = lower;
    }
    return false;
}

// Shows the traces of portion shot ISHOTHIT in the shot-record window.
void display_traces(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    const int nshots = std::min(s.PORTIONPF.NSHOTS, static_cast<int>(s.PORTIONPF.SHOTS.size()));
    // The shown shot's picks go back only when they were changed: a record
    // without traces, or one only looked at, leaves the shot as it was.
    if (s.ISHOTCUR >= 1 && s.ISHOTCUR <= nshots) tv::grm_transfer_shot_picks();
    s.ISHOTCUR = s.ISHOTHIT;
    int status = -1;
    if (sv.WINDOWSR)
        sv.WINDOWSR(s.PORTIONPF, s.GRMSHOTREC, *r.model, s.ISHOTCUR, *r.traxes, *r.trparms, true, true, status);
    if (status != 0) {
        // A failed read leaves no shot shown and no stale window.
        if (sv.CLOSESHOTWIND) sv.CLOSESHOTWIND();
        child_windows.IWINSHOT = -1;
        int st = 0;
        DEALLOCSR(s.GRMSHOTREC, st);
        if (sv.set_traces_loaded) sv.set_traces_loaded(false);
        s.ISHOTCUR = 0;
        return;
    }
    if (sv.set_traces_loaded) sv.set_traces_loaded(true);
    s.ISHOTHIT = 0;
    // The clicked geophone's trace stands for the trace under the pointer
    // until the next move.
    if (sv.pick_cursor) {
        const tv::GrmPickCursor c = sv.pick_cursor();
        if (c.trace != nullptr) *c.trace = s.IGEOHIT;
    }
}

void open_portion(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    WINDOWPORTION();
    WMenuSetState(tv::kCmdPortionAssignArrivals, 2, s.LASSIGNMODE ? 1 : 0);
    WMenuSetState(tv::kCmdPortionDisplayTraces, 2, s.LASSIGNMODE ? 0 : 1);
    const int k = s.IPAIRSHOTHIT;
    if (k >= 1 && k <= static_cast<int>(s.TMPPF1.SHOTS.size())) {
        BUILDPORTION(*r.pf, s.PORTIONPF, s.TMPPF1.SHOTS[at(k)].SHOTX, k == 1, s.PORTAXES);
        COPYXAXIS(s.PORTAXES, s.PAIRAXES);
        tv::grm_redraw_window(s.IPORTWINDOW, r);
    }
    s.IPAIRSHOTHIT = 0;
}

tv::GrmPickCursor pick_cursor() {
    const tv::GrmServices& sv = tv::grm_services();
    return sv.pick_cursor ? sv.pick_cursor() : tv::GrmPickCursor{};
}

// The first break of the cursor's trace at its sample: the picks drawn
// (exclusive-or) before and after, the record's picks to be transferred.
void set_pick(GrmRecords& r, const tv::GrmPickCursor& c) {
    GrmState& s = tv::grm_state();
    SHOTREC& sr = s.GRMSHOTREC;
    const tv::GrmServices& sv = tv::grm_services();
    const int trace = *c.trace;
    if (c.sample == nullptr || !sr.LARRAYS || trace > sr.NTRACE || trace > static_cast<int>(sr.IBPICK.size())) {
        *c.trace = 0;
        return;
    }
    WindowSelect(child_windows.IWINSHOT);
    if (sv.PLOTPICKS) sv.PLOTPICKS(sr, *r.traxes, *r.trparms);
    sr.IBPICK[at(trace)] = *c.sample;
    if (sv.PLOTPICKS) sv.PLOTPICKS(sr, *r.traxes, *r.trparms);
    sr.LPICKS = true;
    sr.LPICKSAVED = false;
    if (display_flags.LPickWin && sv.WINDOWPICK && c.position != nullptr && c.time != nullptr)
        sv.WINDOWPICK(sr, *r.trparms, *r.traxes, trace, *c.sample, *c.position, *c.time);
    *c.trace = 0;
}

// A release in a child window; true when the common end is skipped.
bool other_release(int window, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const bool valid = hover_valid(s, window);
    const bool click = std::abs(s.KXDOWN - s.MOUSEX) <= kClickUnits && std::abs(s.KYDOWN - s.MOUSEY) <= kClickUnits;
    if (is_window(window, s.IPORTWINDOW) && valid && s.ISHOTHIT > 0) {
        if (s.LASSIGNMODE) {
            ASSIGNLAYER(s.PORTIONPF, s.ISHOTHIT, s.IGEOHIT, s.IUPBUTTON == 1);
            tv::grm_redraw_window(window, r);
            return false;
        }
        const int nshots = std::min(s.PORTIONPF.NSHOTS, static_cast<int>(s.PORTIONPF.SHOTS.size()));
        if (s.ISHOTHIT > nshots) return false;
        const std::string& file = s.PORTIONPF.SHOTS[at(s.ISHOTHIT)].SRFILE;
        if (file.find_first_not_of(' ') != std::string::npos) {
            display_traces(r);
            return false;
        }
        const tv::GrmServices& sv = tv::grm_services();
        int status = 0;
        if (sv.TTEDITDLG) sv.TTEDITDLG(s.PORTIONPF.SHOTS[at(s.ISHOTHIT)], status);
        return true;
    }
    if (is_window(window, child_windows.IWINSHOT) && valid) {
        const tv::GrmPickCursor c = pick_cursor();
        if (c.trace != nullptr && *c.trace > 0) {
            if (s.trace_distance <= s.GRMSHOTREC.GEOSPACE)
                set_pick(r, c);
            else
                *c.trace = 0;
            return false;
        }
    }
    if (click && s.IDOWNBUTTON == 3) {
        if (valid && s.IFAULTHIT > 0) {
            popup(kPopupFault, s);
            s.IFAULTPICK = s.IFAULTHIT;
            return true;
        }
        if (is_window(window, s.IPAIRWINDOW)) {
            popup(kPopupNewFault, s);
            const int c = s.IPAIRSHOTHIT, g = s.IGEOHIT;
            if (valid && s.LANALPTHIT && c >= 1 && c <= static_cast<int>(s.ANALFILE.SHOTS.size()) && g >= 1 &&
                g <= static_cast<int>(s.ANALFILE.SHOTS[at(c)].OFFSETS.size()))
                s.XFAULTPICK = s.ANALFILE.SHOTS[at(c)].OFFSETS[at(g)];
            else
                s.XFAULTPICK = XOFPL(page_x_of_window(s.MOUSEX), s.PAIRAXES);
            s.CURAXES = s.PAIRAXES;
        } else if (is_window(window, s.IXYWINDOW)) {
            popup(kPopupNewFaultXy, s);
            s.XFAULTPICK = XOFPL(page_x_of_window(s.MOUSEX), s.XYAXES[0]);
            s.CURAXES = s.XYAXES[0];
        }
        return false;
    }
    if (click && valid && is_window(window, s.IPAIRWINDOW) && s.IPAIRSHOTHIT > 0 && s.LPAIRPTHIT) open_portion(r);
    return false;
}

// ------------------------------------------------------------ hover tests

void grm_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    const int mode = s.GRMDISPLAY;
    AXISREC& lower = lower_axes(r, mode);
    int fault = 0;
    auto faults = [&](AXISREC& a, int pending) {
        if (!sv.TESTINBOX) return;
        int f = 0;
        sv.TESTINBOX(mx, my, *r.model, a, s.XTOL, f, pending);
        if (f > 0) {
            fault = f;
            s.CURAXES = a;
        }
    };
    if (mode >= 1 && mode <= 3) {
        tv::SectionHit hit;
        TESTPOINTTD(mx, my, *r.results, *r.tvaxes, lower, hit, mode);
        s.IPAIRHIT = hit.segment;
        s.IPOINTHIT = hit.point;
        s.IVELHIT = hit.velocity;
        s.IFLATHIT = hit.flat;
        s.ILAYERHIT = hit.layer;
        if (mode == 1) {
            // The highlight lies on the time-depth panel, in the GRM window
            // itself also when the pointer is over the split window.
            auto light = [&](int k) {
                const int current = WInfoWindow(10);
                WindowSelect(s.GRMWINDOW);
                LIGHTSEGMENT(*r.results, k, (*r.tdaxes)[0]);
                WindowSelect(current);
            };
            if (hit.segment > 0 && hit.point > 0) {
                if (hit.segment != s.ISEGLIT) {
                    if (s.ISEGLIT > 0) light(s.ISEGLIT);
                    light(hit.segment);
                    s.ISEGLIT = hit.segment;
                }
            } else if (s.ISEGLIT > 0) {
                light(s.ISEGLIT);
                s.ISEGLIT = 0;
            } else if (hit.flat == 0 && hit.segment == 0) {
                faults(lower, 0);
            }
        } else {
            faults(lower, s.IPAIRHIT);
        }
    } else if (mode == 4) {
        TESTWINGRM(mx, my, *r.results, *r.tvaxes, lower, 1);
        faults(lower, 0);
    } else if (mode == 5) {
        if (s.LDEPTHGRAB) {
            SET_COL(kRubberColour);
            RUBBERPOLY(s.KXPREV, s.KYPREV, mx, my, s.KXNEXT, s.KYNEXT);
            s.LDEPTHDRAG = true;
            s.LDEPTHGRAB = false;
        } else if (LINGRAPH(XOFPL(page_x_of_window(mx), lower), YOFPL(page_y_of_window(my), lower), lower)) {
            TESTPOINTDD(mx, my, *r.section, lower, s.ILAYERHIT, s.IDDPOS);
            faults(lower, s.ILAYERHIT);
        } else {
            TESTWINGRM(mx, my, *r.results, *r.tvaxes, lower, 2);
        }
    } else if (mode == 6) {
        float velocity = 0.0f;
        TDEODOM(mx, my, *r.model, *r.section, lower, s.ILAYERHIT, velocity, 3);
        faults(lower, s.ILAYERHIT);
    }
    s.IFAULTHIT = fault;
}

void pair_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    s.IVELEND = 0;
    float dist = tv::kHitTolerance;
    if (s.IFLATSHOWN > 0) {
        const tv::TwoPointLine& l = tv::two_point_line;
        TESTSEGGRM(mx, my, dist, l.DRAWAXES, l.X1, l.X2, l.Y1, l.Y2, s.IVELEND);
    }
    if (s.IVELEND > 0) return;
    int shot = 0, geo = 0;
    if (sv.TESTPOINTTT) sv.TESTPOINTTT(mx, my, dist, s.TMPPF1, s.PAIRAXES, shot, geo);
    s.LPAIRPTHIT = shot > 0;
    if (!s.LPAIRPTHIT) {
        TESTPOINTGB(mx, my, dist, s.ANALFILE, s.ANALAXES, shot, geo);
        s.LANALPTHIT = shot > 0;
    }
    s.IPAIRSHOTHIT = shot;
    s.IGEOHIT = geo;
    if (shot > 0) return;
    const TDRESULTS& res = *r.results;
    if (s.IFLATSHOWN > 0) {
        const int col = s.ILAYERSHOWN;
        const int rows = col >= 1 && col <= static_cast<int>(res.NVFLAT.size()) ? res.NVFLAT[at(col)] : 0;
        const bool masked = s.IFLATSHOWN <= res.LMASKFLAT.rows() && col >= 1 && col <= res.LMASKFLAT.cols() &&
                            res.LMASKFLAT(s.IFLATSHOWN, col);
        PAIRSTATUS(s.IFLATSHOWN, col, s.IFLATSHOWN < rows, s.IFLATSHOWN > 1, masked, -1.0f, -1.0f);
    } else if (const TDSEGMENT* seg = segment(r, s.IPAIRSHOWN)) {
        PAIRSTATUS(s.IPAIRSHOWN, seg->IREFR, s.IPAIRSHOWN < res.NSEGS, s.IPAIRSHOWN > 1, seg->MASKED,
                   seg->XYSEG.empty() ? -1.0f : seg->XYSEG[0], seg->RECIPT);
    }
    if (!sv.TESTINBOX) return;
    int f = 0;
    sv.TESTINBOX(mx, my, *r.model, s.ANALAXES[0], s.XTOL, f, 0);
    if (f > 0) {
        s.IFAULTHIT = f;
        s.CURAXES = s.ANALAXES[0];
        return;
    }
    sv.TESTINBOX(mx, my, *r.model, s.ANALAXES[1], s.XTOL, f, 0);
    if (f > 0) {
        s.IFAULTHIT = f;
        s.CURAXES = s.ANALAXES[1];
    }
}

void xy_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    float dist = tv::kHitTolerance;
    TESTPOINTGA(mx, my, dist, s.XYVANAL, s.XYAXES[0], s.IXYCURVEHIT, s.IXYPOINTHIT);
    if (s.IXYCURVEHIT == 0) TESTPOINTGA(mx, my, dist, s.XYTDEPTH, s.XYAXES[1], s.IXYCURVEHIT, s.IXYPOINTHIT);
    if (!sv.TESTINBOX) return;
    int f = 0;
    if (s.IXYCURVEHIT == 0) sv.TESTINBOX(mx, my, *r.model, s.XYAXES[0], s.XTOL, f, 0);
    if (f > 0) {
        s.IFAULTHIT = f;
        s.CURAXES = s.XYAXES[0];
        return;
    }
    sv.TESTINBOX(mx, my, *r.model, s.XYAXES[1], s.XTOL, f, s.IXYCURVEHIT);
    if (f > 0) {
        s.IFAULTHIT = f;
        s.CURAXES = s.XYAXES[1];
    }
}

void portion_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    float dist = tv::kHitTolerance;
    if (sv.TESTPOINTTT) sv.TESTPOINTTT(mx, my, dist, s.PORTIONPF, s.PORTAXES, s.ISHOTHIT, s.IGEOHIT);
    if (s.ISHOTHIT > 0 || !sv.TESTINBOX) return;
    int f = 0;
    sv.TESTINBOX(mx, my, *r.model, s.PORTAXES, s.XTOL, f, s.ISHOTHIT);
    if (f > 0) {
        s.IFAULTHIT = f;
        s.CURAXES = s.PORTAXES;
    }
}

void shot_record_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    s.trace_distance = 1.0e30f;
    if (!sv.TRACEODOM || !s.GRMSHOTREC.LARRAYS || r.traxes == nullptr || r.trparms == nullptr) return;
    sv.TRACEODOM(mx, my, s.GRMSHOTREC, *r.traxes, *r.trparms, s.trace_distance);
}

void move_vel_end(int my) {
    GrmState& s = tv::grm_state();
    tv::TwoPointLine& l = tv::two_point_line;
    SET_COL(kRubberColour);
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
    if (s.LSEGDRAG) draw_segment_xor(r, *seg);
    const float y = YOFPL(page_y_of_window(my), (*r.tdaxes)[0]);
    ADDTO(seg->TDEP.data(), segment_points(*seg), y - s.YDRAGLAST, kNoFloor);
    draw_segment_xor(r, *seg);
    const Array3<float>& recip = r.pf->RECIP;
    const int i = seg->IFWD, j = seg->IREV, l = seg->IREFR;
    const float base = i >= 1 && j >= 1 && l >= 1 && i <= recip.n1() && j <= recip.n2() && l <= recip.n3()
                           ? recip(i, j, l)
                           : seg->RECIPT;
    SHOWCURSORPOS(mx, my, base - 2.0f * (y - s.YDRAGSTART), (*r.tdaxes)[0]);
    s.YDRAGLAST = y;
    XOR_RESTORE();
    s.ISEGLIT = 0;
    s.LSEGDRAG = true;
}

}  // namespace

namespace tv {

int window_x_of_page(float x) { return static_cast<int>(std::lround(x * 1000.0f)); }
int window_y_of_page(float y) { return 10000 - static_cast<int>(std::lround(y * 1250.0f)); }

void grm_clear_hover() {
    GrmState& s = grm_state();
    s.IPAIRHIT = s.IPOINTHIT = s.IVELHIT = s.IFLATHIT = s.ILAYERHIT = s.IDDPOS = 0;
    s.IFAULTHIT = 0;
    s.IVELEND = 0;
    s.IPAIRSHOTHIT = s.IGEOHIT = 0;
    s.LPAIRPTHIT = s.LANALPTHIT = false;
    s.ISHOTHIT = 0;
    s.IXYCURVEHIT = s.IXYPOINTHIT = 0;
    s.hover_window = -2;
}

void grm_end_depth_grab() {
    GrmState& s = grm_state();
    if (s.LDEPTHDRAG) {
        const int current = WInfoWindow(10);
        WindowSelect(s.GRMWINDOW);
        SET_COL(kRubberColour);
        RUBBERPOLY(s.KXPREV, s.KYPREV, s.MOUSEX, s.MOUSEY, s.KXNEXT, s.KYNEXT);
        WindowSelect(current);
    }
    s.LDEPTHGRAB = false;
    s.LDEPTHDRAG = false;
    s.IDDGRAB = 0;
}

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

void grm_zoom_toggle() {
    GrmState& s = grm_state();
    display_flags.LZOOM = !display_flags.LZOOM;
    WMenuSetState(kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
    s.LZOOMBOX = false;
    s.IDOWNBUTTON = 0;
    s.LFAULTDRAG = false;
    s.LVELDRAG = false;
}

void grm_last_zoom(int window, GrmRecords& r) {
    GrmState& s = grm_state();
    const std::array<AXISREC, 6>& save = s.ZOOMSAVE;
    if (window == s.GRMWINDOW) {
        *r.ttaxes = save[5];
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
        a.XLEN = a.NX > 0 ? 8.0f / static_cast<float>(a.NX) : a.XLEN;
        a.YLEN = a.NY > 0 ? 3.0f / static_cast<float>(a.NY) : a.YLEN;
        a.XORIG = 1.25f;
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
