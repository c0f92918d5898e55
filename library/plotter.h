#pragma once
// The pen-plotter layer: every plot draws through it, on the screen and on
// printed pages. A plot starts with PLOTXY pen 1 (screen: x = 1, y = 0;
// printed page: x = 0, y = 1), which maps a page of 10 by 8 plot units (y
// upwards) onto the current drawing area; then pen 3 moves and pen 2 draws.
// A point (x, y) becomes the kit point ((x + x0) sx, (y + y0) sy) with the
// origin (x0, y0) of the last negative pen code and the plot factors of
// SET_FAC (1 after a start-up).
//
// Colours 0..15 are the fixed palette below, defined once through the kit's
// HLS model at the first screen start-up. Exclusive-or mode (XOR_ON) draws so
// that a figure drawn twice restores the screen; erase mode (ERASE_ON) draws
// in white.
//
// Consecutive pen-down moves are handed to the kit as one IGrPolyLineTo.
// The layer registers its hand-over with the kit (IGrDeferredDrawing), which
// calls it before anything else touches the kit, so held lines always reach
// their surface before any other drawing, state change, window switch, read
// or message wait; callers never hand them over themselves.

#include <array>
#include <string_view>

struct AXISREC;

namespace tv {

// The layer's state, one record for the run. Values as the layer keeps them;
// callers read them through the routines below.
struct PlotterState {
    float x0 = 0.0f, y0 = 0.0f;  // origin, added before the plot factors
    float sx = 0.0f, sy = 0.0f;  // plot factors (1 after a start-up, SET_FAC)
    float fx = 0.0f, fy = 0.0f;  // text and pixel scale factors (SET_SCL)
    bool scale_on = false;       // fx, fy in force
    int colour = 15;             // current colour number, 0..15
    bool xor_on = false;         // exclusive-or drawing
    bool saved_xor = false;      // the XOR flag as XOR_SAVE found it
    bool erase = false;          // erase mode: draws in colour 15
    float box = 0.0f;            // marker size read by the data plotter
    float pen_x = 0.0f, pen_y = 0.0f;    // last pen point, kit units
    float where_x = 0.0f, where_y = 0.0f;  // last pen point, plot units with the origin added
    bool palette_pending = true;  // the palette is defined at the first screen start-up
};

extern PlotterState plotter;

// Start values, for tests: the state above, nothing held back, nothing known
// of the kit's colour or current point.
void reset_plotter_state();

// The colour table: names as the colour dialogs list them, and the HLS values
// that the first screen start-up defines (entry 14 keeps the kit's own).
inline constexpr std::array<std::string_view, 16> kPlotterColourNames = {
    "Black", "Light Cyan", "Magenta", "Light Magenta", "Light Blue", "Cyan",  "Dark Blue", "Green",
    "Light Green", "Yellow", "Brown", "Light Red", "Red", "Gray", "Light White", "White"};
struct PaletteEntry {
    int number, hue, lightness, saturation;
};
inline constexpr std::array<PaletteEntry, 15> kPlotterPalette = {{
    {0, 0, 0, 100},    {1, 300, 50, 100},  {2, 60, 25, 100},   {3, 60, 50, 100},  {4, 0, 50, 100},
    {5, 300, 25, 100}, {6, 0, 25, 100},    {7, 240, 25, 100},  {8, 240, 50, 100}, {9, 180, 50, 100},
    {10, 180, 25, 100}, {11, 120, 50, 100}, {12, 120, 25, 100}, {13, 0, 33, 0},   {15, 0, 100, 0}}};

}  // namespace tv

// Pen codes: 3 move, 2 draw (from the kit's current point; in XOR mode first
// back to the last pen point), 1 and 16 start a plot; a negative code makes
// the point the new origin (written to the origin arguments) and then acts
// with its magnitude at the origin. Other codes do nothing.
void PLOTXY(float x, float y, int pen, float& origin_x, float& origin_y);
// The graph's axis record as origin: XORIG, YORIG.
void PLOTXY(float x, float y, int pen, AXISREC& axes);
// Pen codes whose origin the caller does not keep.
void PLOTXY(float x, float y, int pen);

// Current colour number n when 0 <= n <= 15 (the kit selects it); any other
// number is ignored.
void SET_COL(int n);
void GET_COL(int& n);
// Plot factors, unchecked.
void SET_FAC(float fx, float fy);

void XOR_ON();       // XOR flag on; the current colour; mode "E"
void XOR_OFF();      // XOR flag off; colour 15 in erase mode, else the current one; mode "N"
void XOR_SAVE();     // remembers the XOR flag
void XOR_RESTORE();  // the remembered XOR flag and its mode; the colour stays
void ERASE_ON();     // erase flag on; colour 15; mode "N"
void ERASE_OFF();    // erase flag off; the current colour; the XOR flag's mode

// Filled trapezium in colour c between the lower side (x1, y1)..(x1 + w, y1)
// and the upper side (x2 - w, y2)..(x2, y2), mapped like pen points, corners
// ordered, side |w sx|; with w the distance of x1 and x2 the rectangle
// between the corners. The current colour number is not changed.
void FILL_TRAP(float x1, float y1, float x2, float y2, float w, int c);
// The same in colour 15 with only the origin added: no plot factors, no
// ordering of the corners, the fill style as it is.
void ERASE_TRAP(float x1, float y1, float x2, float y2, float w);
// While one lives, the fills drawn are the paper's own (the white page, a
// plot's white background under its drawing): the kit's paper fills, which
// a DXF drawing leaves out.
namespace tv {
class PaperFills {
public:
    PaperFills();
    ~PaperFills();
    PaperFills(const PaperFills&) = delete;
    PaperFills& operator=(const PaperFills&) = delete;
};
}  // namespace tv
// Filled triangle in colour c.
void FILL_TRI(float x1, float y1, float x2, float y2, float x3, float y3, int c);
// Filled polygon in colour c; x(1..n) and y(1..n) are converted to kit units
// in place. n <= 0 leaves them untouched.
void FILL_POLY(float* x, float* y, int n, int c);

// Text and pixel scale factors: in force when both are above 0, otherwise
// out of force (the stored values stay).
void SET_SCL(float fx, float fy);
void SET_BOX(float b);
float GET_BOX();
bool L_XOR();
bool L_ERASE();
// The window pixel of a plot point (with the scale factors while in force).
void IPIXXY(float x, float y, int& px, int& py);
// The window pixel of the kit point (x sx + x0, y sy + y0).
void IPIXXY2(float x, float y, int& px, int& py);
// The plot point of a pixel's centre, the inverse of IPIXXY.
void XYIPIX(float& x, float& y, int px, int py);
// The last pen point relative to the origin, in plot units; f = 1.
void WHERE(float& x, float& y, float& f);
// Fills the window rectangle between two pixel corners (any order, both
// included) in colour c, in exclusive-or when xor is true; leaves mode "N".
void FILSCR(int px1, int py1, int px2, int py2, int c, bool xor_mode);
float PENWTH();      // 0: the pen width is not modelled
bool LRASTR();       // false
bool LINTERACTER();  // false
