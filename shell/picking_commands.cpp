// The shot window's picking and processing commands. The magnified pick
// window's commands act here; the others are not built yet.

#include "shell/commands.h"
#include "shell/window_events.h"
#include "shotwindow/processing_commands.h"

namespace tv {

void handle_picking_command(int id, const GUIMESSAGE& /*msg*/) {
    if (from_shot_window() && shot_pick_window_command(shot_records(), id)) return;
    if (process_traces_command(shot_records(), id)) return;
    command_not_available();
}

}  // namespace tv
