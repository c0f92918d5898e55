#pragma once
// The child windows of the GRM window: the shot-pair window, the X-Y analysis
// window with its dialog 192, and the shot-portion window. The openers open a
// window at its remembered place or, when it is open, record its geometry and
// bring its title, status bar, menu checks and dialog up to date; the closers
// record the geometry and close. The window numbers live in tv::GrmState.

#include <string_view>

namespace tv {
inline constexpr std::string_view kPairWindowTitle = "Kestrane Limited GRM Shot Pair";
inline constexpr std::string_view kXyWindowOpenTitle = "Kestrane Limited GRM Shot XY";
inline constexpr std::string_view kXyWindowTitle = "Kestrane Limited GRM X-Y Analysis";
inline constexpr std::string_view kPortionWindowOpenTitle = "Kestrane Limited GRM Shot Portion";
inline constexpr std::string_view kPortionWindowTitle = "Kestrane Limited GRM Reassignment";
inline constexpr std::string_view kPairClickHint = "Click on curve to display original shot data";
inline constexpr int kXyDialog = 192;
// The main window's status-bar layout, which the child windows take.
inline constexpr int kMainStatusParts[5] = {1500, 1500, 1200, 1200, 5000};

// Track-bar position of a dialog value: NINT(10 v), halves away from zero.
int xy_track_position(float value);
}  // namespace tv

void WINDOWPAIR();
// xy, range and separation are clamped to 0..10 (the caller's values change)
// and shown in dialog 192 with the geophone spacing dx; the texts and track
// positions shown are kept in tv::GrmState for the field-change test.
void WINDOWXY(float& xy, float& range, float& separation, float dx);
void WINDOWPORTION();
void CLOSEWINDOWPAIR();
void CLOSEWINDOWXY();
void CLOSEPORTIONWIND();
// The pair window's status line and menu states for a segment: a negative xy
// or reciprocal time leaves its part blank; a negative xy greys X-Y Analysis.
void PAIRSTATUS(int segment, int layer, bool next_allowed, bool previous_allowed, bool masked, float xy,
                float recip);
