#pragma once
// The boundary nodes of a layered model that no arrival of the spread
// constrains, and their levelling after an inversion.
//
// The forward calculation takes the layer thicknesses vertically below the
// shot and below the geophone, so the time of a head wave along boundary n
// depends on boundaries 1..n only at the shot's and the geophone's positions.
// A node of boundary i is reached when some counted arrival (its shot and
// itself unmasked, its observed time strictly between 0 and 1.0e10) travels
// along boundary i or a deeper one and has its shot or its geophone within
// the node's reach: strictly between its neighbouring nodes, and beyond the
// end nodes (where the boundary continues level) out to infinity. Any other
// node has no effect on any time: the inversion's damping terms move it
// without a measure of fit, up to the ground or far down depending on the
// elevation datum. Levelling gives each such node the depth of the reached
// nodes beside it instead, as the model continues level beyond its ends.

#include "model/layer_model.h"
#include "storage/pick_file.h"

namespace tv {

// Whether each boundary point of body `body` (1-based, a layer body) is
// reached by an arrival of pf under model, in vertex order; empty for a body
// that is not a layer body.
std::vector<bool> reached_nodes(const PICKFILE& pf, const LAYERMODEL& model, int body);

// Gives every free node (z free, not locked to another vertex) of every layer
// body that no arrival reaches the depth of the reached nodes beside it,
// measured below the surface that follows the ground by the factor
// `following` (0: level boundaries, the same elevation; 1: the same depth
// below the ground): between two reached nodes interpolated linearly in x,
// beyond the last reached node on a side that node's. A boundary no arrival
// reaches stays as it is. Moves go through PARCHG (the crossing protection of
// the inversion); the closing vertices follow the end points and the body
// levels are computed again. Returns the number of nodes moved.
int level_unreached_nodes(const PICKFILE& pf, LAYERMODEL& model, float following);

}  // namespace tv
