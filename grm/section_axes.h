#pragma once
// The vertical axes of the composite section plots, set from the data of the
// composite section (DDSECTION). Only the y half of an axis record is
// touched; the x half is aligned with the travel-time axes by the callers.

#include "grm/section.h"
#include "library/axis.h"

// The velocity-section axis (TVAXES): when the section is present, its y axis
// spans 0 and every velocity of DDVEL (all NR + 1 columns; values the extreme
// search skips, such as 1.0e20, do not count) with round limits, reversed:
// the smallest value at the top, growing downwards (YSTART at the far end, a
// negative YSTEP), linear. A negative velocity lowers the start of the axis.
// Nothing changes when the section is not present.
void SCALETDVC(AXISREC& axes, const DDSECTION& section);

namespace tv {
// The common tail of the section-axis scalers: round limits of lo..hi into
// YSTART, YSTEP, NY and KYDEC, at most 5 divisions (halved, with the step
// doubled, while there are more), reversed when asked (the start becomes the
// far end and the step negative), and LYLOG false.
void set_section_y_axis(AXISREC& axes, float lo, float hi, bool reversed);
}  // namespace tv
