// One inversion iteration on the spread of 100 shots by 100 geophones of the
// forward-calculation benchmark, over a five-layer model of four dipping
// boundaries: 26 nodes per boundary (NPAR 109: every node elevation and the
// five velocities free) and 101 nodes (NPAR 409). Measured in the same
// program: ONE_STEP with the progress dialog shown and no view hooks, on one
// thread, on two and on all the machine's; the floor, the 1 + NPAR forward
// calculations of the derivative pass one after the other on one thread (the
// counter x_floor of a step is its time over that floor); and one forward
// calculation as the inversion runs it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "model/forward.h"
#include "model/inversion.h"
#include "tests/model/model_builders.h"
#include "tests/model/spread_builders.h"

namespace {

constexpr int kShots = 100;
constexpr int kGeophones = 100;
constexpr float kLength = 500.0f;

struct Scene {
    LAYERMODEL truth;
    LAYERMODEL start;
    PICKFILE pf;
    AXISREC axes;
    int npar = 0;
    explicit Scene(int nodes) {
        std::mt19937 rng(5);
        truth = tv::test::random_dipping_model(rng, 4, nodes, kLength);
        pf = tv::test::spread(tv::test::positions(kShots, 0.0f, kLength / (kShots - 1)),
                              tv::test::positions(kGeophones, kLength / (2 * kGeophones),
                                                  kLength / kGeophones),
                              0.5f);
        tv::run_forward(pf, truth, false, nullptr, nullptr);
        std::normal_distribution<float> scatter(0.0f, 0.5f);
        for (SHOTTIMES& shot : pf.SHOTS) {
            for (int g = 0; g < shot.NGEO; ++g) shot.TRTIMES[g] = shot.SYNTIMES[g] + scatter(rng);
        }
        // The start: velocities 10 % high; the closing vertices fixed, as an
        // estimate leaves them.
        start = truth;
        start.VBKG *= 1.1f;
        for (float& v : start.VBOD) v *= 1.1f;
        for (int i = 0; i < start.NBOD; ++i) {
            for (int c = 1; c <= 4; ++c) start.LZFIX[start.IV2[i] - c] = false;
        }
        npar = tv::count_free_flags(start);
    }
};

// The main window with its status bar and dialog 152 shown.
void show_window() {
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 800, 0, "Model");
    const int parts[5] = {20, 20, 20, 20, 20};
    WindowStatusBarParts(5, parts);
    WDialogLoad(tv::kInversionDialog);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
}

void open_window() {
    static bool open = false;
    if (open) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WInitialise();
    show_window();
    open = true;
}

Scene& scene(int nodes) {
    open_window();
    static std::map<int, Scene> scenes;
    auto it = scenes.find(nodes);
    if (it == scenes.end()) it = scenes.emplace(nodes, Scene(nodes)).first;
    return it->second;
}

// The forward runs of one iteration: 1 + NPAR + the search's trials.
int forward_runs(Scene& s) {
    LAYERMODEL m = s.start;
    PICKFILE pf = s.pf;
    int trials = 0;
    tv::InversionView view;
    view.travel_times = [&](AXISREC&, PICKFILE&) { ++trials; };
    tv::set_inversion_view(view);
    AXISREC tt;
    tv::one_step(pf, m, s.axes, tt);
    tv::reset_inversion_view();
    return 1 + tv::inversion_scalars().NPAR + trials;
}

// The floor: the 1 + NPAR forward runs of a derivative pass one after the
// other on one thread, in seconds, as 1 + NPAR times the quickest of as many
// single runs (the shared machine's load lengthens some runs, never the
// quickest).
double floor_seconds(Scene& s) {
    static std::map<int, double> floors;
    auto it = floors.find(s.npar);
    if (it != floors.end()) return it->second;
    PICKFILE pf = s.pf;
    double quickest = 1.0e30;
    for (int run = 0; run <= s.npar; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        int status = 0;
        tv::inversion_calcmrg(pf, s.start, s.axes, status);
        benchmark::DoNotOptimize(pf.RMSERR);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        quickest = std::min(quickest, d.count());
    }
    return floors[s.npar] = quickest * (s.npar + 1);
}

// Arguments: the nodes per boundary, the threads (0: the machine's).
void BM_OneInversionStep(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    const double floor = floor_seconds(s);
    tv::set_inversion_threads(static_cast<int>(state.range(1)));
    AXISREC tt;
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        LAYERMODEL m = s.start;
        PICKFILE pf = s.pf;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const tv::StepOutcome r = tv::one_step(pf, m, s.axes, tt);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        total += d.count();
        benchmark::DoNotOptimize(r.start_rms);
    }
    state.counters["NPAR"] = s.npar;
    state.counters["threads"] = tv::inversion_threads();
    state.counters["floor_ms"] = 1000.0 * floor;
    state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
    state.counters["forward_runs"] = forward_runs(s);
    tv::set_inversion_threads(0);
}
BENCHMARK(BM_OneInversionStep)
    ->ArgsProduct({{26, 101}, {1, 2, 0}})
    ->ArgNames({"nodes", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InversionForwardRun(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    PICKFILE pf = s.pf;
    int status = 0;
    for (auto _ : state) {
        tv::inversion_calcmrg(pf, s.start, s.axes, status);
        benchmark::DoNotOptimize(pf.RMSERR);
    }
}
BENCHMARK(BM_InversionForwardRun)->Arg(26)->Arg(101)->Unit(benchmark::kMillisecond);

// A step of NPAR 409 on all the machine's threads whose CANCEL is pressed
// when the main thread checks after the middle derivative column (the
// harness's peek handler presses it at that poll): cancel_ms is the time from
// the press being taken to the step's return, which stops the columns still
// running on the other threads. Runs last: it starts the kit's harness.
void BM_CancelledStep(benchmark::State& state) {
    Scene& s = scene(101);
    tv::set_inversion_threads(static_cast<int>(state.range(0)));
    tv::testing::start();
    show_window();
    // The start run polls once per shot and the check after it once; then
    // two checks follow each column.
    const int column = s.npar / 2;
    const int press_at = kShots + 1 + 2 * (column - 1) + 1;
    int polls = 0;
    auto pressed = std::chrono::steady_clock::now();
    tv::testing::set_peek_handler([&] {
        if (++polls != press_at) return;
        tv::testing::post_push_button(tv::kInversionDialog, tv::kInversionCancel);
        pressed = std::chrono::steady_clock::now();
    });
    AXISREC tt;
    double after_press = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        LAYERMODEL m = s.start;
        PICKFILE pf = s.pf;
        polls = 0;
        state.ResumeTiming();
        const tv::StepOutcome r = tv::one_step(pf, m, s.axes, tt);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - pressed;
        after_press += d.count();
        if (r.status != 1) state.SkipWithError("the step was not cancelled");
    }
    tv::testing::set_peek_handler({});
    state.counters["threads"] = tv::inversion_threads();
    tv::set_inversion_threads(0);
    state.counters["cancel_ms"] = 1000.0 * after_press / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CancelledStep)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
