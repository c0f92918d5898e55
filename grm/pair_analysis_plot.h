#pragma once
// The shot-pair window's picture of a GRM segment: the pair's travel times in
// the pair graph, the velocity-analysis and time-depth panels below, the
// interval velocities and misfits as two text lines, and each interval's
// fitted line. The same drawing serves the pair window and the review of the
// segments during an interpretation run.

#include <array>

#include "grm/velocity_analysis.h"
#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"

namespace tv {

// The most interval values one text line shows (with more intervals the
// first ones).
inline constexpr int kAnalysisTextValues = 10;

// Draws the analysis (analfile curve 1 the velocity-analysis function,
// curve 2 the time-depths) into the current window: analaxes are laid out
// from the pair graph (with keep_axes they keep their y axes, as a redraw of
// the segment shown or the pair window's View Properties left them, and take
// only the pair graph's x axis), the pair graph loses its x numbers, a new
// picture starts. fits and lines hold the intervals of the analysis. Window 0
// is current afterwards.
void draw_pair_analysis(const PICKFILE& pair, const PICKFILE& analfile, const LAYERMODEL& model,
                        const FitTable& fits, const FitLines& lines, AXISREC& pairaxes,
                        std::array<AXISREC, 2>& analaxes, bool keep_axes = false);

// The pair's travel times alone, on a new picture (an analysis that could
// not be computed). Window 0 is current afterwards.
void draw_pair_travel_times(const PICKFILE& pair, AXISREC& pairaxes);

}  // namespace tv

// Computes segment seg of the results for the pair into analfile and the GRM
// window's fit-interval table (tv::grm_state().fits), then draws it into the
// current window; when the analysis cannot be computed (a layer missing from
// a half, no overlap, no grid position) only the pair's travel times are
// drawn. nmax is the spread's per-shot array length (the arrays grow as
// needed). keep_axes: the analysis panels keep their y axes (a redraw of the
// segment shown), else they are laid out afresh (a segment shown).
void BUILDANAL(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& analfile, const TDRESULTS& results,
               int seg, int nmax, AXISREC& pairaxes, std::array<AXISREC, 2>& analaxes, bool keep_axes = false);
