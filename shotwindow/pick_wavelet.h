#pragma once
// The picking wavelet: a stretch of one trace that the user cuts out with
// the mouse, tapered along a quarter cosine and divided by the sum of its raw
// samples. The wavelet picker correlates traces with it; it lives for the
// run (tv::pick_wavelet) and serves every shot record.

#include <vector>

struct SHOTREC;
struct AXISREC;
struct TRPARMS;

struct PICKWAVELET {
    std::vector<float> samples;  // NW values
    int NW = 0;
    bool selected = false;       // a wavelet has been cut (the dialogs' LWaveSelected)
    float DT = 0.0f;             // sample interval it is drawn with, ms
};

namespace tv {

// The run's picking wavelet: empty and not selected at start-up.
extern PICKWAVELET pick_wavelet;
// Empties it again (for tests).
void reset_pick_wavelet();

// The texts shown when a cut gives no wavelet.
inline constexpr const char* kNoSamplesForScaling = "NO SAMPLES AVAILABLE FOR SCALING";
inline constexpr const char* kWaveletUnusable =
    "The selected wavelet cannot be used: it needs at least two samples whose sum is not zero.";

enum class WaveletCut {
    Done,       // the wavelet was replaced
    NoSamples,  // the time range holds no sample (show kNoSamplesForScaling)
    Unusable,   // one sample, or samples that sum to 0 (show kWaveletUnusable)
    NoTrace,    // the rectangle's centre lies off the traces (nothing is shown)
};

// The trace under a position of the trace display: at the geophone position
// the trace whose GEOLOC is nearest (the first of equally near ones), by
// trace number NINT(position) when it lies within 1..NTRACE; 0 for none.
int wavelet_trace_at(const SHOTREC& sr, float position, bool at_geophone);

// Tapers and normalises w(1..nw) in place: w(j+1) = cos(j c) w(j+1) / S for
// j = 0 .. nw - 1, with c = 1.570796 / (nw - 1) and S the sum of the samples
// before the call. Returns false, changing nothing, when nw is below 2 or S
// is 0 (the result would not be finite).
bool taper_wavelet(float* w, int nw);

// Cuts the samples between the times t1 and t2 (ms, either order) of trace
// `trace` (1..NTRACE): samples NINT((t1 - DELAY) / DT), raised to 1, to
// NINT((t2 - DELAY) / DT), lowered to NSAMP; tapers and normalises them and
// makes them the wavelet, selected, drawn with the record's DT. When the cut
// gives no usable wavelet the kept wavelet stays as it was.
WaveletCut cut_picking_wavelet(const SHOTREC& sr, int trace, float t1, float t2,
                               PICKWAVELET& wavelet);

// The selection of a wavelet with a rectangle dragged over the traces, from
// its press and release points in window units: the trace under the
// rectangle's centre (wavelet_trace_at with the trace position of trparms)
// and the time range between the two points, through the traces' axis
// record (with vertical display time is the y value, otherwise x). Then
// cut_picking_wavelet. NoTrace when no trace lies under the centre.
WaveletCut select_picking_wavelet(const SHOTREC& sr, const AXISREC& traxes,
                                  const TRPARMS& trparms, int x1, int y1, int x2, int y2,
                                  PICKWAVELET& wavelet);

}  // namespace tv
