// The free parameters of the inversion: their order and values, the
// application of a vector with its limits, single changes with crossing
// protection, the lock repairs and the vertex and body of a parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kit/testing.h"
#include "model/inversion_parameters.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/spread_builders.h"

namespace {

namespace t = tv::testing;
using tv::test::flat_model;
using tv::test::layer_model;

void clear_flags(LAYERMODEL& m) {
    for (auto& f : m.LXFIX) f = false;
    for (auto& f : m.LZFIX) f = false;
    for (auto& f : m.LVVFIX) f = false;
    for (auto& f : m.LVFIX) f = false;
}

// A work state with room for every set flag of the model.
tv::InversionWork work_for(const LAYERMODEL& m) {
    tv::inversion_scalars().MAXPAR = tv::count_free_flags(m);
    tv::InversionWork w;
    w.PAR.resize(tv::inversion_scalars().MAXPAR);
    w.DPAR.resize(w.PAR.size());
    w.PSTEP.resize(w.PAR.size());
    return w;
}

std::vector<std::string> messages() {
    std::vector<std::string> v;
    for (const t::ModalRequest& r : t::modal_log()) v.push_back(r.text);
    return v;
}

class InversionParameters : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_inversion_scalars();
    }
    // Geophones every 5 m: DXMIN 5.
    PICKFILE pf = tv::test::spread({0.0f}, tv::test::positions(11, 0.0f, 5.0f));
};

TEST_F(InversionParameters, VerticesInOrderXBeforeZThenTheVelocitiesBackgroundFirst) {
    LAYERMODEL m = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    clear_flags(m);
    m.LVFIX[2] = true;
    m.LVFIX[0] = true;
    m.LZFIX[6] = true;      // vertex 7: body 2's first point
    m.LVVFIX[6] = true;
    m.VVRT[6] = 1600.0f;
    m.LXFIX[0] = true;      // vertex 1: x and z
    m.LZFIX[0] = true;
    tv::InversionWork w = work_for(m);
    ASSERT_EQ(tv::inversion_scalars().MAXPAR, 6);
    GETPAR(m, pf, w);
    EXPECT_EQ(tv::inversion_scalars().NPAR, 6);
    EXPECT_EQ(tv::inversion_scalars().DXMIN, 5.0f);
    EXPECT_EQ(w.PAR, (std::vector<float>{-1000.0f, -10.0f, -30.0f, 1600.0f, 500.0f, 3000.0f}));
    EXPECT_EQ(w.DPAR, (std::vector<float>{0.25f, 0.25f, 0.25f, 80.0f, 25.0f, 150.0f}));
    EXPECT_EQ(w.PSTEP[0], 5.0f);
    EXPECT_EQ(w.PSTEP[1], 5.0f);
    EXPECT_EQ(w.PSTEP[2], 5.0f);
    EXPECT_EQ(w.PSTEP[3], 150.0f);
    EXPECT_TRUE(t::modal_log().empty());

    // The vector put back unchanged leaves the model as it was.
    const LAYERMODEL before = m;
    PUTPAR(m, w);
    EXPECT_EQ(m.XVRT, before.XVRT);
    EXPECT_EQ(m.ZVRT, before.ZVRT);
    EXPECT_EQ(m.VBOD, before.VBOD);
    EXPECT_EQ(m.VBKG, before.VBKG);
}

TEST_F(InversionParameters, BodyVelocitiesChangeByAtMost1500AndNeverBelowHalf) {
    // VBKG 1000 and VBOD(1) 2000 both asked to change by the same amount.
    struct Case {
        float wanted, got, got_body;
    };
    const Case cases[] = {
        {1000.0f + 2000.0f, 2500.0f, 3500.0f},  // +2000 applied as +1500
        {1000.0f - 300.0f, 700.0f, 1700.0f},    // -300 in full
        {1000.0f - 1400.0f, 500.0f, 1000.0f},   // -400 and 600: held at half
        {1000.0f - 499.0f, 501.0f, 1501.0f},
        {1000.0f, 1000.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        LAYERMODEL m = flat_model(1000.0f, {2000.0f}, {-10.0f});
        clear_flags(m);
        m.LVFIX[0] = true;
        m.LVFIX[1] = true;
        tv::InversionWork w = work_for(m);
        GETPAR(m, pf, w);
        w.PAR[0] = c.wanted;
        w.PAR[1] = 2000.0f + (c.wanted - 1000.0f);
        PUTPAR(m, w);
        EXPECT_EQ(m.VBKG, c.got) << c.wanted;
        EXPECT_EQ(m.VBOD[0], c.got_body) << c.wanted;
        EXPECT_EQ(w.PAR[0], c.wanted);  // PUTPAR keeps the wanted value
    }
}

TEST_F(InversionParameters, VertexChangesFollowTheLocksAndTheStepLimits) {
    // One boundary of three points at -10; vertex 2 follows vertex 1.
    LAYERMODEL m = layer_model(500.0f, {1500.0f}, {0.0f, 10.0f, 20.0f}, {{-10.0f, -10.0f, -10.0f}});
    m.IPOINT[1] = 1;
    PARCHG(m, -9.0f, 5.0f, 1, 1);
    EXPECT_EQ(m.ZVRT[0], -9.0f);
    EXPECT_EQ(m.ZVRT[1], -9.0f);  // the locked vertex moves along
    EXPECT_EQ(m.ZVRT[2], -10.0f);
    // A velocity change is the master's alone (VVRT by vertex index: 500).
    PARCHG(m, 1700.0f, 150.0f, 1, 2);
    EXPECT_EQ(m.VVRT[0], 650.0f);
    EXPECT_EQ(m.VVRT[1], 500.0f);
    // Three step lengths asked, one applied; x likewise.
    PARCHG(m, -10.0f + 15.0f, 5.0f, 3, 1);
    EXPECT_EQ(m.ZVRT[2], -5.0f);
    PARCHG(m, 20.0f - 15.0f, 5.0f, 3, 0);
    EXPECT_EQ(m.XVRT[2], 15.0f);
    // A vertex velocity never below half.
    PARCHG(m, -5000.0f, 1.0e9f, 2, 2);
    EXPECT_EQ(m.VVRT[1], 250.0f);
}

TEST_F(InversionParameters, AMoveThatCrossesIsHalvedAndAfterEightTriesGivenUp) {
    // Boundaries at -10 and -12; the middle point of the lower one moves up.
    const std::vector<float> x = {0.0f, 10.0f, 20.0f};
    struct Case {
        float wanted, got;
    };
    const Case cases[] = {
        {-9.0f, -10.5f},     // 3 up crosses, 1.5 up does not
        {-11.0f, -11.0f},    // no crossing: in full
        {988.0f, -12.0f},    // every halving still crosses: nothing moves
    };
    for (const Case& c : cases) {
        LAYERMODEL m = layer_model(500.0f, {1500.0f, 3000.0f}, x,
                                   {{-10.0f, -10.0f, -10.0f}, {-12.0f, -12.0f, -12.0f}});
        const LAYERMODEL before = m;
        PARCHG(m, c.wanted, 1.0e4f, 9, 1);  // vertex 9: body 2's middle point
        EXPECT_EQ(m.ZVRT[8], c.got) << c.wanted;
        for (int j = 0; j < static_cast<int>(m.ZVRT.size()); ++j) {
            if (j != 8) {
                EXPECT_EQ(m.ZVRT[j], before.ZVRT[j]) << c.wanted << " vertex " << j + 1;
            }
        }
    }
}

TEST_F(InversionParameters, LocksAreRepairedWithOneMessagePerVertex) {
    LAYERMODEL m = layer_model(500.0f, {1500.0f}, {0.0f, 10.0f, 20.0f}, {{-10.0f, -10.0f, -10.0f}});
    clear_flags(m);
    m.IPOINT[1] = 1;       // vertex 2 follows 1 but is free in z
    m.LZFIX[1] = true;
    m.IPOINT[2] = 0;       // vertex 3 follows nothing legal and is free in x
    m.LXFIX[2] = true;
    m.LZFIX[0] = true;     // vertex 1: a free master
    for (int k = 0; k < 3; ++k) t::answer_message_box(1);
    tv::InversionWork w = work_for(m);
    GETPAR(m, pf, w);
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(tv::kLockedFree),
                                                     std::string(tv::kLockedFree),
                                                     std::string(tv::kLockedIllegal)}));
    EXPECT_FALSE(m.LZFIX[1]);
    EXPECT_FALSE(m.LXFIX[2]);
    EXPECT_EQ(m.IPOINT[2], 3);
    EXPECT_EQ(m.IPOINT[1], 1);
    EXPECT_EQ(tv::inversion_scalars().NPAR, 1);  // z of vertex 1 alone
    EXPECT_EQ(w.PAR[0], -10.0f);
}

TEST_F(InversionParameters, SmallestSpacingSkipsDegenerateShots) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> shots;  // geophone positions per shot
        float geospace;
        float dxmin;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"two spacings", {{0, 5, 10}, {0, 2.5f, 5, 7.5f}}, 5.0f, 2.5f},
        {"a zero span is passed over", {{3, 3, 3}, {0, 5, 10}}, 5.0f, 5.0f},
        {"single geophones: the spread's spacing", {{0}, {40}}, 4.0f, 4.0f},
        {"single geophones, no spacing", {{0}, {40}}, 0.0f, 1.0f},
        {"no shots, a spacing that is no number", {}, nan, 1.0f},
        {"reversed offsets", {{20, 10, 0}}, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        PICKFILE p;
        int status = 0;
        ALLOCPF(p, static_cast<int>(c.shots.size()), status);
        p.NSHOTS = static_cast<int>(c.shots.size());
        p.GEOSPACE = c.geospace;
        for (std::size_t s = 0; s < c.shots.size(); ++s) {
            ALLOCSH(p.SHOTS[s], static_cast<int>(c.shots[s].size()), status);
            p.SHOTS[s].NGEO = static_cast<int>(c.shots[s].size());
            for (std::size_t g = 0; g < c.shots[s].size(); ++g) p.SHOTS[s].OFFSETS[g] = c.shots[s][g];
        }
        EXPECT_EQ(tv::smallest_spacing(p), c.dxmin) << c.name;
    }
}

TEST_F(InversionParameters, ParameterPointsToItsVertexAndBody) {
    LAYERMODEL m = flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    clear_flags(m);
    m.LZFIX[0] = true;  // parameter 1: vertex 1
    m.LXFIX[1] = true;  // parameter 2: vertex 2 (others locked to it)
    m.IPOINT[6] = 2;    // vertex 7 follows vertex 2
    m.LZFIX[7] = true;  // parameter 3: vertex 8, body 2
    m.LVFIX[1] = true;  // parameter 4: VBOD(1)
    tv::inversion_scalars().MAXPAR = tv::count_free_flags(m);
    struct Case {
        int k, n, ib_in, ib;
    };
    const Case cases[] = {
        {1, 1, 9, 1}, {2, 0, 9, 0}, {3, 8, 9, 2}, {4, 0, 9, 9}, {7, 0, 5, 5},
    };
    for (const Case& c : cases) {
        int n = c.k;
        int ib = c.ib_in;
        PARPNT(m, n, ib);
        EXPECT_EQ(n, c.n) << c.k;
        EXPECT_EQ(ib, c.ib) << c.k;
    }
    EXPECT_TRUE(t::modal_log().empty());
}

}  // namespace
