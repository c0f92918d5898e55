// The clicks of the GRM window family and the pop-up menus they open. In
// the GRM and split windows a left click shows a pair or flat segment in the
// pair window and a right click opens the segment, flat-piece, fault or new
// fault pop-up. In the portion window a click assigns a layer, shows a
// shot's traces or edits its times; in the shot-record window it sets the
// first break of the trace under the cursor; in the pair window it opens the
// portion window of a shot. A right click in a child window opens the fault
// pop-up on a fault, else the new-fault pop-up of the pair or X-Y window.

#include "grm/grm_mouse.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "grm/child_windows.h"
#include "grm/grm_commands.h"
#include "grm/grm_mouse_internal.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/portion.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/kit_calls.h"
#include "model/layer_assignment.h"
#include "resources/command_ids.h"
#include "storage/edited_shot.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"

namespace tv::grm_mouse {

namespace {

constexpr int kClickUnits = 5;

constexpr int kPopupSegment = 30026;
constexpr int kPopupFlat = 30005;
constexpr int kPopupNewFault = 30027;
constexpr int kPopupNewFaultXy = 30028;
constexpr int kPopupFault = 30029;

void popup(int menu, const GrmState& s) { open_popup_menu(menu, s.MOUSEX, s.MOUSEY); }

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

}  // namespace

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
        // A shot without traces is edited as numbers. What OK changed marks
        // the copy edited, so that closing the portion takes it into the
        // spread; an OK that changed nothing leaves it unchanged.
        const tv::GrmServices& sv = tv::grm_services();
        if (!sv.TTEDITDLG) return true;
        SHOTTIMES& shot = s.PORTIONPF.SHOTS[at(s.ISHOTHIT)];
        const SHOTTIMES before = shot;
        int status = 0;
        sv.TTEDITDLG(shot, status);
        if (status == 0 && !tv::same_edited_shot_values(before, shot)) {
            shot.LUNCHANGED = false;
            s.PORTIONPF.LSAVED = false;
        }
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

}  // namespace tv::grm_mouse
