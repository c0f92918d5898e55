#pragma once
// The hand picks of the field example turned into a spread: one shot per
// shot point, in the order of the positions, each with its measured points
// in the order of their positions (times in ms, layer 0).

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/common/hand_picks.h"
#include "tests/common/synthetic_spreads.h"

namespace tv::test {

inline PICKFILE field_spread(const HandPicks& h) {
    std::vector<int> shot_points;
    for (const auto& [key, t] : h.time)
        if (std::find(shot_points.begin(), shot_points.end(), key.first) == shot_points.end())
            shot_points.push_back(key.first);
    std::sort(shot_points.begin(), shot_points.end(),
              [&](int a, int b) { return h.position[a - 1] < h.position[b - 1]; });
    std::vector<ShotPoints> shots;
    for (int s : shot_points) {
        std::vector<std::pair<float, float>> points;
        for (const auto& [key, t] : h.time)
            if (key.first == s) points.push_back({h.position[key.second - 1], 1000.0f * t});
        std::sort(points.begin(), points.end());
        ShotPoints p;
        p.x = h.position[s - 1];
        for (auto [x, t] : points) {
            p.pos.push_back(x);
            p.t.push_back(t);
            p.layer.push_back(0);
        }
        shots.push_back(p);
    }
    return hand_spread(shots, 0.0f, 1);
}

}  // namespace tv::test
