#pragma once
// The X-Y analysis of a GRM segment: the velocity-analysis and time-depth
// functions of a family of trial X-Y values around the segment's value,
// spread apart vertically and drawn in the two graphs of the X-Y window.

#include <array>

#include "grm/velocity_analysis.h"
#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"

// Computes and draws the X-Y analysis of GRM segment seg (1-based) of the
// results on the pair pick file of that segment.
//
// K = NINT(xyrange) (halves away from zero); 2K + 1 trials, the centre slot
// K + 1 with the half-separation hxy spacings, slot K + 1 + k with hxy + k.
// Each trial's grid has n = trunc((xpmax - 2h - xpmin) / dx) points from
// xpmin + h on; xyvanal and xytdepth are rebuilt with one slot per trial,
// every slot large enough for its own grid. The trials are computed centre
// first, then K + 1 + k and K + 1 - k for k = 1..K; fits holds the lines of
// the last one computed. Side trials are shifted by k times xysep per cent of
// the largest value of their record (up for K + 1 + k, down for K + 1 - k);
// the fitted lines are not shifted. xyaxes (upper: velocity analysis, lower:
// time-depths from 0 downwards) are scaled to the curves and the plot is
// drawn into the current window after a new page. Window 0 is current
// afterwards.
//
// Nothing changes and nothing is drawn when the segment's layer is missing
// from a half or the halves do not overlap; a centre trial without grid
// points leaves the records rebuilt with empty slots and draws nothing.
void BUILDXY(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& xyvanal, PICKFILE& xytdepth,
             const TDRESULTS& results, int seg, std::array<AXISREC, 2>& xyaxes, float hxy, float xyrange,
             float xysep, tv::FitTable& fits);

// Draws the X-Y analysis curves: both frames with their captions and fault
// lines, then every curve of xypf1 through xyaxes[0] and of xypf2 through
// xyaxes[1] in the shot colour of its number (symbols, then line), and the
// fit lines of the middle curve of xypf1 in colour 11. A curve without points
// is skipped; when either record holds no curve nothing is drawn. The caller
// selects the window and begins the page.
void PLOTVELXYVANAL(std::array<AXISREC, 2>& xyaxes, const PICKFILE& xypf1, const PICKFILE& xypf2,
                    const LAYERMODEL& model, int& status);
