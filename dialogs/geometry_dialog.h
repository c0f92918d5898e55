#pragma once
// The geophone layout geometry dialog (163 "Create Geophone Layout
// Geometry"): lays out a row of inline positions from the first one with a
// constant spacing, as a symmetric tapered spread or as an asymmetric
// tapered spread built from a table of (count, spacing) rows. The table is
// kept for the whole run and shared by every editor that calls the dialog.

#include <vector>

namespace tv {

inline constexpr int kGeometryDialog = 163;
inline constexpr int kConstantSpacingRadio = 1210;
inline constexpr int kSymmetricRadio = 1211;
inline constexpr int kAsymmetricRadio = 1212;
inline constexpr int kSpacingField = 1213;
inline constexpr int kSpacingGrid = 1214;
inline constexpr int kSpreadStartText = 1215;
inline constexpr int kSpreadEndText = 1216;
inline constexpr int kLastSpacingText = 1217;
inline constexpr int kSpacingLabel = 1220;
inline constexpr int kSpacingTableRows = 60;

inline constexpr const char* kCentreOfSpreadText = "Center of Spread^";
inline constexpr const char* kEndOfSpreadText = "End of Spread^";
inline constexpr const char* kLayoutTooLargeMessage =
    "Spacing refused: the geophone positions would be too large to keep. Nothing was changed";

// Layout kinds.
inline constexpr int kLayoutConstant = 1;
inline constexpr int kLayoutSymmetric = 2;
inline constexpr int kLayoutAsymmetric = 3;

// One row of the spacing table.
struct SpacingRow {
    int count = 0;
    float spacing = 0.0f;
};

// The run's spacing table (at most kSpacingTableRows rows; empty at start).
std::vector<SpacingRow>& geometry_spacing_table();
// Empties the table again (for tests).
void reset_geometry_spacing_table();

// The positions x[1..n-1] laid out from x[0] (1-based X(2)..X(N)): kind 1
// (and below) with the constant spacing, 2 symmetric and 3 (and above)
// asymmetric from the table. Nothing changes for n < 2, and a tapered kind
// with an empty table changes nothing.
void layout_geometry(int kind, float spacing, const std::vector<SpacingRow>& table, int n,
                     float* x);

}  // namespace tv

// Makes dialog 163 current and sets its radio buttons and field states for
// the layout kind.
void IGENSHOW(int kind);
// Shows dialog 163 with its own loop until OK or Cancel and rewrites the
// inline positions x[0..n-1] in place (x[0] stays: it is the origin). The
// offline positions are passed along and left unchanged. spacing changes
// only on OK with constant spacing; kind follows every radio-button pick,
// also when the dialog then ends with Cancel. An OK whose spacings would put
// a position beyond the reals (infinite or NaN) is refused with
// kLayoutTooLargeMessage and the dialog stays open with positions, spacing
// and table as they were. A spacing of 0 is a layout (every geophone at the
// origin) and is taken like any other. Field-change messages are off when it
// returns.
void CREATEGEOMETRY(int n, float* x, const float* offline, float& spacing, int& kind);
