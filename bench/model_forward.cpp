// The forward calculation's core on a spread of 100 shots by 100 geophones
// over a five-layer dipping model (four bodies, 101 boundary nodes, uneven
// ground): the first arrival of every arrival, and the ray tracing along the
// refractor of every arrival as the ray drawing and the reciprocal-time
// estimation run it.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/travel_times.h"
#include "tests/model/model_builders.h"

namespace {

constexpr int kShots = 100;
constexpr int kGeophones = 100;
constexpr float kLength = 500.0f;

struct Spread {
    LAYERMODEL model;
    std::vector<float> shot_x;
    std::vector<float> geo_x;
    std::vector<int> layer;  // the first-arrival layer of every arrival, shot by shot
    Spread() {
        std::mt19937 rng(5);
        model = tv::test::random_dipping_model(rng, 4, 101, kLength);
        for (int s = 0; s < kShots; ++s) shot_x.push_back(kLength * s / (kShots - 1));
        for (int g = 0; g < kGeophones; ++g) geo_x.push_back(kLength * (g + 0.5f) / kGeophones);
        tv::FirstArrivals arrivals(model);
        for (float xs : shot_x) {
            arrivals.set_shot(xs, 0.5f);
            for (float xg : geo_x) layer.push_back(arrivals.at(xg).layer);
        }
    }
};

const Spread& spread() {
    static const Spread s;
    return s;
}

void BM_FirstArrivalsOfSpread(benchmark::State& state) {
    const Spread& s = spread();
    for (auto _ : state) {
        tv::FirstArrivals arrivals(s.model);
        float sum = 0.0f;
        for (float xs : s.shot_x) {
            arrivals.set_shot(xs, 0.5f);
            for (float xg : s.geo_x) sum += arrivals.at(xg).t;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kGeophones);
}
BENCHMARK(BM_FirstArrivalsOfSpread)->Unit(benchmark::kMillisecond);

void BM_TracelayerOfSpread(benchmark::State& state) {
    const Spread& s = spread();
    for (auto _ : state) {
        float sum = 0.0f;
        std::size_t k = 0;
        for (float xs : s.shot_x) {
            for (float xg : s.geo_x) {
                const int l = s.layer[k++];
                if (l >= 1) sum += TRACELAYER(s.model, xs, xg, 0.5f, l);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kGeophones);
}
BENCHMARK(BM_TracelayerOfSpread)->Unit(benchmark::kMillisecond);

}  // namespace
