#include "shell/plot_layout.h"

#include <new>

#include "grm/travel_time_axes.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/plotter.h"
#include "model/forward.h"
#include "model/layer_model.h"
#include "shell/main_plots.h"
#include "storage/pick_file.h"

namespace {
// The travel-time graph: the upper band, its distance axis not numbered.
constexpr tv::GraphFrame kTopFrame{1.25f, 4.25f, 8.0f, 3.0f, false, true, true};
// The lower graph: the lower band, every axis numbered.
constexpr tv::GraphFrame kLowerFrame{1.25f, 1.25f, 8.0f, 3.0f, true, true, true};
}  // namespace

void SIZE_REF(AXISREC& top, AXISREC& lower) {
    tv::set_graph_frame(top, kTopFrame);
    COPYXAXIS(lower, top);
    tv::set_graph_frame(lower, kLowerFrame);
}

void REFRESH(PICKFILE& pf, LAYERMODEL& model, AXISREC& top, AXISREC& lower) {
    COPYXAXIS(lower, top);
    PLOTXY(1.0f, 0.0f, 1);
    int status = 0;
    PLTTVX(top, pf, status);
    PLOTBODIES(lower, model);
    if (display_flags.BOREH) PLOTBH(lower, pf, model, false);
    if (display_flags.LRAYS) tv::draw_rays_on_copy(pf, model, lower, tv::kRefreshRayColour);
}

namespace tv {

void draw_rays_on_copy(const PICKFILE& pf, LAYERMODEL& model, AXISREC& axes, int colour) {
    // A model without a velocity in every layer has no rays; the redraw does
    // not nag, the commands that calculate tell why.
    if (!velocity_fault(model).empty()) return;
    try {
        PICKFILE scratch = pf;
        model.draw_rays = true;
        SET_COL(colour);
        int status = 0;
        CALCMRG(scratch, model, axes, false, false, status);
    } catch (const std::bad_alloc&) {
        // No copy, no rays: the picture lacks them, the data stay whole.
    }
    model.draw_rays = false;
}

}  // namespace tv
