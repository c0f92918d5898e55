// The GRM pair arithmetic on a spread of 48 shots every 10 m, each recording
// 96 geophones 5 m apart over a flat refractor: the pairs of neighbouring
// shot positions that the reciprocal-time estimation builds, and the velocity
// analysis of a long pair.

#include <benchmark/benchmark.h>

#include <vector>

#include "grm/pairs.h"
#include "grm/velocity_analysis.h"
#include "tests/grm/grm_spreads.h"

namespace {

const PICKFILE& spread() {
    static const PICKFILE pf = [] {
        std::vector<float> shots;
        for (int s = 0; s < 48; ++s) shots.push_back(10.0f * s);
        return tv::test::synthetic_spread(tv::test::flat_two_layer(), shots, 0.0f, 475.0f, 5.0f);
    }();
    return pf;
}

void NeighbouringPairs(benchmark::State& state) {
    const PICKFILE& pf = spread();
    PICKFILE pair;
    tv::make_pair_file(pf, pair);
    AXISREC axes;
    for (auto _ : state) {
        for (int s = 0; s + 1 < 48; ++s) {
            int highest = 0;
            BUILDPAIR(pf, pair, 10.0f * s, 10.0f * (s + 1), 0, 0, 0, 0, highest, axes, true);
        }
        benchmark::DoNotOptimize(pair.SHOTS[1].NGEO);
    }
}
BENCHMARK(NeighbouringPairs)->Unit(benchmark::kMillisecond);

void PairAnalysis(benchmark::State& state) {
    const PICKFILE& pf = spread();
    PICKFILE pair;
    tv::make_pair_file(pf, pair);
    AXISREC axes;
    int highest = 0;
    BUILDPAIR(pf, pair, 0.0f, 470.0f, 0, 0, 0, 0, highest, axes, true);
    TDRESULTS r;
    r.SEGS.resize(1);
    r.SEGS[0].IREFR = 1;
    r.SEGS[0].RECIPT = 270.0f;
    r.SEGS[0].XYSEG = {5.164f};
    LAYERMODEL model;
    model.FAULTPOS = {100.0f, 200.0f, 300.0f};
    model.NFAULTS = 3;
    PICKFILE anal;
    tv::make_pair_file(pf, anal);
    tv::FitTable fits;
    tv::FitLines lines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BUILDANAL(pair, model, anal, r, 1, fits, lines));
    }
}
BENCHMARK(PairAnalysis)->Unit(benchmark::kMicrosecond);

}  // namespace
