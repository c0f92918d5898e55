#include "model/travel_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "library/interpolation.h"
#include "tests/model/model_fixtures.h"

namespace {

using tv::Arrival;
using tv::first_arrival;
using tv::test::flat_model;
using tv::test::layer_model;
using tv::test::set_topography;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records the legs handed out by TRACELAYER.
struct LegRecorder : tv::RayLegSink {
    struct Leg {
        float x1, z1, x2, z2;
    };
    std::vector<Leg> legs;
    void leg(const float x[2], const float z[2]) override {
        legs.push_back({x[0], z[0], x[1], z[1]});
    }
};

// The textbook head-wave time of refractor n for flat parallel layers:
// X / V(n) + sum over k < n of (hs(k) + hg(k)) cos(i(k)) / V(k), sin(i(k)) =
// V(k) / V(n); computed in double.
double textbook_time(double x, const std::vector<double>& v, const std::vector<double>& hs,
                     const std::vector<double>& hg, int n) {
    double t = x / v[n];
    for (int k = 0; k < n; ++k) {
        const double s = v[k] / v[n];
        t += (hs[k] + hg[k]) * std::sqrt(1.0 - s * s) / v[k];
    }
    return t;
}

}  // namespace

TEST(FirstArrival, FlatLayeredModelsGiveTheWorkedTimes) {
    const LAYERMODEL two = flat_model(500.0f, {1500.0f}, {-10.0f});
    const LAYERMODEL three = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    const LAYERMODEL four =
        flat_model(500.0f, {1500.0f, 3000.0f, 5000.0f}, {-10.0f, -30.0f, -60.0f});
    struct Case {
        const LAYERMODEL* model;
        float xs, xg;
        double t;
        int layer;
    };
    const Case cases[] = {
        {&two, 0.0f, 100.0f, 0.104379028, 1},   // head wave; the direct wave takes 0.2 s
        {&two, 0.0f, 20.0f, 0.04, 0},           // direct wave before the head wave (0.051046 s)
        {&two, 0.0f, 28.28f, 0.05656, 0},       // either side of the crossover at 28.284
        {&two, 0.0f, 28.29f, 0.0565724, 1},
        {&two, 350.0f, 250.0f, 0.104379028, 1}, // geophone before the shot
        {&two, 40.0f, 40.0f, 0.0, 0},           // geophone at the shot
        {&three, 0.0f, 200.0f, 0.129201209, 2},
        {&four, 0.0f, 400.0f, 0.161237876, 3},  // slant times of layers 0, 1 and 2 all enter
    };
    for (const Case& c : cases) {
        const Arrival a = first_arrival(*c.model, c.xs, 0.0f, c.xg);
        EXPECT_NEAR(a.t, c.t, 2.0e-7) << c.xs << " -> " << c.xg;
        EXPECT_EQ(a.layer, c.layer) << c.xs << " -> " << c.xg;
    }
    // The layer-1 value of the three-layer case, and the head wave of the
    // two-layer case at 20, are the ray-traced times of boundary 1.
    EXPECT_NEAR(TRACELAYER(three, 0.0f, 200.0f, 0.0f, 1), 171.045695f, 2.0e-4f);
    EXPECT_NEAR(TRACELAYER(two, 0.0f, 20.0f, 0.0f, 1), 51.045695f, 2.0e-4f);
}

TEST(FirstArrival, EqualTimesKeepTheEarlierCandidate) {
    // A refractor as slow as the surface layer at the ground: its head wave
    // takes exactly the direct wave's time.
    const LAYERMODEL level = flat_model(500.0f, {500.0f}, {0.0f});
    // Boundary 2 coincides with boundary 1 and body 2 is as fast as body 1:
    // the head wave of body 2 ties with that of body 1.
    const LAYERMODEL twin = flat_model(500.0f, {1500.0f, 1500.0f}, {-10.0f, -10.0f});
    for (float xg : {10.0f, 100.0f, 700.0f}) {
        const Arrival a = first_arrival(level, 0.0f, 0.0f, xg);
        EXPECT_EQ(a.t, xg / 500.0f);
        EXPECT_EQ(a.layer, 0) << xg;
    }
    EXPECT_EQ(first_arrival(twin, 0.0f, 0.0f, 10.0f).layer, 0);  // before the crossover
    for (float xg : {100.0f, 700.0f}) {
        const Arrival b = first_arrival(twin, 0.0f, 0.0f, xg);
        const float deeper = TRACELAYER(twin, 0.0f, xg, 0.0f, 2);
        EXPECT_EQ(deeper, TRACELAYER(twin, 0.0f, xg, 0.0f, 1));
        EXPECT_EQ(1000.0f * b.t, deeper);
        EXPECT_EQ(b.layer, 1) << xg;
    }
}

TEST(FirstArrival, LayerOneValueIsFormedWithEachCandidatesTangent) {
    // Boundary 1 rises from -10 at the shot to 5 above the ground at the
    // geophone: the geophone-side leg has a negative thickness, and the
    // layer-0 legs formed with body 2's steeper tangent reach boundary 1
    // sooner than those of body 1 itself. That value wins, as layer 1.
    LAYERMODEL m = layer_model(500.0f, {1500.0f, 3000.0f}, {0.0f, 100.0f},
                               {{-10.0f, 5.0f}, {-200.0f, -200.0f}});
    const Arrival a = first_arrival(m, 0.0f, 0.0f, 100.0f);
    EXPECT_EQ(a.layer, 1);
    EXPECT_NEAR(a.t, 0.0965287837, 2.0e-7);
    EXPECT_NEAR(TRACELAYER(m, 0.0f, 100.0f, 0.0f, 1), 97.3079605f, 1.0e-4f);
}

TEST(FirstArrival, BuriedSourcesAndTopography) {
    // Ground at 50, boundary 1 at 40: a source 4 deep shortens only the
    // shot-side leg; one 15 deep lies below boundary 1 and its leg counts with
    // the magnitude of its thickness.
    LAYERMODEL m = flat_model(500.0f, {2000.0f}, {40.0f});
    set_topography(m, {-1000.0f, 1000.0f}, {50.0f, 50.0f});
    const double c = std::sqrt(1.0 - 1.0 / 16.0) / 500.0;
    struct Case {
        float ds;
        double t;
    };
    for (const Case& k : {Case{0.0f, 0.05 + 20.0 * c}, Case{4.0f, 0.05 + 16.0 * c},
                          Case{15.0f, 0.05 + 15.0 * c}}) {
        const Arrival a = first_arrival(m, 0.0f, k.ds, 100.0f);
        EXPECT_NEAR(a.t, k.t, 2.0e-7) << k.ds;
        EXPECT_EQ(a.layer, 1);
        EXPECT_NEAR(TRACELAYER(m, 0.0f, 100.0f, k.ds, 1), 1000.0 * k.t, 2.0e-4) << k.ds;
    }
    // The direct wave ignores depth and topography.
    EXPECT_EQ(first_arrival(m, 0.0f, 30.0f, 10.0f).t, 10.0f / 500.0f);
}

TEST(FirstArrival, AgreesWithTheTextbookFormulaOnRandomFlatModels) {
    std::mt19937 rng(20240517);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int head_waves = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int nbod = 1 + trial % 5;
        const bool ground = trial % 2 == 1;
        const double zground = ground ? 200.0 * unit(rng) - 100.0 : 0.0;
        std::vector<double> v{200.0 + 800.0 * unit(rng)};
        std::vector<double> h;
        std::vector<float> vbod;
        std::vector<float> elev;
        double z = zground;
        for (int k = 0; k < nbod; ++k) {
            v.push_back(static_cast<float>(v.back() * (1.15 + 1.5 * unit(rng))));
            const double thick = static_cast<float>(1.0 + 40.0 * unit(rng));
            h.push_back(thick);
            z -= thick;
            vbod.push_back(static_cast<float>(v.back()));
            elev.push_back(static_cast<float>(z));
        }
        v[0] = static_cast<float>(v[0]);
        LAYERMODEL m = flat_model(static_cast<float>(v[0]), vbod, elev);
        if (ground) set_topography(m, {-1000.0f, 1000.0f}, {float(zground), float(zground)});
        // The thicknesses as the model holds them (elevations rounded to float).
        std::vector<double> hg(nbod);
        double top = static_cast<float>(zground);
        for (int k = 0; k < nbod; ++k) {
            hg[k] = top - elev[k];
            top = elev[k];
        }
        const float ds = static_cast<float>(0.9 * hg[0] * unit(rng));
        std::vector<double> hs = hg;
        hs[0] -= ds;
        const float xs = static_cast<float>(400.0 * unit(rng) - 200.0);
        const float xg = static_cast<float>(xs + 1200.0 * unit(rng) - 600.0);
        const double x = std::fabs(static_cast<double>(xg) - xs);

        std::vector<double> cand{x / v[0]};
        for (int n = 1; n <= nbod; ++n) cand.push_back(textbook_time(x, v, hs, hg, n));
        int best = 0;
        for (int n = 1; n <= nbod; ++n) {
            if (cand[n] < cand[best]) best = n;
        }
        double second = 1.0e30;
        for (int n = 0; n <= nbod; ++n) {
            if (n != best) second = std::min(second, cand[n]);
        }
        const Arrival a = first_arrival(m, xs, ds, xg);
        EXPECT_NEAR(a.t, cand[best], 2.0e-6 * cand[best] + 1.0e-8) << "trial " << trial;
        if (second - cand[best] > 1.0e-5 * cand[best]) {
            EXPECT_EQ(a.layer, best) << "trial " << trial;
        }
        if (best > 0) ++head_waves;
    }
    EXPECT_GT(head_waves, 100);  // the draw exercises head waves, not only direct waves
}

TEST(FirstArrival, IsTheEarliestRayTracedTimeOnRandomDippingModels) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-100.0f, 600.0f);
    // Models of few nodes, and of nodes denser than the geophones, where the
    // look-ups bisect (TRACELAYER's do not): the times must agree to the bit.
    for (int trial = 0; trial < 52; ++trial) {
        const int nbod = 1 + trial % 5;
        const int nodes = trial < 40 ? 11 : trial < 46 ? 101 : 801;
        const LAYERMODEL m = tv::test::random_dipping_model(rng, nbod, nodes);
        // One FirstArrivals object serves every shot, as in the forward
        // calculation; each answer equals a fresh calculation.
        tv::FirstArrivals many(m);
        for (int s = 0; s < 4; ++s) {
            const float xs = pos(rng);
            many.set_shot(xs, 0.0f);
            for (int g = 0; g < 8; ++g) {
                // Every third geophone stands on a node.
                const float xg = g % 3 == 2 ? m.XVRT[static_cast<std::size_t>(
                                                  static_cast<int>(pos(rng) + 100.0f) % nodes)]
                                            : pos(rng);
                const Arrival a = many.at(xg);
                const Arrival fresh = first_arrival(m, xs, 0.0f, xg);
                EXPECT_EQ(a.t, fresh.t);
                EXPECT_EQ(a.layer, fresh.layer);
                const float ms = 1000.0f * a.t;
                EXPECT_LE(a.t, std::fabs(xg - xs) / m.VBKG);
                for (int n = 1; n <= nbod; ++n) EXPECT_LE(ms, TRACELAYER(m, xs, xg, 0.0f, n));
                if (a.layer == 0) {
                    EXPECT_EQ(a.t, std::fabs(xg - xs) / m.VBKG);
                } else {
                    // Velocities rise downward and thicknesses are positive:
                    // the winner is the head wave of its own boundary, to the bit.
                    EXPECT_EQ(ms, TRACELAYER(m, xs, xg, 0.0f, a.layer));
                }
            }
        }
    }
}

TEST(FirstArrival, CandidatesWithoutPositiveVelocitiesAreLeftOut) {
    const LAYERMODEL upper = flat_model(500.0f, {1500.0f}, {-10.0f});
    for (float bad : {0.0f, -800.0f, kNaN}) {
        // A bad deepest velocity: body 2's candidates drop out.
        const LAYERMODEL m = flat_model(500.0f, {1500.0f, bad}, {-10.0f, -30.0f});
        for (float xg : {5.0f, 100.0f, 900.0f}) {
            const Arrival a = first_arrival(m, 0.0f, 0.0f, xg);
            const Arrival b = first_arrival(upper, 0.0f, 0.0f, xg);
            EXPECT_EQ(a.t, b.t) << bad << " at " << xg;
            EXPECT_EQ(a.layer, b.layer);
        }
        EXPECT_EQ(TRACELAYER(m, 0.0f, 100.0f, 0.0f, 2), 0.0f);
        EXPECT_GT(TRACELAYER(m, 0.0f, 100.0f, 0.0f, 1), 0.0f);

        // A bad body 1: every head wave passes through it; the direct wave stays.
        const LAYERMODEL slow = flat_model(500.0f, {bad, 3000.0f}, {-10.0f, -30.0f});
        const Arrival d = first_arrival(slow, 0.0f, 0.0f, 400.0f);
        EXPECT_EQ(d.t, 400.0f / 500.0f);
        EXPECT_EQ(d.layer, 0);
        EXPECT_EQ(TRACELAYER(slow, 0.0f, 400.0f, 0.0f, 2), 0.0f);

        // A bad surface velocity: no candidate at all.
        const LAYERMODEL none = flat_model(bad, {1500.0f}, {-10.0f});
        const Arrival e = first_arrival(none, 0.0f, 0.0f, 100.0f);
        EXPECT_EQ(e.t, tv::kNoArrival);
        EXPECT_EQ(e.layer, 0);
        EXPECT_EQ(TRACELAYER(none, 0.0f, 100.0f, 0.0f, 1), 0.0f);
    }
}

TEST(FirstArrival, ModelWithoutBodiesHasTheDirectWaveOnly) {
    LAYERMODEL m;
    m.VBKG = 400.0f;
    const Arrival a = first_arrival(m, 10.0f, 3.0f, 90.0f);
    EXPECT_EQ(a.t, 80.0f / 400.0f);
    EXPECT_EQ(a.layer, 0);
    EXPECT_EQ(TRACELAYER(m, 10.0f, 90.0f, 0.0f, 1), 0.0f);
}

TEST(Tracelayer, FlatModelsGiveTheWorkedTimes) {
    const LAYERMODEL two = flat_model(500.0f, {2000.0f}, {-10.0f});
    const LAYERMODEL three = flat_model(500.0f, {1500.0f, 3000.0f}, {-5.0f, -15.0f});
    const LAYERMODEL four =
        flat_model(500.0f, {1000.0f, 2000.0f, 4000.0f}, {-5.0f, -10.0f, -20.0f});
    const LAYERMODEL slow = flat_model(500.0f, {400.0f}, {-10.0f});
    // A boundary of two points from (0, -10) to (100, -20): beyond its ends
    // the end elevations hold.
    const LAYERMODEL tilted = layer_model(500.0f, {2000.0f}, {0.0f, 100.0f}, {{-10.0f, -20.0f}});
    struct Case {
        const LAYERMODEL* model;
        float xs, xg;
        int l;
        double ms;
    };
    const Case cases[] = {
        {&two, 0.0f, 100.0f, 1, 88.7298335},    // 38.73 intercept + 50 along the refractor
        {&two, 0.0f, 0.0f, 1, 38.7298335},      // at the shot: the intercept time
        {&two, 100.0f, 0.0f, 1, 88.7298335},
        {&three, 0.0f, 200.0f, 2, 97.933938},
        {&four, 0.0f, 300.0f, 3, 113.185847},
        {&slow, 0.0f, 100.0f, 1, 290.0},        // refractor slower than the top: vertical legs
        {&tilted, -50.0f, 200.0f, 1, 183.094750},
        {&two, 0.0f, 100.0f, 0, 0.0},           // no refractor
        {&two, 0.0f, 100.0f, -3, 0.0},
        {&two, 0.0f, 100.0f, 2, 0.0},           // beyond the deepest body
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TRACELAYER(*c.model, c.xs, c.xg, 0.0f, c.l), c.ms, 1.0e-4)
            << c.xs << " -> " << c.xg << " along " << c.l;
    }
}

TEST(Tracelayer, IsReciprocalOnRandomDippingModels) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-100.0f, 600.0f);
    for (int trial = 0; trial < 40; ++trial) {
        const int nbod = 1 + trial % 5;
        const LAYERMODEL m = tv::test::random_dipping_model(rng, nbod);
        for (int pair = 0; pair < 10; ++pair) {
            const float a = pos(rng);
            const float b = pos(rng);
            for (int l = 1; l <= nbod; ++l) {
                const float ab = TRACELAYER(m, a, b, 0.0f, l);
                const float ba = TRACELAYER(m, b, a, 0.0f, l);
                EXPECT_NEAR(ab, ba, 2.0e-6f * ab) << a << " <-> " << b << " along " << l;
            }
        }
    }
    // Where a boundary rises above the ground the geophone-side run keeps its
    // sign while the shot side takes its magnitude: the two directions differ.
    const LAYERMODEL m = layer_model(500.0f, {1500.0f}, {0.0f, 100.0f}, {{-10.0f, 5.0f}});
    EXPECT_GT(std::fabs(TRACELAYER(m, 0.0f, 100.0f, 0.0f, 1) - TRACELAYER(m, 100.0f, 0.0f, 0.0f, 1)),
              1.0f);
}

TEST(Tracelayer, HandsOutTheLegsOfTheRayWhileDrawing) {
    LAYERMODEL m = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    LegRecorder rec;
    // Without the draw-rays switch nothing is drawn.
    const float t = TRACELAYER(m, 0.0f, 200.0f, 0.0f, 2, &rec);
    EXPECT_TRUE(rec.legs.empty());

    m.draw_rays = true;
    EXPECT_EQ(TRACELAYER(m, 0.0f, 200.0f, 0.0f, 2, &rec), t);  // drawing changes no time
    EXPECT_EQ(TRACELAYER(m, 0.0f, 200.0f, 0.0f, 2, nullptr), t);
    // Geophone-side leg, then shot-side leg, layer by layer, each from the foot
    // of the one above.
    const LegRecorder::Leg want[] = {
        {200.0f, 0.0f, 198.309691f, -10.0f},
        {0.0f, 0.0f, 1.69030851f, -10.0f},
        {198.309691f, -10.0f, 186.762686f, -30.0f},
        {1.69030851f, -10.0f, 13.2373139f, -30.0f},
    };
    ASSERT_EQ(rec.legs.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_NEAR(rec.legs[i].x1, want[i].x1, 2.0e-4f) << "leg " << i;
        EXPECT_NEAR(rec.legs[i].z1, want[i].z1, 2.0e-4f) << "leg " << i;
        EXPECT_NEAR(rec.legs[i].x2, want[i].x2, 2.0e-4f) << "leg " << i;
        EXPECT_NEAR(rec.legs[i].z2, want[i].z2, 2.0e-4f) << "leg " << i;
    }

    // The geophone before the shot turns every leg round; a buried source
    // starts its leg at its depth.
    rec.legs.clear();
    TRACELAYER(m, 200.0f, 0.0f, 4.0f, 1, &rec);
    ASSERT_EQ(rec.legs.size(), 2u);
    const float t0 = 500.0f / std::sqrt(1500.0f * 1500.0f - 500.0f * 500.0f);
    EXPECT_NEAR(rec.legs[0].x2, 0.0f + 10.0f * t0, 1.0e-4f);
    EXPECT_NEAR(rec.legs[1].z1, -4.0f, 1.0e-6f);
    EXPECT_NEAR(rec.legs[1].x2, 200.0f - 6.0f * t0, 1.0e-4f);

    // The foot of a leg lies on the boundary at the foot's own x.
    LAYERMODEL tilted = layer_model(500.0f, {2000.0f}, {0.0f, 100.0f}, {{-10.0f, -20.0f}});
    tilted.draw_rays = true;
    rec.legs.clear();
    TRACELAYER(tilted, 0.0f, 100.0f, 0.0f, 1, &rec);
    ASSERT_EQ(rec.legs.size(), 2u);
    EXPECT_NEAR(rec.legs[1].x2, 2.58198890f, 1.0e-5f);
    EXPECT_NEAR(rec.legs[1].z2, -10.2581989f, 1.0e-5f);

    // No refractor, no legs.
    rec.legs.clear();
    TRACELAYER(m, 0.0f, 200.0f, 0.0f, 0, &rec);
    EXPECT_TRUE(rec.legs.empty());
}

TEST(Tracelayer, GeophoneAtTheShotDrawsTowardsLargerX) {
    LAYERMODEL m = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    m.draw_rays = true;
    LegRecorder rec;
    const float t = TRACELAYER(m, 50.0f, 50.0f, 0.0f, 2, &rec);
    EXPECT_TRUE(std::isfinite(t));
    ASSERT_EQ(rec.legs.size(), 4u);
    for (const LegRecorder::Leg& leg : rec.legs) {
        EXPECT_TRUE(std::isfinite(leg.x2) && std::isfinite(leg.z2));
    }
    EXPECT_LT(rec.legs[0].x2, 50.0f);  // geophone side back towards smaller x
    EXPECT_GT(rec.legs[1].x2, 50.0f);  // shot side forward
}
