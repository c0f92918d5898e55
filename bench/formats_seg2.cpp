// Reading a real 24-trace, 16000-sample SEG-2 shot record into a shot record,
// beside a plain read of the same file's bytes into memory (the floor the
// reader cannot beat). The files are the shared test data; without them the
// benchmarks report an error and skip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"

namespace {

namespace fs = std::filesystem;

// One of the field survey's shot files, or "" when the test data are absent.
std::string shot_file(int shot) {
    fs::path dir;
    if (const char* env = std::getenv("TARNOVAL_TESTDATA"); env && *env) {
        dir = env;
    } else {
        dir = fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "testdata";
    }
    const fs::path p = dir / "field_example_01" / "data" / ("200" + std::to_string(shot) + ".dat");
    return fs::exists(p) ? p.string() : std::string();
}

void PlainRead(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    const int size = static_cast<int>(IOsFileSize(path));
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        const int h = IOPNRLY(path);
        benchmark::DoNotOptimize(IREDFIL(h, bytes.data(), size));
        ICLSFIL(h);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void Seg2Reader(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    for (auto _ : state) {
        SHOTREC sr;
        if (SEG2IN(sr, path) != 0) {
            state.SkipWithError("the file did not read");
            break;
        }
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}

BENCHMARK(PlainRead)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(Seg2Reader)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
