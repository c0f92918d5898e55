#pragma once
// What the display commands offer the other shell routines: the differences
// axes of arrival-assignment mode, the main window's View Properties and the
// help page.

#include <string>
#include <string_view>

#include "library/axis.h"

namespace tv {

// The differences graph of arrival-assignment mode: the travel-time axes at
// the model graph's vertical place, the horizontal axis drawn, the time range
// centred on zero (start -(s + n d) / 2, step 2 |start| / n).
void build_difference_axes(AXISREC& diff, const AXISREC& ttaxes, const AXISREC& bdaxes);

// View Properties of the main window (with data loaded), then the redraw,
// after Cancel too.
void main_view_properties();

// The help page beside the program: its path with ".html" (the case of the
// path kept).
std::string help_page_path();

inline constexpr std::string_view kAssignFirstMessage =
    "Please estimate layer assignments before editing them:\r\n\r\n"
    "1) Estimate Model\r\n2) Estimate Layer Assignments\r\n\r\nTHEN - Assign Arrivals";
inline constexpr std::string_view kHelpMissing = "HELP FILE NOT FOUND:\r\n";
inline constexpr int kAboutDialog = 114;
inline constexpr int kAboutVersionField = 1403;
inline constexpr int kAboutNoticeField = 1404;
inline constexpr std::string_view kAboutNotice =
    "This program is provided as is, without warranty of any kind. Check every interpretation "
    "against the data before you rely on it.";

}  // namespace tv
