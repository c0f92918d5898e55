#pragma once
// Crossing checks of a moved vertex: its edges against the ground surface and
// the edges of every body, and its body against the outlines of the others.
// Coordinate differences are formed in single precision, the cross products
// in double precision.

#include "model/layer_model.h"

// Whether segment A, from (xa[0], za[0]) to (xa[1], za[1]), properly crosses
// segment B, from (xb[0], zb[0]) to (xb[1], zb[1]). Segments that touch at an
// end point, meet in a shared vertex, overlap along one line or run parallel
// within the relative 1.0e-6 of LNLYEQ do not cross.
bool LCROSS(const float xa[2], const float za[2], const float xb[2], const float zb[2]);

// Whether the segment from vertex iva to vertex ivb crosses an edge of some
// body. Edges that end in vertex iva or ivb (by index) are passed over; so is
// the closing edge of body ibody when lall is false.
bool LCRSBD(const LAYERMODEL& model, int iva, int ivb, int ibody, bool lall);

// Whether vertex iv in its current place makes the model improper: one of its
// two edges crosses a surface segment or an edge of a body, or (for a vertex
// that is not a far closing vertex) its body lies partly inside and partly
// outside another body. kopen names a body whose polygon counts as open: its
// edge round from the last vertex to the first is not followed from iv. Every
// caller passes 0 (all polygons closed). False for iv outside 1..NVERT and
// for NBOD < 1. The windings of the containment test are kept between calls
// (per thread) and taken again only for the same point against the same
// polygon, bit for bit, so a run of moves costs little and answers as fresh
// counts do.
bool LXCHK(const LAYERMODEL& model, int iv, int kopen);

namespace tv {
// Forgets the kept windings of LXCHK on the calling thread (for tests).
void reset_crossing_memo();
}  // namespace tv
