// Model estimation and reciprocal times on a real survey: the hand picks of
// a field example (5 shots at -20, -4, 46, 96 and 112 m over geophones 0..92
// every 4 m) turned into a spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/forward.h"
#include "model/grm_parms.h"
#include "model/model_dialogs.h"
#include "model/model_estimation.h"
#include "model/model_settings.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "storage/records/topography.h"
#include "tests/common/field_spread.h"
#include "tests/common/hand_picks.h"
#include "tests/common/synthetic_spreads.h"
#include "tests/common/testdata.h"
#include "tests/model/model_fixtures.h"

namespace {

using tv::test::field_spread;

// Runs the model estimation unattended. The layer table and the dialogs are state shared by the
// whole process, so both are put back after the test, which gtest does even when an ASSERT has
// ended the body early.
class RealSurvey : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_layer_table();
        IGSPACE = 0;
        tv::ModelDialogs d;
        // Stands in for the layer parameter dialog. Its value parameters are unnamed, so it cannot
        // alter what the estimation proposes, and status 0 is all it reports.
        d.layer_parameters = [](float&, std::span<float>, std::span<float>, int, int& status) {
            status = 0;
        };
        tv::set_model_dialogs(d);
    }
    void TearDown() override {
        tv::reset_model_dialogs();
        tv::reset_layer_table();
    }
};

TEST_F(RealSurvey, StartingModelsAndReciprocalTimes) {
    TV_REQUIRE_TESTDATA();
    const std::string dir = tv::test::testdata_path("field_example_01");
    const tv::test::HandPicks hand = tv::test::read_sgt(dir + "/picks/field_example_01.sgt");
    if (hand.time.empty()) GTEST_SKIP() << "no hand picks in " << dir;
    PICKFILE pf = field_spread(hand);
    ASSERT_EQ(pf.NSHOTS, 5);
    std::vector<float> xs;
    for (const SHOTTIMES& s : pf.SHOTS) xs.push_back(s.SHOTX);
    EXPECT_EQ(xs, (std::vector<float>{-20.0f, -4.0f, 46.0f, 96.0f, 112.0f}));

    struct Case {
        int nl;
        float vbkg;
        std::vector<float> vbod, depth;
        float rms;
    } cases[] = {
        {2, 280.11f, {1169.70f}, {8.615f}, 35.15f},
        {3, 280.11f, {724.91f, 1169.70f}, {2.872f, 8.615f}, 12.91f},
    };
    // Declared outside the loop because the reciprocal times below use the model that the last
    // case leaves behind. The three-layer case must therefore stay last.
    LAYERMODEL model;
    for (const Case& c : cases) {
        int status = 0;
        MAKETOPO(pf, model, true, status);
        float f = 0.0f;
        MAKELAYERS(pf, model, c.nl, 1, f, false, false, true, status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(tv::test::ModelIsValid(model));
        // Four closing vertices follow the boundary nodes of a body. Geophones at 0 to 92 every 4
        // m give 24 nodes, so the first body ends at vertex 28 and 28 - 4 = 24.
        const int n = model.IV2[0] - 4;
        ASSERT_EQ(n, 24);
        EXPECT_EQ(model.XVRT[0], 0.0f);
        EXPECT_NEAR(model.XVRT[n - 1], 92.0f, 1e-4);
        EXPECT_NEAR(model.VBKG, c.vbkg, 0.01) << c.nl;
        std::printf("[ field example, %d layers ] VBKG %.2f", c.nl, model.VBKG);
        for (int i = 0; i < model.NBOD; ++i) {
            EXPECT_NEAR(model.VBOD[i], c.vbod[i], 0.01) << c.nl << " body " << i + 1;
            // Bodies lie one after another, n + 4 vertices each, so body 2 starts at index 28.
            // Elevations below zero are negative, hence the sign change to compare with a depth.
            EXPECT_NEAR(-model.ZVRT[i * (n + 4)], c.depth[i], 0.001) << c.nl << " body " << i + 1;
            std::printf(", VBOD %.2f at depth %.3f", model.VBOD[i], -model.ZVRT[i * (n + 4)]);
        }
        const tv::ForwardSummary s = tv::run_forward(pf, model, true, nullptr, nullptr);
        ASSERT_EQ(s.status, 0);
        // The misfit is read from the spread, not from the returned summary, so the forward run
        // has to come first in each case.
        EXPECT_NEAR(pf.RMSERR, c.rms, 0.05) << c.nl;
        std::printf(", forward RMS %.2f ms\n", pf.RMSERR);
    }

    // The NL 3 starting model with its layer assignments.
    bool error = true;
    // The flag starts as true so that a sort that never sets it fails the next assertion.
    SORTSHOTS(pf, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(pf.NSHOTPOS, 5);
    GRMPARMS g;
    ASSERT_EQ(ESTIMATERECIP(pf, model, g), 0);
    // Positions and layers count from 1 in KOLOR and RECIP, while SHOTPOS is indexed from 0. Five
    // positions give 10 pairs with i < j, of which 8 are processed.
    for (int i = 1; i < 5; ++i)
        for (int j = i + 1; j <= 5; ++j)
            for (int l = 1; l <= pf.NLAYERS; ++l) {
                // No geophone lies at or beyond 96, nor at or before -4:
                // the forward half of (96, 112) and the reverse half of
                // (-20, -4) are empty, so those pairs are not processed.
                const bool far_pair = pf.SHOTPOS[i - 1] == 96.0f && pf.SHOTPOS[j - 1] == 112.0f;
                const bool near_pair = pf.SHOTPOS[i - 1] == -20.0f && pf.SHOTPOS[j - 1] == -4.0f;
                if (far_pair || near_pair) {
                    EXPECT_EQ(pf.KOLOR(i, j, l), 0);
                    EXPECT_EQ(pf.RECIP(i, j, l), 0.0f);
                    continue;
                }
                const int k = pf.KOLOR(i, j, l);
                EXPECT_TRUE(k == 3 || k == 4 || k == 6) << i << j << l << " " << k;
                // Zero is accepted here too, so the colour, not the time, tells a processed pair
                // from a skipped one.
                EXPECT_GE(pf.RECIP(i, j, l), 0.0f) << i << j << l;
            }
}

}  // namespace
