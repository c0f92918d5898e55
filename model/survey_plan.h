#pragma once
// The survey plan: a straight line of n evenly spaced geophones with end
// shots, far-shot pairs and interior shots, and the spread built from it.
//
// The plan values live for the run (not in the settings file). Both planning
// dialogs show and edit them; the spread measurement (GEOMINMAX) sets the
// spacing to the smallest mean geophone interval it finds, and the GRM-file
// reader sets the geophone count to the largest count of the shots it read.

#include <cstdint>
#include <string_view>

#include "model/layer_model.h"
#include "storage/pick_file.h"

struct PLANPARMS {
    int NGEOPLAN = 24;         // geophone count n
    float GEOSPPLAN = 1.0f;    // geophone spacing s
    bool LENDSHOTS = true;     // end shots
    bool LENDREPLACE = true;   // end shots replace the first and last geophone
    bool LFARSHOTS = true;     // far-shot pairs
    int NFARPAIRS = 2;         // number of far-shot pairs p
    float FARSPACE = 6.0f;     // far-pair spacing D
    bool LINTSHOTS = true;     // interior shots
    int NINTSHOTS = 3;         // number of interior shots m
    bool LIMPTOPO = false;     // import the topography (else flat)
};
extern PLANPARMS plan_parms;

namespace tv {

inline constexpr std::string_view kPlannedSpreadName = "design *";
inline constexpr std::string_view kNoShotsSelected = "No shots selected";

// Why a plan cannot be laid out although its counts are sound: a spacing
// that is no distance (not a finite number above 0); a position at 1.0e10
// or beyond, where a position reads as no value; or a far shot more than
// kPlanSpacingsHeld geophone spacings beyond the line, where the 32-bit
// reals no longer tell its offsets to neighbouring geophones apart (far
// shots 4.3e9 m out gave one travel time for all 24 geophones). The far shots count only
// while they are planned.
enum class PlanSpacingFault { None, GeophoneSpacing, GeophonePositions, FarSpacing, FarPositions };
inline constexpr float kPlanSpacingsHeld = 16777216.0f;  // 2^24
PlanSpacingFault plan_spacing_fault(const PLANPARMS& plan);
// The refusal of a fault (empty for None), naming its field.
std::string_view plan_spacing_refusal(PlanSpacingFault fault);
inline constexpr std::string_view kGeophoneSpacingRefused = "The geophone spacing must be a number above 0";
inline constexpr std::string_view kFarSpacingRefused = "The far-shot spacing must be a number above 0";
inline constexpr std::string_view kGeophonePositionsTooLarge =
    "The geophone spacing is too large: the geophone positions must stay below 1.0E+10";
inline constexpr std::string_view kFarPositionsTooLarge =
    "The far-shot spacing is too large: the far shots must stay below 1.0E+10 and within 16777216 geophone "
    "spacings of the line";

// Back to the start values (tests).
void reset_plan_parms();

// The number of shots of the plan: 2 for end shots, 2 p for far shots, m for
// interior shots, by the switches.
int planned_shot_count(const PLANPARMS& plan);

// The travel times of the plan: its shots times its geophones, in 64 bits
// (0 when either count is below 1).
std::int64_t planned_time_count(const PLANPARMS& plan);

// Whether the memory holds the planned spread (its arrays for every shot and
// geophone); build_planned_spread refuses a plan that it does not.
bool planned_spread_fits(const PLANPARMS& plan);

// How long the program would take to make the plan's survey, in seconds: the
// spread, the model and the two forward calculations over its travel times
// and the drawing of the model, whose boundaries take a node at every
// geophone, from conservative constants (5 microseconds a travel time and
// 0.4 nanoseconds a pair of geophones: the planned survey of a two-layer
// model took 2 microseconds a travel time with a million shots of 24
// geophones, and 333 seconds with 9 shots of a million geophones).
double planned_survey_seconds(const PLANPARMS& plan);

// The positions along the line of the plan's shots, in shot order: end shots
// at (1 - f) s and (n + f) s (f 0 when they replace geophones, else 0.5), far
// pairs left first at -k D and n s + k D, interior shots at j n s / (m + 1) -
// 0.5, formed by repeated addition in single precision. Unsorted.
std::vector<float> planned_shot_positions(const PLANPARMS& plan);

// The flat topography of the plan into the model's topography fields: two
// points at s and n s at elevation 0 with their four closing points, no map
// coordinates (1.0e20 in all six places). Returns 0, or -1 when the arrays
// could not be had (the model is then unchanged).
int flat_plan_topography(const PLANPARMS& plan, LAYERMODEL& model);

// Builds the planned spread with the elevations of the topography given (the
// first NTOPO points of XTOPO and ZTOPO) into out, which is replaced whole
// but for its length unit (UNITS), which the planned spread keeps.
// Returns 0; -1 when no shot is planned or storage ran out (out is then
// unchanged). Shows no message. Observed and synthetic times are present
// and 0: the caller fills them.
int build_planned_spread(const PLANPARMS& plan, const LAYERMODEL& topography, PICKFILE& out);

}  // namespace tv
