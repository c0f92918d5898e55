// The Create Spread import over SEG-2 shot files (written here by our
// writer), beside its floor: reading the same files once with the SEG-2
// reader. The import reads each file once (its reading pass's record becomes
// the shot: a second read would only repeat it), picks each record and
// transfers the picks. Arguments: the files, their traces of 4000 samples,
// and the pre-trigger in samples (the record starts that long before the
// shot). Each iteration also reads the files once, outside the time
// measured: the counter x_floor is the import's time over that reading's.
// ImportPicking times the import's picking of each record alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "formats/create_spread.h"
#include "formats/import.h"
#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "shotwindow/picker_records.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 4000;

// The folder of the files, removed at the program's end.
class ScratchFolder {
  public:
    ScratchFolder()
        : path_(fs::temp_directory_path() /
                ("tarnoval-bench-" + std::to_string(::getpid()) + "-spread")) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The files of a case, written once.
const std::vector<std::string>& shot_files(int files, int traces, int pretrigger) {
    static const ScratchFolder folder;
    static std::map<std::tuple<int, int, int>, std::vector<std::string>> written;
    std::vector<std::string>& names = written[{files, traces, pretrigger}];
    if (!names.empty()) return names;
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    SHOTREC sr;
    sr.NSAMP = kSamples;
    sr.NTRACE = traces;
    int st = 0;
    ALLOCSR(sr, st);
    if (st != 0) std::abort();
    sr.DT = 0.25f;
    sr.DELAY = -sr.DT * static_cast<float>(pretrigger);
    for (int k = 1; k <= files; ++k) {
        sr.SHOTX = 2.0f * static_cast<float>(k);
        for (int j = 1; j <= traces; ++j) {
            float* t = sr.TRACES.column(j);
            // Noise, then a first break that moves out with the offset.
            const int onset = pretrigger + 40 + 3 * j + k % 7;
            for (int s = 0; s < kSamples; ++s)
                t[s] = s < onset ? static_cast<float>((s * 37 + j * 11) % 7 - 3)
                                 : static_cast<float>((s * 53 + j) % 2001 - 1000);
            sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = 1000.0f;
            sr.GEOLOC[static_cast<std::size_t>(j - 1)] = 2.0f * static_cast<float>(j);
            sr.SHOTLOCX[static_cast<std::size_t>(j - 1)] = sr.SHOTX;
        }
        const std::string name = (folder.path() / ("shot" + std::to_string(files) + "-" + std::to_string(traces) + "-" +
                                                   std::to_string(pretrigger) + "-" + std::to_string(k) + ".sg2"))
                                     .string();
        if (SEG2OUT(sr, name) != 0) std::abort();
        names.push_back(name);
    }
    return names;
}

template <typename F>
double seconds_of(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each file read once by the SEG-2 reader; false when one did not read.
bool read_each_once(const std::vector<std::string>& files) {
    for (const std::string& name : files) {
        SHOTREC sr;
        if (SEG2IN(sr, name) != 0) return false;
        benchmark::DoNotOptimize(sr.TRACES.data());
    }
    return true;
}

void BM_CreateSpreadImport(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string>& files =
        shot_files(count, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    tv::ImportHooks hooks;
    hooks.pick_record = [](SHOTREC& sr, tv::RecordPicking& told) { return tv::import_pick_traces(sr, &told); };
    tv::set_import_hooks(hooks);
    double ours = 0.0, least = 0.0;
    for (auto _ : state) {
        ours += seconds_of([&] {
            PICKFILE pf;
            LAYERMODEL model;
            const int status = tv::run_import(pf, model, true, 1, "(m)", files, nullptr);
            if (status != 0 || pf.NSHOTS != count) state.SkipWithError("import failed");
            benchmark::DoNotOptimize(pf.SHOTS.data());
        });
        state.PauseTiming();
        least += seconds_of([&] {
            if (!read_each_once(files)) state.SkipWithError("read failed");
        });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    if (least > 0.0) state.counters["x_floor"] = ours / least;
}
BENCHMARK(BM_CreateSpreadImport)->Args({100, 48, 0})->Args({200, 96, 200})->Unit(benchmark::kMillisecond);

// Create Spread's picking alone: each file read, outside the time measured,
// and its record picked as the import picks it, just after its read. The
// counter ns_per_sample is the picking's time per sample of the records.
void BM_ImportPicking(benchmark::State& state) {
    const std::vector<std::string>& files =
        shot_files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    double picking = 0.0;
    double samples = 0.0;
    for (auto _ : state) {
        double t = 0.0;
        for (const std::string& name : files) {
            SHOTREC sr;
            if (SEG2IN(sr, name) != 0) {
                state.SkipWithError("read failed");
                return;
            }
            tv::RecordPicking told;
            t += seconds_of([&] { benchmark::DoNotOptimize(tv::import_pick_traces(sr, &told)); });
            samples += static_cast<double>(sr.NSAMP) * static_cast<double>(sr.NTRACE);
        }
        state.SetIterationTime(t);
        picking += t;
    }
    if (samples > 0.0) state.counters["ns_per_sample"] = 1e9 * picking / samples;
}
BENCHMARK(BM_ImportPicking)->Args({200, 96, 200})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Seg2ReadOnce(benchmark::State& state) {
    const std::vector<std::string>& files =
        shot_files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state)
        if (!read_each_once(files)) state.SkipWithError("read failed");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_Seg2ReadOnce)->Args({100, 48, 0})->Args({200, 96, 200})->Unit(benchmark::kMillisecond);

}  // namespace
