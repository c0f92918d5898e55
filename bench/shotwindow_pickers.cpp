// The automatic pickers over a shot record of 48 traces of 16000 samples
// (2 s at 0.125 ms, arrivals moving out along the spread under noise), and
// the simple-pick training over its default grid of 4760 trials.

#include <benchmark/benchmark.h>

#include <vector>

#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/picker_training.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;
constexpr float kDt = 0.125f;       // ms
constexpr float kPeriod = 120.0f;   // samples: 15 ms

int onset_of(int trace) { return 400 + 90 * trace; }

const SHOTREC& record() {
    static const SHOTREC sr = [] {
        std::vector<std::vector<float>> traces;
        for (int j = 1; j <= kTraces; ++j)
            traces.push_back(tv::test::onset_trace(kSamples, onset_of(j), 1.0f, kPeriod, 0.01f,
                                                   static_cast<std::uint32_t>(j), -1.0f));
        SHOTREC r = tv::test::make_record(traces, kDt);
        for (int j = 1; j <= kTraces; ++j) r.IBPICK[j - 1] = onset_of(j);  // hand picks
        return r;
    }();
    return sr;
}

// A wavelet of two periods cut from the first arrival.
PICKWAVELET wavelet() {
    const SHOTREC& sr = record();
    PICKWAVELET w;
    const float t1 = static_cast<float>(onset_of(1)) * kDt;
    (void)tv::cut_picking_wavelet(sr, 1, t1, t1 + 2.0f * kPeriod * kDt, w);
    return w;
}

template <typename Pick>
void run(benchmark::State& state, Pick pick) {
    SHOTREC sr = record();
    for (auto _ : state) {
        pick(sr);
        benchmark::DoNotOptimize(sr.IBPICK.data());
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}

void BM_SimplePick(benchmark::State& state) {
    run(state, [](SHOTREC& sr) { (void)tv::simple_pick_record(sr, tv::SimplePickSet{}); });
}
BENCHMARK(BM_SimplePick)->Unit(benchmark::kMillisecond);

void BM_HatherlyPick(benchmark::State& state) {
    run(state, [](SHOTREC& sr) { (void)tv::hatherly_pick_record(sr, tv::HatherlyPickSet{}); });
}
BENCHMARK(BM_HatherlyPick)->Unit(benchmark::kMillisecond);

void BM_BoxPick(benchmark::State& state) {
    run(state, [](SHOTREC& sr) { (void)tv::box_pick_record(sr, tv::BoxPickSet{}); });
}
BENCHMARK(BM_BoxPick)->Unit(benchmark::kMillisecond);

void BM_WaveletPick(benchmark::State& state) {
    const PICKWAVELET w = wavelet();
    state.counters["wavelet_samples"] = w.NW;
    run(state, [&w](SHOTREC& sr) { (void)tv::wavelet_pick_record(sr, tv::WaveletPickSet{}, w); });
}
BENCHMARK(BM_WaveletPick)->Unit(benchmark::kMillisecond);

void BM_RefinePicks(benchmark::State& state) {
    PICKPARMS parms;
    parms.box.refine = true;  // Repick Now refines every pick
    run(state, [&parms](SHOTREC& sr) { (void)tv::repick_record(sr, parms, 1, PICKWAVELET{}); });
}
BENCHMARK(BM_RefinePicks)->Unit(benchmark::kMillisecond);

void BM_SimplePickTraining(benchmark::State& state) {
    const SHOTREC& sr = record();
    for (auto _ : state) {
        tv::SimplePickSet set;
        benchmark::DoNotOptimize(
            tv::train_simple_picker(sr, set, tv::SimpleTrainingRanges{}, nullptr));
    }
}
BENCHMARK(BM_SimplePickTraining)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
