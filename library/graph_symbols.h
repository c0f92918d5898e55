#pragma once
// The data symbols of the graph layer, one drawing of their shapes for the
// plotter (BOX) and the clipper (BOX_CP).

struct AXISREC;

namespace tv {

// A pen as PLOTXY or PLOTCP takes it, with the axis record as origin.
using SymbolPen = void (*)(float x, float y, int pen, AXISREC& axes);

// Draws the shape of symbol code `code` around (x, y) with half-width dx and
// half-height dy through `pen`: each figure starts with a pen-3 move to its
// first point and draws the rest, and a final pen-3 move returns to (x, y).
// Codes: 1 square, 2 diamond, 3 plus, 4 diagonal cross, 5 square and cross,
// 6 diamond and square, 7 plus and diamond, 8 cross and plus, 9 triangle up,
// 10 triangle standing above the point with its apex on it (with
// `centred_down` the downward triangle centred on the point), 11 triangle
// left of the point pointing onto it; any other code a diamond when
// `diamond` is set, else a square.
void draw_symbol(int code, float x, float y, float dx, float dy, bool diamond, bool centred_down, SymbolPen pen,
                 AXISREC& axes);

}  // namespace tv
