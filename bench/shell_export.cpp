// The shot-record window's picture of a 48-trace, 16000-sample shot written
// as DXF, CGM and WMF graphics files and printed to a PDF file: the page
// start, the traces and picks drawn into the open hardcopy, and the file
// written. The file sizes are reported as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_scaling.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

struct Quiet : tv::MessageSink {
    void message(std::string_view) override {}
};

struct Scene {
    SHOTREC sr;
    AXISREC axes{};
    TRPARMS tp{};
    PICKFILE pf;
    std::string folder;
    Scene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1200, 900, 0, "Shot");
        sr.NSAMP = kSamples;
        sr.NTRACE = kTraces;
        sr.DT = 0.125f;
        int status = 0;
        ALLOCSR(sr, status);
        float lo = 0.0f, hi = 0.0f;
        for (int j = 1; j <= kTraces; ++j) {
            for (int i = 1; i <= kSamples; ++i) {
                const float s = static_cast<float>(i) / kSamples;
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
        Quiet quiet;
        SCALETRACES(sr, axes, tp, false, quiet);
        tp.LPLOTPICKS = true;
        tp.LVARAREA = true;
        folder = (std::filesystem::temp_directory_path() / "tarnoval-bench-export").string();
        std::filesystem::create_directories(folder);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void Export(benchmark::State& state) {
    Scene& s = scene();
    const int driver = static_cast<int>(state.range(0));
    const char* ext = driver == HARDCOPY_DXF ? ".dxf" : driver == HARDCOPY_CGM ? ".cgm"
                      : driver == HARDCOPY_WMF ? ".wmf" : ".pdf";
    const std::string file = s.folder + "/shot" + ext;
    for (auto _ : state) {
        WindowSelect(0);
        IGrHardCopySelect(1, driver);
        IGrHardCopy(file);
        PLOTXY(0.0f, 1.0f, 1, s.axes);
        if (driver != HARDCOPY_PRINTER) PAGECLEAR();
        REFRESHSHOT(s.pf, 1, s.sr, s.axes, s.tp);
        WindowSelect(0);
        IGrHardCopy("S");
        IGrInit(driver == HARDCOPY_PRINTER ? "P" : " ");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(Export)
    ->Arg(HARDCOPY_DXF)
    ->Arg(HARDCOPY_CGM)
    ->Arg(HARDCOPY_WMF)
    ->Arg(HARDCOPY_PRINTER)
    ->Unit(benchmark::kMillisecond);

}  // namespace
