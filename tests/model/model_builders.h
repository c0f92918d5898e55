#pragma once
// Layered models for the model tests and benchmarks: layer bodies built from
// boundary elevations at common positions, as the model estimation builds
// them, flat models, topography, and random dipping models.

#include <cstddef>
#include <random>
#include <vector>

#include "model/body_levels.h"
#include "model/layer_model.h"

namespace tv::test {

// A model of layer bodies: boundary k (1..z.size()) has the elevations z[k-1]
// at the positions x; body k has the velocity vbod[k-1]. Every velocity is
// free, every vertex elevation free, no vertex locked; ILEVL and INCLBD come
// from BOLEVL.
inline LAYERMODEL layer_model(float vbkg, const std::vector<float>& vbod,
                              const std::vector<float>& x,
                              const std::vector<std::vector<float>>& z) {
    LAYERMODEL m;
    const int nbod = static_cast<int>(vbod.size());
    const int nb = static_cast<int>(x.size());
    const int mv = nb + 4;
    m.NBOD = nbod;
    m.VBKG = vbkg;
    m.VBOD = vbod;
    m.LAYER.assign(nbod, true);
    m.LVFIX.assign(nbod + 1, true);
    m.ILEVL.assign(nbod, 0);
    m.INCLBD.assign(nbod, 0);
    for (int k = 0; k < nbod; ++k) {
        m.IV1.push_back(k * mv + 1);
        m.IV2.push_back((k + 1) * mv);
        for (int p = 0; p < nb; ++p) {
            m.XVRT.push_back(x[p]);
            m.ZVRT.push_back(z[k][p]);
        }
        const float far = 1.0e10f;
        const float xc[4] = {far, far, -far, -far};
        const float zc[4] = {z[k][nb - 1], -far, -far, z[k][0]};
        for (int c = 0; c < 4; ++c) {
            m.XVRT.push_back(xc[c]);
            m.ZVRT.push_back(zc[c]);
        }
    }
    const int nvert = nbod * mv;
    for (int j = 1; j <= nvert; ++j) m.IPOINT.push_back(j);
    m.LXFIX.assign(nvert, false);
    m.LZFIX.assign(nvert, true);
    for (int layer = 0; layer <= nbod; ++layer) {
        const float v = layer == 0 ? vbkg : vbod[layer - 1];
        for (int p = 0; p < mv; ++p) m.VVRT.push_back(v);
    }
    m.LVVFIX.assign(m.VVRT.size(), false);
    bool changed = false;
    BOLEVL(m, changed);
    return m;
}

// A model of flat boundaries at the given elevations, from x0 to x1.
inline LAYERMODEL flat_model(float vbkg, const std::vector<float>& vbod,
                             const std::vector<float>& elevations, float x0 = -1000.0f,
                             float x1 = 1000.0f) {
    std::vector<std::vector<float>> z;
    for (float e : elevations) z.push_back({e, e});
    return layer_model(vbkg, vbod, {x0, x1}, z);
}

// Gives the model the surface points (x, z) with their four closing points
// and no map coordinates.
inline void set_topography(LAYERMODEL& m, const std::vector<float>& x,
                           const std::vector<float>& z) {
    const int n = static_cast<int>(x.size());
    const float far = 1.0e11f;
    m.NTOPO = n;
    m.XTOPO = x;
    m.ZTOPO = z;
    m.XTOPO.insert(m.XTOPO.end(), {far, far, -far, -far});
    m.ZTOPO.insert(m.ZTOPO.end(), {z[n - 1], -far, -far, z[0]});
    m.XEAST.assign(n + 4, 1.0e20f);
    m.YNORTH.assign(n + 4, 1.0e20f);
}

// A random model of nbod dipping layer bodies over nodes from 0 to length
// under an uneven ground: every boundary at least 1 below the one above,
// velocities rising downward by a factor of 1.2 to 2.5 each.
inline LAYERMODEL random_dipping_model(std::mt19937& rng, int nbod, int nodes = 11,
                                       float length = 500.0f) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> x(nodes);
    std::vector<float> ground(nodes);
    for (int p = 0; p < nodes; ++p) {
        x[p] = length * static_cast<float>(p) / static_cast<float>(nodes - 1);
        ground[p] = 100.0f + 5.0f * unit(rng);
    }
    std::vector<std::vector<float>> z(nbod, std::vector<float>(nodes));
    for (int p = 0; p < nodes; ++p) {
        float depth = ground[p] - 1.0f - 15.0f * unit(rng);
        for (int k = 0; k < nbod; ++k) {
            z[k][p] = depth;
            depth -= 1.0f + 25.0f * unit(rng);
        }
    }
    const float vbkg = 300.0f + 500.0f * unit(rng);
    std::vector<float> vbod(nbod);
    float v = vbkg;
    for (int k = 0; k < nbod; ++k) {
        v *= 1.2f + 1.3f * unit(rng);
        vbod[k] = v;
    }
    LAYERMODEL m = layer_model(vbkg, vbod, x, z);
    set_topography(m, x, ground);
    return m;
}

// A model of free polygons (no layer bodies, no node velocities): body k has
// the vertices (x, z) of bodies[k - 1] and the velocity 1000 * k; ILEVL and
// INCLBD start at 0 (BOLEVL not run).
struct Polygon {
    std::vector<float> x;
    std::vector<float> z;
};
inline LAYERMODEL polygon_model(const std::vector<Polygon>& bodies) {
    LAYERMODEL m;
    m.NBOD = static_cast<int>(bodies.size());
    m.VBKG = 500.0f;
    int next = 1;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        m.VBOD.push_back(1000.0f * static_cast<float>(k + 1));
        m.IV1.push_back(next);
        next += static_cast<int>(bodies[k].x.size());
        m.IV2.push_back(next - 1);
        m.XVRT.insert(m.XVRT.end(), bodies[k].x.begin(), bodies[k].x.end());
        m.ZVRT.insert(m.ZVRT.end(), bodies[k].z.begin(), bodies[k].z.end());
    }
    const int nvert = next - 1;
    m.LAYER.assign(m.NBOD, false);
    m.LVFIX.assign(m.NBOD + 1, true);
    m.ILEVL.assign(m.NBOD, 0);
    m.INCLBD.assign(m.NBOD, 0);
    for (int j = 1; j <= nvert; ++j) m.IPOINT.push_back(j);
    m.LXFIX.assign(nvert, false);
    m.LZFIX.assign(nvert, false);
    return m;
}

}  // namespace tv::test
