// Moving a shot's layer boundary to a clicked arrival, both directions and
// both sides of the shot, and the run of one layer with its crossover.
#include "model/layer_assignment.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/common/synthetic_spreads.h"

namespace {

using tv::test::ShotPoints;

// The shot has four geophones at 10, 20, 30 and 40, so a shot at 0 has them all ahead, one at 50
// has them all behind, and one at 20 stands on geophone 2.
PICKFILE one_shot(float xs, std::vector<int> layers, int nlayers = 2) {
    PICKFILE pf = tv::test::hand_spread(
        {ShotPoints(xs, {10.0f, 20.0f, 30.0f, 40.0f}, {1.0f, 2.0f, 3.0f, 4.0f}, layers)}, 10.0f,
        nlayers);
    // Both flags start true, so an edit shows as their falling to false.
    pf.LSAVED = true;
    pf.SHOTS[0].LUNCHANGED = true;
    return pf;
}

// Copies one entry per geophone of one_shot, so ILAYER must hold at least four.
std::vector<int> layers(const PICKFILE& pf) {
    return std::vector<int>(pf.SHOTS[0].ILAYER.begin(), pf.SHOTS[0].ILAYER.begin() + 4);
}

TEST(AssignLayer, RaiseAndLowerOnBothSides) {
    // The clicked arrival keeps its layer: lowering acts between the shot and it, raising acts
    // beyond it. From 0 1 1 1 with the shot at 0, lowering at geophone 3 gives 0 0 1 1 and raising
    // at geophone 2 gives 0 1 2 2.
    struct Case {
        const char* what;
        float shot;
        std::vector<int> before;
        int geophone;
        bool raise;
        std::vector<int> after;
        // Tells whether the flags are cleared, which can happen while the layers stay equal.
        bool touched;
    } cases[] = {
        {"lower ahead", 0.0f, {0, 1, 1, 1}, 3, false, {0, 0, 1, 1}, true},
        {"raise ahead", 0.0f, {0, 1, 1, 1}, 2, true, {0, 1, 2, 2}, true},
        {"lower behind", 50.0f, {1, 1, 1, 1}, 2, false, {1, 1, 0, 0}, true},
        {"raise behind", 50.0f, {1, 1, 1, 1}, 3, true, {2, 2, 1, 1}, true},
        {"lower at the shot position selects nothing", 20.0f, {1, 1, 1, 1}, 2, false,
         {1, 1, 1, 1}, false},
        {"the arrival at the shot is lowered from ahead", 20.0f, {1, 1, 1, 1}, 4, false,
         {1, 0, 0, 1}, true},
        {"selected but already low: flags cleared", 0.0f, {0, 0, 1, 1}, 3, false, {0, 0, 1, 1},
         true},
        {"raise beyond the layer count", 0.0f, {0, 2, 2, 2}, 2, true, {0, 2, 2, 2}, false},
        {"lower layer 0", 0.0f, {0, 1, 1, 1}, 1, false, {0, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        PICKFILE pf = one_shot(c.shot, c.before);
        ASSIGNLAYER(pf, 1, c.geophone, c.raise);
        EXPECT_EQ(layers(pf), c.after) << c.what;
        EXPECT_EQ(pf.LSAVED, !c.touched) << c.what;
        EXPECT_EQ(pf.SHOTS[0].LUNCHANGED, !c.touched) << c.what;
    }
    // Shots and geophones count from 1, so these pairs lie just outside one shot and four
    // geophones.
    for (auto [s, g] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 5}}) {
        PICKFILE pf = one_shot(0.0f, {0, 1, 1, 1});
        ASSIGNLAYER(pf, s, g, true);
        EXPECT_EQ(layers(pf), (std::vector<int>{0, 1, 1, 1}));
        EXPECT_TRUE(pf.LSAVED);
    }
}

TEST(IndexLayer, RunsAndCrossovers) {
    struct Case {
        const char* what;
        float shot;
        std::vector<int> layer;
        int l;
        // Geophone numbers from 1, with 0 for an end not found. In the first case the run spans
        // the lower layer at geophone 3 and stops before layer 2 at geophone 5; its distance is 20
        // - 10 = 10.
        int lower, upper;
        float distance, time;
    };
    // Geophones 10..60 at 10, times 1..6; interval 10.
    const Case cases[] = {
        {"forward run 2..4", 0.0f, {0, 1, 0, 1, 2, 1}, 1, 2, 4, 20.0f - 10.0f - 0.0f, 1.0f},
        {"forward, first at or above is higher", 0.0f, {0, 2, 1, 1, 1, 1}, 1, 2, 0, 10.0f, 1.0f},
        {"forward from geophone 1", 0.0f, {1, 1, 2, 2, 2, 2}, 1, 1, 2, 0.0f, 0.0f},
        {"reverse run", 70.0f, {1, 2, 1, 0, 1, 0}, 1, 3, 5, 10.0f + 70.0f - 50.0f, 6.0f},
        {"reverse, first at or above is higher", 70.0f, {1, 1, 1, 1, 1, 2}, 1, 0, 6, 0.0f, 0.0f},
        {"none of the layer", 0.0f, {0, 0, 0, 0, 0, 0}, 1, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        PICKFILE pf = tv::test::hand_spread(
            {ShotPoints(c.shot, {10, 20, 30, 40, 50, 60}, {1, 2, 3, 4, 5, 6}, c.layer)}, 10.0f);
        pf.SHOTS[0].GEOINT = 10.0f;
        // Expected values are zero or more, so an output left unwritten fails.
        int lower = -1, upper = -1;
        float d = -1.0f, t = -1.0f;
        INDEXLAYER(pf.SHOTS[0], c.l, lower, upper, d, t);
        EXPECT_EQ(lower, c.lower) << c.what;
        EXPECT_EQ(upper, c.upper) << c.what;
        EXPECT_EQ(d, c.distance) << c.what;
        EXPECT_EQ(t, c.time) << c.what;
    }
    SHOTTIMES empty;
    int lower = -1, upper = -1;
    float d = -1.0f, t = -1.0f;
    INDEXLAYER(empty, 1, lower, upper, d, t);
    // Untouched outputs would sum to -2.
    EXPECT_EQ(lower + upper, 0);
    EXPECT_EQ(d + t, 0.0f);
}

}  // namespace
