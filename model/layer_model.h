#pragma once
// The routines of the layered model record (storage/records/layer_model.h):
// the fault list and the check of the record's invariants.

#include <string>
#include <vector>

#include "storage/records/layer_model.h"

// Gives the fault list room for ten more entries. NFAULTS already counts the
// fault about to be added: FAULTPOS(1..NFAULTS - 1) are kept, MAXFAULTS
// becomes NFAULTS + 10 and the entries from NFAULTS on are left for the
// caller. Status 0 on success; -1 when the new storage cannot be obtained,
// and then FAULTPOS and MAXFAULTS are as they were. Shows no message.
void GROWFAULTS(LAYERMODEL& model, int& status);

namespace tv {

// The message of a fault that could not be added.
inline constexpr const char* kGrowFaultsFailed = "CANNOT ALLOCATE ARRAYS IN GrowFaults";

// Adds a fault at x, growing the list first when it is full, and sorts the
// list ascending (equal positions keep their order). Returns 0, or -1 when the
// list could not grow: the model is then unchanged and the caller shows
// kGrowFaultsFailed.
int add_fault(LAYERMODEL& model, float x);

// Deletes fault k (1..NFAULTS): the later entries move down one place;
// MAXFAULTS and the storage stay. Returns 0, or -1 for a k outside 1..NFAULTS
// (nothing changes).
int delete_fault(LAYERMODEL& model, int k);

// A velocity a layer can have: a finite number above 0.
bool is_layer_velocity(float v);
// How a place that takes velocities names its layers: the model's bodies
// (the commands that compute with the model), the refractors of the layer
// tables and of the GRM section ("Refractor 1" under "Refractor
// Velocities:"), the rows of the velocity editor's "Layer" column ("Layer
// 0" the surface layer).
enum class VelocityRows { Bodies, Refractors, Layers };
// The refusal of a velocity that is none, naming its layer (0 the surface
// layer, i body i) as `rows` says: "The surface velocity must be a number
// above 0", "The velocity of body 2 must be a number above 0", "The
// velocity of Refractor 2 must be ...", "The velocity of Layer 0 must be
// ...". Every place that takes a velocity from the user or computes with the
// model's shows this one text.
std::string velocity_refusal(int layer, VelocityRows rows = VelocityRows::Bodies);
// The refusal of the first layer of the model without a velocity (the
// surface layer, then bodies 1..NBOD; a body without a VBOD entry has none),
// "" when every layer has one. A model without bodies has nothing to refuse.
// Shows nothing: the command that asked shows the text and changes nothing.
std::string velocity_fault(const LAYERMODEL& model);

// Checks the invariants of the record and returns every violation found
// (empty for a sound model):
//  1 vertex runs: IV1(1) = 1, IV1(i + 1) = IV2(i) + 1, IV2(i) >= IV1(i), and
//    every per-body and per-vertex array long enough;
//  2 layer bodies: boundary points in ascending x and the four closing
//    vertices exactly as the record describes them;
//  3 a layer body i + 1 following layer body i lies inside it: no boundary
//    point of i + 1 above the point of i at the same place;
//  4 every body has M = IV2(1) vertices, vertex k of each at the x of vertex k
//    of body 1;
//  6 VVRT and LVVFIX hold (NBOD + 1) * M entries;
//  7 IPOINT(j) within 1..NVERT, and a locked vertex is not free;
//  8 ILEVL and INCLBD equal what BOLEVL gives for the bodies as they are (a
//    model whose vertices were dragged since its last BOLEVL fails here);
//  9 XTOPO(1..NTOPO) ascending, the four closing points exact, the four
//    topography arrays long enough;
// 10 FAULTPOS(1..NFAULTS) ascending, 0 <= NFAULTS <= MAXFAULTS <= the
//    storage.
// (Invariant 5, shared vertices stored as exact copies, is the comparison
// rule of BOLEVL and has nothing to check on its own.) Checks that need a
// sound vertex layout are skipped once invariant 1 fails.
std::vector<ModelViolation> model_violations(const LAYERMODEL& model);

}  // namespace tv
