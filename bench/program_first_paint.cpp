// What a user waits for when the program starts and when a shot window
// opens:
// - StartToFirstPaint: the program started on a 200-shot x 200-geophone
//   project with a model, a composite section and the velocity colour fill,
//   up to its first complete main-window paint (the queued expose and
//   resize served). Counter paint_per_load: that time over the time of
//   loading the project file alone (LoadProjectFile).
// - ShotWindowFirstPaint: a 48-trace, 16000-sample SEG-2 shot read into the
//   shot window, which opens and paints it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/scratch_file.h"
#include "bench/seg2_scratch.h"
#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/settings_location.h"
#include "shell/program.h"
#include "shotwindow/shot_window_events.h"
#include "storage/project_file.h"
#include "tests/storage/project_builders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShots = 200;
constexpr int kGeophones = 200;

const tv::MessageBoxes kQuiet{[](std::string_view) {}, [](std::string_view) {}};

// A home of its own, so the user's settings are never read or written.
const std::string& bench_home() {
    static const std::string home = [] {
        const fs::path p = fs::temp_directory_path() / ("tarnoval-bench-home-" + std::to_string(::getpid()));
        fs::create_directories(p);
        tv::set_home_lookup([s = p.string()] { return s; });
        return p.string();
    }();
    return home;
}

const std::string& project_path() {
    static const tv::bench::ScratchFile file("first-paint.TVL");
    static const bool written = [] {
        tv::test::OwnedProject p = tv::test::full_project(kShots, kGeophones);
        p.pf.PFNAME = "bench";
        if (tv::write_project(file.path(), p.records(), kQuiet) != 0) std::abort();
        return true;
    }();
    (void)written;
    return file.path();
}

void start_kit() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench_home();
    tv::testing::start();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double load_seconds() {
    static const double seconds = [] {
        tv::test::OwnedProject into = tv::test::full_project(kShots, kGeophones);
        double best = 1e30;
        for (int k = 0; k < 5; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            if (tv::read_project(project_path(), into.records(), kQuiet) != 0) std::abort();
            best = std::min(best, seconds_since(t0));
        }
        return best;
    }();
    return seconds;
}

void LoadProjectFile(benchmark::State& state) {
    const std::string& path = project_path();
    tv::test::OwnedProject into = tv::test::full_project(kShots, kGeophones);
    for (auto _ : state) {
        if (tv::read_project(path, into.records(), kQuiet) != 0) state.SkipWithError("load failed");
    }
}
BENCHMARK(LoadProjectFile)->Unit(benchmark::kMillisecond);

// One start of the program on `path` ("" for none) to its first complete
// paint; seconds, or a negative value when the start failed.
double start_once(const std::string& path) {
    const auto t0 = std::chrono::steady_clock::now();
    if (tv::start_program_with(path) != 0 || (!path.empty() && !tv::loop_state.LLOADED)) return -1.0;
    while (tv::testing::pending_messages() > 0) tv::serve_message();
    const double seconds = seconds_since(t0);
    tv::pick_file.LSAVED = true;
    WindowClose();
    tv::testing::start();
    return seconds;
}

// The start without a project: windows, menus, settings and an empty paint.
double empty_start_seconds() {
    static const double seconds = [] {
        double best = 1e30;
        for (int k = 0; k < 5; ++k) best = std::min(best, start_once(""));
        return best;
    }();
    return seconds;
}

void StartToFirstPaint(benchmark::State& state) {
    start_kit();
    const std::string& path = project_path();
    const double load = load_seconds();
    const double empty = empty_start_seconds();
    display_flags.LCFill = true;
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
        const double seconds = start_once(path);
        if (seconds < 0.0) {
            state.SkipWithError("the project did not load");
            return;
        }
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["empty_start_ms"] = 1000.0 * empty;
    state.counters["load_ms"] = 1000.0 * load;
    // What the project's paint adds beyond the empty start and the load.
    state.counters["paint_per_load"] = (mean - empty - load) / load;
}
BENCHMARK(StartToFirstPaint)->Unit(benchmark::kMillisecond);

const std::string& shot_file() {
    static const tv::bench::ScratchFile file("first-paint.sg2");
    static const bool written = [] {
        tv::bench::write_seg2_scratch(file.path(), 48, 16000, 0.0f, 2.0f);
        return true;
    }();
    (void)written;
    return file.path();
}

void ShotWindowFirstPaint(benchmark::State& state) {
    start_kit();
    if (tv::start_program_with("") != 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    while (tv::testing::pending_messages() > 0) tv::serve_message();
    tv::test::fill_spread(tv::pick_file, 1, 48, 2);
    SHOTTIMES& shot = tv::pick_file.SHOTS[0];
    shot.SRFILE = shot_file();
    shot.IFILEKIND = tv::TraceFileKind::seg2;
    shot.IMPCHOICE = 1;
    shot.IRECORD = 1;
    shot.DELAY = 1.0e10f;
    tv::loop_state.LLOADED = true;
    for (auto _ : state) {
        int number = 1, status = 0;
        WINDOWSR(tv::pick_file, tv::shot_record, tv::layer_model, number, TRAXES, tv::trace_parms, true,
                 false, status);
        if (status != 0) {
            state.SkipWithError("the shot did not open");
            return;
        }
        while (tv::testing::pending_messages() > 0) tv::serve_message();
        state.PauseTiming();
        CLOSESHOTWIND();
        state.ResumeTiming();
    }
    tv::pick_file.LSAVED = true;
    WindowClose();
}
BENCHMARK(ShotWindowFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
