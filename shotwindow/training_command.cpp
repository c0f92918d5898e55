#include "shotwindow/training_command.h"

#include <utility>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/work_budget.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/picker_training.h"
#include "shotwindow/shot_window_dialogs.h"

namespace tv {

namespace {

std::function<void(std::int64_t)>& trial_hook() {
    static std::function<void(std::int64_t)> hook;
    return hook;
}

constexpr const char* kPattern = "(F7.2)";
constexpr std::string_view kTrainingSubject = "The training search makes";
constexpr std::string_view kTrainingUnits = "trials";
constexpr const char* kErrorPattern = "(F9.3)";

// The progress dialog as the search's monitor: every value the search
// reports goes into its field, and the cancel poll reads its Cancel button.
class ProgressDialog : public TrainingMonitor {
  public:
    void started(float best_error, const SimplePickSet& best) override {
        put(kTrainingBestError, best_error, kErrorPattern);
        put(kTrainingTestError, best_error, kErrorPattern);
        put_best(best);
    }
    void test_value(int row, float value) override {
        switch (row) {
            case 0: put(kTrainingTestIncrease, value * 100.0f, kPattern); break;
            case 1: put(kTrainingTestSpike, value * 100.0f, kPattern); break;
            default: put(kTrainingTestWidth, value, kPattern); break;
        }
    }
    void progress(int percent) override {
        ++trials_;
        WDialogSelect(kTrainingProgressDialog);
        WDialogPutProgressBar(kTrainingBar, percent);
        if (trial_hook()) {
            const std::function<void(std::int64_t)> hook = trial_hook();
            hook(trials_);
        }
    }
    void test_error(float error) override { put(kTrainingTestError, error, kErrorPattern); }
    void new_best(float error, const SimplePickSet& best) override {
        put(kTrainingBestError, error, kErrorPattern);
        put_best(best);
    }
    bool cancel_requested() override { return LKILL(0); }

  private:
    static void put(int field, float value, const char* pattern) {
        WDialogSelect(kTrainingProgressDialog);
        WDialogPutReal(field, value, pattern);
    }
    static void put_best(const SimplePickSet& best) {
        put(kTrainingBestIncrease, best.min_increase * 100.0f, kPattern);
        put(kTrainingBestSpike, best.spike_threshold * 100.0f, kPattern);
        put(kTrainingBestWidth, best.pulse_width, kPattern);
    }
    std::int64_t trials_ = 0;
};

}  // namespace

void set_training_trial_hook(std::function<void(std::int64_t trial)> hook) { trial_hook() = std::move(hook); }

void shot_simple_training_dialog(SimpleTrainingRanges& ranges, int& status) {
    status = -1;
    if (shot_window_dialogs().simple_training) shot_window_dialogs().simple_training(ranges, status);
}

void simple_training_command(ShotWindowRecords r) {
    if (window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    if (!shot_window.has_traces(r.record)) {
        winmsg_sink().message(kLoadTracesFirst);
        return;
    }
    int status = -1;
    shot_simple_training_dialog(pick_parms.training, status);
    if (status != 0) return;
    // A range typed far wider than meant plans more trials than can finish:
    // such a search is asked about first, with its time from its own first
    // trials on this record.
    if (!large_work_confirmed(kTrainingSubject, training_trial_count(pick_parms.training), kTrainingUnits, [&] {
            WCursorShape(2);
            const double seconds = training_seconds(r.record, pick_parms.simple, pick_parms.training);
            WCursorShape(0);
            return seconds;
        }))
        return;

    load_panel(kTrainingProgressDialog);  // the training goes on without its bar
    WDialogSelect(kTrainingProgressDialog);
    WDialogRangeProgressBar(kTrainingBar, 0, 100);
    WDialogPutProgressBar(kTrainingBar, 0);
    ProgressDialog monitor;
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    LKILL(1);
    WCursorShape(2);
    const int trained = train_simple_picker(r.record, pick_parms.simple, pick_parms.training, &monitor);
    WCursorShape(0);
    WDialogSelect(kTrainingProgressDialog);
    WDialogHide();
    WDialogUnload();
    LKILL(-1);
    if (window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    if (trained == 2) {
        winmsg_sink().message(kTrainingFoundNoBetter);
        if (window_open(child_windows.IWINSHOT)) WindowSelect(child_windows.IWINSHOT);
    }
}

}  // namespace tv
