#include "storage/records/grm_grid.h"

#include <gtest/gtest.h>

TEST(GrmGrid, NogrmEmptiesTheRunsGrid) {
    GRMGRID& g = tv::grm_grid;
    g.NLGRM = 2;
    g.NXGRM = 3;
    g.XGRM = {0.0f, 10.0f, 20.0f};
    g.ZGRM.resize(3, 2, 5.0f);
    g.VGRM.resize(3, 2, 1500.0f);
    EXPECT_EQ(NOGRM(), 0);
    EXPECT_EQ(g.NLGRM, 0);
    EXPECT_EQ(g.NXGRM, 0);
    EXPECT_TRUE(g.XGRM.empty() && g.ZGRM.empty() && g.VGRM.empty());
    EXPECT_EQ(NOGRM(), 0);  // an empty grid stays empty
}
