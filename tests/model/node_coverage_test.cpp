// The boundary nodes that no arrival reaches, levelled from the reached
// nodes beside them: a gap inside the line, a gap at its end with level and
// with ground-following boundaries, and a node the inversion may not move.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/node_coverage.h"
#include "tests/model/inversion_test_support.h"
#include "tests/model/model_fixtures.h"

namespace tv::test {
namespace {

// Ground rising 0.1 m per m; the refractor 8 + 0.04 x below it at the nodes
// 0, 10, ..., 100; 500 over 2000 m/s.
float ground_at(float x) { return 0.1f * x; }
float elevation_at(float x) { return ground_at(x) - (8.0f + 0.04f * x); }

LAYERMODEL sloping_model() {
    const std::vector<float> x = positions(11, 0.0f, 10.0f);
    std::vector<float> z;
    for (float v : x) z.push_back(elevation_at(v));
    LAYERMODEL m = layer_model(500.0f, {2000.0f}, x, {z});
    std::vector<float> gx = positions(21, 0.0f, 5.0f), gz;
    for (float v : gx) gz.push_back(ground_at(v));
    set_topography(m, gx, gz);
    return m;
}

TEST(NodeCoverage, UnreachedNodesTakeTheDepthOfTheReachedNodesBeside) {
    struct Case {
        const char* name;
        std::vector<float> shots;
        std::function<bool(float)> picked;  // geophones with an observed time
        float following;
        std::vector<int> fixed;           // nodes (1-based) the inversion may not move
        std::vector<int> unreached;       // nodes (1-based) no arrival reaches
        std::function<float(float)> expected;  // elevation of an unreached free node at x
    } cases[] = {
        // Head waves at 0..30 and 70..100 from the far shot: 40, 50 and 60
        // lie between them, and fill in on the line of their depths.
        {"gap inside, level", {0.0f, 100.0f}, [](float x) { return x <= 30.0f || x >= 70.0f; }, 0.0f,
         {}, {5, 6, 7}, elevation_at},
        {"gap inside, following the ground", {0.0f, 100.0f},
         [](float x) { return x <= 30.0f || x >= 70.0f; }, 1.0f, {}, {5, 6, 7}, elevation_at},
        // Nothing recorded beyond 60 m: the nodes from 70 on continue the
        // node at 60, level, or at its depth below the ground.
        {"gap at the end, level", {0.0f, 50.0f}, [](float x) { return x <= 60.0f; }, 0.0f, {},
         {8, 9, 10, 11}, [](float) { return elevation_at(60.0f); }},
        {"gap at the end, following the ground", {0.0f, 50.0f}, [](float x) { return x <= 60.0f; },
         1.0f, {}, {8, 9, 10, 11}, [](float x) { return ground_at(x) - (ground_at(60.0f) - elevation_at(60.0f)); }},
        {"gap at the end, a fixed node", {0.0f, 50.0f}, [](float x) { return x <= 60.0f; }, 0.0f, {9},
         {8, 9, 10, 11}, [](float) { return elevation_at(60.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LAYERMODEL truth = sloping_model();
        PICKFILE pf = spread(c.shots, positions(21, 0.0f, 5.0f));
        observe(pf, truth);
        for (SHOTTIMES& s : pf.SHOTS)
            for (int g = 0; g < s.NGEO; ++g)
                if (!c.picked(s.OFFSETS[g])) s.TRTIMES[g] = 1.0e20f;

        // The unreached nodes moved 2 m below the ground, as the damping
        // leaves them, except where the inversion may not move a node.
        LAYERMODEL m = truth;
        const float scrambled_depth = 2.0f;
        for (int k : c.fixed) m.LZFIX[k - 1] = false;
        for (int k : c.unreached) m.ZVRT[k - 1] = ground_at(m.XVRT[k - 1]) - scrambled_depth;
        std::vector<bool> want(11, true);
        for (int k : c.unreached) want[k - 1] = false;
        EXPECT_EQ(reached_nodes(pf, m, 1), want);

        int moving = 0;
        for (int k : c.unreached) moving += m.LZFIX[k - 1] ? 1 : 0;
        EXPECT_EQ(level_unreached_nodes(pf, m, c.following), moving);
        EXPECT_TRUE(ModelIsValid(m));
        for (int k = 1; k <= 11; ++k) {
            const float x = m.XVRT[k - 1];
            const bool unreached = !want[k - 1];
            const bool fixed = !m.LZFIX[k - 1];
            const float expected = !unreached ? truth.ZVRT[k - 1]
                                   : fixed    ? ground_at(x) - scrambled_depth
                                              : c.expected(x);
            EXPECT_NEAR(m.ZVRT[k - 1], expected, 1.0e-4f) << "node at " << x;
        }
        // The closing vertices follow the end nodes.
        EXPECT_EQ(m.ZVRT[11], m.ZVRT[10]);
        EXPECT_EQ(m.ZVRT[14], m.ZVRT[0]);
    }
}

TEST(NodeCoverage, ABoundaryNoArrivalReachesStaysAsItIs) {
    // Geophones within the crossover distance only: every arrival is direct.
    const LAYERMODEL truth = sloping_model();
    PICKFILE pf = spread({0.0f}, positions(4, 0.0f, 5.0f));
    observe(pf, truth);
    LAYERMODEL m = truth;
    m.ZVRT[6] -= 3.0f;
    const std::vector<float> before = m.ZVRT;
    EXPECT_EQ(reached_nodes(pf, m, 1), std::vector<bool>(11, false));
    EXPECT_EQ(level_unreached_nodes(pf, m, 0.0f), 0);
    EXPECT_EQ(m.ZVRT, before);
}

}  // namespace
}  // namespace tv::test
