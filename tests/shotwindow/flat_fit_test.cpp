// The flat-layer fit: recovery of layered-earth velocities and thicknesses
// from synthetic first breaks, the side selection, the tie and velocity-order
// rules, the stored fit arrays, and the running-sum search against the
// segment-by-segment one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "shotwindow/flat_fit.h"

namespace {

namespace t = tv::testing;

// First-arrival time (ms) at distance x over flat layers of velocities v and
// thicknesses z (one fewer than v): the smallest of the direct and head-wave
// times, from the textbook formula t = x / vn + sum 2 zi sqrt(vn^2 - vi^2) / (vi vn).
double layered_time(double x, const std::vector<double>& v, const std::vector<double>& z) {
    double best = x / v[0];
    for (std::size_t n = 1; n < v.size(); ++n) {
        double t = x / v[n];
        for (std::size_t i = 0; i < n; ++i)
            t += 2.0 * z[i] * std::sqrt(v[n] * v[n] - v[i] * v[i]) / (v[i] * v[n]);
        best = std::min(best, t);
    }
    return best * 1000.0;
}

// A shot at `shot` with geophones at the given positions and times.
SHOTTIMES make_shot(float shot, const std::vector<float>& x, const std::vector<float>& times) {
    SHOTTIMES s;
    int status = 0;
    ALLOCSH(s, static_cast<int>(x.size()), status);
    EXPECT_EQ(status, 0);
    s.NGEO = static_cast<int>(x.size());
    s.SHOTX = shot;
    s.SHOTNO = 1;
    for (std::size_t g = 0; g < x.size(); ++g) {
        s.OFFSETS[g] = x[g];
        s.TRTIMES[g] = times[g];
    }
    return s;
}

SHOTTIMES layered_shot(float shot, float first, float step, int count, const std::vector<double>& v,
                       const std::vector<double>& z) {
    std::vector<float> x, tt;
    for (int g = 0; g < count; ++g) {
        x.push_back(first + step * static_cast<float>(g));
        tt.push_back(static_cast<float>(layered_time(std::fabs(x.back() - shot), v, z)));
    }
    return make_shot(shot, x, tt);
}

class FlatFit : public ::testing::Test {
protected:
    int refwin = 0;
    void SetUp() override {
        t::start();
        tv::reset_flat_fit();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        WindowClose();
        tv::reset_flat_fit();
    }
    // Runs FLATFIT answering every message box; returns the texts shown.
    std::vector<std::string> fit(SHOTTIMES& shot, int point, int& layers, int mode) {
        const std::size_t before = t::modal_log().size();
        while (t::pending_responders() < 4) t::answer_message_box(1);
        FITGEOPHONE = point;
        FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, mode);
        std::vector<std::string> texts;
        for (std::size_t i = before; i < t::modal_log().size(); ++i)
            texts.push_back(t::modal_log()[i].text);
        return texts;
    }
};

TEST_F(FlatFit, TwoLayersRecoveredOnEitherSide) {
    const std::vector<double> v{800.0, 1700.0}, z{6.0};
    struct Case {
        float first, step;
        bool forward;
    } cases[] = {{4.0f, 4.0f, true}, {-4.0f, -4.0f, false}, {-92.0f, 4.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        SHOTTIMES shot = layered_shot(0.0f, c.first, c.step, 23, v, z);
        int layers = 2;
        EXPECT_TRUE(fit(shot, 1, layers, -1).empty());
        const auto& p = tv::flat_fit_points();
        const auto& r = tv::flat_fit_results();
        EXPECT_EQ(p.forward, c.forward);
        ASSERT_EQ(p.n, 24);
        // Point 6 lies at 20 m, the crossover.
        EXPECT_EQ(FITBREAKS[0], 6);
        EXPECT_EQ(FITBREAKS[1], 24);
        EXPECT_NEAR(p.D[5], 20.0f, 1e-4f);
        EXPECT_NEAR(r.V[0], 800.0f, 0.8f);
        EXPECT_NEAR(r.V[1], 1700.0f, 1.7f);
        EXPECT_NEAR(r.TI[0], 13.235f, 0.01f);
        EXPECT_NEAR(r.Z[0], 6.0f, 0.01f);
        // Fitted and reduced times follow the segments.
        EXPECT_NEAR(p.F[23], p.T[23], 0.01f);
        EXPECT_NEAR(p.R[23], r.TI[0], 0.01f);
    }
}

TEST_F(FlatFit, ThreeAndFourLayersAgainstTheLayeredFormula) {
    struct Case {
        std::vector<double> v, z;
    } cases[] = {{{600.0, 1500.0, 3000.0}, {4.0, 10.0}},
                 {{500.0, 1200.0, 2500.0, 4500.0}, {3.0, 6.0, 12.0}}};
    for (const Case& c : cases) {
        const int want = static_cast<int>(c.v.size());
        SCOPED_TRACE(want);
        SHOTTIMES shot = layered_shot(0.0f, 1.0f, 1.0f, 240, c.v, c.z);
        int layers = want;
        EXPECT_TRUE(fit(shot, 1, layers, -1).empty());
        ASSERT_EQ(layers, want);
        const auto& r = tv::flat_fit_results();
        for (int k = 0; k < want; ++k)
            EXPECT_NEAR(r.V[static_cast<std::size_t>(k)], c.v[static_cast<std::size_t>(k)],
                        0.02 * c.v[static_cast<std::size_t>(k)]);
        for (int k = 0; k + 1 < want; ++k)
            EXPECT_NEAR(r.Z[static_cast<std::size_t>(k)], c.z[static_cast<std::size_t>(k)],
                        0.03 * c.z[static_cast<std::size_t>(k)] + 0.05);
    }
}

TEST_F(FlatFit, FourLayersWithAFallingTailRetryWithThree) {
    // Three-layer times, then a tail whose times fall: the best four-layer
    // split gives the tail a negative velocity.
    const std::vector<double> v{600.0, 1500.0, 3000.0}, z{4.0, 10.0};
    for (int mode : {-1, 0}) {
        SCOPED_TRACE(mode);
        SHOTTIMES shot = layered_shot(0.0f, 1.0f, 1.0f, 120, v, z);
        for (int g = 100; g < 120; ++g)
            shot.TRTIMES[static_cast<std::size_t>(g)] =
                shot.TRTIMES[99] - 0.5f * static_cast<float>(g - 99);
        int layers = 4;
        const auto texts = fit(shot, 1, layers, mode);
        if (mode == 0) {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(layers, 4);
        } else {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], "Error interpreting refraction: V(4) < V(3)");
            // The three-layer retry fails on the tail too and ends with two.
            EXPECT_LT(layers, 4);
        }
    }
}

TEST_F(FlatFit, VelocityOrderMessageOnDecreasingVelocities) {
    // The second segment is slower: a two-layer run reports and goes on.
    std::vector<float> x, tt;
    for (int g = 1; g <= 12; ++g) {
        x.push_back(4.0f * static_cast<float>(g));
        tt.push_back(g <= 5 ? 2.0f * x.back() : 40.0f + 3.0f * (x.back() - 20.0f));
    }
    SHOTTIMES shot = make_shot(0.0f, x, tt);
    int layers = 2;
    // Slopes must decrease for a candidate: none is found, the velocities stay 0.
    const auto texts = fit(shot, 1, layers, 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Error interpreting refraction: V(2) < V(1)");
    EXPECT_EQ(tv::flat_fit_results().V[0], 0.0f);
    EXPECT_EQ(FITBREAKS[0], 0);
    EXPECT_EQ(FITBREAKS[1], 13);
}

TEST_F(FlatFit, EdgeCases) {
    // Three picks with two layers: break 2.
    {
        SHOTTIMES shot = make_shot(0.0f, {5.0f, 10.0f, 15.0f}, {10.0f, 15.0f, 20.0f});
        int layers = 2;
        EXPECT_TRUE(fit(shot, 1, layers, 0).empty());
        EXPECT_EQ(FITBREAKS[0], 2);
        EXPECT_EQ(FITBREAKS[1], 4);
    }
    // A pick at the shot is used on both sides; a masked point is skipped.
    {
        SHOTTIMES shot = make_shot(20.0f, {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f},
                                   {30.0f, 25.0f, 20.0f, 15.0f, 3.0f, 15.0f, 20.0f, 25.0f});
        shot.LMASK[6] = true;
        int layers = 2;
        fit(shot, 8, layers, 0);
        EXPECT_TRUE(tv::flat_fit_points().forward);
        EXPECT_EQ(tv::flat_fit_points().n, 4);
        EXPECT_EQ(tv::flat_fit_points().T[1], 3.0f);
        EXPECT_EQ(tv::flat_fit_points().T[3], 25.0f);
        fit(shot, 1, layers, 0);
        EXPECT_FALSE(tv::flat_fit_points().forward);
        EXPECT_EQ(tv::flat_fit_points().n, 6);
        EXPECT_EQ(tv::flat_fit_points().T[1], 3.0f);
        EXPECT_EQ(tv::flat_fit_points().D[5], 20.0f);
    }
}

TEST_F(FlatFit, TooFewPointsPerLayerCountAndMode) {
    struct Case {
        int points, layers;
        std::string text;
    } cases[] = {{2, 2, "Need at least 3 points for 2 layers"},
                 {3, 3, "Need at least 4 points for 3 layers"},
                 {4, 4, "Need at least 5 points for 4 layers"},
                 {4, 9, "Need at least 5 points for 4 layers"},
                 {2, 0, "Need at least 3 points for 2 layers"}};
    for (const Case& c : cases) {
        for (int mode : {-1, 0, 1}) {
            SCOPED_TRACE(c.layers * 10 + mode);
            std::vector<float> x, tt;
            for (int g = 1; g <= c.points; ++g) {
                x.push_back(static_cast<float>(g));
                tt.push_back(static_cast<float>(g));
            }
            SHOTTIMES shot = make_shot(0.0f, x, tt);
            int layers = c.layers;
            WMenuSetState(tv::kCmdFlatAddLayer, 1, 1);
            const auto texts = fit(shot, 1, layers, mode);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.text);
            EXPECT_TRUE(shot.FWDVEL.empty());
        }
    }
    // A point number outside the shot selects no side.
    SHOTTIMES one = make_shot(0.0f, {5.0f}, {5.0f});
    int layers = 2;
    const auto texts = fit(one, 2, layers, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Need at least 3 points for 2 layers");
}

TEST_F(FlatFit, StoredArraysSizedForThePickFileAndNeverShrunk) {
    const std::vector<double> v{800.0, 1700.0}, z{6.0};
    PICKFILE pf;
    pf.NLAYERS = 3;
    pf.NSHOTS = 2;
    pf.SHOTS.push_back(layered_shot(0.0f, 4.0f, 4.0f, 23, v, z));  // off the end
    pf.SHOTS.push_back(layered_shot(48.0f, 4.0f, 4.0f, 23, v, z)); // interior
    t::answer_message_box(1);
    tv::fit_all_shots(pf, 2);
    const SHOTTIMES& a = pf.SHOTS[0];
    ASSERT_EQ(a.FWDVEL.size(), 4u);
    EXPECT_NEAR(a.FWDVEL[0], 800.0f, 1.0f);
    EXPECT_NEAR(a.FWDVEL[1], 1700.0f, 2.0f);
    EXPECT_EQ(a.FWDVEL[2], tv::kNoFitValue);
    EXPECT_EQ(a.FWDXEND[3], tv::kNoFitValue);
    EXPECT_EQ(a.FWDBRK[0], 6);
    EXPECT_EQ(a.FWDBRK[1], 24);
    EXPECT_EQ(a.FWDXBEG[0], 0.0f);
    EXPECT_NEAR(a.FWDXEND[0], 20.0f, 1e-4f);
    EXPECT_EQ(a.FWDTBEG[0], 0.0f);
    EXPECT_NEAR(a.FWDTEND[0], 25.0f, 1e-3f);
    // Its reverse side has only the shot: arrays grown, nothing fitted.
    ASSERT_EQ(a.REVVEL.size(), 4u);
    EXPECT_EQ(a.REVVEL[0], tv::kNoFitValue);
    const SHOTTIMES& b = pf.SHOTS[1];
    EXPECT_NEAR(b.FWDVEL[0], 800.0f, 1.0f);
    EXPECT_NEAR(b.REVVEL[0], 800.0f, 1.0f);
    EXPECT_NEAR(b.REVXEND[1], 4.0f, 1e-4f);
    EXPECT_NEAR(b.FWDXEND[1], 92.0f, 1e-4f);
}

TEST_F(FlatFit, MenuStatesFollowTheLayerCount) {
    const std::vector<double> v{500.0, 1200.0, 2500.0, 4500.0}, z{3.0, 6.0, 12.0};
    struct Case {
        int layers;
        int remove, add;
    } cases[] = {{2, 0, 1}, {3, 1, 1}, {4, 1, 0}};
    WMenu(30004);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        SHOTTIMES shot = layered_shot(0.0f, 1.0f, 1.0f, 120, v, z);
        int layers = c.layers;
        fit(shot, 1, layers, 0);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdFlatRemoveLayer).enabled, c.remove == 1);
        EXPECT_EQ(t::menu_item_state(0, tv::kCmdFlatAddLayer).enabled, c.add == 1);
    }
}

TEST_F(FlatFit, ZeroSlopeGivesNoFiniteThickness) {
    std::array<float, 4> z{};
    const std::array<float, 4> v{800.0f, INFINITY, 0.0f, 0.0f};
    tv::flat_layer_thicknesses(v, {10.0f, 0.0f, 0.0f}, 2, z);
    EXPECT_EQ(z[0], 0.0f);
}

TEST_F(FlatFit, RunningSumsChooseTheBreaksOfSegmentFits) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> noise(-0.4f, 0.4f);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = 8 + trial % 20;
        const int layers = 2 + trial % 3;
        std::vector<float> d(static_cast<std::size_t>(n)), tt(d.size());
        for (int p = 1; p < n; ++p) {
            d[static_cast<std::size_t>(p)] = 3.0f * static_cast<float>(p) + noise(rng);
            const float x = d[static_cast<std::size_t>(p)];
            tt[static_cast<std::size_t>(p)] =
                std::min({x * 1.6f, 8.0f + x * 0.8f, 20.0f + x * 0.4f, 30.0f + x * 0.2f}) +
                noise(rng);
        }
        int b1[4] = {}, b2[4] = {};
        float a1[4] = {}, s1[4] = {}, a2[4] = {}, s2[4] = {};
        const bool f1 = tv::search_flat_breaks(d.data(), tt.data(), n, layers, b1, a1, s1);
        const bool f2 = tv::search_flat_breaks_direct(d.data(), tt.data(), n, layers, b2, a2, s2);
        SCOPED_TRACE(trial);
        EXPECT_EQ(f1, f2);
        for (int k = 0; k + 1 < layers; ++k) EXPECT_EQ(b1[k], b2[k]);
        for (int k = 0; k < layers; ++k) EXPECT_NEAR(s1[k], s2[k], 1e-3f * std::fabs(s2[k]) + 1e-4f);
    }
}

}  // namespace
