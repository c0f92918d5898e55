#pragma once
// The parameter dialogs of the layered model's commands: Model Estimation
// Parameters (148), Number of Layers (222), Refraction Layer Parameters
// (157), Layer Velocities (191), Inversion Parameters (151) and the
// Refraction Velocity Editor (145). Each loads its dialog, puts the values,
// shows it modally at the kit's default position and reads the fields back
// after OK (button 1) only; status 0 after OK, -1 after Cancel, which leaves
// every input as it was. A value outside its field's range is replaced by
// the start value when the dialog opens.

#include <span>
#include <string>
#include <string_view>

#include "model/inversion_control.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"

// nlayers (2..41, start 2), per_node geophones per node (1 up, start 1), f
// the topography-following factor (0..1, shown as NINT(100 f) on the track
// bar, read back as position / 100), units "(m)     " or "(ft)    ", igspace
// the spacing choice (-1 smallest, 0 most common, 1 largest).
void RIPARMS(int& nlayers, int& per_node, float& f, std::string& units, int& igspace,
             int& status);
// The spread's number of layers (2 up) and length unit. A changed count
// releases the reciprocal tables (tv::set_layer_count).
void NLAYERSDLG(PICKFILE& pf, int& status);
// The surface velocity and count (0..40) velocities and depths. OK with a
// depth greater than the next warns and shows the dialog again with what was
// typed; equal neighbours pass. OK takes only the fields and cells the user
// changed: a value left alone keeps every bit (the pattern rounds).
//
// LYRPARMS, LYRVELS and VELEDIT take only velocities: OK with a velocity that
// is blank or no number ("Please enter a number") or not a finite number
// above 0 (tv::velocity_refusal, naming the layer) warns and shows the dialog
// again with what was typed; the caller's values change only after an OK
// whose every velocity is one.
void LYRPARMS(float& surface_velocity, std::span<float> velocities, std::span<float> depths,
              int count, int& status);
// The surface velocity and count (0..40) velocities.
void LYRVELS(float& surface_velocity, std::span<float> velocities, int count, int& status);
// The stopping rules, each field in the range INVCONTROL declares for it
// (model/inversion_control.h), a value outside it shown as its replacement.
void INVPARMS(int& status, INVCONTROL& control);
// The surface velocity and the body velocities, one row per layer (layer 0
// first, at most 50 rows) with their free flags LVFIX(0..NBOD).
void VELEDIT(LAYERMODEL& model, int& status);

namespace tv {

inline constexpr int kModelEstimationDialog = 148;
inline constexpr int kInversionParametersDialog = 151;
inline constexpr int kLayerParametersDialog = 157;
inline constexpr int kLayerVelocitiesDialog = 191;
inline constexpr int kNumberOfLayersDialog = 222;
inline constexpr int kVelocityEditorDialog = 145;

// The fields of Inversion Parameters.
inline constexpr int kIterationsField = 1021;
inline constexpr int kRatioField = 1022;
inline constexpr int kFloorField = 1024;

inline constexpr std::string_view kDepthOrderWarning = "Depths must be in increasing order";
inline constexpr std::string_view kUnitTextMetres = "(m)     ";
inline constexpr std::string_view kUnitTextFeet = "(ft)    ";
// The most layers an estimate takes: the layer table holds 40 boundaries.
inline constexpr int kMostLayers = 41;

// Installs the dialogs the model routines ask (tv::ModelDialogs).
void install_model_dialogs();

}  // namespace tv
