// The edit commands. Pick Breaks and Shot Records open the shot window; the
// shot window's own edit commands act on its record; the other branches are
// not built yet.

#include "library/display_flags.h"
#include "shell/commands.h"
#include "shell/window_events.h"
#include "shotwindow/pick_commands.h"

#include "shotwindow/processing_commands.h"
#include "shotwindow/shot_headers.h"

namespace tv {

void handle_edit_command(int id, const GUIMESSAGE& /*msg*/) {
    if (id == 40091 || id == 40186) {
        if (child_windows.IWINMSG == 0) {
            open_shot_window(shot_records());
            loop_state.LSHOTHELP = shot_window.key_help_shown;
            return;
        }
    }
    if (id == 40132 && child_windows.IWINMSG == 0) {
        shot_headers_command(shot_records());
        return;
    }
    if (from_shot_window() && shot_pick_parameter_command(shot_records(), id)) return;

    if (record_processing_command(shot_records(), id)) return;
    if (from_shot_window() && shot_edit_command(shot_records(), id)) return;
    command_not_available();
}

}  // namespace tv
