/*
 * Runs the kit calls that fail when a resource is lacking and turns the failure into a false
 * return. Dialog and panel loads share one routine, which notes each outcome in a single
 * program-wide record; the query functions only read it, so they speak of loads already made.
 */
#include "library/kit_calls.h"

#include <set>
#include <string_view>

#include "library/message_box.h"

namespace {

constexpr std::string_view kDialogWord = "Dialog ";
constexpr std::string_view kMenuWord = "Menu ";
constexpr std::string_view kCannotBeLoaded =
    " cannot be loaded: the program's resources lack it. Nothing has been changed.";

struct KitCallState {
    std::set<int> failed_dialogs;  // instances whose last load failed
    int failures = 0;              // failed loads of load_dialog
};
KitCallState& state() {
    static KitCallState s;
    return s;
}

// The load of load_dialog and load_panel: the failure is remembered for the
// instance, and told when `tell`.
bool load(int resource, int instance, bool tell) {
    // The record is keyed by this id: load_dialog(120, 7) is noted under 7, load_dialog(120) under
    // 120.
    const int id = instance > 0 ? instance : resource;
    if (tv::kit_error_of([&] { WDialogLoad(resource, instance); }) == KIT_ERR_NONE) {
        // Without this, a dialog that loads on a second try would still count as failed and
        // next_dialog_message would keep answering Cancel.
        state().failed_dialogs.erase(id);
        return true;
    }
    state().failed_dialogs.insert(id);
    if (tell) {
        // Failed panels are not counted.
        ++state().failures;
        WINMSG(tv::dialog_missing_message(resource));
    }
    return false;
}

}  // namespace

namespace tv {

std::string dialog_missing_message(int resource) {
    return std::string(kDialogWord) + std::to_string(resource) + std::string(kCannotBeLoaded);
}

std::string menu_missing_message(int menu) {
    return std::string(kMenuWord) + std::to_string(menu) + std::string(kCannotBeLoaded);
}

bool load_dialog(int resource, int instance) { return load(resource, instance, true); }

bool load_panel(int resource, int instance) { return load(resource, instance, false); }

int dialog_load_failures() { return state().failures; }

bool dialog_load_failed(int instance) { return state().failed_dialogs.count(instance) > 0; }

bool open_popup_menu(int menu, int x, int y) {
    // Only a lacking resource counts as failure here; load takes every kit error as one.
    if (kit_error_of([&] { WMenuFloating(menu, x, y); }) != KIT_ERR_NO_RESOURCE) return true;
    WINMSG(menu_missing_message(menu));
    return false;
}

void reset_kit_calls() { state() = KitCallState{}; }

}  // namespace tv
