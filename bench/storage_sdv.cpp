// Writing and reading a binary trace file of 48 traces of 16000 samples (a
// little over 3 MB), beside a plain read of the same file's bytes for
// comparison: the read should run near that speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "kit/kit.h"
#include "storage/trace_file.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

const std::string& sdv_path() {
    static const tv::bench::ScratchFile file("record.SDV");
    return file.path();
}

// Reads or writes with failures shown on the error stream.
int run(SHOTREC& sr, std::string_view mode) {
    AXISREC axes;
    TRPARMS tp;
    std::string name = sdv_path();
    const tv::MessageBoxes boxes{
        [](std::string_view t) { std::fprintf(stderr, "%.*s\n", int(t.size()), t.data()); },
        [](std::string_view t) { std::fprintf(stderr, "%.*s\n", int(t.size()), t.data()); }};
    return tv::run_trace_file(sr, axes, tp, mode, name, boxes, {});
}

SHOTREC make_record() {
    SHOTREC sr;
    sr.NSAMP = kSamples;
    sr.NTRACE = kTraces;
    int status = 0;
    ALLOCSR(sr, status);
    sr.SRNAME = "BENCH";
    for (int j = 1; j <= kTraces; ++j)
        for (int i = 1; i <= kSamples; ++i) sr.TRACES(i, j) = static_cast<float>(i % 97 - j);
    return sr;
}

void WriteSdv(benchmark::State& state) {
    SHOTREC sr = make_record();
    for (auto _ : state)
        if (run(sr, "SAVE") != 0) state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * IOsFileSize(sdv_path()));
}
BENCHMARK(WriteSdv)->Unit(benchmark::kMillisecond);

void ReadSdv(benchmark::State& state) {
    SHOTREC saved = make_record();
    if (run(saved, "SAVE") != 0) state.SkipWithError("write failed");
    SHOTREC sr;
    for (auto _ : state) {
        if (run(sr, "RELOAD") != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(sdv_path()));
}
BENCHMARK(ReadSdv)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes into one buffer through the kit.
void ReadBytes(benchmark::State& state) {
    SHOTREC saved = make_record();
    if (run(saved, "SAVE") != 0) state.SkipWithError("write failed");
    const std::int64_t size = IOsFileSize(sdv_path());
    std::vector<char> buffer(static_cast<std::size_t>(size));
    for (auto _ : state) {
        int h = 0, count = 0;
        IFileOpen(sdv_path(), h, FILE_READ);
        IFileRead(h, buffer.data(), static_cast<int>(size), count);
        IFileClose(h);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);

}  // namespace
