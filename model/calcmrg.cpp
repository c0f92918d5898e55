// CALCMRG: the forward calculation with its progress dialog, cancel poll,
// cursor, status-bar texts and drawing into the model plot.
#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "model/forward.h"
#include "model/layer_model.h"
#include "model/ray_drawing.h"

namespace {

// A progress dialog that cannot be shown must not stop the calculation: the
// kit's error state of each dialog call is read and dropped.
void drop_kit_error() {
    InfoError(1);
}

// The progress bar of dialog 150 (when shown) and the cancel poll.
class ProgressDialog : public tv::ForwardMonitor {
public:
    explicit ProgressDialog(bool shown) : shown_(shown) {}
    bool cancel_requested() override { return LKILL(0); }
    void progress(long long counter, long long total) override {
        if (!shown_) return;
        WDialogPutProgressBar(tv::kForwardProgressBar, tv::progress_percent(counter, total));
        drop_kit_error();
    }

private:
    bool shown_;
};

// show_refusal: a model without a velocity in every layer is refused with
// its message (the program's runs) or without (the inversion's runs, which
// count a refused trial as one that measured nothing).
void calcmrg(PICKFILE& pf, const LAYERMODEL& model, AXISREC& axes, bool progress, bool assign,
             tv::LayerCount count, bool show_refusal, int& status) {
    status = 0;
    if (model.NBOD <= 0) return;
    // Without a velocity in every layer the times would be no times and the
    // fit a perfect one: nothing is computed.
    if (const std::string fault = tv::velocity_fault(model); !fault.empty()) {
        if (show_refusal) WINMSG(fault);
        status = -1;
        return;
    }
    if (progress) {
        tv::load_panel(tv::kForwardProgressDialog);
        drop_kit_error();
        WDialogSelect(tv::kForwardProgressDialog);
        drop_kit_error();
        WDialogPutProgressBar(tv::kForwardProgressBar, 0);
        drop_kit_error();
        WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
        drop_kit_error();
        WCursorShape(2);
    } else {
        WCursorShape(1);
    }
    LKILL(1);

    ProgressDialog monitor(progress);
    tv::ModelPlotDrawing drawing(axes, pf.GEOSPACE);
    const tv::ForwardSummary run = tv::run_forward(pf, model, assign, &monitor, &drawing, count);
    if (run.status == 0) {
        tv::show_forward_fit(pf.RMSERR, pf.AVGERR, run.residuals, run.layer_counts);
    }
    if (progress) {
        WDialogSelect(tv::kForwardProgressDialog);
        WDialogHide();
        drop_kit_error();
    }
    WCursorShape(0);
    if (run.status == -1) WINMSG(tv::kCalcMrgAllocFailed);
    status = run.status;
}

}  // namespace

void CALCMRG(PICKFILE& pf, const LAYERMODEL& model, AXISREC& axes, bool progress, bool assign,
             int& status) {
    calcmrg(pf, model, axes, progress, assign, tv::LayerCount::set, true, status);
}

void tv::inversion_calcmrg(PICKFILE& pf, const LAYERMODEL& model, AXISREC& axes, int& status) {
    calcmrg(pf, model, axes, false, false, tv::LayerCount::keep, false, status);
}

void tv::show_forward_fit(float rms, float average, int residuals,
                          const std::vector<int>& layer_counts) {
    if (tv::layer_statistics_on()) {
        WindowOutText(tv::kLayerStatisticsX, tv::kLayerStatisticsY,
                      tv::layer_statistics_line(layer_counts));
    }
    WindowOutStatusBar(tv::kRmsStatusPart, tv::rms_status_text(rms, residuals));
    WindowOutStatusBar(tv::kAverageStatusPart, tv::average_status_text(average, residuals));
}
