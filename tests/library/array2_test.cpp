/*
 * Checks that Array2 takes one-based indexes in its call operator, stores columns contiguously and
 * refills on resize.
 */
#include "library/array2.h"

#include <gtest/gtest.h>

TEST(Array2, FirstIndexFastestAndOneBased) {
    Array2<int> a(3, 2, 0);
    int v = 0;
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) a(i, j) = ++v;
    // Column-major storage: the first index runs fastest, as the files store it.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(a.data()[k], k + 1);
    EXPECT_EQ(a.column(2)[0], 4);
    // at0 counts from zero, so (2, 1) names the element of (3, 2), value 6.
    EXPECT_EQ(a.at0(2, 1), a(3, 2));
}

TEST(Array2, ResizeRefillsAndNegativeCountsAreEmpty) {
    Array2<float> a(2, 2, 1.5f);
    a.resize(4, 1, 7.0f);
    EXPECT_EQ(a.rows(), 4);
    EXPECT_EQ(a.cols(), 1);
    for (float x : a.storage()) EXPECT_EQ(x, 7.0f);
    // The negative row count becomes 0, while the column count 5 is kept.
    a.resize(-3, 5);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.rows(), 0);
    EXPECT_EQ(a.cols(), 5);
}
