// Reading a SEG-Y file of 2000 traces of 4000 IBM-float samples (written by
// our writer) beside a plain read of the same bytes into memory; and writing
// it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/segy.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"

namespace {

constexpr int kTraces = 2000;
constexpr int kSamples = 4000;

std::string bench_path(const char* what) {
    return "/tmp/tarnoval-bench-segy-" + std::string(what) + std::to_string(::getpid()) + ".sgy";
}

SHOTREC make_record() {
    SHOTREC sr;
    sr.NSAMP = kSamples;
    sr.NTRACE = kTraces;
    int st = 0;
    ALLOCSR(sr, st);
    sr.DT = 0.25f;
    for (int j = 1; j <= kTraces; ++j) {
        float* t = sr.TRACES.column(j);
        for (int s = 0; s < kSamples; ++s) t[s] = static_cast<float>((s * 37 + j * 11) % 2001 - 1000) * 0.37f;
        sr.GEOLOC[static_cast<std::size_t>(j - 1)] = 2.0f * j;
        sr.IBPICK[static_cast<std::size_t>(j - 1)] = 100 + j % 50;
        sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = 370.0f;
    }
    return sr;
}

// No message box, cancel poll or pointer: the benchmark has no display.
[[maybe_unused]] const bool kSilent = [] {
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    return true;
}();

const std::string& segy_file() {
    static const std::string path = [] {
        std::string p = bench_path("read");
        SHOTREC sr = make_record();
        int status = 0;
        SEGYOUT(sr, p, 1, true, true, false, status, true, true, true, false, false);
        if (status != 0) std::abort();
        std::atexit([] { std::remove(segy_file().c_str()); });
        return p;
    }();
    return path;
}

void SegyRead(benchmark::State& state) {
    const std::string& path = segy_file();
    SHOTREC sr;
    for (auto _ : state) {
        int record = 1;
        int status = 0;
        SEGYIN(sr, path, record, status, false, true, true, true, true, false, false, false);
        if (status != 0 || sr.NTRACE != kTraces) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}
BENCHMARK(SegyRead)->Unit(benchmark::kMillisecond);

void PlainRead(benchmark::State& state) {
    const std::string& path = segy_file();
    const std::int64_t size = IOsFileSize(path);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        const int h = IOPNRLY(path);
        if (JREDFIL(h, bytes.data(), static_cast<int>(size)) != 0) state.SkipWithError("read failed");
        ICLSFIL(h);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

// The same into memory obtained and cleared for each read, the previous
// buffer released after it: what a reader that fills a new record and then
// replaces the old one costs in memory alone.
void PlainReadFresh(benchmark::State& state) {
    const std::string& path = segy_file();
    const std::int64_t size = IOsFileSize(path);
    std::vector<char> previous;
    for (auto _ : state) {
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const int h = IOPNRLY(path);
        if (JREDFIL(h, bytes.data(), static_cast<int>(size)) != 0) state.SkipWithError("read failed");
        ICLSFIL(h);
        benchmark::DoNotOptimize(bytes.data());
        previous.swap(bytes);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(PlainReadFresh)->Unit(benchmark::kMillisecond);

void SegyWrite(benchmark::State& state) {
    SHOTREC sr = make_record();
    const std::string path = bench_path("write");
    for (auto _ : state) {
        int status = 0;
        SEGYOUT(sr, path, 1, true, true, false, status, true, true, true, false, false);
        if (status != 0) state.SkipWithError("write failed");
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * (3600 + static_cast<std::int64_t>(kTraces) * (240 + 4 * kSamples)));
}
BENCHMARK(SegyWrite)->Unit(benchmark::kMillisecond);

}  // namespace
