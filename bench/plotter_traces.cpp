// Trace drawing through the pen plotter: 48 traces of 16000 samples, one
// PLOTXY call per sample as the trace display makes them, in normal and in
// exclusive-or mode, each trace at its own pen origin. The kit's polyline
// floor for the same traces is bench/kit_polyline.cpp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "library/plotter.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

struct Scene {
    // Amplitude across and time down, relative to each trace's origin.
    std::vector<std::vector<float>> x, y;
    Scene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1600, 1000, 0, "Traces");
        x.resize(kTraces);
        y.resize(kTraces);
        for (int t = 0; t < kTraces; ++t) {
            x[t].resize(kSamples);
            y[t].resize(kSamples);
            for (int k = 0; k < kSamples; ++k) {
                const float s = static_cast<float>(k) / kSamples;
                x[t][k] = 0.15f * std::sin(k * 0.05f + t) * std::exp(-3 * s);
                y[t][k] = -7.6f * s;
            }
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void draw_traces(benchmark::State& state, bool exclusive_or) {
    Scene& s = scene();
    PLOTXY(1, 0, 1);
    SET_COL(0);
    if (exclusive_or) XOR_ON();
    for (auto _ : state) {
        for (int t = 0; t < kTraces; ++t) {
            PLOTXY(0.5f + t * 0.19f, 7.8f, -3);
            const float* xs = s.x[t].data();
            const float* ys = s.y[t].data();
            for (int k = 1; k < kSamples; ++k) PLOTXY(xs[k], ys[k], 2);
        }
        // Any kit call hands the held lines over: the drawing is complete.
        int px = 0, py = 0;
        IGrUnitsToPixels(0, 0, px, py);
        benchmark::DoNotOptimize(px);
    }
    if (exclusive_or) XOR_OFF();
    state.SetItemsProcessed(state.iterations() * kTraces * kSamples);
}

void PlotxyTraces(benchmark::State& state) { draw_traces(state, false); }
void PlotxyTracesExclusiveOr(benchmark::State& state) { draw_traces(state, true); }

}  // namespace

BENCHMARK(PlotxyTraces)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotxyTracesExclusiveOr)->Unit(benchmark::kMillisecond);
