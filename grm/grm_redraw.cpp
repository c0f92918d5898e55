/*
 * Draws a velocity panel and one section panel through the plotter library, for the screen or the
 * hardcopy. A worker first decides which of the two windows takes part, then starts the plotter,
 * sizes the axis records and draws the upper panel before the lower one. The public entry runs
 * this worker inside a drawing guard, so a drawing that does not complete is reported as false.
 */
#include "grm/grm_redraw.h"

#include "grm/drawing_guard.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/section_plots.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace {

void start_plotter(bool hardcopy) {
    if (hardcopy)
        PLOTXY(0.0f, 1.0f, 1);
    else
        PLOTXY(1.0f, 0.0f, 1);
}

// The axis height shared among its divisions, 3.0 over 4 giving 0.75. Zero or fewer divisions
// leave the old length, which avoids a division by zero.
float length_per_division(float height, int divisions, float old) {
    return divisions > 0 ? height / static_cast<float>(divisions) : old;
}

void draw_panels(int panel, const PICKFILE& pf, const TDRESULTS& results, const DDSECTION& section,
                 const LAYERMODEL& model, AXISREC& tvaxes, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes,
                 AXISREC& eaxes, bool hardcopy) {
    const bool split = display_flags.LSplitWindow;
    const tv::GrmServices& services = tv::grm_services();
    float height = 3.0f;
    float velocity_y = 4.25f;
    bool draw_upper = true, draw_lower = true;
    if (split) {
        if (services.WINDOWSPLITTER) services.WINDOWSPLITTER();
        PAGECLEAR();
        height = 6.0f;
        velocity_y = 1.25f;
        if (hardcopy) {
            // A hardcopy covers one window only: the split window's message selects the velocity
            // panel, window 0's the section, and a message from elsewhere draws neither.
            const int from = child_windows.IWINMSG;
            draw_upper = tv::window_open(child_windows.IWINSPLIT) && from == child_windows.IWINSPLIT;
            draw_lower = from == 0;
        }
    }
    start_plotter(hardcopy);
    if (panel < 1 || panel > 6) return;

    tvaxes.YLEN = length_per_division(height, tvaxes.NY, tvaxes.YLEN);
    tvaxes.YORIG = velocity_y;
    tvaxes.LBOTTOM = split;
    const bool composite = panel >= 4;
    int status = 0;
    if (draw_upper) {
        if (composite)
            PLOTVELOCITYC(tvaxes, section);
        else
            PLOTVELOCITY(tvaxes, results, status);
    }
    // The upper panel may have gone to the split window; the section belongs in window 0.
    WindowSelect(0);
    // With the velocity panel in the split window, the GRM window holds the
    // section alone: it starts as a new page, or the three-panel picture it
    // showed before would stay under the taller section.
    if (split && !hardcopy && draw_lower) start_plotter(false);

    // Composite panels 4 to 6 share the axes of views 1 to 3, so panel 5 becomes view 2 and uses
    // daxes.
    const int view = composite ? panel - 3 : panel;
    AXISREC& lower = view == 1 ? tdaxes[0] : view == 2 ? daxes : eaxes;
    lower.YLEN = length_per_division(height, lower.NY, lower.YLEN);
    if (!draw_lower) return;
    switch (panel) {
        case 1:
            PLOTTIMEDEPTH(lower, results, model, status);
            // The fresh picture holds no highlighted segment.
            tv::grm_state().ISEGLIT = 0;
            break;
        case 2: PLOTDEPTH(lower, results, model, status); break;
        case 3: PLOTELEVATION(lower, results, status, model); break;
        case 4: PLOTTIMEDEPTHC(lower, section, model, status); break;
        case 5: PLOTDEPTHC(lower, section, model, status); break;
        default: PLOTELEVATIONC(lower, section, status, model); break;
    }
    // Boreholes come last so that they lie over the finished section. The time-depth view has
    // none; the flag is true for depths and false for elevations.
    if (view != 1 && display_flags.BOREH && services.PLOTBH) services.PLOTBH(lower, pf, model, view == 2);
}

}  // namespace

void REFRESHGRM(int panel, const PICKFILE& pf, const TDRESULTS& results, const DDSECTION& section,
                const LAYERMODEL& model, AXISREC& tvaxes, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes,
                AXISREC& eaxes, bool hardcopy) {
    const bool drawn = tv::grm_guarded_drawing(
        [&] { draw_panels(panel, pf, results, section, model, tvaxes, tdaxes, daxes, eaxes, hardcopy); });
    // A drawing broken off midway can leave the split window current, so window 0 is selected
    // here.
    if (!drawn) WindowSelect(0);
}
