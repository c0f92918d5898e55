#include "grm/fault_lines.h"

#include <algorithm>

#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/message_box.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "model/layer_model.h"
#include "storage/records/grm_results.h"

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

void LIGHTSEGMENT(const TDRESULTS& r, int k, AXISREC& axes) {
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    XOR_SAVE();
    XOR_ON();
    SET_COL(1);
    if (k >= 1 && k <= r.NSEGS && k <= static_cast<int>(r.SEGS.size())) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k - 1)];
        const int n = std::max(0, std::min(s.NPTS, static_cast<int>(std::min(s.XPOS.size(), s.TDEP.size()))));
        if (n > 0) GNPLOT(s.XPOS.data(), s.TDEP.data(), n, false, axes);
    }
    XOR_RESTORE();
}

void PLOTCOLORS() {
    for (int c = 0; c <= 16; ++c) {
        SET_COL(c);
        SYMBOL(1.0f, 5.5f - 0.4f * static_cast<float>(c), 0.35f, "TEST", 0.0f, 4);
    }
    WINMSG("X");
}
