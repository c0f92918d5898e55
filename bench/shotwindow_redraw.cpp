// A full redraw of the shot-record window (new picture, traces, picks) of a
// 48-trace, 16000-sample shot in a window of about 1200 x 900 pixels, for
// each gain method with variable-area fill, beside the kit's floor: 48
// polylines of 16000 points into the same window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/trace_scene.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_scaling.h"

namespace {

constexpr int kTraces = tv::bench::kSceneTraces;
constexpr int kSamples = tv::bench::kSceneSamples;

struct Scene : tv::bench::TraceScene {
    std::vector<std::vector<float>> x, y;
    Scene() {
        x.resize(kTraces);
        y.resize(kTraces);
        for (int t = 0; t < kTraces; ++t) {
            x[t].resize(kSamples);
            y[t].resize(kSamples);
            for (int k = 0; k < kSamples; ++k) {
                const float s = static_cast<float>(k) / kSamples;
                x[t][k] = 0.5f + t * 0.19f + 0.15f * std::sin(k * 0.05f + t) * std::exp(-3 * s);
                y[t][k] = 7.8f - 7.6f * s;
            }
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void Redraw(benchmark::State& state) {
    Scene& s = scene();
    s.tp.IGAIN = static_cast<int>(state.range(0));
    WindowSelect(0);
    for (auto _ : state) {
        PLOTXY(1.0f, 0.0f, 1, s.axes);
        REFRESHSHOT(s.pf, 1, s.sr, s.axes, s.tp);
        WindowSelect(0);  // hands the held lines to the kit
    }
}
BENCHMARK(Redraw)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void PolylineFloor(benchmark::State& state) {
    Scene& s = scene();
    WindowSelect(0);
    IGrUnits(0, 0, 10, 8);
    IGrPlotMode("N");
    IGrColourN(0);
    for (auto _ : state) {
        for (int t = 0; t < kTraces; ++t) {
            IGrMoveTo(s.x[t][0], s.y[t][0]);
            IGrPolyLineTo(s.x[t].data() + 1, s.y[t].data() + 1, kSamples - 1);
        }
        WindowSelect(0);
    }
}
BENCHMARK(PolylineFloor)->Unit(benchmark::kMillisecond);

}  // namespace
