// A planned survey interpreted end to end through the main window: Survey
// Planning > Create Survey (24 geophones 5 m apart, end, far and interior
// shots) with Create Model's three layers, the second boundary dragged into
// a dip with the mouse, the forward calculation, Transfer Synthetic to Data
// with noise, Estimate Model, Invert Model and a GRM run to the composite
// section. Each interpretation is held against the model that made the
// times; what it reached is written to the output and the test properties.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "resources/command_ids.h"
#include "tests/shell/calculate_fixture.h"
#include "tests/shell/interpretation_driver.h"
#include "tests/shell/synthetic_survey.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// The largest relative errors of a model against the truth: velocities, and
// the boundary depths at every geophone.
struct ModelErrors {
    float velocity = 0.0f, depth = 0.0f;
    int boundary = 0;  // where the worst depth lies
    float at = 0.0f;
};

ModelErrors model_errors(const LAYERMODEL& m, const LAYERMODEL& truth) {
    ModelErrors e;
    if (m.NBOD != truth.NBOD) return {1.0e30f, 1.0e30f};
    e.velocity = std::fabs(m.VBKG / truth.VBKG - 1.0f);
    for (int i = 0; i < m.NBOD; ++i) e.velocity = std::max(e.velocity, std::fabs(m.VBOD[i] / truth.VBOD[i] - 1.0f));
    for (int i = 1; i <= m.NBOD; ++i)
        for (float x : synthetic_survey_geophones()) {
            const float d = drive::boundary_depth(m, i, x);
            const float want = drive::boundary_depth(truth, i, x);
            const float err = d < 0.0f ? 1.0e30f : std::fabs(d / want - 1.0f);
            if (err > e.depth) {
                e.depth = err;
                e.boundary = i;
                e.at = x;
            }
        }
    return e;
}

void report_model(const char* what, const LAYERMODEL& m, const ModelErrors& e) {
    std::printf("[ SURVEY   ] %s: rms %.3f ms, velocities %.1f", what, pick_file.RMSERR, m.VBKG);
    for (int i = 0; i < m.NBOD; ++i) std::printf(" / %.1f", m.VBOD[i]);
    std::printf(" m/s; depths at 5/60/120 m:");
    for (int i = 1; i <= m.NBOD; ++i)
        std::printf(" %.2f/%.2f/%.2f", drive::boundary_depth(m, i, 5.0f), drive::boundary_depth(m, i, 60.0f),
                    drive::boundary_depth(m, i, 120.0f));
    std::printf("; worst velocity %.2f %%, worst depth %.2f %% (boundary %d at %.0f m)\n", 100.0f * e.velocity,
                100.0f * e.depth, e.boundary, e.at);
    ::testing::Test::RecordProperty(std::string(what) + "_velocity_percent", std::to_string(100.0f * e.velocity));
    ::testing::Test::RecordProperty(std::string(what) + "_depth_percent", std::to_string(100.0f * e.depth));
}

class SyntheticSurveyEndToEnd : public CalculateTest {};

TEST_F(SyntheticSurveyEndToEnd, EstimateInvertAndGrmRecoverTheModel) {
    ASSERT_EQ(start_program_with(""), 0);
    LAYERMODEL truth;
    std::string fault;
    ASSERT_TRUE(make_synthetic_survey(truth, fault)) << fault;
    ASSERT_EQ(pick_file.NSHOTS, 5);
    ASSERT_EQ(truth.NBOD, 2);
    // The shots: two ends, an interior shot and a pair off the ends.
    int off_end = 0;
    for (const SHOTTIMES& s : pick_file.SHOTS) off_end += s.SHOTX < 5.0f - 2.6f || s.SHOTX > 120.0f + 2.6f;
    EXPECT_EQ(off_end, 2);
    // The second boundary dips about 4 degrees; the first stays flat.
    EXPECT_NEAR(drive::boundary_depth(truth, 2, 120.0f) - drive::boundary_depth(truth, 2, 5.0f), 8.0f, 0.3f);
    EXPECT_NEAR(drive::boundary_depth(truth, 1, 120.0f), 5.0f, 1.0e-3f);
    // The noise moved the observed times off the synthetic ones.
    int moved = 0;
    for (const SHOTTIMES& s : pick_file.SHOTS)
        for (int g = 0; g < s.NGEO; ++g) moved += std::fabs(s.TRTIMES[g] - s.SYNTIMES[g]) > 1.0e-3f;
    EXPECT_GT(moved, 50);

    answer_synthetic_estimate();
    choose(kCmdEstimateModel);
    ASSERT_EQ(t::pending_responders(), 0);
    ASSERT_TRUE(ModelIsValid(tv::layer_model));
    report_model("estimate", tv::layer_model, model_errors(tv::layer_model, truth));

    for (int k = 0; k < kSyntheticInversions; ++k) choose(kCmdInvertModel);
    ASSERT_TRUE(ModelIsValid(tv::layer_model));
    const ModelErrors inverted = model_errors(tv::layer_model, truth);
    report_model("inverted", tv::layer_model, inverted);
    EXPECT_LE(inverted.velocity, 0.02f);
    EXPECT_LE(inverted.depth, 0.05f);

    // The GRM run starts from the layers of the arrivals and the reciprocal times.
    choose(kCmdEstimateLayerAssignments);
    ASSERT_TRUE(pick_file.LASSIGNED);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    drive::Coverage coverage;
    std::vector<std::string> grm_messages;
    ASSERT_TRUE(drive::run_grm(coverage, fault, grm_messages)) << fault;
    EXPECT_TRUE(grm_messages.empty()) << ::testing::PrintToString(grm_messages);
    const DDSECTION& s = dd_section;
    ASSERT_EQ(s.NR, 2);
    // The composite depths against the model at every covered position. The
    // run finds GRM segments of the deeper refractor only: on this spread no
    // forward and reverse shot share arrivals from the first refractor at a
    // geophone (they come from about 14 m to some 40 m off a shot, and the
    // shots lie 57 m and more apart). Without segments of its own the first
    // refractor's section depths run about 10 % deep from the interior shot
    // to 75 m even without noise (0.8 % elsewhere), and the second
    // refractor's depths below them follow. The figures are written out; the
    // test holds both refractors to 15 %.
    float worst[2] = {0.0f, 0.0f};
    int checked[2] = {0, 0};
    for (int i = 1; i <= s.NP; ++i) {
        const float x = s.DDPOS[static_cast<std::size_t>(i - 1)];
        if (!coverage.covers(x) || x < 5.0f || x > 120.0f) continue;
        for (int r = 1; r <= 2; ++r) {
            const float d = s.DDDPTH(i, r);
            ASSERT_LT(d, 1.0e10f) << "refractor " << r << " at " << x;
            worst[r - 1] = std::max(worst[r - 1], std::fabs(d / drive::boundary_depth(truth, r, x) - 1.0f));
            ++checked[r - 1];
        }
    }
    std::printf("[ SURVEY   ] GRM: %d and %d positions, worst depth %.2f %% and %.2f %%\n", checked[0], checked[1],
                100.0f * worst[0], 100.0f * worst[1]);
    RecordProperty("grm_depth1_percent", std::to_string(100.0f * worst[0]));
    RecordProperty("grm_depth2_percent", std::to_string(100.0f * worst[1]));
    for (int r = 0; r < 2; ++r) {
        EXPECT_GE(checked[r], 5) << "refractor " << r + 1;
        EXPECT_LE(worst[r], 0.15f) << "refractor " << r + 1;
    }
    pick_file.LSAVED = true;
}

}  // namespace
}  // namespace tv::test
