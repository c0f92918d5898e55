#pragma once
// Spreads and models for the inversion tests and benchmark: the synthetic
// surveys of geophones every 5 m from 0 to 200 with surface shots every
// 50 m, observed times from the forward calculation of a true model.

#include <cmath>
#include <cstring>
#include <vector>

#include "model/forward.h"
#include "model/layer_model.h"
#include "tests/model/model_builders.h"
#include "tests/model/spread_builders.h"

namespace tv::test {

// Geophones every 5 m from 0 to 200, shots at 0, 50, ..., 200, ground at 0.
inline PICKFILE survey_spread() {
    PICKFILE pf = spread(positions(5, 0.0f, 50.0f), positions(41, 0.0f, 5.0f));
    for (SHOTTIMES& s : pf.SHOTS) s.GEOLOCZ.assign(s.NGEO, 0.0f);
    return pf;
}

// Layer bodies over the nodes 0, 20, ..., 200 (as an estimate of four
// geophones per node makes them) at the depths given per boundary and node,
// ground at 0 from 0 to 200: every node elevation and every velocity free,
// the closing vertices fixed.
inline LAYERMODEL node_model(float vbkg, const std::vector<float>& vbod,
                             const std::vector<std::vector<float>>& depth_at_node) {
    const std::vector<float> x = positions(11, 0.0f, 20.0f);
    std::vector<std::vector<float>> z;
    for (const std::vector<float>& d : depth_at_node) {
        std::vector<float> e;
        for (float v : d) e.push_back(-v);
        z.push_back(e);
    }
    LAYERMODEL m = layer_model(vbkg, vbod, x, z);
    for (int i = 0; i < m.NBOD; ++i) {
        for (int c = 1; c <= 4; ++c) m.LZFIX[m.IV2[i] - c] = false;
    }
    set_topography(m, positions(41, 0.0f, 5.0f), std::vector<float>(41, 0.0f));
    return m;
}

// Flat depths at every node.
inline std::vector<float> flat_depths(float d) { return std::vector<float>(11, d); }
// Depths of a boundary d0 deep at x = 0 dipping by `degrees` towards +x.
inline std::vector<float> dipping_depths(float d0, float degrees) {
    std::vector<float> d;
    const float t = std::tan(degrees * 3.14159265358979f / 180.0f);
    for (int k = 0; k < 11; ++k) d.push_back(d0 + 20.0f * static_cast<float>(k) * t);
    return d;
}

// Observed times of the spread: the forward times of the true model.
inline void observe(PICKFILE& pf, const LAYERMODEL& truth) {
    run_forward(pf, truth, false, nullptr, nullptr);
    for (SHOTTIMES& s : pf.SHOTS) {
        for (int g = 0; g < s.NGEO; ++g) s.TRTIMES[g] = s.SYNTIMES[g];
    }
}

// Whether two models hold the same quantities bit for bit.
inline bool same_model(const LAYERMODEL& a, const LAYERMODEL& b) {
    auto bits = [](const std::vector<float>& u, const std::vector<float>& v) {
        if (u.size() != v.size()) return false;
        for (std::size_t i = 0; i < u.size(); ++i) {
            if (std::memcmp(&u[i], &v[i], sizeof(float)) != 0) return false;
        }
        return true;
    };
    auto flags = [](const std::vector<Logical>& u, const std::vector<Logical>& v) {
        if (u.size() != v.size()) return false;
        for (std::size_t i = 0; i < u.size(); ++i) {
            if (u[i].value != v[i].value) return false;
        }
        return true;
    };
    return a.NBOD == b.NBOD && std::memcmp(&a.VBKG, &b.VBKG, sizeof(float)) == 0 &&
           bits(a.VBOD, b.VBOD) && bits(a.XVRT, b.XVRT) && bits(a.ZVRT, b.ZVRT) &&
           bits(a.VVRT, b.VVRT) && a.IV1 == b.IV1 && a.IV2 == b.IV2 && a.ILEVL == b.ILEVL &&
           a.INCLBD == b.INCLBD && a.IPOINT == b.IPOINT && flags(a.LVFIX, b.LVFIX) &&
           flags(a.LAYER, b.LAYER) && flags(a.LXFIX, b.LXFIX) && flags(a.LZFIX, b.LZFIX) &&
           flags(a.LVVFIX, b.LVVFIX);
}

}  // namespace tv::test
