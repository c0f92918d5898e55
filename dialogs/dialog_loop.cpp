#include "dialogs/dialog_loop.h"

#include <utility>

namespace tv {
bool load(int dialog) {
    InfoError(1);
    WDialogLoad(dialog);
    if (InfoError(1) != 0) return false;
    WDialogSelect(dialog);
    return true;
}

bool confirmed() {
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    return WInfoDialog(1) == 1;
}

}  // namespace tv
