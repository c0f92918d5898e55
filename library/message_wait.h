#pragma once
// The message wait of the windows and dialogs that run a loop of their own,
// with a hook for tests: when one is set, it is called each time such a loop
// is about to wait while no message is pending. A test drives the loop
// through the kit's harness from the hook, one step at a time (type into
// fields, press buttons, post mouse messages: the messages queue up and the
// loop takes them), and sees the windows as the user would after each step.
// The program sets no hook.

#include <functional>

#include "kit/kit.h"

namespace tv {
// `hook` receives the number that names the waiting loop (the resource of its
// dialog or menu); empty removes it.
void set_dialog_idle_hook(std::function<void(int dialog)> hook);
// The next message for the loop named `dialog` (WMessage); a Cancel (push
// button 2 of that dialog) at once when the dialog could not be loaded
// (tv::load_dialog), so that no loop waits for a dialog that is not there.
void next_dialog_message(int dialog, int& type, WinMessage& msg);
}  // namespace tv
