#include "dialogs/dialog_loop.h"

#include <utility>

namespace tv {
bool load(int dialog) {
    if (!load_dialog(dialog)) return false;
    WDialogSelect(dialog);
    return true;
}

bool confirmed() {
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    return WInfoDialog(DIALOG_INFO_BUTTON) == 1;
}

}  // namespace tv
