#pragma once
// View Properties of the GRM shot-pair window (dialog 195): the divisions of
// the travel-time axes (x, the station axis, and y) and of the time-depth
// y axis, the three captions and their heights and offsets.

#include <functional>

#include "library/axis.h"

// Edits `ttaxes` and `tdaxes` (the first time-depth record) with dialog 195,
// running its own loop. status 0 OK (the lengths per division follow the new
// division counts, so the graphs keep their size, and tdaxes takes the x
// axis of ttaxes), -1 Cancel (both records as they were; captions, heights
// and offsets typed meanwhile stay). `redraw_pair` redraws the pair window
// when the window underneath is resized.
void VIEWDLGPAIR(AXISREC& tdaxes, AXISREC& ttaxes, const std::function<void()>& redraw_pair, int& status);

namespace tv {
// The dialog's own units switch (true inches, false cm; cm at start), kept
// for the run apart from the main window's View Properties.
bool& pair_view_units_inches();
}  // namespace tv
