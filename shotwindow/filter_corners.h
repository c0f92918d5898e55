#pragma once
// The corner handles of the filter response in the band-pass filter
// window's spectrum plot: which corner lies under the pointer, and how
// dragging a corner moves the band's corner frequencies.

#include "library/axis.h"
#include "shotwindow/spectrum.h"

namespace tv {

// How close (in Nyquist fractions across, gain up) the pointer must come to
// a corner for it to become the hot corner.
inline constexpr float kCornerHitRadius = 0.02f;

// The response corner (1..tv::response_corners.count) nearest the graph
// point (f Hz, g gain) within kCornerHitRadius, the distance measured as
// sqrt(((f - X) / fn)^2 + (g - Y)^2); the lowest number on ties; 0 when the
// point lies outside the axes' ranges, no corner is near enough or fn is
// not positive.
int hot_corner(float f, float g, const AXISREC& axes, float fn);

// Moves the corner frequencies of s as dragging corner `corner` to the
// frequency fraction c asks: the corners at the band's ends and knees
// (1, 3, 4, 6 and 7, 9, 10, 12) take c, the ramp middles (2, 5, 8, 11)
// shift both corners of their ramp so that the middle lies at c. The move
// is made only when the corners stay in order: above 0 and, for band 2,
// above band 1's top; a high-cut ramp shifted by its middle stays below the
// Nyquist frequency, while the top corner dragged alone has no upper limit.
// Returns whether the move was made; s is unchanged otherwise. A c that is
// not a number is refused.
bool drag_corner(FilterSettings& s, int corner, float c);

}  // namespace tv
