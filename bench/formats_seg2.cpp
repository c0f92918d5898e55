// Reading a real 24-trace, 16000-sample SEG-2 shot record into a shot record,
// beside a plain read of the same file's bytes into memory (the floor the
// reader cannot beat). The files are the shared test data; without them the
// benchmarks report an error and skip. Argument 0 stands for a file of 96
// traces of 64000 32-bit floats written by our writer (24 MiB). A read fills
// a fresh record, so Seg2Reader/N is to be set beside PlainReadFresh/N, the
// plain read into memory obtained for each read and not written before it:
// what remains between the two is the decoding, the strings and the range
// of each trace. Seg2Reader runs that floor in each of its iterations too,
// outside its time: its counter x_floor is the read's time over the floor's.
// WholeProcess/N runs this program again as a process of its own that reads
// the file 10 times, beside one that reads its bytes 10 times into fresh
// memory and one that reads nothing (the start of such a process): x_floor
// is the first's time over the second's, x_beyond_start the same of what
// each takes beyond the start. SmallFileRead reads a record of 24 traces of
// 16 samples from a SEG-2 file (0) and from a SEG-Y file (1) of our writers,
// beside SmallFilePlainRead of the same files: the fixed cost of a file in
// each reader. The machine is shared: compare the figures of one run, with
// --benchmark_repetitions and --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

template <typename F>
double seconds_of(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One plain read of the file into memory obtained for it, released after.
void plain_read_into_fresh_memory(const std::string& path, int size) {
    std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
    const int h = IOPNRLY(path);
    benchmark::DoNotOptimize(IREDFIL(h, bytes.get(), size));
    ICLSFIL(h);
    benchmark::ClobberMemory();
}

// One read of the file into a fresh record; false when it did not read.
bool seg2_read(const std::string& path) {
    SHOTREC sr;
    if (SEG2IN(sr, path) != 0) return false;
    benchmark::DoNotOptimize(sr.TRACES.data());
    return true;
}

void Seg2Reader(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    const int size = static_cast<int>(IOsFileSize(path));
    double ours = 0.0, least = 0.0;
    for (auto _ : state) {
        bool read = true;
        ours += seconds_of([&] { read = seg2_read(path); });
        if (!read) {
            state.SkipWithError("the file did not read");
            break;
        }
        state.PauseTiming();
        least += seconds_of([&] { plain_read_into_fresh_memory(path, size); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * IOsFileSize(path));
    if (least > 0.0) state.counters["x_floor"] = ours / least;
}

// The whole process: this program run again with TARNOVAL_BENCH_CHILD set to
// "read", "plain" or "none" and TARNOVAL_BENCH_FILE to the file, where it
// runs only ChildReads: 10 reads of the file by the reader, 10 plain reads
// of its bytes into fresh memory, or nothing.
constexpr int kProcessReads = 10;

void ChildReads(benchmark::State& state) {
    const std::string kind = std::getenv("TARNOVAL_BENCH_CHILD");
    const std::string path = std::getenv("TARNOVAL_BENCH_FILE");
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    const int size = static_cast<int>(IOsFileSize(path));
    for (auto _ : state) {
        for (int k = 0; kind != "none" && k < kProcessReads; ++k) {
            if (kind == "plain") {
                plain_read_into_fresh_memory(path, size);
            } else if (!seg2_read(path)) {
                std::_Exit(2);
            }
        }
    }
}
[[maybe_unused]] const bool child_registered = [] {
    if (std::getenv("TARNOVAL_BENCH_CHILD") && std::getenv("TARNOVAL_BENCH_FILE"))
        benchmark::RegisterBenchmark("ChildReads", ChildReads)->Iterations(1);
    return true;
}();

// Seconds of one run of this program as the child of `kind` over path, or a
// negative value when it could not run or failed.
double child_seconds(const std::string& kind, const std::string& path) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^ChildReads/";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("TARNOVAL_BENCH_CHILD=") && !v.starts_with("TARNOVAL_BENCH_FILE=")) env_text.emplace_back(v);
    }
    env_text.push_back("TARNOVAL_BENCH_CHILD=" + kind);
    env_text.push_back("TARNOVAL_BENCH_FILE=" + path);
    std::vector<char*> env;
    for (std::string& v : env_text) env.push_back(v.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int status = -1;
    const double t = seconds_of([&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, env.data()) == 0) waitpid(pid, &status, 0);
    });
    posix_spawn_file_actions_destroy(&quiet);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1.0;
}

void WholeProcess(benchmark::State& state) {
    const std::string path = shot_file(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("shared test data not found (set TARNOVAL_TESTDATA)");
        return;
    }
    double ours = 0.0, least = 0.0, start = 0.0;
    for (auto _ : state) {
        const double t = child_seconds("read", path);
        state.PauseTiming();
        const double p = child_seconds("plain", path), n = child_seconds("none", path);
        state.ResumeTiming();
        if (t < 0.0 || p < 0.0 || n < 0.0) {
            state.SkipWithError("a child process failed");
            break;
        }
        ours += t;
        least += p;
        start += n;
        state.SetIterationTime(t);
    }
    if (least > 0.0) state.counters["x_floor"] = ours / least;
    if (least > start) state.counters["x_beyond_start"] = (ours - start) / (least - start);
    state.counters["start_ms"] = 1e3 * start / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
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
BENCHMARK(WholeProcess)->Arg(1)->Arg(0)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFilePlainRead)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallFileRead)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
