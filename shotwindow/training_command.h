#pragma once
// The shot window's Train Simple Picker: asks for the ranges of the search,
// then searches them on the shown record with the progress dialog up, and
// leaves the best set found in the simple set. The record's picks are not
// changed and nothing is redrawn.

#include <cstdint>
#include <functional>

#include "shotwindow/shot_window.h"

namespace tv {

// The progress dialog and its fields: the bar, the test and best errors, the
// best values (minimum increase and spike threshold in percent, pulse width)
// and the test values in the same order.
inline constexpr int kTrainingProgressDialog = 108;
inline constexpr int kTrainingBar = 1053;
inline constexpr int kTrainingTestError = 1057;
inline constexpr int kTrainingBestError = 1058;
inline constexpr int kTrainingBestIncrease = 1054;
inline constexpr int kTrainingBestSpike = 1055;
inline constexpr int kTrainingBestWidth = 1056;
inline constexpr int kTrainingTestIncrease = 1050;
inline constexpr int kTrainingTestSpike = 1052;
inline constexpr int kTrainingTestWidth = 1051;

// What the command says when the search found no set better than the
// simple picker's present values, which it keeps.
inline constexpr const char* kTrainingFoundNoBetter =
    "The training found no values that come nearer the picks of this record than the simple picker's "
    "present values: the simple picker keeps them.";

// Runs the command on the record of the shot window: without traces the
// message kLoadTracesFirst; Cancel on the ranges changes nothing; a search
// of more than a million trials is asked about first (No starts nothing); a
// Cancel on the progress dialog ends the search and keeps the best set so
// far; a search that finds no better set says so (kTrainingFoundNoBetter).
void simple_training_command(ShotWindowRecords r);

// For tests: called as each trial starts, with the trials counted so far
// (this one included), while the progress dialog is up. Empty removes it.
void set_training_trial_hook(std::function<void(std::int64_t trial)> hook);

}  // namespace tv
