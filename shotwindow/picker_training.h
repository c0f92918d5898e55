#pragma once
// The simple-pick training: a search over a grid of simple-picker parameters
// for the set whose picks come nearest to the picks already on the record.
// A set's picks are those Simple Pick makes with it (from the record's
// first_pick_sample on, picker_records.h); its error is
// sqrt(sum of d^2 / NTRACE) x DT in ms, over every trace, with each d
// counted in samples from the shot, so that a pre-trigger adds nothing: on
// a trace with a pick, the set's pick (the sample before the shot where it
// finds none) less the record's; on a trace without one (or with a pick
// before the shot) the set's pick from the shot, 0 where it finds none, but
// at most as far as the record's latest pick lies from the shot, and those
// traces together weigh no more than the picked ones (a weight of picked /
// unpicked where they are more). A record picked on all its traces from its
// shot on has the error of the picks less the record's, as ever. The search
// runs the three rows nested (minimum increase outermost, pulse width
// innermost); a set with a smaller error than the best so far becomes the
// simple set at once (ties keep the earlier one), provided it picks the
// record's picked traces no worse than the start values (its sum of d^2
// over them is not larger): so a partly picked record, whose unpicked traces
// would otherwise draw the search to sets that find nothing, never gets a
// set that picks the user's traces worse. The record's picks are not
// changed.

#include <cstdint>

#include "shotwindow/pick_params.h"

struct SHOTREC;

namespace tv {

// What the search reports while it runs, and how it learns of a cancel. The
// training's progress dialog implements it; the defaults do nothing.
class TrainingMonitor {
  public:
    virtual ~TrainingMonitor() = default;
    // Before the first trial: the error of the simple set as it stands.
    virtual void started(float best_error, const SimplePickSet& best) {
        (void)best_error;
        (void)best;
    }
    // A row's loop takes a new test value (row 0 minimum increase, 1 spike
    // threshold, 2 pulse width).
    virtual void test_value(int row, float value) {
        (void)row;
        (void)value;
    }
    // A trial starts: percent of the trials done, counting this one.
    virtual void progress(int percent) { (void)percent; }
    // The error of the trial just made.
    virtual void test_error(float error) { (void)error; }
    // The trial gave a new best set.
    virtual void new_best(float error, const SimplePickSet& best) {
        (void)error;
        (void)best;
    }
    // Polled at the start of every pass of every loop; true ends the search.
    virtual bool cancel_requested() { return false; }
};

// The error of Simple Pick's picks with the fractions a and b and the pulse
// window m (samples) against the record's picks, in ms.
float simple_pick_error(const SHOTREC& sr, float a, float b, int m);

// Passes of one row's loop: the whole part of (ending - starting + increment)
// / increment, 0 when that is not positive or the increment is 0.
int training_row_count(const TrainingRange& row);
// The number of trials the progress counts against: the product over the
// rows of the whole part of (ending - starting) / increment + 1 (4760 with the
// start values), each row's part kept within the range of int; 0 when a row
// has an increment of 0 or no value, the largest int64 when the product
// exceeds it.
std::int64_t training_trial_count(const SimpleTrainingRanges& ranges);

// How long the search of these ranges would take on the record, in seconds,
// from its own first trials (up to 20000 of them, or a quarter of a second)
// run on a copy of the simple set: the first pass of the outer row timed
// whole and the later passes at the rate the probe found for them; a probe
// that ends in the first pass counts its start-up in every trial. Changes
// nothing.
double training_seconds(const SHOTREC& sr, const SimplePickSet& simple, const SimpleTrainingRanges& ranges);

// Runs the training on the record: first simple-set values of 0 or below
// become 0.006, 0.03 and 10 ms, then the search. Returns 0 when the search
// ran to its end and found a better set, now the simple set; 2 when it ran
// to its end and found none (the simple set keeps the start values); 1 when
// the monitor cancelled it (the best set found so far is kept). The record
// must hold its traces (the caller checks).
int train_simple_picker(const SHOTREC& sr, SimplePickSet& simple,
                        const SimpleTrainingRanges& ranges, TrainingMonitor* monitor);

}  // namespace tv
