#pragma once
// Storage failures in the drawings of the GRM window family. A drawing
// allocates at every turn (axis numbers, captions, the plots' work arrays,
// the kit's text), so a std::bad_alloc is caught where a drawing begins: the
// drawing stops there, the GRM window's storage message is shown, and the
// records stay as they were (a drawing changes none of the data). The
// message is shown once for all the drawings of one user action, however
// many windows that action redraws.

#include <new>
#include <utility>

namespace tv {

// A user action begins (a message of the GRM window's loop, the picture
// after a run): its first storage failure is reported again.
void grm_new_action() noexcept;

// Reports a storage failure of the current action: the storage message,
// unless this action has shown it already. The exclusive-or and erase modes
// the broken drawing may have left on are switched off.
void grm_storage_failed() noexcept;

// Runs one drawing; false when storage ran out in it (reported as above).
template <class Draw>
bool grm_guarded_drawing(Draw&& draw) noexcept {
    try {
        std::forward<Draw>(draw)();
        return true;
    } catch (const std::bad_alloc&) {
        grm_storage_failed();
        return false;
    }
}

}  // namespace tv
