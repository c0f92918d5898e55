// The composite section and the section plots of the GRM window on the
// results of a 50-shot x 96-geophone spread (three refractors, a GRM segment
// for every shot pair and refractor): the composite section's computation
// (budget 50 ms), its colour grid, the depth composite with colour fill and
// bar (budget 50 ms) and the plain time-depth view with every segment
// (budget 20 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "grm/colour_fill.h"
#include "grm/composite_section.h"
#include "grm/section_axes.h"
#include "grm/section_plots.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "library/velocity_colours.h"
#include "model/layer_model.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace {

constexpr int kShots = 50;
constexpr int kGeophones = 96;
constexpr float kSpacing = 10.0f;
constexpr int kRefractors = 3;

// Time-depth of refractor k at x on a gently dipping three-layer section.
float time_depth(int k, float x) { return 8.0f * k + 0.004f * k * x + std::sin(x * 0.01f); }
float velocity(int k) { return 1500.0f + 1200.0f * k; }

struct Scene {
    TDRESULTS results;
    DDSECTION section;
    LAYERMODEL model;
    AXISREC td{}, d{};
    Scene() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1600, 1000, 0, "Sections");
        const float length = (kGeophones - 1) * kSpacing;
        tv::make_single_shot_arrays(results, kRefractors, kShots);
        results.SPACING = kSpacing;
        results.LTDVALID = true;
        // Single shots: a surface velocity and a time-intercept row per refractor.
        for (int s = 0; s < kShots; ++s) {
            const float shot = s * length / (kShots - 1);
            for (int col = 1; col <= kRefractors + 1; ++col) {
                const int row = ++results.NVFLAT[static_cast<std::size_t>(col - 1)];
                results.POSFIRST(row, col) = std::max(0.0f, shot - 100.0f * col);
                results.POSLAST(row, col) = std::min(length, shot + 100.0f * col);
                results.VELFLAT(row, col) = col == 1 ? 600.0f : velocity(col - 1);
                results.POSC(row, col) = shot;
                results.TDEPTH(row, col) = col == 1 ? 0.0f : time_depth(col - 1, shot);
            }
        }
        // GRM segments: every pair of shots 8 apart, each refractor, two fault blocks.
        for (int i = 0; i + 8 < kShots; ++i) {
            const float a = i * length / (kShots - 1), b = (i + 8) * length / (kShots - 1);
            for (int k = 1; k <= kRefractors; ++k) {
                TDSEGMENT seg;
                seg.IREFR = k;
                seg.ICOLOR = 3 + k;
                for (float x = a; x <= b; x += kSpacing) {
                    seg.XPOS.push_back(x);
                    seg.TDEP.push_back(time_depth(k, x));
                    seg.DEP.push_back(2.0f * time_depth(k, x));
                }
                seg.NPTS = static_cast<int>(seg.XPOS.size());
                seg.NVELS = 2;
                seg.VEL = {velocity(k), velocity(k) * 1.05f};
                seg.IVFIRST = {1, seg.NPTS / 2 + 1};
                seg.IVLAST = {seg.NPTS / 2, seg.NPTS};
                seg.XYSEG = {10.0f};
                results.SEGS.push_back(std::move(seg));
            }
        }
        results.NSEGS = static_cast<int>(results.SEGS.size());
        results.XYMAX.assign(kRefractors, 10.0f);
        results.TDMAX.assign(kRefractors, 40.0f);
        section.DX = kSpacing;
        section.X1 = 0.0f;
        section.X2 = length;
        std::vector<float> xy;
        tv::build_composite_section(results, kRefractors, DEPSECTPARMS{}, [](DDSECTION&) { return 0; }, section, xy);
        for (AXISREC* a : {&td, &d}) {
            a->XORIG = 1.25f;
            a->YORIG = 1.25f;
            a->XSTART = 0.0f;
            a->XSTEP = 200.0f;
            a->NX = 5;
            a->XLEN = 8.0f / 5.0f;
            a->LBOTTOM = a->LLEFT = a->LRIGHT = true;
        }
        SCALE_TDY(td, results);
        SCALEDYC(d, section);
        td.YLEN = 6.0f / static_cast<float>(td.NY);
        d.YLEN = 6.0f / static_cast<float>(d.NY);
        SCALEVELCOLORS(model, section);
        PLOTXY(1.0f, 0.0f, 1);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_CompositeSection(benchmark::State& state) {
    Scene& s = scene();
    const DEPSECTPARMS settings;
    for (auto _ : state) {
        DDSECTION section;
        section.DX = kSpacing;
        section.X2 = s.section.X2;
        std::vector<float> xy;
        tv::build_composite_section(s.results, kRefractors, settings, [](DDSECTION&) { return 0; }, section, xy);
        benchmark::DoNotOptimize(section.DDDPTH.data());
    }
}
BENCHMARK(BM_CompositeSection)->Unit(benchmark::kMillisecond);

void BM_ColourFillGrid(benchmark::State& state) {
    Scene& s = scene();
    const int np = s.section.NP;
    std::vector<float> v(static_cast<std::size_t>(np) * (kRefractors + 2), 1.0e20f);
    std::vector<float> z(static_cast<std::size_t>(np) * (kRefractors + 1), 0.0f);
    for (int k = 1; k <= kRefractors + 1; ++k)
        std::copy_n(s.section.DDVEL.column(k), np, v.begin() + static_cast<std::ptrdiff_t>(k) * np);
    for (int k = 1; k <= kRefractors; ++k)
        std::copy_n(s.section.DDDPTH.column(k), np, z.begin() + static_cast<std::ptrdiff_t>(k) * np);
    FINDAS(s.d);
    std::vector<int> colours;
    display_flags.FillThick = 100.0f;
    for (auto _ : state) {
        tv::colour_fill_grid(s.d, tv::FillSection{s.section.DDPOS.data(), v.data(), z.data(), np, kRefractors + 1,
                                                  false},
                             colours);
        benchmark::DoNotOptimize(colours.data());
    }
}
BENCHMARK(BM_ColourFillGrid)->Unit(benchmark::kMillisecond);

void BM_DepthCompositeWithFill(benchmark::State& state) {
    Scene& s = scene();
    WindowSelect(0);
    display_flags.LCFill = true;
    display_flags.FillThick = 10.0f;
    for (auto _ : state) {
        PAGECLEAR();
        int status = 0;
        AXISREC d = s.d;
        PLOTDEPTHC(d, s.section, s.model, status);
        WindowSelect(0);  // hands the held lines to the surface
    }
}
BENCHMARK(BM_DepthCompositeWithFill)->Unit(benchmark::kMillisecond);

void BM_TimeDepthEverySegment(benchmark::State& state) {
    Scene& s = scene();
    WindowSelect(0);
    for (auto _ : state) {
        PAGECLEAR();
        int status = 0;
        AXISREC td = s.td;
        PLOTTIMEDEPTH(td, s.results, s.model, status);
        WindowSelect(0);
    }
}
BENCHMARK(BM_TimeDepthEverySegment)->Unit(benchmark::kMillisecond);

}  // namespace
