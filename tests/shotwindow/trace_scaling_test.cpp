// The axes of the trace display.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shotwindow/trace_parameters.h"
#include "shotwindow/trace_scaling.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

using tv::test::Messages;
using tv::test::shot_record;

using tv::test::Linear;
using tv::test::linnx;

TEST(ScaleTraces, TraceAxisByNumber) {
    struct Case {
        int ntr;
        float width, clip;
        float start, step;
        int n;
    };
    // The axis has to reach past the last trace, which shows in where the last division ends,
    // start + n * step: 24 traces give 0 + 7 * 4 = 28 and 960 give 0 + 8 * 128 = 1024. A width and
    // clip of 4 move the start to -1, so that seven divisions would end at 27 and an eighth is
    // needed.
    const Case cases[] = {
        {24, 2.0f, 2.0f, 0.0f, 4.0f, 7},      {12, 2.0f, 2.0f, 0.0f, 2.0f, 7},
        {10, 2.0f, 2.0f, 0.0f, 1.0f, 12},     {960, 2.0f, 2.0f, 0.0f, 128.0f, 8},
        {24, 4.0f, 4.0f, -1.0f, 4.0f, 8},     {24, 3.0f, 1.0f, 0.0f, 4.0f, 7},
        {1, 2.0f, 2.0f, 0.0f, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ntr << " traces, width " << c.width);
        SHOTREC sr = shot_record(100, c.ntr, 0.5f);
        AXISREC axes;
        TRPARMS tp;
        tp.TRWIDTH = c.width;
        tp.TRCLIP = c.clip;
        Messages m;
        SCALETRACES(sr, axes, tp, false, m);
        EXPECT_TRUE(m.texts.empty());
        // Vertical display: the traces along x.
        EXPECT_FLOAT_EQ(axes.XSTART, c.start);
        EXPECT_FLOAT_EQ(axes.XSTEP, c.step);
        EXPECT_EQ(axes.NX, c.n);
        EXPECT_EQ(axes.KXDEC, 1);
        // The whole axis is 8 long however many divisions it has, so seven of them are 8 / 7 =
        // 1.142857 each.
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f / c.n);
        EXPECT_LE(axes.NX, 12);
    }
}

// The record begins at its delay and lasts 400 * 0.25 = 100, so it covers -10 to 90. The y axis
// takes the divisions of that range in reverse: YSTART is the latest time, at the bottom, and the
// negative YSTEP leads up to the earliest.
TEST(ScaleTraces, TimeAxisRunsDownwards) {
    SHOTREC sr = shot_record(400, 24, 0.25f);
    sr.DELAY = -10.0f;
    AXISREC axes;
    TRPARMS tp;
    // Preset to other values, so that the zeros expected at the end can only come from the
    // scaling.
    tp.IFIRSTTR = 3;
    tp.ILASTTR = 9;
    Messages m;
    SCALETRACES(sr, axes, tp, false, m);
    const Linear t = linnx(-10.0f, 400 * 0.25f - 10.0f);
    EXPECT_EQ(axes.NY, t.n);
    EXPECT_EQ(axes.KYDEC, t.minor);
    EXPECT_FLOAT_EQ(axes.YSTEP, -t.step);
    EXPECT_FLOAT_EQ(axes.YSTART, t.start + t.n * t.step);
    EXPECT_FLOAT_EQ(axes.YLEN, 6.0f / t.n);
    EXPECT_FLOAT_EQ(axes.XORIG, 1.75f);
    EXPECT_FLOAT_EQ(axes.YORIG, 1.25f);
    EXPECT_FALSE(axes.LXLOG);
    EXPECT_FALSE(axes.LYLOG);
    EXPECT_TRUE(axes.LBOTTOM && axes.LLEFT && axes.LRIGHT);
    // The factors are derived: the top of the plot is the earliest time.
    EXPECT_NEAR(PLOFY(t.start + t.n * t.step, axes), 0.0f, 1.0e-5);
    // Plot positions count up from the bottom: the latest time lies at 0, the earliest at the full
    // height of 6.
    EXPECT_NEAR(PLOFY(t.start, axes), 6.0f, 1.0e-4);
    EXPECT_EQ(tp.IFIRSTTR, 0);
    EXPECT_EQ(tp.ILASTTR, 0);
}

// Only the time axis changes direction with the layout: along x it runs forward with a positive
// step, while the traces, now on y, take over the reversed order.
TEST(ScaleTraces, HorizontalDisplaySwapsTheAxes) {
    SHOTREC sr = shot_record(200, 24, 1.0f);
    AXISREC axes;
    TRPARMS tp;
    tp.LVERTICAL = false;
    Messages m;
    SCALETRACES(sr, axes, tp, false, m);
    const Linear t = linnx(0.0f, 200.0f);
    EXPECT_FLOAT_EQ(axes.XSTART, t.start);
    EXPECT_FLOAT_EQ(axes.XSTEP, t.step);
    EXPECT_EQ(axes.NX, t.n);
    // Traces down the page: 7 divisions of 4 from 28 down to 0.
    EXPECT_EQ(axes.NY, 7);
    EXPECT_FLOAT_EQ(axes.YSTART, 28.0f);
    EXPECT_FLOAT_EQ(axes.YSTEP, -4.0f);
}

// Picks are sample numbers, turned into times as DELAY + pick * interval. The largest, 300, gives
// 2 + 300 * 0.5 = 152, and the smallest real one, 100, gives 52. A pick of 0 is not skipped but
// counts as time 2, the delay itself.
TEST(ScaleTraces, PickTimesSpanTheTimeAxis) {
    SHOTREC sr = shot_record(1000, 4, 0.5f);
    sr.DELAY = 2.0f;
    sr.LPICKS = true;
    sr.IBPICK = {100, 300, 200, 0};
    AXISREC axes;
    TRPARMS tp;
    Messages m;
    // An unpicked trace pulls the start back to the delay.
    SCALETRACES(sr, axes, tp, true, m);
    Linear t = linnx(2.0f, 152.0f);
    EXPECT_FLOAT_EQ(axes.YSTART, t.start + t.n * t.step);
    EXPECT_FLOAT_EQ(axes.YSTEP, -t.step);
    // All picked.
    sr.IBPICK[3] = 150;
    SCALETRACES(sr, axes, tp, true, m);
    t = linnx(52.0f, 152.0f);
    EXPECT_FLOAT_EQ(axes.YSTART, t.start + t.n * t.step);
    // Without the switch, or without the record's picks flag: the whole record.
    for (bool flag : {true, false}) {
        sr.LPICKS = flag;
        SCALETRACES(sr, axes, tp, !flag, m);
        // The end is now that of the last sample, 2 + 1000 * 0.5 = 502, not that of the last pick.
        t = linnx(2.0f, 502.0f);
        EXPECT_FLOAT_EQ(axes.YSTART, t.start + t.n * t.step);
    }
}

// The geophones stand at 0 to 115, so the range handed to the axis is 0 - 5 = -5 to 115 + 5 = 120.
TEST(ScaleTraces, GeophonePositions) {
    // 24 traces 5 apart: spacing 5, the range widened by 5 on either side.
    SHOTREC sr = shot_record(100, 24, 1.0f);
    AXISREC axes;
    TRPARMS tp;
    tp.LGEOPOS = true;
    Messages m;
    SCALETRACES(sr, axes, tp, false, m);
    Linear g = linnx(-5.0f, 120.0f);
    EXPECT_FLOAT_EQ(axes.XSTART, g.start);
    EXPECT_FLOAT_EQ(axes.XSTEP, g.step);
    EXPECT_EQ(axes.NX, g.n);
    // Still set, because these positions are usable; the scaling clears the flag when they are
    // not.
    EXPECT_TRUE(tp.LGEOPOS);
    // One trace: spacing 1, widened by half the trace width.
    SHOTREC one = shot_record(100, 1, 1.0f);
    one.GEOLOC[0] = 40.0f;
    SCALETRACES(one, axes, tp, false, m);
    g = linnx(39.0f, 41.0f);
    EXPECT_FLOAT_EQ(axes.XSTART, g.start);
    EXPECT_EQ(axes.NX, g.n);
    EXPECT_TRUE(m.texts.empty());
}

// Equal positions give a spacing of zero and NaN gives none at all. NaN also makes every ordered
// comparison false, so a plain test for a spacing that is too small would let it through. Both
// must end in the axis that 24 traces get by number.
TEST(ScaleTraces, PositionsWithoutSpacingSwitchToTraceNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float where : {7.0f, nan}) {
        for (bool geopos : {true, false}) {
            SCOPED_TRACE(testing::Message() << where << " " << geopos);
            SHOTREC sr = shot_record(100, 24, 1.0f);
            for (float& x : sr.GEOLOC) x = where;
            AXISREC axes;
            TRPARMS tp;
            tp.LGEOPOS = geopos;
            Messages m;
            SCALETRACES(sr, axes, tp, false, m);
            EXPECT_FALSE(tp.LGEOPOS);
            // The message belongs to the change of the setting: if the display already went by
            // trace number, nothing is changed and nothing is said.
            EXPECT_EQ(m.texts.size(), geopos ? 1u : 0u);
            if (geopos) {
                EXPECT_EQ(m.texts[0],
                          "Trace positions are not valid. View properties changed to plot by "
                          "trace number.");
            }
            EXPECT_EQ(axes.NX, 7);
            EXPECT_FLOAT_EQ(axes.XSTEP, 4.0f);
        }
    }
}

// Traces are checked before samples, so a record with neither names the traces. The log flags are
// cleared even then, but the axis limits and the trace range in the parameters keep what they
// held.
TEST(ScaleTraces, NothingToScale) {
    struct Case {
        int ns, ntr;
        const char* text;
    };
    for (const Case c : {Case{100, 0, "NO TRACES AVAILABLE FOR SCALING"},
                         Case{0, 5, "NO SAMPLES AVAILABLE FOR SCALING"},
                         Case{0, 0, "NO TRACES AVAILABLE FOR SCALING"}}) {
        SHOTREC sr = shot_record(c.ns, c.ntr, 1.0f);
        AXISREC axes;
        axes.LXLOG = axes.LYLOG = true;
        axes.NX = 3;
        axes.XSTART = 9.0f;
        TRPARMS tp;
        tp.IFIRSTTR = 2;
        Messages m;
        SCALETRACES(sr, axes, tp, false, m);
        EXPECT_EQ(m.texts, std::vector<std::string>{c.text});
        EXPECT_FALSE(axes.LXLOG || axes.LYLOG);
        EXPECT_EQ(axes.NX, 3);
        EXPECT_EQ(axes.XSTART, 9.0f);
        EXPECT_EQ(tp.IFIRSTTR, 2);
    }
}

TEST(TraceParameters, ValuesComeIntoTheDialogsRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, width, agc, pixel;
    };
    // The limits are 0.01 to 100 for width and clip, 0.01 to 1 for AGCLEN and 0.001 to 1 for
    // PIXSCALE. NaN lies on neither side of a limit and gets a fixed value instead: 2, 0.3 and 1.
    // The input 0.0005 is below all the lower limits.
    const Case cases[] = {{0.0f, 0.01f, 0.01f, 0.001f},   {-3.0f, 0.01f, 0.01f, 0.001f},
                          {0.5f, 0.5f, 0.5f, 0.5f},       {1.0e9f, 100.0f, 1.0f, 1.0f},
                          {nan, 2.0f, 0.3f, 1.0f},        {0.0005f, 0.01f, 0.01f, 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        TRPARMS tp;
        tp.TRCLIP = tp.TRWIDTH = tp.AGCLEN = tp.PIXSCALE = c.in;
        tp.IGAIN = 7;
        tv::limit_trace_parameters(tp);
        EXPECT_EQ(tp.TRCLIP, c.width);
        EXPECT_EQ(tp.TRWIDTH, c.width);
        EXPECT_EQ(tp.AGCLEN, c.agc);
        EXPECT_EQ(tp.PIXSCALE, c.pixel);
        EXPECT_EQ(tp.IGAIN, 7);
    }
}

}  // namespace
