#pragma once
// The iterative damped least-squares inversion of the layered model against
// the spread's observed times: the run with its stopping rules (MORE_STEPS),
// one iteration (ONE_STEP) and the damping search of an iteration (SEARCH,
// with ERMS evaluating one damping factor).
//
// One iteration: collect the free parameters (GETPAR), run the forward
// calculation of the model as it stands, take the residuals, obtain the
// derivative of every synthetic time by each parameter by finite differences
// (one forward calculation per parameter), form the normal equations, let the
// search try up to six damped steps, and leave the model at the best trial
// (or as it was when no trial improved the rms error). The pick file's rms
// error, average error and synthetic times always belong to the model left.
//
// A point of the spread takes part in the fit when its shot and the arrival
// are not masked and both its observed and its synthetic time are present
// (strictly between 0 and 1.0e10); every other point gets a zero residual
// and a zero row of derivatives.
//
// Dialog 152 "Inversion Progress...." shows the run; its CANCEL button is
// seen within one forward calculation. A cancel in the derivative pass puts
// the model, the rms error and the synthetic times back to the iteration's
// start; a cancel in the search leaves the best trial found so far.
//
// The derivative runs are independent: they run on worker threads
// (set_inversion_threads), each on its own copy of the model and of the pick
// file's shots, while the calling thread shows each column's end in column
// order and makes the cancel checks after it as one run after the other
// would. Every column starts from the iteration's start state, so the result
// does not depend on the number of threads. The work arrays, the copies and
// the threads of a run (MORE_STEPS) are made once and serve every iteration
// and every trial.

#include <functional>
#include <string_view>

#include "model/inversion_control.h"
#include "model/inversion_parameters.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"

struct AXISREC;

namespace tv {

// Dialog 152 and its fields.
inline constexpr int kInversionDialog = 152;
inline constexpr int kInversionActivity = 1017;  // text, 34 characters
inline constexpr int kInversionProgress = 1018;  // progress bar 0..100
inline constexpr int kInversionRms = 1019;
inline constexpr int kInversionIteration = 1020;  // text, 34 characters
inline constexpr int kInversionAverage = 1026;
inline constexpr int kInversionBest = 1027;
inline constexpr int kInversionCancel = 2;
inline constexpr std::string_view kInversionNumberPattern = "(F8.3)";

// Texts of the run.
inline constexpr std::string_view kStartingInversion = "Starting Refraction Inversion";
inline constexpr std::string_view kOneStepActivity = "OneStep Calclation";
inline constexpr std::string_view kJacobianActivity = "Jacobian Matrix Calculation...";
inline constexpr std::string_view kErrorLabel = "error:";
inline constexpr int kErrorLabelX = 5000;
inline constexpr int kErrorLabelY = 300;
// The warning of a model without free parameters (172 characters).
inline constexpr std::string_view kZeroParameters =
    "CANNOT INVERT WITH ZERO PARAMETERS.;;PLEASE USE \"edit fRee params\" in THE CONSTRUCT;"
    "MENU TO FREE UP ONE OR MORE RESISTIVITIES,;"
    "OR X- AND/OR Z-MOVEMENT OF 1 OR;MORE VERTICES";
inline constexpr std::string_view kNoObservedTimes = "CANNOT INVERT WITHOUT OBSERVED TIMES";
inline constexpr std::string_view kOneStepNoMemory =
    "INSUFFICIENT MEMORY TO ALLOCATE ARRAYS IN ONE_STEP";
inline constexpr std::string_view kErmsNoMemory = "CANNOT ALLOCATE ATAP IN ERMS";
// The refusal of the model commands on a model without bodies.
inline constexpr std::string_view kNoLayers = "Model contains no layers";

// The texts of the progress dialog, blank-padded to 34 characters.
std::string iteration_text(int iteration, int maxiter);     // "Iteration " I3 " of " I3
std::string derivative_text(int j, int npar);                // "Partial Derivative " I5 " of " I5
std::string trial_text(float lambda);                        // "Solve and Test: " 1PE11.2
std::string activity_text(std::string_view text);           // any text, padded

// What the inversion draws into the main window, installed by the program.
// With a member empty nothing is drawn there (tests and benchmarks).
struct InversionView {
    // The model plot: the bodies, then the boreholes when they are shown.
    std::function<void(AXISREC& bdaxes, PICKFILE& pf, LAYERMODEL& model)> model;
    // The travel-time plot.
    std::function<void(AXISREC& ttaxes, PICKFILE& pf)> travel_times;
    // The whole main window after a resize or expose message.
    std::function<void(PICKFILE& pf, LAYERMODEL& model, AXISREC& ttaxes, AXISREC& bdaxes)>
        step;
};
void set_inversion_view(InversionView view);
const InversionView& inversion_view();
void reset_inversion_view();

// The outcome of one iteration.
struct StepOutcome {
    int status = 0;         // 0 done, 1 cancelled, -1 could not start or work (message shown)
    bool stop = false;      // the run cannot go on (STOP)
    bool worked = false;    // the starting forward calculation ran and start_rms is set
    float start_rms = 0.0f; // the rms error of the model the iteration started from
};

// One iteration (see above). A model without bodies does nothing (MAXPAR
// becomes 0, status 0, stop false, worked false).
StepOutcome one_step(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes);

// The threads an iteration's derivative runs and normal equations use: n of
// them (n >= 1), or with 0 (the default) as many as the machine has. The
// results are the same to the bit for any number; the progress dialog, the
// cancel checks and the redraws stay on the calling thread.
void set_inversion_threads(int n);
int inversion_threads();

// A run of iterations by the rules of control, with dialog 152 shown from
// start to end. Status 0: ended by a rule or after MAXITER iterations; 1
// cancelled; -1 could not start or work (no body, a layer without a velocity
// (tv::velocity_fault), no free parameter, no observed time, no memory), the
// message shown. In every case the model keeps what the completed iterations
// gave it.
int more_steps(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes,
               const INVCONTROL& control);

// Whether a run ends after an iteration that took the rms error from old to
// now: now > RATIO x old, or FLOOR > now (both strict).
bool inversion_should_stop(const INVCONTROL& control, float old_rms, float new_rms);

// The damping search over the normal equations of work. trial(lambda) tries
// one damping factor and gives the rms error, or sets cancelled. lambda_min
// and lambda_max are replaced by their magnitudes; nothing is tried when
// lambda_min >= lambda_max. Progress goes to field 1018 of the current
// dialog and each error to field 1019. cancel_check is asked where the run
// looks for a cancel between trials. At most six trials. Returns 1 when a
// cancel ended the search, else 0.
int damping_search(float& lambda_min, float& lambda_max,
                   const std::function<float(float lambda, bool& cancelled)>& trial,
                   const std::function<bool()>& cancel_check);

// The damped system of one trial: ATA + lambda x the smoothing weights, with
// the right-hand side ATR corrected by the neighbour terms, NPAR rows by
// NPAR + 1 columns, column by column (column j is equation j).
void damped_system(const InversionWork& work, int npar, float lambda, std::vector<float>& atap);

// The smoothing weights of parameter j (1-based) into work.WPREV, WDIAG and
// WNEXT, from PARPNT.
void smoothing_weights(LAYERMODEL& model, InversionWork& work, int j);

// The residuals the forward calculation counted in the pick file's rms error:
// the arrivals of unmasked shots, not masked, with an observed time and a
// synthetic one.
int counted_residuals(const PICKFILE& pf);
// The synthetic time of every point, in shot order and then geophone order,
// into times (NDATA entries), and back.
void copy_synthetic_times(const PICKFILE& pf, std::vector<float>& times);
void put_synthetic_times(PICKFILE& pf, const std::vector<float>& times);

// The cancel check of the inversion: takes the next pending message; a
// resize or expose message runs the view's step redraw. True when the user
// has cancelled.
bool inversion_cancelled(PICKFILE& pf, LAYERMODEL& model, AXISREC& ttaxes, AXISREC& bdaxes);

}  // namespace tv

// The program's entries. MORE_STEPS and ONE_STEP as above. ERMS tries one
// damping factor on the current iteration's work state and gives the rms
// error of the trial (1.0e20 when the system could not be had); cancelled
// becomes true when the user cancelled during the trial. SEARCH runs the
// damping search over ERMS; its status is 1 after a cancel.
void MORE_STEPS(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes,
                const INVCONTROL& control, int& status);
void ONE_STEP(PICKFILE& pf, LAYERMODEL& model, bool& stop, AXISREC& bdaxes, AXISREC& ttaxes);
float ERMS(LAYERMODEL& model, PICKFILE& pf, tv::InversionWork& work, float& lambda,
           AXISREC& bdaxes, AXISREC& ttaxes, bool& cancelled);
void SEARCH(PICKFILE& pf, LAYERMODEL& model, tv::InversionWork& work, float& lambda,
            float& trace, AXISREC& bdaxes, AXISREC& ttaxes, int& status);
