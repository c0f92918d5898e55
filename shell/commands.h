#pragma once
// Menu-command dispatch: every command identifier the program knows belongs
// to one command group, and each group has one handler, in a shell file of
// its own (shell/<group>_commands.cpp). The loop calls dispatch_command()
// after its menu preamble; the dispatcher clears the two drag flags after
// the handler, and an identifier of no group only clears them. A group's
// command posted from a window that does not offer it changes nothing.

#include <functional>
#include <span>
#include <string>
#include <string_view>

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

// Save Traces: the record written over the trace file `file` of `shot` by
// the shot's file type (SEG-2, SEG-Y, the binary trace file); other types
// get the message that they cannot be saved, and so does a SEG-Y record read
// without its headers. Before anything is written: a file another program
// has written since the shot window read it (or this command wrote it) is
// named and asked about, else a SEG-2 or SEG-Y file's replacement; then,
// when the record holds values the project gave it that the file holds
// otherwise (tv::SavePlan), whether to write them (Yes, No the default, which
// keeps the file's, or Cancel). `ask`, when given, asks the caller's own
// questions last (given the file's full name); false stops the save. Only
// the values the user changed in the record and the project's ones agreed
// to are written; every other value goes out as the file holds it. True
// when the shot's own file was written.
bool save_shot_traces(const SHOTTIMES& shot, const std::string& file, SHOTREC& record, AXISREC& axes,
                      TRPARMS& parms, const std::function<bool(const std::string& file)>& ask = {});

// The texts of Save Traces' refusal of a SEG-Y record read without its
// headers and of its questions.
inline constexpr std::string_view kSegyHeadersNotKept =
    "This record was read with \"Trace Data from SEG-Y files\", which takes the samples alone: the file's "
    "headers are not kept with it, and Save Traces would write them anew from values the program assumed "
    "(the shot at 0, the receivers at 1, 2, 3 ...), over the positions, times and numbers the file holds."
    "\r\n\r\nUse Export to SEG-Y to write the record into a new file.";
// The question before a trace file another program has written since the
// shot window read it is replaced (the file's name on a line of its own).
inline constexpr std::string_view kTraceFileChanged =
    "The trace file has been changed by another program since it was read here:";
inline constexpr std::string_view kReplaceChangedTraceFile =
    "Replace it with the traces shown? Whatever the other program saved there will be lost.";
// The question before values the project holds otherwise than the trace
// file are written into it: the lead, the file, one line a kind of value,
// the tail.
inline constexpr std::string_view kProjectValuesLead =
    "The project holds values for this record that its trace file holds otherwise:";
inline constexpr std::string_view kProjectValuesTail =
    "Write the project's values into the file? No keeps the file's own values there; the picks and the "
    "changes made in the shot window are written either way. Cancel writes nothing.";

// The values the project commands keep for the run (the noise amplitude and
// seed of Transfer Synthetic to Data) back to their start (the start-up).
void reset_project_commands();


}  // namespace tv
