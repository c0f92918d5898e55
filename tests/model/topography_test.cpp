#include "storage/records/topography.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/model/model_builders.h"
#include "tests/model/model_fixtures.h"
#include "tests/storage/alloc_failure.h"

namespace {

struct Geo {
    float x;
    float z;
};

void add_shot(PICKFILE& pf, float sx, float sz, const std::vector<Geo>& geos, bool masked = false) {
    SHOTTIMES s;
    int status = 0;
    ALLOCSH(s, static_cast<int>(geos.size()), status);
    EXPECT_EQ(status, 0);
    s.NGEO = static_cast<int>(geos.size());
    s.SHOTX = sx;
    s.SHOTELEV = sz;
    s.LSHOTMASK = masked;
    for (std::size_t j = 0; j < geos.size(); ++j) {
        s.OFFSETS[j] = geos[j].x;
        s.GEOLOCZ[j] = geos[j].z;
    }
    pf.SHOTS.push_back(std::move(s));
    pf.NSHOTS = static_cast<int>(pf.SHOTS.size());
}

std::vector<float> head(const std::vector<float>& v, int n) {
    return {v.begin(), v.begin() + n};
}

void expect_closed(const LAYERMODEL& m) {
    const int n = m.NTOPO;
    ASSERT_GE(static_cast<int>(m.XTOPO.size()), n + 4);
    const float xc[4] = {1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f};
    const float zc[4] = {m.ZTOPO[n - 1], -1.0e11f, -1.0e11f, m.ZTOPO[0]};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.XTOPO[n + k], xc[k]) << k;
        EXPECT_EQ(m.ZTOPO[n + k], zc[k]) << k;
    }
}

}  // namespace

TEST(MakeTopo, TwoShotsOverOneSpread) {
    // Shots at 0 and 48 m recorded by 24 geophones at 2..48 m, all at 100.
    std::vector<Geo> geos;
    for (int j = 1; j <= 24; ++j) geos.push_back({2.0f * j, 100.0f});
    PICKFILE pf;
    add_shot(pf, 0.0f, 100.0f, geos);
    add_shot(pf, 48.0f, 100.0f, geos);
    LAYERMODEL m;
    m.map_coordinates = true;
    int status = 7;
    MAKETOPO(pf, m, true, status);
    EXPECT_EQ(status, 7);  // the caller's flag is left alone
    ASSERT_EQ(m.NTOPO, 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(m.XTOPO[i], 2.0f * i);
        EXPECT_EQ(m.ZTOPO[i], 100.0f);
    }
    expect_closed(m);
    EXPECT_EQ(m.XTOPO.size(), 1000u);
    EXPECT_EQ(m.XEAST, std::vector<float>(1000, 1.0e20f));
    EXPECT_EQ(m.YNORTH, std::vector<float>(1000, 1.0e20f));
    EXPECT_FALSE(m.map_coordinates);
    EXPECT_TRUE(tv::test::ModelIsValid(m));
}

TEST(MakeTopo, WhichPointsAreKept) {
    struct Case {
        const char* what;
        std::vector<Geo> geos;
        std::vector<float> want_x;
        std::vector<float> want_z;
    };
    const Case cases[] = {
        {"first elevation at a position wins", {{10, 5}, {10, 7}}, {0, 10}, {1, 5}},
        {"nearly equal to the point below is dropped", {{10, 5}, {10.000005f, 6}}, {0, 10}, {1, 5}},
        {"nearly equal to the point above is added", {{10, 5}, {9.999995f, 6}},
         {0, 9.999995f, 10}, {1, 6, 5}},
        {"elevation limits are inclusive",
         {{1, -500.0f}, {2, 30000.0f}, {3, -500.1f}, {4, 30000.1f}, {5, 1.0e20f}},
         {0, 1, 2}, {1, -500.0f, 30000.0f}},
        {"points are sorted", {{30, 3}, {-10, 4}, {20, 2}}, {-10, 0, 20, 30}, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        PICKFILE pf;
        add_shot(pf, 0.0f, 1.0f, c.geos);
        LAYERMODEL m;
        int status = 0;
        MAKETOPO(pf, m, true, status);
        ASSERT_EQ(m.NTOPO, static_cast<int>(c.want_x.size())) << c.what;
        EXPECT_EQ(head(m.XTOPO, m.NTOPO), c.want_x) << c.what;
        EXPECT_EQ(head(m.ZTOPO, m.NTOPO), c.want_z) << c.what;
        expect_closed(m);
    }
}

TEST(MakeTopo, MaskedAndEmptyShots) {
    PICKFILE pf;
    add_shot(pf, 5.0f, 10.0f, {{6, 10}}, /*masked=*/true);
    add_shot(pf, 7.0f, 11.0f, {});  // no geophones: its shot point only
    add_shot(pf, 9.0f, 12.0f, {{8, 3}});
    pf.SHOTS[2].NGEO = -1;  // a negative count: nothing at all
    LAYERMODEL m;
    int status = 0;
    MAKETOPO(pf, m, true, status);
    ASSERT_EQ(m.NTOPO, 1);
    EXPECT_EQ(m.XTOPO[0], 7.0f);
    EXPECT_EQ(m.ZTOPO[0], 11.0f);
    expect_closed(m);

    // No usable point: no surface and no closing points.
    PICKFILE none;
    MAKETOPO(none, m, true, status);
    EXPECT_EQ(m.NTOPO, 0);
    EXPECT_EQ(m.XTOPO, std::vector<float>(1000, 0.0f));
}

TEST(MakeTopo, MergeKeepsPointsAndGrowsOnFirstAddition) {
    LAYERMODEL m;
    tv::test::set_topography(m, {0.0f, 20.0f}, {1.0f, 2.0f});
    m.XEAST.assign(m.XTOPO.size(), 500.0f);
    m.YNORTH.assign(m.XTOPO.size(), 600.0f);
    m.map_coordinates = true;
    int status = 0;

    PICKFILE same;  // only known positions: nothing added
    add_shot(same, 0.0f, 9.0f, {{20.0f, 9.0f}});
    MAKETOPO(same, m, false, status);
    EXPECT_EQ(m.NTOPO, 2);
    EXPECT_EQ(head(m.ZTOPO, 2), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(m.XEAST[0], 500.0f);
    EXPECT_TRUE(m.map_coordinates);
    expect_closed(m);

    PICKFILE more;
    add_shot(more, 10.0f, 5.0f, {{30.0f, 3.0f}, {20.0f, 8.0f}});
    MAKETOPO(more, m, false, status);
    ASSERT_EQ(m.NTOPO, 4);
    EXPECT_EQ(head(m.XTOPO, 4), (std::vector<float>{0, 10, 20, 30}));
    EXPECT_EQ(head(m.ZTOPO, 4), (std::vector<float>{1, 5, 2, 3}));
    EXPECT_EQ(m.XTOPO.size(), 2u + 1000u);  // NTOPO + 1000 at the first addition
    // Imported coordinates stay with their points; new points have none.
    ASSERT_EQ(m.XEAST.size(), 1002u);
    EXPECT_EQ(head(m.XEAST, 5), (std::vector<float>{500.0f, 1.0e20f, 500.0f, 1.0e20f, 1.0e20f}));
    EXPECT_EQ(head(m.YNORTH, 4), (std::vector<float>{600.0f, 1.0e20f, 600.0f, 1.0e20f}));
    EXPECT_TRUE(m.map_coordinates);
    expect_closed(m);

    // A merge into a table without coordinates leaves the switch off.
    LAYERMODEL plain;
    tv::test::set_topography(plain, {0.0f, 20.0f}, {1.0f, 2.0f});
    plain.map_coordinates = true;
    MAKETOPO(more, plain, false, status);
    EXPECT_FALSE(plain.map_coordinates);
}

TEST(MakeTopo, GrowsPastItsCapacity) {
    std::vector<Geo> geos;
    for (int j = 2500; j >= 1; --j) geos.push_back({static_cast<float>(j), 0.5f * j});
    PICKFILE pf;
    add_shot(pf, 0.0f, 0.0f, geos);
    LAYERMODEL m;
    int status = 0;
    MAKETOPO(pf, m, true, status);
    ASSERT_EQ(m.NTOPO, 2501);
    EXPECT_EQ(m.XTOPO.size(), 3000u);
    for (int i = 0; i < m.NTOPO; ++i) ASSERT_EQ(m.XTOPO[i], static_cast<float>(i));
    expect_closed(m);
    EXPECT_TRUE(tv::test::ModelIsValid(m));
}

TEST(MakeTopo, OutOfMemoryKeepsTheTopography) {
    LAYERMODEL m;
    tv::test::set_topography(m, {0.0f, 20.0f}, {1.0f, 2.0f});
    const LAYERMODEL before = m;
    PICKFILE pf;
    add_shot(pf, 10.0f, 5.0f, {{30.0f, 3.0f}});
    int status = 0;
    {
        tv::test::FailAllocation fail(1, 4000);
        MAKETOPO(pf, m, true, status);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(m.NTOPO, before.NTOPO);
    EXPECT_EQ(m.XTOPO, before.XTOPO);
    EXPECT_EQ(m.ZTOPO, before.ZTOPO);
}
