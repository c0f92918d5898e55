// The simple picker. For a start sample i the negative-pulse test looks at
// the steps j = i .. i + m and fails at the first j where the trace steps up
// by A or more, or where x(j+m-1) is not below -B; the positive test is its
// mirror. Both conditions depend on j alone, not on i, so instead of scanning
// m + 1 steps for every i, each test keeps the first failing j at or after i
// and moves it forward only when i passes it: every j is looked at once per
// test, and the result is the one the step-by-step scan gives.

#include <cstdint>

#include "shotwindow/pickers.h"

namespace {

enum Event { kNone = 0, kFail = 1, kEnd = 2 };

// The first event of one test at or after a start sample, kept as the start
// sample grows.
template <typename Test>
class NextEvent {
  public:
    NextEvent(int n, Test test) : n_(n), test_(test) {}
    // The first j >= i with an event (n + 1 and kNone when there is none up
    // to the last sample; the scan of a test never goes beyond sample n).
    int at(int i) {
        if (pos_ < i) {
            pos_ = i - 1;
            kind_ = kNone;
            while (++pos_ <= n_) {
                kind_ = test_(pos_);
                if (kind_ != kNone) break;
            }
        }
        return pos_;
    }
    Event kind() const { return kind_; }

  private:
    int n_;
    Test test_;
    int pos_ = 0;
    Event kind_ = kNone;
};

}  // namespace

void PICKSV(const float* x, int n, float s, int& pick, float a, float b, int m) {
    const float amin = a * s;
    const float bmin = b * s;
    pick = 0;
    const std::int64_t last = static_cast<std::int64_t>(n) - 2 * static_cast<std::int64_t>(m);
    if (last < 1) return;
    if (m < 0) {  // empty windows pass at once
        pick = 1;
        return;
    }
    // x(k) for 1-based k.
    const float* xs = x - 1;
    auto negative = [=](int j) -> Event {
        if (j + 1 > n || j + m - 1 > n) return kEnd;
        if (xs[j + 1] - xs[j] >= amin) return kFail;
        if (j + m - 1 >= 1 && xs[j + m - 1] >= -bmin) return kFail;
        return kNone;
    };
    auto positive = [=](int j) -> Event {
        if (j + 1 > n || j + m - 1 > n) return kEnd;
        if (xs[j] - xs[j + 1] >= amin) return kFail;
        if (j + m - 1 >= 1 && xs[j + m - 1] <= bmin) return kFail;
        return kNone;
    };
    NextEvent neg(n, negative);
    NextEvent pos(n, positive);
    for (int i = 1; i <= static_cast<int>(last); ++i) {
        const int window_end = i + m;
        if (neg.at(i) > window_end || neg.kind() == kEnd) {
            pick = i;
            return;
        }
        if (pos.at(i) > window_end || pos.kind() == kEnd) {
            pick = i;
            return;
        }
    }
}
