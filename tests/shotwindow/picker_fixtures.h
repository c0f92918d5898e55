#pragma once
// Synthetic traces and shot records for the picker tests and benchmarks:
// noise from a fixed generator, so every run sees the same samples, and
// arrivals with a known first sample.

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "storage/shot_record.h"

namespace tv::test {

// Gaussian noise of standard deviation sigma (a fixed linear congruential
// generator and the Box-Muller transform).
inline std::vector<float> gaussian_noise(int n, float sigma, std::uint32_t seed) {
    std::vector<float> v(static_cast<std::size_t>(n));
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ seed;
    auto uniform = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
    };
    for (int i = 0; i < n; ++i) {
        const double u1 = uniform(), u2 = uniform();
        v[i] = static_cast<float>(sigma * std::sqrt(-2.0 * std::log(u1)) *
                                  std::cos(6.283185307179586 * u2));
    }
    return v;
}

// An arrival from sample `onset` (1-based) on: amp sin(2 pi (k - onset) / period)
// decaying with exp(-(k - onset) / (2 period)); polarity -1 starts downwards.
inline void add_arrival(std::vector<float>& x, int onset, float amp, float period, float polarity) {
    for (int k = onset; k <= static_cast<int>(x.size()); ++k) {
        const double t = static_cast<double>(k - onset);
        x[k - 1] += static_cast<float>(polarity * amp * std::sin(6.283185307179586 * t / period) *
                                       std::exp(-t / (2.0 * period)));
    }
}

// Noise plus one arrival.
inline std::vector<float> onset_trace(int n, int onset, float amp, float period, float sigma,
                                      std::uint32_t seed, float polarity = 1.0f) {
    std::vector<float> x = gaussian_noise(n, sigma, seed);
    add_arrival(x, onset, amp, period, polarity);
    return x;
}

// A burst of noise: `length` samples from `start` of amp sin(2 pi k / period)
// under a sin^2 envelope (nothing outside the burst).
inline void add_burst(std::vector<float>& x, int start, int length, float amp, float period) {
    for (int k = 0; k < length; ++k) {
        const int i = start + k;
        if (i < 1 || i > static_cast<int>(x.size())) continue;
        const double e = std::sin(3.141592653589793 * k / length);
        x[i - 1] += static_cast<float>(amp * e * e * std::sin(6.283185307179586 * k / period));
    }
}

// The largest magnitude of a trace.
inline float trace_max(const std::vector<float>& x) {
    float m = 0.0f;
    for (float v : x) m = std::fmax(m, std::fabs(v));
    return m;
}

// A record holding the traces (all of one length) at sample interval dt (ms),
// with TRACEMAX their largest magnitudes, GEOLOC the trace numbers times 2 and
// no picks.
inline SHOTREC make_record(const std::vector<std::vector<float>>& traces, float dt) {
    SHOTREC sr;
    sr.NTRACE = static_cast<int>(traces.size());
    sr.NSAMP = traces.empty() ? 0 : static_cast<int>(traces[0].size());
    sr.DT = dt;
    int status = 0;
    ALLOCSR(sr, status);
    for (int j = 1; j <= sr.NTRACE; ++j) {
        const std::vector<float>& x = traces[j - 1];
        for (int i = 1; i <= sr.NSAMP; ++i) sr.TRACES(i, j) = x[i - 1];
        sr.TRACEMAX[j - 1] = trace_max(x);
        sr.GEOLOC[j - 1] = 2.0f * static_cast<float>(j);
    }
    return sr;
}

// A record that starts before its shot: each trace of `at_shot` (whose
// sample 1 lies at the shot) after `pre` samples recorded before it, so
// DELAY = -(pre + 1) dt and sample pre + 1 lies at the shot. The samples
// before the shot are noise of sigma (seed 100 + trace) with, when
// burst_amp is not 0, one period (`period` samples) of a burst of that
// amplitude from burst_ms before the shot.
inline SHOTREC record_before_shot(const std::vector<std::vector<float>>& at_shot, float dt, int pre,
                                  float sigma, float burst_ms, float burst_amp, float period) {
    std::vector<std::vector<float>> traces;
    const int burst = pre + 1 - static_cast<int>(std::lround(burst_ms / dt));
    for (std::size_t j = 0; j < at_shot.size(); ++j) {
        std::vector<float> x = gaussian_noise(pre, sigma, static_cast<std::uint32_t>(101 + j));
        if (burst_amp != 0.0f) add_burst(x, burst, static_cast<int>(period), burst_amp, period);
        x.insert(x.end(), at_shot[j].begin(), at_shot[j].end());
        traces.push_back(std::move(x));
    }
    SHOTREC sr = make_record(traces, dt);
    sr.DELAY = -static_cast<float>(pre + 1) * dt;
    return sr;
}

}  // namespace tv::test
