/*
 * Checks how the single-shot arrays of a results record are made and released. A table of member
 * pointers with preset values drives both tests, so the same loop body compares shape and fill for
 * each real array. The first test takes ordinary, zero and negative sizes; the second makes a
 * remake fail, looks for the old contents, then releases the record.
 */
#include "storage/records/grm_results.h"

#include <gtest/gtest.h>

#include "tests/storage/alloc_failure.h"

namespace {

// Every single-shot real array of the record with its preset.
struct Preset {
    const char* name;
    Array2<float> TDRESULTS::*array;
    float value;
};
const Preset kPresets[] = {
    {"VELFLAT", &TDRESULTS::VELFLAT, tv::kNoResult},   {"POSFLAT", &TDRESULTS::POSFLAT, tv::kNoResult},
    {"POSFIRST", &TDRESULTS::POSFIRST, tv::kNoResult}, {"POSLAST", &TDRESULTS::POSLAST, tv::kNoResult},
    {"POSC", &TDRESULTS::POSC, tv::kNoResult},         {"TDEPTH", &TDRESULTS::TDEPTH, tv::kNoResult},
    {"DEPTH", &TDRESULTS::DEPTH, tv::kNoResult},       {"FLATT1", &TDRESULTS::FLATT1, 0.0f},
    {"FLATT2", &TDRESULTS::FLATT2, 0.0f},
};

}  // namespace

TEST(Results, SingleShotArraysShapesAndPresets) {
    struct Case {
        int nltd, maxflat, rows, cols;
    };
    // There is one column more than layers, and negative sizes count as zero: -3 layers and -1
    // rows give 0 rows by 1 column, while NLTD and MAXFLAT keep the values passed.
    for (const Case c : {Case{2, 7, 7, 3}, Case{0, 4, 4, 1}, Case{-3, -1, 0, 1}}) {
        TDRESULTS r;
        tv::make_single_shot_arrays(r, c.nltd, c.maxflat);
        EXPECT_EQ(r.NLTD, c.nltd);
        EXPECT_EQ(r.MAXFLAT, c.maxflat);
        EXPECT_EQ(r.NVFLAT, std::vector<int>(c.cols, 0));
        for (const Preset& p : kPresets) {
            const Array2<float>& a = r.*p.array;
            EXPECT_EQ(a.rows(), c.rows) << p.name;
            EXPECT_EQ(a.cols(), c.cols) << p.name;
            EXPECT_EQ(a.storage(), std::vector<float>(a.size(), p.value)) << p.name;
        }
        EXPECT_EQ(r.LMASKFLAT.rows(), c.rows);
        EXPECT_EQ(r.LMASKFLAT.cols(), c.cols);
        for (std::size_t i = 0; i < r.LMASKFLAT.size(); ++i) EXPECT_FALSE(r.LMASKFLAT.storage()[i]);
    }
}

TEST(Results, MakingIsAllOrNothingAndReleaseDropsEverything) {
    TDRESULTS r;
    tv::make_single_shot_arrays(r, 1, 3);
    r.LTDVALID = true;
    r.VELFLAT(2, 2) = 2500.0f;
    r.SEGS.resize(2);
    r.NSEGS = 2;
    r.XYMAX = {1.0f};
    {
        tv::test::FailAllocation fail(5, 1);
        EXPECT_THROW(tv::make_single_shot_arrays(r, 4, 100), std::bad_alloc);
    }
    EXPECT_EQ(r.NLTD, 1);
    EXPECT_EQ(r.MAXFLAT, 3);
    EXPECT_EQ(r.VELFLAT.rows(), 3);
    EXPECT_EQ(r.VELFLAT(2, 2), 2500.0f);

    tv::release_results(r);
    EXPECT_FALSE(r.LTDVALID);
    EXPECT_TRUE(r.SEGS.empty() && r.NVFLAT.empty() && r.XYMAX.empty() && r.TDMAX.empty());
    for (const Preset& p : kPresets) EXPECT_TRUE((r.*p.array).empty()) << p.name;
    EXPECT_TRUE(r.LMASKFLAT.empty());
    // Release leaves the counts alone: NSEGS still reads 2 although SEGS is empty, so a count does
    // not prove that the data is there.
    EXPECT_EQ(r.NSEGS, 2);
    EXPECT_EQ(r.NLTD, 1);
}
