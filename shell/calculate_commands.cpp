// The Calculate and Tools commands.

#include "shell/calculate_commands.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/model_dialogs.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "model/body_levels.h"
#include "model/forward.h"
#include "model/grm_parms.h"
#include "model/inversion.h"
#include "model/inversion_control.h"
#include "model/inversion_parameters.h"
#include "model/layer_edits.h"
#include "model/layer_model.h"
#include "model/model_estimation.h"
#include "model/model_settings.h"
#include "model/node_coverage.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/main_mouse.h"
#include "shell/main_plots.h"
#include "shell/main_window.h"
#include "shell/plot_layout.h"
#include "shell/redisplay.h"
#include "shell/unsaved_work.h"
#include "shell/window_events.h"

namespace tv {

namespace {

// Until the program installs the GRM window, GRM Interpretation does nothing.
GrmEntry no_grm_window() {
    return [] { return -1; };
}

GrmEntry grm_entry = no_grm_window();

// ---------------------------------------------------------------- shared steps

// Whether every layer of the model has a velocity; else the refusal naming
// the layer is shown, for a command that then changes nothing.
bool model_has_velocities() {
    const std::string fault = velocity_fault(layer_model);
    if (fault.empty()) return true;
    WINMSG(fault);
    return false;
}

// The forward calculation of the commands: synthetic times only, no progress
// dialog. Its status (0, 1 cancelled, -1 failed after its message).
int forward() {
    int status = 0;
    CALCMRG(pick_file, layer_model, BDAXES, false, false, status);
    return status;
}

void redraw(bool rays) {
    if (!loop_state.LLOADED) return;
    REDISPLAY(pick_file, layer_model, dd_section, TDAXES[0], DAXES, EAXES, TTAXES, TVAXES, BDAXES,
              rays);
}
void redraw_without_rays() { redraw(false); }
void redraw_with_rays() { redraw(display_flags.LRAYS); }

void body_levels() {
    bool changed = false;
    BOLEVL(layer_model, changed);
}

// "Initial Calclation" (padded) and "error:" in the main window.
void status_texts() {
    std::string text(kInitialCalculation);
    text.resize(kStatusTextLength, ' ');
    WindowSelect(0);
    WindowOutText(kInitialCalculationX, kInitialCalculationY, text);
    WindowOutText(kErrorLabelX, kErrorLabelY, kErrorLabel);
}

// The velocity colour fill, off while an estimate or an inversion works and
// back as it was on every way out of the command.
class ColourFillOff {
public:
    ColourFillOff() : saved_(display_flags.LCFill) { display_flags.LCFill = false; }
    ~ColourFillOff() { restore(); }
    ColourFillOff(const ColourFillOff&) = delete;
    ColourFillOff& operator=(const ColourFillOff&) = delete;
    void restore() { display_flags.LCFill = saved_; }

private:
    bool saved_;
};

// The end of a command that changed a display switch or the data.
void finish() {
    menu_states();
    redraw_without_rays();
}
// The same for the commands that switched the colour fill off.
void finish(ColourFillOff& fill) {
    fill.restore();
    finish();
}

// An inversion run with the rules; true when it ended normally (by a rule or
// after its iterations). A cancelled or failed run (its message shown) ends
// the estimate: the model keeps what the run gave it, and the fit shown
// belongs to that model. After the run the boundary nodes that no arrival
// reaches take the depth of the reached nodes beside them (the run's damping
// moves them without any measure of fit); every caller's forward
// calculation follows. The project is marked changed only when the model
// moved: a run cancelled or failed before any step took leaves it as saved.
bool invert(const INVCONTROL& control) {
    ModelSnapshot before;
    before.take(layer_model);
    int status = 0;
    MORE_STEPS(pick_file, layer_model, BDAXES, TTAXES, control, status);
    level_unreached_nodes(pick_file, layer_model, model_estimation.following);
    if (!before.same_as(layer_model)) mark_project_changed();
    return status == 0;
}

// The Model Estimation Parameters dialog with the program's values; false
// after Cancel. On OK the layer count the dialog started from is remembered,
// the chain flags follow the new count (a new count also makes the next
// estimate take new starting values) and the units text goes to the pick
// file and the plots. Only a new unit is a change to save here: the flags
// cleared say no more than that the assignments and reciprocal times must
// be estimated again, and an estimate that builds its model marks the
// project changed itself, so one that ends at its layer table (Cancel, or a
// failed build) leaves the saved flag as it was.
bool estimation_parameters() {
    model_estimation.layers_before = model_estimation.layers;
    std::string units = pick_file.UNITS;
    int status = 0;
    RIPARMS(model_estimation.layers, model_estimation.geophones_per_node,
            model_estimation.following, units, IGSPACE, status);
    if (status != 0) return false;

    const bool layers_changed = model_estimation.layers != model_estimation.layers_before;
    const std::string new_units(units_are_feet(units) ? kUnitsFeet : kUnitsMetres);
    const bool units_changed = new_units != pick_file.UNITS;
    pick_file.LASSIGNED = false;
    if (layers_changed) {
        pick_file.LRECIP = false;
        renew_model_estimate = true;
    }
    pick_file.UNITS = new_units;
    plot_units = new_units;
    if (units_changed) mark_project_changed();
    return true;
}

// MAKELAYERS of an estimate with the dialog's values; true when it built the
// model (a Cancel of its layer dialog or a failure, with its message, ends
// the command with the model as it was).
bool make_layers(int layers, bool use_boreholes, bool force_fit) {
    int status = 0;
    MAKELAYERS(pick_file, layer_model, layers, model_estimation.geophones_per_node,
               model_estimation.following, use_boreholes, force_fit, renew_model_estimate,
               status);
    if (status != 0) return false;
    model_vertices_free = false;
    mark_project_changed();
    return true;
}

// The display switches of an estimate: the layers coloured, the model shown,
// assignment mode left.
void show_estimate_switches() {
    display_flags.LAYERS = true;
    display_flags.IModelDisplay = 3;
    loop_state.LASSIGN = false;
}

void scale_model_axes() {
    SCALE_BY(BDAXES, layer_model);
    SIZE_REF(TTAXES, BDAXES);
}

// ---------------------------------------------------------------- the commands

// The start of every estimate: the data checked and the parameters asked
// for. False when the command ends here, before anything changed.
bool start_estimate() {
    if (!loop_state.LLOADED) {
        WINMSG(kNoDataToEstimate);
        return false;
    }
    return estimation_parameters();
}

// The first half of every estimate: the model built and drawn, the first
// inversion run on it. False when the command ends (a Cancel, a failed
// estimate, an inversion cancelled or failed).
bool build_and_invert(bool use_boreholes, bool force_fit) {
    if (!make_layers(model_estimation.layers, use_boreholes, force_fit)) return false;
    body_levels();
    renew_model_estimate = false;
    status_texts();
    redraw_without_rays();

    int status = 0;
    INVPARMS(status, ESTINV1);
    if (status != 0) return false;
    const bool ran = invert(ESTINV1);
    forward();
    if (!ran) return false;
    redraw_without_rays();
    return true;
}

// The second half on the model as re-fitted or released: drawn, then the
// second inversion. False after a Cancel of its dialog.
bool invert_again() {
    body_levels();
    forward();
    redraw_without_rays();
    int status = 0;
    INVPARMS(status, ESTINV2);
    if (status != 0) return false;
    invert(ESTINV2);
    forward();
    return true;
}

void estimate_model() {
    if (!start_estimate()) return;
    ColourFillOff fill;
    show_estimate_switches();
    display_flags.IDataDisplay = 4;
    menu_states();

    if (!build_and_invert(false, false)) return finish(fill);
    WINMSG(kReadyToMakeLayersAgain);
    if (!make_layers(0, false, false)) return finish(fill);
    if (!invert_again()) return finish(fill);

    fill.restore();
    scale_model_axes();
    finish();
}

void estimate_with_boreholes(bool force_fit) {
    if (!start_estimate()) return;
    ColourFillOff fill;
    if (!build_and_invert(pick_file.NBH >= 1, force_fit)) return finish(fill);
    free_boundary_elevations(layer_model);
    if (force_fit) fix_nearest_boundary_points(layer_model, pick_file);
    if (!invert_again()) return finish(fill);

    show_estimate_switches();
    fill.restore();
    if (!force_fit) scale_model_axes();
    finish();
}

void estimate_layer_assignments() {
    int status = 0;
    CALCMRG(pick_file, layer_model, BDAXES, true, true, status);
    // A cancelled run has assigned the shots it reached; a failed one
    // changed nothing.
    if (status != -1) mark_project_changed();
    if (status == 0) {
        pick_file.LASSIGNED = true;
        pick_file.LRECIP = false;
        display_flags.LAYERS = true;
        WindowSelect(0);
        WMenuSetState(kCmdColorCodeLayers, 2, 1);
    }
    menu_states();
    redraw_with_rays();
}

void estimate_reciprocal_times() {
    if (!pick_file.LASSIGNED) {
        WINMSG(kAssignLayersFirst);
        return;
    }
    WCursorShape(1);
    bool error = false;
    SORTSHOTS(pick_file, error);
    if (error) {
        WCursorShape(0);
        return;
    }
    const int status = ESTIMATERECIP(pick_file, layer_model, grm_parms);
    WCursorShape(0);
    // The shot sorting has renewed the stored position tables either way;
    // the reciprocal times count as estimated only when their tables were
    // made.
    mark_project_changed();
    if (status == 0) pick_file.LRECIP = true;
    menu_states();
    redraw_with_rays();
    if (status != 0) return;
    const int pairs = estimated_pair_count(pick_file);
    WindowSelect(0);
    WindowOutStatusBarNote(kReciprocalTimesStatusPart, std::string(kReciprocalTimesEstimated) +
                                                           std::to_string(pairs) +
                                                           (pairs == 1 ? " shot pair" : " shot pairs"));
}

void forward_calculation() {
    if (!model_has_velocities()) return;
    display_flags.IModelDisplay = 3;
    forward();
    mark_project_changed();
    menu_states();
    redraw_with_rays();
}

// What the forward calculation keeps in the pick file beside the synthetic
// times, to tell whether a run on a model that did not move changed any of
// it (times of an earlier model, a different layer count).
struct StoredFit {
    float rms = 0.0f;
    float average = 0.0f;
    int layers = 0;
    bool recip = false;
    std::vector<Logical> calculated;

    explicit StoredFit(const PICKFILE& pf)
        : rms(pf.RMSERR), average(pf.AVGERR), layers(pf.NLAYERS), recip(pf.LRECIP), calculated(pf.CALCFLAG) {}
    bool operator==(const StoredFit& o) const {
        return std::memcmp(&rms, &o.rms, sizeof rms) == 0 &&
               std::memcmp(&average, &o.average, sizeof average) == 0 && layers == o.layers &&
               recip == o.recip && calculated == o.calculated;
    }
};

void invert_model() {
    if (layer_model.NBOD < 1) {
        WINMSG(kNoLayers);
        return;
    }
    if (!model_has_velocities()) return;
    ColourFillOff fill;
    display_flags.IModelDisplay = 3;
    const StoredFit fit_before(pick_file);
    invert(INVMODEL);
    forward();
    if (!(StoredFit(pick_file) == fit_before)) mark_project_changed();
    fill.restore();
    menu_states();
    redraw_with_rays();
}

// The per-layer X-Y values of the GRM parameters hold one value per layer of
// the pick file: made (all 0) when missing or too short, else kept.
void size_xy_values() {
    const int layers = std::max(pick_file.NLAYERS, 0);
    const bool present = !grm_parms.XYLAYER.empty();
    if (present && grm_parms.NXY >= layers &&
        static_cast<int>(grm_parms.XYLAYER.size()) >= layers)
        return;
    grm_parms.XYLAYER.assign(static_cast<std::size_t>(layers), 0.0f);
    grm_parms.NXY = layers;
}

void grm_interpretation() {
    if (!pick_file.LRECIP) {
        WINMSG(kReciprocalTimesFirst);
        return;
    }
    if (window_open(child_windows.IWINREF)) CLOSEREFRACWIND();
    // Picks that could not be transferred keep the window open.
    if (!settle_unsaved_work(UnsentPicks::Send, false)) return;
    bool error = false;
    SORTSHOTS(pick_file, error);
    if (error) return;
    size_xy_values();

    if (grm_entry() == 0) {
        loop_state.LASSIGN = false;
        redraw_with_rays();
    }
    WindowSelect(0);
    WMenu(kMainMenu);
    WMenuToolbar(kMainToolbar);
    menu_states();
    // The GRM window wrote its readouts into the main window's status bar:
    // they go with it, and the main window shows its own again.
    show_spread_status();
    show_key_help_once();
}

// A layer edit, then the forward calculation, the change and the redraw,
// also after a Cancel of its dialog. A refusal or a failure has changed
// nothing and shown its message.
void layer_edit(int (*edit)(LAYERMODEL&, int), int body) {
    const int failures = dialog_load_failures();
    const int status = edit(layer_model, body);
    // An edit whose dialog could not be loaded has said so and asked nothing:
    // the model is as it was, nothing is recomputed.
    if (dialog_load_failures() != failures) return;
    if (status != -1) {
        forward();
        mark_project_changed();
    }
    // A layer added or moved may lie beyond the elevation axis: the axes
    // follow the model, so that the graph shows what the edit made.
    if (status == 0) scale_model_axes();
    menu_states();
    redraw_with_rays();
}

int add(LAYERMODEL& model, int) { return add_layer(model); }
int resample(LAYERMODEL& model, int) { return resample_layers(model); }

void autocalculate() {
    display_flags.LAUTOCALC = !display_flags.LAUTOCALC;
    menu_states();
}

}  // namespace

void set_grm_entry(GrmEntry entry) { grm_entry = entry ? std::move(entry) : no_grm_window(); }
void reset_grm_entry() { grm_entry = no_grm_window(); }

void free_boundary_elevations(LAYERMODEL& model) {
    for (int b = 1; b <= model.NBOD; ++b) {
        const int first = model.IV1[b - 1];
        const int last = model.IV2[b - 1];
        for (int v = first; v <= last; ++v) {
            if (model.LAYER[b - 1] && v >= last - 3) break;
            model.LZFIX[v - 1] = true;
            model.IPOINT[v - 1] = v;
        }
    }
}

void fix_nearest_boundary_points(LAYERMODEL& model, const PICKFILE& pf) {
    if (model.NBOD < 1) return;
    const int first = model.IV1[model.NBOD - 1];
    const int last = model.IV2[model.NBOD - 1] - 4;
    const int count = std::min(pf.NBH, static_cast<int>(pf.BHPOS.size()));
    for (int k = 0; k < count; ++k) {
        const float at = pf.BHPOS[k];
        int nearest = first;
        float best = std::fabs(model.XVRT[first - 1] - at);
        for (int v = first + 1; v <= last; ++v) {
            const float d = std::fabs(model.XVRT[v - 1] - at);
            if (d < best) {
                best = d;
                nearest = v;
            }
        }
        if (nearest == first) continue;
        model.LZFIX[nearest - 1] = false;
        model.IPOINT[nearest - 1] = nearest;
    }
}

void handle_calculate_command(int id, const GUIMESSAGE& /*msg*/) {
    switch (id) {
        case kCmdEstimateModel:
            estimate_model();
            break;
        case kCmdEstimateModelUsingBoreholes:
            estimate_with_boreholes(false);
            break;
        case kCmdEstimateModelForcingBoreholes:
            estimate_with_boreholes(true);
            break;
        case kCmdEstimateLayerAssignments:
            estimate_layer_assignments();
            break;
        case kCmdEstimateReciprocalTimes:
            estimate_reciprocal_times();
            break;
        case kCmdForwardCalculation:
            forward_calculation();
            break;
        case kCmdInvertModel:
            invert_model();
            break;
        case kCmdGrmInterpretation:
            grm_interpretation();
            break;
        case kCmdAddLayer:
            layer_edit(add, 0);
            break;
        case kCmdDeleteALayer:
            layer_edit(delete_layer, 0);
            break;
        case kCmdSplitLayer:
            layer_edit(split_layer, 0);
            break;
        case kCmdResampleLayers:
            layer_edit(resample, 0);
            break;
        case kCmdPopupDeleteLayer:
            layer_edit(delete_layer, loop_state.chosen_body);
            break;
        case kCmdPopupSplitLayer:
            layer_edit(split_layer, loop_state.chosen_body);
            break;
        case kCmdAutocalculate:
            autocalculate();
            break;
        default:
            break;
    }
}

}  // namespace tv
