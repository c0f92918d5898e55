// The point, shot and trace pop-up commands. Next and Previous Shot, OK and
// Cancel act on the shot window; the other branches are not built yet.

#include "shell/commands.h"
#include "shell/editor_commands.h"
#include "shell/message_loop.h"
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
    if (!shot) {
        // The editors of the pop-up shot, and Close of arrival-assignment mode.
        if (id == 40135) {
            edit_travel_time_data(loop_state.popup_shot);
            return;
        }
        if (id == 40136) {
            edit_layer_assignments(loop_state.popup_shot);
            return;
        }
        if (id == 40111 && loop_state.LASSIGN) {
            end_assign_mode();
            return;
        }
        if (id == 40054) {
            const int s = loop_state.popup_shot > 0 ? loop_state.popup_shot : 1;
            if (s <= static_cast<int>(pick_file.SHOTS.size()) &&
                pick_file.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE.find_first_not_of(' ') == std::string::npos) {
                edit_travel_time_data(s);
                return;
            }
        }
    }
    command_not_available();
}

}  // namespace tv
