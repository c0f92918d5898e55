// One shot's synthetic curve with the shot point entering it at time 0.

#include <gtest/gtest.h>

#include "kit/testing.h"
#include "shotwindow/shot_window_events.h"
#include "tests/library/plotter_fixture.h"

namespace {

namespace t = tv::testing;
using tv::test::has_segment;

class ShotRedraw : public tv::test::PlotWindow {
protected:
    PICKFILE pf;
    AXISREC axes{};
    void SetUp() override {
        PlotWindow::SetUp();
        start_screen();
        axes.XORIG = 1.0f;
        axes.YORIG = 1.0f;
        axes.XLEN = axes.YLEN = 1.0f;
        axes.XSTEP = 10.0f;
        axes.YSTEP = 5.0f;
        axes.NX = 6;
        axes.NY = 6;
        axes.KXDEC = axes.KYDEC = 1;
        FINDAS(axes);
        // The redraw works from the graph's origin.
        PLOTXY(axes.XORIG, axes.YORIG, -3);
        pf.NSHOTS = 1;
        pf.SHOTS.resize(1);
        pf.CALCFLAG.assign(1, Logical(true));
        SHOTTIMES& s = pf.SHOTS[0];
        int status = 0;
        ALLOCSH(s, 3, status);
        s.NGEO = 3;
        const float x[3] = {0.0f, 10.0f, 20.0f}, t[3] = {5.0f, 10.0f, 15.0f};
        for (int g = 0; g < 3; ++g) {
            s.OFFSETS[g] = x[g];
            s.SYNTIMES[g] = t[g];
        }
        restart_journal();
    }
    float px(float v) const { return axes.XORIG + PLOFX(v, axes); }
    float py(float v) const { return axes.YORIG + PLOFY(v, axes); }
    bool joined(float x1, float t1, float x2, float t2) const {
        return has_segment(segments(), px(x1), py(t1), px(x2), py(t2));
    }
};

TEST_F(ShotRedraw, TheShotPointEntersTheSyntheticCurveAtTimeZero) {
    struct Case {
        float shot;
        bool before, between, after;
    };
    for (const Case& c : {Case{15.0f, false, true, false}, Case{-5.0f, true, false, false},
                          Case{30.0f, false, false, true}}) {
        SCOPED_TRACE(c.shot);
        pf.SHOTS[0].SHOTX = c.shot;
        restart_journal();
        TRACEMARK(1, 2, true, false, pf, axes);
        PLOTXY(0.0f, 0.0f, 3);
        EXPECT_EQ(joined(c.shot, 0.0f, 0.0f, 5.0f), c.before);
        EXPECT_EQ(joined(10.0f, 10.0f, c.shot, 0.0f), c.between);
        EXPECT_EQ(joined(20.0f, 15.0f, c.shot, 0.0f), c.between || c.after);
        EXPECT_EQ(joined(10.0f, 10.0f, 20.0f, 15.0f), !c.between);
        for (const auto& s : segments()) EXPECT_EQ(s.colour, 15);
    }
    // Without synthetic times nothing is drawn.
    pf.CALCFLAG[0] = false;
    restart_journal();
    TRACEMARK(1, 1, true, true, pf, axes);
    PLOTXY(0.0f, 0.0f, 3);
    EXPECT_TRUE(segments().empty());
}

}  // namespace
