#pragma once
// The axes of a trace display from a shot record and its display
// parameters.

#include "library/axis.h"
#include "shotwindow/message_sink.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

inline constexpr const char* kNoTracesForScaling = "NO TRACES AVAILABLE FOR SCALING";
inline constexpr const char* kNoSamplesForScaling = "NO SAMPLES AVAILABLE FOR SCALING";
inline constexpr const char* kTracePositionsInvalid =
    "Trace positions are not valid. View properties changed to plot by trace number.";

}  // namespace tv

// Sets up the axes of a trace display of the record in a plot area of 8 by 6
// plot units at the page position (1.75, 1.25): the time axis (vertical in
// the vertical display, horizontal otherwise) spans DELAY .. NSAMP DT + DELAY,
// or with pick true and the record's LPICKS the pick times IBPICK DT + DELAY
// (a trace without a pick counting as DELAY); the trace axis spans the trace
// numbers, or the geophone positions GEOLOC when tp.LGEOPOS, with room for
// the outermost traces' excursions. Both get round limits (LINNX); by trace
// number the axis starts at 0 (or 1 - w/2 for traces w >= 2 spacings wide,
// w = min(TRWIDTH, TRCLIP)) and has at most 12 divisions of a power of two
// traces. The vertical axis is then reversed (time or trace position grows
// downwards), both axes are linear and annotated (LBOTTOM, LLEFT, LRIGHT)
// and the factors derived (FINDASX, FINDASY). The first and last trace to
// plot of tp go back to 0.
//
// Without traces or without samples only the log switches change and the
// message goes to messages. Positions that give no positive spacing (all
// equal, or none a usable number) switch tp to plotting by trace number,
// with tv::kTracePositionsInvalid when positions were in use. Width and clip
// enter the arithmetic limited to their valid range 0.01..100.
void SCALETRACES(const SHOTREC& sr, AXISREC& axes, TRPARMS& tp, bool pick,
                 tv::MessageSink& messages);

namespace tv {
// After a zoom of a display by trace number: makes the x axis step by whole
// traces. While its value per division is below 1, its start becomes its
// whole part, the value per division doubles, the division count halves
// (when above 2) and grows by one when the axis would end before its old
// end; the axis keeps its total plot length. Then FINDASX.
void whole_trace_divisions(AXISREC& axes);
}  // namespace tv
