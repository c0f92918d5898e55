#include "grm/fault_lines.h"

#include <algorithm>

#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/plotter.h"
#include "model/layer_model.h"

void MARKLINES(const LAYERMODEL& model, AXISREC& axes) {
    const int n = std::min(model.NFAULTS, static_cast<int>(model.FAULTPOS.size()));
    if (model.NFAULTS <= 0) return;
    SET_COL(display_flags.KFAULT);
    const float x0 = axes.XSTART;
    const float x1 = axes.XSTART + static_cast<float>(axes.NX) * axes.XSTEP;
    const float lo = std::min(x0, x1), hi = std::max(x0, x1);
    const float y0 = axes.YSTART;
    const float y1 = axes.YSTART + static_cast<float>(axes.NY) * axes.YSTEP;
    for (int f = 0; f < n; ++f) {
        const float x = model.FAULTPOS[static_cast<std::size_t>(f)];
        if (!(x >= lo && x <= hi)) continue;
        GN_MOVE(x, y0, axes);
        GN_DRAW(x, y1, axes);
    }
}
