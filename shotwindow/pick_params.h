#pragma once
// Parameters of the four automatic first-break pickers (simple, Hatherly,
// box and wavelet) and the grid the simple-pick training searches.
//
// PICKPARMS lives for the whole run in tv::pick_parms. Its values start as
// below and change only through the picker-parameter and training dialogs and
// through the simple-pick training; they are kept neither in the settings file
// nor in the project file. Fractions are held as fractions (the dialogs show
// them times 100); the box set's two thresholds are held in percent.
//
// The three refine switches start false and nothing sets them, so the
// refinement they switch on (REFINEP) runs only where a caller asks for it.

namespace tv {

// The simple picker (PICKSV).
struct SimplePickSet {
    float min_increase = 0.043f;     // fraction of the trace maximum: a step back against
                                     // the pulse of this much breaks it
    float spike_threshold = 0.033f;  // fraction of the trace maximum the pulse must pass
    float pulse_width = 3.0f;        // length of the pulse window, ms
    bool refine = false;             // refine new picks of unpicked traces (PICKSR)
};

// The Hatherly picker (PICKHLY).
struct HatherlyPickSet {
    float noise = 0.0191f;  // noise level, fraction of the trace maximum
};

// The box picker (PICKBX).
struct BoxPickSet {
    float min_period = 7.0f;     // shortest period, ms
    float max_period = 15.0f;    // longest period, ms
    float tolerance = 5.0f;      // ms
    float pct_of_max = 5.0f;     // threshold, percent of the maximum (fraction dropped)
    float pct_of_average = 30.0f;// threshold, percent of the average of the maxima
    int max_maxima = 10;         // maxima to evaluate per box length
    int period_steps = 10;       // number of period steps
    int cycles_back = 1;         // cycles by which the pick moves back
    bool use_power = true;
    bool use_average = true;     // threshold from the average of the maxima
    bool refine = false;         // refine box picks; in Repick Now, every picker's picks
};

// The wavelet picker (PICKWV).
struct WaveletPickSet {
    float later_factor = 4.0f;     // a later event must be this many times stronger
    float amp_threshold = 0.1f;    // fraction of the largest correlation magnitude
    float sidelobe_tol = 0.05f;    // side-lobe difference, fraction of peak and trough
    bool refine = false;
};

// One row of the training grid: values starting, starting + increment, ...
struct TrainingRange {
    float starting = 0.0f;
    float ending = 0.0f;
    float increment = 0.0f;
};

// The grid of the simple-pick training, one row per simple-set value.
struct SimpleTrainingRanges {
    TrainingRange min_increase{0.001f, 0.06f, 0.003f};
    TrainingRange spike_threshold{0.003f, 0.1f, 0.006f};
    TrainingRange pulse_width{3.0f, 30.0f, 2.0f};
};

}  // namespace tv

struct PICKPARMS {
    tv::SimplePickSet simple;
    tv::HatherlyPickSet hatherly;
    tv::BoxPickSet box;
    tv::WaveletPickSet wavelet;
    tv::SimpleTrainingRanges training;
};

namespace tv {

// The run's picker parameters.
extern PICKPARMS pick_parms;
// Gives tv::pick_parms its start values again (for tests).
void reset_pick_parms();

// Fortran NINT of a real: the nearest integer, halves away from zero. A value
// beyond the range of int gives the nearest end of the range, NaN gives 0, so
// no real that is not finite becomes an arbitrary integer.
int pick_nint(float v);

// Pulse window of the simple picker in samples: NINT(pulse width / dt), at
// least 3.
int simple_pulse_window(float pulse_width_ms, float dt_ms);
// Lobe distance of the wavelet picker for a wavelet of nw samples:
// (nw + 3) / 4 in integer division, at least 3.
int wavelet_lobe_distance(int nw);

}  // namespace tv
