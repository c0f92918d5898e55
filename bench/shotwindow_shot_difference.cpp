// One weight change of the shot difference on a 48-trace, 16000-sample pair
// of shots: the difference formed anew and redrawn (new picture, traces) in
// a window of about 1200 x 900 pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "kit/kit.h"
#include "shotwindow/shot_difference.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_scaling.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

struct Quiet : tv::MessageSink {
    void message(std::string_view) override {}
};

SHOTREC shot(float phase) {
    SHOTREC sr;
    sr.NSAMP = kSamples;
    sr.NTRACE = kTraces;
    sr.DT = 0.125f;
    int status = 0;
    ALLOCSR(sr, status);
    for (int j = 1; j <= kTraces; ++j) {
        for (int i = 1; i <= kSamples; ++i)
            sr.TRACES(i, j) = std::sin(i * 0.05f + j + phase) * std::exp(-3.0f * i / kSamples);
        sr.GEOLOC[j - 1] = 2.0f * static_cast<float>(j - 1);
    }
    return sr;
}

void weight_change(benchmark::State& state) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WInitialise();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 900, 0, "Difference");
    const SHOTREC left = shot(0.0f), right = shot(0.3f);
    SHOTREC diff;
    if (CLONESR(diff, left) != 0) {
        state.SkipWithError("no memory");
        return;
    }
    AXISREC axes{};
    TRPARMS tp{};
    Quiet quiet;
    tv::form_shot_difference(diff, left, right, tv::weights_from_position(50));
    SCALETRACES(diff, axes, tp, false, quiet);
    int p = 0;
    for (auto _ : state) {
        p = (p + 7) % 101;
        tv::form_shot_difference(diff, left, right, tv::weights_from_position(p));
        REFRESHTRACES(diff, axes, tp, 2);
    }
    WindowClose();
}
BENCHMARK(weight_change)->Unit(benchmark::kMillisecond);

}  // namespace
