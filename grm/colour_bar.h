#pragma once
// The legend of a velocity colour fill: a bar 0.1 plot units wide against the
// right edge of the plot box it accompanies, exactly as high as that box,
// painted from the low velocity at the bottom to the high one at the top with
// the velocity palette, with a velocity axis on its right and the velocity
// caption beyond the numbers.

struct AXISREC;

// vmin, vmax: the velocities at the bottom and top of the bar (the callers
// pass VELCOLORMIN and VELCOLORMAX, which also give the row step); ncols is
// set to 4, the values per row of the bar grid; nrows the rows of the bar
// grid; logscale a logarithmic velocity axis; style the fill style (4, the
// cell raster); axes the caller's record (its origin, plot box and y length
// place the bar). The palette 16..255 is defined by the caller. On return the
// plot origin is the bar's origin and the colour number 0.
//
// A colour range of zero or negative width paints one band of colour 16;
// fewer than two rows paint one row.
void PLOTCOLORBAR(float vmin, float vmax, int& ncols, int nrows, int unused5, bool logscale, int unused7,
                  int unused8, int style, const AXISREC& axes);

namespace tv {
// The bar's axis record as the last call left it.
const AXISREC& colour_bar_axes();
}  // namespace tv
