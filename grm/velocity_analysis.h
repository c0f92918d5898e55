#pragma once
// The GRM velocity-analysis and time-depth functions of a shot pair for one
// X-Y value, with a straight line fitted to the velocity-analysis function
// over each fit interval (the stretches between the model's faults).
//
// At each grid position x, with h half the X-Y value (the offset on each side
// of the position) and tAB the reciprocal time (ms):
//   tF = the forward half's time at x + h, tR = the reverse half's at x - h
//   (TERPOL over the layer's span of each half: linear, the end value beyond
//   either end);
//   tV = (tF - tR + tAB) / 2, the velocity-analysis function;
//   tG = (tF + tR - tAB) / 2 - h * |A|, the time-depth, A the slope of the
//   fit interval's line (ms per distance unit).
// The refractor velocity of an interval is 1000 / |A| (tv::velocity_of_slope:
// 1.0e20, no value, for a level line, whose time-depths are then not
// corrected).
//
// Fit intervals: the grid (n points) is divided only when the model has
// faults and n >= 5. For each fault in stored order, the points i = 2..n - 2
// are scanned upwards; where at least four points lie in the interval being
// built (i - start >= 3) and x(i) <= fault < x(i + 1), the interval is closed
// over start..i and the next starts at i + 1. The last interval runs to n.
// So a fault at a grid position leaves that position on its left, and a
// fault stored after one of greater position divides nothing once that one
// has divided.

#include <vector>

#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"

namespace tv {

// The fit-interval table of the GRM window: entry k (element [k - 1]) holds
// the velocity (VELFIT), the RMS misfit in ms (ERRFIT) and the first and last
// grid index (IFITFIRST, IFITLAST) of fit interval k of the last analysis.
// It has NFAULTS + 1 entries; an analysis overwrites entries 1..its interval
// count and leaves the others as they were.
struct FitTable {
    std::vector<float> VELFIT;
    std::vector<float> ERRFIT;
    std::vector<int> IFITFIRST;
    std::vector<int> IFITLAST;
};

// Sizes the table afresh for nfaults faults (nfaults + 1 entries of 0).
// Returns 0, or -1 when it cannot be allocated (the table is then as it was).
int allocate_fit_table(FitTable& fits, int nfaults);

// The fitted lines of one analysis: count intervals, each with its slope A
// (ms per distance unit) and intercept B (ms), tV = A * x + B.
struct FitLines {
    int count = 0;
    std::vector<float> slope;
    std::vector<float> intercept;
};

}  // namespace tv

// The functions of one trial X-Y of the X-Y analysis into slot j (1-based)
// of xyvanal and xytdepth. The grid has n points from x0 on, spaced by the
// pair's GEOSPACE (repeated float additions); h is the half-separation (it
// may be 0 or negative), tab the segment's reciprocal time. The layer's span
// of the forward half starts at first_f and holds count_f points, that of the
// reverse half first_r and count_r (FINDIPOINTERS).
// Slot j of xyvanal: OFFSETS(1..n) the grid, TRTIMES(1..n) tV, NFITLINES the
// number of intervals m and, per interval s, GEOLOCE(s) and GEOLOCN(s) its
// first and last position with OFFLINES(s) and SYNTIMES(s) its line's values
// there; its NGEO is the caller's. Slot j of xytdepth: NGEO = n, SHOTX = the
// first position, OFFSETS the grid, TRTIMES the corrected time-depths.
// fits receives entries 1..m. Slot arrays and the table are grown where they
// are too short. Returns true when computed; false, with nothing changed,
// for n < 1, a slot or span outside the records, or storage that cannot be
// obtained.
bool VELANAL(const PICKFILE& pair, PICKFILE& xyvanal, PICKFILE& xytdepth,
             const LAYERMODEL& model, int j, int n, int first_f, int first_r, int count_f,
             int count_r, float h, float tab, float x0, tv::FitTable& fits);

// The computation of the shot-pair window for GRM segment seg (1-based) of
// the results: layer IREFR, reciprocal time RECIPT and h = XYSEG(1) / 2.
// The grid runs over the positions both halves' layer spans cover
// (FINDIPOINTERS, FINDXPMINMAX): NP = trunc((xpmax - 2h - xpmin) / dx)
// points from xpmin + h on. analfile curve 1 receives the grid and tV, curve
// 2 the grid and tG, both with NGEO = NP and SHOTX = the first position;
// nothing else of analfile changes (its arrays are grown when short). fits
// receives entries 1..k of the k intervals, lines their slopes and
// intercepts. Returns true when computed; false, with analfile, fits and lines
// unchanged, when the layer is missing from a half, the spans do not overlap,
// the overlap holds no grid position (NP < 1), seg is not a segment or
// storage cannot be obtained.
bool BUILDANAL(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& analfile,
               const TDRESULTS& results, int seg, tv::FitTable& fits, tv::FitLines& lines);
