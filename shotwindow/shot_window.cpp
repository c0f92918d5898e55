// The shot-record window's state between messages.

#include "shotwindow/shot_window.h"

namespace tv {

ShotWindowState shot_window;

void reset_shot_window() {
    int status = 0;
    DEALLOCSH(shot_window.times, status);
    shot_window = ShotWindowState{};
}

}  // namespace tv
