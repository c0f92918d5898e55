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
#include <limits>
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
    // Every sample adds its terms in one order: itself, then y(i-k) and
    // y(i+k) for k = 1..m, those outside the trace left out; its weights in
    // the same order.
    auto edge = [&](int i) {
        float sum = y0[i];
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
    };
    const int inner_from = m, inner_to = n - m;  // samples with every neighbour
    if (inner_from >= inner_to) {
        for (int i = 0; i < n; ++i) edge(i);
        return;
    }
    for (int i = 0; i < inner_from; ++i) edge(i);
    for (int i = inner_to; i < n; ++i) edge(i);
    float inner_wsum = 1.0f;
    for (int k = 1; k <= m; ++k) {
        inner_wsum += w[k];
        inner_wsum += w[k];
    }
    // Inside, the terms are added neighbour by neighbour over all samples at
    // once, in the order above.
    float* out = y + inner_from;
    const float* src = y0.data() + inner_from;
    const int count = inner_to - inner_from;
    std::copy(src, src + count, out);
    for (int k = 1; k <= m; ++k) {
        const float wk = w[k];
        const float* before = src - k;
        const float* after = src + k;
        for (int i = 0; i < count; ++i) {
            out[i] += wk * before[i];
            out[i] += wk * after[i];
        }
    }
    for (int i = 0; i < count; ++i) out[i] /= inner_wsum;
}

namespace {

// The first j from pos to iend - 2 at which test(j) holds, or 0. The tests of
// a block of 16 are made side by side without a branch (the box function of
// a noisy trace turns too often for a branch per test to be predicted), and
// only a block with a hit is searched.
template <typename Test>
int first_hit(int pos, int iend, Test test) {
    constexpr int kBlock = 16;
    int j = pos;
    for (; j + kBlock - 1 <= iend - 2; j += kBlock) {
        unsigned char hit[kBlock];
        for (int t = 0; t < kBlock; ++t) hit[t] = test(j + t);
        std::uint64_t lo, hi;
        std::memcpy(&lo, hit, 8);
        std::memcpy(&hi, hit + 8, 8);
        if ((lo | hi) == 0) continue;
        for (int t = 0; t < kBlock; ++t)
            if (hit[t]) return j + t;
    }
    for (; j <= iend - 2; ++j)
        if (test(j)) return j;
    return 0;
}

}  // namespace

void FMAX(const float* box, int iend, float level, int& pos, bool& found) {
    const float* bx = box - 1;  // 1-based
    const int j = first_hit(pos, iend, [bx, level](int k) -> unsigned char {
        return (bx[k] <= bx[k + 1]) & (bx[k + 1] > bx[k + 2]) & (bx[k + 1] > level);
    });
    found = j > 0;
    if (found) pos = j + 2;
}

void FMIN(const float* box, int iend, float level, int& pos, bool& found) {
    const float* bx = box - 1;
    const int j = first_hit(pos, iend, [bx, level](int k) -> unsigned char {
        return (bx[k] <= bx[k + 1]) & (bx[k + 1] < bx[k + 2]) & (bx[k + 1] < -level);
    });
    found = j > 0;
    if (found) pos = j + 2;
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
            // In 64 bits: a typed count of cycles (no bound: the spin
            // field takes any whole number) must not overflow the move.
            const std::int64_t moved =
                at - (static_cast<std::int64_t>(set.cycles_back) + 1) * static_cast<std::int64_t>(p);
            pick = static_cast<int>(std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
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

// What a scan of v(1..n) from -1.0e20 that keeps a value only when it is
// greater ends with (NaN is never kept), taken in four interleaved lanes.
float largest_of(const float* v, int n) {
    constexpr int kLanes = 8;
    float lane[kLanes];
    for (float& l : lane) l = -1.0e20f;
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int l = 0; l < kLanes; ++l) lane[l] = v[i + l] > lane[l] ? v[i + l] : lane[l];
    for (; i < n; ++i) lane[0] = v[i] > lane[0] ? v[i] : lane[0];
    float top = lane[0];
    for (int l = 1; l < kLanes; ++l) top = lane[l] > top ? lane[l] : top;
    return top;
}

}  // namespace

namespace {

// One box length: its first full window and the range its recurrence fills.
struct BoxRun {
    int p;
    float* bx;  // 1-based
    int from;   // ibeg + p, the first sample of the recurrence
    int last;   // min(iend + p - 1, n - 1)
};

BoxRun start_box(const float* ys, int n, int ibeg, int iend, int p, float* box) {
    BoxRun r{p, box - 1, ibeg + p, std::min(iend + p - 1, n - 1)};
    // 0 where no box is computed: before the first full window and after last.
    std::fill(box, box + (ibeg + p - 2), 0.0f);
    if (r.last + 1 <= n) std::fill(r.bx + std::max(r.last + 1, r.from), r.bx + n + 1, 0.0f);
    float first = 0.0f;
    for (int j = ibeg; j <= ibeg + p - 1; ++j) first += ys[j];
    r.bx[ibeg + p - 1] = first;
    return r;
}

// BOX(j) = BOX(j-1) - Y(j-P) + Y(j) over j = from..to.
void run_box(const float* ys, const BoxRun& r, int from, int to) {
    if (from > to) return;
    float* bx = r.bx;
    const int p = r.p;
    float v = bx[from - 1];  // kept in a register, not read back from the array
    for (int j = from; j <= to; ++j) {
        v = v - ys[j - p] + ys[j];
        bx[j] = v;
    }
}

tv::BoxFunction finish_box(const BoxRun& r, int n, int ibeg, bool with_top) {
    tv::BoxFunction f;
    if (with_top && r.from <= r.last) f.top = largest_of(r.bx + r.from, r.last - r.from + 1);
    float sum = 0.0f;
    const int avg_end = std::min(ibeg + 2 * r.p - 1, n);
    for (int j = ibeg + r.p - 1; j <= avg_end; ++j) sum += r.bx[j];
    f.average = sum / static_cast<float>(r.p);
    return f;
}

}  // namespace

namespace tv {

BoxFunction box_function(const float* y, int n, int ibeg, int iend, int p, float* box) {
    const float* ys = y - 1;
    const BoxRun r = start_box(ys, n, ibeg, iend, p, box);
    run_box(ys, r, r.from, r.last);
    return finish_box(r, n, ibeg, true);
}

void box_function_pair(const float* y, int n, int ibeg, int iend, int p1, float* box1,
                       BoxFunction& f1, int p2, float* box2, BoxFunction& f2, bool with_top) {
    const float* ys = y - 1;
    const BoxRun r1 = start_box(ys, n, ibeg, iend, p1, box1);
    const BoxRun r2 = start_box(ys, n, ibeg, iend, p2, box2);
    // Each recurrence waits on its own previous box; running the two side by
    // side lets one proceed while the other waits.
    const int lead_end = std::min(r2.from - 1, r1.last);
    run_box(ys, r1, r1.from, lead_end);
    const int common_end = std::min(r1.last, r2.last);
    int j = std::max(r1.from, r2.from);
    if (j <= common_end) {
        float* b1 = r1.bx;
        float* b2 = r2.bx;
        float v1 = b1[j - 1], v2 = b2[j - 1];
        for (; j <= common_end; ++j) {
            v1 = v1 - ys[j - p1] + ys[j];
            v2 = v2 - ys[j - p2] + ys[j];
            b1[j] = v1;
            b2[j] = v2;
        }
    }
    run_box(ys, r1, std::max(j, lead_end + 1), r1.last);
    run_box(ys, r2, std::max(j, r2.from), r2.last);
    f1 = finish_box(r1, n, ibeg, with_top);
    f2 = finish_box(r2, n, ibeg, with_top);
}

}  // namespace tv

int PICKBX(const float* x, int n, int ibeg, int iend, float dt, int& pick,
           const tv::BoxPickSet& set) {
    pick = 0;
    if (ibeg < 1) ibeg = 1;
    if (iend > n) iend = n;
    // No trace holds more maxima than samples: a count typed far beyond that
    // (99,999,999) sizes nothing by it.
    const int kmax = std::clamp(set.max_maxima, 0, std::max(n, 0));
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    std::vector<float> y;
    std::vector<float> box, next_box;
    tv::BoxMaxima maxima;
    try {
        y.assign(x, x + size);
        box.resize(size);
        next_box.resize(size);
        maxima.value.assign(static_cast<std::size_t>(kmax), 0.0f);
        maxima.sample.assign(static_cast<std::size_t>(kmax), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    TRIFILT(y.data(), n, 7);

    const tv::BoxLengths L = tv::box_lengths(set, dt, n);
    tv::BoxMemory memory;
    pick = -1;
    // Lengths below 1 give no box: start at the first length of the sequence
    // that is at least 1. A length fits when its first window ends by iend.
    std::int64_t p64 = L.pmin;
    if (p64 < 1) p64 += (1 - p64 + L.step - 1) / L.step * L.step;
    auto fits = [&](std::int64_t p) { return p <= L.pmax && ibeg + p - 1 <= iend; };
    // The first length never gives a pick, so lengths are made in pairs: the
    // second of a pair waits in next_box for its turn.
    bool next_ready = false;
    tv::BoxFunction next_f;
    for (; fits(p64); p64 += L.step) {
        const int p = static_cast<int>(p64);
        tv::BoxFunction f;
        if (next_ready) {
            box.swap(next_box);
            f = next_f;
            next_ready = false;
        } else if (fits(p64 + L.step)) {
            tv::box_function_pair(y.data(), n, ibeg, iend, p, box.data(), f,
                                  static_cast<int>(p64 + L.step), next_box.data(), next_f,
                                  !set.use_power);
            next_ready = true;
        } else {
            f = tv::box_function(y.data(), n, ibeg, iend, p, box.data());
        }
        float* bx = box.data() - 1;  // 1-based

        float low, high;
        if (set.use_power) {
            low = 0.0f;
            high = -1.0e20f;
            const int from = ibeg + p - 1, to = iend - ibeg;
            if (from <= to) {
                for (int j = from; j <= to; ++j) {
                    const float d = bx[j] - f.average;
                    bx[j] = d * std::fabs(d);
                }
                high = largest_of(bx + from, to - from + 1);
            }
        } else {
            low = f.average;
            high = f.top;
        }
        const float level =
            low + (high - low) * static_cast<float>(L.level_percent) / 100.0f;
        FINDMAX(box.data(), ibeg, iend, p, level, kmax, maxima);
        int found = 0;
        if (TESTMAX(maxima, set, low, L.half_tolerance, p, memory, found)) {
            // Moved forward past the trace's end (a negative count of cycles
            // back) there is no sample to pick.
            pick = found > n ? -1 : found;
            return 0;
        }
    }
    return 0;
}
