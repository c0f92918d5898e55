// Reading a trace file through the kit's byte-level file access: the access
// pattern of the trace readers (small header words, 240-byte trace headers,
// one block of samples per trace), and whole-file reads. Also the Fortran
// formatter writing one line of a text file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "kit/kit.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 4000;
constexpr int kTraceBytes = 240 + 4 * kSamples;

const std::string& trace_file() {
    static const tv::bench::ScratchFile file("traces.sgy");
    static const bool written = [] {
        std::ofstream out(file.path(), std::ios::binary);
        std::vector<char> trace(kTraceBytes, 'x');
        out.write(std::string(3600, ' ').data(), 3600);
        for (int t = 0; t < kTraces; ++t) out.write(trace.data(), kTraceBytes);
        return true;
    }();
    (void)written;
    return file.path();
}

void TraceReaderPattern(benchmark::State& state) {
    const std::string& path = trace_file();
    std::vector<float> samples(kSamples);
    char header[240];
    for (auto _ : state) {
        int h = 0, count = 0;
        IFileOpen(path, h, FILE_READ);
        std::int64_t pos = 0;
        IFileSeek(h, 3200, SEEK_FROM_START, pos);
        for (int i = 0; i < 100; ++i) {  // binary header words
            short word;
            IFileRead(h, &word, 2, count);
        }
        IFileSeek(h, 3600, SEEK_FROM_START, pos);
        for (int t = 0; t < kTraces; ++t) {
            IFileRead(h, header, 240, count);
            IFileRead(h, samples.data(), 4 * kSamples, count);
        }
        IFileClose(h);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(state.iterations() * (3600LL + kTraces * kTraceBytes));
}
BENCHMARK(TraceReaderPattern);

void FourByteWords(benchmark::State& state) {
    const std::string& path = trace_file();
    for (auto _ : state) {
        int h = 0, count = 0;
        IFileOpen(path, h, FILE_READ);
        int word = 0;
        for (int i = 0; i < 100000; ++i) IFileRead(h, &word, 4, count);
        IFileClose(h);
        benchmark::DoNotOptimize(word);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FourByteWords);

void FormatTextLine(benchmark::State& state) {
    FortranFormat f;
    IFmtParse("(I10,2F10.2,F10.3)", f);
    int i = 0;
    for (auto _ : state) {
        ++i;
        std::string line = IFmtWrite(f, {i, 1234.5f + i, -0.25f * i, 12.125f});
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatTextLine);

void ReadTextLine(benchmark::State& state) {
    FortranFormat f;
    IFmtParse("(I10,2F10.2,F10.3)", f);
    const std::string line = "        12   1246.50     -3.00    12.125";
    int i = 0;
    float a = 0, b = 0, c = 0;
    for (auto _ : state) {
        IFmtRead(f, line, {&i, &a, &b, &c});
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadTextLine);

}  // namespace
