#pragma once
// The hand picks of a real survey in the ".sgt" text form: a count and the
// point positions (x y), then a count and the measurements (shot point,
// geophone point, time in seconds), each block after a comment line.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

struct HandPicks {
    std::vector<float> position;                // point positions, 1-based index - 1
    std::map<std::pair<int, int>, float> time;  // (shot point, geophone point) -> seconds
};

inline HandPicks read_sgt(const std::string& path) {
    HandPicks h;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return h;
    const int npoints = std::stoi(line);
    std::getline(in, line);  // column names
    for (int i = 0; i < npoints && std::getline(in, line); ++i) {
        std::istringstream w(line);
        float x = 0, y = 0;
        w >> x >> y;
        h.position.push_back(x);
    }
    if (!std::getline(in, line)) return h;
    const int n = std::stoi(line);
    std::getline(in, line);
    for (int i = 0; i < n && std::getline(in, line); ++i) {
        std::istringstream w(line);
        int s = 0, g = 0;
        float t = 0;
        w >> s >> g >> t;
        h.time[{s, g}] = t;
    }
    return h;
}

// The 1-based point at position x (within 0.01), 0 when none.
inline int point_at(const HandPicks& h, float x) {
    for (std::size_t i = 0; i < h.position.size(); ++i)
        if (std::fabs(h.position[i] - x) < 0.01f) return static_cast<int>(i) + 1;
    return 0;
}

// The median and the 90th percentile of the |dt| (ms) of picks against hand
// picks, with how many there are; all 0 for none.
struct PickErrors {
    int compared = 0;
    float median = 0.0f;
    float p90 = 0.0f;
};

inline PickErrors pick_errors(std::vector<float> errors) {
    PickErrors f;
    f.compared = static_cast<int>(errors.size());
    if (errors.empty()) return f;
    std::sort(errors.begin(), errors.end());
    f.median = errors[errors.size() / 2];
    f.p90 = errors[std::min(errors.size() - 1, errors.size() * 9 / 10)];
    return f;
}

}  // namespace tv::test
