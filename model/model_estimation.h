#pragma once
// Model estimation: a layered model built from the spread's arrivals (or the
// user's edited layer table) on an even node grid, optionally fitted to the
// borehole rows, and its re-fit on a fresh grid after an inversion.

#include <string>
#include <string_view>

#include "model/layer_model.h"
#include "storage/pick_file.h"

// Starting values from the observed first arrivals of the unmasked shots and
// picks (times below 1.0e10): VBKG the slowest apparent velocity, velocity(i)
// spread evenly up to the fastest, depth(i) = h i (i + 1) / 2 with
// h = dmax / 6.5 / (NBOD NL), dmax the largest shot-geophone distance (the
// spread's extent when no time is usable, 0 when that is not positive
// either), and the reference elevation the depths are measured from. An
// apparent velocity counts only for distances beyond two spacings and times
// above 1 ms; with none, 500 to 5000. The model's NBOD must be NL - 1; the
// tables hold at least NBOD entries and are not touched when NBOD < 1.
void ESTIMATEVD(const PICKFILE& pf, LAYERMODEL& model, float* depth, float* velocity, int nl,
                float& reference);

// Builds the NBOD bodies from the depths below a surface that is the level
// reference for f = 0 and the topography (two points or more) for f = 1. The
// arrays must hold the estimation sizes for N nodes and XVRT the node
// positions. f is clamped into 0..1 and written back. Tied mode fixes every
// boundary to its first node.
void FILLLAYERS(LAYERMODEL& model, const float* depth, int n, float& f, float reference,
                bool tied);

// Estimates the model of the spread. nl layers (NBOD = nl - 1; nl < 1 re-fits
// the current boundaries at their mean depths on a fresh grid, keeping the
// velocities), g geophones per node, f the topography-following factor
// (clamped into 0..1 and written back); use_boreholes rescales the
// boundaries to the borehole depths, force_fit also pins the deepest
// boundary to each row; reestimate takes new starting values even when the
// kept layer table is valid. The layer table is shown for editing through
// the installed layer-parameters dialog (estimate mode).
// status on entry non-zero: only the spread is measured (GEOMINMAX) and the
// status is returned as it was. Otherwise on return: 0 done (body levels
// computed); 1 the layer dialog was cancelled; -1 failed, the message shown.
// After 1 or -1 the model is as it was.
void MAKELAYERS(PICKFILE& pf, LAYERMODEL& model, int nl, int g, float& f, bool use_boreholes,
                bool force_fit, bool reestimate, int& status);

namespace tv {

inline constexpr std::string_view kMakeLayersNoMemory = "CANNOT ALLOCATE ARRAYS IN MakeLayers";
inline constexpr std::string_view kNoUnmaskedGeophones =
    "Cannot estimate model: no unmasked geophones";
inline constexpr std::string_view kBoreholesNoDepth =
    "Boreholes not used: the deepest layer has no depth";
// Boundaries the kept layer table (and the dialog's grids) hold.
inline constexpr int kLayerTableSize = 40;

// The kept layer table: velocity and depth of boundary i at [i - 1].
float* layer_table_velocities();
float* layer_table_depths();
// Clears the kept table (for tests).
void reset_layer_table();

// The message of a borehole row that no node of the deepest boundary fits:
// the heading, CR LF and a 50-character line (I5 row, " Number ", I5 well,
// " at ", F10.2 distance, blanks).
std::string borehole_mismatch_text(int row, int well, float distance);

// The borehole steps of an estimate with n nodes: the boundaries rescaled so
// that the deepest lies at the interpolated borehole depth below the surface
// of the bodies (no node elevation free), and with force_fit the nearest
// boundary node of the deepest body within 4 dx of each row pinned to the
// row's depth below the ground. The end closing vertices of every body then
// take the elevations of the end nodes again. Skipped with kBoreholesNoDepth
// when the deepest depth is not positive.
void apply_boreholes(const PICKFILE& pf, LAYERMODEL& model, int n, float dx, const float* depth,
                     float reference, float f, bool force_fit);

}  // namespace tv
