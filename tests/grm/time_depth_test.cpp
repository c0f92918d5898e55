// The surface-velocity profile, the depths of a segment, the layer-only
// interpolation of a half and the two searches.
#include "grm/time_depth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/testing.h"
#include "tests/grm/main_window_fixture.h"

namespace {

namespace t = tv::testing;
constexpr float kNull = 1.0e20f;

// FILZW0 reports through a message box, so these tests run with a main window and count the boxes
// in the modal log.
class SurfaceVelocities : public tv::test::WithMainWindow {
protected:
    // The message boxes shown since start().
    static int boxes() {
        int n = 0;
        for (const auto& r : t::modal_log())
            if (r.kind == t::ModalRequest::Kind::MessageBox) ++n;
        return n;
    }
};

TEST_F(SurfaceVelocities, GapsAreClosedFromThePresentValues) {
    struct Case {
        const char* what;
        std::vector<float> x, v, want;
    };
    // An inner gap is interpolated by position, not by index: at 10, between 100 at 0 and 400 at
    // 40, the result is 100 + 300 * 10 / 40 = 175. Gaps at either end repeat the nearest present
    // value, since there is nothing to interpolate towards.
    const Case cases[] = {
        {"inner gap", {0, 10, 20, 30}, {1200, kNull, 1800, 2000}, {1200, 1500, 1800, 2000}},
        {"leading gap", {0, 10, 20}, {kNull, kNull, 900}, {900, 900, 900}},
        {"trailing gap", {0, 10, 20, 30}, {700, 800, kNull, kNull}, {700, 800, 800, 800}},
        {"no gap", {0, 10, 20}, {700, 800, 900}, {700, 800, 900}},
        {"uneven positions, 1.0e10 is a gap", {0, 10, 40, 50}, {100, 1.0e10f, 400, kNull},
         {100, 175, 400, 400}},
        {"two inner gaps", {0, 1, 2, 3, 4, 5}, {10, kNull, 30, kNull, kNull, 60},
         {10, 20, 30, 40, 50, 60}},
    };
    for (const Case& c : cases) {
        std::vector<float> v = c.v;
        FILZW0(c.x.data(), v.data(), static_cast<int>(v.size()));
        EXPECT_EQ(v, c.want) << c.what;
    }
    EXPECT_EQ(boxes(), 0);
}

TEST_F(SurfaceVelocities, NothingToFillIsReported) {
    struct Case {
        const char* what;
        std::vector<float> v;
    };
    // A single entry is refused even when it holds a value such as 700. Both cases must leave the
    // velocities unchanged.
    const Case cases[] = {{"a single entry", {700}}, {"every entry null", {kNull, 1.0e10f}}};
    const std::vector<float> x = {0, 10};
    for (const Case& c : cases) {
        t::answer_message_box(MB_RESULT_OK);
        std::vector<float> v = c.v;
        FILZW0(x.data(), v.data(), static_cast<int>(v.size()));
        EXPECT_EQ(v, c.v) << c.what;
        ASSERT_FALSE(t::modal_log().empty());
        EXPECT_EQ(t::modal_log().back().text, "No valid surface velocities") << c.what;
    }
    EXPECT_EQ(boxes(), 2);
}

// A segment of three positions with the time-depths and the velocity.
TDRESULTS one_segment(float tdep, float v2) {
    TDRESULTS r;
    r.SEGS.resize(1);
    TDSEGMENT& s = r.SEGS[0];
    s.NPTS = 3;
    s.XPOS = {0, 50, 100};
    s.TDEP = {tdep, tdep, tdep};
    s.VEL = {v2};
    return r;
}

TEST(Tdtod, DepthsFromTheSurfaceVelocityAndTheFirstRefractorVelocity) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float v2;
        std::vector<float> x, v;
        float want;
    };
    // The surface velocity v1 gives 10 * 0.001 * 600 = 6, which the refractor velocity v2 raises
    // by v2 / sqrt(v2^2 - v1^2) = 1.0483 for 2000. With v2 at 500 the root would be of a negative
    // number, so the factor is dropped; for an infinite v2 it tends to 1, which again leaves 6.
    const Case cases[] = {
        // 10 ms * 0.001 * 600 * 2000 / sqrt(2000^2 - 600^2).
        {"refractor faster", 2000.0f, {0, 100}, {600, 600}, 6.2897f},
        {"refractor slower: the surface layer alone", 500.0f, {0, 100}, {600, 600}, 6.0f},
        // A level velocity-analysis line gives no velocity (1.0e20): the
        // depth is the limit of the formula, not 0 or NaN.
        {"no refractor velocity", kNull, {0, 100}, {600, 600}, 6.0f},
        {"an infinite velocity", inf, {0, 100}, {600, 600}, 6.0f},
        {"no surface velocity", 2000.0f, {0, 100}, {kNull, kNull}, kNull},
        {"an empty profile", 2000.0f, {}, {}, kNull},
    };
    for (const Case& c : cases) {
        TDRESULTS r = one_segment(10.0f, c.v2);
        TDTOD(r, 1, c.x.data(), c.v.data(), static_cast<int>(c.x.size()));
        ASSERT_EQ(r.SEGS[0].DEP.size(), 3u) << c.what;
        for (float d : r.SEGS[0].DEP) {
            EXPECT_TRUE(std::isfinite(d)) << c.what;
            // The tolerance scales with the expected depth, so the same check serves 6 and the
            // null 1.0e20, which is itself finite.
            EXPECT_NEAR(d, c.want, 1.0e-4f * c.want) << c.what;
        }
    }
    // The surface velocity is interpolated at each position, the same
    // refractor velocity serves all of them; another fit interval's velocity
    // is not used.
    TDRESULTS r = one_segment(10.0f, 1000.0f);
    // If this 100 were used, no position would have a faster refractor and the first depth would
    // be 4 instead of 4.364.
    r.SEGS[0].VEL.push_back(100.0f);
    const std::vector<float> x = {0, 100};
    // The middle position at 50 gets 800, hence the 0.8 and 0.64 expected below.
    const std::vector<float> v = {400, 1200};
    TDTOD(r, 1, x.data(), v.data(), 2);
    EXPECT_NEAR(r.SEGS[0].DEP[0], 10.0f * 0.4f / std::sqrt(1.0f - 0.16f), 1e-4f);
    EXPECT_NEAR(r.SEGS[0].DEP[1], 10.0f * 0.8f / std::sqrt(1.0f - 0.64f), 1e-4f);
    EXPECT_NEAR(r.SEGS[0].DEP[2], 12.0f, 1e-5f);  // 1200 m/s above 1000 m/s
    // A segment that does not exist is left alone.
    TDTOD(r, 2, x.data(), v.data(), 2);
    // Segments count from 1, so 0 and 2 lie just outside the one segment on either side.
    TDTOD(r, 0, x.data(), v.data(), 2);
}

TEST(Terpolne, OnlyNeighboursOfTheLayerGiveATime) {
    struct Case {
        const char* what;
        std::vector<float> x, y;
        std::vector<int> l;
        float xi;
        int lay;
        float tol;
        float want;
    };
    const std::vector<float> x = {0, 10, 20};
    const std::vector<float> y = {0, 5, 10};
    const std::vector<int> l = {1, 1, 2};
    // An answer needs both ends of the segment holding xi to be in layer lay: 15 lies between a
    // point of layer 1 and one of layer 2, so it gives the null. Outside the table the end segment
    // is extended, but only within tol: with slope 0.5, -0.5 gives -0.25 and 20.5 gives 10.25,
    // while -1.0 with tol 1 is already too far. A lone point of the layer answers even from 950
    // away. Descending tables follow the same rules mirrored.
    const Case cases[] = {
        {"inside the layer", x, y, l, 5.0f, 1, 0.0f, 2.5f},
        {"a segment joining two layers", x, y, l, 15.0f, 1, 0.0f, kNull},
        {"within the band before the start", x, y, l, -0.5f, 1, 1.0f, -0.25f},
        {"at the band's edge", x, y, l, -1.0f, 1, 1.0f, kNull},
        {"at the first point", x, y, l, 0.0f, 1, 0.0f, kNull},  // XI <= X(1) - TOL
        {"beyond the end in another layer", x, y, l, 20.5f, 1, 1.0f, kNull},
        {"beyond the end in the layer", x, y, {1, 2, 2}, 20.5f, 2, 1.0f, 10.25f},
        // At a table position either segment meeting there may answer.
        {"at the boundary of the layer", x, y, l, 10.0f, 1, 0.0f, 5.0f},
        {"at the boundary, the other layer", x, y, {1, 2, 2}, 10.0f, 2, 0.0f, 5.0f},
        {"a point of another layer between", {0, 10, 20, 30}, {0, 5, 10, 15}, {1, 0, 1, 1},
         5.0f, 1, 0.0f, kNull},
        {"descending table", {20, 10, 0}, {10, 5, 0}, {2, 1, 1}, 4.0f, 1, 0.0f, 2.0f},
        {"descending, before its low end", {20, 10, 0}, {10, 5, 0}, {2, 1, 1}, -0.5f, 1, 1.0f,
         -0.25f},
        {"descending, beyond its high end", {20, 10, 0}, {10, 5, 0}, {1, 1, 2}, 20.5f, 1, 1.0f,
         10.25f},
        {"a single point of the layer, far away", {50}, {7}, {1}, 1000.0f, 1, 0.1f, 7.0f},
        {"a single point of another layer", {50}, {7}, {0}, 50.0f, 1, 0.1f, kNull},
        {"no points", {}, {}, {}, 0.0f, 1, 1.0f, kNull},
    };
    for (const Case& c : cases) {
        const float got = TERPOLNE(c.x.data(), c.y.data(), c.l.data(),
                                   static_cast<int>(c.x.size()), c.xi, c.lay, c.tol);
        EXPECT_FLOAT_EQ(got, c.want) << c.what;
    }
    // Successive calls in any order give the answer of each alone.
    const std::vector<float> lx = {0, 10, 20, 30, 40, 50};
    const std::vector<float> ly = {0, 1, 2, 3, 4, 5};
    const std::vector<int> ll = {1, 1, 1, 1, 1, 1};
    // The positions jump back and forth so that a segment wrongly kept from the previous call
    // would show up as a wrong value.
    for (float xi : {45.0f, 5.0f, 25.0f, 15.0f, 35.0f})
        EXPECT_FLOAT_EQ(TERPOLNE(lx.data(), ly.data(), ll.data(), 6, xi, 1, 0.5f), xi / 10.0f);
}

TEST(NullSearches, ThresholdsDifferAtExactlyTheNullValue) {
    const std::vector<float> a = {1, 1.0e10f, 3, 2.0e10f, 5};
    const std::vector<float> present = {1, 2, 3};
    const std::vector<float> b = {2.0e10f, 1.0e10f, 3.0e10f, 4};
    const std::vector<float> nulls = {2.0e10f, 3.0e10f, 4.0e10f};
    struct Case {
        const char* what;
        bool eq;  // IFNDEQ, else IFNDNE
        const std::vector<float>* v;
        int i;
        int result, i_after;
    };
    // Positions count from 1. IFNDEQ looks for an entry of at least 1.0e10 and returns N when none
    // is found, so N alone does not tell a hit at the end from a miss. IFNDNE looks for an entry
    // of at most 1.0e10 and returns 0 on a miss; started at N it returns 0 even though the entry
    // there, 4, is a value. On a miss i stays where it was.
    const Case cases[] = {
        {"EQ: 1.0e10 is null", true, &a, 1, 2, 2},
        {"EQ: from 3", true, &a, 3, 4, 4},
        {"EQ: at N", true, &a, 5, 5, 5},
        {"EQ: none", true, &present, 1, 3, 1},
        {"NE: 1.0e10 counts as a value", false, &b, 1, 2, 2},
        {"NE: from 3", false, &b, 3, 4, 4},
        {"NE: none", false, &nulls, 1, 0, 1},
        {"NE: at N", false, &b, 4, 0, 4},
    };
    for (const Case& c : cases) {
        int i = c.i;
        const int n = static_cast<int>(c.v->size());
        const int r = c.eq ? IFNDEQ(c.v->data(), n, i) : IFNDNE(c.v->data(), n, i);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(i, c.i_after) << c.what;
    }
}

}  // namespace
