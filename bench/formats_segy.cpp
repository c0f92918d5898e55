// Reading a SEG-Y file of 2000 traces of 4000 samples (written by our
// writer, IBM floats and IEEE floats, most significant byte first) beside a
// plain read of the same bytes into memory and, when Debian's libsegyio-dev
// is installed (the build then defines TARNOVAL_BENCH_SEGYIO), beside the
// same read through that general SEG-Y library as a yardstick: the text and
// binary headers, then per trace its header and its samples converted to
// floats. Without the library those benchmarks report an error and skip.
// Argument 1: IBM floats (format 1), 5: IEEE floats (format 5).
#include <benchmark/benchmark.h>

#include <cstdio>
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

// The file of the sample format (1 or 5), written at its first use.
const std::string& bench_file(int format) {
    static const tv::bench::ScratchFile ibm("read-ibm.sgy"), ieee("read-ieee.sgy");
    const tv::bench::ScratchFile& file = format == 1 ? ibm : ieee;
    static bool written[2] = {false, false};
    bool& done = written[format == 1 ? 0 : 1];
    if (!done) {
        SHOTREC sr = make_record();
        int status = 0;
        SEGYOUT(sr, file.path(), format, true, true, false, status, true, true, true, false, false);
        if (status != 0) std::abort();
        done = true;
    }
    return file.path();
}

void SegyRead(benchmark::State& state) {
    const std::string& path = bench_file(static_cast<int>(state.range(0)));
    SHOTREC sr;
    for (auto _ : state) {
        int record = 1;
        int status = 0;
        SEGYIN(sr, path, record, status, {.given_record = true});
        if (status != 0 || sr.NTRACE != kTraces) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
}
BENCHMARK(SegyRead)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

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

// The general library: headers, then each trace header and trace, converted
// to native floats, into one buffer of all samples. Argument 2 (the second
// column of a name "/1/0") 0: the buffer is kept between reads; 1: a fresh
// buffer for each read, as our reader fills a fresh record.
void SegyioRead(benchmark::State& state) {
#ifdef TARNOVAL_BENCH_SEGYIO
    const int format = static_cast<int>(state.range(0));
    const bool fresh = state.range(1) != 0;
    const std::string& path = bench_file(format);
    std::vector<char> text(static_cast<std::size_t>(segy_textheader_size()));
    std::vector<char> binary(static_cast<std::size_t>(segy_binheader_size()));
    std::vector<char> header(SEGY_TRACE_HEADER_SIZE);
    std::unique_ptr<float[]> kept(new float[static_cast<std::size_t>(kTraces) * kSamples]);
    for (auto _ : state) {
        segy_file* fp = segy_open(path.c_str(), "rb");
        if (!fp) {
            state.SkipWithError("segyio cannot open the file");
            break;
        }
        int traces = 0;
        bool ok = segy_read_textheader(fp, text.data()) == SEGY_OK &&
                  segy_binheader(fp, binary.data()) == SEGY_OK;
        const int ns = ok ? segy_samples(binary.data()) : 0;
        const int code = ok ? segy_format(binary.data()) : 0;
        const long trace0 = segy_trace0(binary.data());
        const int bsize = segy_trsize(code, ns);
        ok = ok && segy_set_format(fp, code) == SEGY_OK &&
             segy_traces(fp, &traces, trace0, bsize) == SEGY_OK && traces == kTraces &&
             ns == kSamples;
        std::unique_ptr<float[]> own;
        float* all = kept.get();
        if (fresh) {
            own.reset(new float[static_cast<std::size_t>(kTraces) * kSamples]);
            all = own.get();
        }
        for (int t = 0; ok && t < traces; ++t) {
            float* trace = all + static_cast<std::size_t>(t) * kSamples;
            ok = segy_traceheader(fp, t, header.data(), trace0, bsize) == SEGY_OK &&
                 segy_readtrace(fp, t, trace, trace0, bsize) == SEGY_OK &&
                 segy_to_native(code, ns, trace) == SEGY_OK;
        }
        segy_close(fp);
        if (!ok) state.SkipWithError("segyio read failed");
        benchmark::DoNotOptimize(all);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
#else
    state.SkipWithError("libsegyio-dev is not installed");
#endif
}
BENCHMARK(SegyioRead)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);

void SegyWrite(benchmark::State& state) {
    SHOTREC sr = make_record();
    const tv::bench::ScratchFile out("write.sgy");
    for (auto _ : state) {
        int status = 0;
        SEGYOUT(sr, out.path(), 1, true, true, false, status, true, true, true, false, false);
        if (status != 0) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * (3600 + static_cast<std::int64_t>(kTraces) * (240 + 4 * kSamples)));
}
BENCHMARK(SegyWrite)->Unit(benchmark::kMillisecond);

}  // namespace
