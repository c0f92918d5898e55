#include "shell/editor_commands.h"

#include <vector>

#include "dialogs/travel_time_editors.h"
#include "kit/kit.h"
#include "shell/program.h"
#include "shell/redisplay.h"
#include "storage/edited_shot.h"

namespace tv {

namespace {

SHOTTIMES* shot_of(int shot) {
    if (shot <= 0) shot = 1;
    if (shot > pick_file.NSHOTS || shot > static_cast<int>(pick_file.SHOTS.size())) return nullptr;
    return &pick_file.SHOTS[static_cast<std::size_t>(shot - 1)];
}

// The shot after the editor's OK is shown again; a shot the editor changed
// is a change to save (the save question comes at Exit).
void after_edit(bool changed) {
    if (changed) mark_project_changed();
    WindowSelect(0);
    if (loop_state.LLOADED) redisplay();
}

}  // namespace

int edit_travel_time_data(int shot) {
    SHOTTIMES* s = shot_of(shot);
    if (!s) return -1;
    const SHOTTIMES before = *s;
    int status = 0;
    TTEDITDLG(*s, status);
    if (status == 0) after_edit(!same_edited_shot_values(before, *s));
    return status;
}

int edit_layer_assignments(int shot) {
    SHOTTIMES* s = shot_of(shot);
    if (!s) return -1;
    const std::vector<int> before = s->ILAYER;
    int status = 0;
    TTLAYERDLG(*s, pick_file.NLAYERS, status);
    if (status != 0) return status;
    const bool changed = s->ILAYER != before;
    if (changed) pick_file.LRECIP = false;
    after_edit(changed);
    return status;
}

}  // namespace tv
