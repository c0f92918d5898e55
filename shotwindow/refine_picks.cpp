// Pick refinement: the noise of the start of the trace from the middle two
// thirds of its sorted samples, then the first run of 16 samples beyond twice
// the noise level near the pick.

#include <algorithm>
#include <cmath>
#include <vector>

#include "library/arrays.h"
#include "shotwindow/pickers.h"

namespace {

constexpr int kRounds = 5;
constexpr int kHalfWindow = 50;
constexpr float kTrimmed = 0.1666667f;
constexpr int kRun = 16;

// Sorts the first count values ascending. The exchange sort of the library
// and std::sort give the same sequence of values when no NaN is present;
// with a NaN the library's own rule decides.
void sort_ascending(float* v, int count) {
    const bool has_nan = std::any_of(v, v + count, [](float a) { return std::isnan(a); });
    if (has_nan)
        ORDER5(v, nullptr, nullptr, nullptr, nullptr, count, 1);
    else
        std::sort(v, v + count);
}

}  // namespace

void REFINEP(const float* x, int n, int& pick) {
    if (n < 1 || pick < 1 || pick > n) return;
    std::vector<float> work(static_cast<std::size_t>(n));
    for (int round = 0; round < kRounds; ++round) {
        const int p = pick;
        const int h = std::min({kHalfWindow, p - 1, n - p - 5});
        if (h < 0) return;  // within 5 samples of the end: nothing is scanned
        const int count = p + h;
        std::copy(x, x + count, work.begin());
        sort_ascending(work.data(), count);
        const int k = static_cast<int>(std::lround(static_cast<float>(count) * kTrimmed));
        const int used = count - 2 * k;
        float sum = 0.0f;
        float sumsq = 0.0f;
        for (int i = k; i < count - k; ++i) {
            sum += work[i];
            sumsq += work[i] * work[i];
        }
        const float u = sum / static_cast<float>(used);
        const float r = std::sqrt(sumsq / static_cast<float>(used));
        // The mean-free trace over the samples the scan and its runs read.
        const int lo = p - h;
        const int hi = std::min(n, p + h + kRun - 1);
        float* d = work.data() - 1;  // 1-based
        for (int i = lo; i <= hi; ++i) d[i] = x[i - 1] - u;
        const float r2 = 2.0f * r;
        int found = 0;
        for (int j = lo; j <= p + h && found == 0; ++j) {
            if (!(std::fabs(d[j]) >= r)) continue;
            if (j + kRun - 1 > n) continue;  // a run past the last sample fails
            bool run = true;
            if (d[j] > 0.0f) {
                for (int i = j; i < j + kRun && run; ++i) run = d[i] > r2;
            } else {
                for (int i = j; i < j + kRun && run; ++i) run = d[i] < -r2;
            }
            if (run) found = j;
        }
        if (found == 0 || found == pick) return;
        pick = found;
    }
}
