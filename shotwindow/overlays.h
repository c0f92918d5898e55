#pragma once
// Interactive overlays of the trace display: the refraction line, the
// moveout hyperbola seen from the shot and the hyperbola around a movable
// apex. Each curve is drawn over the traces in exclusive-or mode (drawing it
// twice removes it), has a hit test that tells whether the pointer lies on it
// at a trace, and a rubber routine that erases it, moves it with the pointer
// and draws it again. The curve parameters live in the shot record's header
// (REFT0 and REFVEL for the line, NMOT0 and NMOVEL for both hyperbolas, HYPX0
// for the apex position), so they are saved with the record.
//
// No command of the program reaches these operations; they are operations of
// the trace display. The rubber routines draw in the shot-record window (the
// window whose axis record they are given) and show the moved parameters in
// the "NMO Correction" dialog when tv::open_nmo_dialog has loaded it.
//
// Pointer positions are window units (0..10000 from the left and from the
// top); a position becomes a plot position of the 10 by 8 page
// (tv::page_x_of_window, tv::page_y_of_window) and a graph value through the
// axis record.

#include "library/axis.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {
// Dialog 138 and its fields.
inline constexpr int kNmoDialog = 138;
inline constexpr int kNmoTimeField = 1204;      // T0, or the line's intercept
inline constexpr int kNmoVelocityField = 1205;  // V, or the line's velocity
inline constexpr int kNmoDepthField = 1206;     // T0 V / 2000

// Loads dialog 138 modeless beside the shot window, showing the moveout
// parameters of the record; the rubber routines write into it from now on.
void open_nmo_dialog(const SHOTREC& sr);
// Unloads it; the rubber routines stop writing.
void close_nmo_dialog();
bool nmo_dialog_open();

// The three curves at position x (ms). A curve with no real value there (a
// velocity of 0) gives a value that is not finite.
float refraction_line_time(const SHOTREC& sr, float x);
float moveout_time(const SHOTREC& sr, float x);
float apex_time(const SHOTREC& sr, float x);
}  // namespace tv

// The refraction line t = REFT0 + (x - SHOTX) 1000 / REFVEL through every
// trace, colour 5, dashed pen (2, 1), end symbols in colour 0 in the
// vertical display and colour 5 in the horizontal one.
void PLOTREF(SHOTREC& sr, AXISREC& axes, TRPARMS& tp);
// Moves the line with the pointer held at trace k: the pivot trace (k
// itself for an inner trace; for an end trace, ntr div 2 when the shot lies
// strictly inside the spread, 1 when it lies at or before its start or
// exactly at its end, ntr beyond it) shifts the line in time (REFT0), any
// other trace turns it about its intercept (REFVEL).
void RUBBERREF(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k);

// The moveout hyperbola t = sqrt(((x - SHOTX) 1000 / V)^2 + T0^2) and the
// apex hyperbola t = sqrt(T0^2 + (2000 (x - HYPX0) / V)^2), colour 6, pen
// (10, 1), end symbols in colour 0.
void PLOTNMO(SHOTREC& sr, AXISREC& axes, TRPARMS& tp);
void PLOTAPEX(SHOTREC& sr, AXISREC& axes, TRPARMS& tp);

// Hit tests: result = k when the pointer lies within 0.1 plot units of the
// curve along the time axis at trace k, else 0. Only traces 1 and ntr and an
// inner trace whose neighbour's position and its own enclose the shot
// strictly qualify; a k outside 1..ntr gives 0.
void NEARNMO(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result);
void NEARREF(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result);
// result = k when the pointer lies within 0.1 plot units of the apex (apex
// true) or of the curve's end point at trace k = 1 or ntr (apex false; an
// end point nearer than the apex wins), else 0.
void NEARAPEX(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, int& result,
              bool& apex);

// Moves the moveout curve with the pointer at trace k: at the apex trace
// (as RUBBERREF's pivot) T0 follows the pointer, elsewhere V does. A pointer
// time with no real solution changes nothing.
void RUBBERNMO(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k);
// Moves the apex to the pointer (apex true) or bends the apex hyperbola
// through the pointer at trace k (apex false, V follows).
void RUBBERAPEX(int x, int y, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, int k, bool apex);

// Tick layout of a trace-number axis from a to b: minor = 5; with k =
// NINT(b / 10) above 1, step = k, start = NINT(a / k) k and count = int(b +
// 0.9999 - start); otherwise count = 1 and start and step stay.
void LINNXT(float a, float b, float& start, float& step, int& count, int& minor);
