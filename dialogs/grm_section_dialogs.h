#pragma once
// The dialogs of the composite GRM section and of its XYZ output:
// - DEPSECTDLG, dialog 160 "Depth Section Generation Parameters": how the
//   section's gaps are filled and which slope-intercept results it takes
//   (the run's depsect_parms);
// - TIMEDEPTHDLG, the Time Depth Editor: the section's velocities and
//   time-depths in grid 1237 of dialog 161, inside a child window with menu
//   30011 and toolbar 30104;
// - XYZDLG, dialog 169 "XYZ Section Output Parameters": the columns of the
//   XYZ results file (xyz_parms), the line-coordinate choice (the display
//   flags' IAngle) and the results source.
// Status 0 after OK, -1 after Cancel (nothing changed then).

#include <string>
#include <vector>

struct DDSECTION;

void DEPSECTDLG(int& status);
// Shows the section's positions, velocities (DDVEL) and time-depths (DDTD),
// 3 + 2 NR columns; on OK writes back the cells the user changed, an
// emptied cell as 1.0e20; a cell left alone keeps its value bit for bit. A
// velocity the user typed must be a number above 0 (an emptied cell is no
// value): OK refuses any other (tv::velocity_cell_sound) and the editor
// stays open with what was typed. While the editor is open, empty or
// unreadable fields read as 200000000 (integers) and 1.0e20 (reals); closing
// it gives the kit back its defaults (0 and 0.0).
void TIMEDEPTHDLG(DDSECTION& section, int& status);
void XYZDLG(int& status);

namespace tv {

inline constexpr int kDepthSectionDialog = 160;
inline constexpr int kTimeDepthDialog = 161;
inline constexpr int kTimeDepthGrid = 1237;
inline constexpr int kTimeDepthMenu = 30011;
inline constexpr int kTimeDepthToolbar = 30104;
inline constexpr const char* kTimeDepthTitle = "Time Depth Editor";
inline constexpr int kXyzDialog = 169;

// Column kinds of the editor's grid, in the order its column set defines them.
inline constexpr int kColumnNo = 1, kColumnPosition = 2, kColumnVel = 3, kColumnTDepth = 4;

// The editor window's remembered size and state for the run (its position is
// GEOM_GRID, which the settings file keeps): 300 high at start, the kit's
// width.
struct TimeDepthEditorSize {
    int W = -1;
    int H = 300;
    int State = 1;
};
extern TimeDepthEditorSize time_depth_editor_size;
void reset_time_depth_editor_size();

// The editor's three steps, which TIMEDEPTHDLG runs around its message loop:
// the grid filled and shown in its window (false when the dialog or the
// window could not be had), the cells the user changed read back into the
// section (an emptied cell as 1.0e20, the others keep their values), and the
// window closed with its geometry kept (position and size only from the
// normal state) and the kit's empty values back at their defaults.
struct TimeDepthEditor {
    int window = -1;
    int growth = 0;  // height the menu and toolbar added
    int np = 0, nr = 0;
    // The texts the cells of columns 3 .. 3 + 2 NR showed when opened,
    // column after column, np each.
    std::vector<std::string> shown;
};
bool open_time_depth_editor(const DDSECTION& section, TimeDepthEditor& editor);
void read_time_depth_editor(const TimeDepthEditor& editor, DDSECTION& section);
void close_time_depth_editor(TimeDepthEditor& editor);

}  // namespace tv
