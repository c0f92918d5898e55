// The shot window's Pick menu: pickers, wavelet selection and display.

#include "shotwindow/pick_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/kit.h"
#include "library/clip.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/menu_states.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "resources/command_ids.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/pickers.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_plot.h"

// Filled by SCALEWAVE when a wavelet is cut and used again by view_wavelet without rescaling, so
// it has to stay in step with tv::pick_wavelet.
AXISREC WVAXES{};
tv::WaveletWindow tv::wavelet_window;

namespace {

constexpr const char* kTimeCaption = "Travel Time (ms)";
constexpr int kWaveletStatus[5] = {1500, 1500, 1500, 1500, 5000};

void select_shot_window() {
    if (tv::window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
}

// Shows the wavelet in the shot window until the next message, which is
// taken and dropped whatever it is: the display ends with it.
void show_wavelet_until_next_message() {
    const PICKWAVELET& w = tv::pick_wavelet;
    select_shot_window();
    PLOTXY(1.0f, 0.0f, 1, WVAXES);
    PLOTWAVE(w.samples.data(), w.DT, w.NW, WVAXES);
    int type = MSG_NONE;
    WinMessage msg;
    WMessage(type, msg);
}

// Back from the wavelet to the traces of the record.
void back_to_traces(tv::ShotWindowRecords& r) {
    select_shot_window();
    PLOTXY(1.0f, 0.0f, 1, r.axes);
    if (tv::shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
}

// The steps the four pickers share around their per-trace loops.
void run_picker(tv::ShotWindowRecords& r, int id) {
    using namespace tv;
    select_shot_window();
    // The checks that can refuse the command come before the first PLOTPICKS, so a run that passes
    // them calls it once with the old picks and once with the new ones.
    const bool loaded = shot_window.has_traces(r.record);
    if (id == tv::kCmdWaveletPick) {
        if (!loaded) {
            winmsg_sink().message(kLoadTracesFirstWavelet);
            return;
        }
        if (!pick_wavelet.selected) {
            winmsg_sink().message(kSelectWaveletFirst);
            return;
        }
    } else if (!loaded) {
        winmsg_sink().message(kLoadTracesFirst);
        // Of the four pickers only the simple one redraws the record, here and after a run.
        if (id == tv::kCmdSimplePick) redraw_shot(r);
        return;
    }

    PLOTPICKS(r.record, r.axes, r.parms);
    // Shape 2 stays while the picker works; shape 0 is set again before any message box opens.
    WCursorShape(2);
    PickOutcome outcome = PickOutcome::Done;
    // Filled by the picker despite its name: it counts the traces without a break and the picks
    // taken away, and show_no_break_note reads it at the end.
    PickTally none;
    switch (id) {
        case tv::kCmdSimplePick:
            outcome = simple_pick_record(r.record, pick_parms.simple, &none);
            break;
        case tv::kCmdHatherlyPick:
            outcome = hatherly_pick_record(r.record, pick_parms.hatherly, &none);
            break;
        case tv::kCmdBoxPick:
            outcome = box_pick_record(r.record, pick_parms.box, &none);
            break;
        // shot_pick_command passes just the four picker commands, so what remains here is the
        // wavelet pick.
        default:
            outcome = wavelet_pick_record(r.record, pick_parms.wavelet, pick_wavelet, &none);
            break;
    }
    select_shot_window();
    PLOTPICKS(r.record, r.axes, r.parms);
    WCursorShape(0);
    // The box picker has a text of its own and the others share one. NoMemory does not end the
    // command: the record is still marked as changed and the shot times are rebuilt.
    if (outcome == PickOutcome::NoMemory) {
        winmsg_sink().message(id == tv::kCmdBoxPick ? kPickBxAllocationFailure
                                                    : kWaveletPickNoMemory);
    } else if (outcome == PickOutcome::NoWavelet) {
        winmsg_sink().message(kSelectWaveletFirst);
    }
    // Every picker that ran changed picks: the window's close must ask.
    if (outcome != PickOutcome::NoWavelet && outcome != PickOutcome::NoTraces) {
        r.record.LPICKS = true;
        r.record.LPICKSAVED = false;
    }
    // The refraction window is refreshed only when the rebuild returns 0, so it is not redrawn
    // from times that could not be rebuilt.
    if (rebuild_shot_times(r.record) == 0) refresh_refraction_window(shot_window.times);
    select_shot_window();
    if (id == tv::kCmdSimplePick) redraw_shot(r);
    // Comes last because it can open a message box; by then the picks are drawn and the flags set.
    if (outcome != PickOutcome::NoWavelet && outcome != PickOutcome::NoTraces) show_no_break_note(r.record, none);
}

void select_wavelet(tv::ShotWindowRecords& r) {
    using namespace tv;
    if (!shot_window.has_traces(r.record)) return;
    winmsg_sink().message(kSelectWaveletHelp);
    // This command only arms the selection. wavelet_box_done does the cutting and puts back what
    // is changed here: the zoom flag from saved_zoom, the file state and the menu mark.
    shot_window.saved_zoom = display_flags.LZOOM;
    display_flags.LZOOM = false;
    shot_window.wavelet_armed = true;
    display_flags.LPickWin = false;
    shot_close_pick_window();
    select_shot_window();
    SETFILESTATE(false);
    WMenuSetState(tv::kCmdSelectWavelet, 2, 1);
    WMenuSetState(tv::kCmdViewWavelet, 1, 1);
}

void view_wavelet(tv::ShotWindowRecords& r) {
    using namespace tv;
    if (!pick_wavelet.selected) {
        winmsg_sink().message(kSelectWaveletFirst);
        return;
    }
    shot_close_pick_window();
    select_shot_window();
    // The display ends with the next message of any kind, so mouse moves are switched off first;
    // otherwise the slightest movement would end it at once. They come back after the traces have
    // been redrawn.
    WMessageEnable(MSG_MOUSE_MOVE, 0);
    SETFILESTATE(false);
    show_wavelet_until_next_message();
    back_to_traces(r);
    SETFILESTATE(true);
    WMessageEnable(MSG_MOUSE_MOVE, 1);
}

}  // namespace

void SCALEWAVE(const float* w, float dt, int n, AXISREC& axes) {
    if (n <= 0 || w == nullptr) {
        tv::winmsg_sink().message(tv::kNoSamplesForScaling);
        return;
    }
    // Reversed start values let the first sample set both limits. A NaN sample is passed over,
    // because each comparison with it is false.
    float lo = 1.0e30f, hi = -1.0e30f;
    for (int i = 0; i < n; ++i) {
        lo = std::min(lo, w[i]);
        hi = std::max(hi, w[i]);
    }
    axes.LXLOG = false;
    axes.LYLOG = false;
    // n samples span n - 1 intervals: 51 samples at 0.5 ms run from 0 to 25 ms.
    LINNX(0.0f, static_cast<float>(n - 1) * dt, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC);
    LINNX(lo, hi, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    axes.XCLIP2 = 8.0f;
    axes.YCLIP2 = 6.0f;
    // XLEN and YLEN are lengths per division: with NX = 5, XLEN is 1.6, and PLOTWAVE multiplies
    // them back to a frame of 8 by 6. The lower limit of 1 prevents a division by zero.
    axes.XLEN = 8.0f / static_cast<float>(std::max(axes.NX, 1));
    axes.YLEN = 6.0f / static_cast<float>(std::max(axes.NY, 1));
    axes.XCLIP1 = 0.0f;
    axes.XORIG = 1.25f;
    axes.YORIG = 1.25f;
    axes.LBOTTOM = true;
    axes.LLEFT = true;
    axes.LRIGHT = true;
    FINDASX(axes);
    FINDASY(axes);
}

void PLOTWAVE(const float* w, float dt, int n, AXISREC& axes) {
    const float text_height = 0.15f;
    axes.TICKMAX = 0.08f;
    axes.LTICKMAX = true;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const float width = static_cast<float>(axes.NX) * axes.XLEN;
    const float height = static_cast<float>(axes.NY) * axes.YLEN;
    {
        float x1 = 0.0f, y1 = 0.0f, x2 = width, y2 = height, fill = 0.0f;
        GNFILL(x1, y1, x2, y2, fill, 15, axes);
    }
    SET_COL(display_flags.KGRID);
    GNGRID(axes);
    PCLIP(0.0f, width, 0.0f, height);
    if (axes.LBOTTOM) {
        const std::string caption = kTimeCaption;
        CENTSY(0.5f * width, axes.EXTYMIN - 1.5f * text_height, text_height, caption, 0.0f,
               static_cast<int>(caption.size()));
    }
    FINDASX(axes);
    FINDASY(axes);
    // Without samples the frame, grid and caption are still drawn and just the curve is left out.
    if (n < 1 || w == nullptr) return;
    SET_COL(display_flags.KTRAC);
    // The pen is placed on the first sample at time 0, so the loop starts with the second one and
    // draws n - 1 segments.
    GN_MOVE(0.0f, w[0], axes);
    float t = 0.0f;
    for (int i = 1; i < n; ++i) {
        t += dt;
        GN_DRAW(t, w[i], axes);
    }
}

// Clears and reuses the wavelet window when it is still open, otherwise opens one at the stored
// geometry, at least 200 by 200. A window number of 0 in the record stands for no window.
void WINDOWWV() {
    tv::WaveletWindow& ww = tv::wavelet_window;
    if (ww.number > 0 && tv::window_open(ww.number)) {
        WindowSelect(ww.number);
        WindowClear();
        return;
    }
    const WINDOWGEOM& g = ww.geometry;
    // Still negative after the call when no window was opened, which is how the failure is
    // recognised.
    int number = -1;
    WindowOpenChild(number, WIN_FLAGS_CHILD, g.X, g.Y, std::max(g.W, 200), std::max(g.H, 200),
                    tv::kWaveletWindowTitle, tv::kWaveletMenu);
    if (number < 0) {
        ww.number = 0;
        return;
    }
    ww.number = number;
    WindowStatusBarParts(5, kWaveletStatus);
    // A stored state other than 1 or 2 is replaced by 1, so a geometry that was never filled in
    // still opens normally.
    const int state = g.State == 1 || g.State == 2 ? g.State : 1;
    WindowSetPlacement(std::max(g.W, 200), std::max(g.H, 200), g.X, g.Y, state);
    SETZOOMSTATE(display_flags.LZOOM);
}

void CLOSEWAVEWIND() {
    tv::WaveletWindow& ww = tv::wavelet_window;
    if (ww.number <= 0 || !tv::window_open(ww.number)) {
        ww.number = 0;
        return;
    }
    // The window is selected and its geometry stored before it is closed, since
    // store_window_geometry is given no window number and the position is gone afterwards.
    // WINDOWWV opens the next window from this geometry.
    WindowSelect(ww.number);
    tv::store_window_geometry(ww.geometry);
    WindowCloseChild(ww.number);
    ww.number = 0;
}

namespace tv {

namespace {

// The unit texts bring their own leading blank: 1 gives "1 trace" and 3 gives "3 traces".
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

// Reports a finished run in the status bar and, when the record ends before its shot, also in a
// message box. The tally must come from that same run, because the wording follows from comparing
// its counts.
void show_no_break_note(const SHOTREC& sr, const PickTally& tally) {
    const bool ends = record_ends_before_shot(sr);
    std::string note;
    if (tally.no_break <= 0) {
        note = kBreakOnEveryTrace;
    } else {
        // With no_break 5 and taken_away 2 the lead is followed by "5 traces: 2 picks" and its
        // ending, and kOthersKept is added because 2 < 5. With 5 taken away it is left out.
        note = kNoBreakNoteLead + counted(tally.no_break, " trace", " traces");
        if (ends)
            note += std::string(": ") + kRecordEndsBeforeShot;
        else if (tally.taken_away <= 0)
            note += kNoBreakKept;
        else
            note += ": " + counted(tally.taken_away, " pick", " picks") + kBeforeShotTakenAway +
                    (tally.taken_away < tally.no_break ? kOthersKept : "");
    }
    select_shot_window();
    // A note beside the readouts: it gives way to them where the bar is
    // short of room.
    WindowOutStatusBarNote(kPickNotePart, note);
    if (!ends) return;
    // The program's own numbers are written with a point under every locale.
    std::string last = IFmtWriteF(last_sample_time(sr), 16, 2);
    // The number is written into a field of 16 characters; its leading blanks would otherwise show
    // up inside the sentence.
    last.erase(0, last.find_first_not_of(' '));
    std::string text = std::string(kNothingToPickLead) + kRecordEndsBeforeShot +
                       " (its last sample lies at " + last + " ms).";
    if (tally.taken_away > 0)
        text += "\r\n\r\n" + counted(tally.taken_away, " pick", " picks") + kPicksTakenAway;
    winmsg_sink().message(text);
    select_shot_window();
}

void tell_picks_before_shot(const SHOTREC& sr) {
    const std::string text = picks_before_shot_text(picks_before_shot(sr));
    if (!text.empty()) winmsg_sink().message(text);
}

// Returns true for each command it knows, even one refused with a message, and false for an id
// that belongs to another handler.
bool shot_pick_command(ShotWindowRecords r, int id) {
    switch (id) {
        case kCmdSimplePick:
        case kCmdHatherlyPick:
        case kCmdBoxPick:
        case kCmdWaveletPick:
            run_picker(r, id);
            return true;
        case kCmdSelectWavelet:
            select_wavelet(r);
            return true;
        case kCmdViewWavelet:
            view_wavelet(r);
            return true;
        default: return false;
    }
}

bool shot_pick_parameter_command(ShotWindowRecords r, int id) {
    if (id == kCmdGuidedPickParameters) {
        select_shot_window();
        // The dialog gets the record length as NSAMP times DT, so 1000 samples at 0.5 give 500, or
        // 0 when no traces are loaded.
        const float length = shot_window.has_traces(r.record)
                                 ? static_cast<float>(r.record.NSAMP) * r.record.DT
                                 : 0.0f;
        int status = -1;
        shot_guided_pick_dialog(length, status);
        return true;
    }
    if (id != kCmdPickParameters) return false;
    select_shot_window();
    int method = 0, status = -1;
    shot_pick_parameters_dialog(pick_parms, method, status);
    // Any status but 0 ends the command without picking. The traces are checked before the method,
    // so the message about missing traces also appears when method is 0, which asks for no
    // picking.
    if (status != 0) return true;
    if (!shot_window.has_traces(r.record)) {
        winmsg_sink().message(kCannotPickWithoutTraces);
        return true;
    }
    if (method == 0) return true;
    if (method == 4 && !pick_wavelet.selected) {
        winmsg_sink().message(kSelectWaveletFirst);
        return true;
    }
    select_shot_window();
    PLOTPICKS(r.record, r.axes, r.parms);
    WCursorShape(2);
    PickTally none;
    const PickOutcome outcome = repick_record(r.record, pick_parms, method, pick_wavelet, &none);
    select_shot_window();
    PLOTPICKS(r.record, r.axes, r.parms);
    WCursorShape(0);
    if (outcome == PickOutcome::NoMemory) {
        winmsg_sink().message(method == 3 ? kPickBxAllocationFailure : kWaveletPickNoMemory);
    }
    // NoMemory is treated like Done: the record is marked as having unsaved picks, so a partial
    // run is not taken for an unchanged record.
    if (outcome == PickOutcome::Done || outcome == PickOutcome::NoMemory) {
        r.record.LPICKS = true;
        r.record.LPICKSAVED = false;
        show_no_break_note(r.record, none);
    }
    return true;
}

void wavelet_box_done(ShotWindowRecords& r, int x1, int y1, int x2, int y2) {
    // Ends what select_wavelet armed. Flags, file state and menu mark are put back before the cut
    // is tried, so a failed cut leaves the window in its usual state too.
    shot_window.wavelet_armed = false;
    display_flags.LZOOM = shot_window.saved_zoom;
    select_shot_window();
    SETFILESTATE(true);
    SETZOOMSTATE(display_flags.LZOOM);
    WMenuSetState(kCmdSelectWavelet, 2, 0);

    const WaveletCut cut =
        select_picking_wavelet(r.record, r.axes, r.parms, x1, y1, x2, y2, pick_wavelet);
    // A box that meets no trace ends silently, and the other failures show a message. Only Done
    // goes on, so the axes in WVAXES change only for a wavelet that was really cut.
    switch (cut) {
        case WaveletCut::NoTrace: return;
        case WaveletCut::NoSamples: winmsg_sink().message(kNoSamplesForScaling); return;
        case WaveletCut::Unusable: winmsg_sink().message(kWaveletUnusable); return;
        case WaveletCut::Done: break;
    }
    // Must come before the display, which draws through WVAXES.
    SCALEWAVE(pick_wavelet.samples.data(), pick_wavelet.DT, pick_wavelet.NW, WVAXES);
    select_shot_window();
    WMenuSetState(kCmdWaveletPick, 1, 1);
    WMenuSetState(kCmdViewWavelet, 1, 1);
    WMessageEnable(MSG_MOUSE_MOVE, 0);
    show_wavelet_until_next_message();
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    SETFILESTATE(true);
    back_to_traces(r);
}

// Resets the records only: a wavelet window still on the screen is not closed, and its number and
// geometry are forgotten.
void reset_pick_commands() {
    WVAXES = AXISREC{};
    wavelet_window = WaveletWindow{};
}

}  // namespace tv
