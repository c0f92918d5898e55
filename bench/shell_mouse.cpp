// The main window's mouse: one hover pass over the travel-time graph of a
// 200-shot x 200-geophone spread (the point test, the label test and the
// shot highlight moving from one curve to the next), and the release of a
// layer drag that must halve on a five-layer model of 100 nodes, with the
// forward calculation of 48 shots x 48 geophones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "grm/travel_time_axes.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "shell/main_mouse.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "shell/program.h"
#include "storage/pick_file.h"
#include "tests/model/model_builders.h"

namespace {

PICKFILE spread(int shots, int geophones, float spacing) {
    PICKFILE pf;
    pf.PFNAME = "BENCH";
    pf.NSHOTS = shots;
    pf.NGEOMAX = geophones;
    pf.CALCFLAG.assign(static_cast<std::size_t>(shots), true);
    for (int s = 0; s < shots; ++s) {
        SHOTTIMES shot;
        int status = 0;
        ALLOCSH(shot, geophones, status);
        shot.NGEO = geophones;
        shot.SHOTX = spacing * static_cast<float>(s) * static_cast<float>(geophones - 1) /
                     static_cast<float>(std::max(shots - 1, 1));
        for (int g = 0; g < geophones; ++g) {
            shot.OFFSETS[g] = spacing * static_cast<float>(g);
            shot.TRTIMES[g] = std::fabs(shot.OFFSETS[g] - shot.SHOTX) / 1.5f;
        }
        shot.GEOMIN = 0.0f;
        shot.GEOMAX = spacing * static_cast<float>(geophones - 1);
        pf.SHOTS.push_back(shot);
    }
    return pf;
}

int wx(float x, const AXISREC& a) { return static_cast<int>(std::lround(1000.0f * (PLOFX(x, a) + a.XORIG))); }
int wy(float y, const AXISREC& a) { return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(y, a) + a.YORIG))); }

void open_window() {
    static bool opened = false;
    if (opened) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WInitialise();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1600, 1000, 0, "Mouse");
    opened = true;
}

void lay_out() {
    SCALE_RX(TTAXES, tv::pick_file);
    SCALE_RY(TTAXES, tv::pick_file);
    BDAXES = TTAXES;
    SCALE_BY(BDAXES, tv::layer_model);
    SIZE_REF(TTAXES, BDAXES);
    FINDAS(TTAXES);
    FINDAS(BDAXES);
}

void BM_HoverPass(benchmark::State& state) {
    open_window();
    tv::pick_file = spread(200, 200, 10.0f);
    tv::layer_model = LAYERMODEL{};
    lay_out();
    tv::loop_state.LLOADED = true;
    display_flags.IDataDisplay = 3;
    display_flags.IModelDisplay = 3;
    display_flags.LSplitWindow = false;
    tv::reset_mouse_state();
    WindowSelect(0);
    GUIMESSAGE msg{};
    int k = 0;
    for (auto _ : state) {
        // Alternate between points of two shots: every pass moves the highlight.
        const SHOTTIMES& shot = tv::pick_file.SHOTS[static_cast<std::size_t>(k % 2 == 0 ? 50 : 150)];
        msg.x = wx(shot.OFFSETS[100], TTAXES);
        msg.y = wy(shot.TRTIMES[100], TTAXES);
        msg.time = 1000 * k++;
        tv::main_window_mouse_event(MSG_MOUSE_MOVE, msg);
    }
    // The last pass left a shot highlighted (the hover did run).
    state.counters["highlighted"] = static_cast<double>(tv::loop_state.highlighted_shot);
}
BENCHMARK(BM_HoverPass)->Unit(benchmark::kMicrosecond);

void BM_LayerDragRelease(benchmark::State& state) {
    open_window();
    std::mt19937 rng(11);
    const LAYERMODEL start = tv::test::random_dipping_model(rng, 5, 100, 470.0f);
    tv::pick_file = spread(48, 48, 10.0f);
    tv::layer_model = start;
    lay_out();
    tv::loop_state.LLOADED = true;
    display_flags.LAUTOCALC = true;
    WindowSelect(0);
    tv::MouseState& m = tv::mouse_state;
    // Boundary 2 pulled 40 units down: it must halve to pass boundary 3.
    const int body = 2;
    const int iv1 = start.IV1[body - 1];
    const float z = start.ZVRT[static_cast<std::size_t>(iv1 + 10 - 1)];
    for (auto _ : state) {
        state.PauseTiming();
        tv::layer_model = start;
        tv::reset_mouse_state();
        m.drag = tv::DragKind::Layer;
        m.drag_body = body;
        m.press_depth = z;
        tv::loop_state.press.window = 0;
        state.ResumeTiming();
        GUIMESSAGE msg{};
        msg.value1 = 3;
        msg.x = wx(start.XVRT[static_cast<std::size_t>(iv1 + 10 - 1)], BDAXES);
        msg.y = wy(z - 40.0f, BDAXES);
        tv::main_window_mouse_event(MSG_MOUSE_UP, msg);
    }
    display_flags.LAUTOCALC = false;
}
BENCHMARK(BM_LayerDragRelease)->Unit(benchmark::kMillisecond);

}  // namespace
