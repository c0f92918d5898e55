#pragma once
// The model view of the main window: the layered model over elevation and
// distance with its velocity colour fill and colour bar, the topography, the
// bodies, the stored GRM boundaries, the velocity text, the labels of the
// view and the faults; its elevation axis; and the boreholes drawn over the
// model or a section.

#include <string>
#include <vector>

struct AXISREC;
struct LAYERMODEL;
struct PICKFILE;

// The whole model graph. Nothing for a model without bodies and topography.
// Sets the right-caption switch to the opposite of LCFill.
void PLOTBODIES(AXISREC& axes, LAYERMODEL& model);
// The elevation axis of the model view from the model's elevations.
void SCALE_BY(AXISREC& axes, const LAYERMODEL& model);
// The velocity colour fill of the model view (a 250 x 125 grid in a band of
// FillThick per cent of the axis height under the top of each body and of the
// ground) with its colour bar. Status 0, or -1 when the work grids could not
// be had or a layer has no velocity (tv::velocity_fault): nothing painted
// then, and nothing shown.
void BODYFILL(AXISREC& axes, LAYERMODEL& model, int& status);
// The boreholes of the pick file over a graph already drawn: elevation
// (depth false) or depth below the surface (depth true).
void PLOTBH(AXISREC& axes, const PICKFILE& boreholes, const LAYERMODEL& model, bool depth);

namespace tv {

// Grid of the velocity colour fill.
inline constexpr int kFillColumns = 250;
inline constexpr int kFillRows = 125;

// The velocity text of the model view: "Velocities: " and up to ten I7
// (background first), a number that does not fit or is not finite as seven
// asterisks. A model of more than nine bodies shows as many velocities as
// leave room in the line for " and " the count of the others " more".
std::string velocity_text(const LAYERMODEL& model);

// The colour grid of the fill as BODYFILL paints it (column fastest, row 1 at
// the top; -1 unpainted), from the axis ranges and the display flags.
void fill_colour_grid(const AXISREC& axes, const LAYERMODEL& model, std::vector<int>& colours);

}  // namespace tv
