#include "dialogs/dialog_shown_hook.h"

#include <utility>

namespace {
std::function<void(int)>& shown_hook() {
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

namespace tv {
void set_dialog_shown_hook(std::function<void(int dialog)> hook) { shown_hook() = std::move(hook); }

void dialog_shown(int dialog) {
    // A copy: the hook may replace itself.
    const std::function<void(int)> hook = shown_hook();
    if (hook) hook(dialog);
}
}  // namespace tv
