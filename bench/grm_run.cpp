// The automatic GRM interpretation of a 50-shot spread (shots every 10 m,
// 96 geophones 5 m apart) over a refractor dipping 5 degrees: both passes
// without the review, and the composite section made from the results with
// its start settings and the editor accepted (budget 0.5 s). On the results
// of one such run: the composite section's computation alone (budget 50 ms),
// and the GRM window's redraw of the depth composite with colour fill and
// bar (budget 50 ms) and of the time-depth view with every segment (budget
// 20 ms).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "grm/autogrm.h"
#include "grm/composite_section.h"
#include "grm/grm_redraw.h"
#include "grm/section_axes.h"
#include "grm/interpretation.h"
#include "grm/pairs.h"
#include "grm/xy_analysis.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/velocity_colours.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "bench/grm_spread.h"
#include "tests/grm/grm_spreads.h"

namespace {

using Spread = tv::bench::GrmSpread;

Spread& spread() {
    static Spread s;
    return s;
}

// Both passes of the interpretation into results and section.
void interpret(Spread& s, TDRESULTS& results, DDSECTION& section) {
    DDSECTION averaged;
    tv::bench::interpret(s, results, section, averaged);
}

// Both passes and the composite section of the spread's interpretation.
void run_and_composite(Spread& s) {
    TDRESULTS results;
    DDSECTION section;
    interpret(s, results, section);
    std::vector<float> xyopt;
    const tv::CompositeOutcome o = tv::build_composite_section(
        results, s.pf.NLAYERS, DEPSECTPARMS{}, [](DDSECTION&) { return 0; }, section, xyopt);
    if (o != tv::CompositeOutcome::Made) std::abort();
    benchmark::DoNotOptimize(results.NSEGS);
}

void BothPassesAndComposite(benchmark::State& state) {
    Spread& s = spread();
    for (auto _ : state) run_and_composite(s);
}
BENCHMARK(BothPassesAndComposite)->Unit(benchmark::kMillisecond);

// The spread of n shots at n geophones, made once per n.
Spread& square_spread(int n) {
    static std::map<int, std::unique_ptr<Spread>> spreads;
    std::unique_ptr<Spread>& s = spreads[n];
    if (!s) s = std::make_unique<Spread>(n);
    return *s;
}

// The least a run on n shots at n geophones must do: for every pair of the
// n positions both halves' times looked up at each of n sample positions,
// walking two tables of n points.
struct PairSamplesFloor {
    int n;
    std::vector<float> x, tf, tr, out;
    explicit PairSamplesFloor(int count)
        : n(count), x(static_cast<std::size_t>(n)), tf(x.size()), tr(x.size()), out(x.size()) {
        for (int k = 0; k < n; ++k) {
            x[static_cast<std::size_t>(k)] = 5.0f * static_cast<float>(k);
            tf[static_cast<std::size_t>(k)] = 2.0f * static_cast<float>(k);
            tr[static_cast<std::size_t>(k)] = 2.0f * static_cast<float>(n - k);
        }
    }
    // The linear interpolation of a table at g from the cursor k on.
    float at(const std::vector<float>& t, int& k, float g) const {
        while (k + 2 < n && x[static_cast<std::size_t>(k + 1)] < g) ++k;
        const float x1 = x[static_cast<std::size_t>(k)], x2 = x[static_cast<std::size_t>(k + 1)];
        return t[static_cast<std::size_t>(k)] +
               (g - x1) * (t[static_cast<std::size_t>(k + 1)] - t[static_cast<std::size_t>(k)]) / (x2 - x1);
    }
    void run() {
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                int kf = 0, kr = 0;
                float g = 2.5f;
                for (int m = 0; m + 1 < n; ++m, g += 5.0f)
                    out[static_cast<std::size_t>(m)] = (at(tf, kf, g) + at(tr, kr, g)) * 0.5f;
                benchmark::DoNotOptimize(out.data());
            }
        }
    }
};

template <typename F>
double seconds_of(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The same on n shots at n geophones (n = 25 .. 200): the n^2 pairs of
// about n samples each make n^3 the least the run can grow by, so the time
// should grow eightfold per doubling of n. Each iteration also runs the
// floor (PairSamplesFloor) and, at n = 200, the run at n = 100, outside the
// time measured: the counter x_floor is the run's time over the floor's in
// the same iterations, x_100 the run's time over that at n = 100.
void BothPassesAndCompositeNxN(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Spread& s = square_spread(n);
    PairSamplesFloor floor(n);
    double run = 0.0, least = 0.0, half = 0.0;
    for (auto _ : state) {
        run += seconds_of([&] { run_and_composite(s); });
        state.PauseTiming();
        least += seconds_of([&] { floor.run(); });
        if (n == 200) half += seconds_of([] { run_and_composite(square_spread(100)); });
        state.ResumeTiming();
    }
    state.counters["x_floor"] = run / least;
    if (n == 200) state.counters["x_100"] = run / half;
}
BENCHMARK(BothPassesAndCompositeNxN)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void PairSamplesFloorNxN(benchmark::State& state) {
    PairSamplesFloor floor(static_cast<int>(state.range(0)));
    for (auto _ : state) floor.run();
}
BENCHMARK(PairSamplesFloorNxN)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The X-Y analysis (7 trials, computation and drawing into an off-screen
// window) of every GRM segment of the run, each on its own pair; the time
// per segment is the counter "per_segment_ms".
void XyAnalysisOfEverySegment(benchmark::State& state) {
    Spread& s = spread();
    TDRESULTS results;
    DDSECTION section;
    interpret(s, results, section);
    std::vector<PICKFILE> pairs(static_cast<std::size_t>(results.NSEGS));
    for (int k = 1; k <= results.NSEGS; ++k) {
        const TDSEGMENT& g = results.SEGS[static_cast<std::size_t>(k - 1)];
        PICKFILE& pair = pairs[static_cast<std::size_t>(k - 1)];
        AXISREC axes;
        int highest = 0;
        if (tv::make_pair_file(s.pf, pair) != 0) std::abort();
        BUILDPAIR(s.pf, pair, g.XFWD, g.XREV, g.ZFWD, g.ZREV, g.TUPFWD, g.TUPREV, highest, axes, false);
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WInitialise();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1000, 800, 0, "X-Y");
    PICKFILE va, td;
    std::array<AXISREC, 2> axes{};
    tv::FitTable fits;
    for (auto _ : state) {
        for (int k = 1; k <= results.NSEGS; ++k) {
            const TDSEGMENT& g = results.SEGS[static_cast<std::size_t>(k - 1)];
            const float hxy = g.XYSEG.empty() ? 0.0f : g.XYSEG[0] / (2.0f * s.pf.GEOSPACE);
            BUILDXY(pairs[static_cast<std::size_t>(k - 1)], s.model, va, td, results, k, axes, hxy, 3.0f, 2.0f, fits);
        }
        benchmark::DoNotOptimize(va.NSHOTS);
    }
    state.counters["segments"] = results.NSEGS;
    state.counters["per_segment_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * results.NSEGS * 1.0e-3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    WindowClose();
}
BENCHMARK(XyAnalysisOfEverySegment)->Unit(benchmark::kMillisecond);

// One run's results and composite section, laid out in a window as the GRM
// window shows them.
struct Window {
    TDRESULTS results;
    DDSECTION section, averaged;
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes;
    Window() {
        Spread& s = spread();
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WInitialise();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 1600, 1000, 0, "GRM");
        section.DX = s.pf.GEOSPACE;
        section.X1 = s.pf.XFIRST;
        section.X2 = s.pf.XLAST;
        tv::bench::Accept accept;
        tv::reset_grm_state();
        tv::GrmRunData d{s.pf, s.model, results, section, averaged, s.parms};
        if (tv::run_grm_interpretation(d, tv::grm_state(), accept) != tv::RunEnd::Normal) std::abort();
        tv::layout_grm_axes(s.pf, results, s.model, tv::grm_state().PAIRAXES, tdaxes, daxes, eaxes, ttaxes, tvaxes);
        VELCOLORMIN = VELCOLORMAX = 0.0f;
        std::vector<float> xyopt;
        if (tv::build_composite_section(results, s.pf.NLAYERS, DEPSECTPARMS{}, [](DDSECTION&) { return 0; },
                                        section, xyopt) != tv::CompositeOutcome::Made)
            std::abort();
        SCALEDYC(daxes, section);
        SCALEZYC(eaxes, section, s.model);
    }
    void redraw(int mode) {
        Spread& s = spread();
        REFRESHGRM(mode, s.pf, results, section, s.model, tvaxes, tdaxes, daxes, eaxes, false);
        WindowSelect(0);  // hands the held lines to the surface
    }
};

Window& window() {
    static Window w;
    return w;
}

void CompositeSectionOfTheRun(benchmark::State& state) {
    Window& w = window();
    Spread& s = spread();
    for (auto _ : state) {
        DDSECTION section;
        section.DX = s.pf.GEOSPACE;
        section.X1 = s.pf.XFIRST;
        section.X2 = s.pf.XLAST;
        std::vector<float> xyopt;
        tv::build_composite_section(w.results, s.pf.NLAYERS, DEPSECTPARMS{}, [](DDSECTION&) { return 0; },
                                    section, xyopt);
        benchmark::DoNotOptimize(section.DDDPTH.data());
    }
}
BENCHMARK(CompositeSectionOfTheRun)->Unit(benchmark::kMillisecond);

void RedrawDepthCompositeWithFill(benchmark::State& state) {
    Window& w = window();
    display_flags.LCFill = true;
    display_flags.LSplitWindow = false;
    for (auto _ : state) w.redraw(5);
}
BENCHMARK(RedrawDepthCompositeWithFill)->Unit(benchmark::kMillisecond);

void RedrawTimeDepthEverySegment(benchmark::State& state) {
    Window& w = window();
    display_flags.LSplitWindow = false;
    for (auto _ : state) w.redraw(1);
}
BENCHMARK(RedrawTimeDepthEverySegment)->Unit(benchmark::kMillisecond);

}  // namespace
