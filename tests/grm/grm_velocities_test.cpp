// Model velocities from all shot pairs: a synthetic spread over a flat
// refractor, spreads without direct arrivals, with layer numbers beyond the
// model's, and without overlapping positions, and storage that cannot be had.
#include "grm/grm_velocities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/testing.h"
#include "model/shot_positions.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/grm/grm_spreads.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;

// The flat two-layer earth with shots every 50 m over geophones 0..200 (5 m),
// and its shot-position tables.
// The position tables as Estimate Reciprocal Times and GRM Interpretation
// build them.
void sort_shots(PICKFILE& pf) {
    bool error = false;
    SORTSHOTS(pf, error);
    ASSERT_FALSE(error);
}

PICKFILE flat_spread() {
    PICKFILE pf = tv::test::synthetic_spread(tv::test::flat_two_layer(),
                                             {0, 50, 100, 150, 200}, 0.0f, 200.0f, 5.0f);
    sort_shots(pf);
    return pf;
}

// A model to be estimated: velocities away from the truth, every one fixed.
LAYERMODEL starting_model() {
    LAYERMODEL m = tv::test::flat_two_layer();
    m.VBKG = 300.0f;
    m.VBOD = {1500.0f};
    m.LVFIX.assign(2, false);
    return m;
}

class ModelVelocities : public tv::test::WithMainWindow {};

TEST_F(ModelVelocities, FlatRefractorGivesBothVelocities) {
    PICKFILE spread = flat_spread();
    LAYERMODEL m = starting_model();
    GRMVEL(spread, m);
    EXPECT_NEAR(m.VBKG, 500.0f, 0.01f);
    ASSERT_EQ(m.VBOD.size(), 1u);
    EXPECT_NEAR(m.VBOD[0], 2000.0f, 0.05f);
    // Every velocity is left free for the inversion.
    ASSERT_EQ(m.LVFIX.size(), 2u);
    EXPECT_TRUE(m.LVFIX[0]);
    EXPECT_TRUE(m.LVFIX[1]);
    // The shot-position tables are released, their counts kept.
    EXPECT_TRUE(spread.SHOTPOS.empty());
    EXPECT_TRUE(spread.GEOPOS.empty());
    EXPECT_TRUE(spread.SPANMIN.empty());
    EXPECT_TRUE(spread.SPANMAX.empty());
    EXPECT_EQ(spread.NSHOTPOS, 5);
    EXPECT_TRUE(t::modal_log().empty());
}

TEST_F(ModelVelocities, VelocitiesWithoutAFitKeepTheirValues) {
    struct Case {
        const char* what;
        void (*change)(PICKFILE&);
        float vbkg, vbod;
    };
    const Case cases[] = {
        // No direct arrival left: the surface velocity stays; the refractor's
        // is still found.
        {"no direct arrivals",
         [](PICKFILE& pf) {
             for (SHOTTIMES& s : pf.SHOTS)
                 for (int k = 0; k < s.NGEO; ++k)
                     if (s.ILAYER[k] == 0) s.LMASK[k] = true;
         },
         300.0f, 2000.0f},
        // The far arrivals assigned to a layer 3 that neither the spread's
        // layer count nor the model has: it is fitted aside, layer 1 still
        // gives its velocity.
        {"a layer beyond the model's",
         [](PICKFILE& pf) {
             for (SHOTTIMES& s : pf.SHOTS)
                 for (int k = 0; k < s.NGEO; ++k)
                     if (std::fabs(s.OFFSETS[k] - s.SHOTX) > 120.0f) s.ILAYER[k] = 3;
         },
         500.0f, 2000.0f},
        // Positions whose receivers do not overlap make no pair at all.
        {"no overlapping positions",
         [](PICKFILE& pf) {
             for (SHOTTIMES& s : pf.SHOTS) {
                 int n = 0;
                 for (int k = 0; k < s.NGEO; ++k) {
                     if (std::fabs(s.OFFSETS[k] - s.SHOTX) > 20.0f) continue;
                     s.OFFSETS[n] = s.OFFSETS[k];
                     s.TRTIMES[n] = s.TRTIMES[k];
                     s.ILAYER[n] = s.ILAYER[k];
                     ++n;
                 }
                 s.NGEO = n;
             }
         },
         300.0f, 1500.0f},
    };
    for (const Case& c : cases) {
        PICKFILE spread = flat_spread();
        c.change(spread);
        sort_shots(spread);
        LAYERMODEL m = starting_model();
        GRMVEL(spread, m);
        EXPECT_NEAR(m.VBKG, c.vbkg, 0.01f) << c.what;
        ASSERT_EQ(m.VBOD.size(), 1u) << c.what;
        EXPECT_NEAR(m.VBOD[0], c.vbod, 0.05f) << c.what;
        EXPECT_TRUE(std::isfinite(m.VBKG)) << c.what;
        EXPECT_TRUE(m.LVFIX[0] && m.LVFIX[1]) << c.what;
    }
    EXPECT_TRUE(t::modal_log().empty());
}

TEST_F(ModelVelocities, StorageThatCannotBeHadLeavesTheModel) {
    PICKFILE spread = flat_spread();
    LAYERMODEL m = starting_model();
    t::answer_message_box(MB_RESULT_OK);
    {
        tv::test::FailAllocation fail(1, 1);
        GRMVEL(spread, m);
        EXPECT_TRUE(fail.fired());
    }
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, "Cannot allocate arrays in AutoGRM");
    EXPECT_EQ(m.VBKG, 300.0f);
    EXPECT_EQ(m.VBOD[0], 1500.0f);
    EXPECT_FALSE(m.LVFIX[0] || m.LVFIX[1]);
    EXPECT_TRUE(spread.SHOTPOS.empty());
}

}  // namespace
