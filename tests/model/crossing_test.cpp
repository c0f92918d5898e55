#include "model/crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "tests/model/model_builders.h"
#include "tests/model/model_fixtures.h"

namespace {

// Two flat layer bodies over nodes 0..40 (vertices 1..5 the boundary at -5,
// 6..9 its closing vertices, 10..14 the boundary at -15, 15..18 closing),
// under a ground at 0 given by three points.
LAYERMODEL two_layers() {
    LAYERMODEL m = tv::test::layer_model(500, {1500, 3000}, {0, 10, 20, 30, 40},
                                         {{-5, -5, -5, -5, -5}, {-15, -15, -15, -15, -15}});
    tv::test::set_topography(m, {0, 20, 40}, {0, 0, 0});
    return m;
}

// The model with an extra body 3 (vertices 19..22), a box around the
// boundary points at 10, 20 and 30 of body 1, which then lies partly inside
// it and partly outside.
LAYERMODEL with_box() {
    LAYERMODEL m = two_layers();
    const float bx[] = {8, 32, 32, 8};
    const float bz[] = {-2, -2, -8, -8};
    m.NBOD = 3;
    m.VBOD.push_back(2000);
    m.IV1.push_back(19);
    m.IV2.push_back(22);
    m.LAYER.push_back(false);
    m.LVFIX.push_back(true);
    m.ILEVL.push_back(0);
    m.INCLBD.push_back(0);
    for (int k = 0; k < 4; ++k) {
        m.XVRT.push_back(bx[k]);
        m.ZVRT.push_back(bz[k]);
        m.IPOINT.push_back(19 + k);
        m.LXFIX.push_back(false);
        m.LZFIX.push_back(false);
    }
    return m;
}

}  // namespace

TEST(Lcross, OnlyProperCrossingsCount) {
    struct Case {
        const char* what;
        float xa[2], za[2], xb[2], zb[2];
        bool cross;
    };
    const Case cases[] = {
        {"X", {0, 2}, {0, 2}, {0, 2}, {2, 0}, true},
        {"X, ends swapped", {2, 0}, {2, 0}, {2, 0}, {0, 2}, true},
        {"touching at end points", {0, 2}, {0, 2}, {2, 3}, {2, 0}, false},
        {"T: an end on the other segment", {0, 2}, {0, 0}, {1, 1}, {0, 1}, false},
        {"shared first vertex", {0, 2}, {0, 0}, {0, 1}, {0, 3}, false},
        {"overlapping on one line", {0, 2}, {0, 0}, {1, 3}, {0, 0}, false},
        {"apart", {0, 1}, {0, 0}, {2, 3}, {1, 1}, false},
        {"lines cross beyond the ends", {0, 1}, {0, 1}, {3, 4}, {0, -1}, false},
        {"parallel within 1e-6, ends on both sides",
         {0, 1000}, {0, 1000}, {1, 1001}, {0.9999f, 1001.0005f}, false},
        {"nearly parallel, 2.5e-6 apart", {0, 1000}, {0, 1000}, {1, 1001}, {0.9999f, 1001.0025f}, true},
        {"degenerate segment", {5, 5}, {5, 5}, {0, 10}, {0, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LCROSS(c.xa, c.za, c.xb, c.zb), c.cross) << c.what;
        EXPECT_EQ(LCROSS(c.xb, c.zb, c.xa, c.za), c.cross) << c.what << " (B against A)";
    }
}

TEST(Lcrsbd, ClosingEdgeOfTheNamedBodyIsSkippedOnRequest) {
    // A square (vertices 1..4) whose closing edge, from (0, -10) to (0, 0), is
    // the only edge that the segment from vertex 5 to vertex 6 crosses.
    const LAYERMODEL m = tv::test::polygon_model(
        {{{0, 10, 10, 0}, {0, 0, -10, -10}}, {{-5, 5, -5}, {-5, -5, -6}}});
    EXPECT_TRUE(LCRSBD(m, 5, 6, 1, true));
    EXPECT_FALSE(LCRSBD(m, 5, 6, 1, false));
    EXPECT_TRUE(LCRSBD(m, 5, 6, 2, false));
    // Edges ending in iva or ivb are passed over: the segment from 6 to 7
    // runs along none of body 2's other edges, and crosses the square.
    EXPECT_TRUE(LCRSBD(m, 6, 7, 2, true));
    EXPECT_FALSE(LCRSBD(LAYERMODEL{}, 1, 2, 0, true));
}

TEST(Lxchk, MovedVertices) {
    struct Case {
        const char* what;
        LAYERMODEL model;
        int iv;
        float x, z;  // where vertex iv is put before the check
        bool crossing;
    };
    const LAYERMODEL base = two_layers();
    LAYERMODEL flat_ground = two_layers();
    flat_ground.NTOPO = 1;
    Case cases[] = {
        {"in place", base, 3, 20, -5, false},
        {"a little deeper", base, 3, 20, -9, false},
        {"above the ground", base, 3, 20, 2, true},
        {"below the next boundary", base, 3, 20, -20, true},
        {"onto a vertex of the next body", base, 3, 20, -15, false},
        {"deeper boundary above the upper one", base, 12, 20, -3, true},
        {"one surface point: no surface test", flat_ground, 3, 20, 2, false},
        {"closing vertex in place", base, 7, 1.0e10f, -1.0e10f, false},
        {"closing vertex dragged up through the boundaries", base, 6, 1.0e10f, 5, false},
    };
    for (Case& c : cases) {
        c.model.XVRT[c.iv - 1] = c.x;
        c.model.ZVRT[c.iv - 1] = c.z;
        EXPECT_EQ(LXCHK(c.model, c.iv, 0), c.crossing) << c.what;
    }
    // Indices outside the vertices and a model without bodies: no test.
    for (int iv : {0, -1, 19}) EXPECT_FALSE(LXCHK(base, iv, 0)) << iv;
    EXPECT_FALSE(LXCHK(LAYERMODEL{}, 1, 0));
}

TEST(Lxchk, BodyStraddlingAnotherIsFoundForBoundaryVerticesOnly) {
    const LAYERMODEL m = with_box();
    // Boundary point 3 of body 1 and its edges lie inside the box, but body 1
    // is partly inside and partly outside it.
    EXPECT_TRUE(LXCHK(m, 3, 0));
    // A closing vertex of body 1 is checked for crossing edges only.
    EXPECT_FALSE(LXCHK(m, 7, 0));
    // Body 2 lies wholly outside the box and body 1: no straddle.
    EXPECT_FALSE(LXCHK(m, 12, 0));
}

// LXCHK keeps the windings of its containment test between calls: over
// random moves, on two models in turn, the answers for every vertex after
// each move (most of them test against the polygon just changed) are those
// of a thread that has kept nothing.
TEST(Lxchk, KeptWindingsAnswerAsFreshCounts) {
    std::mt19937 rng(3);
    LAYERMODEL models[2] = {with_box(), tv::test::random_dipping_model(rng, 3, 8, 200.0f)};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    tv::reset_crossing_memo();
    int crossings = 0, proper = 0;
    for (int step = 0; step < 300; ++step) {
        LAYERMODEL& m = models[step % 4 == 0 ? 1 : 0];
        const int nvert = m.IV2[m.NBOD - 1];
        // Mostly the box of the first model, whose moves change which
        // boundary points it holds.
        const bool box = step % 4 != 0 && unit(rng) < 0.4f;
        const int iv = box ? 19 + static_cast<int>(unit(rng) * 3.99f)
                           : 1 + static_cast<int>(unit(rng) * static_cast<float>(nvert - 1) + 0.5f);
        const float far = std::fabs(m.XVRT[iv - 1]) >= 1.0e10f ? 0.0f : 1.0f;
        m.XVRT[iv - 1] += far * (unit(rng) - 0.5f) * 30.0f;
        m.ZVRT[iv - 1] += far * (unit(rng) - 0.5f) * 8.0f;
        std::vector<char> kept(static_cast<std::size_t>(nvert));
        for (int v = 1; v <= nvert; ++v) kept[v - 1] = LXCHK(m, v, 0);
        std::vector<char> fresh(kept.size());
        std::thread([&] {
            for (int v = 1; v <= nvert; ++v) fresh[v - 1] = LXCHK(m, v, 0);
        }).join();
        for (int v = 1; v <= nvert; ++v) {
            ASSERT_EQ(kept[v - 1], fresh[v - 1]) << "step " << step << " vertex " << v;
            (kept[v - 1] ? crossings : proper) += 1;
        }
    }
    // Both answers were met.
    EXPECT_GT(crossings, 100);
    EXPECT_GT(proper, 100);
}
