#pragma once
// DDSECTION: the composite GRM section along the whole line. At NP evenly
// spaced positions it holds, per refractor k (1..NR), the time-depth, the
// depth and their errors, and per layer k (1..NR + 1: the surface layer and
// the layer below each refractor) the velocity and its error. The main program
// keeps two: the composite section and the averaged section.
//
// Units: positions and depths in the project's length unit, velocities in
// length units per second, time-depths and their errors in ms. A real of
// 1.0e10 or more is no value; the section itself writes 1.0e20.
//
// The head is six 32-bit words, stored as the 24-byte "DDHEAD" image:
//   0 LPRESENT (logical)  4 NR  8 NP  12 DX  16 X1  20 X2
// The arrays are first index = position i (1..NP), second = refractor or
// layer k, as Array2 stores them (column by column, the stored layout).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "library/array2.h"
#include "library/axis.h"

struct DDSECTION {
    // ---- head
    bool LPRESENT = false;  // true only when the section was completed
    int NR = 0;             // refractors (the section has NR + 1 layers)
    int NP = 0;             // positions
    float DX = 0.0f;        // spacing of the positions
    float X1 = 0.0f;        // first position
    float X2 = 0.0f;        // last position

    // ---- arrays
    std::vector<float> DDPOS;   // NP: X1 + (i - 1) * DX
    std::vector<float> DDVAVG;  // NR: average-velocity figure of the overburden
    std::vector<int> DDNAVG;    // NR: positions whose velocity came from GRM segments
    Array2<float> DDTD;         // NP x NR: time-depth of refractor k at position i
    Array2<float> DDDPTH;       // NP x NR: depth of refractor k below the surface
    Array2<float> DDVEL;        // NP x (NR + 1): velocity of layer k
    Array2<float> DDTDE;        // NP x NR: standard deviation of the averaged time-depths
    Array2<float> DDDERR;       // NP x NR: error of the depth
    Array2<float> DDVELE;       // NP x (NR + 1): error of the velocity
};

namespace tv {

inline constexpr std::size_t kDdHeadBytes = 24;
using DdHeadImage = std::array<std::uint8_t, kDdHeadBytes>;

// The 24-byte image of the head.
DdHeadImage pack_ddhead(const DDSECTION& s);
// Reads the first min(bytes.size(), 24) bytes of an image over the head; the
// words behind a short image keep their values.
void unpack_ddhead(std::span<const std::uint8_t> bytes, DDSECTION& s);

// Makes the nine arrays afresh for the head's NR and NP (negative counts as
// 0), every element 0. All or nothing: when memory runs out
// (std::bad_alloc) the section is as it was.
void allocate_section_arrays(DDSECTION& s);

// Discards the section: LPRESENT false and the nine arrays released; the
// other head words keep their values.
void release_section(DDSECTION& s);

}  // namespace tv

// ---- the section axes shared by the GRM window's scalers (grm/section_axes.h)

// The velocity-section axis (TVAXES): when the section is present, its y axis
// spans 0 and every velocity of DDVEL (all NR + 1 columns; values the extreme
// search skips, such as 1.0e20, do not count) with round limits, reversed:
// the smallest value at the top, growing downwards (YSTART at the far end, a
// negative YSTEP), linear. A negative velocity lowers the start of the axis.
// Nothing changes when the section is not present.
void SCALETDVC(AXISREC& axes, const DDSECTION& section);

namespace tv {
// Widens lo..hi (FINDNX) by columns 1..ncols of a section array over its
// first np rows (both limited to what the array holds).
void widen_section_columns(const Array2<float>& a, int np, int ncols, float& lo, float& hi);
// The division limit: while n > 5, n is halved (integer division), the step
// doubled, and n grows by one when the new span is short of the old one.
void limit_divisions(int& n, float& step);
// The common tail of the section-axis scalers: round limits of lo..hi into
// YSTART, YSTEP, NY and KYDEC, at most 5 divisions (halved, with the step
// doubled, while there are more), reversed when asked (the start becomes the
// far end and the step negative), and LYLOG false.
void set_section_y_axis(AXISREC& axes, float lo, float hi, bool reversed);
}  // namespace tv
