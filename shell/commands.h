#pragma once
// Menu-command dispatch: every command identifier the program knows belongs
// to one command group, and each group has one handler, in a shell file of
// its own (shell/<group>_commands.cpp). The loop calls dispatch_command()
// after its menu preamble; the dispatcher clears the two drag flags after
// the handler, and an identifier of no group only clears them. A group's
// command posted from a window that does not offer it changes nothing.

#include <span>

#include "shell/program.h"

namespace tv {

enum class CommandGroup {
    None,            // no handler: the identifier is ignored
    Loop,            // Exit, New Fault, Delete Fault
    Labels,          // label and arrow commands
    PointShotTrace,  // point, shot and trace pop-ups; OK, Close, Cancel of the shot window
    Picking,         // shot-window picking and processing, picker training
    PickExport,      // pick export of all shots
    Survey,          // survey planning
    Calculate,       // Calculate and Tools
    Display,         // display switches, properties, help
    Project,         // project file; Create Spread and Append
    ImportExport,    // import, export and print
    Zoom,            // zoom, pan and display
    Edit,            // edit commands
};

// The identifiers of a group, in the order of the group's menu description.
std::span<const int> command_ids(CommandGroup group);
// The group of an identifier (None when it has none).
CommandGroup command_group(int id);

// Runs the handler of the command's group, then clears the drag flags.
void dispatch_command(int id, const GUIMESSAGE& msg);

// The group handlers, each called with the identifier and the message.
void handle_loop_command(int id, const GUIMESSAGE& msg);
void handle_label_command(int id, const GUIMESSAGE& msg);
void handle_point_command(int id, const GUIMESSAGE& msg);
void handle_picking_command(int id, const GUIMESSAGE& msg);
void handle_pick_export_command(int id, const GUIMESSAGE& msg);
void handle_survey_command(int id, const GUIMESSAGE& msg);
void handle_calculate_command(int id, const GUIMESSAGE& msg);
void handle_display_command(int id, const GUIMESSAGE& msg);
void handle_project_command(int id, const GUIMESSAGE& msg);
void handle_import_export_command(int id, const GUIMESSAGE& msg);
void handle_zoom_command(int id, const GUIMESSAGE& msg);
void handle_edit_command(int id, const GUIMESSAGE& msg);

// After a change of the model's surface: the synthetic times, their RMS and
// average misfit belong to the model as it was. Every shot's calculation
// flag becomes false (the plot no longer draws its synthetic times), the
// RMS and average misfit become 0, and the status bar shows them.
void model_fit_outdated();

// New Fault at the model point of the context menu, and Delete Fault of the
// fault chosen in the fault context menu.
void new_fault();
void delete_chosen_fault();

// The values the project commands keep for the run (the noise amplitude and
// seed of Transfer Synthetic to Data) back to their start (the start-up).
void reset_project_commands();

}  // namespace tv
