#pragma once
// Synthetic spreads shared by the model and GRM tests: hand-made shots and
// spreads whose first arrivals come from the first-arrival calculation over a
// layered model.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/layer_model.h"
#include "model/travel_times.h"
#include "storage/pick_file.h"
#include "tests/model/model_builders.h"

namespace tv::test {

// One shot of a hand-made spread: its position and its points.
struct ShotPoints {
    ShotPoints() = default;
    ShotPoints(float xs, std::vector<float> at, std::vector<float> times,
               std::vector<int> layers = {}, bool mask = false)
        : x(xs), pos(std::move(at)), t(std::move(times)), layer(std::move(layers)), masked(mask) {}

    float x = 0.0f;
    std::vector<float> pos;
    std::vector<float> t;
    std::vector<int> layer;
    bool masked = false;
    std::vector<int> masked_points;  // 1-based
};

// Gives the shot its arrays (n entries) and its points.
inline void fill_shot(SHOTTIMES& shot, const ShotPoints& p, int capacity) {
    int status = 0;
    ALLOCSH(shot, capacity, status);
    const int n = static_cast<int>(p.pos.size());
    shot.NGEO = n;
    shot.SHOTX = p.x;
    shot.LSHOTMASK = p.masked;
    shot.GEOMIN = n > 0 ? *std::min_element(p.pos.begin(), p.pos.end()) : tv::kNoGeoMin;
    shot.GEOMAX = n > 0 ? *std::max_element(p.pos.begin(), p.pos.end()) : tv::kNoGeoMax;
    for (int k = 0; k < n; ++k) {
        shot.OFFSETS[k] = p.pos[k];
        shot.TRTIMES[k] = p.t[k];
        shot.ILAYER[k] = p.layer.empty() ? 0 : p.layer[k];
    }
    for (int k : p.masked_points) shot.LMASK[k - 1] = true;
}

// A spread of the given shots at spacing dx; NGEOMAX is the largest point
// count unless a per-shot length is given.
inline PICKFILE hand_spread(const std::vector<ShotPoints>& shots, float dx, int nlayers = 1,
                            int ngeomax = 0) {
    PICKFILE pf;
    for (const ShotPoints& s : shots) ngeomax = std::max(ngeomax, static_cast<int>(s.pos.size()));
    pf.NGEOMAX = ngeomax;
    pf.GEOSPACE = dx;
    pf.NLAYERS = nlayers;
    int status = 0;
    ALLOCPF(pf, static_cast<int>(shots.size()), status);
    pf.NSHOTS = static_cast<int>(shots.size());
    for (std::size_t s = 0; s < shots.size(); ++s)
        fill_shot(pf.SHOTS[s], shots[s], std::max(ngeomax, static_cast<int>(shots[s].pos.size())));
    return pf;
}

// Stations from g0 to g1 at the step (inclusive, accumulated without drift).
inline std::vector<float> stations(float g0, float g1, float step) {
    std::vector<float> x;
    const int n = static_cast<int>(std::lround((g1 - g0) / step));
    for (int i = 0; i <= n; ++i) x.push_back(g0 + static_cast<float>(i) * step);
    return x;
}

// A shot at xs (at the surface) recording at the stations: first-arrival
// times in ms and their layers from the forward calculation over the model.
inline ShotPoints synthetic_shot(const LAYERMODEL& model, float xs,
                                 const std::vector<float>& at) {
    FirstArrivals fa(model);
    fa.set_shot(xs, 0.0f);
    ShotPoints p;
    p.x = xs;
    for (float xg : at) {
        const Arrival a = fa.at(xg);
        p.pos.push_back(xg);
        p.t.push_back(a.t * 1000.0f);
        p.layer.push_back(a.layer);
    }
    return p;
}

// A spread of shots at the positions, each recording at every station from
// g0 to g1 at dx.
inline PICKFILE synthetic_spread(const LAYERMODEL& model, const std::vector<float>& shots,
                                 float g0, float g1, float dx) {
    std::vector<ShotPoints> s;
    const std::vector<float> at = stations(g0, g1, dx);
    for (float xs : shots) s.push_back(synthetic_shot(model, xs, at));
    return hand_spread(s, dx, model.NBOD);
}

// The flat two-layer earth of the GRM tests: 500 m/s over 2000 m/s, the
// refractor 10 m below a level ground.
inline LAYERMODEL flat_two_layer() { return flat_model(500.0f, {2000.0f}, {-10.0f}); }

// A refractor 10 m below the ground at x = 0 dipping down towards larger x
// by the angle (degrees), under 500 m/s over 2000 m/s.
inline LAYERMODEL dipping_two_layer(float degrees) {
    const float slope = std::tan(degrees * 3.14159265f / 180.0f);
    const float x0 = -50.0f;
    const float x1 = 400.0f;
    return layer_model(500.0f, {2000.0f}, {x0, x1}, {{-10.0f - x0 * slope, -10.0f - x1 * slope}});
}

}  // namespace tv::test
