// The refraction window refits at every pick: a four-layer FLATFIT in compute
// mode on one side of 96 and of 240 points (the O(n^3) search over break
// triples), and the Slope/Intercept Fits of 100 shots of 96 geophones with
// four layers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shotwindow/flat_fit.h"

namespace {

// First breaks over four flat layers with a little scatter, at distance x.
float four_layer_time(float x, int i) {
    const float t = std::min({x / 0.5f, 8.0f + x / 1.2f, 20.0f + x / 2.5f, 32.0f + x / 4.5f});
    return t + 0.05f * std::sin(1.7f * static_cast<float>(i));
}

SHOTTIMES side(int points, float shot) {
    SHOTTIMES s;
    int status = 0;
    ALLOCSH(s, points, status);
    s.NGEO = points;
    s.SHOTX = shot;
    for (int g = 0; g < points; ++g) {
        const float x = 2.0f * static_cast<float>(g + 1);
        s.OFFSETS[static_cast<std::size_t>(g)] = x;
        s.TRTIMES[static_cast<std::size_t>(g)] = four_layer_time(std::fabs(x - shot), g);
    }
    return s;
}

void BM_FlatFitFourLayers(benchmark::State& state) {
    SHOTTIMES s = side(static_cast<int>(state.range(0)), 0.0f);
    int refwin = 0;
    for (auto _ : state) {
        int layers = 4;
        FITGEOPHONE = 1;
        FLATFIT(s, FITGEOPHONE, FITBREAKS, refwin, 0, layers, 0);
        benchmark::DoNotOptimize(s.FWDVEL.data());
    }
}
BENCHMARK(BM_FlatFitFourLayers)->Arg(96)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_FitAllShotsFourLayers(benchmark::State& state) {
    PICKFILE pf;
    pf.NSHOTS = 100;
    pf.NLAYERS = 3;
    // Shots off both ends and inside the spread, every side with enough
    // points for four layers.
    for (int k = 0; k < pf.NSHOTS; ++k) {
        const float shot = k < 10 ? -10.0f : k >= 90 ? 202.0f : 12.0f + 2.0f * static_cast<float>(k - 10);
        pf.SHOTS.push_back(side(96, shot));
    }
    for (auto _ : state) {
        tv::fit_all_shots(pf, 4);
        benchmark::DoNotOptimize(pf.SHOTS.back().REVVEL.data());
    }
}
BENCHMARK(BM_FitAllShotsFourLayers)->Unit(benchmark::kMillisecond);

}  // namespace
