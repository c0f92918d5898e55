/*
 * Serves a message loop on one thread of control: each message is fetched, its window selected,
 * and its type decides what happens. Commands, redraws and pointer moves are tallied in a DemoRun,
 * which goes back to the caller when the loop ends. Status bar parts 1 and 2 follow the pointer,
 * while part 5 holds the latest command.
 */
#include "tests/kit/demo_window.h"

#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "resources/command_ids.h"

namespace tv::demo {
namespace {

std::string plot_text(const char* axis, float value) {
    char buffer[32];
    // The buffer size bounds the write, so a longer text is cut short, not overrun.
    std::snprintf(buffer, sizeof buffer, "%s: %.2f", axis, value);
    return buffer;
}

}  // namespace

DemoRun run_demo_window(const std::function<void()>& on_timer) {
    DemoRun run;
    const int sw = WInfoScreen(1), sh = WInfoScreen(2);
    // Adding 0.5 before the cast rounds to the nearest pixel: 0.6 of 1366 is 819.6, giving 820.
    WindowOpen(WIN_FLAGS_MAIN, static_cast<int>(0.05 * sw + 0.5), -1, static_cast<int>(0.6 * sw + 0.5),
               static_cast<int>(0.6 * sh + 0.5), 30001, "Tarnoval kit demonstration");
    WMenuToolbar(30101);
    const int parts[] = {1500, 1500, 1200, 1200, 5000};
    WindowStatusBarParts(5, parts);
    WindowOutStatusBar(5, "Ready");
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    WMessageEnable(MSG_KEY_DOWN, 1);
    bool zoom = false;
    for (;;) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        WindowSelect(msg.win);
        switch (type) {
            case MSG_MENU:
                run.commands.push_back(msg.value1);
                // Exit is recorded before this return, so it is the last entry in the commands.
                if (msg.value1 == kCmdExit) return run;
                if (msg.value1 == kCmdZoom) {
                    zoom = !zoom;
                    WMenuSetState(kCmdZoom, 2, zoom ? 1 : 0);
                } else if (msg.value1 == kCmdExportData) {
                    WMenuFloating(30003, msg.x, msg.y);
                } else if (msg.value1 == kCmdImportData) {
                    WMenuFloating(30015, msg.x, msg.y);
                } else if (msg.value1 == kCmdHelpContents) {
                    WHelpFile("tarnoval.html");
                }
                WindowOutStatusBar(5, "Command " + std::to_string(msg.value1));
                break;
            case MSG_MOUSE_MOVE:
                // The pointer on the 10 x 8 plot page.
                WindowOutStatusBar(1, plot_text("X", 10.0f * msg.x / 10000.0f));
                // Message y grows downwards and plot Y upwards, hence the flip: y 2500 gives 8 *
                // 7500 / 10000 = 6.00.
                WindowOutStatusBar(2, plot_text("Y", 8.0f * (10000 - msg.y) / 10000.0f));
                ++run.moves;
                break;
            case MSG_RESIZE:
            case MSG_EXPOSE:
                // Replaces the selection of msg.win made above, so the clear goes to window 0
                // whichever window sent the message.
                WindowSelect(0);
                WindowClear(0xFFFFFF);
                WindowStatusBarParts(5, parts);
                ++run.redraws;
                break;
            case MSG_TIMER:
                if (on_timer) on_timer();
                break;
            case MSG_CLOSE_REQUEST:
                // A close request from another window is ignored and the loop goes on.
                if (msg.win == 0) return run;
                break;
            default:
                break;
        }
    }
}

}  // namespace tv::demo
