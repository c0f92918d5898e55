// What lies under the pointer in the main and split windows while it moves:
// the travel-time point and its shot highlighted, the differences of
// arrival-assignment mode, labels with the pointer shape and highlight, model
// vertices (with the one-time drag hint), faults, fit-segment ends and the
// section velocity; and the status bar's spread counts and misfit.

#include "shell/main_mouse.h"

#include <string>

#include "grm/section_readout.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "shell/hit_tests.h"
#include "shell/labels.h"
#include "shell/main_mouse_internal.h"
#include "shell/point_commands.h"
#include "shell/travel_time_plot.h"

namespace tv::main_mouse {

namespace {

// Graph number handed to the label test for the travel-time graph; the model graphs pass their
// display number instead.
constexpr int kTravelTimeGraph = 1;

// Repeats the drawing with the remembered shot and x, not the pointer's current x, because only an
// identical figure erases the old one.
void erase_difference() {
    if (ms.diff_shot == 0) return;
    DISPLAYDIFF(pick_file, DIFFAXES, ms.diff_shot, ms.diff_x);
    ms.diff_shot = 0;
    ms.diff_point = 0;
}

// The parts match those move_label_to resizes by. A grabbed arrow point overrides the part, as it
// does there.
void set_label_cursor() {
    int shape = 6;
    switch (ms.label_part) {
        case 1: shape = 9; break;
        case -1: shape = 10; break;
        case 2: shape = 8; break;
        case -2: shape = 7; break;
        default: shape = 6; break;
    }
    if (ms.arrow_grabbed == -1) shape = 6;
    WCursorShape(shape);
}

// The pointer shape and the label highlight (only without a body under the
// pointer).
void label_feedback() {
    if (ms.body != 0) return;
    if (ms.label != 0) {
        set_label_cursor();
    } else if (ms.fit_shot == 0 && ms.fault == 0) {
        WCursorShape(0);
    }
    // Drawing a highlight twice removes it, so an unchanged label must be left alone or it would
    // flicker with each move.
    if (ms.label == ms.previous_label) return;
    // Labels may have been deleted since the last move; a number past the end of the list is not
    // drawn.
    if (ms.previous_label != 0 && ms.previous_label <= label_list.NLABELS)
        DRAWLABEL(ms.previous_label, true, ms.previous_label_axes);
    if (ms.label != 0) DRAWLABEL(ms.label, true, ms.label_axes);
    ms.previous_label = ms.label;
    ms.previous_label_axes = ms.label_axes;
}

// The search fills local copies, and the shared state changes only on a hit, so a miss leaves the
// values set by hover.
void test_label(int mx, int my, float distance, AXISREC& axes, int graph) {
    int label = 0;
    AXISREC copy = ms.label_axes;
    int arrow = 0, part = 0;
    TESTLABEL(label, distance, mx, my, axes, copy, arrow, part, graph);
    if (label != 0) {
        ms.label = label;
        ms.label_axes = copy;
        ms.arrow_grabbed = arrow;
        ms.label_part = part;
    }
}

void show_misfit_status(int win) {
    WindowSelect(win);
    WindowOutStatusBar(3, std::string(kRmsPrefix) + IFmtWriteF(pick_file.RMSERR, 8, 2) + " ms");
    WindowOutStatusBar(4, std::string(kAveragePrefix) + IFmtWriteF(pick_file.AVGERR, 8, 2) + " ms");
}

void show_drag_hint() {
    // The flag is set before the dialog is loaded, so the hint is tried once and a failed load is
    // not repeated. Being modeless, it leaves the drag free to go on.
    if (ms.drag_hint_done || loop_state.LDRAGHINT || loop_state.LASSIGN) return;
    ms.drag_hint_done = true;
    if (!load_panel(kDragHintDialog, kDragHintDialog)) return;
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    loop_state.LDRAGHINT = true;
}

// Looks for a body first, then a label, then a fault, and leaves at once when the pointer is in
// the graph shown. Outside it the status bar shows the misfit.
void model_hover(int win, int mx, int my) {
    const int display = display_flags.IModelDisplay;
    if (display == kModelGraph && in_graph(BDAXES, mx, my)) {
        int body = 0, vertex = 0, offset = 0;
        TESTPOINTPG(mx, my, layer_model, BDAXES, body, vertex, offset);
        ms.body = body;
        ms.vertex = vertex;
        ms.vertex_offset = offset;
        if (vertex != 0) show_drag_hint();
        if (body == 0) {
            test_label(mx, my, kHitTolerance, BDAXES, kModelGraph);
            float distance = kHitTolerance;
            int fault = 0;
            // The fault test is given the label found just before, so the label test has to run
            // first.
            TESTINBOX(mx, my, layer_model, BDAXES, distance, fault, ms.label);
            ms.fault = fault;
            if (fault != 0) ms.fault_axes = BDAXES;
        }
        return;
    }
    if (display >= 4 && display <= 6) {
        AXISREC& axes = *model_display_axes();
        if (in_graph(axes, mx, my)) {
            test_label(mx, my, kHitTolerance, axes, display);
            int layer = 0;
            float velocity = 0.0f;
            // Displays 4 to 6 become section kinds 1 to 3. The velocity is kept for the model
            // pop-up, which right_click opens with it.
            TDEODOM(mx, my, layer_model, dd_section, axes, layer, velocity, display - 3);
            ms.section_velocity = velocity;
            float distance = kHitTolerance;
            int fault = 0;
            TESTINBOX(mx, my, layer_model, axes, distance, fault, ms.label);
            ms.fault = fault;
            if (fault != 0) ms.fault_axes = axes;
            return;
        }
    }
    show_misfit_status(win);
}

void travel_time_hover(int win, int mx, int my, bool drags) {
    float distance = kHitTolerance;
    int shot = 0, point = 0;
    TESTPOINTTT(mx, my, distance, pick_file, TTAXES, shot, point);
    ms.shot = shot;
    ms.point = point;
    if (!drags && !loop_state.LZOOMBOX && !loop_state.LRUBBERLINE)
        test_label(mx, my, distance, TTAXES, kTravelTimeGraph);
    FINDAS(DIFFAXES);
    // The highlight is redrawn only when the shot changes; moving between points of one shot
    // leaves it alone.
    if (shot != loop_state.highlighted_shot) {
        unhighlight_shot();
        if (shot != 0) {
            WindowSelect(win);
            LIGHTSHOT(pick_file, TTAXES, shot);
            loop_state.highlighted_shot = shot;
        }
    }
    // The differences are drawn anew when the shot or the point changes, the old figure being
    // erased first. The x used is stored for erase_difference.
    if (loop_state.LASSIGN && shot != 0 && (shot != ms.diff_shot || point != ms.diff_point)) {
        erase_difference();
        const float x = XOFPL(page_x_of_window(mx), TTAXES);
        DISPLAYDIFF(pick_file, DIFFAXES, shot, x);
        ms.diff_shot = shot;
        ms.diff_point = point;
        ms.diff_x = x;
        WindowSelect(win);
    }
}

}  // namespace

// Clears what the last move found, then lets one branch run, chosen by the data display and the
// graph under the pointer. The shot and point are not cleared here; mouse_move does that before
// calling.
void hover(int win, int mx, int my) {
    const bool split = is_split(win);
    ms.label = 0;
    ms.label_part = 0;
    ms.arrow_grabbed = 0;
    ms.body = ms.vertex = ms.vertex_offset = 0;
    ms.fault = 0;
    ms.fit_shot = ms.fit_layer = ms.fit_segment = ms.fit_end = 0;
    ms.section_velocity = 0.0f;
    // While the split window is open the upper graphs belong to it, so the same spot in the main
    // window does not count as theirs.
    const bool tt_applies = split || !display_flags.LSplitWindow;
    ms.in_travel_times = tt_applies && in_graph(TTAXES, mx, my);
    AXISREC& diff = loop_state.LASSIGN ? DIFFAXES : TVAXES;
    ms.in_differences = in_graph(diff, mx, my);
    ms.in_model = in_graph(BDAXES, mx, my);
    const bool drags = ms.drag != DragKind::None;
    // During a drag nothing new is looked for, so everything cleared above stays 0. A moved label
    // keeps its pointer shape.
    if (drags) {
        if (ms.body == 0 && ms.drag != DragKind::LabelMove) label_feedback();
        return;
    }
    const int data = display_flags.IDataDisplay;
    if (data == 6 && ms.in_differences && tt_applies) {
        float distance = kHitTolerance;
        SHOWCURSORVEL(mx, my, distance, pick_file, TVAXES);
    } else if (data == 5 && ms.in_travel_times) {
        TESTPOINTSI(pick_file, mx, my, TTAXES, ms.fit_shot, ms.fit_layer, ms.fit_segment, ms.fit_end);
    } else if (data >= 2 && data <= 4 && ms.in_travel_times) {
        travel_time_hover(win, mx, my, drags);
    } else if (ms.diff_shot != 0) {
        // Off the upper graphs, a move that finds a difference or a highlighted shot still showing
        // only erases it; the model is searched on a later move.
        erase_difference();
    } else if (loop_state.highlighted_shot != 0) {
        unhighlight_shot();
    } else if (!split) {
        model_hover(win, mx, my);
    }
    // The tests may have selected another window, so the pointer's own is selected again before
    // the label highlight is drawn.
    WindowSelect(win);
    label_feedback();
}

}  // namespace tv::main_mouse

namespace tv {

using namespace main_mouse;

// Does nothing until data are loaded. Field 5 is emptied, while the misfit goes to fields 3 and 4.
void show_spread_status() {
    if (!loop_state.LLOADED) return;
    WindowSelect(0);
    show_spread_counts(pick_file);
    show_misfit_status(0);
    WindowOutStatusBar(5, "");
}

}  // namespace tv
