// Reading a SEG-Y file of 2000 traces of 4000 samples (written by our
// writer: IBM floats and IEEE floats most significant byte first, IEEE
// floats least significant byte first) beside its floor, a plain read of the
// same bytes into fresh memory and every sample word into its column, and,
// when Debian's libsegyio-dev is installed (the build then defines
// TARNOVAL_BENCH_SEGYIO), beside the same read through that general SEG-Y
// library as a yardstick: the text and binary headers, then per trace its
// header and its samples converted to floats. Without the library those
// benchmarks report an error and skip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "formats/segy.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"

#ifdef TARNOVAL_BENCH_SEGYIO
#include <segyio/segy.h>
#endif

namespace {

constexpr int kTraces = 2000;
constexpr int kSamples = 4000;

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

// The file of the sample format (1 or 5) in the byte order (most
// significant byte first when big), written at its first use.
const std::string& bench_file(int format, bool big = true) {
    static const tv::bench::ScratchFile ibm("read-ibm.sgy"), ieee("read-ieee.sgy"), ieee_little("read-ieee-le.sgy");
    const int k = format == 1 ? 0 : big ? 1 : 2;
    const tv::bench::ScratchFile* files[] = {&ibm, &ieee, &ieee_little};
    static bool written[3] = {false, false, false};
    if (!written[k]) {
        SHOTREC sr = make_record();
        int status = 0;
        SEGYOUT(sr, files[k]->path(), status,
                {.format = format, .big_endian = big, .progress_by_caller = true});
        if (status != 0) std::abort();
        written[k] = true;
    }
    return files[k]->path();
}

template <typename F>
double seconds_of(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The floor of a read: the file's bytes read into memory obtained for the
// read, then every sample word into its column of a record's memory
// obtained likewise, its bytes reversed for a big-endian file (as they are
// for a little-endian one); the previous read's memory released after.
struct ReadFloor {
    std::vector<char> previous;
    std::unique_ptr<std::uint32_t[]> previous_columns;
    void run(const std::string& path, bool big) {
        const std::int64_t size = IOsFileSize(path);
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const int h = IOPNRLY(path);
        if (JREDFIL(h, bytes.data(), static_cast<int>(size)) != 0) std::abort();
        ICLSFIL(h);
        std::unique_ptr<std::uint32_t[]> columns(new std::uint32_t[static_cast<std::size_t>(kTraces) * kSamples]);
        for (int t = 0; t < kTraces; ++t) {
            const char* from = bytes.data() + 3600 + static_cast<std::size_t>(t) * (240 + 4 * kSamples) + 240;
            std::uint32_t* to = columns.get() + static_cast<std::size_t>(t) * kSamples;
            if (big) {
                for (int k = 0; k < kSamples; ++k) {
                    std::uint32_t w;
                    std::memcpy(&w, from + 4 * k, 4);
                    to[k] = __builtin_bswap32(w);
                }
            } else {
                std::memcpy(to, from, 4 * static_cast<std::size_t>(kSamples));
            }
        }
        benchmark::DoNotOptimize(columns.get());
        previous.swap(bytes);
        previous_columns.swap(columns);
    }
};

// One read through the general library, into memory obtained for the read
// when fresh (as our reader fills a fresh record), else into `kept`: the
// text and binary headers, then each trace header and trace, converted to
// native floats. False when the library is missing or the read failed.
bool segyio_read(const std::string& path, bool fresh, std::vector<char>& text, std::vector<char>& binary,
                 std::vector<char>& header, float* kept) {
#ifdef TARNOVAL_BENCH_SEGYIO
    segy_file* fp = segy_open(path.c_str(), "rb");
    if (!fp) return false;
    int traces = 0;
    bool ok = segy_read_textheader(fp, text.data()) == SEGY_OK && segy_binheader(fp, binary.data()) == SEGY_OK;
    const int ns = ok ? segy_samples(binary.data()) : 0;
    const int code = ok ? segy_format(binary.data()) : 0;
    const long trace0 = segy_trace0(binary.data());
    const int bsize = segy_trsize(code, ns);
    ok = ok && segy_set_format(fp, code) == SEGY_OK && segy_traces(fp, &traces, trace0, bsize) == SEGY_OK &&
         traces == kTraces && ns == kSamples;
    std::unique_ptr<float[]> own;
    float* all = kept;
    if (fresh) {
        own.reset(new float[static_cast<std::size_t>(kTraces) * kSamples]);
        all = own.get();
    }
    for (int t = 0; ok && t < traces; ++t) {
        float* trace = all + static_cast<std::size_t>(t) * kSamples;
        ok = segy_traceheader(fp, t, header.data(), trace0, bsize) == SEGY_OK &&
             segy_readtrace(fp, t, trace, trace0, bsize) == SEGY_OK && segy_to_native(code, ns, trace) == SEGY_OK;
    }
    segy_close(fp);
    benchmark::DoNotOptimize(all);
    benchmark::ClobberMemory();
    return ok;
#else
    (void)path, (void)fresh, (void)text, (void)binary, (void)header, (void)kept;
    return false;
#endif
}

// Arguments: the sample format (1 IBM, 5 IEEE) and the byte order (1
// big-endian, 0 little-endian). Each iteration also runs the floor
// (ReadFloor) and, for a big-endian file when the library is installed, the
// general library's read into fresh memory, outside the time measured: the
// counter x_floor is our read's time over the floor's in the same
// iterations, x_segyio over the library's.
void SegyRead(benchmark::State& state) {
    const bool big = state.range(1) != 0;
    const std::string& path = bench_file(static_cast<int>(state.range(0)), big);
    SHOTREC sr;
    ReadFloor floor;
    std::vector<char> text(3200), binary(400), header(240);
    double ours = 0.0, least = 0.0, peer = 0.0;
    bool peer_read = big;
    for (auto _ : state) {
        ours += seconds_of([&] {
            int record = 1;
            int status = 0;
            SEGYIN(sr, path, record, status, {.given_record = true});
            if (status != 0 || sr.NTRACE != kTraces) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(sr.TRACES.data());
        });
        state.PauseTiming();
        least += seconds_of([&] { floor.run(path, big); });
        if (peer_read) peer += seconds_of([&] { peer_read = segyio_read(path, true, text, binary, header, nullptr); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
    state.counters["x_floor"] = ours / least;
    if (peer_read) state.counters["x_segyio"] = ours / peer;
}
BENCHMARK(SegyRead)->Args({1, 1})->Args({5, 1})->Args({5, 0})->Unit(benchmark::kMillisecond);

void PlainRead(benchmark::State& state) {
    const std::string& path = bench_file(static_cast<int>(state.range(0)));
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
BENCHMARK(PlainRead)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The same into memory obtained and cleared for each read, the previous
// buffer released after it: what a reader that fills a new record and then
// replaces the old one costs in memory alone.
void PlainReadFresh(benchmark::State& state) {
    const std::string& path = bench_file(static_cast<int>(state.range(0)));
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
BENCHMARK(PlainReadFresh)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The floor alone. Arguments as SegyRead's.
void ReadFloorAlone(benchmark::State& state) {
    const bool big = state.range(1) != 0;
    const std::string& path = bench_file(static_cast<int>(state.range(0)), big);
    ReadFloor floor;
    for (auto _ : state) floor.run(path, big);
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}
BENCHMARK(ReadFloorAlone)->Args({1, 1})->Args({5, 1})->Args({5, 0})->Unit(benchmark::kMillisecond);

// The general library alone. Arguments: the sample format, and 0 when the
// buffer is kept between reads, 1 for a fresh buffer for each read.
void SegyioRead(benchmark::State& state) {
    const std::string& path = bench_file(static_cast<int>(state.range(0)));
    std::vector<char> text(3200), binary(400), header(240);
    std::unique_ptr<float[]> kept(new float[static_cast<std::size_t>(kTraces) * kSamples]);
    for (auto _ : state) {
        if (!segyio_read(path, state.range(1) != 0, text, binary, header, kept.get())) {
            state.SkipWithError("libsegyio-dev is not installed, or its read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}
BENCHMARK(SegyioRead)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);

void SegyWrite(benchmark::State& state) {
    SHOTREC sr = make_record();
    const tv::bench::ScratchFile out("write.sgy");
    for (auto _ : state) {
        int status = 0;
        SEGYOUT(sr, out.path(), status, {.format = 1, .progress_by_caller = true});
        if (status != 0) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * (3600 + static_cast<std::int64_t>(kTraces) * (240 + 4 * kSamples)));
}
BENCHMARK(SegyWrite)->Unit(benchmark::kMillisecond);

}  // namespace
