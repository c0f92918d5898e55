// The layer edits: add, delete, split and resample layers, with their
// dialogs scripted through the model's dialog hooks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/testing.h"
#include "model/layer_edits.h"
#include "model/model_dialogs.h"
#include "tests/model/inversion_test_support.h"
#include "tests/model/model_fixtures.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::layer_model;
using tv::test::ModelIsValid;
using tv::test::same_model;

// What a scripted dialog was shown and answers.
struct Script {
    // -1 means no dialog has been shown, as distinct from 0, which add_layer passes when no layer
    // is remembered.
    int shown_layer = -1, shown_count = -1;
    float shown_velocity = 0.0f, shown_thickness = 0.0f;
    int answer_layer = 0;  // 0: Cancel
    float answer_velocity = -1.0f, answer_thickness = -1.0f;  // < 0: as proposed
    int answer_points = 0;  // resample; 0: Cancel
    int calls = 0;
};

// The hooks hold the script by reference: it must outlive them, and an answer changed after this
// call counts from the next dialog on.
void install(Script& s) {
    tv::ModelDialogs d;
    d.add_layer = [&s](int& layer, int count, float& v, float& th) {
        ++s.calls;
        s.shown_layer = layer;
        s.shown_count = count;
        s.shown_velocity = v;
        s.shown_thickness = th;
        layer = s.answer_layer;
        // With the default answers of -1 the proposed velocity and thickness go back unchanged,
        // which accepts them.
        if (layer != 0 && s.answer_velocity >= 0.0f) v = s.answer_velocity;
        if (layer != 0 && s.answer_thickness >= 0.0f) th = s.answer_thickness;
    };
    d.delete_layer = [&s](int& layer, int count) {
        ++s.calls;
        s.shown_layer = layer;
        s.shown_count = count;
        layer = s.answer_layer;
    };
    d.split_layer = [&s](int& layer, int count, int& status) {
        ++s.calls;
        s.shown_layer = layer;
        s.shown_count = count;
        layer = s.answer_layer;
        // The split dialog reports Cancel twice, by layer 0 and by status -1.
        status = layer == 0 ? -1 : 0;
    };
    d.resample_layers = [&s](int& points) {
        ++s.calls;
        // Resampling concerns no single layer, so shown_layer holds the proposed number of points
        // here.
        s.shown_layer = points;
        // Cancel leaves the proposed number in place, so to resample_layers it looks the same as
        // choosing the present number; both make it return 1.
        if (s.answer_points != 0) points = s.answer_points;
    };
    tv::set_model_dialogs(d);
}

// Three flat bodies at -10, -30, -60 over five boundary points.
LAYERMODEL three_bodies() {
    // Five points and four closing vertices make 9 vertices a body, so the bodies hold the
    // vertices 1 to 9, 10 to 18 and 19 to 27.
    const std::vector<float> x = tv::test::positions(5, 0.0f, 50.0f);
    return layer_model(400.0f, {1500.0f, 3000.0f, 4500.0f}, x,
                       {std::vector<float>(5, -10.0f), std::vector<float>(5, -30.0f),
                        std::vector<float>(5, -60.0f)});
}

// IV1 and IV2 are inclusive vertex numbers counted from 1, and the last four vertices only close
// the body. For the range 10 to 18 this returns the vertices 10 to 14, at indices 9 to 13.
std::vector<float> boundary_z(const LAYERMODEL& m, int body) {
    const int a = m.IV1[body - 1];
    const int b = m.IV2[body - 1] - 4;
    return std::vector<float>(m.ZVRT.begin() + a - 1, m.ZVRT.begin() + b);
}
std::vector<float> boundary_x(const LAYERMODEL& m, int body) {
    const int a = m.IV1[body - 1];
    const int b = m.IV2[body - 1] - 4;
    return std::vector<float>(m.XVRT.begin() + a - 1, m.XVRT.begin() + b);
}
// Block 0 belongs to the background and block b to body b. The length is taken from body 1, so the
// bodies must all have the same number of vertices; with 9 vertices block 2 covers indices 18 to
// 26.
std::vector<float> block(const LAYERMODEL& m, int b) {
    const int nv = m.IV2[0];
    return std::vector<float>(m.VVRT.begin() + b * nv, m.VVRT.begin() + (b + 1) * nv);
}
// A vertex that follows no other holds its own number in IPOINT. The loop runs to the last vertex
// of the last body, so NBOD must be at least 1.
bool locks_released(const LAYERMODEL& m) {
    for (int j = 1; j <= m.IV2[m.NBOD - 1]; ++j) {
        if (m.IPOINT[j - 1] != j) return false;
    }
    return true;
}
// Every edit leaves a model the validator accepts, with one node-velocity
// block per layer.
::testing::AssertionResult sound(const LAYERMODEL& m) {
    ::testing::AssertionResult valid = ModelIsValid(m);
    if (!valid) return valid;
    // One block more than there are bodies, for the background: three bodies of 9 vertices need 4
    // * 9 = 36 values. IV2 is read only when there is a body, since an empty model need not have
    // an entry.
    const std::size_t nvv = static_cast<std::size_t>(m.NBOD + 1) * (m.NBOD > 0 ? m.IV2[0] : 0);
    if (m.NBOD > 0 && (m.VVRT.size() != nvv || m.LVVFIX.size() != nvv))
        return ::testing::AssertionFailure() << "VVRT " << m.VVRT.size() << " LVVFIX "
                                             << m.LVVFIX.size() << " want " << nvv;
    return ::testing::AssertionSuccess();
}

// googletest builds a new fixture, and so a new Script, for each test, but the hooks and the
// remembered layers live outside it. SetUp therefore resets both before installing, and TearDown
// drops the hooks before the script they refer to is destroyed.
class LayerEdits : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_layer_edits();
        tv::reset_model_dialogs();
        install(script);
    }
    void TearDown() override { tv::reset_model_dialogs(); }
    Script script;
};

TEST_F(LayerEdits, AddProposesANewDeepestLayerAndInsertsWhereChosen) {
    struct Case {
        const char* name;
        int layer;
    };
    for (const Case c : {Case{"deepest", 4}, Case{"first", 1}, Case{"middle", 2}}) {
        tv::reset_layer_edits();
        LAYERMODEL m = three_bodies();
        const LAYERMODEL old = m;
        script.answer_layer = c.layer;
        EXPECT_EQ(tv::add_layer(m), 0) << c.name;
        EXPECT_EQ(script.shown_layer, 0) << c.name;  // the dialog makes it 4
        // The count is that of the possible positions, one more than the three bodies, because a
        // new layer may also go below the deepest.
        EXPECT_EQ(script.shown_count, 4) << c.name;
        // The proposals scale the deepest layer: 1.25 * 4500 = 5625 for the velocity, and 1.5
        // times the 30 between the boundaries at -30 and -60, so 45, for the thickness. These
        // values are exact in float, so the checks can use equality.
        EXPECT_EQ(script.shown_velocity, 1.25f * 4500.0f) << c.name;
        EXPECT_EQ(script.shown_thickness, 1.5f * (-30.0f + 60.0f)) << c.name;
        EXPECT_EQ(tv::layer_edit_memory().add, c.layer) << c.name;
        ASSERT_EQ(m.NBOD, 4) << c.name;
        EXPECT_TRUE(sound(m)) << c.name;
        EXPECT_TRUE(locks_released(m)) << c.name;
        const int L = c.layer;
        EXPECT_EQ(m.VBOD[L - 1], 5625.0f) << c.name;
        // LVFIX has the background at index 0 and so body L at index L, whereas VBOD and LAYER
        // start with body 1 and use L - 1.
        EXPECT_TRUE(m.LVFIX[L]) << c.name;
        EXPECT_TRUE(m.LAYER[L - 1]) << c.name;
        EXPECT_EQ(m.LVFIX[0], old.LVFIX[0]) << c.name;
        EXPECT_EQ(boundary_x(m, L), boundary_x(old, 1)) << c.name;
        EXPECT_EQ(block(m, L), std::vector<float>(m.IV2[0], 5625.0f)) << c.name;
        for (int i = 1; i <= 4; ++i) {
            if (i == L) continue;
            // Bodies above the new one keep their number and place; those below move up one number
            // and down by the new thickness. With L = 2, new body 3 is old body 2, lowered from
            // -30 to -75.
            const int from = i < L ? i : i - 1;
            std::vector<float> z = boundary_z(old, from);
            if (i > L) {
                for (float& v : z) v -= 45.0f;
            }
            EXPECT_EQ(boundary_z(m, i), z) << c.name << " body " << i;
            EXPECT_EQ(boundary_x(m, i), boundary_x(old, from)) << c.name << " body " << i;
            EXPECT_EQ(m.VBOD[i - 1], old.VBOD[from - 1]) << c.name;
            EXPECT_EQ(block(m, i), block(old, from)) << c.name;
        }
        // The new boundary takes over the depth of the one it displaces. At the bottom there is
        // none to displace, so it lies 45 below the deepest, at -60 - 45 = -105.
        std::vector<float> z = boundary_z(old, L <= 3 ? L : 3);
        if (L == 4) {
            for (float& v : z) v -= 45.0f;
        }
        EXPECT_EQ(boundary_z(m, L), z) << c.name;
        // The new body's LZFIX flags are expected to match those of old body 1, wherever it is
        // inserted.
        for (int k = 0; k < m.IV2[0]; ++k) {
            EXPECT_EQ(m.LZFIX[m.IV1[L - 1] - 1 + k], old.LZFIX[k]) << c.name;
        }
    }
}

TEST_F(LayerEdits, AddToOneBodyProposesFromTheGround) {
    LAYERMODEL m = layer_model(400.0f, {1500.0f}, {0.0f, 50.0f, 100.0f}, {{-10.0f, -12.0f, -14.0f}});
    script.answer_layer = 0;
    EXPECT_EQ(tv::add_layer(m), 1);
    EXPECT_EQ(script.shown_thickness, 1.5f * (0.0f + 10.0f));
    // The first boundary point is at x = 0, midway between the ground points at -10 and 10, so the
    // ground there is 5 and the proposed thickness 1.5 * 15 = 22.5.
    tv::test::set_topography(m, {-10.0f, 10.0f, 100.0f}, {4.0f, 6.0f, 8.0f});
    const LAYERMODEL old = m;
    EXPECT_EQ(tv::add_layer(m), 1);
    EXPECT_EQ(script.shown_thickness, 1.5f * (5.0f + 10.0f));
    EXPECT_TRUE(same_model(m, old));  // Cancel changes nothing
    EXPECT_EQ(tv::layer_edit_memory().add, 0);
    // Accepted with another thickness: the new deepest boundary lies that far below.
    script.answer_layer = 2;
    script.answer_thickness = 7.0f;
    EXPECT_EQ(tv::add_layer(m), 0);
    EXPECT_EQ(boundary_z(m, 2), (std::vector<float>{-17.0f, -19.0f, -21.0f}));
    EXPECT_TRUE(sound(m));
    // The next dialog proposes the position chosen last.
    script.answer_layer = 0;
    tv::add_layer(m);
    EXPECT_EQ(script.shown_layer, 2);
}

TEST_F(LayerEdits, AddThenDeleteAtTheSamePlaceRestoresTheGeometry) {
    for (int L = 1; L <= 4; ++L) {
        LAYERMODEL m = three_bodies();
        const LAYERMODEL old = m;
        script.answer_layer = L;
        // Zero counts as an answer; only a negative value would accept the proposed 45. With 45
        // the boundaries below would shift down, and the delete does not move them back.
        script.answer_thickness = 0.0f;  // nothing moves
        ASSERT_EQ(tv::add_layer(m), 0) << L;
        ASSERT_EQ(tv::delete_layer(m, L), 0) << L;
        EXPECT_EQ(m.NBOD, 3) << L;
        EXPECT_TRUE(sound(m)) << L;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(boundary_z(m, i), boundary_z(old, i)) << L;
            EXPECT_EQ(boundary_x(m, i), boundary_x(old, i)) << L;
            EXPECT_EQ(m.VBOD[i - 1], old.VBOD[i - 1]) << L;
            EXPECT_EQ(m.IV1[i - 1], old.IV1[i - 1]) << L;
            EXPECT_EQ(m.IV2[i - 1], old.IV2[i - 1]) << L;
            EXPECT_EQ(block(m, i), block(old, i)) << L;
        }
    }
}

TEST_F(LayerEdits, DeleteTheDeepestMiddleOrOnlyBody) {
    {
        // The deepest: only NBOD falls; a lock into it is released, others kept.
        LAYERMODEL m = three_bodies();
        // The first vertex of body 3. Once that body is gone its number lies past the last vertex,
        // so a lock that names it cannot stay.
        const int v3 = m.IV1[2];
        m.IPOINT[1] = v3;   // vertex 2 follows a vertex of body 3
        m.LZFIX[1] = false;
        m.IPOINT[2] = 1;    // vertex 3 follows vertex 1
        m.LZFIX[2] = false;
        const LAYERMODEL old = m;
        // A valid body number deletes at once, without a dialog; 0 asks for the layer.
        EXPECT_EQ(tv::delete_layer(m, 3), 0);
        EXPECT_EQ(script.calls, 0);
        EXPECT_EQ(m.NBOD, 2);
        // The deleted body's coordinates stay in the arrays, so a reader must stop at IV2[NBOD -
        // 1]. VVRT has to shrink to three blocks all the same, which sound checks.
        EXPECT_EQ(m.XVRT, old.XVRT);
        EXPECT_EQ(m.ZVRT, old.ZVRT);
        EXPECT_EQ(m.IPOINT[1], 2);
        EXPECT_EQ(m.IPOINT[2], 1);
        EXPECT_TRUE(sound(m));
        EXPECT_EQ(tv::layer_edit_memory().del, 3);
        // The context menu's body is proposed by the next dialog, made
        // NBOD where it is out of range.
        script.answer_layer = 0;
        EXPECT_EQ(tv::delete_layer(m, 0), 1);
        EXPECT_EQ(script.shown_layer, 2);
        EXPECT_EQ(script.shown_count, 2);
        // Cancel overwrites the remembered 3 with 0, so the next dialog starts without a
        // remembered layer.
        EXPECT_EQ(tv::layer_edit_memory().del, 0);
    }
    {
        // Body 1 of three.
        LAYERMODEL m = three_bodies();
        // This lock lies wholly within the body to be deleted, and must not pass to the vertices
        // that are renumbered into its place.
        m.IPOINT[2] = 1;
        m.LZFIX[2] = false;
        const LAYERMODEL old = m;
        const int nv = old.IV2[0];
        script.answer_layer = 1;
        EXPECT_EQ(tv::delete_layer(m, 0), 0);
        EXPECT_EQ(script.shown_layer, 3);  // nothing remembered: NBOD
        ASSERT_EQ(m.NBOD, 2);
        EXPECT_EQ(m.IV1[0], 1);
        EXPECT_EQ(m.IV2[1], 2 * nv);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(boundary_z(m, i), boundary_z(old, i + 1));
            EXPECT_EQ(m.VBOD[i - 1], old.VBOD[i]);
            EXPECT_EQ(m.LVFIX[i], old.LVFIX[i + 1]);
            EXPECT_EQ(block(m, i), block(old, i + 1));
        }
        EXPECT_EQ(block(m, 0), block(old, 0));
        EXPECT_TRUE(locks_released(m));
        // The tails: zero past the new ends, and no array shorter.
        EXPECT_EQ(m.XVRT.size(), old.XVRT.size());
        for (int k = 2 * nv; k < 3 * nv; ++k) {
            EXPECT_EQ(m.XVRT[k], 0.0f);
            EXPECT_EQ(m.ZVRT[k], 0.0f);
            EXPECT_FALSE(m.LZFIX[k]);
        }
        EXPECT_EQ(m.VBOD[2], 0.0f);
        EXPECT_FALSE(m.LAYER[2]);
        EXPECT_TRUE(sound(m));
    }
    {
        LAYERMODEL m = layer_model(400.0f, {1500.0f}, {0.0f, 10.0f}, {{-5.0f, -5.0f}});
        EXPECT_EQ(tv::delete_layer(m, 1), 0);
        EXPECT_EQ(m.NBOD, 0);
        // The background block remains, 6 values for two points and four closing vertices, and its
        // length is still read from IV2[0] although NBOD is 0.
        EXPECT_EQ(m.VVRT.size(), static_cast<std::size_t>(m.IV2[0]));
    }
}

TEST_F(LayerEdits, ResampleToACommonGrid) {
    // Two bodies of five points; body 2 starts right of body 1.
    LAYERMODEL m = layer_model(400.0f, {1500.0f, 3000.0f}, {0.0f, 10.0f, 20.0f, 30.0f, 40.0f},
                               {{-10.0f, -11.0f, -12.0f, -13.0f, -14.0f},
                                {-20.0f, -22.0f, -24.0f, -26.0f, -28.0f}});
    // A lock, a cleared LZFIX and a set LXFIX, so that the checks below can show resampling resets
    // all three.
    m.IPOINT[1] = 1;
    m.LZFIX[1] = false;
    m.LXFIX[3] = true;
    const LAYERMODEL old = m;
    // The same number, and a Cancel, change nothing.
    script.answer_points = 0;
    EXPECT_EQ(tv::resample_layers(m), 1);
    EXPECT_EQ(script.shown_layer, 5);
    script.answer_points = 5;
    EXPECT_EQ(tv::resample_layers(m), 1);
    EXPECT_TRUE(same_model(m, old));

    script.answer_points = 3;
    EXPECT_EQ(tv::resample_layers(m), 0);
    // Three points and four closing vertices give 7 per body. The new step is 40 / 2 = 20, so the
    // new points fall on old ones and the expected depths are every second old depth.
    EXPECT_EQ(m.IV1, (std::vector<int>{1, 8}));
    EXPECT_EQ(m.IV2, (std::vector<int>{7, 14}));
    EXPECT_EQ(boundary_x(m, 1), (std::vector<float>{0.0f, 20.0f, 40.0f}));
    EXPECT_EQ(boundary_x(m, 2), (std::vector<float>{0.0f, 20.0f, 40.0f}));
    EXPECT_EQ(boundary_z(m, 1), (std::vector<float>{-10.0f, -12.0f, -14.0f}));
    EXPECT_EQ(boundary_z(m, 2), (std::vector<float>{-20.0f, -24.0f, -28.0f}));
    EXPECT_TRUE(locks_released(m));
    for (int k = 1; k <= 14; ++k) {
        // LZFIX ends up true on the boundary points, vertex 2 included although it was cleared
        // before, and false on the closing vertices.
        const bool boundary = (k <= 3) || (k >= 8 && k <= 10);
        EXPECT_FALSE(m.LXFIX[k - 1]) << k;
        EXPECT_EQ(static_cast<bool>(m.LZFIX[k - 1]), boundary) << k;
    }
    EXPECT_EQ(block(m, 0), std::vector<float>(7, 400.0f));
    EXPECT_EQ(block(m, 2), std::vector<float>(7, 3000.0f));
    EXPECT_TRUE(sound(m));
}

TEST_F(LayerEdits, ResampledPositionsAdvanceBySingleAdditions) {
    LAYERMODEL m = layer_model(400.0f, {1500.0f}, {0.1f, 33.3f, 100.7f}, {{-5.0f, -6.0f, -7.0f}});
    script.answer_points = 7;
    ASSERT_EQ(tv::resample_layers(m), 0);
    // The expected positions repeat the same float operations in the same order. Computing 0.1 + j
    // * dx could round differently and fail the exact comparison, and the last sum need not equal
    // 100.7 exactly.
    const float dx = (100.7f - 0.1f) / 6.0f;
    float x = 0.1f;
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(m.XVRT[j], x) << j;
        x = x + dx;
    }
    EXPECT_TRUE(sound(m));
}

TEST_F(LayerEdits, SplitHalvesALayer) {
    {
        LAYERMODEL m = three_bodies();
        // IV1 counts from 1, so using it directly as an index reaches the second point of boundary
        // 2, at x = 50.
        m.ZVRT[m.IV1[1]] = -34.0f;  // a bend in boundary 2
        bool changed = false;
        BOLEVL(m, changed);
        const LAYERMODEL old = m;
        EXPECT_EQ(tv::split_layer(m, 2), 0);
        EXPECT_EQ(script.calls, 0);
        ASSERT_EQ(m.NBOD, 4);
        // Each new point lies midway between boundaries 1 and 2: (-10 - 30) / 2 = -20, and (-10 -
        // 34) / 2 = -22 at the bend. The new body takes number 2 and the old body 2 becomes 3.
        EXPECT_EQ(boundary_z(m, 2), (std::vector<float>{-20.0f, -22.0f, -20.0f, -20.0f, -20.0f}));
        EXPECT_EQ(m.VBOD[1], 0.5f * (1500.0f + 3000.0f));
        EXPECT_EQ(boundary_z(m, 3), boundary_z(old, 2));
        EXPECT_EQ(boundary_z(m, 4), boundary_z(old, 3));
        EXPECT_EQ(m.IV1[2], old.IV1[1] + old.IV2[0]);
        EXPECT_TRUE(sound(m));
        EXPECT_TRUE(locks_released(m));
        EXPECT_EQ(tv::layer_edit_memory().split, 2);
    }
    for (bool topography : {false, true}) {
        LAYERMODEL m = three_bodies();
        if (topography) tv::test::set_topography(m, {0.0f, 200.0f}, {4.0f, 8.0f});
        EXPECT_EQ(tv::split_layer(m, 1), 0);
        std::vector<float> want;
        for (int k = 0; k < 5; ++k) {
            // The ground rises evenly from 4 at x = 0 to 8 at x = 200. At x = 50 it is 5, which
            // puts the new boundary at (5 - 10) / 2 = -2.5; without topography it is -5
            // throughout.
            const float ground = topography ? 4.0f + 4.0f * (50.0f * k) / 200.0f : 0.0f;
            want.push_back(0.5f * (ground - 10.0f));
        }
        EXPECT_EQ(boundary_z(m, 1), want) << topography;
        EXPECT_EQ(m.VBOD[0], 0.5f * (400.0f + 1500.0f));
        // Closed exactly: the far bottom at -1.0e10.
        EXPECT_EQ(m.ZVRT[6], -1.0e10f);
        EXPECT_EQ(m.ZVRT[7], -1.0e10f);
        // The closing vertices on either side of the far bottom repeat the depths of the
        // boundary's ends, index 5 the last point and index 8 the first. With topography these are
        // -1 and -3.
        EXPECT_EQ(m.ZVRT[5], want[4]);
        EXPECT_EQ(m.ZVRT[8], want[0]);
        EXPECT_TRUE(sound(m)) << topography;
    }
    {
        // Boundary 1 above the ground between two points (an inversion may
        // leave it there): the new boundary meets it there instead of
        // crossing below it.
        LAYERMODEL m = three_bodies();
        // Halving from the ground at 0 would give 1 and 0.25 at these points, below boundary 1 at
        // 2 and 0.5, so boundary 1's own depths are expected there.
        m.ZVRT[1] = 2.0f;
        m.ZVRT[2] = 0.5f;
        bool changed = false;
        BOLEVL(m, changed);
        ASSERT_TRUE(sound(m));
        EXPECT_EQ(tv::split_layer(m, 1), 0);
        EXPECT_EQ(boundary_z(m, 1), (std::vector<float>{-5.0f, 2.0f, 0.5f, -5.0f, -5.0f}));
        EXPECT_TRUE(sound(m));
    }
    for (int layer : {1, 2, 3}) {
        // Boundaries 1 and 2 at one depth (a layer of no thickness, as
        // edits and inversions can leave): each encloses the other, and the
        // levels the split computes are those a fresh computation gives, not
        // ones left over from the bodies' old numbers.
        LAYERMODEL m = three_bodies();
        for (int j = 0; j < 5; ++j) m.ZVRT[m.IV1[1] - 1 + j] = m.ZVRT[j];
        tv::close_layer_bodies(m);
        bool changed = false;
        BOLEVL(m, changed);
        BOLEVL(m, changed);
        ASSERT_TRUE(sound(m));
        EXPECT_EQ(tv::split_layer(m, layer), 0);
        EXPECT_TRUE(sound(m)) << "split of layer " << layer;
    }
    {
        // Layer NBOD; then 0 opens the dialog proposing it, Cancel keeps all.
        LAYERMODEL m = three_bodies();
        EXPECT_EQ(tv::split_layer(m, 3), 0);
        // Midway between the old boundaries at -30 and -60; the old deepest boundary becomes
        // number 4.
        EXPECT_EQ(boundary_z(m, 3), std::vector<float>(5, -45.0f));
        EXPECT_EQ(boundary_z(m, 4), std::vector<float>(5, -60.0f));
        const LAYERMODEL old = m;
        script.answer_layer = 0;
        EXPECT_EQ(tv::split_layer(m, 0), 1);
        EXPECT_EQ(script.shown_layer, 3);
        EXPECT_EQ(script.shown_count, 4);
        EXPECT_TRUE(same_model(m, old));
        EXPECT_EQ(tv::layer_edit_memory().split, 0);
        script.answer_layer = 0;
        // 9 is above NBOD, which is 4, so it opens the dialog as 0 does instead of being refused.
        tv::split_layer(m, 9);
        EXPECT_EQ(script.shown_layer, 0);  // the dialog shows NBOD for it
    }
}

TEST_F(LayerEdits, EmptyModelsAndOnePointBoundariesAreRefused) {
    LAYERMODEL empty;
    // One queued answer for each of the four refusals. The message box comes in place of the
    // edit's own dialog, so the script sees no call.
    for (int k = 0; k < 4; ++k) t::answer_message_box(1);
    EXPECT_EQ(tv::add_layer(empty), -1);
    EXPECT_EQ(tv::delete_layer(empty, 0), -1);
    EXPECT_EQ(tv::split_layer(empty, 0), -1);
    EXPECT_EQ(tv::resample_layers(empty), -1);
    EXPECT_EQ(script.calls, 0);
    for (const t::ModalRequest& r : t::modal_log()) EXPECT_EQ(r.text, "Model contains no layers");
    // A single point gives the boundary no width to divide into steps, so resampling is refused
    // with a message of its own.
    LAYERMODEL one = layer_model(400.0f, {1500.0f}, {10.0f}, {{-5.0f}});
    const LAYERMODEL old = one;
    t::answer_message_box(1);
    EXPECT_EQ(tv::resample_layers(one), -1);
    EXPECT_EQ(t::modal_log().back().text, std::string(tv::kResampleOnePoint));
    EXPECT_TRUE(same_model(one, old));
}

TEST_F(LayerEdits, AllocationFailuresLeaveTheModelAsItWas) {
    struct Case {
        const char* name;
        // A plain function pointer, to which lambdas convert only if they capture nothing; each
        // edit gets all it needs from the model and the script.
        int (*edit)(LAYERMODEL&);
        std::string message;
    };
    const Case cases[] = {
        {"add", [](LAYERMODEL& m) { return tv::add_layer(m); }, std::string(tv::kAddLayerNoMemory)},
        {"split", [](LAYERMODEL& m) { return tv::split_layer(m, 0); },
         std::string(tv::kSplitLayerNoMemory)},
        {"resample", [](LAYERMODEL& m) { return tv::resample_layers(m); },
         std::string(tv::kResampleNoMemory)},
        {"delete", [](LAYERMODEL& m) { return tv::delete_layer(m, 2); },
         std::string(tv::kDeleteLayerNoMemory)},
    };
    for (const Case& c : cases) {
        // Round k lets the k-th allocation fail, on a new model. The loop ends at the first k that
        // the edit does not reach, so each earlier allocation has failed once.
        for (int k = 1;; ++k) {
            LAYERMODEL m = three_bodies();
            const LAYERMODEL old = m;
            script.answer_layer = 2;
            // Must differ from the present five points, or resample_layers would return 1 without
            // changing anything.
            script.answer_points = 9;
            t::start();
            tv::reset_layer_edits();
            t::answer_message_box(1);
            int status = 0;
            bool fired = false;
            {
                // The guard lives only in this block, so the checks below, which allocate too, run
                // after it has gone. That is why fired() is copied out first.
                tv::test::FailAllocation fail(k, 16);
                status = c.edit(m);
                fired = fail.fired();
            }
            if (!fired) {
                EXPECT_EQ(status, 0) << c.name << " " << k;
                // Reaching this with k = 1 would mean that no failure had been tested.
                EXPECT_GT(k, 1) << c.name;
                break;
            }
            EXPECT_EQ(status, -1) << c.name << " " << k;
            EXPECT_TRUE(same_model(m, old)) << c.name << " " << k;
            ASSERT_EQ(t::modal_log().size(), 1u) << c.name << " " << k;
            EXPECT_EQ(t::modal_log()[0].text, c.message) << c.name << " " << k;
            // The chosen layer is remembered only by an edit that succeeds, even though the dialog
            // had already answered 2.
            EXPECT_EQ(tv::layer_edit_memory().add, 0) << c.name;
            EXPECT_EQ(tv::layer_edit_memory().split, 0) << c.name;
            EXPECT_EQ(tv::layer_edit_memory().del, 0) << c.name;
        }
    }
}

TEST_F(LayerEdits, RandomEditSequencesKeepTheModelSound) {
    // The fixed seed gives the same generator output on each run, so a failing sequence and step
    // can be repeated.
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> pick(0, 3);
    int done = 0;
    for (int sequence = 0; sequence < 200; ++sequence) {
        // 1 to 4 layers with a second argument of 4 to 12. As 4 and 9 share no factor, each of the
        // 36 pairs occurs within 36 sequences.
        LAYERMODEL m = tv::test::random_dipping_model(rng, 1 + sequence % 4, 4 + sequence % 9);
        for (int step = 0; step < 6; ++step) {
            // Deletes can empty the model, after which every edit would return -1 and the range
            // below would have no valid layer.
            if (m.NBOD < 1) break;
            const int what = pick(rng);
            // Adding allows one position more, below the deepest body.
            std::uniform_int_distribution<int> layer(1, m.NBOD + (what == 0 ? 1 : 0));
            script.answer_layer = layer(rng);
            // 2 to 13 points, so never the single point that is refused. The number may equal the
            // present one, and the edit then returns 1.
            script.answer_points = 2 + static_cast<int>(rng() % 12);
            // A thickness that keeps the boundaries apart.
            script.answer_thickness = 1.0f + static_cast<float>(rng() % 20);
            int status = 0;
            switch (what) {
                case 0: status = tv::add_layer(m); break;
                case 1: status = tv::delete_layer(m, m.NBOD > 1 ? 0 : 1); break;
                // The argument runs from 0 to NBOD + 1. Both ends open the dialog, which answers
                // with a layer from 1 to NBOD.
                case 2: status = tv::split_layer(m, static_cast<int>(rng() % (m.NBOD + 2))); break;
                default: status = tv::resample_layers(m); break;
            }
            // 1 is allowed, as for an unchanged number of points, but a refusal or failure, -1, is
            // not.
            EXPECT_GE(status, 0) << sequence << " " << step << " " << what;
            done += status == 0;
            ASSERT_TRUE(sound(m)) << "sequence " << sequence << " step " << step << " edit " << what;
        }
    }
    // At most 200 * 6 = 1200 edits are tried. Without this bound the test would also pass if they
    // all returned 1 and changed nothing.
    EXPECT_GT(done, 600);  // most edits were carried out, not cancelled
}

}  // namespace
