#pragma once
// The two survey planning dialogs. Both edit the run's plan values
// (plan_parms) and, on OK, build the planned spread (model/survey_plan.h)
// into a fresh pick file that replaces the one given only when everything
// succeeded:
// - PLANDLG, dialog 207 "Survey Planning": the whole plan, with a flat or an
//   imported topography, which replaces the model's topography;
// - EDITPLANDLG, dialog 214 "Edit Survey Plan": the shots of the plan, the
//   elevations taken from the model's topography as it stands (the model is
//   not changed).
// A spacing field left as shown keeps the plan's spacing (the pattern
// rounds); a spacing typed is taken as typed. OK with a spacing that lays
// out no plan (tv::plan_spacing_fault: no number above 0, or positions of
// 1.0e10 or more) warns, naming the field, and shows the dialog again with
// what was typed. The plan editor checks the plan's geophone spacing, which
// it does not show, after its dialog, and OK with nothing edited there
// rebuilds nothing (status 1).
// Status 0 planned; 1 cancelled (also a cancelled topography import); -1
// refused or failed after a message ("No shots selected", a failed import,
// storage). After 1 or -1 the spread and the model are as they were; the plan
// keeps what OK read.

struct PICKFILE;
struct LAYERMODEL;

void PLANDLG(PICKFILE& pf, LAYERMODEL& model, int& status);
void EDITPLANDLG(PICKFILE& pf, const LAYERMODEL& model, int& status);

namespace tv {

inline constexpr int kSurveyPlanningDialog = 207;
inline constexpr int kEditSurveyPlanDialog = 214;
inline constexpr const char* kPlanAllocFailed = "CANNOT ALLOCATE ARRAYS IN PLANDLG";
inline constexpr const char* kEditPlanAllocFailed = "CANNOT ALLOCATE ARRAYS IN EDITPLANDLG";

}  // namespace tv
