#pragma once
// The graph layer's clip window and dashed lines. One clip window in plot
// units for the program: PCLIP sets it and switches it on, PCLIP_OFF
// switches it off, and PLOTCP is a pen move or draw like PLOTXY that keeps
// to it while it is on. Every line plot of GNPLOT leaves it set to its
// graph's clip box and on.
//
// Arrays are passed as a pointer to element 1 with a count n; a count below
// 1 is an empty array and the pointer is not read.

struct AXISREC;

namespace tv {

// The clip state, for tests and the data plotter.
struct ClipState {
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;  // the window
    bool on = false;            // PLOTCP clips
    bool switched_off = false;  // set by PCLIP_OFF: the dashed plotter does not clip
    float prev_x = 0.0f, prev_y = 0.0f;  // the last point given to PLOTCP with pen 2 or 3
    bool prev_inside = false;
};

extern ClipState clip;

// Start values, for tests: window off, no previous point (taken as (0, 0),
// outside).
void reset_clip_state();

}  // namespace tv

// Sets the window and switches it on.
void PCLIP(float xmin, float xmax, float ymin, float ymax);
// Switches the window off (the dashed plotter then draws everywhere).
void PCLIP_OFF();
// PLOTXY through the window: while it is on, pen 3 outside moves nothing and
// pen 2 draws the visible part of the segment from the previous point,
// lifting the pen where the line leaves the window and re-enters it. Pen 1
// switches the window off and starts a plot.
void PLOTCP(float x, float y, int pen, float& origin_x, float& origin_y);
void PLOTCP(float x, float y, int pen, AXISREC& axes);
void PLOTCP(float x, float y, int pen);
// Clips the segment to the rectangle; the ends are written back only when a
// part is visible. An upper bound counts as outside, a lower bound as inside.
void CLIPLN(float& x1, float& y1, float& x2, float& y2, float xmin, float xmax, float ymin, float ymax,
            bool& visible);
// Keeps the part with u >= b (lower bound) or u <= b (upper bound, where
// u = b itself is outside): an end outside moves onto u = b.
void CLIP2(float& u1, float& v1, float& u2, float& v2, float b, bool lower, bool& visible);
// The record's symbol shape drawn through PLOTCP.
void BOX_CP(float x, float y, float dx, float dy, bool diamond, AXISREC& axes);
// Dashed polyline of graph values: dashes and gaps in plot units, the
// pattern carried across the points, each piece drawn when its end lies in
// the window (the whole plane after PCLIP_OFF, else the window while it is
// on, else the record's clip box). Stops at a coordinate difference that is
// NaN or infinite. Lengths below 0 count as 0; a pattern (dash + gap) below
// 1.0e-4 plot units is drawn solid.
void DS_PLOT(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes);
// The same with the points already in plot units.
void DS_PLOTPL(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes);
// Dashed series split into runs of strictly monotone x, each dashed afresh;
// the step between two runs is not drawn.
void DSPLOT(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes);
