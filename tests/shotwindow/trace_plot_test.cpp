// The seismic section as the drawing journal records it: trace polylines
// within their bands, fill strokes, gain labels, decimation and pick marks.

#include "shotwindow/trace_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "library/display_flags.h"
#include "library/plotter.h"
#include "shotwindow/trace_scaling.h"
#include "tests/library/plotter_fixture.h"
#include "tests/shotwindow/shot_record_fixture.h"

namespace {

namespace t = tv::testing;
using tv::test::Segment;

// Scaling a record needs somewhere to send messages, and these tests do not look at them.
struct QuietSink : tv::MessageSink {
    void message(std::string_view) override {}
};

// A test hands its record to use(), adjusts tp or axes, calls draw() and then reads back the
// journal. The helpers below turn journal lines into traces by position, so they depend on axes
// still being the ones used for drawing.
class TracePlot : public tv::test::PlotWindow {
protected:
    SHOTREC sr;
    AXISREC axes{};
    TRPARMS tp{};
    QuietSink sink;

    void SetUp() override {
        PlotWindow::SetUp();
        // Display flags and the fill alternation are state shared outside the fixture, so they
        // return to their start values before each test.
        tv::reset_display_records();
        tv::reset_fill_alternation();
        start_screen();
    }
    void TearDown() override {
        int status = 0;
        DEALLOCSR(sr, status);
        PlotWindow::TearDown();
    }
    void use(SHOTREC record) {
        sr = std::move(record);
        // The axes start zeroed and get their scales here. Tests therefore change tp and axes
        // after use(), not before.
        SCALETRACES(sr, axes, tp, false, sink);
    }
    void draw() {
        // Starting a new journal keeps one drawing per reading. Lines left from an earlier drawing
        // would trip the check for two polylines on one trace.
        restart_journal();
        PLOTXY(1.0f, 0.0f, 1, axes);
        PLOTTRACES(sr, axes, tp);
    }
    // Kit x of trace j's baseline (vertical display, traces by number).
    float baseline(int j) const { return axes.XORIG + PLOFX(static_cast<float>(j), axes); }
    // XSCALE is the distance per trace number, so half of it reaches midway to the neighbouring
    // trace. The swing limits below are given in this unit.
    float half_spacing() const { return 0.5f * axes.XSCALE; }
    // The trace polylines: KTRAC lines, keyed by the trace whose band
    // holds their first point.
    std::map<int, std::vector<float>> trace_lines() const {
        std::map<int, std::vector<float>> out;
        for (const t::DrawPrimitive& p : t::journal(0)) {
            if (p.kind != "line" || p.colour != display_flags.KTRAC || p.values.size() < 4) continue;
            // The first point is turned back into a trace number and rounded, which works only
            // while that point lies less than half a spacing from its own baseline.
            const int j = static_cast<int>(std::lround(XOFPL(p.values[0], axes)));
            EXPECT_FALSE(out.count(j)) << "two polylines for trace " << j;
            out[j] = p.values;
        }
        return out;
    }
    // Largest excursion of trace j's polyline from its baseline.
    float reach(int j) {
        const auto lines = trace_lines();
        const auto it = lines.find(j);
        // A trace with no polyline gives -1, which cannot be mistaken for the 0 of a flat trace.
        if (it == lines.end()) return -1.0f;
        float r = 0.0f;
        // Values alternate between x and y, so the step of 2 visits just the x values, the
        // direction in which a trace swings.
        for (std::size_t k = 0; k + 1 < it->second.size(); k += 2)
            r = std::max(r, std::fabs(it->second[k] - baseline(j)));
        return r;
    }
};

TEST_F(TracePlot, EveryTraceStaysInItsBandAndFillsOnlyAboveItsBaseline) {
    use(tv::test::sine_record(24, 400));
    // A width of 4 would carry a full swing across neighbouring traces. The clip of 1 is the
    // smaller, so w is 1 and the band ends half a spacing from the baseline.
    tp.TRWIDTH = 4.0f;
    tp.TRCLIP = 1.0f;
    tp.LPLOTPICKS = false;
    const float w = std::min(tp.TRCLIP, tp.TRWIDTH);
    for (int gain : {1, 2, 3}) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE("gain " + std::to_string(gain) + (fill ? " fill" : " wiggle"));
            tp.IGAIN = gain;
            tp.LVARAREA = fill;
            draw();
            const auto lines = trace_lines();
            ASSERT_EQ(lines.size(), 24u);
            const float band = w * half_spacing() + 1e-4f;
            int strokes = 0;
            for (const auto& [j, v] : lines) {
                const float b = baseline(j);
                for (std::size_t k = 0; k + 1 < v.size(); k += 2) EXPECT_LE(std::fabs(v[k] - b), band);
                // A fill stroke joins the curve and the baseline at one time.
                for (std::size_t k = 2; k + 1 < v.size(); k += 2) {
                    // Two successive points with equal y but different x make a fill stroke; other
                    // pairs belong to the curve.
                    if (v[k + 1] != v[k - 1] || v[k] == v[k - 2]) continue;
                    ++strokes;
                    // The smaller x of a stroke must not lie below the baseline, so fill appears
                    // on the positive side alone.
                    EXPECT_GE(std::min(v[k], v[k - 2]), b - 1e-4f);
                }
            }
            if (fill)
                EXPECT_GT(strokes, 24);
            else
                EXPECT_EQ(strokes, 0);
        }
    }
}

TEST_F(TracePlot, TraceMaximumFillsEveryBandGlobalMaximumOnlyTheLoudest) {
    use(tv::test::sine_record(24, 400));
    tp.LVARAREA = false;
    tp.LPLOTPICKS = false;
    tp.TRWIDTH = 1.0f;
    // The clip is set above the width so that it does not cut the swing, and the reach measured is
    // the effect of the gain alone.
    tp.TRCLIP = 2.0f;
    const float full = tp.TRWIDTH * half_spacing();

    tp.IGAIN = 2;
    draw();
    // Scaled by its own maximum, a quiet trace swings as far as a loud one.
    for (int j : {1, 12, 24}) EXPECT_NEAR(reach(j), full, 0.05f * full) << "trace " << j;

    tp.IGAIN = 1;
    draw();
    EXPECT_NEAR(reach(24), full, 0.05f * full);
    // Peaks grow in proportion to the trace number. Against the global maximum, trace 12 reaches
    // 12/24 of the full swing and trace 1 reaches 1/24.
    EXPECT_NEAR(reach(12), 0.5f * full, 0.05f * full);
    EXPECT_NEAR(reach(1), full / 24.0f, 0.05f * full);
}

TEST_F(TracePlot, GainLabels) {
    use(tv::test::sine_record(24, 400));
    struct Case {
        int gain;
        bool fixed;
        float fixmax;
        int skip;
        std::string label;
    };
    // The largest amplitude can be of either sign, so the negative end is compared by its size.
    const float loudest = std::max(std::fabs(sr.AMPMIN), sr.AMPMAX);
    const std::string global = "Global Max: " + IFmtWrite("(1PE11.4)", {loudest});
    const std::vector<Case> cases = {
        {2, false, 0.0f, 1, "Trace Max, Skipping 0 Traces"},
        {3, false, 0.0f, 1, "AGC Length: 30.%, Skipping 0 Traces"},
        {2, false, 0.0f, 5, "Trace Max, Skipping 4 Traces"},
        {1, false, 0.0f, 1, "Global Max: 2.4000E+01 Skip 0 Traces"},
        {1, true, 1.5f, 1, "User Global Max: 1.5000E+00 Skip 0"},
        {0, false, 0.0f, 1, "No Gain Method"},
        {4, false, 0.0f, 1, "No Gain Method"},
    };
    // The format is 11 wide and the number takes 10 characters, so a blank precedes it and two
    // follow the colon. The labels in the table have just one.
    EXPECT_EQ(global.substr(0, 23), "Global Max:  2.4000E+01");
    for (const Case& c : cases) {
        tp.IGAIN = c.gain;
        tp.LFIXMAX = c.fixed;
        tp.FIXMAX = c.fixmax;
        tp.AGCLEN = 0.3f;
        // The label counts the traces left out between drawn ones, one less than the step: a step
        // of 5 reads "Skipping 4".
        EXPECT_EQ(tv::gain_label(sr, tp, c.skip), c.label);
    }
    // The drawing shows the label.
    tp.IGAIN = 3;
    tp.LFIXMAX = false;
    draw();
    const auto drawn_texts = texts();
    EXPECT_NE(std::find(drawn_texts.begin(), drawn_texts.end(), "AGC Length: 30.%, Skipping 0 Traces"),
              drawn_texts.end());
}

TEST_F(TracePlot, ManyTracesAreDecimatedAndTheirBandsWidened) {
    use(tv::test::sine_record(960, 40, 0.25f, 1.0f));
    // Each polyline starts on its baseline, where trace_lines finds its trace.
    for (int j = 1; j <= 960; ++j) sr.TRACES(1, j) = 0.0f;
    tp.IGAIN = 2;
    tp.LVARAREA = false;
    tp.LPLOTPICKS = false;
    // Eight steps of 128 span 0 to 1024, enough for 960 traces on an axis of length 1. FINDASX
    // must follow, since the scale depends on these values.
    axes.XSTART = 0.0f;
    axes.XSTEP = 128.0f;
    axes.NX = 8;
    axes.XLEN = 1.0f;
    FINDASX(axes);
    // Every fifth trace is drawn with five times the spacing: its swing is
    // the width times that, within a band of the smaller of width and clip
    // times the spacing and the skip once more (25 times the single band).
    struct Case {
        float width, clip;
        float reach;  // in half spacings of one trace
    };
    // The three swings are 1 * 5 = 5, 4 * 5 = 20 and 8 * 5 = 40. The bands are all 1 * 25, so only
    // the last is cut, to 25.
    const Case cases[] = {{1.0f, 100.0f, 5.0f}, {4.0f, 1.0f, 20.0f}, {8.0f, 1.0f, 25.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.clip));
        tp.TRWIDTH = c.width;
        tp.TRCLIP = c.clip;
        draw();
        const auto lines = trace_lines();
        // A step of 5 from trace 1 gives 960 / 5 = 192 lines. Trace 481 is 1 + 5 * 96 and so is
        // drawn, while trace 2 is skipped.
        ASSERT_EQ(lines.size(), 192u);
        EXPECT_EQ(lines.begin()->first, 1);
        EXPECT_TRUE(lines.count(481));
        EXPECT_FALSE(lines.count(2));
        EXPECT_NEAR(reach(481), c.reach * half_spacing(), 0.05f * c.reach * half_spacing());
        const auto drawn_texts = texts();
        EXPECT_NE(std::find(drawn_texts.begin(), drawn_texts.end(), "Trace Max, Skipping 4 Traces"),
                  drawn_texts.end());
    }
}

TEST_F(TracePlot, PickMarksDrawnTwiceLeaveNoPixelAndSitAtTheirTimes) {
    use(tv::test::sine_record(24, 400, 0.25f, 4.0f, 2.0f));
    // The picks run from sample 25 to 140, a different time for each trace, so a mark placed on
    // the wrong trace would miss its expected height.
    for (int j = 1; j <= 24; ++j) sr.IBPICK[j - 1] = 20 + 5 * j;
    tp.LPLOTPICKS = false;
    draw();
    const std::vector<int> before = t::surface_pixels(0);
    tp.LPLOTPICKS = true;
    // The new journal leaves out the traces just drawn, so the 24 lines found are the marks alone,
    // in trace order.
    restart_journal();
    PLOTPICKS(sr, axes, tp);
    const auto marks = drawn("line");
    ASSERT_EQ(marks.size(), 24u);
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const int j = static_cast<int>(m) + 1;
        EXPECT_EQ(marks[m].mode, 1);
        EXPECT_EQ(marks[m].colour, display_flags.KFBRK);
        const float q = axes.YORIG + PLOFY(static_cast<float>(sr.IBPICK[j - 1]) * sr.DT + sr.DELAY, axes);
        EXPECT_NEAR(marks[m].values[1], q, 1e-4f);
        // A mark extends three quarters of a half spacing to each side, which leaves a gap between
        // it and the next trace's mark.
        EXPECT_NEAR(marks[m].values[0], baseline(j) - 0.75f * half_spacing(), 1e-4f);
        EXPECT_NEAR(marks[m].values[2], baseline(j) + 0.75f * half_spacing(), 1e-4f);
    }
    // Without this check the comparison after the second drawing would also pass if no mark had
    // been drawn at all.
    EXPECT_NE(t::surface_pixels(0), before);
    PLOTPICKS(sr, axes, tp);
    EXPECT_EQ(t::surface_pixels(0), before);
}

TEST_F(TracePlot, ATraceRangeBeyondTheRecordMarksToTheLastTraceAndKeepsIt) {
    use(tv::test::sine_record(48, 200));
    for (int j = 1; j <= 48; ++j) sr.IBPICK[j - 1] = 50;
    // The range asks for traces 5 to 100 of a record that has 48.
    tp.IFIRSTTR = 5;
    tp.ILASTTR = 100;
    tp.LPLOTPICKS = true;
    tp.LVARAREA = false;
    draw();
    // Every trace is drawn (the range does not hold), picks 5..48 marked.
    EXPECT_EQ(trace_lines().size(), 48u);
    int marks = 0;
    for (const t::DrawPrimitive& p : t::journal(0))
        if (p.kind == "line" && p.mode == 1) ++marks;
    // Marks are told from trace lines by their mode of 1. Traces 5 to 48 make 48 - 5 + 1 = 44 of
    // them.
    EXPECT_EQ(marks, 44);
    // Marking the picks cuts the stored last trace to 48. The range then fits the record, and the
    // second drawing keeps to its 44 traces.
    EXPECT_EQ(tp.ILASTTR, 48);
    // The next drawing keeps to the stored range.
    draw();
    EXPECT_EQ(trace_lines().size(), 44u);
}

TEST_F(TracePlot, OneVisibleSampleOrAStepThatNeverAdvancesDrawsOnePoint) {
    TRPARMS p{};
    const float s[3] = {1.0f, -1.0f, 0.5f};
    struct Case {
        int n;
        float first, last, step;
    };
    // The cases are a single sample, a step of zero, a step that leads away from the end, and a
    // start equal to the end. Each must finish instead of stepping on without reaching its end.
    for (const Case& c : {Case{1, 5.0f, 5.0f, 0.01f}, Case{3, 5.0f, 4.0f, 0.0f}, Case{3, 5.0f, 4.0f, -1.0f},
                          Case{3, 5.0f, 5.0f, 0.01f}}) {
        // TRCPLT takes its range and scales from this shared record, so it is set anew for each
        // case.
        tv::trace_draw = TRDRAW{c.first, 1.0f, c.last, 3.0f, 2.0f, 0.5f, c.step};
        restart_journal();
        TRCPLT(s, c.n, 0.25f, 0.0f, axes, p);
        PLOTXY(0.0f, 0.0f, 3);  // hands the held line to the kit
        const auto segs = segments();
        ASSERT_LE(segs.size(), 1u);
        for (const Segment& g : segs) {
            EXPECT_NEAR(g.y0, c.first, 1e-5f);
            EXPECT_NEAR(g.y1, c.first, 1e-5f);
            // The point lies at 2.0 + 0.5 * 1.0 = 2.5, the first sample's place, and both ends
            // share one time.
            EXPECT_NEAR(g.x1, 2.5f, 1e-5f);
        }
    }
}

}  // namespace
