// The main program's records and the routines its commands share.

#include "shell/program.h"

#include "kit/kit.h"
#include "library/kit_calls.h"
#include "shell/labels.h"
#include "storage/records/grm_grid.h"

AXISREC TTAXES;
AXISREC TVAXES;
AXISREC BDAXES;
std::array<AXISREC, 2> TDAXES{};
AXISREC DAXES;
AXISREC EAXES;
AXISREC DIFFAXES;
AXISREC TRAXES;

tv::MainWindowRecord MAINWINDOW;

namespace tv {

PICKFILE pick_file;
LAYERMODEL layer_model;
TDRESULTS td_results;
DDSECTION dd_section;
DDSECTION averaged_section;
std::string project_file_name;

SHOTREC shot_record;
TRPARMS trace_parms;
int current_shot = 0;
std::string shot_record_file;

LastZoomCopies last_zoom;
ModelEstimationDefaults model_estimation;
bool renew_model_estimate = false;
LoopState loop_state;

ProjectRecords project_records() {
    // The initialisers are positional and must keep the order of ProjectRecords' members; of the
    // pair in TDAXES only the first is handed over.
    return {pick_file, layer_model, td_results, dd_section, averaged_section, TDAXES[0],
            DAXES,     EAXES,       TTAXES,     TVAXES,     BDAXES,           label_list,
            grm_grid};
}

// Holds one level only: each save overwrites the one before. restore_last_zoom must name the same
// records, or one graph would keep its new ranges while the others go back.
void save_last_zoom() {
    last_zoom.ttaxes = TTAXES;
    last_zoom.tvaxes = TVAXES;
    last_zoom.bdaxes = BDAXES;
    last_zoom.tdaxes = TDAXES;
    last_zoom.daxes = DAXES;
    last_zoom.eaxes = EAXES;
    last_zoom.diffaxes = DIFFAXES;
}

void restore_last_zoom() {
    TTAXES = last_zoom.ttaxes;
    TVAXES = last_zoom.tvaxes;
    BDAXES = last_zoom.bdaxes;
    TDAXES = last_zoom.tdaxes;
    DAXES = last_zoom.daxes;
    EAXES = last_zoom.eaxes;
    DIFFAXES = last_zoom.diffaxes;
}

// Replaces the whole record, so the highlighted shot, the pop-up's choice and the key-help
// switches all return to their defaults.
void reset_loop_state() { loop_state = LoopState{}; }

bool model_vertices_free = false;

namespace {

std::string trimmed_right(std::string_view text) {
    // npos means an empty or all-blank name, which gives an empty string.
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

void set_loaded_title() {
    std::string title(kLoadedTitlePrefix);
    title += trimmed_right(pick_file.PFNAME);
    title += kLoadedTitleSuffix;
    // The cut comes after the suffix is added, so an overlong name costs the suffix first.
    if (title.size() > static_cast<std::size_t>(kTitleLength)) title.resize(kTitleLength);
    MAINWINDOW.title = title;
    WindowSelect(0);
    WindowTitle(MAINWINDOW.title);
}

void set_start_title() {
    MAINWINDOW.title = std::string(kStartTitle);
    WindowSelect(0);
    WindowTitle(MAINWINDOW.title);
}

void show_key_help_once() {
    if (loop_state.LKEYHELPSEEN) return;
    // Set before the panel is loaded, so a failed load is not tried again. LKEYHELP follows only
    // once the panel is shown, which keeps close_key_help from unloading one that never loaded.
    loop_state.LKEYHELPSEEN = true;
    if (!load_panel(kKeyHelpDialog, kKeyHelpInstance)) return;
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    loop_state.LKEYHELP = true;
}

void close_key_help() {
    if (!loop_state.LKEYHELP) return;
    WDialogSelect(kKeyHelpInstance);
    WDialogHide();
    WDialogUnload();
    loop_state.LKEYHELP = false;
}

void mark_project_changed() { pick_file.LSAVED = false; }

}  // namespace tv

int TARNOVAL() {
    // A non-zero start status is returned as it is, and the message loop does not run.
    int status = tv::start_program();
    if (status != 0) return status;
    return tv::run_message_loop();
}
