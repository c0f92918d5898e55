#include "grm/colour_bar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/strings.h"
#include "library/velocity_colours.h"

namespace {

// Kept between calls: the bar's record and its velocity grid.
struct ColourBarState {
    AXISREC bar{};
    std::vector<float> velocities;
};
ColourBarState state;

constexpr float kBarWidth = 0.1f;
constexpr float kTickCap = 0.08f;
constexpr int kColumns = 4;

}  // namespace

namespace tv {
const AXISREC& colour_bar_axes() { return state.bar; }
}  // namespace tv

void PLOTCOLORBAR(float vmin, float vmax, int& ncols, int nrows, int /*unused5*/, bool logscale, int /*unused7*/,
                  int /*unused8*/, int style, const AXISREC& axes) {
    AXISREC& bar = state.bar;
    bar = axes;
    bar.XORIG = axes.XORIG + axes.XCLIP2;
    bar.YORIG = axes.YORIG + axes.YCLIP1;
    bar.NX = 1;
    bar.XLEN = kBarWidth;
    bar.XSTART = 0.0f;
    bar.XSTEP = 1.0f;
    bar.KXDEC = 0;
    bar.LXLOG = false;
    LINNX(vmin, vmax, bar.YSTART, bar.YSTEP, bar.NY, bar.KYDEC);
    if (bar.NY < 1) bar.NY = 1;
    bar.YLEN = std::fabs(axes.YLEN) * static_cast<float>(axes.NY) / static_cast<float>(bar.NY);
    bar.LYLOG = logscale;
    bar.LRIGHT = true;
    bar.LLEFT = false;
    bar.LBOTTOM = false;
    bar.LTOP = false;
    bar.LTICKMAX = true;
    bar.TICKMAX = kTickCap;

    // Bar grids: the colour grid lives for this call, the velocities until the next.
    state.velocities.clear();
    ncols = kColumns;
    const int rows = std::max(nrows, 1);
    std::vector<int> colours;
    try {
        colours.assign(static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(rows), -1);
        state.velocities.assign(colours.size(), 0.0f);
    } catch (...) {
        colours.clear();
        state.velocities.clear();
    }
    const float width = VELCOLORMAX - VELCOLORMIN;
    for (int k = 1; k <= rows && !colours.empty(); ++k) {
        const float v = rows > 1 ? vmin + static_cast<float>(k - 1) * width / static_cast<float>(rows - 1) : vmin;
        int c = tv::velocity_colour(v, vmin, vmax, display_flags.LBlueToRed);
        if (c < 0) c = tv::kFirstVelocityColour;
        for (int i = 0; i < kColumns; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(k - 1) * kColumns;
            colours[at] = c;
            state.velocities[at] = v;
        }
    }

    FINDAS(bar);
    const float xl = bar.XORIG;
    const float xr = xl + kBarWidth;
    const float lo = logscale ? std::pow(10.0f, vmin) : vmin;
    const float hi = logscale ? std::pow(10.0f, vmax) : vmax;
    float yb = bar.YORIG + PLOFY(lo, bar);
    float yt = bar.YORIG + PLOFY(hi, bar);
    if (!(vmax > vmin)) {
        // No width to spread the colours over: one band over the whole bar.
        yb = bar.YORIG + PLOFY(bar.YSTART, bar);
        yt = bar.YORIG + PLOFY(bar.YSTART + static_cast<float>(bar.NY) * bar.YSTEP, bar);
    }

    PLOTXY(bar.XORIG, bar.YORIG, -3, bar);
    bar.EXTXMAX = 0.0f;
    SET_COL(0);
    GNGRID(bar);

    // Caption: the velocity caption in the spread's unit, its text alone
    // (without the blanks of its 40-character field, which the section
    // plots' velocity axes do not write either).
    const std::string label = tv::caption_with_units(display_flags.CLVELO, tv::plot_units, false);
    // The height and offset of the main window's upper-plot caption (its View
    // Properties); on a bar shorter than a caption field of that height the
    // label is written smaller, in the place the caption height gives it.
    const float bar_height = static_cast<float>(bar.NY) * std::fabs(bar.YLEN);
    const float caption = tv::caption_sizes.C1;
    float h = caption;
    if (static_cast<float>(tv::kCaptionChars) * 0.5f * h > bar_height) h = bar_height / 20.0f;
    CENTSY(0.5f * caption + bar.EXTXMAX + tv::caption_sizes.O1, bar_height / 2.0f, h, label, 90.0f,
           static_cast<int>(label.size()));

    if (style == 4 && !colours.empty()) {
        int cells_rows = rows;
        // One row gives no band between nodes: paint it as a lattice of two equal rows.
        if (rows < 2) {
            colours.resize(static_cast<std::size_t>(kColumns) * 2, colours.front());
            cells_rows = 2;
            if (!(yt > yb || yt < yb)) yt = yb + bar_height;
        }
        IPgNewPlot(8, 1, kColumns, cells_rows, 264);
        IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
        IPgArea(0.0f, 0.0f, 1.0f, 1.0f);
        IPgPlotBox(xl / 10.0f, yb / 8.0f, xr / 10.0f, yt / 8.0f);
        IPgCellRaster(colours.data(), kColumns, cells_rows);
    }
}
