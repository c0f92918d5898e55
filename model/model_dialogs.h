#pragma once
// The parameter dialogs the model routines ask, installed by the program at
// start-up (tv::install_model_dialogs in dialogs/model_dialogs.h). Until a
// dialog is installed its hook answers Cancel, so a routine of model/ run
// without the GUI (a test) abandons its work unless the test installs a
// scripted answer.

#include <functional>
#include <span>

namespace tv {

struct ModelDialogs {
    // LYRPARMS: the surface velocity, the refractor velocities and depths of
    // count layers (count <= 40; the spans hold at least count entries).
    // OK: the depths are in non-decreasing order, all three are read back
    // and status is 0. Cancel: status -1, nothing changed.
    std::function<void(float& surface_velocity, std::span<float> velocities,
                       std::span<float> depths, int count, int& status)>
        layer_parameters;
    // ADDPARMS: the layer to add (in and out; shown as layer_count when it
    // lies outside 1..layer_count), its velocity and thickness (in and out).
    // Cancel: layer 0.
    std::function<void(int& layer, int layer_count, float& velocity, float& thickness)>
        add_layer;
    // DELPARMS: the layer to delete (in and out, as for add_layer).
    // Cancel: layer 0.
    std::function<void(int& layer, int layer_count)> delete_layer;
    // SPLPARMS: the layer to split (in and out, as for add_layer); status 0
    // after OK. Cancel: layer 0 and status -1.
    std::function<void(int& layer, int layer_count, int& status)> split_layer;
    // RESPARMS: the number of points to resample the boundaries to (in and
    // out, 2..100000). Cancel leaves it unchanged (the caller cannot tell).
    std::function<void(int& points)> resample_layers;
};

// Installs the hooks; an empty member keeps the hook it replaces.
void set_model_dialogs(const ModelDialogs& dialogs);
// The installed hooks, every member callable (an uninstalled one answers
// Cancel).
const ModelDialogs& model_dialogs();
// Puts every hook back to its Cancel answer (for tests).
void reset_model_dialogs();

}  // namespace tv
