// The band-pass filter window's redraw after one corner change on a record of
// 16000 samples: the response corners set, the impulse response recomputed
// with WAVELET, the spectrum plot of 8192 values with the response and the
// impulse-response plot drawn, each in its own window. Target: under 30 ms.
// And one Filter Traces pass on 48 traces of 16000 samples with the output
// window drawn anew. Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "library/plotter.h"
#include "shotwindow/filter_corners.h"
#include "shotwindow/filter_response.h"
#include "shotwindow/filter_window.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_scaling.h"
#include "shotwindow/spectrum.h"

namespace {

constexpr int kSamples = 16000;
constexpr int kSpectrum = 8192;
constexpr float kDt = 0.125f;

struct Scene {
    std::vector<float> spectrum, spike, response;
    AXISREC spec{}, wave{};
    Scene() : spectrum(kSpectrum), spike(kSamples), response(kSamples) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Spectrum");
        for (int i = 0; i < kSpectrum; ++i)
            spectrum[i] = std::exp(-std::pow((i - 600.0f) / 400.0f, 2.0f)) + 0.001f * (i % 7);
        tv::filter_settings.Freq1 = 0.005f;
        tv::filter_settings.Freq2 = 0.01f;
        tv::filter_settings.Freq3 = 0.08f;
        tv::filter_settings.Freq4 = 0.11f;
        SCALE_SPEC(kDt, spectrum.data(), kSpectrum, spec);
        WAVELET(spike.data(), response.data(), kSamples, 1600);
        SCALE_WAVE(response.data(), kSamples, wave);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void corner_change(benchmark::State& state) {
    Scene& s = scene();
    float c = 0.08f;
    for (auto _ : state) {
        // A corner dragged back and forth, as a pointer move makes it.
        c = (c == 0.08f) ? 0.085f : 0.08f;
        tv::drag_corner(tv::filter_settings, 4, c);
        PLOTXY(1.0f, 0.0f, 1);
        PLOTSPEC(s.spectrum.data(), kSpectrum, kDt, s.spec);
        WAVELET(s.spike.data(), s.response.data(), kSamples, 1600);
        PLOTXY(1.0f, 0.0f, 1);
        PLOTWAVELET(s.response.data(), kSamples, s.wave);
        int px = 0, py = 0;
        IGrUnitsToPixels(0, 0, px, py);
        benchmark::DoNotOptimize(px);
    }
}
BENCHMARK(corner_change)->Unit(benchmark::kMillisecond);

struct Record {
    SHOTREC in, out;
    AXISREC axes{};
    TRPARMS tp;
    Record() {
        scene();
        in.NSAMP = kSamples;
        in.NTRACE = 48;
        in.DT = kDt;
        int status = 0;
        ALLOCSR(in, status);
        for (int j = 1; j <= in.NTRACE; ++j) {
            in.GEOLOC[j - 1] = 2.0f * j;
            for (int i = 1; i <= kSamples; ++i)
                in.TRACES(i, j) = std::sin(0.013f * i * (1 + j % 5)) + 0.2f * std::sin(0.4f * i) + 0.001f * (i % 11);
        }
        COPYSR(in, out);
        out.TRACES = in.TRACES;
        out.TRACEMAX = in.TRACEMAX;
        out.LARRAYS = true;
        int n = -1;
        WindowOpenChild(n, WIN_FLAGS_CHILD, 10, 10, 400, 700, "Output");
        SCALETRACES(in, axes, tp, false, tv::winmsg_sink());
    }
};

void filter_traces_pass(benchmark::State& state) {
    static Record r;
    for (auto _ : state) {
        tv::filter_all_traces(r.in, r.out, 1600);
        PLOTXY(1.0f, 0.0f, 1, r.axes);
        PLOTTRACES(r.out, r.axes, r.tp);
        int px = 0, py = 0;
        IGrUnitsToPixels(0, 0, px, py);
        benchmark::DoNotOptimize(px);
    }
}
BENCHMARK(filter_traces_pass)->Unit(benchmark::kMillisecond);

}  // namespace
