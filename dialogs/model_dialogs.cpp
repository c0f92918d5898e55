#include "dialogs/model_dialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/layer_edit_dialogs.h"
#include "dialogs/shown_values.h"
#include "dialogs/velocity_fields.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "model/model_dialogs.h"
#include "model/model_estimation.h"

namespace {

constexpr int kLayersField = 1002;
constexpr int kFollowBar = 1004;
constexpr int kPerNodeField = 1008;
constexpr int kMetres = 1127;
constexpr int kFeet = 1128;
constexpr int kSmallest = 1338;
constexpr int kMostCommon = 1340;
constexpr int kLargest = 1341;
constexpr int kSurfaceField = 1217;
constexpr int kVelocityGrid = 1002;
constexpr int kDepthGrid = 1004;
constexpr int kEditorGrid = 1028;
constexpr int kEditorRows = 50;
constexpr const char* kVelocityPattern = "(F8.1)";

bool is_feet(std::string_view units) {
    while (!units.empty() && units.back() == ' ') units.remove_suffix(1);
    return units == "(ft)";
}

int clamp_rows(int count) { return std::clamp(count, 0, tv::kLayerTableSize); }

// The velocities typed into the current dialog after OK: field `surface`
// (0: none) holds the surface layer's, rows 1..n of the grid column those of
// the layers from first_layer on, named in a refusal as `rows` says. False,
// after the first that is none was refused, unless every one is a velocity.
bool typed_velocities_sound(int surface, int grid, int column, int n, int first_layer, tv::VelocityRows rows) {
    if (surface != 0 && !tv::velocity_field_sound(surface, 0, rows)) return false;
    for (int row = 1; row <= n; ++row)
        if (!tv::velocity_cell_sound(grid, column, row, first_layer + row - 1, rows)) return false;
    return true;
}

}  // namespace

void RIPARMS(int& nlayers, int& per_node, float& f, std::string& units, int& igspace,
             int& status) {
    WMessageEnable(MSG_PUSH_BUTTON, 1);
    WMessageEnable(MSG_CLOSE_REQUEST, 1);
    if (!tv::load_dialog(tv::kModelEstimationDialog)) {
        status = -1;
        return;
    }
    // Values outside their fields open as the nearest sound ones; the
    // following fraction shows as a position of 0 to 100.
    int layers = nlayers >= 2 && nlayers <= tv::kMostLayers ? nlayers : 2;
    int per = per_node >= 1 ? per_node : 1;
    int position = static_cast<int>(std::lround(100.0f * std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f)));
    bool feet = is_feet(units);
    int spacing = igspace < 0 ? 1 : igspace > 0 ? 3 : 2;  // smallest, most common, largest
    tv::FieldBindings fields;
    fields.integer(kLayersField, layers)
        .range(2, tv::kMostLayers)
        .track_bar(kFollowBar, position)
        .integer(kPerNodeField, per)
        .either(feet, kFeet, kMetres)
        .choice(spacing, {kSmallest, kMostCommon, kLargest});
    if (tv::ask_fields(tv::kModelEstimationDialog, fields)) {
        nlayers = layers;
        per_node = per;
        f = static_cast<float>(position) / 100.0f;
        units = std::string(feet ? tv::kUnitTextFeet : tv::kUnitTextMetres);
        igspace = spacing - 2;
        status = 0;
    } else {
        status = -1;
    }
}

void NLAYERSDLG(PICKFILE& pf, int& status) {
    WMessageEnable(MSG_PUSH_BUTTON, 1);
    WMessageEnable(MSG_CLOSE_REQUEST, 1);
    if (!tv::load_dialog(tv::kNumberOfLayersDialog)) {
        status = -1;
        return;
    }
    int count = pf.NLAYERS >= 2 ? pf.NLAYERS : 2;
    bool feet = is_feet(pf.UNITS);
    tv::FieldBindings fields;
    fields.integer(kLayersField, count).either(feet, kFeet, kMetres);
    if (tv::ask_fields(tv::kNumberOfLayersDialog, fields)) {
        // The pick file keeps its unit text without the padding.
        pf.UNITS = feet ? "(ft)" : "(m)";
        tv::set_layer_count(pf, count);
        status = 0;
    } else {
        status = -1;
    }
}

void LYRPARMS(float& surface_velocity, std::span<float> velocities, std::span<float> depths,
              int count, int& status) {
    const int n = std::min({clamp_rows(count), static_cast<int>(velocities.size()),
                            static_cast<int>(depths.size())});
    if (!tv::load_dialog(tv::kLayerParametersDialog)) {
        status = -1;
        return;
    }
    // Values left alone come back with every bit (the pattern rounds).
    const tv::ShownReal surface = tv::put_shown_real(kSurfaceField, surface_velocity, kVelocityPattern);
    tv::ShownColumn velocity_column{kVelocityGrid, 1, false, {velocities.begin(), velocities.begin() + n}, {}};
    tv::ShownColumn depth_column{kDepthGrid, 1, false, {depths.begin(), depths.begin() + n}, {}};
    WGridRows(kVelocityGrid, n);
    WGridRows(kDepthGrid, n);
    velocity_column.put(n, kVelocityPattern);
    depth_column.put(n, kVelocityPattern);
    status = -1;
    while (tv::confirmed()) {
        // The grids' rows stand under "Refractor Parameters:" and
        // "Refractor Velocities:": row i is Refractor i.
        if (!typed_velocities_sound(kSurfaceField, kVelocityGrid, 1, n, 1, tv::VelocityRows::Refractors)) {
            WDialogSelect(tv::kLayerParametersDialog);
            continue;
        }
        depth_column.read(n);
        const std::vector<float>& typed = depth_column.values;
        bool ordered = true;
        for (int i = 0; i + 1 < n && ordered; ++i)
            if (typed[i] > typed[i + 1]) ordered = false;
        if (!ordered) {
            // The dialog stays loaded with what the user typed.
            WINWRN(tv::kDepthOrderWarning);
            WDialogSelect(tv::kLayerParametersDialog);
            continue;
        }
        std::copy(typed.begin(), typed.end(), depths.begin());
        tv::get_real_if_edited(surface, surface_velocity);
        velocity_column.read(n);
        std::copy(velocity_column.values.begin(), velocity_column.values.end(), velocities.begin());
        status = 0;
        break;
    }
    WDialogUnload();
    WMessageEnable(MSG_PUSH_BUTTON, 1);
}

void LYRVELS(float& surface_velocity, std::span<float> velocities, int count, int& status) {
    const int n = std::min(clamp_rows(count), static_cast<int>(velocities.size()));
    if (!tv::load_dialog(tv::kLayerVelocitiesDialog)) {
        status = -1;
        return;
    }
    // A velocity left alone comes back with every bit (the pattern rounds).
    const tv::ShownReal surface = tv::put_shown_real(kSurfaceField, surface_velocity, kVelocityPattern);
    tv::ShownColumn column{kVelocityGrid, 1, false, {velocities.begin(), velocities.begin() + n}, {}};
    WGridRows(kVelocityGrid, n);
    column.put(n, kVelocityPattern);
    status = -1;
    while (tv::confirmed()) {
        // The grids' rows stand under "Refractor Parameters:" and
        // "Refractor Velocities:": row i is Refractor i.
        if (!typed_velocities_sound(kSurfaceField, kVelocityGrid, 1, n, 1, tv::VelocityRows::Refractors)) {
            WDialogSelect(tv::kLayerVelocitiesDialog);
            continue;
        }
        tv::get_real_if_edited(surface, surface_velocity);
        column.read(n);
        std::copy(column.values.begin(), column.values.end(), velocities.begin());
        status = 0;
        break;
    }
    WDialogUnload();
    WMessageEnable(MSG_PUSH_BUTTON, 1);
}

void INVPARMS(int& status, INVCONTROL& control) {
    if (!tv::load_dialog(tv::kInversionParametersDialog)) {
        status = -1;
        return;
    }
    // Each field takes its declared range (INVCONTROL::kRATIO, ...) in place
    // of its resource's, and a value outside it opens as the range's
    // replacement; a field left alone gives its value back with every bit
    // (the shown text rounds).
    constexpr auto iterations = INVCONTROL::kMAXITER;
    constexpr auto ratio = INVCONTROL::kRATIO, error_floor = INVCONTROL::kFLOOR;
    INVCONTROL shown = control;
    shown.MAXITER = iterations.within_range(shown.MAXITER);
    shown.RATIO = ratio.within_range(shown.RATIO);
    shown.FLOOR = error_floor.within_range(shown.FLOOR);
    tv::FieldBindings fields;
    fields.shown_integer(tv::kIterationsField, shown.MAXITER)
        .range(iterations.low, iterations.high)
        .shown_real_within(tv::kRatioField, shown.RATIO, {}, ratio.low, ratio.high)
        .range(ratio.low, ratio.high)
        .shown_real_within(tv::kFloorField, shown.FLOOR, {}, error_floor.low, error_floor.high)
        .range(error_floor.low, error_floor.high);
    if (tv::ask_fields(tv::kInversionParametersDialog, fields)) {
        control = shown;
        status = 0;
    } else {
        status = -1;
    }
}

void VELEDIT(LAYERMODEL& model, int& status) {
    const int rows = std::clamp(model.NBOD + 1, 1, kEditorRows);
    std::vector<int> layer(static_cast<std::size_t>(rows));
    std::vector<float> velocity(static_cast<std::size_t>(rows));
    std::vector<int> free(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        layer[r] = r;
        velocity[r] = r == 0 ? model.VBKG
                             : (r - 1 < static_cast<int>(model.VBOD.size()) ? model.VBOD[r - 1] : 0.0f);
        free[r] = r < static_cast<int>(model.LVFIX.size()) && model.LVFIX[r] ? 1 : 0;
    }
    if (!tv::load_dialog(tv::kVelocityEditorDialog)) {
        status = -1;
        return;
    }
    WGridRows(kEditorGrid, rows);
    WGridPutInteger(kEditorGrid, 1, layer.data(), rows);
    // A velocity left alone comes back with every bit (the pattern rounds).
    tv::ShownColumn column{kEditorGrid, 2, false, velocity, {}};
    column.put(rows, kVelocityPattern);
    WGridPutCheckBox(kEditorGrid, 3, free.data(), rows);
    status = -1;
    while (tv::confirmed()) {
        // Row 1 is the surface layer.
        if (!typed_velocities_sound(0, kEditorGrid, 2, rows, 0, tv::VelocityRows::Layers)) {
            WDialogSelect(tv::kVelocityEditorDialog);
            continue;
        }
        column.read(rows);
        WGridGetCheckBox(kEditorGrid, 3, free.data(), rows);
        model.VBKG = column.values[0];
        for (int r = 1; r < rows && r - 1 < static_cast<int>(model.VBOD.size()); ++r)
            model.VBOD[r - 1] = column.values[r];
        for (int r = 0; r < rows && r < static_cast<int>(model.LVFIX.size()); ++r)
            model.LVFIX[r] = free[r] != 0;
        status = 0;
        break;
    }
    WDialogUnload();
}

namespace tv {

void install_model_dialogs() {
    ModelDialogs d;
    d.layer_parameters = [](float& vs, std::span<float> v, std::span<float> z, int n, int& st) {
        LYRPARMS(vs, v, z, n, st);
    };
    install_layer_edit_dialogs(d);
    set_model_dialogs(d);
}

}  // namespace tv
