// The dialogs and services the shot-record window calls, installed at
// start-up.

#include "dialogs/simple_dialogs.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"
#include "shotwindow/shot_window_dialogs.h"

namespace tv {

void install_shot_window_hooks() {
    ShotWindowDialogs d;
    d.real_number = [](std::string_view prompt, float& value, int& status) {
        NUMINDLG(prompt, value, status);
    };
    d.integer_number = [](std::string_view prompt, int& value, int& status) {
        INUMINDLG(prompt, value, status);
    };
    d.redraw_main_window = [] {
        WindowSelect(0);
        if (loop_state.LLOADED) redisplay();
    };
    d.mark_project_changed = [] { mark_project_changed(); };
    d.assign_mode = [] { return loop_state.LASSIGN; };
    set_shot_window_dialogs(std::move(d));
}

}  // namespace tv
