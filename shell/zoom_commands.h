#pragma once
// The main window's zoom and pan routines that the mouse and the other
// command groups share.

#include <string_view>

namespace tv {

// Unzoom of the main window: the last-zoom copies taken, the data and model
// axes rescaled by the display switches (the differences axes rebuilt in
// arrival-assignment mode), every graph on the travel-time distance axis,
// the window redrawn and the project marked changed.
void unzoom_main_window();
// The model and section graphs take the travel-time graph's distance axis.
void copy_distance_axis();
// Pan Left, Pan Right, Pan Up, Pan Down of the main window by one window.
void pan_main_window(int id);

// Slope/intercept fits fit 2 to 4 layers.
inline constexpr int kMaxFitLayers = 4;
inline constexpr std::string_view kFitLayerCountRefused = "Slope/Intercept Fits take 2 to 4 layers";

}  // namespace tv
