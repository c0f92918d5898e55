#include "model/model_estimation.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "kit/kit.h"
#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "model/body_levels.h"
#include "model/model_dialogs.h"
#include "model/spread_extent.h"
#include "model/travel_times.h"
#include "storage/records/topography.h"

namespace {

float g_velocity[tv::kLayerTableSize] = {};
float g_depth[tv::kLayerTableSize] = {};

constexpr float kNoTime = 1.0e10f;

float clamp01(float f) {
    if (f < 0.0f) return 0.0f;
    if (f > 1.0f) return 1.0f;
    return f;
}

struct Relief {
    float lo = 0.0f, hi = 0.0f, mid = 0.0f;
};

Relief relief_of(const LAYERMODEL& model) {
    Relief r;
    if (model.NTOPO >= 1) {
        r.lo = 1.0e30f;
        r.hi = -1.0e30f;
        FINDNX(model.ZTOPO.data(), model.NTOPO, r.lo, r.hi);
        r.mid = (r.lo + r.hi) / 2.0f;
    }
    return r;
}

// The starting values for nbod boundaries into the tables, VBKG into vbkg.
void estimate_values(const PICKFILE& pf, const LAYERMODEL& model, int nbod, int nl,
                     float* depth, float* velocity, float& vbkg, float& reference) {
    const Relief z = relief_of(model);
    reference = z.mid;
    float dmax = -1.0e30f, vlo = 1.0e30f, vhi = -1.0e30f;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        if (shot.LSHOTMASK || shot.NGEO < 1) continue;
        const int n = std::min({shot.NGEO, static_cast<int>(shot.OFFSETS.size()),
                                static_cast<int>(shot.TRTIMES.size()),
                                static_cast<int>(shot.LMASK.size())});
        for (int j = 0; j < n; ++j) {
            const float t = shot.TRTIMES[j];
            if (!(t < kNoTime) || shot.LMASK[j]) continue;
            const float d = std::fabs(shot.SHOTX - shot.OFFSETS[j]);
            dmax = std::max(dmax, d);
            if (d > 2.0f * pf.GEOSPACE && t > 1.0f) {
                const float v = 1000.0f * d / t;
                vlo = std::min(vlo, v);
                vhi = std::max(vhi, v);
            }
        }
    }
    if (vlo > vhi) {
        vlo = 500.0f;
        vhi = 5000.0f;
    }
    // Without a usable time the spread's extent stands for the largest
    // distance; with no extent either the depths are 0.
    if (dmax < 0.0f) dmax = pf.XLAST - pf.XFIRST;
    if (!(dmax > 0.0f) || !std::isfinite(dmax)) dmax = 0.0f;
    vbkg = vlo;
    if (nbod < 1) return;
    const float h = dmax / 6.5f / static_cast<float>(nbod * nl);
    const float lim = z.lo - 0.1f * (z.hi - z.lo);
    if (z.mid - h > lim) reference = lim + h;
    for (int i = 1; i <= nbod; ++i) {
        velocity[i - 1] = vlo + static_cast<float>(i) * (vhi - vlo) / static_cast<float>(nbod);
        depth[i - 1] = h * static_cast<float>(i) * static_cast<float>(i + 1) / 2.0f;
    }
}

}  // namespace

namespace tv {

float* layer_table_velocities() { return g_velocity; }
float* layer_table_depths() { return g_depth; }
void reset_layer_table() {
    std::fill(std::begin(g_velocity), std::end(g_velocity), 0.0f);
    std::fill(std::begin(g_depth), std::end(g_depth), 0.0f);
}

std::string borehole_mismatch_text(int row, int well, float distance) {
    std::string line = IFmtWrite("(I5,' Number ',I5,' at ',F10.2)", {row, well, distance});
    line.resize(50, ' ');
    return std::string("Cannot find matching point for borehole:") + "\r\n" + line;
}

void force_fit_rows(const PICKFILE& pf, LAYERMODEL& model, float dx);

void apply_boreholes(const PICKFILE& pf, LAYERMODEL& model, int n, float dx, const float* depth,
                     float reference, float f, bool force_fit) {
    const int nbod = model.NBOD;
    if (nbod < 1) return;
    const float deepest = depth[nbod - 1];
    if (!(deepest > 0.0f)) {
        WINMSG(kBoreholesNoDepth);
        return;
    }
    const int m = n + 4;
    const int nbh = std::min({pf.NBH, static_cast<int>(pf.BHPOS.size()),
                              static_cast<int>(pf.BHDEPTH.size())});
    for (int k = 0; k < nbod * m; ++k) model.LZFIX[k] = false;
    for (int j = 1; j <= n; ++j) {
        const float x = model.XVRT[j - 1];
        const float zb = TERPOL(pf.BHPOS.data(), pf.BHDEPTH.data(), nbh, x);
        const float zt = ground_elevation(model, x);
        for (int i = 1; i <= nbod; ++i) {
            const int k = (i - 1) * m + j;
            model.ZVRT[k - 1] = reference - depth[i - 1] * zb / deepest + (zt - reference) * f;
            model.IPOINT[k - 1] = k;
        }
    }
    if (force_fit) force_fit_rows(pf, model, dx);
    // The end closing vertices follow the end nodes they continue, so that
    // every boundary stays level beyond its nodes.
    for (int i = 1; i <= nbod; ++i) {
        const int b = (i - 1) * m;
        model.ZVRT[b + n] = model.ZVRT[b + n - 1];
        model.ZVRT[b + n + 3] = model.ZVRT[b];
    }
}

void force_fit_rows(const PICKFILE& pf, LAYERMODEL& model, float dx) {
    const int nbod = model.NBOD;
    const int nbh = std::min({pf.NBH, static_cast<int>(pf.BHPOS.size()),
                              static_cast<int>(pf.BHDEPTH.size())});
    const int first = model.IV1[nbod - 1];
    const int last = model.IV2[nbod - 1] - 4;
    for (int b = 1; b <= nbh; ++b) {
        const float xb = pf.BHPOS[b - 1];
        int best = 0;
        float best_d = 4.0f * dx;
        for (int k = first; k <= last; ++k) {
            const float d = std::fabs(model.XVRT[k - 1] - xb);
            if (d < best_d) {
                best_d = d;
                best = k;
            }
        }
        if (best == 0) {
            const int well = b <= static_cast<int>(pf.NUMBERBH.size()) ? pf.NUMBERBH[b - 1] : 0;
            WINMSG(borehole_mismatch_text(b, well, xb));
            continue;
        }
        model.ZVRT[best - 1] = ground_elevation(model, model.XVRT[best - 1]) - pf.BHDEPTH[b - 1];
        model.LZFIX[best - 1] = false;
        model.IPOINT[best - 1] = best;
    }
}

}  // namespace tv

void ESTIMATEVD(const PICKFILE& pf, LAYERMODEL& model, float* depth, float* velocity, int nl,
                float& reference) {
    estimate_values(pf, model, model.NBOD, nl, depth, velocity, model.VBKG, reference);
}

void FILLLAYERS(LAYERMODEL& model, const float* depth, int n, float& f, float reference,
                bool tied) {
    const int nbod = model.NBOD;
    const int m = n + 4;
    for (int k = 0; k < nbod * m; ++k) {
        model.LXFIX[k] = false;
        model.LZFIX[k] = false;
    }
    for (int i = 0; i <= nbod; ++i) model.LVFIX[i] = true;
    std::fill(model.LVVFIX.begin(), model.LVVFIX.end(), Logical(false));
    for (int i = 0; i < nbod; ++i) model.LAYER[i] = true;
    f = clamp01(f);
    for (int k = 1; k <= nbod * m; ++k) model.IPOINT[k - 1] = k;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= nbod; ++i) {
            const int k = (i - 1) * m + j;
            const float x = model.XVRT[k - 1];
            const float zt = model.NTOPO >= 2
                                 ? TERPOL(model.XTOPO.data(), model.ZTOPO.data(), model.NTOPO, x)
                                 : 0.0f;
            model.ZVRT[k - 1] = reference - depth[i - 1] + (zt - reference) * f;
            if (!tied || j == 1) {
                model.LZFIX[k - 1] = true;
            } else {
                model.LZFIX[k - 1] = false;
                model.IPOINT[k - 1] = k - (j - 1);
            }
            model.LVVFIX[k - 1] = false;
        }
    }
    for (int i = 1; i <= nbod; ++i) {
        const int b = (i - 1) * m + 1;
        model.IV1[i - 1] = b;
        model.IV2[i - 1] = i * m;
        tv::close_outline(&model.XVRT[b - 1], &model.ZVRT[b - 1], n, tv::kBodyFar);
    }
}

namespace {

// The node count and grid of an estimate.
struct Grid {
    int n = 1;
    bool tied = false;        // boundaries fixed to their first node
    bool even_span = false;   // nodes spread over the span (the tied-boundary case)
    bool too_many = false;    // a node count beyond any storage
};

constexpr double kMostNodes = 1.0e8;

Grid node_grid(const PICKFILE& pf, int g, float f, bool use_boreholes) {
    Grid grid;
    const double span = static_cast<double>(pf.XLAST) - pf.XFIRST;
    const float dx = static_cast<float>(g) * pf.GEOSPACE;
    int n = 0;
    const double q = span / static_cast<double>(dx);
    if (std::isfinite(q) && std::fabs(q) > kMostNodes) grid.too_many = true;
    n = tv::nearest_int(span / dx, n) ? n + 1 : 1;
    if (n <= 1 && f > 0.0f) {
        grid.tied = true;
        grid.even_span = true;
        int k = 0;
        n = tv::nearest_int(span / (2.0f * pf.GEOSPACE), k) ? k : 1;
        if (std::fabs(span / (2.0 * pf.GEOSPACE)) > kMostNodes) grid.too_many = true;
    } else {
        grid.tied = use_boreholes;
    }
    grid.n = std::max(n, 1);
    return grid;
}

// The layers an estimate starts from: the number of boundaries, the
// surface velocity, the reference elevation and each boundary's depth and
// velocity.
struct StartLayers {
    int nbod = 0;
    float vbkg = 0.0f;
    float reference = 0.0f;
    std::vector<float> depth;
    std::vector<float> velocity;
};

// A re-fit keeps the model's boundaries and velocities: each boundary's depth
// is its depth below the reference surface (the reference elevation moved
// towards the ground by the factor f) summed over its nodes and divided by
// the grid's n nodes (the estimate being re-fitted has n), and goes into the
// layer table too.
void refit_layers(const LAYERMODEL& model, const Relief& z, float f, int n, StartLayers& l) {
    l.nbod = model.NBOD;
    l.depth.assign(static_cast<std::size_t>(l.nbod), 0.0f);
    l.velocity.assign(model.VBOD.begin(), model.VBOD.begin() + l.nbod);
    for (int i = 1; i <= l.nbod; ++i) {
        float sum = 0.0f;
        for (int k = model.IV1[i - 1]; k <= model.IV2[i - 1] - 4; ++k) {
            const float x = model.XVRT[k - 1];
            sum += z.mid + (tv::ground_elevation(model, x) - z.mid) * f - model.ZVRT[k - 1];
        }
        l.depth[i - 1] = sum / static_cast<float>(n);
        if (i <= tv::kLayerTableSize) g_depth[i - 1] = l.depth[i - 1];
    }
}

// The layer table of nl layers (at most the table's boundaries), estimated
// afresh when asked or when its depths are not positive and increasing, else
// kept with the model's velocities, shown in the layer dialog and taken from
// it. 0, or 1 when the user cancelled.
int ask_layer_table(const PICKFILE& pf, const LAYERMODEL& model, int nl, bool reestimate,
                    StartLayers& l) {
    const int nbod = std::min(nl - 1, tv::kLayerTableSize);
    l.nbod = nbod;
    if (reestimate) {
        estimate_values(pf, model, nbod, nbod + 1, g_depth, g_velocity, l.vbkg, l.reference);
    } else {
        bool valid = true;
        for (int i = 0; i < nbod; ++i)
            if (!(g_depth[i] > 0.0f) || (i > 0 && !(g_depth[i] > g_depth[i - 1]))) valid = false;
        if (nbod >= 1 && !valid)
            estimate_values(pf, model, nbod, nbod + 1, g_depth, g_velocity, l.vbkg, l.reference);
        const int have = std::min({nbod, model.NBOD, static_cast<int>(model.VBOD.size())});
        for (int i = 0; i < have; ++i) g_velocity[i] = model.VBOD[i];
    }
    int answer = 0;
    tv::model_dialogs().layer_parameters(l.vbkg, std::span<float>(g_velocity, nbod),
                                         std::span<float>(g_depth, nbod), nbod, answer);
    if (answer != 0) return 1;
    l.depth.assign(g_depth, g_depth + nbod);
    l.velocity.assign(g_velocity, g_velocity + nbod);
    return 0;
}

// The vertex arrays of nbod layers of m vertices each are checked against
// the memory before they are made: forty layers over a spread whose smallest
// spacing gives millions of nodes would ask for gigabytes that the system
// hands out and then cannot fill.
bool bodies_fit_in_memory(int nbod, int m) {
    const double vertices = static_cast<double>(nbod) * static_cast<double>(m);
    const double per_vertex = 2.0 * sizeof(float) + sizeof(int) + 2.0 * sizeof(Logical);
    const double per_velocity = sizeof(float) + sizeof(Logical);
    return tv::fits_in_memory(vertices * per_vertex + (vertices + m) * per_velocity);
}

// The new bodies, built aside so that they replace the old ones only when
// every array exists: the model's topography, the layers' velocities, and
// every vertex velocity of a block holding its layer's velocity.
LAYERMODEL new_bodies(const LAYERMODEL& model, const StartLayers& l, int m) {
    const int nbod = l.nbod;
    LAYERMODEL b;
    b.NBOD = nbod;
    b.NTOPO = model.NTOPO;
    b.XTOPO = model.XTOPO;
    b.ZTOPO = model.ZTOPO;
    const std::size_t nv = static_cast<std::size_t>(nbod) * static_cast<std::size_t>(m);
    const std::size_t nvv = static_cast<std::size_t>(nbod + 1) * static_cast<std::size_t>(m);
    b.VBOD = l.velocity;
    b.IV1.assign(static_cast<std::size_t>(nbod), 0);
    b.IV2.assign(static_cast<std::size_t>(nbod), 0);
    b.ILEVL.assign(static_cast<std::size_t>(nbod), 0);
    b.INCLBD.assign(static_cast<std::size_t>(nbod), 0);
    b.LAYER.assign(static_cast<std::size_t>(nbod), Logical(true));
    b.LVFIX.assign(static_cast<std::size_t>(nbod) + 1, Logical(true));
    b.XVRT.assign(nv, 0.0f);
    b.ZVRT.assign(nv, 0.0f);
    b.IPOINT.assign(nv, 0);
    b.LXFIX.assign(nv, Logical(false));
    b.LZFIX.assign(nv, Logical(false));
    b.VVRT.assign(nvv, 0.0f);
    b.LVVFIX.assign(nvv, Logical(false));
    for (int blk = 0; blk <= nbod; ++blk) {
        const float v = blk == 0 ? l.vbkg : l.velocity[blk - 1];
        std::fill_n(b.VVRT.begin() + static_cast<std::ptrdiff_t>(blk) * m, m, v);
    }
    return b;
}

// Node positions by repeated addition from XFIRST, the same in every body; in
// the tied-boundary case the nodes are spread over the span so that none lies
// beyond it.
void place_nodes(LAYERMODEL& b, const PICKFILE& pf, const Grid& grid, float dx) {
    const int n = grid.n;
    const int m = n + 4;
    const float step =
        grid.even_span ? (n > 1 ? (pf.XLAST - pf.XFIRST) / static_cast<float>(n - 1) : 0.0f) : dx;
    float x = pf.XFIRST;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= b.NBOD; ++i) b.XVRT[static_cast<std::size_t>((i - 1) * m + j - 1)] = x;
        x += step;
    }
}

// Lowers every body by 1.1 times the most the first boundary rises above the
// ground, so that none lies above it; the far closing vertices (places n + 2
// and n + 3 of a body of n nodes) stay exact.
void lower_below_ground(LAYERMODEL& b, int n) {
    if (b.NBOD < 1) return;
    float excess = 0.0f;
    for (int k = b.IV1[0]; k <= b.IV2[0]; ++k)
        excess = std::max(excess, b.ZVRT[k - 1] - tv::ground_elevation(b, b.XVRT[k - 1]));
    if (!(excess > 0.0f)) return;
    const float c = -1.1f * excess;
    for (int i = 1; i <= b.NBOD; ++i) {
        const int first = b.IV1[i - 1];
        for (int k = first; k <= b.IV2[i - 1]; ++k) {
            const int place = k - first + 1;
            if (place == n + 2 || place == n + 3) continue;
            b.ZVRT[k - 1] = std::max(b.ZVRT[k - 1] + c, -1.0e20f);
        }
    }
}

// The new bodies and surface velocity replace the model's; its topography
// and faults stay.
void take_bodies(LAYERMODEL& model, LAYERMODEL& b, float vbkg) {
    model.NBOD = b.NBOD;
    model.VBKG = vbkg;
    model.VBOD.swap(b.VBOD);
    model.IV1.swap(b.IV1);
    model.IV2.swap(b.IV2);
    model.ILEVL.swap(b.ILEVL);
    model.INCLBD.swap(b.INCLBD);
    model.LAYER.swap(b.LAYER);
    model.LVFIX.swap(b.LVFIX);
    model.XVRT.swap(b.XVRT);
    model.ZVRT.swap(b.ZVRT);
    model.IPOINT.swap(b.IPOINT);
    model.LXFIX.swap(b.LXFIX);
    model.LZFIX.swap(b.LZFIX);
    model.VVRT.swap(b.VVRT);
    model.LVVFIX.swap(b.LVVFIX);
}

}  // namespace

void MAKELAYERS(PICKFILE& pf, LAYERMODEL& model, int nl, int g, float& f, bool use_boreholes,
                bool force_fit, bool reestimate, int& status) {
    f = clamp01(f);
    const Relief z = relief_of(model);
    GEOMINMAX(pf);
    if (status != 0) return;
    if (pf.XFIRST > pf.XLAST) {
        WINMSG(tv::kNoUnmaskedGeophones);
        status = -1;
        return;
    }
    if (g < 1) g = 1;
    const Grid grid = node_grid(pf, g, f, use_boreholes);
    if (grid.too_many) {
        WINMSG(tv::kMakeLayersNoMemory);
        status = -1;
        return;
    }
    const int n = grid.n;
    const int m = n + 4;
    const float dx = static_cast<float>(g) * pf.GEOSPACE;
    try {
        StartLayers layers;
        layers.vbkg = model.VBKG;
        layers.reference = z.mid;
        if (nl < 1) {
            refit_layers(model, z, f, n, layers);
        } else if (ask_layer_table(pf, model, nl, reestimate, layers) != 0) {
            status = 1;
            return;
        }
        if (!bodies_fit_in_memory(layers.nbod, m)) {
            WINMSG(tv::kMakeLayersNoMemory);
            status = -1;
            return;
        }
        LAYERMODEL b = new_bodies(model, layers, m);
        place_nodes(b, pf, grid, dx);
        float fb = f;
        FILLLAYERS(b, layers.depth.data(), n, fb, layers.reference, grid.tied);
        if (use_boreholes && layers.nbod >= 1)
            tv::apply_boreholes(pf, b, n, dx, layers.depth.data(), layers.reference, f,
                                force_fit && pf.NBH >= 1);
        lower_below_ground(b, n);
        take_bodies(model, b, layers.vbkg);
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kMakeLayersNoMemory);
        status = -1;
        return;
    } catch (const std::length_error&) {
        WINMSG(tv::kMakeLayersNoMemory);
        status = -1;
        return;
    }
    bool changed = false;
    BOLEVL(model, changed);
    BOLEVL(model, changed);
    status = 0;
}
