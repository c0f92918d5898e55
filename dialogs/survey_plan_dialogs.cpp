#include "dialogs/dialog_loop.h"
#include "dialogs/survey_plan_dialogs.h"

#include <new>
#include <utility>

#include "formats/topography_import.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/message_box.h"
#include "library/work_budget.h"
#include "model/layer_model.h"
#include "model/survey_plan.h"
#include "storage/pick_file.h"

namespace {

using tv::confirmed;
using tv::load;

// The shot fields both dialogs share.
void put_shots(const PLANPARMS& p) {
    WDIALOGPUTCHECKBOXL(1342, p.LENDSHOTS);
    WDIALOGPUTCHECKBOXL(1348, p.LENDREPLACE);
    WDIALOGPUTCHECKBOXL(1344, p.LFARSHOTS);
    WDialogPutInteger(1345, p.NFARPAIRS);
    WDialogPutReal(1346, p.FARSPACE);
    WDIALOGPUTCHECKBOXL(1347, p.LINTSHOTS);
    WDialogPutInteger(1349, p.NINTSHOTS);
}

void get_shots(PLANPARMS& p) {
    WDIALOGGETCHECKBOXL(1342, p.LENDSHOTS);
    WDIALOGGETCHECKBOXL(1348, p.LENDREPLACE);
    WDIALOGGETCHECKBOXL(1344, p.LFARSHOTS);
    WDialogGetInteger(1345, p.NFARPAIRS);
    WDialogGetReal(1346, p.FARSPACE);
    WDIALOGGETCHECKBOXL(1347, p.LINTSHOTS);
    WDialogGetInteger(1349, p.NINTSHOTS);
}

// A count typed far larger than meant plans a survey that takes hours and
// gigabytes: one beyond the memory is refused with the dialog's storage
// message, and one of more than a million travel times is asked about, both
// before anything is made.
constexpr std::string_view kPlanSubject = "The survey plan makes";
constexpr std::string_view kPlanUnits = "travel times";

bool survey_size_confirmed(const PLANPARMS& p, std::string_view no_storage) {
    if (!tv::planned_spread_fits(p)) {
        WINMSG(no_storage);
        return false;
    }
    return tv::large_work_confirmed(kPlanSubject, tv::planned_time_count(p), kPlanUnits,
                                    [&p] { return tv::planned_survey_seconds(p); });
}

// The topography of a planning: a copy of the model's fields, then flat or
// imported into the copy. 0, or the import's status, or -1 after the storage
// message.
int planned_topography(const LAYERMODEL& model, LAYERMODEL& scratch) {
    try {
        scratch = LAYERMODEL{};
        scratch.NTOPO = model.NTOPO;
        scratch.XTOPO = model.XTOPO;
        scratch.ZTOPO = model.ZTOPO;
        scratch.XEAST = model.XEAST;
        scratch.YNORTH = model.YNORTH;
        scratch.map_coordinates = model.map_coordinates;
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kPlanAllocFailed);
        return -1;
    }
    if (plan_parms.LIMPTOPO) {
        int status = 0;
        IMPORTTOPO(scratch, true, status);
        return status;
    }
    if (tv::flat_plan_topography(plan_parms, scratch) != 0) {
        WINMSG(tv::kPlanAllocFailed);
        return -1;
    }
    return 0;
}

}  // namespace

void PLANDLG(PICKFILE& pf, LAYERMODEL& model, int& status) {
    status = 1;
    if (!load(tv::kSurveyPlanningDialog)) {
        status = -1;
        return;
    }
    PLANPARMS& p = plan_parms;
    WDialogPutInteger(1343, p.NGEOPLAN);
    WDialogPutReal(1213, p.GEOSPPLAN);
    put_shots(p);
    WDialogPutRadioButton(p.LIMPTOPO ? 1350 : 1351);
    const bool ok = confirmed();
    if (ok) {
        WDialogGetInteger(1343, p.NGEOPLAN);
        WDialogGetReal(1213, p.GEOSPPLAN);
        get_shots(p);
        int choice = 2;
        WDialogGetRadioButton(1350, choice);
        p.LIMPTOPO = choice == 1;
    }
    WDialogUnload();
    if (!ok) return;
    if (tv::planned_shot_count(p) < 1) {
        WINMSG(tv::kNoShotsSelected);
        status = -1;
        return;
    }
    if (!survey_size_confirmed(p, tv::kPlanAllocFailed)) {
        status = -1;
        return;
    }
    LAYERMODEL scratch;
    status = planned_topography(model, scratch);
    if (status != 0) return;
    PICKFILE fresh;
    fresh.UNITS = pf.UNITS;
    if (tv::build_planned_spread(p, scratch, fresh) != 0) {
        WINMSG(tv::kPlanAllocFailed);
        status = -1;
        return;
    }
    pf = std::move(fresh);
    model.NTOPO = scratch.NTOPO;
    model.XTOPO.swap(scratch.XTOPO);
    model.ZTOPO.swap(scratch.ZTOPO);
    model.XEAST.swap(scratch.XEAST);
    model.YNORTH.swap(scratch.YNORTH);
    model.map_coordinates = scratch.map_coordinates;
    status = 0;
}

void EDITPLANDLG(PICKFILE& pf, const LAYERMODEL& model, int& status) {
    status = 1;
    if (!load(tv::kEditSurveyPlanDialog)) {
        status = -1;
        return;
    }
    PLANPARMS& p = plan_parms;
    put_shots(p);
    const bool ok = confirmed();
    if (ok) get_shots(p);
    WDialogUnload();
    if (!ok) return;
    if (tv::planned_shot_count(p) < 1) {
        WINMSG(tv::kNoShotsSelected);
        status = -1;
        return;
    }
    if (!survey_size_confirmed(p, tv::kEditPlanAllocFailed)) {
        status = -1;
        return;
    }
    PICKFILE fresh;
    fresh.UNITS = pf.UNITS;
    if (tv::build_planned_spread(p, model, fresh) != 0) {
        WINMSG(tv::kEditPlanAllocFailed);
        status = -1;
        return;
    }
    pf = std::move(fresh);
    status = 0;
}
