// The demonstration window driven by posted messages, as a user would drive it.
#include "tests/kit/demo_window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/testing.h"
#include "resources/command_ids.h"

namespace {
namespace t = tv::testing;

TEST(DemoWindow, ServesMenuToolbarPointerAndCloseBox) {
    t::start();
    // Queued before the window opens; the loop takes them in order.
    t::post_message(MSG_MENU, 0, tv::kCmdZoom);          // View > Zoom
    t::post_message(MSG_MOUSE_MOVE, 0, 0, 2500, 5000);   // moves are off until the loop enables them
    t::post_message(MSG_MENU, 0, tv::kCmdOpen);          // File > Open
    t::post_message(MSG_MENU, 0, tv::kCmdExportData, 3000, -400);  // toolbar "Export Data"
    t::post_message(MSG_CLOSE_REQUEST, 0);
    tv::demo::DemoRun run = tv::demo::run_demo_window();
    EXPECT_EQ(run.commands, (std::vector<int>{tv::kCmdZoom, tv::kCmdOpen, tv::kCmdExportData}));
    EXPECT_EQ(run.moves, 0);
    EXPECT_EQ(t::window_menu(0), 30001);
    EXPECT_EQ(t::window_toolbar(0), 30101);
    EXPECT_EQ(t::status_widths(0), (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
    EXPECT_EQ(t::status_texts(0)[4], "Command " + std::to_string(tv::kCmdExportData));
    EXPECT_TRUE(t::menu_item_state(0, tv::kCmdZoom).checked);
    EXPECT_TRUE(t::toolbar_button_state(0, tv::kCmdZoom).checked);
    t::FloatingMenu f = t::floating_menu();
    EXPECT_TRUE(f.open);
    EXPECT_EQ(f.menu, 30003);
    EXPECT_EQ(f.x, 3000);
    EXPECT_EQ(f.y, -400);
    t::dismiss_floating_menu();

    // Input through the window system: a pointer move and a menu click.
    const int px = t::surface_width(0) / 4;
    t::send_mouse(0, t::MouseAction::Move, 0, px, t::surface_height(0) / 2);
    char expected[32];
    std::snprintf(expected, sizeof expected, "X: %.2f",
                  10.0f * tv::kit::units_from_pixel(px, t::surface_frame_width(0)) / 10000.0f);
    t::click_menu_item(0, tv::kCmdExit);
    run = tv::demo::run_demo_window();
    EXPECT_EQ(run.commands, (std::vector<int>{tv::kCmdExit}));
    EXPECT_EQ(run.moves, 1);
    EXPECT_EQ(t::status_texts(0)[0], expected);
    EXPECT_GE(run.redraws, 2) << "the new window's resize and expose";
    WindowClose();
}

}  // namespace
