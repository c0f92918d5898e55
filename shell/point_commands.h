#pragma once
// The point pop-up's commands and the refraction window's commands: what
// other shell files call of them.

namespace tv {

// Removes the highlight of the highlighted shot from the window that shows
// the travel-time curves (the split window when open, else the main window)
// and forgets the highlighted shot.
void unhighlight_shot();

// The main window's click on point `point` of shot `shot` while the
// refraction window is open and no shot window is (outside
// arrival-assignment mode): the window shows that spread shot.
void refraction_point_click(int shot, int point);

// Refraction (Flat Layer), Add Layer and Remove Layer; true when `id` was one
// of them.
bool refraction_command(int id);

// The refraction window's expose (resized false) and resize: refitted and
// drawn again without repeating the fit's messages, its geometry
// remembered.
void redraw_refraction(bool resized);

inline constexpr const char* kThreePointsLeft = "Cannot delete when only 3 points are left";

}  // namespace tv
