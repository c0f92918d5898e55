// The damping search of one inversion iteration: ERMS tries one damping
// factor, SEARCH chooses the factors.
#include <algorithm>
#include <cmath>
#include <new>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "model/forward.h"
#include "model/inversion.h"

namespace tv {
namespace {

void put_real(int field, float value) {
    WDialogPutReal(field, value, kInversionNumberPattern);
    InfoError(1);
}

void put_progress(int value) {
    WDialogPutProgressBar(kInversionProgress, value);
    InfoError(1);
}

}  // namespace

std::string trial_text(float lambda) {
    return activity_text("Solve and Test: " + IFmtWriteE(lambda, 11, 2, 1));
}

void damped_system(const InversionWork& work, int npar, float lambda, std::vector<float>& atap) {
    const std::size_t n = static_cast<std::size_t>(npar);
    atap.resize(n * (n + 1));
    float* b = atap.data() + n * n;
    for (std::size_t j = 0; j < n; ++j) {
        float* col = atap.data() + j * n;
        std::copy(work.ATA.begin() + j * n, work.ATA.begin() + (j + 1) * n, col);
        b[j] = work.ATR[j];
        col[j] += lambda * work.WDIAG[j];
        if (j > 0) {
            col[j - 1] += lambda * work.WPREV[j];
            b[j] -= lambda * lambda * work.WPREV[j] * work.PAR[j - 1];
        }
        if (j + 1 < n) {
            col[j + 1] += lambda * work.WNEXT[j];
            b[j] += lambda * work.WNEXT[j] * work.PAR[j + 1];
        }
    }
}

int damping_search(float& lambda_min, float& lambda_max,
                   const std::function<float(float lambda, bool& cancelled)>& trial,
                   const std::function<bool()>& cancel_check) {
    lambda_min = std::fabs(lambda_min);
    lambda_max = std::fabs(lambda_max);
    if (lambda_min >= lambda_max) return 0;
    float x[5] = {0.0f, lambda_max, 0.0f, 0.0f, lambda_min};  // x[1..4]
    float e[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool cancelled = false;
    auto run = [&](float lambda, float& error) {
        error = trial(lambda, cancelled);
        return !cancelled;
    };
    if (cancel_check()) return 1;
    put_progress(0);
    if (!run(x[4], e[4]) || cancel_check()) return 1;
    put_progress(16);
    put_real(kInversionRms, e[4]);
    const float r = std::pow(10.0f, std::log10(lambda_min / lambda_max) / 3.0f);
    x[2] = lambda_max * r;
    x[3] = lambda_max * r * r;
    int p = 50;
    if (!run(x[2], e[2])) return 1;
    put_progress(16);
    put_real(kInversionRms, e[2]);
    if (!run(x[3], e[3])) return 1;
    put_progress(33);
    put_real(kInversionRms, e[3]);
    if (cancel_check() || LQUIT()) return 1;

    float t = x[1];
    int i = 1;
    for (int pass = 1; pass <= 3; ++pass) {
        x[i] = t;
        if (!run(t, e[i]) || cancel_check()) return 1;
        p = std::min(p + 16, 100);
        put_progress(p);
        put_real(kInversionRms, e[i]);
        int k = 1;
        for (int m = 2; m <= 4; ++m) {
            if (0.9f * e[k] > e[m]) k = m;
        }
        if (pass == 3) return 0;
        if (k == 4) {
            for (int m = 1; m <= 3; ++m) {
                x[m] = x[m + 1];
                e[m] = e[m + 1];
            }
            t = x[4] * r;
            i = 4;
        } else if (k == 1) {
            for (int m = 4; m >= 2; --m) {
                x[m] = x[m - 1];
                e[m] = e[m - 1];
            }
            t = x[1] / r;
            i = 1;
        } else {
            if (e[k + 1] / e[k] < 1.5f && e[k - 1] / e[k] < 1.5f) return 0;
            if (0.9f * x[k] / x[k - 1] > x[k + 1] / x[k]) {
                t = std::sqrt(std::fabs(x[k] * x[k - 1]) + 1.0e-30f);
                for (int m = 3; m >= k; --m) {
                    x[m + 1] = x[m];
                    e[m + 1] = e[m];
                }
                i = k;
            } else {
                t = std::sqrt(std::fabs(x[k] * x[k + 1]) + 1.0e-30f);
                if (k == 3) {
                    x[1] = x[2];
                    e[1] = e[2];
                    x[2] = x[3];
                    e[2] = e[3];
                } else {
                    x[4] = x[3];
                    e[4] = e[3];
                }
                i = 3;
            }
        }
    }
    return 0;
}

}  // namespace tv

float ERMS(LAYERMODEL& model, PICKFILE& pf, tv::InversionWork& work, float& lambda,
           AXISREC& bdaxes, AXISREC& ttaxes, bool& cancelled) {
    cancelled = false;
    tv::InversionScalars& s = tv::inversion_scalars();
    const int npar = s.NPAR;
    try {
        work.ATAP.resize(static_cast<std::size_t>(npar) * (npar + 1));
        work.PARSAVE.resize(npar);
    } catch (const std::bad_alloc&) {
        std::vector<float>().swap(work.ATAP);
        WINMSG(tv::kErmsNoMemory);
        return 1.0e20f;
    }
    const float lam = std::fabs(lambda);
    lambda = lam;
    tv::damped_system(work, npar, lam, work.ATAP);

    WCursorShape(1);
    SOLVE(work.ATAP.data(), npar, 1);
    WCursorShape(0);
    const float* step = work.ATAP.data() + static_cast<std::size_t>(npar) * npar;

    std::copy(work.PAR.begin(), work.PAR.begin() + npar, work.PARSAVE.begin());
    for (int j = 0; j < npar; ++j) work.PAR[j] += step[j];
    // Every trial starts from the iteration's start state.
    work.start.restore(model);
    PUTPAR(model, work);
    auto put_back = [&] {
        std::copy(work.PARSAVE.begin(), work.PARSAVE.end(), work.PAR.begin());
        work.start.restore(model);
    };
    const tv::InversionView& view = tv::inversion_view();
    if (view.model) view.model(bdaxes, pf, model);

    int status = 0;
    tv::inversion_calcmrg(pf, model, bdaxes, status);
    WDialogPutString(tv::kInversionActivity, tv::trial_text(lam));
    InfoError(1);
    WDialogPutReal(tv::kInversionRms, pf.RMSERR, tv::kInversionNumberPattern);
    WDialogPutReal(tv::kInversionAverage, pf.AVGERR, tv::kInversionNumberPattern);
    InfoError(1);
    if (status == 1 || tv::inversion_cancelled(pf, model, ttaxes, bdaxes)) {
        cancelled = true;
        put_back();
        return pf.RMSERR;
    }
    float rms = pf.RMSERR;
    // A run without storage, or a trial for which no point has a time left,
    // measures nothing.
    if (status != 0 || tv::counted_residuals(pf) == 0) rms = 1.0e20f;

    if (view.travel_times) view.travel_times(ttaxes, pf);
    if (view.model) view.model(bdaxes, pf, model);

    if (s.BESTRMS > rms) {
        s.BESTRMS = rms;
        work.AVGBEST = pf.AVGERR;
        WDialogPutReal(tv::kInversionBest, s.BESTRMS, tv::kInversionNumberPattern);
        InfoError(1);
        tv::copy_synthetic_times(pf, work.SYNBEST);
        std::copy(work.PAR.begin(), work.PAR.begin() + npar, work.PARBEST.begin());
    }
    put_back();
    return rms;
}

void SEARCH(PICKFILE& pf, LAYERMODEL& model, tv::InversionWork& work, float& lambda,
            float& trace, AXISREC& bdaxes, AXISREC& ttaxes, int& status) {
    status = tv::damping_search(
        lambda, trace,
        [&](float lam, bool& cancelled) {
            return ERMS(model, pf, work, lam, bdaxes, ttaxes, cancelled);
        },
        [&] { return tv::inversion_cancelled(pf, model, ttaxes, bdaxes); });
}
