// The zoom, pan and display commands.

#include "shell/commands.h"

namespace tv {

// Not built yet: each command shows the notice and changes nothing.
void handle_zoom_command(int /*id*/, const GUIMESSAGE& /*msg*/) { command_not_available(); }

}  // namespace tv
