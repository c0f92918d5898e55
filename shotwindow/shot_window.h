#pragma once
// The shot-record window's own state between messages, and the bundle of the
// records every entry point of the window works on.
//
// The records themselves (the shot record shown, its axes and drawing
// parameters, the current shot index, the pick file and the layer model)
// belong to the caller: the main program passes its own, the GRM window its
// own pick file and record with the main program's axes and parameters.
// What is kept here is only what the window remembers from one message to
// the next. One instance for the run, shot_window, with a reset for tests.

#include <functional>
#include <string>

#include "formats/spread_transfer.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

// The records a shot-window entry point works on, as references to the
// caller's own. `shot` is the current shot index, 1..NSHOTS of `picks`.
struct ShotWindowRecords {
    PICKFILE& picks;
    LAYERMODEL& model;
    SHOTREC& record;
    AXISREC& axes;
    TRPARMS& parms;
    int& shot;
};

// Where the picking cursor stands: trace (1..NTRACE), sample (1..NSAMP), the
// trace's position along the axis and the sample's time in ms.
struct ShotCursor {
    int trace = 1;
    int sample = 1;
    float position = 0.0f;
    float time = 0.0f;
};

struct ShotWindowState {
    // A record was loaded into the window at least once since it opened. It
    // is sticky: releasing the record does not clear it, so every guard asks
    // has_traces() instead.
    bool traces_loaded = false;
    // The reduced form (menu 30013, toolbar 30107) is attached.
    bool reduced = false;

    // The shape of the record drawn last: a record of another shape is drawn
    // with freshly scaled axes.
    int kept_ns = 1;
    int kept_ntr = 1;
    float kept_dt = 1.0f;

    // The key-help panel was shown once in this run / is on screen now.
    bool key_help_seen = false;
    bool key_help_shown = false;

    // The view Last Zoom goes back to; stored tells whether one was kept.
    AXISREC last_view{};
    bool last_view_stored = false;

    // The shown shot's travel times as the window sends them (a copy sized
    // for the record's traces).
    SHOTTIMES times;
    // What the window showed of its record when the spread was laid over it
    // (or last sent): a send carries only what differs from it.
    ShownRecord shown;
    // The trace file the record was read from and its state then (its
    // identity, size and time), or after Save Traces last wrote it: a save
    // sees by it that another program has written the file since.
    std::string read_file;
    FileStamp read_stamp;

    // The picking cursor and the readout's convert flag: true when the
    // readout takes the pointer's position (true at start), false when it
    // takes the cursor as it stands (after a cursor key).
    ShotCursor cursor;
    bool readout_converts = true;

    // Drags: a rubber box is on screen, a guide line is drawn, the wavelet
    // selection is armed (with the zoom switch it saved), and the pick-window
    // switch saved while a box is dragged.
    bool zoom_box = false;
    bool guide_line = false;
    bool wavelet_armed = false;
    bool saved_zoom = false;
    bool saved_pick_window = false;
    bool drag_pick_window_saved = false;
    // The press that began the current click or drag (relative units, ms),
    // its button (0 none) and window.
    int press_x = 0, press_y = 0, press_time = 0, press_button = 0, press_window = 0;
    // The last pointer position of a drag.
    int drag_x = 0, drag_y = 0;
    // The trace the trace popup was opened on.
    int popup_trace = 0;

    // The window holds a record it can draw.
    bool has_traces(const SHOTREC& record) const {
        return traces_loaded && record.LARRAYS && record.NTRACE >= 1 && record.NSAMP >= 1;
    }
};

extern ShotWindowState shot_window;

// The output options Export and a SEG-Y Save Traces share for the run: the
// sample format code (0 at start), most significant byte first and EBCDIC
// text header; and the last name Export wrote.
struct TraceOutputOptions {
    int format = 0;
    bool msb_first = false;
    bool ebcdic = false;
    std::string export_name;
};
extern TraceOutputOptions trace_output_options;

struct SegyFileLayout;
// Export starts from a SEG-Y file's layout: its format code, byte order and
// character set become the output options (the export name stays). Save
// Traces of a SEG-Y record takes the file's own, so that Export offers it.
void export_from_layout(const SegyFileLayout& layout);

// The magnified pick window and the flat-layer refraction window as the shot
// window reaches them; the program installs the routines at start-up. Empty
// members do nothing (the window then has no readout, no magnified view and
// no refraction fit).
struct PickWindowCalls {
    // The readout under the pointer (x, y relative units), or at (u, t) as
    // given when convert is false; convert comes back true.
    std::function<void(int x, int y, float& u, float& t, SHOTREC& record, AXISREC& axes,
                       TRPARMS& parms, int& trace, int& sample, float& distance, bool& convert)>
        trace_odometer;
    // Draws or follows the magnified view of trace/sample with its
    // cross-hair at (u, t); opens the window when closed.
    std::function<void(SHOTREC& record, TRPARMS& parms, AXISREC& axes, int trace, int sample,
                       float u, float t)>
        window_pick;
    // Removes the marker from the traces and closes the magnified view.
    std::function<void()> close_pick_window;
    // Fits the refraction window again to the travel-time copy (only while
    // it is open).
    std::function<void(SHOTTIMES& times)> refresh_refraction;
    // The magnified pick window's commands (Pick Window, Enlarge, Contract,
    // Gain Up, Gain Down) and the shot window's record edits (Shot Header,
    // Flip Shot, Remove Traces): true when the routine took the command.
    std::function<bool(ShotWindowRecords& r, int id)> pick_window_command;
    std::function<bool(ShotWindowRecords& r, int id)> edit_command;
};
PickWindowCalls& pick_window_calls();

// The calls through the table (nothing when a member is empty).
void shot_trace_odometer(int x, int y, SHOTREC& record, AXISREC& axes, TRPARMS& parms,
                         float& distance);
void shot_window_pick(SHOTREC& record, TRPARMS& parms, AXISREC& axes);
// After the picking cursor moved or picked: the magnified view follows it
// while Pick Window is on; either way a cursor outside the record comes back
// onto it as the view brings it (a trace or sample outside becomes 1).
void shot_window_follow_cursor(SHOTREC& record, TRPARMS& parms, AXISREC& axes);
void shot_close_pick_window();
void refresh_refraction_window(SHOTTIMES& times);

// Everything back to the start values (the travel-time copy released).
void reset_shot_window();

}  // namespace tv
