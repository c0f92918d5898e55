#pragma once
// The recursive second-order filter: low-pass, high-pass, band-pass or notch,
// one forward pass and optionally a reverse pass over the result, which makes
// the filtering zero-phase. The section is
//     y(j) = k (B^2 x(j) - 2 Zr x(j-1) + x(j-2) + 2 P1 y(j-1) - y(j-2)),
//     k = 1 / P3^2,
// with the pole radius r from ABSZP, a double zero shaped by the type and a
// gain G that gives the low-pass a gain of 1 at zero frequency.

namespace tv {

// What ABSZP had to tell the user; filtering goes on either way.
enum class FilterNotice { None, BandwidthTooWide, BandwidthTooNarrow };

inline constexpr const char* kBandwidthTooWide = "BANDWIDTH TOO WIDE";
inline constexpr const char* kBandwidthTooNarrow = "BANDWIDTH TOO NARROW";

// The text of a notice ("" for none).
const char* filter_notice_text(FilterNotice notice);

// The terms of one designed section.
struct RecursiveSection {
    float B = 1.0f;   // zero term (B^2 multiplies x(j))
    float Zr = 1.0f;  // real part of the zero
    float Zi = 0.0f;  // imaginary part of the zero
    float P1 = 0.0f;  // r Zr
    float P2 = 0.0f;  // r Zi
    float P3 = 0.0f;  // r B
    float G = 1.0f;   // gain applied after each pass
    float r = 0.0f;   // pole radius
    float q = 0.0f;   // the zero 1/q of "L" and "B" (0 for the other types)
};

// Designs the section of RECFIL for the sample interval dt (s), the type
// ('L', 'H', 'B', 'N'; any other acts as 'H') and the frequencies f1, f2
// (Hz). For every type but 'B' and 'N' f1 is set to 0.
RecursiveSection design_recursive_section(float dt, char type, float& f1, float f2,
                                          FilterNotice& notice);

}  // namespace tv

// The pole radius for the angle w (radians per sample) with the shape g:
// c = cos w, D = c^2 - 1 + 2 (1 - c) / g; r = c + sqrt(D), raised to 1.01
// (notice "BANDWIDTH TOO NARROW") when below it; r = 100 when D < 0 (notice
// "BANDWIDTH TOO WIDE").
float ABSZP(float w, float g, tv::FilterNotice& notice);

// Applies the section to x(1..n) in place: the forward pass, the gain, and
// with reverse the backward pass and the gain again. n of 1 or less changes
// nothing; with n = 2 the forward pass alone (without the gain) is applied.
void RECURF(float* x, int n, bool reverse, const tv::RecursiveSection& section);

// Filters x(1..n) in place (dt in seconds, f1 and f2 in Hz). The caller shows
// the text of a notice other than None with WINMSG.
tv::FilterNotice RECFIL(float* x, int n, float dt, char type, float& f1, float f2, bool reverse);
