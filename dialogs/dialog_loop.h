#pragma once
// The message wait of the dialogs that run a loop of their own, with a hook
// for tests: when one is set, it is called each time such a dialog is about
// to wait while no message is pending. A test drives the dialog through the
// kit's harness from the hook, one step at a time (type into fields, press
// buttons: the messages queue up and the dialog's loop takes them), and sees
// the dialog as the user would after each step. The program sets no hook.

#include <functional>

#include "kit/kit.h"

namespace tv {
// `hook` receives the dialog resource whose loop waits; empty removes it.
void set_dialog_idle_hook(std::function<void(int dialog)> hook);
// The next message for the loop of `dialog` (WMessage).
void next_dialog_message(int dialog, int& type, WinMessage& msg);

// Loads and selects a dialog; false (and nothing shown) when it cannot be had.
bool load(int dialog);
// Shows the current dialog modally; true when OK closed it (the close box
// and Esc end it with exit button 0, which counts as Cancel).
bool confirmed();
}  // namespace tv
