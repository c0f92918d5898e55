// The forward calculation of a spread of 100 shots by 100 geophones over a
// five-layer dipping model (four bodies, 101 boundary nodes, uneven ground):
// CALCMRG as the inversion and the redraws run it, the same with its
// progress dialog as Estimate Layer Assignments runs it, and the calculation
// alone; then the calculation alone over random models of 101 to 1601
// boundary nodes on the same spread, whose cost should grow no faster than
// the node count.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "kit/kit.h"
#include "library/axis.h"
#include "model/forward.h"
#include "tests/model/model_builders.h"
#include "tests/model/spread_builders.h"

namespace {

constexpr int kShots = 100;
constexpr int kGeophones = 100;
constexpr float kLength = 500.0f;

struct Scene {
    LAYERMODEL model;
    PICKFILE pf;
    AXISREC axes;
    Scene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 800, 0, "Model");
        const int parts[5] = {20, 20, 20, 20, 20};
        WindowStatusBarParts(5, parts);
        std::mt19937 rng(5);
        model = tv::test::random_dipping_model(rng, 4, 101, kLength);
        pf = tv::test::spread(tv::test::positions(kShots, 0.0f, kLength / (kShots - 1)),
                              tv::test::positions(kGeophones, kLength / (2 * kGeophones),
                                                  kLength / kGeophones),
                              0.5f);
        // Observed times: the model's own with a little scatter.
        tv::run_forward(pf, model, true, nullptr, nullptr);
        std::normal_distribution<float> scatter(0.0f, 1.0f);
        for (SHOTTIMES& shot : pf.SHOTS) {
            for (int g = 0; g < shot.NGEO; ++g) shot.TRTIMES[g] = shot.SYNTIMES[g] + scatter(rng);
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Argument 0: as the inversion and the redraws run it; 1: with the progress
// dialog and the assignments, as Estimate Layer Assignments runs it.
void BM_CalcMrgOfSpread(benchmark::State& state) {
    Scene& s = scene();
    const bool progress = state.range(0) != 0;
    int status = 0;
    for (auto _ : state) {
        CALCMRG(s.pf, s.model, s.axes, progress, progress, status);
        benchmark::DoNotOptimize(s.pf.RMSERR);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kGeophones);
}
BENCHMARK(BM_CalcMrgOfSpread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ForwardRunOfSpread(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        const tv::ForwardSummary r = tv::run_forward(s.pf, s.model, false, nullptr, nullptr);
        benchmark::DoNotOptimize(r.residuals);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kGeophones);
}
BENCHMARK(BM_ForwardRunOfSpread)->Unit(benchmark::kMillisecond);

// Argument: the model's nodes per boundary.
void BM_ForwardRunByNodes(benchmark::State& state) {
    Scene& s = scene();
    std::mt19937 rng(7);
    const LAYERMODEL model =
        tv::test::random_dipping_model(rng, 4, static_cast<int>(state.range(0)), kLength);
    for (auto _ : state) {
        const tv::ForwardSummary r = tv::run_forward(s.pf, model, false, nullptr, nullptr);
        benchmark::DoNotOptimize(r.residuals);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kGeophones);
    state.counters["nodes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ForwardRunByNodes)->Arg(101)->Arg(201)->Arg(401)->Arg(801)->Arg(1601)
    ->Unit(benchmark::kMillisecond);

}  // namespace
