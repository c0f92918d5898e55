// The band-pass filter window's redraw after one corner change on a record of
// 16000 samples: the response corners set, the impulse response recomputed
// with WAVELET, the spectrum plot of 8192 values with the response and the
// impulse-response plot drawn, each in its own window. Target: under 30 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "library/plotter.h"
#include "shotwindow/filter_corners.h"
#include "shotwindow/filter_response.h"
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

}  // namespace
