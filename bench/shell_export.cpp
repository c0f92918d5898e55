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

#include "bench/trace_scene.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_scaling.h"

namespace {

constexpr int kTraces = tv::bench::kSceneTraces;
constexpr int kSamples = tv::bench::kSceneSamples;

struct Scene : tv::bench::TraceScene {
    std::string folder;
    Scene() {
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
