// Records that start before their shot (a recorder's pre-trigger: SEG-2 and
// SEG-Y with a negative delay, and the binary trace file that keeps it),
// through the program: Create Spread's picking and its fallback pick, and
// every automatic picker of the shot window on one shot and on all shots.
// The fixture: 24 traces at 0.25 ms starting 50 ms before the shot, with a
// burst of noise twice as strong as the arrivals 30 ms before it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/pick_parameter_dialogs.h"
#include "dialogs/pick_training_dialogs.h"
#include "formats/create_spread.h"
#include "library/missing.h"
#include "resources/command_ids.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"
#include "storage/trace_file.h"
#include "tests/formats/import_fixture.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;

constexpr float kDt = 0.25f;      // ms
constexpr int kPre = 199;         // samples before the shot: DELAY -50 ms, the shot at sample 200
constexpr int kFirst = kPre + 1;  // the first sample not before the shot
constexpr int kTraces = 24;
constexpr int kLineShots = 3;  // (ShotWindowTest::kShots counts its own five-shot spread)
constexpr int kDeadShot = 2, kDeadTrace = 7;  // a trace that holds only zeros
constexpr float kPeriod = 40.0f;              // samples: 10 ms

// The arrival's first sample of trace j, counted from the shot's sample.
int onset_of(int j) {
    return 80 + 12 * j;
}
// Its time after the shot, ms.
float onset_ms(int j) {
    return static_cast<float>(onset_of(j) - 1) * kDt;
}

enum class Kind { Seg2, Segy, Sdv };
const char* name_of(Kind k) {
    return k == Kind::Seg2 ? "SEG-2" : k == Kind::Segy ? "SEG-Y" : "SDV";
}

// Shot s of the line: from its shot on (sample 1 at the shot), and with
// `pre` samples before it holding the burst.
SHOTREC shot_record_of(int s, int pre) {
    std::vector<std::vector<float>> traces;
    for (int j = 1; j <= kTraces; ++j)
        traces.push_back(s == kDeadShot && j == kDeadTrace
                             ? std::vector<float>(1800, 0.0f)
                             : tv::test::onset_trace(1800, onset_of(j), 1.0f, kPeriod, 0.01f,
                                                     static_cast<std::uint32_t>(100 * s + j),
                                                     -1.0f));
    SHOTREC sr;
    if (pre > 0) {
        sr = tv::test::record_before_shot(traces, kDt, pre, 0.01f, 30.0f, 2.0f, kPeriod);
        if (s == kDeadShot)
            for (int k = 1; k <= sr.NSAMP; ++k) sr.TRACES(k, kDeadTrace) = 0.0f;
    } else {
        sr = tv::test::make_record(traces, kDt);
        sr.DELAY = -kDt;
    }
    sr.UNITS = "m";
    sr.SRNAME = "shot " + std::to_string(s);
    tv::test::place_shot(sr, 25.0f * static_cast<float>(s - 1));
    return sr;
}

class PicksBeforeShotTest : public ShotWindowTest {
  protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_pick_parms();
        reset_pick_wavelet();
        reset_guided_pick_settings();
    }
    void TearDown() override {
        reset_pick_wavelet();
        reset_guided_pick_settings();
        reset_pick_parms();
        ShotWindowTest::TearDown();
    }

    // The shots written as files of `kind`.
    std::vector<std::string> write_shots(Kind kind, int pre) const {
        std::vector<std::string> files;
        for (int s = 1; s <= kLineShots; ++s) {
            SHOTREC sr = shot_record_of(s, pre);
            const std::string base = work + "/" + std::to_string(pre) + "_" + std::to_string(s);
            switch (kind) {
                case Kind::Seg2:
                    files.push_back(base + ".sg2");
                    tv::test::write_seg2(sr, files.back());
                    break;
                case Kind::Segy:
                    files.push_back(base + ".sgy");
                    tv::test::write_segy(sr, files.back());
                    break;
                case Kind::Sdv: {
                    files.push_back(base + ".SDV");
                    AXISREC axes{};
                    TRPARMS parms{};
                    int status = 0;
                    BIOSNDRV(sr, axes, parms, "SAVE", files.back(), status);
                    EXPECT_EQ(status, 0);
                    break;
                }
            }
        }
        return files;
    }

    // File > Create Spread of the shots; the message boxes it showed.
    std::vector<std::string> create_spread(Kind kind, int pre = kPre) {
        const std::vector<std::string> files = write_shots(kind, pre);
        const int button = kImportFormatButtons[kind == Kind::Sdv ? 1 : 0];
        t::answer_dialog(kImportFormatDialog, 1, [button] {
            t::click_button(kImportFormatDialog, button);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files(files);
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t before = t::modal_log().size();
        EXPECT_TRUE(command(tv::kCmdCreateSpread));
        EXPECT_EQ(pick_file.NSHOTS, kLineShots);
        return messages_since(before);
    }

    // The spread's time of geophone j of shot s (1.0e30 when it has none).
    static float spread_time(int s, int j) {
        const SHOTTIMES& shot = pick_file.SHOTS[s - 1];
        for (int g = 1; g <= shot.NGEO; ++g)
            if (std::fabs(shot.OFFSETS[g - 1] - 2.0f * static_cast<float>(j)) < 0.01f)
                return shot.TRTIMES[g - 1];
        return 1.0e30f;
    }

    // Every pick of the shown record is absent or not before the shot, and
    // lies on the arrival.
    void expect_picks_not_before_the_shot(float tolerance_ms) const {
        int picked = 0;
        for (int j = 1; j <= shot_record.NTRACE; ++j) {
            const int p = shot_record.IBPICK[j - 1];
            if (p <= 0) continue;
            ++picked;
            const float t = static_cast<float>(p) * shot_record.DT + shot_record.DELAY;
            EXPECT_GE(p, kFirst) << "shot " << current_shot << " trace " << j << " at " << t
                                 << " ms";
            if (!(current_shot == kDeadShot && j == kDeadTrace)) {
                EXPECT_NEAR(t, onset_ms(j), tolerance_ms)
                    << "shot " << current_shot << " trace " << j;
            }
        }
        EXPECT_GT(picked, 0) << "shot " << current_shot;
    }
};

// Create Spread takes no break before the shot, for every record kind that
// keeps a negative delay: each travel time is the arrival's (the burst 30 ms
// before the shot ran them all to -30 ms), and the trace where it finds no
// break gets the fifth sample from the shot on, 1 ms, not a time before the
// shot. The same shots recorded from their shot on give the same spread.
TEST_F(PicksBeforeShotTest, CreateSpreadPicksNoBreakBeforeTheShot) {
    std::vector<float> first_kind;
    for (Kind kind : {Kind::Seg2, Kind::Segy, Kind::Sdv}) {
        SCOPED_TRACE(name_of(kind));
        TearDown();
        SetUp();
        const std::vector<std::string> boxes = create_spread(kind);
        EXPECT_EQ(boxes, (std::vector<std::string>{std::string(kNoBreakLead) + "1 trace" +
                                                   std::string(kNoBreakShots) + "1 shot" +
                                                   std::string(kNoBreakFallback)}));
        std::vector<float> times;
        for (int s = 1; s <= kLineShots; ++s) {
            EXPECT_FLOAT_EQ(pick_file.SHOTS[s - 1].DELAY, -50.0f) << "shot " << s;
            for (int j = 1; j <= kTraces; ++j) {
                const float time = spread_time(s, j);
                ASSERT_FALSE(isMissingLib(time)) << "shot " << s << " geophone " << j;
                times.push_back(time);
                EXPECT_GE(time, 0.0f) << "shot " << s << " geophone " << j;
                if (s == kDeadShot && j == kDeadTrace) {
                    EXPECT_FLOAT_EQ(time, 4.0f * kDt);
                } else {
                    EXPECT_NEAR(time, onset_ms(j), 3.0f) << "shot " << s << " geophone " << j;
                }
            }
        }
        if (first_kind.empty()) {
            first_kind = times;
        } else {
            EXPECT_EQ(times, first_kind);
        }
    }
    // Recorded from the shot on (the first sample at the shot): the same
    // travel times.
    TearDown();
    SetUp();
    (void)create_spread(Kind::Seg2, 0);
    std::vector<float> times;
    for (int s = 1; s <= kLineShots; ++s)
        for (int j = 1; j <= kTraces; ++j) times.push_back(spread_time(s, j));
    EXPECT_EQ(times, first_kind);
}

// Every automatic picker of the shot window, from the Pick menu, from Repick
// Now on each page, along a guide line and with the trained simple set, on
// each shot in turn with Next Shot and OK at the end: no pick before the
// shot, on the record or in the spread.
TEST_F(PicksBeforeShotTest, EveryPickerOnEveryShotPicksNoBreakBeforeTheShot) {
    const auto menu = [](int id) { return [id] { ASSERT_TRUE(shot_command(id)); }; };
    const auto repick = [](int page) {
        return [page] {
            t::answer_dialog(kPickParametersDialog, kRepickNowButton, [page] {
                ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, page));
            });
            ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
        };
    };
    // A line from trace 1 to the last 10 ms after the shot: its window
    // reaches back over the burst.
    const auto guide_line = [](int method) {
        return [method] {
            IGuidePick = method;
            draw_guide_line(10.0f, 10.0f);
        };
    };
    // Train Simple Picker against the arrivals as a geophysicist picked
    // them, then Simple Pick with the set it found.
    const auto trained = [] {
        for (int j = 1; j <= shot_record.NTRACE; ++j)
            shot_record.IBPICK[j - 1] = kPre + onset_of(j);
        t::answer_dialog(kSimpleTrainingDialog, 1);
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        ASSERT_TRUE(shot_command(tv::kCmdSimplePick));
    };
    struct Case {
        const char* what;
        std::function<void()> pick;
        float tolerance_ms;  // of a pick made from the arrival's onset
        Kind kind = Kind::Seg2;
    };
    constexpr float kAnywhere = 1.0e9f;
    const std::vector<Case> cases = {
        {"Simple Pick", menu(tv::kCmdSimplePick), 3.0f},
        {"Hatherly Pick", menu(tv::kCmdHatherlyPick), 3.0f},
        {"Box Pick", menu(tv::kCmdBoxPick), 4.0f},
        {"Wavelet Pick", menu(tv::kCmdWaveletPick), 4.0f},
        {"Repick Now, simple page", repick(kSimplePickPage), 3.0f},
        {"Repick Now, Hatherly page", repick(kHatherlyPickPage), 3.0f},
        {"Repick Now, box page", repick(kBoxPickPage), 4.0f},
        {"Repick Now, wavelet page", repick(kWaveletPickPage), 4.0f},
        // The window after the line holds every arrival and a later stretch
        // of the trace; the box and wavelet methods take maxima there that
        // are not the onsets, which is how those methods work.
        {"guided, simple", guide_line(1), 10.0f},
        {"guided, Hatherly", guide_line(2), 10.0f},
        {"guided, box", guide_line(3), kAnywhere},
        {"guided, wavelet", guide_line(4), kAnywhere},
        {"trained simple picker", trained, 3.0f},
        // The other record kinds that keep a negative delay.
        {"Simple Pick, SEG-Y", menu(tv::kCmdSimplePick), 3.0f, Kind::Segy},
        {"Hatherly Pick, SDV", menu(tv::kCmdHatherlyPick), 3.0f, Kind::Sdv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        (void)create_spread(c.kind);
        ASSERT_TRUE(command(tv::kCmdPickBreaks));
        ASSERT_TRUE(window_open(shot_window()));
        // Two periods of the first arrival of trace 1 as the picking wavelet.
        const float t1 = onset_ms(1);
        ASSERT_EQ(cut_picking_wavelet(shot_record, 1, t1, t1 + 2.0f * kPeriod * kDt, pick_wavelet),
                  WaveletCut::Done);
        for (int s = 1; s <= kLineShots; ++s) {
            ASSERT_EQ(current_shot, s);
            ASSERT_EQ(first_pick_sample(shot_record), kFirst);
            // Every pick then shown is one the picker made.
            for (int& p : shot_record.IBPICK) p = 0;
            c.pick();
            expect_picks_not_before_the_shot(c.tolerance_ms);
            const bool last = s == kLineShots;
            if (last && pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
            ASSERT_TRUE(shot_command(last ? tv::kCmdClose : tv::kCmdNextShot));
        }
        EXPECT_FALSE(window_open(shot_window()));
        for (int s = 1; s <= kLineShots; ++s)
            for (int j = 1; j <= kTraces; ++j) {
                const float time = spread_time(s, j);
                if (!isMissingLib(time)) {
                    EXPECT_GE(time, 0.0f) << "shot " << s << " geophone " << j;
                }
            }
    }
}

}  // namespace
