#include "dialogs/dialog_loop.h"
#include "dialogs/layer_edit_dialogs.h"
#include "dialogs/shown_values.h"

#include "kit/kit.h"
#include "library/dialog_values.h"

namespace {

using tv::confirmed;
using tv::load;

// A layer field: the proposal (the number of layers when outside 1..count)
// within the range 1..count.
void put_layer(int field, int pos, int count) {
    if (pos < 1 || pos > count) pos = count;
    WDialogRangeInteger(field, 1, count);
    WDialogPutInteger(field, pos);
}

}  // namespace

void ADDPARMS(int& pos, int nmax, float& vel, float& thick) {
    if (!load(tv::kAddLayerDialog)) {
        pos = 0;
        return;
    }
    put_layer(tv::kAddLayerField, pos, nmax);
    // A proposal left alone keeps every bit, an unknown one ("Unknown") too.
    const tv::ShownReal shown_vel = tv::put_shown_real(tv::kAddVelocityField, vel);
    const tv::ShownReal shown_thick = tv::put_shown_real(tv::kAddThicknessField, thick);
    if (confirmed()) {
        tv::get_real_if_edited(shown_vel, vel);
        tv::get_real_if_edited(shown_thick, thick);
        WDialogGetInteger(tv::kAddLayerField, pos);
    } else {
        pos = 0;
    }
    WDialogUnload();
}

void DELPARMS(int& pos, int nbod) {
    if (!load(tv::kDeleteLayerDialog)) {
        pos = 0;
        return;
    }
    put_layer(tv::kDeleteLayerField, pos, nbod);
    if (confirmed()) {
        WDialogGetInteger(tv::kDeleteLayerField, pos);
    } else {
        pos = 0;
    }
    WDialogUnload();
}

void SPLPARMS(int& pos, int nbod, int& status) {
    status = -1;
    if (!load(tv::kSplitLayerDialog)) {
        pos = 0;
        return;
    }
    put_layer(tv::kSplitLayerField, pos, nbod);
    if (confirmed()) {
        WDialogGetInteger(tv::kSplitLayerField, pos);
        status = 0;
    } else {
        pos = 0;
    }
    WDialogUnload();
}

void RESPARMS(int& n) {
    if (!load(tv::kResampleDialog)) return;
    WDialogRangeInteger(tv::kResampleField, tv::kResampleLowest, tv::kResampleHighest);
    WDialogPutInteger(tv::kResampleField, n);
    if (confirmed()) WDialogGetInteger(tv::kResampleField, n);
    WDialogUnload();
}

namespace tv {

void install_layer_edit_dialogs(ModelDialogs& dialogs) {
    dialogs.add_layer = [](int& layer, int count, float& velocity, float& thickness) {
        ADDPARMS(layer, count, velocity, thickness);
    };
    dialogs.delete_layer = [](int& layer, int count) { DELPARMS(layer, count); };
    dialogs.split_layer = [](int& layer, int count, int& status) {
        SPLPARMS(layer, count, status);
    };
    dialogs.resample_layers = [](int& points) { RESPARMS(points); };
}

}  // namespace tv
