// Reading and writing a tagged-record container shaped like a binary trace
// file: a header record, per-trace arrays and one record of samples per trace.
// Also the byte-order swap of a trace's samples, as the big-endian trace
// readers do it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "library/binary_file.h"
#include "library/record_header.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 4000;

void write_file(const std::string& path) {
    std::vector<float> samples(kSamples, 1.5f);
    std::vector<float> positions(kTraces, 2.0f);
    std::vector<char> head(136, 0);
    tv::ContainerWriter w(path, "SONDRAVL");
    w.record("MAINHEAD", 1, 0, head.data(), 136);
    for (const char* key : {"GEOLOC  ", "GEOLOCY ", "SHOTLOCX", "SHOTLOCY", "GEOELE  ", "GOFF    "})
        w.record(key, 1, 0, positions.data(), kTraces);
    for (int t = 1; t <= kTraces; ++t) w.record("TRACES  ", 1, t, samples.data(), kSamples);
    w.finish();
}

const std::string& container_file() {
    static const tv::bench::ScratchFile file("read.sdv");
    static const bool written = (write_file(file.path()), true);
    (void)written;
    return file.path();
}

void ReadContainer(benchmark::State& state) {
    const std::string& path = container_file();
    std::vector<float> samples(static_cast<std::size_t>(kSamples) * kTraces);
    std::vector<float> positions(kTraces);
    std::vector<char> head(136);
    auto array = [&](tv::RecordReader& r) { return r.data(positions.data(), kTraces); };
    const tv::RecordKind kinds[] = {
        {"MAINHEAD", 1, [&](tv::RecordReader& r) { return r.data(head.data(), 136); }},
        {"GEOLOC  ", 1, array},
        {"GEOLOCY ", 1, array},
        {"SHOTLOCX", 1, array},
        {"SHOTLOCY", 1, array},
        {"GEOELE  ", 1, array},
        {"GOFF    ", 1, array},
        {"TRACES  ", 1,
         [&](tv::RecordReader& r) {
             int t = r.header().ITEM;
             if (t < 1 || t > kTraces) return true;
             return r.data(&samples[static_cast<std::size_t>(t - 1) * kSamples], kSamples);
         }},
    };
    tv::ContainerMessages texts;
    for (auto _ : state) {
        tv::RecordReader reader;
        reader.open(path, "SONDRAVL");
        tv::read_records(reader, kinds, texts);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(state.iterations() * kTraces * (kSamples + 6) * 4);
}
BENCHMARK(ReadContainer);

void WriteContainer(benchmark::State& state) {
    const tv::bench::ScratchFile out("write.sdv");
    for (auto _ : state) write_file(out.path());
    state.SetBytesProcessed(state.iterations() * kTraces * (kSamples + 6) * 4);
}
BENCHMARK(WriteContainer);

void SwapSamples(benchmark::State& state) {
    std::vector<float> samples(kSamples, 1.0f);
    for (auto _ : state) {
        F4SWAP(samples.data(), kSamples);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(state.iterations() * kSamples * 4);
}
BENCHMARK(SwapSamples);

}  // namespace
