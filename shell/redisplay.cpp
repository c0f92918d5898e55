#include "shell/redisplay.h"

#include "grm/section_plots.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "model/layer_model.h"
#include "model/shot_positions.h"
#include "shell/main_mouse.h"
#include "shell/main_plots.h"
#include "shell/plot_layout.h"
#include "shell/program.h"
#include "storage/pick_file.h"
#include "storage/records/grm_section.h"

namespace {

// Pane heights and origins on the 10 by 8 page.
constexpr float kSharedHeight = 3.0f;
constexpr float kFullHeight = 6.0f;
constexpr float kSharedUpperOrigin = 4.25f;
constexpr float kFullOrigin = 1.25f;
// The graph number of the travel-time plot's labels.
constexpr int kTravelTimePlot = 1;

struct RedisplayState {
    float pane_height = kSharedHeight;
};
RedisplayState state;

// The division length of an axis of `count` divisions over `height`; a count
// of 0 or less keeps the previous length.
void set_division_length(float& length, float height, int count) {
    if (count > 0) length = height / static_cast<float>(count);
}

// Opens or refreshes the split window; false when it could not be opened.
bool open_split_window() {
    int& number = child_windows.IWINSPLIT;
    if (!tv::window_open(number)) {
        const int opened =
            tv::open_remembered_window(tv::Remembered::SplitWindow, WIN_FLAGS_CHILD, tv::kSplitWindowTitle);
        if (opened <= 0) {
            number = 0;
            return false;
        }
        number = opened;
    } else {
        WindowSelect(number);
        tv::store_window_geometry(tv::Remembered::SplitWindow);
    }
    WindowStatusBarParts(static_cast<int>(tv::kSplitStatusWidths.size()), tv::kSplitStatusWidths.data());
    WindowRaise();
    WindowTitle(tv::kSplitWindowTitle);
    return true;
}

}  // namespace

void REDISPLAY(PICKFILE& pf, LAYERMODEL& model, DDSECTION& section, AXISREC& tdaxes,
               AXISREC& daxes, AXISREC& eaxes, AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& bdaxes,
               bool rays) {
    const DISPLAYFLAGS& f = display_flags;
    const bool printing = InfoHardCopy(106) == 1;
    // The new picture has none of the mouse's exclusive-or figures.
    struct AfterRedraw {
        bool on;
        ~AfterRedraw() {
            if (on) tv::mouse_after_redraw();
        }
    } after_redraw{!printing};
    // The receivers counted over the shots as they are now: every command
    // that changes the spread's geophones ends with this redraw, and the
    // count shown (and stored) is the spread's, not the one of the last
    // Create Spread or shot sorting.
    tv::count_geophone_positions(pf);
    // In arrival-assignment mode the lower pane is the differences graph.
    const bool differences = tv::loop_state.LASSIGN;
    if (!printing) {
        WindowSelect(0);
        WindowClear();
    }
    if (pf.NSHOTS <= 0) return;
    if (printing) PLOTXY(0.0f, 1.0f, 1);
    else PLOTXY(1.0f, 0.0f, 1);

    const bool model_shown = model.NBOD >= 1 || model.NTOPO >= 1;
    const bool upper = f.IDataDisplay >= 2;
    int status = 0;
    if (upper) {
        const bool section_below = f.IModelDisplay >= 4 && f.IModelDisplay <= 6;
        bool split = !printing && f.LSplitWindow && (section_below || (f.IModelDisplay == 3 && model_shown));
        if (split) split = open_split_window();
        float origin = kSharedUpperOrigin;
        float height = kSharedHeight;
        if (split) {
            // A new page on the split window: cleared, with the page's units,
            // which belong to each window.
            PLOTXY(1.0f, 0.0f, 1);
            origin = kFullOrigin;
            height = kFullHeight;
        }
        state.pane_height = height;
        PAGECLEAR();

        const bool alone = (f.IModelDisplay <= 1 && !differences) || (f.IModelDisplay == 3 && !model_shown);
        const float laid_height = alone ? kFullHeight : height;
        ttaxes.YORIG = alone ? kFullOrigin : origin;
        set_division_length(ttaxes.YLEN, laid_height, ttaxes.NY);
        ttaxes.LBOTTOM = alone || f.LSplitWindow;

        if (f.IDataDisplay == 6 && section.LPRESENT) {
            tvaxes.YORIG = ttaxes.YORIG;
            set_division_length(tvaxes.YLEN, laid_height, tvaxes.NY);
            tvaxes.LBOTTOM = ttaxes.LBOTTOM;
            PLOTVELOCITYC(tvaxes, section);
        } else {
            PLTTVX(ttaxes, pf, status);
            if (f.LVLabels) DRAWLABELS(kTravelTimePlot, ttaxes);
        }
        ttaxes.LBOTTOM = false;
        set_division_length(ttaxes.YLEN, state.pane_height, ttaxes.NY);
    }

    if (!printing) WindowSelect(0);
    if (differences) {
        PLOTDIFF(DIFFAXES);
        return;
    }
    const float lower_height = upper ? state.pane_height : kFullHeight;
    switch (f.IModelDisplay) {
    case 3:
        set_division_length(bdaxes.YLEN, lower_height, bdaxes.NY);
        PLOTBODIES(bdaxes, model);
        if (f.BOREH) PLOTBH(bdaxes, pf, model, false);
        if (rays) tv::draw_rays_on_copy(pf, model, bdaxes, f.KRAYS);
        break;
    case 4:
        set_division_length(tdaxes.YLEN, lower_height, tdaxes.NY);
        PLOTTIMEDEPTHC(tdaxes, section, model, status);
        break;
    case 5:
        set_division_length(daxes.YLEN, lower_height, daxes.NY);
        PLOTDEPTHC(daxes, section, model, status);
        if (f.BOREH) PLOTBH(daxes, pf, model, true);
        break;
    case 6:
        set_division_length(eaxes.YLEN, lower_height, eaxes.NY);
        PLOTELEVATIONC(eaxes, section, status, model);
        if (f.BOREH) PLOTBH(eaxes, pf, model, false);
        break;
    default: break;
    }
}

void WINDOWSPLITTER() { open_split_window(); }

void CLOSEWINDOWSPLIT() {
    int& number = child_windows.IWINSPLIT;
    if (!tv::window_open(number)) return;
    WindowSelect(number);
    tv::store_window_geometry(tv::Remembered::SplitWindow);
    WindowCloseChild(number);
    number = 0;
    WindowSelect(0);
}

namespace tv {

void redisplay() {
    REDISPLAY(pick_file, layer_model, dd_section, TDAXES[0], DAXES, EAXES, TTAXES, TVAXES, BDAXES,
              display_flags.LRAYS);
}

float remembered_pane_height() { return state.pane_height; }

void reset_redisplay_state() { state = RedisplayState(); }

}  // namespace tv
