#pragma once
// The axis record of a graph (AXISREC) and the conversions between graph
// units (data values), plot units (lengths on the pen-plotter page, measured
// from the graph's origin) and window units (mouse positions, 0..10000 across
// and down the window).
//
// A graph owner fills the layout and value fields, derives the factors with
// FINDASX and FINDASY, and then converts with PLOFX/PLOFY (value to plot) and
// XOFPL/YOFPL (page to value). Round limits and zooming are in
// library/round_limits.h.
//
// The binary files store the first 36 words of the record as a 144-byte
// image, made and read only by tv::pack_axisrec / tv::unpack_axisrec.
// Encodings in the image: little-endian IEEE singles and 32-bit integers;
// a logical is a 32-bit word written -1 (true) or 0 and read by its lowest
// bit; YRES1 and YRES2 are raw words kept bit for bit.
//
// Image, 144 bytes (offset, field):
//     0 XORIG      4 YORIG      8 XLEN      12 YLEN      16 XSTART
//    20 YSTART    24 XSTEP     28 YSTEP     32 XOFF      36 YOFF
//    40 XSCALE    44 YSCALE    48 TICKMAX   52 EXTXMIN   56 EXTXMAX
//    60 EXTYMIN   64 XCLIP1    68 XCLIP2    72 YCLIP1    76 YCLIP2
//    80 NX        84 NY        88 KXDEC     92 KYDEC     96 ISYMB
//   100 YRES1    104 YRES2    108 LXLOG    112 LYLOG    116 LTICKMAX
//   120 LDIAMOND 124 LNOBREAK 128 LSINGLE  132 LBOTTOM  136 LLEFT
//   140 LRIGHT
// LTOP (word 37) lives in memory only and keeps its value when an image is
// read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct AXISREC {
    float XORIG = 0.0f;    // x of the graph's origin on the page (plot units)
    float YORIG = 0.0f;    // y of the graph's origin on the page
    float XLEN = 0.0f;     // plot length of one x interval (one decade on a log axis);
                           // negative: the axis runs leftwards
    float YLEN = 0.0f;     // the same for y; negative: the axis runs downwards
    float XSTART = 0.0f;   // x value at the origin (linear); first label value (geometric)
    float YSTART = 0.0f;
    float XSTEP = 0.0f;    // value step per interval (linear), ratio (geometric), 0 (log)
    float YSTEP = 0.0f;
    float XOFF = 0.0f;     // plot x of the value 0 (linear), -KXDEC*XLEN (log); derived
    float YOFF = 0.0f;
    float XSCALE = 0.0f;   // plot units per value unit (linear), 1 (log); derived
    float YSCALE = 0.0f;
    float TICKMAX = 0.0f;  // upper limit of the tick length when LTICKMAX
    float EXTXMIN = 0.0f;  // running extents reported by the frame drawer
    float EXTXMAX = 0.0f;
    float EXTYMIN = 0.0f;
    float XCLIP1 = 0.0f;   // clip box of the graph in plot units; derived
    float XCLIP2 = 0.0f;
    float YCLIP1 = 0.0f;
    float YCLIP2 = 0.0f;
    int NX = 0;            // number of x intervals (decades on a log axis)
    int NY = 0;
    int KXDEC = 0;         // log: exponent of the first decade; linear: minor intervals
                           // per interval (0 or less: geometric axis)
    int KYDEC = 0;
    int ISYMB = 0;         // shape code of the data symbols
    std::uint32_t YRES1 = 0;  // two y-axis words carried with the y axis and stored
    std::uint32_t YRES2 = 0;
    bool LXLOG = false;    // the x axis is logarithmic (base 10)
    bool LYLOG = false;
    bool LTICKMAX = false;  // limit the tick length to TICKMAX
    bool LDIAMOND = false;  // symbols of code 0 are diamonds instead of squares
    bool LNOBREAK = false;  // the series plotter never lifts the pen at turning points
    bool LSINGLE = false;   // frame lines single even on large graphs
    bool LBOTTOM = false;   // draw the bottom x axis
    bool LLEFT = false;     // draw the left y axis
    bool LRIGHT = false;    // draw a right-hand y axis
    bool LTOP = false;      // draw a top x axis (not stored)
};

// Plot x (relative to the graph's origin) of the value v: 0 for NaN; on a log
// axis log10(|v| + 1.0e-20) decades, times XSCALE when XSCALE > 0.
float PLOFX(float v, const AXISREC& axes);
// Plot y of the value v, as PLOFX with the y fields.
float PLOFY(float v, const AXISREC& axes);
// Both conversions at once.
void PLOF_XY(float x, float y, float& px, float& py, const AXISREC& axes);
// x value at the page position p (the graph's origin XORIG is subtracted).
float XOFPL(float p, const AXISREC& axes);
// y value at the page position p.
float YOFPL(float p, const AXISREC& axes);

// Derives XSCALE, XOFF and the clip box XCLIP1..XCLIP2 from the x fields.
// A linear axis needs XSTEP != 0.
void FINDASX(AXISREC& axes);
// Derives YSCALE, YOFF and YCLIP1..YCLIP2 from the y fields.
void FINDASY(AXISREC& axes);
// FINDASX then FINDASY.
void FINDAS(AXISREC& axes);
// Value units per plot unit of each axis (1 on a log axis).
void AXISFACT(float& xfactor, float& yfactor, const AXISREC& axes);

// Saves the scale fields (XLEN, YLEN, XSTART, YSTART, XSTEP, YSTEP, XOFF,
// YOFF, XSCALE, YSCALE, NX, NY, KXDEC, KYDEC) in the program's one saved set,
// overwriting what a previous GTODPL saved.
void GTODPL(const AXISREC& axes);
// Writes the saved set back into those fields; the others stay.
void DPLTOG(AXISREC& axes);

// True when (x, y) lies within both axis ranges, bounds included.
bool LINGRAPH(float x, float y, const AXISREC& axes);
// The window positions (mx1, my1) and (mx2, my2) as graph values.
void LINEBACK(int mx1, int my1, int mx2, int my2, float& x1, float& y1, float& x2, float& y2,
              const AXISREC& axes);

namespace tv {

inline constexpr std::size_t kAxisImageBytes = 144;
using AxisImage = std::array<std::uint8_t, kAxisImageBytes>;

// The 144-byte file image of an axis record (everything but LTOP).
AxisImage pack_axisrec(const AXISREC& axes);
// Reads the first min(bytes.size(), 144) bytes of an image over the record:
// a short image leaves the fields (and the bytes of a field) behind its end
// as they were; bytes after 144 are ignored; LTOP is never touched.
void unpack_axisrec(std::span<const std::uint8_t> bytes, AXISREC& axes);

// Page position of a window position: x = mx*10/10000, y = (10000 - my)*8/10000.
float page_x_of_window(int mx);
float page_y_of_window(int my);

// The nearest float to 10 to the power k.
float power_of_ten(int k);

// Empties the set that GTODPL saves (for tests).
void reset_saved_scale();

}  // namespace tv
