#include "shotwindow/picker_training.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "library/work_budget.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/picker_support.h"
#include "shotwindow/pickers.h"
#include "storage/shot_record.h"

namespace tv {

namespace {

// The whole part of a real, kept within the range of int (NaN gives 0).
std::int64_t whole_part(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int64_t>(v);
}

// The samples each trace is picked over (from the record's first pick
// sample on), as Simple Pick takes them; `levelled` holds the copies of the
// traces that the noise before the shot levels.
struct Spans {
    std::vector<std::vector<float>> levelled;
    std::vector<picking::PickSpan> spans;
    explicit Spans(const SHOTREC& sr) {
        const int first = first_pick_sample(sr);
        const auto ntr = static_cast<std::size_t>(picking::trace_count(sr));
        levelled.resize(ntr);
        spans.reserve(ntr);
        for (int t = 1; t <= picking::trace_count(sr); ++t)
            spans.push_back(picking::pick_span(sr, t, first, levelled[static_cast<std::size_t>(t - 1)]));
    }
};

// Simple Pick's pick of a trace with the fractions a and b and the window m.
int simple_pick_of(const picking::PickSpan& t, float a, float b, int m) {
    int p = 0;
    PICKSV(t.x, t.n, t.reference, p, a, b, m);
    return t.on_record(p);
}

// The simple picker over every trace of a record for the many parameter sets
// of the training, giving Simple Pick's picks (PICKSV over each trace's
// span). For a pulse window m >= 1 (with i <= n - 2m no scan reads past the
// trace) the negative-pulse test passes
// at start i exactly when no rise x(j+1) - x(j) >= a s occurs for
// j = i .. i + m and the m + 1 samples i + m - 1 .. i + 2m - 1 all lie below
// -b s (are not >= -b s); the positive test likewise with drops and samples
// above b s (not <= b s). The index keeps per trace the next rise and the
// next drop from every sample for the current a, and the runs of samples
// below -b s and above b s for every b of the grid, so that a trial visits
// only those runs.
class SimplePickIndex {
  public:
    explicit SimplePickIndex(const SHOTREC& sr)
        : traces_(sr),
          spans_(traces_.spans),
          n_(spans_.empty() ? 0 : spans_.front().n),
          ntr_(static_cast<int>(spans_.size())),
          next_rise_(static_cast<std::size_t>(ntr_) * static_cast<std::size_t>(n_ + 1)),
          next_drop_(next_rise_.size()) {}

    // Windows shorter than this are left to PICKSV itself; the training's
    // windows are at least 3 samples.
    static constexpr int kShortestWindow = 3;

    // The rises and drops of at least a s, for every trace.
    void set_a(float a) {
        a_ = a;
        for (int t = 1; t <= ntr_; ++t) {
            const float* x = span(t).x;
            const float amin = a * span(t).reference;
            int* rise = row(next_rise_, t);
            int* drop = row(next_drop_, t);
            // rise[j - 1]: the first k >= j (k <= n - 1) with
            // x(k+1) - x(k) >= A, n when there is none; drop likewise.
            int r = n_, d = n_;
            if (n_ >= 1) rise[n_ - 1] = drop[n_ - 1] = n_;
            for (int k = n_ - 1; k >= 1; --k) {
                if (x[k] - x[k - 1] >= amin) r = k;
                if (x[k - 1] - x[k] >= amin) d = k;
                rise[k - 1] = r;
                drop[k - 1] = d;
            }
        }
    }

    // Selects the runs for b, the k-th value of the grid's middle row. The
    // runs are made on a level's first use and kept, since the row takes the
    // same values in every pass of the outer loop, while the kept levels hold
    // less than kKeptLevelBytes; the levels of a row beyond that are made
    // afresh in one scratch level at each use (a spike-threshold increment
    // typed a thousand times too small would otherwise keep gigabytes).
    void set_b(float b, int k) {
        b_ = b;
        const auto slot = static_cast<std::size_t>(k);
        if (slot < levels_.size()) {
            current_ = &levels_[slot];
            return;
        }
        Level* level = &scratch_;
        if (slot == levels_.size() && kept_bytes_ < kKeptLevelBytes) level = &levels_.emplace_back();
        level->below.resize(static_cast<std::size_t>(ntr_));
        level->above.resize(static_cast<std::size_t>(ntr_));
        for (int t = 1; t <= ntr_; ++t) {
            const float* x = span(t).x;
            const float bmin = b * span(t).reference;
            collect_runs(x, [bmin](float v) { return !(v >= -bmin); }, level->below[t - 1]);
            collect_runs(x, [bmin](float v) { return !(v <= bmin); }, level->above[t - 1]);
        }
        if (level != &scratch_) kept_bytes_ += bytes_of(*level);
        current_ = level;
    }

    // Simple Pick's result for trace t with the current fractions and
    // window m, as the record's sample.
    int pick(int t, int m) const {
        if (m < kShortestWindow) return simple_pick_of(span(t), a_, b_, m);
        const std::int64_t last64 = static_cast<std::int64_t>(n_) - 2 * static_cast<std::int64_t>(m);
        if (last64 < 1) return 0;
        const int last = static_cast<int>(last64);
        const int neg = first_pass(current_->below[t - 1], row(next_rise_, t), m, last);
        const int pos = first_pass(current_->above[t - 1], row(next_drop_, t), m,
                                   std::min(last, neg - 1));
        const int p = std::min(neg, pos);
        return p <= last ? span(t).on_record(p) : 0;
    }

  private:
    struct Run {
        int start;   // first sample
        int length;  // samples
    };
    struct Level {
        std::vector<std::vector<Run>> below, above;
    };
    static constexpr std::size_t kKeptLevelBytes = std::size_t{16} << 20;

    static std::size_t bytes_of(const Level& level) {
        std::size_t bytes = (level.below.capacity() + level.above.capacity()) * sizeof(std::vector<Run>);
        for (const auto* side : {&level.below, &level.above})
            for (const std::vector<Run>& runs : *side) bytes += runs.capacity() * sizeof(Run);
        return bytes;
    }

    const picking::PickSpan& span(int t) const { return spans_[static_cast<std::size_t>(t - 1)]; }

    int* row(std::vector<int>& v, int t) const {
        return v.data() + static_cast<std::size_t>(t - 1) * static_cast<std::size_t>(n_ + 1);
    }
    const int* row(const std::vector<int>& v, int t) const {
        return v.data() + static_cast<std::size_t>(t - 1) * static_cast<std::size_t>(n_ + 1);
    }

    // The runs long enough for a window of kShortestWindow + 1 samples.
    template <typename In>
    void collect_runs(const float* x, In in_run, std::vector<Run>& runs) const {
        runs.clear();
        int k = 1;
        while (k <= n_) {
            if (!in_run(x[k - 1])) {
                ++k;
                continue;
            }
            const int start = k;
            while (k <= n_ && in_run(x[k - 1])) ++k;
            if (k - start >= kShortestWindow + 1) runs.push_back({start, k - start});
        }
    }

    // The first start i <= last whose m + 1 samples from i + m - 1 on lie in
    // one run and whose steps i .. i + m meet no event of `next`; INT_MAX
    // when there is none.
    static int first_pass(const std::vector<Run>& runs, const int* next, int m, int last) {
        for (const Run& r : runs) {
            const int from = std::max(1, r.start - m + 1);
            if (from > last) break;  // the runs lie in order
            if (r.length < m + 1) continue;
            const int to = std::min(last, r.start + r.length - 2 * m);
            int i = from;
            while (i <= to) {
                const int e = next[i - 1];
                if (e > i + m) return i;
                i = e + 1;  // every start up to e has e in its steps
            }
        }
        return INT_MAX;
    }

    Spans traces_;
    const std::vector<picking::PickSpan>& spans_;
    int n_;
    int ntr_;
    std::vector<int> next_rise_, next_drop_;
    std::vector<Level> levels_;
    Level scratch_;
    std::size_t kept_bytes_ = 0;
    const Level* current_ = nullptr;
    float a_ = 0.0f, b_ = 0.0f;
};

// The record's pick of trace i as the training's target: a pick before the
// shot is no first break, and counts as none (0).
int target_pick(const SHOTREC& sr, int i, int first) {
    const int p = sr.IBPICK[static_cast<std::size_t>(i - 1)];
    return p > 0 && p < first ? 0 : p;
}

// What the user's picks ask of a set: which traces hold a pick, and the
// bound on the cost of a pick where the user left none (the distance from
// the shot of the user's latest pick), with the weight of those traces.
struct Targets {
    int first = 1;
    int picked = 0;
    int unpicked = 0;
    float bound = 0.0f;  // samples
    float weight = 1.0f;
    explicit Targets(const SHOTREC& sr) : first(first_pick_sample(sr)) {
        for (int i = 1; i <= picking::trace_count(sr); ++i) {
            const int t = target_pick(sr, i, first);
            if (t > 0) {
                ++picked;
                bound = std::fmax(bound, static_cast<float>(t - first + 1));
            } else {
                ++unpicked;
            }
        }
        if (unpicked > picked) weight = static_cast<float>(picked) / static_cast<float>(unpicked);
    }
};

// The error of a set from the picks of each trace, summed in trace order,
// every distance counted in samples from the shot, so that a pre-trigger
// adds nothing to it. A trace the user picked counts the set's pick (the
// sample before the shot where it finds none) less the user's; a trace the
// user left unpicked counts the set's pick from the shot (0 where it finds
// none), at most as far as the user's latest pick lies, and those traces
// together weigh no more than the picked ones. `picked` is the sum over the
// user's picks alone, which a set must not make larger than the start
// values do.
struct TrialError {
    float error = 0.0f;   // ms
    float picked = 0.0f;  // samples squared
};

template <typename PickOf>
TrialError error_of(const SHOTREC& sr, const Targets& targets, PickOf pick_of) {
    const int ntr = picking::trace_count(sr);
    TrialError e;
    if (ntr < 1) return e;
    const int first = targets.first;
    float unpicked = 0.0f;
    for (int i = 1; i <= ntr; ++i) {
        const int p = pick_of(i);
        const int t = target_pick(sr, i, first);
        if (t > 0) {
            const float d = static_cast<float>(p > 0 ? p : first - 1) - static_cast<float>(t);
            e.picked += d * d;
        } else if (p > 0) {
            const float c = std::fmin(static_cast<float>(p - first + 1), targets.bound);
            unpicked += c * c;
        }
    }
    const float sum = e.picked + targets.weight * unpicked;
    e.error = std::sqrt(sum / static_cast<float>(ntr)) * sr.DT;
    return e;
}

TrialError simple_trial_error(const SHOTREC& sr, const Targets& targets, float a, float b, int m) {
    const Spans traces(sr);
    const std::vector<picking::PickSpan>& spans = traces.spans;
    return error_of(sr, targets,
                    [&](int i) { return simple_pick_of(spans[static_cast<std::size_t>(i - 1)], a, b, m); });
}

}  // namespace

float simple_pick_error(const SHOTREC& sr, float a, float b, int m) {
    return simple_trial_error(sr, Targets(sr), a, b, m).error;
}

int training_row_count(const TrainingRange& row) {
    if (row.increment == 0.0f) return 0;
    const std::int64_t k = whole_part((row.ending - row.starting + row.increment) / row.increment);
    return k > 0 ? static_cast<int>(k) : 0;
}

std::int64_t training_trial_count(const SimpleTrainingRanges& ranges) {
    std::int64_t total = 1;
    for (const TrainingRange* row :
         {&ranges.min_increase, &ranges.spike_threshold, &ranges.pulse_width}) {
        if (row->increment == 0.0f) return 0;
        total = saturating_product(total, whole_part((row->ending - row->starting) / row->increment + 1.0f));
    }
    return total;
}

namespace {
constexpr std::int64_t kProbeTrials = 20000;
constexpr std::chrono::milliseconds kProbeTime{250};
}  // namespace

double training_seconds(const SHOTREC& sr, const SimplePickSet& simple, const SimpleTrainingRanges& ranges) {
    using Clock = std::chrono::steady_clock;
    // The search itself on a copy of the set, stopped after its first trials
    // (kProbeTrials, or kProbeTime). Its first pass of the outer row builds
    // what the later passes take again (the runs of every spike threshold),
    // so that pass is timed whole and, when the probe gets beyond it, the
    // later passes at their own rate.
    struct Probe : TrainingMonitor {
        Clock::time_point start = Clock::now();
        Clock::time_point second_pass;
        std::int64_t trials = 0;
        std::int64_t first_pass_trials = -1;
        int passes = 0;
        void test_value(int row, float) override {
            if (row == 0 && ++passes == 2) {
                second_pass = Clock::now();
                first_pass_trials = trials;
            }
        }
        void progress(int) override { ++trials; }
        bool cancel_requested() override {
            return trials >= kProbeTrials || Clock::now() - start >= kProbeTime;
        }
    } probe;
    SimplePickSet scratch = simple;
    (void)train_simple_picker(sr, scratch, ranges, &probe);
    const Clock::time_point end = Clock::now();
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double total = static_cast<double>(training_trial_count(ranges));
    const std::int64_t later = probe.trials - probe.first_pass_trials;
    if (probe.first_pass_trials > 0 && later > 0) {
        const double rest = std::max(0.0, total - static_cast<double>(probe.first_pass_trials));
        return seconds(probe.second_pass - probe.start) +
               seconds(end - probe.second_pass) / static_cast<double>(later) * rest;
    }
    // Within the first pass: its start-up counted in every trial, so the
    // estimate errs long.
    return seconds(end - probe.start) / static_cast<double>(std::max<std::int64_t>(probe.trials, 1)) * total;
}

int train_simple_picker(const SHOTREC& sr, SimplePickSet& simple,
                        const SimpleTrainingRanges& ranges, TrainingMonitor* monitor) {
    TrainingMonitor quiet;
    TrainingMonitor& mon = monitor ? *monitor : quiet;
    if (simple.min_increase <= 0.0f) simple.min_increase = 0.006f;
    if (simple.spike_threshold <= 0.0f) simple.spike_threshold = 0.03f;
    if (simple.pulse_width <= 0.0f) simple.pulse_width = 10.0f;

    const Targets targets(sr);
    const TrialError start = simple_trial_error(sr, targets, simple.min_increase, simple.spike_threshold,
                                                simple_pulse_window(simple.pulse_width, sr.DT));
    float best = start.error;
    bool better = false;
    mon.started(best, simple);

    const std::int64_t total = training_trial_count(ranges);
    const int n1 = training_row_count(ranges.min_increase);
    const int n2 = training_row_count(ranges.spike_threshold);
    const int n3 = training_row_count(ranges.pulse_width);
    // The index takes a few words per sample; without the memory for it each
    // trial runs PICKSV itself, to the same result.
    std::optional<SimplePickIndex> index;
    try {
        index.emplace(sr);
    } catch (const std::bad_alloc&) {
        index.reset();
    }
    std::int64_t trials = 0;
    float a = ranges.min_increase.starting;
    for (int i1 = 0; i1 < n1; ++i1, a += ranges.min_increase.increment) {
        mon.test_value(0, a);
        if (mon.cancel_requested()) return 1;
        if (index) index->set_a(a);
        float b = ranges.spike_threshold.starting;
        for (int i2 = 0; i2 < n2; ++i2, b += ranges.spike_threshold.increment) {
            mon.test_value(1, b);
            if (mon.cancel_requested()) return 1;
            if (index) {
                try {
                    index->set_b(b, i2);
                } catch (const std::bad_alloc&) {
                    index.reset();
                }
            }
            float w = ranges.pulse_width.starting;
            for (int i3 = 0; i3 < n3; ++i3, w += ranges.pulse_width.increment) {
                mon.test_value(2, w);
                if (mon.cancel_requested()) return 1;
                ++trials;
                mon.progress(progress_percent(trials, total));
                const int m = simple_pulse_window(w, sr.DT);
                const TrialError trial = index ? error_of(sr, targets, [&](int i) { return index->pick(i, m); })
                                               : simple_trial_error(sr, targets, a, b, m);
                const float error = trial.error;
                mon.test_error(error);
                // A set that picks the user's traces worse than the start
                // values is no better, whatever it does elsewhere.
                if (best > error && !(trial.picked > start.picked)) {
                    best = error;
                    better = true;
                    simple.min_increase = a;
                    simple.spike_threshold = b;
                    simple.pulse_width = w;
                    mon.new_best(best, simple);
                }
            }
        }
    }
    return better ? 0 : 2;
}

}  // namespace tv
