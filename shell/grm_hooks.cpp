/*
 * Fills the table returned by grm_services() with small forwarding functions, so that the GRM
 * routines reach the shell's windows, plots, hit tests and dialogs through the table. The
 * forwarders capture nothing: arguments pass straight through by reference, and shell state such
 * as shot_window and loop_state is read when a forwarder runs, not when it is installed. A few do
 * more than forward, either adding an argument the GRM side does not supply or handing out
 * pointers into the shot window's live state. The last step registers the entry that confirms the
 * parameters and then runs AUTOGRM on the project's global records. Installation has to come
 * before any GRM code calls through the table.
 */
#include "shell/grm_hooks.h"

#include "dialogs/grm_parameter_dialogs.h"
#include "dialogs/grm_section_dialogs.h"
#include "dialogs/main_view_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/trace_plot_dialog.h"
#include "dialogs/travel_time_editors.h"
#include "dialogs/view_pair_dialog.h"
#include "grm/autogrm.h"
#include "grm/grm_services.h"
#include "model/grm_parms.h"
#include "shell/calculate_commands.h"
#include "shell/commands.h"
#include "shell/hit_tests.h"
#include "shell/labels.h"
#include "shell/menu_states.h"
#include "shell/message_loop.h"
#include "shell/model_plot.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "shell/save_traces.h"
#include "shell/travel_time_plot.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/shot_window_settings.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_scaling.h"

namespace tv {

// Assigns its entries outright, so a second call puts the same forwarders in place again. A
// service whose signature changes has to be changed here too, since each lambda repeats the
// parameter list.
void install_grm_services() {
    // A reference, not a copy: the assignments below must land in the shared table that the GRM
    // routines read.
    GrmServices& s = grm_services();
    s.DRAWLABELS = [](int plot_kind, AXISREC& axes) { DRAWLABELS(plot_kind, axes); };
    s.DEPSECTDLG = [](int& status) { DEPSECTDLG(status); };
    s.TIMEDEPTHDLG = [](DDSECTION& section, int& status) { TIMEDEPTHDLG(section, status); };

    s.PLTTVX = [](AXISREC& axes, const PICKFILE& pf, int& status) { PLTTVX(axes, pf, status); };
    s.PLOTVELANAL = [](std::array<AXISREC, 2>& axes, const PICKFILE& curves, const LAYERMODEL& model,
                       int& status) { PLOTVELANAL(axes, curves, model, status); };
    s.SCALESHOT = [](AXISREC& axes, const PICKFILE& pf, int shot) { SCALESHOT(axes, pf, shot); };
    s.PLOTBH = [](AXISREC& axes, const PICKFILE& boreholes, const LAYERMODEL& model, bool depth) {
        PLOTBH(axes, boreholes, model, depth);
    };
    s.WINDOWSPLITTER = [] { WINDOWSPLITTER(); };
    s.CLOSEWINDOWSPLIT = [] { CLOSEWINDOWSPLIT(); };
    s.SETMENUSTATESGRM = [] { SETMENUSTATESGRM(); };
    s.TESTPOINTTT = [](int mx, int my, float& distance, const PICKFILE& pf, AXISREC& axes, int& shot,
                       int& geophone) { TESTPOINTTT(mx, my, distance, pf, axes, shot, geophone); };
    s.TESTINBOX = [](int mx, int my, const LAYERMODEL& model, AXISREC& axes, float& distance, int& fault,
                     int pending) { TESTINBOX(mx, my, model, axes, distance, fault, pending); };
    // The three key-help entries belong together: one shows the help, one closes it, and KEYHELPUP
    // reports the loop's own LKEYHELP flag, so the GRM side keeps no second flag that could
    // disagree.
    s.SHOWKEYHELP = [] { show_key_help_once(); };
    s.HIDEKEYHELP = [] { close_key_help(); };
    s.KEYHELPUP = [] { return loop_state.LKEYHELP; };
    s.close_panel = [](int instance) { return close_panel(instance); };

    s.WINDOWSR = [](PICKFILE& picks, SHOTREC& record, LAYERMODEL& model, int& shot, AXISREC& axes, TRPARMS& parms,
                    bool rescale, bool reduced, int& status) {
        WINDOWSR(picks, record, model, shot, axes, parms, rescale, reduced, status);
    };
    s.CLOSESHOTWIND = [] { CLOSESHOTWIND(); };
    s.CLOSEPICKWIND = [] { CLOSEPICKWIND(); };
    s.PLOTTRACES = [](const SHOTREC& record, AXISREC& axes, TRPARMS& parms) { PLOTTRACES(record, axes, parms); };
    s.PLOTPICKS = [](const SHOTREC& record, AXISREC& axes, TRPARMS& parms) { PLOTPICKS(record, axes, parms); };
    // The getter and the setter work on the same flag of shot_window, so a change made by the GRM
    // routines is seen by the shot window at once, and the other way round.
    s.traces_loaded = [] { return shot_window.traces_loaded; };
    s.set_traces_loaded = [](bool loaded) { shot_window.traces_loaded = loaded; };
    // Returns the address of the shot window's own record. Changes through the pointer change what
    // the shot window holds; the caller does not own it and must not free it.
    s.shown_record = [] { return &shot_window.shown; };

    s.VIEWDLGPAIR = [](AXISREC& tdaxes, AXISREC& ttaxes, const std::function<void()>& redraw, int& status) {
        VIEWDLGPAIR(tdaxes, ttaxes, redraw, status);
    };
    s.PROCEEDDLG = [](std::string_view question, int& status) { PROCEEDDLG(question, status); };
    s.LOGINDLG = [](std::string_view question, int& status) { LOGINDLG(question, status); };
    s.NUMINDLG = [](std::string_view prompt, float& value, int& status) { NUMINDLG(prompt, value, status); };
    s.TRACEPLOTDLG = [](TRPARMS& parms, int& status, float record_max) { TRACEPLOTDLG(parms, status, record_max); };
    // The caller passes four arguments; winmsg_sink() is added here as the destination for
    // messages, which keeps that choice on the shell's side.
    s.SCALETRACES = [](const SHOTREC& record, AXISREC& axes, TRPARMS& parms, bool pick) {
        SCALETRACES(record, axes, parms, pick, winmsg_sink());
    };
    // Builds a fresh GrmPickCursor on each call, but its fields are addresses of the live cursor,
    // readout flag, window half-width and gain. Writing through them moves the real pick state. No
    // values are stored in the struct, so a kept one still follows later changes.
    s.pick_cursor = [] {
        GrmPickCursor c;
        ShotCursor& k = shot_window.cursor;
        c.trace = &k.trace;
        c.sample = &k.sample;
        c.position = &k.position;
        c.time = &k.time;
        c.readpointer = &shot_window.readout_converts;
        c.half = &NWindowBy2;
        c.gain = &WindowGain;
        return c;
    };
    s.WINDOWPICK = [](SHOTREC& record, TRPARMS& parms, AXISREC& axes, int trace, int sample, float u, float t) {
        WINDOWPICK(record, parms, axes, trace, sample, u, t);
    };
    s.forget_pick_frame = [] { forget_pick_frame(); };
    // The caller gives only the mouse position and the records. Position, time, trace and sample
    // go to the shot window's cursor, the same fields that pick_cursor points at, so a caller
    // holding those pointers reads the result there; only the distance comes back as an argument.
    s.TRACEODOM = [](int x, int y, SHOTREC& record, AXISREC& axes, TRPARMS& parms, float& distance) {
        ShotCursor& k = shot_window.cursor;
        TRACEODOM(x, y, k.position, k.time, record, axes, parms, k.trace, k.sample, distance,
                  shot_window.readout_converts);
    };
    s.SAVETRACES = [](const SHOTTIMES& shot, const std::string& file, SHOTREC& record, AXISREC& axes,
                      TRPARMS& parms) { save_shot_traces(shot, file, record, axes, parms); };

    s.TTEDITDLG = [](SHOTTIMES& shot, int& status) { TTEDITDLG(shot, status); };
    s.VIEWDLGTTTD = [](PICKFILE& pf, LAYERMODEL& model, DDSECTION& section, DDSECTION& averaged, AXISREC& s1,
                       AXISREC& s2, AXISREC& s3, AXISREC& d1, AXISREC& d2, AXISREC& bd, AXISREC& tt,
                       std::array<AXISREC, 2>& td, TDRESULTS& results, int mode, int& status,
                       const std::function<void()>& preview) {
        VIEWDLGTTTD(pf, model, section, averaged, s1, s2, s3, d1, d2, bd, tt, td, results, mode, status, preview);
    };
    install_grm_parameter_dialogs();

    // GRM Interpretation: the parameters confirmed first (no segment
    // lengths are known before a run), then the GRM window with its own loop.
    set_grm_entry([] {
        // The dialog gets a padded copy, so the project's own unit text keeps its length. The
        // resize makes exactly eight characters: "ft" gains six blanks, and a longer text is cut.
        std::string units = pick_file.UNITS;
        units.resize(8, ' ');
        int status = 0;
        // Any status other than 0 ends the entry with -1 before AUTOGRM starts, so no GRM window
        // opens. With status 0 the run below uses the same grm_parms the dialog was given.
        AUTOGRMPARMS(grm_parms, 10000, 0, 10000, 0, 10000, 0, units, status);
        if (status != 0) return -1;
        // Works directly on the project's global records and axes. The entry returns 0 only after
        // AUTOGRM has returned.
        AUTOGRM(pick_file, layer_model, td_results, dd_section, averaged_section, TDAXES, DAXES, EAXES,
                TTAXES, TVAXES, TRAXES, trace_parms, grm_parms);
        return 0;
    });
}

}  // namespace tv
