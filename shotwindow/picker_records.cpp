#include "shotwindow/picker_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "formats/import.h"
#include "library/numeric.h"
#include "shotwindow/picker_support.h"
#include "shotwindow/pickers.h"
#include "storage/shot_record.h"

namespace {

using tv::picking::largest_magnitude;
using tv::picking::pick_span;
using tv::picking::PickSpan;
using tv::picking::trace_count;
using tv::picking::traces_usable;
using tv::picking::wavelet_usable;

// The end of every Pick-menu command and of Repick Now.
void mark_picked(SHOTREC& sr) {
    sr.LPICKS = true;
    sr.LPICKSAVED = false;
}

// Counts the traces on which a picker found no break.
class NoBreakCount {
  public:
    NoBreakCount(tv::PickTally* out, const SHOTREC& sr) : out_(out), first_(tv::first_pick_sample(sr)) {}
    ~NoBreakCount() {
        if (out_ != nullptr) *out_ = n_;
    }
    NoBreakCount(const NoBreakCount&) = delete;
    NoBreakCount& operator=(const NoBreakCount&) = delete;
    // The first sample the picker may take (tv::first_pick_sample).
    int first() const { return first_; }
    // A picker's result r for a trace: a break (r above 0) becomes its pick;
    // none leaves the pick the trace had and is counted, except a pick
    // before the shot, which is no first break and is taken away.
    void take(int r, int& pick) {
        if (r > 0) {
            pick = r;
            return;
        }
        ++n_.no_break;
        if (pick > 0 && pick < first_) {
            pick = 0;
            ++n_.taken_away;
        }
    }

  private:
    tv::PickTally* out_;
    int first_;
    tv::PickTally n_;
};

}  // namespace

namespace tv {

int first_pick_sample(const SHOTREC& sr) {
    const int ns = std::max(sr.NSAMP, 0);
    if (!(sr.DT > 0.0f) || !(sr.DELAY < 0.0f)) return 1;
    // Sample k lies at float(k) * DT + DELAY, the time the spread takes for
    // a pick of k; the estimate from the quotient is settled on that sum, so
    // that a pick of the first sample is never a negative time there.
    const double k = std::ceil(-static_cast<double>(sr.DELAY) / static_cast<double>(sr.DT));
    if (!(k <= static_cast<double>(ns)))
        return ns < INT_MAX ? ns + 1 : ns;  // also an infinite quotient
    const auto time_of = [&sr](int j) { return static_cast<float>(j) * sr.DT + sr.DELAY; };
    int first = std::max(1, static_cast<int>(k));
    while (first > 1 && time_of(first - 1) >= 0.0f) --first;
    while (first <= ns && time_of(first) < 0.0f) ++first;
    return first;
}

bool record_ends_before_shot(const SHOTREC& sr) {
    return sr.NSAMP > 0 && sr.NTRACE > 0 && first_pick_sample(sr) > sr.NSAMP;
}

float last_sample_time(const SHOTREC& sr) {
    return static_cast<float>(std::max(sr.NSAMP, 0)) * sr.DT + sr.DELAY;
}

int picks_before_shot(const SHOTREC& sr) {
    const int first = first_pick_sample(sr);
    const int ntr = std::min(trace_count(sr), static_cast<int>(sr.IBPICK.size()));
    int n = 0;
    for (int i = 0; i < ntr; ++i)
        if (sr.IBPICK[static_cast<std::size_t>(i)] > 0 && sr.IBPICK[static_cast<std::size_t>(i)] < first) ++n;
    return n;
}

std::string picks_before_shot_text(int n) {
    if (n <= 0) return {};
    const bool one = n == 1;
    return std::to_string(n) + (one ? " pick now lies before its shot (a travel time below 0 ms)."
                                    : " picks now lie before their shot (travel times below 0 ms).") +
           (one ? " Correct the delay, or pick that trace again."
                : " Correct the delay, or pick those traces again.");
}

PickOutcome simple_pick_record(SHOTREC& sr, const SimplePickSet& set, PickTally* tally) {
    NoBreakCount none(tally, sr);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    const int m = simple_pulse_window(set.pulse_width, sr.DT);
    const int first = none.first();
    std::vector<float> levelled;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const PickSpan t = pick_span(sr, i, first, levelled);
        int r = 0;
        PICKSV(t.x, t.n, t.reference, r, set.min_increase, set.spike_threshold, m);
        none.take(t.on_record(r), sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome hatherly_pick_record(SHOTREC& sr, const HatherlyPickSet& set, PickTally* tally) {
    NoBreakCount none(tally, sr);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    HatherlyStatistics work;
    const int first = none.first();
    std::vector<float> levelled;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const PickSpan t = pick_span(sr, i, first, levelled);
        none.take(t.on_record(pick_hatherly(t.x, t.n, t.reference, set.noise, 1, t.n, work)),
                  sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome box_pick_record(SHOTREC& sr, const BoxPickSet& set, PickTally* tally) {
    NoBreakCount none(tally, sr);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    bool storage_failed = false;
    const int first = none.first();
    std::vector<float> levelled;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const PickSpan t = pick_span(sr, i, first, levelled);
        int r = 0;
        if (PICKBX(t.x, t.n, 5, t.n, sr.DT, r, set) != 0) storage_failed = true;
        if (set.refine && r > 0) REFINEP(t.x, t.n, r);
        none.take(t.on_record(r), sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return storage_failed ? PickOutcome::NoMemory : PickOutcome::Done;
}

PickOutcome wavelet_pick_record(SHOTREC& sr, const WaveletPickSet& set,
                                const PICKWAVELET& wavelet, PickTally* tally) {
    NoBreakCount none(tally, sr);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    if (!wavelet_usable(wavelet)) return PickOutcome::NoWavelet;
    const int ns = sr.NSAMP;
    std::vector<float> work;
    try {
        work.resize(static_cast<std::size_t>(ns));
    } catch (const std::bad_alloc&) {
        return PickOutcome::NoMemory;
    }
    const int q = wavelet_lobe_distance(wavelet.NW);
    const int first = none.first();
    std::vector<float> levelled;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const PickSpan t = pick_span(sr, i, first, levelled);
        CROSSCOR(work.data(), t.x, t.n, wavelet.samples.data(), wavelet.NW);
        int r = 0;
        PICKWV(work.data(), t.n, largest_magnitude(work.data(), t.n), r, set.later_factor,
               set.amp_threshold, set.sidelobe_tol, q);
        // Moved 5 samples earlier; a break within the first 5 samples then
        // lies before the trace (before the shot) and counts as none.
        int pick = r > 0 ? r - 5 : 0;
        if (set.refine && pick > 0) REFINEP(t.x, t.n, pick);
        none.take(t.on_record(pick), sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome repick_record(SHOTREC& sr, const PICKPARMS& parms, int method,
                          const PICKWAVELET& wavelet, PickTally* tally) {
    NoBreakCount none(tally, sr);
    if (method < 1 || method > 4) return PickOutcome::Done;
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    if (method == 4 && !wavelet_usable(wavelet)) return PickOutcome::NoWavelet;
    const int ns = sr.NSAMP;
    const int m = simple_pulse_window(parms.simple.pulse_width, sr.DT);
    const int q = wavelet_lobe_distance(wavelet.NW);
    std::vector<float> work;
    try {
        work.resize(static_cast<std::size_t>(ns));
    } catch (const std::bad_alloc&) {
        return PickOutcome::NoMemory;
    }
    bool storage_failed = false;
    HatherlyStatistics hatherly_work;
    const int first = none.first();
    std::vector<float> levelled;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const PickSpan t = pick_span(sr, i, first, levelled);
        const float* x = t.x;
        const int n = t.n;
        const float s = t.reference;
        int pick = 0;
        switch (method) {
            case 1:
                PICKSV(x, n, s, pick, parms.simple.min_increase, parms.simple.spike_threshold, m);
                break;
            case 2:
                pick = pick_hatherly(x, n, s, parms.hatherly.noise, 1, n, hatherly_work);
                break;
            case 3:
                if (PICKBX(x, n, 5, n, sr.DT, pick, parms.box) != 0) storage_failed = true;
                break;
            default:
                CROSSCOR(work.data(), x, n, wavelet.samples.data(), wavelet.NW);
                PICKWV(work.data(), n, largest_magnitude(work.data(), n), pick,
                       parms.wavelet.later_factor, parms.wavelet.amp_threshold,
                       parms.wavelet.sidelobe_tol, q);
                if (parms.wavelet.refine && pick > 0) REFINEP(x, n, pick);
                break;
        }
        if (parms.box.refine && pick > 0) REFINEP(x, n, pick);
        none.take(t.on_record(pick), sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return storage_failed ? PickOutcome::NoMemory : PickOutcome::Done;
}

int import_fallback_pick(const SHOTREC& sr) {
    constexpr int kFallbackSample = 5;  // counted from the first sample a picker may take
    const int ns = sr.NSAMP;
    const int first = first_pick_sample(sr);
    // A record that ends at its shot holds no sample after it: a pick there
    // would be a travel time of the shot instant, not of a break.
    if (ns < 1 || first >= ns) return 0;
    return first <= ns - (kFallbackSample - 1) ? first + kFallbackSample - 1 : ns;
}

bool import_pick_traces(SHOTREC& sr, RecordPicking* report) {
    constexpr float kMinIncrease = 0.043f;
    constexpr float kSpikeThreshold = 0.033f;
    constexpr float kPulseWidth = 3.0f;  // ms
    RecordPicking told;
    if (!traces_usable(sr)) {
        if (report != nullptr) *report = std::move(told);
        return false;
    }
    const int m = simple_pulse_window(kPulseWidth, sr.DT);
    const int first = first_pick_sample(sr);
    const int fallback = import_fallback_pick(sr);
    std::vector<float> levelled;
    bool from_file = false;
    for (int i = 1; i <= trace_count(sr); ++i) {
        int& pick = sr.IBPICK[i - 1];
        if (!sr.LPICKS && pick <= 0) {
            const PickSpan t = pick_span(sr, i, first, levelled);
            int r = 0;
            PICKSV(t.x, t.n, t.reference, r, kMinIncrease, kSpikeThreshold, m);
            r = t.on_record(r);
            if (r > 0) {
                pick = r;
                continue;
            }
            // The import keeps every trace a geophone of its shot where the
            // record holds a sample from the shot on: the trace is given the
            // fallback pick, and named.
            told.no_break.push_back(i);
            pick = fallback;
        } else {
            from_file = true;
        }
    }
    if (!told.no_break.empty()) {
        if (fallback < 1)
            told.no_pick_why = sr.NSAMP < 1          ? kRecordHoldsNoSamples
                               : first > sr.NSAMP ? kRecordEndsBeforeShot
                                                  : kRecordEndsAtShot;
        else if (fallback < first + 4)
            told.at_last_sample = static_cast<int>(told.no_break.size());
    }
    if (report != nullptr) *report = std::move(told);
    return from_file;
}

}  // namespace tv

void PICKSR(SHOTREC& sr, const tv::SimplePickSet& set) {
    if (sr.LPICKS) return;
    if (!traces_usable(sr)) return;
    const int m = tv::simple_pulse_window(set.pulse_width, sr.DT);
    const int first = tv::first_pick_sample(sr);
    std::vector<float> levelled;
    sr.AMPMIN = 1.0e30f;
    sr.AMPMAX = -1.0e30f;
    for (int i = 1; i <= trace_count(sr); ++i) {
        int& pick = sr.IBPICK[i - 1];
        // A pick before the shot is no first break: the trace is picked.
        if (pick >= first) continue;
        const float* x = sr.TRACES.column(i);
        float lo = 1.0e30f, hi = -1.0e30f;
        FINDNX(x, sr.NSAMP, lo, hi);
        float& tmax = sr.TRACEMAX[i - 1];
        tmax = std::fabs(lo);
        if (hi > tmax) tmax = hi;
        if (lo < sr.AMPMIN) sr.AMPMIN = lo;
        if (hi > sr.AMPMAX) sr.AMPMAX = hi;
        // The span's reference is the TRACEMAX just set when it starts at
        // sample 1.
        const PickSpan t = pick_span(sr, i, first, levelled);
        int r = 0;
        PICKSV(t.x, t.n, t.reference, r, set.min_increase, set.spike_threshold, m);
        if (set.refine && r > 0) REFINEP(t.x, t.n, r);
        pick = t.on_record(r);
    }
    sr.LPICKS = true;
}
