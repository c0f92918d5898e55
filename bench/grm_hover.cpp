// The GRM window's move handler in the time-depth view over every segment of
// the interpretation of a 50-shot spread (shots every 10 m, 96 geophones 5 m
// apart, a refractor dipping 5 degrees): one move message across the
// section panel per iteration, with its hover test, highlight and readout.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "grm/grm_mouse.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "grm/interpretation.h"
#include "grm/section_axes.h"
#include "grm/travel_time_axes.h"
#include "kit/kit.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "bench/grm_spread.h"

namespace {

struct Window {
    tv::bench::GrmSpread spread;
    LAYERMODEL& model = spread.model;
    PICKFILE& pf = spread.pf;
    TDRESULTS results;
    DDSECTION section, averaged;
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, traxes;
    tv::GrmRecords records;
    Window() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 900, 0, "GRM");
        static constexpr int six[6] = {1500, 1500, 1500, 1500, 1500, 1500};
        WindowStatusBarParts(6, six);
        tv::bench::interpret(spread, results, section, averaged);
        if (results.NSEGS < 1) std::abort();
        // The panels as the window lays them out: the spread across 8 plot
        // units, the velocities above and the time-depths below.
        SCALE_RX(ttaxes, pf);
        tdaxes[0] = ttaxes;
        SCALE_TDY(tdaxes[0], results);
        tvaxes = ttaxes;
        SCALE_TDV(tvaxes, results);
        for (AXISREC* a : {&tdaxes[0], &tvaxes}) {
            a->XLEN = 8.0f / static_cast<float>(std::max(a->NX, 1));
            a->YLEN = 3.0f / static_cast<float>(std::max(a->NY, 1));
            a->XORIG = 1.25f;
            FINDAS(*a);
        }
        tdaxes[0].YORIG = 1.25f;
        tvaxes.YORIG = 4.25f;
        tdaxes[1] = tdaxes[0];
        daxes = eaxes = tdaxes[0];
        records = {&pf, &model, &results, &section, &tdaxes, &daxes, &eaxes, &ttaxes, &tvaxes, &traxes, nullptr};
        tv::grm_state().GRMDISPLAY = 1;
    }
};

Window& window() {
    static Window w;
    return w;
}

// One move message per iteration, sweeping the section panel and the
// velocity panel in a grid of pointer positions.
void HoverTimeDepthView(benchmark::State& state) {
    Window& w = window();
    int k = 0;
    for (auto _ : state) {
        WinMessage msg;
        msg.win = 0;
        msg.x = 1250 + (k * 37) % 8000;
        msg.y = 2000 + (k * 53) % 7000;
        msg.time = k;
        tv::grm_mouse_move(msg, w.records);
        benchmark::DoNotOptimize(tv::grm_state().IPAIRHIT);
        ++k;
    }
    state.counters["segments"] = static_cast<double>(w.results.NSEGS);
}
BENCHMARK(HoverTimeDepthView)->Unit(benchmark::kMicrosecond);

}  // namespace
