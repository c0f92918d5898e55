// Opening the shot-record window, reading a shot into it, its menus, its
// closing and its expose and resize.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "formats/format_detect.h"
#include "formats/import.h"
#include "formats/spread_transfer.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/menu_states.h"
#include "library/message_box.h"
#include "library/shot_file_paths.h"
#include "library/plotter.h"
#include "library/strings.h"
#include "model/shot_positions.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/shot_headers.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/shot_window_settings.h"
#include "shotwindow/trace_parameters.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_scaling.h"
#include "storage/project_file.h"
#include "storage/trace_file.h"

namespace tv {

namespace {

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

void close_refraction_window() {
    if (!window_open(child_windows.IWINREF)) return;
    WindowSelect(child_windows.IWINREF);
    store_window_geometry(GEOM_REFWINDOW);
    WindowCloseChild(child_windows.IWINREF);
    child_windows.IWINREF = -1;
}

// A shot window opening at its start width (40 % of the screen: 410 pixels
// of a 1024-pixel screen) cuts its readouts to "Time (ms):…" and "First
// Bre…": it opens as wide as its status bar needs for them, at most as wide
// as the screen right of its left edge. A width the user chose is kept.
void widen_to_readouts(WINDOWGEOM& g) {
    if (g.State != WIN_STATE_NORMAL || g.W != default_geometry(Remembered::ShotWindow).W) return;
    const int need = WindowStatusBarWidth(widest_shot_readouts());
    const int room = WInfoScreen(SCREEN_INFO_WIDTH) - std::max(g.X, 0);
    const int width = std::min(need, room);
    if (width <= g.W) return;
    g.W = width;
    WindowSetPlacement(g.W, g.H, g.X, g.Y, g.State);
}

bool shape_changed(const SHOTREC& record) {
    const ShotWindowState& w = shot_window;
    if (w.kept_ns != record.NSAMP || w.kept_ntr != record.NTRACE) return true;
    const float a = w.kept_dt, b = record.DT;
    const float sum = std::fabs(a + b);
    if (sum == 0.0f) return a != b;
    return 2.0f * std::fabs(a - b) / sum > 0.5f;
}

// The shot's file where it is now; a file found elsewhere than its name
// says is named where it was found. Empty after the message when it is
// nowhere.
std::string locate_shot_file(SHOTTIMES& st) {
    const std::string stored = trimmed(st.SRFILE);
    const std::string folder = last_project_folder();
    const std::string found = find_shot_file(stored, folder);
    if (found.empty()) {
        WINMSG(missing_shot_file_text(stored, folder));
        return found;
    }
    const std::string kept = shot_name_found(stored, found, folder);
    if (kept != stored && kept.size() <= kSrFileChars) st.SRFILE = kept;
    return found;
}

// Reads the shot's file into a fresh record, so that a failed or partial
// read leaves the shown record as it was (the fresh one is then freed). The
// read's status.
int read_shot_file(const SHOTTIMES& st, const std::string& found, SHOTREC& fresh, AXISREC& axes,
                   TRPARMS& parms) {
    int file_record = st.IRECORD;
    int read_status = 0;
    WCursorShape(1);
    if (st.IFILEKIND == TraceFileKind::sdv) {
        // The program's own binary trace file also brings back the axes and
        // the display parameters it was saved with.
        AXISREC stored_axes = axes;
        TRPARMS stored_parms = parms;
        std::string name = found;
        BIOSNDRV(fresh, stored_axes, stored_parms, "RELOAD", name, read_status);
        if (read_status == 0) {
            axes = stored_axes;
            parms = stored_parms;
        }
    } else {
        IMPORT(fresh, found, file_record, read_status, false, file_record > 0, st.IMPCHOICE == 6);
    }
    WCursorShape(0);
    if (read_status != 0) {
        int ignored = 0;
        DEALLOCSR(fresh, ignored);
    }
    return read_status;
}

// Opens the shot window at its remembered place with its status bar, as
// wide as its readouts need, and the first time in the run the key help
// beside it. False when the window could not be opened.
bool open_new_shot_window(bool reduced) {
    ShotWindowState& w = shot_window;
    WINDOWGEOM& g = GEOM_SHOTWINDOW;
    int number = -1;
    WindowOpenChild(number, WIN_FLAGS_CHILD, g.X, g.Y, g.W, g.H, kShotWindowStartTitle,
                    reduced ? kShotMenuReduced : kShotMenu);
    if (number <= 0) return false;
    child_windows.IWINSHOT = number;
    if (g.State != 1 && g.State != 2) g.State = 1;
    WindowSetPlacement(g.W, g.H, g.X, g.Y, g.State);
    WindowStatusBarParts(5, kShotOpenStatus);
    widen_to_readouts(g);
    WindowSelect(0);
    WindowRaise();
    if (!w.key_help_seen) {
        WindowSelect(child_windows.IWINSHOT);
        w.key_help_seen = true;
        if (load_panel(kShotKeyHelp, kShotKeyHelpInstance)) {
            WDialogShow(-1, -1, 0, DIALOG_MODELESS);
            w.key_help_shown = true;
        }
    }
    return true;
}

// A new picture of the record in the shot window, Pan Left and Right greyed.
void draw_new_record(const SHOTREC& record, AXISREC& axes, TRPARMS& parms, bool reduced) {
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(1.0f, 0.0f, 1, axes);
    if (!reduced) SETPANSTATE(false);
    REFRESHTRACES(record, axes, parms, 0);
}

// Next and Previous Shot where there is such a shot, Last Zoom where a view
// was stored.
void set_shot_menu_states(int shot, int shots) {
    WMenuSetState(kCmdNextShot, 1, shot < shots ? 1 : 0);
    WMenuSetState(kCmdPreviousShot, 1, shot >= 2 ? 1 : 0);
    WMenuSetState(kCmdLastZoom, 1, shot_window.last_view_stored ? 1 : 0);
}

}  // namespace

ShotWindowState shot_window;
TraceOutputOptions trace_output_options;

void show_shot_window_title(const SHOTREC& record) {
    WindowTitle(std::string(kShotWindowTitlePrefix) + trimmed(record.SRNAME) + "]");
}

void reset_shot_window() {
    int status = 0;
    DEALLOCSH(shot_window.times, status);
    shot_window = ShotWindowState{};
    trace_output_options = TraceOutputOptions{};
}

PickWindowCalls& pick_window_calls() {
    static PickWindowCalls calls;
    return calls;
}

void shot_trace_odometer(int x, int y, SHOTREC& record, AXISREC& axes, TRPARMS& parms,
                         float& distance) {
    ShotWindowState& w = shot_window;
    distance = 1.0e30f;
    if (!pick_window_calls().trace_odometer) {
        w.readout_converts = true;
        return;
    }
    pick_window_calls().trace_odometer(x, y, w.cursor.position, w.cursor.time, record, axes, parms,
                                       w.cursor.trace, w.cursor.sample, distance,
                                       w.readout_converts);
}

void shot_window_pick(SHOTREC& record, TRPARMS& parms, AXISREC& axes) {
    const ShotWindowState& w = shot_window;
    if (!w.has_traces(record)) return;
    if (pick_window_calls().window_pick)
        pick_window_calls().window_pick(record, parms, axes, w.cursor.trace, w.cursor.sample,
                                        w.cursor.position, w.cursor.time);
}

void shot_window_follow_cursor(SHOTREC& record, TRPARMS& parms, AXISREC& axes) {
    if (display_flags.LPickWin) {
        shot_window_pick(record, parms, axes);
        return;
    }
    if (!shot_window.has_traces(record)) return;
    ShotCursor& c = shot_window.cursor;
    if (c.trace < 1 || c.trace > record.NTRACE) c.trace = 1;
    if (c.sample < 1 || c.sample > record.NSAMP) c.sample = 1;
}

void shot_close_pick_window() {
    if (pick_window_calls().close_pick_window) {
        pick_window_calls().close_pick_window();
    } else if (window_open(child_windows.IWINPICK)) {
        WindowCloseChild(child_windows.IWINPICK);
    }
    child_windows.IWINPICK = -1;
}

bool shot_pick_window_command(ShotWindowRecords r, int id) {
    return pick_window_calls().pick_window_command && pick_window_calls().pick_window_command(r, id);
}

bool shot_edit_command(ShotWindowRecords r, int id) {
    return pick_window_calls().edit_command && pick_window_calls().edit_command(r, id);
}

void refresh_refraction_window(SHOTTIMES& times) {
    if (!window_open(child_windows.IWINREF)) return;
    if (pick_window_calls().refresh_refraction) pick_window_calls().refresh_refraction(times);
}


int rebuild_shot_times(const SHOTREC& record) {
    ShotWindowState& w = shot_window;
    int status = 0;
    DEALLOCSH(w.times, status);
    const int n = std::max(record.LARRAYS ? record.NTRACE : 0, 1);
    ALLOCSH(w.times, n, status);
    if (status != 0) return -1;
    if (!record.LARRAYS) return 0;
    return SRTOTT(record, w.times);
}

bool send_would_empty_shot(const ShotWindowRecords& r) {
    if (r.shot < 1 || r.shot > r.picks.NSHOTS || !shot_window.has_traces(r.record)) return false;
    const SHOTTIMES& shot = r.picks.SHOTS[static_cast<std::size_t>(r.shot - 1)];
    return shot.NGEO > 0 && geophones_after_send(r.record, shot_window.shown, shot) == 0;
}

int send_shot_picks(ShotWindowRecords& r, bool asked) {
    if (r.shot < 1 || r.shot > r.picks.NSHOTS) return -1;
    SHOTTIMES& shot = r.picks.SHOTS[static_cast<std::size_t>(r.shot - 1)];
    if (!shot_window.has_traces(r.record)) return 0;
    // A shot keeps its geophones unless the user says otherwise: a record
    // without picks would take every position, time, layer and mask away.
    if (!asked && send_would_empty_shot(r)) {
        bool send = false;
        WINQUE(std::string(kEmptyShotLead) + std::to_string(r.shot) + std::string(kEmptyShotTail), send);
        if (!send) return 1;
    }
    switch (send_record_changes(r.record, shot_window.shown, shot)) {
    case RecordSend::failed:
        WINMSG(kSrttAllocFailed);
        return -1;
    case RecordSend::sent:
        shot.LPICKED = true;
        r.picks.LSAVED = false;
        shot_mark_project_changed();
        // Next and Previous Shot do not redraw the main window: the
        // receivers it shows are counted here.
        count_geophone_positions(r.picks);
        break;
    case RecordSend::nothing:
        break;
    }
    // What the record holds is in the spread now: nothing of it is lost when
    // the window is closed without sending.
    r.record.LPICKSAVED = true;
    return 0;
}

int show_shot(ShotWindowRecords& r, int target, bool rescale) {
    int shot = target;
    int status = 0;
    WINDOWSR(r.picks, r.record, r.model, shot, r.axes, r.parms, rescale, false, status);
    if (status == 0) r.shot = shot;
    return status;
}

void redraw_shot(ShotWindowRecords& r) {
    if (!window_open(child_windows.IWINSHOT)) return;
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(1.0f, 0.0f, 1, r.axes);
    if (shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
}

void open_shot_window(ShotWindowRecords r) {
    if (r.picks.NSHOTS < 1) return;
    // Picks of a record shown now go to its own shot before another is read.
    if (window_open(child_windows.IWINSHOT) && shot_window.has_traces(r.record)) {
        if (send_shot_picks(r) < 0) return;
    }
    if (trimmed(r.picks.SHOTS[0].SRFILE).empty()) {
        WINMSG(kNoTraceFile);
        return;
    }
    if (show_shot(r, 1, true) == 0) {
        if (rebuild_shot_times(r.record) != 0) WINMSG(kSrttAllocFailed);
    }
}

void shot_window_point_click(ShotWindowRecords r, int hit, int geophone) {
    if (!window_open(child_windows.IWINSHOT)) return;
    if (hit < 1 || hit > r.picks.NSHOTS) return;
    if (send_shot_picks(r) < 0) return;
    if (show_shot(r, hit, false) == 0) {
        // The cursor goes to the trace the geophone came from.
        const SHOTTIMES& shot = r.picks.SHOTS[static_cast<std::size_t>(hit - 1)];
        int trace = 1;
        if (geophone >= 1 && static_cast<std::size_t>(geophone) <= shot.MapLoc.size() &&
            !shot.MapLoc.empty() && shot.MapLoc[0] >= 1) {
            int mapped = shot.MapLoc[static_cast<std::size_t>(geophone - 1)];
            if (mapped >= 1 && mapped <= r.record.NTRACE) trace = mapped;
        }
        shot_window.cursor.trace = trace;
    }
    if (rebuild_shot_times(r.record) != 0) WINMSG(kSrttAllocFailed);
    WindowSelect(0);
}

void shot_window_redraw(ShotWindowRecords r, bool /*resized*/) {
    if (!window_open(child_windows.IWINSHOT)) return;
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(1.0f, 0.0f, 1, r.axes);
    if (shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
    // The new picture took the marker of the magnified region with it, and a
    // resize left the pick window inside blank: both are drawn again.
    if (window_open(child_windows.IWINPICK)) shot_window_pick(r.record, r.parms, r.axes);
    WindowStatusBarParts(5, kShotStatus);
    WindowSelect(0);
}

}  // namespace tv

void WINDOWSR(PICKFILE& picks, SHOTREC& record, LAYERMODEL& model, int& shot, AXISREC& axes,
              TRPARMS& parms, bool rescale, bool reduced, int& status) {
    using namespace tv;
    status = -1;
    if (shot < 1 || shot > picks.NSHOTS) return;
    SHOTTIMES& st = picks.SHOTS[static_cast<std::size_t>(shot - 1)];

    const std::string found = locate_shot_file(st);
    if (found.empty()) return;
    SHOTREC fresh;
    // Taken before the read: a change while it reads is a change since.
    const FileStamp stamp = IOsFileStamp(found);
    if (read_shot_file(st, found, fresh, axes, parms) != 0) return;
    limit_trace_parameters(parms);
    {
        int ignored = 0;
        DEALLOCSR(record, ignored);
    }
    record = std::move(fresh);
    // A record just read holds nothing the spread lacks.
    record.LPICKSAVED = true;

    ShotWindowState& w = shot_window;
    bool shape_differs = true;
    if (!window_open(child_windows.IWINSHOT)) {
        if (!open_new_shot_window(reduced)) return;
    } else {
        close_refraction_window();
        WindowSelect(child_windows.IWINSHOT);
        shape_differs = shape_changed(record);
    }
    w.kept_ns = record.NSAMP;
    w.kept_ntr = record.NTRACE;
    w.kept_dt = record.DT;
    WindowSelect(child_windows.IWINSHOT);
    WindowTitle(std::string(kShotWindowStartTitle) + found);

    w.reduced = reduced;
    SETMENUSR(child_windows.IWINSHOT, reduced, parms);
    show_shot_window_title(record);
    w.traces_loaded = true;

    // The spread's shot values, picks and geometry over the record's,
    // remembered as shown.
    lay_spread_over_record(picks, shot, model, record, {.window = true, .recorded_unmapped = false}, &w.shown);
    w.read_file = found;
    w.read_stamp = stamp;

    // The axes are kept from shot to shot unless asked for or the record's
    // shape (sample and trace counts, sample interval) changed.
    if (rescale || shape_differs) SCALETRACES(record, axes, parms, false, winmsg_sink());

    draw_new_record(record, axes, parms, reduced);
    if (!reduced) set_shot_menu_states(shot, picks.NSHOTS);
    status = 0;
}

void SETMENUSR(int window, bool reduced, const TRPARMS& parms) {
    WindowSelect(window);
    if (!reduced) {
        WMenu(tv::kShotMenu);
        WMenuToolbar(tv::kShotToolbar);
        WMenuSetState(tv::kCmdPickWindow, 2, display_flags.LPickWin ? 1 : 0);
        WMenuSetState(tv::kCmdByTraceNumber, 2, parms.LGEOPOS ? 0 : 1);
        WMenuSetState(tv::kCmdByPosition, 2, parms.LGEOPOS ? 1 : 0);
        WMenuSetState(tv::kCmdOtherShots, 2, display_flags.LOtherTT ? 1 : 0);
        WMenuSetState(tv::kCmdLastZoom, 1, tv::shot_window.last_view_stored ? 1 : 0);
    } else {
        WMenu(tv::kShotMenuReduced);
        WMenuToolbar(tv::kShotToolbarReduced);
    }
    WMenuSetState(tv::kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
}

void CLOSESHOTWIND() {
    using namespace tv;
    // The pick window removes its marker from the traces as it closes.
    shot_close_pick_window();
    if (window_open(child_windows.IWINSHOT)) {
        WindowSelect(child_windows.IWINSHOT);
        store_window_geometry(GEOM_SHOTWINDOW);
        close_refraction_window();
        if (shot_window.key_help_shown) {
            WDialogSelect(kShotKeyHelpInstance);
            WDialogHide();
            WDialogUnload();
            shot_window.key_help_shown = false;
        }
        WindowCloseChild(child_windows.IWINSHOT);
    }
    child_windows.IWINSHOT = -1;
    child_windows.IWINREF = -1;
    shot_window.guide_line = false;
    shot_window.zoom_box = false;
    WindowSelect(0);
}

void CLOSEREFRACWIND() { tv::close_refraction_window(); }
