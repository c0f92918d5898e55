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

namespace {

// The guide line's ends in the order of their traces: the trace at each end
// (the trace nearest the end's position with at_geophone, else the trace the
// position numbers) with the end's position and time.
struct GuideEnds {
    int i1 = 1, i2 = 1;
    float pos1 = 0.0f, time1 = 0.0f;
    float pos2 = 0.0f, time2 = 0.0f;
};

GuideEnds guide_ends(const SHOTREC& sr, const GuideLine& line, bool at_geophone, int ntr) {
    auto trace_at = [&](float position) {
        return at_geophone ? clamp_trace(NEARIV(position, sr.GEOLOC.data(), ntr), ntr)
                           : clamp_trace(pick_nint(position), ntr);
    };
    GuideEnds e;
    e.i1 = trace_at(line.position1);
    e.i2 = trace_at(line.position2);
    e.pos1 = line.position1;
    e.time1 = line.time1;
    e.pos2 = line.position2;
    e.time2 = line.time2;
    if (e.i1 > e.i2) {
        std::swap(e.i1, e.i2);
        std::swap(e.pos1, e.pos2);
        std::swap(e.time1, e.time2);
    }
    return e;
}

// The line's time at trace i: by trace number, or at the trace's own
// geophone position, where the trace is drawn.
float guide_time_at(const GuideEnds& e, const SHOTREC& sr, int i, bool at_geophone) {
    float t = e.time1;
    if (at_geophone) {
        if (e.pos1 != e.pos2)
            t = e.time1 + (sr.GEOLOC[i - 1] - e.pos1) * (e.time2 - e.time1) / (e.pos2 - e.pos1);
    } else if (e.i1 != e.i2) {
        t = e.time1 +
            static_cast<float>(i - e.i1) * (e.time2 - e.time1) / static_cast<float>(e.i2 - e.i1);
    }
    return t;
}

// The picker a guided pick runs in every window, with its sets and what it
// takes from the record once.
struct WindowPicker {
    int method;  // 1 simple, 2 Hatherly, 3 box, 4 wavelet
    const SimplePickSet& simple;
    const BoxPickSet& box;
    const WaveletPickSet& wavelet_set;
    const PICKWAVELET& wavelet;
    int half_pulse;     // the simple method's
    int lobe_distance;  // the wavelet method's
    float dt;
};

// The picker's result r in the window of n samples from x (0: no break),
// with `buffer` (at least n samples) as its working storage; the simple,
// Hatherly and box methods pick a low-passed copy of the window. A box pick
// without storage sets storage_failed.
int window_result(const WindowPicker& p, const float* x, int n, float reference,
                  std::vector<float>& buffer, bool& storage_failed) {
    int r = 0;
    if (p.method <= 3) {
        std::copy(x, x + n, buffer.begin());
        float f1 = 0.0f;
        RECFIL(buffer.data(), n, kFilterDt, 'L', f1, kFilterCorner, false);
    }
    switch (p.method) {
        case 1:
            PICKSV(buffer.data(), n, reference / 3.0f, r, p.simple.min_increase,
                   p.simple.spike_threshold, p.half_pulse);
            break;
        case 2:
            PICKHLY(buffer.data(), n, reference, kGuidedHatherlyNoise, r, 1, n);
            break;
        case 3:
            if (PICKBX(buffer.data(), n, 5, n, p.dt, r, p.box) != 0) storage_failed = true;
            break;
        default:
            CROSSCOR(buffer.data(), x, n, p.wavelet.samples.data(), p.wavelet.NW);
            PICKWV(buffer.data(), n, picking::largest_magnitude(buffer.data(), n), r,
                   p.wavelet_set.later_factor, p.wavelet_set.amp_threshold,
                   p.wavelet_set.sidelobe_tol, p.lobe_distance);
            break;
    }
    return r;
}

// A trace where the picker finds no break keeps its pick, except a pick
// before the shot (before sample `first`), which is no first break and is
// taken away.
void no_break(int& pick, int first, PickTally& told) {
    ++told.no_break;
    if (pick > 0 && pick < first) {
        pick = 0;
        ++told.taken_away;
    }
}

// Picks traces e.i1..e.i2 of the record in their windows about the line;
// false when a picker ran out of storage.
bool pick_along_line(SHOTREC& sr, const GuideEnds& e, bool at_geophone,
                     const GuidedPickSettings& settings, const WindowPicker& picker,
                     std::vector<float>& buffer, PickTally& told) {
    const int first = first_pick_sample(sr);
    std::vector<float> levelled;
    bool storage_failed = false;
    for (int i = e.i1; i <= e.i2; ++i) {
        const float t = guide_time_at(e, sr, i, at_geophone);
        const int c = pick_nint((t - sr.DELAY) / sr.DT);
        const GuideWindow win =
            guided_pick_window(sr.NSAMP, c, settings.before, settings.after, first);
        int& pick = sr.IBPICK[i - 1];
        if (settings.clear_breaks) pick = 0;
        const int n = win.length();
        if (n == 0) {
            no_break(pick, first, told);
            continue;
        }
        // The window of the trace as the pickers see it from the shot on:
        // less the rest level of the noise before the shot, where there is
        // such noise.
        const picking::PickSpan span = picking::pick_span(sr, i, first, levelled);
        const float* x = span.x + (win.first - span.first);
        const int r = window_result(picker, x, n, span.reference, buffer, storage_failed);
        // The shift can put a break found at the window's start before the
        // trace, or before the shot: that counts as none as well.
        // A break at the first sample from the shot on counts only where the
        // trace rises there out of the noise before it.
        const int found = r > 0 ? win.first + r - kPickShift : 0;
        if (found > first || (found == first && span.start_rises))
            pick = found;
        else
            no_break(pick, first, told);
    }
    return !storage_failed;
}

}  // namespace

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
    if (ntr < 1) {
        sr.LPICKS = true;
        return PickOutcome::Done;
    }
    std::vector<float> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(std::max(sr.NSAMP, 0)));
    } catch (const std::bad_alloc&) {
        return PickOutcome::NoMemory;
    }
    const int h = guided_half_pulse(simple.pulse_width, sr.DT);
    const int q = wavelet_lobe_distance(wavelet.NW);
    const WindowPicker picker{method, simple, box, wavelet_set, wavelet, h, q, sr.DT};
    const bool stored = pick_along_line(sr, guide_ends(sr, line, at_geophone, ntr), at_geophone,
                                        settings, picker, buffer, told);
    sr.LPICKS = true;
    return stored ? PickOutcome::Done : PickOutcome::NoMemory;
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
