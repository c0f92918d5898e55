#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/import.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/picker_support.h"
#include "shotwindow/picker_training.h"
#include "shotwindow/pickers.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

constexpr float kDt = 0.5f;

// Five traces with arrivals of a 20 ms period starting downwards, trace 3
// dead (all zeros), every trace hand-picked at 777.
SHOTREC shot() {
    std::vector<std::vector<float>> traces;
    for (int j = 1; j <= 5; ++j)
        traces.push_back(j == 3 ? std::vector<float>(3000, 0.0f)
                                : tv::test::onset_trace(3000, 800 + 60 * j, 1.0f, 40.0f, 0.01f,
                                                        static_cast<std::uint32_t>(j), -1.0f));
    SHOTREC sr = tv::test::make_record(traces, kDt);
    for (int& p : sr.IBPICK) p = 777;
    sr.LPICKS = true;
    sr.LPICKSAVED = true;
    return sr;
}

PICKWAVELET wavelet_of(const SHOTREC& sr) {
    PICKWAVELET w;
    const float t1 = 860.0f * kDt;
    EXPECT_EQ(tv::cut_picking_wavelet(sr, 1, t1, t1 + 79.0f * kDt, w), tv::WaveletCut::Done);
    return w;
}

// The wavelet picker's own result on trace j.
int raw_wavelet_pick(const SHOTREC& sr, int j, const PICKWAVELET& w, const tv::WaveletPickSet& set) {
    std::vector<float> c(static_cast<std::size_t>(sr.NSAMP));
    CROSSCOR(c.data(), sr.TRACES.column(j), sr.NSAMP, w.samples.data(), w.NW);
    float lo = 1e30f, hi = -1e30f;
    for (float v : c) lo = std::fmin(lo, v), hi = std::fmax(hi, v);
    int r = 0;
    PICKWV(c.data(), sr.NSAMP, std::fmax(std::fabs(lo), std::fabs(hi)), r, set.later_factor,
           set.amp_threshold, set.sidelobe_tol, tv::wavelet_lobe_distance(w.NW));
    return r;
}

// Each picker puts its own result on every trace where it finds a break;
// the dead trace, where none finds one, keeps its hand pick and is the one
// trace counted.
TEST(PickCommands, EveryTraceWithABreakGetsThePickersResultTheOthersKeepTheirs) {
    const SHOTREC base = shot();
    const PICKWAVELET w = wavelet_of(base);
    const PICKPARMS parms;
    struct Case {
        const char* what;
        std::function<tv::PickOutcome(SHOTREC&, tv::PickTally*)> command;
        std::function<int(const SHOTREC&, int)> per_trace;
        int dead;  // the picker's own result on the dead trace: no break
    };
    const std::vector<Case> cases = {
        {"simple", [&](SHOTREC& sr, tv::PickTally* none) { return tv::simple_pick_record(sr, parms.simple, none); },
         [&](const SHOTREC& sr, int j) {
             int p = 0;
             PICKSV(sr.TRACES.column(j), sr.NSAMP, sr.TRACEMAX[j - 1], p, 0.043f, 0.033f,
                    tv::simple_pulse_window(3.0f, kDt));
             return p;
         },
         0},
        {"hatherly",
         [&](SHOTREC& sr, tv::PickTally* none) { return tv::hatherly_pick_record(sr, parms.hatherly, none); },
         [&](const SHOTREC& sr, int j) {
             int p = 0;
             PICKHLY(sr.TRACES.column(j), sr.NSAMP, sr.TRACEMAX[j - 1], 0.0191f, p, 1, sr.NSAMP);
             return p;
         },
         0},
        {"box", [&](SHOTREC& sr, tv::PickTally* none) { return tv::box_pick_record(sr, parms.box, none); },
         [&](const SHOTREC& sr, int j) {
             int p = 0;
             PICKBX(sr.TRACES.column(j), sr.NSAMP, 5, sr.NSAMP, kDt, p, parms.box);
             return p;
         },
         -1},
        {"wavelet",
         [&](SHOTREC& sr, tv::PickTally* none) { return tv::wavelet_pick_record(sr, parms.wavelet, w, none); },
         [&](const SHOTREC& sr, int j) {
             const int r = raw_wavelet_pick(sr, j, w, parms.wavelet);
             return r > 0 ? r - 5 : 0;  // moved 5 samples earlier
         },
         0},
    };
    for (const Case& c : cases) {
        SHOTREC sr = shot();
        tv::PickTally none{-1, -1};
        ASSERT_EQ(c.command(sr, &none), tv::PickOutcome::Done) << c.what;
        for (int j = 1; j <= 5; ++j) {
            if (j == 3) continue;
            EXPECT_EQ(sr.IBPICK[j - 1], c.per_trace(base, j)) << c.what << " trace " << j;
            EXPECT_NEAR(sr.IBPICK[j - 1], 800 + 60 * j, 8) << c.what << " trace " << j;
        }
        EXPECT_EQ(c.per_trace(base, 3), c.dead) << c.what;
        EXPECT_EQ(sr.IBPICK[2], 777) << c.what;  // the hand pick stays
        EXPECT_EQ(none.no_break, 1) << c.what;
        EXPECT_EQ(none.taken_away, 0) << c.what;
        EXPECT_TRUE(sr.LPICKS) << c.what;
        EXPECT_FALSE(sr.LPICKSAVED) << c.what;
    }
}

TEST(PickCommands, WaveletPickRefusalsAndEarlyPicks) {
    SHOTREC sr = shot();
    EXPECT_EQ(tv::wavelet_pick_record(sr, tv::WaveletPickSet{}, PICKWAVELET{}),
              tv::PickOutcome::NoWavelet);
    EXPECT_EQ(sr.IBPICK[0], 777);
    EXPECT_TRUE(sr.LPICKSAVED);
    // Arrivals at samples 4 and 5 are found there; moved 5 samples earlier
    // they would lie before the trace: both count as no break and keep the
    // picks they had.
    const std::vector<float> clean = tv::test::onset_trace(200, 50, 1.0f, 4.0f, 0.0f, 1);
    PICKWAVELET w;
    w.samples.assign(clean.begin() + 49, clean.begin() + 58);
    w.NW = 9;
    w.selected = true;
    ASSERT_TRUE(tv::taper_wavelet(w.samples.data(), 9));
    SHOTREC early = tv::test::make_record({tv::test::onset_trace(300, 4, 1.0f, 4.0f, 0.0f, 1),
                                           tv::test::onset_trace(300, 5, 1.0f, 4.0f, 0.0f, 1)},
                                          kDt);
    early.IBPICK = {40, 0};
    tv::PickTally none;
    ASSERT_EQ(tv::wavelet_pick_record(early, tv::WaveletPickSet{}, w, &none), tv::PickOutcome::Done);
    EXPECT_EQ(early.IBPICK, (std::vector<int>{40, 0}));
    EXPECT_EQ(none.no_break, 2);
}

TEST(PickCommands, RecordsWithoutUsableTraces) {
    SHOTREC none;
    none.NTRACE = 3;
    none.NSAMP = 100;  // counts without arrays
    EXPECT_EQ(tv::simple_pick_record(none, tv::SimplePickSet{}), tv::PickOutcome::NoTraces);
    EXPECT_FALSE(none.LPICKS);
    SHOTREC empty;  // no traces at all: nothing to pick, flags set
    EXPECT_EQ(tv::hatherly_pick_record(empty, tv::HatherlyPickSet{}), tv::PickOutcome::Done);
    EXPECT_TRUE(empty.LPICKS);
}

TEST(RepickNow, MethodsAsTheCommandsButWaveletNotMoved) {
    const SHOTREC base = shot();
    const PICKWAVELET w = wavelet_of(base);
    PICKPARMS parms;
    parms.simple.min_increase = 0.05f;  // the sets passed are the ones used
    for (int method = 1; method <= 4; ++method) {
        SHOTREC by_repick = shot(), by_command = shot();
        tv::PickTally none;
        ASSERT_EQ(tv::repick_record(by_repick, parms, method, w, &none), tv::PickOutcome::Done);
        EXPECT_EQ(none.no_break, 1) << "method " << method;  // the dead trace
        switch (method) {
            case 1: (void)tv::simple_pick_record(by_command, parms.simple); break;
            case 2: (void)tv::hatherly_pick_record(by_command, parms.hatherly); break;
            case 3: (void)tv::box_pick_record(by_command, parms.box); break;
            default: (void)tv::wavelet_pick_record(by_command, parms.wavelet, w); break;
        }
        for (int j = 1; j <= 5; ++j) {
            // The dead trace keeps its hand pick either way.
            const int want = method == 4 && j != 3 ? by_command.IBPICK[j - 1] + 5
                                                   : by_command.IBPICK[j - 1];
            EXPECT_EQ(by_repick.IBPICK[j - 1], want) << "method " << method << " trace " << j;
        }
        EXPECT_TRUE(by_repick.LPICKS);
        EXPECT_FALSE(by_repick.LPICKSAVED);
    }
    SHOTREC sr = shot();
    EXPECT_EQ(tv::repick_record(sr, parms, 4, PICKWAVELET{}), tv::PickOutcome::NoWavelet);
    EXPECT_EQ(tv::repick_record(sr, parms, 0, w), tv::PickOutcome::Done);  // OK: no repick
    EXPECT_EQ(sr.IBPICK[0], 777);
    EXPECT_TRUE(sr.LPICKSAVED);
}

TEST(RepickNow, BoxRefineSwitchRefinesEveryPicker) {
    PICKPARMS parms;
    parms.box.refine = true;
    const SHOTREC base = shot();
    for (int method = 1; method <= 3; ++method) {
        SHOTREC plain = shot(), refined = shot();
        PICKPARMS off = parms;
        off.box.refine = false;
        (void)tv::repick_record(plain, off, method, PICKWAVELET{});
        (void)tv::repick_record(refined, parms, method, PICKWAVELET{});
        for (int j = 1; j <= 5; ++j) {
            int want = plain.IBPICK[j - 1];
            if (want > 0) REFINEP(base.TRACES.column(j), base.NSAMP, want);
            EXPECT_EQ(refined.IBPICK[j - 1], want) << "method " << method << " trace " << j;
        }
    }
}

TEST(PickUnpickedTraces, OnlyTracesWithoutAPick) {
    SHOTREC sr = shot();
    sr.LPICKS = false;
    sr.IBPICK = {0, 123, -2, 0, 456};
    sr.TRACEMAX = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    const SHOTREC before = sr;
    PICKSR(sr, tv::SimplePickSet{});
    EXPECT_TRUE(sr.LPICKS);
    EXPECT_EQ(sr.IBPICK[1], 123);
    EXPECT_EQ(sr.IBPICK[4], 456);
    EXPECT_EQ(sr.TRACEMAX[1], 9.0f);  // picked traces keep their values
    float lo = 1e30f, hi = -1e30f;
    for (int j : {1, 3, 4}) {
        const float* x = before.TRACES.column(j);
        float tlo = 1e30f, thi = -1e30f;
        for (int k = 0; k < before.NSAMP; ++k) tlo = std::fmin(tlo, x[k]), thi = std::fmax(thi, x[k]);
        const float tmax = std::fmax(std::fabs(tlo), thi);
        EXPECT_EQ(sr.TRACEMAX[j - 1], tmax) << j;
        int p = 0;
        PICKSV(x, before.NSAMP, tmax, p, 0.043f, 0.033f, tv::simple_pulse_window(3.0f, kDt));
        EXPECT_EQ(sr.IBPICK[j - 1], p) << j;
        lo = std::fmin(lo, tlo);
        hi = std::fmax(hi, thi);
    }
    EXPECT_EQ(sr.AMPMIN, lo);  // the range of the traces picked here only
    EXPECT_EQ(sr.AMPMAX, hi);
    // A record that says it carries picks is left alone, amplitudes included.
    SHOTREC carried = before;
    carried.LPICKS = true;
    carried.AMPMIN = 5.0f;
    PICKSR(carried, tv::SimplePickSet{});
    EXPECT_EQ(carried.IBPICK, before.IBPICK);
    EXPECT_EQ(carried.AMPMIN, 5.0f);
    EXPECT_EQ(carried.TRACEMAX, before.TRACEMAX);
}

TEST(PickUnpickedTraces, RefineSwitch) {
    SHOTREC sr = shot(), refined = shot();
    sr.LPICKS = refined.LPICKS = false;
    for (int& p : sr.IBPICK) p = 0;
    refined.IBPICK = sr.IBPICK;
    tv::SimplePickSet set;
    PICKSR(sr, set);
    set.refine = true;
    PICKSR(refined, set);
    for (int j = 1; j <= 5; ++j) {
        int want = sr.IBPICK[j - 1];
        if (want > 0) REFINEP(sr.TRACES.column(j), sr.NSAMP, want);
        EXPECT_EQ(refined.IBPICK[j - 1], want) << j;
    }
}

TEST(ImportPicking, FixedParametersAndFallback) {
    // The user's simple set plays no part.
    tv::reset_pick_parms();
    tv::pick_parms.simple = {0.5f, 0.9f, 40.0f, true};
    // At 0.125 ms the window is NINT(3 / 0.125) = 24 samples: arrivals of a
    // 12.5 ms period; trace 3 dead.
    std::vector<std::vector<float>> traces;
    for (int j = 1; j <= 5; ++j)
        traces.push_back(j == 3 ? std::vector<float>(3000, 0.0f)
                                : tv::test::onset_trace(3000, 800 + 60 * j, 1.0f, 100.0f, 0.01f,
                                                        static_cast<std::uint32_t>(j), -1.0f));
    SHOTREC sr = tv::test::make_record(traces, 0.125f);
    sr.LPICKS = false;
    sr.IBPICK = {0, 0, 0, 300, -4};
    const SHOTREC before = sr;
    tv::RecordPicking none;
    EXPECT_TRUE(tv::import_pick_traces(sr, &none));  // trace 4 carried its pick
    for (int j : {1, 2, 5}) {
        int p = 0;
        PICKSV(before.TRACES.column(j), before.NSAMP, before.TRACEMAX[j - 1], p, 0.043f, 0.033f, 24);
        EXPECT_NEAR(p, 800 + 60 * j, 25) << j;
        EXPECT_EQ(sr.IBPICK[j - 1], p) << j;
    }
    EXPECT_EQ(sr.IBPICK[2], 5);  // dead trace: nothing found, sample 5
    EXPECT_EQ(none.no_break, std::vector<int>{3});  // and named
    EXPECT_TRUE(none.no_pick_why.empty());
    EXPECT_EQ(none.at_last_sample, 0);
    EXPECT_EQ(sr.IBPICK[3], 300);
    EXPECT_FALSE(sr.LPICKS);
    EXPECT_EQ(sr.LPICKSAVED, before.LPICKSAVED);
    // Without a pick of its own anywhere the flag is false; a record that
    // says it carries picks keeps all of them.
    SHOTREC fresh = before;
    fresh.IBPICK = {0, 0, 0, 0, 0};
    EXPECT_FALSE(tv::import_pick_traces(fresh));
    SHOTREC carried = before;
    carried.LPICKS = true;
    EXPECT_TRUE(tv::import_pick_traces(carried));
    EXPECT_EQ(carried.IBPICK, before.IBPICK);
    tv::reset_pick_parms();
}

namespace before_shot {

constexpr float kPreDt = 0.5f;
constexpr int kPre = 99;  // samples before the shot: DELAY -50 ms, the shot at sample 100
constexpr int kTraces = 6;

// The arrival's first sample of trace j in a record whose sample 1 lies at
// the shot.
int onset_of(int j) {
    return 200 + 40 * j;
}

std::vector<std::vector<float>> at_shot() {
    std::vector<std::vector<float>> traces;
    for (int j = 1; j <= kTraces; ++j)
        traces.push_back(tv::test::onset_trace(1500, onset_of(j), 1.0f, 40.0f, 0.01f,
                                               static_cast<std::uint32_t>(j), -1.0f));
    return traces;
}

// The record with a burst of noise twice as strong as the arrivals 30 ms
// before its shot.
SHOTREC with_burst() {
    return tv::test::record_before_shot(at_shot(), kPreDt, kPre, 0.01f, 30.0f, 2.0f, 40.0f);
}
// The same samples from the shot on, and other noise before it.
SHOTREC other_noise() {
    return tv::test::record_before_shot(at_shot(), kPreDt, kPre, 0.05f, 0.0f, 0.0f, 40.0f);
}
// The same record as if it had been recorded from its shot on.
SHOTREC cut_at_shot() {
    SHOTREC sr = tv::test::make_record(at_shot(), kPreDt);
    sr.DELAY = -kPreDt;
    return sr;
}

}  // namespace before_shot

TEST(PickBeforeShot, FirstSampleAPickerMayTake) {
    struct Case {
        float delay, dt;
        int ns, first;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.0f, 0.5f, 100, 1},       {10.0f, 0.5f, 100, 1},     {-0.25f, 0.5f, 100, 1},
        {-0.5f, 0.5f, 100, 1},      {-0.75f, 0.5f, 100, 2},    {-50.0f, 0.5f, 1000, 100},
        {-50.0f, 0.25f, 1000, 200}, {-10.0f, 0.125f, 100, 80}, {-50.0f, 0.5f, 99, 100},
        {-50.0f, 0.5f, 50, 51},     {-1.0e30f, 0.5f, 50, 51},  {-50.0f, 0.0f, 100, 1},
        {-50.0f, -0.5f, 100, 1},    {nan, 0.5f, 100, 1},       {-50.0f, nan, 100, 1},
    };
    for (const Case& c : cases) {
        SHOTREC sr;
        sr.DELAY = c.delay;
        sr.DT = c.dt;
        sr.NSAMP = c.ns;
        EXPECT_EQ(tv::first_pick_sample(sr), c.first) << c.delay << " " << c.dt << " " << c.ns;
    }
    // Intervals and delays that no binary fraction holds: the first sample's
    // time, as the spread takes it, is never before the shot, and the one
    // before it is.
    for (float dt : {0.013f, 0.1f, 1.0f / 3.0f, 0.0625f, 2.0f / 7.0f})
        for (float delay : {-200.0f, -0.2f, -10.01f, -33.3f, -0.013f}) {
            SHOTREC sr;
            sr.DELAY = delay;
            sr.DT = dt;
            sr.NSAMP = 1000000;
            const int k = tv::first_pick_sample(sr);
            EXPECT_GE(static_cast<float>(k) * dt + delay, 0.0f) << dt << " " << delay;
            if (k > 1) {
                EXPECT_LT(static_cast<float>(k - 1) * dt + delay, 0.0f) << dt << " " << delay;
            }
        }
}

namespace before_shot {

// Two periods of the first arrival as the picking wavelet.
const PICKWAVELET& wavelet() {
    static const PICKWAVELET w = [] {
        PICKWAVELET cut;
        const SHOTREC sr = cut_at_shot();
        const float t1 = static_cast<float>(onset_of(1) - 1) * kPreDt;
        EXPECT_EQ(tv::cut_picking_wavelet(sr, 1, t1, t1 + 79.0f * kPreDt, cut),
                  tv::WaveletCut::Done);
        return cut;
    }();
    return w;
}

// Every record-level picker with its start parameters (refined where said).
struct Driver {
    std::string what;
    std::function<void(SHOTREC&)> pick;
    bool whole_traces;  // picks over whole traces (the guided window's
                        // length follows the record's, so not guided)
};
std::vector<Driver> every_driver() {
    const PICKWAVELET& w = wavelet();
    PICKPARMS refined;
    refined.box.refine = true;
    refined.wavelet.refine = true;
    const PICKPARMS parms;
    // A guide line from trace 1 at sample c1 to the last trace at sample c2.
    const auto guided = [&w, parms](int method, int c1, int c2) {
        return [&w, parms, method, c1, c2](SHOTREC& sr) {
            tv::GuidedPickSettings g;
            g.method = method;
            const tv::GuideLine line{1.0f, sr.DELAY + static_cast<float>(c1) * sr.DT,
                                     static_cast<float>(kTraces),
                                     sr.DELAY + static_cast<float>(c2) * sr.DT};
            (void)tv::guided_pick(sr, line, false, g, parms.simple, parms.box, parms.wavelet, w);
        };
    };
    std::vector<Driver> drivers = {
        {"simple", [parms](SHOTREC& sr) { (void)tv::simple_pick_record(sr, parms.simple); }, true},
        {"hatherly", [parms](SHOTREC& sr) { (void)tv::hatherly_pick_record(sr, parms.hatherly); },
         true},
        {"box", [parms](SHOTREC& sr) { (void)tv::box_pick_record(sr, parms.box); }, true},
        {"box, refined", [refined](SHOTREC& sr) { (void)tv::box_pick_record(sr, refined.box); },
         true},
        {"wavelet",
         [&w, parms](SHOTREC& sr) { (void)tv::wavelet_pick_record(sr, parms.wavelet, w); }, true},
        {"wavelet, refined",
         [&w, refined](SHOTREC& sr) { (void)tv::wavelet_pick_record(sr, refined.wavelet, w); },
         true},
        {"create spread", [](SHOTREC& sr) { (void)tv::import_pick_traces(sr); }, true},
        {"unpicked traces", [parms](SHOTREC& sr) { PICKSR(sr, parms.simple); }, true},
    };
    for (int method = 1; method <= 4; ++method) {
        const std::string m = " " + std::to_string(method);
        drivers.push_back({"repick, refined" + m,
                           [&w, refined, method](SHOTREC& sr) {
                               (void)tv::repick_record(sr, refined, method, w);
                           },
                           true});
        // A line along the arrivals, 15 ms after them, and one 10 ms after
        // the shot whose window reaches back over the burst.
        drivers.push_back({"guided along the arrivals" + m,
                           guided(method, kPre + onset_of(1) + 30, kPre + onset_of(kTraces) + 30),
                           false});
        drivers.push_back({"guided at the shot" + m, guided(method, kPre + 21, kPre + 21), false});
    }
    return drivers;
}

}  // namespace before_shot

// Every automatic picker picks a record that starts before its shot as if it
// had been recorded from its shot on: the samples before the shot (a burst
// of noise stronger than the arrivals, or other noise) play no part, no
// pick lies before the shot, and each pick is the one of the record cut at
// the shot, at the same time.
TEST(PickBeforeShot, SamplesBeforeTheShotPlayNoPart) {
    using namespace before_shot;
    for (const Driver& d : every_driver()) {
        SCOPED_TRACE(d.what);
        SHOTREC burst = with_burst(), other = other_noise(), from_shot = cut_at_shot();
        ASSERT_EQ(tv::first_pick_sample(burst), kPre + 1);
        d.pick(burst);
        d.pick(other);
        d.pick(from_shot);
        EXPECT_EQ(burst.IBPICK, other.IBPICK);
        int near = 0;
        for (int j = 1; j <= kTraces; ++j) {
            const int p = burst.IBPICK[j - 1];
            EXPECT_TRUE(p == 0 || p > kPre) << "trace " << j << " pick " << p;
            if (d.whole_traces) {
                const int q = from_shot.IBPICK[j - 1];
                EXPECT_EQ(p, q > 0 ? q + kPre : 0) << "trace " << j;
            }
            if (std::abs(p - kPre - onset_of(j)) <= 15) ++near;
        }
        // On the arrivals; the window just after the shot holds only the
        // first of them, and some methods find none there.
        if (d.what.rfind("guided at the shot", 0) != 0) {
            EXPECT_EQ(near, kTraces);
        }
    }
}

// A record whose first sample is not before its shot (a delay of -DT or
// more) is picked over its whole traces, whatever its delay: the picks of a
// record that starts at the shot time 0.
TEST(PickBeforeShot, ARecordThatStartsAtOrAfterItsShotIsPickedOverItsWholeTraces) {
    using namespace before_shot;
    for (const Driver& d : every_driver()) {
        SCOPED_TRACE(d.what);
        SHOTREC at_zero = cut_at_shot();
        at_zero.DELAY = 0.0f;
        d.pick(at_zero);
        for (float delay : {12.5f, -0.25f * kPreDt, -kPreDt}) {
            SHOTREC sr = cut_at_shot();
            sr.DELAY = delay;
            ASSERT_EQ(tv::first_pick_sample(sr), 1) << delay;
            d.pick(sr);
            EXPECT_EQ(sr.IBPICK, at_zero.IBPICK) << delay;
        }
    }
}

// The training scores each trial with the picks Simple Pick makes, so the
// samples before the shot play no part in it either.
TEST(PickBeforeShot, TrainingScoresThePicksSimplePickMakes) {
    using namespace before_shot;
    SHOTREC burst = with_burst(), other = other_noise(), from_shot = cut_at_shot();
    for (int j = 1; j <= kTraces; ++j) {
        from_shot.IBPICK[j - 1] = onset_of(j) - 2;  // a geophysicist's picks
        burst.IBPICK[j - 1] = other.IBPICK[j - 1] = onset_of(j) - 2 + kPre;
    }
    tv::SimplePickSet by_burst, by_other, by_cut;
    ASSERT_EQ(tv::train_simple_picker(burst, by_burst, tv::SimpleTrainingRanges{}, nullptr), 0);
    ASSERT_EQ(tv::train_simple_picker(other, by_other, tv::SimpleTrainingRanges{}, nullptr), 0);
    ASSERT_EQ(tv::train_simple_picker(from_shot, by_cut, tv::SimpleTrainingRanges{}, nullptr), 0);
    for (const tv::SimplePickSet* s : {&by_other, &by_cut}) {
        EXPECT_EQ(by_burst.min_increase, s->min_increase);
        EXPECT_EQ(by_burst.spike_threshold, s->spike_threshold);
        EXPECT_EQ(by_burst.pulse_width, s->pulse_width);
    }
    const int m = tv::simple_pulse_window(by_burst.pulse_width, kPreDt);
    const float error =
        tv::simple_pick_error(burst, by_burst.min_increase, by_burst.spike_threshold, m);
    EXPECT_LE(error, 3.0f);
    // That error is the one of Simple Pick's picks with the trained set.
    SHOTREC picked = burst;
    ASSERT_EQ(tv::simple_pick_record(picked, by_burst), tv::PickOutcome::Done);
    float sum = 0.0f;
    for (int j = 1; j <= kTraces; ++j) {
        const float d = static_cast<float>(picked.IBPICK[j - 1] - burst.IBPICK[j - 1]);
        sum += d * d;
    }
    EXPECT_FLOAT_EQ(error, std::sqrt(sum / kTraces) * kPreDt);
}

// Create Spread's fallback pick where it finds no break is the fifth sample
// from the shot on (sample 5 of a record that starts at or after its shot),
// the record's last sample where it ends sooner, and none where no sample
// lies after the shot: never a time before the shot or at the shot instant,
// never a sample outside the record. With the shot before, at, just after
// and far after the record's end, and the two records the fault was seen on.
TEST(PickBeforeShot, CreateSpreadsFallbackLiesInTheRecordAndNotBeforeTheShot) {
    const std::string_view ends = tv::kRecordEndsBeforeShot;
    const std::string_view at_shot = tv::kRecordEndsAtShot;
    const struct {
        const char* what;
        float delay, dt;
        int ns;
        int pick;  // 0: none
        int at_last;
        std::string_view why;
    } cases[] = {
        {"at the shot", 0.0f, 0.5f, 400, 5, 0, {}},
        {"after the shot", 12.5f, 0.5f, 400, 5, 0, {}},
        {"a quarter sample before", -0.25f, 0.5f, 400, 5, 0, {}},
        {"a sample before", -0.5f, 0.5f, 400, 5, 0, {}},
        {"pre-trigger", -50.0f, 0.5f, 400, 104, 0, {}},
        {"pre-trigger off the grid", -49.9f, 0.5f, 400, 104, 0, {}},
        {"fifth sample the last", -198.0f, 0.5f, 400, 400, 0, {}},
        {"two samples before the end", -199.0f, 0.5f, 400, 400, 2, {}},
        {"at the end", -200.0f, 0.5f, 400, 0, 0, at_shot},
        {"a quarter sample after the end", -199.75f, 0.5f, 400, 0, 0, at_shot},
        {"just after the end", -200.5f, 0.5f, 400, 0, 0, ends},
        {"far after the end", -512.25f, 0.25f, 1999, 0, 0, ends},
        {"ending at -0.25 ms", -500.0f, 0.25f, 1999, 0, 0, ends},
        {"ending at 0 ms", -499.75f, 0.25f, 1999, 0, 0, at_shot},
        {"ending a sample after the shot", -499.5f, 0.25f, 1999, 1999, 2, {}},
        {"a record shorter than five samples", 0.0f, 0.5f, 3, 3, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = tv::test::make_record(
            {std::vector<float>(static_cast<std::size_t>(c.ns), 0.0f),
             std::vector<float>(static_cast<std::size_t>(c.ns), 0.0f)},
            c.dt);
        sr.DELAY = c.delay;
        tv::RecordPicking told;
        (void)tv::import_pick_traces(sr, &told);
        EXPECT_EQ(told.no_break, (std::vector<int>{1, 2}));
        EXPECT_EQ(told.no_pick_why, c.why);
        EXPECT_EQ(told.at_last_sample, c.at_last);
        EXPECT_EQ(sr.IBPICK, (std::vector<int>{c.pick, c.pick}));
        EXPECT_EQ(tv::import_fallback_pick(sr), c.pick);
        EXPECT_EQ(tv::record_ends_before_shot(sr), c.why == ends);
        if (c.pick > 0) {
            EXPECT_LE(c.pick, c.ns);
            EXPECT_GE(static_cast<float>(c.pick) * sr.DT + sr.DELAY, 0.0f);
        }
    }
    // A record without samples gets no pick either, and says why.
    SHOTREC empty = tv::test::make_record({std::vector<float>(), std::vector<float>()}, 0.5f);
    tv::RecordPicking told;
    (void)tv::import_pick_traces(empty, &told);
    EXPECT_EQ(empty.IBPICK, (std::vector<int>{0, 0}));
    EXPECT_EQ(told.no_pick_why, std::string_view(tv::kRecordHoldsNoSamples));
    EXPECT_FALSE(tv::record_ends_before_shot(empty));
}

// A delay changed after picking puts picks before the shot: every automatic
// picker that then finds no break on such a trace takes the pick away, and
// counts it, where it keeps every other pick it finds nothing for (hand
// picks after the shot, and picks a record ending before its shot makes
// impossible to replace). The training takes such a pick for none.
TEST(PickBeforeShot, NoPickerKeepsAPickBeforeTheShot) {
    using namespace before_shot;
    for (const Driver& d : every_driver()) {
        // (Create Spread picks only traces without a pick of their own.)
        if (d.what == "create spread") continue;
        SCOPED_TRACE(d.what);
        SHOTREC sr = with_burst();
        // Trace 2 dead; trace 2's pick 20 samples into the record, before
        // the shot, trace 4's a hand pick after the shot on the arrival.
        for (int k = 1; k <= sr.NSAMP; ++k) sr.TRACES(k, 2) = 0.0f;
        sr.TRACEMAX[1] = 0.0f;
        sr.IBPICK.assign(kTraces, 0);
        sr.IBPICK[1] = 20;
        sr.IBPICK[3] = kPre + onset_of(4);
        const int hand = sr.IBPICK[3];
        d.pick(sr);
        EXPECT_EQ(sr.IBPICK[1], 0);
        EXPECT_TRUE(sr.IBPICK[3] == hand || sr.IBPICK[3] > kPre) << sr.IBPICK[3];
        for (int p : sr.IBPICK) EXPECT_TRUE(p == 0 || p > kPre) << p;
    }
    // The counts, on a record whose every sample lies before its shot:
    // nothing can be picked, and every pick before the shot goes.
    const PICKPARMS parms;
    const PICKWAVELET& w = wavelet();
    const std::vector<std::function<tv::PickOutcome(SHOTREC&, tv::PickTally*)>> loops = {
        [&](SHOTREC& sr, tv::PickTally* t) { return tv::simple_pick_record(sr, parms.simple, t); },
        [&](SHOTREC& sr, tv::PickTally* t) { return tv::hatherly_pick_record(sr, parms.hatherly, t); },
        [&](SHOTREC& sr, tv::PickTally* t) { return tv::box_pick_record(sr, parms.box, t); },
        [&](SHOTREC& sr, tv::PickTally* t) { return tv::wavelet_pick_record(sr, parms.wavelet, w, t); },
        [&](SHOTREC& sr, tv::PickTally* t) { return tv::repick_record(sr, parms, 1, w, t); },
        [&](SHOTREC& sr, tv::PickTally* t) {
            tv::GuidedPickSettings g;
            g.method = 1;
            const tv::GuideLine line{1.0f, sr.DELAY + 50.0f * sr.DT, static_cast<float>(kTraces),
                                     sr.DELAY + 50.0f * sr.DT};
            return tv::guided_pick(sr, line, false, g, parms.simple, parms.box, parms.wavelet, w, t);
        },
    };
    for (std::size_t k = 0; k < loops.size(); ++k) {
        SCOPED_TRACE(k);
        SHOTREC sr = with_burst();
        sr.DELAY = -static_cast<float>(sr.NSAMP + 2) * sr.DT;  // the shot two samples after the end
        ASSERT_TRUE(tv::record_ends_before_shot(sr));
        sr.IBPICK.assign(kTraces, 0);
        sr.IBPICK[0] = 10;
        sr.IBPICK[5] = sr.NSAMP;
        tv::PickTally tally{-1, -1};
        ASSERT_EQ(loops[k](sr, &tally), tv::PickOutcome::Done);
        EXPECT_EQ(tally.no_break, kTraces);
        EXPECT_EQ(tally.taken_away, 2);
        EXPECT_EQ(sr.IBPICK, std::vector<int>(kTraces, 0));
    }
    // PICKSR picks such a trace again as one without a pick.
    SHOTREC unpicked = with_burst();
    unpicked.IBPICK.assign(kTraces, 0);
    unpicked.IBPICK[0] = 10;
    SHOTREC without = unpicked;
    without.IBPICK[0] = 0;
    PICKSR(unpicked, parms.simple);
    PICKSR(without, parms.simple);
    EXPECT_EQ(unpicked.IBPICK, without.IBPICK);
    // The training's target: a pick before the shot counts as none.
    SHOTREC target = with_burst(), none = with_burst();
    for (int j = 1; j <= kTraces; ++j) target.IBPICK[j - 1] = none.IBPICK[j - 1] = kPre + onset_of(j);
    target.IBPICK[2] = 30;
    none.IBPICK[2] = 0;
    const int m = tv::simple_pulse_window(3.0f, kPreDt);
    EXPECT_EQ(tv::simple_pick_error(target, 0.043f, 0.033f, m), tv::simple_pick_error(none, 0.043f, 0.033f, m));
}

// The picks a changed delay or interval puts before the shot are counted,
// and the count told.
TEST(PickBeforeShot, PicksBeforeTheShotAreCounted) {
    SHOTREC sr = tv::test::make_record(std::vector<std::vector<float>>(4, std::vector<float>(1000, 0.0f)), 0.25f);
    sr.IBPICK = {5, 0, 800, 801};
    sr.DELAY = 200.0f;
    EXPECT_EQ(tv::picks_before_shot(sr), 0);
    EXPECT_EQ(tv::picks_before_shot_text(0), "");
    sr.DELAY = -200.0f;  // the shot at sample 800
    EXPECT_EQ(tv::first_pick_sample(sr), 800);
    EXPECT_EQ(tv::picks_before_shot(sr), 1);
    EXPECT_EQ(tv::picks_before_shot_text(1),
              "1 pick now lies before its shot (a travel time below 0 ms). Correct the delay, or pick "
              "that trace again.");
    sr.DELAY = -200.25f;
    EXPECT_EQ(tv::picks_before_shot(sr), 2);
    EXPECT_EQ(tv::picks_before_shot_text(2),
              "2 picks now lie before their shot (travel times below 0 ms). Correct the delay, or pick "
              "those traces again.");
    EXPECT_FLOAT_EQ(tv::last_sample_time(sr), 49.75f);
    sr.DELAY = -260.0f;  // the record's last sample 10 ms before the shot: every pick before it
    EXPECT_EQ(tv::picks_before_shot(sr), 3);
    EXPECT_FLOAT_EQ(tv::last_sample_time(sr), -10.0f);
}

// The amplitude reference of a span is the largest |x - level| of its
// samples, taken in lanes: the same number as std::fmax over the samples in
// their order, for every length about the lanes' widths, a NaN or an
// infinity anywhere, negative zeros and either level.
TEST(PickSpanReference, LargestDepartureIsTheMaximumInOrder) {
    const float nan = std::nanf(""), inf = INFINITY;
    for (const float level : {0.0f, 2.5f}) {
        for (int n = 0; n <= 37; ++n) {
            for (int odd = -1; odd < n; ++odd) {  // -1: no odd sample
                for (const float special : {nan, inf, -inf, -0.0f, 1.0e6f}) {
                    std::vector<float> x(static_cast<std::size_t>(n));
                    for (int k = 0; k < n; ++k)
                        x[static_cast<std::size_t>(k)] = static_cast<float>((k * 7919) % 23) - 11.0f;
                    if (odd >= 0) x[static_cast<std::size_t>(odd)] = special;
                    float expected = 0.0f;
                    for (const float v : x) expected = std::fmax(expected, std::fabs(v - level));
                    const float got = tv::picking::largest_departure(x.data(), n, level);
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                        << "n " << n << " at " << odd << " special " << special << " level " << level;
                }
            }
        }
    }
}

}  // namespace
