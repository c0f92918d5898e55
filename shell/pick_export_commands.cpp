// The pick export commands: the picks of shot-record files exported into
// one file, with the shown record's name offered for it.

#include "resources/command_ids.h"
#include "shell/commands.h"
#include "library/display_flags.h"
#include "shell/program.h"
#include "shotwindow/pick_export.h"
#include "shotwindow/shot_window.h"

namespace tv {

void handle_pick_export_command(int id, const GUIMESSAGE& /*msg*/) {
    if (id != kCmdExportShotPicksGrm) return;
    const bool shown = window_open(child_windows.IWINSHOT) && shot_window.has_traces(shot_record);
    pick_export_command(shown ? std::string_view(shot_record.SRNAME) : std::string_view());
}

}  // namespace tv
