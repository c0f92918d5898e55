#pragma once
// Guided picking: the user draws a line roughly along the first arrivals and
// every trace between its ends is picked inside a time window around the
// line, with one of the four pickers, never before the record's
// first_pick_sample (picker_records.h). This is the picking once the line's
// ends are graph values (trace position and time); turning window positions
// into graph values, and the drawing, belong to the shot window.

#include "library/axis.h"
#include "library/setting.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"

struct SHOTREC;
struct TRPARMS;

// The guided-pick settings, kept in the settings file's "[Data Input]"
// section (read at start-up, written at exit), each declared below with its
// key, form and start value.
extern int IGuidePick;     // 1 simple, 2 Hatherly, 3 box, 4 wavelet (up to 1: simple, 4 up:
                           // wavelet); 0 at start-up
extern float TBefore;      // window before the line, fraction of the record length (0.1)
extern float TAfter;       // window after the line, fraction of the record length (0.1)
extern bool LClearBreaks;  // clear the picks of the traces in range first (false)

namespace tv {

inline constexpr auto kIGuidePick = integer_setting("IGuidePick=", 2, 0);
inline constexpr auto kTBefore = real_setting("TBefore=", 10, 6, 0.1f);
inline constexpr auto kTAfter = real_setting("TAfter=", 10, 6, 0.1f);
inline constexpr auto kLClearBreaks = logical_setting("LClearBreaks=", false);

inline constexpr const char* kNoWaveletForGuidedPick =
    "No wavelet selected for wavelet pick. Please select wavelet.";

// Gives the four settings their start-up values (for tests).
void reset_guided_pick_settings();

struct GuidedPickSettings {
    int method = kIGuidePick.start;
    float before = kTBefore.start;
    float after = kTAfter.start;
    bool clear_breaks = kLClearBreaks.start;
};
// The four globals as one value.
GuidedPickSettings current_guided_pick_settings();

// The ends of the drawn line as graph values.
struct GuideLine {
    float position1 = 0.0f, time1 = 0.0f;  // press point
    float position2 = 0.0f, time2 = 0.0f;  // release point
};

// Samples first..last (1-based) of a trace of ns samples around line sample
// c: b = NINT(before ns) samples before c and a = NINT(ns after) after it;
// a window that would start before sample `first` (the record's
// first_pick_sample, 1 for a record that starts at or after its shot)
// starts there and keeps its length, and none runs past sample ns. Empty
// (last < first) when it holds no sample.
struct GuideWindow {
    int first = 1;
    int last = 0;
    int length() const { return last >= first ? last - first + 1 : 0; }
};
GuideWindow guided_pick_window(int ns, int c, float before, float after, int first = 1);

// The simple picker's half pulse in guided picking: NINT(pulse / dt), kept
// within 3..12.
int guided_half_pulse(float pulse_width_ms, float dt_ms);

// Picks the traces between the line's ends (trace numbers, or the traces
// nearest in GEOLOC with at_geophone) with the method of settings. Each
// trace's window is picked (low-passed first for the simple, Hatherly and
// box methods; the wavelet method correlates the raw samples) and a result r
// becomes the pick first + r - 5; a trace where the picker finds nothing
// (or whose pick that shift puts before the first_pick_sample) keeps its
// pick (0 when clear_breaks; taken away when it lies before the shot) and is
// counted into *tally when given. The
// amplitude reference is the largest magnitude from the first_pick_sample
// on (|TRACEMAX| for a record picked from sample 1); the window is that of
// the trace the record pickers see (less the rest level of the noise before
// the shot), and a pick at the first_pick_sample counts only where the
// trace rises there (tv::picking::pick_span). The Hatherly
// method always uses the noise fraction 0.0191. Sets LPICKS; LPICKSAVED is
// left alone. NoWavelet (show kNoWaveletForGuidedPick): the wavelet method
// without a selected wavelet; nothing changed.
PickOutcome guided_pick(SHOTREC& sr, const GuideLine& line, bool at_geophone,
                        const GuidedPickSettings& settings, const SimplePickSet& simple,
                        const BoxPickSet& box, const WaveletPickSet& wavelet_set,
                        const PICKWAVELET& wavelet, PickTally* tally = nullptr);

// The press and release points of the guide line, in the window's relative
// units (0..10000 from the left and from the top).
struct GuidePoints {
    int x1 = 0, y1 = 0;  // press
    int x2 = 0, y2 = 0;  // release
};

// The guide line's ends as graph values through the traces' axis record:
// with vertical display x is the trace position and y the time, otherwise
// the other way round.
GuideLine guide_line_of(const GuidePoints& points, const AXISREC& traxes, const TRPARMS& trparms);

}  // namespace tv

// Picks the traces the guide line crosses, with the guided-pick settings
// (IGuidePick, TBefore, TAfter, LClearBreaks), the run's picking wavelet and
// the trace position of trparms (LGEOPOS). Draws nothing; the caller redraws
// the shot window after it and shows tv::kNoWaveletForGuidedPick for
// NoWavelet.
tv::PickOutcome FINISHRUBBERLINE(SHOTREC& sr, const AXISREC& traxes, const TRPARMS& trparms,
                                 const tv::SimplePickSet& simple, const tv::BoxPickSet& box,
                                 const tv::WaveletPickSet& wavelet_set,
                                 const tv::GuidePoints& points, tv::PickTally* tally = nullptr);
