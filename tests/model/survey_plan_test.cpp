// The planned spread: shot positions, geophone arrays, the end shots that
// replace geophones, elevations from the topography, and the refusals.

#include <gtest/gtest.h>

#include <vector>

#include "model/survey_plan.h"
#include "model/spread_extent.h"
#include "tests/storage/alloc_failure.h"

namespace {

// One row of the plan table. shots and geophones run in parallel in the order the shots are built,
// and the test reads both with one index, so they must have the same length.
struct PlanCase {
    const char* what;
    PLANPARMS plan;
    std::vector<float> shots;          // expected positions in shot order
    std::vector<int> geophones;        // expected NGEO of each shot
};

// Starts from a default PLANPARMS and overwrites the listed fields by position. A group that is
// switched off still needs values: the callers give 1 pair or 1 interior shot there, and the flags
// alone must keep those shots out of the spread.
PLANPARMS plan_of(int n, float s, bool end, bool replace, bool far, int pairs, float spacing,
                  bool interior, int m) {
    PLANPARMS p;
    p.NGEOPLAN = n;
    p.GEOSPPLAN = s;
    p.LENDSHOTS = end;
    p.LENDREPLACE = replace;
    p.LFARSHOTS = far;
    p.NFARPAIRS = pairs;
    p.FARSPACE = spacing;
    p.LINTSHOTS = interior;
    p.NINTSHOTS = m;
    return p;
}

// The surface a plan gets when none is given. It returns a value, so it can only use EXPECT: an
// ASSERT needs a void function.
LAYERMODEL flat(const PLANPARMS& p) {
    LAYERMODEL m;
    EXPECT_EQ(tv::flat_plan_topography(p, m), 0);
    return m;
}

TEST(SurveyPlan, ShotPositionsAndGeophoneCountsOfEachPlan) {
    // Geophone j stands at j times the spacing s, so the line runs from s to n s. Far shots count
    // outward from 0 and from n s: 12 geophones at 5 with a far spacing of 10 give -10 and 70.
    // Interior shots divide n s evenly and sit 0.5 lower at any spacing: 24 / 4 gives 5.5, 11.5
    // and 17.5, and 48 / 2 gives 23.5. End shots stand half a spacing outside, or on the end
    // geophones when replacing, which costs each of the two one geophone (23).
    const std::vector<PlanCase> cases = {
        {"start values", PLANPARMS{},
         {1.0f, 24.0f, -6.0f, 30.0f, -12.0f, 36.0f, 5.5f, 11.5f, 17.5f},
         {23, 23, 24, 24, 24, 24, 24, 24, 24}},
        {"end shots outside the line", plan_of(12, 5.0f, true, false, false, 1, 1.0f, false, 1),
         {2.5f, 62.5f}, {12, 12}},
        {"replace without end shots", plan_of(12, 5.0f, false, true, true, 1, 10.0f, false, 1),
         {-10.0f, 70.0f}, {12, 12}},
        {"one interior shot at 2 m", plan_of(24, 2.0f, false, false, false, 1, 1.0f, true, 1),
         {23.5f}, {24}},
        {"one interior shot at 5 m", plan_of(24, 5.0f, false, false, false, 1, 1.0f, true, 1),
         {59.5f}, {24}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LAYERMODEL topo = flat(c.plan);
        PICKFILE pf;
        ASSERT_EQ(tv::build_planned_spread(c.plan, topo, pf), 0);
        // Both sizes are asserted because the loop below indexes SHOTS by the expected count.
        ASSERT_EQ(pf.NSHOTS, static_cast<int>(c.shots.size()));
        ASSERT_EQ(pf.SHOTS.size(), c.shots.size());
        EXPECT_EQ(pf.PFNAME, "design *");
        EXPECT_EQ(pf.NGEOMAX, c.plan.NGEOPLAN);
        EXPECT_FLOAT_EQ(pf.GEOSPACE, c.plan.GEOSPPLAN);
        EXPECT_FLOAT_EQ(pf.XFIRST, c.plan.GEOSPPLAN);
        EXPECT_FLOAT_EQ(pf.XLAST, c.plan.GEOSPPLAN * static_cast<float>(c.plan.NGEOPLAN));
        EXPECT_FALSE(pf.LSAVED);
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            const SHOTTIMES& shot = pf.SHOTS[i];
            EXPECT_FLOAT_EQ(shot.SHOTX, c.shots[i]) << "shot " << i + 1;
            EXPECT_FLOAT_EQ(shot.SHOTXREC, c.shots[i]);
            EXPECT_EQ(shot.SHOTNO, static_cast<int>(i) + 1);
            EXPECT_EQ(shot.NGEO, c.geophones[i]) << "shot " << i + 1;
            EXPECT_FALSE(pf.CALCFLAG[i]);
            // Arrays keep the planned length even where an end shot records one geophone fewer.
            EXPECT_EQ(shot.TRTIMES.size(), static_cast<std::size_t>(c.plan.NGEOPLAN));
            EXPECT_EQ(shot.SYNTIMES.size(), static_cast<std::size_t>(c.plan.NGEOPLAN));
        }
    }
}

TEST(SurveyPlan, EndShotsStandingOnGeophonesTakeThemOut) {
    const PLANPARMS p;  // 24 geophones at 1.0, end shots replacing
    const LAYERMODEL topo = flat(p);
    PICKFILE pf;
    ASSERT_EQ(tv::build_planned_spread(p, topo, pf), 0);
    // The shot at 1.0 loses the geophone at 1.0, so the rest move down one slot: slot 0 holds
    // position 2. MapLoc keeps the geophone's number on the full line, hence j + 2 and not j + 1.
    const SHOTTIMES& first = pf.SHOTS[0];
    for (int j = 0; j < 23; ++j) {
        EXPECT_FLOAT_EQ(first.OFFSETS[static_cast<std::size_t>(j)], static_cast<float>(j + 2));
        EXPECT_FLOAT_EQ(first.GEOLOCE[static_cast<std::size_t>(j)], static_cast<float>(j + 2));
        EXPECT_FLOAT_EQ(first.GEOLOC[static_cast<std::size_t>(j)], static_cast<float>(j + 2));
        EXPECT_EQ(first.MapLoc[static_cast<std::size_t>(j)], j + 2);
    }
    // The slot freed at the end stays 0, and XLIM1 and XLIM2 cover only the geophones that are
    // left.
    EXPECT_EQ(first.OFFSETS[23], 0.0f);
    EXPECT_EQ(first.MapLoc[23], 0);
    EXPECT_FLOAT_EQ(first.XLIM1, 2.0f);
    EXPECT_FLOAT_EQ(first.XLIM2, 24.0f);
    EXPECT_FLOAT_EQ(first.GEOX1, 1.0f);  // the other header positions keep s and n s
    EXPECT_FLOAT_EQ(first.GEOMIN, 1.0f);
    // The shot at 24.0 loses the last geophone, so nothing shifts and 23 is the last position.
    const SHOTTIMES& second = pf.SHOTS[1];
    EXPECT_FLOAT_EQ(second.OFFSETS[0], 1.0f);
    EXPECT_FLOAT_EQ(second.OFFSETS[22], 23.0f);
    EXPECT_FLOAT_EQ(second.XLIM1, 1.0f);
    // The far shot at -6 stands on no geophone and keeps all 24.
    const SHOTTIMES& far = pf.SHOTS[2];
    for (int j = 0; j < 24; ++j) {
        EXPECT_FLOAT_EQ(far.OFFSETS[static_cast<std::size_t>(j)], static_cast<float>(j + 1));
        EXPECT_EQ(far.MapLoc[static_cast<std::size_t>(j)], j + 1);
        EXPECT_EQ(far.GEOLOCZ[static_cast<std::size_t>(j)], 0.0f);
        EXPECT_EQ(far.GEOLOCN[static_cast<std::size_t>(j)], 0.0f);
        EXPECT_EQ(far.OFFLINES[static_cast<std::size_t>(j)], 0.0f);
        EXPECT_EQ(far.ILAYER[static_cast<std::size_t>(j)], 0);
        EXPECT_FALSE(far.LMASK[static_cast<std::size_t>(j)]);
    }
    EXPECT_FLOAT_EQ(far.GEOXN, 24.0f);
    EXPECT_FLOAT_EQ(far.GEOMAX, 24.0f);
    EXPECT_EQ(far.SHOTELEV, 0.0f);
    EXPECT_TRUE(far.SRFILE.empty());
}

TEST(SurveyPlan, FlatTopographySpansTheLineAndCarriesNoMapCoordinates) {
    LAYERMODEL m;
    ASSERT_EQ(tv::flat_plan_topography(PLANPARMS{}, m), 0);
    EXPECT_EQ(m.NTOPO, 2);
    // NTOPO counts only the two surface points. The four after it close the outline far outside
    // the line, down to -1.0e11 and back up to the surface level.
    const std::vector<float> x{1.0f, 24.0f, 1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f};
    const std::vector<float> z{0.0f, 0.0f, 0.0f, -1.0e11f, -1.0e11f, 0.0f};
    EXPECT_EQ(m.XTOPO, x);
    EXPECT_EQ(m.ZTOPO, z);
    EXPECT_EQ(m.XEAST, std::vector<float>(6, 1.0e20f));
    EXPECT_EQ(m.YNORTH, std::vector<float>(6, 1.0e20f));
    EXPECT_FALSE(m.map_coordinates);
}

TEST(SurveyPlan, ElevationsFollowATopographyCoveringPartOfTheLine) {
    PLANPARMS p = plan_of(10, 1.0f, true, false, false, 1, 1.0f, false, 1);  // shots at 0.5, 10.5
    LAYERMODEL topo;
    topo.NTOPO = 2;
    // Points 3 and 4 lie past NTOPO: they must not be taken for the surface.
    topo.XTOPO = {4.0f, 6.0f, 1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f};
    topo.ZTOPO = {10.0f, 20.0f, 20.0f, -1.0e11f, -1.0e11f, 10.0f};
    PICKFILE pf;
    ASSERT_EQ(tv::build_planned_spread(p, topo, pf), 0);
    const SHOTTIMES& shot = pf.SHOTS[0];
    EXPECT_FLOAT_EQ(shot.SHOTELEV, 10.0f);
    EXPECT_FLOAT_EQ(pf.SHOTS[1].SHOTELEV, 20.0f);
    // Geophones stand at 1 to 10 and the surface covers 4 to 6. Outside it the nearest end's
    // elevation holds; at 5, halfway between 10 and 20, it is 15.
    const float expected[10] = {10, 10, 10, 10, 15, 20, 20, 20, 20, 20};
    for (int j = 0; j < 10; ++j) EXPECT_FLOAT_EQ(shot.GEOLOCZ[static_cast<std::size_t>(j)], expected[j]);

    // The same pf is built again, so the elevations 10 and 20 from before must give way to 0. The
    // reference shot belongs to the earlier build, so the results are read through pf.
    LAYERMODEL none;  // no topography at all: every elevation 0
    ASSERT_EQ(tv::build_planned_spread(p, none, pf), 0);
    EXPECT_EQ(pf.SHOTS[0].SHOTELEV, 0.0f);
    EXPECT_EQ(pf.SHOTS[0].GEOLOCZ[5], 0.0f);
}

TEST(SurveyPlan, RefusalsAndAllocationFailuresLeaveTheGivenSpreadAlone) {
    // Marks that show whether a refused or failed build touched the caller's spread.
    PICKFILE pf;
    pf.PFNAME = "kept";
    pf.NSHOTS = 1;
    pf.SHOTS.resize(1);
    pf.SHOTS[0].SHOTX = 7.0f;
    pf.UNITS = "(ft)";

    // All three shot groups are off; the replace flag, 2 pairs and 3 interior shots add no shot by
    // themselves.
    const PLANPARMS none = plan_of(24, 1.0f, false, true, false, 2, 6.0f, false, 3);
    EXPECT_EQ(tv::planned_shot_count(none), 0);
    EXPECT_EQ(tv::build_planned_spread(none, LAYERMODEL{}, pf), -1);
    EXPECT_EQ(pf.PFNAME, "kept");

    // A large plan, so that its geophone arrays are the allocations that fail.
    PLANPARMS big = plan_of(20000, 1.0f, true, true, true, 2, 6.0f, true, 3);
    for (int k : {1, 3, 20}) {
        SCOPED_TRACE(k);
        int status = 0;
        {
            tv::test::FailAllocation fail(k, 20000 * sizeof(float));
            status = tv::build_planned_spread(big, LAYERMODEL{}, pf);
            // Without this check, a k beyond the allocations made would test nothing. The block
            // ends the forced failure before the checks below run.
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(pf.PFNAME, "kept");
        ASSERT_EQ(pf.SHOTS.size(), 1u);
        EXPECT_EQ(pf.SHOTS[0].SHOTX, 7.0f);
    }
    // The largest geophone count the dialog takes: refused before anything
    // is allocated (it once ran its position loop past the largest integer).
    const PLANPARMS huge = plan_of(2147483647, 4.0f, true, true, true, 2, 6.0f, true, 3);
    EXPECT_EQ(tv::build_planned_spread(huge, LAYERMODEL{}, pf), -1);
    EXPECT_EQ(pf.PFNAME, "kept");
    ASSERT_EQ(tv::build_planned_spread(PLANPARMS{}, LAYERMODEL{}, pf), 0);
    EXPECT_EQ(pf.UNITS, "(ft)");  // the length unit stays the spread's
}

TEST(SurveyPlan, MeasuringASpreadOffersItsSpacingToThePlan) {
    // plan_parms is global, so it is reset here and again at the end to keep this test and others
    // apart.
    tv::reset_plan_parms();
    PLANPARMS p = plan_of(12, 2.5f, false, false, true, 1, 5.0f, false, 1);
    PICKFILE pf;
    ASSERT_EQ(tv::build_planned_spread(p, LAYERMODEL{}, pf), 0);
    // Every neighbouring distance is 2.5, so the result does not depend on IGSPACE.
    GEOMINMAX(pf);
    EXPECT_FLOAT_EQ(plan_parms.GEOSPPLAN, 2.5f);

    PICKFILE lonely;  // no shot with two geophones: the spacing stays
    // A value unlike the 2.5 measured above, so a leftover spacing cannot pass for an untouched
    // one.
    plan_parms.GEOSPPLAN = 3.0f;
    GEOMINMAX(lonely);
    EXPECT_FLOAT_EQ(plan_parms.GEOSPPLAN, 3.0f);
    tv::reset_plan_parms();
}

}  // namespace
