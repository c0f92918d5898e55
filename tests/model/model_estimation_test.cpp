// Model estimation: the starting values, the bodies, the borehole steps and
// MAKELAYERS with its node grid, kept layer table, re-fit, lowering, cancel
// and failures; then estimates of synthetic spreads whose numbers are known.
#include "model/model_estimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kit/testing.h"
#include "model/body_levels.h"
#include "model/forward.h"
#include "model/model_dialogs.h"
#include "model/model_settings.h"
#include "storage/records/topography.h"
#include "tests/common/synthetic_spreads.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/model/model_fixtures.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::ModelIsValid;
using tv::test::ShotPoints;
using tv::test::hand_spread;
using tv::test::stations;

ShotPoints shot(float xs, std::vector<float> pos, std::vector<float> times) {
    return ShotPoints(xs, std::move(pos), std::move(times));
}

// A spread of one shot at 0 over geophones 0..46 at 2 (times 10 ms apart).
PICKFILE line_0_46() {
    const std::vector<float> geo = stations(0.0f, 46.0f, 2.0f);
    std::vector<float> times;
    // The times lie on a straight line that starts at 1 ms: 5 ms at 2 and 93 ms at 46.
    for (float x : geo) times.push_back(x / 0.5f + 1.0f);
    return hand_spread({shot(0.0f, geo, times)}, 2.0f);
}

// The layer dialog's answers, recorded.
struct LayerDialog {
    // Counts how often the hook ran, which lets a test show that no dialog came up at all.
    int calls = 0;
    float shown_vbkg = 0.0f;
    std::vector<float> shown_vel, shown_depth;
    // Values typed (empty: accept what is shown); cancel answers Cancel.
    float vbkg = -1.0f;
    // Entry i replaces the value of boundary i + 1. A list shorter than the table changes the
    // leading boundaries and accepts the rest as shown.
    std::vector<float> vel, depth;
    bool cancel = false;

    // The hook keeps a pointer to this recorder, so the recorder must outlive it;
    // Estimation::TearDown takes the hook out before the fixture goes away.
    void install() {
        tv::ModelDialogs d;
        d.layer_parameters = [this](float& vs, std::span<float> v, std::span<float> z, int n,
                                    int& status) {
            ++calls;
            // Recorded before anything typed is written, so the shown values are those MAKELAYERS
            // offered and not the answers.
            shown_vbkg = vs;
            shown_vel.assign(v.begin(), v.begin() + n);
            shown_depth.assign(z.begin(), z.begin() + n);
            // Cancel leaves the three arguments untouched. The -1 set here comes out of MAKELAYERS
            // as status 1, since -1 there stands for a failure.
            if (cancel) {
                status = -1;
                return;
            }
            // A negative vbkg means that nothing was typed.
            if (vbkg >= 0.0f) vs = vbkg;
            // The bound n keeps a long answer list from writing past the boundaries that were
            // asked for.
            for (int i = 0; i < n && i < static_cast<int>(vel.size()); ++i) v[i] = vel[i];
            for (int i = 0; i < n && i < static_cast<int>(depth.size()); ++i) z[i] = depth[i];
            status = 0;
        };
        tv::set_model_dialogs(d);
    }
};

// Fixture for MAKELAYERS. The layer table, the dialog hooks and IGSPACE live outside the model and
// would carry over from one test to the next, so SetUp brings them to a known state, and TearDown
// clears the table and the hooks again.
class Estimation : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_layer_table();
        tv::reset_model_dialogs();
        IGSPACE = 0;
        // Has to follow reset_model_dialogs, which would otherwise take the recorder's hook out
        // again.
        dialog.install();
    }
    void TearDown() override {
        tv::reset_model_dialogs();
        tv::reset_layer_table();
    }
    // An estimate of the spread into model; the status comes back.
    int estimate(PICKFILE& pf, LAYERMODEL& model, int nl, int g, float f,
                 bool reestimate = true, bool boreholes = false, bool force = false) {
        // MAKELAYERS does its work only when status is 0 on entry. It also writes the limited
        // factor back into f, which is a copy here, so tests that look at the factor call
        // MAKELAYERS themselves.
        int status = 0;
        MAKELAYERS(pf, model, nl, g, f, boreholes, force, reestimate, status);
        return status;
    }
    LayerDialog dialog;
};

// body counts from 1, as do IV1 and IV2, hence the - 1 at each index. The last four vertices close
// the polygon and are left out: with 7 nodes body 2 has vertices 12 to 22, and its nodes are 12 to
// 18.
std::vector<float> nodes_of(const LAYERMODEL& m, int body) {
    std::vector<float> x;
    for (int k = m.IV1[body - 1]; k <= m.IV2[body - 1] - 4; ++k) x.push_back(m.XVRT[k - 1]);
    return x;
}
// The elevations that belong to nodes_of, in the same order and again without the closing
// vertices.
std::vector<float> boundary_of(const LAYERMODEL& m, int body) {
    std::vector<float> z;
    for (int k = m.IV1[body - 1]; k <= m.IV2[body - 1] - 4; ++k) z.push_back(m.ZVRT[k - 1]);
    return z;
}

// ---------------------------------------------------------------- ESTIMATEVD

TEST(EstimateVD, StepsVelocitiesAndReferences) {
    // dmax 130, apparent velocities 400 (20 m in 50 ms) to 2000 (130 m in 65 ms).
    PICKFILE pf = hand_spread({shot(0.0f, {20.0f, 130.0f}, {50.0f, 65.0f})}, 1.0f);
    LAYERMODEL m;
    m.NBOD = 2;
    float depth[2] = {}, vel[2] = {}, ref = -1.0f;
    // The deepest boundary comes out at 130 / 13 = 10 and the first at a third of it. The
    // velocities go from the lowest to the highest apparent one in equal steps: (2000 - 400) / 2 =
    // 800, so 400, 1200 and 2000.
    ESTIMATEVD(pf, m, depth, vel, 3, ref);
    EXPECT_FLOAT_EQ(depth[0], 10.0f / 3.0f);
    EXPECT_FLOAT_EQ(depth[1], 10.0f);
    EXPECT_FLOAT_EQ(m.VBKG, 400.0f);
    EXPECT_FLOAT_EQ(vel[0], 1200.0f);
    EXPECT_FLOAT_EQ(vel[1], 2000.0f);
    // ref started at -1, so the 0 was written: without topography the ground lies at 0.
    EXPECT_EQ(ref, 0.0f);

    struct Case {
        std::vector<float> x, z;
        int nl;
        PICKFILE spread;
        float reference;
    };
    // Topography 100..110 with h 10/3: lim 99, the reference 102.33.
    LAYERMODEL topo;
    topo.NBOD = 2;
    tv::test::set_topography(topo, {0.0f, 10.0f}, {100.0f, 110.0f});
    ESTIMATEVD(pf, topo, depth, vel, 3, ref);
    // The middle of the ground, 105, would put the first boundary at 101.67, above the lowest
    // ground at 100. The reference 102.33 puts it at 99 instead.
    EXPECT_NEAR(ref, 99.0f + 10.0f / 3.0f, 1e-4);
    // Flat at 50 with h 2 (dmax 26, NL 2): the reference stays 50.
    PICKFILE near = hand_spread({shot(0.0f, {26.0f}, {52.0f})}, 1.0f);
    LAYERMODEL flat;
    flat.NBOD = 1;
    tv::test::set_topography(flat, {0.0f, 10.0f}, {50.0f, 50.0f});
    ESTIMATEVD(near, flat, depth, vel, 2, ref);
    // 26 / 13 = 2. The first boundary then lies at 48, already below the flat ground, so the
    // reference needs no lowering.
    EXPECT_FLOAT_EQ(depth[0], 2.0f);
    EXPECT_EQ(ref, 50.0f);
}

TEST(EstimateVD, WhatTakesPartAndTheFallbacks) {
    struct Case {
        const char* what;
        PICKFILE pf;
        int nl;
        float vbkg, deepest_velocity, deepest_depth;
    };
    // Taken in, the second shot would give 900 m in 100 ms, or 9000 m/s, and a deepest boundary at
    // 900 / 13, about 69. The expected 2000 and 10 show that it is left out.
    PICKFILE masked = hand_spread({shot(0.0f, {20.0f, 130.0f}, {50.0f, 65.0f}),
                                   shot(0.0f, {900.0f}, {100.0f})}, 1.0f);
    masked.SHOTS[1].LSHOTMASK = true;
    // The masked pick would be even faster, 900 m in 9 ms, and would set the greatest distance as
    // well.
    PICKFILE masked_pick = hand_spread({shot(0.0f, {20.0f, 130.0f, 900.0f}, {50.0f, 65.0f, 9.0f})}, 1.0f);
    masked_pick.SHOTS[0].LMASK[2] = true;
    PICKFILE no_time = hand_spread({shot(0.0f, {20.0f, 130.0f, 900.0f}, {50.0f, 65.0f, 1.0e10f})}, 1.0f);
    // Within two spacings or at 1 ms or less: dmax only, no velocity.
    PICKFILE near_only = hand_spread({shot(0.0f, {1.0f, 130.0f}, {0.5f, 1.0f})}, 1.0f);
    // No usable time at all: the extent stands for dmax.
    PICKFILE none = hand_spread({shot(0.0f, {0.0f, 130.0f}, {1.0e20f, 1.0e20f})}, 1.0f);
    // Both times are far too large to be picks, so the 130 behind the depth of 10 can come from
    // XFIRST and XLAST alone.
    none.XFIRST = 0.0f;
    none.XLAST = 130.0f;
    PICKFILE nothing = hand_spread({}, 1.0f);
    // First beyond last is an extent that holds no position at all; the depths then become 0 while
    // the velocities fall back to 500 and 5000.
    nothing.XFIRST = 1.0e30f;
    nothing.XLAST = -1.0e30f;
    const Case cases[] = {
        {"masked shot", masked, 3, 400.0f, 2000.0f, 10.0f},
        {"masked pick", masked_pick, 3, 400.0f, 2000.0f, 10.0f},
        {"no pick", no_time, 3, 400.0f, 2000.0f, 10.0f},
        {"near only", near_only, 3, 500.0f, 5000.0f, 10.0f},
        {"no time: the extent", none, 3, 500.0f, 5000.0f, 10.0f},
        {"no time, no extent", nothing, 3, 500.0f, 5000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        LAYERMODEL m;
        // NBOD has to agree with the layer count: NL layers are separated by NL - 1 boundaries,
        // each with one body below it.
        m.NBOD = c.nl - 1;
        float depth[2] = {-1.0f, -1.0f}, vel[2] = {}, ref = -1.0f;
        ESTIMATEVD(c.pf, m, depth, vel, c.nl, ref);
        EXPECT_FLOAT_EQ(m.VBKG, c.vbkg) << c.what;
        EXPECT_FLOAT_EQ(vel[1], c.deepest_velocity) << c.what;
        EXPECT_NEAR(depth[1], c.deepest_depth, 1e-5) << c.what;
        EXPECT_EQ(ref, 0.0f) << c.what;
    }

    // NL 1: only VBKG and the reference; the tables stay.
    LAYERMODEL one;
    one.NBOD = 0;
    tv::test::set_topography(one, {0.0f, 10.0f}, {100.0f, 110.0f});
    // 7 and 8 are marks that must survive, since one layer has no boundary to fill in. With no
    // boundary to keep under the ground, the reference is simply the middle, (100 + 110) / 2 =
    // 105.
    float depth[1] = {7.0f}, vel[1] = {8.0f}, ref = 0.0f;
    ESTIMATEVD(masked, one, depth, vel, 1, ref);
    EXPECT_FLOAT_EQ(one.VBKG, 400.0f);
    EXPECT_EQ(ref, 105.0f);
    EXPECT_EQ(depth[0], 7.0f);
    EXPECT_EQ(vel[0], 8.0f);
}

// ---------------------------------------------------------------- FILLLAYERS

// A model with the estimation sizes for nbod bodies and n nodes at x.
LAYERMODEL sized(int nbod, const std::vector<float>& x) {
    const int n = static_cast<int>(x.size());
    const int m = n + 4;
    LAYERMODEL model;
    model.NBOD = nbod;
    model.VBKG = 500.0f;
    model.VBOD.assign(nbod, 2000.0f);
    model.IV1.assign(nbod, 0);
    model.IV2.assign(nbod, 0);
    model.ILEVL.assign(nbod, 0);
    model.INCLBD.assign(nbod, 0);
    // LAYER, LVFIX, LXFIX, LZFIX and LVVFIX start as the opposite of what an untied FILLLAYERS
    // writes for the nodes, so a flag it fails to set shows up in the checks.
    model.LAYER.assign(nbod, false);
    model.LVFIX.assign(nbod + 1, false);
    model.XVRT.assign(nbod * m, 0.0f);
    model.ZVRT.assign(nbod * m, 0.0f);
    model.IPOINT.assign(nbod * m, 0);
    model.LXFIX.assign(nbod * m, true);
    model.LZFIX.assign(nbod * m, false);
    model.VVRT.assign((nbod + 1) * m, 500.0f);
    model.LVVFIX.assign((nbod + 1) * m, true);
    // Positions are given for the nodes alone; the four closing vertices of each body stay at 0
    // until FILLLAYERS writes them.
    for (int i = 0; i < nbod; ++i)
        for (int j = 0; j < n; ++j) model.XVRT[i * m + j] = x[j];
    return model;
}

TEST(FillLayers, LayoutFlagsAndTheFollowingFactor) {
    const float depth[2] = {5.0f, 12.0f};
    struct Case {
        float f_in, f_out;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        LAYERMODEL m = sized(2, {0.0f, 10.0f, 20.0f});
        tv::test::set_topography(m, {0.0f, 20.0f}, {100.0f, 120.0f});
        // The factor is limited to 0..1 and written back through the reference: 1.5 returns as 1
        // and -0.2 as 0.
        float f = c.f_in;
        FILLLAYERS(m, depth, 3, f, 90.0f, false);
        EXPECT_EQ(f, c.f_out);
        EXPECT_EQ(m.IV1, (std::vector<int>{1, 8}));
        EXPECT_EQ(m.IV2, (std::vector<int>{7, 14}));
        for (int j = 0; j < 3; ++j) {
            const float zt = 100.0f + 10.0f * j;
            // The boundary is level at the reference less its depth, plus f times the height of
            // the ground over the reference. For f = 0.5 at x = 20: 90 - 5 + (120 - 90) * 0.5 =
            // 100.
            EXPECT_FLOAT_EQ(m.ZVRT[j], 90.0f - 5.0f + (zt - 90.0f) * c.f_out);
            EXPECT_FLOAT_EQ(m.ZVRT[7 + j], 90.0f - 12.0f + (zt - 90.0f) * c.f_out);
        }
        EXPECT_EQ(m.XVRT[3], 1.0e10f);
        EXPECT_EQ(m.ZVRT[3], m.ZVRT[2]);
        EXPECT_EQ(m.XVRT[6], -1.0e10f);
        EXPECT_EQ(m.ZVRT[6], m.ZVRT[0]);
        for (int k = 0; k < 14; ++k) {
            // Each body has 7 vertices, three nodes and four closing ones. The node elevations are
            // free, the closing ones are not.
            const bool node = k % 7 < 3;
            EXPECT_EQ(static_cast<bool>(m.LZFIX[k]), node) << k;
            EXPECT_FALSE(m.LXFIX[k]);
            EXPECT_EQ(m.IPOINT[k], k + 1);
        }
        EXPECT_EQ(m.LVFIX, (std::vector<Logical>{true, true, true}));
        EXPECT_EQ(m.LAYER, (std::vector<Logical>{true, true}));
        for (Logical v : m.LVVFIX) EXPECT_FALSE(v);
        bool changed = false;
        // sized leaves ILEVL and INCLBD at 0, so BOLEVL has to fill them before the model can pass
        // as valid.
        BOLEVL(m, changed);
        EXPECT_TRUE(ModelIsValid(m));
    }
    // A single topography point counts as ground at 0 here.
    LAYERMODEL one = sized(1, {0.0f, 10.0f});
    tv::test::set_topography(one, {5.0f}, {100.0f});
    float f = 1.0f;
    FILLLAYERS(one, depth, 2, f, 0.0f, false);
    // With ground at 100 and f = 1 this would be 0 - 5 + 100 = 95, so -5 shows that the one point
    // was passed over.
    EXPECT_EQ(one.ZVRT[0], -5.0f);
}

// Tied boundaries move up and down as a whole: the nodes after the first point to it through
// IPOINT, and the first points to itself. With four nodes and four closing vertices, body 2 starts
// at vertex 9, the one vertex of that body whose elevation stays free.
TEST(FillLayers, TiedModeLocksEveryBoundaryToItsFirstNode) {
    LAYERMODEL m = sized(2, {0.0f, 10.0f, 20.0f, 30.0f});
    const float depth[2] = {5.0f, 12.0f};
    float f = 0.0f;
    FILLLAYERS(m, depth, 4, f, 0.0f, true);
    EXPECT_EQ(m.IPOINT[9], 9);
    EXPECT_EQ(m.IPOINT[10], 9);
    EXPECT_EQ(m.IPOINT[11], 9);
    EXPECT_EQ(m.IPOINT[8], 9);
    EXPECT_EQ(m.IPOINT[1], 1);
    for (int k = 9; k <= 16; ++k) EXPECT_EQ(static_cast<bool>(m.LZFIX[k - 1]), k == 9) << k;
    bool changed = false;
    BOLEVL(m, changed);
    EXPECT_TRUE(ModelIsValid(m));
}

// ---------------------------------------------------------------- boreholes

class Boreholes : public tv::test::WithMainWindow {};

PICKFILE with_rows(const std::vector<float>& pos, const std::vector<float>& depth,
                   const std::vector<int>& well = {}) {
    PICKFILE pf;
    pf.NBH = static_cast<int>(pos.size());
    pf.BHPOS = pos;
    pf.BHDEPTH = depth;
    // NUMBERBH needs one entry per row, like BHPOS and BHDEPTH, so a missing list is filled with 1
    // for all rows.
    pf.NUMBERBH = well.empty() ? std::vector<int>(pos.size(), 1) : well;
    return pf;
}

LAYERMODEL filled(const std::vector<float>& x, const std::vector<float>& depth, float ref,
                  float f) {
    // The number of bodies follows from the depths and the number of nodes from x, so the array
    // sizes and the count passed to FILLLAYERS cannot disagree.
    LAYERMODEL m = sized(static_cast<int>(depth.size()), x);
    FILLLAYERS(m, depth.data(), static_cast<int>(x.size()), f, ref, false);
    return m;
}

TEST_F(Boreholes, RescalingToTheInterpolatedDepth) {
    const std::vector<float> x{0.0f, 25.0f, 50.0f};
    // One row of depth 30 with depths 10 and 20: 15 and 30 below the reference.
    const std::vector<float> depth{10.0f, 20.0f};
    LAYERMODEL m = filled(x, depth, 100.0f, 0.0f);
    // The deepest boundary is moved to the borehole depth and the ones above keep their
    // proportion: 30 / 20 = 1.5 turns 10 and 20 into 15 and 30. A single row holds for the whole
    // line, even though it stands at 500, far beyond the last node.
    tv::apply_boreholes(with_rows({500.0f}, {30.0f}), m, 3, 25.0f, depth.data(), 100.0f, 0.0f,
                        false);
    EXPECT_EQ(boundary_of(m, 1), (std::vector<float>{85.0f, 85.0f, 85.0f}));
    EXPECT_EQ(boundary_of(m, 2), (std::vector<float>{70.0f, 70.0f, 70.0f}));
    // Boundaries set from boreholes are held: no elevation stays free for a later adjustment.
    for (Logical z : m.LZFIX) EXPECT_FALSE(z);
    // The end closing vertices follow the rescaled end nodes.
    EXPECT_EQ(m.ZVRT[3], 85.0f);
    EXPECT_EQ(m.ZVRT[6], 85.0f);
    // Rows (0, 20) and (100, 40): a node at 25 gets 25.
    LAYERMODEL two = filled(x, depth, 0.0f, 0.0f);
    // Between two rows the depth is interpolated linearly. The node at 25 gets 20 + 20 * 25 / 100
    // = 25, a scale of 1.25, which puts boundary 1 at -12.5. Index 7 is the first vertex of body
    // 2.
    tv::apply_boreholes(with_rows({0.0f, 100.0f}, {20.0f, 40.0f}), two, 3, 25.0f, depth.data(),
                        0.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(two.ZVRT[7 + 1], -25.0f);
    EXPECT_FLOAT_EQ(two.ZVRT[1], -12.5f);
    EXPECT_FLOAT_EQ(two.ZVRT[7 + 3], -30.0f);  // (1.0e10, node 3) of body 2
    EXPECT_FLOAT_EQ(two.ZVRT[7 + 6], -20.0f);  // (-1.0e10, node 1)
    bool changed = false;
    BOLEVL(two, changed);
    EXPECT_TRUE(ModelIsValid(two));
    EXPECT_TRUE(t::modal_log().empty());
}

TEST_F(Boreholes, ForcingPinsTheNearestNodeOfTheDeepestBoundary) {
    const std::vector<float> x = stations(0.0f, 200.0f, 8.0f);  // 26 nodes, dx 8
    const int n = static_cast<int>(x.size());
    const std::vector<float> depth{10.0f, 20.0f};
    // A row halfway between two nodes goes to the lower one: 36 pins 32. Behind the last node, 20
    // away still pins it, while 40 away finds no node and brings up a message.
    struct Case {
        const char* what;
        float row;
        int node;  // 1-based node pinned, 0 none
    } cases[] = {
        {"37 pins 40", 37.0f, 6},
        {"36 between 32 and 40 pins 32", 36.0f, 5},
        {"20 beyond the last", 220.0f, 26},
        {"40 beyond the last", 240.0f, 0},
    };
    for (const Case& c : cases) {
        // Starting afresh for each case empties the message log, whose size is compared at the end
        // of the case.
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        LAYERMODEL m = filled(x, depth, 0.0f, 0.0f);
        tv::test::set_topography(m, {0.0f, 200.0f}, {100.0f, 100.0f});
        // The answer has to be waiting before the call, since the message box comes up inside
        // apply_boreholes.
        if (c.node == 0) t::answer_message_box(MB_RESULT_OK);
        tv::apply_boreholes(with_rows({c.row}, {12.5f}, {2}), m, n, 8.0f, depth.data(), 0.0f,
                            0.5f, true);
        const int base = n + 4;  // body 2 starts after body 1
        for (int j = 1; j <= n; ++j) {
            const float z = m.ZVRT[base + j - 1];
            // The pinned node lies at the borehole depth under the ground itself, 100 - 12.5 =
            // 87.5. The others keep the following factor and come to -12.5 + 100 * 0.5 = 37.5.
            if (j == c.node)
                EXPECT_EQ(z, 87.5f) << c.what;
            else
                EXPECT_FLOAT_EQ(z, 0.0f - 12.5f + (100.0f - 0.0f) * 0.5f) << c.what << j;
        }
        EXPECT_EQ(t::modal_log().size(), c.node == 0 ? 1u : 0u) << c.what;
    }
}

TEST(BoreholeMessage, IsNinetyTwoCharactersByteForByte) {
    const std::string text = tv::borehole_mismatch_text(3, 2, 512.5f);
    // 92 is made up of 40 characters and a line end of 2, then 32 characters of numbers and words,
    // then 18 blanks.
    ASSERT_EQ(text.size(), 92u);
    EXPECT_EQ(text, std::string("Cannot find matching point for borehole:\r\n") +
                        "    3 Number     2 at     512.50" + std::string(18, ' '));
    // Position 42 is where the second line starts. The numbers have fixed widths of 5, 5 and 10,
    // and one that does not fit is replaced by asterisks, so the length of the text stays the
    // same.
    EXPECT_EQ(tv::borehole_mismatch_text(123456, 7, 1.0e12f).substr(42, 32),
              "***** Number     7 at **********");
    // A tie rounds away from zero, as every number the program shows.
    EXPECT_EQ(tv::borehole_mismatch_text(1, 1, 2.125f).substr(42, 32), "    1 Number     1 at       2.13");
    // 2.125 has an exact binary form, so this is a true tie and not the result of an inexact
    // value.
    EXPECT_EQ(tv::borehole_mismatch_text(1, 1, -2.125f).substr(42, 32), "    1 Number     1 at      -2.13");
}

TEST_F(Boreholes, AZeroDeepestDepthSkipsBothSteps) {
    const std::vector<float> x{0.0f, 25.0f, 50.0f};
    // The rescaling divides by the deepest depth, and 30 / 0 would put values that are not finite
    // into ZVRT. Both steps are therefore left out, with a message, and the elevations stay free.
    const std::vector<float> depth{0.0f, 0.0f};
    LAYERMODEL m = filled(x, depth, 10.0f, 0.0f);
    const LAYERMODEL before = m;
    t::answer_message_box(MB_RESULT_OK);
    tv::apply_boreholes(with_rows({25.0f}, {30.0f}), m, 3, 25.0f, depth.data(), 10.0f, 0.0f, true);
    EXPECT_EQ(m.ZVRT, before.ZVRT);
    EXPECT_EQ(m.LZFIX, before.LZFIX);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kBoreholesNoDepth);
    for (float z : m.ZVRT) EXPECT_TRUE(std::isfinite(z));
}

// ---------------------------------------------------------------- MAKELAYERS

TEST_F(Estimation, NodeGrids) {
    struct Case {
        const char* what;
        int g;
        float f;
        std::vector<float> nodes;
    };
    std::vector<float> tied;
    // Twelve nodes with eleven equal gaps over the span of 46, about 4.18 apart.
    for (int j = 0; j < 12; ++j) tied.push_back(46.0f / 11.0f * j);
    // Nodes stand G geophone spacings apart: 4 * 2 = 8, and the last one, at 48, lies past the
    // last geophone so that the whole line is covered. 48 * 2 = 96 is more than the line, which
    // leaves one node for a level boundary, but twelve tied ones if it has to follow the ground.
    const Case cases[] = {
        {"G 4", 4, 0.0f, {0, 8, 16, 24, 32, 40, 48}},
        {"G 48, level", 48, 0.0f, {0}},
        {"G 48, following: tied over the span", 48, 0.5f, tied},
    };
    for (const Case& c : cases) {
        PICKFILE pf = line_0_46();
        LAYERMODEL m;
        ASSERT_EQ(estimate(pf, m, 3, c.g, c.f), 0) << c.what;
        ASSERT_EQ(m.NBOD, 2);
        const std::vector<float> x = nodes_of(m, 1);
        ASSERT_EQ(x.size(), c.nodes.size()) << c.what;
        for (std::size_t j = 0; j < x.size(); ++j) EXPECT_NEAR(x[j], c.nodes[j], 1e-4) << c.what;
        EXPECT_EQ(nodes_of(m, 2), x);
        EXPECT_EQ(m.IV2[0], static_cast<int>(x.size()) + 4);
        EXPECT_EQ(m.LVFIX.size(), 3u);
        EXPECT_EQ(m.VVRT.size(), 3u * (x.size() + 4));
        EXPECT_TRUE(ModelIsValid(m)) << c.what;
    }
}

TEST_F(Estimation, VertexVelocitiesFillWholeBlocks) {
    PICKFILE pf = line_0_46();
    LAYERMODEL m;
    dialog.vbkg = 450.0f;
    dialog.vel = {1500.0f, 3000.0f};
    ASSERT_EQ(estimate(pf, m, 3, 4, 0.0f), 0);
    // Seven nodes and four closing vertices: 11 per block and 33 velocities in all.
    const int mv = m.IV2[0];
    for (int k = 0; k < 3 * mv; ++k) {
        // Block 0 takes the background velocity and the next two the bodies. The closing vertices
        // are filled as well, and the values are those typed in the dialog, not the estimated
        // ones.
        const float v = k < mv ? 450.0f : (k < 2 * mv ? 1500.0f : 3000.0f);
        EXPECT_EQ(m.VVRT[k], v) << k;
        EXPECT_FALSE(m.LVVFIX[k]);
    }
    EXPECT_EQ(m.VBKG, 450.0f);
    EXPECT_EQ(m.VBOD, (std::vector<float>{1500.0f, 3000.0f}));
}

TEST_F(Estimation, KeptLayerTable) {
    // With reestimate false the kept depths are used if they are positive and strictly increasing;
    // otherwise the table is estimated anew, and the background velocity with it.
    struct Case {
        const char* what;
        std::vector<float> kept;
        bool estimated;
    } cases[] = {
        {"5, 12 valid", {5.0f, 12.0f}, false},
        {"12, 5 not increasing", {12.0f, 5.0f}, true},
        {"5, 0 not positive", {5.0f, 0.0f}, true},
        {"5, 5 equal", {5.0f, 5.0f}, true},
    };
    for (const Case& c : cases) {
        PICKFILE pf = line_0_46();
        LAYERMODEL m = tv::test::flat_model(333.0f, {1111.0f, 2222.0f}, {-3.0f, -9.0f});
        tv::layer_table_depths()[0] = c.kept[0];
        tv::layer_table_depths()[1] = c.kept[1];
        // 7 and 8 are marks in the table that the velocities of the model's own two bodies must
        // replace.
        tv::layer_table_velocities()[0] = 7.0f;
        tv::layer_table_velocities()[1] = 8.0f;
        // The recorder lives through the whole loop, so its count has to go back to 0 for each
        // case.
        dialog.calls = 0;
        ASSERT_EQ(estimate(pf, m, 3, 4, 0.0f, false), 0) << c.what;
        ASSERT_EQ(dialog.calls, 1);
        // The model's body velocities replace the table's either way.
        EXPECT_EQ(dialog.shown_vel, (std::vector<float>{1111.0f, 2222.0f})) << c.what;
        if (c.estimated) {
            EXPECT_NE(dialog.shown_depth, c.kept) << c.what;
            EXPECT_NE(dialog.shown_vbkg, 333.0f) << c.what;
        } else {
            EXPECT_EQ(dialog.shown_depth, c.kept) << c.what;
            EXPECT_EQ(dialog.shown_vbkg, 333.0f) << c.what;
            EXPECT_EQ(boundary_of(m, 1)[0], -5.0f);  // the reference is zmid, 0
        }
    }
    // A model with fewer bodies than the estimate gives only its own.
    PICKFILE pf = line_0_46();
    LAYERMODEL few = tv::test::flat_model(333.0f, {1111.0f}, {-3.0f});
    tv::layer_table_depths()[0] = 5.0f;
    tv::layer_table_depths()[1] = 12.0f;
    tv::layer_table_velocities()[1] = 8.0f;
    ASSERT_EQ(estimate(pf, few, 3, 4, 0.0f, false), 0);
    // The model has one body, so it supplies 1111 and the second velocity stays at the 8 kept in
    // the table.
    EXPECT_EQ(dialog.shown_vel, (std::vector<float>{1111.0f, 8.0f}));
}

TEST_F(Estimation, MoreLayersThanTheTableHolds) {
    // The layer table and the dialog's grids hold 40 boundaries.
    PICKFILE pf = line_0_46();
    LAYERMODEL m;
    ASSERT_EQ(estimate(pf, m, 45, 4, 0.0f), 0);
    // 45 layers would need 44 boundaries. The number is cut to what the table holds, and the
    // estimate goes on without an error.
    EXPECT_EQ(m.NBOD, tv::kLayerTableSize);
    EXPECT_EQ(dialog.shown_depth.size(), 40u);
    EXPECT_TRUE(ModelIsValid(m));
}

TEST_F(Estimation, RefitKeepsVelocitiesAndTakesTheMeanDepth) {
    // Boundary nodes 10, 12 and 14 below a level reference: rebuilt 12 below.
    PICKFILE pf = hand_spread({shot(0.0f, {0.0f, 2.0f, 4.0f}, {1.0f, 5.0f, 9.0f})}, 2.0f);
    LAYERMODEL m = tv::test::layer_model(400.0f, {1800.0f}, {0.0f, 2.0f, 4.0f},
                                         {{-10.0f, -12.0f, -14.0f}});
    // A layer count of 0 asks for a re-fit: the bodies and velocities of the model are kept, no
    // dialog appears, and each boundary is rebuilt from its mean depth, here (10 + 12 + 14) / 3 =
    // 12.
    ASSERT_EQ(estimate(pf, m, 0, 1, 0.0f), 0);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(m.NBOD, 1);
    EXPECT_EQ(m.VBKG, 400.0f);
    EXPECT_EQ(m.VBOD, (std::vector<float>{1800.0f}));
    EXPECT_EQ(nodes_of(m, 1), (std::vector<float>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(boundary_of(m, 1), (std::vector<float>{-12.0f, -12.0f, -12.0f}));
    EXPECT_TRUE(ModelIsValid(m));
}

TEST_F(Estimation, LoweringBelowTheGroundAndTheFactorWrittenBack) {
    // Ground 0 at 0 rising to 10 at 46; the level boundary 5 below a
    // reference of 8 (the kept table) lies at 3, 3 above the ground at 0.
    PICKFILE pf = line_0_46();
    LAYERMODEL m = tv::test::flat_model(300.0f, {1000.0f}, {-1.0f});
    tv::test::set_topography(m, {0.0f, 46.0f}, {0.0f, 16.0f});
    tv::layer_table_depths()[0] = 5.0f;
    float f = 1.7f;
    int status = 0;
    // Called directly, not through estimate, because the factor written back is part of the check:
    // 1.7 has to return as 1.
    MAKELAYERS(pf, m, 2, 4, f, false, false, false, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(f, 1.0f);
    // f 1: the boundary lies 5 below the ground everywhere; no lowering.
    EXPECT_FLOAT_EQ(boundary_of(m, 1)[0], -5.0f);

    // Back to a level boundary, which has to be pushed down as a whole. 3.3 is 1.1 times the 3 by
    // which it stood above the ground, so it ends at -0.3, just under the lowest point.
    f = 0.0f;
    MAKELAYERS(pf, m, 2, 4, f, false, false, false, status);
    ASSERT_EQ(status, 0);
    // zmid 8, the boundary level at 3: 3 above the ground at 0, down 3.3.
    for (float z : boundary_of(m, 1)) EXPECT_NEAR(z, 3.0f - 3.3f, 1e-5);
    // Lowering moves the nodes and the closing vertices that repeat the end nodes. The two deep
    // corners must stay at -1.0e10, or the body would no longer reach down as before.
    EXPECT_EQ(m.ZVRT[m.IV2[0] - 3], -1.0e10f);
    EXPECT_EQ(m.ZVRT[m.IV2[0] - 2], -1.0e10f);
    EXPECT_EQ(m.XVRT[m.IV2[0] - 2], -1.0e10f);
    EXPECT_NEAR(m.ZVRT[m.IV2[0] - 1], 3.0f - 3.3f, 1e-5);
    EXPECT_TRUE(ModelIsValid(m));
}

TEST_F(Estimation, CancelAndEntryStatusLeaveTheModel) {
    PICKFILE pf = line_0_46();
    const LAYERMODEL before = tv::test::flat_model(333.0f, {1111.0f}, {-3.0f});
    LAYERMODEL m = before;
    dialog.cancel = true;
    // 1 reports a cancel, apart from the -1 of a failure, so a caller can tell the two.
    EXPECT_EQ(estimate(pf, m, 2, 4, 0.0f), 1);
    EXPECT_EQ(m.NBOD, 1);
    EXPECT_EQ(m.XVRT, before.XVRT);
    EXPECT_EQ(m.ZVRT, before.ZVRT);
    EXPECT_EQ(pf.XLAST, 46.0f);  // the spread was measured

    // Without an installed dialog the hook answers Cancel.
    tv::reset_model_dialogs();
    EXPECT_EQ(estimate(pf, m, 2, 4, 0.0f), 1);
    EXPECT_EQ(m.ZVRT, before.ZVRT);

    // A status set on entry: the spread is measured, nothing else.
    PICKFILE fresh = line_0_46();
    // Cleared so that the 46 found afterwards must come from the measurement inside this call.
    fresh.XFIRST = fresh.XLAST = 0.0f;
    float f = 0.0f;
    int status = 5;
    MAKELAYERS(fresh, m, 2, 4, f, false, false, true, status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(fresh.XLAST, 46.0f);
    EXPECT_EQ(m.ZVRT, before.ZVRT);
}

// Adds a fresh test session and an open main window to Estimation, for the cases that look at the
// message log. TearDown goes the opposite way, window first.
class EstimationMessages : public Estimation {
protected:
    void SetUp() override {
        Estimation::SetUp();
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        WindowClose();
        Estimation::TearDown();
    }
};

TEST_F(EstimationMessages, NoUnmaskedGeophoneIsRefused) {
    PICKFILE pf = line_0_46();
    // The spread has one shot, so masking it leaves no geophone to estimate from. The refusal
    // comes before the dialog, whose count stays 0.
    pf.SHOTS[0].LSHOTMASK = true;
    const LAYERMODEL before = tv::test::flat_model(333.0f, {1111.0f}, {-3.0f});
    LAYERMODEL m = before;
    t::answer_message_box(MB_RESULT_OK);
    EXPECT_EQ(estimate(pf, m, 2, 4, 0.0f), -1);
    EXPECT_EQ(m.ZVRT, before.ZVRT);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kNoUnmaskedGeophones);
    EXPECT_EQ(dialog.calls, 0);
}

TEST_F(EstimationMessages, StorageFailureKeepsTheModel) {
    // 2000 nodes: every vertex array is well above the smaller allocations.
    const std::vector<float> geo = stations(0.0f, 1999.0f, 1.0f);
    // With one spacing per node the 2000 geophones give 2000 nodes. Two bodies of 2004 vertices
    // hold 4008 values, 16032 bytes at 4 bytes each, just over the 16000 given to FailAllocation.
    PICKFILE pf = hand_spread({shot(0.0f, geo, std::vector<float>(geo.size(), 5.0f))}, 1.0f);
    const LAYERMODEL before = tv::test::flat_model(333.0f, {1111.0f, 2222.0f}, {-3.0f, -9.0f});
    // Several values of k, so that the failure strikes at different points of the storage work and
    // a model changed halfway would be noticed.
    for (int k : {1, 2, 4}) {
        t::start();
        LAYERMODEL m = before;
        t::answer_message_box(MB_RESULT_OK);
        int status = 0;
        bool fired = false;
        float f = 0.0f;
        {
            tv::test::FailAllocation fail(k, 16000);
            MAKELAYERS(pf, m, 3, 1, f, false, false, true, status);
            // Read inside the block, because the guard is gone after it.
            fired = fail.fired();
        }
        // Without this check the model could be unchanged simply because no allocation had failed.
        ASSERT_TRUE(fired) << k;
        EXPECT_EQ(status, -1) << k;
        EXPECT_EQ(m.NBOD, 2);
        EXPECT_EQ(m.XVRT, before.XVRT) << k;
        EXPECT_EQ(m.ZVRT, before.ZVRT) << k;
        EXPECT_EQ(m.VVRT, before.VVRT) << k;
        ASSERT_EQ(t::modal_log().size(), 1u);
        EXPECT_EQ(t::modal_log()[0].text, tv::kMakeLayersNoMemory);
    }
}

TEST_F(EstimationMessages, BoreholeVariants) {
    PICKFILE pf = line_0_46();
    pf.NBH = 1;
    pf.BHPOS = {23.0f};
    pf.BHDEPTH = {30.0f};
    pf.NUMBERBH = {1};
    LAYERMODEL m;
    // The typed depths fix the scale: the borehole says 30 where the deepest boundary has 20, so
    // both grow by 1.5, to 15 and 30.
    dialog.depth = {10.0f, 20.0f};
    int status = 0;
    float f = 0.0f;
    MAKELAYERS(pf, m, 3, 4, f, true, true, true, status);
    ASSERT_EQ(status, 0);
    for (Logical z : m.LZFIX) EXPECT_FALSE(z);
    // The nodes are 8 apart, so the one nearest to the borehole at 23 is the fourth, at 24.
    const std::vector<float> deepest = boundary_of(m, 2);
    // The node at 24 is pinned 30 below the ground; the others rescaled.
    EXPECT_EQ(deepest[3], -30.0f);
    EXPECT_FLOAT_EQ(deepest[0], -30.0f);
    EXPECT_FLOAT_EQ(boundary_of(m, 1)[0], -15.0f);
    EXPECT_TRUE(ModelIsValid(m));
    EXPECT_TRUE(t::modal_log().empty());
}

// ---------------------------------------------------------------- synthetic spreads

PICKFILE synthetic(const LAYERMODEL& earth) {
    PICKFILE pf = tv::test::synthetic_spread(earth, {0, 50, 100, 150, 200}, 0.0f, 200.0f, 5.0f);
    // This model is dropped at the end, so what remains of the MAKETOPO call is what it did to pf.
    // The tests run it again for the model they estimate.
    LAYERMODEL ground;
    int status = 0;
    MAKETOPO(pf, ground, true, status);
    return pf;
}

LAYERMODEL earth_b() {
    return tv::test::flat_model(500.0f, {1500.0f, 3000.0f}, {-5.0f, -15.0f});
}

TEST_F(Estimation, SyntheticSpreadsGiveTheStartingValues) {
    struct Case {
        const char* what;
        LAYERMODEL earth;
        int nl;
        float vbkg;
        std::vector<float> vbod, depth;
    };
    // These are the starting values, not the true earth. The depths follow from the line length,
    // 200 / 13 = 15.385, and for three layers the first is a third of it; so A and C share a depth
    // in spite of the dip. In B the velocities rise in equal steps of about 761.19.
    const Case cases[] = {
        {"A", tv::test::flat_two_layer(), 2, 500.00f, {1441.65f}, {15.385f}},
        {"B", earth_b(), 3, 519.82f, {1281.01f, 2042.19f}, {5.1282f, 15.385f}},
        {"C", tv::test::dipping_two_layer(5.0f), 2, 500.00f, {1158.65f}, {15.385f}},
    };
    for (const Case& c : cases) {
        PICKFILE pf = synthetic(c.earth);
        LAYERMODEL m;
        int status = 0;
        MAKETOPO(pf, m, true, status);
        ASSERT_EQ(estimate(pf, m, c.nl, 4, 0.0f), 0) << c.what;
        EXPECT_EQ(pf.GEOSPACE, 5.0f);
        EXPECT_NEAR(m.VBKG, c.vbkg, 1e-4 * c.vbkg) << c.what;
        ASSERT_EQ(m.NBOD, c.nl - 1);
        for (int i = 0; i < m.NBOD; ++i) {
            EXPECT_NEAR(m.VBOD[i], c.vbod[i], 1e-4 * c.vbod[i]) << c.what << i;
            const std::vector<float> x = nodes_of(m, i + 1);
            ASSERT_EQ(x.size(), 11u);
            // G 4 times the spacing of 5 puts the nodes 20 apart, eleven of them from 0 to 200.
            for (int j = 0; j < 11; ++j) EXPECT_NEAR(x[j], 20.0f * j, 1e-4);
            for (float z : boundary_of(m, i + 1))
                EXPECT_NEAR(z, -c.depth[i], 1e-4 * c.depth[i]) << c.what << i;
        }
        EXPECT_TRUE(ModelIsValid(m)) << c.what;
    }
}

TEST_F(Estimation, TrueValuesInTheDialogReproduceTheTimes) {
    struct Case {
        const char* what;
        LAYERMODEL earth;
        float vbkg;
        std::vector<float> vel, depth;
    };
    const Case cases[] = {
        {"A", tv::test::flat_two_layer(), 500.0f, {2000.0f}, {10.0f}},
        {"B", earth_b(), 500.0f, {1500.0f, 3000.0f}, {5.0f, 15.0f}},
    };
    for (const Case& c : cases) {
        PICKFILE pf = synthetic(c.earth);
        LAYERMODEL m;
        int status = 0;
        MAKETOPO(pf, m, true, status);
        // The dialog answers with the numbers the earth was built from, so the estimate becomes
        // that earth and the computed times must match the synthetic ones.
        dialog.vbkg = c.vbkg;
        dialog.vel = c.vel;
        dialog.depth = c.depth;
        ASSERT_EQ(estimate(pf, m, static_cast<int>(c.vel.size()) + 1, 4, 0.0f), 0);
        const tv::ForwardSummary s = tv::run_forward(pf, m, false, nullptr, nullptr);
        ASSERT_EQ(s.status, 0);
        // An error near 0 would mean nothing if no time had been compared.
        EXPECT_GT(s.residuals, 0);
        EXPECT_LT(pf.RMSERR, 0.01f) << c.what;
    }
}

TEST_F(Estimation, RandomEstimatesAndRefitsAreSound) {
    // One generator with a fixed seed feeds all 60 runs, so a run can be repeated only along with
    // those before it.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> nl_of(2, 6), g_of(1, 8), rows_of(0, 3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const LAYERMODEL earth = tv::test::flat_two_layer();
    for (int run = 0; run < 60; ++run) {
        PICKFILE pf = tv::test::synthetic_spread(earth, {0, 50, 100, 150, 200}, 0.0f, 200.0f, 5.0f);
        // The uneven ground has to be written into the spread before MAKETOPO is called for it.
        // The geophones get up to 3 of scatter on top of the wave, the shots none.
        for (SHOTTIMES& s : pf.SHOTS)
            for (int g = 0; g < s.NGEO; ++g)
                s.GEOLOCZ[g] = 20.0f * std::sin(s.OFFSETS[g] / 30.0f) + 3.0f * unit(rng);
        for (SHOTTIMES& s : pf.SHOTS) s.SHOTELEV = 20.0f * std::sin(s.SHOTX / 30.0f);
        const int rows = rows_of(rng);
        pf.NBH = rows;
        for (int r = 0; r < rows; ++r) {
            // Rows stand 60 apart with up to 50 added, so the positions stay in ascending order,
            // at least about 10 from one to the next.
            pf.BHPOS.push_back(60.0f * r + 200.0f * unit(rng) / 4.0f);
            // Depths lie between 5 and 35, so a borehole depth of 0 does not occur here.
            pf.BHDEPTH.push_back(5.0f + 30.0f * unit(rng));
            pf.NUMBERBH.push_back(r + 1);
        }
        LAYERMODEL m;
        int status = 0;
        MAKETOPO(pf, m, true, status);
        const int nl = nl_of(rng);
        const int g = g_of(rng);
        float f = unit(rng);
        MAKELAYERS(pf, m, nl, g, f, rows > 0, false, true, status);
        ASSERT_EQ(status, 0) << run;
        EXPECT_TRUE(ModelIsValid(m)) << "run " << run << " nl " << nl << " g " << g << " f " << f;
        // The re-fit runs on the model and the factor that the estimate has just left, so both
        // must be fit to start from again.
        MAKELAYERS(pf, m, 0, g, f, rows > 0, false, true, status);
        ASSERT_EQ(status, 0) << run;
        EXPECT_TRUE(ModelIsValid(m)) << "re-fit of run " << run;
    }
}

}  // namespace
