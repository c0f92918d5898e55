// The shot-portion pick file: the records at a position and its two
// neighbours that reach it in the chosen direction, copied with their source
// index and how their trace files are read, the count that leaves spare
// elements, the header and the graph.
#include "grm/portion.h"

#include <gtest/gtest.h>

#include "tests/grm/grm_spreads.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::ShotPoints;
using tv::test::stations;

// A record at xs with geophones from g0 to g1 (dense: 1 m where the spacing
// is 5), times |x - xs| / 2.
ShotPoints record(float xs, float g0, float g1, bool masked = false) {
    ShotPoints p;
    p.x = xs;
    p.masked = masked;
    for (float x : stations(g0, g1, 1.0f)) {
        p.pos.push_back(x);
        p.t.push_back(std::fabs(x - xs) * 0.5f);
    }
    return p;
}

// Records 1..8: two at 0 (the second from 10 to 60), one at 49 (at 50 for a
// spacing of 5), one masked and one empty at 50, two at 100 (the second
// ending at 90) and one at 150.
PICKFILE portion_spread() {
    std::vector<ShotPoints> shots = {record(0, 0, 100),  record(49, 0, 100), record(50, 0, 100, true),
                                     ShotPoints(50.0f, {}, {}), record(100, 0, 100), record(100, 0, 90),
                                     record(150, 50, 200), record(0, 10, 60)};
    PICKFILE spread = tv::test::hand_spread(shots, 5.0f, 2);
    spread.NGEOMAX = 40;  // shorter than the records: the copies grow
    // Trace files of each kind, read by different choices, with delays.
    constexpr tv::TraceFileKind kKinds[] = {tv::TraceFileKind::seg2, tv::TraceFileKind::segy,
                                            tv::TraceFileKind::sdv};
    for (std::size_t k = 0; k < spread.SHOTS.size(); ++k) {
        spread.SHOTS[k].IFILEKIND = kKinds[k % 3];
        spread.SHOTS[k].IMPCHOICE = static_cast<int>(k);
        spread.SHOTS[k].DELAY = -1.5f * static_cast<float>(k);
    }
    return spread;
}

TEST(BuildPortion, RecordsAtThePositionAndItsNeighboursThatReachIt) {
    const PICKFILE spread = portion_spread();
    struct Case {
        const char* what;
        float xs;
        bool forward;
        int nshots;
        std::vector<int> copied;  // source indices, in order
    };
    const Case cases[] = {
        // Neighbours 0 and 100. Forward: the record at 100 ending at 90 does
        // not reach 100 and leaves a spare element.
        {"forward at 50", 50.0f, true, 5, {1, 2, 5, 8}},
        // Reverse: the second record at 0 starts at 10, beyond 0.
        {"reverse at 50", 50.0f, false, 5, {1, 2, 5, 6}},
        // At the first position there is no lower neighbour; the upper one is
        // the record at 49.
        {"forward at the first position", 0.0f, true, 3, {1, 2, 8}},
        {"reverse at the last position", 150.0f, false, 3, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        PICKFILE portion;
        int status = 0;
        ALLOCPF(portion, 7, status);  // an earlier portion
        portion.NSHOTS = 7;
        portion.PFNAME = "old";
        AXISREC axes;
        ASSERT_EQ(BUILDPORTION(spread, portion, c.xs, c.forward, axes), 0) << c.what;
        EXPECT_EQ(portion.NSHOTS, c.nshots) << c.what;
        ASSERT_EQ(static_cast<int>(portion.SHOTS.size()), c.nshots) << c.what;
        EXPECT_EQ(portion.PFNAME, "") << c.what;
        EXPECT_EQ(portion.NLAYERS, 2);
        EXPECT_EQ(portion.NGEOMAX, 40);
        EXPECT_EQ(portion.GEOSPACE, 5.0f);
        EXPECT_TRUE(portion.LSAVED);
        ASSERT_EQ(static_cast<int>(portion.CALCFLAG.size()), c.nshots);
        for (Logical f : portion.CALCFLAG) EXPECT_FALSE(f);
        for (int m = 0; m < c.nshots; ++m) {
            const SHOTTIMES& copy = portion.SHOTS[m];
            if (m >= static_cast<int>(c.copied.size())) {
                EXPECT_EQ(copy.NGEO, 0) << c.what << " spare " << m;
                continue;
            }
            const SHOTTIMES& src = spread.SHOTS[c.copied[m] - 1];
            EXPECT_EQ(copy.IORIGSHOT, c.copied[m]) << c.what;
            EXPECT_TRUE(copy.LUNCHANGED) << c.what;
            EXPECT_EQ(copy.SHOTX, src.SHOTX) << c.what;
            // Its trace file is read and saved as the spread's shot's.
            EXPECT_EQ(copy.IFILEKIND, src.IFILEKIND) << c.what;
            EXPECT_EQ(copy.IMPCHOICE, src.IMPCHOICE) << c.what;
            EXPECT_EQ(copy.DELAY, src.DELAY) << c.what;
            ASSERT_EQ(copy.NGEO, src.NGEO) << c.what;
            for (int k = 0; k < src.NGEO; ++k) {
                EXPECT_EQ(copy.OFFSETS[k], src.OFFSETS[k]);
                EXPECT_EQ(copy.TRTIMES[k], src.TRTIMES[k]);
            }
        }
        // The single-graph frame over round limits of the portion.
        EXPECT_EQ(axes.XORIG, 1.25f);
        EXPECT_EQ(axes.YORIG, 1.25f);
        EXPECT_EQ(axes.XCLIP2, 8.0f);
        EXPECT_EQ(axes.YCLIP2, 6.0f);
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f / axes.NX);
        EXPECT_FLOAT_EQ(axes.YLEN, 6.0f / axes.NY);
        EXPECT_TRUE(axes.LBOTTOM && axes.LLEFT && axes.LRIGHT);
        EXPECT_LE(axes.XSTART, 0.0f);
    }
}

TEST(BuildPortion, APositionWithoutRecordsTakesItsNeighbour) {
    const PICKFILE spread = portion_spread();
    PICKFILE portion;
    AXISREC axes;
    // Nothing lies within a quarter spacing of 300; its lower neighbour is
    // 150, whose record reaches 150 from below.
    ASSERT_EQ(BUILDPORTION(spread, portion, 300.0f, false, axes), 0);
    EXPECT_EQ(portion.NSHOTS, 1);
    EXPECT_EQ(portion.SHOTS[0].IORIGSHOT, 7);
}

TEST(BuildPortion, StorageThatCannotBeHadLeavesNoPortion) {
    const PICKFILE spread = portion_spread();
    for (int k = 1; k <= 3; ++k) {
        PICKFILE portion;
        AXISREC axes;
        axes.XORIG = 9.0f;
        int status = 0;
        {
            tv::test::FailAllocation fail(k, 1);
            status = BUILDPORTION(spread, portion, 50.0f, true, axes);
            EXPECT_TRUE(fail.fired()) << k;
        }
        EXPECT_EQ(status, -1) << k;
        EXPECT_EQ(portion.NSHOTS, 0) << k;
        EXPECT_TRUE(portion.SHOTS.empty()) << k;
        EXPECT_EQ(axes.XORIG, 9.0f) << k;
    }
}

}  // namespace
