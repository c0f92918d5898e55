// The model estimates through the main window: Estimate Model recovering
// the synthetic earths and giving a plausible model of the field survey, its
// ways out (each dialog cancelled, the inversion cancelled), and the two
// borehole variants.

#include <algorithm>
#include <cstdio>
#include <functional>

#include "library/arrays.h"
#include "model/model_estimation.h"
#include "resources/command_ids.h"
#include "tests/common/field_spread.h"
#include "tests/common/hand_picks.h"
#include "tests/common/synthetic_spreads.h"
#include "model/node_coverage.h"
#include "model/travel_times.h"
#include "tests/common/testdata.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr INVCONTROL kThorough{.RATIO = 0.999f, .FLOOR = 0.0f, .MAXITER = 20};

// The dialogs of a whole Estimate Model: the parameters, the layer table as
// proposed, the two inversions and the box between them.
void answer_whole_estimate(int layers, int per_node, const INVCONTROL& first,
                           const INVCONTROL& second) {
    answer_estimation(layers, per_node);
    t::answer_dialog(157, 1);
    answer_inversion(first);
    t::answer_message_box(MB_RESULT_OK);
    answer_inversion(second);
}

TEST_F(CalculateTest, EstimateModelRecoversTheEarth) {
    for (const Earth& earth : {earth_a(), earth_b(), earth_c()}) {
        open_project(write_spread(earth, std::string("earth") + earth.name, false));
        display_flags.LCFill = true;
        pick_file.LSAVED = true;
        const std::size_t m0 = mark();
        answer_whole_estimate(static_cast<int>(earth.vbod.size()) + 1, 4, kThorough, kThorough);
        choose(kCmdEstimateModel);
        EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157, 151, 151})) << earth.name;
        EXPECT_EQ(messages_since(m0),
                  std::vector<std::string>{std::string(kReadyToMakeLayersAgain)})
            << earth.name;
        EXPECT_EQ(t::pending_responders(), 0) << earth.name;

        const LAYERMODEL& m = tv::layer_model;
        ASSERT_EQ(m.NBOD, static_cast<int>(earth.vbod.size())) << earth.name;
        ASSERT_EQ(m.IV2[0] - m.IV1[0] - 3, 11) << earth.name;
        EXPECT_TRUE(ModelIsValid(m)) << earth.name;
        EXPECT_NEAR(m.VBKG, earth.vbkg, 0.01f * earth.vbkg) << earth.name;
        for (int i = 0; i < m.NBOD; ++i)
            EXPECT_NEAR(m.VBOD[i], earth.vbod[i], 0.01f * earth.vbod[i]) << earth.name << i;
        for (int i = 1; i <= m.NBOD; ++i)
            for (int k = 0; k <= 10; ++k)
                EXPECT_NEAR(depth(m, i, k), earth.depths[i - 1][k],
                            0.02f * earth.depths[i - 1][k])
                    << earth.name << " boundary " << i << " node " << k;
        // The switches of an estimate, the fill back, the change recorded.
        EXPECT_TRUE(display_flags.LCFill) << earth.name;
        EXPECT_TRUE(display_flags.LAYERS) << earth.name;
        EXPECT_EQ(display_flags.IModelDisplay, 3) << earth.name;
        EXPECT_EQ(display_flags.IDataDisplay, 4) << earth.name;
        EXPECT_FALSE(pick_file.LSAVED) << earth.name;
        EXPECT_FALSE(renew_model_estimate) << earth.name;
        EXPECT_EQ(ESTINV1.MAXITER, 20);
        std::printf("[ Estimate Model %s ] rms %.4f ms, VBKG %.2f, VBOD", earth.name,
                    pick_file.RMSERR, m.VBKG);
        for (int i = 0; i < m.NBOD; ++i) std::printf(" %.2f", m.VBOD[i]);
        std::printf(", depths at 0/100/200:");
        for (int i = 1; i <= m.NBOD; ++i)
            std::printf(" %.3f/%.3f/%.3f", depth(m, i, 0), depth(m, i, 5), depth(m, i, 10));
        std::printf("\n");
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, EstimateModelOfTheFieldSurveyIsPlausible) {
    TV_REQUIRE_TESTDATA();
    const std::string dir = testdata_path("field_example_01");
    const HandPicks hand = read_sgt(dir + "/picks/field_example_01.sgt");
    if (hand.time.empty()) GTEST_SKIP() << "no hand picks in " << dir;
    PICKFILE field = field_spread(hand);
    for (SHOTTIMES& s : field.SHOTS) s.GEOLOCZ.assign(s.GEOLOCZ.size(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(open_spread(std::move(field), "field"));

    // The user's defaults throughout.
    answer_proposed_estimate();
    choose(kCmdEstimateModel);
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(ESTINV1.MAXITER, 2);
    EXPECT_EQ(ESTINV2.MAXITER, 5);

    const LAYERMODEL& m = tv::layer_model;
    ASSERT_EQ(m.NBOD, 1);
    EXPECT_TRUE(ModelIsValid(m));
    EXPECT_GE(m.VBKG, 250.0f);
    EXPECT_LE(m.VBKG, 450.0f);
    EXPECT_GE(m.VBOD[0], 1500.0f);
    EXPECT_LE(m.VBOD[0], 3000.0f);
    const int n = m.IV2[0] - 4;
    float shallowest = 1.0e9f, deepest = -1.0e9f;
    for (int k = 0; k < n; ++k) {
        const float x = m.XVRT[k];
        if (x < 0.0f || x > 92.0f) continue;
        const float d = ground_elevation(m, x) - m.ZVRT[k];
        EXPECT_GE(d, 2.0f) << "node at " << x;
        EXPECT_LE(d, 25.0f) << "node at " << x;
        shallowest = std::min(shallowest, d);
        deepest = std::max(deepest, d);
    }
    EXPECT_LT(pick_file.RMSERR, 3.0f);
    std::printf("[ field survey, Estimate Model ] VBKG %.1f over VBOD %.1f, boundary %.2f to %.2f m"
                " deep, rms %.3f ms\n",
                m.VBKG, m.VBOD[0], shallowest, deepest, pick_file.RMSERR);
}

TEST_F(CalculateTest, EstimateModelEndsAtEveryCancelWithTheFillBack) {
    struct Case {
        const char* name;
        std::function<void()> answers;
        bool model_built;
        bool assigned_after;
        bool saved_after;  // only a built model or a new unit is a change to save
        std::vector<int> dialogs;
        bool ready_box;
    } cases[] = {
        {"parameters", [] { cancel_dialog(148); }, false, true, true, {148}, false},
        {"layer table",
         [] {
             answer_estimation(2, 4);
             cancel_dialog(157);
         },
         false, false, true, {148, 157}, false},
        {"layer table after a new unit",
         [] {
             t::answer_dialog(148, 1, [] {
                 WDialogPutInteger(1002, 2);
                 WDialogPutInteger(1008, 4);
                 WDialogPutRadioButton(1128);
             });
             cancel_dialog(157);
         },
         false, false, false, {148, 157}, false},
        {"first inversion",
         [] {
             answer_estimation(2, 4);
             t::answer_dialog(157, 1);
             cancel_dialog(151);
         },
         true, false, false, {148, 157, 151}, false},
        {"second inversion",
         [] {
             answer_estimation(2, 4);
             t::answer_dialog(157, 1);
             answer_inversion({0.9f, 1.0f, 1});
             t::answer_message_box(MB_RESULT_OK);
             cancel_dialog(151);
         },
         true, false, false, {148, 157, 151, 151}, true},
    };
    for (const Case& c : cases) {
        open_project(write_spread(earth_a(), "cancel", false));
        display_flags.LCFill = true;
        pick_file.LASSIGNED = true;
        pick_file.LSAVED = true;
        const std::size_t m0 = mark();
        c.answers();
        choose(kCmdEstimateModel);
        EXPECT_EQ(dialogs_since(m0), c.dialogs) << c.name;
        EXPECT_EQ(messages_since(m0).size(), c.ready_box ? 1u : 0u) << c.name;
        EXPECT_EQ(t::pending_responders(), 0) << c.name;
        EXPECT_EQ(tv::layer_model.NBOD, c.model_built ? 1 : 0) << c.name;
        EXPECT_EQ(pick_file.LASSIGNED, c.assigned_after) << c.name;
        EXPECT_EQ(pick_file.LSAVED, c.saved_after) << c.name;
        EXPECT_TRUE(display_flags.LCFill) << c.name;
        if (c.model_built) {
            EXPECT_TRUE(ModelIsValid(tv::layer_model)) << c.name;
        }
        WindowClose();
        loop_state.finished = true;
    }
}

// Estimate Model's two Inversion Parameters dialogs keep what the user did
// not touch bit for bit (OK with nothing edited turned a stop ratio of
// 0.9512345 into 0.95123 and a floor of 3.1234567 into 3.1235): a field
// edited gives what was typed, a value out of its field's range opens as
// the start value, and Cancel keeps the rules of that dialog.
TEST_F(CalculateTest, InversionParametersGiveBackWhatWasNotEdited) {
    const INVCONTROL fine1{.RATIO = 0.9512345f, .FLOOR = 3.1234567f, .MAXITER = 7};
    const INVCONTROL fine2{.RATIO = 0.9876543f, .FLOOR = 0.1234567f, .MAXITER = 3};
    const INVCONTROL start{.RATIO = 0.9f, .FLOOR = 1.0f, .MAXITER = 2};
    // A record as given with the changes made: every other member stays.
    const auto changed = [](INVCONTROL c, const std::function<void(INVCONTROL&)>& change) {
        change(c);
        return c;
    };
    const auto untouched = [] { t::answer_dialog(151, 1); };
    struct Case {
        const char* what;
        INVCONTROL start1, start2;
        std::function<void()> first, second;  // the two dialogs' answers
        INVCONTROL after1, after2;
    };
    const Case cases[] = {
        {"OK with nothing edited", fine1, fine2, untouched, untouched, fine1, fine2},
        {"the ratio typed in the first", fine1, fine2,
         [] { t::answer_dialog(151, 1, [] { EXPECT_TRUE(t::type_text(151, 1022, "0.95")); }); }, untouched,
         changed(fine1, [](INVCONTROL& c) { c.RATIO = 0.95f; }), fine2},
        {"the floor and the iterations typed in the second", fine1, fine2, untouched,
         [] {
             t::answer_dialog(151, 1, [] {
                 EXPECT_TRUE(t::type_text(151, 1024, "2.5"));
                 EXPECT_TRUE(t::type_text(151, 1021, "4"));
             });
         },
         fine1, changed(fine2, [](INVCONTROL& c) {
             c.FLOOR = 2.5f;
             c.MAXITER = 4;
         })},
        {"values out of range open as the start values", {.RATIO = 0.5f, .FLOOR = 500.0f, .MAXITER = -3},
         {.RATIO = 1.5f, .FLOOR = -1.0f, .MAXITER = 9999}, untouched, untouched, start, start},
        {"the bounds of the ranges", {.RATIO = 0.8f, .FLOOR = 0.0f, .MAXITER = 0},
         {.RATIO = 0.999f, .FLOOR = 100.0f, .MAXITER = 2000}, untouched, untouched,
         {.RATIO = 0.8f, .FLOOR = 0.0f, .MAXITER = 0}, {.RATIO = 0.999f, .FLOOR = 100.0f, .MAXITER = 2000}},
        {"Cancel in the second", fine1, fine2, untouched, [] { cancel_dialog(151); }, fine1, fine2},
    };
    // The whole records are compared, every member: a value that came back
    // rounded (0.95123 for 0.9512345) differs.
    const auto text = [](const INVCONTROL& c) {
        char s[96];
        std::snprintf(s, sizeof s, "%.9g %.9g %d", c.RATIO, c.FLOOR, c.MAXITER);
        return std::string(s);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_project(write_spread(earth_a(), "rules", false));
        ESTINV1 = c.start1;
        ESTINV2 = c.start2;
        answer_estimation(2, 4);
        t::answer_dialog(157, 1);
        c.first();
        t::answer_message_box(MB_RESULT_OK);
        c.second();
        const std::size_t m0 = mark();
        choose(kCmdEstimateModel);
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157, 151, 151}));
        EXPECT_TRUE(ESTINV1 == c.after1) << text(ESTINV1) << " for " << text(c.after1);
        EXPECT_TRUE(ESTINV2 == c.after2) << text(ESTINV2) << " for " << text(c.after2);
        WindowClose();
        loop_state.finished = true;
    }
}

// The layers asked for are checked against the memory before their vertex
// arrays are made: forty layers over the 41 nodes of the spread, with memory
// for less than their 34 kB (as forty layers over millions of nodes would
// find a machine), are refused with the storage message and the estimate
// ends with the model as it was. Any later dialog is cancelled.
TEST_F(CalculateTest, EstimateModelRefusesLayersTheMemoryCannotHold) {
    open_project(write_spread(earth_a(), "memory", true));
    const LAYERMODEL before = tv::layer_model;
    struct Memory {
        ~Memory() { tv::assume_memory_for_tests(-1.0); }
    } restore;
    answer_estimation(41, 1);
    t::answer_dialog(157, 1, [] { tv::assume_memory_for_tests(30000.0); });
    for (int k = 0; k < 3; ++k)
        t::respond([](const t::ModalRequest& r) {
            return t::ModalAnswer{r.kind == t::ModalRequest::Kind::MessageBox ? MB_RESULT_OK : 2, {}, 0};
        });
    const std::size_t m0 = mark();
    choose(kCmdEstimateModel);
    tv::assume_memory_for_tests(-1.0);
    t::drop_responders();
    EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157}));
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{std::string(kMakeLayersNoMemory)});
    EXPECT_EQ(tv::layer_model.NBOD, before.NBOD);
    EXPECT_EQ(tv::layer_model.XVRT, before.XVRT);
    EXPECT_EQ(tv::layer_model.ZVRT, before.ZVRT);
}

TEST_F(CalculateTest, EstimateWritesItsStatusTextsIntoTheMainWindow) {
    open_project(write_spread(earth_a(), "texts", false));
    ASSERT_TRUE(settle());
    t::start_journal(0);
    answer_estimation(2, 4);
    t::answer_dialog(157, 1);
    cancel_dialog(151);
    choose(kCmdEstimateModel);
    t::stop_journal(0);
    std::vector<std::pair<std::vector<float>, std::string>> texts;
    for (const t::DrawPrimitive& p : t::journal(0))
        if (p.kind == "window_text") texts.push_back({p.values, p.text});
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, (std::vector<float>{500.0f, 300.0f}));
    // (The window keeps the text without its trailing blanks.)
    EXPECT_EQ(texts[0].second, std::string(kInitialCalculation));
    EXPECT_EQ(texts[1].first, (std::vector<float>{5000.0f, 300.0f}));
    EXPECT_EQ(texts[1].second, "error:");
}

TEST_F(CalculateTest, ExposeDuringAnInversionRepaintsTheMainWindow) {
    // The page clears of one Invert Model, without and with six exposes
    // queued behind the command: the start forward run's per-shot polls take
    // five, the check after it takes the sixth and repaints; the run goes on.
    std::vector<int> clears;
    std::vector<float> rms;
    for (int exposes : {0, 6}) {
        open_project(write_spread(earth_a(), "repaint", true));
        for (int k = 0; k < 11; ++k) tv::layer_model.ZVRT[k] = -12.0f;
        ASSERT_TRUE(settle());
        t::start_journal(0);
        ASSERT_TRUE(t::click_menu_item(0, kCmdInvertModel));
        for (int k = 0; k < exposes; ++k) t::post_message(MSG_EXPOSE, 0);
        ASSERT_TRUE(settle());
        t::stop_journal(0);
        int n = 0;
        for (const t::DrawPrimitive& p : t::journal(0)) n += p.kind == "clear" ? 1 : 0;
        clears.push_back(n);
        rms.push_back(pick_file.RMSERR);
        WindowClose();
        loop_state.finished = true;
    }
    EXPECT_EQ(clears[1], clears[0] + 1);
    EXPECT_EQ(rms[1], rms[0]);
}

TEST_F(CalculateTest, CancelledInversionEndsTheEstimate) {
    open_project(write_spread(earth_a(), "stop", false));
    display_flags.LCFill = true;
    // CANCEL during the derivatives of the first run's first iteration.
    int redraws = 0;
    LAYERMODEL built;
    InversionView view;
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL& model) {
        if (++redraws != 2) return;
        built = model;
        for (int s = 0; s <= 5; ++s) t::post_message(MSG_EXPOSE, 0);
        t::post_push_button(kInversionDialog, kInversionCancel);
    };
    set_inversion_view(view);
    const std::size_t m0 = mark();
    answer_estimation(2, 4);
    t::answer_dialog(157, 1);
    answer_inversion(kThorough);
    choose(kCmdEstimateModel);
    // No "ready" box, no second dialog: the estimate ended with the model
    // the cancelled iteration started from, and its fit.
    EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157, 151}));
    EXPECT_TRUE(messages_since(m0).empty());
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_TRUE(same_model(tv::layer_model, built));
    PICKFILE again = pick_file;
    run_forward(again, tv::layer_model, false, nullptr, nullptr);
    EXPECT_EQ(again.RMSERR, pick_file.RMSERR);
    EXPECT_TRUE(display_flags.LCFill);
    EXPECT_FALSE(t::dialog_visible(kInversionDialog));
}

TEST_F(CalculateTest, ForcedBoreholeFitKeepsTheNearestNodesAtTheRows) {
    // Rows 1 m off the earth's boundary, so that a free node would leave them.
    const std::vector<BoreholeRow> rows{{62.0f, 9.0f}, {139.0f, 11.0f}};
    open_project(write_spread(earth_a(), "bores", false, rows));
    ASSERT_EQ(pick_file.NBH, 2);
    const std::size_t m0 = mark();
    answer_estimation(2, 4);
    t::answer_dialog(157, 1);
    answer_inversion({0.999f, 0.0f, 3});
    answer_inversion({0.999f, 0.0f, 3});
    choose(kCmdEstimateModelForcingBoreholes);
    EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157, 151, 151}));
    EXPECT_TRUE(messages_since(m0).empty());
    const LAYERMODEL& m = tv::layer_model;
    ASSERT_EQ(m.NBOD, 1);
    EXPECT_TRUE(ModelIsValid(m));
    // Nodes every 20 m: 60 and 140 are the nearest.
    const struct {
        int node;  // 1-based vertex
        float depth;
    } pinned[] = {{4, 9.0f}, {8, 11.0f}};
    for (const auto& p : pinned) {
        EXPECT_EQ(m.XVRT[p.node - 1], 20.0f * static_cast<float>(p.node - 1));
        EXPECT_EQ(m.ZVRT[p.node - 1], 0.0f - p.depth) << p.node;
        EXPECT_FALSE(m.LZFIX[p.node - 1]) << p.node;
    }
    // Every other boundary point was free for the second inversion.
    for (int v = 1; v <= m.IV2[0] - 4; ++v) {
        const bool pinned_node = v == 4 || v == 8;
        EXPECT_EQ(static_cast<bool>(m.LZFIX[v - 1]), !pinned_node) << v;
    }
    EXPECT_TRUE(display_flags.LAYERS);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(CalculateTest, BoreholeEstimateFreesTheDepthsBeforeItsSecondRun) {
    struct Case {
        const char* name;
        std::vector<BoreholeRow> rows;
        int fixed_in_first_run;  // -1: as the estimate without boreholes leaves them
    } cases[] = {
        {"without boreholes", {}, -1},
        // The boreholes scale the boundary and fix its depths for the first run.
        {"two rows", {{62.0f, 9.0f}, {139.0f, 11.0f}}, 11},
    };
    for (const Case& c : cases) {
        open_project(write_spread(earth_a(), "holes", false, c.rows));
        display_flags.LCFill = true;
        bool fill_during = false;
        int first_locks = -1, second_locks = -1;
        InversionView view;
        view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL& model) {
            fill_during = fill_during || display_flags.LCFill;
            int fixed = 0;
            for (int v = 1; v <= model.IV2[0] - 4; ++v) fixed += model.LZFIX[v - 1] ? 0 : 1;
            // The first redraw of each run that shows its iteration text.
            const std::string it = t::dialog_field(kInversionDialog, kInversionIteration).text;
            if (it.find("of   1") != std::string::npos && first_locks < 0) first_locks = fixed;
            if (it.find("of   2") != std::string::npos && second_locks < 0) second_locks = fixed;
        };
        set_inversion_view(view);
        const std::size_t m0 = mark();
        answer_estimation(2, 4);
        t::answer_dialog(157, 1);
        answer_inversion({0.999f, 0.0f, 1});
        answer_inversion({0.999f, 0.0f, 2});
        choose(kCmdEstimateModelUsingBoreholes);
        EXPECT_EQ(dialogs_since(m0), (std::vector<int>{148, 157, 151, 151})) << c.name;
        EXPECT_TRUE(messages_since(m0).empty()) << c.name;
        EXPECT_FALSE(fill_during) << c.name;
        EXPECT_TRUE(display_flags.LCFill) << c.name;
        if (c.fixed_in_first_run >= 0) {
            EXPECT_EQ(first_locks, c.fixed_in_first_run) << c.name;
        }
        EXPECT_EQ(second_locks, 0) << c.name;
        const LAYERMODEL& m = tv::layer_model;
        ASSERT_EQ(m.NBOD, 1) << c.name;
        EXPECT_TRUE(ModelIsValid(m)) << c.name;
        for (int v = 1; v <= m.IV2[0] - 4; ++v) {
            EXPECT_TRUE(m.LZFIX[v - 1]) << c.name << v;
            EXPECT_EQ(m.IPOINT[v - 1], v) << c.name << v;
        }
        for (int v = m.IV2[0] - 3; v <= m.IV2[0]; ++v) EXPECT_FALSE(m.LZFIX[v - 1]) << c.name << v;
        WindowClose();
        loop_state.finished = true;
    }
}


TEST_F(CalculateTest, NodesNoArrivalReachesKeepTheRefractorDepthBeyondTheLastShot) {
    // A line of 48 geophones 5 m apart (0 to 235 m) and nine shots every
    // 27.5 m from 0 to 220 m: the three geophones beyond the last shot were
    // live for that shot alone, so they hold only its direct arrivals and no
    // arrival reaches the refractor under them. The earth: 300 over 2000 m/s,
    // the refractor 13 m below a level ground, at elevation 0 and at 100 m
    // (the nodes no arrival reaches moved up to the surface at 0, and down
    // at 100). Estimate Model with the proposed values, then Invert Model.
    for (const float ground : {0.0f, 100.0f}) {
        SCOPED_TRACE(ground);
        PICKFILE line = spread(positions(9, 0.0f, 27.5f), positions(48, 0.0f, 5.0f));
        for (SHOTTIMES& s : line.SHOTS) {
            s.GEOLOCZ.assign(s.NGEO, ground);
            s.SHOTELEV = ground;
        }
        LAYERMODEL truth = flat_model(300.0f, {2000.0f}, {ground - 13.0f});
        set_topography(truth, positions(48, 0.0f, 5.0f), std::vector<float>(48, ground));
        observe(line, truth);
        for (int s = 0; s + 1 < line.NSHOTS; ++s)
            for (int g = 45; g < 48; ++g) line.SHOTS[s].TRTIMES[g] = 1.0e20f;
        ASSERT_NO_FATAL_FAILURE(open_spread(std::move(line), "beyond"));

        auto expect_refractor_at_13_m = [&](const char* after) {
            const LAYERMODEL& m = tv::layer_model;
            ASSERT_EQ(m.NBOD, 1) << after;
            EXPECT_TRUE(ModelIsValid(m)) << after;
            for (int k = m.IV1[0]; k <= m.IV2[0] - 4; ++k) {
                const float x = m.XVRT[k - 1];
                EXPECT_NEAR(ground - m.ZVRT[k - 1], 13.0f, 0.2f) << after << ", node at " << x;
            }
        };
        answer_proposed_estimate();
        choose(kCmdEstimateModel);
        ASSERT_EQ(t::pending_responders(), 0);
        expect_refractor_at_13_m("Estimate Model");
        for (int k = 0; k < 10; ++k) choose(kCmdInvertModel);
        expect_refractor_at_13_m("Invert Model");
        EXPECT_LT(pick_file.RMSERR, 0.1f);
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, PicksBeyondTheLastShotConstrainTheNodesUnderThem) {
    // 48 geophones 5 m apart (0 to 235 m), nine shots every 27.5 m from
    // -42.5 to 177.5 m; 300 over 2000 m/s, the refractor 9 m below a level
    // ground. The geophones at 225, 230 and 235 m hold only the last shot's
    // picks, and those are 8.6, 9.5 and 10.5 ms: 5500 m/s from the shot,
    // where its head wave arrives at 83 to 88 ms. They are head waves of the
    // model, so the nodes under them are reached and fitted: every metre of
    // cover there adds time (3.3 ms in this earth) and a cover below 0 adds
    // time again, so the closest fit is the refractor at the surface, still
    // some 50 ms later than the picks. Masked, the picks leave those nodes to
    // the levelling: the depth of the node at 220 m.
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "live");
        PICKFILE line = spread(positions(9, -42.5f, 27.5f), positions(48, 0.0f, 5.0f));
        observe(line, flat_model(300.0f, {2000.0f}, {-9.0f}));
        SHOTTIMES& last = line.SHOTS[8];
        ASSERT_FLOAT_EQ(last.SHOTX, 177.5f);
        for (int g = 45; g < 48; ++g) {
            last.TRTIMES[g] = (last.OFFSETS[g] - last.SHOTX) / 5.5f;
            last.LMASK[g] = masked;
            for (int s = 0; s < 8; ++s) line.SHOTS[s].TRTIMES[g] = 1.0e20f;
        }
        ASSERT_NO_FATAL_FAILURE(open_spread(std::move(line), "fast"));
        answer_proposed_estimate();
        choose(kCmdEstimateModel);
        ASSERT_EQ(t::pending_responders(), 0);
        const LAYERMODEL& m = tv::layer_model;
        ASSERT_EQ(m.NBOD, 1);
        EXPECT_TRUE(ModelIsValid(m));
        const std::vector<bool> reached = reached_nodes(pick_file, m, 1);
        const int first = m.IV1[0] - 1;
        const int n = m.IV2[0] - 4 - first;
        ASSERT_EQ(n, 48);
        ASSERT_EQ(m.XVRT[static_cast<std::size_t>(first + 44)], 220.0f);
        const float at_220 = -m.ZVRT[static_cast<std::size_t>(first + 44)];
        for (int j = 45; j < 48; ++j) {
            const float depth = -m.ZVRT[static_cast<std::size_t>(first + j)];
            const SHOTTIMES& s = pick_file.SHOTS[8];
            EXPECT_EQ(reached[static_cast<std::size_t>(j)], !masked) << "node " << j + 1;
            if (masked) {
                EXPECT_NEAR(depth, at_220, 1.0e-3f) << "node " << j + 1;
                EXPECT_NEAR(depth, 9.0f, 0.1f) << "node " << j + 1;
            } else {
                EXPECT_NEAR(depth, 0.0f, 0.5f) << "node " << j + 1;
                EXPECT_GT(s.SYNTIMES[j] - s.TRTIMES[j], 40.0f) << "geophone " << j + 1;
            }
        }
        WindowClose();
        loop_state.finished = true;
    }
}

}  // namespace
}  // namespace tv::test
