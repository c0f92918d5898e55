// The project file commands (Open, Save, Save As), Transfer Synthetic to
// Data, and Create Spread and Append; Save Traces, of the same menu group,
// is shell/save_traces.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/simple_dialogs.h"
#include "formats/create_spread.h"
#include "grm/travel_time_axes.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "model/noise.h"
#include "model/shot_positions.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/labels.h"
#include "shell/main_mouse.h"
#include "shell/main_window.h"
#include "shell/menu_states.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "shell/redisplay.h"
#include "shell/save_traces.h"
#include "shell/unsaved_work.h"
#include "shell/window_events.h"
#include "storage/project_file.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv {

namespace {

constexpr std::string_view kLoadDataFirst = "PLEASE LOAD TRAVEL TIME DATA FIRST";
// The system's own text, spelling included.
constexpr std::string_view kSyntheticNotValid = "Sythetic data not valid. Please do forward model";
constexpr std::string_view kNoisePrompt = "Add random noise to Synthetic (ms)";
constexpr std::string_view kNoiseTooLarge =
    "The noise amplitude is too large: the travel times would be beyond any number";

// What Transfer Synthetic to Data keeps for the run.
struct ProjectCommandState {
    float noise_amplitude = 0.0f;
    std::int16_t noise_seed = -1;
};
ProjectCommandState g_state;

void close_refraction_window() {
    if (window_open(child_windows.IWINREF)) CLOSEREFRACWIND();
}

void release_boreholes(PICKFILE& pf) {
    pf.NBH = 0;
    std::vector<float>().swap(pf.BHPOS);
    std::vector<float>().swap(pf.BHDEPTH);
    std::vector<int>().swap(pf.NUMBERBH);
}

void release_bodies(LAYERMODEL& model) {
    model.NBOD = 0;
    model.NFAULTS = 0;
    model.MAXFAULTS = 0;
    std::vector<float>().swap(model.FAULTPOS);
    std::vector<float>().swap(model.VBOD);
    std::vector<int>().swap(model.IV1);
    std::vector<int>().swap(model.IV2);
    std::vector<int>().swap(model.ILEVL);
    std::vector<int>().swap(model.INCLBD);
    std::vector<Logical>().swap(model.LAYER);
    std::vector<Logical>().swap(model.LVFIX);
    std::vector<float>().swap(model.XVRT);
    std::vector<float>().swap(model.ZVRT);
    std::vector<int>().swap(model.IPOINT);
    std::vector<Logical>().swap(model.LXFIX);
    std::vector<Logical>().swap(model.LZFIX);
    std::vector<float>().swap(model.VVRT);
    std::vector<Logical>().swap(model.LVVFIX);
}

void discard_interpretation() {
    release_results(td_results);
    release_section(dd_section);
    release_section(averaged_section);
    NOGRM();
}

// ---------------------------------------------------------------- Open, Save, Save As

void open_project() {
    if (!settle_unsaved_work(UnsentPicks::Ask, true)) return;
    WindowSelect(0);
    // A cancelled dialog or a failed read leaves the project in memory, the
    // data-loaded flag and the title as they were.
    if (project_file_command("OPEN") != 0) {
        WindowSelect(0);
        return;
    }
    loop_state.LLOADED = true;
    renew_model_estimate = true;
    model_vertices_free = false;
    loop_state.LTRIMOK = trimmed_export_allowed(loop_state.LLOADED, pick_file);
    plot_units = pick_file.UNITS;
    close_refraction_window();
    set_loaded_title();
    redisplay();
    show_spread_status();
    if (!loop_state.LKEYHELPSEEN && loop_state.LLOADED && dd_section.LPRESENT) show_key_help_once();
    save_last_zoom();
}

void save_project(bool save_as) {
    if (!loop_state.LLOADED) {
        WINMSG(kLoadDataFirst);
        return;
    }
    const bool unnamed = pick_file.PFNAME.find(kUnsavedMarker) != std::string::npos;
    if (project_file_command(save_as ? "SAVEAS" : "SAVE") != 0) {
        WindowSelect(0);
        return;
    }
    pick_file.LSAVED = true;
    set_loaded_title();
    if (save_as || unnamed) redisplay();
}

// ---------------------------------------------------------------- Transfer Synthetic to Data

void transfer_synthetic() {
    const int n = std::min(pick_file.NSHOTS, static_cast<int>(pick_file.SHOTS.size()));
    bool valid = n >= 1 && static_cast<int>(pick_file.CALCFLAG.size()) >= n;
    for (int s = 0; valid && s < n; ++s) valid = static_cast<bool>(pick_file.CALCFLAG[s]);
    if (!valid) {
        WINMSG(kSyntheticNotValid);
        return;
    }
    // Every shot's times are replaced: the shot window's record, whose picks
    // a later OK, Next or Previous would write into its shot, goes first.
    if (!settle_unsaved_work(UnsentPicks::Ask, false)) return;
    float amplitude = g_state.noise_amplitude;
    int status = 0;
    NUMINDLG(kNoisePrompt, amplitude, status);
    if (status != 0) return;

    // The noisy times are made first: an amplitude that would give a time
    // beyond any number, or one read as no time where the synthetic has
    // one, is refused and every observed time stays as it was.
    std::int16_t seed = g_state.noise_seed;
    std::vector<std::vector<float>> times(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s) {
        const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s)];
        const int ngeo = std::min({shot.NGEO, static_cast<int>(shot.TRTIMES.size()),
                                   static_cast<int>(shot.SYNTIMES.size())});
        std::vector<float>& noisy = times[static_cast<std::size_t>(s)];
        noisy.resize(static_cast<std::size_t>(std::max(ngeo, 0)));
        for (int g = 0; g < ngeo; ++g) {
            const float synthetic = shot.SYNTIMES[g];
            const float t = synthetic + amplitude * GASDEV(seed);
            if (!std::isfinite(t) || (!isMissingLib(synthetic) && isMissingLib(t))) {
                WINWRN(kNoiseTooLarge);
                return;
            }
            noisy[static_cast<std::size_t>(g)] = t;
        }
    }
    g_state.noise_amplitude = amplitude;
    g_state.noise_seed = seed;
    for (int s = 0; s < n; ++s) {
        SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s)];
        const std::vector<float>& noisy = times[static_cast<std::size_t>(s)];
        std::copy(noisy.begin(), noisy.end(), shot.TRTIMES.begin());
    }
    discard_interpretation();
    release_boreholes(pick_file);
    display_flags.IModelDisplay = 3;
    // Every observed time changed and the results built on them are gone.
    pick_file.LSAVED = false;
    SETMENUSTATES();
    WindowSelect(0);
    redisplay();
}

// ---------------------------------------------------------------- Create Spread, Append

void import_spread(bool create) {
    // Append asks nothing about the project it extends.
    if (!settle_unsaved_work(UnsentPicks::Ask, create)) return;
    close_refraction_window();
    WindowSelect(0);
    int status = 0;
    IMPORTHAND(pick_file, layer_model, create, status);
    WindowSelect(0);
    if (status != 0) return;
    loop_state.LLOADED = true;
    // A new spread belongs to no project file until it is saved.
    if (create) forget_project_file();

    loop_state.LTRIMOK = trimmed_export_allowed(loop_state.LLOADED, pick_file);
    plot_units = pick_file.UNITS;

    // The receivers counted over the shots the spread has now.
    count_geophone_positions(pick_file);
    std::fill(pick_file.CALCFLAG.begin(), pick_file.CALCFLAG.end(), Logical(false));
    pick_file.LASSIGNED = false;
    pick_file.LRECIP = false;
    pick_file.RMSERR = 0.0f;
    pick_file.AVGERR = 0.0f;

    SCALE_RX(TTAXES, pick_file);
    SCALE_RY(TTAXES, pick_file);
    BDAXES = TTAXES;
    SCALE_BY(BDAXES, layer_model);
    SIZE_REF(TTAXES, BDAXES);

    set_loaded_title();

    discard_interpretation();
    if (create) release_boreholes(pick_file);
    release_bodies(layer_model);
    model_vertices_free = false;
    if (create) {
        // The new spread has no model yet: the background velocity of the
        // project before goes with its bodies (the model pane showed it).
        layer_model.VBKG = LAYERMODEL{}.VBKG;
        label_list.NLABELS = 0;
        renew_model_estimate = true;
    }
    display_flags.IModelDisplay = 3;

    SETMENUSTATES();
    WindowSelect(0);
    redisplay();
    show_spread_status();
    save_last_zoom();
}

}  // namespace

void reset_project_commands() { g_state = ProjectCommandState{}; }

void handle_project_command(int id, const GUIMESSAGE& /*msg*/) {
    switch (id) {
        case kCmdOpen:
            open_project();
            break;
        case kCmdSave:
            save_project(false);
            break;
        case kCmdSaveAs:
            save_project(true);
            break;
        case kCmdTransferSynthetic:
            transfer_synthetic();
            break;
        case kCmdSaveTraces:
            save_traces();
            break;
        case kCmdCreateSpread:
            import_spread(true);
            break;
        case kCmdAppendData:
            import_spread(false);
            break;
        case kCmdFindShotRecords:
            find_shot_records();
            break;
        default: break;  // not offered by the window it came from
    }
}

}  // namespace tv
