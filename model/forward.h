#pragma once
// The forward calculation of a spread through the layered model: for every
// arrival the synthetic first-arrival time and the layer that carries it
// (tv::FirstArrivals), the optional layer assignments, the calculation flag
// of every shot, and the fit of the synthetic times to the observed ones
// (RMS and average of observed minus synthetic time).
//
// tv::run_forward is the calculation itself; it reports its progress and
// asks for a cancel through a tv::ForwardMonitor and hands the rays and shot
// symbols to a tv::ForwardDrawing while the model's draw_rays switch is set.
// CALCMRG is the program's entry: it adds progress dialog 150, the cancel
// poll, the busy cursor, the layer statistics line and the status-bar texts,
// and draws into the model plot through the graph layer.
//
// Per shot s = 1..NSHOTS, in order: CALCFLAG(s) becomes false; a masked shot
// (LSHOTMASK) is skipped and nothing else happens for it. Otherwise the
// monitor is polled once (a cancel ends the run there), then for every
// geophone g = 1..NGEO: SYNTIMES(g) = 1000 T of the first arrival (T in
// seconds) from the shot at SHOTX, SHOTDEPTH to OFFSETS(g). An arrival with
// an observed time (TRTIMES(g) <= 1.0e10) then
//   - enters the residual sums unless LMASK(g): r = TRTIMES(g) - SYNTIMES(g);
//   - gets ILAYER(g) = its layer when the caller asks for the assignments;
//   - raises NLAYERS to its layer and counts in the layer counts;
//   - gets its ray drawn.
// After the geophones the shot's symbol is drawn (also for a shot without
// geophones) and CALCFLAG(s) becomes true.
//
// At the normal end RMSERR = sqrt(Q / N) and AVGERR = (sum of r) / N over the
// N counted residuals, in single precision; with N = 0 both are 0 (the
// summary's residual count tells that from a perfect fit). NLAYERS becomes
// the highest layer of an arrival with an observed time (0 when there is
// none), also without the assignments. When that changes NLAYERS, the
// shot-pair tables RECIP, XYVALUES and KOLOR, whose third extent was the old
// layer count, are released and LRECIP cleared: the reciprocal times must be
// estimated afresh.
//
// A cancel keeps what the processed shots received (SYNTIMES, ILAYER,
// CALCFLAG true); the shot whose poll saw the cancel ends with CALCFLAG false
// and the later shots are untouched. RMSERR, AVGERR and NLAYERS keep the
// values they had before the run, and nothing is released.
//
// An arrival for which the model gives no time at all (a surface velocity
// that is not positive) gets SYNTIMES(g) = 1.0e20, no time, and is left out
// of everything else.
//
// The inversion's runs on its start, derivative and trial models leave
// NLAYERS and the tables alone (tv::LayerCount::keep): a passing model must
// not cost the user the reciprocal times. The program's forward calculation
// of the final model after the inversion sets the count, and that run
// releases the tables when the final model's count differs.

#include <functional>
#include <string>
#include <vector>

#include "library/work_budget.h"  // tv::progress_percent, the bar of dialog 150
#include "model/layer_model.h"
#include "model/ray_drawing.h"
#include "storage/pick_file.h"

struct AXISREC;

namespace tv {

// Dialog 150, its progress bar and its button.
inline constexpr int kForwardProgressDialog = 150;
inline constexpr int kForwardProgressBar = 1051;
inline constexpr int kForwardCancelButton = 2;
// The status-bar parts of the fit.
inline constexpr int kRmsStatusPart = 3;
inline constexpr int kAverageStatusPart = 4;
// The message of a run whose working storage could not be obtained.
inline constexpr const char* kCalcMrgAllocFailed = "CANNOT ALLOCATE ARRAYS IN CALCMRG";
// Where the layer statistics line is written, in window units.
inline constexpr int kLayerStatisticsX = 300;
inline constexpr int kLayerStatisticsY = 300;

// What a forward run tells its surroundings while it runs.
class ForwardMonitor {
public:
    virtual ~ForwardMonitor() = default;
    // Asked once per unmasked shot, before its geophones; true ends the run
    // as cancelled.
    virtual bool cancel_requested() = 0;
    // After each geophone: the progress counter, which starts every unmasked
    // shot s at (s - 1) * NGEOMAX, and the total NSHOTS * NGEOMAX.
    virtual void progress(long long counter, long long total) = 0;
};

// The outcome of a forward run.
struct ForwardSummary {
    int status = 0;          // 0 done; 1 cancelled; -1 no working storage (nothing changed)
    int cancelled_shot = 0;  // the shot whose poll saw the cancel (0 when none)
    int residuals = 0;       // N, the residuals counted in RMSERR and AVGERR
    // The arrivals with an observed time whose first arrival is in layer k,
    // at [k] for k = 0..NBOD; empty when the model has no bodies.
    std::vector<int> layer_counts;
};

// What a run does with the pick file's layer count at its normal end.
enum class LayerCount {
    set,   // NLAYERS becomes the highest layer found (a change releases the tables)
    keep,  // NLAYERS, the reciprocal tables and LRECIP stay as they are
};

// Runs the forward calculation over the spread (see above). monitor and
// drawing may be null. A model with no bodies (NBOD < 1) changes nothing and
// gives status 0 with empty layer counts.
ForwardSummary run_forward(PICKFILE& pf, const LAYERMODEL& model, bool assign,
                           ForwardMonitor* monitor, ForwardDrawing* drawing,
                           LayerCount count = LayerCount::set);

// The status-bar texts of the fit: "RMS: " and "Average: ", the value in
// F8.2 (eight asterisks when too wide) and " ms"; with no counted residual a
// dash in place of the value and the unit; each blank-padded to 20
// characters.
std::string rms_status_text(float rms, int residuals);
std::string average_status_text(float average, int residuals);

// The layer statistics line: "layer sensitivities: " followed by every count
// right-aligned in five characters, as long as the counts need (at least 80
// characters, blank-filled).
std::string layer_statistics_line(const std::vector<int>& counts);

// The main program's layer statistics switch ("LSTATS=" of its display
// flags), which the shell installs as a query when it starts; while the query
// answers true, CALCMRG writes the layer statistics line. No query: off.
void set_layer_statistics_query(std::function<bool()> query);
bool layer_statistics_on();

}  // namespace tv

// The forward calculation of the program's commands, redraws and inversion
// (see above). axes is the model plot's axis record: it bounds the drawing
// and gives its graph units; the shot symbols change its symbol shape and
// restore it. With progress, dialog 150 "Estimating Layer Assignments" shows
// the share of geophones done and its CANCEL button cancels at the next shot;
// without, the busy cursor shows. At the normal end parts 3 and 4 of the
// current window's status bar get the RMS and average texts, and with the
// layer statistics switch on, the statistics line is written into the current
// window. A cancel updates neither.
//
// status: 0 done (also for a model without bodies: nothing happens then); 1
// cancelled by the user (the error fields as they were, no message); -1 the
// working storage could not be obtained (nothing changed, kCalcMrgAllocFailed
// shown), or a layer of the model has no velocity (tv::velocity_fault: its
// refusal shown, nothing computed or changed, no dialog, cursor or status
// text).
void CALCMRG(PICKFILE& pf, const LAYERMODEL& model, AXISREC& axes, bool progress, bool assign,
             int& status);

namespace tv {
// CALCMRG as the inversion runs it (no progress dialog, no assignments),
// with the layer count and the reciprocal tables kept (LayerCount::keep); a
// model without a velocity in every layer gives -1 without a message.
void inversion_calcmrg(PICKFILE& pf, const LAYERMODEL& model, AXISREC& axes, int& status);
// What CALCMRG shows at the normal end of a run: the layer statistics line
// while its switch is on, and the RMS and average texts in parts 3 and 4 of
// the current window's status bar (the inversion shows its derivative runs,
// made on other threads, with it).
void show_forward_fit(float rms, float average, int residuals,
                      const std::vector<int>& layer_counts);
}  // namespace tv
