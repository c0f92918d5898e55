#pragma once
// The trace spectrum window: the power spectrum of the part of a shot record
// the shot window shows, in a child window with a loop of its own (rubber
// zoom, Unzoom, Print, Export of the spectrum as a text file, Close); and the
// progress dialog of the 2-D Fourier transforms with its Cancel button. No
// command of the program opens the window or runs the transforms; they are
// operations of this module.

#include <string_view>

#include "library/axis.h"
#include "library/display_flags.h"
#include "shotwindow/fk_transform.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

inline constexpr int kSpectrumWindowMenu = 30031;
inline constexpr int kSpectrumWindowFlags = 0x27;
inline constexpr std::string_view kSpectrumWindowTitle = "Kestrane Limited Spectrum: ";
inline constexpr std::string_view kSpectrumExportTitle = "ASCII Spectrum File";
inline constexpr std::string_view kSpectrumExportFilter =
    "Flat ASCII Spectrum File|*.DAT|Comma-Separated Value|*.CSV|Text Files|*.TXT|";

// The progress dialog of FKSPECT and FKTRACES.
inline constexpr int kTransformProgressDialog = 131;
inline constexpr int kTransformStageField = 1146;
inline constexpr int kTransformBarField = 1147;

// The spectrum window's remembered geometry for the run (not in the
// settings file), and the open window's number and axes (0 while closed).
WINDOWGEOM& spectrum_window_geometry();
int spectrum_window_number();
const AXISREC& spectrum_window_axes();
// Geometry, export file-type index and the pointer state back to their
// start values (tests).
void reset_spectrum_window();

// Dialog 131 as the transforms' progress: shown semi-modeless at the kit's
// place with the stage in field 1146 and the bar 1147; any push button of a
// dialog (its Cancel) cancels through the cancel poll; messages go to the
// library's message box.
TransformProgress& transform_progress_dialog();

}  // namespace tv

// Shows the spectrum of the visible part of the record (the traces and
// samples the shot window's axes show, stacked) in a window of its own and
// runs its loop until it is closed. status: -1 when the work data cannot be
// had (no window) or an export failed (its message shown), 0 after an export
// written completely, otherwise as it was.
void TRACESPECTRUM(const SHOTREC& sr, const TRPARMS& tp, const AXISREC& traxes, int& status);
