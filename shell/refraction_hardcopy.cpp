#include "shell/refraction_hardcopy.h"

#include "kit/kit.h"
#include "library/display_flags.h"
#include "shell/program.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/refraction_window.h"
#include "shotwindow/shot_window.h"

namespace tv {

void draw_refraction_window_for_hardcopy() {
    if (window_open(child_windows.IWINREF)) {
        WindowSelect(child_windows.IWINREF);
        refit_refraction_window(pick_file, shot_window.times, 0, 1);
    }
    WindowSelect(0);
}

void redraw_refraction_window_on_screen() {
    if (window_open(child_windows.IWINREF)) {
        const QuietFlatFit quiet;
        refit_refraction_window(pick_file, shot_window.times, 0, -1);
    }
    WindowSelect(0);
}

}  // namespace tv
