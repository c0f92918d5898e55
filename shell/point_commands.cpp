// The point, shot and trace pop-up commands. Next and Previous Shot, OK and
// Cancel act on the shot window; the other branches are not built yet.

#include "shell/commands.h"
#include "shell/window_events.h"
#include "shotwindow/processing_commands.h"

namespace tv {

void handle_point_command(int id, const GUIMESSAGE& /*msg*/) {
    const bool shot = from_shot_window();
    if (shot && (id == 40058 || id == 40059 || id == 40111 || id == 2)) {
        shot_file_command(shot_records(), id);
        return;
    }
    if (shot && trace_popup_command(shot_records(), id)) return;
    command_not_available();
}

}  // namespace tv
