#pragma once
// The velocity colour fill of a composite section: a lattice of 500 x 250
// nodes over the plot box, each node given the velocity of the layer it lies
// in when it lies within the band of FillThick per cent of the axis height
// below that layer's upper boundary, the velocities turned into the palette
// 16..255, the lattice drawn as one cell raster, then the colour bar.

#include <vector>

struct AXISREC;

namespace tv {

inline constexpr int kFillNodesX = 500;
inline constexpr int kFillNodesY = 250;

// The inputs of the fill: positions x(1..n) ascending; velocities v, n x
// (nb + 1) column by column (column 1 above the first boundary); boundaries
// z, n x nb column by column, top first; `upward` when the axis grows
// upwards (elevations).
struct FillSection {
    const float* x = nullptr;
    const float* v = nullptr;
    const float* z = nullptr;
    int n = 0;
    int nb = 0;
    bool upward = false;
};

// The colour of every lattice node, row 1 at the top (values[(j - 1) * 500 +
// (i - 1)] for column i, row j): a palette number 16..255, or -1 unpainted.
// Reads the axis ranges and FillThick, the colour range and LBlueToRed.
// Values are interpolated linearly between positions without skipping nulls,
// so a node next to a null position gets a huge value and stays unpainted.
// A velocity that is NaN, infinite or above 1.0e10 leaves its node
// unpainted; a colour range of no width paints every node 16.
void colour_fill_grid(const AXISREC& axes, const FillSection& section, std::vector<int>& colours);

// The velocity of one node: the walk through the boundaries at the node's
// graph point (x, y) given the boundary values zk and velocities vk at its x
// (zk[0..nb-1], vk[0..nb]); 1.0e20 when the node is outside every band.
float node_velocity(const float* zk, const float* vk, int nb, float y, float band, bool upward);

}  // namespace tv

// The fill of a section plot: x, v, z, n and nb as in tv::FillSection; the
// palette 16..255 is defined from ILight and ISatur; the status receives 0,
// or -1 when the work grids could not be had (nothing is drawn then). After
// the raster the colour bar is drawn and the section's origin made the plot
// origin again.
void COLORFILL(AXISREC& axes, const float* x, const float* v, const float* z, int n, int nb, bool upward,
               int& status);
