// Records that start before their shot (a recorder's pre-trigger: SEG-2 and
// SEG-Y with a negative delay, and the binary trace file that keeps it),
// through the program: Create Spread's picking and its fallback pick, and
// every automatic picker of the shot window on one shot and on all shots.
// The fixture: 24 traces at 0.25 ms starting 50 ms before the shot, with a
// burst of noise twice as strong as the arrivals 30 ms before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/pick_parameter_dialogs.h"
#include "dialogs/pick_training_dialogs.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/simple_dialogs.h"
#include "formats/create_spread.h"
#include "library/missing.h"
#include "resources/command_ids.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"
#include "shotwindow/picker_records.h"
#include "shotwindow/training_command.h"
#include "storage/trace_file.h"
#include "tests/common/decimal_comma.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/formats/import_fixture.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/shotwindow/picker_fixtures.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;
using tv::test::DialogScript;
using tv::test::lf;

constexpr float kDt = 0.25f;      // ms
constexpr int kPre = 199;         // samples before the shot: DELAY -50 ms, the shot at sample 200
constexpr int kFirst = kPre + 1;  // the first sample not before the shot
constexpr int kTraces = 24;
constexpr int kLineShots = 3;  // (ShotWindowTest::kShots counts its own five-shot spread)
constexpr int kDeadShot = 2, kDeadTrace = 7;  // a trace that holds only zeros
constexpr float kPeriod = 40.0f;              // samples: 10 ms

// "1 trace", "24 traces".
std::string counted(int n) {
    return std::to_string(n) + (n == 1 ? " trace" : " traces");
}

// The arrival's first sample of trace j, counted from the shot's sample.
int onset_of(int j) {
    return 80 + 12 * j;
}
// Its time after the shot, ms.
float onset_ms(int j) {
    return static_cast<float>(onset_of(j) - 1) * kDt;
}

using Kind = TraceFileKind;
const char* name_of(Kind k) {
    return k == Kind::seg2 ? "SEG-2" : k == Kind::segy ? "SEG-Y" : "SDV";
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
        std::vector<SHOTREC> records;
        for (int s = 1; s <= kLineShots; ++s) records.push_back(shot_record_of(s, pre));
        return write_records(kind, records, std::to_string(pre));
    }
    // The records written as files of `kind`, named stem_1, stem_2, ...
    std::vector<std::string> write_records(Kind kind, std::vector<SHOTREC>& records,
                                           const std::string& stem) const {
        std::vector<std::string> files;
        for (std::size_t k = 0; k < records.size(); ++k) {
            SHOTREC& sr = records[k];
            const std::string base = work + "/" + stem + "_" + std::to_string(k + 1);
            switch (kind) {
                case Kind::seg2:
                    files.push_back(base + ".sg2");
                    tv::test::write_seg2(sr, files.back());
                    break;
                case Kind::segy:
                    files.push_back(base + ".sgy");
                    tv::test::write_segy(sr, files.back());
                    break;
                case Kind::sdv: {
                    files.push_back(base + ".SDV");
                    AXISREC axes{};
                    TRPARMS parms{};
                    int status = 0;
                    BIOSNDRV(sr, axes, parms, "SAVE", files.back(), status);
                    EXPECT_EQ(status, 0);
                    break;
                }
                default: ADD_FAILURE() << "no trace file of this kind is written here"; break;
            }
        }
        return files;
    }

    // File > Create Spread of the shots; the message boxes it showed.
    std::vector<std::string> create_spread(Kind kind, int pre = kPre) {
        return create_spread_of(kind, write_shots(kind, pre));
    }
    std::vector<std::string> create_spread_of(Kind kind, const std::vector<std::string>& files) {
        const int button = kImportFormatButtons[kind == Kind::sdv ? 1 : 0];
        t::answer_dialog(kImportFormatDialog, 1, [button] {
            t::click_button(kImportFormatDialog, button);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files(files);
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t before = t::modal_log().size();
        EXPECT_TRUE(command(tv::kCmdCreateSpread));
        EXPECT_EQ(pick_file.NSHOTS, static_cast<int>(files.size()));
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
    for (Kind kind : {Kind::seg2, Kind::segy, Kind::sdv}) {
        SCOPED_TRACE(name_of(kind));
        TearDown();
        SetUp();
        const std::vector<std::string> boxes = create_spread(kind);
        const char* ext = kind == Kind::seg2 ? ".sg2" : kind == Kind::segy ? ".sgy" : ".SDV";
        EXPECT_EQ(boxes, (std::vector<std::string>{std::string(kNoBreakLead) + "1 trace" +
                                                   std::string(kNoBreakShots) + "1 shot" +
                                                   std::string(kNoBreakFallback) + "\nshot 2 (199_2" +
                                                   ext + "): trace 7"}));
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
    (void)create_spread(Kind::seg2, 0);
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
        Kind kind = Kind::seg2;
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
        {"Simple Pick, SEG-Y", menu(tv::kCmdSimplePick), 3.0f, Kind::segy},
        {"Hatherly Pick, SDV", menu(tv::kCmdHatherlyPick), 3.0f, Kind::sdv},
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

// The shot window's texts of an automatic picker.
const std::string kNoteLead = kNoBreakNoteLead;
const std::string kNoteKept = kNoBreakKept;
const std::string kNothingToPick = kNothingToPickLead;

// A line of 24 geophones 2 m apart with a shot 2 m beyond either end,
// recorded at `dt` ms with `pre_ms` of pre-trigger and 150 ms after the shot:
// quiet noise on a DC level `dc` (before and after the shot alike), and one
// arrival a trace, starting downwards, of 20 ms period and falling off with
// the offset. Its breaks come early (0.5 ms after the shot at the nearest
// geophone, 0.25 ms more a geophone) or late (20 ms, 2 ms more a geophone).
struct LineRecords {
    float dt;
    float pre_ms;
    float dc;
    bool late;
    // Of geophone j of shot s (1 at 0 m, 2 at 50 m).
    float onset_ms(int s, int j) const {
        const float k = static_cast<float>(s == 1 ? j - 1 : kTraces - j);
        return late ? 20.0f + 2.0f * k : 0.5f + 0.25f * k;
    }
    SHOTREC record(int s) const {
        const int pre = static_cast<int>(std::lround(pre_ms / dt));
        const int after = static_cast<int>(std::lround(150.0f / dt));
        std::vector<std::vector<float>> traces;
        for (int j = 1; j <= kTraces; ++j) {
            std::vector<float> x =
                tv::test::gaussian_noise(pre + after, 0.001f, static_cast<std::uint32_t>(7 * j + s));
            const int onset = pre + 1 + static_cast<int>(std::lround(onset_ms(s, j) / dt));
            const float offset = std::fabs(2.0f * static_cast<float>(j) - (s == 1 ? 0.0f : 50.0f));
            tv::test::add_arrival(x, onset, 1.0f / std::sqrt(offset / 2.0f), 20.0f / dt, -1.0f);
            for (float& v : x) v += dc;
            traces.push_back(std::move(x));
        }
        SHOTREC sr = tv::test::make_record(traces, dt);
        sr.DELAY = -static_cast<float>(pre + 1) * dt;  // sample pre + 1 at the shot
        sr.UNITS = "m";
        sr.SRNAME = "line " + std::to_string(s);
        tv::test::place_shot(sr, s == 1 ? 0.0f : 50.0f);
        return sr;
    }
};

// Records with a pre-trigger of 0, 10, 200 and 500 ms at 0.125 and 1 ms,
// with and without a DC level, breaks early and late, through File > Create
// Spread and the shot window's Pick > Simple Pick: no automatic pick lies at
// the shot instant but where the break is. A DC level, which passes every
// pulse test from the first sample on, put the picks of all traces at the
// shot instant; where the record holds noise before the shot, that noise
// gives the rest level and the breaks are picked; where it does not (no
// pre-trigger), the traces get no break, as the summary and the note say.
TEST_F(PicksBeforeShotTest, NoAutomaticPickAtTheShotInstantButWhereTheBreakIs) {
    constexpr float kTolerance = 3.0f;  // ms from the break
    for (float dt : {0.125f, 1.0f})
        for (float pre_ms : {0.0f, 10.0f, 200.0f, 500.0f})
            for (float dc : {0.0f, 0.05f})
                for (bool late : {false, true}) {
                    const LineRecords line{dt, pre_ms, dc, late};
                    SCOPED_TRACE(::testing::Message() << dt << " ms, pre-trigger " << pre_ms << " ms, DC " << dc
                                                      << (late ? ", late breaks" : ", early breaks"));
                    TearDown();
                    SetUp();
                    std::vector<SHOTREC> records = {line.record(1), line.record(2)};
                    const int first = first_pick_sample(records[0]);
                    const float fallback = static_cast<float>(first + 4) * dt + records[0].DELAY;
                    const std::vector<std::string> boxes =
                        create_spread_of(Kind::seg2, write_records(Kind::seg2, records, "line"));
                    std::vector<float> times;
                    for (int s = 1; s <= 2; ++s)
                        for (int j = 1; j <= kTraces; ++j) times.push_back(spread_time(s, j));

                    // Simple Pick in the shot window on each shot's record
                    // without picks: each trace picked near its break, or
                    // none, as the note says.
                    ASSERT_TRUE(command(tv::kCmdPickBreaks));
                    ASSERT_TRUE(window_open(shot_window()));
                    std::vector<std::vector<int>> none(2);
                    for (int s = 1; s <= 2; ++s) {
                        ASSERT_EQ(current_shot, s);
                        const std::vector<int> created = shot_record.IBPICK;
                        for (int& p : shot_record.IBPICK) p = 0;
                        ASSERT_TRUE(shot_command(tv::kCmdSimplePick));
                        for (int j = 1; j <= kTraces; ++j) {
                            const int p = shot_record.IBPICK[j - 1];
                            if (p == 0) {
                                none[s - 1].push_back(j);
                                continue;
                            }
                            const float t = static_cast<float>(p) * shot_record.DT + shot_record.DELAY;
                            EXPECT_NEAR(t, line.onset_ms(s, j), kTolerance) << "shot " << s << " trace " << j;
                        }
                        const int n = static_cast<int>(none[s - 1].size());
                        EXPECT_EQ(t::status_texts(shot_window())[4],
                                  n == 0 ? std::string(kBreakOnEveryTrace) : kNoteLead + counted(n) + kNoteKept);
                        // Back to Create Spread's picks: the spread stays
                        // as it made it.
                        shot_record.IBPICK = created;
                        if (s == 1) {
                            ASSERT_TRUE(shot_command(tv::kCmdNextShot));
                        }
                    }
                    if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
                    ASSERT_TRUE(shot_command(tv::kCmdClose));

                    // Create Spread picked the same: the traces without a
                    // break have the fallback pick and the summary counts
                    // them, the others their break.
                    for (int s = 1; s <= 2; ++s)
                        for (int j = 1; j <= kTraces; ++j) {
                            const float time = times[static_cast<std::size_t>((s - 1) * kTraces + j - 1)];
                            const auto& n = none[s - 1];
                            if (std::find(n.begin(), n.end(), j) != n.end()) {
                                EXPECT_FLOAT_EQ(time, fallback) << "shot " << s << " geophone " << j;
                            } else {
                                EXPECT_NEAR(time, line.onset_ms(s, j), kTolerance) << "shot " << s << " geophone " << j;
                            }
                        }
                    const int total = static_cast<int>(none[0].size() + none[1].size());
                    if (total == 0) {
                        EXPECT_TRUE(boxes.empty()) << boxes.front();
                    } else {
                        ASSERT_EQ(boxes.size(), 1u);
                        EXPECT_EQ(boxes[0].rfind(std::string(kNoBreakLead) + counted(total), 0), 0u) << boxes[0];
                    }
                    // With noise before the shot every break is found;
                    // without, a DC level leaves no late break to find.
                    if (pre_ms > 0.0f) {
                        EXPECT_EQ(total, 0);
                    }
                    if (pre_ms == 0.0f && dc > 0.0f && late) {
                        EXPECT_EQ(total, 2 * kTraces);
                    }
                }
}

// Train Simple Picker on a record of which the user picked only the 11
// clearest traces (the nearest 11 of 24; the far ones, weaker, left
// unpicked), recorded with a pre-trigger of 0, 200 or 500 ms (the same
// samples from the shot on in every case), and with 500 ms on a DC level:
// the trained set picks the user's traces no worse than the start values
// did, and better, and the pre-trigger changes nothing in the training. The unpicked traces were
// counted from the record's first sample, 4000 and more samples with a 500
// ms pre-trigger, and drew the search to a set that picked the user's
// traces up to 70 ms late. Where no set comes nearer the picks than the
// start values (the record picked where those values pick it), the
// training says so and keeps them.
TEST_F(PicksBeforeShotTest, TrainingOnAPartlyPickedRecordPicksTheUsersTracesNoWorse) {
    constexpr float kDtLine = 0.125f;
    constexpr int kPicked = 11;
    const auto onset = [](int j) { return 20.0f + 2.0f * static_cast<float>(j - 1); };
    // Shot s of the line from its shot on: sample 1 at the shot.
    const auto at_shot = [&onset](int s) {
        std::vector<std::vector<float>> traces;
        for (int j = 1; j <= kTraces; ++j) {
            const int k = s == 1 ? j : kTraces + 1 - j;
            std::vector<float> x = tv::test::gaussian_noise(2400, 0.004f, static_cast<std::uint32_t>(11 * j + s));
            tv::test::add_arrival(x, 1 + static_cast<int>(std::lround(onset(k) / kDtLine)),
                                  1.0f / std::sqrt(static_cast<float>(k)), 20.0f / kDtLine, -1.0f);
            traces.push_back(std::move(x));
        }
        return traces;
    };
    // The user's picks: the first kPicked traces of shot 1 at their breaks.
    const auto hand_pick = [&onset] {
        const int first = first_pick_sample(shot_record);
        for (int j = 1; j <= kTraces; ++j)
            shot_record.IBPICK[j - 1] =
                j <= kPicked ? first + static_cast<int>(std::lround(onset(j) / kDtLine)) - 1 : 0;
    };
    // How far Simple Pick with a set picks the user's traces from the user's
    // picks: the root mean square and the largest distance, ms (a trace
    // without a pick counting as far off).
    struct Off {
        float rms, worst;
    };
    const auto off_ms = [&onset](const SimplePickSet& set) {
        SHOTREC sr = shot_record;
        EXPECT_EQ(simple_pick_record(sr, set), PickOutcome::Done);
        Off off{0.0f, 0.0f};
        for (int j = 1; j <= kPicked; ++j) {
            const int p = sr.IBPICK[j - 1];
            const float t = static_cast<float>(p) * sr.DT + sr.DELAY;
            const float d = p > 0 ? std::fabs(t - onset(j)) : 1.0e6f;
            off.rms += d * d;
            off.worst = std::fmax(off.worst, d);
        }
        off.rms = std::sqrt(off.rms / kPicked);
        return off;
    };
    std::vector<SimplePickSet> trained;
    const struct {
        float pre_ms, dc;
    } cases[] = {{0.0f, 0.0f}, {200.0f, 0.0f}, {500.0f, 0.0f}, {500.0f, 0.02f}};
    for (const auto& c : cases) {
        const float pre_ms = c.pre_ms;
        SCOPED_TRACE(::testing::Message() << "pre-trigger " << pre_ms << " ms, DC " << c.dc);
        TearDown();
        SetUp();
        const int pre = static_cast<int>(std::lround(pre_ms / kDtLine));
        std::vector<SHOTREC> records;
        for (int s = 1; s <= 2; ++s) {
            SHOTREC sr = tv::test::record_before_shot(at_shot(s), kDtLine, pre, 0.004f, 0.0f, 0.0f, 1.0f);
            for (int j = 1; j <= sr.NTRACE; ++j)
                for (int k = 1; k <= sr.NSAMP; ++k) sr.TRACES(k, j) += c.dc;
            sr.UNITS = "m";
            sr.SRNAME = "shot " + std::to_string(s);
            tv::test::place_shot(sr, s == 1 ? 0.0f : 50.0f);
            records.push_back(std::move(sr));
        }
        (void)create_spread_of(Kind::seg2, write_records(Kind::seg2, records, "train"));
        t::drop_responders();  // the summary's answer, where none came
        ASSERT_TRUE(command(tv::kCmdPickBreaks));
        ASSERT_TRUE(window_open(shot_window()));
        hand_pick();
        const SimplePickSet start = pick_parms.simple;
        t::answer_dialog(kSimpleTrainingDialog, 1);
        const std::size_t asked = t::modal_log().size();
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        EXPECT_TRUE(messages_since(asked).empty());
        const Off before = off_ms(start), after = off_ms(pick_parms.simple);
        EXPECT_LE(before.worst, 3.0f);
        EXPECT_LT(after.rms, before.rms);
        EXPECT_LE(after.worst, 10.0f);
        if (c.dc == 0.0f) trained.push_back(pick_parms.simple);

        // Picked where the trained values pick it: nothing comes nearer.
        ASSERT_TRUE(shot_command(tv::kCmdSimplePick));
        const SimplePickSet kept = pick_parms.simple;
        t::answer_dialog(kSimpleTrainingDialog, 1);
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t again = t::modal_log().size();
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        EXPECT_EQ(messages_since(again), std::vector<std::string>{kTrainingFoundNoBetter});
        EXPECT_EQ(pick_parms.simple.min_increase, kept.min_increase);
        EXPECT_EQ(pick_parms.simple.spike_threshold, kept.spike_threshold);
        EXPECT_EQ(pick_parms.simple.pulse_width, kept.pulse_width);
        reset_pick_parms();
        if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdClose));
    }
    // The pre-trigger plays no part: the samples from the shot on are the
    // same.
    ASSERT_EQ(trained.size(), 3u);
    for (std::size_t k = 1; k < trained.size(); ++k) {
        EXPECT_EQ(trained[k].min_increase, trained[0].min_increase);
        EXPECT_EQ(trained[k].spike_threshold, trained[0].spike_threshold);
        EXPECT_EQ(trained[k].pulse_width, trained[0].pulse_width);
    }
}

// A record of `n` quiet (zero) traces of 400 samples at 1 ms with the given
// delay, its shot at 25 m.
SHOTREC end_record(float delay, int n = 6) {
    std::vector<std::vector<float>> traces(static_cast<std::size_t>(n), std::vector<float>(400, 0.0f));
    SHOTREC sr = tv::test::make_record(traces, 1.0f);
    sr.DELAY = delay;
    sr.UNITS = "m";
    sr.SRNAME = "end";
    tv::test::place_shot(sr, 25.0f);
    return sr;
}

// Shot 2 of a line of three lies before, at, just after and far after its
// record's end. Create Spread gives each of its traces (on which nothing is
// found) the fifth sample from the shot on, or the record's last sample where
// the record ends sooner, never a time past the record, before the shot or
// at the shot instant; where no sample lies after the shot the traces get no
// pick and the summary says why, naming the shot and its traces. In the shot
// window every picker of the Pick menu, Repick Now and a guide line then pick
// nothing there and say so: a message box where the record ends before its
// shot. SEG-2, and SEG-Y and the binary trace file for the cases that matter
// most.
TEST_F(PicksBeforeShotTest, ShotBeforeAtAndAfterTheRecordsEnd) {
    struct Case {
        const char* what;
        float delay;
        int pick;  // the pick of every trace of shot 2; 0 none
        bool at_last;
        Kind kind = Kind::seg2;
        const char* why = kRecordEndsBeforeShot;  // of no pick
    };
    const std::vector<Case> cases = {
        {"50 ms before the end", -50.0f, 54, false},
        {"2 ms before the end", -398.0f, 400, true},
        {"1 ms before the end", -399.0f, 400, true},
        {"at the end", -400.0f, 0, false, Kind::seg2, kRecordEndsAtShot},
        {"just after the end", -401.0f, 0, false},
        {"far after the end", -900.0f, 0, false},
        {"at the end, SEG-Y", -400.0f, 0, false, Kind::segy, kRecordEndsAtShot},
        {"at the end, SDV", -400.0f, 0, false, Kind::sdv, kRecordEndsAtShot},
        {"far after the end, SEG-Y", -900.0f, 0, false, Kind::segy},
        {"just after the end, SDV", -401.0f, 0, false, Kind::sdv},
    };
    // Each picker; `box` queues the answer to the message box it is to show.
    const auto menu = [](int id) {
        return [id](bool box) {
            if (box) t::answer_message_box(MB_RESULT_OK);
            ASSERT_TRUE(shot_command(id));
        };
    };
    const std::vector<std::pair<const char*, std::function<void(bool)>>> pickers = {
        {"Simple Pick", menu(tv::kCmdSimplePick)},
        {"Hatherly Pick", menu(tv::kCmdHatherlyPick)},
        {"Box Pick", menu(tv::kCmdBoxPick)},
        {"Wavelet Pick", menu(tv::kCmdWaveletPick)},
        {"Repick Now", [](bool box) {
             t::answer_dialog(kPickParametersDialog, kRepickNowButton, [] {
                 ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, kSimplePickPage));
             });
             if (box) t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
         }},
        {"guided simple pick", [](bool box) {
             IGuidePick = 1;
             const float t = shot_record.DELAY + 200.0f * shot_record.DT;
             if (box) t::answer_message_box(MB_RESULT_OK);
             draw_guide_line(t, t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<SHOTREC> records = {shot_record_of(1, kPre), end_record(c.delay), shot_record_of(3, kPre)};
        const std::vector<std::string> files = write_records(c.kind, records, "end");
        const std::string name = files[1].substr(files[1].find_last_of('/') + 1);
        const std::vector<std::string> boxes = create_spread_of(c.kind, files);
        const std::string line = "\nshot 2 (" + name + "): traces 1, 2, 3, 4, 5, 6";
        std::string want;
        if (c.pick > 0) {
            want = std::string(kNoBreakLead) + "6 traces" + std::string(kNoBreakShots) + "1 shot" +
                   std::string(kNoBreakFallback);
            if (c.at_last) want += std::string(kNoBreakAtLastLead) + "6 traces" + std::string(kNoBreakAtLastSample);
        } else {
            want = std::string(kNoPickLead) + "6 traces" + std::string(kNoBreakShots) + "1 shot: " +
                   c.why + ".";
        }
        EXPECT_EQ(boxes, std::vector<std::string>{want + line});
        const SHOTTIMES& shot = pick_file.SHOTS[1];
        ASSERT_EQ(shot.NGEO, c.pick > 0 ? 6 : 0);
        for (int g = 0; g < shot.NGEO; ++g) {
            EXPECT_FLOAT_EQ(shot.TRTIMES[g], static_cast<float>(c.pick) + c.delay) << g;
            EXPECT_GE(shot.TRTIMES[g], 0.0f);
        }

        // Every picker on shot 2.
        ASSERT_TRUE(command(tv::kCmdPickBreaks));
        ASSERT_TRUE(window_open(shot_window()));
        key('N');
        ASSERT_EQ(current_shot, 2);
        pick_wavelet.samples = {0.4f, 0.3f, -0.2f, -0.3f, 0.1f, 0.0f};
        pick_wavelet.NW = 6;
        pick_wavelet.selected = true;
        pick_wavelet.DT = shot_record.DT;
        const bool ends = c.pick == 0 && c.why == std::string_view(kRecordEndsBeforeShot);
        ASSERT_EQ(record_ends_before_shot(shot_record), ends);
        for (const auto& [what, pick] : pickers) {
            SCOPED_TRACE(what);
            const std::vector<int> before = shot_record.IBPICK;
            const std::size_t asked = t::modal_log().size();
            pick(ends);
            EXPECT_EQ(t::pending_responders(), 0);
            EXPECT_EQ(shot_record.IBPICK, before);
            EXPECT_EQ(t::status_texts(shot_window())[4],
                      kNoteLead + "6 traces" + (ends ? std::string(": ") + kRecordEndsBeforeShot : kNoteKept));
            const std::vector<std::string> said = messages_since(asked);
            if (ends) {
                EXPECT_EQ(said, std::vector<std::string>{kNothingToPick + kRecordEndsBeforeShot +
                                                         " (its last sample lies at " +
                                                         (c.delay == -401.0f ? "-1.00" : "-500.00") + " ms)."});
            } else {
                EXPECT_TRUE(said.empty()) << said.front();
            }
        }
        if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdClose));
    }
}

// The time of the last sample of a record that ends before its shot is
// written with a point where the desktop writes 1,5, as every number the
// program shows: one picker of the Pick menu and Repick Now on records whose
// last sample lies a whole, a half and a quarter millisecond before the shot.
TEST_F(PicksBeforeShotTest, TheLastSampleBeforeTheShotIsWrittenWithAPointUnderEveryLocale) {
    tv::test::DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    struct Case {
        float delay;
        const char* last;  // as the message writes it, ms
    };
    const std::vector<Case> cases = {{-401.0f, "-1.00"}, {-900.5f, "-500.50"}, {-1400.25f, "-1000.25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        TearDown();
        SetUp();
        std::vector<SHOTREC> records = {shot_record_of(1, kPre), end_record(c.delay), shot_record_of(3, kPre)};
        create_spread_of(Kind::seg2, write_records(Kind::seg2, records, "comma"));
        ASSERT_TRUE(command(tv::kCmdPickBreaks));
        ASSERT_TRUE(window_open(shot_window()));
        key('N');
        ASSERT_EQ(current_shot, 2);
        const std::vector<std::string> want = {kNothingToPick + kRecordEndsBeforeShot + " (its last sample lies at " +
                                               c.last + " ms)."};
        std::size_t asked = t::modal_log().size();
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdSimplePick));
        EXPECT_EQ(messages_since(asked), want);
        asked = t::modal_log().size();
        t::answer_dialog(kPickParametersDialog, kRepickNowButton, [] {
            ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, kSimplePickPage));
        });
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
        EXPECT_EQ(messages_since(asked), want);
        EXPECT_EQ(t::pending_responders(), 0);
        if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdClose));
    }
}

// A delay changed after picking: the recorder wrote DELAY +50 for a 50 ms
// pre-trigger, Create Spread picked the record from its first sample (the
// burst before the shot on most traces, sample 5 on the dead trace 7 of
// shot 2), and the user then sets shot 2's delay to -50 ms. Every command
// that changes a delay says how many picks now lie before their shot; the
// simple picker trained on the arrivals then finds no break on trace 7 and
// takes its pick away rather than keeping a pick before the shot, and the
// spread keeps no time before the shot for shot 2.
TEST_F(PicksBeforeShotTest, ADelayChangedAfterPickingIsToldAndNoPickerKeepsAPickBeforeTheShot) {
    // The point of shot 2's trace 7 in the travel-time plot, right-clicked.
    const auto point_popup = [](int id) {
        const SHOTTIMES& s = pick_file.SHOTS[1];
        int g = 0;
        while (g < s.NGEO && s.MapLoc[g] != kDeadTrace) ++g;
        ASSERT_LT(g, s.NGEO);
        int clock = 200000;
        ShotWindowTest::point_popup(s, g, id, clock);
    };
    const auto open_shot_2 = [this] {
        ASSERT_TRUE(command(tv::kCmdPickBreaks));
        ASSERT_TRUE(window_open(shot_window()));
        key('N');
        ASSERT_EQ(current_shot, 2);
    };
    const auto type_delay = [](int dialog) {
        EXPECT_TRUE(t::type_text(dialog, kDelayField, "-50"));
        EXPECT_TRUE(t::click_button(dialog, 1));
    };
    const auto menu = [](int id) { return [id] { ASSERT_TRUE(shot_command(id)); }; };
    const std::vector<std::pair<const char*, std::function<void()>>> pickers = {
        {"Simple Pick", menu(tv::kCmdSimplePick)},
        {"Hatherly Pick", menu(tv::kCmdHatherlyPick)},
        {"Box Pick", menu(tv::kCmdBoxPick)},
        {"Wavelet Pick", menu(tv::kCmdWaveletPick)},
        {"Repick Now, Hatherly page", [] {
             t::answer_dialog(kPickParametersDialog, kRepickNowButton, [] {
                 ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, kHatherlyPickPage));
             });
             ASSERT_TRUE(shot_command(tv::kCmdPickParameters));
         }},
        {"guided simple pick", [] {
             IGuidePick = 1;
             draw_guide_line(onset_ms(1) + 10.0f, onset_ms(kTraces) + 10.0f);
         }},
    };
    // Each change answers the message it is to show.
    struct Case {
        const char* what;
        std::function<void()> change;  // ends with the shot window on shot 2
    };
    const std::vector<Case> cases = {
        {"Edit > Shot Headers",
         [&] {
             t::answer_message_box(MB_RESULT_OK);
             DialogScript script;
             script.then(kShotHeaderWalkDialog, [] { EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, tv::kCmdNextShot)); });
             script.then(kShotHeaderWalkDialog, [] {
                 EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kDelayField, "-50"));
                 EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
             });
             ASSERT_TRUE(command(tv::kCmdShotHeaders));
             open_shot_2();
         }},
        {"the point pop-up's Shot Header",
         [&] {
             t::answer_message_box(MB_RESULT_OK);
             DialogScript script;
             script.then(kShotHeaderDialog, [&] { type_delay(kShotHeaderDialog); });
             point_popup(tv::kCmdShotHeader);
             open_shot_2();
         }},
        {"the shot window's Shot Header",
         [&] {
             open_shot_2();
             t::answer_message_box(MB_RESULT_OK);
             DialogScript script;
             script.then(kShotHeaderDialog, [&] { type_delay(kShotHeaderDialog); });
             ASSERT_TRUE(shot_command(tv::kCmdShotHeader));
         }},
        {"Set Shot Delay from First Break",
         [&] {
             open_shot_2();
             const float t = static_cast<float>(shot_record.IBPICK[0]) * shot_record.DT - 50.0f;
             t::answer_dialog(kRealQuestionDialog, 1, [t] { WDialogPutReal(kRealValueField, t); });
             t::answer_message_box(MB_RESULT_OK);
             popup(1, tv::kCmdShotDelayFromBreak);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<SHOTREC> records;
        for (int s = 1; s <= kLineShots; ++s) {
            records.push_back(shot_record_of(s, kPre));
            records.back().DELAY = 50.0f;
        }
        (void)create_spread_of(Kind::seg2, write_records(Kind::seg2, records, "plus"));
        // The picks of shot 2 that a delay of -50 ms puts before the shot.
        const SHOTTIMES& shot = pick_file.SHOTS[1];
        ASSERT_EQ(shot.NGEO, kTraces);
        int before_shot = 0;
        for (int g = 0; g < shot.NGEO; ++g)
            if (std::lround((shot.TRTIMES[g] - 50.0f) / kDt) < kFirst) ++before_shot;
        ASSERT_GT(before_shot, 1);

        const std::size_t asked = t::modal_log().size();
        c.change();
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(messages_since(asked), std::vector<std::string>{lf(picks_before_shot_text(before_shot))});
        ASSERT_EQ(current_shot, 2);
        ASSERT_FLOAT_EQ(shot_record.DELAY, -50.0f);
        ASSERT_EQ(first_pick_sample(shot_record), kFirst);
        ASSERT_EQ(shot_record.IBPICK[kDeadTrace - 1], 5);  // -48.75 ms
        const float t1 = onset_ms(1);
        ASSERT_EQ(cut_picking_wavelet(shot_record, 1, t1, t1 + 2.0f * kPeriod * kDt, pick_wavelet),
                  WaveletCut::Done);

        // Each picker of the Pick menu, Repick Now and a guide line: no pick
        // before the shot stays, the dead trace's is taken away, and the note
        // says so.
        const std::vector<int> changed = shot_record.IBPICK;
        for (const auto& [what, pick] : pickers) {
            SCOPED_TRACE(what);
            shot_record.IBPICK = changed;
            pick();
            EXPECT_EQ(shot_record.IBPICK[kDeadTrace - 1], 0);
            for (int j = 1; j <= kTraces; ++j) {
                const int p = shot_record.IBPICK[j - 1];
                EXPECT_TRUE(p == 0 || p >= kFirst) << "trace " << j << " pick " << p;
            }
            const std::string note = t::status_texts(shot_window())[4];
            EXPECT_NE(note.find(" before the shot taken away"), std::string::npos) << note;
        }
        shot_record.IBPICK = changed;

        // Simple Pick with the set trained on the arrivals as a geophysicist
        // picked them; trace 7 keeps its pick before the shot for the
        // training, which takes it for none.
        for (int j = 1; j <= kTraces; ++j)
            if (j != kDeadTrace) shot_record.IBPICK[j - 1] = kPre + onset_of(j);
        t::answer_dialog(kSimpleTrainingDialog, 1);
        ASSERT_TRUE(shot_command(tv::kCmdTrainSimplePicker));
        ASSERT_TRUE(shot_command(tv::kCmdSimplePick));
        EXPECT_EQ(shot_record.IBPICK[kDeadTrace - 1], 0);
        for (int j = 1; j <= kTraces; ++j) EXPECT_TRUE(shot_record.IBPICK[j - 1] == 0 || shot_record.IBPICK[j - 1] >= kFirst) << j;
        // (Where the trained set finds no break on a live trace, that trace
        // keeps its pick.)
        const std::string note = t::status_texts(shot_window())[4];
        EXPECT_EQ(note.rfind(kNoteLead, 0), 0u) << note;
        EXPECT_NE(note.find(": 1 pick before the shot taken away"), std::string::npos) << note;
        if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(tv::kCmdClose));
        EXPECT_FALSE(window_open(shot_window()));
        const SHOTTIMES& picked = pick_file.SHOTS[1];
        EXPECT_EQ(picked.NGEO, kTraces - 1);
        for (int g = 0; g < picked.NGEO; ++g) {
            EXPECT_NE(picked.MapLoc[g], kDeadTrace);
            EXPECT_GE(picked.TRTIMES[g], 0.0f) << "geophone " << g + 1;
        }
    }
}

}  // namespace
