#pragma once
// The plots of the main window that the redraw calls: the travel times and
// the differences frame (shell/travel_time_plot.h), the layered model and
// the boreholes (shell/model_plot.h) and the user labels (shell/labels.h).
// Each draws into the current window (or the hardcopy page) through the axes
// as the caller laid them out.

#include "shell/labels.h"
#include "shell/model_plot.h"
#include "shell/travel_time_plot.h"
