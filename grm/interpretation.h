#pragma once
// The automatic GRM interpretation of the GRM window, without a window: the
// two passes over the single shots and the shot pairs, the fit statistics
// between them, the acceptance and storing of the GRM segments, and the end
// of a run. It works on the GRM state record (grm/grm_state.h) and asks a
// monitor whatever needs the user: the review of each segment, the
// fit-statistics dialog, the messages and, for the optimum X-Y scheme, the
// composite section between its two runs. The window backs the monitor with
// its dialogs and drawing; tests and the benchmark with scripted answers.
//
// A run is a loop, never a recursion: a revise request, a first pass without
// a GRM segment or a direct-arrival fit, and the optimum X-Y repeat start the
// next run from the top of that loop.

#include <string>
#include <string_view>

#include "grm/grm_state.h"
#include "model/grm_parms.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv {

inline constexpr std::string_view kNoGrmSegments = "No GRM segments were used - all discarded";
inline constexpr std::string_view kNoDirectSegments =
    "No direct arrival segments were used - all discarded";
inline constexpr std::string_view kNoTimeInterceptSegments =
    "No time/intercept segments were used - all discarded";
// A run whose second pass kept no GRM segment and no time-intercept row of
// a refractor: the window would show the direct arrivals alone.
inline constexpr std::string_view kNoRefractedSegmentUsed =
    "No refracted segment was usable: every velocity analysis and time-intercept segment of a refractor "
    "was discarded, so the GRM window shows no time-depth, only the direct arrivals. To use refracted "
    "segments, choose File > Refresh and Revise Parameters in the fitting errors: allow fits of more ms or "
    "segments of fewer points, or a higher velocity where segments were ignored for theirs";
inline constexpr std::string_view kOptimumPass2 =
    "Ready to start pass 2 for Optimum X-Y calculations";
inline constexpr std::string_view kCannotAllocateAutoGrm = "Cannot allocate arrays in AutoGRM";
inline constexpr std::string_view kNoLayersToInterpret = "No layers available for interpretation";
inline constexpr std::string_view kSpacingNotPositive =
    "The geophone spacing of the spread must be positive for the GRM interpretation";
// The most points a grid of the GRM window (a pair's samples, the segment
// records, the composite section) may have per geophone position of the
// spread; the text below names the same figure.
inline constexpr int kGridPointsPerGeophone = 100;
inline constexpr std::string_view kSpacingTooSmall =
    "The geophone spacing of the spread is too small for the GRM interpretation: "
    "its grid would have more than 100 points per geophone position";

// One velocity-analysis segment of the first pass as the review shows it.
// Its curves are in the state's ANALFILE (side 1 the velocity-analysis
// function, side 2 the time-depths), its pair in TMPPF1.
struct ReviewSegment {
    int ifwd = 0;    // forward shot position
    int irev = 0;    // reverse shot position
    int layer = 0;   // refractor
    int npts = 0;
    float a = 0.0f;  // intercept of the fitted line, ms
    float b = 0.0f;  // slope, ms per distance unit
    float e = 0.0f;  // RMS fit error, ms
    float velocity = 0.0f;
};

// What ended the wait of one reviewed graph.
enum class ReviewEvent {
    Next,          // a timer expiry, a click, another key or command: the next graph
    Escape,        // the Esc key: rejects the pair while waiting for confirmation
    End,           // the End key: no more graphs in this run
    Close,         // the Close command, or the close box of the GRM window
};

// The answer of the fit-statistics dialog.
enum class FitAnswer { Ok, Cancel, Revise };

// The user's side of a run.
class GrmRunMonitor {
public:
    virtual ~GrmRunMonitor() = default;
    // Draws the review graph of the segment and waits for one event.
    // Called only while the state's LSHOW is set.
    virtual ReviewEvent review(const ReviewSegment& seg) = 0;
    // The fit-statistics dialog over the state's statistics (means and RMS
    // already finished). May change the parameters on Revise.
    virtual FitAnswer fit_dialog(GRMPARMS& parms, const GrmRunStats& stats,
                                 const std::string& units) = 0;
    // An information box.
    virtual void message(std::string_view text) = 0;
    // The confirmation question: true for OK.
    virtual bool proceed(std::string_view text) = 0;
    // The composite section between the two optimum X-Y runs (the command's
    // dialogs included); fills xyopt with the half X-Y value of each
    // refractor. Returns its status (0 made).
    virtual int composite(const TDRESULTS& results, int nlayers, DDSECTION& averaged,
                          std::vector<float>& xyopt) = 0;
    // The busy pointer while passes run without the review.
    virtual void busy(bool /*on*/) {}
};

// How a run ended.
enum class RunEnd {
    Normal,          // the second pass is stored: the window shows the results
    Cancelled,       // Cancel in the fit-statistics dialog
    ClosedInReview,  // the window was left during the review; the results are discarded
    NoStorage,       // an allocation failed
};

// The records a run works on.
struct GrmRunData {
    PICKFILE& spread;        // after SORTSHOTS and the reciprocal-time estimation
    const LAYERMODEL& model;
    TDRESULTS& results;
    DDSECTION& section;      // the composite section (its present flag is consulted)
    DDSECTION& averaged;     // the averaged section (argument 5 of the window)
    GRMPARMS& parms;
};

// Makes the work arrays of the window for the spread (the two temporary pair
// files, SVEL, the sample arrays, the fitting arrays, the optimum X-Y list).
// Returns 0, or -1 when memory ran out (nothing of the records changed but
// the state's arrays).
int make_grm_work_arrays(const PICKFILE& spread, GrmState& st);

// Releases what make_grm_work_arrays made (ANALFILE keeps its arrays).
void release_grm_work_arrays(GrmState& st);

// Runs interpretations until one ends (Normal, Cancelled, ClosedInReview,
// NoStorage). On Cancelled the results' valid flag, both sections' present
// flags and the spread's saved flag are as they were at the start; on
// ClosedInReview the results are released and their valid flag cleared.
RunEnd run_grm_interpretation(GrmRunData& data, GrmState& st, GrmRunMonitor& monitor);

// Whether the results hold a refracted result: a GRM segment with points or
// a time-intercept row of a refractor.
bool has_refracted_result(const TDRESULTS& results);

// The X-Y value (the offset on each side of a sample) for the pair (i, j)
// and refractor l under the parameters' method and the state's OPTPASS.
float pair_xy(const PICKFILE& spread, const GRMPARMS& parms, const GrmState& st, int i, int j,
              int l);

// Whether the time-depths of the GRM segments become depths (TDTOD): only
// for a spread of at most two layers; with more the depths stay unset. The
// run and every edit of a segment's time-depths ask this one test.
inline bool grm_depths_from_time_depths(const PICKFILE& spread) { return spread.NLAYERS <= 2; }

// The points of a grid of one geophone spacing over the spread's length
// (the geophone positions and XFIRST to XLAST, whichever reach further):
// every grid of the GRM window lies within it. Computed in double; a spacing
// that is not positive gives infinity.
double grm_grid_points(const PICKFILE& spread);

// Whether the spread can fill that grid: at most kGridPointsPerGeophone
// points per geophone position (NGEOPOS, at least 1). A spacing far below
// the geophones' asks for more points than the data can give, and for
// memory and time in proportion; such a spread is refused before anything
// is made.
bool grm_grid_fits_spread(const PICKFILE& spread);

// The samples of a pair's common range: trunc((xpmax - xpmin - 2 xy) / dx)
// in float arithmetic.
int grm_sample_count(float xpmin, float xpmax, float xy, float dx);

}  // namespace tv
