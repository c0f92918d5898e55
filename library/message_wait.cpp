#include "library/message_wait.h"

#include <utility>

#include "library/kit_calls.h"

namespace {
std::function<void(int)>& idle_hook() {
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

namespace tv {
void set_dialog_idle_hook(std::function<void(int dialog)> hook) { idle_hook() = std::move(hook); }

void next_dialog_message(int dialog, int& type, WinMessage& msg) {
    // A dialog that could not be loaded sends nothing: its loop takes a
    // Cancel, so the command ends as if the user had cancelled it.
    if (dialog_load_failed(dialog)) {
        type = MSG_PUSH_BUTTON;
        msg = WinMessage{};
        msg.win = dialog;
        msg.value1 = 2;
        return;
    }
    if (idle_hook()) {
        WMessagePeek(type, msg);
        if (type != MSG_NONE) return;
        // A copy: the hook may replace itself.
        const std::function<void(int)> hook = idle_hook();
        hook(dialog);
    }
    WMessage(type, msg);
}
}  // namespace tv
