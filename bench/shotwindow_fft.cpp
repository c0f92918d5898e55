// The band-pass filter window filters every trace of a shot on each change
// of a corner: FILTRACE over a record of 48 traces of 16000 samples
// (transforms of 16384 points), the real transform pair under it, and the
// complex transform pair of the same length.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shotwindow/fft.h"
#include "shotwindow/spectrum.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 16000;

struct Record {
    std::vector<float> in;
    std::vector<float> out;
    Record() : in(static_cast<std::size_t>(kTraces) * kSamples), out(in.size()) {
        for (int j = 0; j < kTraces; ++j)
            for (int i = 0; i < kSamples; ++i)
                in[static_cast<std::size_t>(j) * kSamples + i] =
                    std::sin(0.013f * i * (j + 1)) + 0.2f * std::cos(0.9f * i);
    }
};

void BM_FiltraceRecord(benchmark::State& state) {
    Record r;
    tv::reset_filter_settings();
    const int m = static_cast<int>(std::lround(tv::filter_settings.FSmooth * kSamples));
    for (auto _ : state) {
        for (int j = 0; j < kTraces; ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * kSamples;
            FILTRACE(r.in.data() + at, r.out.data() + at, kSamples, m);
        }
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_FiltraceRecord)->Unit(benchmark::kMillisecond);

void BM_CoolPairRecord(benchmark::State& state) {
    const int p = tv::fft_exponent(kSamples);
    std::vector<float> data(2 * static_cast<std::size_t>(tv::fft_length(p)));
    for (std::size_t i = 0; i < data.size(); i += 2) data[i] = std::sin(0.01f * i);
    for (auto _ : state) {
        for (int j = 0; j < kTraces; ++j) {
            COOL(data.data(), p, 1.0f);
            COOL(data.data(), p, -1.0f);
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_CoolPairRecord)->Unit(benchmark::kMillisecond);

void BM_RealFftPairRecord(benchmark::State& state) {
    const int p = tv::fft_exponent(kSamples);
    std::vector<float> data(static_cast<std::size_t>(tv::fft_length(p)) + 2);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::sin(0.01f * i);
    for (auto _ : state) {
        for (int j = 0; j < kTraces; ++j) {
            tv::real_fft(data.data(), p);
            tv::real_fft_inverse(data.data(), p);
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_RealFftPairRecord)->Unit(benchmark::kMillisecond);

}  // namespace
