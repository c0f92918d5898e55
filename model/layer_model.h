#pragma once
// LAYERMODEL: the two-dimensional layered earth model of one spread, its
// fault list, and the check of its invariants.
//
// Axes: x runs along the survey line (the axis of the geophone positions), z
// is the elevation, positive upward; both in the project's length unit.
// Velocities are in that unit per second.
//
// Bodies are closed polygons over consecutive runs of one vertex list. Body i
// (1..NBOD) is the polygon through vertices IV1(i)..IV2(i), closed from the
// last vertex back to the first. A layer body (LAYER(i) true) is the ground
// below one boundary: its first IV2(i) - IV1(i) - 3 vertices are the boundary
// points in ascending x, followed by four closing vertices
//     (1.0e10, z of the last boundary point), (1.0e10, -1.0e10),
//     (-1.0e10, -1.0e10), (-1.0e10, z of the first boundary point).
// Body 1 is the shallowest; body i + 1 lies inside body i. The surface layer
// above boundary 1 has no body and the velocity VBKG; body k is the layer
// between boundary k and boundary k + 1 with the velocity VBOD(k).
//
// Storage: every array is a std::vector whose element [j - 1] is entry j of
// the record, except LVFIX, whose element [i] is entry i (LVFIX[0] belongs to
// VBKG, LVFIX[i] to VBOD(i)). The index arrays IV1, IV2, INCLBD and IPOINT hold
// 1-based indices. NVERT = IV2(NBOD) is the number of vertices, M = IV2(1) the
// number of vertices of one body. Arrays may hold more entries than the counts
// use (spare room after a deletion); only the counted entries mean anything.
//
// Free flags (LVFIX, LXFIX, LZFIX, LVVFIX): true lets the inversion change the
// value the flag belongs to, false holds it fixed.

#include <string>
#include <vector>

#include "library/logical.h"

struct LAYERMODEL {
    int NBOD = 0;       // number of bodies; 0: no model
    int NTOPO = 0;      // number of surface points; below 1: the ground is at elevation 0
    float VBKG = 0.0f;  // velocity of the surface layer, above boundary 1
    // True only while a redraw runs the forward calculation with ray display
    // on: the ray legs are drawn then. Not stored in the project file.
    bool draw_rays = false;
    // True when the topography carries map coordinates (XEAST, YNORTH) from an
    // import. Not stored in the project file; after a load it is true exactly
    // when some stored easting or northing is below 1.0e10.
    bool map_coordinates = false;
    int MAXFAULTS = 0;  // entries FAULTPOS has room for; not stored in the project file
    int NFAULTS = 0;    // number of faults

    // Topography: NTOPO surface points in ascending x, followed by the four
    // closing points (1.0e11, ZTOPO(NTOPO)), (1.0e11, -1.0e11),
    // (-1.0e11, -1.0e11), (-1.0e11, ZTOPO(1)); room for NTOPO + 4 at least.
    std::vector<float> XTOPO;
    std::vector<float> ZTOPO;
    std::vector<float> XEAST;   // map easting of each surface point, 1.0e20: none
    std::vector<float> YNORTH;  // map northing of each surface point, 1.0e20: none

    std::vector<float> FAULTPOS;  // MAXFAULTS entries; x of the faults, ascending in 1..NFAULTS

    // Per body, NBOD entries.
    std::vector<float> VBOD;      // velocity of body i
    std::vector<int> IV1;         // first vertex of body i
    std::vector<int> IV2;         // last vertex of body i
    std::vector<int> ILEVL;       // 1 + number of bodies enclosing body i (BOLEVL)
    std::vector<int> INCLBD;      // body immediately enclosing body i, 0: none (BOLEVL)
    std::vector<Logical> LAYER;   // body i is a layer body
    std::vector<Logical> LVFIX;   // NBOD + 1 entries from index 0: VBKG, VBOD(1..NBOD) free

    // Per vertex, NVERT entries.
    std::vector<float> XVRT;      // x of vertex j
    std::vector<float> ZVRT;      // elevation of vertex j
    std::vector<int> IPOINT;      // the vertex that vertex j follows; j when it follows none
    std::vector<Logical> LXFIX;   // XVRT(j) free
    std::vector<Logical> LZFIX;   // ZVRT(j) free

    // Node velocities: (NBOD + 1) * M entries in blocks of M, block 0 for the
    // surface layer, block i for body i. The inversion addresses them by
    // vertex index (entries 1..NVERT); the travel times do not read them.
    std::vector<float> VVRT;
    std::vector<Logical> LVVFIX;  // VVRT(j) free
};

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

// One broken invariant of a model: its number (1 to 10, in the order the
// record's description gives them) and what was found.
struct ModelViolation {
    int invariant = 0;
    std::string what;
};

// Checks the invariants of the record and returns every violation found
// (empty for a sound model):
//  1 vertex runs: IV1(1) = 1, IV1(i + 1) = IV2(i) + 1, IV2(i) >= IV1(i), and
//    every per-body and per-vertex array long enough;
//  2 layer bodies: boundary points in ascending x and the four closing
//    vertices exactly as described above;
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
