// The survey planning commands: Create Survey (a planned spread and a new
// model), Create Model (a new model under the spread in memory) and Edit
// Survey (new shots under the model in memory). Each ends with the model's
// synthetic times as the data, assigned to layers.
//
// The command works on copies of the pick file, the model and the axes until
// the last calculation has succeeded, and only then puts them in place: a
// Cancel in any of its dialogs, or a failure of the model building or of the
// forward calculation, leaves the loaded project loaded and shown as it was.

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "dialogs/model_dialogs.h"
#include "dialogs/survey_plan_dialogs.h"
#include "grm/travel_time_axes.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "model/body_levels.h"
#include "model/forward.h"
#include "model/model_estimation.h"
#include "model/model_settings.h"
#include "model/shot_positions.h"
#include "model/survey_plan.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/labels.h"
#include "shell/main_mouse.h"
#include "shell/main_window.h"
#include "shell/menu_states.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "shell/redisplay.h"
#include "shell/unsaved_work.h"
#include "shell/window_events.h"
#include "storage/project_file.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv {

namespace {

constexpr std::string_view kModelContainsNoLayers = "Model contains no layers";
constexpr std::string_view kCannotCopyProject = "CANNOT ALLOCATE ARRAYS FOR THE SURVEY PLANNING";

// The topography-following factor of the model estimation (0..1), kept for
// the run.
float topography_factor = 0.0f;

void release_bodies(LAYERMODEL& m) {
    m.NBOD = 0;
    m.NFAULTS = 0;
    std::vector<float>().swap(m.VBOD);
    std::vector<int>().swap(m.IV1);
    std::vector<int>().swap(m.IV2);
    std::vector<int>().swap(m.ILEVL);
    std::vector<int>().swap(m.INCLBD);
    std::vector<int>().swap(m.IPOINT);
    std::vector<Logical>().swap(m.LAYER);
    std::vector<Logical>().swap(m.LVFIX);
    std::vector<float>().swap(m.XVRT);
    std::vector<float>().swap(m.ZVRT);
    std::vector<float>().swap(m.VVRT);
    std::vector<Logical>().swap(m.LXFIX);
    std::vector<Logical>().swap(m.LZFIX);
    std::vector<Logical>().swap(m.LVVFIX);
}

void release_boreholes(PICKFILE& pf) {
    pf.NBH = 0;
    std::vector<float>().swap(pf.BHPOS);
    std::vector<float>().swap(pf.BHDEPTH);
    std::vector<int>().swap(pf.NUMBERBH);
}

void clear_calculation(PICKFILE& pf) {
    std::fill(pf.CALCFLAG.begin(), pf.CALCFLAG.end(), Logical{false});
    pf.LASSIGNED = false;
    pf.LRECIP = false;
    pf.RMSERR = 0.0f;
    pf.AVGERR = 0.0f;
}

void scale_axes(const PICKFILE& pf, const LAYERMODEL& model, AXISREC& tt, AXISREC& bd) {
    SCALE_RX(tt, pf);
    SCALE_RY(tt, pf);
    bd = tt;
    SCALE_BY(bd, model);
    SIZE_REF(tt, bd);
}

// The work on copies; true when everything succeeded and pf, model, tt and
// bd hold the new project.
bool plan(int id, PICKFILE& pf, LAYERMODEL& model, AXISREC& tt, AXISREC& bd) {
    int status = 0;
    if (id == kCmdCreateSurvey) PLANDLG(pf, model, status);
    if (id == kCmdEditSurvey) EDITPLANDLG(pf, model, status);
    if (status != 0) return false;

    ModelEstimationDefaults estimation = model_estimation;
    float factor = topography_factor;
    if (id != kCmdEditSurvey) {
        std::string units = pf.UNITS;
        int igspace = IGSPACE;
        RIPARMS(estimation.layers, estimation.geophones_per_node, factor, units, igspace, status);
        if (status != 0) return false;
        model_estimation = estimation;
        topography_factor = factor;
        IGSPACE = igspace;
        pf.UNITS = units;
    }
    clear_calculation(pf);
    scale_axes(pf, model, tt, bd);
    if (id != kCmdEditSurvey) {
        release_bodies(model);
        MAKELAYERS(pf, model, estimation.layers, estimation.geophones_per_node, factor, false, false,
                   renew_model_estimate, status);
        if (status != 0) return false;
    }
    bool changed = false;
    BOLEVL(model, changed);
    CALCMRG(pf, model, bd, false, false, status);
    if (status != 0) return false;
    // The synthetic times become the data, for as many geophones as planned.
    for (SHOTTIMES& shot : pf.SHOTS) {
        const int n = std::min({plan_parms.NGEOPLAN, shot.NGEO, static_cast<int>(shot.SYNTIMES.size()),
                                static_cast<int>(shot.TRTIMES.size())});
        std::copy_n(shot.SYNTIMES.begin(), std::max(0, n), shot.TRTIMES.begin());
    }
    pf.RMSERR = 0.0f;
    pf.AVGERR = 0.0f;
    CALCMRG(pf, model, bd, true, true, status);
    if (status != 0) return false;
    pf.LASSIGNED = true;
    pf.LRECIP = false;
    pf.LSAVED = false;
    return true;
}

void survey_command(int id) {
    if (id == kCmdEditSurvey && layer_model.NBOD < 1) {
        WINMSG(kModelContainsNoLayers);
        return;
    }
    if (!settle_unsaved_work(UnsentPicks::Ask, true)) return;
    if (window_open(child_windows.IWINREF)) CLOSEREFRACWIND();
    WindowSelect(0);

    PICKFILE pf;
    LAYERMODEL model;
    AXISREC tt = TTAXES;
    AXISREC bd = BDAXES;
    try {
        if (id == kCmdCreateSurvey) {
            pf.UNITS = pick_file.UNITS;
        } else {
            pf = pick_file;
        }
        model = layer_model;
    } catch (const std::bad_alloc&) {
        WINMSG(kCannotCopyProject);
        return;
    }
    const bool done = plan(id, pf, model, tt, bd);
    WindowSelect(0);
    if (!done) return;
    // A planned model's vertices may be dragged sideways too.
    model_vertices_free = true;

    pick_file = std::move(pf);
    if (id != kCmdEditSurvey) {
        layer_model = std::move(model);
        // Synthetic data under a new model: saved to a file of its own, never
        // over the project the spread came from.
        forget_project_file();
    }
    TTAXES = tt;
    BDAXES = bd;
    plot_units = pick_file.UNITS;
    set_loaded_title();
    release_results(td_results);
    release_section(dd_section);
    release_section(averaged_section);
    release_boreholes(pick_file);
    NOGRM();
    label_list.NLABELS = 0;
    display_flags.IModelDisplay = 3;
    loop_state.LLOADED = true;
    loop_state.LTRIMOK = trimmed_export_allowed(loop_state.LLOADED, pick_file);
    display_flags.LAYERS = true;
    menu_states();
    WindowSelect(0);
    WMenuSetState(kCmdColorCodeLayers, 2, 1);
    scale_axes(pick_file, layer_model, TTAXES, BDAXES);
    redisplay();
    count_geophone_positions(pick_file);
    show_spread_status();
    save_last_zoom();
}

}  // namespace

void handle_survey_command(int id, const GUIMESSAGE& /*msg*/) { survey_command(id); }

}  // namespace tv
