// The dialogs and services the shot-record window calls, installed at
// start-up.

#include "dialogs/pick_parameter_dialogs.h"

#include <string>
#include <vector>

#include "dialogs/colour_dialog.h"
#include "dialogs/pick_export_dialogs.h"
#include "dialogs/pick_training_dialogs.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "dialogs/trace_output_dialogs.h"
#include "dialogs/trace_plot_dialog.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/pick_window.h"
#include "shotwindow/shot_window_commands.h"
#include "shotwindow/refraction_window.h"

namespace tv {

void find_shot_records() {
    if (pick_file.NSHOTS < 1) return;
    // The shots' file paths are stored in the project: a path the repair
    // changed is a change to save.
    std::vector<std::string> paths;
    paths.reserve(pick_file.SHOTS.size());
    for (const SHOTTIMES& shot : pick_file.SHOTS) paths.push_back(shot.SRFILE);
    // The shot of the point pop-up, when one was opened; else shot 1.
    find_shot_records_command(pick_file, loop_state.popup_shot);
    for (std::size_t s = 0; s < paths.size() && s < pick_file.SHOTS.size(); ++s) {
        if (pick_file.SHOTS[s].SRFILE != paths[s]) {
            mark_project_changed();
            return;
        }
    }
}

void install_shot_window_hooks() {
    ShotWindowDialogs d;
    d.trace_plot = [](TRPARMS& parms, int& status, float record_max) {
        TRACEPLOTDLG(parms, status, record_max);
    };
    d.header_edit = [](SHOTREC& record, bool interval_editable, int& navigation, int position,
                       int& status) {
        HEADEDITDLG(record, interval_editable, navigation, position, status);
    };
    d.remove_range = [](int& first, int& last, int& number, int& increment, int& status) {
        REMOVEDLG(first, last, number, increment, status);
    };
    d.seg2_output = [](int& format, bool& msb_first, int& status) {
        SEG2OUTPUTDLG(format, msb_first, status);
    };
    d.ascii_output = [](int& status) { ASCIIOUTPUTDLG(status); };
    d.real_number = [](std::string_view prompt, float& value, int& status) {
        NUMINDLG(prompt, value, status);
    };
    d.integer_number = [](std::string_view prompt, int& value, int& status) {
        INUMINDLG(prompt, value, status);
    };
    d.redraw_main_window = [] {
        WindowSelect(0);
        if (loop_state.LLOADED) redisplay();
    };
    d.mark_project_changed = [] { mark_project_changed(); };
    d.assign_mode = [] { return loop_state.LASSIGN; };
    d.pick_parameters = [](SimplePickSet& simple, HatherlyPickSet& hatherly, BoxPickSet& box,
                           WaveletPickSet& wavelet, int& method, int& status) {
        PARMPK(simple, hatherly, box, wavelet, method, status);
    };
    d.guided_pick = [](float trace_length, int& status) { GUIDEDPICKDLG(trace_length, status); };

    d.pick_export = [](int& status) { PICKEXPORTDLG(status); };
    d.simple_training = [](SimpleTrainingRanges& ranges, int& status) {
        SVTRAINDLG(ranges, status);
    };
    d.hide_main_key_help = [] { close_key_help(); };

    d.colours = [](int& status) { COLORDLG(status); };
    set_shot_window_dialogs(std::move(d));
    install_pick_window_calls();
    install_refraction_window();
}

}  // namespace tv
