// The plot labels: velocity and value labels, drawing with the fitting
// height and the three text starts, the exclusive-or highlight, the hit test
// with its priorities, deleting and the size routines.

#include <gtest/gtest.h>

#include <cmath>

#include "kit/testing.h"
#include "library/plot_text.h"
#include "shell/labels.h"
#include "tests/shell/shell_plot_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using Labels = ShellPlot;

std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A label of graph 1 centred at (x, y), w x h graph units, arrow at (ax, ay).
int put_label(const std::string& text, float x, float y, float w, float h, float ax, float ay, int graph = 1) {
    LABELLIST& l = tv::label_list;
    const auto i = static_cast<std::size_t>(l.NLABELS++);
    l.CMODL[i] = text;
    l.XCLAB[i] = x;
    l.YCLAB[i] = y;
    l.WDLAB[i] = w;
    l.HILAB[i] = h;
    l.XARRO[i] = ax;
    l.YARRO[i] = ay;
    l.IWINDOW[i] = graph;
    return l.NLABELS;
}

TEST(VelocityLabelText, UnitsAndOverflow) {
    EXPECT_EQ(trim(tv::velocity_label_text(1500.0f, "(m)     ")), "  1500 m/S");
    EXPECT_EQ(trim(tv::velocity_label_text(1500.4f, "(ft)    ")), "  1500 ft/S");
    EXPECT_EQ(trim(tv::velocity_label_text(999999.5f, "(m)")), "*******");
    EXPECT_EQ(trim(tv::velocity_label_text(999999.4f, "(m)")), "999999 m/S");
}

TEST_F(Labels, MakingLabelsInheritsSizes) {
    AXISREC axes = plain_axes();
    // The first label takes its size from the axis steps, the next of the
    // same graph from the lowest-numbered label of that graph with a size.
    MANVLABEL(3, 2000.0f, 3000, 5000, axes, "(m)");
    LABELLIST& l = tv::label_list;
    ASSERT_EQ(l.NLABELS, 1);
    EXPECT_FLOAT_EQ(l.WDLAB[0], 7.5f);
    EXPECT_FLOAT_EQ(l.HILAB[0], 2.0f);
    EXPECT_FLOAT_EQ(l.XCLAB[0], 20.0f);
    EXPECT_FLOAT_EQ(l.XARRO[0], l.XCLAB[0]);
    EXPECT_EQ(l.IPARAM[0], 1);
    l.WDLAB[0] = 11.0f;
    put_label("other", 0, 0, 30.0f, 9.0f, 0, 0, 1);
    put_label("second", 0, 0, 13.0f, 4.0f, 0, 0, 3);
    MANVLABEL(3, 2500.0f, 3000, 5000, axes, "(m)");
    EXPECT_EQ(l.NLABELS, 4);
    EXPECT_FLOAT_EQ(l.WDLAB[3], 11.0f);
    EXPECT_FLOAT_EQ(l.HILAB[3], 2.0f);
    MANDLABL(4, 0, 5000, 12.34f, axes);
    EXPECT_FLOAT_EQ(l.XCLAB[4], 12.34f);
    EXPECT_EQ(l.IPARAM[4], 2);
    EXPECT_EQ(l.CMODL[4], " 12.3");
    EXPECT_FLOAT_EQ(l.WDLAB[4], 11.0f);  // from the previous label: no label of graph 4
    l.NLABELS = MAXLABELS;
    t::answer_message_box(1);
    MANVLABEL(3, 2500.0f, 3000, 5000, axes, "(m)");
    EXPECT_EQ(l.NLABELS, MAXLABELS);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, kTooManyLabels);
}

// Where the text starts: centred without arrow, at the left edge with the
// arrow to the left, ending at the right edge otherwise; a long text at its
// fitting height.
TEST_F(Labels, TextStartsAndFittingHeight) {
    AXISREC axes = plain_axes();
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    struct Case {
        float ax;
        float ay;
        int start;  // -1 left edge, 0 centred, 1 ends at the right edge
    };
    for (const Case& c : {Case{40, 20, 0}, Case{10, 20, -1}, Case{70, 20, 1}, Case{40, 5, 1}}) {
        tv::label_list = LABELLIST{};
        put_label("Sand", 40, 20, 20, 4, c.ax, c.ay);
        restart_journal();
        DRAWLABELS(1, axes);
        const auto texts = primitives_of(t::journal(0), "text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Sand");
        const auto fills = primitives_of(t::journal(0), "trapezium");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].colour, 15);
        EXPECT_EQ(texts[0].colour, display_flags.KLABL);
        const float left = 1.0f + 3.0f, right = 1.0f + 5.0f;
        const float h = 0.4f;
        const float tx = texts[0].values[0];
        if (c.start < 0) { EXPECT_NEAR(tx, left + 0.1f * h, 1e-3f); }
        if (c.start > 0) { EXPECT_LT(tx, right - 0.5f); }
        if (c.start == 0) { EXPECT_GT(tx, left + 0.2f); }
        const bool leader = !segments().empty();
        EXPECT_EQ(leader, c.ax != 40 || c.ay != 20);
    }
    // A long text is drawn lower than the box.
    tv::label_list = LABELLIST{};
    put_label("A very long text for a small box", 40, 20, 10, 4, 40, 20);
    restart_journal();
    DRAWLABELS(1, axes);
    const auto texts = primitives_of(t::journal(0), "text");
    ASSERT_EQ(texts.size(), 1u);
    restart_journal();
    tv::label_list.CMODL[0] = "Ab";
    DRAWLABELS(1, axes);
    EXPECT_LT(texts[0].values[3], primitives_of(t::journal(0), "text")[0].values[3]);
    // An empty text: no box and no characters.
    tv::label_list.CMODL[0] = "   ";
    restart_journal();
    DRAWLABELS(1, axes);
    EXPECT_TRUE(primitives_of(t::journal(0), "trapezium").empty());
    EXPECT_TRUE(primitives_of(t::journal(0), "text").empty());
}

TEST_F(Labels, HighlightTwiceRestoresEveryPixel) {
    AXISREC axes = plain_axes();
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    put_label("Clay", 40, 20, 20, 4, 70, 30);
    put_label("Rock", 20, 40, 20, 4, 5, 30);
    DRAWLABELS(1, axes);
    const std::vector<int> before = t::surface_pixels(0);
    for (int i : {1, 2}) {
        DRAWLABEL(i, true, axes);
        EXPECT_NE(t::surface_pixels(0), before);
        DRAWLABEL(i, true, axes);
        EXPECT_EQ(t::surface_pixels(0), before);
    }
}

TEST_F(Labels, HitTestPriorities) {
    AXISREC axes = plain_axes();
    display_flags.LVLabels = true;
    // Box 40 +- 10 by 20 +- 2: page x 4..6 (+1), y 1.8..2.2 (+1.5); arrow at (70, 30).
    put_label("Clay", 40, 20, 20, 4, 70, 30);
    auto test = [&](float px, float py, float start, int& label, int& part, int& grab) {
        float d = start;
        AXISREC copy;
        label = 0;
        part = 99;
        grab = 99;
        TESTLABEL(label, d, static_cast<int>(std::lround(px * 1000)), 10000 - static_cast<int>(std::lround(py * 1250)),
                  axes, copy, grab, part, 1);
        return d;
    };
    int label = 0, part = 0, grab = 0;
    test(5.5f, 3.6f, 0.075f, label, part, grab);  // inside the box, far from the centre
    EXPECT_EQ(label, 1);
    EXPECT_EQ(part, 0);
    test(4.0f + 0.02f, 3.5f, 0.075f, label, part, grab);  // near the left edge midpoint
    EXPECT_EQ(part, 2);
    test(5.0f, 3.7f + 0.01f, 0.075f, label, part, grab);  // near the top edge midpoint
    EXPECT_EQ(part, -2);
    test(6.0f + 0.01f, 3.7f + 0.01f, 0.075f, label, part, grab);  // upper right corner
    EXPECT_EQ(part, 1);
    test(4.0f - 0.01f, 3.7f + 0.01f, 0.075f, label, part, grab);  // upper left corner
    EXPECT_EQ(part, -1);
    test(8.0f, 4.5f, 0.075f, label, part, grab);  // the arrow point
    EXPECT_EQ(grab, -1);
    EXPECT_EQ(part, 0);
    test(9.0f, 6.0f, 0.075f, label, part, grab);
    EXPECT_EQ(label, 0);
    // A downward y axis reverses the corner sign.
    axes.YSTEP = -10.0f;
    axes.YSTART = 50.0f;
    FINDAS(axes);
    const float cy = 1.5f + PLOFY(22.0f, axes);
    test(6.0f + 0.01f, cy, 0.075f, label, part, grab);
    EXPECT_EQ(part, -1);
    display_flags.LVLabels = false;
    test(5.5f, 3.6f, 0.075f, label, part, grab);
    EXPECT_EQ(label, 0);
}

TEST_F(Labels, NanPositionsAreNeverHitAndTheirMessageShowsOnce) {
    AXISREC axes = plain_axes();
    display_flags.LVLabels = true;
    put_label("Bad", std::nanf(""), 20, 20, 4, 0, 0);
    t::answer_message_box(1);
    for (int k = 0; k < 3; ++k) {
        int label = 0, part = 0, grab = 0;
        float d = 0.075f;
        AXISREC copy;
        TESTLABEL(label, d, 5000, 5000, axes, copy, grab, part, 1);
        EXPECT_EQ(label, 0);
    }
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].text, kNanInTestLabel1);
}

TEST(DeleteLabels, MoveDownClearAndSizes) {
    tv::label_list = LABELLIST{};
    LABELLIST& l = tv::label_list;
    for (int i = 0; i < MAXLABELS; ++i) put_label("L" + std::to_string(i + 1), static_cast<float>(i), 0, 2, 1, 0, 0, i % 2 ? 3 : 1);
    int k = 1;
    DELETELABEL(k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(l.NLABELS, 49);
    EXPECT_EQ(l.CMODL[0], "L2");
    EXPECT_EQ(l.CMODL[48], "L50");
    EXPECT_EQ(l.CMODL[49], "");
    EXPECT_EQ(l.XCLAB[49], 0.0f);
    k = 60;
    DELETELABEL(k);
    EXPECT_EQ(k, 60);
    EXPECT_EQ(l.NLABELS, 49);
    k = 49;
    DELETELABEL(k);
    EXPECT_EQ(l.NLABELS, 48);
    CLEARLABELS(3);  // labels 2, 4, ... of the original list
    EXPECT_EQ(l.NLABELS, 24);
    for (int i = 0; i < l.NLABELS; ++i) EXPECT_EQ(l.IWINDOW[static_cast<std::size_t>(i)], 1);
    SCALELABELSIZE(l.WDLAB, 2.0f);
    INCLABELSIZE(l.HILAB, 0.5f);
    EXPECT_EQ(l.WDLAB[0], 4.0f);
    EXPECT_EQ(l.HILAB[23], 1.5f);
    EXPECT_EQ(l.HILAB[24], 0.0f);  // beyond the count: cleared by the deletes, untouched by the increment
    tv::label_list = LABELLIST{};
}

}  // namespace
}  // namespace tv::test
