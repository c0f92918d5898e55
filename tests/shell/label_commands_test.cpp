// The label and arrow commands through the pop-ups of the running main
// window, and the labels under the pointer: what is grabbed, the pointer
// shape, the pop-up a right press opens and the moves by each part.

#include <cmath>

#include "dialogs/simple_dialogs.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shell/main_mouse.h"
#include "shell/redisplay.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

// Drives the running main window with posted mouse messages and menu commands, then checks the
// label list, the grabbed part, the pop-up state and the saved flag. A test calls open() first,
// because the window points are computed from the axis records of the drawn spread. Answers to
// dialogs and message boxes are queued before the command that raises them, since the command is
// served to its end before control returns. Labels are numbered from 1 in mouse_state and
// loop_state, with 0 for none, but stored from index 0 in the list.
Earth two_boundaries() { return {"F", 500.0f, {1500.0f, 3000.0f}, {flat_depths(10.0f), flat_depths(20.0f)}}; }

// Window coordinates run from 0 to 10000 over a page 10 units wide and 8 high, hence 1000 per page
// unit across and 1250 down. A point 2 units from the left edge of the page gives 2000.
int wx(float x, const AXISREC& a) { return static_cast<int>(std::lround(1000.0f * (PLOFX(x, a) + a.XORIG))); }
// Window y counts downwards while page y counts upwards, so the scaled value is taken from 10000:
// page height 2 gives 10000 - 2500 = 7500.
int wy(float y, const AXISREC& a) { return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(y, a) + a.YORIG))); }

class LabelTest : public CalculateTest {
protected:
    // Time stamp of the posted mouse messages. It only grows, so the messages of one test stay in
    // order.
    int clock = 100000;
    // A reference to the program's own list, so a write here is at once what the commands and the
    // hit test see.
    LABELLIST& labels = label_list;

    void SetUp() override {
        CalculateTest::SetUp();
        reset_mouse_state();
    }
    void TearDown() override {
        tv::testing::dismiss_floating_menu();
        CalculateTest::TearDown();
    }
    // Shows both graphs in the main window with visible labels. The label count and the saved flag
    // are set last, after the redraw has settled, so that a later change in either comes from the
    // command under test.
    void open() {
        open_project(write_spread(two_boundaries(), "line", true));
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 3;
        display_flags.LSplitWindow = false;
        display_flags.LVLabels = true;
        command(kCmdUnzoom);
        ASSERT_TRUE(settle());
        labels.NLABELS = 0;
        pick_file.LSAVED = true;
    }
    // Serves what is pending before posting, so that the one message served afterwards is the one
    // posted here. `after` is the time since the previous mouse message.
    void mouse(int type, int button, int x, int y, int after = 10) {
        ASSERT_TRUE(settle());
        clock += after;
        tv::testing::post_message(type, 0, button, x, y, clock);
        ASSERT_TRUE(serve_message());
    }
    // A right click at (x, y): the pop-up it opens (0 none).
    int right_click(int x, int y) {
        // A pop-up left open by an earlier click would otherwise be reported as the result of this
        // one.
        tv::testing::dismiss_floating_menu();
        // The move comes before the press so that the program has already looked for a label under
        // the pointer.
        mouse(MSG_MOUSE_MOVE, 0, x, y);
        mouse(MSG_MOUSE_DOWN, 3, x, y);
        mouse(MSG_MOUSE_UP, 3, x, y, 50);
        const auto menu = tv::testing::floating_menu();
        return menu.open ? menu.menu : 0;
    }
    // Chooses an item of the open pop-up and serves the command.
    void choose_popup(int id) {
        ASSERT_TRUE(tv::testing::choose_floating_item(id)) << id;
        ASSERT_TRUE(settle());
    }
    // The text is captured by value because the responder runs later, when the dialog opens.
    static void answer_text(int button, const std::string& text = "") {
        tv::testing::answer_dialog(kTextQuestionDialog, button, [text] { WDialogPutString(kTextValueField, text); });
    }
    // A window point in the empty upper left of the travel-time graph.
    static void empty_travel_time_point(int& x, int& y) {
        x = wx(TTAXES.XSTART + 0.3f * TTAXES.XSTEP, TTAXES);
        y = wy(TTAXES.YSTART + (static_cast<float>(TTAXES.NY) - 0.3f) * TTAXES.YSTEP, TTAXES);
    }
    // A text label of the travel-time graph.
    int add_label(float x, float y, float width, float height) {
        // Returns the label's number, one more than its index: the first label is stored at 0 and
        // returned as 1. The caller keeps the count within MAXLABELS.
        const auto k = static_cast<std::size_t>(labels.NLABELS++);
        labels.CMODL[k] = "L";
        // An arrow point equal to the centre means that the label has no arrow.
        labels.XCLAB[k] = labels.XARRO[k] = x;
        labels.YCLAB[k] = labels.YARRO[k] = y;
        labels.WDLAB[k] = width;
        labels.HILAB[k] = height;
        labels.IWINDOW[k] = 1;
        labels.IPARAM[k] = 0;
        return labels.NLABELS;
    }
};

TEST_F(LabelTest, NewLabelInTheGraphClickedWithTheOldestMatchingSize) {
    open();
    int x = 0, y = 0;
    empty_travel_time_point(x, y);
    ASSERT_EQ(right_click(x, y), kDataPopup);
    answer_text(1, "Refractor");
    choose_popup(kCmdNewLabel);
    ASSERT_EQ(labels.NLABELS, 1);
    EXPECT_EQ(labels.CMODL[0], "Refractor");
    EXPECT_EQ(labels.IWINDOW[0], 1);
    EXPECT_EQ(labels.IPARAM[0], 0);
    // With no label to copy a size from, the axis steps give it: one step wide and a fifth of a
    // step high.
    EXPECT_FLOAT_EQ(labels.WDLAB[0], std::fabs(TTAXES.XSTEP));
    EXPECT_FLOAT_EQ(labels.HILAB[0], 0.2f * std::fabs(TTAXES.YSTEP));
    // Only near, because the click was rounded to whole window units. The arrow point is compared
    // exactly, since it must equal the centre.
    EXPECT_NEAR(labels.XCLAB[0], TTAXES.XSTART + 0.3f * TTAXES.XSTEP, 0.1f);
    EXPECT_EQ(labels.XARRO[0], labels.XCLAB[0]);
    EXPECT_EQ(labels.YARRO[0], labels.YCLAB[0]);
    EXPECT_FALSE(pick_file.LSAVED);

    // A cancelled text leaves the list as it was (clicked off the first label).
    pick_file.LSAVED = true;
    // The first label is centred at 0.3 steps and one step wide, so it ends at 0.8 steps. A click
    // at 1.6 steps misses it and opens the graph's pop-up instead of the label's.
    x = wx(TTAXES.XSTART + 1.6f * TTAXES.XSTEP, TTAXES);
    ASSERT_EQ(right_click(x, y), kDataPopup);
    answer_text(2, "never");
    choose_popup(kCmdNewLabel);
    EXPECT_EQ(labels.NLABELS, 1);
    EXPECT_TRUE(pick_file.LSAVED);

    // The first label resized: a third takes its size, not the second's.
    labels.WDLAB[0] = 7.0f;
    labels.HILAB[0] = 3.0f;
    add_label(100.0f, 20.0f, 9.0f, 4.0f);
    ASSERT_EQ(right_click(x, y), kDataPopup);
    answer_text(1, "third");
    choose_popup(kCmdNewLabel);
    ASSERT_EQ(labels.NLABELS, 3);
    EXPECT_EQ(labels.WDLAB[2], 7.0f);
    EXPECT_EQ(labels.HILAB[2], 3.0f);

    // A label of the model graph.
    const int mx = wx(50.0f, BDAXES), my = wy(-15.0f, BDAXES);
    ASSERT_EQ(right_click(mx, my), kModelPopup);
    answer_text(1, "model");
    choose_popup(kCmdNewLabel);
    ASSERT_EQ(labels.NLABELS, 4);
    EXPECT_EQ(labels.IWINDOW[3], 3);
    EXPECT_NEAR(labels.YCLAB[3], -15.0f, 0.1f);

    // Without a model display the lower graph takes none.
    display_flags.IModelDisplay = 1;
    // Sent directly, with the last right click still in the lower graph, so only the changed
    // display flag can make the difference.
    command(kCmdNewLabel);
    EXPECT_EQ(labels.NLABELS, 4);
}

TEST_F(LabelTest, TheFiftyFirstLabelIsRefused) {
    open();
    // Fills the list to its limit of 50, all at one place away from the point clicked below.
    for (int i = 0; i < MAXLABELS; ++i) add_label(10.0f, 10.0f, 5.0f, 1.0f);
    int x = 0, y = 0;
    empty_travel_time_point(x, y);
    ASSERT_EQ(right_click(x, y), kDataPopup);
    tv::testing::answer_message_box(1);
    choose_popup(kCmdNewLabel);
    EXPECT_EQ(last_message_text(), std::string(kTooManyLabels));
    EXPECT_EQ(labels.NLABELS, MAXLABELS);
}

TEST_F(LabelTest, VelocityLabelsInsideAndOutsideTheBodies) {
    open();
    struct Case {
        float z;
        float velocity;  // 0: above the ground, where nothing is labelled
    };
    // Bodies 1 and 2, the top layer above the first boundary (the background
    // velocity, in the ground but in no body), and the air above the ground.
    for (const Case c : {Case{-15.0f, 1500.0f}, Case{-25.0f, 3000.0f}, Case{-5.0f, 500.0f},
                         Case{2.0f, 0.0f}}) {
        // Heights are negative below the ground: -15 lies between the boundaries at depths 10 and
        // 20, so the velocity is 1500, and -25 lies below both, so it is 3000.
        SCOPED_TRACE(c.z);
        pick_file.LSAVED = true;
        ASSERT_EQ(right_click(wx(50.0f, BDAXES), wy(c.z, BDAXES)), kModelPopup);
        EXPECT_FLOAT_EQ(loop_state.popup_velocity, c.velocity);
        const int before = labels.NLABELS;
        if (c.velocity == 0.0f) {
            // Refused: no label, and the saved flag as it was.
            tv::testing::answer_message_box(1);
            choose_popup(kCmdLabelVelocity);
            EXPECT_EQ(last_message_text(), "Must be inside layer to label velocity");
            EXPECT_EQ(labels.NLABELS, before);
            EXPECT_TRUE(pick_file.LSAVED);
            continue;
        }
        // The answer is a probe. If no message box appears it stays queued, and drop_responders()
        // then counts 1 and removes it before the next case.
        tv::testing::answer_message_box(1);  // a refusal would take it
        choose_popup(kCmdLabelVelocity);
        EXPECT_EQ(tv::testing::drop_responders(), 1);
        ASSERT_EQ(labels.NLABELS, before + 1);
        const auto k = static_cast<std::size_t>(before);
        EXPECT_EQ(labels.IPARAM[k], 1);
        EXPECT_EQ(labels.IWINDOW[k], 3);
        // The label text also holds the unit, so only the whole-number velocity is looked for.
        EXPECT_NE(labels.CMODL[k].find(std::to_string(static_cast<int>(c.velocity))), std::string::npos)
            << labels.CMODL[k];
        EXPECT_FALSE(pick_file.LSAVED);
    }
    // Its text cannot be edited.
    loop_state.popup_label = 1;
    tv::testing::answer_message_box(1);
    command(kCmdEditLabel);
    EXPECT_EQ(last_message_text(), "Cannot edit text in velocity labels");
    // Three of the four cases made a label, and the refused edit changes nothing.
    EXPECT_EQ(labels.NLABELS, 3);
}

TEST_F(LabelTest, ArrowsEditsAndDeletes) {
    open();
    add_label(50.0f, 30.0f, 20.0f, 4.0f);
    add_label(150.0f, 30.0f, 20.0f, 4.0f);
    // The commands below are sent without a pop-up, so the label they act on is named here by its
    // number.
    loop_state.popup_label = 1;
    command(kCmdAddArrow);
    // The new arrow point lies three quarters of the width left of the centre and half the height
    // below it: 50 - 15 = 35 and 30 - 2 = 28, outside the box that begins at 40.
    EXPECT_FLOAT_EQ(labels.XARRO[0], 50.0f - 0.75f * 20.0f);
    EXPECT_FLOAT_EQ(labels.YARRO[0], 30.0f - 0.5f * 4.0f);
    command(kCmdDeleteArrow);
    EXPECT_EQ(labels.XARRO[0], labels.XCLAB[0]);
    EXPECT_EQ(labels.YARRO[0], labels.YCLAB[0]);

    answer_text(1, "edited");
    command(kCmdEditLabel);
    EXPECT_EQ(labels.CMODL[0], "edited");

    command(kCmdDeleteLabel);
    ASSERT_EQ(labels.NLABELS, 1);
    // Deleting the first label moves the second down into its place.
    EXPECT_EQ(labels.XCLAB[0], 150.0f);

    // Button 2 declines and the list stays; button 1 confirms and empties it.
    tv::testing::answer_dialog(kConfirmationDialog, 2);
    command(kCmdDeleteLabels);
    EXPECT_EQ(labels.NLABELS, 1);
    tv::testing::answer_dialog(kConfirmationDialog, 1);
    command(kCmdDeleteLabels);
    EXPECT_EQ(labels.NLABELS, 0);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(LabelTest, WhatThePointerGrabsOnALabel) {
    open();
    // A label in the empty upper left of the travel-time graph, with an
    // arrow below and left of it.
    const float xc = TTAXES.XSTART + 1.0f * TTAXES.XSTEP;
    const float yc = TTAXES.YSTART + (static_cast<float>(TTAXES.NY) - 1.0f) * TTAXES.YSTEP;
    const float w = TTAXES.XSTEP, h = 0.4f * TTAXES.YSTEP;
    add_label(xc, yc, w, h);
    // The box spans 0.5 to 1.5 steps across, so an arrow point at 0.25 steps lies clear of it and
    // can be grabbed by itself.
    labels.XARRO[0] = xc - 0.75f * w;
    labels.YARRO[0] = yc - 0.5f * h - 0.5f * TTAXES.YSTEP;
    redisplay();
    ASSERT_TRUE(settle());
    struct Case {
        const char* where;
        float x, y;
        int label, part, arrow, cursor;
    };
    // Part 0 is the body, 2 a left or right edge and -2 a top or bottom edge. Corners give 1 on
    // the rising diagonal and -1 on the falling one, and each kind of part has its own pointer
    // shape.
    const Case cases[] = {
        {"inside", xc + 0.1f * w, yc + 0.1f * h, 1, 0, 0, 6},
        {"right edge", xc + 0.5f * w, yc, 1, 2, 0, 8},
        {"left edge", xc - 0.5f * w, yc, 1, 2, 0, 8},
        {"top edge", xc, yc + 0.5f * h, 1, -2, 0, 7},
        {"bottom edge", xc, yc - 0.5f * h, 1, -2, 0, 7},
        {"top right", xc + 0.5f * w, yc + 0.5f * h, 1, 1, 0, 9},
        {"bottom left", xc - 0.5f * w, yc - 0.5f * h, 1, 1, 0, 9},
        {"top left", xc - 0.5f * w, yc + 0.5f * h, 1, -1, 0, 10},
        {"bottom right", xc + 0.5f * w, yc - 0.5f * h, 1, -1, 0, 10},
        {"arrow point", labels.XARRO[0], labels.YARRO[0], 1, 0, -1, 6},
        {"beside", xc + 2.0f * w, yc, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        mouse(MSG_MOUSE_MOVE, 0, wx(c.x, TTAXES), wy(c.y, TTAXES));
        EXPECT_EQ(mouse_state.label, c.label);
        // Away from a label only the label number 0 and the plain pointer are checked, as part and
        // arrow describe a grabbed label.
        if (c.label != 0) {
            EXPECT_EQ(mouse_state.label_part, c.part);
            EXPECT_EQ(mouse_state.arrow_grabbed, c.arrow);
        }
        EXPECT_EQ(tv::testing::window_cursor(0), c.cursor);
    }
    // A right press on the label opens the label menu; its release nothing more.
    mouse(MSG_MOUSE_MOVE, 0, wx(xc, TTAXES), wy(yc, TTAXES));
    mouse(MSG_MOUSE_DOWN, 3, wx(xc, TTAXES), wy(yc, TTAXES));
    EXPECT_EQ(tv::testing::floating_menu().menu, kLabelPopup);
    mouse(MSG_MOUSE_UP, 3, wx(xc, TTAXES), wy(yc, TTAXES), 50);
    EXPECT_EQ(tv::testing::floating_menu().menu, kLabelPopup);
    EXPECT_EQ(loop_state.popup_label, 1);
    tv::testing::dismiss_floating_menu();
    // Hidden labels are not found.
    display_flags.LVLabels = false;
    // The flag is changed without a redraw, so the hit test itself must respect it.
    mouse(MSG_MOUSE_MOVE, 0, wx(xc, TTAXES), wy(yc, TTAXES));
    EXPECT_EQ(mouse_state.label, 0);
}

TEST_F(LabelTest, MovesByEachPartAndTheHighlightPairs) {
    open();
    const float xc = TTAXES.XSTART + 1.0f * TTAXES.XSTEP;
    const float yc = TTAXES.YSTART + (static_cast<float>(TTAXES.NY) - 1.5f) * TTAXES.YSTEP;
    const float w = TTAXES.XSTEP, h = 0.4f * TTAXES.YSTEP;
    const float dx = 0.3f * TTAXES.XSTEP, dy = 0.2f * TTAXES.YSTEP;
    struct Case {
        const char* part;
        float grab_x, grab_y;
        float width, height, x, y;  // afterwards
    };
    // Dragging the body shifts the centre. Dragging an edge or corner keeps the centre and moves
    // both sides, so the size grows by twice the drag: a width of 1 step pulled by 0.3 becomes 2 *
    // (0.5 + 0.3) = 1.6 steps.
    const Case cases[] = {
        {"body", xc, yc, w, h, xc + dx, yc + dy},
        {"right edge", xc + 0.5f * w, yc, 2.0f * (0.5f * w + dx), h, xc, yc},
        {"top edge", xc, yc + 0.5f * h, w, 2.0f * (0.5f * h + dy), xc, yc},
        {"top right", xc + 0.5f * w, yc + 0.5f * h, 2.0f * (0.5f * w + dx), 2.0f * (0.5f * h + dy), xc, yc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        labels.NLABELS = 0;
        add_label(xc, yc, w, h);
        redisplay();
        ASSERT_TRUE(settle());
        // The picture without a highlight. The highlight is drawn by exclusive-or, so drawing it a
        // second time must bring back exactly these pixels.
        const std::vector<int> clean = tv::testing::surface_pixels(0);
        mouse(MSG_MOUSE_MOVE, 0, wx(c.grab_x, TTAXES), wy(c.grab_y, TTAXES));
        ASSERT_EQ(mouse_state.label, 1);
        // Off the label again: the highlight is gone.
        mouse(MSG_MOUSE_MOVE, 0, wx(xc + 3.0f * w, TTAXES), wy(yc, TTAXES));
        EXPECT_EQ(tv::testing::surface_pixels(0), clean);
        // Back onto the part before the press, since the move is what finds the label to be
        // grabbed.
        mouse(MSG_MOUSE_MOVE, 0, wx(c.grab_x, TTAXES), wy(c.grab_y, TTAXES));
        mouse(MSG_MOUSE_DOWN, 1, wx(c.grab_x, TTAXES), wy(c.grab_y, TTAXES));
        mouse(MSG_MOUSE_MOVE, 1, wx(c.grab_x + dx, TTAXES), wy(c.grab_y + dy, TTAXES), 250);
        mouse(MSG_MOUSE_UP, 1, wx(c.grab_x + dx, TTAXES), wy(c.grab_y + dy, TTAXES), 50);
        // Two hundredths of an axis step leave room for the rounding of the pointer to whole
        // window units.
        const float tol_x = 0.02f * std::fabs(TTAXES.XSTEP), tol_y = 0.02f * std::fabs(TTAXES.YSTEP);
        EXPECT_NEAR(labels.WDLAB[0], c.width, tol_x);
        EXPECT_NEAR(labels.HILAB[0], c.height, tol_y);
        EXPECT_NEAR(labels.XCLAB[0], c.x, tol_x);
        EXPECT_NEAR(labels.YCLAB[0], c.y, tol_y);
        // A label without an arrow takes its arrow point along.
        EXPECT_EQ(labels.XARRO[0], labels.XCLAB[0]);
        EXPECT_EQ(labels.YARRO[0], labels.YCLAB[0]);
        EXPECT_FALSE(pick_file.LSAVED);
        // Set again so that the next case has to clear the flag by its own drag.
        pick_file.LSAVED = true;
    }
}

}  // namespace
}  // namespace tv::test
