// One inversion iteration on the spread of 100 shots by 100 geophones of the
// forward-calculation benchmark, over a five-layer model of four dipping
// boundaries: 26 nodes per boundary (NPAR 109: every node elevation and the
// five velocities free) and 101 nodes (NPAR 409). Measured in the same
// program: ONE_STEP with the progress dialog shown and no view hooks, and
// one forward calculation as the inversion runs it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <random>

#include "kit/kit.h"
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

void open_window() {
    static bool open = false;
    if (open) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WInitialise();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 800, 0, "Model");
    const int parts[5] = {20, 20, 20, 20, 20};
    WindowStatusBarParts(5, parts);
    WDialogLoad(tv::kInversionDialog);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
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

void BM_OneInversionStep(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    AXISREC tt;
    for (auto _ : state) {
        state.PauseTiming();
        LAYERMODEL m = s.start;
        PICKFILE pf = s.pf;
        state.ResumeTiming();
        const tv::StepOutcome r = tv::one_step(pf, m, s.axes, tt);
        benchmark::DoNotOptimize(r.start_rms);
    }
    state.counters["NPAR"] = s.npar;
    state.counters["forward_runs"] = forward_runs(s);
}
BENCHMARK(BM_OneInversionStep)->Arg(26)->Arg(101)->Unit(benchmark::kMillisecond);

void BM_InversionForwardRun(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    PICKFILE pf = s.pf;
    int status = 0;
    for (auto _ : state) {
        CALCMRG(pf, s.start, s.axes, false, false, status);
        benchmark::DoNotOptimize(pf.RMSERR);
    }
}
BENCHMARK(BM_InversionForwardRun)->Arg(26)->Arg(101)->Unit(benchmark::kMillisecond);

}  // namespace
