// The floor of trace drawing: 48 traces of 16000 samples drawn as polylines
// into a window's backing image, in normal and in exclusive-or mode, and the
// same traces drawn one line call per sample for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

struct Scene {
    std::vector<std::vector<float>> x, y;
    Scene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1600, 1000, 0, "Traces");
        IGrUnits(0, 0, 10, 8);
        // Wiggle traces as the trace display draws them: time down the
        // window, amplitude across, one trace per column.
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

void draw_polylines(benchmark::State& state, const char* mode) {
    Scene& s = scene();
    IGrPlotMode(mode);
    IGrColourN(0);
    for (auto _ : state) {
        for (int t = 0; t < kTraces; ++t) {
            IGrMoveTo(s.x[t][0], s.y[t][0]);
            IGrPolyLineTo(s.x[t].data() + 1, s.y[t].data() + 1, kSamples - 1);
        }
    }
    IGrPlotMode("N");
    state.SetItemsProcessed(state.iterations() * kTraces * kSamples);
}

void PolylineFloor(benchmark::State& state) { draw_polylines(state, "N"); }
void PolylineFloorExclusiveOr(benchmark::State& state) { draw_polylines(state, "E"); }

void LinePerSample(benchmark::State& state) {
    Scene& s = scene();
    IGrColourN(0);
    for (auto _ : state) {
        for (int t = 0; t < kTraces; ++t) {
            IGrMoveTo(s.x[t][0], s.y[t][0]);
            for (int k = 1; k < kSamples; ++k) IGrLineTo(s.x[t][k], s.y[t][k]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTraces * kSamples);
}

}  // namespace

BENCHMARK(PolylineFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(PolylineFloorExclusiveOr)->Unit(benchmark::kMillisecond);
BENCHMARK(LinePerSample)->Unit(benchmark::kMillisecond);
