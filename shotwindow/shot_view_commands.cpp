// The shot window's view commands: zoom, unzoom, last view, zoom to breaks,
// trace placement, other shots' curves, trace gain and method, pans,
// colours, properties and the right-button release.

#include <cmath>

#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/menu_states.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_parameters.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_scaling.h"

namespace tv {

namespace {

void store_view(const AXISREC& axes) {
    shot_window.last_view = axes;
    shot_window.last_view_stored = true;
    if (window_open(child_windows.IWINSHOT) && !shot_window.reduced) {
        WindowSelect(child_windows.IWINSHOT);
        WMenuSetState(kCmdLastZoom, 1, 1);
    }
}

void rescale(ShotWindowRecords& r, bool to_breaks) {
    SCALETRACES(r.record, r.axes, r.parms, to_breaks, winmsg_sink());
}

void set_placement_checks(const TRPARMS& parms) {
    WMenuSetState(kCmdByTraceNumber, 2, parms.LGEOPOS ? 0 : 1);
    WMenuSetState(kCmdByPosition, 2, parms.LGEOPOS ? 1 : 0);
}

}  // namespace

void zoom_box_done(ShotWindowRecords& r, int x1, int y1, int x2, int y2) {
    if (!display_flags.LZOOM) return;
    if (!(std::abs(x2 - x1) > 20 && std::abs(y2 - y1) > 20)) return;
    if (!shot_window.has_traces(r.record)) return;
    store_view(r.axes);
    ZOOMBOX(x1, y2, x2, y1, r.axes);
    WindowSelect(child_windows.IWINSHOT);
    SETPANSTATE(true);
    whole_trace_divisions(r.axes);
    redraw_shot(r);
}

void shot_properties(ShotWindowRecords& r, bool from_menu) {
    const bool old_position = r.parms.LGEOPOS;
    const bool old_vertical = r.parms.LVERTICAL;
    const float old_clip = r.parms.TRCLIP;
    int status = 0;
    const float a = std::max(std::fabs(r.record.AMPMIN), r.record.AMPMAX);
    shot_trace_plot_dialog(r.parms, status, a);
    if (status != 0) return;
    limit_trace_parameters(r.parms);
    if (from_menu && r.parms.LGEOPOS) {
        if (display_flags.LPickWin) shot_close_pick_window();
        if (window_open(child_windows.IWINSHOT)) {
            WindowSelect(child_windows.IWINSHOT);
            WMenuSetState(kCmdPickWindow, 2, 0);
        }
    }
    const bool changed = r.parms.LGEOPOS != old_position || r.parms.LVERTICAL != old_vertical ||
                         (r.parms.LGEOPOS && r.parms.TRCLIP != old_clip);
    if (changed && shot_window.has_traces(r.record)) {
        rescale(r, false);
        if (window_open(child_windows.IWINSHOT)) {
            WindowSelect(child_windows.IWINSHOT);
            SETPANSTATE(false);
        }
    }
    redraw_shot(r);
}

bool shot_view_command(ShotWindowRecords r, int id) {
    const bool loaded = shot_window.has_traces(r.record);
    auto select = [] {
        if (window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    };
    switch (id) {
        case kCmdZoom:  // Zoom
            display_flags.LZOOM = !display_flags.LZOOM;
            SETSHOTMENUSTATES();
            return true;
        case kCmdUnzoom:  // Unzoom
            if (!loaded) return true;
            store_view(r.axes);
            rescale(r, false);
            redraw_shot(r);
            select();
            if (!shot_main_assign_mode()) SETPANSTATE(false);
            return true;
        case kCmdLastZoom:  // Last Zoom
            if (!shot_window.last_view_stored || !loaded) return true;
            r.axes = shot_window.last_view;
            redraw_shot(r);
            return true;
        case kCmdZoomToBreaks:  // Zoom to Breaks
            if (!loaded) return true;
            store_view(r.axes);
            rescale(r, true);
            redraw_shot(r);
            return true;
        case kCmdByTraceNumber:  // By Trace Number
        case kCmdByPosition:     // By Position
            r.parms.LGEOPOS = id == kCmdByPosition;
            select();
            if (id == kCmdByPosition) {
                // The switch goes off, and with it the window it would leave
                // behind over traces it no longer follows.
                display_flags.LPickWin = false;
                if (window_open(child_windows.IWINPICK)) shot_close_pick_window();
                select();
                WMenuSetState(kCmdPickWindow, 2, 0);
            }
            set_placement_checks(r.parms);
            if (loaded) {
                store_view(r.axes);
                rescale(r, false);
                redraw_shot(r);
            }
            return true;
        case kCmdOtherShots:  // Curves from Other Shots
            display_flags.LOtherTT = !display_flags.LOtherTT;
            select();
            WMenuSetState(kCmdOtherShots, 2, display_flags.LOtherTT ? 1 : 0);
            redraw_shot(r);
            return true;
        case kCmdTraceGainUp:
            r.parms.TRWIDTH *= kGainUpFactor;
            redraw_shot(r);
            return true;
        case kCmdTraceGainDown:
            r.parms.TRWIDTH /= kGainUpFactor;
            redraw_shot(r);
            return true;
        case kCmdGainGlobalMax:
        case kCmdGainTraceMax:
        case kCmdGainAgc:
            r.parms.IGAIN = id == kCmdGainGlobalMax ? 1 : id == kCmdGainTraceMax ? 2 : 3;
            redraw_shot(r);
            return true;
        case kCmdPanLeft:
        case kCmdPanRight:
            if (!loaded) return true;
            r.axes.XSTART +=
                (id == kCmdPanRight ? 1.0f : -1.0f) * static_cast<float>(r.axes.NX) * r.axes.XSTEP;
            FINDASX(r.axes);
            redraw_shot(r);
            return true;
        case kCmdPanUp:
        case kCmdPanDown:
            if (!loaded) return true;
            r.axes.YSTART +=
                (id == kCmdPanUp ? 1.0f : -1.0f) * static_cast<float>(r.axes.NY) * r.axes.YSTEP;
            FINDASY(r.axes);
            redraw_shot(r);
            return true;
        case kCmdColors: {  // Colors: the redraw follows OK and Cancel alike
            int status = 0;
            shot_colour_dialog(status);
            redraw_shot(r);
            return true;
        }
        case kCmdProperties:
            shot_properties(r, true);
            return true;
        default:
            return false;
    }
}

void shot_right_click(ShotWindowRecords& r, int x, int y) {
    TraceHit hit = trace_at(r.record, r.axes, r.parms, x, y);
    if (shot_window.has_traces(r.record) && hit.trace >= 1 && hit.trace <= r.record.NTRACE) {
        shot_window.popup_trace = hit.trace;
        WindowSelect(child_windows.IWINSHOT);
        open_popup_menu(kTracePopup, x, y);
        return;
    }
    shot_properties(r, false);
}

}  // namespace tv
