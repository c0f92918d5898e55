// Reading seismograph files of the makers' formats into a shot record: an
// OYO binary record (one block read a trace), Bison-2 records of 16-bit and
// packed samples (read in chunks of 200 bytes), beside a plain read of the
// same bytes through the kit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/bison.h"
#include "formats/oyo.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"

namespace {

// These counts must agree with the text oyo_file writes into its header, "24" and "8192", since
// the header and the data size are set separately.
constexpr int kOyoTraces = 24, kOyoSamples = 8192;
constexpr int kBisonTraces = 96, kBisonSamples = 16000;

// The process id keeps two runs at the same time from sharing files. Equal tags give equal paths
// within one process, which Cleanup relies on.
std::string scratch(const std::string& tag) {
    return "/tmp/tarnoval-bench-" + std::to_string(::getpid()) + "-" + tag;
}

// Positions count from 1: at 95, "OYO6" fills h[94] to h[97]. The text overwrites as many
// characters as it has, so the header keeps its length as long as the text ends inside it; at must
// be 1 or more.
void put(std::string& b, std::size_t at, const std::string& text) { b.replace(at - 1, text.size(), text); }

void write(const std::string& path, const std::string& header, std::size_t data_bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::string data(data_bytes, '\0');
    // A repeating pattern of 251 byte values, the same on every run: k = 35 gives 245, k = 36
    // gives 252 % 251 = 1.
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<char>(k * 7 % 251);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

const std::string& oyo_file() {
    // The static's initialiser writes the file on the first call; later calls only return the
    // path.
    static const std::string path = [] {
        std::string h(1024, ' ');
        put(h, 95, "OYO6");
        put(h, 100, "24");
        put(h, 103, "8192");
        put(h, 108, "  0.25");
        const std::string p = scratch("oyo.dat");
        // Two bytes a sample: 2 * 24 * 8192 = 393216 data bytes behind the 1024 of the header.
        write(p, h, 2ull * kOyoTraces * kOyoSamples);
        return p;
    }();
    return path;
}

const std::string& bison2_file(char letter) {
    static std::string paths[2];
    // One slot for 'W' and one for any other letter, so a third letter would be handed the file of
    // the second.
    std::string& path = paths[letter == 'W' ? 0 : 1];
    if (path.empty()) {
        // 540 bytes and 42 more for each trace: 540 + 96 * 42 = 4572.
        std::string h(540 + kBisonTraces * 42, ' ');
        put(h, 118, "BISON-2");
        // Indexed directly, so counted from 0: this is position 146 in the counting of put.
        h[145] = letter;
        h[148] = '7';
        put(h, 219, "  96");
        put(h, 239, " 16000");
        put(h, 247, "0.25");
        path = scratch(std::string("bison2-") + letter + ".dat");
        write(path, h, static_cast<std::size_t>(kBisonTraces * tv::bison2_trace_bytes(letter, kBisonSamples)));
    }
    return path;
}

void quiet() { tv::set_trace_file_ui(tv::silent_trace_file_ui()); }

void OyoBinary16(benchmark::State& state) {
    quiet();
    SHOTREC sr;
    for (auto _ : state) {
        if (OYOIN(sr, oyo_file(), false) != 0) state.SkipWithError("not read");
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * (1024LL + 2LL * kOyoTraces * kOyoSamples));
}
BENCHMARK(OyoBinary16)->Unit(benchmark::kMillisecond);

void Bison2(benchmark::State& state, char letter) {
    quiet();
    SHOTREC sr;
    // Fetched before the loop, which keeps the writing of the file out of the timing.
    const std::string& path = bison2_file(letter);
    for (auto _ : state) {
        if (BISON2(sr, path, false) != 0) state.SkipWithError("not read");
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}
BENCHMARK_CAPTURE(Bison2, Words, 'W')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bison2, Packed, 'P')->Unit(benchmark::kMillisecond);

void PlainReadOfTheBison2WordFile(benchmark::State& state) {
    const std::string& path = bison2_file('W');
    const std::int64_t size = IOsFileSize(path);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        int h = 0, count = 0;
        IFileOpen(path, h, FILE_READ);
        IFileRead(h, bytes.data(), static_cast<int>(size), count);
        IFileClose(h);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(PlainReadOfTheBison2WordFile)->Unit(benchmark::kMillisecond);

// The destructor of the static object below runs at normal program exit. It rebuilds the names by
// hand, so a new tag or letter needs its own line here; removing a file that was never written
// merely fails.
struct Cleanup {
    ~Cleanup() {
        std::remove(scratch("oyo.dat").c_str());
        std::remove(scratch("bison2-W.dat").c_str());
        std::remove(scratch("bison2-P.dat").c_str());
    }
} cleanup;

}  // namespace
