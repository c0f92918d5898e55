// The spread's extent and spacing, and its position tables: spacing classes,
// merges of close shot positions, membership, node counts, growth of the
// geophone list, masked shots, degenerate spacings and storage failures.
#include "model/shot_positions.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/testing.h"
#include "model/model_settings.h"
#include "model/spread_extent.h"
#include "tests/common/synthetic_spreads.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using tv::test::ShotPoints;
using tv::test::hand_spread;
using tv::test::stations;

// A shot at xs recording at the positions (times irrelevant here).
ShotPoints at(float xs, std::vector<float> pos, bool masked = false) {
    std::vector<float> times(pos.size(), 10.0f);
    return ShotPoints(xs, std::move(pos), std::move(times), {}, masked);
}

struct SpacingChoice {
    int before = 0;
    ~SpacingChoice() { IGSPACE = before; }
    explicit SpacingChoice(int v) : before(IGSPACE) { IGSPACE = v; }
};

TEST(GeoMinMax, ChoosesTheSpacingIgspaceAsksFor) {
    std::vector<float> geo = stations(0.0f, 46.0f, 2.0f);
    geo.push_back(50.0f);
    struct Case {
        int igspace;
        float spacing;
    } cases[] = {{-1, 2.0f}, {0, 2.0f}, {1, 4.0f}};
    for (const Case& c : cases) {
        SpacingChoice choice(c.igspace);
        PICKFILE pf = hand_spread({at(0.0f, geo)}, 7.0f);
        const float m = GEOMINMAX(pf);
        EXPECT_EQ(pf.GEOSPACE, c.spacing) << c.igspace;
        EXPECT_EQ(pf.XFIRST, 0.0f);
        EXPECT_EQ(pf.XLAST, 50.0f);
        EXPECT_FLOAT_EQ(m, 50.0f / 24.0f);
    }
}

TEST(GeoMinMax, ClassesTiesOrderAndTheEleventhDistance) {
    SpacingChoice choice(0);
    struct Case {
        const char* what;
        std::vector<ShotPoints> shots;
        int igspace;
        float spacing;
    };
    // Eleven different distances 1.0, 1.1, ..., 2.0 after ten 3.0s would be
    // classified; here ten classes of one distance each, then an eleventh.
    std::vector<float> eleven{0.0f};
    for (int k = 0; k < 11; ++k) eleven.push_back(eleven.back() + 10.0f + static_cast<float>(k));
    const std::vector<Case> cases = {
        // Storage order: 0, 10, 4, 6 gives 10, 6, 2 (no distance of 4).
        {"storage order", {at(0.0f, {0.0f, 10.0f, 4.0f, 6.0f})}, 0, 2.0f},
        {"storage order largest", {at(0.0f, {0.0f, 10.0f, 4.0f, 6.0f})}, 1, 10.0f},
        // Two of 2.0, then two of 2.5: the class created last wins the tie.
        {"tie", {at(0.0f, {0.0f, 2.0f, 4.0f, 6.5f, 9.0f})}, 0, 2.5f},
        // The eleventh distance (20) is in no class but is the largest.
        {"eleventh largest", {at(0.0f, eleven)}, 1, 20.0f},
        {"eleventh most common", {at(0.0f, eleven)}, 0, 19.0f},
        // Masked shots take no part.
        {"masked", {at(0.0f, {0.0f, 3.0f, 6.0f}), at(0.0f, {0.0f, 1.0f, 2.0f, 3.0f}, true)}, 0, 3.0f},
        // Shared stations (distance 0) and distances below m / 10 are ignored.
        {"shared stations", {at(0.0f, {0.0f, 0.0f, 5.0f, 10.0f, 10.1f, 15.0f})}, -1, 4.9f},
    };
    for (const Case& c : cases) {
        IGSPACE = c.igspace;
        PICKFILE pf = hand_spread(c.shots, 99.0f);
        GEOMINMAX(pf);
        EXPECT_FLOAT_EQ(pf.GEOSPACE, c.spacing) << c.what;
    }
}

TEST(GeoMinMax, WithoutUsableShotsKeepsTheSpacing) {
    struct Case {
        const char* what;
        std::vector<ShotPoints> shots;
        float first, last;
    } cases[] = {
        {"no shots", {}, 1.0e30f, -1.0e30f},
        {"all masked", {at(0.0f, {0.0f, 2.0f}, true)}, 1.0e30f, -1.0e30f},
        {"one geophone each", {at(0.0f, {4.0f}), at(9.0f, {6.0f})}, 4.0f, 6.0f},
        {"all at one station", {at(0.0f, {5.0f, 5.0f, 5.0f})}, 5.0f, 5.0f},
    };
    for (int choice = -1; choice <= 1; ++choice) {
        SpacingChoice keep(choice);
        for (const Case& c : cases) {
            PICKFILE pf = hand_spread(c.shots, 3.5f);
            GEOMINMAX(pf);
            EXPECT_EQ(pf.GEOSPACE, 3.5f) << c.what << " " << choice;
            EXPECT_EQ(pf.XFIRST, c.first) << c.what;
            EXPECT_EQ(pf.XLAST, c.last) << c.what;
        }
    }
}

// The sorted tables of a spread at spacing 2, measured first.
PICKFILE sorted(const std::vector<ShotPoints>& shots, float dx = 2.0f) {
    PICKFILE pf = hand_spread(shots, dx);
    pf.XFIRST = 0.0f;
    pf.XLAST = 1000.0f;
    bool error = true;
    SORTSHOTS(pf, error);
    EXPECT_FALSE(error);
    return pf;
}

std::vector<float> head(const std::vector<float>& v, int n) {
    return std::vector<float>(v.begin(), v.begin() + std::min<int>(n, v.size()));
}

TEST(SortShots, MergesClosePositionsPairwise) {
    const std::vector<float> geo = stations(90.0f, 110.0f, 2.0f);
    struct Case {
        std::vector<float> shots;
        std::vector<float> positions;
    } cases[] = {
        {{100.0f, 100.2f}, {100.0f}},
        {{100.2f, 100.0f}, {100.0f}},
        {{100.0f, 101.0f}, {100.0f, 101.0f}},
        {{99.5f, 99.9f}, {99.9f}},
        {{0.0f, 0.4f, 0.8f}, {0.0f, 0.8f}},
        {{0.9f, 1.1f}, {0.9f}},  // equal distance from the grid: the lower survives
        {{100.0f, 100.0f}, {100.0f}},
    };
    for (const Case& c : cases) {
        std::vector<ShotPoints> shots;
        for (float x : c.shots) shots.push_back(at(x, geo));
        const PICKFILE pf = sorted(shots);
        ASSERT_EQ(pf.NSHOTPOS, static_cast<int>(c.positions.size())) << c.shots[0];
        EXPECT_EQ(pf.SHOTPOS, c.positions) << c.shots[0];
        EXPECT_EQ(pf.SPANMIN.size(), c.positions.size());
        // The shots keep their order.
        for (std::size_t s = 0; s < c.shots.size(); ++s) EXPECT_EQ(pf.SHOTS[s].SHOTX, c.shots[s]);
    }
}

TEST(SortShots, MembershipRangesAndNodeCounts) {
    const std::vector<float> geo = stations(0.0f, 46.0f, 2.0f);
    // 100.4 belongs to 100 (0.2 spacings), 100.6 (0.3) does not; the merge
    // leaves both 100 and 100.6 since they are 0.6 apart, and 100.4 belongs
    // to 100.6 as well.
    PICKFILE pf = sorted({at(100.0f, {98.0f, 100.0f}), at(100.4f, {100.0f, 104.0f}),
                          at(100.6f, {90.0f, 96.0f})});
    ASSERT_EQ(pf.SHOTPOS, (std::vector<float>{100.0f, 100.6f}));
    EXPECT_EQ(pf.SPANMIN[0], 98.0f);
    EXPECT_EQ(pf.SPANMAX[0], 104.0f);
    EXPECT_EQ(pf.SPANMIN[1], 90.0f);
    EXPECT_EQ(pf.SPANMAX[1], 104.0f);

    // A shot over 0..46 at spacing 2 spans 24 nodes; a position with two
    // such shots whose index-matching shot is one of them counts 72.
    EXPECT_EQ(tv::shot_node_count(hand_spread({at(0.0f, geo)}, 2.0f).SHOTS[0], 2.0f), 24);
    PICKFILE two = sorted({at(0.0f, geo), at(0.0f, geo)});
    EXPECT_EQ(two.NSHOTPOS, 1);
    EXPECT_EQ(two.NSPANMAX, 72);
    EXPECT_EQ(two.NGEOPOS, 24);
    EXPECT_EQ(head(two.GEOPOS, 3), (std::vector<float>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(two.GEOPOS.size(), 1000u);

    // A shot without geophones adds its position and a node count of 0.
    PICKFILE empty = sorted({at(10.0f, {}), at(20.0f, {20.0f, 22.0f})});
    EXPECT_EQ(empty.SHOTPOS, (std::vector<float>{10.0f, 20.0f}));
    EXPECT_EQ(empty.SPANMIN[0], 1.0e30f);
    EXPECT_EQ(empty.SPANMAX[0], -1.0e30f);
    EXPECT_EQ(empty.NSPANMAX, 2 + 2);
}

TEST(SortShots, MaskedShotsAndNoShots) {
    const std::vector<float> geo = stations(0.0f, 10.0f, 2.0f);
    // The masked shot 1 adds nothing but starts the count of position 1.
    PICKFILE pf = sorted({at(0.0f, stations(0.0f, 46.0f, 2.0f), true), at(4.0f, geo)});
    EXPECT_EQ(pf.SHOTPOS, (std::vector<float>{4.0f}));
    EXPECT_EQ(pf.NGEOPOS, 6);
    EXPECT_EQ(pf.SPANMIN[0], 0.0f);
    EXPECT_EQ(pf.SPANMAX[0], 10.0f);
    EXPECT_EQ(pf.NSPANMAX, 24 + 6);

    for (const std::vector<ShotPoints>& shots :
         {std::vector<ShotPoints>{}, std::vector<ShotPoints>{at(0.0f, geo, true)}}) {
        PICKFILE none = hand_spread(shots, 2.0f);
        none.XFIRST = 0.0f;
        none.XLAST = 100.0f;
        bool error = true;
        SORTSHOTS(none, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(none.NSHOTPOS, 0);
        EXPECT_EQ(none.NGEOPOS, 0);
        EXPECT_TRUE(none.SHOTPOS.empty());
        EXPECT_TRUE(none.SPANMIN.empty());
        EXPECT_TRUE(none.SPANMAX.empty());
        EXPECT_EQ(none.NSPANMAX, 0);
    }
}

TEST(SortShots, GeophoneListDoublesAndStaysAscending) {
    for (int n : {1001, 2001, 4500}) {
        std::vector<float> geo;
        for (int k = n; k >= 1; --k) geo.push_back(static_cast<float>(k));  // stored descending
        PICKFILE pf = sorted({at(0.0f, geo)}, 1.0f);
        ASSERT_EQ(pf.NGEOPOS, n);
        EXPECT_EQ(pf.GEOPOS.size(), n <= 2000 ? 2000u : (n <= 4000 ? 4000u : 8000u));
        EXPECT_TRUE(std::is_sorted(pf.GEOPOS.begin(), pf.GEOPOS.begin() + n));
        EXPECT_EQ(pf.GEOPOS[0], 1.0f);
        EXPECT_EQ(pf.GEOPOS[n - 1], static_cast<float>(n));
    }
    // Neighbours of one shot a last digit apart are its spacing: both stay.
    PICKFILE close = sorted({at(0.0f, {2.0f, std::nextafter(2.0f, 3.0f)})});
    EXPECT_EQ(close.NGEOPOS, 2);
    // Shots whose positions interleave come out as one ascending list; a
    // position with no value is left out, and of 0 and -0 the first met stays.
    PICKFILE mixed = sorted({at(0.0f, {6.0f, std::nanf(""), 0.0f, 3.0f}), at(1.0f, {-0.0f, 1.0f, 6.0f})});
    ASSERT_EQ(mixed.NGEOPOS, 4);
    EXPECT_EQ(head(mixed.GEOPOS, 4), (std::vector<float>{0.0f, 1.0f, 3.0f, 6.0f}));
    EXPECT_FALSE(std::signbit(mixed.GEOPOS[0]));
}

// Geophone positions of different shots closer than a thousandth of the
// smallest spacing are one receiver, the smallest of them kept, and
// count_geophone_positions counts as the sorting does; a masked shot's
// positions and spacing play no part, and without a spacing positions are
// compared exactly.
TEST(SortShots, PositionsCloserThanAThousandthOfTheSpacingAreOneReceiver) {
    const std::vector<float> line = stations(0.0f, 10.0f, 2.0f);  // 6 geophones 2 m apart
    const auto moved = [&](float by) {
        std::vector<float> v = line;
        for (float& x : v) x += by;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<ShotPoints> shots;
        int receivers;
        float first;
    };
    const std::vector<Case> cases = {
        {"a last digit apart", {at(0.0f, line), at(10.0f, moved(1.0e-6f))}, 6, 0.0f},
        {"just within a thousandth", {at(0.0f, moved(1.0e-6f)), at(10.0f, moved(0.0019f))}, 6, 1.0e-6f},
        {"just beyond a thousandth", {at(0.0f, line), at(10.0f, moved(0.0021f))}, 12, 0.0f},
        {"half a spacing apart", {at(0.0f, line), at(10.0f, moved(1.0f))}, 12, 0.0f},
        {"a masked shot 1 mm apart does not count", {at(0.0f, line), at(10.0f, moved(0.001f), true)}, 6, 0.0f},
        {"a masked shot's close spacing sets no distance",
         {at(0.0f, line), at(10.0f, moved(1.0e-6f)), at(5.0f, {3.0f, 3.0005f}, true)},
         6,
         0.0f},
        {"one geophone a shot: exactly", {at(0.0f, {5.0f}), at(10.0f, {std::nextafter(5.0f, 6.0f)})}, 2, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PICKFILE pf = sorted(c.shots);
        EXPECT_EQ(pf.NGEOPOS, c.receivers);
        ASSERT_GE(pf.NGEOPOS, 1);
        EXPECT_EQ(pf.GEOPOS[0], c.first);
        PICKFILE counted = hand_spread(c.shots, 2.0f);
        tv::count_geophone_positions(counted);
        EXPECT_EQ(counted.NGEOPOS, pf.NGEOPOS);
        EXPECT_EQ(head(counted.GEOPOS, counted.NGEOPOS), head(pf.GEOPOS, pf.NGEOPOS));
    }
}

TEST(SortShots, MeasuresAnUnmeasuredSpread) {
    SpacingChoice choice(0);
    struct Case {
        const char* what;
        float first, last, spacing;
    } cases[] = {
        {"never measured", 1.0e30f, -1.0e30f, 2.0f},
        {"zero spacing", 0.0f, 46.0f, 0.0f},
        {"spans less than one spacing", 0.0f, 0.9f, 2.0f},
    };
    for (const Case& c : cases) {
        PICKFILE pf = hand_spread({at(0.0f, stations(0.0f, 46.0f, 2.0f))}, c.spacing);
        pf.XFIRST = c.first;
        pf.XLAST = c.last;
        bool error = true;
        SORTSHOTS(pf, error);
        EXPECT_FALSE(error) << c.what;
        EXPECT_EQ(pf.GEOSPACE, 2.0f) << c.what;
        EXPECT_EQ(pf.XFIRST, 0.0f) << c.what;
        EXPECT_EQ(pf.XLAST, 46.0f) << c.what;
        EXPECT_EQ(pf.NSPANMAX, 48) << c.what;
    }
}

class SortShotsFailures : public tv::test::WithMainWindow {};

TEST_F(SortShotsFailures, NoSpacingIsRefused) {
    // Every geophone at one station: the spacing stays 0 after measuring.
    PICKFILE pf = hand_spread({at(0.0f, {5.0f, 5.0f}), at(10.0f, {5.0f})}, 0.0f);
    t::answer_message_box(MB_RESULT_OK);
    bool error = false;
    SORTSHOTS(pf, error);
    EXPECT_TRUE(error);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kSortShotsNoSpacing);
    EXPECT_EQ(pf.NSHOTPOS, 0);
}

TEST_F(SortShotsFailures, StorageFailuresAreReported) {
    std::vector<float> geo;
    for (int k = 1; k <= 1500; ++k) geo.push_back(static_cast<float>(k));
    // The first arrays, then the doubling of the geophone list.
    for (int k : {1, 2}) {
        t::start();
        PICKFILE pf = hand_spread({at(0.0f, geo)}, 1.0f);
        pf.XFIRST = 0.0f;
        pf.XLAST = 1500.0f;
        t::answer_message_box(MB_RESULT_OK);
        bool error = false;
        bool fired = false;
        {
            tv::test::FailAllocation fail(k, 4000);
            SORTSHOTS(pf, error);
            fired = fail.fired();
        }
        ASSERT_TRUE(fired) << k;
        EXPECT_TRUE(error) << k;
        ASSERT_EQ(t::modal_log().size(), 1u) << k;
        EXPECT_EQ(t::modal_log()[0].text, tv::kSortShotsNoMemory);
    }
}

}  // namespace
