#pragma once
// The automatic pickers' parameters (dialog 106 with one tab page per
// picker) and the guided pick's method and time window (dialog 205).

#include "shotwindow/pick_params.h"

namespace tv {
inline constexpr int kPickParametersDialog = 106;
inline constexpr int kPickParametersTab = 1036;
inline constexpr int kSimplePickPage = 103;
inline constexpr int kHatherlyPickPage = 104;
inline constexpr int kBoxPickPage = 105;
inline constexpr int kWaveletPickPage = 109;
inline constexpr int kRepickNowButton = 1037;
inline constexpr int kGuidedPickDialog = 205;

// The page the picker-parameter dialog opens on: the one shown at the last
// OK or Repick Now (the simple page at first).
int pick_parameters_page();
void reset_pick_parameters_page();
}  // namespace tv

// Edits the four pickers' sets. OK: status 0, method 0; Repick Now: status 0
// and the method of the page shown (1 simple, 2 Hatherly, 3 box, 4
// wavelet); both store the fields the user edited on any page, fractions
// read back from percent, and every field left alone keeps its value bit for
// bit (the patterns round a trained value). Cancel:
// status -1, method 0, the sets and the remembered page unchanged.
void PARMPK(tv::SimplePickSet& simple, tv::HatherlyPickSet& hatherly, tv::BoxPickSet& box,
            tv::WaveletPickSet& wavelet, int& method, int& status);

// Edits the guided pick's method, window and clear switch for traces of
// trace_length ms: the window is shown in ms and stored as fractions of the
// trace length, limited to 0..1. With a trace length of 0 or less the
// fractions keep their values. Without a selected wavelet the wavelet method
// is greyed, and a stored wavelet method becomes simple at once, Cancel or
// not. status 0 OK, -1 Cancel.
void GUIDEDPICKDLG(float trace_length, int& status);
