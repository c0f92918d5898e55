#pragma once
// The dialogs the shot-record window opens and the two services of the main
// program it calls, as one table of routines installed at start-up. The
// window's folder cannot include the dialogs or the shell; the program fills
// this table with their routines.
//
// Each dialog member has the dialog routine's own arguments and status: 0 for
// OK, -1 for Cancel. A member left empty answers Cancel (status -1) and
// changes nothing; an empty shell hook does nothing.

#include <functional>
#include <string_view>

#include "shotwindow/pick_params.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

struct ShotWindowDialogs {
    // Trace plotting parameters: edits the record in place; the record's
    // largest amplitude is offered as the fixed maximum.
    std::function<void(TRPARMS& parms, int& status, float record_max)> trace_plot;
    // Shot header editor: navigation above 0 asks for the Next/Previous
    // buttons and comes back 0 (OK), 1 (Next) or -1 (Previous); position -1
    // first shot, 0 in between, 1 last shot.
    std::function<void(SHOTREC& record, bool interval_editable, int& navigation, int position,
                       int& status)>
        header_edit;
    // The range of traces to remove.
    std::function<void(int& first, int& last, int& number, int& increment, int& status)>
        remove_range;
    // One real, one integer.
    std::function<void(std::string_view prompt, float& value, int& status)> real_number;
    std::function<void(std::string_view prompt, int& value, int& status)> integer_number;
    // The plot colours.
    std::function<void(int& status)> colours;
    // SEG-2 output options: sample format (1, 2, 3) and most significant byte
    // first; also sets the run's delay-removal setting.
    std::function<void(int& format, bool& msb_first, int& status)> seg2_output;
    // ASCII trace export options (on tv::ascii_trace_options).
    std::function<void(int& status)> ascii_output;

    // The main program: redraw the main window from its records, and mark the
    // project as changed.
    std::function<void()> redraw_main_window;
    std::function<void()> mark_project_changed;
    // The main window is in its layer-assignment mode.
    std::function<bool()> assign_mode;

    // The pickers' parameters: method 0 for OK, 1..4 for Repick Now on the
    // page of that picker. The guided pick's settings for traces of
    // trace_length ms.
    std::function<void(SimplePickSet& simple, HatherlyPickSet& hatherly, BoxPickSet& box,
                       WaveletPickSet& wavelet, int& method, int& status)>
        pick_parameters;
    std::function<void(float trace_length, int& status)> guided_pick;

    // The pick export's dead-trace options (on tv::pick_out_options).
    std::function<void(int& status)> pick_export;

    // The ranges of the simple-pick training, edited in place.
    std::function<void(SimpleTrainingRanges& ranges, int& status)> simple_training;
    // The main window's key-help panel hidden when it is shown.
    std::function<void()> hide_main_key_help;
};

// The installed table (empty members until the program installs them).
ShotWindowDialogs& shot_window_dialogs();
void set_shot_window_dialogs(ShotWindowDialogs dialogs);

}  // namespace tv

namespace tv {
// The calls the window makes: the installed member, or Cancel (status -1)
// when none is installed. The dialogs' own routines keep their names in the
// dialogs' folder; these are the window's way to reach them.
void shot_trace_plot_dialog(TRPARMS& parms, int& status, float record_max);
void shot_header_dialog(SHOTREC& record, bool interval_editable, int& navigation, int position,
                        int& status);
void shot_remove_dialog(int& first, int& last, int& number, int& increment, int& status);
void shot_real_dialog(std::string_view prompt, float& value, int& status);
void shot_integer_dialog(std::string_view prompt, int& value, int& status);
void shot_colour_dialog(int& status);
void shot_seg2_output_dialog(int& format, bool& msb_first, int& status);
void shot_ascii_output_dialog(int& status);
void shot_redraw_main_window();
void shot_mark_project_changed();
bool shot_main_assign_mode();
void shot_pick_parameters_dialog(PICKPARMS& parms, int& method, int& status);
void shot_guided_pick_dialog(float trace_length, int& status);

void shot_pick_export_dialog(int& status);

void shot_simple_training_dialog(SimpleTrainingRanges& ranges, int& status);
void shot_hide_main_key_help();
}  // namespace tv
