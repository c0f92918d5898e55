#include "shotwindow/guided_pick.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "library/interpolation.h"
#include "shotwindow/picker_support.h"
#include "shotwindow/pickers.h"
#include "shotwindow/recursive_filter.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

int IGuidePick = tv::kIGuidePick.start;
float TBefore = tv::kTBefore.start;
float TAfter = tv::kTAfter.start;
bool LClearBreaks = tv::kLClearBreaks.start;

namespace tv {

namespace {

// The low-pass applied to each window before the simple, Hatherly and box
// methods: a corner of 60 Hz at a sample interval of 0.25 ms, whatever the
// record's own interval.
constexpr float kFilterDt = 0.00025f;
constexpr float kFilterCorner = 60.0f;
// The Hatherly method's noise fraction, whatever the Hatherly set holds.
constexpr float kGuidedHatherlyNoise = 0.0191f;
// A picker's result r within the window becomes sample first + r - 5.
constexpr int kPickShift = 5;

int clamp_trace(int k, int ntr) { return std::clamp(k, 1, ntr); }

}  // namespace

void reset_guided_pick_settings() {
    IGuidePick = kIGuidePick.start;
    TBefore = kTBefore.start;
    TAfter = kTAfter.start;
    LClearBreaks = kLClearBreaks.start;
}

GuidedPickSettings current_guided_pick_settings() {
    return GuidedPickSettings{IGuidePick, TBefore, TAfter, LClearBreaks};
}

GuideWindow guided_pick_window(int ns, int c, float before, float after, int first) {
    const std::int64_t b = pick_nint(before * static_cast<float>(ns));
    const std::int64_t a = pick_nint(static_cast<float>(ns) * after);
    std::int64_t k0 = static_cast<std::int64_t>(c) - b;
    std::int64_t len = b + a;
    if (k0 + len > ns) len = ns - k0;
    if (k0 < first) k0 = first;  // the length stays
    const std::int64_t last = std::min<std::int64_t>(ns, k0 + len);
    GuideWindow w;
    if (k0 > ns || last < k0) return w;  // no sample
    w.first = static_cast<int>(k0);
    w.last = static_cast<int>(last);
    return w;
}

int guided_half_pulse(float pulse_width_ms, float dt_ms) {
    return std::clamp(pick_nint(pulse_width_ms / dt_ms), 3, 12);
}

PickOutcome guided_pick(SHOTREC& sr, const GuideLine& line, bool at_geophone,
                        const GuidedPickSettings& settings, const SimplePickSet& simple,
                        const BoxPickSet& box, const WaveletPickSet& wavelet_set,
                        const PICKWAVELET& wavelet, PickTally* tally) {
    PickTally unused;
    PickTally& told = tally != nullptr ? *tally : unused;
    told = PickTally{};
    const int method = std::clamp(settings.method, 1, 4);
    if (method == 4 && !picking::wavelet_usable(wavelet)) return PickOutcome::NoWavelet;
    if (!picking::traces_usable(sr)) return PickOutcome::NoTraces;
    const int ntr = picking::trace_count(sr);
    const int ns = sr.NSAMP;
    if (ntr < 1) {
        sr.LPICKS = true;
        return PickOutcome::Done;
    }
    std::vector<float> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(std::max(ns, 0)));
    } catch (const std::bad_alloc&) {
        return PickOutcome::NoMemory;
    }

    // The trace at each end, and the ends in the order of their traces.
    auto trace_at = [&](float position) {
        return at_geophone ? clamp_trace(NEARIV(position, sr.GEOLOC.data(), ntr), ntr)
                           : clamp_trace(pick_nint(position), ntr);
    };
    int i1 = trace_at(line.position1), i2 = trace_at(line.position2);
    float pos1 = line.position1, time1 = line.time1;
    float pos2 = line.position2, time2 = line.time2;
    if (i1 > i2) {
        std::swap(i1, i2);
        std::swap(pos1, pos2);
        std::swap(time1, time2);
    }

    const int h = guided_half_pulse(simple.pulse_width, sr.DT);
    const int q = wavelet_lobe_distance(wavelet.NW);
    const int first = first_pick_sample(sr);
    std::vector<float> levelled;
    // A trace where the picker finds no break keeps its pick, except a pick
    // before the shot, which is no first break and is taken away.
    const auto none = [&told, first](int& pick) {
        ++told.no_break;
        if (pick > 0 && pick < first) {
            pick = 0;
            ++told.taken_away;
        }
    };
    bool storage_failed = false;
    for (int i = i1; i <= i2; ++i) {
        // The line's time at the trace: by trace number, or at the trace's
        // own geophone position, where the trace is drawn.
        float t = time1;
        if (at_geophone) {
            if (pos1 != pos2)
                t = time1 + (sr.GEOLOC[i - 1] - pos1) * (time2 - time1) / (pos2 - pos1);
        } else if (i1 != i2) {
            t = time1 + static_cast<float>(i - i1) * (time2 - time1) / static_cast<float>(i2 - i1);
        }
        const int c = pick_nint((t - sr.DELAY) / sr.DT);
        const GuideWindow win = guided_pick_window(ns, c, settings.before, settings.after, first);
        int& pick = sr.IBPICK[i - 1];
        if (settings.clear_breaks) pick = 0;
        const int n = win.length();
        if (n == 0) {
            none(pick);
            continue;
        }
        // The window of the trace as the pickers see it from the shot on:
        // less the rest level of the noise before the shot, where there is
        // such noise.
        const picking::PickSpan span = picking::pick_span(sr, i, first, levelled);
        const float* x = span.x + (win.first - span.first);
        const float s = span.reference;
        int r = 0;
        if (method <= 3) {
            std::copy(x, x + n, buffer.begin());
            float f1 = 0.0f;
            RECFIL(buffer.data(), n, kFilterDt, 'L', f1, kFilterCorner, false);
        }
        switch (method) {
            case 1:
                PICKSV(buffer.data(), n, s / 3.0f, r, simple.min_increase, simple.spike_threshold, h);
                break;
            case 2:
                PICKHLY(buffer.data(), n, s, kGuidedHatherlyNoise, r, 1, n);
                break;
            case 3:
                if (PICKBX(buffer.data(), n, 5, n, sr.DT, r, box) != 0) storage_failed = true;
                break;
            default:
                CROSSCOR(buffer.data(), x, n, wavelet.samples.data(), wavelet.NW);
                PICKWV(buffer.data(), n, picking::largest_magnitude(buffer.data(), n), r,
                       wavelet_set.later_factor, wavelet_set.amp_threshold,
                       wavelet_set.sidelobe_tol, q);
                break;
        }
        // The shift can put a break found at the window's start before the
        // trace, or before the shot: that counts as none as well.
        // A break at the first sample from the shot on counts only where the
        // trace rises there out of the noise before it.
        const int found = r > 0 ? win.first + r - kPickShift : 0;
        if (found > first || (found == first && span.start_rises))
            pick = found;
        else
            none(pick);
    }
    sr.LPICKS = true;
    return storage_failed ? PickOutcome::NoMemory : PickOutcome::Done;
}

GuideLine guide_line_of(const GuidePoints& points, const AXISREC& traxes, const TRPARMS& trparms) {
    const float xv1 = XOFPL(page_x_of_window(points.x1), traxes);
    const float yv1 = YOFPL(page_y_of_window(points.y1), traxes);
    const float xv2 = XOFPL(page_x_of_window(points.x2), traxes);
    const float yv2 = YOFPL(page_y_of_window(points.y2), traxes);
    if (trparms.LVERTICAL) return {xv1, yv1, xv2, yv2};
    return {yv1, xv1, yv2, xv2};
}

}  // namespace tv

tv::PickOutcome FINISHRUBBERLINE(SHOTREC& sr, const AXISREC& traxes, const TRPARMS& trparms,
                                 const tv::SimplePickSet& simple, const tv::BoxPickSet& box,
                                 const tv::WaveletPickSet& wavelet_set,
                                 const tv::GuidePoints& points, tv::PickTally* tally) {
    return tv::guided_pick(sr, tv::guide_line_of(points, traxes, trparms), trparms.LGEOPOS,
                           tv::current_guided_pick_settings(), simple, box, wavelet_set,
                           tv::pick_wavelet, tally);
}
