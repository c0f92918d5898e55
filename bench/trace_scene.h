#pragma once
// The shot the shot-window benchmarks draw: a 48-trace, 16000-sample record
// of decaying sine waves with a pick on every trace, scaled for the window
// with variable-area fill and picks on, in an off-screen main window of
// 1200 x 900 pixels.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_scaling.h"

namespace tv::bench {

constexpr int kSceneTraces = 48;
constexpr int kSceneSamples = 16000;

struct TraceScene {
    SHOTREC sr;
    AXISREC axes{};
    TRPARMS tp{};
    PICKFILE pf;

    TraceScene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 900, 0, "Shot");
        sr.NSAMP = kSceneSamples;
        sr.NTRACE = kSceneTraces;
        sr.DT = 0.125f;
        int status = 0;
        ALLOCSR(sr, status);
        float lo = 0.0f, hi = 0.0f;
        for (int j = 1; j <= kSceneTraces; ++j) {
            for (int i = 1; i <= kSceneSamples; ++i) {
                const float s = static_cast<float>(i) / kSceneSamples;
                const float v = std::sin(i * 0.05f + j) * std::exp(-3 * s) * static_cast<float>(j);
                sr.TRACES(i, j) = v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            sr.GEOLOC[j - 1] = 2.0f * static_cast<float>(j - 1);
            sr.IBPICK[j - 1] = 400 + 20 * j;
        }
        sr.AMPMIN = lo;
        sr.AMPMAX = hi;
        struct Quiet : MessageSink {
            void message(std::string_view) override {}
        } quiet;
        SCALETRACES(sr, axes, tp, false, quiet);
        tp.LPLOTPICKS = true;
        tp.LVARAREA = true;
    }
};

}  // namespace tv::bench
