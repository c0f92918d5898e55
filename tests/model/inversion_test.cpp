// The inversion run and one iteration of it: recovery of synthetic models,
// the stopping rules, the progress dialog, the cancel paths and the
// residuals that must stay out of the normal equations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "model/forward.h"
#include "model/inversion.h"
#include "model/layer_model.h"
#include "model/model_dialogs.h"
#include "model/model_estimation.h"
#include "model/noise.h"
#include "storage/records/topography.h"
#include "tests/model/inversion_test_support.h"
#include "tests/model/model_fixtures.h"

namespace {

namespace t = tv::testing;
using tv::test::flat_depths;
using tv::test::node_model;
using tv::test::observe;
using tv::test::survey_spread;

// Fixture for the runs. SetUp starts the test kit, opens the main window and empties the message
// queue, since several tests post an exact number of messages and rely on which poll takes which.
// The inversion view and scalars live outside the fixture, so they are reset here. TearDown resets
// the view again, because a test's callbacks capture its local variables by reference.
class Inversion : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 600, 400, 0, "Main");
        // Five status bar parts, with widths that add up to 100.
        const int parts[5] = {30, 20, 20, 20, 10};
        WindowStatusBarParts(5, parts);
        drain();
        LKILL(1);
        tv::reset_inversion_view();
        tv::reset_inversion_scalars();
    }
    void TearDown() override {
        tv::reset_inversion_view();
        tv::set_inversion_threads(0);
        LKILL(1);
        WindowClose();
    }
    // Reads messages until the queue reports MSG_NONE. The do-while peeks before it tests, so the
    // initial value of type doesn't matter.
    static void drain() {
        int type = 0;
        WinMessage msg;
        do WMessagePeek(type, msg);
        while (type != MSG_NONE);
    }
    // Picks the values of the inversion dialog's progress field out of the kit's log, in the order
    // they were set. The log goes on growing over several runs in one test, so a test that makes
    // more than one run has to cut off the part logged before.
    static std::vector<int> progress_values() {
        std::vector<int> v;
        for (const t::ProgressValue& p : t::progress_log()) {
            if (p.dialog == tv::kInversionDialog && p.field == tv::kInversionProgress)
                v.push_back(p.value);
        }
        return v;
    }
    // Passed to the runs because their signatures ask for them; no test checks what they hold.
    AXISREC bdaxes, ttaxes;
};

// A field's text as the dialog shows it: static texts drop trailing blanks.
std::string shown(const std::string& text) {
    // npos means that the text is empty or all blanks, and the result is then empty. Otherwise the
    // leading and inner blanks stay: "Iteration   3 of  20" keeps its column spacing and loses
    // just the padding at the end.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Depth below the ground (0) of boundary i at node k.
float depth(const LAYERMODEL& m, int i, int k) { return -m.ZVRT[m.IV1[i - 1] - 1 + k]; }

// A synthetic earth and how far off the inversion starts. velocity_factor has one entry more than
// vbod: entry 0 is for VBKG and entry i + 1 for vbod[i]. Each depth list holds one positive depth
// per node.
struct Recovery {
    const char* name;
    float vbkg;
    std::vector<float> vbod;
    std::vector<std::vector<float>> depths;  // per boundary, per node
    std::vector<float> velocity_factor;      // start perturbation of VBKG, VBOD(1), ...
};

// A is one flat boundary, B two flat boundaries with a start that is too fast, too slow and too
// fast again, and C one dipping boundary. The thread test takes B by its index and the estimation
// test takes all three by index, so the order matters.
std::vector<Recovery> recoveries() {
    return {
        {"A", 500.0f, {2000.0f}, {flat_depths(10.0f)}, {1.1f, 1.1f}},
        {"B", 500.0f, {1500.0f, 3000.0f}, {flat_depths(5.0f), flat_depths(15.0f)},
         {1.1f, 0.9f, 1.1f}},
        {"C", 500.0f, {2000.0f}, {tv::test::dipping_depths(10.0f, 5.0f)}, {1.1f, 1.1f}},
    };
}

// The start: the truth's velocities perturbed and every boundary flat at 1.2
// times its mean depth (so C starts flat).
LAYERMODEL start_of(const Recovery& r) {
    std::vector<float> vbod;
    // The factor index is shifted by one because entry 0 belongs to VBKG. For B this gives 1500 *
    // 0.9 = 1350 and 3000 * 1.1 = 3300.
    for (std::size_t i = 0; i < r.vbod.size(); ++i) vbod.push_back(r.vbod[i] * r.velocity_factor[i + 1]);
    std::vector<std::vector<float>> d;
    for (const std::vector<float>& b : r.depths) {
        float mean = 0.0f;
        for (float v : b) mean += v;
        mean /= static_cast<float>(b.size());
        // A boundary at 10 m starts at 12 m; those of B at 5 and 15 m start at 6 and 18 m. A
        // boundary without nodes would divide by zero above, so every Recovery needs filled depth
        // lists.
        d.push_back(flat_depths(1.2f * mean));
    }
    // VBKG takes factor 0: 500 * 1.1 = 550 in all three cases.
    return node_model(r.vbkg * r.velocity_factor[0], vbod, d);
}

TEST_F(Inversion, RecoversFlatAndDippingModelsFromAPerturbedStart) {
    // RATIO 0.999 lets the run go on while an iteration lowers the rms by at least a thousandth.
    // FLOOR 0 can't end it, since an rms is not below zero, and 20 iterations are the limit.
    const INVCONTROL control{0.999f, 0.0f, 20};
    for (const Recovery& r : recoveries()) {
        const LAYERMODEL truth = node_model(r.vbkg, r.vbod, r.depths);
        PICKFILE pf = survey_spread();
        observe(pf, truth);
        LAYERMODEL m = start_of(r);
        // 7 is none of the values the tests expect from a run (0 done, 1 cancelled, -1 refused),
        // so a run that left status alone would fail the check.
        int status = 7;
        MORE_STEPS(pf, m, bdaxes, ttaxes, control, status);
        EXPECT_EQ(status, 0) << r.name;
        EXPECT_TRUE(tv::test::ModelIsValid(m)) << r.name;
        EXPECT_LT(pf.RMSERR, 0.05f) << r.name;
        // Velocities must come back within 1 percent, for example 5 of 500, although they start 10
        // percent off.
        EXPECT_NEAR(m.VBKG, r.vbkg, 0.01f * r.vbkg) << r.name;
        for (std::size_t i = 0; i < r.vbod.size(); ++i) {
            EXPECT_NEAR(m.VBOD[i], r.vbod[i], 0.01f * r.vbod[i]) << r.name << " body " << i + 1;
        }
        for (std::size_t i = 0; i < r.depths.size(); ++i) {
            // depth() counts boundaries from 1 as the model does, while r.depths counts from 0;
            // nodes count from 0 in both. The tolerance of 2 percent means 0.2 m at 10 m depth.
            for (int k = 0; k < 11; ++k) {
                EXPECT_NEAR(depth(m, static_cast<int>(i) + 1, k), r.depths[i][k],
                            0.02f * r.depths[i][k])
                    << r.name << " boundary " << i + 1 << " node " << k;
            }
        }
        std::printf("[ recovery %s ] rms %.4f ms, VBKG %.2f, VBOD", r.name, pf.RMSERR, m.VBKG);
        for (float v : m.VBOD) std::printf(" %.2f", v);
        std::printf(", depths at 0/100/200:");
        // Nodes 0, 5 and 10 of the eleven stand for the two ends and the middle of the line.
        for (int i = 1; i <= m.NBOD; ++i)
            std::printf(" %.3f/%.3f/%.3f", depth(m, i, 0), depth(m, i, 5), depth(m, i, 10));
        std::printf("\n");
    }
}


// With noise in the times the true model itself no longer fits exactly, so the yardstick is the
// misfit of the true model to the same noisy times and not a fixed number.
TEST_F(Inversion, WithNoiseTheFitReachesTheNoiseLevel) {
    const INVCONTROL control{0.999f, 0.0f, 20};
    for (const Recovery& r : recoveries()) {
        const LAYERMODEL truth = node_model(r.vbkg, r.vbod, r.depths);
        PICKFILE pf = survey_spread();
        observe(pf, truth);
        // Declared inside the loop, so each model starts from the same seed; the negative value is
        // what GASDEV takes as the sign to start its series.
        std::int16_t seed = -17;
        for (SHOTTIMES& s : pf.SHOTS) {
            for (int g = 0; g < s.NGEO; ++g) {
                // A time of 0 is no pick for the fit. Adding noise could turn it into a small
                // positive time that counts, so such times stay as they are.
                if (s.TRTIMES[g] > 0.0f) s.TRTIMES[g] += 0.5f * GASDEV(seed);
            }
        }
        // Works on a copy, so that the true model's synthetic times and rms don't end up in the
        // pick file that the inversion gets.
        PICKFILE reference = pf;
        tv::run_forward(reference, truth, false, nullptr, nullptr);
        LAYERMODEL m = start_of(r);
        int status = 7;
        MORE_STEPS(pf, m, bdaxes, ttaxes, control, status);
        EXPECT_EQ(status, 0) << r.name;
        EXPECT_TRUE(tv::test::ModelIsValid(m)) << r.name;
        // The bound is one-sided because the free parameters may also follow some of the noise and
        // end below the true model's rms. The factor 1.01 leaves room for a run that stops just
        // short of it.
        EXPECT_LE(pf.RMSERR, 1.01f * reference.RMSERR) << r.name;
        std::printf("[ noisy recovery %s ] rms %.4f ms against %.4f ms of the true model\n",
                    r.name, pf.RMSERR, reference.RMSERR);
    }
}

// Checks the stopping rule by itself, then the fixed-width texts of the dialog and the preset
// controls.
TEST_F(Inversion, StoppingRulesAreStrict) {
    struct Case {
        INVCONTROL control;
        float old_rms, new_rms;
        bool stop;
    };
    // A run stops when the new rms is above RATIO times the old one or below FLOOR. With 0.9 and
    // an old rms of 10 the limit is 9: 9.2 stops and 8.9 goes on. Both comparisons are strict: an
    // rms of exactly 1.0 at FLOOR 1.0 goes on, while 0.99 stops. In the last case 0 is neither
    // above 0 * 10 nor below 0, so the run goes on.
    const Case cases[] = {
        {{0.9f, 0.0f, 5}, 10.0f, 9.2f, true},
        {{0.9f, 0.0f, 5}, 10.0f, 8.9f, false},
        {{0.9f, 0.0f, 5}, 10.0f, 10.0f, true},  // no better trial: NEW = OLD
        {{0.0f, 1.0f, 5}, 0.0f, 0.0f, true},
        {{0.999f, 1.0f, 5}, 2.0f, 0.99f, true},
        {{0.999f, 1.0f, 5}, 2.0f, 1.0f, false},
        {{0.0f, 0.0f, 1}, 10.0f, 0.0f, false},  // Invert Model: only MAXITER ends it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tv::inversion_should_stop(c.control, c.old_rms, c.new_rms), c.stop)
            << c.control.RATIO << " " << c.control.FLOOR << " " << c.old_rms << " " << c.new_rms;
    }
    // Each number has three columns, right-aligned; one that needs four, such as 1000, is shown as
    // asterisks instead of widening the text. The blanks at the end belong to the result, which is
    // why the tests that read the dialog compare through shown().
    EXPECT_EQ(tv::iteration_text(3, 20), "Iteration   3 of  20              ");
    EXPECT_EQ(tv::iteration_text(1000, 2000), "Iteration *** of ***              ");
    EXPECT_EQ(tv::derivative_text(3, 12), "Partial Derivative     3 of    12 ");
    EXPECT_EQ(tv::trial_text(0.000123f), "Solve and Test:    1.23E-04       ");
    // Pins the length of the message, blanks included, so that an edit of the text is noticed
    // here.
    EXPECT_EQ(tv::kZeroParameters.size(), 172u);
    // The presets of the estimation passes and of a single inversion step. A changed value alters
    // when these runs end, so it has to be changed here too.
    EXPECT_EQ(ESTINV1.RATIO, 0.9f);
    EXPECT_EQ(ESTINV1.FLOOR, 1.0f);
    EXPECT_EQ(ESTINV1.MAXITER, 2);
    EXPECT_EQ(ESTINV2.RATIO, 0.97f);
    EXPECT_EQ(ESTINV2.MAXITER, 5);
    EXPECT_EQ(INVMODEL.RATIO, 0.0f);
    EXPECT_EQ(INVMODEL.MAXITER, 1);
}

// With MAXITER 0 the run goes through its start and its end without an iteration: it loads the
// dialog, sets the first activity text and the progress 0, hides the dialog and reports success.
TEST_F(Inversion, NoIterationShowsAndHidesTheDialog) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    // A full copy made before the run, so that same_model can compare the model with its state at
    // the start.
    const LAYERMODEL before = m;
    int status = 7;
    MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.9f, 1.0f, 0}, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(tv::test::same_model(m, before));
    EXPECT_TRUE(t::dialog_loaded(tv::kInversionDialog));
    EXPECT_FALSE(t::dialog_visible(tv::kInversionDialog));
    EXPECT_EQ(t::dialog_title(tv::kInversionDialog), "Inversion Progress....");
    EXPECT_EQ(t::dialog_field(tv::kInversionDialog, tv::kInversionActivity).text,
              shown(tv::activity_text(tv::kStartingInversion)));
    EXPECT_EQ(progress_values(), (std::vector<int>{0}));
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES[3], pf.SHOTS[0].TRTIMES[3]);  // no forward run
    EXPECT_TRUE(t::modal_log().empty());
}

// Each case lacks one thing that a run needs. The run must answer with one message box and status
// -1, and leave the model as it was.
TEST_F(Inversion, RunsThatCannotStartSayWhy) {
    struct Case {
        const char* name;
        bool free;          // any free flag
        bool times;         // observed times present
        bool bodies;
        std::string message;
        float vbkg = 500.0f;  // the velocities inverted (the times are of 500 and 2000)
        float vbod = 2000.0f;
    };
    const Case cases[] = {
        {"no free parameter", false, true, true, std::string(tv::kZeroParameters)},
        {"no observed time", true, false, true, std::string(tv::kNoObservedTimes)},
        {"no bodies", true, true, false, std::string(tv::kNoLayers)},
        {"no surface velocity", true, true, true, tv::velocity_refusal(0), 0.0f},
        {"a negative body velocity", true, true, true, tv::velocity_refusal(1), 500.0f, -1500.0f},
        {"a body velocity not a number", true, true, true, tv::velocity_refusal(1), 500.0f,
         std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        // Starts the kit anew for each case, so that the modal log holds the messages of this case
        // alone and the size check of 1 means something.
        t::start();
        const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
        PICKFILE pf = survey_spread();
        if (c.times) observe(pf, truth);
        LAYERMODEL m = truth;
        // Set after the times were computed from the truth, so the observed times stay valid and
        // the velocity is the one thing wrong.
        m.VBKG = c.vbkg;
        m.VBOD[0] = c.vbod;
        if (!c.free) {
            // In LZFIX and LVFIX true means that the parameter is free to change, against what the
            // names suggest. Setting all of them to false leaves nothing to invert.
            for (auto& f : m.LZFIX) f = false;
            for (auto& f : m.LVFIX) f = false;
        }
        // Comes after the velocities are set, because the empty model replaces everything; before
        // them, VBOD[0] would be written in a model without bodies.
        if (!c.bodies) m = LAYERMODEL{};
        const LAYERMODEL before = m;
        // The answer has to be in place before the run, since the box opens inside MORE_STEPS.
        t::answer_message_box(1);
        int status = 7;
        MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.9f, 1.0f, 3}, status);
        EXPECT_EQ(status, -1) << c.name;
        // An ASSERT, because the next line reads entry 0.
        ASSERT_EQ(t::modal_log().size(), 1u) << c.name;  // once, and the run ends
        EXPECT_EQ(t::modal_log()[0].text, c.message) << c.name;
        EXPECT_TRUE(tv::test::same_model(m, before)) << c.name;
        EXPECT_FALSE(t::dialog_visible(tv::kInversionDialog)) << c.name;
        // The observed times are the synthetic times of the truth, so a forward run would be
        // needed to make the two differ. Without free parameters the run is refused before that.
        if (!c.free) {
            EXPECT_EQ(pf.SHOTS[0].SYNTIMES[3], pf.SHOTS[0].TRTIMES[3]) << c.name;
        }
    }
}

TEST_F(Inversion, ProgressOfTheDerivativesAndTheSearch) {
    // Eight parameters: six node elevations and both velocities.
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    // Node numbers count from 1 and the array from 0. Fixing nodes 7 to 11 leaves six elevations,
    // which with the two velocities make the eight parameters.
    for (int k = 7; k <= 11; ++k) m.LZFIX[k - 1] = false;
    // one_step is called directly here, without MORE_STEPS around it, so the test loads the dialog
    // itself.
    WDialogLoad(tv::kInversionDialog);
    const tv::StepOutcome r = tv::one_step(pf, m, bdaxes, ttaxes);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(tv::inversion_scalars().NPAR, 8);
    const std::vector<int> v = progress_values();
    ASSERT_GE(v.size(), 9u + 4u);
    // After the opening 5 comes the share of finished columns in percent, halves rounded up: 1 of
    // 8 is 12.5 and shows 13, 2 of 8 shows 25, 3 of 8 is 37.5 and shows 38, up to 100.
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 9),
              (std::vector<int>{5, 13, 25, 38, 50, 63, 75, 88, 100}));
    // The search: 0, 16, 16, 33, then 66, 82, 98 as far as it went.
    const std::vector<int> search(v.begin() + 9, v.end());
    const std::vector<int> full = {0, 16, 16, 33, 66, 82, 98};
    ASSERT_GE(search.size(), 5u);
    // How many trials the search needs depends on the data, so the values are compared with as
    // much of the full sequence as was logged. The size check above makes sure that at least 66
    // was reached.
    EXPECT_EQ(search, std::vector<int>(full.begin(), full.begin() + search.size()));
    EXPECT_LT(pf.RMSERR, r.start_rms);
    EXPECT_TRUE(tv::test::ModelIsValid(m));
    // The pick file belongs to the model left.
    PICKFILE again = pf;
    tv::run_forward(again, m, false, nullptr, nullptr);
    // Compared exactly: the same forward calculation on the same model repeats its result. A
    // difference would mean that the pick file still held the times of another trial.
    EXPECT_EQ(again.RMSERR, pf.RMSERR);
    EXPECT_EQ(again.SHOTS[2].SYNTIMES, pf.SHOTS[2].SYNTIMES);
}

TEST_F(Inversion, SmoothingWeightsOfLayerBoundaryPoints) {
    // A layer body of 12 vertices (8 boundary points), z free at 1, 5 and 8;
    // a second body whose vertex 14 (its 2nd) others follow; a polygon body.
    LAYERMODEL m = tv::test::layer_model(500.0f, {1500.0f, 3000.0f}, tv::test::positions(8, 0.0f, 10.0f),
                                         {std::vector<float>(8, -10.0f), std::vector<float>(8, -20.0f)});
    for (auto& f : m.LZFIX) f = false;
    for (auto& f : m.LVFIX) f = false;
    // The parameters are numbered in this order: vertices 1, 5 and 8 are 1 to 3, vertex 14 is 4
    // and the velocity of body 1 is 5. The expected vectors below follow it.
    m.LZFIX[0] = m.LZFIX[4] = m.LZFIX[7] = true;
    m.LZFIX[13] = true;
    // Vertex 15 now points to vertex 14. Values in IPOINT count from 1, its index from 0.
    m.IPOINT[14] = 14;
    m.LVFIX[1] = true;
    // A run would set this count; the weights are asked for directly here, so the test does it. It
    // comes to 5.
    tv::inversion_scalars().MAXPAR = tv::count_free_flags(m);
    tv::InversionWork w;
    w.WPREV.assign(5, 0.0f);
    w.WDIAG.assign(5, 0.0f);
    w.WNEXT.assign(5, 0.0f);
    for (int j = 1; j <= 5; ++j) tv::smoothing_weights(m, w, j);
    // Each free boundary point is tied to the nearest free points on either side with -0.5,
    // however many fixed vertices lie between: 1 to 5 and 5 to 8. The diagonal makes up for it,
    // 0.5 at the ends and 1 in the middle, so each of these rows adds up to 0 and equal steps cost
    // nothing. Vertex 14 and the velocity have no neighbours and get a plain 1.
    EXPECT_EQ(w.WPREV, (std::vector<float>{0.0f, -0.5f, -0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(w.WDIAG, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(w.WNEXT, (std::vector<float>{-0.5f, -0.5f, 0.0f, 0.0f, 0.0f}));
    // A vertex of a body that is not a layer body.
    m.LAYER[0] = false;
    // Cleared again, so that row 2 shows what this call alone writes and not the -0.5 left from
    // the first pass.
    w.WPREV.assign(5, 0.0f);
    w.WDIAG.assign(5, 0.0f);
    w.WNEXT.assign(5, 0.0f);
    tv::smoothing_weights(m, w, 2);
    EXPECT_EQ(w.WDIAG[1], 1.0f);
    EXPECT_EQ(w.WPREV[1], 0.0f);
    EXPECT_EQ(w.WNEXT[1], 0.0f);
}

// One iteration from the same start on two spreads must give the same model.
void expect_same_step(PICKFILE a, PICKFILE b, const LAYERMODEL& start, const char* what) {
    AXISREC bd, tt;
    // Both steps begin from their own copy of the start; the spreads are copies already, as they
    // are passed by value.
    LAYERMODEL ma = start;
    LAYERMODEL mb = start;
    const tv::StepOutcome ra = tv::one_step(a, ma, bd, tt);
    const tv::StepOutcome rb = tv::one_step(b, mb, bd, tt);
    EXPECT_EQ(ra.status, 0) << what;
    EXPECT_EQ(rb.status, 0) << what;
    EXPECT_TRUE(tv::test::same_model(ma, mb)) << what;
    // Guards against an empty success: two steps that both did nothing would also give equal
    // models.
    EXPECT_FALSE(tv::test::same_model(ma, start)) << what;
}

// The first trial model of one iteration (the search's first step, which
// the normal equations alone decide).
LAYERMODEL first_trial(PICKFILE pf, const LAYERMODEL& start) {
    AXISREC bd, tt;
    LAYERMODEL m = start;
    LAYERMODEL trial;
    int calls = 0;
    tv::InversionView view;
    // In a bare one_step the first model redraw shows the start and the second the first trial, so
    // the second is copied. If there were no second one, the empty model would be returned, which
    // the caller rules out with its check of NBOD.
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL& now) {
        if (++calls == 2) trial = now;
    };
    tv::set_inversion_view(view);
    tv::one_step(pf, m, bd, tt);
    // The callback refers to local variables of this function, so it has to be taken out before
    // they go.
    tv::reset_inversion_view();
    return trial;
}

TEST_F(Inversion, PointsOutsideTheFitLeaveTheStepAlone) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    const LAYERMODEL start = node_model(520.0f, {2100.0f}, {flat_depths(11.0f)});
    PICKFILE clean = survey_spread();
    observe(clean, truth);
    // The arrival at shot 2, geophone 20 is left out in each variant.
    PICKFILE without = clean;
    // 1.0e20 stands for a missing arrival. Shot 2 and geophone 20 are index 1 and 19.
    without.SHOTS[1].TRTIMES[19] = 1.0e20f;
    {
        PICKFILE with = clean;
        // 50 ms would pull the step visibly if the mask were ignored; the equal result shows that
        // it has no weight.
        with.SHOTS[1].TRTIMES[19] += 50.0f;
        with.SHOTS[1].LMASK[19] = true;
        expect_same_step(with, without, start, "a masked arrival 50 ms off");
    }
    // Times of 0 and 1.0e10 are no picks for the fit (the forward calculation
    // still counts them in its rms error, which only the search reads): the
    // normal equations, and so the first trial, are those without them.
    const LAYERMODEL reference = first_trial(without, start);
    // Makes sure that the callback did catch a trial, since two empty models would compare as
    // equal below.
    ASSERT_EQ(reference.NBOD, 1);
    EXPECT_FALSE(tv::test::same_model(reference, start));
    for (float t0 : {0.0f, 1.0e10f, -3.0f}) {
        PICKFILE with = clean;
        with.SHOTS[1].TRTIMES[19] = t0;
        EXPECT_TRUE(tv::test::same_model(first_trial(with, start), reference)) << t0;
    }
    // A masked shot counts for nothing either.
    PICKFILE masked = clean;
    PICKFILE dropped = clean;
    // Shot 4 has all its times moved by 30 ms and is then masked as a whole in one spread, and has
    // no arrivals at all in the other. The step must come out the same.
    for (int g = 0; g < masked.SHOTS[3].NGEO; ++g) {
        masked.SHOTS[3].TRTIMES[g] += 30.0f;
        dropped.SHOTS[3].TRTIMES[g] = 1.0e20f;
    }
    masked.SHOTS[3].LSHOTMASK = true;
    expect_same_step(masked, dropped, start, "a masked shot");
}

// The RMSERR field can be 0 while the model fits badly. Were it taken as the old rms, the new one
// would be above 0.9 * 0 and the run would stop after one iteration. The second iteration shows
// that the start rms is calculated and not read from the field.
TEST_F(Inversion, ADiscountedRmsFieldStillRunsEveryIteration) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    pf.RMSERR = 0.0f;  // as after a data change
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    int iterations = 0;
    tv::InversionView view;
    view.travel_times = [&](AXISREC&, PICKFILE&) {
        // The dialog text tells which iteration a redraw belongs to; the number of redraws
        // wouldn't, as an iteration can draw more than once.
        if (t::dialog_field(tv::kInversionDialog, tv::kInversionIteration).text ==
            shown(tv::iteration_text(2, 2)))
            iterations = 2;
    };
    tv::set_inversion_view(view);
    int status = 7;
    MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.9f, 0.0f, 2}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(iterations, 2);
}

TEST_F(Inversion, WithoutEffectThePickFileBelongsToTheStartModel) {
    // Only VBOD(2) is free and every arrival it could reach first is masked:
    // the normal equations are zero, no step is taken.
    const LAYERMODEL truth =
        node_model(500.0f, {1500.0f, 3000.0f}, {flat_depths(5.0f), flat_depths(15.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    for (SHOTTIMES& s : pf.SHOTS) {
        for (int g = 0; g < s.NGEO; ++g) {
            // OFFSETS holds positions along the line, so the distance to the shot is the
            // difference from SHOTX. Beyond 20 m everything is masked.
            if (std::fabs(s.OFFSETS[g] - s.SHOTX) > 20.0f) s.LMASK[g] = true;
        }
    }
    LAYERMODEL m = truth;
    for (auto& f : m.LZFIX) f = false;
    for (auto& f : m.LVFIX) f = false;
    m.LVFIX[2] = true;
    // Off the true 3000 on purpose: the masked arrivals do misfit, and still must not move the
    // velocity.
    m.VBOD[1] = 2800.0f;
    const LAYERMODEL before = m;
    PICKFILE start = pf;
    // The state expected afterwards: times and errors of the start model, calculated on a copy.
    tv::run_forward(start, m, false, nullptr, nullptr);
    const tv::StepOutcome r = tv::one_step(pf, m, bdaxes, ttaxes);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(tv::test::same_model(m, before));
    EXPECT_EQ(pf.RMSERR, start.RMSERR);
    EXPECT_EQ(pf.AVGERR, start.AVGERR);
    // The derivative and trial runs work with changed models, so this shows that none of their
    // times were left in the pick file.
    for (int s = 0; s < pf.NSHOTS; ++s) EXPECT_EQ(pf.SHOTS[s].SYNTIMES, start.SHOTS[s].SYNTIMES) << s;
}

TEST_F(Inversion, CancelInTheDerivativesPutsTheModelBackBitForBit) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    const LAYERMODEL before = m;
    PICKFILE reference = pf;
    int status = 7;
    // Calculates the start model on a copy. After the cancel the pick file must match it, CALCFLAG
    // included.
    CALCMRG(reference, before, bdaxes, false, false, status);
    // The model redraw of the iteration's step 6 (the run's own redraw is
    // the first call): the start forward run takes one message per shot, the
    // cancel check one expose, and the press reaches the first derivative.
    int redraws = 0;
    int steps = 0;
    tv::InversionView view;
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL&) {
        if (++redraws != 2) return;
        // Six messages, s from 0 to 5: five for the polls of the five shots and one for the check
        // after them. One fewer and the press would already be taken there, before the first
        // derivative.
        for (int s = 0; s <= 5; ++s) t::post_message(MSG_EXPOSE, 0);
        t::post_push_button(tv::kInversionDialog, tv::kInversionCancel);
    };
    view.step = [&](PICKFILE&, LAYERMODEL&, AXISREC&, AXISREC&) { ++steps; };
    tv::set_inversion_view(view);
    MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.999f, 0.0f, 5}, status);
    EXPECT_EQ(status, 1);
    // The one expose taken by the check after the start run redraws through view.step; those taken
    // by the shot polls don't count here.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t::dialog_field(tv::kInversionDialog, tv::kInversionActivity).text,
              shown(tv::derivative_text(1, tv::inversion_scalars().NPAR)));
    EXPECT_TRUE(tv::test::same_model(m, before));
    EXPECT_EQ(pf.RMSERR, reference.RMSERR);
    EXPECT_EQ(pf.AVGERR, reference.AVGERR);
    for (int s = 0; s < pf.NSHOTS; ++s) EXPECT_EQ(pf.SHOTS[s].SYNTIMES, reference.SHOTS[s].SYNTIMES) << s;
    EXPECT_EQ(pf.CALCFLAG, reference.CALCFLAG);
    EXPECT_FALSE(t::dialog_visible(tv::kInversionDialog));
}

TEST_F(Inversion, CancelInTheDerivativesOnSeveralThreadsPutsTheModelBackBitForBit) {
    // The press is seen at the first check after the column: the start run
    // takes one message per shot, every check one, each expose a redraw.
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE observed = survey_spread();
    observe(observed, truth);
    const LAYERMODEL before = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    PICKFILE reference = observed;
    int status = 7;
    CALCMRG(reference, before, bdaxes, false, false, status);
    // The number of threads and the column at which the press must take effect. There are 13
    // parameters, eleven elevations and two velocities, so {8, 13} cancels in the last column.
    struct Case {
        int threads;
        int column;
    } cases[] = {{1, 4}, {2, 1}, {2, 9}, {4, 6}, {8, 13}};
    for (const Case& c : cases) {
        tv::set_inversion_threads(c.threads);
        PICKFILE pf = observed;
        LAYERMODEL m = before;
        int redraws = 0;
        int steps = 0;
        tv::InversionView view;
        view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL&) {
            if (++redraws != 2) return;
            // Five shot polls, one check, then two checks for each column that is to pass. For
            // column 4 that is 5 + 1 + 2 * 3 = 12 exposes, and the press comes thirteenth.
            for (int e = 0; e < 5 + 1 + 2 * (c.column - 1); ++e) t::post_message(MSG_EXPOSE, 0);
            t::post_push_button(tv::kInversionDialog, tv::kInversionCancel);
        };
        view.step = [&](PICKFILE&, LAYERMODEL&, AXISREC&, AXISREC&) { ++steps; };
        tv::set_inversion_view(view);
        MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.999f, 0.0f, 5}, status);
        EXPECT_EQ(status, 1) << c.threads << " " << c.column;
        // One redraw for the check after the start run and two for each column passed: column 4
        // gives 7. The count must not depend on the number of threads.
        EXPECT_EQ(steps, 1 + 2 * (c.column - 1)) << c.threads << " " << c.column;
        EXPECT_EQ(t::dialog_field(tv::kInversionDialog, tv::kInversionActivity).text,
                  shown(tv::derivative_text(c.column, tv::inversion_scalars().NPAR)))
            << c.threads << " " << c.column;
        EXPECT_TRUE(tv::test::same_model(m, before)) << c.threads << " " << c.column;
        EXPECT_EQ(pf.RMSERR, reference.RMSERR) << c.threads << " " << c.column;
        EXPECT_EQ(pf.AVGERR, reference.AVGERR) << c.threads << " " << c.column;
        for (int s = 0; s < pf.NSHOTS; ++s)
            EXPECT_EQ(pf.SHOTS[s].SYNTIMES, reference.SHOTS[s].SYNTIMES) << c.threads << " " << s;
        EXPECT_EQ(pf.CALCFLAG, reference.CALCFLAG) << c.threads << " " << c.column;
        EXPECT_FALSE(t::dialog_visible(tv::kInversionDialog));
        // Leftover messages would be taken by the polls of the next case and shift its press to
        // another column.
        drain();
        LKILL(1);
    }
}

// The derivative runs go to worker threads: one thread and many give the
// same models, fits, synthetic times and progress to the bit. The second
// earth has a boundary with free node abscissae and nodes where geophones
// stand, so that TERPOL's remembered interval decides values at the nodes.
TEST_F(Inversion, ResultsDoNotDependOnTheNumberOfThreads) {
    struct Case {
        const char* name;
        LAYERMODEL truth;
        LAYERMODEL start;
        int iterations;
    };
    std::vector<Case> cases;
    {
        const Recovery r = recoveries()[1];
        cases.push_back({"B", node_model(r.vbkg, r.vbod, r.depths), start_of(r), 5});
    }
    {
        // A fixed seed, so that the same earth comes up in each run of the test.
        std::mt19937 rng(8);
        LAYERMODEL truth = tv::test::random_dipping_model(rng, 1, 21, 200.0f);
        LAYERMODEL start = truth;
        start.VBKG *= 1.1f;
        for (float& v : start.VBOD) v *= 0.95f;
        for (int b = 0; b < start.NBOD; ++b) {
            // The last four vertices of a body close it and are no boundary points, so the
            // boundary ends at IV2 - 4. The loop moves it 1.5 m down, and the closing vertices are
            // kept fixed below.
            const int first = start.IV1[b], last = start.IV2[b] - 4;
            for (int iv = first; iv <= last; ++iv) start.ZVRT[iv - 1] -= 1.5f;
            for (int c = 1; c <= 4; ++c) start.LZFIX[start.IV2[b] - c] = false;
            // Frees the abscissa of inner boundary points whose vertex number is divisible by 3.
            // The two ends and the closing vertices keep theirs.
            for (int iv = first; iv <= start.IV2[b]; ++iv)
                start.LXFIX[iv - 1] = iv > first && iv < last && iv % 3 == 0;
        }
        cases.push_back({"dipping, free abscissae", truth, start, 2});
    }
    for (const Case& c : cases) {
        PICKFILE observed = survey_spread();
        observe(observed, c.truth);
        std::mt19937 noise(2);
        std::normal_distribution<float> scatter(0.0f, 0.3f);
        // Scatter of 0.3 ms with a fixed seed, drawn once per case, so that all thread counts
        // invert the same times.
        for (SHOTTIMES& s : observed.SHOTS)
            for (int g = 0; g < s.NGEO; ++g) s.TRTIMES[g] += scatter(noise);
        PICKFILE first_pf;
        LAYERMODEL first_model;
        std::vector<int> first_progress;
        // One thread comes first because its result is the reference for the others.
        for (int threads : {1, 2, 3, 8}) {
            tv::set_inversion_threads(threads);
            // The log still holds the earlier runs; this marks where the new one begins.
            const std::size_t logged = progress_values().size();
            // The scalars and TERPOL's remembered interval outlast a run. Without the resets a
            // later run would begin in another state than the first, and a difference could not be
            // put down to the threads.
            tv::reset_inversion_scalars();
            tv::reset_terpol_state();
            PICKFILE pf = observed;
            LAYERMODEL m = c.start;
            int status = 7;
            MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.999f, 0.0f, c.iterations}, status);
            ASSERT_EQ(status, 0) << c.name << " " << threads;
            ASSERT_TRUE(tv::test::ModelIsValid(m)) << c.name << " " << threads;
            const std::vector<int> all = progress_values();
            const std::vector<int> progress(all.begin() + static_cast<std::ptrdiff_t>(logged),
                                            all.end());
            if (threads == 1) {
                first_pf = pf;
                first_model = m;
                first_progress = progress;
                // A model that didn't move would make the comparisons below worthless.
                EXPECT_FALSE(tv::test::same_model(m, c.start)) << c.name;
                continue;
            }
            EXPECT_TRUE(tv::test::same_model(m, first_model)) << c.name << " " << threads;
            // Compares the bits: == would take 0.0 and -0.0 for equal.
            EXPECT_EQ(std::memcmp(&pf.RMSERR, &first_pf.RMSERR, sizeof(float)), 0)
                << c.name << " " << threads << ": " << pf.RMSERR << " " << first_pf.RMSERR;
            EXPECT_EQ(std::memcmp(&pf.AVGERR, &first_pf.AVGERR, sizeof(float)), 0)
                << c.name << " " << threads;
            for (int s = 0; s < pf.NSHOTS; ++s)
                EXPECT_EQ(pf.SHOTS[s].SYNTIMES, first_pf.SHOTS[s].SYNTIMES)
                    << c.name << " " << threads << " shot " << s;
            EXPECT_EQ(progress, first_progress) << c.name << " " << threads;
        }
    }
}

TEST_F(Inversion, CancelInTheSearchKeepsTheBestTrial) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {tv::test::dipping_depths(10.0f, 5.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    // Starts far too deep, so that the first iteration has much to gain and a second one follows.
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(22.0f)});
    int trials = 0;
    float second_start = 0.0f;
    tv::InversionView view;
    // Redraws of the first iteration are passed over. In the second, the redraw of the second
    // trial presses Cancel, so the search has trials to choose from when it stops.
    view.travel_times = [&](AXISREC&, PICKFILE&) {
        if (t::dialog_field(tv::kInversionDialog, tv::kInversionIteration).text !=
            shown(tv::iteration_text(2, 5)))
            return;
        if (++trials == 2) t::post_push_button(tv::kInversionDialog, tv::kInversionCancel);
    };
    view.model = [&](AXISREC&, PICKFILE& p, LAYERMODEL&) {
        // Step 6 of the second iteration: the starting rms is the first's result.
        if (second_start == 0.0f &&
            t::dialog_field(tv::kInversionDialog, tv::kInversionIteration).text ==
                shown(tv::iteration_text(2, 5)))
            second_start = p.RMSERR;
    };
    tv::set_inversion_view(view);
    int status = 7;
    MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.999f, 0.0f, 5}, status);
    EXPECT_EQ(status, 1);
    // No further trial is drawn after the press.
    EXPECT_EQ(trials, 2);
    EXPECT_GT(second_start, 0.0f);
    // The cancelled search may not leave a worse fit than the iteration began with.
    EXPECT_LE(pf.RMSERR, second_start);
    EXPECT_TRUE(tv::test::ModelIsValid(m));
    PICKFILE again = pf;
    tv::run_forward(again, m, false, nullptr, nullptr);
    // Model and pick file must belong together: a fresh forward run of the model left gives the
    // same rms exactly.
    EXPECT_EQ(again.RMSERR, pf.RMSERR);
}

TEST_F(Inversion, ExposeMessagesDuringARunRedrawAndTheRunGoesOn) {
    const LAYERMODEL truth = node_model(500.0f, {2000.0f}, {flat_depths(10.0f)});
    PICKFILE pf = survey_spread();
    observe(pf, truth);
    LAYERMODEL m = node_model(550.0f, {2200.0f}, {flat_depths(12.0f)});
    int redraws = 0;
    int steps = 0;
    tv::InversionView view;
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL&) {
        // The first redraw is the run's own; the second lies just before the start run whose polls
        // are to take the messages.
        if (++redraws != 2) return;
        // Five for the start run's per-shot polls, one for the check after it.
        for (int s = 0; s < 5; ++s) t::post_message(MSG_RESIZE, 0, 600, 0, 0, -1, 400);
        t::post_message(MSG_RESIZE, 0, 600, 0, 0, -1, 400);
    };
    view.step = [&](PICKFILE&, LAYERMODEL&, AXISREC&, AXISREC&) { ++steps; };
    tv::set_inversion_view(view);
    int status = 7;
    MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.0f, 0.0f, 1}, status);
    EXPECT_EQ(status, 0);
    // One of the six messages reaches the check that redraws through view.step, and the run still
    // finishes with status 0.
    EXPECT_EQ(steps, 1);
    EXPECT_LT(pf.RMSERR, 1.0f);
}

TEST_F(Inversion, ATrialLeavesTheModelAtTheIterationsStartBitForBit) {
    // Two boundaries 1 m apart, both moved up 2 m by the trial: putting the
    // upper one back first would cross the lower one.
    const std::vector<float> x = tv::test::positions(3, 0.0f, 100.0f);
    LAYERMODEL m = tv::test::layer_model(500.0f, {1500.0f, 3000.0f}, x,
                                         {{-10.0f, -10.0f, -10.0f}, {-11.0f, -11.0f, -11.0f}});
    for (auto& f : m.LZFIX) f = false;
    for (auto& f : m.LVFIX) f = false;
    m.LZFIX[1] = true;   // middle point of boundary 1
    m.LZFIX[8] = true;   // middle point of boundary 2
    PICKFILE pf = survey_spread();
    observe(pf, m);
    // Makes all times 1 ms late, so that the model has a misfit at the start.
    for (SHOTTIMES& s : pf.SHOTS) {
        for (int g = 0; g < s.NGEO; ++g) s.TRTIMES[g] += 1.0f;
    }
    tv::InversionScalars& sc = tv::inversion_scalars();
    // ERMS is called without a run around it, so everything a run would prepare is set by hand
    // from here on: the counts, the parameters, the copy of the start model and the normal
    // equations.
    sc.MAXPAR = 2;
    tv::InversionWork w;
    w.PAR.resize(2);
    w.DPAR.resize(2);
    w.PSTEP.resize(2);
    GETPAR(m, pf, w);
    ASSERT_EQ(sc.NPAR, 2);
    // Must be taken before the first trial, as it is the state at the iteration's start.
    w.start.take(m);
    // A unit matrix with 2 on the right-hand side gives a step of 2 for both parameters. The
    // smoothing weights are 0, so lambda doesn't change it.
    w.ATA = {1.0f, 0.0f, 0.0f, 1.0f};
    w.ATR = {2.0f, 2.0f};
    w.WPREV.assign(2, 0.0f);
    w.WDIAG.assign(2, 0.0f);
    w.WNEXT.assign(2, 0.0f);
    w.PARBEST = w.PAR;
    // Five shots with 41 geophones each, 205 times.
    w.NDATA = 5 * 41;
    w.SYNBEST.assign(w.NDATA, 0.0f);
    // Larger than any rms to be met here, so the first trial becomes the best one.
    sc.BESTRMS = 1.0e20f;
    const LAYERMODEL before = m;
    for (float lambda : {1.0e-6f, 0.5f, 3.0f}) {
        // Begins as true, so that the check below shows that ERMS sets it.
        bool cancelled = true;
        // Passed in negative and expected back positive.
        float lam = -lambda;
        const float rms = ERMS(m, pf, w, lam, bdaxes, ttaxes, cancelled);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(lam, lambda);
        // The trial puts the boundaries at -8 and -9. With the upper one back at -10 first, it
        // would lie below the lower one at -9, so the order of restoring counts.
        EXPECT_TRUE(tv::test::same_model(m, before)) << lambda;
        EXPECT_EQ(w.PAR, (std::vector<float>{-10.0f, -11.0f})) << lambda;
        // The trial as applied on its own gives the same error.
        LAYERMODEL trial = before;
        const float step = 2.0f / (1.0f + 0.0f * lambda);
        // The step of 2 stays under the limit of 5 m, so the trial takes it in full.
        trial.ZVRT[1] += std::min(step, 5.0f);
        trial.ZVRT[8] += std::min(step, 5.0f);
        if (lambda < 1.0e-3f) {
            PICKFILE p2 = pf;
            tv::run_forward(p2, trial, false, nullptr, nullptr);
            EXPECT_NEAR(rms, p2.RMSERR, 1.0e-4f);
            // The best parameters are those of the trial, -10 + 2 and -11 + 2, while PAR stays at
            // the start.
            EXPECT_EQ(w.PARBEST, (std::vector<float>{-8.0f, -9.0f}));
        }
    }
    EXPECT_EQ(std::vector<int>(t::cursor_log().begin(), t::cursor_log().begin() + 2),
              (std::vector<int>{1, 0}));
}

}  // namespace

namespace {

// The whole way of a user: topography, layers from the dialog's answers, then the inversion. The
// answers are as far off as in start_of: 10 percent in velocity and 20 percent in depth.
TEST_F(Inversion, EstimatedModelsInvertToTheEarth) {
    struct Case {
        const char* name;
        Recovery truth;
        float vbkg;
        std::vector<float> vel, depth;  // the answers to the layer dialog
    };
    const std::vector<Recovery> r = recoveries();
    const Case cases[] = {
        {"A", r[0], 550.0f, {2200.0f}, {12.0f}},
        {"B", r[1], 550.0f, {1350.0f, 3300.0f}, {6.0f, 18.0f}},
        {"C", r[2], 550.0f, {2200.0f}, {12.0f}},
    };
    for (const Case& c : cases) {
        const LAYERMODEL truth = node_model(c.truth.vbkg, c.truth.vbod, c.truth.depths);
        PICKFILE pf = survey_spread();
        pf.GEOSPACE = 5.0f;
        tv::run_forward(pf, truth, true, nullptr, nullptr);
        for (SHOTTIMES& s : pf.SHOTS) {
            // Takes the synthetic times of the truth as the observed ones.
            for (int g = 0; g < s.NGEO; ++g) s.TRTIMES[g] = s.SYNTIMES[g];
        }
        LAYERMODEL m;
        int status = 0;
        MAKETOPO(pf, m, true, status);
        tv::ModelDialogs d;
        // Stands in for the layer dialog and fills in the answers of the case. A failed ASSERT in
        // here leaves just the lambda, not the test.
        d.layer_parameters = [&](float& vbkg, std::span<float> vel, std::span<float> depth,
                                 int count, int& st) {
            ASSERT_EQ(count, static_cast<int>(c.vel.size()));
            vbkg = c.vbkg;
            for (int i = 0; i < count; ++i) {
                vel[i] = c.vel[i];
                depth[i] = c.depth[i];
            }
            st = 0;
        };
        tv::set_model_dialogs(d);
        float f = 0.0f;
        status = 0;
        // One layer more than there are bodies, for the ground above the first boundary. B has two
        // bodies and so three layers.
        MAKELAYERS(pf, m, static_cast<int>(c.vel.size()) + 1, 4, f, false, false, true, status);
        // The callback refers to the case of this loop, so it is removed before the checks that
        // may leave the test.
        tv::reset_model_dialogs();
        ASSERT_EQ(status, 0) << c.name;
        // A body has four closing vertices, so IV2 - IV1 - 3 is its number of boundary points: 15
        // - 1 - 3 = 11. The comparison below reads eleven nodes and needs them all.
        ASSERT_EQ(m.IV2[0] - m.IV1[0] - 3, 11) << c.name;
        MORE_STEPS(pf, m, bdaxes, ttaxes, INVCONTROL{0.999f, 0.0f, 20}, status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_TRUE(tv::test::ModelIsValid(m)) << c.name;
        EXPECT_NEAR(m.VBKG, c.truth.vbkg, 0.01f * c.truth.vbkg) << c.name;
        for (std::size_t i = 0; i < c.truth.vbod.size(); ++i) {
            EXPECT_NEAR(m.VBOD[i], c.truth.vbod[i], 0.01f * c.truth.vbod[i]) << c.name;
        }
        for (std::size_t i = 0; i < c.truth.depths.size(); ++i) {
            for (int k = 0; k < 11; ++k) {
                // The same limits as for the perturbed start: 1 percent in velocity and 2 percent
                // in depth.
                EXPECT_NEAR(depth(m, static_cast<int>(i) + 1, k), c.truth.depths[i][k],
                            0.02f * c.truth.depths[i][k])
                    << c.name << " boundary " << i + 1 << " node " << k;
            }
        }
        std::printf("[ estimate and invert %s ] rms %.4f ms, VBKG %.2f, VBOD", c.name, pf.RMSERR,
                    m.VBKG);
        for (int i = 0; i < m.NBOD; ++i) std::printf(" %.2f", m.VBOD[i]);
        std::printf(", depths at 0/100/200:");
        for (int i = 1; i <= m.NBOD; ++i)
            std::printf(" %.3f/%.3f/%.3f", depth(m, i, 0), depth(m, i, 5), depth(m, i, 10));
        std::printf("\n");
    }
}

}  // namespace
