#pragma once
// Kit calls whose failure the program acts on.
//
// The kit keeps the error of a failing call until InfoError reads it, and a
// call that succeeds leaves it as it was. A check of one call therefore
// clears the error state right before the call: kit_error_of does both, so
// that an earlier failure of some other call (a panel already gone, a
// drawing without its window) is never taken for the failure of this one.
//
// The dialogs and pop-up menus of the program are resources compiled into
// it; one may still be missing (its resource file refused for a fault). A
// command whose dialog or menu cannot be loaded says so in a message naming
// it and returns with nothing changed: it never waits for a dialog that is
// not there.

#include <string>
#include <utility>

#include "kit/kit.h"

namespace tv {

// The kit's error code of `call` alone (KIT_ERR_NONE when it succeeded).
template <class Call>
int kit_error_of(Call&& call) {
    InfoError(1);
    std::forward<Call>(call)();
    return InfoError(1);
}

// The message naming a dialog or a menu that cannot be loaded.
std::string dialog_missing_message(int resource);
std::string menu_missing_message(int menu);

// Loads dialog `resource` as `instance` (0: the resource number) and makes it
// the current dialog; true when it could be loaded. Otherwise the message
// naming it has been shown, no dialog is current and false comes back: the
// caller returns with nothing changed.
bool load_dialog(int resource, int instance = 0);
// The same for a panel the work goes on without (a progress bar, a key-help
// panel, a hint): false without a message.
bool load_panel(int resource, int instance = 0);
// How many loads of load_dialog have failed in this run: a caller that goes
// on after a routine whose dialog may not have been loaded tells by it that
// nothing was asked.
int dialog_load_failures();
// Whether the last load of this instance (load_dialog or load_panel)
// failed: a loop that would wait for its messages takes a Cancel at once
// (next_dialog_message).
bool dialog_load_failed(int instance);

// Opens pop-up menu `menu` at window units (x, y) of the current window;
// false after the message naming it when the menu cannot be loaded.
bool open_popup_menu(int menu, int x, int y);

// Forgets the failed loads (tests).
void reset_kit_calls();

}  // namespace tv
