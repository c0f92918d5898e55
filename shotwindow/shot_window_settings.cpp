#include "shotwindow/shot_window_settings.h"

int NWindowBy2 = 50;
float WindowGain = 1.0f;

namespace tv {

void reset_shot_window_settings() {
    NWindowBy2 = 50;
    WindowGain = 1.0f;
}

}  // namespace tv
