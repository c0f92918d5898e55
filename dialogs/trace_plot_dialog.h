#pragma once
// The trace plotting parameters dialog (101 "Trace Plotting Parameters"):
// edits a TRPARMS record in place, shown modally.

#include "storage/trace_params.h"

namespace tv {
inline constexpr int kTracePlotDialog = 101;
inline constexpr int kPlotVerticalCheck = 1001;
inline constexpr int kVariableAreaCheck = 1002;
inline constexpr int kPlotPicksCheck = 1003;
inline constexpr int kGlobalMaxRadio = 1004;
inline constexpr int kTraceMaxRadio = 1005;
inline constexpr int kAgcRadio = 1006;
inline constexpr int kNoTimingLinesRadio = 1009;
inline constexpr int kMajorTimingLinesRadio = 1010;
inline constexpr int kMinorTimingLinesRadio = 1011;
inline constexpr int kTraceWidthField = 1015;
inline constexpr int kTraceClipField = 1016;
inline constexpr int kAgcWindowField = 1017;
inline constexpr int kByTraceNumberRadio = 1023;
inline constexpr int kAtGeophoneRadio = 1024;
inline constexpr int kPixelScaleField = 1161;
inline constexpr int kAllTracesRadio = 1221;
inline constexpr int kTraceRangeRadio = 1222;
inline constexpr int kFirstPlotTraceField = 1223;
inline constexpr int kLastPlotTraceField = 1224;
inline constexpr int kFixedMaxCheck = 1225;
inline constexpr int kFixedMaxField = 1226;
}  // namespace tv

// status 0 after OK (the record holds what the dialog showed: a real the
// user left alone keeps every bit), -1 after Cancel (the record unchanged).
// record_max is the largest absolute amplitude of the record on display,
// offered in the fixed-maximum field while the record holds no fixed
// maximum the user set (the box off and FIXMAX outside the field's range);
// OK takes the offer only with the box ticked, and keeps a stored FIXMAX
// whose field was left alone, in use or not.
void TRACEPLOTDLG(TRPARMS& tp, int& status, float record_max);
