// Layer bodies of the model from the GRM grid.

#include <gtest/gtest.h>

#include <vector>

#include "model/layer_model.h"
#include "shotwindow/layer_polygons.h"

namespace {

// Input for MATCHXYZ. Position i of boundary j, both counted from 1, is at (j - 1) * nx + i - 1 in
// z and v, while x holds the nx positions once.
struct Grid {
    int nl;
    int nx;
    std::vector<float> x, z, v;  // z and v: position fastest
};

// nl boundaries at nx positions: boundary j lies 10 (j - 1) below the
// surface at 100 + x / 50, with velocity 500 j + position index.
Grid grid(int nl, int nx) {
    Grid g{nl, nx, {}, {}, {}};
    for (int i = 1; i <= nx; ++i) g.x.push_back(10.0f * i);
    for (int j = 1; j <= nl; ++j)
        for (int i = 1; i <= nx; ++i) {
            g.z.push_back(100.0f + g.x[i - 1] / 50.0f - 10.0f * (j - 1));
            g.v.push_back(500.0f * j + i);
        }
    return g;
}

// The velocity that gives the mean slowness, 1 / mean(1 / v). A zero in v would make the sum
// infinite, so tests with zeros pass only the other values.
float harmonic(const std::vector<float>& v) {
    float s = 0.0f;
    for (float x : v) s += 1.0f / x;
    return 1.0f / (s / v.size());
}

// Three boundaries give two bodies, since the surface row only supplies the background velocity.
// Each body has its 10 boundary points and 4 closing corners, 14 vertices, so the 1-based ranges
// are 1 to 14 and 15 to 28.
TEST(MatchXyz, ThreeRowsTenColumns) {
    const Grid g = grid(3, 10);
    LAYERMODEL m;
    ASSERT_EQ(tv::add_fault(m, 35.0f), 0);
    ASSERT_EQ(MATCHXYZ(m, g.nl, g.nx, g.x.data(), g.z.data(), g.v.data()), 0);
    ASSERT_EQ(m.NBOD, 2);
    EXPECT_EQ(m.IV1, (std::vector<int>{1, 15}));
    EXPECT_EQ(m.IV2, (std::vector<int>{14, 28}));
    for (int l = 1; l <= 2; ++l) {
        SCOPED_TRACE(l);
        const int s = m.IV1[l - 1];
        for (int k = 1; k <= 10; ++k) {
            // Both s and k count from 1, hence the - 2: body 2 starts at s = 15, and its first
            // point is element 14. Row l of z, counted from 0, is the top of body l.
            EXPECT_EQ(m.XVRT[s + k - 2], g.x[k - 1]);
            EXPECT_EQ(m.ZVRT[s + k - 2], g.z[l * 10 + k - 1]);
        }
        const int e = m.IV2[l - 1];
        // The last four vertices run from the right end of the boundary out to 1e10, down to
        // -1e10, across, and back up to the height of the left end. Each body thus reaches all the
        // way down instead of stopping at the next boundary.
        EXPECT_EQ(m.XVRT[e - 4], 1.0e10f);
        EXPECT_EQ(m.ZVRT[e - 4], g.z[l * 10 + 9]);
        EXPECT_EQ(m.XVRT[e - 3], 1.0e10f);
        EXPECT_EQ(m.ZVRT[e - 3], -1.0e10f);
        EXPECT_EQ(m.XVRT[e - 2], -1.0e10f);
        EXPECT_EQ(m.ZVRT[e - 2], -1.0e10f);
        EXPECT_EQ(m.XVRT[e - 1], -1.0e10f);
        EXPECT_EQ(m.ZVRT[e - 1], g.z[l * 10]);
        const std::vector<float> row(g.v.begin() + l * 10, g.v.begin() + l * 10 + 10);
        EXPECT_FLOAT_EQ(m.VBOD[l - 1], harmonic(row));
    }
    EXPECT_FLOAT_EQ(m.VBKG, harmonic(std::vector<float>(g.v.begin(), g.v.begin() + 10)));
    for (int j = 1; j <= 28; ++j) EXPECT_EQ(m.IPOINT[j - 1], j);
    // Because body 1 extends below body 2's top, body 2 lies inside body 1, and body 1 inside the
    // background, 0.
    EXPECT_EQ(m.INCLBD, (std::vector<int>{0, 1}));
    // A sound model, with the faults kept.
    for (const tv::ModelViolation& v : tv::model_violations(m))
        ADD_FAILURE() << v.invariant << ": " << v.what;
    EXPECT_EQ(m.NFAULTS, 1);
    EXPECT_EQ(m.FAULTPOS[0], 35.0f);
}

TEST(MatchXyz, OneRowGivesNoLayers) {
    const Grid g = grid(1, 4);
    LAYERMODEL m;
    ASSERT_EQ(MATCHXYZ(m, 1, 4, g.x.data(), g.z.data(), g.v.data()), 0);
    EXPECT_EQ(m.NBOD, 0);
    EXPECT_FLOAT_EQ(m.VBKG, harmonic(g.v));
    EXPECT_TRUE(m.XVRT.empty());
}

TEST(MatchXyz, ZeroVelocitiesAreLeftOutOfTheMeans) {
    Grid g = grid(3, 4);
    g.v[1] = 0.0f;                            // one zero on the surface
    // Elements 8 to 11 are row 3, the top of body 2. With no velocity left to average, its mean is
    // 0 rather than a division by zero.
    for (int i = 0; i < 4; ++i) g.v[8 + i] = 0.0f;  // a boundary of zeros
    LAYERMODEL m;
    ASSERT_EQ(MATCHXYZ(m, 3, 4, g.x.data(), g.z.data(), g.v.data()), 0);
    EXPECT_FLOAT_EQ(m.VBKG, harmonic({g.v[0], g.v[2], g.v[3]}));
    EXPECT_EQ(m.VBOD[1], 0.0f);
    EXPECT_FLOAT_EQ(m.VBOD[0], harmonic({g.v[4], g.v[5], g.v[6], g.v[7]}));
}

TEST(MatchXyz, NoGridChangesNothing) {
    const Grid g = grid(3, 4);
    LAYERMODEL m;
    ASSERT_EQ(MATCHXYZ(m, 3, 4, g.x.data(), g.z.data(), g.v.data()), 0);
    // The model is filled first, so that a refused call can be seen to keep the earlier bodies and
    // not clear them.
    const LAYERMODEL before = m;
    for (auto [nl, nx] : {std::pair{0, 4}, std::pair{3, 0}, std::pair{-1, -1}}) {
        EXPECT_EQ(MATCHXYZ(m, nl, nx, g.x.data(), g.z.data(), g.v.data()), -1);
        EXPECT_EQ(m.NBOD, before.NBOD);
        EXPECT_EQ(m.XVRT, before.XVRT);
        EXPECT_EQ(m.VBKG, before.VBKG);
    }
}

}  // namespace
