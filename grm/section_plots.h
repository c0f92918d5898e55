#pragma once
// The composite section plots of the main window's panes: velocity,
// time-depth, depth and elevation, drawn from the composite section into the
// current window (or the hardcopy page) through the axes as the caller laid
// them out. The status cell receives the allocation status of the velocity
// colour fill when the fill is on and is left untouched otherwise.
//
// Not drawn yet: these routines have their final arguments but draw nothing
// until the section plots themselves are built.

struct AXISREC;
struct DDSECTION;
struct LAYERMODEL;

// The composite velocity section (no colour fill, so no status).
void PLOTVELOCITYC(AXISREC& axes, const DDSECTION& section);
// The composite time-depth section.
void PLOTTIMEDEPTHC(AXISREC& axes, const DDSECTION& section, const LAYERMODEL& model, int& status);
// The composite depth section.
void PLOTDEPTHC(AXISREC& axes, const DDSECTION& section, const LAYERMODEL& model, int& status);
// The composite elevation section; the status comes before the model here.
void PLOTELEVATIONC(AXISREC& axes, const DDSECTION& section, int& status, const LAYERMODEL& model);
