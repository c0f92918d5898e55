// The GRM window's hit tests on hand-made records: what each finds, its
// tie rule, and its status texts character for character.
#include "grm/grm_hit_tests.h"

#include <algorithm>

#include "library/plot_text.h"
#include "tests/grm/grm_mouse_fixture.h"
#include "tests/common/numbers.h"

namespace {

using namespace grm_mouse_test;
using GrmHitTests = GrmMouse;

// A field as the status bar shows it: cut to its width, trailing blanks gone.
std::string shown(const std::string& text, int width) {
    std::string f = tv::leading_field(text, width);
    // An all-blank field gives npos, and npos + 1 wraps to 0, so the erase empties the string
    // instead of failing. That is why shown(" ", 30) compares equal to an empty part.
    f.erase(f.find_last_not_of(' ') + 1);
    return f;
}

// Parts are numbered from 1 as in the window calls, the vector from 0. A part outside the status
// bar makes at() throw, so a wrong number fails the test instead of reading past the end.
std::string part(int p) { return t::status_texts(0).at(static_cast<std::size_t>(p - 1)); }

// Counts entries in the write log instead of comparing texts, because writing the same text twice
// leaves nothing to see in the status bar itself.
int writes_of(int p) {
    const auto& log = t::status_log();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [p](const t::StatusWrite& w) { return w.part == p; }));
}

TEST_F(GrmHitTests, VelocityLineEndsTieToTheFirstAndAHitBlanksPartTwo) {
    // The leftover text makes the empty part 2 below meaningful: only the hit can have blanked it.
    WindowOutStatusBar(2, "left from before");
    // Both ends at the same place: end 1 wins.
    float dist = 0.0f;
    // Starts at a value that is no valid answer, so an end left unset by the call cannot pass for
    // 0, 1 or 2.
    int end = -1;
    TESTSEGGRM(wx(50.0f, ttaxes), wy(20.0f, ttaxes), dist, ttaxes, 50.0f, 50.0f, 20.0f, 20.0f, end);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(t::window_cursor(0), tv::kCursorSegmentEnd);
    EXPECT_EQ(part(2), "");
    EXPECT_EQ(part(3), shown("Dist:    50.0", 30));
    EXPECT_EQ(part(4), shown("Time:    20.0", 30));
    // The nearer second end.
    TESTSEGGRM(wx(100.0f, ttaxes), wy(30.0f, ttaxes), dist, ttaxes, 50.0f, 101.0f, 20.0f, 30.0f, end);
    EXPECT_EQ(end, 2);
    // Nowhere near: the cursor's graph values.
    TESTSEGGRM(wx(150.0f, ttaxes), wy(5.0f, ttaxes), dist, ttaxes, 50.0f, 100.0f, 20.0f, 30.0f, end);
    // A miss gives end 0 and leaves dist at the tolerance, the distance a candidate has to beat.
    // The two readouts are compared by label only, since the cursor's values come back from whole
    // window units.
    EXPECT_EQ(end, 0);
    EXPECT_FLOAT_EQ(dist, tv::kHitTolerance);
    EXPECT_EQ(part(3).substr(0, 6), "Dist: ");
    EXPECT_EQ(part(4).substr(0, 6), "Time: ");
}

TEST_F(GrmHitTests, PanelCurveTestsNameTheirPanel) {
    PICKFILE curves;
    int status = 0;
    curves.NLAYERS = 0;
    // The arrays have to exist before they are filled: ALLOCPF makes the two shots, then ALLOCSH
    // the three places in each.
    ALLOCPF(curves, 2, status);
    curves.NSHOTS = 2;
    curves.NGEOPOS = 3;
    for (int c = 0; c < 2; ++c) {
        ALLOCSH(curves.SHOTS[c], 3, status);
        curves.SHOTS[c].NGEO = 3;
        for (int g = 0; g < 3; ++g) {
            // Both curves have points at 40, 60 and 80. Curve 1 lies flat at time 10 and curve 2
            // at time 20, so the time alone tells the curves apart and the distance alone the
            // points.
            curves.SHOTS[c].OFFSETS[g] = 40.0f + 20.0f * g;
            curves.SHOTS[c].TRTIMES[g] = 10.0f + c * 10.0f;
        }
    }
    std::array<AXISREC, 2> panels;
    // The two panels differ only in their origin, 4.25 for the upper and 1.25 for the lower. The
    // same graph value therefore lands at two window heights, and the test has to work out which
    // panel the cursor is in.
    make_axes(panels[0], 4.25f, 10.0f);
    make_axes(panels[1], 1.25f, 10.0f);
    float dist = 0.0f;
    int curve = 0, point = 0;
    // Curve 2 through the lower panel.
    TESTPOINTGB(wx(60.0f, panels[1]), wy(20.0f, panels[1]), dist, curves, panels, curve, point);
    EXPECT_EQ(curve, 2);
    EXPECT_EQ(point, 2);
    EXPECT_EQ(part(1), shown("TimeDepth", 30));
    EXPECT_EQ(part(2), shown("Point:     2", 30));
    EXPECT_EQ(part(3), shown("Dist:    60.0", 30));
    EXPECT_EQ(part(5), shown(" ", 30));
    // Distance 40 at time 10 in the upper panel is the first point of curve 1, and the name in
    // part 1 changes with the panel.
    TESTPOINTGB(wx(40.0f, panels[0]), wy(10.0f, panels[0]), dist, curves, panels, curve, point);
    EXPECT_EQ(curve, 1);
    EXPECT_EQ(part(1), shown("V Analysis", 30));
    // The plain test numbers the curve; without a hit it counts.
    TESTPOINTGA(wx(80.0f, panels[0]), wy(20.0f, panels[0]), dist, curves, panels[0], curve, point);
    EXPECT_EQ(curve, 2);
    EXPECT_EQ(part(1), shown("Curve:     2", 30));
    // The nearest curve point, at 80 and time 20, is 100 distance units away, which is 4 of the 8
    // plot units and far from a hit.
    TESTPOINTGA(wx(180.0f, panels[0]), wy(35.0f, panels[0]), dist, curves, panels[0], curve, point);
    EXPECT_EQ(curve, 0);
    EXPECT_EQ(part(1), shown("    2 Curves", 30));
    EXPECT_EQ(part(2), shown("    3 Points", 30));
}

// Runs one table through the three section views and the velocity panel. Each row gives a cursor
// position, the view, and the complete expected result, so a hit of one kind also has to leave the
// other kinds at 0.
TEST_F(GrmHitTests, SegmentTestByViewAndPanel) {
    const TDSEGMENT& seg = results.SEGS[0];
    struct Case {
        const char* what;
        int x, y, view;
        // Expected values in the order of the rows. Zero means nothing of that kind was found; the
        // others count from 1. The cursor shape is 3 on a segment's point or velocity piece, 11 on
        // a flat velocity or bar, and 0 on a miss.
        int segment, point, velocity, flat, layer, cursor;
    } cases[] = {
        {"time-depth point", wx(60.0f, tdaxes[0]), wy(12.0f, tdaxes[0]), 1, 1, 2, 0, 0, 0, 3},
        {"depth point", wx(60.0f, daxes), wy(6.0f, daxes), 2, 1, 2, 0, 0, 0, 3},
        {"no point in the elevation view", wx(60.0f, eaxes), wy(6.0f, eaxes), 3, 0, 0, 0, 0, 0, 0},
        // The piece covers points 2..3 (60..80) but is hit across 40..80.
        {"velocity piece beyond its own points", wx(45.0f, tvaxes), wy(3000.0f, tvaxes), 1, 1, 0, 1, 0, 0, 3},
        {"velocity piece outside the segment", wx(90.0f, tvaxes), wy(3000.0f, tvaxes), 1, 0, 0, 0, 0, 0, 0},
        {"surface velocity", wx(150.0f, tvaxes), wy(1000.0f, tvaxes), 1, 0, 0, 0, 1, 1, 11},
        // The refractor row's velocity of 1.0e10 is never hit, its bar is.
        {"time-depth bar", wx(155.0f, tdaxes[0]), wy(30.0f, tdaxes[0]), 1, 0, 0, 0, 1, 2, 11},
        {"no bar in the depth view", wx(155.0f, daxes), wy(30.0f, daxes), 2, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        tv::SectionHit hit;
        // The view number picks the section axes: 1 time-depth, 2 depth, anything else elevation.
        // The velocity axes are passed in every case, since that panel is tested along with the
        // section.
        AXISREC& sec = c.view == 1 ? tdaxes[0] : c.view == 2 ? daxes : eaxes;
        TESTPOINTTD(c.x, c.y, results, tvaxes, sec, hit, c.view);
        EXPECT_EQ(hit.segment, c.segment) << c.what;
        EXPECT_EQ(hit.point, c.point) << c.what;
        EXPECT_EQ(hit.velocity, c.velocity) << c.what;
        EXPECT_EQ(hit.flat, c.flat) << c.what;
        EXPECT_EQ(hit.layer, c.layer) << c.what;
        EXPECT_EQ(t::window_cursor(0), c.cursor) << c.what;
    }
    (void)seg;
}

TEST_F(GrmHitTests, SegmentTestStatusTexts) {
    tv::SectionHit hit;
    TESTPOINTTD(wx(60.0f, tdaxes[0]), wy(12.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    const std::vector<std::string> point = {" Segment:     1", " Point:     2", " Layer:     1", " Dist:    60.0",
                                            " Time-Depth:    12.0"};
    // The texts start at index 0 and the parts at 1, hence p - 1. Parts 1 to 5 are cut to 20
    // characters, while part 6 takes 41.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(part(p), shown(point[p - 1], 20)) << p;
    EXPECT_EQ(part(6), shown("Recip Time:    40.0: Average of 2 values ", 41));
    // The colour number alone changes the remark behind the reciprocal time: the fixture's 3 reads
    // as an average, 8 as an edit by the user. The time itself stays 40.0.
    results.SEGS[0].ICOLOR = 8;
    TESTPOINTTD(wx(60.0f, daxes), wy(6.0f, daxes), results, tvaxes, daxes, hit, 2);
    EXPECT_EQ(part(5), shown(" Depth:     6.0", 20));
    EXPECT_EQ(part(6), shown("Recip Time:    40.0: Edited by user", 41));
    // The cursor is at 45, but the texts give the piece's own range, 60 to 80, from its points 2
    // and 3. Parts 5 and 6 must come out empty, or the depth and reciprocal time of the previous
    // hit would stay on show.
    TESTPOINTTD(wx(45.0f, tvaxes), wy(3000.0f, tvaxes), results, tvaxes, tdaxes[0], hit, 1);
    const std::vector<std::string> piece = {" Segment V:     1", " Velocity:   3000.0", " From:    60.0", " To:    80.0",
                                            "", ""};
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(part(p), shown(piece[p - 1], 20)) << p;
    TESTPOINTTD(wx(150.0f, tvaxes), wy(1000.0f, tvaxes), results, tvaxes, tdaxes[0], hit, 1);
    const std::vector<std::string> flat = {" Surface V:     1", " Layer:     1", " Velocity:   1000.0",
                                           " From:   120.0", " To:   180.0", ""};
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(part(p), shown(flat[p - 1], 20)) << p;
    // From a hit to nothing: the counts, then the panel's values.
    TESTPOINTTD(wx(100.0f, tvaxes), wy(2000.0f, tvaxes), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(part(1), shown("    1 Segments", 20));
    EXPECT_EQ(part(2), shown("    1 Surface Vs", 20));
    EXPECT_EQ(part(3), shown("Dist:   100.00", 20));
    ASSERT_EQ(part(4).substr(0, 5), "Vel: ");
    // The velocity is read back from a position rounded to whole window units, so it is only
    // required to be within 1 of 2000.
    EXPECT_NEAR(tv::test::leading_float(part(4).substr(5)), 2000.0f, 1.0f);
    TESTPOINTTD(wx(100.0f, tdaxes[0]), wy(35.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(part(4), shown("T-Dpth:    35.00", 20));
    TESTWINGRM(wx(100.0f, eaxes), wy(25.0f, eaxes), results, tvaxes, eaxes, 3);
    EXPECT_EQ(part(4), shown("Elev:    25.00", 20));
}

TEST_F(GrmHitTests, TimeDepthBarUsesTheCurrentCursor) {
    // One hit record serves all three calls, so each call has to clear what the one before it
    // found: flat goes 0, 1, 0.
    tv::SectionHit hit;
    // A first call far above the bar must not decide the second one.
    TESTPOINTTD(wx(155.0f, tdaxes[0]), wy(5.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.flat, 0);
    TESTPOINTTD(wx(155.0f, tdaxes[0]), wy(30.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.flat, 1);
    // The bar is centred on 150 and reported as 140 to 160, which is why the cursor at 155 is on
    // it.
    EXPECT_EQ(part(3), shown(" TimeDepth:     30.0", 20));
    EXPECT_EQ(part(4), shown(" From:   140.0", 20));
    EXPECT_EQ(part(5), shown(" To:   160.0", 20));
    // And the bar's cursor far below after a first call on it.
    TESTPOINTTD(wx(155.0f, tdaxes[0]), wy(1.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.flat, 0);
}

TEST_F(GrmHitTests, SplitWindowRoutesThePanels) {
    // The number stands for a split window without one being opened; the test only compares it
    // with IWINMSG, the window the message came from. Each position is tried from both windows and
    // may hit in just one of them.
    child_windows.IWINSPLIT = 7;
    tv::SectionHit hit;
    child_windows.IWINMSG = 0;
    TESTPOINTTD(wx(45.0f, tvaxes), wy(3000.0f, tvaxes), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.velocity, 0) << "velocity pieces only in the split window";
    TESTPOINTTD(wx(60.0f, tdaxes[0]), wy(12.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.point, 2);
    child_windows.IWINMSG = 7;
    TESTPOINTTD(wx(45.0f, tvaxes), wy(3000.0f, tvaxes), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.velocity, 1);
    TESTPOINTTD(wx(60.0f, tdaxes[0]), wy(12.0f, tdaxes[0]), results, tvaxes, tdaxes[0], hit, 1);
    EXPECT_EQ(hit.point, 0) << "section points only in the GRM window";
    // These are globals that outlive the test body, so both go back to 0.
    child_windows.IWINMSG = 0;
    child_windows.IWINSPLIT = 0;
}

TEST_F(GrmHitTests, CompositePointTestWritesItsCountsOnceAfterAHit) {
    int layer = 0, position = 0;
    TESTPOINTDD(wx(100.0f, daxes), wy(20.0f, daxes), section, daxes, layer, position);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(part(1), shown(" Layer:     1", 20));
    EXPECT_EQ(part(2), shown(" Vrtx:     2", 20));
    EXPECT_EQ(part(3), shown(" Dist:   100.0", 20));
    EXPECT_EQ(part(4), shown(" Depth:    20.0", 20));
    // Taken after the hit has written its own texts, so the difference below counts only the two
    // misses. The first miss replaces the hit's texts with the counts, and the second must not
    // write part 1 again.
    const int before = writes_of(1);
    TESTPOINTDD(wx(10.0f, daxes), wy(35.0f, daxes), section, daxes, layer, position);
    TESTPOINTDD(wx(12.0f, daxes), wy(35.0f, daxes), section, daxes, layer, position);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(writes_of(1), before + 1);
    EXPECT_EQ(part(1), shown("    1 Layers", 20));
    EXPECT_EQ(part(2), shown("    3 Vertices", 20));
    // The cursor's own depth has two decimals, where the depth of a hit vertex has one.
    EXPECT_EQ(part(4), shown("Depth:    35.00", 20));
}

}  // namespace
