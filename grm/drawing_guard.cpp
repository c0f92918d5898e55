#include "grm/drawing_guard.h"

#include "grm/interpretation.h"
#include "library/message_box.h"
#include "library/plotter.h"

namespace {

struct Reports {
    bool shown = false;  // the storage message of the current action
};
Reports reports;

}  // namespace

namespace tv {

void grm_new_action() noexcept { reports.shown = false; }

void grm_storage_failed() noexcept {
    // The message box itself needs storage: when even that is not there, the
    // failure goes unreported rather than ending the program.
    try {
        ERASE_OFF();
        XOR_OFF();
        if (reports.shown) return;
        reports.shown = true;
        WINMSG(kCannotAllocateAutoGrm);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace tv
