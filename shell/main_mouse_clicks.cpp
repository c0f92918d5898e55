// Clicks in the main and split windows: a left click shows the point or
// vertex under the pointer (or hands the point to the shot-record or
// refraction window), in arrival-assignment mode both buttons assign the
// point's layer, and a right click opens the context menu of what lies under
// it (point, data, layer, fault or model pop-up, leaving its context in the
// loop state for the menu's commands), or off every graph the view
// properties.

#include "shell/main_mouse.h"

#include "library/axis.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "model/layer_assignment.h"
#include "shell/body_containment.h"
#include "shell/display_commands.h"
#include "shell/hit_tests.h"
#include "shell/main_mouse_internal.h"
#include "shell/point_commands.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"

namespace tv::main_mouse {

namespace {

// The axes of the graph that shows the upper pane's data.
AXISREC& upper_axes() { return display_flags.IDataDisplay == 6 ? TVAXES : TTAXES; }

void remember_model_context(float x, float z) {
    loop_state.model_x = x;
    loop_state.model_z = z;
}

// The velocity at the point as the colour fill takes it: the velocity of
// the body holding it, the background velocity in the ground outside every
// body (the top layer), 0 outside the ground, where no velocity label is
// made.
float model_velocity_at(float x, float z) {
    const int b = ICRBOD(x, z, layer_model);
    if (b >= 1 && b <= layer_model.NBOD) return layer_model.VBOD[at(b)];
    if (b == 0) return layer_model.VBKG;
    return 0.0f;
}

void assign_point(bool last) {
    unhighlight_shot();
    ASSIGNLAYER(pick_file, ms.shot, ms.point, last);
    WindowSelect(0);
    redisplay();
    ms.diff_shot = 0;
    ms.diff_point = 0;
}

void right_click(int win, int mx, int my) {
    loop_state.LZOOMBOX = false;
    if (is_split(win)) return;
    loop_state.popup_x = mx;
    loop_state.popup_y = my;
    loop_state.popup_label = ms.label;
    // The pop-up shot and point stay those of the last point pop-up: Find
    // Shot Records offers that shot after right clicks elsewhere.
    loop_state.popup_velocity = 0.0f;
    if (loop_state.LASSIGN) {
        assign_point(false);
        return;
    }
    if (ms.shot != 0) {
        loop_state.popup_shot = ms.shot;
        loop_state.popup_point = ms.point;
        loop_state.popup_axes = TTAXES;
        open_popup_menu(kPointPopup, mx, my);
        return;
    }
    if (!loop_state.LLOADED) return;
    if (display_flags.IDataDisplay != 1 && in_graph(upper_axes(), mx, my) && !display_flags.LSplitWindow) {
        loop_state.popup_axes = upper_axes();
        open_popup_menu(kDataPopup, mx, my);
        return;
    }
    const int display = display_flags.IModelDisplay;
    float x = 0.0f, z = 0.0f;
    if (display >= 1 && display <= 3 && in_graph(BDAXES, mx, my, x, z)) {
        remember_model_context(x, z);
        loop_state.popup_axes = BDAXES;
        if (display == kModelGraph && ms.body != 0) {
            loop_state.chosen_body = ms.body;
            open_popup_menu(kLayerPopup, mx, my);
        } else if (ms.fault != 0) {
            loop_state.chosen_fault = ms.fault;
            open_popup_menu(kFaultPopup, mx, my);
        } else {
            if (display == kModelGraph) loop_state.popup_velocity = model_velocity_at(x, z);
            open_popup_menu(kModelPopup, mx, my);
        }
        return;
    }
    if (display >= 4 && display <= 6) {
        AXISREC& axes = *model_display_axes();
        if (in_graph(axes, mx, my, x, z)) {
            remember_model_context(x, z);
            if (ms.fault != 0) {
                loop_state.chosen_fault = ms.fault;
                open_popup_menu(kFaultPopup, mx, my);
            } else {
                loop_state.popup_axes = axes;
                loop_state.popup_velocity = ms.section_velocity;
                open_popup_menu(kModelPopup, mx, my);
            }
            return;
        }
    }
    main_view_properties();
}

void left_click() {
    const PressRecord& p = loop_state.press;
    if (p.up_time - p.down_time >= kClickMilliseconds) return;
    if (loop_state.LASSIGN) {
        assign_point(true);
        return;
    }
    if (window_open(child_windows.IWINSHOT) && ms.shot != 0) {
        shot_window_point_click(shot_records(), ms.shot, ms.point);
        loop_state.LZOOMBOX = false;
        return;
    }
    if (window_open(child_windows.IWINREF) && ms.shot != 0) {
        refraction_point_click(ms.shot, ms.point);
        return;
    }
    if (ms.shot != 0) SHOWPOINTTT(pick_file, ms.shot, ms.point);
    if (ms.body != 0 && ms.vertex != 0) SHOWPOINTPG(layer_model, ms.body, ms.vertex, ms.vertex_offset);
}

}  // namespace

void click(int win, int button) {
    loop_state.button = 0;
    if (button == kRight)
        right_click(win, loop_state.press.up_x, loop_state.press.up_y);
    else if (button == kLeft)
        left_click();
    WindowSelect(0);
}

}  // namespace tv::main_mouse
