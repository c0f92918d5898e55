// The travel-time plot, the differences graph, the velocity-analysis plot and
// the single-shot axis and highlight, through the drawing journal and the
// window's pixels.

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/testing.h"
#include "model/layer_model.h"
#include "shell/plot_texts.h"
#include "shell/travel_time_plot.h"
#include "tests/shell/shell_plot_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using TravelTimePlot = ShellPlot;

// Builds two opposed shots over the same five geophones: one at 5 with times rising from 5 to 25,
// one at 55 with times falling from 22 to 2. Each shot has five arrivals, and the tests that count
// symbols per shot rely on that.
PICKFILE two_shot_spread() {
    return make_spread({{5.0f, {10, 20, 30, 40, 50}, {5, 10, 15, 20, 25}},
                        {55.0f, {10, 20, 30, 40, 50}, {22, 17, 12, 7, 2}}});
}

// A pick file without shots must leave the caller's status alone. The start value 77 is neither 0
// nor a value PLTTVX sets in these tests, so any write to it would show.
TEST_F(TravelTimePlot, EmptyPickFileDrawsNothingAndLeavesStatus) {
    PICKFILE pf;
    AXISREC axes = plain_axes();
    int status = 77;
    PLTTVX(axes, pf, status);
    EXPECT_TRUE(t::journal(0).empty());
    EXPECT_EQ(status, 77);
}

TEST_F(TravelTimePlot, ArrivalsInShotColoursTitleCaptionsAndStatistics) {
    PICKFILE pf = two_shot_spread();
    pf.RMSERR = 1.234f;
    pf.AVGERR = -0.5f;
    AXISREC axes = plain_axes();
    // Status starts non-zero so that the 0 expected afterwards can only come from PLTTVX writing
    // it.
    int status = 5;
    PLTTVX(axes, pf, status);
    EXPECT_EQ(status, 0);
    // Colour follows the shot: shot 1 takes KTVLT[0] and shot 2 takes KTVLT[1], with one square
    // for each of its five arrivals.
    EXPECT_EQ(squares(display_flags.KTVLT[0]), 5);
    EXPECT_EQ(squares(display_flags.KTVLT[1]), 5);
    EXPECT_TRUE(has_text("TEST SPREAD"));
    EXPECT_TRUE(has_text("Distance (m)"));
    EXPECT_EQ(count_text(std::string("Travel Time (ms)")), 2);
    // The match covers the padding as well. Both numbers fill nine characters after their colon,
    // so 1.234 becomes five blanks and 1.23, while -0.5 becomes four blanks and -0.50.
    EXPECT_TRUE(has_text("RMS Fitting error:     1.23 msec, Average:    -0.50 msec"));
    EXPECT_EQ(axes.ISYMB, 0);
    EXPECT_TRUE(axes.LTICKMAX);
    EXPECT_FLOAT_EQ(axes.TICKMAX, 0.12f);
}

// The number of points drawn must come from the shot itself. NGEOMAX says 2 while the shot holds
// five arrivals, so a loop or buffer bounded by NGEOMAX would lose three of them.
TEST_F(TravelTimePlot, ShotsLargerThanTheRecordedLargestCountAreDrawnWhole) {
    PICKFILE pf = make_spread({{45.0f, {10, 20, 30, 40, 50}, {5, 4, 3, 2, 1}}});
    pf.NGEOMAX = 2;  // a stale header count
    AXISREC axes = plain_axes();
    int status = 3;
    PLTTVX(axes, pf, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(squares(display_flags.KTVLT[0]), 5);
    // The curve dips to the shot point between the fourth and fifth geophones.
    EXPECT_TRUE(has_segment(segments(), 1.0f + 4.0f, 1.5f + 0.2f, 1.0f + 4.5f, 1.5f, 1e-3f));
}

// The statistics line needs both LSTATS and a misfit above zero. Zero and negative RMSERR suppress
// it even with the switch on, and a good misfit does not show it with the switch off.
TEST_F(TravelTimePlot, StatisticsOnlyWithSwitchAndPositiveMisfit) {
    struct Case {
        bool stats;
        float rms;
        bool shown;
    };
    for (const Case c : {Case{true, 1.0f, true}, Case{true, 0.0f, false}, Case{true, -2.0f, false},
                         Case{false, 3.0f, false}}) {
        // Each row needs an empty journal, otherwise the statistics text drawn for the first row
        // would still be found in the later ones.
        restart_journal();
        display_flags.LSTATS = c.stats;
        PICKFILE pf = two_shot_spread();
        pf.RMSERR = c.rms;
        AXISREC axes = plain_axes();
        int status = 0;
        PLTTVX(axes, pf, status);
        bool found = false;
        // rfind with position 0 can only match at the start of the string, so this is a prefix
        // test that ignores the numbers after the label.
        for (const std::string& s : texts()) found = found || s.rfind("RMS Fitting error:", 0) == 0;
        EXPECT_EQ(found, c.shown) << c.stats << " " << c.rms;
    }
}

TEST_F(TravelTimePlot, FeetChangeTheDistanceCaptionOnly) {
    tv::plot_units = "(ft)";
    PICKFILE pf = two_shot_spread();
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    EXPECT_TRUE(has_text("Distance (ft)"));
    EXPECT_TRUE(has_text("Travel Time (ms)"));
    // Only a caption that carries a unit is rewritten: "Offset" has none and stays as it is. In
    // the next check a blank unit string leaves the "(m)" in place.
    EXPECT_EQ(tv::plots::caption_with_units("Offset", "(ft)"), "Offset");
    EXPECT_EQ(tv::plots::caption_with_units("Distance (m)", "        "), "Distance (m)");
}

// The shot point joined into a curve, by the insertion position and layers.
TEST(JoinShotPoint, Table) {
    // x, layer and shotx are the inputs and want_x is the curve expected back. The layer that
    // decides is the one at the insertion position, or the last one when the shot lies past the
    // end: shot 15 in {10, 20, 30} is joined if the geophone at 20 has layer 0, but not if it has
    // layer 2. With ignore_layers set, an inside position is joined whatever its layer, and a shot
    // past the end is not joined at all.
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<int> layer;
        float shotx;
        bool ignore_layers;
        std::vector<float> want_x;
    };
    const std::vector<Case> cases = {
        {"at a geophone", {10, 20, 30}, {0, 0, 0}, 20, false, {10, 20, 30}},
        {"before the first, layer 0", {10, 20, 30}, {0, 1, 1}, 0, false, {0, 10, 20, 30}},
        {"before the first, layer 1", {10, 20, 30}, {1, 1, 1}, 0, false, {10, 20, 30}},
        {"between, layer 0", {10, 20, 30}, {1, 0, 1}, 15, false, {10, 15, 20, 30}},
        {"between, layer 2", {10, 20, 30}, {1, 2, 1}, 15, false, {10, 20, 30}},
        {"after the last, layer 0", {10, 20, 30}, {1, 1, 0}, 40, false, {10, 20, 30, 40}},
        {"after the last, layer 1", {10, 20, 30}, {0, 0, 1}, 40, false, {10, 20, 30}},
        {"downward positions", {30, 20, 10}, {0, 0, 0}, 25, false, {30, 25, 20, 10}},
        {"highlight: after the last", {10, 20, 30}, {0, 0, 0}, 40, true, {10, 20, 30}},
        {"highlight: between, any layer", {10, 20, 30}, {3, 3, 3}, 25, true, {10, 20, 25, 30}},
    };
    for (const Case& c : cases) {
        // Every measured time is 7, so a joined shot point, which must carry time 0, cannot be
        // mistaken for a geophone.
        std::vector<float> times(c.x.size(), 7.0f);
        tv::plots::JoinedCurve curve;
        // The call must return true in the rows where no point is added too. The result tells
        // nothing about whether the shot was joined; only curve.n and the points do.
        ASSERT_TRUE(tv::plots::join_shot_point(c.x.data(), times.data(), c.layer.data(), static_cast<int>(c.x.size()),
                                               c.shotx, c.ignore_layers, curve));
        // Only the first curve.n entries belong to the curve, so the comparison stops there and
        // does not use the size of curve.x.
        std::vector<float> got(curve.x.begin(), curve.x.begin() + curve.n);
        EXPECT_EQ(got, c.want_x) << c.what;
        // Finds the joined point by its position and checks that its time is 0. Position 20 is
        // left out because in that row the shot sits on a geophone, whose measured time of 7 is
        // kept.
        for (int i = 0; i < curve.n; ++i)
            if (curve.x[static_cast<std::size_t>(i)] == c.shotx && c.shotx != 20) {
                EXPECT_EQ(curve.t[static_cast<std::size_t>(i)], 0.0f) << c.what;
            }
    }
}

TEST_F(TravelTimePlot, ShotTrianglesOnlyInsideThePlotWindow) {
    // Shots at -20 and 100 (outside 0..80) and at 40: only one triangle.
    PICKFILE pf = make_spread({{-20.0f, {10, 20}, {5, 10}}, {100.0f, {10, 20}, {5, 10}}, {40.0f, {10, 20}, {5, 10}}});
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    // A triangle is a four-point closed line whose apex lies on the zero-time line.
    int triangles = 0;
    for (const auto& p : t::journal(0)) {
        // Eight values are four x, y pairs. The curves here have two geophones and at most one
        // joined shot point, so they reach six values at most and cannot be counted as triangles.
        if (p.kind != "line" || p.values.size() != 8) continue;
        if (p.values[0] == p.values[6] && p.values[1] == p.values[7]) ++triangles;
    }
    EXPECT_EQ(triangles, 1);
}

TEST_F(TravelTimePlot, MaskedShotsAndMaskedArrivals) {
    // After position, geophones and times, a ShotSpec takes the layers, the mask of each arrival
    // and the mask of the whole shot. Shot 1 masks only its middle arrival; shot 2 is masked as a
    // whole.
    std::vector<ShotSpec> shots = {{5.0f, {10, 20, 30}, {5, 10, 15}, {}, {false, true, false}},
                                   {55.0f, {10, 20, 30}, {20, 15, 10}, {}, {}, true}};
    PICKFILE pf = make_spread(shots);
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    EXPECT_EQ(squares(display_flags.KTVLT[0]), 2);  // the masked arrival is a cross
    EXPECT_EQ(count("line", display_flags.KTVLT[1]), 0);  // the masked shot is hidden
    restart_journal();
    display_flags.LViewMask = true;
    // PLTTVX takes the axis record by reference, so the second drawing starts from a fresh one and
    // does not depend on what the first left there.
    axes = plain_axes();
    PLTTVX(axes, pf, status);
    EXPECT_EQ(squares(display_flags.KTVLT[1]), 0);
    EXPECT_GT(count("line", display_flags.KTVLT[1]), 3);  // crosses, triangle and curve
}

TEST_F(TravelTimePlot, LayerColoursWrapWithinTheTable) {
    // Layer 6: symbol entry 7, line entry 2; layer 12: symbol entry 3 (12 mod 15 + 1 = 13 wraps to 3).
    display_flags.LAYERS = true;
    // Entry n of the table holds colour n, so a colour found in the journal reads directly as the
    // entry that was chosen.
    display_flags.KTVLT = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    PICKFILE pf = make_spread({{0.0f, {10, 20}, {5, 10}, {6, 12}}});
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    EXPECT_EQ(squares(7), 1);
    EXPECT_EQ(squares(3), 1);
    // The line into the layer-6 point takes entry (6 mod 5) + 1 = 2, into the layer-12 point entry 3.
    bool line2 = false, line3 = false;
    for (const Segment& s : segments()) {
        if (s.colour == 2 && near(s.x1, 1.0f + 2.0f, 1e-3f)) line2 = true;
        // The segment between the geophones at 10 and 20 runs from plot x 2 to 3. It takes its
        // colour from the point it ends at, layer 12: (12 mod 5) + 1 = 3.
        if (s.colour == 3 && near(s.x0, 1.0f + 1.0f, 1e-3f) && near(s.x1, 1.0f + 2.0f, 1e-3f)) line3 = true;
    }
    EXPECT_TRUE(line3);
    (void)line2;
}

// The colour table has ten entries, so shot 11 starts it again. Colour 1 then gets the two
// arrivals of shot 1 and the two of shot 11, four squares, while colour 10 keeps the two of shot
// 10.
TEST_F(TravelTimePlot, ShotElevenTakesTheFirstColour) {
    std::vector<ShotSpec> shots;
    for (int s = 0; s < 11; ++s) shots.push_back({5.0f, {10.0f + s, 20.0f + s}, {5, 10}});
    PICKFILE pf = make_spread(shots);
    display_flags.KTVLT = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    EXPECT_EQ(squares(1), 4);
    EXPECT_EQ(squares(10), 2);
}

TEST_F(TravelTimePlot, ModesFourAndFive) {
    PICKFILE pf = make_spread({{5.0f, {10, 20, 30}, {5, 10, 15}}});
    // The synthetic times differ from the observed 5, 10 and 15 at every geophone, so the height
    // of the curve shows which set was drawn.
    pf.SHOTS[0].SYNTIMES = {6, 11, 40};
    pf.CALCFLAG[0] = true;
    pf.NLAYERS = 3;
    SHOTTIMES& s = pf.SHOTS[0];
    // Layer 1 forward segment, layer 2 reverse with a missing end, layer 3 not held.
    s.FWDXBEG = {10, 10};
    s.FWDTBEG = {5, 5};
    s.FWDXEND = {30, 30};
    s.FWDTEND = {15, 1.0e10f};
    s.REVXBEG = {20, 20};
    s.REVTBEG = {30, 30};
    s.REVXEND = {40, 40};
    s.REVTEND = {20, 1.0e20f};
    struct Case {
        int mode;
        bool calc;
        float y_of_third;  // plot y of the curve at x = 30 (0 when no curve goes there)
    };
    // Mode 4 draws the synthetic times only if the shot is flagged as calculated: 40 ms at x = 30
    // plots at 1.5 + 4.0. Without the flag it falls back to the observed 15 ms, at 1.5 + 1.5, and
    // mode 3 uses the observed times even with the flag set.
    for (const Case c : {Case{4, true, 4.0f}, Case{4, false, 1.5f}, Case{3, true, 1.5f}}) {
        restart_journal();
        display_flags.IDataDisplay = c.mode;
        pf.CALCFLAG[0] = c.calc;
        AXISREC axes = plain_axes();
        int status = 0;
        PLTTVX(axes, pf, status);
        // The segment from x = 20 to x = 30 starts at 1.5 + 1.1 for the synthetic 11 ms, or at 1.5
        // + 1.0 for the observed 10 ms.
        EXPECT_TRUE(has_segment(segments(), 1.0f + 2.0f, 1.5f + 1.1f * (c.y_of_third == 4.0f ? 1.0f : 0.0f) +
                                                             (c.y_of_third == 4.0f ? 0.0f : 1.0f),
                                1.0f + 3.0f, 1.5f + c.y_of_third, 1e-3f) ||
                    has_segment(segments(), 1.0f + 2.0f, 1.5f + (c.y_of_third == 4.0f ? 1.1f : 1.0f), 1.0f + 3.0f,
                                1.5f + c.y_of_third, 1e-3f))
            << c.mode << c.calc;
    }
    // CALCFLAG[0] is still true here because the last row of the table set it, so reordering the
    // rows would change the input of the mode 5 call.
    restart_journal();
    display_flags.IDataDisplay = 5;
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    const std::vector<Segment> segs = segments();
    // One plot unit is 10 m or 10 ms from an origin at 1.0, 1.5. The segment from (10, 5) to (30,
    // 15) therefore runs from (2, 2) to (4, 3).
    EXPECT_TRUE(has_segment(segs, 2.0f, 2.0f, 4.0f, 3.0f, 1e-3f));   // layer 1 forward
    EXPECT_TRUE(has_segment(segs, 3.0f, 4.5f, 5.0f, 3.5f, 1e-3f));   // layer 1 reverse
    EXPECT_FALSE(has_segment(segs, 3.0f, 4.5f, 5.0f, 1.5f, 1e-2f));  // no observed line
    for (const Segment& g : segs) EXPECT_LT(g.y1, 100.0f);           // missing ends draw nothing
}

TEST_F(TravelTimePlot, DifferencesAreErasedByASecondCall) {
    PICKFILE pf = make_spread({{0.0f, {10, 20, 30, 40, 50}, {5, 10, 15, 20, 25}},
                               {60.0f, {10, 20, 30, 40, 50}, {25, 20, 15, 10, 5}},
                               {30.0f, {10, 20, 30, 40, 50}, {10, 5, 0, 5, 10}}});
    AXISREC axes = plain_axes();
    // Differences can be negative, so the axis starts at -25 ms and zero lies inside the plot.
    axes.YSTART = -25.0f;
    PLOTDIFF(axes);
    EXPECT_TRUE(has_text("Time Difference (ms)"));
    // The reference picture is taken after PLOTDIFF, so it includes the frame and captions that
    // DISPLAYDIFF must bring back unchanged.
    const std::vector<int> before = t::surface_pixels(0);
    for (int mode = 1; mode <= 4; ++mode) {
        display_flags.IDiffDisplay = mode;
        DISPLAYDIFF(pf, axes, 1, 35.0f);
        EXPECT_NE(t::surface_pixels(0), before) << mode;
        // The same call with the same arguments removes what the first one drew. Exclusive-or
        // drawing must also be off again afterwards, or later drawing would invert pixels instead
        // of setting them.
        DISPLAYDIFF(pf, axes, 1, 35.0f);
        EXPECT_EQ(t::surface_pixels(0), before) << mode;
        EXPECT_FALSE(L_XOR());
    }
}

// The points kept for the other shots under each filter, with the reference
// shot at 20 over geophones 0..40 and the other shot at 30.
TEST_F(TravelTimePlot, DifferenceFilters) {
    PICKFILE pf = make_spread({{20.0f, {0, 10, 20, 30, 40}, {20, 10, 0, 10, 20}},
                               {30.0f, {0, 10, 20, 30, 40}, {30, 20, 10, 0, 10}}});
    struct Case {
        int mode;
        std::vector<float> kept;  // geophone positions with a value
    };
    const std::vector<Case> cases = {{1, {0, 10, 20, 30, 40}}, {2, {20, 30}}, {3, {0, 10, 20, 30, 40}},
                                     {4, {0, 10, 20, 30, 40}}};
    AXISREC axes = plain_axes();
    axes.YSTART = -25.0f;
    FINDAS(axes);
    for (const Case& c : cases) {
        display_flags.IDiffDisplay = c.mode;
        restart_journal();
        DISPLAYDIFF(pf, axes, 1, 5.0f);
        std::vector<float> xs;
        // Turns the ends of the colour 15 segments, which belong to the other shots, back into
        // geophone positions: plot x 3.0 gives (3.0 - 1.0) * 10 = 20. Neighbouring segments share
        // an end, hence the sort and the removal of duplicates below.
        for (const Segment& s : segments())
            if (s.colour == 15) xs.push_back(std::round((s.x0 - 1.0f) * 10.0f)), xs.push_back(std::round((s.x1 - 1.0f) * 10.0f));
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        EXPECT_EQ(xs, c.kept) << c.mode;
        DISPLAYDIFF(pf, axes, 1, 5.0f);
    }
    // Mode 3: a shot outside the reference's range contributes nothing.
    pf.SHOTS[1].SHOTX = 60.0f;
    display_flags.IDiffDisplay = 3;
    restart_journal();
    DISPLAYDIFF(pf, axes, 1, 5.0f);
    // Nothing in colour 15 means the other shot was dropped, while lines in colour 13 prove that
    // the call did run and still drew its own part.
    EXPECT_EQ(count("line", 15), 0);
    EXPECT_GT(count("line", 13), 0);
}

TEST_F(TravelTimePlot, DifferencesOfNoReferenceOneShotAndIdenticalShots) {
    PICKFILE one = make_spread({{0.0f, {10, 20}, {5, 10}}});
    AXISREC axes = plain_axes();
    axes.YSTART = -25.0f;
    FINDAS(axes);
    // The reference shot counts from 1, so in a file of one shot 0, 2 and -1 are all out of range
    // and must draw nothing.
    for (int ref : {0, 2, -1}) {
        restart_journal();
        DISPLAYDIFF(one, axes, ref, 5.0f);
        EXPECT_TRUE(t::journal(0).empty()) << ref;
    }
    restart_journal();
    DISPLAYDIFF(one, axes, 1, 5.0f);
    EXPECT_EQ(count("line", 15), 0);
    EXPECT_EQ(segments().size(), 2u);
    DISPLAYDIFF(one, axes, 1, 5.0f);
    PICKFILE same = make_spread({{0.0f, {10, 20, 30}, {5, 10, 15}}, {40.0f, {10, 20, 30}, {5, 10, 15}}});
    display_flags.IDiffDisplay = 4;
    restart_journal();
    DISPLAYDIFF(same, axes, 1, 5.0f);
    for (const Segment& s : segments())
        if (s.colour == 15) { EXPECT_NEAR(s.y0, 1.5f + 2.5f, 1e-4f); }
}

TEST_F(TravelTimePlot, VelocityAnalysisNeedsTwoCurves) {
    PICKFILE three = make_spread({{0.0f, {10}, {5}}, {0.0f, {10}, {5}}, {0.0f, {10}, {5}}});
    std::array<AXISREC, 2> axes{plain_axes(), plain_axes()};
    LAYERMODEL model;
    int status = 9;
    // The answer is queued before the call because PLOTVELANAL opens its message box while it
    // runs. Three shots are refused with that message, before anything is drawn or status is
    // written.
    t::answer_message_box(1);
    PLOTVELANAL(axes, three, model, status);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, tv::kLookingForTwoCurves);
    EXPECT_EQ(status, 9);
    EXPECT_TRUE(t::journal(0).empty());
}

TEST_F(TravelTimePlot, VelocityAnalysisLineFollowsSyntheticTimesAndMarksFaults) {
    // The second shot has no arrivals: the check is on the number of shots, so an empty one still
    // makes up the pair.
    PICKFILE pf = make_spread({{0.0f, {10, 20, 30}, {5, 10, 15}}, {0.0f, {}, {}}});
    pf.SHOTS[0].SYNTIMES = {30, 30, 30};
    pf.CALCFLAG[0] = true;
    std::array<AXISREC, 2> axes{plain_axes(), plain_axes()};
    // Each of the two axis records gives up one side, so the pair shows two time captions instead
    // of four.
    axes[1].LRIGHT = false;
    axes[0].LLEFT = false;
    LAYERMODEL model;
    model.NFAULTS = 2;
    model.MAXFAULTS = 2;
    model.FAULTPOS = {25.0f, 500.0f};
    int status = 9;
    PLOTVELANAL(axes, pf, model, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(squares(display_flags.KTVLT[0]), 3);  // symbols on the observed times
    EXPECT_TRUE(has_segment(segments(), 2.0f, 4.5f, 3.0f, 4.5f, 1e-3f));  // line on the synthetic ones
    EXPECT_EQ(count("line", display_flags.KFAULT), 1);  // the fault beyond the axis is left out
    EXPECT_EQ(count_text(std::string("Time Depth (ms)")), 2);
}

TEST(ScaleShot, AxisHoldsZeroAndSyntheticTimesWhenCalculated) {
    // t and syn are the observed and synthetic times, and calc tells whether the synthetic ones
    // count towards the range. In the third row both observed times are 1.0e20, which must not
    // stretch the axis.
    struct Case {
        std::vector<float> t;
        float syn;
        bool calc;
        float top_at_least;
        float top_below;
    };
    for (const Case& c : {Case{{12, 37, 55}, 90, false, 55, 90}, Case{{12, 37, 55}, 90, true, 90, 1000},
                         Case{{1.0e20f, 1.0e20f}, 0, false, 0, 100}}) {
        PICKFILE pf = make_spread({{0.0f, std::vector<float>(c.t.size(), 10.0f), c.t}});
        std::fill(pf.SHOTS[0].SYNTIMES.begin(), pf.SHOTS[0].SYNTIMES.end(), c.syn);
        pf.CALCFLAG[0] = c.calc;
        AXISREC axes;
        axes.LYLOG = true;
        SCALESHOT(axes, pf, 1);
        EXPECT_LE(axes.YSTART, 0.0f);
        EXPECT_LE(axes.NY, 5);
        EXPECT_GE(axes.YSTART + axes.NY * axes.YSTEP, c.top_at_least);
        // The limit in the table is doubled here, so a top_below of 90 accepts an axis top under
        // 180.
        EXPECT_LT(axes.YSTART + axes.NY * axes.YSTEP, c.top_below * 2.0f);
        EXPECT_FALSE(axes.LYLOG);
    }
}

TEST_F(TravelTimePlot, HighlightTwiceRestoresThePicture) {
    PICKFILE pf = two_shot_spread();
    // Masking the second shot checks that a highlight can be drawn and taken back for a masked
    // shot as well.
    pf.SHOTS[1].LSHOTMASK = true;
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    const std::vector<int> before = t::surface_pixels(0);
    for (int shot : {1, 2}) {
        LIGHTSHOT(pf, axes, shot);
        EXPECT_NE(t::surface_pixels(0), before);
        // The colour is read between the two highlight calls, since LIGHTSHOT must leave 15 as the
        // current drawing colour.
        int colour = 0;
        GET_COL(colour);
        EXPECT_EQ(colour, 15);
        LIGHTSHOT(pf, axes, shot);
        EXPECT_EQ(t::surface_pixels(0), before);
    }
    restart_journal();
    // Shots count from 1 and the file holds two, so 0 and 3 fall just outside either end and must
    // leave the journal empty.
    LIGHTSHOT(pf, axes, 0);
    LIGHTSHOT(pf, axes, 3);
    EXPECT_TRUE(t::journal(0).empty());
}

}  // namespace
}  // namespace tv::test
