#pragma once
// The dialogs' load and modal show. Their message wait with its test hook
// (set_dialog_idle_hook, next_dialog_message) lives in the library, shared
// with the windows that run a loop of their own.

#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_wait.h"

namespace tv {

// Loads and selects a dialog; false when it cannot be loaded, after the
// message naming it (tv::load_dialog): the caller returns with nothing changed.
bool load(int dialog);
// Shows the current dialog modally; true when OK closed it (the close box
// and Esc end it with exit button 0, which counts as Cancel).
bool confirmed();
}  // namespace tv
