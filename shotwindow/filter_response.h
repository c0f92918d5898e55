#pragma once
// The band-pass filter's impulse response, and the axis scaling of the
// spectrum plot and of the impulse-response plot.

#include <array>

#include "library/axis.h"

namespace tv {

// The response's corner points as PLOTSPEC last drew them, in hertz and
// gain: band 1 in points 1..6 (Freq1, the middle of Freq1 and Freq2, Freq2,
// Freq3, the middle of Freq3 and Freq4, Freq4, at the gains 0.01, 0.49,
// 0.99, 0.99, 0.49, 0.01), band 2 in points 7..12 the same way with
// Freq5..Freq8. The corner handles of the band-pass filter window read
// them.
struct ResponseCorners {
    std::array<float, 12> x{};
    std::array<float, 12> y{};
    int count = 0;  // 6, or 12 in two-band mode; 0 before the first response
};
extern ResponseCorners response_corners;

// The gains of the three corner points of a band's flank, lowest first.
inline constexpr std::array<float, 3> kCornerGains{0.01f, 0.49f, 0.99f};

// Sets response_corners from tv::filter_settings for the Nyquist frequency
// fn (Hz).
void set_response_corners(float fn);

// The Nyquist frequency of the record in the filter window, 1000 / (2 dt)
// Hz (dt in ms), set by SCALE_SPEC and read by the corner fields and the
// response plot.
extern float nyquist;

// Forgets the upper frequency SCALE_SPEC remembers, sets nyquist to 0 and
// clears the corner points (for tests).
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

// Draws the spectrum plot of the n spectrum values in the current window
// with the axes of SCALE_SPEC: frame, axes and numbers (numbers at most 0.18
// high) in KGRID with the captions "Amplitude" (turned, left of the y
// numbers) and "Frequency (Hz)" (below the x numbers), the spectrum in KSPEC
// as a line with value i at (i - 1) 1000 / |2 dt (n - 1)| Hz, and, when dt
// is 0 or above, the filter response in KTRAC through the corner points
// (which it stores in tv::response_corners), as a line and again as
// markers at the corners. A negative dt draws the spectrum alone, on the
// same frequencies as |dt|, and leaves the corner points as they are.
// Sets tv::nyquist to 1000 / |2 dt|. With fewer than two values or dt 0
// there are no frequencies: the frame and captions are drawn, no curve, and
// the corner points stay.
void PLOTSPEC(const float* spectrum, int n, float dt, AXISREC& axes);

// Draws the impulse-response plot with the axes of SCALE_WAVE: the frame in
// KGRID and the response of n samples in KTRAC as a line, sample i at
// x = i - 1.
void PLOTWAVELET(const float* response, int n, AXISREC& axes);
