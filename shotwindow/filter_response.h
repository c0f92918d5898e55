#pragma once
// The band-pass filter's impulse response, and the axis scaling of the
// spectrum plot and of the impulse-response plot.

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
