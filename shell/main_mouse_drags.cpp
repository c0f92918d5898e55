// The press, held move and release of a mouse button in the main and split
// windows, and every drag they make: a label (or its arrow point) moved or
// resized, a model vertex or a whole boundary (with the crossing check), a
// fault line, an end of a slope/intercept fit segment, and the zoom box. Drag
// figures are exclusive-or figures, drawn again after a redraw
// (mouse_after_redraw). The move hands on to the hover tests
// (shell/main_mouse_hover.cpp) and the release to the clicks
// (shell/main_mouse_clicks.cpp).

#include "shell/main_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "grm/two_point_line.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/graph_series.h"
#include "library/kit_calls.h"
#include "library/menu_states.h"
#include "library/numeric.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "model/crossing.h"
#include "model/forward.h"
#include "shell/labels.h"
#include "shell/main_mouse_internal.h"
#include "shell/message_loop.h"
#include "shell/plot_layout.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"
#include "shell/zoom_commands.h"

namespace tv::main_mouse {

namespace {

// Beyond this magnitude arm_vertex_drag divides a neighbour's x by 1000 before turning it into a
// window column: 2.0e9 is drawn as 2.0e6, while 5.0e8 stays as it is. Only the figure uses the
// reduced value; the model keeps its own.
constexpr float kFarX = 1.0e9f;

// One page unit is 1000 window columns, so a value that PLOFX and the origin place at 2.5 gives
// column 2500.
int window_x_of(float v, const AXISREC& axes) {
    return static_cast<int>(std::lround(1000.0f * (PLOFX(v, axes) + axes.XORIG)));
}
// Window rows count downward and page heights upward, hence the subtraction. At 1250 rows to the
// page unit, height 0 is row 10000, height 2 is row 7500 and height 8 is row 0.
int window_y_of(float v, const AXISREC& axes) {
    return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(v, axes) + axes.YORIG)));
}

// ------------------------------------------------------------------ figures

void draw_layer_figure() {
    // The arrays are filled only while a layer drag is armed; end_vertex_drag empties them.
    if (ms.layer_x.empty()) return;
    PLOTXY(BDAXES.XORIG, BDAXES.YORIG, -3, BDAXES);
    XOR_SAVE();
    SET_COL(kRubberBandColour);
    XOR_ON();
    GNPLOT(ms.layer_x.data(), ms.layer_z.data(), static_cast<int>(ms.layer_x.size()), false, BDAXES);
    XOR_RESTORE();
}

// Draws the two edges that meet at the dragged vertex, from one fixed neighbour through the
// pointer to the other. The neighbours were worked out in window units by arm_vertex_drag.
void draw_vertex_figure() {
    SET_COL(kRubberBandColour);
    RUBBERPOLY(ms.prev_x, ms.prev_y, ms.drag_x, ms.drag_y, ms.next_x, ms.next_y);
}

// Drawing the same figure a second time erases it, so the state it is drawn from may change only
// between an erasing and a drawing call.
void draw_drag_figure() {
    if (ms.drag == DragKind::Layer)
        draw_layer_figure();
    else if (ms.drag == DragKind::Vertex)
        draw_vertex_figure();
}

// The line spans the full height of the graph in which the fault was found: with YSTART 0, NY 5
// and YSTEP 20 it runs from 0 to 100. Its x is already a window column and needs no conversion.
void draw_fault_line() {
    const AXISREC& a = ms.fault_axes;
    const int bottom = window_y_of(a.YSTART, a);
    const int top = window_y_of(a.YSTART + static_cast<float>(a.NY) * a.YSTEP, a);
    SET_COL(kRubberBandColour);
    RUBBERVLINE(ms.fault_line_x, bottom, top);
}

// The segment comes from two_point_line, so callers erase it before they write a new Y1 or Y2. It
// leaves window 0 selected, which is why the callers select the message's window again.
void draw_fit_line() {
    WindowSelect(0);
    XOR_SAVE();
    SET_COL(kRubberBandColour);
    XOR_ON();
    PLTCTSMAIN();
    XOR_RESTORE();
}

void draw_moving_label() {
    if (ms.moved_label < 1) return;
    DRAWLABEL(ms.moved_label, true, ms.moved_axes);
}

// The moving corner is the last pointer position in the press record, so the box must be erased
// before p.x and p.y take a new value.
void draw_zoom_box() {
    const PressRecord& p = loop_state.press;
    SET_COL(kRubberBandColour);
    RUBBERBOX(p.down_x, p.down_y, p.x, p.y);
}

// ------------------------------------------------------------------ label move

void move_label_to(int mx, int my) {
    // Label numbers start at 1; a number outside the list moves nothing.
    const int n = ms.moved_label;
    if (n < 1 || n > label_list.NLABELS) return;
    const std::size_t k = at(n);
    LABELLIST& l = label_list;
    const float x = XOFPL(page_x_of_window(mx), ms.moved_axes);
    const float y = YOFPL(page_y_of_window(my), ms.moved_axes);
    // The arrow point is tested first and wins over the label part. Parts 1 and -1 resize both
    // ways, 2 the width and -2 the height; any other part moves the centre to the pointer.
    if (ms.moved_arrow == -1) {
        l.XARRO[k] = x;
        l.YARRO[k] = y;
    } else if (ms.moved_part == 1 || ms.moved_part == -1) {
        // Resizing keeps the centre fixed, so the size is twice the pointer's distance from it:
        // centre 10 and pointer 13 give a width of 6, and so does pointer 7.
        l.WDLAB[k] = 2.0f * std::fabs(x - l.XCLAB[k]);
        l.HILAB[k] = 2.0f * std::fabs(y - l.YCLAB[k]);
    } else if (ms.moved_part == 2) {
        l.WDLAB[k] = 2.0f * std::fabs(x - l.XCLAB[k]);
    } else if (ms.moved_part == -2) {
        l.HILAB[k] = 2.0f * std::fabs(y - l.YCLAB[k]);
    } else {
        l.XCLAB[k] = x;
        l.YCLAB[k] = y;
        // Whether the arrow point sat on the centre was settled at the press. Comparing here would
        // fail, as the centre has just moved.
        if (ms.arrow_attached) {
            l.XARRO[k] = x;
            l.YARRO[k] = y;
        }
    }
    if (l.IPARAM[k] == 1 && display_flags.IModelDisplay >= 4) section_velocity_text(n);
}

// ------------------------------------------------------------------ vertex drag

void arm_vertex_drag(int button) {
    const LAYERMODEL& m = layer_model;
    if (ms.body < 1 || ms.vertex < 1 || ms.body > m.NBOD) return;
    const int b = ms.body;
    const int v = ms.vertex;
    const int iv1 = m.IV1[at(b)];
    const int iv2 = m.IV2[at(b)];
    const bool layer = m.LAYER[at(b)];
    // This only arms the drag. mouse_move starts it once the button has been held longer than
    // kClickMilliseconds, so a short press remains a click.
    ms.vertex_armed = true;
    ms.drag_body = b;
    ms.drag_vertex = v;
    if (button == kRight) {
        ms.armed_kind = DragKind::Layer;
        // The last four vertices of a layer body are not part of its draggable boundary: with
        // vertices 1 to 14 the boundary is 1 to 10. release_vertex_drag and passes_neighbour use
        // the same limit and must stay in step.
        const int last = layer ? iv2 - 4 : iv2;
        ms.layer_x.clear();
        ms.layer_z.clear();
        for (int j = iv1; j <= last; ++j) {
            ms.layer_x.push_back(m.XVRT[at(j)]);
            ms.layer_z.push_back(m.ZVRT[at(j)]);
        }
        // A layer drag is measured from this depth, not from a vertex, since the press may be
        // slightly off the boundary.
        ms.press_depth = YOFPL(page_y_of_window(loop_state.press.down_y), BDAXES);
        return;
    }
    ms.armed_kind = DragKind::Vertex;
    // The outline closes on itself: in a body with vertices 5 to 9, vertex 5 has 9 before it, and
    // 9 has 5 after it. The last vertex of a layer body has no successor and stands in for its
    // own, so the second edge leads back to its old place.
    const int prev = v == iv1 ? iv2 : v - 1;
    const int next = v == iv2 ? (layer ? v : iv1) : v + 1;
    auto near_x = [](float x) { return std::fabs(x) > kFarX ? x / 1000.0f : x; };
    ms.prev_x = window_x_of(near_x(m.XVRT[at(prev)]), BDAXES);
    ms.prev_y = window_y_of(m.ZVRT[at(prev)], BDAXES);
    ms.next_x = window_x_of(near_x(m.XVRT[at(next)]), BDAXES);
    ms.next_y = window_y_of(m.ZVRT[at(next)], BDAXES);
}

// Turns an armed press into a drag. The first figure is only drawn, never erased, as none is on
// the screen yet.
void start_vertex_drag(int mx, int my) {
    close_drag_hint();
    ms.drag = ms.armed_kind;
    ms.drag_x = mx;
    ms.drag_y = my;
    if (ms.drag == DragKind::Layer) {
        // The boundary figure starts where the pointer is.
        const float depth = YOFPL(page_y_of_window(my), BDAXES);
        // The pointer may have moved between the press and this first step: pressed at depth 12
        // and now at 15, the boundary copy moves by 3. Only the copy moves; the model waits for
        // the release.
        ADDTO(ms.layer_z.data(), static_cast<int>(ms.layer_z.size()), depth - ms.press_depth, -1.0e30f);
    }
    draw_drag_figure();
}

// Erases the old figure, updates the state and draws the new one. The order matters, since the
// erasing call must see exactly what was drawn before.
void follow_vertex_drag(int mx, int my) {
    draw_drag_figure();
    if (ms.drag == DragKind::Layer) {
        const float depth = YOFPL(page_y_of_window(my), BDAXES);
        // drag_y still holds the previous move's row, so only the step since then is added; the
        // steps sum to the distance from the press.
        const float before = YOFPL(page_y_of_window(ms.drag_y), BDAXES);
        ADDTO(ms.layer_z.data(), static_cast<int>(ms.layer_z.size()), depth - before, -1.0e30f);
    }
    ms.drag_x = mx;
    ms.drag_y = my;
    draw_drag_figure();
}

// A boundary point of a layer body may not reach or pass its neighbours' x.
bool passes_neighbour(const LAYERMODEL& m, int v) {
    // The first body whose range holds the vertex decides. Bodies that are not layers have no x
    // order to keep, and neither do a layer's last four vertices.
    for (int b = 1; b <= m.NBOD; ++b) {
        const int iv1 = m.IV1[at(b)];
        const int iv2 = m.IV2[at(b)];
        if (v < iv1 || v > iv2) continue;
        if (!m.LAYER[at(b)]) return false;
        const int last = iv2 - 4;
        if (v > last) return false;
        const float x = m.XVRT[at(v)];
        // Equal x counts as passing. The first and last boundary points are each compared with
        // their single boundary neighbour.
        if (v > iv1 && x <= m.XVRT[at(v - 1)]) return true;
        if (v < last && x >= m.XVRT[at(v + 1)]) return true;
        return false;
    }
    return false;
}

// The neighbour test runs only when x moved, because a move in depth alone cannot change the order
// of the x values.
bool crosses(const LAYERMODEL& m, const std::vector<int>& vertices, bool x_moved) {
    for (int v : vertices) {
        if (LXCHK(m, v, 0)) return true;
        if (x_moved && passes_neighbour(m, v)) return true;
    }
    return false;
}

// Works on the model itself, not on a copy; move_vertices_checked takes a move back by shifting
// with the signs reversed.
void shift(LAYERMODEL& m, const std::vector<int>& vertices, float dx, float dz) {
    for (int v : vertices) {
        m.XVRT[at(v)] += dx;
        m.ZVRT[at(v)] += dz;
    }
}

// Clearing the button as well keeps later moves from counting as held, so that they start neither
// a drag nor a zoom box.
void end_vertex_drag() {
    ms.drag = DragKind::None;
    ms.vertex_armed = false;
    ms.armed_kind = DragKind::None;
    ms.layer_x.clear();
    ms.layer_z.clear();
    loop_state.button = 0;
}

// Release of a vertex or layer drag; true when the release goes on to click
// handling.
bool release_vertex_drag(int mx, int my) {
    // Erases the figure first, while the arrays and the pointer position it was drawn from are
    // still there.
    draw_drag_figure();
    LAYERMODEL& m = layer_model;
    const int b = ms.drag_body;
    const float new_depth = YOFPL(page_y_of_window(my), BDAXES);
    std::vector<int> moved;
    float dx = 0.0f;
    float dz = 0.0f;
    if (ms.drag == DragKind::Vertex) {
        // A release on the row (or column) of the press moved the pointer
        // along the other axis only: that coordinate stays exactly, since
        // the pointer's row gives back one depth of the range it covers,
        // not the vertex's own.
        const PressRecord& p = loop_state.press;
        moved.push_back(ms.drag_vertex);
        if (my != p.down_y) dz = new_depth - m.ZVRT[at(ms.drag_vertex)];
        // x follows the pointer only when model_vertices_free is set; otherwise dx stays 0 and the
        // vertex moves in depth alone.
        if (model_vertices_free && mx != p.down_x)
            dx = XOFPL(page_x_of_window(mx), BDAXES) - m.XVRT[at(ms.drag_vertex)];
    } else {
        const int iv1 = m.IV1[at(b)];
        const int last = m.LAYER[at(b)] ? m.IV2[at(b)] - 4 : m.IV2[at(b)];
        for (int j = iv1; j <= last; ++j) moved.push_back(j);
        // Every boundary point gets the same depth step, so the shape is kept; x never changes in
        // a layer drag.
        dz = new_depth - ms.press_depth;
    }
    // A drag that moves nothing (sideways, with x fixed) changes nothing.
    const bool done = (dx != 0.0f || dz != 0.0f) && move_vertices_checked(m, moved, dx, dz);
    // The drag ends before the redraw, so that mouse_after_redraw finds no figure to draw again.
    end_vertex_drag();
    const bool hint = loop_state.LDRAGHINT;
    if (done) {
        // Travel times are recomputed only with automatic calculation on, but the project counts
        // as changed either way.
        if (display_flags.LAUTOCALC) {
            int status = 0;
            CALCMRG(pick_file, m, BDAXES, false, false, status);
        }
        mark_project_changed();
    }
    WindowSelect(0);
    redisplay();
    if (hint) {
        close_drag_hint();
        ms.drag_hint_done = true;
        return true;
    }
    // Without a hint to close, only a press that began in a split window goes on to click.
    return is_split(loop_state.press.window);
}

// ------------------------------------------------------------------ zoom box

void zoom_by_box(int win) {
    const PressRecord& p = loop_state.press;
    // Both sides must exceed the minimum, in whichever direction the box was drawn; a long but
    // flat box does nothing.
    if (std::abs(p.up_x - p.down_x) <= kMinZoomBox || std::abs(p.up_y - p.down_y) <= kMinZoomBox) return;
    if (!loop_state.LLOADED) return;
    // The centre of the box picks the graph, so corners may lie outside it: columns 200 and 600
    // are tested at 400.
    const int cx = (p.up_x + p.down_x) / 2;
    const int cy = (p.up_y + p.down_y) / 2;
    const bool split = is_split(win);
    AXISREC* chosen = nullptr;
    // The difference graph comes first in assignment mode, then the upper graphs where this window
    // shows them, and the lower graph last, for the main window outside assignment mode only.
    if (loop_state.LASSIGN && in_graph(DIFFAXES, cx, cy)) {
        chosen = &DIFFAXES;
    } else if (split || !display_flags.LSplitWindow) {
        if (display_flags.IDataDisplay == 6 && in_graph(TVAXES, cx, cy))
            chosen = &TVAXES;
        else if (in_graph(TTAXES, cx, cy))
            chosen = &TTAXES;
    }
    if (chosen == nullptr && !split && !loop_state.LASSIGN) {
        AXISREC* lower = model_display_axes();
        if (lower != nullptr && in_graph(*lower, cx, cy)) chosen = lower;
    }
    if (chosen == nullptr) return;
    // Must come before ZOOMBOX, which changes the axes being saved.
    save_last_zoom();
    ZOOMBOX(p.down_x, p.up_y, p.up_x, p.down_y, *chosen);
    // The graphs share one distance range. It goes from the zoomed graph to TTAXES and from there
    // to the others, so this copy has to be first.
    if (chosen != &TTAXES) COPYXAXIS(TTAXES, *chosen);
    COPYXAXIS(TVAXES, TTAXES);
    COPYXAXIS(DIFFAXES, TTAXES);
    copy_distance_axis();
    WindowSelect(0);
    if (!loop_state.LASSIGN) SETPANSTATE(true);
    AXISREC* lower = model_display_axes();
    SIZE_REF(TTAXES, lower != nullptr ? *lower : BDAXES);
    redisplay();
}

}  // namespace

// ------------------------------------------------------------------ button down

void button_down(const GUIMESSAGE& msg) {
    PressRecord& p = loop_state.press;
    // A box still on the screen is erased in its own window from the old press record, before the
    // new press overwrites that record.
    if (loop_state.LZOOMBOX) {
        WindowSelect(p.window);
        draw_zoom_box();
    }
    p.down_time = msg.time;
    p.down_x = msg.x;
    p.down_y = msg.y;
    p.x = msg.x;
    p.y = msg.y;
    p.window = msg.win;
    loop_state.button = msg.value1;
    loop_state.LZOOMBOX = false;
    ms.press_opened_menu = false;
    // What lies under the pointer is found again where the button went
    // down: a command served since the last move (a model estimated anew,
    // labels or faults deleted) may have changed it, and a press must not act
    // on a vertex, label or fault that is no longer there.
    if (loop_state.LLOADED && ms.drag == DragKind::None) hover(msg.win, msg.x, msg.y);
    if (loop_state.LSHOTHELP) hide_shot_key_help();
    if (loop_state.LDRAGHINT) {
        close_drag_hint();
        ms.drag_hint_done = true;
    }
    if (loop_state.LLOADED) {
        WMessageEnable(MSG_MOUSE_UP, 1);
        // At most one branch acts: a label goes before a fit end, and a fit end before a fault.
        // The right button acts here only on a label.
        if (msg.value1 == kRight && ms.label != 0 && !is_split(msg.win)) {
            if (ms.drag == DragKind::LabelMove) {
                draw_moving_label();
                ms.drag = DragKind::None;
                ms.moved_label = 0;
            }
            // The menu covers the label: its highlight goes first.
            if (ms.previous_label != 0) DRAWLABEL(ms.previous_label, true, ms.previous_label_axes);
            // Forgetting the label keeps label_feedback from drawing over the erased highlight,
            // which would bring it back.
            ms.previous_label = 0;
            loop_state.popup_label = ms.label;
            loop_state.popup_axes = ms.label_axes;
            loop_state.popup_x = msg.x;
            loop_state.popup_y = msg.y;
            // Tells button_up to swallow the release of this press, which would otherwise reach
            // click and open a second menu.
            ms.press_opened_menu = true;
            open_popup_menu(kLabelPopup, msg.x, msg.y);
        } else if (msg.value1 == kLeft && ms.label != 0) {
            const std::size_t k = at(ms.label);
            ms.drag = DragKind::LabelMove;
            loop_state.label_move = true;
            // The drag keeps its own copies, because hover sets the label, part and arrow back to
            // 0 on each move while the drag runs.
            ms.moved_label = ms.label;
            ms.moved_part = ms.label_part;
            ms.moved_arrow = ms.arrow_grabbed;
            ms.moved_axes = ms.label_axes;
            ms.arrow_attached = LNLYEQ(label_list.XARRO[k], label_list.XCLAB[k]) &&
                                LNLYEQ(label_list.YARRO[k], label_list.YCLAB[k]);
        } else if (msg.value1 == kLeft && ms.fit_shot != 0) {
            // A segment still shown from an earlier press is erased before its end is overwritten.
            if (ms.drag == DragKind::FitEnd) draw_fit_line();
            ms.drag_fit_shot = ms.fit_shot;
            ms.drag_fit_layer = ms.fit_layer;
            ms.drag_fit_segment = ms.fit_segment;
            ms.drag_fit_end = ms.fit_end;
            // The grabbed end jumps to the time under the pointer at once; end 1 is Y1, otherwise
            // Y2.
            const float t = YOFPL(page_y_of_window(msg.y), TTAXES);
            (ms.fit_end == 1 ? tv::two_point_line.Y1 : tv::two_point_line.Y2) = t;
            draw_fit_line();
            WindowSelect(msg.win);
            ms.drag = DragKind::FitEnd;
            loop_state.fit_line_drag = true;
        } else if (msg.value1 == kLeft && ms.fault != 0) {
            ms.drag_fault = ms.fault;
            // The line starts at the pointer's column, not at the fault's stored position, which
            // changes only on release.
            ms.fault_line_x = msg.x;
            draw_fault_line();
            ms.drag = DragKind::Fault;
            loop_state.fault_drag = true;
        }
    }
    ms.vertex_armed = false;
    // hover looks for labels and faults in the model graph only where it finds no body, so a
    // vertex it has just found does not compete with the drags above.
    if (ms.body != 0 && ms.vertex != 0) arm_vertex_drag(msg.value1);
}

// ------------------------------------------------------------------ move

void mouse_move(const GUIMESSAGE& msg) {
    // A running drag is followed first; only when nothing was followed can a held button start a
    // vertex drag or a zoom box. The hover tests come last.
    PressRecord& p = loop_state.press;
    const int mx = msg.x, my = msg.y;
    bool acted = true;
    if (ms.drag == DragKind::Vertex || ms.drag == DragKind::Layer) {
        follow_vertex_drag(mx, my);
    } else if (ms.drag == DragKind::FitEnd) {
        draw_fit_line();
        const float t = YOFPL(page_y_of_window(my), TTAXES);
        (ms.drag_fit_end == 1 ? tv::two_point_line.Y1 : tv::two_point_line.Y2) = t;
        draw_fit_line();
        WindowSelect(msg.win);
    } else if (ms.drag == DragKind::Fault) {
        draw_fault_line();
        ms.fault_line_x = mx;
        draw_fault_line();
    } else if (ms.drag == DragKind::LabelMove) {
        // The label itself moves in the list while dragged, so the project is marked as changed on
        // every step and not just on release.
        draw_moving_label();
        move_label_to(mx, my);
        draw_moving_label();
        mark_project_changed();
    } else if (loop_state.LZOOMBOX) {
        draw_zoom_box();
        p.x = mx;
        p.y = my;
        draw_zoom_box();
    } else {
        acted = false;
    }
    const bool held = loop_state.button == kLeft || loop_state.button == kRight;
    if (!acted && loop_state.LLOADED && held && msg.time - p.down_time > kClickMilliseconds) {
        // An armed vertex takes precedence over the zoom box, which also needs zooming switched
        // on.
        if (ms.vertex_armed) {
            start_vertex_drag(mx, my);
        } else if (display_flags.LZOOM) {
            p.x = mx;
            p.y = my;
            draw_zoom_box();
            loop_state.LZOOMBOX = true;
        }
    }
    // hover does not reset these two itself, so without this a point left behind would still be
    // found by the next click.
    ms.shot = 0;
    ms.point = 0;
    p.x = mx;
    p.y = my;
    const bool vertex_drag = ms.drag == DragKind::Vertex || ms.drag == DragKind::Layer;
    if (loop_state.LLOADED && !loop_state.LZOOMBOX && !vertex_drag) hover(msg.win, mx, my);
}

// ------------------------------------------------------------------ release

void button_up(const GUIMESSAGE& msg) {
    PressRecord& p = loop_state.press;
    p.up_time = msg.time;
    p.up_x = msg.x;
    p.up_y = msg.y;
    // A release that names no button counts as one of the button pressed last.
    const int button = msg.value1 != 0 ? msg.value1 : loop_state.button;
    const int win = msg.win;
    if (ms.drag == DragKind::Vertex || ms.drag == DragKind::Layer) {
        if (release_vertex_drag(msg.x, msg.y)) click(win, button);
        return;
    }
    // The press was too short or too still to become a drag; disarming keeps a later move from
    // starting one.
    ms.vertex_armed = false;
    ms.armed_kind = DragKind::None;
    if (ms.drag == DragKind::FitEnd) {
        draw_fit_line();
        const float t = YOFPL(page_y_of_window(msg.y), TTAXES);
        const int s = ms.drag_fit_shot;
        const int layer = ms.drag_fit_layer;
        if (s >= 1 && s <= pick_file.NSHOTS && layer >= 1) {
            SHOTTIMES& shot = pick_file.SHOTS[at(s)];
            // Segment -1 is the forward one, any other the reverse; the end then picks the array.
            // Segment -1 with end 2 writes FWDTEND.
            const bool forward = ms.drag_fit_segment == -1;
            std::vector<float>& target = forward ? (ms.drag_fit_end == 1 ? shot.FWDTBEG : shot.FWDTEND)
                                                 : (ms.drag_fit_end == 1 ? shot.REVTBEG : shot.REVTEND);
            if (static_cast<std::size_t>(layer) <= target.size()) target[at(layer)] = t;
        }
        ms.drag = DragKind::None;
        loop_state.fit_line_drag = false;
        WindowSelect(0);
        redisplay();
        mark_project_changed();
    } else if (ms.drag == DragKind::Fault) {
        draw_fault_line();
        const int f = ms.drag_fault;
        LAYERMODEL& m = layer_model;
        if (f >= 1 && f <= m.NFAULTS) {
            m.FAULTPOS[at(f)] = XOFPL(page_x_of_window(msg.x), ms.fault_axes);
            // Positions are kept in ascending order: moving the first of 10, 20, 30 to 25 gives
            // 20, 25, 30. Fault numbers can change by this, so the chosen fault is dropped below.
            std::sort(m.FAULTPOS.begin(), m.FAULTPOS.begin() + m.NFAULTS);
        }
        loop_state.chosen_fault = 0;
        ms.drag = DragKind::None;
        loop_state.fault_drag = false;
        WindowSelect(0);
        redisplay();
        mark_project_changed();
    } else if (ms.drag == DragKind::LabelMove) {
        // A release on the very spot of the press applies no position, so a plain click does not
        // pull the label's centre to the pointer.
        const bool moved = ms.moved_label != 0 && (msg.x != p.down_x || msg.y != p.down_y);
        if (moved) move_label_to(msg.x, msg.y);
        ms.drag = DragKind::None;
        ms.moved_label = 0;
        loop_state.label_move = false;
        WindowSelect(0);
        redisplay();
        WCursorShape(0);
        // The release goes on to click, which would otherwise hand this label on to the menu
        // context.
        ms.label = 0;
        if (moved) mark_project_changed();
    } else if (loop_state.LZOOMBOX) {
        // p.x and p.y still hold the last move, so this erases the box as drawn; the zoom then
        // uses the release position.
        WindowSelect(p.window);
        draw_zoom_box();
        loop_state.LZOOMBOX = false;
        if (display_flags.LZOOM) zoom_by_box(p.window);
    }
    loop_state.LZOOMBOX = false;
    if (ms.press_opened_menu) {
        ms.press_opened_menu = false;
        loop_state.button = 0;
        return;
    }
    // Releases after other drags arrive here too; left_click drops those held for
    // kClickMilliseconds or longer.
    click(win, button);
}

}  // namespace tv::main_mouse

namespace tv {

using namespace main_mouse;

// Tries the full move and halves it while it makes boundaries cross. With dz 8, if 8 and 4 cross
// but 2 does not, the vertices move by 2 and the result is true. After kMaxHalvings halvings
// without success the move is taken back and the result is false.
bool move_vertices_checked(LAYERMODEL& model, const std::vector<int>& vertices, float dx, float dz) {
    const bool x_moved = dx != 0.0f;
    shift(model, vertices, dx, dz);
    int halvings = 0;
    while (crosses(model, vertices, x_moved)) {
        // The failed step is undone before the limit is tested and before the halving, since it
        // must be reversed by the same amounts that were added.
        shift(model, vertices, -dx, -dz);
        if (halvings == kMaxHalvings) return false;
        dx *= 0.5f;
        dz *= 0.5f;
        ++halvings;
        shift(model, vertices, dx, dz);
    }
    return true;
}

// A redraw wipes highlights and figures, so the records of them are cleared without an erasing
// call, which would paint them back. The figure of a running drag is drawn once more, so that the
// next move has something to erase.
void mouse_after_redraw() {
    loop_state.highlighted_shot = 0;
    ms.diff_shot = 0;
    ms.diff_point = 0;
    ms.previous_label = 0;
    ms.label = 0;
    switch (ms.drag) {
        case DragKind::Vertex:
        case DragKind::Layer: draw_drag_figure(); break;
        case DragKind::Fault: draw_fault_line(); break;
        case DragKind::FitEnd: draw_fit_line(); break;
        case DragKind::LabelMove: draw_moving_label(); break;
        default: break;
    }
    WindowSelect(0);
}

// Drops every drag without applying or erasing it; a figure on the screen stays until the next
// redraw.
void end_mouse_drags() {
    end_vertex_drag();
    ms.drag = DragKind::None;
    ms.moved_label = 0;
    loop_state.label_move = false;
    loop_state.fault_drag = false;
    loop_state.fit_line_drag = false;
}

}  // namespace tv
