#pragma once
// The mouse in the main and split windows: what lies under the pointer while
// it moves (the shot curve highlighted, labels, vertices, faults and fit
// ends found, the status bar), the clicks and the context menus, and the
// drags of labels, model vertices and boundaries, faults, fit-line ends and
// the zoom box.
//
// A release less than 200 ms after its press is a click; a move more than
// 200 ms after the press with the button held starts a drag. Drag figures
// and hover highlights are drawn with the exclusive-or pen: drawn twice, a
// figure is gone. A redraw of the window paints without them, so it makes
// the mouse forget the hover figures and draws an active drag's figure once
// more (see mouse_after_redraw).

#include <string_view>
#include <vector>

#include "shell/program.h"

namespace tv {

// The one drag or move that a press held and moved makes.
enum class DragKind {
    None,
    LabelMove,  // a label (or its arrow point) follows the pointer
    Vertex,     // one model vertex, left button
    Layer,      // a whole boundary, right button
    Fault,      // a fault line
    FitEnd,     // one end of a slope/intercept fit segment
};

// What the last move found under the pointer, and the drag in progress.
struct MouseState {
    // Hover results.
    int shot = 0, point = 0;     // travel-time point under the pointer
    int label = 0;               // label under the pointer (0 none)
    int label_part = 0;          // 1/-1 corner, 2 side edge, -2 top/bottom edge, else body
    int arrow_grabbed = 0;       // -1 the arrow point was hit
    AXISREC label_axes{};        // axes of the label's graph
    int previous_label = 0;      // the label highlighted (0 none)
    AXISREC previous_label_axes{};
    int body = 0, vertex = 0, vertex_offset = 0;  // model vertex under the pointer
    int fault = 0;               // fault under the pointer
    AXISREC fault_axes{};
    int fit_shot = 0, fit_layer = 0, fit_segment = 0, fit_end = 0;  // fit end under the pointer
    float section_velocity = 0.0f;  // velocity under the pointer on a section
    bool in_travel_times = false, in_differences = false, in_model = false;
    // The differences shown in arrival-assignment mode (0 none).
    int diff_shot = 0, diff_point = 0;
    float diff_x = 0.0f;
    // The drag hint has been shown in this run (it is never shown again).
    bool drag_hint_done = false;

    // The drag.
    DragKind drag = DragKind::None;
    bool vertex_armed = false;   // a press on a vertex: a held move starts the drag
    DragKind armed_kind = DragKind::None;
    int drag_body = 0, drag_vertex = 0;
    // Vertex drag: the neighbours anchoring the rubber polygon (window
    // units) and the pointer where the polygon was last drawn.
    int prev_x = 0, prev_y = 0, next_x = 0, next_y = 0;
    int drag_x = 0, drag_y = 0;
    // Layer drag: the boundary as drawn (model units) and the depth of the
    // press.
    std::vector<float> layer_x, layer_z;
    float press_depth = 0.0f;
    // Label move: the label, the part grabbed (as label_part and
    // arrow_grabbed), its graph's axes, and whether the arrow moves with it.
    bool arrow_attached = false;
    int moved_label = 0;
    int moved_part = 0;
    int moved_arrow = 0;
    AXISREC moved_axes{};
    // Fault drag: the fault and the x of the line drawn (window units).
    int drag_fault = 0;
    int fault_line_x = 0;
    // Fit-end drag: the segment grabbed.
    int drag_fit_shot = 0, drag_fit_layer = 0, drag_fit_segment = 0, drag_fit_end = 0;
    // The press opened the label menu: its release handles no click.
    bool press_opened_menu = false;
};
extern MouseState mouse_state;

// Mouse button down, up and move (types 4, 5, 6) in the main or split window.
void main_window_mouse_event(int type, const GUIMESSAGE& msg);
// A redraw of the main or split window has painted over the exclusive-or
// figures: the hover figures are forgotten; an active drag's figure is drawn
// once more so its erase stays paired.
void mouse_after_redraw();
// A menu command ends every drag without redrawing.
void end_mouse_drags();
// Everything back to the start (start-up, tests).
void reset_mouse_state();
// The main window's status bar from the spread in memory (when data are
// loaded): its shots and receivers, its RMS and average misfit, the last
// part blank. The commands that replace or extend the spread call it, so the
// bar never shows the spread before until the mouse moves.
void show_spread_status();

// The axes of a graph by its label-graph number (1 travel times, 3 model, 4
// time-depth, 5 depth, 6 elevation section); null for any other.
const AXISREC* graph_axes(int graph);
// A velocity label's text from the section shown, at its arrow point.
void section_velocity_text(int label);

// Moves vertex `vertex` of the model to (x, z) with the crossing check:
// while the moved vertices cross another boundary the move goes back, is
// halved and made again, at most 100 times. Layer drags pass every vertex
// of the boundary and the depth change. Returns false (every vertex in its
// former place) when the crossing could not be resolved.
bool move_vertices_checked(LAYERMODEL& model, const std::vector<int>& vertices, float dx, float dz);

inline constexpr int kClickMilliseconds = 200;
inline constexpr int kMinZoomBox = 20;
inline constexpr int kMaxHalvings = 100;
inline constexpr int kDataPopup = 30016;
inline constexpr int kModelPopup = 30017;
inline constexpr int kLayerPopup = 30019;
inline constexpr int kLabelPopup = 30024;
inline constexpr int kFaultPopup = 30029;
inline constexpr int kPointPopup = 30010;
inline constexpr std::string_view kRmsPrefix = "RMS: ";
inline constexpr std::string_view kAveragePrefix = "AVG: ";

}  // namespace tv
