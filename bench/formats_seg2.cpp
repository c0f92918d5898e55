// Reading a real 24-trace, 16000-sample SEG-2 shot record into a shot record,
// beside a plain read of the same file's bytes into memory (the floor the
// reader cannot beat). The files are the shared test data; without them the
// benchmarks report an error and skip. Argument 0 stands for a file of 96
// traces of 64000 32-bit floats written by our writer (24 MiB). A read fills
// a fresh record, so Seg2Reader/N is to be set beside PlainReadFresh/N, the
// plain read into memory obtained for each read and not written before it:
// what remains between the two is the decoding, the strings and the range
// of each trace. SmallFileRead reads a record of 24 traces of 16 samples
// from a SEG-2 file (0) and from a SEG-Y file (1) of our writers, beside
// SmallFilePlainRead of the same files: the fixed cost of a file in each
// reader. The machine is shared: compare the figures of one run, with
// --benchmark_repetitions and --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "bench/seg2_scratch.h"
#include "formats/seg2.h"
#include "formats/segy.h"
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

// Reads of the file into memory obtained for each read and not written
// before it, released after the read: what the reader's fresh record is
// (Seg2Reader obtains it for each read, and it goes after the read).
void plain_reads_into_fresh_memory(benchmark::State& state, const std::string& path) {
    const int size = static_cast<int>(IOsFileSize(path));
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
        const int h = IOPNRLY(path);
        benchmark::DoNotOptimize(IREDFIL(h, bytes.get(), size));
        ICLSFIL(h);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void PlainReadFresh(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    plain_reads_into_fresh_memory(state, path);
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

// The fixed cost of a file: the record of 24 traces of 16 samples in a
// SEG-2 file and in a SEG-Y file (IEEE floats) of our writers, each read
// beside a plain read of its bytes into fresh memory. Argument 0: SEG-2,
// 1: SEG-Y.
const std::string& small_file(int kind) {
    static const tv::bench::ScratchFile seg2("small.sg2"), segy("small.sgy");
    static const bool written = [] {
        tv::bench::write_seg2_scratch(seg2.path(), 24, 16, 2.0f, 2.0f);
        SHOTREC sr;
        int status = SEG2IN(sr, seg2.path());
        if (status != 0) std::abort();
        SEGYOUT(sr, segy.path(), status, {.format = 5, .progress_by_caller = true});
        if (status != 0) std::abort();
        return true;
    }();
    (void)written;
    return kind == 0 ? seg2.path() : segy.path();
}

void SmallFileRead(benchmark::State& state) {
    const std::string& path = small_file(static_cast<int>(state.range(0)));
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    for (auto _ : state) {
        SHOTREC sr;
        int record = 1, status = 0;
        if (state.range(0) == 0) {
            status = SEG2IN(sr, path);
        } else {
            SEGYIN(sr, path, record, status, {.given_record = true});
        }
        if (status != 0 || sr.NTRACE != 24) {
            state.SkipWithError("the file did not read");
            break;
        }
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
}

void SmallFilePlainRead(benchmark::State& state) {
    plain_reads_into_fresh_memory(state, small_file(static_cast<int>(state.range(0))));
}

BENCHMARK(PlainRead)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadFresh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(Seg2Reader)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFilePlainRead)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallFileRead)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
