// Reading a real 24-trace, 16000-sample SEG-2 shot record into a shot record,
// beside a plain read of the same file's bytes into memory (the floor the
// reader cannot beat). The files are the shared test data; without them the
// benchmarks report an error and skip. Argument 0 stands for a file of 96
// traces of 64000 32-bit floats written by our writer (24 MiB). A read fills
// a fresh record, so Seg2Reader/0 is to be set beside PlainReadFresh/0, the
// plain read into memory obtained for it: the reader obtains its samples
// without zeros and writes each once, and what remains between the two is
// the decoding and the range of each trace.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "bench/seg2_scratch.h"
#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"

namespace {

namespace fs = std::filesystem;

// The large file of our writer.
const std::string& large_file() {
    static const tv::bench::ScratchFile file("large.sg2");
    static const bool written = [] {
        tv::bench::write_seg2_scratch(file.path(), 96, 64000, 2.0f, 2.0f);
        return true;
    }();
    (void)written;
    return file.path();
}

// One of the field survey's shot files (shot 0: the large file of our
// writer), or "" when the test data are absent.
std::string shot_file(int shot) {
    if (shot == 0) return large_file();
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

// The same into memory obtained and cleared for each read, the previous
// buffer released after it: what filling a fresh record costs in memory alone.
void PlainReadFresh(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    const int size = static_cast<int>(IOsFileSize(path));
    std::vector<char> previous;
    for (auto _ : state) {
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const int h = IOPNRLY(path);
        benchmark::DoNotOptimize(IREDFIL(h, bytes.data(), size));
        ICLSFIL(h);
        benchmark::ClobberMemory();
        previous.swap(bytes);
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

BENCHMARK(PlainRead)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadFresh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(Seg2Reader)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
