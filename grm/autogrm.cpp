#include "grm/autogrm.h"

#include <cmath>
#include <new>

#include "grm/child_windows.h"
#include "grm/composite_section.h"
#include "grm/drawing_guard.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/interpretation.h"
#include "grm/section_axes.h"
#include "grm/travel_time_axes.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/graph_series.h"
#include "library/message_box.h"
#include "resources/command_ids.h"

void INITSEGRECS(AXISREC* panels, int n, float ylen, float xlen) {
    for (int k = 0; k < n; ++k) {
        AXISREC& a = panels[k];
        a.XCLIP2 = xlen;
        a.YCLIP2 = ylen;
        if (a.NX > 0) a.XLEN = xlen / static_cast<float>(a.NX);
        if (a.NY > 0) a.YLEN = ylen / static_cast<float>(a.NY);
        a.XCLIP1 = 0.0f;
        a.XORIG = 1.25f;
        a.YORIG = 1.25f;
    }
    if (n < 1) return;
    if (n < 2) {
        panels[0].LBOTTOM = panels[0].LLEFT = panels[0].LRIGHT = true;
        return;
    }
    AXISREC& b = panels[1];
    b.YSTART += static_cast<float>(b.NY) * std::fabs(b.YSTEP);
    b.YSTEP = -std::fabs(b.YSTEP);
    b.LBOTTOM = false;
    b.LLEFT = true;
    b.LRIGHT = false;
    panels[0].LBOTTOM = true;
    panels[0].LLEFT = false;
    panels[0].LRIGHT = true;
}

namespace tv {

namespace {

void per_division(AXISREC& a) {
    if (a.NX > 0) a.XLEN = a.XCLIP2 / static_cast<float>(a.NX);
    if (a.NY > 0) a.YLEN = a.YCLIP2 / static_cast<float>(a.NY);
}

}  // namespace

void layout_grm_axes(const PICKFILE& pf, const TDRESULTS& results, const LAYERMODEL& model,
                     const AXISREC& pairaxes, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes,
                     AXISREC& eaxes, AXISREC& ttaxes, AXISREC& tvaxes) {
    tdaxes[0] = tdaxes[1] = pairaxes;
    SCALE_RX(ttaxes, pf);
    INITSEGRECS(&ttaxes, 1, 3.0f, 8.0f);
    ttaxes.YORIG = 4.25f;
    ttaxes.LBOTTOM = false;
    COPYXAXIS(tdaxes[0], ttaxes);
    SCALE_TDY(tdaxes[0], results);
    for (AXISREC& a : tdaxes) {
        a.XCLIP2 = 8.0f;
        a.YCLIP2 = 3.0f;
    }
    tvaxes = daxes = eaxes = ttaxes;
    tvaxes.YCLIP2 = 3.0f;
    SCALE_TDV(tvaxes, results);
    SCALE_DY(daxes, results);
    SCALE_ZY(eaxes, results, model);
    for (AXISREC* a : {&tdaxes[0], &tdaxes[1], &daxes, &eaxes}) {
        per_division(*a);
        a->XORIG = 1.25f;
        a->YORIG = 1.25f;
        a->XCLIP1 = 0.0f;
        a->LBOTTOM = a->LLEFT = a->LRIGHT = true;
    }
    if (tvaxes.NY > 0) tvaxes.YLEN = tvaxes.YCLIP2 / static_cast<float>(tvaxes.NY);
    tvaxes.XORIG = 1.25f;
    tvaxes.YORIG = 4.25f;
    tvaxes.LBOTTOM = false;
}

namespace {

// The GRM window's side of a run: the review graphs and their wait, the
// dialogs and the messages.
class WindowMonitor : public GrmRunMonitor {
public:
    WindowMonitor(GrmState& st, const GRMPARMS& p, const LAYERMODEL& m, std::array<AXISREC, 2>& td)
        : st_(st), p_(p), m_(m), td_(td) {}

    ReviewEvent review(const ReviewSegment& seg) override {
        const GrmServices& sv = grm_services();
        // The two panels take the pair graph's distance axis.
        td_[0] = td_[1] = st_.PAIRAXES;
        if (sv.SCALESHOT) {
            sv.SCALESHOT(td_[0], st_.ANALFILE, 1);
            sv.SCALESHOT(td_[1], st_.ANALFILE, 2);
        }
        COPYXAXIS(td_[0], st_.PAIRAXES);
        COPYXAXIS(td_[1], st_.PAIRAXES);
        INITSEGRECS(td_.data(), 2, 3.0f, 8.0f);
        st_.PAIRAXES.LBOTTOM = false;
        draw(seg);
        // The keys of the review, beside the graph for as long as it stands.
        WindowOutStatusBarNote(kReviewHintPart, p_.LWAIT ? kReviewWaitKeys : kReviewKeys);
        if (!p_.LWAIT && p_.PLOTTIME > 0.0f)
            WMessageTimer(static_cast<int>(std::lround(p_.PLOTTIME)), 1);
        WMessageEnable(MSG_KEY_DOWN, 1);
        const ReviewEvent event = wait(seg);
        WindowSelect(0);
        WindowOutStatusBar(kReviewHintPart, "");
        return event;
    }

    FitAnswer fit_dialog(GRMPARMS& parms, const GrmRunStats& stats, const std::string& units) override {
        const GrmServices& sv = grm_services();
        bool cancel = true, revise = false;
        if (sv.FITDIALOG) sv.FITDIALOG(parms, stats, units, cancel, revise);
        if (cancel) return FitAnswer::Cancel;
        return revise ? FitAnswer::Revise : FitAnswer::Ok;
    }

    void message(std::string_view text) override { WINMSG(text); }

    bool proceed(std::string_view text) override { return grm_proceed(text) == 0; }

    int composite(const TDRESULTS& results, int nlayers, DDSECTION& averaged,
                  std::vector<float>& xyopt) override {
        int status = 0;
        AVERAGEGRM(results, nlayers, averaged, xyopt, status);
        return status;
    }

    void busy(bool on) override { WCursorShape(on ? 1 : 0); }

private:
    // The status-bar part of the main window's layout that holds the hint.
    static constexpr int kReviewHintPart = 5;

    // The message that ends the wait of a graph under review.
    ReviewEvent wait(const ReviewSegment& seg) {
        for (;;) {
            int type = 0;
            WinMessage msg;
            WMessage(type, msg);
            switch (type) {
            case MSG_MOUSE_MOVE:
            case MSG_MOUSE_UP:
                continue;  // pointer movement confirms nothing
            case MSG_EXPOSE:
            case MSG_RESIZE:
                // Nor does the window system uncovering or sizing a window:
                // the graph is drawn again and the wait goes on.
                if (msg.win == st_.GRMWINDOW) draw(seg);
                continue;
            case MSG_KEY_DOWN:
                if (msg.value1 == KEY_ESCAPE) return ReviewEvent::Escape;
                if (msg.value1 == KEY_END) return ReviewEvent::End;
                return ReviewEvent::Next;
            case MSG_MENU:
                return msg.value1 == 1 ? ReviewEvent::Close : ReviewEvent::Next;
            case MSG_CLOSE_REQUEST:
                if (msg.win == st_.GRMWINDOW) return ReviewEvent::Close;
                continue;  // other windows stay open during the review
            default:
                return ReviewEvent::Next;
            }
        }
    }

    // The review graph of the segment: the pair's travel times, its analysis
    // curves, the velocity and fit error, and the fitted line.
    void draw(const ReviewSegment& seg) {
        const GrmServices& sv = grm_services();
        WindowSelect(0);
        WindowClear();
        int status = 0;
        if (sv.PLTTVX) sv.PLTTVX(st_.PAIRAXES, st_.TMPPF1, status);
        if (sv.PLOTVELANAL) sv.PLOTVELANAL(td_, st_.ANALFILE, m_, status);
        // The velocity above the fit error, level, whatever angle the
        // graphs' captions left.
        WGrTextOrientation(0, 0.0f);
        WindowOutReal(2300, 5000, seg.velocity, "(F8.1)");
        WindowOutReal(2300, 5300, seg.e, "(F8.3)");
        const float x1 = st_.GRMX[0];
        const float xn = st_.GRMX[static_cast<std::size_t>(seg.npts - 1)];
        GN_MOVE(x1, seg.a + seg.b * x1, td_[0]);
        GN_DRAW(xn, seg.a + seg.b * xn, td_[0]);
    }

    GrmState& st_;
    const GRMPARMS& p_;
    const LAYERMODEL& m_;
    std::array<AXISREC, 2>& td_;
};

// Closes every window of the family that is open.
void close_family() {
    CLOSEWINDOWXY();
    CLOSEWINDOWPAIR();
    CLOSEPORTIONWIND();
    const GrmServices& sv = grm_services();
    if (child_windows.IWINSHOT > 0 && sv.CLOSESHOTWIND) sv.CLOSESHOTWIND();
    WindowSelect(0);
}

void restore_display(GrmState& st) {
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    display_flags.LVLabels = st.saved_LVLabels;
    WindowStatusBarParts(5, kMainStatusParts);
}

void common_exit(GrmState& st, PICKFILE& pf) {
    close_family();
    int status = 0;
    DEALLOCPF(st.PORTIONPF, status);
    restore_display(st);
    if (st.GRMDISPLAY >= 4 && st.GRMDISPLAY <= 6) display_flags.IModelDisplay = st.GRMDISPLAY;
    release_grm_work_arrays(st);
    (void)pf;
}

void after_run(GrmState& st, GrmRecords& r) {
    // The picture of the run is an action of its own.
    grm_new_action();
    layout_grm_axes(*r.pf, *r.results, *r.model, st.PAIRAXES, *r.tdaxes, *r.daxes, *r.eaxes, *r.ttaxes,
                    *r.tvaxes);
    st.GRMDISPLAY = 1;
    REFRESHGRM(st.GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes, *r.daxes, *r.eaxes,
               false);
    const GrmServices& sv = grm_services();
    if (sv.SETMENUSTATESGRM) sv.SETMENUSTATESGRM();
    WindowSelect(0);
    WMenuSetState(kCmdGrmTimeDepth, 2, 1);
    WMenuSetState(kCmdGrmDepth, 2, 0);
    WMenuSetState(kCmdGrmElevation, 2, 0);
    WMenuSetState(kCmdGrmRefresh, 1, 0);
    WMessageEnable(MSG_MOUSE_DOWN, 1);
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    WindowStatusBarParts(6, kGrmStatusParts);
    st.GRMWINDOW = 0;
    st.IPAIRDOWN = 0;
    r.section->LPRESENT = false;
    st.ZOOMSAVE = {*r.daxes, *r.eaxes, *r.tvaxes, (*r.tdaxes)[0], (*r.tdaxes)[1], *r.ttaxes};
    st.IPOINTDOWN = 0;
    st.LNOCHANGE = true;
    st.LSEGDRAG = false;
    st.LZOOMBOX = false;
    st.IDOWNBUTTON = 0;
}

void release_segment_tables(TDRESULTS& results) {
    results.SEGS.clear();
    results.SEGS.shrink_to_fit();
    results.XYMAX.clear();
    results.TDMAX.clear();
    results.LMASKFLAT = Array2<Logical>();
}

// False, said, when the spread cannot be interpreted: it has no layers (the
// Elevation and Depth views greyed then), or its spacing is not positive or
// too small for the interpretation's grid. True offers both views again.
bool spread_interpretable(const PICKFILE& pf) {
    if (pf.NLAYERS <= 0) {
        WMenuSetState(kCmdGrmElevation, 1, 0);
        WMenuSetState(kCmdGrmDepth, 1, 0);
        WINMSG(kNoLayersToInterpret);
        return false;
    }
    if (!(pf.GEOSPACE > 0.0f)) {
        WINMSG(kSpacingNotPositive);
        return false;
    }
    if (!grm_grid_fits_spread(pf)) {
        WINMSG(kSpacingTooSmall);
        return false;
    }
    WMenuSetState(kCmdGrmElevation, 1, 1);
    WMenuSetState(kCmdGrmDepth, 1, 1);
    return true;
}

// The main window as the GRM window: no velocity labels (kept for the end),
// no segment lit, no pointer movement while the run works.
void take_display(GrmState& st) {
    st.saved_LVLabels = display_flags.LVLabels;
    display_flags.LVLabels = false;
    st.ISEGLIT = 0;
    WMessageEnable(MSG_MOUSE_MOVE, 0);
}

// Both sections and the results over the spread's positions.
void frame_sections(const PICKFILE& pf, DDSECTION& section, DDSECTION& averaged, TDRESULTS& results) {
    for (DDSECTION* s : {&section, &averaged}) {
        s->DX = pf.GEOSPACE;
        s->X1 = pf.XFIRST;
        s->X2 = pf.XLAST;
    }
    results.SPACING = pf.GEOSPACE;
}

// Memory ran out: said, and the window's family and work arrays go.
void storage_failed(GrmState& st) {
    WINMSG(kCannotAllocateAutoGrm);
    close_family();
    int status = 0;
    DEALLOCPF(st.PORTIONPF, status);
    restore_display(st);
    release_grm_work_arrays(st);
}

// No drag, zoom box, button, hit or pair shown yet; the first pass.
void reset_window_state(GrmState& st) {
    st.alloc_status = 0;
    st.LFAULTDRAG = st.LVELDRAG = false;
    st.IDOWNBUTTON = 0;
    st.LZOOMBOX = false;
    st.IPAIRHIT = st.IFLATHIT = st.IPAIRDOWN = st.IPOINTDOWN = 0;
    st.LSEGDRAG = false;
    st.IPAIRSHOWN = 0;
    st.OPTPASS = 1;
}

// Make Composite Section of the window: the averaged section into the
// composite one, its depth and elevation axes, the view again.
GrmLoopHandlers window_handlers(GrmState& st, GrmRecords& r) {
    GrmLoopHandlers handlers;
    handlers.make_composite = [&st, r]() {
        int status = 0;
        AVERAGEGRM(*r.results, r.pf->NLAYERS, *r.section, st.XYOPT, status);
        SCALEDYC(*r.daxes, *r.section);
        SCALEZYC(*r.eaxes, *r.section, *r.model);
        REFRESHGRM(st.GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes, *r.daxes,
                   *r.eaxes, false);
        for (AXISREC* a : {r.daxes, r.eaxes}) {
            a->YCLIP2 = 3.0f;
            if (a->NY > 0) a->YLEN = 3.0f / static_cast<float>(a->NY);
        }
        st.LFAULTDRAG = st.LVELDRAG = false;
    };
    return handlers;
}

// Runs the interpretation and serves the window on its results until the
// window closes or a run ends short; again after each Refresh, and after
// the change question's Cancel, each time without the last run's segments.
void run_and_serve(GrmRunData& data, GrmState& st, WindowMonitor& monitor, GrmRecords& records,
                   const GrmLoopHandlers& handlers) {
    for (;;) {
        WindowSelect(0);
        const RunEnd end = run_grm_interpretation(data, st, monitor);
        if (end == RunEnd::NoStorage) {
            storage_failed(st);
            return;
        }
        if (end == RunEnd::Cancelled || end == RunEnd::ClosedInReview) {
            common_exit(st, data.spread);
            return;
        }
        after_run(st, records);
        // X-Y Analysis needs a GRM segment to show.
        WindowSelect(0);
        WMenuSetState(kCmdXyAnalysis, 1, data.results.NSEGS > 0 ? 1 : 0);
        const GrmLoopEnd loop = GRMLOOP(records, handlers);
        release_segment_tables(data.results);
        if (loop == GrmLoopEnd::closed) {
            common_exit(st, data.spread);
            return;
        }
        st.LFAULTDRAG = st.LVELDRAG = false;
    }
}

}  // namespace

}  // namespace tv

void AUTOGRM(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& results, DDSECTION& section,
             DDSECTION& averaged, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes, AXISREC& eaxes,
             AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& traxes, TRPARMS& trparms, GRMPARMS& parms) {
    using namespace tv;
    GrmState& st = grm_state();
    WindowSelect(0);
    WMenu(30009);
    WMenuToolbar(30103);
    if (!spread_interpretable(pf)) return;
    take_display(st);
    frame_sections(pf, section, averaged, results);
    const GrmServices& sv = grm_services();
    if (sv.set_traces_loaded) sv.set_traces_loaded(false);
    if (make_grm_work_arrays(pf, st) != 0) {
        storage_failed(st);
        return;
    }
    reset_window_state(st);
    GrmRecords records(pf, model, results, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms);
    const GrmLoopHandlers handlers = window_handlers(st, records);
    WindowMonitor monitor(st, parms, model, tdaxes);
    GrmRunData data{pf, model, results, section, averaged, parms};
    run_and_serve(data, st, monitor, records, handlers);
}
