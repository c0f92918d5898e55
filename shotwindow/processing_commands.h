#pragma once
// The shot window's processing commands on its record in memory: the four
// Process-menu commands, Reverse Trace Polarities and Shift Data of the Edit
// menu, and the trace popup's Kill Trace, Flip Trace and Set Shot Delay from
// First Break. Each checks its guard, runs the operation of
// shotwindow/trace_processing.h and redraws; a failed guard does nothing and
// says nothing.

#include "shotwindow/shot_window.h"

namespace tv {

// The four Process commands: only while the window holds traces; they
// change the samples (and the amplitudes recomputed from them) only. True
// when the identifier is one of them.
bool process_traces_command(ShotWindowRecords r, int id);

// Reverse Trace Polarities and Shift Data: only when the message came from
// the open shot window. True when the identifier is one of them.
bool record_processing_command(ShotWindowRecords r, int id);

// The trace popup's commands on the trace the popup was opened on
// (tv::shot_window.popup_trace). Kill Trace removes and redraws the pick
// marks around the change without redrawing the traces; Set Shot Delay asks
// for the time with the remembered first-break time offered, and a Cancel
// changes nothing. True when the identifier is one of them.
bool trace_popup_command(ShotWindowRecords r, int id);

}  // namespace tv
