#pragma once
// The cursor readout of the shot-record window and the magnified pick window.
//
// TRACEODOM finds the trace and sample under the pointer and writes them with
// the time, the trace's pick and the sample's amplitude into the five parts
// of the status bar; with the pick-window switch (LPickWin) on it moves the
// magnified view along. WINDOWPICK draws one trace over a short time window
// (2 NWindowBy2 samples, trace width WindowGain) in a small child window of
// the shot window, with an exclusive-or cross-hair at the cursor, while an
// exclusive-or rectangle on the shot window marks the magnified region;
// CLOSEPICKWIND removes both. The drawing state (last drawn trace, centre and
// half width, marker, cross-hair, placement, the window's own axes and
// parameters) is kept here for the run.

#include <string>
#include <vector>

#include "shotwindow/shot_window.h"

// The readout. With convert the pointer (x, y in window units) gives the
// position u and time t through the axis record; without it u and t are
// taken as they stand (a cursor key moved the picking cursor); convert comes
// back true. trace and sample come back as found; distance is 0 (by trace
// number) or the distance to the nearest geophone, 1.0e30 when the pointer is
// off the traces, which writes "No Trace" into every part, removes the
// marker and closes the pick window (LPickWin keeps its value).
void TRACEODOM(int x, int y, float& u, float& t, SHOTREC& sr, AXISREC& axes, TRPARMS& tp,
               int& trace, int& sample, float& distance, bool& convert);

// Draws or follows the magnified view of trace `trace` around sample
// `sample` (each outside the record becomes 1) with the cross-hair at (u, t),
// opening the window when it is closed. While the marker is shown and the
// sample stays strictly inside the drawn window of the same trace, only the
// cross-hair moves. Does nothing for a record without traces or samples, or
// while the shot window is closed.
void WINDOWPICK(SHOTREC& sr, TRPARMS& tp, AXISREC& axes, int trace, int sample, float u,
                float t);

// Removes the marker from the shot window and closes the pick window.
void CLOSEPICKWIND();

namespace tv {

// Pick Window (kCmdPickWindow), Enlarge (kCmdEnlargePickWindow), Contract
// (kCmdContractPickWindow), Gain Up (kCmdPickWindowGainUp) and Gain Down
// (kCmdPickWindowGainDown) of the shot window; the keys E, C, + and - act as
// the last four. True when the identifier is one of them.
bool pick_window_command(ShotWindowRecords r, int id);

// The readout's texts: status part 1 "Trace:" I5, 2 "Time (ms):" F9.2, 3
// "Sample:" I7, 4 "No Pick" or "First Break:" F8.2, 5 the amplitude with its
// unit chosen by magnitude.
std::string amplitude_text(float a);
std::string trace_readout(int trace);
std::string time_readout(float t);
std::string sample_readout(int sample);
std::string first_break_readout(int pick, float time);
// The five readouts of a trace of a long record (trace 999, 9999.99 ms,
// sample 99999, a pick at 9999.99 ms, -99999.9 V): the texts the shot
// window's status bar is made wide enough for when the window opens at its
// start width.
std::vector<std::string> widest_shot_readouts();
inline constexpr const char* kNoTraceText = "No Trace";

// What the pick window's drawing keeps, for tests.
struct PickWindowView {
    int last_trace = 0;
    int last_centre = 0;
    int last_half = 0;
    bool marker_shown = false;
    bool cross_shown = false;
    int x = 0, y = 0, width = 0, height = 0;  // placement, the shot window's units
    AXISREC axes{};                            // the window's own axes
    TRPARMS parms{};                           // its trace display parameters
};
const PickWindowView& pick_window_view();

// The next WINDOWPICK draws the frame of the magnified region again (after a
// change of its size or gain).
void forget_pick_frame();

// The drawing state and the readout's memory back to their start values (for
// tests; the windows themselves are not touched).
void reset_pick_window_state();

// Installs the readout, the magnified window with its commands and the
// record edits (shotwindow/shot_window_commands.h) as the shot window's
// pick-window calls; the program calls it at start-up.
void install_pick_window_calls();

}  // namespace tv
