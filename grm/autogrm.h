#pragma once
// The GRM window: AUTOGRM runs one whole GRM interpretation inside a single
// call, from its set-up through the automatic interpretation and the GRM
// window's message loop to the closing of the window, and the routines it
// lays out its graphs with.

#include <array>
#include <string_view>

#include "library/axis.h"
#include "model/grm_parms.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

struct TRPARMS;

// Prepares n consecutive panel records: plot lengths xlen by ylen (kept in
// XCLIP2 and YCLIP2, XCLIP1 0), the lengths per division from the division
// counts as they stand, origins at (1.25, 1.25). One record gets all three
// numbering switches; with two or more, record 2's y axis runs downward from
// the top edge (its start moved up by NY steps, the step negative) with its
// left numbers only, and record 1 keeps its bottom and right numbers.
void INITSEGRECS(AXISREC* panels, int n, float ylen, float xlen);

// The GRM window over the main window: the records are edited in place.
// averaged is the second section of the main program, used by the optimum
// X-Y scheme and cleared when the fit statistics are cancelled.
void AUTOGRM(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& results, DDSECTION& section,
             DDSECTION& averaged, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes, AXISREC& eaxes,
             AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& traxes, TRPARMS& trparms, GRMPARMS& parms);

namespace tv {

// The axis layout after a run: the time-depth panels from the pair graph and
// the results, the travel-time axes over the spread, the velocity panel
// above, the depth and elevation panels below.
void layout_grm_axes(const PICKFILE& pf, const TDRESULTS& results, const LAYERMODEL& model,
                     const AXISREC& pairaxes, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes,
                     AXISREC& eaxes, AXISREC& ttaxes, AXISREC& tvaxes);

// The keys of the review graphs, in the status bar while a graph stands:
// when each graph waits for the user, and when it stands for its time.
inline constexpr std::string_view kReviewWaitKeys =
    "Esc: reject this pair;  End: no more graphs;  other keys: next graph";
inline constexpr std::string_view kReviewKeys = "End: no more graphs;  other keys: next graph";

// The status bar of the GRM window after a run.
inline constexpr int kGrmStatusParts[6] = {1500, 1500, 1500, 1500, 1500, 2500};

}  // namespace tv
