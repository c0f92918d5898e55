// The hover tests of the GRM window family, run by every move without a
// drag: in the GRM and split windows by display mode (segments, flat pieces
// and points of the time-depth panel with the segment highlight, the
// composite points, the section read-outs, faults); in the pair window the
// "Vel: " line ends, the travel-time and analysis points with the pair status
// line; in the X-Y window its curve points; in the portion window its
// travel-time points; in the shot-record window the trace under the pointer;
// in every window but the shot-record window the fault under the pointer.
// And the clearing of every hover value.

#include "grm/grm_mouse.h"

#include "grm/child_windows.h"
#include "grm/fault_lines.h"
#include "grm/grm_hit_tests.h"
#include "grm/grm_mouse_internal.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/section_readout.h"
#include "grm/two_point_line.h"
#include "library/plotter.h"
#include "library/rubber_band.h"
#include "storage/records/grm_results.h"

namespace tv::grm_mouse {

// The display mode selects the tests. The fault found is gathered in a local and stored once at
// the end, so a move that finds none also clears the old hit.
void grm_hover(int mx, int my, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    const int mode = s.GRMDISPLAY;
    AXISREC& lower = lower_axes(r, mode);
    int fault = 0;
    auto faults = [&](AXISREC& a, int pending) {
        // The fault test is an optional service. Without it no fault is hit here and faults cannot
        // be grabbed.
        if (!sv.TESTINBOX) return;
        int f = 0;
        sv.TESTINBOX(mx, my, *r.model, a, s.XTOL, f, pending);
        if (f > 0) {
            fault = f;
            // The axes are kept with the hit because the fault drag converts the pointer through
            // them. A miss leaves them as they were.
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
                const int current = WInfoWindow(WIN_INFO_NUMBER);
                WindowSelect(s.GRMWINDOW);
                LIGHTSEGMENT(*r.results, k, (*r.tdaxes)[0]);
                WindowSelect(current);
            };
            if (hit.segment > 0 && hit.point > 0) {
                // One call both lights a segment and takes the light off, so ISEGLIT must name the
                // one lit. With 3 lit and 5 hit, 3 is drawn off, 5 is drawn on and 5 is noted.
                // While 5 stays hit nothing is drawn, or it would blink.
                if (hit.segment != s.ISEGLIT) {
                    if (s.ISEGLIT > 0) light(s.ISEGLIT);
                    light(hit.segment);
                    s.ISEGLIT = hit.segment;
                }
            } else if (s.ISEGLIT > 0) {
                // The move that takes the highlight off does not test for faults. The next move,
                // with nothing lit, does.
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
        // The first move after a grab draws the polygon and turns the grab into a drag. Later
        // calls erase it with MOUSEX and MOUSEY, so those must be given this mx and my.
        if (s.LDEPTHGRAB) {
            SET_COL(kRubberColour);
            RUBBERPOLY(s.KXPREV, s.KYPREV, mx, my, s.KXNEXT, s.KYNEXT);
            s.LDEPTHDRAG = true;
            s.LDEPTHGRAB = false;
        } else if (LINGRAPH(XOFPL(page_x_of_window(mx), lower), YOFPL(page_y_of_window(my), lower), lower)) {
            // Inside the section panel the composite points are tested, then the faults with the
            // layer found. Elsewhere the read-out of the other panel runs and no fault is tested.
            TESTPOINTDD(mx, my, *r.section, lower, s.ILAYERHIT, s.IDDPOS);
            faults(lower, s.ILAYERHIT);
        } else {
            TESTWINGRM(mx, my, *r.results, *r.tvaxes, lower, 2);
        }
    } else if (mode == 6) {
        float velocity = 0.0f;
        // Only the layer is used here. The velocity is filled because the call asks for it.
        TDEODOM(mx, my, *r.model, *r.section, lower, s.ILAYERHIT, velocity, 3);
        faults(lower, s.ILAYERHIT);
    }
    s.IFAULTHIT = fault;
}

// The tests run in order of precedence: ends of the line, travel-time points, analysis points, and
// faults last. The first hit ends the call, and the status line is written when no point was hit.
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
    // Shot and position are stored in the same words for both kinds of point, so these two flags
    // tell which data they index. The analysis points are tried only after the travel-time points
    // miss.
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
        // The number of flat pieces of the shown layer decides whether a next one exists. With 3
        // rows and piece 3 shown, the status line is told of a previous piece but no next one.
        const int rows = col >= 1 && col <= static_cast<int>(res.NVFLAT.size()) ? res.NVFLAT[at(col)] : 0;
        const bool masked = s.IFLATSHOWN <= res.LMASKFLAT.rows() && col >= 1 && col <= res.LMASKFLAT.cols() &&
                            res.LMASKFLAT(s.IFLATSHOWN, col);
        PAIRSTATUS(s.IFLATSHOWN, col, s.IFLATSHOWN < rows, s.IFLATSHOWN > 1, masked, -1.0f, -1.0f);
    } else if (const TDSEGMENT* seg = segment(r, s.IPAIRSHOWN)) {
        // A value of -1 is passed where a segment has no XYSEG entry. A flat piece, above, passes
        // it for both of the last values.
        PAIRSTATUS(s.IPAIRSHOWN, seg->IREFR, s.IPAIRSHOWN < res.NSEGS, s.IPAIRSHOWN > 1, seg->MASKED,
                   seg->XYSEG.empty() ? -1.0f : seg->XYSEG[0], seg->RECIPT);
    }
    if (!sv.TESTINBOX) return;
    int f = 0;
    sv.TESTINBOX(mx, my, *r.model, s.ANALAXES[0], s.XTOL, f, 0);
    // The first analysis panel wins. The second is tested only when the first has no fault under
    // the pointer.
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
    // The curves of the second graph are tested only if the first gave no hit, so they cannot
    // overwrite one.
    if (s.IXYCURVEHIT == 0) TESTPOINTGA(mx, my, dist, s.XYTDEPTH, s.XYAXES[1], s.IXYCURVEHIT, s.IXYPOINTHIT);
    if (!sv.TESTINBOX) return;
    int f = 0;
    // With a curve point hit the first graph's faults are passed over, and f stays 0 so that the
    // test of the second graph is still reached.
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
    // A travel-time point takes precedence over a fault, so the fault test is reached only without
    // a shot hit.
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
    // Reset before the checks below, so that with no traces loaded the distance reads as very far
    // rather than as that of an earlier trace.
    s.trace_distance = 1.0e30f;
    if (!sv.TRACEODOM || !s.GRMSHOTREC.LARRAYS || r.traxes == nullptr || r.trparms == nullptr) return;
    sv.TRACEODOM(mx, my, s.GRMSHOTREC, *r.traxes, *r.trparms, s.trace_distance);
}

}  // namespace tv::grm_mouse

namespace tv {

void grm_clear_hover() {
    GrmState& s = grm_state();
    // The pair, X-Y and portion tests store a fault only when they find one, so an old hit stays
    // until it is cleared here. ISEGLIT is left alone: the segment it names is still lit on the
    // screen, and the number is needed to take the light off.
    s.IPAIRHIT = s.IPOINTHIT = s.IVELHIT = s.IFLATHIT = s.ILAYERHIT = s.IDDPOS = 0;
    s.IFAULTHIT = 0;
    s.IVELEND = 0;
    s.IPAIRSHOTHIT = s.IGEOHIT = 0;
    s.LPAIRPTHIT = s.LANALPTHIT = false;
    s.ISHOTHIT = 0;
    s.IXYCURVEHIT = s.IXYPOINTHIT = 0;
    s.hover_window = -2;
}

}  // namespace tv
