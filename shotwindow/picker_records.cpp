#include "shotwindow/picker_records.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "library/numeric.h"
#include "shotwindow/picker_support.h"
#include "shotwindow/pickers.h"
#include "storage/shot_record.h"

namespace {

using tv::picking::amplitude_reference;
using tv::picking::largest_magnitude;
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
    explicit NoBreakCount(int* out) : out_(out) {}
    ~NoBreakCount() {
        if (out_ != nullptr) *out_ = n_;
    }
    NoBreakCount(const NoBreakCount&) = delete;
    NoBreakCount& operator=(const NoBreakCount&) = delete;
    // A picker's result r for a trace: a break (r above 0) becomes its pick;
    // none leaves the pick the trace had and is counted.
    void take(int r, int& pick) {
        if (r > 0)
            pick = r;
        else
            ++n_;
    }

  private:
    int* out_;
    int n_ = 0;
};

}  // namespace

namespace tv {

PickOutcome simple_pick_record(SHOTREC& sr, const SimplePickSet& set, int* no_break) {
    NoBreakCount none(no_break);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    const int m = simple_pulse_window(set.pulse_width, sr.DT);
    for (int i = 1; i <= trace_count(sr); ++i) {
        int r = 0;
        PICKSV(sr.TRACES.column(i), sr.NSAMP, amplitude_reference(sr, i), r, set.min_increase,
               set.spike_threshold, m);
        none.take(r, sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome hatherly_pick_record(SHOTREC& sr, const HatherlyPickSet& set, int* no_break) {
    NoBreakCount none(no_break);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    HatherlyStatistics work;
    for (int i = 1; i <= trace_count(sr); ++i)
        none.take(pick_hatherly(sr.TRACES.column(i), sr.NSAMP, amplitude_reference(sr, i),
                                set.noise, 1, sr.NSAMP, work),
                  sr.IBPICK[i - 1]);
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome box_pick_record(SHOTREC& sr, const BoxPickSet& set, int* no_break) {
    NoBreakCount none(no_break);
    if (!traces_usable(sr)) return PickOutcome::NoTraces;
    bool storage_failed = false;
    for (int i = 1; i <= trace_count(sr); ++i) {
        const float* x = sr.TRACES.column(i);
        int r = 0;
        if (PICKBX(x, sr.NSAMP, 5, sr.NSAMP, sr.DT, r, set) != 0) storage_failed = true;
        if (set.refine && r > 0) REFINEP(x, sr.NSAMP, r);
        none.take(r, sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return storage_failed ? PickOutcome::NoMemory : PickOutcome::Done;
}

PickOutcome wavelet_pick_record(SHOTREC& sr, const WaveletPickSet& set,
                                const PICKWAVELET& wavelet, int* no_break) {
    NoBreakCount none(no_break);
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
    for (int i = 1; i <= trace_count(sr); ++i) {
        const float* x = sr.TRACES.column(i);
        CROSSCOR(work.data(), x, ns, wavelet.samples.data(), wavelet.NW);
        int r = 0;
        PICKWV(work.data(), ns, largest_magnitude(work.data(), ns), r, set.later_factor,
               set.amp_threshold, set.sidelobe_tol, q);
        // Moved 5 samples earlier; a break within the first 5 samples then
        // lies before the trace and counts as none.
        int pick = r > 0 ? r - 5 : 0;
        if (set.refine && pick > 0) REFINEP(x, ns, pick);
        none.take(pick, sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return PickOutcome::Done;
}

PickOutcome repick_record(SHOTREC& sr, const PICKPARMS& parms, int method,
                          const PICKWAVELET& wavelet, int* no_break) {
    NoBreakCount none(no_break);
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
    for (int i = 1; i <= trace_count(sr); ++i) {
        const float* x = sr.TRACES.column(i);
        const float s = amplitude_reference(sr, i);
        int pick = 0;
        switch (method) {
            case 1:
                PICKSV(x, ns, s, pick, parms.simple.min_increase, parms.simple.spike_threshold, m);
                break;
            case 2:
                pick = pick_hatherly(x, ns, s, parms.hatherly.noise, 1, ns, hatherly_work);
                break;
            case 3:
                if (PICKBX(x, ns, 5, ns, sr.DT, pick, parms.box) != 0) storage_failed = true;
                break;
            default:
                CROSSCOR(work.data(), x, ns, wavelet.samples.data(), wavelet.NW);
                PICKWV(work.data(), ns, largest_magnitude(work.data(), ns), pick,
                       parms.wavelet.later_factor, parms.wavelet.amp_threshold,
                       parms.wavelet.sidelobe_tol, q);
                if (parms.wavelet.refine && pick > 0) REFINEP(x, ns, pick);
                break;
        }
        if (parms.box.refine && pick > 0) REFINEP(x, ns, pick);
        none.take(pick, sr.IBPICK[i - 1]);
    }
    mark_picked(sr);
    return storage_failed ? PickOutcome::NoMemory : PickOutcome::Done;
}

bool import_pick_traces(SHOTREC& sr, int* no_break) {
    NoBreakCount none(no_break);
    constexpr float kMinIncrease = 0.043f;
    constexpr float kSpikeThreshold = 0.033f;
    constexpr float kPulseWidth = 3.0f;  // ms
    constexpr int kFallbackPick = 5;
    if (!traces_usable(sr)) return false;
    const int m = simple_pulse_window(kPulseWidth, sr.DT);
    bool from_file = false;
    for (int i = 1; i <= trace_count(sr); ++i) {
        int& pick = sr.IBPICK[i - 1];
        if (!sr.LPICKS && pick <= 0) {
            int r = 0;
            PICKSV(sr.TRACES.column(i), sr.NSAMP, amplitude_reference(sr, i), r, kMinIncrease,
                   kSpikeThreshold, m);
            // The import keeps every trace a geophone of its shot: where it
            // finds no break the trace is given sample 5, and counted.
            none.take(r, pick);
            if (r <= 0) pick = kFallbackPick;
        } else {
            from_file = true;
        }
    }
    return from_file;
}

}  // namespace tv

void PICKSR(SHOTREC& sr, const tv::SimplePickSet& set) {
    if (sr.LPICKS) return;
    if (!traces_usable(sr)) return;
    const int m = tv::simple_pulse_window(set.pulse_width, sr.DT);
    sr.AMPMIN = 1.0e30f;
    sr.AMPMAX = -1.0e30f;
    for (int i = 1; i <= trace_count(sr); ++i) {
        int& pick = sr.IBPICK[i - 1];
        if (pick >= 1) continue;
        const float* x = sr.TRACES.column(i);
        float lo = 1.0e30f, hi = -1.0e30f;
        FINDNX(x, sr.NSAMP, lo, hi);
        float& tmax = sr.TRACEMAX[i - 1];
        tmax = std::fabs(lo);
        if (hi > tmax) tmax = hi;
        if (lo < sr.AMPMIN) sr.AMPMIN = lo;
        if (hi > sr.AMPMAX) sr.AMPMAX = hi;
        PICKSV(x, sr.NSAMP, tmax, pick, set.min_increase, set.spike_threshold, m);
        if (set.refine && pick > 0) REFINEP(x, sr.NSAMP, pick);
    }
    sr.LPICKS = true;
}
