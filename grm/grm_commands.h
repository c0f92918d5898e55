#pragma once
// The GRM window family's commands on segments, faults, the portion window's
// click mode and Properties: the pop-up edits of segments, New Fault and
// Delete Fault, Next and Previous Segment, X-Y Analysis, Toggle Mask, the two
// click modes and the Properties of the GRM and shot-record windows. Each
// handler looks at the window of the current message (child_windows.IWINMSG)
// itself.

#include <string_view>

#include "grm/grm_window.h"

namespace tv {

inline constexpr std::string_view kPairFlatTitle = "Kestrane Limited GRM Surface Velocity";
inline constexpr std::string_view kLastSegment = "Last Segment already displayed";
inline constexpr std::string_view kFirstSegment = "First Segment already displayed";
inline constexpr std::string_view kLastSegmentOfLayer = "Last Segment already displayed for layer ";
inline constexpr std::string_view kFirstSegmentOfLayer = "First Segment already displayed for layer ";
inline constexpr std::string_view kReciprocalPrompt = "Enter reciprocal time:";
inline constexpr std::string_view kReciprocalRefused =
    "The reciprocal time must be a number above 0 and below 1.0E+10.";

// Serves command id when it is one of the commands above (true), else false.
// The caller clears the mouse words afterwards.
bool grm_serve_command(int id, GrmRecords& records);

// Shows single-shot segment `row` of layer column `layer` in the pair window
// (opened when closed) with its line as the two-point velocity line; Next
// and Previous enabled as given.
void show_flat_segment(GrmRecords& records, int row, int layer, bool next, bool previous);
// The fitted line of the single-shot segment shown in the pair window
// (IFLATSHOWN, ILAYERSHOWN) drawn there through the pair axes, its ends and
// the axes becoming the two-point "Vel: " line's; nothing while none is
// shown.
void draw_flat_segment_line(const GrmRecords& records);
// Shows GRM segment k in the pair window with its velocity analysis.
void show_pair_segment(GrmRecords& records, int k, bool next, bool previous);
// Opens (or brings forward) the X-Y window on GRM segment k: XYNORM from the
// segment's X-Y distance in half spacings (remembered as the value opened
// on, which OK does not store back), then the analysis.
void show_xy_analysis(GrmRecords& records, int k);
// The X-Y analysis of the pair shown drawn afresh into the X-Y window, with
// the dialog's values as they stand; redraw_xy_analysis shows the values in
// the dialog first.
void build_xy_analysis(GrmRecords& records);
void redraw_xy_analysis(GrmRecords& records);

// The depths of GRM segment k recomputed from its time-depths over the
// window's surface-velocity profile.
void recompute_depths(GrmRecords& records, int k);

}  // namespace tv
