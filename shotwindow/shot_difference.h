#pragma once
// The shear-wave shot subtraction: two shots, a left and a right one, are
// read and their weighted difference wR right - wL left is shown in a window
// of its own, where a track bar and two fields set the weights and the
// difference is formed and drawn again at once. OK writes it as a SEG-2 file;
// Cancel discards it. The command runs a message loop of its own until the
// window closes.

#include <functional>
#include <string_view>

#include "library/axis.h"
#include "storage/shot_record.h"

namespace tv {

inline constexpr int kShotDiffMenu = 30030;
inline constexpr int kShotDiffToolbar = 30111;
inline constexpr int kShotDiffDialog = 225;
inline constexpr int kShotDiffTrackBar = 1388;
inline constexpr int kShotDiffLeftField = 1389;
inline constexpr int kShotDiffRightField = 1387;
inline constexpr std::string_view kShotDiffTitle = "Kestrane Limited Shot Difference";
inline constexpr std::string_view kShearShotTitle = "Seismic Trace Data File";
inline constexpr std::string_view kLeftShearFilter =
    "Left Shear Shot|*.DAT;*.ABM;*.BSN;*.EGG;*.ORG;*.OYO;*.SG2;*SGY;*.SEG;*.WQM;*.?DT;*.RX2;*.ANT;"
    "*.DCF;*.BIN|All Files|*.*|";
inline constexpr std::string_view kRightShearFilter =
    "Right Shear Shot|*.DAT;*.ABM;*.BSN;*.EGG;*.ORG;*.OYO;*.SG2;*SGY;*.SEG;*.WQM;*.?DT;*.RX2;*.ANT;"
    "*.DCF;*.BIN|All Files|*.*|";
inline constexpr std::string_view kShotDiffSaveTitle = "SEG-2 Seismic File";
inline constexpr std::string_view kShotDiffSaveFilter = "SEG-2 Seismic Files|*.SG2|";
inline constexpr std::string_view kShotsDifferInSize =
    "The two shots have different numbers of samples or traces and cannot be subtracted";
inline constexpr std::string_view kShotDiffNoMemory = "CANNOT ALLOCATE ARRAYS IN SubtractSR";
inline constexpr int kShotDiffOpenStatus[5] = {1500, 1500, 1200, 1200, 5000};
inline constexpr int kShotDiffExposeStatus[6] = {1500, 1500, 1500, 1500, 1500, 1500};

// The slider position p (0..100) and the two weights.
struct ShotWeights {
    int position = 50;
    float right = 1.0f;  // wR
    float left = 1.0f;   // wL
};
// The track bar at p: wR = p / 50, wL = (100 - p) / 50.
ShotWeights weights_from_position(int p);
// A typed right weight: p = the whole part of wR 50, wL = (100 - p) / 50,
// the typed wR kept.
ShotWeights weights_from_right(float right);
// A typed left weight: p = 100 - NINT(wL 50), wR = p / 50, the typed wL kept.
ShotWeights weights_from_left(float left);

// difference(i, j) = right weight right(i, j) - left weight left(i, j) over
// the difference record's counts, in float; then the difference's trace
// maxima and amplitude range anew. The three records must have the same
// counts (the command checks).
void form_shot_difference(SHOTREC& difference, const SHOTREC& left, const SHOTREC& right,
                          const ShotWeights& w);

// The slider position of the run (50 at start) and the window's number (-1
// while closed).
extern int shot_diff_position;
extern int shot_diff_window;

// The difference record and the axes it is drawn with while the window is
// open (for tests).
const SHOTREC& shot_difference_record();
const AXISREC& shot_difference_axes();

// For tests: called each time the window's loop is about to wait while no
// message is pending. Empty removes it.
void set_shot_difference_idle_hook(std::function<void()> hook);

// Everything back to the start (for tests): position 50, window closed, the
// records released.
void reset_shot_difference();

}  // namespace tv

// Main window File menu: reads the two shots and runs the difference window.
void SUBTRACTSR();
// Opens the difference window with its dialog (or makes it current), shows
// the slider position (outside 0..100 it becomes 50) and the two weights.
void WINDOWSHOTDIFF(int position);
// Remembers the window's geometry and its dialog's position, unloads the
// dialog, stops the field-change messages and closes the window.
void CLOSESHOTDIFFWIND();
