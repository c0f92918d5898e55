#include "dialogs/velocity_fields.h"

#include <string>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/text_conversion.h"
#include "model/layer_model.h"

namespace {

// The text typed and the value the kit reads from it, as the velocity of
// the layer.
bool typed_velocity_sound(const std::string& text, float value, int layer, tv::VelocityRows rows) {
    float read = 0.0f;
    if (text.find_first_not_of(' ') == std::string::npos || LBADREAL(text, read)) {
        WINWRN(WDialogNumberRefusal(text));
        return false;
    }
    if (!tv::is_layer_velocity(value)) {
        WINWRN(tv::velocity_refusal(layer, rows));
        return false;
    }
    return true;
}

}  // namespace

namespace tv {

bool velocity_field_sound(int field, int layer, VelocityRows rows) {
    std::string text;
    float value = 0.0f;
    WDialogGetString(field, text);
    WDialogGetReal(field, value);
    if (typed_velocity_sound(text, value, layer, rows)) return true;
    WDialogSetField(field);
    return false;
}

bool velocity_cell_sound(int grid, int column, int row, int layer, VelocityRows rows) {
    std::string text;
    float value = 0.0f;
    WGridGetCellString(grid, column, row, text);
    WGridGetCellReal(grid, column, row, value);
    if (typed_velocity_sound(text, value, layer, rows)) return true;
    WGridSetCell(grid, column, row);
    return false;
}

}  // namespace tv
