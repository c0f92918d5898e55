#pragma once
// The axes of the section plots of the GRM window: the plain sections, set
// from the GRM results (TDRESULTS), and the composite sections, set from the
// composite section (DDSECTION), with the velocity colour range. Only one
// half of an axis record is touched (the y half, except for SCALE_TDX); the
// x half is aligned with the travel-time axes by the callers.
//
// Time-depth, velocity and depth axes run downwards (reversed: YSTART is the
// far end, YSTEP negative); elevation axes stand upright. Every vertical axis
// has at most 5 divisions.

#include "library/axis.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

struct LAYERMODEL;

// ---- plain sections (GRM results)

// The distance axis over every XPOS of segments 1..NSEGS (nothing calls it:
// the window takes its distance axes from the travel-time axes).
void SCALE_TDX(AXISREC& axes, const TDRESULTS& results);
// The time-depth axis: 0 and every TDEP of the segments, then every TDEPTH of
// the single-shot rows, reversed.
void SCALE_TDY(AXISREC& axes, const TDRESULTS& results);
// The velocity axis: 0 and every VELFLAT of the single-shot rows, then every
// piece velocity VEL of the segments, reversed.
void SCALE_TDV(AXISREC& axes, const TDRESULTS& results);
// The depth axis: 0 and every DEP of the segments, reversed. Values the
// extreme search skips (nulls of 1.0e20, NaN) do not count; 1.0e10 does.
void SCALE_DY(AXISREC& axes, const TDRESULTS& results);
// The elevation axis, upright: the topography's range (0..0 without one), the
// refractor elevations (surface minus depth; a null depth is skipped) and
// the boundaries of the run's GRM grid.
void SCALE_ZY(AXISREC& axes, const TDRESULTS& results, const LAYERMODEL& model);

// ---- composite sections

// Time-depth axis: 0 and every time-depth of DDTD, the axis starting at 0 at
// the top whatever negative values occur. Nothing changes without a section.
void SCALETDYC(AXISREC& axes, const DDSECTION& section);
// Depth axis: as SCALETDYC over DDDPTH.
void SCALEDYC(AXISREC& axes, const DDSECTION& section);
// Elevation axis, upright: the topography's whole range (0..0 without one)
// and surface minus depth at every position where both are within 1.0e10.
// Nothing changes when the section holds no depth array.
void SCALEZYC(AXISREC& axes, const DDSECTION& section, const LAYERMODEL& model);
// The velocity colour range VELCOLORMIN..VELCOLORMAX: round limits over the
// background velocity, the section's velocities (when present) and the body
// velocities (when there are bodies), each only when it is a velocity
// (tv::is_layer_velocity). Unchanged without section and bodies, and when
// none of them is a velocity.
void SCALEVELCOLORS(const LAYERMODEL& model, const DDSECTION& section);

// The velocity-section axis (TVAXES), SCALETDVC, is set where the project
// file reads the section: storage/records/grm_section.h.

// The division limit and the common tail of these scalers,
// tv::limit_divisions and tv::set_section_y_axis, are in
// storage/records/grm_section.h with the velocity-section axis.
