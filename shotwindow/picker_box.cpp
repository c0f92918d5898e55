// The box picker: running sums ("boxes") of the smoothed trace for a range of
// box lengths P; the first strong maximum of the box function that is found
// again, not grown, at the next length gives the pick, moved back by whole
// periods. The average of the box function runs over P + 1 boxes and is
// divided by P, and the power transform covers only samples up to
// iend - ibeg, as the system has always computed them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "library/numeric.h"
#include "shotwindow/pickers.h"

namespace tv {

BoxLengths box_lengths(const BoxPickSet& set, float dt, int n) {
    BoxLengths L;
    L.pmin = pick_nint(set.min_period / dt);
    L.pmax = std::min(pick_nint(set.max_period / dt), n);
    L.step = std::max(
        1, pick_nint((set.max_period - set.min_period) / dt / static_cast<float>(set.period_steps)));
    L.tolerance = std::max(2, pick_nint(set.tolerance / dt));
    L.half_tolerance = L.tolerance / 2;
    // The whole percent, fraction dropped (a value no int holds counts as 0).
    const float pct = set.pct_of_max;
    L.level_percent = std::fabs(pct) < 2147483647.0f ? static_cast<int>(pct) : 0;
    return L;
}

}  // namespace tv

void TRIFILT(float* y, int n, int m) {
    if (n < 1) return;
    if (m < 1) return;  // a mean of y(i) alone
    const std::vector<float> y0(y, y + n);
    std::vector<float> w(static_cast<std::size_t>(m) + 1, 1.0f);
    for (int k = 2; k <= m; ++k) w[k] = 1.0f / static_cast<float>(k);
    // Inside the trace every neighbour counts; the weights are added in the
    // order of the terms, as at the edges.
    float inner_wsum = 1.0f;
    for (int k = 1; k <= m; ++k) {
        inner_wsum += w[k];
        inner_wsum += w[k];
    }
    for (int i = 0; i < n; ++i) {
        float sum = y0[i];
        if (i >= m && i + m < n) {
            for (int k = 1; k <= m; ++k) {
                sum += w[k] * y0[i - k];
                sum += w[k] * y0[i + k];
            }
            y[i] = sum / inner_wsum;
            continue;
        }
        float wsum = 1.0f;
        for (int k = 1; k <= m; ++k) {
            if (i - k >= 0) {
                sum += w[k] * y0[i - k];
                wsum += w[k];
            }
            if (i + k < n) {
                sum += w[k] * y0[i + k];
                wsum += w[k];
            }
        }
        y[i] = sum / wsum;
    }
}

void FMAX(const float* box, int iend, float level, int& pos, bool& found) {
    const float* bx = box - 1;  // 1-based
    for (int j = pos; j <= iend - 2; ++j) {
        if (bx[j] <= bx[j + 1] && bx[j + 1] > bx[j + 2] && bx[j + 1] > level) {
            pos = j + 2;
            found = true;
            return;
        }
    }
    found = false;
}

void FMIN(const float* box, int iend, float level, int& pos, bool& found) {
    const float* bx = box - 1;
    for (int j = pos; j <= iend - 2; ++j) {
        if (bx[j] <= bx[j + 1] && bx[j + 1] < bx[j + 2] && bx[j + 1] < -level) {
            pos = j + 2;
            found = true;
            return;
        }
    }
    found = false;
}

int FINDMAX(const float* box, int ibeg, int iend, int p, float level, int max_count,
            tv::BoxMaxima& maxima) {
    maxima.count = 0;
    int pos = ibeg + p;
    while (maxima.count < max_count && pos < iend) {
        bool found = false;
        FMAX(box, iend, level, pos, found);
        if (!found) break;
        const int top = pos - 1;
        FMIN(box, iend, level, pos, found);
        if (!found) break;
        const int trough = pos - 1;
        if (2.0f / 3.0f * box[top - 1] >= box[trough - 1]) {
            maxima.value[maxima.count] = box[top - 1];
            maxima.sample[maxima.count] = top;
            ++maxima.count;
        }
    }
    return maxima.count;
}

bool TESTMAX(const tv::BoxMaxima& maxima, const tv::BoxPickSet& set, float low,
             int half_tolerance, int p, tv::BoxMemory& memory, int& pick) {
    if (maxima.count < 1) return false;  // nothing recorded: the memory stays
    const float h = set.use_average
                        ? set.pct_of_average * AVGOF(maxima.value.data(), maxima.count) / 100.0f
                        : low;
    for (int k = 0; k < maxima.count; ++k) {
        const float v = maxima.value[k];
        if (!(v > h)) continue;
        const int at = maxima.sample[k];
        if (memory.sample - half_tolerance <= at && at <= memory.sample + half_tolerance &&
            memory.amplitude >= v) {
            pick = at - (set.cycles_back + 1) * p;
            return true;
        }
        memory.amplitude = v;
        memory.sample = at;
        return false;
    }
    memory.amplitude = maxima.value[0];
    memory.sample = maxima.sample[0];
    return false;
}

namespace {

// Fills box(1..n) for box length p (which fits: ibeg + p - 1 <= iend <= n)
// and returns the largest box value from sample ibeg + p on (-1.0e20 when
// none is computed).
float fill_box(const float* y, int n, int ibeg, int iend, int p, float* box) {
    std::memset(box, 0, sizeof(float) * static_cast<std::size_t>(n));
    const float* ys = y - 1;
    float* bx = box - 1;
    float first = 0.0f;
    for (int j = ibeg; j <= ibeg + p - 1; ++j) first += ys[j];
    bx[ibeg + p - 1] = first;
    float top = -1.0e20f;
    const int last = std::min(iend + p - 1, n - 1);
    for (int j = ibeg + p; j <= last; ++j) {
        bx[j] = bx[j - 1] - ys[j - p] + ys[j];
        if (bx[j] > top) top = bx[j];
    }
    return top;
}

}  // namespace

int PICKBX(const float* x, int n, int ibeg, int iend, float dt, int& pick,
           const tv::BoxPickSet& set) {
    pick = 0;
    if (ibeg < 1) ibeg = 1;
    if (iend > n) iend = n;
    const int kmax = std::max(set.max_maxima, 0);
    std::vector<float> y;
    std::vector<float> box;
    tv::BoxMaxima maxima;
    try {
        y.assign(x, x + std::max(n, 0));
        box.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
        maxima.value.assign(static_cast<std::size_t>(kmax), 0.0f);
        maxima.sample.assign(static_cast<std::size_t>(kmax), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    TRIFILT(y.data(), n, 7);

    const tv::BoxLengths L = tv::box_lengths(set, dt, n);
    tv::BoxMemory memory;
    pick = -1;
    float* bx = box.data() - 1;  // 1-based
    // Lengths below 1 give no box: start at the first length of the sequence
    // that is at least 1.
    std::int64_t p64 = L.pmin;
    if (p64 < 1) p64 += (1 - p64 + L.step - 1) / L.step * L.step;
    for (; p64 <= L.pmax; p64 += L.step) {
        const int p = static_cast<int>(p64);
        if (ibeg + p - 1 > iend) break;      // this and every longer box run past iend
        const float top = fill_box(y.data(), n, ibeg, iend, p, box.data());

        // Average over the P + 1 boxes from the first full one (not past n), over P.
        float sum = 0.0f;
        const int avg_end = std::min(ibeg + 2 * p - 1, n);
        for (int j = ibeg + p - 1; j <= avg_end; ++j) sum += bx[j];
        const float avg = sum / static_cast<float>(p);

        float low, high;
        if (set.use_power) {
            low = 0.0f;
            high = -1.0e20f;
            if (ibeg + p - 1 <= iend - ibeg) {
                for (int j = ibeg + p - 1; j <= iend - ibeg; ++j) {
                    const float d = bx[j] - avg;
                    bx[j] = d < 0.0f ? -(d * d) : d * d;
                    if (bx[j] > high) high = bx[j];
                }
            }
        } else {
            low = avg;
            high = top;
        }
        const float level =
            low + (high - low) * static_cast<float>(L.level_percent) / 100.0f;
        FINDMAX(box.data(), ibeg, iend, p, level, kmax, maxima);
        int found = 0;
        if (TESTMAX(maxima, set, low, L.half_tolerance, p, memory, found)) {
            pick = found;
            return 0;
        }
    }
    return 0;
}
