// The mouse in the main window driven through the message loop with explicit
// message times: clicks against drags, the context menus, the vertex and
// layer drags with their crossing check, fault and label moves, the zoom box
// and the exclusive-or figures.

#include <cmath>

#include "library/axis.h"
#include "library/display_flags.h"
#include "shell/labels.h"
#include "shell/main_mouse.h"
#include "shell/redisplay.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

using tv::testing::ModalRequest;

// Two flat boundaries 10 and 20 m deep under level ground.
Earth two_boundaries() { return {"F", 500.0f, {1500.0f, 3000.0f}, {flat_depths(10.0f), flat_depths(20.0f)}}; }

int wx(float x, const AXISREC& a) { return static_cast<int>(std::lround(1000.0f * (PLOFX(x, a) + a.XORIG))); }
int wy(float y, const AXISREC& a) { return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(y, a) + a.YORIG))); }

class MouseTest : public CalculateTest {
protected:
    int clock = 100000;

    void SetUp() override {
        CalculateTest::SetUp();
        reset_mouse_state();
    }
    void TearDown() override {
        tv::testing::dismiss_floating_menu();
        CalculateTest::TearDown();
    }

    void open(const Earth& earth = two_boundaries()) {
        open_project(write_spread(earth, "line", true));
        display_flags.IDataDisplay = 3;
        display_flags.IModelDisplay = 3;
        display_flags.LSplitWindow = false;
        command(40018);  // Unzoom: the graphs laid out for these displays
        ASSERT_TRUE(settle());
        pick_file.LSAVED = true;
    }

    // One mouse message at `after` ms past the last one.
    void mouse(int type, int button, int x, int y, int after = 10, int win = 0) {
        ASSERT_TRUE(settle());
        clock += after;
        tv::testing::post_message(type, win, button, x, y, clock);
        ASSERT_TRUE(serve_message());
    }
    void move(int x, int y, int after = 10, int button = 0, int win = 0) {
        mouse(MSG_MOUSE_MOVE, button, x, y, after, win);
    }
    void press(int button, int x, int y, int after = 10, int win = 0) {
        mouse(MSG_MOUSE_DOWN, button, x, y, after, win);
    }
    void release(int button, int x, int y, int after = 10, int win = 0) {
        mouse(MSG_MOUSE_UP, button, x, y, after, win);
    }
    // Hover, press, a held move after `hold` ms, release.
    void drag(int button, int x0, int y0, int x1, int y1, int hold = 250) {
        move(x0, y0);
        press(button, x0, y0);
        move(x1, y1, hold, button);
        release(button, x1, y1, 50);
    }
    // The window point of a travel-time point.
    static void point_position(int shot, int geophone, int& x, int& y) {
        const SHOTTIMES& s = pick_file.SHOTS[static_cast<std::size_t>(shot - 1)];
        x = wx(s.OFFSETS[static_cast<std::size_t>(geophone - 1)], TTAXES);
        y = wy(s.TRTIMES[static_cast<std::size_t>(geophone - 1)], TTAXES);
    }
    static int model_x(float x) { return wx(x, BDAXES); }
    static int model_y(float z) { return wy(z, BDAXES); }
};

// ---------------------------------------------------------------- clicks and drags by time

TEST_F(MouseTest, PressAndReleaseTimesTellClicksFromNothingAndPopups) {
    open();
    struct Case {
        int button;
        int hold;
        bool split_window;
        bool message;  // the point's description (a click)
        int popup;     // the pop-up opened (0 none)
    };
    const Case cases[] = {
        {1, 199, false, true, 0},    {1, 200, false, false, 0}, {1, 201, false, false, 0},
        {1, 250, false, false, 0},   {3, 199, false, false, 30010}, {3, 250, false, false, 30010},
        {3, 199, true, false, 0},
    };
    int x = 0, y = 0;
    point_position(2, 10, x, y);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " hold " << c.hold << " split "
                                          << c.split_window);
        tv::testing::dismiss_floating_menu();
        int win = 0;
        if (c.split_window) {
            display_flags.LSplitWindow = true;
            redisplay();
            ASSERT_TRUE(settle());
            win = child_windows.IWINSPLIT;
            ASSERT_GT(win, 0);
        }
        const std::size_t before = mark();
        if (c.message) tv::testing::answer_message_box(1);
        move(x, y, 10, 0, win);
        press(c.button, x, y, 10, win);
        release(c.button, x, y, c.hold, win);
        bool message = false;
        for (const auto& r : requests_since(before))
            if (r.kind == ModalRequest::Kind::MessageBox) message = true;
        EXPECT_EQ(message, c.message);
        const auto menu = tv::testing::floating_menu();
        EXPECT_EQ(menu.open ? menu.menu : 0, c.popup);
        if (c.popup == 30010) {
            EXPECT_EQ(loop_state.popup_shot, 2);
            EXPECT_EQ(loop_state.popup_point, 10);
        }
        if (c.split_window) {
            display_flags.LSplitWindow = false;
            CLOSEWINDOWSPLIT();
            redisplay();
        }
    }
}

TEST_F(MouseTest, AHeldMoveStartsAVertexDragOnlyAfterTwoHundredMilliseconds) {
    open();
    const int x = model_x(100.0f), y = model_y(-10.0f);
    for (int hold : {200, 201}) {
        SCOPED_TRACE(hold);
        move(x, y);
        press(1, x, y);
        move(x, y + 300, hold, 1);
        EXPECT_EQ(mouse_state.drag == DragKind::Vertex, hold > 200);
        release(1, x, y + 300, 20);
        EXPECT_EQ(mouse_state.drag, DragKind::None);
    }
}

// ---------------------------------------------------------------- vertex and layer drags

TEST_F(MouseTest, VertexDragHalvesTheMoveUntilNoBoundaryIsCrossed) {
    open();
    const int v = 6;  // body 1, x = 100
    ASSERT_FLOAT_EQ(tv::layer_model.XVRT[v - 1], 100.0f);
    ASSERT_FLOAT_EQ(tv::layer_model.ZVRT[v - 1], -10.0f);
    const LAYERMODEL before = tv::layer_model;
    drag(1, model_x(100.0f), model_y(-10.0f), model_x(100.0f), model_y(-40.0f));
    // -40 and -25 cross the boundary at -20; -17.5 does not.
    EXPECT_NEAR(tv::layer_model.ZVRT[v - 1], -17.5f, 0.05f);
    for (int j = 1; j <= tv::layer_model.IV2[static_cast<std::size_t>(tv::layer_model.NBOD - 1)]; ++j) {
        if (j == v) continue;
        EXPECT_EQ(tv::layer_model.ZVRT[j - 1], before.ZVRT[j - 1]) << j;
        EXPECT_EQ(tv::layer_model.XVRT[j - 1], before.XVRT[j - 1]) << j;
    }
    EXPECT_FALSE(pick_file.LSAVED);
}

}  // namespace
}  // namespace tv::test
