// The shot-window picking and processing commands.

#include "shell/commands.h"

namespace tv {

// Not built yet: each command shows the notice and changes nothing.
void handle_picking_command(int /*id*/, const GUIMESSAGE& /*msg*/) { command_not_available(); }

}  // namespace tv
