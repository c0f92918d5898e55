#include "shotwindow/fk_transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

#include "shotwindow/fft.h"
#include "shotwindow/spectrum.h"

namespace {

// The held transform: Nt by Nx complex values, column after column.
struct Held {
    std::vector<float> data;
    tv::FkSizes sizes;
    bool exists() const { return sizes.Nt > 0; }
    void release() {
        std::vector<float>().swap(data);
        sizes = tv::FkSizes{};
    }
};

Held& held() {
    static Held h;
    return h;
}

// 100 i / n rounded to the nearest integer, halves up.
int percent(int i, int n) {
    return static_cast<int>((200LL * i + n) / (2LL * n));
}

// Complex value (row, column), both counted from 0, of an Nt-row array.
float* element(float* data, int nt, int row, int col) {
    return data + 2 * (static_cast<std::size_t>(col) * nt + row);
}

void gather_row(float* data, int nt, int nx, int row, float* buffer) {
    for (int c = 0; c < nx; ++c) {
        const float* e = element(data, nt, row, c);
        buffer[2 * c] = e[0];
        buffer[2 * c + 1] = e[1];
    }
}

void scatter_row(float* data, int nt, int nx, int row, const float* buffer) {
    for (int c = 0; c < nx; ++c) {
        float* e = element(data, nt, row, c);
        e[0] = buffer[2 * c];
        e[1] = buffer[2 * c + 1];
    }
}

}  // namespace

tv::FkSizes tv::fk_sizes() { return held().sizes; }

void tv::reset_fk_transform() { held().release(); }

void FKSPECT(const float* traces, Array2<float>& spectrum, int n, int ntr, int m,
             tv::TransformProgress& progress, int& status) {
    Held& h = held();
    h.release();
    if (n < 1 || ntr < 1) {
        spectrum.clear();
        status = 0;
        return;
    }
    tv::FkSizes sz;
    sz.pt = tv::fft_exponent(n);
    sz.px = tv::fft_exponent(ntr);
    sz.Nt = tv::fft_length(sz.pt);
    sz.Nx = tv::fft_length(sz.px);
    sz.n = n;
    sz.ntr = ntr;
    const int nt = sz.Nt;
    const int nx = sz.Nx;

    std::vector<float> copy;
    std::vector<float> row;
    std::vector<float> data;
    Array2<float> out;
    try {
        // The largest first, so that a size beyond memory fails before the
        // others are made.
        data.assign(2 * static_cast<std::size_t>(nt) * static_cast<std::size_t>(nx), 0.0f);
        out.resize(nt / 2, nx);
        row.resize(2 * static_cast<std::size_t>(nx));
        copy.resize(n);
    } catch (const std::bad_alloc&) {
        progress.message(tv::kFkSpectAllocFailed);
        status = -1;
        return;
    } catch (const std::length_error&) {
        progress.message(tv::kFkSpectAllocFailed);
        status = -1;
        return;
    }

    progress.open(tv::kFkStageTimeToFrequency);
    auto cancel = [&] {
        progress.close();
        status = 1;
    };
    for (int j = 1; j <= ntr; ++j) {
        progress.bar(percent(j, ntr));
        if (progress.cancelled()) return cancel();
        const float* trace = traces + static_cast<std::size_t>(j - 1) * n;
        std::copy(trace, trace + n, copy.begin());
        if (m > 0 && m < n / 2) TSMOO(copy.data(), n, m);
        float* column = element(data.data(), nt, 0, j - 1);
        for (int i = 0; i < n; ++i) column[2 * i] = copy[i];
        COOL(column, sz.pt, 1.0f);
    }
    progress.stage(tv::kFkStageDistanceToWavenumber);
    for (int i = 1; i <= nt; ++i) {
        progress.bar(percent(i, nt));
        if (progress.cancelled()) return cancel();
        gather_row(data.data(), nt, nx, i - 1, row.data());
        COOL(row.data(), sz.px, 1.0f);
        scatter_row(data.data(), nt, nx, i - 1, row.data());
    }

    // Zero wavenumber goes to column Nx/2 + 1: the upper half of the
    // wavenumbers (the negative ones) first.
    const int half = nx / 2;
    double largest = 0.0;
    for (int c = 1; c <= nx; ++c) {
        const int source = c <= half ? half + c : c - half;
        for (int f = 1; f <= nt / 2; ++f) {
            const float* e = element(data.data(), nt, f - 1, source - 1);
            const double power = static_cast<double>(e[0]) * e[0] + static_cast<double>(e[1]) * e[1];
            largest = std::max(largest, power);
        }
    }
    const bool scale = largest > 0.0 && std::isfinite(largest);
    for (int c = 1; c <= nx; ++c) {
        const int source = c <= half ? half + c : c - half;
        for (int f = 1; f <= nt / 2; ++f) {
            const float* e = element(data.data(), nt, f - 1, source - 1);
            const double power = static_cast<double>(e[0]) * e[0] + static_cast<double>(e[1]) * e[1];
            out(f, c) = scale ? static_cast<float>(power / largest) : 0.0f;
        }
    }
    progress.close();
    h.data.swap(data);
    h.sizes = sz;
    spectrum = std::move(out);
    status = 0;
}

void FKTRACES(float* traces, int n, int ntr, float dt, float dx,
              tv::TransformProgress& progress, int& status) {
    const Held& h = held();
    if (!h.exists() || n > h.sizes.Nt || ntr > h.sizes.Nx) {
        progress.message(tv::kFkNoTransform);
        status = -1;
        return;
    }
    const tv::FkSizes& sz = h.sizes;
    const int nt = sz.Nt;
    const int nx = sz.Nx;
    std::vector<float> row;
    std::vector<float> work;
    try {
        row.resize(2 * static_cast<std::size_t>(nx));
        work = h.data;
    } catch (const std::bad_alloc&) {
        progress.message(tv::kFkTracesAllocFailed);
        status = -1;
        return;
    }

    const float df = 1000.0f / (2.0f * dt * static_cast<float>(nt - 1));
    const float dk = 1.0f / (2.0f * dx * static_cast<float>(nx - 1));
    const tv::FilterSettings& fs = tv::filter_settings;
    constexpr float kHalfPi = 1.5707965f;

    progress.open(tv::kFkStageWavenumberToDistance);
    auto cancel = [&] {
        progress.close();
        status = 1;
    };
    for (int i = 1; i <= nt; ++i) {
        progress.bar(percent(i, nt));
        if (progress.cancelled()) return cancel();
        gather_row(work.data(), nt, nx, i - 1, row.data());
        const bool positive = i <= nt / 2;
        const float f = positive ? static_cast<float>(i - 1) * df : static_cast<float>(nt + 1 - i) * df;
        for (int s = 0; s < 2; ++s) {
            const float v0 = fs.Velocity[s];
            if (v0 == 0.0f || nx / 2 < 2) continue;
            const float width = fs.Widths[s] * v0;
            const float enhance = fs.Enhance[s];
            // Set 1 acts on the upper columns of the positive-frequency rows,
            // set 2 on their lower columns; the negative rows the other way.
            const bool upper = (s == 0) == positive;
            for (int j = 2; j <= nx / 2; ++j) {
                const float v = f / (static_cast<float>(j - 1) * dk);
                const float x = (v - v0) * kHalfPi / width;
                // A NaN x fails both comparisons: gain 1.
                if (!(-kHalfPi < x && x < kHalfPi)) continue;
                const float g = (enhance - 1.0f) * std::cos(x) + 1.0f;
                const int c = upper ? nx + 2 - j : j;
                row[2 * (c - 1)] *= g;
                row[2 * (c - 1) + 1] *= g;
            }
        }
        COOL(row.data(), sz.px, -1.0f);
        scatter_row(work.data(), nt, nx, i - 1, row.data());
    }
    progress.stage(tv::kFkStageFrequencyToTime);
    for (int j = 1; j <= nx; ++j) {
        progress.bar(percent(j, nx));
        if (progress.cancelled()) return cancel();
        COOL(element(work.data(), nt, 0, j - 1), sz.pt, -1.0f);
    }
    const float scale = static_cast<float>(nx) * static_cast<float>(nt);
    for (int j = 1; j <= ntr; ++j) {
        const float* column = element(work.data(), nt, 0, j - 1);
        float* trace = traces + static_cast<std::size_t>(j - 1) * n;
        for (int k = 0; k < n; ++k) trace[k] = column[2 * k] / scale;
    }
    progress.close();
    status = 0;
}
