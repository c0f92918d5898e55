// The commands the loop handles itself: Exit, New Fault and Delete Fault.

#include "library/message_box.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/redisplay.h"

namespace tv {

void new_fault() {
    if (add_fault(layer_model, loop_state.model_x) != 0) {
        WINMSG(kGrowFaultsFailed);
        return;
    }
    mark_project_changed();
    if (loop_state.LLOADED) redisplay();
}

void delete_chosen_fault() {
    // Without a valid chosen fault nothing changes: no changed flag, no redraw.
    const int status = delete_fault(layer_model, loop_state.chosen_fault);
    loop_state.chosen_fault = 0;
    if (status != 0) return;
    mark_project_changed();
    if (loop_state.LLOADED) redisplay();
}

void handle_loop_command(int id, const GUIMESSAGE& /*msg*/) {
    switch (id) {
        case kCmdExit:
            shutdown_program();
            break;
        case kCmdNewFault:
            new_fault();
            break;
        case kCmdDeleteFault:
            delete_chosen_fault();
            break;
        default:
            break;
    }
}

}  // namespace tv
