#pragma once
// The editors of one shot's travel times: the Travel Time Editor (dialog 165:
// the shot's header values and, per point, inline and offline position,
// elevation and first-arrival time, with geometry files and Add To /
// Multiply By) and the Layer Assignment Editor (dialog 200: the refractor of
// every arrival). Both run a loop of their own and write the shot only on OK.

#include <string_view>

#include "storage/pick_file.h"

namespace tv {

inline constexpr int kTravelTimeEditor = 165;
inline constexpr int kLayerAssignmentEditor = 200;
inline constexpr int kTravelTimeGrid = 1238;

// Buttons of dialog 165 (the header fields, and the uphole time's bound, are
// the shot header editor's: dialogs/shot_header_dialogs.h).
inline constexpr int kTtCreateGeometry = 1209;
inline constexpr int kTtOpenGeometry = 1112;
inline constexpr int kTtSaveGeometry = 1113;
inline constexpr int kTtSaveGeometryAs = 1114;
inline constexpr int kTtAddTo = 1115;
inline constexpr int kTtMultiplyBy = 1116;

// The values the Travel Time Editor keeps for the run: the numbers last
// added and multiplied by, and the layout kind of Create Geometry.
struct TravelTimeEditorRunValues {
    float add = 0.0f;
    float multiply = 1.0f;
    int layout_kind = 1;
};
TravelTimeEditorRunValues& travel_time_editor_run_values();
// Back to the start values (for tests).
void reset_travel_time_editors();

// The spacing of a shot's first two geophones, never 0 (a guard of 1.0e-20
// under the root); `fallback` for a shot with fewer than two points.
float first_geophone_spacing(const SHOTTIMES& shot, float fallback);

}  // namespace tv

// Edits one shot: status 0 OK, -1 Cancel (the shot as it was). OK writes
// what the user changed and nothing else: the shot number, the header values
// edited, the times changed, and for each point whose inline or offline
// position changed both positions into OFFSETS and GEOLOCE, OFFLINES and
// GEOLOCN (the geophone spacing anew when one of the first two moved);
// GEOLOCZ never. A missing time shows as an empty cell, and an emptied cell
// reads as missing.
void TTEDITDLG(SHOTTIMES& shot, int& status);
// Edits the refractor numbers (ILAYER, 0 the direct arrival, up to `layers`)
// of one shot: status 0 OK, -1 Cancel (ILAYER as it was).
void TTLAYERDLG(SHOTTIMES& shot, int layers, int& status);
