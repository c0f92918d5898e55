#include "grm/gap_fill.h"

#include <cmath>
#include <new>
#include <vector>

#include "library/interpolation.h"
#include "library/missing.h"

void INTERPVEL(int choice, bool extrapolate, const float* positions, float* values, int n) {
    if (n < 1) return;
    std::vector<float> xv;
    std::vector<float> yv;
    try {
        xv.reserve(n);
        yv.reserve(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (isMissingGE(values[i])) continue;
        xv.push_back(positions[i]);
        yv.push_back(values[i]);
    }
    const int m = static_cast<int>(xv.size());
    if (m == 0) return;
    const float first = xv.front();
    const float last = xv.back();
    for (int j = 0; j < n; ++j) {
        if (!isMissingGE(values[j])) continue;
        const float x = positions[j];
        if (!extrapolate && (x < first || x > last)) continue;
        if (choice == 1) {
            float best = 1.0e20f;
            float value = values[j];
            for (int k = 0; k < m; ++k) {
                const float d = std::fabs(x - xv[k]);
                if (d <= best) {
                    best = d;
                    value = yv[k];
                }
            }
            values[j] = value;
        } else {
            values[j] = TERPOL(xv.data(), yv.data(), m, x);
        }
    }
}
