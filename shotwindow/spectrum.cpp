#include "shotwindow/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "shotwindow/fft.h"

tv::FilterSettings tv::filter_settings;

void tv::reset_filter_settings() { filter_settings = FilterSettings{}; }

namespace {

// Working storage of SPECTRUM and FILTRACE, kept between calls.
struct Work {
    std::vector<float> copy;       // the tapered trace
    std::vector<float> transform;  // N reals, then X(0) .. X(N/2): N + 2 floats
    std::vector<float> weights;    // the band-pass weight of each of the N values
};

Work& work() {
    static Work w;
    return w;
}

// Sizes the working storage for n samples and N = 2^p points; false when it
// cannot be obtained.
bool reserve(int n, int p) {
    Work& w = work();
    const std::size_t points = std::size_t{1} << p;
    try {
        if (w.copy.size() < static_cast<std::size_t>(n)) w.copy.resize(n);
        if (w.transform.size() < points + 2) w.transform.resize(points + 2);
        if (w.weights.size() < points) w.weights.resize(points);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Transforms the trace: tapered when 0 < m < n / 2, padded with zeros to N
// points; leaves X(0) .. X(N/2) in the working storage.
float* transform(const float* x, int n, int m, int p) {
    Work& w = work();
    const std::size_t points = std::size_t{1} << p;
    float* copy = w.copy.data();
    std::copy(x, x + n, copy);
    if (m > 0 && m < n / 2) TSMOO(copy, n, m);
    float* t = w.transform.data();
    std::copy(copy, copy + n, t);
    std::fill(t + n, t + points + 2, 0.0f);
    tv::real_fft(t, p);
    return t;
}

// The bin of a corner: the nearest integer of corner * h, halves away from
// zero, computed without converting a value outside -1..h + 1 (a NaN counts
// as below 1).
int raw_bin(float corner, int h) {
    const float v = corner * static_cast<float>(h);
    if (!(v > -1.0f)) return -1;
    if (v > static_cast<float>(h) + 1.0f) return h + 1;
    return static_cast<int>(std::lround(v));
}

int bin(float corner, int h) { return std::clamp(raw_bin(corner, h), 1, h); }

// Applies the band-pass weights of s for N = 2^p points through
// scale(k, w), which multiplies complex value k (1..N/2) and its partner
// N + 1 - k by w.
template <typename Scale>
void apply_bandpass(const tv::FilterSettings& s, int p, Scale scale) {
    const int h = (1 << p) / 2;
    if (h < 1) return;
    auto zero = [&](int from, int to) {
        for (int k = from; k <= to; ++k) scale(k, 0.0f);
    };
    auto rise = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            scale(k, static_cast<float>(k - from) / static_cast<float>(to - from));
    };
    auto fall = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            scale(k, 1.0f - static_cast<float>(k - from) / static_cast<float>(to - from));
    };

    int i1 = raw_bin(s.Freq1, h);
    if (i1 < 1) {
        i1 = 1;
    } else {
        i1 = std::min(i1, h);
        zero(1, i1);
    }
    const int i2 = bin(s.Freq2, h);
    if (i1 < i2) rise(i1, i2);
    const int i3 = bin(s.Freq3, h);
    const int i4 = bin(s.Freq4, h);
    if (i3 < i4) fall(i3, i4);
    int last = i4;
    if (s.two_bands) {
        int i5 = bin(s.Freq5, h);
        if (i4 < i5)
            zero(i4 + 1, i5);
        else if (i5 < i4)
            i5 = std::min(i4 + 1, h);
        const int i6 = bin(s.Freq6, h);
        if (i5 < i6) rise(i5, i6);
        const int i7 = bin(s.Freq7, h);
        const int i8 = bin(s.Freq8, h);
        if (i7 < i8) fall(i7, i8);
        last = i8;
    }
    if (last < h) zero(last + 1, h);
}

}  // namespace

void tv::bandpass_weights(const FilterSettings& s, int p, float* weights) {
    const int n = 1 << p;
    std::fill(weights, weights + n, 1.0f);
    apply_bandpass(s, p, [&](int k, float w) {
        weights[k - 1] *= w;
        weights[n - k] *= w;
    });
}

void TSMOO(float* x, int n, int m) {
    if (n < 1) return;
    x[0] = 0.0f;
    x[n - 1] = 0.0f;
    if (m < 2) return;
    const float c = 3.141593f / static_cast<float>(m - 1);
    for (int j = 0; j <= m - 2; ++j) {
        const float f = (std::cos(static_cast<float>(m - 1 - j) * c) + 1.0f) / 2.0f;
        if (2 + j <= n) x[1 + j] *= f;
        if (n - 1 - j >= 1) x[n - 2 - j] *= f;
    }
}

int SPECTRUM(const float* x, float* out, int n, int m) {
    if (n < 2) return 0;
    const int p = tv::fft_exponent(n);
    if (!reserve(n, p)) return -1;
    const float* c = transform(x, n, m, p);
    const int half = (1 << p) / 2;
    // Powers in double: squares of large transform values would overflow a
    // float before the normalisation brings them back to 0..1.
    double largest = 0.0;
    for (int k = 0; k < half; ++k) {
        const double re = c[2 * k];
        const double im = c[2 * k + 1];
        largest = std::max(largest, re * re + im * im);
    }
    const bool scale = largest > 0.0 && std::isfinite(largest);
    for (int k = 0; k < half; ++k) {
        const double re = c[2 * k];
        const double im = c[2 * k + 1];
        out[k] = scale ? static_cast<float>((re * re + im * im) / largest) : 0.0f;
    }
    return 0;
}

// The weights apply to value k and to its partner N + 1 - k (counted from
// 1), which for a real trace is not the value's conjugate (that is
// N + 2 - k). The real part that FILTRACE keeps is therefore the trace
// filtered with the symmetric weights (w(k) + w(N - k)) / 2 (counted from 0),
// whose result is real: it is computed as such, with the real transform.
int FILTRACE(const float* x, float* y, int n, int m) {
    if (n < 1) return 0;
    const int p = tv::fft_exponent(n);
    if (!reserve(n, p)) return -1;
    float* c = transform(x, n, m, p);
    if (p == 0) {
        y[0] = c[0];
        return 0;
    }
    const int points = 1 << p;
    float* w = work().weights.data();
    tv::bandpass_weights(tv::filter_settings, p, w);
    for (int k = 0; k <= points / 2; ++k) {
        const float ws = 0.5f * (w[k] + w[(points - k) % points]);
        c[2 * k] *= ws;
        c[2 * k + 1] *= ws;
    }
    tv::real_fft_inverse(c, p);
    std::copy(c, c + n, y);
    return 0;
}
