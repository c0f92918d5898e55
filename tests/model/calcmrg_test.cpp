// CALCMRG in the program's main window: progress dialog 150, the cursor, the
// status-bar texts, the layer statistics line, a cancel through the dialog's
// button and the report of a run without storage.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/message_box.h"
#include "model/forward.h"
#include "model/layer_model.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/spread_builders.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::flat_model;
using tv::test::positions;
using tv::test::spread;

// The main window with its five-part status bar and nothing pending.
class CalcMrg : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 600, 400, 0, "Main");
        const int parts[5] = {30, 20, 20, 20, 10};
        WindowStatusBarParts(5, parts);
        // Messages left over from opening the window would be taken by the cancel poll, which
        // takes one per shot, and would shift the shot at which the cancel test expects its button
        // to be seen.
        drain();
        LKILL(1);
        tv::set_layer_statistics_query({});
    }
    void TearDown() override {
        // The statistics test installs a query that holds a reference to its own local switch, so
        // the query must be gone before another run could call it.
        tv::set_layer_statistics_query({});
        LKILL(1);
        WindowClose();
    }
    // Peeks until MSG_NONE comes back. The body runs before the test of type, so the initial 0 is
    // not what decides whether the queue is read.
    static void drain() {
        int type = 0;
        WinMessage msg;
        do WMessagePeek(type, msg);
        while (type != MSG_NONE);
    }
    static std::vector<int> progress_values() {
        std::vector<int> v;
        for (const t::ProgressValue& p : t::progress_log()) {
            if (p.dialog == tv::kForwardProgressDialog && p.field == tv::kForwardProgressBar)
                v.push_back(p.value);
        }
        return v;
    }
    // Gives each write as part:text in the order written. Parts count from 1 here, while
    // status_texts is indexed from 0, so "3:RMS..." is found again at index 2.
    static std::vector<std::string> status_writes() {
        std::vector<std::string> v;
        for (const t::StatusWrite& w : t::status_log()) {
            v.push_back(std::to_string(w.part) + ":" + w.text);
        }
        return v;
    }

    AXISREC axes;
};

// Two direct waves observed 1.5 ms late and 0.5 ms early.
PICKFILE fitted_spread() {
    PICKFILE pf = spread({0.0f}, {28.5f, 20.5f});
    pf.SHOTS[0].TRTIMES = {30.0f, 20.0f};
    return pf;
}
// The boundary lies so deep that the direct wave arrives first in these tests: the head wave
// overtakes it only beyond 2 * 500 * sqrt(2500 / 500), about 2236, and the offsets used stay
// within a few hundred.
LAYERMODEL deep_model() {
    return flat_model(1000.0f, {1500.0f}, {-500.0f});
}

}  // namespace

TEST_F(CalcMrg, ProgressDialogFollowsTheGeophonesAndTheFitGoesToTheStatusBar) {
    // Two shots of 24 geophones, 24 geophones per shot.
    PICKFILE pf = spread({0.0f, 240.0f}, positions(24, 5.0f, 10.0f));
    // Only these two picks enter the fit. Both geophones lie 5 from their shot (5 from 0, 235 from
    // 240), so the residuals are 5 and 9: RMS sqrt((25 + 81) / 2) = 7.28, average 7.
    pf.SHOTS[0].TRTIMES[0] = 10.0f;
    pf.SHOTS[1].TRTIMES[23] = 14.0f;
    // 7 is none of the results expected in these tests (0, 1, -1), so a run that left status unset
    // would show.
    int status = 7;
    CALCMRG(pf, deep_model(), axes, true, true, status);

    EXPECT_EQ(status, 0);
    const std::vector<int> v = progress_values();
    ASSERT_EQ(v.size(), 49u);  // 0 at the show, then one value per geophone
    EXPECT_EQ(v[0], 0);
    // Value k is 100 * k / 48 rounded to a whole percent: 1 of 48 is 2.08, 6 of 48 is 12.5, 24 of
    // 48 is 50.
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[6], 13);  // 12.5 goes up
    EXPECT_EQ(v[24], 50);
    EXPECT_EQ(v[48], 100);
    // Loaded, shown semi-modeless (no modal request) and hidden at the end.
    EXPECT_TRUE(t::dialog_loaded(tv::kForwardProgressDialog));
    EXPECT_FALSE(t::dialog_visible(tv::kForwardProgressDialog));
    EXPECT_EQ(t::dialog_title(tv::kForwardProgressDialog), "Estimating Layer Assignments");
    EXPECT_TRUE(t::modal_log().empty());
    EXPECT_EQ(t::cursor_log(), (std::vector<int>{2, 0}));
    EXPECT_EQ(t::busy_cursor(), 0);
    // Residuals 10 - 5 and 14 - 5 against direct waves at 1000 over 5.
    EXPECT_EQ(status_writes(),
              (std::vector<std::string>{"3:RMS:     7.28 ms", "4:Average:     7.00 ms"}));
    EXPECT_EQ(t::status_texts(0)[2], "RMS:     7.28 ms");
    EXPECT_EQ(t::status_texts(0)[3], "Average:     7.00 ms");
    // Layer 0 stands for the direct wave. The spread starts with -7 here, so a 0 can only come
    // from the run.
    EXPECT_EQ(pf.SHOTS[0].ILAYER[0], 0);
}

TEST_F(CalcMrg, WithoutProgressTheBusyCursorShows) {
    PICKFILE pf = fitted_spread();
    int status = 7;
    CALCMRG(pf, deep_model(), axes, false, false, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(t::dialog_loaded(tv::kForwardProgressDialog));
    EXPECT_TRUE(progress_values().empty());
    EXPECT_EQ(t::cursor_log(), (std::vector<int>{1, 0}));
    // Observed minus calculated is 30 - 28.5 = 1.5 and 20 - 20.5 = -0.5, giving RMS sqrt((2.25 +
    // 0.25) / 2) = 1.118 and average 0.5.
    EXPECT_EQ(status_writes(),
              (std::vector<std::string>{"3:RMS:     1.12 ms", "4:Average:     0.50 ms"}));
}

TEST_F(CalcMrg, NoCountedResidualShowsADash) {
    PICKFILE pf = fitted_spread();
    // Masked picks are left out of the fit, and with both masked there is nothing to average. The
    // old RMSERR of 3 must then become 0, not stay.
    pf.SHOTS[0].LMASK[0] = pf.SHOTS[0].LMASK[1] = true;
    pf.RMSERR = 3.0f;
    int status = 7;
    CALCMRG(pf, deep_model(), axes, false, false, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pf.RMSERR, 0.0f);
    EXPECT_EQ(t::status_texts(0)[2], "RMS: \xE2\x80\x93");
    EXPECT_EQ(t::status_texts(0)[3], "Average: \xE2\x80\x93");
}

TEST_F(CalcMrg, AModelWithoutBodiesShowsNothing) {
    PICKFILE pf = fitted_spread();
    LAYERMODEL m;
    int status = 7;
    CALCMRG(pf, m, axes, true, true, status);
    // Having nothing to calculate counts as success, yet the synthetic times keep their -1, the
    // mark of a time not calculated.
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(t::dialog_loaded(tv::kForwardProgressDialog));
    EXPECT_TRUE(t::cursor_log().empty());
    EXPECT_TRUE(t::status_log().empty());
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES[0], -1.0f);
}

TEST_F(CalcMrg, AModelWithoutAVelocityIsRefusedAndChangesNothing) {
    // Every time would be no time and the fit a perfect one.
    struct Case {
        float vbkg, vbod;
        int layer;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Layer 0 is the background, layer 1 the first body. A NaN fails every ordered comparison, so
    // a check for v <= 0 alone would let it through; -0.0 compares equal to 0.
    const Case cases[] = {{0.0f, 1500.0f, 0}, {-500.0f, 1500.0f, 0}, {nan, 1500.0f, 0},
                          {1000.0f, -0.0f, 1}, {1000.0f, nan, 1}};
    for (const Case& c : cases) {
        for (const bool progress : {false, true}) {
            SCOPED_TRACE(std::to_string(c.vbkg) + " over " + std::to_string(c.vbod) +
                         (progress ? " with progress" : ""));
            // Each pass starts the test window system anew, since the checks below expect exactly
            // one message box and empty cursor and status logs.
            t::start();
            WindowOpen(WIN_FLAGS_MAIN, -1, -1, 600, 400, 0, "Main");
            PICKFILE pf = fitted_spread();
            pf.RMSERR = 9.0f;
            pf.CALCFLAG[0] = false;
            const LAYERMODEL m = flat_model(c.vbkg, {c.vbod}, {-500.0f});
            // The answer has to be waiting before the run, because the refusal box is opened
            // inside CALCMRG.
            t::answer_message_box(1);
            int status = 7;
            CALCMRG(pf, m, axes, progress, progress, status);
            EXPECT_EQ(status, -1);
            ASSERT_EQ(t::modal_log().size(), 1u);
            EXPECT_EQ(t::modal_log()[0].text, tv::velocity_refusal(c.layer));
            // The inversion's trials are refused without a word.
            tv::inversion_calcmrg(pf, m, axes, status);
            EXPECT_EQ(status, -1);
            EXPECT_EQ(t::modal_log().size(), 1u);
            EXPECT_EQ(pf.RMSERR, 9.0f);
            EXPECT_EQ(pf.SHOTS[0].SYNTIMES[0], -1.0f);
            EXPECT_EQ(pf.SHOTS[0].ILAYER[0], -7);
            EXPECT_EQ(pf.CALCFLAG[0], false);
            EXPECT_FALSE(t::dialog_loaded(tv::kForwardProgressDialog));
            EXPECT_TRUE(t::cursor_log().empty());
            EXPECT_TRUE(t::status_log().empty());
        }
    }
}

TEST_F(CalcMrg, CancelButtonStopsAtTheNextShot) {
    // Four shots; the cancel poll takes one message per shot, so the button
    // pressed after k - 1 other messages is seen at shot k.
    for (int k = 1; k <= 4; ++k) {
        PICKFILE pf = spread(positions(4, 0.0f, 100.0f), positions(5, 0.0f, 60.0f));
        for (SHOTTIMES& s : pf.SHOTS) s.TRTIMES.assign(5, 40.0f);
        pf.RMSERR = 2.5f;
        pf.AVGERR = -0.75f;
        pf.NLAYERS = 4;
        // The status log keeps growing over the four passes, so a cancelled run is checked against
        // the count before it, not against an empty log.
        const int writes = static_cast<int>(t::status_log().size());
        for (int m = 1; m < k; ++m) t::post_message(MSG_EXPOSE, 0);
        t::post_push_button(tv::kForwardProgressDialog, tv::kForwardCancelButton);
        int status = 7;
        CALCMRG(pf, deep_model(), axes, true, true, status);

        EXPECT_EQ(status, 1) << k;
        for (int s = 1; s <= 4; ++s) {
            const bool done = s < k;
            // Only the shot at which the cancel is seen loses its flag. For k = 2, shot 1 is
            // calculated, shot 2 has a false flag and no times, and shots 3 and 4 keep the true
            // flag they started with.
            EXPECT_EQ(pf.CALCFLAG[s - 1], s != k) << "k " << k << " shot " << s;
            // Index 4 is the last of the five geophones, so a value there means the shot was
            // worked to its end.
            EXPECT_EQ(pf.SHOTS[s - 1].SYNTIMES[4] != -1.0f, done) << "k " << k << " shot " << s;
            EXPECT_EQ(pf.SHOTS[s - 1].ILAYER[4] != -7, done) << "k " << k << " shot " << s;
        }
        EXPECT_EQ(pf.RMSERR, 2.5f) << k;
        EXPECT_EQ(pf.AVGERR, -0.75f) << k;
        EXPECT_EQ(pf.NLAYERS, 4) << k;
        EXPECT_EQ(static_cast<int>(t::status_log().size()), writes) << k;  // status bar as it was
        EXPECT_FALSE(t::dialog_visible(tv::kForwardProgressDialog)) << k;
        EXPECT_EQ(t::busy_cursor(), 0) << k;
        EXPECT_EQ(t::pending_messages(), 0) << k;
        EXPECT_TRUE(t::modal_log().empty()) << k;  // no message
    }
    // The next run starts afresh: the cancel is forgotten.
    PICKFILE pf = fitted_spread();
    int status = 7;
    CALCMRG(pf, deep_model(), axes, true, false, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(pf.RMSERR, 1.118034f, 2.0e-6f);
}

TEST_F(CalcMrg, LayerStatisticsLineWhileTheSwitchIsOn) {
    t::start_journal(0);
    // Reads the whole journal each time without clearing it, so the later checks for a size of 1
    // mean that no further line was added.
    auto lines = [] {
        std::vector<std::string> v;
        for (const t::DrawPrimitive& p : t::journal(0)) {
            if (p.kind != "window_text") continue;
            EXPECT_EQ(p.values, (std::vector<float>{300.0f, 300.0f}));
            v.push_back(p.text);
        }
        return v;
    };
    // One first arrival per layer: at 20 the direct wave (40 ms), at 60 the head wave of body 1
    // (77.7 ms against 82.5 for body 2), at 300 that of body 2 (162.5 ms against 237.7).
    PICKFILE pf = spread({0.0f}, {20.0f, 60.0f, 300.0f});
    pf.SHOTS[0].TRTIMES.assign(3, 40.0f);
    const LAYERMODEL m = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    int status = 7;
    CALCMRG(pf, m, axes, false, false, status);
    EXPECT_TRUE(lines().empty());

    bool on = true;
    // The switch is captured by reference, so setting it to false further down takes effect
    // without installing a new query.
    tv::set_layer_statistics_query([&on] { return on; });
    CALCMRG(pf, m, axes, false, false, status);
    EXPECT_EQ(lines(), (std::vector<std::string>{"layer sensitivities:     1    1    1"}));

    // A cancelled run writes none.
    t::post_push_button(tv::kForwardProgressDialog, tv::kForwardCancelButton);
    // The cancel button is obeyed here although the run was asked to show no progress.
    CALCMRG(pf, m, axes, false, false, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines().size(), 1u);
    on = false;
    CALCMRG(pf, m, axes, false, false, status);
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(CalcMrg, NoWorkingStorageIsReportedAndChangesNothing) {
    // A model of 200 flat bodies: its table of ray tangents is the first
    // large allocation of the run.
    std::vector<float> v, z;
    for (int k = 1; k <= 200; ++k) {
        v.push_back(1000.0f + 10.0f * k);
        z.push_back(-1.0f * k);
    }
    const LAYERMODEL m = flat_model(500.0f, v, z);
    PICKFILE pf = fitted_spread();
    pf.RMSERR = 9.0f;
    t::answer_message_box(1);
    int status = 7;
    {
        // 201 is the 200 bodies and the background. The inner block limits the lifetime of the
        // forced failure to this one run, ahead of the checks that follow.
        tv::test::FailAllocation fail(1, 201 * 201 * sizeof(float));
        CALCMRG(pf, m, axes, false, false, status);
        // Without this check the test could pass through some other error if the table's size or
        // the order of allocations changed.
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(status, -1);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kCalcMrgAllocFailed);
    EXPECT_EQ(pf.RMSERR, 9.0f);
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES[0], -1.0f);
    EXPECT_EQ(pf.CALCFLAG[0], true);
    EXPECT_TRUE(t::status_log().empty());
    EXPECT_EQ(t::busy_cursor(), 0);
}
