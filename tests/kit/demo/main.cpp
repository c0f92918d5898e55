// Runs the kit demonstration window. With --grab FILE it writes the window
// (and the whole screen, FILE with "-screen" before ".png") as PNG files once
// the window is up, and ends.
#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/kit/demo_window.h"

int main(int argc, char** argv) {
    WInitialise();
    std::function<void()> on_timer;
    if (argc == 3 && std::string(argv[1]) == "--grab") {
        const std::string path = argv[2];
        WMessageTimer(800, 1);
        on_timer = [path] {
            tv::testing::grab_window_png(0, path);
            std::string screen = path;
            const auto dot = screen.rfind(".png");
            screen.insert(dot == std::string::npos ? screen.size() : dot, "-screen");
            tv::testing::grab_screen_png(screen);
            tv::testing::post_message(MSG_MENU, 0, tv::kCmdExit);
        };
    }
    tv::demo::run_demo_window(on_timer);
    WindowClose();
    return 0;
}
