#include "grm/grm_commands.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "grm/child_windows.h"
#include "grm/drawing_guard.h"
#include "grm/fault_lines.h"
#include "grm/grm_keys.h"
#include "grm/grm_print.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/interpretation.h"
#include "grm/pair_analysis_plot.h"
#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "grm/two_point_line.h"
#include "grm/xy_analysis.h"
#include "kit/kit.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/menu_states.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "model/grm_parms.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace {

using tv::GrmRecords;
using tv::GrmState;

bool is_window(int window, int number) { return tv::window_open(number) && window == number; }

int message_window() { return child_windows.IWINMSG; }

bool from_grm_window(const GrmState& s) {
    const int w = message_window();
    return w == s.GRMWINDOW || is_window(w, child_windows.IWINSPLIT);
}

int segment_count(const TDRESULTS& r) { return std::max(0, std::min(r.NSEGS, static_cast<int>(r.SEGS.size()))); }

TDSEGMENT* segment(GrmRecords& r, int k) {
    if (k < 1 || k > segment_count(*r.results)) return nullptr;
    return &r.results->SEGS[static_cast<std::size_t>(k - 1)];
}

int flat_rows(const TDRESULTS& r, int layer) {
    if (layer < 1 || layer > static_cast<int>(r.NVFLAT.size())) return 0;
    return r.NVFLAT[static_cast<std::size_t>(layer - 1)];
}

bool flat_cell(const TDRESULTS& r, int row, int layer) {
    return row >= 1 && layer >= 1 && row <= r.LMASKFLAT.rows() && layer <= r.LMASKFLAT.cols() &&
           row <= r.POSFIRST.rows() && layer <= r.POSFIRST.cols() && row <= r.FLATT1.rows() &&
           layer <= r.FLATT1.cols() && row <= r.POSLAST.rows() && layer <= r.POSLAST.cols() &&
           row <= r.FLATT2.rows() && layer <= r.FLATT2.cols();
}

void redraw_grm(GrmRecords& r) {
    WindowSelect(0);
    REFRESHGRM(tv::grm_state().GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes,
               *r.daxes, *r.eaxes, false);
}

// The data changed: Refresh is offered and the close asks.
void data_changed(GrmState& s) {
    s.LNOCHANGE = false;
    WindowSelect(0);
    WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
}

std::string layer_field(int layer) { return IFmtWrite("(I5)", {layer}); }

// ------------------------------------------------------------ navigation

void pair_status_of(GrmRecords& r, int k) {
    const TDSEGMENT* seg = segment(r, k);
    if (!seg) return;
    const int n = segment_count(*r.results);
    PAIRSTATUS(k, seg->IREFR, k < n, k > 1, seg->MASKED, seg->XYSEG.empty() ? -1.0f : seg->XYSEG[0], seg->RECIPT);
}

void flat_status_of(GrmRecords& r, int row, int layer) {
    const TDRESULTS& res = *r.results;
    const bool masked = flat_cell(res, row, layer) && static_cast<bool>(res.LMASKFLAT(row, layer));
    PAIRSTATUS(row, layer, row < flat_rows(res, layer), row > 1, masked, -1.0f, -1.0f);
}

void next_segment(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (s.IFLATSHOWN > 0) {
        const int rows = flat_rows(*r.results, s.ILAYERSHOWN);
        if (s.IFLATSHOWN >= rows) {
            WINMSG(std::string(tv::kLastSegmentOfLayer) + layer_field(s.ILAYERSHOWN));
            return;
        }
        const int row = s.IFLATSHOWN + 1;
        tv::show_flat_segment(r, row, s.ILAYERSHOWN, row < rows, true);
    } else if (s.IPAIRSHOWN > 0) {
        const int n = segment_count(*r.results);
        if (s.IPAIRSHOWN >= n) {
            WINMSG(tv::kLastSegment);
            return;
        }
        const int k = s.IPAIRSHOWN + 1;
        tv::show_pair_segment(r, k, k < n, true);
        if (tv::window_open(s.IXYWINDOW)) tv::show_xy_analysis(r, k);
    }
}

void previous_segment(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (s.IFLATSHOWN > 0) {
        if (s.IFLATSHOWN <= 1) {
            WINMSG(std::string(tv::kFirstSegmentOfLayer) + layer_field(s.ILAYERSHOWN));
            return;
        }
        const int row = s.IFLATSHOWN - 1;
        tv::show_flat_segment(r, row, s.ILAYERSHOWN, true, row > 1);
    } else if (s.IPAIRSHOWN > 0) {
        if (s.IPAIRSHOWN <= 1) {
            WINMSG(tv::kFirstSegment);
            return;
        }
        const int k = s.IPAIRSHOWN - 1;
        tv::show_pair_segment(r, k, true, k > 1);
        if (tv::window_open(s.IXYWINDOW)) tv::show_xy_analysis(r, k);
    }
}

void xy_analysis(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const int w = message_window();
    if (w == s.GRMWINDOW) {
        // Greyed while there is no GRM segment; a stray command does nothing.
        if (segment_count(*r.results) < 1) return;
        tv::show_pair_segment(r, 1, segment_count(*r.results) > 1, false);
        tv::show_xy_analysis(r, 1);
    } else if (is_window(w, s.IPAIRWINDOW)) {
        if (s.IPAIRSHOWN > 0) tv::show_xy_analysis(r, s.IPAIRSHOWN);
    }
}

void toggle_mask(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDRESULTS& res = *r.results;
    bool done = false;
    if (s.IPAIRSHOWN > 0) {
        if (TDSEGMENT* seg = segment(r, s.IPAIRSHOWN)) {
            seg->MASKED = !seg->MASKED;
            pair_status_of(r, s.IPAIRSHOWN);
            done = true;
        }
    } else if (s.IFLATSHOWN > 0 && flat_cell(res, s.IFLATSHOWN, s.ILAYERSHOWN)) {
        Logical& m = res.LMASKFLAT(s.IFLATSHOWN, s.ILAYERSHOWN);
        m = !static_cast<bool>(m);
        flat_status_of(r, s.IFLATSHOWN, s.ILAYERSHOWN);
        done = true;
    }
    if (done) {
        r.section->LPRESENT = false;
        data_changed(s);
    }
    redraw_grm(r);
    if (tv::window_open(s.IPAIRWINDOW)) WindowSelect(s.IPAIRWINDOW);
}

// ------------------------------------------------------------ pop-up edits

void clear_picks(GrmState& s) {
    s.IPAIRPICK = 0;
    s.IFLATPICK = 0;
    s.ILAYERPICK = 0;
}

// The picked GRM segment with a point inside it, or null.
TDSEGMENT* picked_point(GrmRecords& r, const GrmState& s) {
    TDSEGMENT* seg = segment(r, s.IPAIRPICK);
    if (!seg) return nullptr;
    const int n = std::min({seg->NPTS, static_cast<int>(seg->XPOS.size()), static_cast<int>(seg->TDEP.size()),
                            static_cast<int>(seg->DEP.size())});
    if (s.IPOINTPICK < 1 || s.IPOINTPICK > n) return nullptr;
    return seg;
}

void set_mask(GrmRecords& r, bool masked) {
    GrmState& s = tv::grm_state();
    bool done = false;
    if (TDSEGMENT* seg = segment(r, s.IPAIRPICK)) {
        seg->MASKED = masked;
        done = true;
    }
    if (s.IFLATPICK > 0 && flat_cell(*r.results, s.IFLATPICK, s.ILAYERPICK)) {
        r.results->LMASKFLAT(s.IFLATPICK, s.ILAYERPICK) = masked;
        done = true;
    }
    if (done) r.section->LPRESENT = false;
}

void delete_point(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = picked_point(r, s);
    if (!seg) return;
    const int n = seg->NPTS;
    const int p = s.IPOINTPICK;
    if (n <= 2) {
        seg->MASKED = true;
    } else {
        if (p < n) {
            const auto at = static_cast<std::size_t>(p - 1);
            SHIFTF(seg->XPOS.data() + at, n - p + 1, -1);
            SHIFTF(seg->DEP.data() + at, n - p + 1, -1);
            SHIFTF(seg->TDEP.data() + at, n - p + 1, -1);
        }
        seg->NPTS = n - 1;
        tv::recompute_depths(r, s.IPAIRPICK);
    }
    r.section->LPRESENT = false;
}

void delete_to_end(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = picked_point(r, s);
    if (!seg) return;
    if (s.IPOINTPICK > 2) {
        seg->NPTS = s.IPOINTPICK - 1;
        tv::recompute_depths(r, s.IPAIRPICK);
    } else {
        seg->MASKED = true;
    }
    r.section->LPRESENT = false;
}

void delete_from_beginning(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = picked_point(r, s);
    if (!seg) return;
    const int n = seg->NPTS;
    const int p = s.IPOINTPICK;
    if (n - 1 <= p) {
        seg->MASKED = true;
    } else {
        SHIFTF(seg->XPOS.data(), n, -p);
        SHIFTF(seg->DEP.data(), n, -p);
        SHIFTF(seg->TDEP.data(), n, -p);
        seg->NPTS = n - p;
        tv::recompute_depths(r, s.IPAIRPICK);
    }
    r.section->LPRESENT = false;
}

void edit_reciprocal_time(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    TDSEGMENT* seg = segment(r, s.IPAIRPICK);
    s.IPAIRPICK = 0;
    if (!seg) return;
    PICKFILE& pf = *r.pf;
    const int i = seg->IFWD, j = seg->IREV, l = seg->IREFR;
    const Array3<float>& recip = pf.RECIP;
    if (i < 1 || j < 1 || l < 1 || i > recip.n1() || j > recip.n2() || l > recip.n3()) return;
    const float old_value = pf.RECIP(i, j, l);
    float value = old_value;
    int status = -1;
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.NUMINDLG) sv.NUMINDLG(tv::kReciprocalPrompt, value, status);
    if (status != 0) return;
    // OK on the value as it was changes nothing: the time-depths, the
    // composite section and the saved flag stay as they are.
    if (std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(old_value)) return;
    // A reciprocal time is a travel time: a finite number above 0, below the
    // values that stand for a missing one.
    if (!(value > 0.0f && value < 1.0e10f)) {
        WINWRN(tv::kReciprocalRefused);
        return;
    }
    const int n = std::min(seg->NPTS, static_cast<int>(seg->TDEP.size()));
    ADDTO(seg->TDEP.data(), n, (old_value - value) * 0.5f, -1.0e20f);
    pf.RECIP(i, j, l) = value;
    seg->RECIPT = value;
    // The time-depths moved: their depths follow, the composite section is
    // out of date, and the stored reciprocal time makes the project unsaved.
    const int k = static_cast<int>(seg - r.results->SEGS.data()) + 1;
    tv::recompute_depths(r, k);
    r.section->LPRESENT = false;
    pf.LSAVED = false;
    data_changed(s);
    redraw_grm(r);
}

void popup_edit(GrmRecords& r, int id) {
    GrmState& s = tv::grm_state();
    switch (id) {
        case tv::kCmdMaskSegment:
            set_mask(r, true);
            break;
        case tv::kCmdUnmaskSegment:
            set_mask(r, false);
            break;
        case tv::kCmdSegmentDeletePoint:
            delete_point(r);
            break;
        case tv::kCmdDeleteToEnd:
            delete_to_end(r);
            break;
        case tv::kCmdDeleteFromBeginning:
            delete_from_beginning(r);
            break;
        default: break;
    }
    clear_picks(s);
    redraw_grm(r);
}

// ------------------------------------------------------------ faults

void fault_tail(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    LAYERMODEL& model = *r.model;
    if (tv::allocate_fit_table(s.fits, model.NFAULTS) != 0) s.alloc_status = -1;
    const int w = message_window();
    if (tv::window_open(w) || w == s.GRMWINDOW) {
        WindowSelect(w);
        PLOTXY(s.CURAXES.XORIG, s.CURAXES.YORIG, -3, s.CURAXES);
        MARKLINES(model, s.CURAXES);
    }
    const tv::GrmServices& sv = tv::grm_services();
    int status = 0;
    if (from_grm_window(s)) {
        redraw_grm(r);
    } else if (is_window(w, s.IPAIRWINDOW)) {
        // A single-shot line shown is drawn again and becomes the two-point line.
        tv::grm_redraw_window(s.IPAIRWINDOW, r);
        if (tv::window_open(s.IXYWINDOW)) tv::redraw_xy_analysis(r);
    } else if (is_window(w, s.IXYWINDOW)) {
        tv::redraw_xy_analysis(r);
    } else if (is_window(w, s.IPORTWINDOW)) {
        WindowSelect(w);
        PLOTXY(1.0f, 0.0f, 1, s.PORTAXES);
        if (sv.PLTTVX && s.PORTIONPF.NSHOTS > 0) sv.PLTTVX(s.PORTAXES, s.PORTIONPF, status);
    }
    r.pf->LSAVED = false;
    data_changed(s);
}

void new_fault(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    if (tv::add_fault(*r.model, s.XFAULTPICK) != 0) {
        WINMSG(tv::kGrowFaultsFailed);
        return;
    }
    fault_tail(r);
}

void remove_fault(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const int k = s.IFAULTPICK;
    s.IFAULTPICK = 0;
    if (tv::delete_fault(*r.model, k) != 0) return;
    fault_tail(r);
}

// ------------------------------------------------------------ modes, Properties

void click_mode(bool assign) {
    GrmState& s = tv::grm_state();
    s.LASSIGNMODE = assign;
    if (tv::window_open(s.IPORTWINDOW)) WindowSelect(s.IPORTWINDOW);
    WMenuSetState(tv::kCmdPortionAssignArrivals, 2, assign ? 1 : 0);
    WMenuSetState(tv::kCmdPortionDisplayTraces, 2, assign ? 0 : 1);
}

void grm_properties(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    AXISREC& td = (*r.tdaxes)[0];
    AXISREC& d = *r.daxes;
    AXISREC& e = *r.eaxes;
    AXISREC* order[3] = {&td, &d, &e};
    switch (s.GRMDISPLAY) {
        case 2:
        case 5: order[0] = &d; order[1] = &td; order[2] = &e; break;
        case 3:
        case 6: order[0] = &e; order[1] = &d; order[2] = &td; break;
        default: break;
    }
    int status = -1;
    if (sv.VIEWDLGTTTD) {
        // The GRM window has no averaged section and no model axes of its
        // own; the dialog edits the section, velocity and time-depth axes.
        DDSECTION no_averaged;
        AXISREC no_bdaxes = *r.ttaxes;
        sv.VIEWDLGTTTD(*r.pf, *r.model, *r.section, no_averaged, *order[0], *order[1], *order[2], *r.tvaxes,
                       *r.ttaxes, no_bdaxes, *r.ttaxes, *r.tdaxes, *r.results, s.GRMDISPLAY, status,
                       [&r] { redraw_grm(r); });
    }
    redraw_grm(r);
}

void shot_record_properties(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    TRPARMS& tp = *r.trparms;
    const TRPARMS before = tp;
    const float m = std::max(s.GRMSHOTREC.AMPMAX, std::fabs(s.GRMSHOTREC.AMPMIN));
    int status = -1;
    if (sv.TRACEPLOTDLG) sv.TRACEPLOTDLG(tp, status, m);
    if (status != 0) return;
    const bool rescale = tp.LVERTICAL != before.LVERTICAL || tp.LGEOPOS != before.LGEOPOS ||
                         (tp.LGEOPOS && tp.TRCLIP != before.TRCLIP);
    if (rescale) {
        if (sv.SCALETRACES) sv.SCALETRACES(s.GRMSHOTREC, *r.traxes, tp, false);
        SETPANSTATE(false);
    }
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(1.0f, 0.0f, 1, *r.traxes);
    if (sv.PLOTTRACES) sv.PLOTTRACES(s.GRMSHOTREC, *r.traxes, tp);
}

}  // namespace

namespace tv {

void recompute_depths(GrmRecords& r, int k) {
    GrmState& s = grm_state();
    const PICKFILE& pf = *r.pf;
    if (!grm_depths_from_time_depths(pf)) return;
    const int n = std::min({pf.NGEOPOS, static_cast<int>(pf.GEOPOS.size()), static_cast<int>(s.SVEL.size())});
    TDTOD(*r.results, k, pf.GEOPOS.data(), s.SVEL.data(), n);
}

void draw_flat_segment_line(const GrmRecords& r) {
    GrmState& s = grm_state();
    const TDRESULTS& res = *r.results;
    const int row = s.IFLATSHOWN, layer = s.ILAYERSHOWN;
    if (row < 1 || !flat_cell(res, row, layer) || !window_open(s.IPAIRWINDOW)) return;
    TwoPointLine& line = two_point_line;
    line.X1 = res.POSFIRST(row, layer);
    line.X2 = res.POSLAST(row, layer);
    line.Y1 = res.FLATT1(row, layer);
    line.Y2 = res.FLATT2(row, layer);
    line.DRAWAXES = s.PAIRAXES;
    line.VELAXES = *r.tvaxes;
    WindowSelect(s.IPAIRWINDOW);
    grm_guarded_drawing([&] { draw_two_point_line(s.PAIRAXES); });
}

void show_flat_segment(GrmRecords& r, int row, int layer, bool next, bool previous) {
    GrmState& s = grm_state();
    const TDRESULTS& res = *r.results;
    WINDOWPAIR();
    WindowSelect(s.IPAIRWINDOW);
    WindowTitle(kPairFlatTitle);
    BUILDSHOT(*r.pf, res, s.TMPPF1, row, layer, s.PAIRAXES);
    WindowSelect(s.IPAIRWINDOW);
    grm_guarded_drawing([&] {
        PLOTXY(1.0f, 0.0f, 1, s.PAIRAXES);
        int status = 0;
        const GrmServices& sv = grm_services();
        if (sv.PLTTVX) sv.PLTTVX(s.PAIRAXES, s.TMPPF1, status);
    });
    s.IPAIRSHOWN = 0;
    s.IFLATSHOWN = row;
    s.ILAYERSHOWN = layer;
    draw_flat_segment_line(r);
    const bool masked = flat_cell(res, row, layer) && static_cast<bool>(res.LMASKFLAT(row, layer));
    PAIRSTATUS(row, layer, next, previous, masked, -1.0f, -1.0f);
}

void show_pair_segment(GrmRecords& r, int k, bool next, bool previous) {
    GrmState& s = grm_state();
    const TDSEGMENT* seg = segment(r, k);
    if (!seg) return;
    WINDOWPAIR();
    int highest = 0;
    BUILDPAIR(*r.pf, s.TMPPF1, seg->XFWD, seg->XREV, seg->ZFWD, seg->ZREV, seg->TUPFWD, seg->TUPREV, highest,
              s.PAIRAXES, grm_parms.ISHIFT == 1);
    WindowSelect(s.IPAIRWINDOW);
    PLOTXY(1.0f, 0.0f, 1, s.PAIRAXES);
    BUILDANAL(s.TMPPF1, *r.model, s.ANALFILE, *r.results, k, r.pf->NGEOMAX, s.PAIRAXES, s.ANALAXES);
    s.IPAIRSHOWN = k;
    s.IFLATSHOWN = 0;
    WindowSelect(s.IPAIRWINDOW);
    PAIRSTATUS(k, seg->IREFR, next, previous, seg->MASKED, seg->XYSEG.empty() ? -1.0f : seg->XYSEG[0],
               seg->RECIPT);
}

void show_xy_analysis(GrmRecords& r, int k) {
    GrmState& s = grm_state();
    const TDSEGMENT* seg = segment(r, k);
    if (!seg) return;
    s.XYAXES[0] = s.PAIRAXES;
    s.XYAXES[1] = s.PAIRAXES;
    const float dx = s.TMPPF1.GEOSPACE;
    const float xy = seg->XYSEG.empty() ? 0.0f : seg->XYSEG[0];
    s.XYNORM = dx > 0.0f ? xy / (2.0f * dx) : 0.0f;
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, dx);
    s.xy_opened = s.XYNORM;
    WindowSelect(s.IXYWINDOW);
    BUILDXY(s.TMPPF1, *r.model, s.XYVANAL, s.XYTDEPTH, *r.results, k, s.XYAXES, s.XYNORM, s.XYRANGE, s.XYSEP,
            s.fits);
}

void build_xy_analysis(GrmRecords& r) {
    GrmState& s = grm_state();
    if (!window_open(s.IXYWINDOW)) return;
    WindowSelect(s.IXYWINDOW);
    PLOTXY(1.0f, 0.0f, 1, s.XYAXES[0]);
    if (s.IPAIRSHOWN < 1) return;
    BUILDXY(s.TMPPF1, *r.model, s.XYVANAL, s.XYTDEPTH, *r.results, s.IPAIRSHOWN, s.XYAXES, s.XYNORM, s.XYRANGE,
            s.XYSEP, s.fits);
}

void redraw_xy_analysis(GrmRecords& r) {
    GrmState& s = grm_state();
    if (!window_open(s.IXYWINDOW)) return;
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, r.pf->GEOSPACE);
    build_xy_analysis(r);
}

bool grm_serve_command(int id, GrmRecords& r) {
    GrmState& s = grm_state();
    const int w = message_window();
    if (grm_shot_record_command(id, r) || grm_print_command(id, r)) return true;
    switch (id) {
        case kCmdNextSegment:
            next_segment(r);
            return true;
        case kCmdPreviousSegment:
            previous_segment(r);
            return true;
        case kCmdXyAnalysis:
            xy_analysis(r);
            return true;
        case kCmdMaskSegment:
            if (is_window(w, s.IPAIRWINDOW)) {
                toggle_mask(r);
                return true;
            }
            [[fallthrough]];
        case kCmdUnmaskSegment:
        case kCmdSegmentDeletePoint:
        case kCmdDeleteToEnd:
        case kCmdDeleteFromBeginning:
            if (from_grm_window(s)) popup_edit(r, id);
            return true;
        case kCmdEditReciprocalTime:
            if (from_grm_window(s)) edit_reciprocal_time(r);
            return true;
        case kCmdNewFault:
            new_fault(r);
            return true;
        case kCmdDeleteFault:
            remove_fault(r);
            return true;
        case kCmdPortionDisplayTraces:
            click_mode(false);
            return true;
        case kCmdPortionAssignArrivals:
            click_mode(true);
            return true;
        case kCmdProperties:
            if (w == s.GRMWINDOW) {
                grm_properties(r);
                return true;
            }
            if (is_window(w, child_windows.IWINSHOT)) {
                shot_record_properties(r);
                return true;
            }
            return !is_window(w, s.IPAIRWINDOW);
        default: return false;
    }
}

}  // namespace tv
