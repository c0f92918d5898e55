// Table look-up on a table of 10^6 nodes: runs of look-ups at increasing
// abscissae (the plots, ray tracing and GRM analysis), where the remembered
// interval answers, and look-ups that miss it and fall back to the full search.

#include <benchmark/benchmark.h>

#include <vector>

#include "library/interpolation.h"

namespace {

constexpr int kNodes = 1000000;

struct Table {
    std::vector<float> x;
    std::vector<float> y;
    Table() : x(kNodes), y(kNodes) {
        for (int i = 0; i < kNodes; ++i) {
            x[i] = 0.5f * static_cast<float>(i);
            y[i] = 100.0f + 0.25f * static_cast<float>(i % 1000);
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

void BM_TerpolSweep(benchmark::State& state) {
    const Table& t = table();
    tv::reset_terpol_state();
    const float end = t.x.back();
    float xv = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TERPOL(t.x.data(), t.y.data(), kNodes, xv));
        xv += 0.3f;
        if (xv >= end) xv = 0.1f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerpolSweep);

void BM_TerpolFullSearch(benchmark::State& state) {
    const Table& t = table();
    const float probes[2] = {0.25f * t.x.back(), 0.75f * t.x.back()};
    int k = 0;
    for (auto _ : state) {
        // Alternating far apart: the remembered interval never holds the point.
        benchmark::DoNotOptimize(TERPOL(t.x.data(), t.y.data(), kNodes, probes[k]));
        k ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerpolFullSearch);

}  // namespace
