#pragma once
// The section plots of the GRM window and of the main window's panes.
//
// Plain sections, from the GRM results: time-depth, velocity, depth and
// elevation. Each draws, into the current window from the axis record's
// origin, a white graph area, the frame, numbers and grid in KGRID, the
// vertical caption on each side whose switch is on and the distance caption
// under the numbers, then its data. GRM segments are drawn in their colour
// (13 when masked) in record order; single-shot rows by column in the column
// colours 12, 11, 10, 7, 6, 5, ... (13 when masked). Fault lines close the
// time-depth, depth and elevation plots. None of them scales its axes.
//
// Composite sections, from the composite section (DDSECTION): time-depth,
// velocity, depth and elevation, with the velocity colour fill (LCFill),
// error bars (LEBars), arcs (LARCS, depth and elevation), the user's labels
// (LVLabels) and the fault lines. An absent section draws nothing. With the
// colour fill on, the right-hand axis switch is cleared and stays clear until
// the caller lays the plot areas out again. The status cell receives the
// status of the colour fill's work grids when the fill is on and is left
// untouched otherwise.

#include <string>

#include "library/plot_text.h"  // caption_with_units
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

struct AXISREC;
struct LAYERMODEL;

namespace tv {
// Caption heights and offsets of the plain section plots, plot units, for the
// run (the GRM window's view properties edit them): vertical captions
// LABELHY/LABELOFFY, the distance caption LABELHX/LABELOFFX. The elevation
// plot's distance caption shares the model view's (tv::caption_sizes C2, O2),
// and so do the composite plots' distance captions.
struct SectionCaptions {
    float LABELHY = 0.18f;
    float LABELOFFY = 0.0f;
    float LABELHX = 0.15f;
    float LABELOFFX = 0.0f;
};
extern SectionCaptions section_captions;
void reset_section_captions();


// The frame every section plot starts with: ticks capped at 0.12, the axis
// origin made the plot origin, font 1 of character set "F", the graph area
// filled white, frame, numbers and grid in `frame_colour` (the number extents
// of this frame recorded in the axis record) and the scale factors. The
// width and height of the graph area are returned.
void draw_section_frame(AXISREC& axes, int frame_colour, float& width, float& height);
}  // namespace tv

// ---- plain sections

// Time-depths: GRM segments as lines through (XPOS, TDEP), single-shot
// time-depths as bars POSC +- SPACING at TDEPTH (rows of 1.0e10 or more left
// out). The direct-arrival column holds no time-depths and is not drawn, but
// its colour still counts.
void PLOTTIMEDEPTH(AXISREC& axes, const TDRESULTS& results, const LAYERMODEL& model, int& status);
// Velocities: each velocity piece of a segment as a level line from
// XPOS(IVFIRST) to XPOS(IVLAST) at VEL; single-shot velocities from POSFIRST
// to POSLAST at VELFLAT. No fault lines.
void PLOTVELOCITY(AXISREC& axes, const TDRESULTS& results, int& status);
// Depths: segments as lines through (XPOS, DEP); a null depth breaks the line.
void PLOTDEPTH(AXISREC& axes, const TDRESULTS& results, const LAYERMODEL& model, int& status);
// Elevations: the topography line in KELEV, then surface minus depth for each
// segment (a null depth gives a null elevation, a gap), then the run's GRM
// grid boundaries in KGRID + b. The status receives the work array's status.
void PLOTELEVATION(AXISREC& axes, const TDRESULTS& results, int& status, const LAYERMODEL& model);

// ---- composite sections

// The composite velocity section: one line per layer in KGRID (no colour
// fill, so no status).
void PLOTVELOCITYC(AXISREC& axes, const DDSECTION& section);
// The composite time-depth section: the surface at 0 and one line per
// refractor in colour 0 over a frame in colour 2.
void PLOTTIMEDEPTHC(AXISREC& axes, const DDSECTION& section, const LAYERMODEL& model, int& status);
// The composite depth section: lines in colour 0, or the arcs in KARCS.
void PLOTDEPTHC(AXISREC& axes, const DDSECTION& section, const LAYERMODEL& model, int& status);
// The composite elevation section; the status comes before the model here.
void PLOTELEVATIONC(AXISREC& axes, const DDSECTION& section, int& status, const LAYERMODEL& model);

// The GRM arcs of one refractor in an upright section: round each surface
// point (x, zc) an arc of the signed radius zr - zc over `angle` degrees,
// symmetric about the vertical, as 21 points.
void ARCPLT(const float* x, const float* zc, const float* zr, int n, float angle, AXISREC& axes);
// Error bars: at each point with e > 0 a vertical bar of |YSCALE| e above and
// below it, each end held within the plot box. The plot origin is the axis
// record's.
void EBARS(const float* x, const float* y, const float* e, int n, AXISREC& axes);

namespace tv {
// The 21 arc points round (x0, zc) of signed radius r over `angle` degrees:
// t = (j - 10) s, s = angle 0.05 / 57.293, by successive additions; x = x0 +
// r sin t, z = zc + r cos t.
void arc_points(float x0, float zc, float r, float angle, float* xs, float* zs);
}  // namespace tv
