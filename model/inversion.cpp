// The inversion run and one iteration of it.
#include "model/inversion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "kit/kit.h"
#include "library/interpolation.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/normal_equations.h"
#include "library/numeric.h"
#include "library/task_pool.h"
#include "model/forward.h"
#include "model/layer_model.h"

namespace tv {
namespace {

InversionView installed_view;

constexpr std::size_t kActivityLength = 34;

// A time that counts: strictly between 0 and 1.0e10.
bool present(float t) { return t > 0.0f && t < 1.0e10f; }

void put_text(int field, const std::string& text) {
    WDialogPutString(field, text);
    InfoError(1);
}

void put_real(int field, float value) {
    WDialogPutReal(field, value, kInversionNumberPattern);
    InfoError(1);
}

void put_progress(int value) {
    WDialogPutProgressBar(kInversionProgress, value);
    InfoError(1);
}

int points_of(const PICKFILE& pf) {
    int n = 0;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) n += std::max(0, pf.SHOTS[s].NGEO);
    return n;
}

// What the pick file held after the iteration's starting forward run, beyond
// the synthetic times (which SYNBEST keeps). The inversion's runs leave the
// layer count alone.
struct PickState {
    float rms = 0.0f;
    float average = 0.0f;
    std::vector<Logical> calcflag;

    void take(const PICKFILE& pf) {
        rms = pf.RMSERR;
        average = pf.AVGERR;
        calcflag.assign(pf.CALCFLAG.begin(), pf.CALCFLAG.end());
    }
    void restore_flags(PICKFILE& pf) const {
        std::copy(calcflag.begin(), calcflag.end(), pf.CALCFLAG.begin());
    }
};

// Puts the pick file back to the model the iteration started from (with the
// model itself).
void back_to_start(PICKFILE& pf, LAYERMODEL& model, const InversionWork& work,
                   const PickState& start) {
    work.start.restore(model);
    pf.RMSERR = start.rms;
    pf.AVGERR = start.average;
    start.restore_flags(pf);
    put_synthetic_times(pf, work.SYNBEST);
}

}  // namespace

std::string activity_text(std::string_view text) {
    std::string s(text.substr(0, std::min(text.size(), kActivityLength)));
    s.resize(kActivityLength, ' ');
    return s;
}

std::string iteration_text(int iteration, int maxiter) {
    return activity_text("Iteration " + IFmtWriteI(iteration, 3) + " of " + IFmtWriteI(maxiter, 3));
}

std::string derivative_text(int j, int npar) {
    return activity_text("Partial Derivative " + IFmtWriteI(j, 5) + " of " + IFmtWriteI(npar, 5));
}

void set_inversion_view(InversionView view) { installed_view = std::move(view); }
const InversionView& inversion_view() { return installed_view; }
void reset_inversion_view() { installed_view = InversionView{}; }

int counted_residuals(const PICKFILE& pf) {
    int n = 0;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        if (shot.LSHOTMASK) continue;
        for (int g = 0; g < shot.NGEO; ++g) {
            if (shot.SYNTIMES[g] >= 1.0e20f || isMissingLib(shot.TRTIMES[g]) || shot.LMASK[g])
                continue;
            ++n;
        }
    }
    return n;
}

void copy_synthetic_times(const PICKFILE& pf, std::vector<float>& times) {
    std::size_t k = 0;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        for (int g = 0; g < shot.NGEO && k < times.size(); ++g) times[k++] = shot.SYNTIMES[g];
    }
}

void put_synthetic_times(PICKFILE& pf, const std::vector<float>& times) {
    std::size_t k = 0;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        SHOTTIMES& shot = pf.SHOTS[s];
        for (int g = 0; g < shot.NGEO && k < times.size(); ++g) shot.SYNTIMES[g] = times[k++];
    }
}

bool inversion_cancelled(PICKFILE& pf, LAYERMODEL& model, AXISREC& ttaxes, AXISREC& bdaxes) {
    int type = MSG_NONE;
    WinMessage msg;
    const bool cancelled = LKILL(0, type, msg);
    if ((type == MSG_RESIZE || type == MSG_EXPOSE) && installed_view.step) {
        installed_view.step(pf, model, ttaxes, bdaxes);
    }
    return cancelled;
}

bool inversion_should_stop(const INVCONTROL& control, float old_rms, float new_rms) {
    return new_rms > control.RATIO * old_rms || control.FLOOR > new_rms;
}

void smoothing_weights(LAYERMODEL& model, InversionWork& work, int j) {
    // PARPNT leaves the body alone for a body velocity: it carries over.
    int& ib = inversion_scalars().IB;
    int n = j;
    PARPNT(model, n, ib);
    const int k = j - 1;
    if (n == 0 || ib < 1 || ib > model.NBOD || !model.LAYER[ib - 1]) {
        work.WDIAG[k] = 1.0f;
        return;
    }
    if (n > model.IV1[ib - 1]) {
        work.WPREV[k] -= 0.5f;
        work.WDIAG[k] += 0.5f;
    }
    if (n < model.IV2[ib - 1] - 4) {
        work.WNEXT[k] -= 0.5f;
        work.WDIAG[k] += 0.5f;
    }
}

namespace {

// The threads of the derivative runs and the normal equations (0: the
// machine's).
int configured_threads = 0;

// One thread's own copies for the derivative runs: the model and the parts
// of the pick file a forward run reads and writes, and the parameter vector.
// The project's model and pick file are never touched off the main thread.
struct DerivativeWorker {
    LAYERMODEL model;
    PICKFILE pf;
    InversionWork work;  // PAR and PSTEP, as PUTPAR reads them
};

// What the forward run of one derivative column gave, for the main thread to
// show and check in column order.
struct ColumnRun {
    int status = 0;  // 0 done; 1 stopped; -1 no storage for the run; -2 no memory applying it
    float rms = 0.0f;
    float average = 0.0f;
    int residuals = 0;
    std::vector<int> layer_counts;  // kept only while the statistics line is on
    int terpol_end = 1;             // TERPOL's remembered interval after the run
};

// A worker's run ends at its next shot once the batch is stopped (a cancel).
class StopMonitor : public ForwardMonitor {
public:
    explicit StopMonitor(const TaskPool& pool) : pool_(pool) {}
    bool cancel_requested() override { return pool_.stopping(); }
    void progress(long long, long long) override {}

private:
    const TaskPool& pool_;
};

// What a run of iterations keeps from one iteration to the next, so that its
// arrays and threads are made once.
struct RunState {
    InversionWork work;
    std::vector<DerivativeWorker> workers;
    std::vector<ColumnRun> columns;
    std::unique_ptr<TaskPool> pool;
};

// The parts of the project's pick file a forward run reads and writes.
void scratch_pick_file(const PICKFILE& from, PICKFILE& to) {
    to.NSHOTS = from.NSHOTS;
    to.NGEOMAX = from.NGEOMAX;
    to.GEOSPACE = from.GEOSPACE;
    to.NLAYERS = from.NLAYERS;
    to.RMSERR = from.RMSERR;
    to.AVGERR = from.AVGERR;
    to.SHOTS = from.SHOTS;
    to.CALCFLAG = from.CALCFLAG;
}

// The derivative column c: the model of the iteration's start with parameter
// c displaced by DPAR (by -DPAR when that moves it by less than a tenth of
// DPAR), its forward run, and (synthetic - start) / displacement for every
// point that takes part in the fit, into column c of JAC. Reads only what
// the main thread set up before the pass, so the column does not depend on
// the thread nor on the columns run before it on that thread.
void derivative_column(const InversionWork& main, float* jac, DerivativeWorker& w,
                       const TaskPool& pool, int c, int terpol_start, bool keep_counts,
                       ColumnRun& out) {
    const std::size_t k = static_cast<std::size_t>(c);
    const float p0 = main.PAR[k];
    const float dpar = main.DPAR[k];
    try {
        main.start.restore(w.model);
        w.work.PAR[k] = p0 + dpar;
        float d = w.work.PAR[k] - p0;
        if (std::fabs(d / dpar) < 0.1f) {
            w.work.PAR[k] = p0 - dpar;
            d = w.work.PAR[k] - p0;
        }
        PUTPAR(w.model, w.work);
        w.work.PAR[k] = p0;

        set_terpol_index(terpol_start);
        StopMonitor monitor(pool);
        ForwardSummary run =
            run_forward(w.pf, w.model, false, &monitor, nullptr, LayerCount::keep);
        out.terpol_end = terpol_index();
        out.status = run.status;
        out.rms = w.pf.RMSERR;
        out.average = w.pf.AVGERR;
        out.residuals = run.residuals;
        if (keep_counts) out.layer_counts = std::move(run.layer_counts);
        if (run.status != 0) return;

        if (std::fabs(d) < 1.0e-5f) d = 0.001f;
        const std::size_t nd = static_cast<std::size_t>(main.NDATA);
        float* col = jac + k * nd;
        std::size_t p = 0;
        const int nshots = std::min(w.pf.NSHOTS, static_cast<int>(w.pf.SHOTS.size()));
        for (int is = 0; is < nshots; ++is) {
            const SHOTTIMES& shot = w.pf.SHOTS[is];
            for (int g = 0; g < shot.NGEO && p < nd; ++g, ++p) {
                const float syn = shot.SYNTIMES[g];
                col[p] = main.COUNTED[p] && present(syn) ? (syn - main.SYNBEST[p]) / d : 0.0f;
            }
        }
    } catch (const std::bad_alloc&) {
        w.work.PAR[k] = p0;
        out.status = -2;
    }
}

// The pool and the workers' copies for this iteration; false when memory
// fails.
bool prepare_workers(RunState& run, const PICKFILE& pf, const LAYERMODEL& model, int npar) {
    try {
        if (!run.pool) {
            const int threads = std::min(inversion_threads(), std::max(npar, 1));
            run.pool = std::make_unique<TaskPool>(threads);
        }
        run.workers.resize(static_cast<std::size_t>(run.pool->threads()));
        for (DerivativeWorker& w : run.workers) {
            w.model = model;
            scratch_pick_file(pf, w.pf);
            w.work.PAR = run.work.PAR;
            w.work.PSTEP = run.work.PSTEP;
        }
        run.columns.assign(static_cast<std::size_t>(npar), ColumnRun{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Ends an iteration that cannot start or work (its message shown): status
// -1, and with stop set the run cannot go on.
bool refuse(StepOutcome& out, bool stop) {
    out.status = -1;
    out.stop = stop;
    return false;
}

// The model's free parameters into PAR, DPAR and PSTEP (GETPAR). False after
// the message when a layer has no velocity, nothing is free or there is no
// memory.
bool collect_parameters(PICKFILE& pf, LAYERMODEL& model, InversionWork& work, StepOutcome& out) {
    InversionScalars& s = inversion_scalars();
    // A layer without a velocity has no times to fit: the run ends before
    // anything moves, with the layer named.
    if (const std::string fault = velocity_fault(model); !fault.empty()) {
        WINMSG(fault);
        return refuse(out, true);
    }
    s.MAXPAR = count_free_flags(model);
    if (s.MAXPAR == 0) {
        WINWRN(kZeroParameters);
        return refuse(out, true);
    }
    try {
        work.PAR.resize(s.MAXPAR);
        work.DPAR.resize(s.MAXPAR);
        work.PSTEP.resize(s.MAXPAR);
    } catch (const std::bad_alloc&) {
        WINMSG(kOneStepNoMemory);
        return refuse(out, false);
    }
    GETPAR(model, pf, work);
    if (s.NPAR == 0) {
        WINWRN(kZeroParameters);
        return refuse(out, true);
    }
    if (s.NPAR > s.MAXPAR) {
        std::string text = " NUMBER OF PARAMETERS MUST BE .LE. " + IFmtWriteI(s.MAXPAR, 4);
        text.resize(79, ' ');
        WINMSG(text);
        return refuse(out, true);
    }
    return true;
}

// The arrays of an iteration of npar parameters over the pick file's points,
// and the model's start state. False after the message when memory fails.
bool make_work_arrays(const PICKFILE& pf, const LAYERMODEL& model, InversionWork& work, int npar,
                      PickState& start, StepOutcome& out) {
    const std::size_t np = static_cast<std::size_t>(npar);
    try {
        work.NDATA = points_of(pf);
        const std::size_t nd = static_cast<std::size_t>(work.NDATA);
        work.JAC.resize(nd * np);
        work.RESID.resize(nd);
        work.COUNTED.resize(nd);
        work.ATA.resize(np * np);
        work.PARBEST.resize(np);
        work.ATR.resize(np);
        work.SYNBEST.resize(nd);
        work.WPREV.assign(np, 0.0f);
        work.WDIAG.assign(np, 0.0f);
        work.WNEXT.assign(np, 0.0f);
        work.ATAP.reserve(np * (np + 1));
        work.PARSAVE.reserve(np);
        work.start.take(model);
        start.calcflag.reserve(pf.CALCFLAG.size());
    } catch (const std::bad_alloc&) {
        WINMSG(kOneStepNoMemory);
        return refuse(out, false);
    }
    return true;
}

// The forward run of the model as it stands, shown: its rms error is the
// iteration's start and the best so far. False after a failure, a cancel or
// a spread without observed times.
bool run_start_model(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes,
                     InversionWork& work, PickState& start, StepOutcome& out) {
    InversionScalars& s = inversion_scalars();
    const InversionView& view = installed_view;
    if (view.model) view.model(bdaxes, pf, model);
    put_text(kInversionActivity, activity_text(kOneStepActivity));
    put_progress(5);
    WindowOutText(kErrorLabelX, kErrorLabelY, kErrorLabel);

    int status = 0;
    inversion_calcmrg(pf, model, bdaxes, status);
    if (status == -1) return refuse(out, false);
    if (status == 1 || inversion_cancelled(pf, model, ttaxes, bdaxes)) {
        out.status = 1;
        return false;
    }
    if (counted_residuals(pf) == 0) {
        WINMSG(kNoObservedTimes);
        return refuse(out, true);
    }
    s.BESTRMS = pf.RMSERR;
    out.worked = true;
    out.start_rms = pf.RMSERR;
    start.take(pf);
    work.AVGBEST = pf.AVGERR;
    put_real(kInversionBest, s.BESTRMS);
    return true;
}

// The start as the best point so far: the residuals of the points that take
// part in the fit (0 for the others), the synthetic times and the parameters.
void take_start(const PICKFILE& pf, InversionWork& work, int npar) {
    std::size_t k = 0;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int is = 0; is < nshots; ++is) {
        const SHOTTIMES& shot = pf.SHOTS[is];
        for (int g = 0; g < shot.NGEO; ++g, ++k) {
            const float t = shot.TRTIMES[g];
            const float syn = shot.SYNTIMES[g];
            const bool counted = !shot.LSHOTMASK && !shot.LMASK[g] && present(t) && present(syn);
            work.COUNTED[k] = counted;
            work.RESID[k] = counted ? t - syn : 0.0f;
            work.SYNBEST[k] = syn;
        }
    }
    std::copy(work.PAR.begin(), work.PAR.begin() + npar, work.PARBEST.begin());
}

// The derivative columns: independent forward runs on the workers' own
// copies, shown and checked here in column order as each one ends. A cancel
// or a failure stops the columns not yet begun and puts the pick file back
// to the start (the project's model and pick file were never displaced);
// false then.
bool derivative_pass(RunState& run, PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes,
                     AXISREC& ttaxes, const PickState& start, StepOutcome& out) {
    InversionWork& work = run.work;
    const int npar = inversion_scalars().NPAR;
    put_text(kInversionActivity, activity_text(kJacobianActivity));
    if (!prepare_workers(run, pf, model, npar)) {
        WINMSG(kOneStepNoMemory);
        back_to_start(pf, model, work, start);
        return refuse(out, false);
    }
    TaskPool& pool = *run.pool;
    const bool keep_counts = layer_statistics_on();
    const int terpol_start = terpol_index();
    float* const jac = work.JAC.data();
    pool.begin(npar, [&](int c, int slot) {
        derivative_column(work, jac, run.workers[static_cast<std::size_t>(slot)], pool, c,
                          terpol_start, keep_counts, run.columns[static_cast<std::size_t>(c)]);
    });
    for (int j = 1; j <= npar; ++j) {
        const std::size_t c = static_cast<std::size_t>(j - 1);
        put_progress(static_cast<int>((200LL * j + npar) / (2LL * npar)));
        smoothing_weights(model, work, j);
        put_text(kInversionActivity, derivative_text(j, npar));
        WCursorShape(1);
        pool.wait_for(j - 1);
        const ColumnRun& r = run.columns[c];
        if (r.status == 0) show_forward_fit(r.rms, r.average, r.residuals, r.layer_counts);
        WCursorShape(0);
        if (r.status == -1) WINMSG(kCalcMrgAllocFailed);
        if (r.status == -2) WINMSG(kOneStepNoMemory);
        put_real(kInversionRms, r.rms);
        put_real(kInversionAverage, r.average);
        const bool cancelled = inversion_cancelled(pf, model, ttaxes, bdaxes) ||
                               inversion_cancelled(pf, model, ttaxes, bdaxes);
        if (cancelled || r.status != 0) {
            pool.stop();
            pool.finish();
            back_to_start(pf, model, work, start);
            out.status = cancelled ? 1 : -1;
            return false;
        }
        put_real(kInversionBest, inversion_scalars().BESTRMS);
    }
    pool.finish();
    // The trials go on from where the last column's run left TERPOL, as one
    // run after the other would.
    set_terpol_index(run.columns[static_cast<std::size_t>(npar - 1)].terpol_end);
    return true;
}

// The sum of the positive diagonal entries of ATA: the scale of the damping.
float positive_trace(const InversionWork& work, int npar) {
    const std::size_t np = static_cast<std::size_t>(npar);
    float trace = 0.0f;
    for (std::size_t i = 0; i < np; ++i) trace += std::max(work.ATA[i * np + i], 0.0f);
    return trace;
}

// The best trial of the search, applied afresh from the start state, with
// its rms error, average error and synthetic times.
void apply_best_trial(PICKFILE& pf, LAYERMODEL& model, InversionWork& work,
                      const PickState& start) {
    work.start.restore(model);
    std::copy(work.PARBEST.begin(), work.PARBEST.end(), work.PAR.begin());
    PUTPAR(model, work);
    pf.RMSERR = inversion_scalars().BESTRMS;
    pf.AVGERR = work.AVGBEST;
    start.restore_flags(pf);
    put_synthetic_times(pf, work.SYNBEST);
}

StepOutcome step(RunState& run, PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes) {
    StepOutcome out;
    if (model.NBOD < 1) {
        inversion_scalars().MAXPAR = 0;
        return out;
    }
    InversionWork& work = run.work;
    PickState start;
    if (!collect_parameters(pf, model, work, out)) return out;
    const int npar = inversion_scalars().NPAR;
    if (!make_work_arrays(pf, model, work, npar, start, out)) return out;
    if (!run_start_model(pf, model, bdaxes, ttaxes, work, start, out)) return out;
    take_start(pf, work, npar);
    if (!derivative_pass(run, pf, model, bdaxes, ttaxes, start, out)) return out;

    normal_equations(work.JAC.data(), work.RESID.data(), work.NDATA, npar, work.ATA.data(),
                     work.ATR.data(), run.pool.get());
    float trace = positive_trace(work, npar);
    if (!(trace > 0.0f) || !std::isfinite(trace)) {
        // No parameter has an effect: the model stays as it started, and so
        // does the pick file.
        back_to_start(pf, model, work, start);
        return out;
    }
    float lambda = trace / 10000.0f;
    int search_status = 0;
    SEARCH(pf, model, work, lambda, trace, bdaxes, ttaxes, search_status);
    apply_best_trial(pf, model, work, start);
    out.status = search_status == 1 ? 1 : 0;
    return out;
}

}  // namespace

void set_inversion_threads(int n) { configured_threads = std::max(n, 0); }

int inversion_threads() {
    return configured_threads > 0 ? configured_threads : TaskPool::machine_threads();
}

StepOutcome one_step(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes) {
    RunState run;
    return step(run, pf, model, bdaxes, ttaxes);
}

int more_steps(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes,
               const INVCONTROL& control) {
    LKILL(1);
    const InversionView& view = installed_view;
    if (view.model) view.model(bdaxes, pf, model);
    load_panel(kInversionDialog);
    InfoError(1);
    WDialogSelect(kInversionDialog);
    InfoError(1);
    put_text(kInversionActivity, activity_text(kStartingInversion));
    put_progress(0);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    InfoError(1);

    int status = 0;
    RunState run;
    for (int i = 1; i <= control.MAXITER; ++i) {
        put_text(kInversionIteration, iteration_text(i, control.MAXITER));
        const StepOutcome r = step(run, pf, model, bdaxes, ttaxes);
        if (r.status != 0) {
            status = r.status;
            break;
        }
        if (!r.worked) {
            // A model without bodies: nothing to invert.
            WINMSG(kNoLayers);
            status = -1;
            break;
        }
        if (r.stop) {
            status = -1;
            break;
        }
        if (inversion_cancelled(pf, model, ttaxes, bdaxes)) {
            status = 1;
            break;
        }
        if (view.travel_times) view.travel_times(ttaxes, pf);
        if (view.model) view.model(bdaxes, pf, model);
        if (inversion_should_stop(control, r.start_rms, pf.RMSERR)) break;
    }
    LKILL(1);
    WDialogSelect(kInversionDialog);
    WDialogHide();
    InfoError(1);
    return status;
}

}  // namespace tv

void MORE_STEPS(PICKFILE& pf, LAYERMODEL& model, AXISREC& bdaxes, AXISREC& ttaxes,
                const INVCONTROL& control, int& status) {
    status = tv::more_steps(pf, model, bdaxes, ttaxes, control);
}

void ONE_STEP(PICKFILE& pf, LAYERMODEL& model, bool& stop, AXISREC& bdaxes, AXISREC& ttaxes) {
    const tv::StepOutcome r = tv::one_step(pf, model, bdaxes, ttaxes);
    if (model.NBOD >= 1) stop = r.stop;
}
