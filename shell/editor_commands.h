#pragma once
// The travel-time and layer-assignment editors on one shot of the spread,
// from the point pop-up (Edit Travel Time Data, Edit Layer Assignments) and
// from Display Traces for a shot without a trace file. The caller takes the
// highlight off first.

namespace tv {

// The Travel Time Editor on shot `shot` (1 when 0 or less). After OK the
// project is marked changed and the main window redrawn; Cancel changes
// nothing. Returns the editor's status (0 OK, -1 Cancel or no such shot).
int edit_travel_time_data(int shot);
// The Layer Assignment Editor on shot `shot` (1 when 0 or less) with the
// spread's number of layers. After OK the project is marked changed, the
// reciprocal times are out of date when a refractor number changed, and the
// main window is redrawn.
int edit_layer_assignments(int shot);

}  // namespace tv
