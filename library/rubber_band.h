#pragma once
// Rubber bands: a rectangle, a line, a vertical line or a two-segment
// polyline drawn in exclusive-or mode straight in window units (0..10000
// across and down the current window, as the kit reports mouse positions),
// so that drawing the same band again removes it. They draw through the
// kit's move and line calls, in the plotter's current colour, and leave the
// plotter's exclusive-or state as they found it; the plotter's last pen
// point does not change, the kit's current point ends at the last vertex.
//
// A window position (r, s) is the page point (r 10 / 10000,
// (10000 - s) 8 / 10000) of the plotter's 10 by 8 page; the plotter's origin
// and plot factors play no part.

// Closed rectangle with the corners (r1, s1) and (r2, s2).
void RUBBERBOX(int r1, int s1, int r2, int s2);
// Line from (r1, s1) to (r2, s2).
void RUBBERLINE(int r1, int s1, int r2, int s2);
// Vertical line at r from s1 to s2.
void RUBBERVLINE(int r, int s1, int s2);
// Open polyline (r1, s1), (r2, s2), (r3, s3).
void RUBBERPOLY(int r1, int s1, int r2, int s2, int r3, int s3);
