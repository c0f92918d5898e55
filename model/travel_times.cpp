/*
 * Computes travel times of direct and critically refracted rays between a shot and a geophone over
 * a layered model. FirstArrivals looks for the earliest arrival and is used in a fixed order:
 * reset prepares velocities, tangents and boundary tables, set_shot stores the shot-side legs, and
 * at adds the geophone-side legs for one position. TRACELAYER times one given refractor without
 * those tables and can hand the legs to a sink for drawing. Both take layer thicknesses vertically
 * beneath the two end points.
 */
#include "model/travel_times.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "library/interpolation.h"

namespace {

// Tangent of the critically refracted ray in a layer of velocity v above a
// refractor of velocity vr; 0 (a vertical leg) when vr is not above v.
float critical_tangent(float v, float vr) {
    // For v 3 and vr 5 the tangent is 3 / sqrt(25 - 9) = 0.75. Testing d also keeps the root and
    // the division away from zero and negative values.
    const float d = vr * vr - v * v;
    return d > 0.0f ? v / std::sqrt(d) : 0.0f;
}

// Length of a leg through a layer of thickness h with the horizontal run r.
float slant(float h, float r) {
    return std::sqrt(h * h + r * r);
}

bool positive(float v) {
    return v > 0.0f;  // false for NaN too
}

// Velocity of layer k (0: VBKG, k: VBOD(k)); 0 where the record has none.
float layer_velocity(const LAYERMODEL& m, int k) {
    if (k == 0) return m.VBKG;
    return static_cast<std::size_t>(k) <= m.VBOD.size() ? m.VBOD[k - 1] : 0.0f;
}

// The boundary points of body k as a table: its first vertex (0-based) and
// its count, cut to the vertices the record holds.
struct Boundary {
    int first = 0;
    int points = 0;
};

Boundary boundary_of(const LAYERMODEL& m, int k) {
    if (static_cast<std::size_t>(k) > m.IV1.size() || static_cast<std::size_t>(k) > m.IV2.size())
        return {};
    const int first = m.IV1[k - 1] - 1;
    const long long held = static_cast<long long>(std::min(m.XVRT.size(), m.ZVRT.size()));
    if (first < 0 || first >= held) return {};
    // IV1 and IV2 are 1-based and inclusive, and the last four vertices of the body are left out:
    // 1 and 10 give 10 - 1 - 3 = 6 points from index 0. A body of four vertices or fewer gives 0
    // points.
    const long long points = std::min<long long>(m.IV2[k - 1] - m.IV1[k - 1] - 3, held - first);
    return {first, static_cast<int>(std::max<long long>(points, 0))};
}

float boundary_elevation(const LAYERMODEL& m, Boundary b, float x) {
    return TERPOL(m.XVRT.data() + b.first, m.ZVRT.data() + b.first, b.points, x);
}

}  // namespace

namespace tv {

float ground_elevation(const LAYERMODEL& m, float x) {
    const int n = std::min<long long>(
        m.NTOPO, static_cast<long long>(std::min(m.XTOPO.size(), m.ZTOPO.size())));
    return n >= 1 ? TERPOL(m.XTOPO.data(), m.ZTOPO.data(), n, x) : 0.0f;
}

void FirstArrivals::reset(const LAYERMODEL& model) {
    // Only the address is kept, and elevations reads the model again on later calls. The model
    // must therefore outlive this use, and a change to it calls for another reset.
    model_ = &model;
    nbod_ = std::max(model.NBOD, 0);
    const auto layers = static_cast<std::size_t>(nbod_) + 1;
    v_.resize(layers);
    valid_.resize(layers);
    first_.resize(layers);
    points_.resize(layers);
    for (int k = 0; k <= nbod_; ++k) {
        v_[k] = layer_velocity(model, k);
        // A layer is valid only if it and the layers above it have positive velocities, since a
        // ray to it crosses them and divides by their velocities. With velocities 500, 0 and 2000,
        // layers 1 and 2 both drop out, and the loops over refractors stop at the first invalid
        // one.
        valid_[k] = positive(v_[k]) && (k == 0 || valid_[k - 1]);
        const Boundary b = k == 0 ? Boundary{} : boundary_of(model, k);
        first_[k] = b.first;
        points_[k] = b.points;
    }
    // Monotonic tables let TERPOL bisect instead of scanning when a geophone
    // lies beyond the neighbour of the last interval (always so on a model
    // with nodes denser than the geophones): the same values, at log n.
    bisect_.resize(layers);
    for (int k = 1; k <= nbod_; ++k) {
        bisect_[k] = tv::bisectable_table(model.XVRT.data() + first_[k], points_[k]);
    }
    topo_points_ = static_cast<int>(std::min<long long>(
        model.NTOPO, static_cast<long long>(std::min(model.XTOPO.size(), model.ZTOPO.size()))));
    bisect_[0] = topo_points_ >= 1 && tv::bisectable_table(model.XTOPO.data(), topo_points_);
    // Row n is the refractor and column k the layer crossed. With two bodies layers is 3, so
    // tan_[7] belongs to layer 1 above refractor 2.
    tan_.assign(layers * layers, 0.0f);
    for (int n = 1; n <= nbod_; ++n) {
        for (int k = 0; k < n; ++k) tan_[n * layers + k] = critical_tangent(v_[k], v_[n]);
    }
    shot_run_.assign(layers * layers, 0.0f);
    shot_leg_.assign(layers * layers, 0.0f);
    zs_.assign(layers, 0.0f);
    zg_.assign(layers, 0.0f);
    hg_.assign(layers, 0.0f);
    xs_ = 0.0f;
}

void FirstArrivals::elevations(float x, std::vector<float>& z) const {
    // The boundaries first: they share their abscissae, so TERPOL's
    // remembered interval serves them all.
    const LAYERMODEL& m = *model_;
    for (int k = 1; k <= nbod_; ++k) {
        z[k] = bisect_[k] ? tv::terpol_bisect(m.XVRT.data() + first_[k], m.ZVRT.data() + first_[k],
                                              points_[k], x)
                          : boundary_elevation(m, {first_[k], points_[k]}, x);
    }
    z[0] = bisect_[0] ? tv::terpol_bisect(m.XTOPO.data(), m.ZTOPO.data(), topo_points_, x)
                      : ground_elevation(m, x);
}

void FirstArrivals::set_shot(float xs, float ds) {
    xs_ = xs;
    if (nbod_ < 1) return;
    elevations(xs, zs_);
    const std::size_t layers = static_cast<std::size_t>(nbod_) + 1;
    for (int n = 1; n <= nbod_ && valid_[n]; ++n) {
        for (int k = 0; k < n; ++k) {
            // The shot depth shortens the leg through layer 0 only: a shot 2 deep in a surface
            // layer 10 thick leaves h 8.
            const float h = k == 0 ? zs_[0] - zs_[1] - ds : zs_[k] - zs_[k + 1];
            // The shot side takes its run without a sign, while the geophone side in at keeps the
            // sign of its thickness. TRACELAYER follows the same rule.
            const float run = std::fabs(tan_[n * layers + k] * h);
            shot_run_[n * layers + k] = run;
            shot_leg_[n * layers + k] = slant(h, run);
        }
    }
}

Arrival FirstArrivals::at(float xg) {
    const float x = std::fabs(xg - xs_);
    Arrival best;
    if (valid_.empty() || !valid_[0]) {
        best.t = kNoArrival;
        return best;
    }
    best.t = x / v_[0];
    if (nbod_ < 1) return best;
    elevations(xg, zg_);
    // Thicknesses under the geophone do not depend on the refractor, so they are formed once,
    // ahead of the loop.
    for (int k = 0; k < nbod_; ++k) hg_[k] = zg_[k] - zg_[k + 1];

    const std::size_t layers = static_cast<std::size_t>(nbod_) + 1;
    for (int n = 1; n <= nbod_ && valid_[n]; ++n) {
        const std::size_t row = n * layers;
        const float rg0 = tan_[row] * hg_[0];
        float s = (shot_leg_[row] + slant(hg_[0], rg0)) / v_[0];
        // The horizontal distance left for the refractor. With v0 3, v1 5, thickness 4 at both
        // ends and x 26, the runs are 3 and the legs 5: s is 10 / 3, r is 20 and t1 is 3.33 + 4 =
        // 7.33, which beats the direct 26 / 3 = 8.67.
        float r = x - shot_run_[row] - rg0;
        const float t1 = s + r / v_[1];
        if (t1 < best.t) best = {t1, 1};
        if (n < 2) continue;
        for (int k = 1; k < n; ++k) {
            const float rg = tan_[row + k] * hg_[k];
            r = r - shot_run_[row + k] - rg;
            s = s + (shot_leg_[row + k] + slant(hg_[k], rg)) / v_[k];
        }
        const float tn = s + r / v_[n];
        // The comparison is strict, so on equal times the arrival found earlier stays.
        if (tn < best.t) best = {tn, n};
    }
    return best;
}

Arrival first_arrival(const LAYERMODEL& model, float xs, float ds, float xg) {
    // The tables are made for a single pair here; for many geophones it is cheaper to keep one
    // FirstArrivals and call at repeatedly.
    FirstArrivals arrivals(model);
    arrivals.set_shot(xs, ds);
    return arrivals.at(xg);
}

}  // namespace tv

float TRACELAYER(const LAYERMODEL& m, float xs, float xg, float sdepth, int l,
                 tv::RayLegSink* legs) {
    if (l < 1 || l > m.NBOD) return 0.0f;
    for (int k = 0; k <= l; ++k) {
        // A result of 0 stands for no time, so a caller has to tell it from a real one.
        if (!positive(layer_velocity(m, k))) return 0.0f;
    }
    const float vl = layer_velocity(m, l);
    const float dist = std::fabs(xg - xs);
    const float dir = xg >= xs ? 1.0f : -1.0f;
    // Null unless the model asks for rays and a sink was given. The lambda below uses the pointer
    // untested, so its calls stay inside the checks on sink.
    tv::RayLegSink* const sink = m.draw_rays ? legs : nullptr;
    auto draw = [sink](float x1, float z1, float x2, float z2) {
        const float x[2] = {x1, x2};
        const float z[2] = {z1, z2};
        sink->leg(x, z);
    };

    // Layer 0, between the ground and boundary 1.
    Boundary below = boundary_of(m, 1);
    const float zts = tv::ground_elevation(m, xs);
    const float ztg = tv::ground_elevation(m, xg);
    float zbs = boundary_elevation(m, below, xs);
    float zbg = boundary_elevation(m, below, xg);
    const float v0 = m.VBKG;
    const float tan0 = critical_tangent(v0, vl);
    const float hs = zts - zbs - sdepth;
    const float runs = std::fabs(tan0 * hs);
    const float hg = ztg - zbg;
    const float rung = tan0 * hg;
    float t = (slant(hs, runs) + slant(hg, rung)) / v0;
    float drem = dist - runs - rung;
    // The two ends move towards each other: dir is 1 when the geophone lies at or beyond the shot,
    // so its end steps back and the shot's end forward.
    float cursor_g = xg - rung * dir;
    float cursor_s = xs + runs * dir;
    if (sink) {
        draw(xg, ztg, cursor_g, boundary_elevation(m, below, cursor_g));
        draw(xs, zts - sdepth, cursor_s, boundary_elevation(m, below, cursor_s));
    }

    // Layers 1 .. l - 1, each between boundary k and boundary k + 1.
    for (int k = 1; k < l; ++k) {
        // Copied before below moves on, because the drawn legs start on the upper boundary.
        const Boundary above = below;
        below = boundary_of(m, k + 1);
        const float vk = layer_velocity(m, k);
        const float tank = critical_tangent(vk, vl);
        const float zbs_next = boundary_elevation(m, below, xs);
        const float zbg_next = boundary_elevation(m, below, xg);
        // Thicknesses are taken under xs and xg, not at the cursors; the cursors serve the drawing
        // alone and do not affect the time.
        const float hsk = zbs - zbs_next;
        const float runsk = std::fabs(tank * hsk);
        const float hgk = zbg - zbg_next;
        const float rungk = tank * hgk;
        t = t + (slant(hsk, runsk) + slant(hgk, rungk)) / vk;
        drem = drem - runsk - rungk;
        zbs = zbs_next;
        zbg = zbg_next;
        if (sink) {
            const float next_g = cursor_g - rungk * dir;
            draw(cursor_g, boundary_elevation(m, above, cursor_g), next_g,
                 boundary_elevation(m, below, next_g));
            cursor_g = next_g;
            const float next_s = cursor_s + runsk * dir;
            draw(cursor_s, boundary_elevation(m, above, cursor_s), next_s,
                 boundary_elevation(m, below, next_s));
            cursor_s = next_s;
        }
    }
    // The distance not used up by the slanting legs is covered at the refractor's velocity. The
    // result is multiplied by 1000, unlike the times from FirstArrivals, so the two cannot be
    // compared directly: 7.33 there is 7333 here.
    t = t + drem / vl;
    return 1000.0f * t;
}
