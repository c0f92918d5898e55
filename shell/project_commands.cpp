// The project file, Create Spread and Append commands.

#include "shell/commands.h"

namespace tv {

// Not built yet: each command shows the notice and changes nothing.
void handle_project_command(int /*id*/, const GUIMESSAGE& /*msg*/) { command_not_available(); }

}  // namespace tv
