// Estimate Reciprocal Times on a spread of 100 shots by 100 geophones over a
// five-layer dipping model, the layers assigned by the forward calculation:
// the position tables (SORTSHOTS) and the reciprocal times of every pair of
// positions (ESTIMATERECIP), together as the command runs them and each
// alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "kit/kit.h"
#include "model/forward.h"
#include "model/grm_parms.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "tests/model/model_builders.h"
#include "tests/model/spread_builders.h"

namespace {

constexpr int kShots = 100;
constexpr int kGeophones = 100;
constexpr float kLength = 500.0f;

struct Scene {
    LAYERMODEL model;
    PICKFILE pf;
    Scene() {
        // Set before WInitialise, and only when the environment names no platform, so a caller's
        // choice stands.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        std::mt19937 rng(5);
        model = tv::test::random_dipping_model(rng, 4, 101, kLength);
        // Shots stand 500 / 99, about 5.05, apart from 0 to 500; geophones stand 5 apart from 2.5
        // to 497.5, half a spacing in from each end.
        pf = tv::test::spread(tv::test::positions(kShots, 0.0f, kLength / (kShots - 1)),
                              tv::test::positions(kGeophones, kLength / (2 * kGeophones),
                                                  kLength / kGeophones),
                              0.5f);
        // Fills SYNTIMES, from which the loop below makes the observed times; it has to come
        // first.
        tv::run_forward(pf, model, true, nullptr, nullptr);
        std::normal_distribution<float> scatter(0.0f, 1.0f);
        for (SHOTTIMES& shot : pf.SHOTS)
            for (int g = 0; g < shot.NGEO; ++g) shot.TRTIMES[g] = shot.SYNTIMES[g] + scatter(rng);
        // Run again once TRTIMES holds the scattered times, so the state the benchmarks start from
        // was calculated with them in place.
        tv::run_forward(pf, model, true, nullptr, nullptr);
        // First above last is an empty range: any real position lies below the one and above the
        // other.
        pf.XFIRST = 1.0e30f;
        pf.XLAST = -1.0e30f;
    }
};

// Built on first use and shared by the three benchmarks, so each starts from the pf the one before
// it left.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_EstimateReciprocalTimes(benchmark::State& state) {
    Scene& s = scene();
    GRMPARMS g;
    for (auto _ : state) {
        bool error = false;
        SORTSHOTS(s.pf, error);
        benchmark::DoNotOptimize(ESTIMATERECIP(s.pf, s.model, g));
    }
    state.counters["positions"] = s.pf.NSHOTPOS;
}
BENCHMARK(BM_EstimateReciprocalTimes)->Unit(benchmark::kMillisecond);

void BM_SortShots(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        bool error = false;
        SORTSHOTS(s.pf, error);
        benchmark::DoNotOptimize(s.pf.NSHOTPOS);
    }
}
BENCHMARK(BM_SortShots)->Unit(benchmark::kMillisecond);

void BM_EstimateRecipAlone(benchmark::State& state) {
    Scene& s = scene();
    bool error = false;
    // Sorted once outside the timing, so the position tables exist even when this benchmark is run
    // without the others.
    SORTSHOTS(s.pf, error);
    GRMPARMS g;
    for (auto _ : state) benchmark::DoNotOptimize(ESTIMATERECIP(s.pf, s.model, g));
}
BENCHMARK(BM_EstimateRecipAlone)->Unit(benchmark::kMillisecond);

}  // namespace
