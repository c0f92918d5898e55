#pragma once
// Travel times through the layered model: the first arrival at a geophone
// (the earliest of the direct wave and the head waves along the top boundary
// of every body) and the head wave along one chosen boundary, with the legs
// of its ray for drawing.
//
// The model is read as a stack of layers whose thicknesses are taken
// vertically below the shot and below the geophone:
//   ZS(x)    ground elevation: the topography interpolated with TERPOL, 0
//            without topography (NTOPO < 1);
//   ZB(k, x) elevation of boundary k, the top of body k: TERPOL over the
//            first IV2(k) - IV1(k) - 3 vertices of body k (its boundary
//            points without the closing vertices); the end elevation beyond
//            either end, 0 for an empty boundary.
// Layer 0 lies between the ground and boundary 1 with the velocity VBKG,
// layer k between boundary k and boundary k + 1 with the velocity VBOD(k).
// A ray critically refracted along boundary n crosses each layer k < n at the
// angle with tangent V(k) / sqrt(V(n)^2 - V(k)^2) (0, a vertical leg, when
// V(n) is not above V(k)). The source depth shortens only the shot-side leg of
// layer 0; the geophone sits on the ground. Shot-side runs are taken as
// magnitudes, geophone-side runs keep their sign. A candidate that involves a
// velocity that is not positive is left out.
//
// All arithmetic is single precision, in the order of the formulas, so that
// the first-arrival time of boundary n and TRACELAYER's time for n agree to
// the last bit.

#include <vector>

#include "model/layer_model.h"

namespace tv {

// A first arrival: t in seconds; layer 0 for the direct wave, n (1..NBOD) for
// the head wave along the top boundary of body n. When no candidate can be
// formed (VBKG not positive) t is kNoArrival and layer 0.
struct Arrival {
    float t = 0.0f;
    int layer = 0;
};
inline constexpr float kNoArrival = 1.0e20f;

// The first-arrival calculation over many shots and geophones of one model:
// the tangents of every candidate are formed once, the shot-side legs once
// per shot, and nothing is allocated after construction. The model must stay
// as it is (velocities and vertices) while the object is used; call reset
// after changing it.
//
// Candidates, in order of comparison: the direct wave, |XG - XS| / VBKG; then
// for each body n = 1..NBOD the "layer-1 value" (the layer-0 legs formed with
// n's tangent, then the rest of the distance at VBOD(1)), followed for n >= 2
// by the head wave along boundary n. A candidate replaces the best so far
// only when it is strictly earlier, so of equal times the earlier candidate
// stays.
class FirstArrivals {
public:
    FirstArrivals() = default;
    explicit FirstArrivals(const LAYERMODEL& model) { reset(model); }

    // Takes the velocities and boundaries of model (kept by reference).
    void reset(const LAYERMODEL& model);
    // Sets the shot: its position xs and its depth ds below the ground.
    void set_shot(float xs, float ds);
    // The first arrival at a geophone at xg from the shot last set.
    Arrival at(float xg);

private:
    // Elevations below one position: z[0] = ZS, z[k] = ZB(k) for k = 1..NBOD.
    void elevations(float x, std::vector<float>& z) const;

    const LAYERMODEL* model_ = nullptr;
    int nbod_ = 0;
    std::vector<float> v_;        // v_[k]: velocity of layer k (0..NBOD)
    std::vector<Logical> valid_;  // valid_[n]: VBKG and VBOD(1..n) are positive
    std::vector<int> first_;      // first_[k]: first vertex (0-based) of boundary k
    std::vector<int> points_;     // points_[k]: number of boundary points of boundary k
    // bisect_[k]: boundary k's table (k = 0: the topography's) is monotonic,
    // so its look-ups may bisect (tv::terpol_bisect).
    std::vector<Logical> bisect_;
    int topo_points_ = 0;         // topography nodes the look-up uses
    // Per candidate n and layer k < n, at index n * (NBOD + 1) + k: the tangent
    // and, for the shot set, the run and the slant length of the shot leg.
    std::vector<float> tan_;
    std::vector<float> shot_run_;
    std::vector<float> shot_leg_;
    std::vector<float> zs_;  // elevations below the shot
    std::vector<float> zg_;  // elevations below the geophone
    std::vector<float> hg_;  // layer thicknesses below the geophone
    float xs_ = 0.0f;
};

// The ground elevation ZS(x): the topography interpolated with TERPOL, 0
// without topography (NTOPO < 1).
float ground_elevation(const LAYERMODEL& model, float x);

// The first arrival at xg from a shot at xs and depth ds (one calculation;
// use FirstArrivals for many).
Arrival first_arrival(const LAYERMODEL& model, float xs, float ds, float xg);

// Receives the legs of a traced ray, in model coordinates (x, elevation).
class RayLegSink {
public:
    virtual ~RayLegSink() = default;
    // One straight leg from (x[0], z[0]) to (x[1], z[1]).
    virtual void leg(const float x[2], const float z[2]) = 0;
};

}  // namespace tv

// The head-wave time in milliseconds from a shot at xs, sdepth below the
// ground, to a geophone (or a second shot position) at xg along the top
// boundary of body l. No test is made that xg lies beyond the critical
// distance: at xg = xs the result is the intercept time. 0 when l is outside
// 1..NBOD or a velocity of VBKG, VBOD(1..l) is not positive; nothing is drawn
// then. While the model's draw_rays switch is set and legs is given, the legs
// through the layers above the refractor are handed to legs: per layer the
// geophone-side leg, then the shot-side leg, each from the foot of the one
// above (the leg along the refractor is not drawn). The legs run from the
// shot towards the geophone, to larger x when xg >= xs.
float TRACELAYER(const LAYERMODEL& model, float xs, float xg, float sdepth, int l,
                 tv::RayLegSink* legs = nullptr);
