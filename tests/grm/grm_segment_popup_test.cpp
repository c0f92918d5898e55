// The GRM segment pop-up opened by a right click, with its items chosen as a
// user would: the point commands are offered only where a point was clicked.
#include <gtest/gtest.h>

#include "resources/command_ids.h"
#include "tests/grm/grm_mouse_fixture.h"

namespace {

using namespace grm_mouse_test;

class GrmSegmentPopup : public GrmMouse {
protected:
    // A right click at (x, y); true when the segment pop-up opened.
    bool right_click(int x, int y) {
        t::dismiss_floating_menu();
        clock += 100;
        move(x, y, clock);
        press(x, y, 3, clock + 10);
        release(x, y, 3, clock + 20);
        return t::floating_menu().open && t::floating_menu().menu == 30026;
    }
    // Chooses an item of the open pop-up and serves the command it sends;
    // false when the item is greyed.
    bool choose(int id) {
        if (!t::choose_floating_item(id)) return false;
        int type = MSG_NONE;
        WinMessage msg;
        for (int i = 0; i < 50; ++i) {
            WMessagePeek(type, msg);
            if (type == MSG_MENU) break;
        }
        EXPECT_EQ(type, MSG_MENU);
        EXPECT_EQ(msg.value1, id);
        tv::grm_dispatch(type, msg, records, handlers, end);
        return true;
    }
    int clock = 0;
};

TEST_F(GrmSegmentPopup, PointCommandsAreGreyedOnAVelocityPiece) {
    tv::GrmState& s = tv::grm_state();
    s.GRMDISPLAY = 1;
    TDSEGMENT& seg = results.SEGS[0];
    // The segment's velocity piece spans points 2..3 but is hit over the
    // whole segment, here between points 1 and 2 where no point lies.
    const int vx = wx(50.0f, tvaxes), vy = wy(3000.0f, tvaxes);
    const int point2_x = wx(60.0f, tdaxes[0]), point2_y = wy(12.0f, tdaxes[0]);

    ASSERT_TRUE(right_click(vx, vy));
    EXPECT_EQ(s.IPAIRPICK, 1);
    EXPECT_EQ(s.IPOINTPICK, 0);
    for (int id : {tv::kCmdSegmentDeletePoint, tv::kCmdDeleteToEnd, tv::kCmdDeleteFromBeginning})
        EXPECT_FALSE(choose(id)) << id;
    // The segment commands stay offered.
    ASSERT_TRUE(choose(tv::kCmdMaskSegment));
    EXPECT_TRUE(seg.MASKED);
    EXPECT_EQ(seg.NPTS, 3);

    // On a point the same items are offered again, and act on that point.
    ASSERT_TRUE(right_click(point2_x, point2_y));
    EXPECT_EQ(s.IPOINTPICK, 2);
    ASSERT_TRUE(choose(tv::kCmdSegmentDeletePoint));
    ASSERT_EQ(seg.NPTS, 2);
    EXPECT_EQ(seg.XPOS[0], 40.0f);
    EXPECT_EQ(seg.XPOS[1], 80.0f);
    EXPECT_EQ(s.IPAIRPICK, 0);

    // Each opening sets the states afresh: the velocity piece greys them again.
    ASSERT_TRUE(right_click(vx, vy));
    EXPECT_FALSE(choose(tv::kCmdDeleteToEnd));
    EXPECT_FALSE(choose(tv::kCmdDeleteFromBeginning));
    EXPECT_EQ(seg.NPTS, 2);
    t::dismiss_floating_menu();
}

}  // namespace
