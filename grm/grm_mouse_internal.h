#pragma once
// Shared between the mouse sources of the GRM window family
// (grm/grm_mouse*.cpp); not part of the public surface (grm/grm_mouse.h).
// grm/grm_mouse.cpp routes each press, move and release to the parts
// declared below and defines the helpers they all use; every piece of state
// lives in tv::GrmState.

#include <cstddef>

#include "kit/kit.h"

struct AXISREC;
struct TDSEGMENT;

namespace tv {
struct GrmRecords;
struct GrmState;
}  // namespace tv

namespace tv::grm_mouse {

using Index = std::size_t;
inline Index at(int i) { return static_cast<Index>(i - 1); }

// The colour of every rubber-band figure (exclusive-or).
inline constexpr int kRubberColour = 13;

// Helpers (grm_mouse.cpp).
bool is_window(int window, int number);
bool split_open();
bool is_grm(int window, const GrmState& s);
// The section panel of the display mode.
AXISREC& lower_axes(GrmRecords& r, int mode);
TDSEGMENT* segment(GrmRecords& r, int k);
int segment_points(const TDSEGMENT& seg);
bool hover_valid(const GrmState& s, int window);
void refresh_grm(GrmRecords& r);
// The pair window's picture drawn again (it stays the current window).
void redraw_pair(GrmRecords& r);

// grm_mouse_hover.cpp: the hover tests of each window of the family.
void grm_hover(int mx, int my, GrmRecords& r);
void pair_hover(int mx, int my, GrmRecords& r);
void xy_hover(int mx, int my, GrmRecords& r);
void portion_hover(int mx, int my, GrmRecords& r);
void shot_record_hover(int mx, int my, GrmRecords& r);

// grm_mouse_clicks.cpp: the clicks and pop-up menus of a release. The GRM
// window's: true on a pop-up path (no common end). A child window's: true
// when the common end is skipped.
bool grm_click(int window, GrmRecords& r);
bool other_release(int window, GrmRecords& r);

// grm_mouse_drags.cpp: the grabs at a press, the moves of a drag and the
// drops at its release.
void start_depth_grab(GrmRecords& r);
void start_fault_drag(const WinMessage& m);
void move_vel_end(int my);
void shift_segment(int mx, int my, GrmRecords& r);
void drop_depth(GrmRecords& r);
void drop_vel(GrmRecords& r);
void drop_fault(int window, GrmRecords& r);
void drop_segment(GrmRecords& r);

// grm_mouse_zoom.cpp: the zoom box completed at its release.
void complete_box(GrmRecords& r);

}  // namespace tv::grm_mouse
