// The questions before a command replaces the spread in memory or the
// program ends, and the closing of the shot window that follows them.

#include "shell/unsaved_work.h"

#include "dialogs/simple_dialogs.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "shell/program.h"
#include "shell/window_events.h"
#include "storage/project_file.h"

namespace tv {

namespace {

// The shot window's picks: 0 go on, -1 stop (Cancel, or picks that could not
// be sent; the message was shown).
int settle_shot_picks(UnsentPicks how) {
    if (!window_open(child_windows.IWINSHOT)) return 0;
    ShotWindowRecords r = shot_records();
    // A record that belongs to no shot of the spread has nowhere to go.
    if (!shot_window.has_traces(r.record) || r.shot < 1 || r.shot > r.picks.NSHOTS) return 0;
    // A send the user declined keeps the spread's shot; the command goes on.
    if (how == UnsentPicks::Send) return send_shot_picks(r) < 0 ? -1 : 0;
    if (r.record.LPICKSAVED) return 0;
    bool yes = false, cancel = false;
    WINANSC(kSavePicksQuestion, yes, cancel);
    if (cancel) return -1;
    if (yes && send_shot_picks(r) < 0) return -1;
    return 0;
}

// The project's save question: true when the caller may go on.
bool project_changes_settled() {
    if (!loop_state.LLOADED || pick_file.LSAVED) return true;
    bool save = false;
    int status = 0;
    SAVEFILEDLGTARNOVAL(pick_file.PFNAME, save, status);
    if (status != 0) return false;
    if (save && project_file_command("SAVE") != 0) {
        WindowSelect(0);
        return false;
    }
    return true;
}

}  // namespace

int project_file_command(std::string_view mode) {
    int status = 0;
    BIOTARNV(pick_file, layer_model, td_results, dd_section, averaged_section, TDAXES[0], DAXES,
             EAXES, TTAXES, TVAXES, BDAXES, mode, project_file_name, status);
    return status;
}

bool settle_unsaved_work(UnsentPicks picks, bool save_question) {
    if (settle_shot_picks(picks) != 0) return false;
    if (save_question && !project_changes_settled()) return false;
    if (window_open(child_windows.IWINSHOT)) {
        CLOSESHOTWIND();
        int status = 0;
        DEALLOCSR(shot_record, status);
    }
    WindowSelect(0);
    return true;
}

}  // namespace tv
