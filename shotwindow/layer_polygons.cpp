/*
 * Rebuilds a model's layer bodies from a grid of boundaries, working on a copy that replaces the
 * caller's model at the very end. The sizes are checked first and all storage is obtained inside
 * one try block, so a failure returns -1 with the model untouched. The polygons and velocities are
 * then filled in, and BOLEVL runs on the finished bodies before the copy is moved into place.
 */
#include "shotwindow/layer_polygons.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "model/body_levels.h"

namespace {

// Harmonic mean of the positive, finite values of v(1..n); 0 when none.
float harmonic_mean(const float* v, int n) {
    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < n; ++k) {
        // The negated test drops NaN as well as zero and negative values: 1000, 0 and 3000 give 2
        // / (1/1000 + 1/3000) = 1500.
        if (!(v[k] > 0.0f) || !std::isfinite(v[k])) continue;
        sum += 1.0f / v[k];
        ++count;
    }
    if (count == 0 || !(sum > 0.0f)) return 0.0f;
    return 1.0f / (sum / static_cast<float>(count));
}

}  // namespace

int MATCHXYZ(LAYERMODEL& model, int nlgrm, int nxgrm, const float* xgrm, const float* zgrm,
             const float* vgrm) {
    if (nlgrm < 1 || nxgrm < 1) return -1;
    const int n = nlgrm - 1;
    const int m = nxgrm + 4;
    const std::size_t col = static_cast<std::size_t>(nxgrm);
    // Vertex numbers are ints: a grid whose vertices they cannot count is
    // refused like one that does not fit in memory.
    if (static_cast<long long>(n + 1) * m > std::numeric_limits<int>::max()) return -1;
    LAYERMODEL fresh;
    try {
        fresh = model;
        fresh.NBOD = n;
        fresh.VBKG = harmonic_mean(vgrm, nxgrm);
        fresh.LAYER.assign(n, true);
        fresh.LVFIX.assign(n + 1, true);
        fresh.VBOD.assign(n, 0.0f);
        fresh.IV1.assign(n, 0);
        fresh.IV2.assign(n, 0);
        fresh.ILEVL.assign(n, 0);
        fresh.INCLBD.assign(n, 0);
        const std::size_t nvert = static_cast<std::size_t>(n) * m;
        fresh.IPOINT.resize(nvert);
        fresh.XVRT.resize(nvert);
        fresh.ZVRT.resize(nvert);
        fresh.LXFIX.assign(nvert, true);
        fresh.LZFIX.assign(nvert, true);
        fresh.VVRT.resize(static_cast<std::size_t>(n + 1) * m);
        fresh.LVVFIX.assign(static_cast<std::size_t>(n + 1) * m, false);
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const std::length_error&) {
        return -1;
    }
    constexpr float kFar = 1.0e10f;
    for (int l = 1; l <= n; ++l) {
        // With nxgrm = 3, m is 7: body 2 owns vertices 8..14, the grid points at 8..10 and the
        // closing corners at 11..14.
        const int s = 1 + (l - 1) * m;
        const int e = l * m;
        fresh.IV1[l - 1] = s;
        fresh.IV2[l - 1] = e;
        // Row 0 is the surface and makes no body, so body l reads row l.
        const float* z = zgrm + static_cast<std::size_t>(l) * col;
        for (int k = 1; k <= nxgrm; ++k) {
            fresh.XVRT[s + k - 2] = xgrm[k - 1];
            fresh.ZVRT[s + k - 2] = z[k - 1];
        }
        const float xc[4] = {kFar, kFar, -kFar, -kFar};
        const float zc[4] = {z[nxgrm - 1], -kFar, -kFar, z[0]};
        for (int c = 0; c < 4; ++c) {
            fresh.XVRT[e - 4 + c] = xc[c];
            fresh.ZVRT[e - 4 + c] = zc[c];
        }
        fresh.VBOD[l - 1] = harmonic_mean(vgrm + static_cast<std::size_t>(l) * col, nxgrm);
    }
    for (std::size_t j = 0; j < fresh.IPOINT.size(); ++j) fresh.IPOINT[j] = static_cast<int>(j + 1);
    // Block 0 holds VBKG, hence one block more than there are bodies.
    for (int block = 0; block <= n; ++block) {
        const float v = block == 0 ? fresh.VBKG : fresh.VBOD[block - 1];
        for (int p = 0; p < m; ++p) fresh.VVRT[static_cast<std::size_t>(block) * m + p] = v;
    }
    bool changed = false;
    BOLEVL(fresh, changed);
    model = std::move(fresh);
    return 0;
}
