#pragma once
// The ranges of the pickers' training runs: for each parameter of one picker
// a starting value, an ending value and an increment. The caller owns the
// ranges; the dialogs update them in place. Fractions are shown in percent
// (times 100) and stored as fractions.

#include "shotwindow/pick_params.h"

namespace tv {
inline constexpr int kSimpleTrainingDialog = 107;
inline constexpr int kHatherlyTrainingDialog = 111;
inline constexpr int kWaveletTrainingDialog = 120;
inline constexpr int kBoxTrainingDialog = 119;
// The field of dialog 119 that shows the number of picks of the session, and
// the identifier of the timer that keeps it up to date while the user types.
inline constexpr int kBoxTrainingCountField = 1146;
inline constexpr int kBoxTrainingTimer = 119;
inline constexpr int kBoxTrainingTimerMs = 10;

// The number of picks a box-picker training over these ranges makes: per
// counted range the nearest whole number to (end - start) / increment, plus
// one (for the two integer ranges the nearest whole number to (end - start) /
// increment + 1); the seven counts multiplied (the cycles-back range is not
// counted), doubled when the starting and ending "Use Power" differ and again
// when the two "Use Average" differ. A range with an increment of 0 counts as
// one value, so no division by zero reaches the count.
double box_training_count(const BoxPickSet& start, const BoxPickSet& end, const BoxPickSet& inc);
}  // namespace tv

// Dialog 107: the nine ranges of the simple-pick training (minimum increase,
// spike threshold, pulse width), the first six in percent. status 0 OK (all
// nine read back), -1 Cancel (nothing changed).
void SVTRAINDLG(tv::SimpleTrainingRanges& ranges, int& status);
// Dialog 111: the noise level's range, in percent.
void HLYTRAINDLG(tv::TrainingRange& noise, int& status);
// Dialog 120: the ranges of the later-pick factor, the least amplitude and
// the side-lobe difference, all in percent.
void WVTRAINDLG(tv::TrainingRange& later_factor, tv::TrainingRange& amplitude,
                tv::TrainingRange& sidelobe, int& status);
// Dialog 119, semi-modeless: the ranges of the box picker as three whole
// records (starting, ending and increment values; the increment record's
// switches are not used). Every field change and every tick of a 10 ms timer
// copies all fields into the three records and shows the count of picks;
// the timer stops when the dialog closes. OK status 0, Cancel (or the close
// box) -1, the records keeping what the fields held at the last copy.
void BXTRAINDLG(tv::BoxPickSet& start, tv::BoxPickSet& end, tv::BoxPickSet& inc, int& status);
