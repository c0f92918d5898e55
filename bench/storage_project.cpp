// Saving and loading a project of 200 shots by 200 geophones with a layered
// model, composite section, results and labels: the project file's write and
// read paths.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "storage/project_file.h"
#include "tests/storage/project_builders.h"

namespace {

constexpr int kShots = 200;
constexpr int kGeophones = 200;

std::string bench_path() { return "/tmp/tarnoval-bench-" + std::to_string(::getpid()) + ".TVL"; }

const tv::MessageBoxes kQuiet{};

tv::test::OwnedProject& project() {
    static tv::test::OwnedProject p = tv::test::full_project(kShots, kGeophones);
    return p;
}

void BM_SaveProject(benchmark::State& state) {
    const std::string path = bench_path();
    tv::test::OwnedProject& p = project();
    for (auto _ : state) {
        if (tv::write_project(path, p.records(), kQuiet) != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
    const std::string path = bench_path();
    if (tv::write_project(path, project().records(), kQuiet) != 0) {
        state.SkipWithError("save failed");
        return;
    }
    // Loading over a project of the same size, as opening one project after
    // another does.
    tv::test::OwnedProject into = tv::test::full_project(kShots, kGeophones);
    for (auto _ : state) {
        if (tv::read_project(path, into.records(), kQuiet) != 0) state.SkipWithError("load failed");
    }
    if (into.pf.NSHOTS != kShots || into.pf.SHOTS.back().NGEO < 1)
        state.SkipWithError("the load did not give the spread back");
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

}  // namespace
