// The display switch, properties and help commands. From the shot window,
// Properties and Colors act on its view; the main window's branches are not
// built yet.

#include "shell/commands.h"
#include "shell/window_events.h"

namespace tv {

void handle_display_command(int id, const GUIMESSAGE& /*msg*/) {
    if (from_shot_window() && (id == 40010 || id == 40144)) {
        shot_view_command(shot_records(), id);
        return;
    }
    command_not_available();
}

}  // namespace tv
