#include "shell/refraction_hardcopy.h"

#include "kit/kit.h"

namespace tv {

void draw_refraction_window_for_hardcopy() { WindowSelect(0); }

}  // namespace tv
