/*
 * Checks the fault list of a LAYERMODEL and the invariants that model_violations reports. The
 * fault tests put values in through add_fault, take them out through delete_fault, and compare
 * count, capacity and stored positions afterwards, also when the new storage is refused. The
 * invariant tests first expect sound models to pass, then spoil a fresh copy of one model per case
 * and compare the whole set of reported invariant numbers.
 */
#include "model/layer_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/model/model_fixtures.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::ModelIsValid;

// FAULTPOS is as long as the capacity MAXFAULTS, so the spare entries behind the first NFAULTS are
// cut off before a comparison.
std::vector<float> faults(const LAYERMODEL& m) {
    return {m.FAULTPOS.begin(), m.FAULTPOS.begin() + m.NFAULTS};
}

// A set, so an invariant broken at several places counts once and the order of the reports does
// not matter.
std::set<int> broken(const LAYERMODEL& m) {
    std::set<int> s;
    for (const tv::ModelViolation& v : tv::model_violations(m)) s.insert(v.invariant);
    return s;
}

// Three layer bodies over five nodes, under a topography, with two faults.
LAYERMODEL sound_model() {
    // Five nodes and four closing vertices give each body 9 vertices, 27 in all. Boundaries 1 and
    // 2 meet at x = 50, both at -8, so touching boundaries count as sound here.
    LAYERMODEL m = tv::test::layer_model(
        600.0f, {1500.0f, 2500.0f, 4000.0f}, {0.0f, 25.0f, 50.0f, 75.0f, 100.0f},
        {{-5.0f, -6.0f, -8.0f, -7.0f, -5.0f},
         {-15.0f, -16.0f, -8.0f, -17.0f, -20.0f},
         {-40.0f, -42.0f, -44.0f, -46.0f, -48.0f}});
    tv::test::set_topography(m, {-10.0f, 40.0f, 110.0f}, {1.0f, 2.0f, 0.5f});
    // Two faults already bring the capacity to 11, which the case that sets NFAULTS to 12 relies
    // on.
    EXPECT_EQ(tv::add_fault(m, 30.0f), 0);
    EXPECT_EQ(tv::add_fault(m, 70.0f), 0);
    return m;
}

}  // namespace

TEST(Faults, ListGrowsByTenAndStaysSorted) {
    LAYERMODEL m;
    // The value 10 comes twice, so duplicates must both be kept, and -5 arrives after larger
    // values, so it has to move the whole list up.
    const float xs[] = {50, 10, 30, 10, -5, 80, 20, 60, 40, 70, 90, 15};
    // The first fault brings room for 11, and the twelfth, which no longer fits, brings it to 22.
    const int want_max[] = {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 22};
    std::vector<float> sorted;
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(tv::add_fault(m, xs[i]), 0);
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), xs[i]), xs[i]);
        EXPECT_EQ(m.NFAULTS, i + 1);
        EXPECT_EQ(m.MAXFAULTS, want_max[i]) << "after fault " << i + 1;
        EXPECT_EQ(static_cast<int>(m.FAULTPOS.size()), m.MAXFAULTS);
        EXPECT_EQ(faults(m), sorted);
    }
    EXPECT_EQ(m.FAULTPOS.front(), -5.0f);  // the one below all others went first
    EXPECT_TRUE(ModelIsValid(m));
}

TEST(Faults, Delete) {
    // k counts from 1, so 0 and NFAULTS + 1 are the nearest values out of range; both must give -1
    // and leave the list alone.
    struct Case {
        std::vector<float> before;
        int k;
        int status;
        std::vector<float> after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 2, 0, {1, 3, 4}},
        {{1, 2, 3, 4}, 1, 0, {2, 3, 4}},
        {{1, 2, 3, 4}, 4, 0, {1, 2, 3}},  // the last: nothing moves
        {{7}, 1, 0, {}},                  // the only one
        {{1, 2}, 0, -1, {1, 2}},          // no such fault
        {{1, 2}, 3, -1, {1, 2}},
        {{}, 1, -1, {}},
    };
    for (const Case& c : cases) {
        LAYERMODEL m;
        for (float x : c.before) ASSERT_EQ(tv::add_fault(m, x), 0);
        const int max_before = m.MAXFAULTS;
        EXPECT_EQ(tv::delete_fault(m, c.k), c.status) << c.k;
        EXPECT_EQ(faults(m), c.after) << c.k;
        EXPECT_EQ(m.MAXFAULTS, max_before);  // the storage stays
        EXPECT_EQ(static_cast<int>(m.FAULTPOS.size()), max_before);
    }
}

TEST(Faults, FailedGrowthKeepsTheListAndStoresNothing) {
    // A full list of eleven: the twelfth needs new storage, which fails.
    LAYERMODEL m;
    // Added from 110 down to 10, so each new fault goes in at the front until the eleven places
    // are full.
    for (int i = 0; i < 11; ++i) ASSERT_EQ(tv::add_fault(m, 10.0f * (11 - i)), 0);
    const std::vector<float> before = m.FAULTPOS;
    {
        // The size given is that of the grown list, 22 floats. The inner block confines the guard
        // to the one call under test.
        tv::test::FailAllocation fail(1, 22 * sizeof(float));
        EXPECT_EQ(tv::add_fault(m, 5.0f), -1);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(m.NFAULTS, 11);
    EXPECT_EQ(m.MAXFAULTS, 11);
    EXPECT_EQ(m.FAULTPOS, before);
    EXPECT_TRUE(ModelIsValid(m));
    EXPECT_EQ(std::string(tv::kGrowFaultsFailed), "CANNOT ALLOCATE ARRAYS IN GrowFaults");

    // The first fault of an empty list, failing: still no faults.
    LAYERMODEL empty;
    {
        tv::test::FailAllocation fail(1, 11 * sizeof(float));
        EXPECT_EQ(tv::add_fault(empty, 5.0f), -1);
    }
    EXPECT_EQ(empty.NFAULTS, 0);
    EXPECT_EQ(empty.MAXFAULTS, 0);
    EXPECT_TRUE(empty.FAULTPOS.empty());

    // GROWFAULTS itself: status -1, storage and capacity as they were.
    m.NFAULTS = 12;
    // NFAULTS already counts the entry to come, so 12 asks for one place more than the eleven
    // stored.
    int status = 0;
    {
        tv::test::FailAllocation fail(1, 22 * sizeof(float));
        GROWFAULTS(m, status);
    }
    EXPECT_EQ(status, -1);
    EXPECT_EQ(m.MAXFAULTS, 11);
    EXPECT_EQ(m.FAULTPOS, before);
    // And on success it keeps entries 1..NFAULTS - 1.
    GROWFAULTS(m, status);
    // status still held -1 from the failed call, so 0 here shows that success writes it too.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.MAXFAULTS, 22);
    EXPECT_EQ(std::vector<float>(m.FAULTPOS.begin(), m.FAULTPOS.begin() + 11), before);
}

TEST(ModelInvariants, SoundModelsPass) {
    EXPECT_TRUE(ModelIsValid(LAYERMODEL{}));
    const LAYERMODEL m = sound_model();
    EXPECT_TRUE(ModelIsValid(m));
    // The three-layer model of an estimation: two bodies, LVFIX from 0 to 2,
    // three blocks of node velocities.
    const LAYERMODEL e = tv::test::flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
    EXPECT_EQ(e.NBOD, 2);
    EXPECT_EQ(e.LVFIX.size(), 3u);
    // One block of node velocities for the background and one for each body: two nodes and four
    // closing vertices make 6, three blocks make 18.
    EXPECT_EQ(e.VVRT.size(), 3u * e.IV2[0]);
    EXPECT_TRUE(ModelIsValid(e));
    // The fixed seed gives the same models on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int nbod = 1; nbod <= 6; ++nbod) {
        EXPECT_TRUE(ModelIsValid(tv::test::random_dipping_model(rng, nbod)));
    }
}

TEST(ModelInvariants, BrokenModelsNameTheInvariant) {
    // Vertices of body 2 are 10..18 (M = 9), of body 3 19..27.
    struct Case {
        const char* what;
        std::function<void(LAYERMODEL&)> spoil;
        std::set<int> invariants;
    };
    // Array indices count from 0: vertex p of body b + 1 lies at 9 * b + p, and p from 5 to 8 are
    // the closing vertices. ZVRT[9 + 5] is thus the first closing vertex of body 2, which has to
    // repeat the -20 of its last node. Some changes break several rules at once, and the set then
    // lists them all.
    const Case cases[] = {
        {"negative body count", [](LAYERMODEL& m) { m.NBOD = -1; }, {1}},
        {"gap in the vertex runs", [](LAYERMODEL& m) { m.IV1[1] = 11; }, {1}},
        {"body ending before it starts", [](LAYERMODEL& m) { m.IV2[2] = 18; }, {1}},
        {"short vertex array", [](LAYERMODEL& m) { m.ZVRT.pop_back(); }, {1}},
        {"LVFIX without index 0", [](LAYERMODEL& m) { m.LVFIX.pop_back(); }, {1}},
        {"boundary points out of order",
         [](LAYERMODEL& m) {
             // Swapped in all three bodies alike, so their vertex x still agree and invariant 4
             // stays whole.
             for (int b = 0; b < 3; ++b) std::swap(m.XVRT[9 * b + 1], m.XVRT[9 * b + 2]);
         },
         {2}},
        {"closing vertex off its boundary", [](LAYERMODEL& m) { m.ZVRT[9 + 5] = -19.0f; }, {2}},
        {"closing vertex not far", [](LAYERMODEL& m) { m.XVRT[18 + 6] = 1.0e9f; }, {2, 4}},
        {"layer body without boundary points",
         [](LAYERMODEL& m) { m.IV2[0] = 4; m.IV1[1] = 5; }, {2, 4, 8}},
        {"boundary 3 above boundary 2",
         [](LAYERMODEL& m) { m.ZVRT[18 + 2] = -7.0f; }, {3}},
        {"bodies of unequal vertex x", [](LAYERMODEL& m) { m.XVRT[9 + 2] = 51.0f; }, {4}},
        {"short node velocities", [](LAYERMODEL& m) { m.VVRT.resize(3 * 9); }, {6}},
        {"short node flags", [](LAYERMODEL& m) { m.LVVFIX.resize(30); }, {6}},
        {"lock below 1", [](LAYERMODEL& m) { m.IPOINT[4] = 0; }, {7}},
        {"lock beyond the vertices", [](LAYERMODEL& m) { m.IPOINT[4] = 28; }, {7}},
        {"locked vertex free", [](LAYERMODEL& m) { m.IPOINT[13] = 4; }, {7}},
        {"stale level", [](LAYERMODEL& m) { m.ILEVL[2] = 2; }, {8}},
        {"stale enclosing body", [](LAYERMODEL& m) { m.INCLBD[2] = 1; }, {8}},
        {"surface out of order", [](LAYERMODEL& m) { std::swap(m.XTOPO[0], m.XTOPO[1]); }, {9}},
        {"surface closing point", [](LAYERMODEL& m) { m.ZTOPO[3] = 0.0f; }, {9}},
        {"short map coordinates", [](LAYERMODEL& m) { m.YNORTH.resize(3); }, {9}},
        {"more faults than room", [](LAYERMODEL& m) { m.NFAULTS = 12; }, {10}},
        {"faults out of order", [](LAYERMODEL& m) { std::swap(m.FAULTPOS[0], m.FAULTPOS[1]); }, {10}},
        {"fault storage short", [](LAYERMODEL& m) { m.FAULTPOS.resize(5); }, {10}},
    };
    for (const Case& c : cases) {
        LAYERMODEL m = sound_model();
        c.spoil(m);
        // The sets must be equal, so a further invariant reported by mistake fails the case just
        // as a missed one does.
        EXPECT_EQ(broken(m), c.invariants) << c.what << "\n" << ModelIsValid(m).message();
    }
}
