#pragma once
// Velocities as the user types them into a field or a grid cell of the
// current dialog. A blank or unreadable text is no number and is refused
// with the kit's refusal of it (WDialogNumberRefusal: a comma is no decimal
// sign); a number that is not finite or not above 0 is no velocity and is
// refused with tv::velocity_refusal, naming its layer (0 the surface layer,
// i the i-th below it) as the dialog names its rows. A refusal is shown as
// a warning and the value gets the focus; the caller keeps its values and
// shows the dialog again with what was typed.

#include "model/layer_model.h"

namespace tv {

// Field `field` of the current dialog as the velocity of `layer`; true when
// it holds one.
bool velocity_field_sound(int field, int layer, VelocityRows rows);
// The same for cell (column, row) of grid `grid`.
bool velocity_cell_sound(int grid, int column, int row, int layer, VelocityRows rows);

}  // namespace tv
