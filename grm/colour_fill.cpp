/*
 * Paints the velocity layers of a section as a raster of palette colours with the colour bar
 * beside it. COLORFILL defines the palette, has colour_fill_grid work out one colour per lattice
 * node, draws the lattice and the bar, and then restores the plot origin. For each lattice column
 * the grid step interpolates the boundaries and velocities into two small arrays, which
 * node_velocity walks for the nodes of that column. The grid is complete before the raster starts,
 * so a failed allocation leaves nothing half drawn.
 */
#include "grm/colour_fill.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "grm/colour_bar.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "library/velocity_colours.h"

namespace {

constexpr float kNull = 1.0e20f;
constexpr float kNullLimit = 1.0e10f;

// Linear interpolation in the column c (n values, stride 1) between the nodes
// lo and lo + 1 with the fraction f; a single node or an end gives its value.
float at_fraction(const float* c, int lo, float f, bool end) {
    // An end must not read c[lo + 1]: after the last position that element belongs to the next
    // column or lies past the table.
    if (end) return c[lo];
    return c[lo] + (c[lo + 1] - c[lo]) * f;
}

}  // namespace

namespace tv {

// The first boundary, from the top, that the point lies above fixes the layer; a point exactly on
// a boundary belongs to the layer beneath. nb must be at least 1. With boundaries 0 and 10 on a
// downward axis, velocities null, 800 and 2000, and a band of 5, y = 4 gives 800, y = 6 is too far
// below 0 and gives null, and y = 12 gives 2000.
float node_velocity(const float* zk, const float* vk, int nb, float y, float band, bool upward) {
    for (int k = 1; k <= nb + 1; ++k) {
        const float v = vk[k - 1];
        if (k == nb + 1) {
            const float zp = zk[nb - 1];
            if (upward ? (zp - band > y) : (y > zp + band)) return kNull;
            return v;
        }
        const float z = zk[k - 1];
        // A null boundary ends the walk, as the point cannot be placed above or below it.
        if (z >= kNullLimit) return kNull;
        const bool above = upward ? (y > z) : (z > y);
        if (above) {
            if (k > 1) {
                const float zp = zk[k - 2];
                if (upward ? (zp - band > y) : (y > zp + band)) return kNull;
            }
            return v;
        }
    }
    return kNull;
}

void colour_fill_grid(const AXISREC& axes, const FillSection& s, std::vector<int>& colours) {
    colours.assign(static_cast<std::size_t>(kFillNodesX) * kFillNodesY, -1);
    if (s.n < 1 || s.nb < 1) return;
    const float xs = axes.XSTART;
    const float ys = axes.YSTART;
    const float xspan = static_cast<float>(axes.NX) * axes.XSTEP;
    const float yspan = static_cast<float>(axes.NY) * axes.YSTEP;
    // One step fewer than nodes, so the outer nodes fall on the axis ends.
    const float dx = xspan / static_cast<float>(kFillNodesX - 1);
    const float dy = yspan / static_cast<float>(kFillNodesY - 1);
    const float band = display_flags.FillThick * 0.01f * std::fabs(yspan);
    const float low = VELCOLORMIN, high = VELCOLORMAX;
    const bool reversed = display_flags.LBlueToRed;

    // The node heights of one column, row 250 (bottom) first, by successive additions.
    std::vector<float> ys_of_row(static_cast<std::size_t>(kFillNodesY));
    float y = ys;
    for (int j = kFillNodesY; j >= 1; --j) {
        ys_of_row[static_cast<std::size_t>(j - 1)] = y;
        y += dy;
    }
    std::vector<float> zk(static_cast<std::size_t>(s.nb)), vk(static_cast<std::size_t>(s.nb) + 1);
    const std::size_t n = static_cast<std::size_t>(s.n);
    int lo = 0;
    float x = xs;
    for (int i = 1; i <= kFillNodesX; ++i, x += dx) {
        if (x < s.x[0] || x > s.x[n - 1]) continue;
        // The interval holding x (the positions ascend; the columns' x grow).
        while (lo + 1 < s.n - 1 && s.x[lo + 1] < x) ++lo;
        while (lo > 0 && s.x[lo] > x) --lo;
        bool end = s.n == 1;
        float f = 0.0f;
        int node = lo;
        if (!end) {
            const float x0 = s.x[lo], x1 = s.x[lo + 1];
            // On a position its own values are taken: in float arithmetic, going the whole way
            // from a null 1.0e20 to 800 would give 0.
            if (x >= x1) {
                node = lo + 1;
                end = true;
            } else if (x1 > x0) {
                f = (x - x0) / (x1 - x0);
            }
        }
        for (int k = 0; k < s.nb; ++k) zk[static_cast<std::size_t>(k)] = at_fraction(s.z + k * n, node, f, end);
        for (int k = 0; k <= s.nb; ++k) vk[static_cast<std::size_t>(k)] = at_fraction(s.v + k * n, node, f, end);
        for (int j = kFillNodesY; j >= 1; --j) {
            const float v = node_velocity(zk.data(), vk.data(), s.nb, ys_of_row[static_cast<std::size_t>(j - 1)],
                                          band, s.upward);
            if (!(v <= kNullLimit)) continue;
            const int c = velocity_colour(v, low, high, reversed);
            colours[static_cast<std::size_t>(j - 1) * kFillNodesX + static_cast<std::size_t>(i - 1)] = c;
        }
    }
}

}  // namespace tv

void COLORFILL(AXISREC& axes, const float* x, const float* v, const float* z, int n, int nb, bool upward,
               int& status) {
    tv::define_velocity_palette(display_flags.ILight, display_flags.ISatur);
    std::vector<int> colours;
    try {
        tv::colour_fill_grid(axes, tv::FillSection{x, v, z, n, nb, upward}, colours);
    } catch (const std::bad_alloc&) {
        status = -1;
        return;
    }
    status = 0;
    const float xe = axes.XSTART + static_cast<float>(axes.NX) * axes.XSTEP;
    const float ye = axes.YSTART + static_cast<float>(axes.NY) * axes.YSTEP;
    const float xl = axes.XORIG + PLOFX(axes.XSTART, axes);
    const float xr = axes.XORIG + PLOFX(xe, axes);
    const float yt = axes.YORIG + PLOFY(ye, axes);
    const float yb = axes.YORIG + PLOFY(axes.YSTART, axes);
    IPgNewPlot(8, 1, tv::kFillNodesX, tv::kFillNodesY, 264);
    IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    IPgArea(0.0f, 0.0f, 1.0f, 1.0f);
    // The top edge comes first because the grid's first row is the top one; the colour bar, whose
    // first row is the lowest velocity, passes its bottom edge first.
    IPgPlotBox(xl / 10.0f, yt / 8.0f, xr / 10.0f, yb / 8.0f);
    IPgCellRaster(colours.data(), tv::kFillNodesX, tv::kFillNodesY);
    int ncols = 0;
    PLOTCOLORBAR(VELCOLORMIN, VELCOLORMAX, ncols, tv::kFillNodesY, 0, false, 0, 0, 4, axes);
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
}
