// The zoom, pan and display commands. From the shot window they act on its
// view; the main window's branches are not built yet.

#include "shell/commands.h"
#include "shell/window_events.h"

namespace tv {

void handle_zoom_command(int id, const GUIMESSAGE& /*msg*/) {
    if (from_shot_window()) {
        if (shot_view_command(shot_records(), id)) return;
        if (shot_pick_window_command(shot_records(), id)) return;
    }
    command_not_available();
}

}  // namespace tv
