// The topography import of a flat file of distinct points 0.01 m apart,
// from 125,000 to 1,000,000 points (written here): each point was once
// placed by a linear search and a shift of the points after it, so that a
// million points took about 50 s; sorted once, the cost grows as n log n.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/scratch_file.h"
#include "formats/topography_import.h"

namespace {

// The file of n points, made once for each n: positions 0.01 m apart in
// an order that is not sorted (blocks of 1000 from the far end back), the
// elevation a slow wave.
const std::string& surface_file(int n) {
    static std::map<int, std::unique_ptr<tv::bench::ScratchFile>> files;
    auto& f = files[n];
    if (!f) {
        f = std::make_unique<tv::bench::ScratchFile>("topography-" + std::to_string(n) + ".txt");
        std::ofstream out(f->path(), std::ios::binary);
        char row[64];
        const int blocks = (n + 999) / 1000;
        for (int b = blocks - 1; b >= 0; --b)
            for (int i = b * 1000; i < std::min(n, (b + 1) * 1000); ++i) {
                std::snprintf(row, sizeof row, "%.2f %.3f\r\n", 0.01 * i, 100.0 + 0.001 * (i % 5000));
                out << row;
            }
        if (!out) std::abort();
    }
    return f->path();
}

void BM_ImportTopography(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = surface_file(n);
    const tv::TopographyChoice columns{1, 0, 0, 2, 0, 0};
    for (auto _ : state) {
        LAYERMODEL model;
        if (tv::read_topography(file, columns, true, model) != 0 || model.NTOPO != n) {
            state.SkipWithError("the import did not take every point");
            return;
        }
        benchmark::DoNotOptimize(model.XTOPO.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportTopography)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
