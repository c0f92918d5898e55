// The hit tests of the main-window plots: the travel-time points, the fit
// segment ends with the velocity line, the model vertices and the fault
// lines, their status texts and cursors, and the point and vertex messages.

#include <gtest/gtest.h>

#include "kit/testing.h"
#include "library/plot_text.h"
#include "model/layer_model.h"
#include "grm/two_point_line.h"
#include "shell/hit_tests.h"
#include "shell/travel_time_plot.h"
#include "storage/project_file.h"
#include "storage/project_file_state.h"
#include "tests/model/model_builders.h"
#include "tests/shell/shell_plot_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// The main window's status bar of five parts.
class HitTests : public ShellPlot {
protected:
    void SetUp() override {
        ShellPlot::SetUp();
        const int widths[5] = {1500, 1500, 1200, 1200, 5000};
        WindowStatusBarParts(5, widths);
    }
};

// Window units of a page point.
int wx(float page_x) { return static_cast<int>(std::lround(page_x * 1000.0f)); }
int wy(float page_y) { return 10000 - static_cast<int>(std::lround(page_y * 1250.0f)); }

// The status bar's texts as written (trailing blanks dropped).
std::vector<std::string> status_bar() { return t::status_texts(0); }

TEST_F(HitTests, TravelTimePointTolerance) {
    // Axes at (1, 1.5): geophone x is 1 + x / 10 on the page, time 1.5 + t / 10.
    PICKFILE pf = make_spread({{0.0f, {20.0f, 50.0f}, {10.0f, 10.0f}}, {0.0f, {20.001f}, {10.0f}}});
    AXISREC axes = plain_axes();
    float d = 0;
    int shot = -1, geo = -1;
    // The cursor 0.075 right of the point at x = 20 (shot 1), 0.0749 right of x = 20.001 (shot 2).
    TESTPOINTTT(3075, wy(2.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 2);
    EXPECT_EQ(geo, 1);
    EXPECT_LT(d, 0.075f);
    pf.SHOTS[1].NGEO = 0;
    TESTPOINTTT(3075, wy(2.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 0);
    EXPECT_EQ(geo, 0);
    EXPECT_EQ(d, 0.075f);
}

TEST_F(HitTests, TravelTimePointTiesMasksAndTexts) {
    reset_project_file_state();
    PICKFILE pf = make_spread({{5.0f, {30.0f, 40.0f}, {20.0f, 25.0f}, {0, 2}}, {45.0f, {30.0f}, {20.0f}}});
    pf.SHOTS[0].SHOTNO = 101;
    pf.SHOTS[0].SRFILE = "shots/r101.sg2";
    pf.NGEOPOS = 29;
    AXISREC axes = plain_axes();
    float d = 0;
    int shot = 0, geo = 0;
    TESTPOINTTT(wx(4.0f), wy(3.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 1);  // the earlier shot wins a tie
    EXPECT_EQ(t::cursor_log().back(), 3);
    std::vector<std::string> s = status_bar();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], "Shot:     1 ID:   101");
    EXPECT_EQ(s[1], "Gphone:     1 Layr:  0");
    EXPECT_EQ(s[2], "Dist:    30.0");
    EXPECT_EQ(s[3], "Time:    20.0");
    EXPECT_EQ(s[4], " File: shots/r101.sg2");  // no project file yet: as stored
    // A name relative to the project names its file in the project's folder.
    note_last_project("line", "/survey/line 3/line.TVL");
    TESTPOINTTT(wx(4.0f), wy(3.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(status_bar()[4], " File: /survey/line 3/shots/r101.sg2");
    reset_project_file_state();
    pf.SHOTS[0].LSHOTMASK = true;
    TESTPOINTTT(wx(4.0f), wy(3.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 2);
    display_flags.LViewMask = true;
    TESTPOINTTT(wx(4.0f), wy(3.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 1);
    // Nothing near: the coordinates and the counts.
    TESTPOINTTT(wx(6.0f), wy(5.5f), d, pf, axes, shot, geo);
    EXPECT_EQ(shot, 0);
    s = status_bar();
    EXPECT_EQ(s[0], "    2 Shots");
    EXPECT_EQ(s[1], "   29 Receivers");
    EXPECT_EQ(s[2], "Dist:    50.00");
    EXPECT_EQ(s[3], "Time:    40.00");
    EXPECT_EQ(s[4], "");
    EXPECT_EQ(t::cursor_log().back(), 0);
    PICKFILE empty;
    TESTPOINTTT(wx(6.0f), wy(5.5f), d, empty, axes, shot, geo);
    EXPECT_EQ(status_bar()[0], "    0 Shots");
    SHOWCURSORVEL(wx(6.0f), wy(5.5f), d, pf, axes);
    EXPECT_EQ(d, 0.075f);
    EXPECT_EQ(status_bar()[3], "Vel:    40.00");
}

TEST_F(HitTests, AtTheWindowPositionOfADrawnSquare) {
    PICKFILE pf = make_spread({{5.0f, {10, 20, 30}, {5, 10, 15}}, {35.0f, {10, 20, 30}, {16, 12, 8}}});
    AXISREC axes = plain_axes();
    int status = 0;
    PLTTVX(axes, pf, status);
    // The centre of a square of shot 2 in the journal, back to window units.
    int found = 0;
    for (const auto& p : t::journal(0)) {
        if (p.kind != "line" || p.colour != display_flags.KTVLT[1] || p.values.size() != 10) continue;
        const float cx = (p.values[0] + p.values[4]) / 2.0f, cy = (p.values[1] + p.values[5]) / 2.0f;
        float d = 0;
        int shot = 0, geo = 0;
        TESTPOINTTT(wx(cx), wy(cy), d, pf, axes, shot, geo);
        EXPECT_EQ(shot, 2);
        EXPECT_EQ(geo, found + 1);
        ++found;
    }
    EXPECT_EQ(found, 3);
    t::grab_surface_png(0, ::testing::TempDir() + "travel_times.png");
}

TEST_F(HitTests, SegmentEndsLoadTheVelocityLine) {
    PICKFILE pf = make_spread({{0.0f, {10}, {5}}, {0.0f, {10}, {5}}});
    pf.NLAYERS = 2;
    SHOTTIMES& s = pf.SHOTS[1];
    s.FWDXBEG = {10, 10};
    s.FWDTBEG = {5, 5};
    s.FWDXEND = {30, 30};
    s.FWDTEND = {15, 15};
    s.REVXBEG = {40, 40};
    s.REVTBEG = {20, 20};
    s.REVXEND = {60, 60};
    s.REVTEND = {10, 10};
    AXISREC axes = plain_axes();
    int shot = 0, layer = 0, seg = 5, end = 0;
    TESTPOINTSI(pf, wx(1.0f + 6.0f), wy(1.5f + 1.0f), axes, shot, layer, seg, end);
    EXPECT_EQ(shot, 2);
    EXPECT_EQ(layer, 1);  // layer 2 holds the same end, found later
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(tv::two_point_line.X1, 40.0f);
    EXPECT_EQ(tv::two_point_line.Y1, 20.0f);
    EXPECT_EQ(tv::two_point_line.X2, 60.0f);
    EXPECT_EQ(tv::two_point_line.Y2, 10.0f);
    EXPECT_EQ(tv::two_point_line.DRAWAXES.XORIG, axes.XORIG);
    EXPECT_EQ(t::cursor_log().back(), 7);
    const std::vector<std::string> st = status_bar();
    EXPECT_EQ(st[0], "Shot:     2");
    EXPECT_EQ(st[1], "Layer:  1");
    EXPECT_EQ(st[2], "Dist:    60.0");
    EXPECT_EQ(st[4], "");
    TESTPOINTSI(pf, wx(1.0f + 1.0f), wy(1.5f + 0.5f), axes, shot, layer, seg, end);
    EXPECT_EQ(seg, -1);
    EXPECT_EQ(end, 1);
    TESTPOINTSI(pf, wx(8.0f), wy(6.0f), axes, shot, layer, seg, end);
    EXPECT_EQ(shot, 0);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(t::cursor_log().back(), 0);
}

TEST_F(HitTests, ModelVerticesAndTexts) {
    LAYERMODEL m = layer_model(400.0f, {1200.0f, 2500.0f}, {10, 50}, {{-10, -10}, {-30, -30}});
    AXISREC axes = plain_axes();
    axes.YSTART = -50.0f;
    FINDAS(axes);
    int body = 0, vertex = 0, offset = -1;
    TESTPOINTPG(wx(1.0f + 5.0f), wy(1.5f + 2.0f), m, axes, body, vertex, offset);
    EXPECT_EQ(body, 2);
    EXPECT_EQ(vertex, 8);
    EXPECT_EQ(offset, 6);
    std::vector<std::string> s = status_bar();
    EXPECT_EQ(s[0], " Layer:     2");
    EXPECT_EQ(s[1], " Vrtx:     2");
    EXPECT_EQ(s[2], " Dist:    50.0");
    EXPECT_EQ(s[3], " Elev:   -30.0");
    TESTPOINTPG(wx(1.0f + 3.0f), wy(1.5f + 1.0f), m, axes, body, vertex, offset);
    EXPECT_EQ(body, 0);
    s = status_bar();
    EXPECT_EQ(s[0], "    2 Layers");
    EXPECT_EQ(s[1], "    6 Vertices");
    EXPECT_EQ(s[2], " Dist:    30.0");
    EXPECT_EQ(s[3], " Elev:   -40.0");
    LAYERMODEL none;
    TESTPOINTPG(wx(4.0f), wy(2.5f), none, axes, body, vertex, offset);
    EXPECT_EQ(status_bar()[1], "    0 Layers");
}

TEST_F(HitTests, FaultLines) {
    LAYERMODEL m;
    m.NFAULTS = 3;
    m.MAXFAULTS = 3;
    m.FAULTPOS = {20.0f, 21.0f, 95.0f};
    AXISREC axes = plain_axes();
    struct Case {
        float page_x, page_y;
        float distance_in;
        int pending;
        int want_fault;
        int want_cursor;  // -1: not set by the test
    };
    for (const Case& c : {Case{3.07f, 3.0f, 0.075f, 0, 2, 8},    // between: the nearer
                          Case{3.0f, 3.0f, 0.075f, 0, 1, 8},     // on fault 1
                          Case{3.02f, 3.0f, 0.01f, 0, 0, 0},     // the distance to beat wins
                          Case{3.05f, 0.5f, 0.075f, 0, 0, 0},    // below the plot box
                          Case{3.05f, 0.5f, 0.075f, 1, 0, -1},   // a pending hit keeps its cursor
                          Case{9.5f, 3.0f, 0.075f, 0, 0, 0}}) {  // beyond the x range
        const std::size_t before = t::cursor_log().size();
        float d = c.distance_in;
        int fault = -1;
        TESTINBOX(wx(c.page_x), wy(c.page_y), m, axes, d, fault, c.pending);
        EXPECT_EQ(fault, c.want_fault) << c.page_x << " " << c.page_y;
        if (c.want_cursor >= 0) {
            ASSERT_GT(t::cursor_log().size(), before);
            EXPECT_EQ(t::cursor_log().back(), c.want_cursor);
        } else {
            EXPECT_EQ(t::cursor_log().size(), before);
        }
    }
    // Equal distances: the later fault.
    m.FAULTPOS = {20.0f, 20.0f, 95.0f};
    float d = 0.075f;
    int fault = 0;
    TESTINBOX(wx(3.0f), wy(3.0f), m, axes, d, fault, 0);
    EXPECT_EQ(fault, 2);
}

TEST_F(HitTests, PointAndVertexMessages) {
    PICKFILE pf = make_spread({{12.5f, {10, 20}, {5, 10}, {0, 3}}});
    pf.SHOTS[0].SHOTNO = 7;
    pf.SHOTS[0].LSHOTMASK = true;
    pf.SHOTS[0].SRFILE = std::string("a\tb.sg2");
    t::answer_message_box(1);
    SHOWPOINTTT(pf, 1, 2);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text,
              // (the message box shows line breaks as new lines, without the blank before them)
              "Shot:       1 Geophone:       2 Position:      20.0 TravelTime:      10.0 Masked: YES Layer:   3"
              "\n\nShot ID:       7 Shot File: a b.sg2\n\nShot Position:    12.5 Shot Depth:     0.0 "
              "Uphole Time:     0.0");
    EXPECT_EQ(pf.SHOTS[0].SRFILE, "a b.sg2");
    pf.SHOTS[0].SRFILE.clear();
    pf.SHOTS[0].LSHOTMASK = false;
    t::answer_message_box(1);
    SHOWPOINTTT(pf, 1, 1);
    ASSERT_EQ(t::modal_log().size(), 2u);
    EXPECT_NE(t::modal_log()[1].text.find("Masked: NO"), std::string::npos);
    EXPECT_NE(t::modal_log()[1].text.find("Shot File: (no shot file)"), std::string::npos);
    SHOWPOINTTT(pf, 2, 1);
    SHOWPOINTTT(pf, 0, 1);

    LAYERMODEL m = layer_model(400.0f, {1200.0f}, {10, 50}, {{-10, -12}});
    m.LXFIX[1] = true;
    t::answer_message_box(1);
    SHOWPOINTPG(m, 1, 2, 0);
    ASSERT_EQ(t::modal_log().size(), 3u);
    EXPECT_EQ(t::modal_log()[2].text,
              "Layer:       1 Vertex:       2 Position:      50.0  Elevation:     -12.0\nVelocity:    1200.0  "
              "Free: YES  Free in X: YES  Free in Z: YES");
    SHOWPOINTPG(m, 1, 0, 0);
    SHOWPOINTPG(m, 2, 1, 0);
    EXPECT_EQ(t::modal_log().size(), 3u);
}

}  // namespace
}  // namespace tv::test
