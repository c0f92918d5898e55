#pragma once
// LAYERMODEL: the two-dimensional layered earth model of one spread and its
// fault list, as the project file stores it. The routines that work on it
// (faults, the check of every invariant) are in model/layer_model.h.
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

#include <sstream>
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

namespace tv {

// One broken invariant of a model: its number (1 to 10, in the order the
// record's description gives them) and what was found.
struct ModelViolation {
    int invariant = 0;
    std::string what;
};

// Gathers violations with their invariant's number, the parts of each
// description written one after the other.
class ModelFindings {
public:
    explicit ModelFindings(std::vector<ModelViolation>& out) : out_(out) {}
    template <typename... Parts>
    void add(int invariant, const Parts&... parts) {
        std::ostringstream text;
        (text << ... << parts);
        out_.push_back({invariant, text.str()});
    }

private:
    std::vector<ModelViolation>& out_;
};

// Whether v holds at least n entries (n may be negative: then it does).
template <typename V>
bool holds_entries(const V& v, long long n) {
    return n <= 0 || static_cast<long long>(v.size()) >= n;
}

// Invariant 1 of the record, the vertex runs: NBOD >= 0, IV1(1) = 1,
// IV1(i + 1) = IV2(i) + 1, IV2(i) >= IV1(i), and every per-body and
// per-vertex array long enough. Adds what it finds to `found` and returns
// whether the vertex layout can be walked. The project file refuses a model
// that fails it; tv::model_violations checks it first of all.
bool check_vertex_runs(const LAYERMODEL& model, ModelFindings& found);

}  // namespace tv
