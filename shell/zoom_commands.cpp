// The zoom, pan and display commands. From the shot window they act on its
// view; from the main and split windows on the main window's graphs, which
// always share one distance axis.

#include <algorithm>
#include <cmath>
#include <new>

#include "grm/section_axes.h"
#include "grm/travel_time_axes.h"
#include "dialogs/model_dialogs.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/menu_states.h"
#include "library/message_box.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/display_commands.h"
#include "shell/main_window.h"
#include "shell/message_loop.h"
#include "shell/menu_states.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"
#include "shell/zoom_commands.h"
#include "shotwindow/flat_fit.h"

namespace tv {

namespace {

void redraw_if_loaded() {
    WindowSelect(0);
    if (loop_state.LLOADED) redisplay();
}

void menu_states_by_mode() {
    if (loop_state.LASSIGN)
        SETASSIGNMENUSTATES();
    else
        SETMENUSTATES();
}

// Slope/intercept fits of every shot, shown as the data display. The count
// chosen in the Number of Layers dialog is the fits' own: the spread's
// NLAYERS, and with it the reciprocal-time tables laid out by it, stay as
// they are. A count the fits cannot take changes nothing; a new length unit
// is the one stored change, and marks the project changed.
void slope_intercept_fits() {
    if (loop_state.LASSIGN) end_assign_mode();
    PICKFILE choice;
    choice.NLAYERS = pick_file.NLAYERS;
    choice.UNITS = pick_file.UNITS;
    int status = 0;
    NLAYERSDLG(choice, status);
    // Cancel keeps the values shown: the count the dialog offered.
    const int layers = status == 0 ? choice.NLAYERS : std::max(pick_file.NLAYERS, 2);
    if (layers > kMaxFitLayers) {
        WINMSG(kFitLayerCountRefused);
        return;
    }
    if (status == 0 && units_are_feet(choice.UNITS) != units_are_feet(pick_file.UNITS)) {
        pick_file.UNITS = choice.UNITS;
        plot_units = choice.UNITS;
        mark_project_changed();
    }
    NFITLAYERS = std::clamp(layers + 1, 2, kMaxFitLayers);
    if (!fit_all_shots(pick_file, layers)) return;
    display_flags.IDataDisplay = 5;
    SETMENUSTATES();
    redraw_if_loaded();
}

}  // namespace

void unzoom_main_window() {
    save_last_zoom();
    switch (display_flags.IDataDisplay) {
        case 6:
            SCALETDVC(TVAXES, dd_section);
            COPYXAXIS(TTAXES, TVAXES);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            SCALE_RX(TTAXES, pick_file);
            SCALE_RY(TTAXES, pick_file);
            break;
        default:
            break;
    }
    switch (display_flags.IModelDisplay) {
        case 3:
            SCALE_BY(BDAXES, layer_model);
            SIZE_REF(TTAXES, BDAXES);
            break;
        case 4:
            SCALETDYC(TDAXES[0], dd_section);
            SIZE_REF(TTAXES, TDAXES[0]);
            break;
        case 5:
            SCALEDYC(DAXES, dd_section);
            SIZE_REF(TTAXES, DAXES);
            break;
        case 6:
            SCALEZYC(EAXES, dd_section, layer_model);
            SIZE_REF(TTAXES, EAXES);
            break;
        default:
            SIZE_REF(TTAXES, BDAXES);
            break;
    }
    if (loop_state.LASSIGN) build_difference_axes(DIFFAXES, TTAXES, BDAXES);
    copy_distance_axis();
    redraw_if_loaded();
    mark_project_changed();
    if (!loop_state.LASSIGN) SETPANSTATE(false);
}

void copy_distance_axis() {
    COPYXAXIS(BDAXES, TTAXES);
    COPYXAXIS(TDAXES[0], TTAXES);
    COPYXAXIS(TDAXES[1], TTAXES);
    COPYXAXIS(DAXES, TTAXES);
    COPYXAXIS(EAXES, TTAXES);
}

void pan_main_window(int id) {
    const float width = static_cast<float>(TTAXES.NX) * TTAXES.XSTEP;
    const float height = static_cast<float>(TTAXES.NY) * TTAXES.YSTEP;
    switch (id) {
        case kCmdPanLeft:
            TTAXES.XSTART -= width;
            break;
        case kCmdPanRight:
            TTAXES.XSTART += width;
            break;
        case kCmdPanUp:
            TTAXES.YSTART += height;
            break;
        case kCmdPanDown:
            TTAXES.YSTART -= height;
            break;
        default: return;
    }
    FINDAS(TTAXES);
    copy_distance_axis();
    redraw_if_loaded();
}

void handle_zoom_command(int id, const GUIMESSAGE& /*msg*/) {
    if (from_shot_window()) {
        if (shot_view_command(shot_records(), id)) return;
        if (shot_pick_window_command(shot_records(), id)) return;
        return;
    }
    const WindowKind kind = window_kind(child_windows.IWINMSG);
    const bool main_window = kind == WindowKind::Main || kind == WindowKind::Split;
    switch (id) {
        case kCmdZoom:
            display_flags.LZOOM = !display_flags.LZOOM;
            menu_states_by_mode();
            return;
        case kCmdUnzoom:
            if (main_window) unzoom_main_window();
            return;
        case kCmdLastZoom:
            if (!main_window) return;
            restore_last_zoom();
            redraw_if_loaded();
            return;
        case kCmdPanLeft:
        case kCmdPanRight:
        case kCmdPanUp:
        case kCmdPanDown:
            if (main_window) pan_main_window(id);
            return;
        case kCmdNoDataDisplay:
            display_flags.IDataDisplay = 1;
            if (display_flags.IModelDisplay == 1) display_flags.IModelDisplay = 3;
            SETMENUSTATES();
            redraw_if_loaded();
            return;
        case kCmdMeasuredDataOnly:
        case kCmdFitToForwardModeling:
            display_flags.IDataDisplay = id == kCmdMeasuredDataOnly ? 3 : 4;
            menu_states_by_mode();
            redraw_if_loaded();
            return;
        case kCmdSlopeInterceptFits:
            slope_intercept_fits();
            return;
        case kCmdAutoscaleVelocityColors:
            SCALEVELCOLORS(layer_model, dd_section);
            redraw_if_loaded();
            return;
        default:
            // The shot window's own view commands chosen elsewhere do nothing.
            return;
    }
}

}  // namespace tv
