// Reciprocal times and X-Y values of the synthetic spreads A (flat two
// layers), B (flat three layers) and C (a dipping refractor): the sources of
// every entry, the values computed for them, masks, pairs without overlap,
// the shots that stand for a position, layers beyond the model and storage
// failures.
#include "model/reciprocal_times.h"

#include <gtest/gtest.h>

#include <vector>

#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "kit/testing.h"
#include "model/shot_positions.h"
#include "model/travel_times.h"
#include "tests/common/synthetic_spreads.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::ShotPoints;
using tv::test::hand_spread;
using tv::test::stations;

LAYERMODEL earth_a() { return tv::test::flat_two_layer(); }
LAYERMODEL earth_b() { return tv::test::flat_model(500.0f, {1500.0f, 3000.0f}, {-5.0f, -15.0f}); }
LAYERMODEL earth_c() { return tv::test::dipping_two_layer(5.0f); }

PICKFILE spread_of(const LAYERMODEL& earth) {
    return tv::test::synthetic_spread(earth, {0, 50, 100, 150, 200}, 0.0f, 200.0f, 5.0f);
}

void sort_and_estimate(PICKFILE& pf, const LAYERMODEL& model, int shift = 0) {
    bool error = true;
    SORTSHOTS(pf, error);
    ASSERT_FALSE(error);
    GRMPARMS g;
    g.ISHIFT = shift;
    ASSERT_EQ(ESTIMATERECIP(pf, model, g), 0);
}

TEST(EstimateRecip, SpreadsAAndC) {
    struct Entry {
        int i, j;
        float ms;
        int kolor;
    };
    struct Case {
        const char* what;
        LAYERMODEL earth;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"A", earth_a(), {{1, 2, 63.730f, 3}, {1, 5, 138.730f, 3}, {2, 4, 88.730f, 3}}},
        {"C", earth_c(),
         {{1, 5, 172.614f, 3}, {2, 5, 156.085f, 3}, {3, 4, 106.085f, 6}, {4, 5, 123.027f, 6}}},
    };
    for (const Case& c : cases) {
        PICKFILE pf = spread_of(c.earth);
        sort_and_estimate(pf, c.earth);
        ASSERT_EQ(pf.NSHOTPOS, 5);
        ASSERT_EQ(pf.RECIP.n1(), 5);
        ASSERT_EQ(pf.RECIP.n3(), 1);
        for (const Entry& e : c.entries) {
            EXPECT_NEAR(pf.RECIP(e.i, e.j, 1), e.ms, 0.001) << c.what << e.i << e.j;
            EXPECT_EQ(pf.KOLOR(e.i, e.j, 1), e.kolor) << c.what << e.i << e.j;
        }
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= i; ++j) {
                EXPECT_EQ(pf.RECIP(i, j, 1), 0.0f);
                EXPECT_EQ(pf.KOLOR(i, j, 1), 0);
                EXPECT_EQ(pf.XYVALUES(i, j, 1), 0.0f);
            }
        if (std::string(c.what) == "A") {
            for (int i = 1; i < 5; ++i)
                for (int j = i + 1; j <= 5; ++j) {
                    EXPECT_EQ(pf.KOLOR(i, j, 1), 3);
                    EXPECT_NEAR(pf.XYVALUES(i, j, 1), 2.5820f, 1e-4);
                }
        } else {
            EXPECT_NEAR(pf.XYVALUES(1, 5, 1), 4.8409f, 1e-4);
            EXPECT_NEAR(XYVALUE(c.earth, 100.0f, 1), 4.8409f, 1e-4);
        }
    }
}

TEST(EstimateRecip, SpreadBLayerOneFromTheModelLayerTwoObserved) {
    const LAYERMODEL earth = earth_b();
    PICKFILE pf = spread_of(earth);
    sort_and_estimate(pf, earth);
    ASSERT_EQ(pf.RECIP.n3(), 2);
    for (int i = 1; i < 5; ++i)
        for (int j = i + 1; j <= 5; ++j) {
            EXPECT_EQ(pf.KOLOR(i, j, 1), 6) << i << j;
            EXPECT_EQ(pf.KOLOR(i, j, 2), 3) << i << j;
        }
    EXPECT_NEAR(pf.RECIP(1, 2, 1), 52.190f, 0.001);
    EXPECT_NEAR(pf.RECIP(1, 5, 1), 152.190f, 0.001);
    EXPECT_NEAR(pf.RECIP(1, 2, 2), 47.934f, 0.001);
    EXPECT_NEAR(pf.RECIP(1, 5, 2), 97.934f, 0.001);
}

TEST(EstimateRecip, ObservedTimesAgreeWithTheRayTracer) {
    for (const LAYERMODEL& earth : {earth_a(), earth_b(), earth_c()}) {
        PICKFILE pf = spread_of(earth);
        sort_and_estimate(pf, earth);
        PICKFILE pair;
        ASSERT_EQ(tv::make_pair_file(pf, pair), 0);
        for (int i = 1; i < 5; ++i)
            for (int j = i + 1; j <= 5; ++j)
                for (int l = 1; l <= pf.NLAYERS; ++l) {
                    if (pf.KOLOR(i, j, l) != 3) continue;
                    int highest = 0;
                    AXISREC axes;
                    const float xi = pf.SHOTPOS[i - 1], xj = pf.SHOTPOS[j - 1];
                    ASSERT_EQ(BUILDPAIR(pf, pair, xi, xj, 0, 0, 0, 0, highest, axes, false), 0);
                    const SHOTTIMES& f = pair.SHOTS[0];
                    const SHOTTIMES& r = pair.SHOTS[1];
                    const float tf = TERPOLNE(f.OFFSETS.data(), f.TRTIMES.data(), f.ILAYER.data(),
                                              f.NGEO, xj, l, 0.5f);
                    const float tr = TERPOLNE(r.OFFSETS.data(), r.TRTIMES.data(), r.ILAYER.data(),
                                              r.NGEO, xi, l, 0.5f);
                    EXPECT_NEAR(tf, tr, 0.01) << i << j << l;
                    EXPECT_NEAR(tf, TRACELAYER(earth, xi, xj, 0.0f, l), 0.01) << i << j << l;
                }
    }
}

TEST(EstimateRecip, MasksOverlapAndLayersBeyondTheModel) {
    const LAYERMODEL earth = earth_a();
    // Shot 0 without its geophones beyond 190: only the reverse time reaches.
    PICKFILE one = spread_of(earth);
    for (int g = 0; g < one.SHOTS[0].NGEO; ++g)
        if (one.SHOTS[0].OFFSETS[g] > 190.0f) one.SHOTS[0].LMASK[g] = true;
    sort_and_estimate(one, earth);
    EXPECT_EQ(one.KOLOR(1, 5, 1), 4);
    EXPECT_NEAR(one.RECIP(1, 5, 1), 138.730f, 0.001);

    // Both far ends masked: the model's time.
    PICKFILE both = spread_of(earth);
    for (int g = 0; g < both.SHOTS[0].NGEO; ++g) {
        if (both.SHOTS[0].OFFSETS[g] > 190.0f) both.SHOTS[0].LMASK[g] = true;
        if (both.SHOTS[4].OFFSETS[g] < 10.0f) both.SHOTS[4].LMASK[g] = true;
    }
    sort_and_estimate(both, earth);
    EXPECT_EQ(both.KOLOR(1, 5, 1), 6);
    EXPECT_NEAR(both.RECIP(1, 5, 1), TRACELAYER(earth, 0.0f, 200.0f, 0.0f, 1), 1e-4);

    // Shots whose geophones do not overlap keep 0.
    PICKFILE apart = hand_spread({ShotPoints(0.0f, {0.0f, 5.0f, 10.0f}, {0.0f, 10.0f, 20.0f}, {0, 0, 0}),
                                  ShotPoints(100.0f, {90.0f, 95.0f, 100.0f}, {20.0f, 10.0f, 0.0f}, {0, 0, 0})},
                                 5.0f, 1);
    sort_and_estimate(apart, earth);
    EXPECT_EQ(apart.RECIP(1, 2, 1), 0.0f);
    EXPECT_EQ(apart.KOLOR(1, 2, 1), 0);
    EXPECT_EQ(apart.XYVALUES(1, 2, 1), 0.0f);

    // A layer the model does not have: observed values only, else 0.
    PICKFILE deeper = spread_of(earth);
    deeper.NLAYERS = 3;
    sort_and_estimate(deeper, earth);
    ASSERT_EQ(deeper.KOLOR.n3(), 3);
    EXPECT_EQ(deeper.KOLOR(1, 5, 1), 3);
    EXPECT_EQ(deeper.KOLOR(1, 5, 2), 0);
    EXPECT_EQ(deeper.RECIP(1, 5, 3), 0.0f);
    EXPECT_EQ(deeper.XYVALUES(1, 5, 2), 0.0f);
}

TEST(EstimateRecip, APositionTakesItsFirstUnmaskedShot) {
    // Shots at 0, 0 (a repeat) and 48: positions 0 and 48, the midpoint 24,
    // and the uphole time of the shot at 48 in its pair.
    const LAYERMODEL earth = tv::test::flat_model(500.0f, {2000.0f}, {-4.0f});
    PICKFILE pf = tv::test::synthetic_spread(earth, {0, 0, 48}, 0.0f, 48.0f, 2.0f);
    pf.SHOTS[2].UPHOLE = 3.0f;
    for (int g = 0; g < pf.SHOTS[0].NGEO; ++g) pf.SHOTS[0].LMASK[g] = true;  // observed: shot 2
    for (int g = 0; g < pf.SHOTS[2].NGEO; ++g)
        if (pf.SHOTS[2].OFFSETS[g] < 5.0f) pf.SHOTS[2].LMASK[g] = true;  // no reverse time at 0
    sort_and_estimate(pf, earth);
    ASSERT_EQ(pf.SHOTPOS, (std::vector<float>{0.0f, 48.0f}));
    // Forward only: the forward half's time at 48 plus the uphole time of
    // the shot at 0 (0).
    EXPECT_EQ(pf.KOLOR(1, 2, 1), 4);
    // The X-Y value at the midpoint 24, where the refractor lies 4 deep.
    EXPECT_NEAR(pf.XYVALUES(1, 2, 1), 4.0f * 500.0f / std::sqrt(2000.0f * 2000.0f - 500.0f * 500.0f),
                1e-4);

    // On a dipping refractor the X-Y value is that of the midpoint 24.
    const LAYERMODEL dip = tv::test::dipping_two_layer(5.0f);
    PICKFILE d = tv::test::synthetic_spread(dip, {0, 0, 48}, 0.0f, 48.0f, 2.0f);
    sort_and_estimate(d, dip);
    EXPECT_FLOAT_EQ(d.XYVALUES(1, 2, 1), XYVALUE(dip, 24.0f, 1));
    EXPECT_GT(std::fabs(XYVALUE(dip, 24.0f, 1) - XYVALUE(dip, 0.0f, 1)), 0.5f);

    // Both directions: the reverse time carries the uphole time of the shot at 48.
    PICKFILE up = tv::test::synthetic_spread(earth, {0, 0, 48}, 0.0f, 48.0f, 2.0f);
    up.SHOTS[2].UPHOLE = 3.0f;
    sort_and_estimate(up, earth);
    ASSERT_EQ(up.KOLOR(1, 2, 1), 3);
    EXPECT_NEAR(up.RECIP(1, 2, 1), TRACELAYER(earth, 0.0f, 48.0f, 0.0f, 1) + 1.5f, 0.01);
}

class EstimateRecipFailures : public tv::test::WithMainWindow {};

TEST_F(EstimateRecipFailures, StorageFailureKeepsTheOldTables) {
    const LAYERMODEL earth = earth_a();
    PICKFILE pf = spread_of(earth);
    sort_and_estimate(pf, earth);
    pf.LRECIP = true;
    const Array3<float> before = pf.RECIP;
    // Tables of 5 x 5 x 1 are small; make the spread's tables large.
    pf.NLAYERS = 1;
    GRMPARMS g;
    t::answer_message_box(MB_RESULT_OK);
    int status = 0;
    bool fired = false;
    {
        tv::test::FailAllocation fail(1, 50);
        status = ESTIMATERECIP(pf, earth, g);
        fired = fail.fired();
    }
    ASSERT_TRUE(fired);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(pf.LRECIP);
    EXPECT_EQ(pf.RECIP, before);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kEstimateRecipNoMemory);
}

// The Number of Layers dialog takes up to 2,147,483,647 layers: tables of that
// size are refused with the storage message before anything is made (they
// were once allocated and filled, many gigabytes).
TEST_F(EstimateRecipFailures, ALayerCountBeyondTheMachineIsRefused) {
    const LAYERMODEL earth = earth_a();
    PICKFILE pf = spread_of(earth);
    sort_and_estimate(pf, earth);
    pf.LRECIP = true;
    const Array3<float> before = pf.RECIP;
    pf.NLAYERS = 2147483647;
    GRMPARMS g;
    t::answer_message_box(MB_RESULT_OK);
    EXPECT_EQ(ESTIMATERECIP(pf, earth, g), -1);
    EXPECT_TRUE(pf.LRECIP);
    EXPECT_EQ(pf.RECIP, before);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kEstimateRecipNoMemory);
}

TEST(XyValue, ZeroOutsideTheModel) {
    const LAYERMODEL a = earth_a();
    EXPECT_EQ(XYVALUE(a, 10.0f, 0), 0.0f);
    EXPECT_EQ(XYVALUE(a, 10.0f, 2), 0.0f);
    EXPECT_EQ(XYVALUE(LAYERMODEL(), 10.0f, 1), 0.0f);
    const LAYERMODEL slow = tv::test::flat_model(500.0f, {400.0f}, {-10.0f});
    EXPECT_EQ(XYVALUE(slow, 10.0f, 1), 0.0f);
    // Only the top layer enters, whatever the layer asked for.
    const LAYERMODEL b = earth_b();
    const float tan01 = 500.0f / std::sqrt(1500.0f * 1500.0f - 500.0f * 500.0f);
    const float tan02 = 500.0f / std::sqrt(3000.0f * 3000.0f - 500.0f * 500.0f);
    EXPECT_NEAR(XYVALUE(b, 10.0f, 1), 5.0f * tan01, 1e-5);
    EXPECT_NEAR(XYVALUE(b, 10.0f, 2), 5.0f * tan02, 1e-5);
}

}  // namespace
