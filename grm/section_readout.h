#pragma once
// The readout of a composite section at a point: the layer in which a point
// of a section view lies and that layer's velocity at the nearest section
// position, for the mouse (status bar) and for velocity labels.
//
// View codes: 1 time-depth section, 2 depth section, 3 (or more) elevation
// section.

#include <string>

struct AXISREC;
struct DDSECTION;
struct LAYERMODEL;

namespace tv {
// The lookup at the graph point (x, y): in an elevation view with topography
// the depth is the topography at x minus y, else y. The point must lie within
// DDPOS(1)..DDPOS(NP) and below the surface (depth > 0); the nearest position
// (the first of equally near ones) gives layer 0 and the top velocity, then
// each interface (DDTD in the time-depth view, DDDPTH otherwise) at most the
// depth moves the point below it. False when there is no result.
bool section_lookup(float x, float y, const LAYERMODEL& model, const DDSECTION& section, int view, int& layer,
                    float& velocity);
// The label text of a velocity: F7.0 with its point replaced by " m/S" (" ft/S"
// for the feet units), shifted left; "" for a velocity that is not positive.
std::string section_velocity_label(float velocity, const std::string& units);
}  // namespace tv

// The mouse readout at window position (mx, my) of the section view drawn on
// `axes`: layer -1 and velocity 0 when the point lies outside the graph or
// the section gives no result. Inside the graph, status parts 3 and 4 show
// "Dist: " and "Depth: " with the graph values (F8.2); with a result parts 1
// and 2 show the layer (I5, ": Layer") and the velocity (F7.0, ": Velocity");
// without a section of at least two positions parts 1 and 2 are cleared.
void TDEODOM(int mx, int my, const LAYERMODEL& model, const DDSECTION& section, AXISREC& axes, int& layer,
             float& velocity, int view);
// The velocity label at the graph point (x, y): the label text is rewritten
// (blank without a positive velocity); layer and velocity as found (velocity
// 0 without a result).
void TDEVELOCITY(float x, float y, std::string& label, const LAYERMODEL& model, const DDSECTION& section,
                 int& layer, float& velocity, const std::string& units, int view);
