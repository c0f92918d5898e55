#pragma once
// The ground surface of the layered model, built from the shot points and
// geophones of the spread: MAKETOPO.

#include "storage/pick_file.h"
#include "storage/records/layer_model.h"

// Gives the model its topography from the spread's unmasked shots: each shot
// offers its shot point (SHOTX, SHOTELEV) and then its geophones (OFFSETS(j),
// GEOLOCZ(j), j = 1..NGEO); an offered point is kept when its elevation lies
// in -500..30000 and its position is new: not equal to a stored position and
// not nearly equal (LNLYEQ) to the stored position just below it. The surface
// stays ascending in x and is closed by the four far points of the record.
//
// rebuild true builds the table afresh (capacity 1000 entries, no map
// coordinates, the model's map-coordinates switch cleared); false merges the
// spread's points into the table the model holds. The arrays grow by 1000
// entries when full. XEAST and YNORTH go with their points through every
// insertion and growth; a new point has 1.0e20 (none) there, and after a
// merge the switch is true exactly when some point has a coordinate below
// 1.0e10. With no surface point at the end (NTOPO 0) the closing points are
// not written.
//
// status is the caller's flag and is left as it is: the routine shows no
// message and reports nothing. When memory runs out the model keeps the
// topography it had.
void MAKETOPO(const PICKFILE& pf, LAYERMODEL& model, bool rebuild, int& status);

namespace tv {
// The far coordinates of the closing points: of the surface (XTOPO, ZTOPO)
// and of the layer bodies' closing vertices (XVRT, ZVRT).
inline constexpr float kSurfaceFar = 1.0e11f;
inline constexpr float kBodyFar = 1.0e10f;

// Writes the four closing points after the n points (n >= 1) of a line
// ascending in x, x[0..n - 1] and z[0..n - 1], which make the line a polygon
// reaching `far` to the right, below and to the left: (far, z[n - 1]),
// (far, -far), (-far, -far), (-far, z[0]). x and z hold n + 4 entries at
// least. The surface closes so with kSurfaceFar, each layer body's boundary
// with kBodyFar.
void close_outline(float* x, float* z, int n, float far);

// Entries the topography arrays are made with and grow by.
inline constexpr int kTopoChunk = 1000;
// Elevations outside this range (1.0e20, no value, among them) are not used.
inline constexpr float kTopoLowest = -500.0f;
inline constexpr float kTopoHighest = 30000.0f;
}  // namespace tv
