#pragma once
// The two-point velocity line: while the user drags a line across a
// travel-time graph, the line is drawn in exclusive-or between its two points
// (graph units: distance across, time in ms up) and the status bar reads the
// apparent velocity |dx/dt| x 1000. Drawing the same line twice restores the
// picture, so a caller erases the old line by drawing it again.

#include <string>

#include "library/axis.h"

namespace tv {

// The state shared with the callers, which set the points from the mouse and
// copy the axis records when the drag starts.
struct TwoPointLine {
    float X1 = 0.0f, Y1 = 0.0f;  // first point, graph units
    float X2 = 0.0f, Y2 = 0.0f;  // second point
    float VELOCITY = 0.0f;       // the apparent velocity; 0 for a level line
    AXISREC DRAWAXES;            // the graph the line is drawn in
    AXISREC VELAXES;             // the GRM window's velocity panel (TVAXES copy)
    std::string STATUS;          // status text of the GRM pair window's line
    std::string STATUSMAIN;      // status text of the main window's line
};
extern TwoPointLine two_point_line;
void reset_two_point_line();

// The status text of the velocity of (x1, y1)-(x2, y2): "Vel: " and the
// velocity as F7.1; "Vel: –" for two points of the same time, whose velocity
// (set to 0 then) has no finite value.
std::string two_point_line_text(float x1, float y1, float x2, float y2, float& velocity);

// The line's two points joined in the current window's graph `axes`, drawn
// as the graph's data lines are: in the current colour and mode, clipped to
// the graph, so that narrowed axes never carry it over the frame and captions.
void draw_two_point_line(AXISREC& axes);

}  // namespace tv

// In window `window`: the line through the drawing axes, the velocity in
// status part 5, and in window 0 the velocity as a level line from X1 to X2
// across the velocity panel (left out when the velocity is not finite). The
// given window is current afterwards. The caller selects the colour.
void PLTCTS(int window);
// In window 0: the line and the velocity in status part 5, without the
// velocity-panel line.
void PLTCTSMAIN();
