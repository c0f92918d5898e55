/*
 * Holds the program's single set of dialog hooks. It starts with cancelling answers, and
 * installing replaces only the hooks supplied, so each one can be called at any time.
 */
#include "model/model_dialogs.h"

namespace tv {
namespace {

ModelDialogs cancelling_dialogs() {
    ModelDialogs d;
    d.layer_parameters = [](float&, std::span<float>, std::span<float>, int, int& status) {
        status = -1;
    };
    d.add_layer = [](int& layer, int, float&, float&) { layer = 0; };
    d.delete_layer = [](int& layer, int) { layer = 0; };
    d.split_layer = [](int& layer, int, int& status) {
        layer = 0;
        status = -1;
    };
    d.resample_layers = [](int&) {};
    return d;
}

ModelDialogs& installed() {
    // Built on the first call, so it exists however early a hook is installed or asked for.
    static ModelDialogs d = cancelling_dialogs();
    return d;
}

template <class F>
void take(F& to, const F& from) {
    // Calling an empty std::function throws, so an empty one never replaces a working hook.
    if (from) to = from;
}

}  // namespace

void set_model_dialogs(const ModelDialogs& dialogs) {
    ModelDialogs& to = installed();
    take(to.layer_parameters, dialogs.layer_parameters);
    take(to.add_layer, dialogs.add_layer);
    take(to.delete_layer, dialogs.delete_layer);
    take(to.split_layer, dialogs.split_layer);
    take(to.resample_layers, dialogs.resample_layers);
}

const ModelDialogs& model_dialogs() { return installed(); }

void reset_model_dialogs() { installed() = cancelling_dialogs(); }

}  // namespace tv
