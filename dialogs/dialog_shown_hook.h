#pragma once
// A hook the dialogs with a message loop of their own call right after they
// show themselves semi-modeless and before they wait for the first message.
// Tests set it to drive the dialog through the kit's harness (type into
// fields, press buttons: the messages queue up and the dialog's loop takes
// them); the program leaves it empty.

#include <functional>

namespace tv {
// `hook` receives the dialog resource just shown; an empty hook removes it.
void set_dialog_shown_hook(std::function<void(int dialog)> hook);
// Calls the hook, when one is set, for `dialog`.
void dialog_shown(int dialog);
}  // namespace tv
