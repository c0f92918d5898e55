#pragma once
// The band-pass filter's impulse response, and the axis scaling of the
// spectrum plot and of the impulse-response plot.

#include "library/axis.h"

namespace tv {

// The Nyquist frequency of the record in the filter window, 1000 / (2 dt)
// Hz (dt in ms), set by SCALE_SPEC and read by the corner fields and the
// response plot.
extern float nyquist;

// Forgets the upper frequency SCALE_SPEC remembers and sets nyquist to 0
// (for tests).
void reset_filter_response_state();

}  // namespace tv

// The impulse response of the band-pass filter of tv::filter_settings for
// traces of n samples and the taper length m: the spike buffer (n floats,
// overwritten) becomes a unit spike at sample n/2 (integer division; no
// spike for n = 1), FILTRACE filters it into response (n floats), and the
// response is divided by the larger of |its smallest value| and its largest
// value, so that its largest magnitude is 1; when its smallest value is then
// below -0.5 it is scaled by -0.5 / smallest, so that the smallest becomes
// -0.5. A response of zeros stays zeros. Returns FILTRACE's status (-1: the
// working storage was missing, response not written).
int WAVELET(float* spike, float* response, int n, int m);

// Fills the axes of the spectrum plot of the n spectrum values (value i at
// the frequency (i - 1) fN / (n - 1), fN = 1000 / (2 dt)) in an 8 by 6 frame
// at (1.25, 1.25): y from LINNX over 0..1; x from LINNX over 0..xmax, xmax
// the larger of the response's last corner (Freq4 fN, Freq8 fN with two
// bands) and the highest frequency whose value is at least 1 % of the
// largest (when no value is, the frequency of the previous call, 0 at
// first). Both axes linear and numbered (LBOTTOM, LLEFT), LRIGHT and LTOP
// off. Sets tv::nyquist. A spectrum of fewer than two values has no
// frequency step: the previous upper frequency is kept. dt is taken by its
// magnitude; 0 gives no frequencies (fN counts as 0).
void SCALE_SPEC(float dt, const float* spectrum, int n, AXISREC& axes);

// Fills the axes of the impulse-response plot of n samples in an 8 by 6
// frame at (1.25, 1.25): x shows the middle half of the trace, one division
// of (n - 1)/2 samples from (n - 1)/4 (of 1 sample from 0 when n < 2), y
// comes from LINNX over -0.5..1.0; linear, no numbers, no captions. The
// response itself is not looked at.
void SCALE_WAVE(const float* response, int n, AXISREC& axes);
