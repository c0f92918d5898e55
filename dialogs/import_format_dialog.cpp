// INFORMAT: the Create Spread wizard's first page.

#include "dialogs/import_format_dialog.h"

#include <algorithm>

#include "kit/kit.h"
#include "library/display_flags.h"

void INFORMAT(int& choice, int& page, std::string& units, int& status,
              std::span<const int> unavailable) {
    using namespace tv;
    auto greyed = [&](int c) {
        return std::find(unavailable.begin(), unavailable.end(), c) != unavailable.end();
    };
    InfoError(1);
    WDialogLoad(kImportFormatDialog);
    if (InfoError(1) != 0) {
        status = -1;
        return;
    }
    int shown = std::clamp(choice, 1, 6);
    if (greyed(shown)) shown = 1;
    for (int c = 1; c <= 6; ++c)
        if (greyed(c)) WDialogFieldState(kImportFormatButtons[c - 1], FIELD_DISABLED);
    WDialogPutRadioButton(kImportFormatButtons[shown - 1]);
    WDialogPutRadioButton(units_are_feet(units) ? kImportFeetButton : kImportMetresButton);

    int button = 0;
    do {
        WDialogShow(-1, -1, 0, DIALOG_MODAL);
        // A page that cannot be shown counts as Cancel, so it is not asked
        // for ever.
        button = InfoError(1) != 0 ? 2 : WInfoDialog(1);
    } while (button != 1 && button != 2);

    if (button == 1) {
        int index = 0;
        WDialogGetRadioButton(kImportFormatButtons[0], index);
        int unit = 0;
        WDialogGetRadioButton(kImportMetresButton, unit);
        choice = std::clamp(index, 1, 6);
        units = std::string(unit == 2 ? kUnitsFeet : kUnitsMetres);
        ++page;
        status = 0;
    } else {
        status = -1;
    }
    WDialogUnload();
}
