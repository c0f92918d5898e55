// Import, export and print. From the shot window Print and Export to SEG-2
// and SEG-Y act on its record; the other branches are not built yet.

#include "shell/commands.h"
#include "shell/window_events.h"

namespace tv {

void handle_import_export_command(int id, const GUIMESSAGE& /*msg*/) {
    if (from_shot_window() && (id == 40012 || id == 40176 || id == 40177)) {
        shot_file_command(shot_records(), id);
        return;
    }
    command_not_available();
}

}  // namespace tv
