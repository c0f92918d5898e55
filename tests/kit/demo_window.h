#pragma once
// A small program on the kit: the main window with menu 30001, toolbar 30101,
// a five-part status bar and a message loop. Tests drive it by posted
// messages; tests/kit/demo/main.cpp runs it for a person to look at.
#include <functional>
#include <vector>

namespace tv::demo {

struct DemoRun {
    std::vector<int> commands;  // menu commands in the order they came
    int redraws = 0;            // resize and expose messages served
    int moves = 0;              // pointer moves shown in the status bar
};

// Opens the window (the kit must be initialised) and serves messages until
// File > Exit or the close box of the window. The window stays open.
// on_timer runs on every timer message.
DemoRun run_demo_window(const std::function<void()>& on_timer = {});

}  // namespace tv::demo
