/*
 * Draws the dragged line in exclusive-or and reports its apparent velocity. Callers fill
 * two_point_line first; PLTCTS and PLTCTSMAIN then share draw_line_and_status, which leaves
 * exclusive-or on, so each of them must end with XOR_RESTORE.
 */
#include "grm/two_point_line.h"

#include <cmath>

#include "kit/kit.h"
#include "library/graph_series.h"
#include "library/plotter.h"

namespace tv {

TwoPointLine two_point_line;

void reset_two_point_line() { two_point_line = TwoPointLine{}; }

std::string two_point_line_text(float x1, float y1, float x2, float y2, float& velocity) {
    const float dt = y2 - y1;
    if (dt == 0.0f) {
        velocity = 0.0f;
        return "Vel: \xE2\x80\x93";
    }
    velocity = std::fabs((x2 - x1) / dt) * 1000.0f;
    // A tiny time difference can overflow the quotient, which is then treated like a level line.
    if (!std::isfinite(velocity)) {
        velocity = 0.0f;
        return "Vel: \xE2\x80\x93";
    }
    return "Vel: " + IFmtWriteF(velocity, 7, 1);
}

void draw_two_point_line(AXISREC& axes) {
    const float x[2] = {two_point_line.X1, two_point_line.X2};
    const float y[2] = {two_point_line.Y1, two_point_line.Y2};
    GNPLOT(x, y, 2, false, axes);
}

}  // namespace tv

namespace {

// The line and the status text in the current window; true when the
// velocity is a number.
bool draw_line_and_status(std::string& status) {
    tv::TwoPointLine& l = tv::two_point_line;
    PLOTXY(l.DRAWAXES.XORIG, l.DRAWAXES.YORIG, -3, l.DRAWAXES);
    XOR_SAVE();
    XOR_ON();
    GN_MOVE(l.X1, l.Y1, l.DRAWAXES);
    GN_DRAW(l.X2, l.Y2, l.DRAWAXES);
    status = tv::two_point_line_text(l.X1, l.Y1, l.X2, l.Y2, l.VELOCITY);
    WindowOutStatusBar(5, status);
    const float dt = l.Y2 - l.Y1;
    // VELOCITY cannot serve as the test: it is 0 without a finite value, but also for a vertical
    // line, whose velocity really is 0.
    return dt != 0.0f && std::isfinite(std::fabs((l.X2 - l.X1) / dt) * 1000.0f);
}

}  // namespace

void PLTCTS(int window) {
    tv::TwoPointLine& l = tv::two_point_line;
    WindowSelect(window);
    const bool finite = draw_line_and_status(l.STATUS);
    if (finite) {
        // Exclusive-or is still on here, so repeating the call erases the panel line together with
        // the dragged one.
        WindowSelect(0);
        PLOTXY(l.VELAXES.XORIG, l.VELAXES.YORIG, -3, l.VELAXES);
        GN_MOVE(l.X1, l.VELOCITY, l.VELAXES);
        GN_DRAW(l.X2, l.VELOCITY, l.VELAXES);
        WindowSelect(window);
    }
    XOR_RESTORE();
}

void PLTCTSMAIN() {
    WindowSelect(0);
    draw_line_and_status(tv::two_point_line.STATUSMAIN);
    XOR_RESTORE();
}
