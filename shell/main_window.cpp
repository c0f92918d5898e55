// The main window's status bar, menu states and geometry.

#include "shell/main_window.h"

#include "kit/kit.h"
#include "library/display_flags.h"
#include "shell/menu_states.h"
#include "shell/program.h"

namespace tv {

void set_main_status_parts() {
    WindowSelect(0);
    WindowStatusBarParts(static_cast<int>(kMainStatusWidths.size()), kMainStatusWidths.data());
}

void store_main_geometry() {
    WindowSelect(0);
    store_window_geometry(Remembered::Window);
}

void menu_states() {
    if (loop_state.LASSIGN)
        SETASSIGNMENUSTATES();
    else
        SETMENUSTATES();
}

}  // namespace tv
