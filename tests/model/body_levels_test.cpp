#include "model/body_levels.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/model/model_fixtures.h"

namespace {

using tv::test::Polygon;
using tv::test::polygon_model;

Polygon square(float x0, float x1, float z0, float z1) {
    return {{x0, x1, x1, x0}, {z0, z0, z1, z1}};
}

struct Levels {
    std::vector<int> ilevl;
    std::vector<int> inclbd;
    bool changed;
};

Levels levels(LAYERMODEL& m) {
    bool changed = false;
    BOLEVL(m, changed);
    return {m.ILEVL, m.INCLBD, changed};
}

}  // namespace

TEST(Bolevl, NestingOfBodies) {
    struct Case {
        const char* what;
        LAYERMODEL model;
        std::vector<int> ilevl;
        std::vector<int> inclbd;
    };
    // A triangle over three corners of a square: all its vertices are the
    // square's, so the square encloses it; the square's fourth corner lies
    // outside the triangle.
    const Polygon sq = square(0, 10, 0, -10);
    const Polygon corners{{0, 10, 10}, {0, 0, -10}};
    Case cases[] = {
        {"stack of layer bodies",
         tv::test::flat_model(500, {1000, 2000, 3000, 4000}, {-5, -10, -20, -40}),
         {1, 2, 3, 4},
         {0, 1, 2, 3}},
        {"two bodies side by side in a third, sharing an edge",
         polygon_model({sq, square(1, 5, -1, -9), square(5, 9, -1, -9)}),
         {1, 2, 2},
         {0, 1, 1}},
        {"all vertices shared", polygon_model({sq, corners}), {1, 2}, {0, 1}},
        {"first unshared vertex on the outline",
         polygon_model({sq, {{5, 6, 4}, {0, -2, -2}}}),
         {1, 1},
         {0, 0}},
        {"disjoint bodies", polygon_model({square(0, 1, 0, -1), square(2, 3, 0, -1)}), {1, 1}, {0, 0}},
        {"nested, outer first",
         polygon_model({square(0, 10, 0, -10), square(2, 8, -2, -8), square(4, 6, -4, -6)}),
         {1, 2, 3},
         {0, 1, 2}},
    };
    for (Case& c : cases) {
        const Levels first = levels(c.model);
        EXPECT_EQ(first.ilevl, c.ilevl) << c.what;
        EXPECT_EQ(first.inclbd, c.inclbd) << c.what;
        const Levels again = levels(c.model);
        EXPECT_EQ(again.ilevl, c.ilevl) << c.what;
        EXPECT_FALSE(again.changed) << c.what;  // nothing moved
    }
}

TEST(Bolevl, LevelsOfHigherNumberedBodiesAreThoseOfTheLastCall) {
    // Innermost body first: while body 1 is ranked, bodies 2 and 3 still hold
    // their old levels (0), so body 1 is first given the outermost body. The
    // second call ranks with the levels of the first and settles.
    LAYERMODEL m =
        polygon_model({square(4, 6, -4, -6), square(2, 8, -2, -8), square(0, 10, 0, -10)});
    const Levels first = levels(m);
    EXPECT_EQ(first.ilevl, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(first.inclbd, (std::vector<int>{3, 3, 0}));
    EXPECT_TRUE(first.changed);
    const Levels second = levels(m);
    EXPECT_EQ(second.inclbd, (std::vector<int>{2, 3, 0}));
    EXPECT_TRUE(second.changed);
    const Levels third = levels(m);
    EXPECT_EQ(third.inclbd, (std::vector<int>{2, 3, 0}));
    EXPECT_FALSE(third.changed);
}

TEST(Bolevl, ChangedReportsEnclosingBodiesOnly) {
    LAYERMODEL m = tv::test::flat_model(500, {1000, 2000}, {-5, -10});
    m.ILEVL = {7, 7};  // a change of levels alone
    EXPECT_FALSE(levels(m).changed);
    EXPECT_EQ(m.ILEVL, (std::vector<int>{1, 2}));
    m.INCLBD = {0, 0};
    EXPECT_TRUE(levels(m).changed);

    LAYERMODEL none;
    none.ILEVL = {5};
    const Levels l = levels(none);
    EXPECT_FALSE(l.changed);
    EXPECT_EQ(none.ILEVL, (std::vector<int>{5}));  // nothing written
}

TEST(Findib, BodyAndPlaceOfAVertex) {
    // Bodies of 6, 6 and 6 vertices: 1..6, 7..12, 13..18.
    const LAYERMODEL m = tv::test::flat_model(500, {1000, 2000, 3000}, {-5, -10, -20});
    struct Case {
        int iv, ipt, ib;
    };
    const Case cases[] = {{1, 1, 1}, {6, 6, 1}, {7, 1, 2}, {11, 5, 2},
                          {18, 6, 3}, {19, 0, 0}, {0, 0, 0}, {-4, 0, 0}};
    for (const Case& c : cases) {
        int ipt = -1, ib = -1;
        FINDIB(m, c.iv, ipt, ib);
        EXPECT_EQ(ib, c.ib) << c.iv;
        EXPECT_EQ(ipt, c.ipt) << c.iv;
    }
    int ipt = -1, ib = -1;
    FINDIB(LAYERMODEL{}, 1, ipt, ib);
    EXPECT_EQ(ipt, 0);
    EXPECT_EQ(ib, 0);
}
