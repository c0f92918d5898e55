#include "model/node_coverage.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "model/body_levels.h"
#include "model/inversion_parameters.h"
#include "model/layer_edits.h"
#include "model/travel_times.h"

namespace tv {

namespace {

constexpr float kNoTime = 1.0e10f;

// A position whose elevations below it enter a head-wave time, with the
// deepest boundary that wave travels along.
struct Touch {
    float x;
    int layer;
};

// The shot and geophone positions of every counted head-wave arrival.
std::vector<Touch> head_wave_touches(const PICKFILE& pf, const LAYERMODEL& model) {
    std::vector<Touch> touches;
    FirstArrivals fa(model);
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s)];
        if (shot.LSHOTMASK) continue;
        const int n = std::min({shot.NGEO, static_cast<int>(shot.OFFSETS.size()),
                                static_cast<int>(shot.TRTIMES.size())});
        bool set = false;
        int deepest = 0;
        for (int g = 0; g < n; ++g) {
            const float t = shot.TRTIMES[static_cast<std::size_t>(g)];
            if (!(t > 0.0f && t < kNoTime)) continue;
            if (g < static_cast<int>(shot.LMASK.size()) && shot.LMASK[static_cast<std::size_t>(g)]) continue;
            if (!set) {
                fa.set_shot(shot.SHOTX, shot.SHOTDEPTH);
                set = true;
            }
            const Arrival a = fa.at(shot.OFFSETS[static_cast<std::size_t>(g)]);
            if (a.layer < 1) continue;
            touches.push_back({shot.OFFSETS[static_cast<std::size_t>(g)], a.layer});
            deepest = std::max(deepest, a.layer);
        }
        if (deepest > 0) touches.push_back({shot.SHOTX, deepest});
    }
    return touches;
}

bool layer_body(const LAYERMODEL& m, int body) {
    if (body < 1 || body > m.NBOD || body > static_cast<int>(m.LAYER.size())) return false;
    const int a = m.IV1[static_cast<std::size_t>(body - 1)];
    const int b = m.IV2[static_cast<std::size_t>(body - 1)];
    return m.LAYER[static_cast<std::size_t>(body - 1)] && b - a + 1 >= 5 &&
           b <= static_cast<int>(std::min(m.XVRT.size(), m.ZVRT.size()));
}

std::vector<bool> reached(const std::vector<Touch>& touches, const LAYERMODEL& m, int body) {
    std::vector<bool> out;
    if (!layer_body(m, body)) return out;
    const int first = m.IV1[static_cast<std::size_t>(body - 1)];
    const int n = m.IV2[static_cast<std::size_t>(body - 1)] - 4 - first + 1;
    out.assign(static_cast<std::size_t>(n), false);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (int j = 0; j < n; ++j) {
        const float lo = j > 0 ? m.XVRT[static_cast<std::size_t>(first - 1 + j - 1)] : -kInf;
        const float hi = j + 1 < n ? m.XVRT[static_cast<std::size_t>(first - 1 + j + 1)] : kInf;
        for (const Touch& t : touches)
            if (t.layer >= body && t.x > lo && t.x < hi) {
                out[static_cast<std::size_t>(j)] = true;
                break;
            }
    }
    return out;
}

}  // namespace

std::vector<bool> reached_nodes(const PICKFILE& pf, const LAYERMODEL& model, int body) {
    return reached(head_wave_touches(pf, model), model, body);
}

int level_unreached_nodes(const PICKFILE& pf, LAYERMODEL& model, float following) {
    if (model.NBOD < 1) return 0;
    const float f = std::clamp(following, 0.0f, 1.0f);
    // Every boundary's reach from the model as the inversion left it, before
    // any node moves.
    const std::vector<Touch> touches = head_wave_touches(pf, model);
    std::vector<std::vector<bool>> reach;
    for (int i = 1; i <= model.NBOD; ++i) reach.push_back(reached(touches, model, i));

    int moved = 0;
    for (int i = 1; i <= model.NBOD; ++i) {
        const std::vector<bool>& r = reach[static_cast<std::size_t>(i - 1)];
        if (std::find(r.begin(), r.end(), true) == r.end()) continue;
        const int first = model.IV1[static_cast<std::size_t>(i - 1)];
        const int n = static_cast<int>(r.size());
        // Depth of node j below the surface that follows the ground by f.
        auto depth = [&](int j) {
            const std::size_t k = static_cast<std::size_t>(first - 1 + j);
            return f * ground_elevation(model, model.XVRT[k]) - model.ZVRT[k];
        };
        std::vector<float> depths(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) depths[static_cast<std::size_t>(j)] = depth(j);
        for (int j = 0; j < n; ++j) {
            if (r[static_cast<std::size_t>(j)]) continue;
            const int k = first + j;  // 1-based vertex
            const std::size_t kk = static_cast<std::size_t>(k - 1);
            if (kk >= model.LZFIX.size() || !model.LZFIX[kk] || kk >= model.IPOINT.size() ||
                model.IPOINT[kk] != k)
                continue;
            int left = j - 1, right = j + 1;
            while (left >= 0 && !r[static_cast<std::size_t>(left)]) --left;
            while (right < n && !r[static_cast<std::size_t>(right)]) ++right;
            float d = 0.0f;
            const float x = model.XVRT[kk];
            if (left >= 0 && right < n) {
                const float xl = model.XVRT[static_cast<std::size_t>(first - 1 + left)];
                const float xr = model.XVRT[static_cast<std::size_t>(first - 1 + right)];
                const float dl = depths[static_cast<std::size_t>(left)];
                const float dr = depths[static_cast<std::size_t>(right)];
                d = xr > xl ? dl + (dr - dl) * (x - xl) / (xr - xl) : dl;
            } else {
                d = depths[static_cast<std::size_t>(left >= 0 ? left : right)];
            }
            const float before = model.ZVRT[kk];
            PARCHG(model, f * ground_elevation(model, x) - d, std::numeric_limits<float>::max(), k, 1);
            if (model.ZVRT[kk] != before) ++moved;
        }
    }
    if (moved > 0) {
        close_layer_bodies(model);
        bool changed = false;
        BOLEVL(model, changed);
    }
    return moved;
}

}  // namespace tv
