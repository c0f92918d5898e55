/*
 * Holds the one shared options record, which a reset replaces whole.
 */
#include "storage/pick_out_options.h"

namespace tv {

PICKOUTOPTS pick_out_options;

void reset_pick_out_options() { pick_out_options = PICKOUTOPTS{}; }

}  // namespace tv
