/*
 * Keys and menu commands meet here in one set of helpers that pick a first break, move the picking
 * cursor, or change the gain and size of the magnified window. The cursor is a bundle of pointers
 * obtained through a service, so writing through it changes the owner's values directly. The
 * cursor actions fetch it afresh, pass it through ready(), change it and then redraw. Saving,
 * zooming and switching the pick window work on the shared state and the optional drawing
 * services, each tested before it is called.
 */
#include "grm/grm_keys.h"

#include <cmath>

#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace {

using tv::GrmRecords;
using tv::GrmState;

bool is_window(int window, int number) { return tv::window_open(number) && window == number; }

bool from_shot_windows(int w) {
    return is_window(w, child_windows.IWINSHOT) || is_window(w, child_windows.IWINPICK);
}

int nint(double v) { return static_cast<int>(std::lround(v)); }

// The cursor is usable: the record has traces and samples, and every cell
// of the cursor is there.
bool ready(const tv::GrmPickCursor& c, const SHOTREC& sr) {
    // The pointers come first because callers follow them once this returns true. The IBPICK size
    // test lets them index a pick by any trace from 1 to NTRACE; the trace number itself is not
    // tested here.
    return c.trace && c.sample && c.position && c.time && c.readpointer && c.half && c.gain && sr.LARRAYS &&
           sr.NTRACE >= 1 && sr.NSAMP >= 1 && static_cast<int>(sr.IBPICK.size()) >= sr.NTRACE &&
           tv::window_open(child_windows.IWINSHOT);
}

// Without the service an empty cursor is returned, so the result must go through ready() before a
// pointer in it is followed.
tv::GrmPickCursor cursor() {
    const tv::GrmServices& sv = tv::grm_services();
    return sv.pick_cursor ? sv.pick_cursor() : tv::GrmPickCursor{};
}

// The magnified window drawn again around the cursor, its frame included.
void redraw_pick(GrmRecords& r, const tv::GrmPickCursor& c) {
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.forget_pick_frame) sv.forget_pick_frame();
    if (sv.WINDOWPICK)
        sv.WINDOWPICK(tv::grm_state().GRMSHOTREC, *r.trparms, *r.traxes, *c.trace, *c.sample, *c.position, *c.time);
}

void gain(GrmRecords& r, float factor) {
    const tv::GrmPickCursor c = cursor();
    if (!ready(c, tv::grm_state().GRMSHOTREC)) return;
    *c.gain *= factor;
    redraw_pick(r, c);
}

void contract(GrmRecords& r) {
    const tv::GrmPickCursor c = cursor();
    // The step is a fifth in whole numbers: 100 becomes 80, and 24 becomes 20. As 23 and below are
    // refused, contracting never takes the half-window under 20.
    if (!ready(c, tv::grm_state().GRMSHOTREC) || *c.half <= 23) return;
    *c.half -= *c.half / 5;
    redraw_pick(r, c);
}

void enlarge(GrmRecords& r) {
    const tv::GrmPickCursor c = cursor();
    const SHOTREC& sr = tv::grm_state().GRMSHOTREC;
    // The limit is tested before the step, so the result may pass a third of the record: with 1000
    // samples, 332 is still accepted and becomes 398. Enlarging does not exactly undo contracting:
    // 100 goes to 80, then to 96.
    if (!ready(c, sr) || sr.NSAMP / 3 <= *c.half) return;
    *c.half += *c.half / 5;
    redraw_pick(r, c);
}

void space_pick(GrmRecords& r) {
    const tv::GrmPickCursor c = cursor();
    SHOTREC& sr = tv::grm_state().GRMSHOTREC;
    if (!ready(c, sr) || *c.trace < 1 || *c.trace > sr.NTRACE) return;
    const tv::GrmServices& sv = tv::grm_services();
    WindowSelect(child_windows.IWINSHOT);
    // Drawn in exclusive-or: the first call removes the picks on screen.
    if (sv.PLOTPICKS) sv.PLOTPICKS(sr, *r.traxes, *r.trparms);
    // The pick must change between the two PLOTPICKS calls, or the old marks would not be the ones
    // erased. Traces count from 1, the array from 0.
    sr.IBPICK[static_cast<std::size_t>(*c.trace - 1)] = *c.sample;
    if (sv.PLOTPICKS) sv.PLOTPICKS(sr, *r.traxes, *r.trparms);
    sr.LPICKS = true;
    sr.LPICKSAVED = false;
    redraw_pick(r, c);
}

// One trace on: the position follows, and the cursor jumps to the new
// trace's pick when that lies within half a window. A trace without a pick
// has nothing to jump to.
void trace_step(const tv::GrmPickCursor& c, const SHOTREC& sr, const TRPARMS& tp, int d) {
    *c.trace += d;
    // Taken after the step, so position and pick both belong to the new trace. The end checks in
    // trace_move keep the index inside IBPICK.
    const auto t = static_cast<std::size_t>(*c.trace - 1);
    if (tp.LGEOPOS && t < sr.GEOLOC.size())
        *c.position = sr.GEOLOC[t];
    else
        *c.position += static_cast<float>(d);
    const int p = sr.IBPICK[t];
    // Both bounds are strict: with a pick at 500 and a half-window of 50, samples 451 to 549 jump
    // and 450 or 550 stay. The time is then recomputed from the pick to keep it in step with the
    // sample.
    if (p > 0 && p - *c.half < *c.sample && *c.sample < p + *c.half) {
        *c.sample = p;
        *c.time = static_cast<float>(p) * sr.DT + sr.DELAY;
    }
}

// Earlier (-1) or later (+1) by `by` samples when the record has them: one
// sample up to either end, half a window only while half a window remains.
bool sample_step(const tv::GrmPickCursor& c, const SHOTREC& sr, int d, int by) {
    // For 1000 samples and a step of 50, last is 950: 949 moves on to 999, while 950 is refused.
    // Backwards, 51 moves to 1 and 50 is refused.
    const int last = by == 1 ? sr.NSAMP : sr.NSAMP - by;
    if (d < 0 ? *c.sample <= by : *c.sample >= last) return false;
    *c.sample += d * by;
    *c.time += static_cast<float>(d * by) * sr.DT;
    return true;
}

bool trace_move(const tv::GrmPickCursor& c, const SHOTREC& sr, const TRPARMS& tp, int d) {
    if (d < 0 ? *c.trace <= 1 : *c.trace >= sr.NTRACE) return false;
    trace_step(c, sr, tp, d);
    return true;
}

void move(GrmRecords& r, int key, int window) {
    if (!from_shot_windows(window)) return;
    if (key == KEY_PAGE_UP && !is_window(window, child_windows.IWINPICK)) return;
    const tv::GrmPickCursor c = cursor();
    GrmState& s = tv::grm_state();
    const SHOTREC& sr = s.GRMSHOTREC;
    if (!ready(c, sr)) return;
    const TRPARMS& tp = *r.trparms;
    WindowSelect(child_windows.IWINSHOT);
    *c.readpointer = false;
    // With LVERTICAL set, time is plotted along y, so up and down step samples and left and right
    // step traces; otherwise the pairs swap. The plot position below swaps its axes the same way.
    const bool vertical = tp.LVERTICAL;
    bool moved = false;
    switch (key) {
        case KEY_UP: moved = vertical ? sample_step(c, sr, -1, 1) : trace_move(c, sr, tp, -1); break;
        case KEY_DOWN: moved = vertical ? sample_step(c, sr, 1, 1) : trace_move(c, sr, tp, 1); break;
        case KEY_RIGHT: moved = vertical ? trace_move(c, sr, tp, 1) : sample_step(c, sr, 1, 1); break;
        case KEY_LEFT: moved = vertical ? trace_move(c, sr, tp, -1) : sample_step(c, sr, -1, 1); break;
        case KEY_PAGE_UP: moved = sample_step(c, sr, -1, *c.half); break;
        case KEY_PAGE_DOWN: moved = sample_step(c, sr, 1, *c.half); break;
        default: break;
    }
    // A refused step leaves the pointer and the drawing untouched.
    if (!moved) return;
    const AXISREC& a = *r.traxes;
    const float u = vertical ? PLOFX(*c.position, a) : PLOFX(*c.time, a);
    const float v = vertical ? PLOFY(*c.time, a) : PLOFY(*c.position, a);
    // Page units become window units, with y counted from the top: a page position of 5 across and
    // 2 up gives 5000 and 7500. Storing them keeps the state in line with the moved pointer.
    s.MOUSEX = nint((static_cast<double>(a.XORIG) + u) * 1000.0);
    s.MOUSEY = 10000 - nint((static_cast<double>(a.YORIG) + v) * 1250.0);
    WCursorPut(s.MOUSEX, s.MOUSEY);
    redraw_pick(r, c);
}

void save_traces(GrmRecords& r) {
    GrmState& s = tv::grm_state();
    // ISHOTCUR counts from 1 and is 0 when no shot is shown; it is held against both the array and
    // NSHOTS before it is used as an index.
    if (s.ISHOTCUR < 1 || s.ISHOTCUR > static_cast<int>(s.PORTIONPF.SHOTS.size()) ||
        s.ISHOTCUR > s.PORTIONPF.NSHOTS) {
        WINMSG(tv::kNoShotMessage);
        return;
    }
    if (!s.GRMSHOTREC.LARRAYS) return;
    const SHOTTIMES& shot = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTCUR - 1)];
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.SAVETRACES) sv.SAVETRACES(shot, shot.SRFILE, s.GRMSHOTREC, *r.traxes, *r.trparms);
}

void zoom_to_breaks(GrmRecords& r) {
    const int w = child_windows.IWINMSG;
    GrmState& s = tv::grm_state();
    if (tv::window_open(w) || w == 0) WindowSelect(w);
    if (!is_window(w, child_windows.IWINSHOT) || !s.GRMSHOTREC.LARRAYS) return;
    const tv::GrmServices& sv = tv::grm_services();
    // Scaling comes first because both drawing calls below take the same axis record.
    if (sv.SCALETRACES) sv.SCALETRACES(s.GRMSHOTREC, *r.traxes, *r.trparms, true);
    PLOTXY(1.0f, 0.0f, 1, *r.traxes);
    if (sv.PLOTTRACES) sv.PLOTTRACES(s.GRMSHOTREC, *r.traxes, *r.trparms);
}

void pick_window(GrmRecords& r) {
    const int w = child_windows.IWINMSG;
    if (tv::window_open(w) || w == 0) WindowSelect(w);
    display_flags.LPickWin = !display_flags.LPickWin;
    const tv::GrmServices& sv = tv::grm_services();
    if (display_flags.LPickWin) {
        // Opened on the trace and sample of the picking cursor.
        const tv::GrmPickCursor c = cursor();
        if (ready(c, tv::grm_state().GRMSHOTREC) && sv.WINDOWPICK)
            sv.WINDOWPICK(tv::grm_state().GRMSHOTREC, *r.trparms, *r.traxes, *c.trace, *c.sample, *c.position,
                          *c.time);
    } else if (sv.CLOSEPICKWIND) {
        sv.CLOSEPICKWIND();
    }
    if (tv::window_open(child_windows.IWINSHOT)) {
        // Menu states belong to a window, so the shot window is selected before its item is set to
        // follow the flag.
        WindowSelect(child_windows.IWINSHOT);
        WMenuSetState(tv::kCmdPickWindow, 2, display_flags.LPickWin ? 1 : 0);
    }
}

}  // namespace

namespace tv {

void grm_shot_record_key(GrmRecords& r, const WinMessage& msg) {
    GrmState& s = grm_state();
    s.MOUSEX = msg.x;
    s.MOUSEY = msg.y;
    int key = msg.value1;
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    // The range test relies on the cursor keys having consecutive codes. move() does its own
    // window check, hence the return ahead of the one below.
    if (key >= KEY_UP && key <= KEY_PAGE_DOWN) {
        move(r, key, msg.win);
        return;
    }
    if (!from_shot_windows(msg.win)) return;
    switch (key) {
        case '+':
        case KEY_PAD_PLUS: gain(r, 2.0f); break;
        case '-':
        case KEY_PAD_MINUS: gain(r, 0.5f); break;
        case 'C': contract(r); break;
        case ' ': space_pick(r); break;
        default: break;
    }
}

// True means the id was recognised, not that anything changed: a helper may still have turned the
// request down.
bool grm_shot_record_command(int id, GrmRecords& r) {
    switch (id) {
        case kCmdSaveTraces:
            save_traces(r);
            return true;
        case kCmdZoomToBreaks:
            zoom_to_breaks(r);
            return true;
        case kCmdPickWindow:
            pick_window(r);
            return true;
        case kCmdEnlargePickWindow:
            enlarge(r);
            return true;
        case kCmdContractPickWindow:
            contract(r);
            return true;
        case kCmdPickWindowGainUp:
            gain(r, 2.0f);
            return true;
        case kCmdPickWindowGainDown:
            gain(r, 0.5f);
            return true;
        default: return false;
    }
}

}  // namespace tv
