// The shot window's picking and processing commands: the Pick menu and the
// magnified pick window's commands act here, the refraction window's
// (Refraction, Add and Remove Layer) in shell/point_commands.cpp.

#include "library/display_flags.h"
#include "shell/commands.h"
#include "shell/point_commands.h"
#include "shell/window_events.h"
#include "shotwindow/filter_window.h"
#include "shotwindow/pick_commands.h"

#include "resources/command_ids.h"
#include "shotwindow/processing_commands.h"
#include "shotwindow/training_command.h"

namespace tv {

void handle_picking_command(int id, const GUIMESSAGE& /*msg*/) {
    if (refraction_command(id)) return;
    if (from_shot_window() && shot_pick_window_command(shot_records(), id)) return;
    if (window_open(child_windows.IWINSHOT) && shot_pick_command(shot_records(), id)) return;

    if (id == kCmdTrainSimplePicker && window_open(child_windows.IWINSHOT)) {
        simple_training_command(shot_records());
        return;
    }
    if (process_traces_command(shot_records(), id)) return;
    if (id == kCmdBandpassFilter) {
        (void)bandpass_filter_command(shot_records());
        return;
    }
    // Any other command of the group is not offered by the window it came from.
}

}  // namespace tv
