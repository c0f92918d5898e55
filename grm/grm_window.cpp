#include "grm/grm_window.h"

#include <cctype>
#include <cstring>
#include <string>

#include "formats/spread_transfer.h"
#include "grm/child_windows.h"
#include "grm/drawing_guard.h"
#include "grm/grm_commands.h"
#include "grm/grm_keys.h"
#include "grm/grm_mouse.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/pair_analysis_plot.h"

#include "grm/grm_view_commands.h"
#include "grm/xy_analysis.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/plotter.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/shot_record.h"

namespace {

using tv::GrmLoopEnd;
using tv::GrmRecords;
using tv::GrmState;

// Everything a handler needs.
struct Context {
    GrmRecords& r;
    const tv::GrmLoopHandlers& h;
    GrmState& s;
    bool ended = false;
    GrmLoopEnd end = GrmLoopEnd::closed;
    void finish(GrmLoopEnd e) {
        ended = true;
        end = e;
    }
};

void clear_mouse_words(GrmState& s) {
    s.LFAULTDRAG = false;
    s.LVELDRAG = false;
    s.IDOWNBUTTON = 0;
    s.LZOOMBOX = false;
}

void hide_key_help() {
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.KEYHELPUP && sv.KEYHELPUP() && sv.HIDEKEYHELP) sv.HIDEKEYHELP();
}

bool is_window(int window, int number) { return tv::window_open(number) && window == number; }

// ------------------------------------------------------------ closing

// The shot-record window's picks into its shot of the portion file; false
// when no shot is current there or its picks are unchanged since they were
// read or last transferred (a shot only looked at changes nothing). What the
// window changed goes over; every geophone keeps its own layer, mask and
// synthetic time.
bool transfer_picks(GrmState& s) {
    if (s.GRMSHOTREC.LPICKSAVED || !s.GRMSHOTREC.LARRAYS) return false;
    if (s.ISHOTCUR < 1 || s.ISHOTCUR > static_cast<int>(s.PORTIONPF.SHOTS.size())) return false;
    SHOTTIMES& shot = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTCUR - 1)];
    const tv::GrmServices& sv = tv::grm_services();
    tv::ShownRecord none;
    tv::ShownRecord* shown = sv.shown_record ? sv.shown_record() : nullptr;
    tv::ShownRecord& seen = shown != nullptr ? *shown : none;
    // A shot keeps its geophones unless the user says otherwise: a record
    // without picks would take every position, time, layer and mask of the
    // shot away when the portion goes back to the spread.
    if (shot.NGEO > 0 && tv::geophones_after_send(s.GRMSHOTREC, seen, shot) == 0) {
        bool send = false;
        const int number = shot.IORIGSHOT >= 1 ? shot.IORIGSHOT : s.ISHOTCUR;
        WINQUE(std::string(tv::kEmptyShotLead) + std::to_string(number) + std::string(tv::kEmptyShotTail), send);
        if (!send) return false;
    }
    const tv::RecordSend sent = tv::send_record_changes(s.GRMSHOTREC, seen, shot);
    if (sent == tv::RecordSend::failed) {
        WINMSG(tv::kSrttAllocFailed);
        return false;
    }
    s.GRMSHOTREC.LPICKSAVED = true;
    if (sent == tv::RecordSend::nothing) return false;
    shot.LUNCHANGED = false;
    s.PORTIONPF.LSAVED = false;
    return true;
}

// Closes the shot-record window and releases its record.
void close_shot_record_window(GrmState& s) {
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.CLOSESHOTWIND) sv.CLOSESHOTWIND();
    child_windows.IWINSHOT = -1;
    int status = 0;
    DEALLOCSR(s.GRMSHOTREC, status);
    if (sv.set_traces_loaded) sv.set_traces_loaded(false);
    s.ISHOTCUR = 0;
}

// The close box of the shot-record window (and step 3 of the GRM window's):
// the picks into the portion file, then the window closed.
void close_shot_record_keeping_picks(GrmState& s) {
    if (!tv::window_open(child_windows.IWINSHOT)) return;
    transfer_picks(s);
    close_shot_record_window(s);
}

// Copies every edited shot of the portion file over its shot in the spread;
// true when one was copied.
bool copy_portion_back(Context& c) {
    GrmState& s = c.s;
    PICKFILE& pf = *c.r.pf;
    bool copied = false;
    for (const SHOTTIMES& shot : s.PORTIONPF.SHOTS) {
        if (shot.LUNCHANGED) continue;
        if (shot.IORIGSHOT < 1 || shot.IORIGSHOT > static_cast<int>(pf.SHOTS.size())) continue;
        if (COPYSH(pf.SHOTS[static_cast<std::size_t>(shot.IORIGSHOT - 1)], shot) != 0) continue;
        copied = true;
        WindowSelect(0);
        WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
    }
    if (copied) {
        s.LNOCHANGE = false;
        pf.LSAVED = false;
    }
    return copied;
}

void release_portion(GrmState& s) {
    int status = 0;
    if (s.PORTIONPF.NSHOTS > 0) DEALLOCPF(s.PORTIONPF, status);
    s.PORTIONPF.SHOTS.clear();
    s.PORTIONPF.NSHOTS = 0;
}

void close_portion(Context& c, bool copy_back) {
    if (!tv::window_open(c.s.IPORTWINDOW)) return;
    close_shot_record_keeping_picks(c.s);
    if (copy_back) copy_portion_back(c);
    release_portion(c.s);
    CLOSEPORTIONWIND();
}

void close_pair_and_xy() {
    CLOSEWINDOWXY();
    CLOSEWINDOWPAIR();
}

// The segment records and the per-refractor arrays go; the single-shot
// results stay with the project.
void release_segments(TDRESULTS& results) {
    results.SEGS.clear();
    results.SEGS.shrink_to_fit();
    results.NSEGS = 0;
    results.XYMAX.clear();
    results.TDMAX.clear();
    results.LMASKFLAT = Array2<Logical>();
}

// Closing the GRM window, by its close box or by the Close command: the
// no-composite question, every child window closed with its edits kept,
// then the change question.
void close_grm_window(Context& c, bool command) {
    GrmState& s = c.s;
    if (!c.r.section->LPRESENT && tv::grm_proceed(tv::kNoCompositeQuestion) != 0) {
        if (command)
            clear_mouse_words(s);
        else
            s.IDOWNBUTTON = 0;
        return;
    }
    close_pair_and_xy();
    close_shot_record_keeping_picks(s);
    close_portion(c, true);
    WindowSelect(0);
    if (!s.LNOCHANGE && tv::grm_login(tv::kChangeQuestion) != 0) {
        c.finish(GrmLoopEnd::recalculate);
        return;
    }
    release_segments(*c.r.results);
    c.finish(GrmLoopEnd::closed);
}

void close_request(Context& c, int window) {
    GrmState& s = c.s;
    if (window == s.GRMWINDOW) {
        close_grm_window(c, false);
    } else if (is_window(window, child_windows.IWINSPLIT)) {
        display_flags.LSplitWindow = false;
        const tv::GrmServices& sv = tv::grm_services();
        if (sv.CLOSEWINDOWSPLIT) sv.CLOSEWINDOWSPLIT();
        child_windows.IWINSPLIT = 0;
        WindowSelect(0);
        if (sv.SETMENUSTATESGRM) sv.SETMENUSTATESGRM();
        tv::grm_redraw_window(0, c.r);
    } else if (is_window(window, s.IPAIRWINDOW)) {
        close_pair_and_xy();
        s.IFLATSHOWN = 0;
        s.ILAYERSHOWN = 0;
    } else if (is_window(window, s.IXYWINDOW)) {
        CLOSEWINDOWXY();
    } else if (is_window(window, s.IPORTWINDOW)) {
        close_portion(c, false);
    } else if (is_window(window, child_windows.IWINSHOT)) {
        close_shot_record_keeping_picks(s);
    }
    s.IDOWNBUTTON = 0;
}

// ------------------------------------------------------------ OK and Cancel

void ok_command(Context& c) {
    GrmState& s = c.s;
    const int w = child_windows.IWINMSG;
    if (w == s.GRMWINDOW) {
        close_grm_window(c, true);
    } else if (is_window(w, s.IPAIRWINDOW)) {
        CLOSEWINDOWPAIR();
    } else if (is_window(w, s.IXYWINDOW)) {
        tv::grm_store_xy(c.r);
    } else if (is_window(w, s.IPORTWINDOW)) {
        close_portion(c, true);
    } else if (is_window(w, child_windows.IWINSHOT)) {
        if (s.ISHOTCUR == 0) {
            WINMSG(tv::kNoShotMessage);
        } else if (transfer_picks(s)) {
            WindowSelect(0);
            WMenuSetState(tv::kCmdGrmRefresh, 1, 1);
            s.LNOCHANGE = false;
        }
        close_shot_record_window(s);
    }
    if (!c.ended) clear_mouse_words(s);
}

void cancel_command(Context& c) {
    GrmState& s = c.s;
    const int w = child_windows.IWINMSG;
    if (is_window(w, s.IPAIRWINDOW)) {
        CLOSEWINDOWPAIR();
    } else if (is_window(w, s.IXYWINDOW)) {
        CLOSEWINDOWXY();
    } else if (is_window(w, s.IPORTWINDOW)) {
        close_portion(c, false);
    } else if (is_window(w, child_windows.IWINSHOT)) {
        close_shot_record_window(s);
    } else if (w == s.GRMWINDOW || is_window(w, child_windows.IWINSPLIT)) {
        s.IPAIRHIT = 0;
        s.IFLATHIT = 0;
    }
    clear_mouse_words(s);
}

// ------------------------------------------------------------ commands

// A command of the table that the command handlers did not take: it does not
// apply to the window it came from, so it does nothing.
void not_served(Context& c, int) { clear_mouse_words(c.s); }

void properties(Context& c, int id) {
    GrmState& s = c.s;
    if (!is_window(child_windows.IWINMSG, s.IPAIRWINDOW)) {
        not_served(c, id);
        return;
    }
    const tv::GrmServices& sv = tv::grm_services();
    int status = -1;
    auto redraw = [&c] { tv::grm_redraw_window(c.s.IPAIRWINDOW, c.r); };
    // The axes the pair window draws with: its travel-time graph and the
    // analysis' time-depth panel; the GRM window's own stay as they are.
    if (sv.VIEWDLGPAIR) sv.VIEWDLGPAIR(s.ANALAXES[1], s.PAIRAXES, redraw, status);
    WindowSelect(s.IPAIRWINDOW);
    redraw();
    clear_mouse_words(s);
}

// The View menu's commands.
void view(Context& c, int id) {
    tv::grm_view_command(id, c.r);
    clear_mouse_words(c.s);
}

struct Command {
    int id;
    void (*handler)(Context&, int id);
};

// The command table in the order of comparison. The shot-record, print and
// editing commands are taken first by tv::grm_serve_command; their entries
// here only keep the order and do nothing for a window they do not apply to.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {tv::kCmdSaveTraces, not_served},
        {tv::kCmdPickWindow, not_served},
        {tv::kCmdPickWindowGainUp, not_served},
        {tv::kCmdPickWindowGainDown, not_served},
        {tv::kCmdContractPickWindow, not_served},
        {tv::kCmdEnlargePickWindow, not_served},
        {tv::kCmdGrmRefresh, [](Context& c, int) { c.finish(GrmLoopEnd::refresh); }},
        {tv::kCmdZoom, [](Context&, int) { tv::grm_zoom_toggle(); }},
        {tv::kCmdUnzoom, [](Context& c, int) { tv::grm_unzoom(child_windows.IWINMSG, c.r); }},
        {tv::kCmdLastZoom, [](Context& c, int) { tv::grm_last_zoom(child_windows.IWINMSG, c.r); }},
        {tv::kCmdAutoscaleVelocityColors, view},
        {tv::kCmdZoomToBreaks, not_served},
        {tv::kCmdOk, [](Context& c, int) { ok_command(c); }},
        {tv::kCmdCancel, [](Context& c, int) { cancel_command(c); }},
        {tv::kCmdPortionDisplayTraces, not_served},
        {tv::kCmdPortionAssignArrivals, not_served},
        {tv::kCmdColorCodeLayers, view},
        {tv::kCmdColorFillVelocity, view},
        {tv::kCmdDrawArcs, view},
        {tv::kCmdErrorBars, view},
        {tv::kCmdPanRight, view},
        {tv::kCmdPanLeft, view},
        {tv::kCmdProperties, properties},
        {tv::kCmdExportDxf, not_served},
        {tv::kCmdExportCgm, not_served},
        {tv::kCmdExportWmf, not_served},
        {tv::kCmdPrint, not_served},
        {tv::kCmdGrmTimeDepth, view},
        {tv::kCmdGrmDepth, view},
        {tv::kCmdGrmElevation, view},
        {tv::kCmdGrmTimeDepthComposite, view},
        {tv::kCmdGrmDepthComposite, view},
        {tv::kCmdGrmElevationComposite, view},
        {tv::kCmdSplitWindow, view},
        {tv::kCmdMakeCompositeSection,
         [](Context& c, int) {
             if (c.h.make_composite) c.h.make_composite();
             clear_mouse_words(c.s);
         }},
        {tv::kCmdHelpContents,
         [](Context& c, int) {
             tv::grm_help_contents();
             clear_mouse_words(c.s);
         }},
        {tv::kCmdMaskSegment, not_served},
        {tv::kCmdUnmaskSegment, not_served},
        {tv::kCmdSegmentDeletePoint, not_served},
        {tv::kCmdDeleteToEnd, not_served},
        {tv::kCmdDeleteFromBeginning, not_served},
        {tv::kCmdEditReciprocalTime, not_served},
        {tv::kCmdXyAnalysis, not_served},
        {tv::kCmdNextSegment, not_served},
        {tv::kCmdPreviousSegment, not_served},
        {tv::kCmdNewFault, not_served},
        {tv::kCmdDeleteFault, not_served},
    };
    return table;
}

void menu_command(Context& c, int id) {
    hide_key_help();
    tv::grm_end_depth_grab();
    if (tv::grm_serve_command(id, c.r)) {
        clear_mouse_words(c.s);
        return;
    }
    for (const Command& cmd : commands()) {
        if (cmd.id != id) continue;
        cmd.handler(c, id);
        return;
    }
    clear_mouse_words(c.s);
}

// ------------------------------------------------------------ dialog 192

void xy_button(Context& c, int button) {
    if (button == tv::kCmdOk)
        tv::grm_store_xy(c.r);
    else if (button == tv::kCmdCancel)
        CLOSEWINDOWXY();
}

void xy_field_changed(Context& c, int field) {
    GrmState& s = c.s;
    const float dx = c.r.pf->GEOSPACE;
    int position = 0;
    float value = 0.0f;
    WDialogSelect(tv::kXyDialog);
    // Only a field the user changed is read: the fields show rounded values
    // (a half X-Y of 3.75 shows as 3.8), and a focus move through a field
    // left alone must keep the value it shows.
    if (field >= 1301 && field <= 1305) {
        std::string now;
        WDialogGetString(field, now);
        if (now == s.xy_field_texts[static_cast<std::size_t>(field - 1301)]) return;
    }
    const int bar = field == 1216 ? 0 : field == 1293 ? 1 : field == 1294 ? 2 : -1;
    if (bar >= 0) {
        WDialogGetTrackBar(field, position);
        if (position == s.xy_track_positions[static_cast<std::size_t>(bar)]) return;
    }
    switch (field) {
        case 1216: WDialogGetTrackBar(field, position); s.XYNORM = position / 10.0f; break;
        case 1293: WDialogGetTrackBar(field, position); s.XYRANGE = position / 10.0f; break;
        case 1294: WDialogGetTrackBar(field, position); s.XYSEP = position / 10.0f; break;
        case 1301: WDialogGetReal(field, s.XYNORM); break;
        case 1304: WDialogGetReal(field, s.XYRANGE); break;
        case 1305: WDialogGetReal(field, s.XYSEP); break;
        case 1302:
        case 1303:
            WDialogGetReal(field, value);
            if (!(dx > 0.0f)) return;  // no spacing to divide by: the value stays as it was
            (field == 1302 ? s.XYNORM : s.XYRANGE) = value / dx;
            break;
        default: return;
    }
    WINDOWXY(s.XYNORM, s.XYRANGE, s.XYSEP, dx);
    tv::build_xy_analysis(c.r);
}

// ------------------------------------------------------------ keys

void key_message(Context& c, int& type, WinMessage& msg) {
    int key = msg.value1;
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    msg.value1 = key;
    hide_key_help();
    c.s.LFAULTDRAG = false;
    c.s.LVELDRAG = false;
    tv::grm_end_depth_grab();
    const int command = tv::grm_key_command(key, c.s.GRMDISPLAY);
    if (command != 0) {
        type = MSG_MENU;
        msg.value1 = command;
    }
}

}  // namespace

namespace tv {

int grm_key_command(int key, int display) {
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    const bool composite = display >= 4 && display <= 6;
    switch (key) {
        case 'A':
            return kCmdDrawArcs;
        case 'B':
            return kCmdErrorBars;
        case 'N':
            return kCmdNextSegment;
        case 'P':
            return kCmdPreviousSegment;
        case 'T':
            return composite ? kCmdGrmTimeDepthComposite : kCmdGrmTimeDepth;
        case 'D':
            return composite ? kCmdGrmDepthComposite : kCmdGrmDepth;
        case 'E':
            return composite ? kCmdGrmElevationComposite : kCmdGrmElevation;
        default: return 0;
    }
}

const std::vector<int>& grm_command_table() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (const Command& c : commands()) v.push_back(c.id);
        return v;
    }();
    return ids;
}

bool grm_transfer_shot_picks() { return transfer_picks(grm_state()); }

void grm_close_record_and_portion(GrmRecords& r) {
    const GrmLoopHandlers none;
    Context c{r, none, grm_state()};
    close_shot_record_keeping_picks(c.s);
    close_portion(c, true);
}

void grm_help_contents() {
    std::string program;
    IOsArgument(0, program);
    const std::string file = program + ".html";
    if (tv::kit_error_of([&] { WHelpFile(file); }) == KIT_ERR_FILE)
        WINMSG(std::string(kHelpNotFound) + " " + file);
}

void grm_store_xy(GrmRecords& r) {
    GrmState& s = grm_state();
    TDRESULTS& results = *r.results;
    PICKFILE& pf = *r.pf;
    const int k = s.IPAIRSHOWN;
    // An X-Y value the user did not move is not stored back: the window shows
    // it clamped to 0..10 spacings, and the segment keeps its own.
    const bool moved = std::memcmp(&s.XYNORM, &s.xy_opened, sizeof s.XYNORM) != 0;
    if (moved && k >= 1 && k <= results.NSEGS && k <= static_cast<int>(results.SEGS.size())) {
        TDSEGMENT& seg = results.SEGS[static_cast<std::size_t>(k - 1)];
        const float half = s.XYNORM * pf.GEOSPACE;
        const int i = seg.IFWD, j = seg.IREV, l = seg.IREFR;
        const Array3<float>& xy = pf.XYVALUES;
        if (i >= 1 && j >= 1 && l >= 1 && i <= xy.n1() && j <= xy.n1() && i <= xy.n2() && j <= xy.n2() &&
            l <= xy.n3()) {
            pf.XYVALUES(i, j, l) = half;
            pf.XYVALUES(j, i, l) = half;
        }
        if (seg.XYSEG.empty()) seg.XYSEG.resize(1);
        seg.XYSEG[0] = 2.0f * half;
        // The stored value takes effect with Refresh; the project has changed.
        s.LNOCHANGE = false;
        pf.LSAVED = false;
        const int current = WInfoWindow(WIN_INFO_NUMBER);
        WindowSelect(0);
        WMenuSetState(kCmdGrmRefresh, 1, 1);
        WindowSelect(current);
    }
    CLOSEWINDOWXY();
}

namespace {

void draw_window(int window, GrmRecords& r, bool lay_out_analysis) {
    GrmState& s = grm_state();
    if (window == s.GRMWINDOW || is_window(window, child_windows.IWINSPLIT)) {
        WindowSelect(0);
        REFRESHGRM(s.GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes, *r.daxes,
                   *r.eaxes, false);
        return;
    }
    const GrmServices& sv = grm_services();
    int status = 0;
    if (is_window(window, s.IPAIRWINDOW)) {
        WindowSelect(window);
        PLOTXY(1.0f, 0.0f, 1, s.PAIRAXES);
        if (s.IPAIRSHOWN > 0) {
            // The shown pair with its analysis; the hit word is lent for the call.
            s.IPAIRHIT = s.IPAIRSHOWN;
            BUILDANAL(s.TMPPF1, *r.model, s.ANALFILE, *r.results, s.IPAIRHIT, r.pf->NGEOMAX, s.PAIRAXES,
                      s.ANALAXES, !lay_out_analysis);
            s.IPAIRHIT = 0;
            WindowSelect(window);
        } else {
            // The single shot's travel times with the segment's fitted line.
            if (sv.PLTTVX) sv.PLTTVX(s.PAIRAXES, s.TMPPF1, status);
            draw_flat_segment_line(r);
        }
    } else if (is_window(window, s.IXYWINDOW)) {
        WindowSelect(window);
        PLOTXY(1.0f, 0.0f, 1, s.XYAXES[0]);
        PLOTVELXYVANAL(s.XYAXES, s.XYVANAL, s.XYTDEPTH, *r.model, status);
    } else if (is_window(window, s.IPORTWINDOW)) {
        WindowSelect(window);
        PLOTXY(1.0f, 0.0f, 1, s.PORTAXES);
        if (sv.PLTTVX && s.PORTIONPF.NSHOTS > 0) sv.PLTTVX(s.PORTAXES, s.PORTIONPF, status);
    } else if (is_window(window, child_windows.IWINSHOT)) {
        WindowSelect(window);
        PLOTXY(1.0f, 0.0f, 1, *r.traxes);
        if (!sv.traces_loaded || !sv.traces_loaded()) return;
        if (sv.PLOTTRACES) sv.PLOTTRACES(s.GRMSHOTREC, *r.traxes, *r.trparms);
        // The magnified pick window, left blank by a resize, and its marker
        // drawn again at the picking cursor.
        const GrmPickCursor c = sv.pick_cursor ? sv.pick_cursor() : GrmPickCursor{};
        if (window_open(child_windows.IWINPICK) && sv.WINDOWPICK && c.trace && c.sample && c.position && c.time)
            sv.WINDOWPICK(s.GRMSHOTREC, *r.trparms, *r.traxes, *c.trace, *c.sample, *c.position, *c.time);
    }
}

// One message of the family's loop, by its type.
void serve_message(Context& c, int type, WinMessage msg) {
    GrmState& s = c.s;
    GrmRecords& r = c.r;
    child_windows.IWINMSG = msg.win;
    if (type == MSG_KEY_DOWN) key_message(c, type, msg);
    switch (type) {
        case MSG_KEY_DOWN: tv::grm_shot_record_key(r, msg); break;
        case MSG_MENU: menu_command(c, msg.value1); break;
        case MSG_PUSH_BUTTON:
            if (msg.win == kXyDialog) {
                xy_button(c, msg.value1);
            } else if (const GrmServices& sv = grm_services(); sv.close_panel) {
                sv.close_panel(msg.win);
            }
            break;
        case MSG_MOUSE_DOWN: grm_mouse_down(msg, r); break;
        case MSG_MOUSE_MOVE: grm_mouse_move(msg, r); break;
        case MSG_MOUSE_UP: grm_mouse_up(msg, r); break;
        case MSG_RESIZE:
        case MSG_EXPOSE: {
            const bool own_status = type == MSG_EXPOSE &&
                                    (is_window(msg.win, s.IXYWINDOW) || is_window(msg.win, s.IPORTWINDOW) ||
                                     is_window(msg.win, child_windows.IWINSHOT));
            grm_redraw_window(msg.win, r);
            if (own_status) WindowStatusBarParts(5, kMainStatusParts);
            if (type == MSG_EXPOSE) {
                static constexpr int six[6] = {1500, 1500, 1500, 1500, 1500, 1500};
                WindowStatusBarParts(6, six);
            }
            s.IDOWNBUTTON = 0;
            s.LZOOMBOX = false;
            break;
        }
        case MSG_CLOSE_REQUEST: close_request(c, msg.win); break;
        case MSG_FIELD_CHANGED:
            if (msg.win == kXyDialog) xy_field_changed(c, msg.value1);
            break;
        default: break;
    }
}

}  // namespace

void grm_redraw_window(int window, GrmRecords& r, bool lay_out_analysis) {
    grm_guarded_drawing([&] { draw_window(window, r, lay_out_analysis); });
}

bool grm_dispatch(int type, WinMessage msg, GrmRecords& r, const GrmLoopHandlers& h, GrmLoopEnd& end) {
    GrmState& s = grm_state();
    Context c{r, h, s};
    grm_new_action();
    try {
        serve_message(c, type, msg);
    } catch (const std::bad_alloc&) {
        // Storage ran out outside a drawing (the drawings report their own):
        // the action ends here, reported the same way, and the loop goes on.
        grm_storage_failed();
        clear_mouse_words(s);
    }
    if (c.ended) end = c.end;
    return c.ended;
}

GrmLoopEnd GRMLOOP(GrmRecords& records, const GrmLoopHandlers& handlers) {
    for (;;) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        GrmLoopEnd end = GrmLoopEnd::closed;
        if (grm_dispatch(type, msg, records, handlers, end)) return end;
    }
}

}  // namespace tv
