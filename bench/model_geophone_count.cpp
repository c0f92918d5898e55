// The count of a spread's distinct geophone positions (NGEOPOS and GEOPOS),
// which every main-window redraw makes again: 200 shots of 96 geophones on
// one line, and 9 shots of 300,000 geophones each at positions of their own,
// laid out ascending or, as a flipped shot has them, descending.

#include <benchmark/benchmark.h>

#include "model/shot_positions.h"
#include "storage/pick_file.h"

namespace {

PICKFILE spread(int shots, int geophones, bool shared, bool descending) {
    PICKFILE pf;
    pf.NSHOTS = shots;
    pf.GEOSPACE = 1.0f;
    pf.SHOTS.resize(static_cast<std::size_t>(shots));
    for (int s = 0; s < shots; ++s) {
        SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s)];
        shot.NGEO = geophones;
        shot.OFFSETS.resize(static_cast<std::size_t>(geophones));
        for (int g = 0; g < geophones; ++g) {
            const int k = descending ? geophones - 1 - g : g;
            const float base = shared ? 0.0f : static_cast<float>(s) * 0.25f;
            shot.OFFSETS[static_cast<std::size_t>(g)] = base + static_cast<float>(k);
        }
    }
    return pf;
}

void run(benchmark::State& state, int shots, int geophones, bool shared, bool descending) {
    PICKFILE pf = spread(shots, geophones, shared, descending);
    for (auto _ : state) {
        tv::count_geophone_positions(pf);
        benchmark::DoNotOptimize(pf.NGEOPOS);
    }
}

void BM_CountLine200x96(benchmark::State& state) { run(state, 200, 96, true, false); }
void BM_CountLarge9x300kAscending(benchmark::State& state) { run(state, 9, 300000, false, false); }
void BM_CountLarge9x300kDescending(benchmark::State& state) { run(state, 9, 300000, false, true); }

}  // namespace

BENCHMARK(BM_CountLine200x96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLarge9x300kAscending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLarge9x300kDescending)->Unit(benchmark::kMillisecond);
