// Shot pairs: the halves of a pair from one or several records at a
// position, the combination of readings at one position, the insertion's
// order rule (and the halves against the point-by-point insertion), the
// pairs of a run built one after the other, masks, the position tolerance, growth of the halves for
// repeated shots and dense stations, the single-segment branch, the frames
// of the two graphs, and the layer spans and their overlap.
#include "grm/pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "grm/travel_time_axes.h"
#include "library/arrays.h"
#include "tests/grm/grm_spreads.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::half_of;
using tv::test::hand_spread;
using tv::test::pair_for;
using tv::test::ShotPoints;

// An axis record with recognisable values, to see whether a build touched it.
AXISREC marked_axes() {
    AXISREC a;
    a.XORIG = 9.0f;
    a.XSTART = -7.0f;
    a.NX = 3;
    a.NY = 3;
    return a;
}

// Builds the pair xf, xr of the spread with depths and uphole times of its own.
struct Built {
    PICKFILE pair;
    AXISREC axes = marked_axes();
    int highest = 0;
    int status = 0;
};
Built build(const PICKFILE& spread, float xf, float xr, bool shift = false) {
    Built b;
    b.pair = pair_for(spread);
    b.status = BUILDPAIR(spread, b.pair, xf, xr, 1.5f, 2.5f, 3.0f, 4.0f, b.highest, b.axes, shift);
    return b;
}

TEST(BuildPair, OneRecordPerPositionGivesTheBranchesBeyondAndBefore) {
    // Shots at 0, 50 and 100, each recording 0..100 every 10 m.
    std::vector<ShotPoints> shots;
    for (float xs : {0.0f, 50.0f, 100.0f}) {
        ShotPoints p;
        p.x = xs;
        for (int k = 0; k <= 10; ++k) {
            const float x = 10.0f * k;
            p.pos.push_back(x);
            p.t.push_back(std::fabs(x - xs) * 0.5f + xs * 0.01f);
            p.layer.push_back(std::fabs(x - xs) > 20.0f ? 2 : 0);
        }
        shots.push_back(p);
    }
    PICKFILE spread = hand_spread(shots, 10.0f, 2);
    spread.NGEOMAX = 11;
    Built b = build(spread, 0.0f, 50.0f);
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.pair.NLAYERS, 2);
    EXPECT_EQ(b.pair.NGEOMAX, 11);
    EXPECT_EQ(b.highest, 2);
    const SHOTTIMES& fwd = b.pair.SHOTS[0];
    const SHOTTIMES& rev = b.pair.SHOTS[1];
    EXPECT_EQ(fwd.SHOTX, 0.0f);
    EXPECT_EQ(fwd.SHOTDEPTH, 1.5f);
    EXPECT_EQ(fwd.UPHOLE, 3.0f);
    EXPECT_EQ(rev.SHOTX, 50.0f);
    EXPECT_EQ(rev.SHOTDEPTH, 2.5f);
    EXPECT_EQ(rev.UPHOLE, 4.0f);
    // The forward half is shot 1 as recorded; the reverse half shot 2's
    // points 0..50, ascending.
    const auto f = half_of(fwd);
    EXPECT_EQ(f.pos, shots[0].pos);
    EXPECT_EQ(f.t, shots[0].t);
    EXPECT_EQ(f.layer, shots[0].layer);
    const auto r = half_of(rev);
    EXPECT_EQ(r.pos, (std::vector<float>{0, 10, 20, 30, 40, 50}));
    EXPECT_EQ(r.t, (std::vector<float>(shots[1].t.begin(), shots[1].t.begin() + 6)));
    // The pair graph: round axes over the pair, the fixed frame.
    EXPECT_EQ(b.axes.XSTART, 0.0f);
    EXPECT_GE(b.axes.XSTART + b.axes.NX * b.axes.XSTEP, 100.0f);
    EXPECT_EQ(b.axes.YSTART, 0.0f);
    EXPECT_GE(b.axes.YSTART + b.axes.NY * b.axes.YSTEP, 50.0f);
    EXPECT_EQ(b.axes.XORIG, 1.25f);
    EXPECT_EQ(b.axes.YORIG, 4.25f);
    EXPECT_EQ(b.axes.XCLIP1, 0.0f);
    EXPECT_EQ(b.axes.XCLIP2, 8.0f);
    EXPECT_EQ(b.axes.YCLIP2, 3.0f);
    EXPECT_FLOAT_EQ(b.axes.XLEN, 8.0f / b.axes.NX);
    EXPECT_FLOAT_EQ(b.axes.YLEN, 3.0f / b.axes.NY);
    EXPECT_FALSE(b.axes.LBOTTOM);
    EXPECT_TRUE(b.axes.LLEFT);
    EXPECT_TRUE(b.axes.LRIGHT);
}

TEST(BuildPair, ReadingsAtOnePositionAreCombined) {
    // Two records at the forward shot 0 and two at the reverse shot 100. The
    // later record repeats one reading of the earlier at the same position,
    // 3 ms later; which of the two lands at the higher index follows from
    // the insertion rule: the repeat at 20 goes before the entry there.
    ShotPoints f1{0.0f, {0, 10, 20, 30, 40}, {0, 10, 20, 30, 35}};
    ShotPoints f2{0.0f, {20}, {23}};
    ShotPoints r1{100.0f, {60, 70, 80, 90, 100}, {35, 30, 20, 10, 0}};
    ShotPoints r2{100.0f, {80}, {23}};
    const PICKFILE spread = hand_spread({f1, f2, r1, r2}, 10.0f);
    struct Case {
        const char* what;
        bool shift;
        std::vector<float> fwd, rev;
    };
    // Forward: the repeat (23) lies at index 3, the first reading (20) at 4.
    // Shift: index 3 keeps the later reading's time, 20, and the points
    // beyond move by -3. Average: the mean. Reverse: the repeat (23) is
    // index 3, the first reading (20) index 4; shift moves index 3 and the
    // points before it by 20 - 23.
    const Case cases[] = {
        {"shift", true, {0, 10, 20, 27, 32}, {32, 27, 20, 10, 0}},
        {"average", false, {0, 10, 21.5f, 30, 35}, {35, 30, 21.5f, 10, 0}},
    };
    for (const Case& c : cases) {
        Built b = build(spread, 0.0f, 100.0f, c.shift);
        const auto f = half_of(b.pair.SHOTS[0]);
        const auto r = half_of(b.pair.SHOTS[1]);
        EXPECT_EQ(f.pos, (std::vector<float>{0, 10, 20, 30, 40})) << c.what;
        EXPECT_EQ(f.t, c.fwd) << c.what;
        EXPECT_EQ(r.pos, (std::vector<float>{60, 70, 80, 90, 100})) << c.what;
        EXPECT_EQ(r.t, c.rev) << c.what;
    }
}

TEST(BuildPair, CombinationRulesOfTheTwoHalves) {
    // Two readings at one position, 20 ms at the lower index and 23 ms at
    // the higher, with points beyond them in each half.
    // Forward: positions 0, 10, 20, 20, 30, 40 with times 0, 5, 20, 23, 30,
    // 35. Reverse: 60, 70, 80, 80, 90, 100 with 35, 30, 20, 23, 5, 0.
    ShotPoints f1{0.0f, {0, 10, 20, 30, 40}, {0, 5, 23, 30, 35}};
    ShotPoints f2{0.0f, {20}, {20}};
    ShotPoints r1{100.0f, {60, 70, 80, 90, 100}, {35, 30, 20, 5, 0}};
    ShotPoints r2{100.0f, {80}, {23}};
    // A repeat goes before the entry at its position, so the forward half
    // reads f2's 20 at i and f1's 23 at i + 1, the reverse half r2's 20 at
    // i - 1 and r1's 23 at i.
    r1.t[2] = 23.0f;
    r2.t[0] = 20.0f;
    const PICKFILE spread = hand_spread({f1, f2, r1, r2}, 10.0f);
    struct Case {
        bool shift;
        std::vector<float> fwd, rev;
    };
    // Forward: shift gives 23 at the shared position and 33, 38 beyond it;
    // average gives 21.5 and leaves 30, 35. Reverse (20 at i - 1, 23 at i):
    // shift gives 38, 33 and 23 at the shared position; average 35, 30, 21.5.
    const Case cases[] = {
        {true, {0, 5, 23, 33, 38}, {38, 33, 23, 5, 0}},
        {false, {0, 5, 21.5f, 30, 35}, {35, 30, 21.5f, 5, 0}},
    };
    for (const Case& c : cases) {
        Built b = build(spread, 0.0f, 100.0f, c.shift);
        EXPECT_EQ(half_of(b.pair.SHOTS[0]).t, c.fwd) << c.shift;
        EXPECT_EQ(half_of(b.pair.SHOTS[1]).t, c.rev) << c.shift;
    }
}

TEST(BuildPair, ThreeReadingsAtOnePositionBecomeOne) {
    ShotPoints a{0.0f, {0, 10, 20}, {0, 10, 20}};
    ShotPoints b{0.0f, {10}, {12}};
    ShotPoints c{0.0f, {10}, {14}};
    ShotPoints r{20.0f, {0, 20}, {20, 0}};
    const PICKFILE spread = hand_spread({a, b, c, r}, 10.0f);
    // Stored at 10: 14 (c), 12 (b), 10 (a); averaged pairwise: 13, then 11.5.
    Built avg = build(spread, 0.0f, 20.0f, false);
    EXPECT_EQ(half_of(avg.pair.SHOTS[0]).pos, (std::vector<float>{0, 10, 20}));
    EXPECT_EQ(half_of(avg.pair.SHOTS[0]).t, (std::vector<float>{0, 11.5f, 20}));
    // Shifted: the first combination moves index 2 and everything beyond it
    // (the third reading too) by 12 - 14, the second by the third reading's
    // shifted time less 12: 14, 12, 10, 20 become 12, 10, 8, 18, then 8, 14.
    Built sh = build(spread, 0.0f, 20.0f, true);
    EXPECT_EQ(half_of(sh.pair.SHOTS[0]).t, (std::vector<float>{0, 8, 14}));
}

TEST(BuildPair, InsertionCountsAHalfOfEqualPositionsAsAscending) {
    // Two records at the reverse shot 100: the first holds only the point at
    // the shot position, the second 90, 95, 100. Taken from the last point to
    // the first: 100 (first record), 100 (second) goes before it, then 95 and
    // 90 go before both, although the half's two end positions are equal.
    ShotPoints only{100.0f, {100}, {2}};
    ShotPoints full{100.0f, {90, 95, 100}, {10, 6, 1}};
    ShotPoints fwd{90.0f, {90, 95, 100}, {0, 4, 8}};
    const PICKFILE spread = hand_spread({fwd, only, full}, 5.0f);
    Built b = build(spread, 90.0f, 100.0f, true);
    const auto r = half_of(b.pair.SHOTS[1]);
    // Stored as 90, 95, 100 (1 ms), 100 (2 ms); the shift keeps the higher
    // index's 2 ms at 100 and moves 95 and 90 by +1.
    EXPECT_EQ(r.pos, (std::vector<float>{90, 95, 100}));
    EXPECT_EQ(r.t, (std::vector<float>{11, 7, 2}));
    // The same on the forward side: a record holding only its shot point
    // and one starting there.
    ShotPoints only_f{0.0f, {0}, {0}};
    ShotPoints full_f{0.0f, {0, 5, 10}, {1, 3, 5}};
    ShotPoints rev{10.0f, {0, 5, 10}, {5, 3, 0}};
    const PICKFILE spread2 = hand_spread({only_f, full_f, rev}, 5.0f);
    Built b2 = build(spread2, 0.0f, 10.0f, false);
    EXPECT_EQ(half_of(b2.pair.SHOTS[0]).pos, (std::vector<float>{0, 5, 10}));
    EXPECT_EQ(half_of(b2.pair.SHOTS[0]).t, (std::vector<float>{0.5f, 3, 5}));
}

// The half as the point-by-point insertion builds it: each point inserted
// (INSRTF, INSRTI) at the index the rule gives: 1 when the half is empty or
// its first position is not below the point's, the count + 1 when the point's
// is not below the last, else the first entry not below it.
void insert_one(SHOTTIMES& half, float x, float t, int layer) {
    const int n = half.NGEO;
    const float* pos = half.OFFSETS.data();
    int at = 1;
    if (n == 0 || pos[0] >= x) {
        at = 1;
    } else if (x >= pos[n - 1]) {
        at = n + 1;
    } else {
        at = static_cast<int>(std::lower_bound(pos, pos + n, x) - pos) + 1;
    }
    INSRTF(half.OFFSETS.data(), at, n + 1, x);
    INSRTF(half.TRTIMES.data(), at, n + 1, t);
    INSRTI(half.ILAYER.data(), at, n + 1, layer);
    half.NGEO = n + 1;
}
void insert_each(const PICKFILE& spread, SHOTTIMES& half, float p, bool forward, int& highest) {
    half.NGEO = 0;
    for (int s = 0; s < spread.NSHOTS; ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (shot.LSHOTMASK || shot.NGEO < 1 || !tv::at_shot_position(shot.SHOTX, p, spread.GEOSPACE)) continue;
        for (int i = 0; i < shot.NGEO; ++i) {
            const int k = forward ? i : shot.NGEO - 1 - i;
            const float x = shot.OFFSETS[k];
            if (shot.LMASK[k] || (forward ? x < shot.SHOTX : x > shot.SHOTX)) continue;
            insert_one(half, x, shot.TRTIMES[k], shot.ILAYER[k]);
            highest = std::max(highest, shot.ILAYER[k]);
        }
    }
}

// Records at positions 0, 50, .. (positions of them), one to three at each
// (the others up to a quarter spacing of 10 m away), of up to 29 points at
// stations 5 m apart from 0 (`stations` of them, some repeated) that run up,
// down or in random order and hold a NaN now and then, with masked points
// and records.
std::vector<ShotPoints> random_records(std::mt19937& rng, int positions, int stations) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ShotPoints> shots;
    for (int p = 0; p < positions; ++p) {
        const int records = 1 + static_cast<int>(unit(rng) * 3.0f);
        for (int r = 0; r < records; ++r) {
            ShotPoints s;
            s.x = 50.0f * static_cast<float>(p) + (r == 0 ? 0.0f : 2.4f * unit(rng));
            const int n = static_cast<int>(unit(rng) * 30.0f);
            for (int k = 0; k < n; ++k) {
                s.pos.push_back(5.0f * std::floor(unit(rng) * static_cast<float>(stations)));
                s.t.push_back(100.0f * unit(rng));
                s.layer.push_back(static_cast<int>(unit(rng) * 3.0f));
            }
            const float order = unit(rng);
            if (order < 0.3f) {
                std::sort(s.pos.begin(), s.pos.end());
            } else if (order < 0.6f) {
                std::sort(s.pos.rbegin(), s.pos.rend());
            }
            if (n > 0 && unit(rng) < 0.1f) s.pos[static_cast<std::size_t>(unit(rng) * n)] = std::nanf("");
            for (int k = 1; k <= n; ++k)
                if (unit(rng) < 0.1f) s.masked_points.push_back(k);
            s.masked = unit(rng) < 0.1f;
            shots.push_back(s);
        }
    }
    return shots;
}

// Both halves of every pair of positions against the point-by-point
// insertion, entry for entry and bit for bit, the arrays beyond the points
// untouched: spreads of several records at each position (up to a quarter
// spacing apart), whose points run up, down, in random order, repeat
// positions and hold a NaN now and then, with masked points and records.
TEST(BuildPair, HalvesAreTheInsertionsOneByOne) {
    std::mt19937 rng(29);
    for (int trial = 0; trial < 60; ++trial) {
        const int positions = 2 + trial % 4;
        const std::vector<ShotPoints> shots = random_records(rng, positions, 41);
        const PICKFILE spread = hand_spread(shots, 10.0f, 2);
        int total = 0;
        for (const ShotPoints& s : shots) total += static_cast<int>(s.pos.size());
        // Halves of one capacity, every entry a mark, for the builder and
        // for the insertion.
        SHOTTIMES marked;
        int status = 0;
        ALLOCSH(marked, total + 3, status);
        ASSERT_EQ(status, 0);
        std::fill(marked.OFFSETS.begin(), marked.OFFSETS.end(), -777.0f);
        std::fill(marked.TRTIMES.begin(), marked.TRTIMES.end(), -888.0f);
        std::fill(marked.ILAYER.begin(), marked.ILAYER.end(), -9);
        auto bits = [](const std::vector<float>& v) {
            std::vector<std::uint32_t> b(v.size());
            std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
            return b;
        };
        for (int p = 0; p < positions; ++p) {
            for (bool forward : {true, false}) {
                SCOPED_TRACE("trial " + std::to_string(trial) + " position " + std::to_string(p) +
                             (forward ? " forward" : " reverse"));
                const float xp = 50.0f * static_cast<float>(p);
                SHOTTIMES want = marked, got = marked, got_given = marked;
                int want_high = 0, got_high = 0, given_high = 0;
                insert_each(spread, want, xp, forward, want_high);
                ASSERT_TRUE(tv::gather_half(spread, got, xp, forward, got_high));
                ASSERT_TRUE(tv::gather_half(spread, tv::shots_at(spread, xp), got_given, forward, given_high));
                for (const SHOTTIMES* h : {&got, &got_given}) {
                    EXPECT_EQ(h->NGEO, want.NGEO);
                    EXPECT_EQ(bits(h->OFFSETS), bits(want.OFFSETS));
                    EXPECT_EQ(bits(h->TRTIMES), bits(want.TRTIMES));
                    EXPECT_EQ(h->ILAYER, want.ILAYER);
                }
                EXPECT_EQ(got_high, want_high);
                EXPECT_EQ(given_high, want_high);
            }
        }
    }
}

// The pairs a run builds one after the other (PairBuilder) against
// build_pair of each, into two pair files of one history: every pair of
// positions in the run's order, then some again, out of order and of one
// position with itself, on spreads of several records at each position
// (shot positions up to a quarter spacing apart, points up, down, in random
// order, repeated, a NaN now and then, masked points and records, some
// positions with no point on one side), with and without the shift rule.
// Status, highest layer, counts and every entry of the three arrays, those
// beyond the points included, bit for bit.
TEST(PairBuilder, BuildsEveryPairAsBuildPair) {
    std::mt19937 rng(31);
    auto bits = [](const std::vector<float>& v) {
        std::vector<std::uint32_t> b(v.size());
        std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
        return b;
    };
    for (int trial = 0; trial < 40; ++trial) {
        const int positions = 2 + trial % 6;
        const std::vector<ShotPoints> shots = random_records(rng, positions, 61);
        PICKFILE spread = hand_spread(shots, 10.0f, 2);
        spread.NSHOTPOS = positions;
        spread.SHOTPOS.clear();
        for (int p = 0; p < positions; ++p) spread.SHOTPOS.push_back(50.0f * static_cast<float>(p));
        const std::vector<tv::PositionShots> at = tv::shots_by_position(spread);
        std::vector<std::pair<int, int>> order;
        for (int i = 1; i < positions; ++i)
            for (int j = i + 1; j <= positions; ++j) order.emplace_back(i, j);
        order.emplace_back(1, positions);
        order.emplace_back(positions, 1);
        order.emplace_back(2, 2);
        order.emplace_back(1, 2);
        for (bool shift : {false, true}) {
            tv::PairBuilder builder(spread, at, shift);
            PICKFILE got = pair_for(spread), want = pair_for(spread);
            for (const auto& [i, j] : order) {
                SCOPED_TRACE("trial " + std::to_string(trial) + " pair " + std::to_string(i) + "," +
                             std::to_string(j) + (shift ? " shift" : ""));
                const float xf = spread.SHOTPOS[static_cast<std::size_t>(i - 1)];
                const float xr = spread.SHOTPOS[static_cast<std::size_t>(j - 1)];
                int got_high = 0, want_high = 0;
                const int got_status = builder.build(got, i, j, xf, xr, 1.5f, 2.5f, 3.0f, 4.0f, got_high);
                const int want_status = tv::build_pair(spread, want, xf, xr, 1.5f, 2.5f, 3.0f, 4.0f, want_high, shift);
                EXPECT_EQ(got_status, want_status);
                EXPECT_EQ(got_high, want_high);
                for (int k = 0; k < 2; ++k) {
                    const SHOTTIMES& g = got.SHOTS[static_cast<std::size_t>(k)];
                    const SHOTTIMES& w = want.SHOTS[static_cast<std::size_t>(k)];
                    EXPECT_EQ(g.NGEO, w.NGEO);
                    EXPECT_EQ(g.SHOTX, w.SHOTX);
                    EXPECT_EQ(g.SHOTDEPTH, w.SHOTDEPTH);
                    EXPECT_EQ(g.UPHOLE, w.UPHOLE);
                    EXPECT_EQ(bits(g.OFFSETS), bits(w.OFFSETS));
                    EXPECT_EQ(bits(g.TRTIMES), bits(w.TRTIMES));
                    EXPECT_EQ(g.ILAYER, w.ILAYER);
                }
            }
        }
    }
}

TEST(BuildPair, PositionToleranceMasksAndOnePositionForBothEnds) {
    struct Case {
        const char* what;
        float second_x;      // position of a second forward record (dx 10)
        bool masked;         // that record masked
        int masked_point;    // a masked point of the first record (0 none)
        std::vector<float> fwd;
    };
    const Case cases[] = {
        {"0.2 dx away: merged", 2.0f, false, 0, {0, 5, 10, 15, 20}},
        {"0.3 dx away: left out", 3.0f, false, 0, {0, 10, 20}},
        {"masked record", 0.0f, true, 0, {0, 10, 20}},
        {"masked point", 30.0f, false, 2, {0, 20}},
    };
    for (const Case& c : cases) {
        ShotPoints first{0.0f, {0, 10, 20}, {0, 5, 10}};
        if (c.masked_point > 0) first.masked_points = {c.masked_point};
        ShotPoints second{c.second_x, {5, 15}, {3, 8}, {}, c.masked};
        ShotPoints rev{20.0f, {0, 10, 20}, {10, 5, 0}};
        const PICKFILE spread = hand_spread({first, second, rev}, 10.0f);
        Built b = build(spread, 0.0f, 20.0f);
        EXPECT_EQ(half_of(b.pair.SHOTS[0]).pos, c.fwd) << c.what;
    }

    // One position as both ends: the shot's geophone at its own position is
    // taken into both halves.
    ShotPoints mid{10.0f, {0, 5, 10, 15, 20}, {5, 2.5f, 0, 2.5f, 5}};
    const PICKFILE spread = hand_spread({mid}, 5.0f);
    Built b = build(spread, 10.0f, 10.0f);
    EXPECT_EQ(half_of(b.pair.SHOTS[0]).pos, (std::vector<float>{10, 15, 20}));
    EXPECT_EQ(half_of(b.pair.SHOTS[1]).pos, (std::vector<float>{0, 5, 10}));
}

TEST(BuildPair, AnEmptyHalfEndsTheBuildWithoutTouchingTheAxes) {
    // Every point of the reverse record masked: the reverse half stays empty,
    // the forward half keeps its uncombined points, the axes stay.
    ShotPoints fwd{0.0f, {0, 10, 10, 20}, {0, 5, 6, 10}};
    ShotPoints rev{20.0f, {0, 10, 20}, {10, 5, 0}};
    rev.masked_points = {1, 2, 3};
    const PICKFILE spread = hand_spread({fwd, rev}, 10.0f);
    Built b = build(spread, 0.0f, 20.0f);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.pair.SHOTS[0].NGEO, 4);
    EXPECT_EQ(b.pair.SHOTS[1].NGEO, 0);
    EXPECT_EQ(b.axes.XORIG, 9.0f);
    EXPECT_EQ(b.axes.XSTART, -7.0f);
}

TEST(BuildPair, HalvesGrowForRepeatedShotsAndDenseStations) {
    // The pair file holds the spread's per-shot length (8), but three records
    // at the forward shot give 24 points, at stations 1 m apart where the
    // spacing is 5: every one is a distinct position and all must be kept.
    std::vector<ShotPoints> shots;
    for (int r = 0; r < 3; ++r) {
        ShotPoints p;
        p.x = 0.0f;
        for (int k = 0; k < 8; ++k) {
            const float x = static_cast<float>(3 * k + r);
            p.pos.push_back(x);
            p.t.push_back(x * 2.0f);
        }
        shots.push_back(p);
    }
    ShotPoints rev{30.0f, {0, 10, 20, 30}, {15, 10, 5, 0}};
    shots.push_back(rev);
    const PICKFILE spread = hand_spread(shots, 5.0f);
    ASSERT_EQ(spread.NGEOMAX, 8);
    Built b = build(spread, 0.0f, 30.0f);
    ASSERT_EQ(b.status, 0);
    const SHOTTIMES& fwd = b.pair.SHOTS[0];
    ASSERT_EQ(fwd.NGEO, 24);
    EXPECT_GE(tv::shot_capacity(fwd), 24);
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(fwd.OFFSETS[k], static_cast<float>(k));
        EXPECT_EQ(fwd.TRTIMES[k], 2.0f * k);
    }
}

TEST(BuildPair, AHalfThatCannotGrowEndsTheBuild) {
    // Three records of 8 points at the forward shot; the halves hold 8.
    std::vector<ShotPoints> shots(3, ShotPoints(0.0f, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}));
    for (int r = 0; r < 3; ++r)
        for (float& x : shots[r].pos) x = 3.0f * x + static_cast<float>(r);
    shots.push_back(ShotPoints(30.0f, {0, 30}, {15, 0}));
    const PICKFILE spread = hand_spread(shots, 5.0f);
    PICKFILE pair = pair_for(spread);
    AXISREC axes = marked_axes();
    int highest = 0;
    int status = 0;
    {
        tv::test::FailAllocation fail(1, 24 * sizeof(float));
        status = BUILDPAIR(spread, pair, 0.0f, 30.0f, 0, 0, 0, 0, highest, axes, false);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(status, -1);
    EXPECT_EQ(pair.SHOTS[0].NGEO, 0);
    EXPECT_EQ(pair.SHOTS[1].NGEO, 0);
    EXPECT_EQ(axes.XORIG, 9.0f);
}

TEST(BuildPair, RefusesAPairFileWithoutTwoShots) {
    ShotPoints p{0.0f, {0, 10}, {0, 5}};
    const PICKFILE spread = hand_spread({p}, 10.0f);
    PICKFILE one;
    int status = 0;
    ALLOCPF(one, 1, status);
    AXISREC axes = marked_axes();
    int highest = 0;
    EXPECT_EQ(BUILDPAIR(spread, one, 0, 0, 0, 0, 0, 0, highest, axes, false), -1);
    EXPECT_EQ(axes.XORIG, 9.0f);
}

TEST(BuildShot, TheBranchOfASingleShotSegment) {
    // Two records at 50 (one 1 m off it, dx 5) and one at 0. Row 1 of column
    // 2 starts beyond its shot (forward), row 2 before it (reverse).
    ShotPoints a{50.0f, {40, 45, 50, 55, 60}, {20, 10, 0, 10, 20}};
    ShotPoints b{51.0f, {55, 65}, {12, 30}};
    ShotPoints c{0.0f, {0, 50}, {0, 40}};
    const PICKFILE spread = hand_spread({a, b, c}, 5.0f);
    TDRESULTS res;
    tv::make_single_shot_arrays(res, 1, 2);
    res.POSFLAT(1, 2) = 50.0f;
    res.POSFIRST(1, 2) = 55.0f;
    res.POSFLAT(2, 2) = 50.0f;
    res.POSFIRST(2, 2) = 45.0f;
    res.POSFLAT(1, 1) = 75.0f;  // no shot there
    res.POSFIRST(1, 1) = 80.0f;
    struct Case {
        int row, column;
        int half;  // 0 forward, 1 reverse, -1 none
        std::vector<float> pos, t;
        float shotx;
    };
    // Forward: 50, 55 (10), 60 from a, then 55 (12) goes before a's 55 and
    // 65 after; the shift rule keeps a's 10 at 55 and moves 60, 65 by -2.
    const Case cases[] = {
        {1, 2, 0, {50, 55, 60, 65}, {0, 10, 18, 28}, 51.0f},
        // Reverse: a gives 50, 45, 40; b at 51 gives none but, being at the
        // segment's shot, still names the half's shot position.
        {2, 2, 1, {40, 45, 50}, {20, 10, 0}, 51.0f},
        {1, 1, -1, {}, {}, 0.0f},
        {3, 2, -1, {}, {}, 0.0f},  // outside the arrays
    };
    for (const Case& cs : cases) {
        PICKFILE pair = pair_for(spread);
        pair.SHOTS[0].SHOTDEPTH = 7.0f;
        AXISREC axes = marked_axes();
        ASSERT_EQ(BUILDSHOT(spread, res, pair, cs.row, cs.column, axes), 0);
        EXPECT_EQ(pair.SHOTS[0].SHOTDEPTH, 7.0f);
        if (cs.half < 0) {
            EXPECT_EQ(pair.SHOTS[0].NGEO + pair.SHOTS[1].NGEO, 0) << cs.row;
            EXPECT_EQ(axes.XORIG, 9.0f) << cs.row;
            continue;
        }
        const SHOTTIMES& h = pair.SHOTS[cs.half];
        EXPECT_EQ(pair.SHOTS[1 - cs.half].NGEO, 0) << cs.row;
        EXPECT_EQ(half_of(h).pos, cs.pos) << cs.row;
        EXPECT_EQ(half_of(h).t, cs.t) << cs.row;
        EXPECT_EQ(h.SHOTX, cs.shotx) << cs.row;
        EXPECT_EQ(axes.XORIG, 1.25f);
        EXPECT_EQ(axes.YORIG, 1.25f);
        EXPECT_EQ(axes.XCLIP2, 8.0f);
        EXPECT_EQ(axes.YCLIP2, 6.0f);
        EXPECT_FLOAT_EQ(axes.YLEN, 6.0f / axes.NY);
        EXPECT_TRUE(axes.LBOTTOM && axes.LLEFT && axes.LRIGHT);
    }
}

// A pair with the given layers in each half, positions 10, 20, 30, ...
PICKFILE pair_with_layers(const std::vector<int>& fwd, const std::vector<int>& rev,
                          float rev_start = 10.0f) {
    PICKFILE pair;
    int status = 0;
    ALLOCPF(pair, 2, status);
    pair.NSHOTS = 2;
    const std::vector<int>* layers[2] = {&fwd, &rev};
    for (int h = 0; h < 2; ++h) {
        ALLOCSH(pair.SHOTS[h], 12, status);
        pair.SHOTS[h].NGEO = static_cast<int>(layers[h]->size());
        for (std::size_t k = 0; k < layers[h]->size(); ++k) {
            pair.SHOTS[h].OFFSETS[k] = (h == 0 ? 10.0f : rev_start) + 10.0f * k;
            pair.SHOTS[h].ILAYER[k] = (*layers[h])[k];
        }
    }
    return pair;
}

TEST(FindIPointers, SpansOfOneLayerInEachHalf) {
    struct Case {
        const char* what;
        std::vector<int> fwd, rev;
        int ff, lf, fr, lr, nf, nr;
        bool fail;
    };
    const Case cases[] = {
        {"spans with other layers between", {0, 0, 1, 1, 2, 0, 1}, {1, 1, 0, 1, 2},
         3, 7, 1, 4, 5, 4, false},
        {"layer only in the forward half", {1, 1}, {0, 2}, 1, 2, 0, 0, 2, 1, true},
        {"layer only in the reverse half", {0}, {1}, 0, 0, 1, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        const PICKFILE pair = pair_with_layers(c.fwd, c.rev);
        int ff, lf, fr, lr, nf, nr;
        bool fail = false;
        FINDIPOINTERS(pair, 1, ff, lf, fr, lr, nf, nr, fail);
        EXPECT_EQ(ff, c.ff) << c.what;
        EXPECT_EQ(lf, c.lf) << c.what;
        EXPECT_EQ(fr, c.fr) << c.what;
        EXPECT_EQ(lr, c.lr) << c.what;
        EXPECT_EQ(nf, c.nf) << c.what;
        EXPECT_EQ(nr, c.nr) << c.what;
        EXPECT_EQ(fail, c.fail) << c.what;
    }
}

TEST(FindXpMinMax, TheOverlapOfTheTwoSpans) {
    struct Case {
        const char* what;
        float rev_start;  // position of the reverse half's first point
        float xpmin, xpmax;
        bool fail;
    };
    // Forward points at 10..50, reverse at rev_start + 0..40, all layer 1.
    const Case cases[] = {
        {"overlap", 30.0f, 30.0f, 50.0f, false},
        {"reverse inside", 0.0f, 10.0f, 40.0f, false},
        {"touching in one position", 50.0f, 50.0f, 50.0f, true},
        {"apart", 60.0f, 60.0f, 50.0f, true},
    };
    for (const Case& c : cases) {
        const PICKFILE pair = pair_with_layers({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, c.rev_start);
        float xpmin = 0, xpmax = 0;
        bool fail = false;
        FINDXPMINMAX(pair, 1, 5, 1, 5, xpmin, xpmax, fail);
        EXPECT_EQ(xpmin, c.xpmin) << c.what;
        EXPECT_EQ(xpmax, c.xpmax) << c.what;
        EXPECT_EQ(fail, c.fail) << c.what;
    }
    const PICKFILE pair = pair_with_layers({1, 1}, {1, 1});
    float xpmin = 0, xpmax = 0;
    bool fail = false;
    FINDXPMINMAX(pair, 1, 3, 1, 2, xpmin, xpmax, fail);  // index beyond the half
    EXPECT_TRUE(fail);
}

}  // namespace
