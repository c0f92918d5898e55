// The edit commands. Pick Breaks and Shot Records open the shot window; the
// shot window's own edit commands act on its record; the main window's
// topography and layer-velocity commands edit the model.

#include <algorithm>
#include <new>
#include <string_view>

#include "dialogs/model_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/topography_dialog.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/stored_values.h"
#include "model/forward.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/main_mouse.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "shell/point_commands.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/processing_commands.h"
#include "shotwindow/shot_headers.h"
#include "storage/records/topography.h"

namespace tv {

namespace {

constexpr std::string_view kClearTopographyQuestion =
    "You are about to clear all topography values and set topography to zero.\r\nDo you wish to proceed?";
constexpr std::string_view kClearTopographyMemory = "Not enough memory to clear the topography";
constexpr std::string_view kNoVelocities = "There are no velocities to edit. Please Estimate Model first.";
constexpr float kNoCoordinate = 1.0e20f;

void clear_topography() {
    int status = 0;
    PROCEEDDLG(kClearTopographyQuestion, status);
    if (status != 0) return;
    std::vector<float> x, z, e, n;
    try {
        x = {pick_file.XFIRST, pick_file.XLAST, 0.0f, 0.0f, 0.0f, 0.0f};
        z.assign(6, 0.0f);
        close_outline(x.data(), z.data(), 2, kSurfaceFar);
        e.assign(6, kNoCoordinate);
        n.assign(6, kNoCoordinate);
    } catch (const std::bad_alloc&) {
        WINMSG(kClearTopographyMemory);
        return;
    }
    LAYERMODEL& m = layer_model;
    m.NTOPO = 2;
    m.XTOPO.swap(x);
    m.ZTOPO.swap(z);
    m.XEAST.swap(e);
    m.YNORTH.swap(n);
    // The map coordinates went with the old points, and the fit (synthetic
    // times, RMS and average misfit) belonged to the bodies removed here.
    m.map_coordinates = false;
    m.NBOD = 0;
    model_fit_outdated();
    display_flags.IModelDisplay = 3;
    dd_section.LPRESENT = false;
    SCALE_BY(BDAXES, layer_model);
    SIZE_REF(TTAXES, BDAXES);
    redisplay();
    mark_project_changed();
}

void edit_topography(bool map_coordinates) {
    LAYERMODEL& m = layer_model;
    const StoredValues before(m.NTOPO, m.XTOPO, m.ZTOPO, m.XEAST, m.YNORTH, m.map_coordinates);
    int status = 0;
    TOPOSPECDLG(m, map_coordinates, status);
    // OK with the topography as it was changes nothing.
    if (status != 0 || !before.changed()) return;
    WindowSelect(0);
    model_fit_outdated();
    redisplay();
    mark_project_changed();
}

void layer_velocities() {
    LAYERMODEL& m = layer_model;
    if (m.NBOD <= 0) {
        WINMSG(kNoVelocities);
        return;
    }
    const StoredValues before(m.VBKG, m.VBOD);
    int status = 0;
    const int count = std::min<int>(m.NBOD, static_cast<int>(m.VBOD.size()));
    LYRVELS(m.VBKG, std::span<float>(m.VBOD.data(), static_cast<std::size_t>(count)), count, status);
    // OK with the velocities as they were changes nothing.
    if (status != 0 || !before.changed()) return;
    int calc = 0;
    CALCMRG(pick_file, layer_model, BDAXES, false, false, calc);
    WindowSelect(0);
    redisplay();
    mark_project_changed();
}

}  // namespace

void model_fit_outdated() {
    std::fill(pick_file.CALCFLAG.begin(), pick_file.CALCFLAG.end(), Logical(false));
    pick_file.RMSERR = 0.0f;
    pick_file.AVGERR = 0.0f;
    show_spread_status();
}

void handle_edit_command(int id, const GUIMESSAGE& /*msg*/) {
    if (id == kCmdPickBreaks || id == kCmdShotRecords) {
        if (child_windows.IWINMSG == 0) {
            open_shot_window(shot_records());
            loop_state.LSHOTHELP = shot_window.key_help_shown;
            return;
        }
    }
    if (id == kCmdShotHeader && !from_shot_window()) {
        // Edit Shot Header of the point pop-up: the highlight goes first.
        unhighlight_shot();
        point_shot_header_command(shot_records(), std::max(loop_state.popup_shot, 1));
        return;
    }
    if (id == kCmdShotHeaders && child_windows.IWINMSG == 0) {
        shot_headers_command(shot_records());
        return;
    }
    if (from_shot_window() && shot_pick_parameter_command(shot_records(), id)) return;

    if (record_processing_command(shot_records(), id)) return;
    if (from_shot_window() && shot_edit_command(shot_records(), id)) return;
    switch (id) {
        case kCmdClearTopography:
            clear_topography();
            break;
        case kCmdTopography:
            edit_topography(false);
            break;
        case kCmdTopographyNorthingEasting:
            edit_topography(true);
            break;
        case kCmdLayerVelocities:
            layer_velocities();
            break;
        default: break;  // not offered by the window it came from
    }
}

}  // namespace tv
