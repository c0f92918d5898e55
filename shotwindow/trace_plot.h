#pragma once
// Drawing a shot record as a seismic section: the background, the frame and
// its titles, timing lines, the gain label, the traces (wiggle with optional
// variable-area fill, one point per drawn step along the time axis) and the
// first-break marks.
//
// The caller selects the window and prepares the axes (SCALETRACES or a view
// command). The drawing state shared by the trace and pick drawing (TRDRAW)
// and the fill alternation flag are process-wide: two windows must not draw
// interleaved.

#include <string>

#include "library/axis.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

// The trace-drawing state, in plot units: set before each trace, read by
// TRCPLT; PLOTPICKS reads the step and overwrites baseline and bounds.
struct TRDRAW {
    float first = 0.0f;     // time-axis coordinate of the first drawn sample
    float lower = 0.0f;     // lowest coordinate across the trace it may reach
    float last = 0.0f;      // time-axis coordinate of the last drawn sample
    float upper = 0.0f;     // highest coordinate across the trace
    float baseline = 0.0f;  // coordinate of the trace's zero line
    float scale = 0.0f;     // plot units per amplitude unit
    float step = 0.0f;      // distance between drawn positions along the time axis
};

namespace tv {
extern TRDRAW trace_draw;

// The fill alternation flag back to false (tests; the program never resets it).
void reset_fill_alternation();
bool fill_alternation();

// The gain label as drawn (blanks squeezed), for a decimation skip.
std::string gain_label(const SHOTREC& record, const TRPARMS& parms, int skip);

// The geophone spacing the drawing uses: (max - min GEOLOC) / (ntr - 1), 1.0
// with fewer than two traces.
float trace_spacing(const SHOTREC& record);

// Set when the pick window's region box is drawn on the traces; every full
// trace drawing clears it (the redraw removes the box).
extern bool pick_marker_drawn;

inline constexpr float kGainUpFactor = 1.41414f;
}  // namespace tv

// Draws the record into the selected window.
void PLOTTRACES(const SHOTREC& record, AXISREC& axes, TRPARMS& parms);
// Draws samples s[0..n-1] of one trace from TRDRAW. dt and delay are not used.
void TRCPLT(const float* s, int n, float dt, float delay, const AXISREC& axes,
            const TRPARMS& parms);
// Marks every pick in exclusive-or mode: drawn twice, the marks are gone.
// A last trace above NTRACE is lowered to NTRACE in parms.
void PLOTPICKS(const SHOTREC& record, AXISREC& axes, TRPARMS& parms);
